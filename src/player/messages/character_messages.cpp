/*
 * Applies the answers about characters: growth, evolution, skills, fusion, trust, recall and
 * costumes. Most handlers look up the owned character, note the value before the change, take over
 * the record, store items and assets, and then feed the tasks and the event log with the
 * difference. The old value has to be read first, because the same object is changed in place.
 * Many handlers go on without the character, so that items and gold still match the server. The
 * helpers at the top hold the steps that several answers share.
 */
#include "player/messages/character_messages.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "features/archive/archive_manager.h"
#include "features/chat/chatting_manager.h"
#include "features/friends/friends.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/model/condition_package_checker.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "ui/framework/message_box.h"

#include <algorithm>

namespace {

void RecordGrowth(std::string_view event, const CCharacterData& character, int previous, int current) {
    AnswerSteps::RecordEvent(event, {{"CharID", character.ID()}, {"PrevLv", previous}, {"CurLv", current}});
}

void RefreshPermanentBuffs(CCharacterData& character) {
    // The buffs are built anew before the stats are marked dirty, so that the next calculation
    // works with the new ones.
    character.InitStatPremiumBuff();
    character.SetStatDirty();
}

/// Takes the evolution over, and gives the step before.
int Evolve(CCharacterData& character, int evolution) {
    // Read before the setter, which overwrites it; the callers need it for the growth event.
    const int previous = character.EvolutionLevel();
    character.SetEvolutionLevel(evolution);
    character.CheckStatDirty();
    character.SaveOriginLevel();
    CArchiveManager::Instance().CheckArchiveRewardID(character);
    return previous;
}

// Takes the task record by value so that a caller can hand over one that already holds the gold
// paid. The character list and the custom tasks are set here and replace what was in them.
void FeedEvolution(const Shared<CCharacterData>& character, int previous, CTaskContents tasks) {
    tasks.CharacterList = {character};
    tasks.CustomTask = {{CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION, 1},
                        {CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION_COUNT, 1}};
    RecordGrowth("char_evolution", *character, previous, character->EvolutionLevel());
    AnswerSteps::FeedTasks(tasks);
}

int LevelOfSkill(const CCharacterData& character, SKILL_TYPE type) {
    const auto skill = character.SkillManager().GetSkill(type);
    // A character without this skill counts as level 0, so a skill gained by the change shows as
    // growth from 0.
    return skill ? skill->Level() : 0;
}

void Fuse(CCharacterData& character, const WSCharacterData& record) {
    character.FusionLevel = record.Fusionlevel;
    character.FusionCharID = record.FusionCharID;
    const auto fusion = CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(record.FusionCharID);
    // Found in two steps: the fusion character gives the group, and the group with the fusion
    // level gives the record that holds the skill levels.
    const auto level =
        fusion ? CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, record.Fusionlevel)
               : nullptr;
    // The fusion level and id are already stored at this point. Without the tables only the
    // skills, the buffs and the arena check are left as they were.
    if (!level || !CharacterTables::Instance().GetCharacterTemplet(record.FusionCharID)) {
        CDebug::LogWarningFormat("There is no fusion {0} of level {1}", record.FusionCharID, record.Fusionlevel);
        return;
    }
    // Skills are created anew rather than updated, from the character's skill ids and the fusion's
    // levels. The permanent buffs follow, since they have to match the new skills.
    character.SkillManager().Create(character.SkillIDs(), level->GetSkillLevelList(), character);
    RefreshPermanentBuffs(character);
    AnswerSteps::CheckDefenceDeck(character.UID);
}

int TrustLevelOf(const CCharacterData& character) {
    const auto trust = character.GetTrust();
    return trust ? trust->Level() : 0;
}

/// Takes the record's trust over, and gives the level before.
int RaiseTrust(CCharacterData& character, const WSCharacterData& record) {
    const int previous = TrustLevelOf(character);
    character.LimitDailyTrustCount = record.LimitDailyTrustCount;
    character.m_nTrustExp = record.TrustExp;
    character.SetStatDirty();
    character.CheckStatDirty();
    // The experience is held twice, in the character and in its trust object, and both must be set
    // or the trust level stays behind.
    if (const auto trust = character.GetTrust()) trust->SetExp(character.m_nTrustExp);
    return previous;
}

void FeedTrust(const Shared<CCharacterData>& character, int previousLevel) {
    CTaskContents tasks;
    tasks.CharacterList = {character};
    // The entry holds the level before the rise, not a count; the level reached can be read from
    // the character sent along.
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_TRUST_LEVEL] = previousLevel;
    AnswerSteps::FeedTasks(tasks);
}

void UndoGrowth(CCharacterData& character) {
    constexpr int RecalledLevel = 5;

    // Puts limit step, evolution and level back together, and only then saves the origin level, so
    // that the saved one is the recalled level 5.
    character.SetLevelMaxStep(0);
    character.SetEvolutionLevel(1);
    character.SetLevel(RecalledLevel);
    character.SaveOriginLevel();
    // The experience has to fit level 5, so the total for that level is taken from the table;
    // without a record it is left alone.
    if (const auto exp = GrowthTables::Instance().GetExpCharacterTemplet(RecalledLevel))
        character.SetExp(exp->TotalExp);

    using enum SKILL_TYPE;
    for (const SKILL_TYPE type : {SKT_FIRST, SKT_SECOND, SKT_ULTIMATE, SKT_CHAIN_PASSIVE}) {
        character.SkillManager().UpdateSkill(type, 1);
    }

    character.m_nTrustExp = 0;
    // Keeps the highest trust level a recall has ever taken away: with 7 kept, a recall at level 4
    // leaves 7, and one at level 9 makes it 9. It is read before SetTrustData renews the trust.
    character.m_nResetTrustLevel = std::max(character.m_nResetTrustLevel, TrustLevelOf(character));
    CTrust::SetTrustData(character.UID);
    character.SetRepresentativeExpressionType(EXPRESSION_TYPE::NORMAL);
}

}  // namespace

void CWebRES_CharacterLevelup::OnApply(const CWebRequestBase& request) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    // The materials are spent on the server whether or not the character is found here, so the
    // items are updated in either case. Past this line the record is present, because a missing
    // one gives no character.
    if (!character) return CPlayer::ItemInventory().UpdateItems(ItemList);

    // The level is not taken from the record: it is read before and after the experience is set,
    // and the two make up the growth.
    const int previous = character->Level();
    character->SetExp(Character->Exp);
    // A level-up leaves the evolution where the server keeps it; a record without one derives it from the level.
    character->SetEvolutionLevel(Character->Evolution > 0
                                     ? int(Character->Evolution)
                                     : GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(
                                           character->Element(), character->BasicStar(), character->Level()));
    character->SetStatDirty();
    character->CheckStatDirty();
    CPlayer::ItemInventory().UpdateItems(ItemList);

    CTaskContents tasks;
    // Counts the materials of the request, as the answer only tells what is left of them. Three of
    // one kind and two of another count as 5.
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_CHARACTER_ENCHANT] =
        AnswerSteps::TotalQuantity(request.As<CWebREQ_CharacterLevelup>().ItemList);
    tasks.CharacterList = {character};
    tasks.CharacterPrevLevlDic[character->UID] = previous;
    RecordGrowth("char_levelup", *character, previous, character->Level());
    AnswerSteps::FeedTasks(tasks);
}

bool CWebRES_CharacterLevelup::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    // Only the level-up's own codes get the message below; any other error goes to the common
    // handling. Returning true reports the error as dealt with.
    if (!AnswerSteps::IsBetween(ErrorCode(), SL_CHARACTER_LEVELUP_1, SL_CHARACTER_LEVELUP_9))
        return CWebResponseBase::OnError(request);

    CUIMessageBox::NotifyMessage(GetML("SYS_CHARLEVELUP_FAIL"));
    return true;
}

void CWebRES_CharacterLevelExtend::OnApply(const CWebRequestBase&) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    // Raised by one step from the local value, not copied from the record, so this must run just
    // once for each answer.
    if (character) character->SetLevelMaxStep(character->LevelMaxStep() + 1);
    CPlayer::ItemInventory().UpdateItems(ItemList);
    if (CharBreakPieceInfo) CPlayer::CharacterInventory().CreateCharacterBreakPiece(*CharBreakPieceInfo);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (character) tasks.CharacterList = {character};
    AnswerSteps::FeedTasks(tasks);
    AnswerSteps::RefreshTopBar();  // the extension's gold is gone from the bar at once
}

void CWebRES_CharacterEvolution::OnApply(const CWebRequestBase&) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    const int previous = character ? Evolve(*character, Character->Evolution) : 0;
    CPlayer::ItemInventory().UpdateItems(Item);
    if (character) AnswerSteps::CheckDefenceDeck(character->UID);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    // Without the character there is no evolution to report, but the gold paid still counts for
    // the tasks.
    if (!character) return AnswerSteps::FeedTasks(tasks);
    FeedEvolution(character, previous, std::move(tasks));
}

void CWebRES_CharacterEvolutionSpecial::OnApply(const CWebRequestBase&) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    const int previous = character ? Evolve(*character, Character->Evolution) : 0;
    // This evolution costs no gold, so the task record starts out empty.
    if (Item) CPlayer::ItemInventory().UpdateSimpleData(*Item);
    if (character) FeedEvolution(character, previous, {});
}

void CWebRES_CharacterSkillEnchant::OnApply(const CWebRequestBase& request) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    const auto enchanted = SKILL_TYPE(request.As<CWebREQ_CharacterSkillEnchant>().SkillType);
    const int previous = character ? LevelOfSkill(*character, enchanted) : 0;
    if (character) {
        // The position in the list is the skill type, so entry 2 is the level of SKILL_TYPE(2). A
        // record without levels gives an empty list and changes no skill.
        const auto levels = Character->SkillLevel().value_or(std::vector<uint8_t>());
        for (size_t type = 0; type < levels.size(); ++type) {
            character->SkillManager().UpdateSkill(SKILL_TYPE(type), levels[type]);
            if (const auto skill = character->SkillManager().GetSkill(SKILL_TYPE(type))) skill->SaveOriginLevel();
        }
        RefreshPermanentBuffs(*character);
    }
    // Read again with the same type as before the loop, so the difference is what this enchant
    // brought: from 3 to 5 counts as 2.
    const int current = character ? LevelOfSkill(*character, enchanted) : 0;
    CPlayer::ItemInventory().UpdateItems(ItemList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (character) {
        tasks.CustomTask[CONTENT_TASK_TYPE::CTT_SKILL_ENCHANT] = current - previous;
        RecordGrowth(ToLowerAscii(Format("char_skill_enchant_{0}", enchanted)), *character, previous, current);
    }
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_CharacterTranscendent::OnApply(const CWebRequestBase&) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    const int previous = character ? character->Star() : 0;
    if (character) {
        character->SetStar(Character->TransStar);
        // Follows the new star, because the unique passive is updated from the character as it now
        // stands. The buffs come after both.
        character->SkillManager().UpdateUniquePassive(*character);
        RefreshPermanentBuffs(*character);
        CArchiveManager::Instance().CheckArchiveRewardID(*character);
    }
    if (CharacterPiece) CPlayer::CharacterInventory().CreateCharacterPiece(*CharacterPiece);
    ReceiveTotalReward(RewardList, ResultInfoList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (character) {
        tasks.CustomTask[CONTENT_TASK_TYPE::CTT_CHARACTER_BASIC_STAR] = Character->CharID;
        tasks.CharacterList = {character};
        AnswerSteps::RecordEvent("char_transtar",
                                 {{"CharID", character->ID()}, {"PrevStar", previous}, {"CurStar", character->Star()}});
    }
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_CharacterFusion::OnApply(const CWebRequestBase&) {
    CPlayer::ItemInventory().UpdateItems(UpdateItemList);

    if (SynchroList) {
        const auto room = CDataManager::SynchroData();
        // Must look at the old list, which SetSynchroDatas replaces a few lines on. A fused
        // character that was in the room is restored first.
        if (CharData && std::ranges::count(room->m_SynchroList, CharData->CharUID, &WSSynchroData::CharUID) > 0) {
            CSynchroData::Restore(CharData->CharUID);
        }
        room->SetSynchroDatas(*SynchroList, false);
    }

    // The check for CharData keeps an answer without a character from being logged as one that
    // names an unknown character.
    if (const auto character = CharData ? AnswerSteps::OwnedCharacter(CharData) : nullptr) Fuse(*character, *CharData);
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_CharacterFusionChange::OnApply(const CWebRequestBase&) {
    if (!AnswerSteps::OwnedCharacter(CharData)) return;

    // The character is removed and created anew under the same uid, so pointers taken earlier
    // refer to the old object. ChangedCharacterData gives the new one.
    CPlayer::CharacterInventory().RemoveCharacter(CharData->CharUID, false);
    ChangedCharacterData = CPlayer::CharacterInventory().CreateCharacter(*CharData);
}

void CWebRES_CharacterSummon::OnApply(const CWebRequestBase&) {
    CTaskContents tasks;
    // An answer may bring a character, pieces or both. A new character goes in GetCharacterList,
    // which is separate from the list used for growth.
    if (const auto character = Character ? CPlayer::CharacterInventory().CreateCharacter(*Character) : nullptr) {
        tasks.GetCharacterList = {character};
        CConditionPackageChecker::Instance().CheckPackageShowLobbyCharacterGet(character->ID());
    }
    if (CharacterPiece) CPlayer::CharacterInventory().CreateCharacterPiece(*CharacterPiece);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_CharacterPieceTransform::OnApply(const CWebRequestBase&) {
    constexpr auto Stars = ASSET_TYPE::AT_MEMORY_STAR;

    CPlayer::CharacterInventory().CreateCharacterPiece(CharacterPiece);
    // The answer gives a total, so the gain is the difference to what is held now: 50 held and a
    // total of 80 make a line of 30. Settling first would make it 0.
    AnswerSteps::AddGainLine(ResultInfoList, {Stars, WrappingSub(Asset_8, CPlayer::GetAssetQuantity(Stars))});
    AnswerSteps::FeedTasks(AnswerSteps::SettleAsset(Stars, Asset_8));
}

void CWebRES_CharacterRecall::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_CharacterRecall>();
    CItemInventory& items = CPlayer::ItemInventory();

    // The lines are made before the assets are stored, since they show the difference between the
    // new totals and the held ones.
    AnswerSteps::AddAssetLines(ResultInfoList, AssetDataList);
    AnswerSteps::AddItemLines(ResultInfoList, GetItemList);
    CPlayer::SetAssetList(AssetDataList);
    items.CreateItems(GetItemList);

    const int materialID = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECALL_MATERIAL_ID);
    // The answer does not mention the recall material, so one piece is taken off here.
    if (const auto material = items.GetItemFromTempleteID(materialID))
        items.UpdateItem(material->UID, material->Quantity - 1);

    const auto character = CPlayer::CharacterInventory().GetCharacter(AnswerSteps::ParseUID(asked.CharUID));
    if (!character) return;

    UndoGrowth(*character);
    const auto exclusive = items.GetItem(AnswerSteps::ParseUID(asked.ExItemUID));
    // The item is taken off only if this character wears it; the request may name none, which
    // reads as uid 0.
    if (exclusive && exclusive->CharacterUID == character->UID) character->UnEquip(exclusive);
    character->InitItemUniqueBuff();
    RefreshPermanentBuffs(*character);
}

void CWebRES_CharacterTrustEnchant::OnApply(const CWebRequestBase&) {
    const auto character = AnswerSteps::OwnedCharacter(Character);
    const int previous = character ? RaiseTrust(*character, *Character) : 0;
    CPlayer::ItemInventory().UpdateItems(ItemList);

    if (const WSRewardData* reward = FindReward(RewardList)) {
        // Comes before SetAssetList for the sake of the lines, which compare the totals with what
        // is held.
        AnswerSteps::AddRewardLines(RewardInfos, *reward);
        // Characters already owned are passed over, so their present state is not overwritten by
        // the reward's records.
        AnswerSteps::CreateNewCharacters(reward->CharList);
        CPlayer::CharacterInventory().CreateCharacterPiece(reward->PieceList);
        CPlayer::SetAssetList(reward->AssetList);
        CPlayer::ItemInventory().CreateItems(reward->ItemList);
    }
    if (character) FeedTrust(character, previous);
}

void CWebRES_CharacterInteractionTalk::OnApply(const CWebRequestBase&) {
    CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList = DailyTalkCharUIDList;
    const auto character = CharData ? CPlayer::CharacterInventory().GetCharacter(CharData->CharUID) : nullptr;
    if (!character) return;

    // Kept in the answer, so that its reader can compare the trust level before the talk with the
    // present one.
    PrevLevel = RaiseTrust(*character, *CharData);
    ReceiveTotalReward(RewardList, RewardInfos);
    FeedTrust(character, PrevLevel);
}

void CWebRES_CharacterInteractionGift::OnApply(const CWebRequestBase&) {
    CPlayer::CharacterInventory().DailyGiftCharacterUIDList = DailyGiftCharUIDList;
}

void CWebRES_CharacterCostume::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_CharacterCostume>();
    const auto character = AnswerSteps::OwnedCharacter(AnswerSteps::ParseUID(asked.CharUID));
    if (!character) return;

    // The costume is taken from the request. For the favourite character the chat is told as well,
    // as it shows that character to others.
    character->CostumeID = asked.CostumeID;
    if (character->UID == CPlayer::CharacterInventory().FavoriteCharacterUID()) {
        CChattingManager::Instance().RequestChatInfoUpdate({}, 0, 0, character->CostumeID);
    }
}

void CWebRES_CharacterInfo::OnApply(const CWebRequestBase&) {
    if (!Character) return;

    // Concerns a supporter, not an owned character. If it is among the recommended ones, it is
    // marked as having its items, which are put on the supporter created next.
    if (const auto recommended = CPlayer::Friends().GetSupporterData(Character->CharUID))
        recommended->IsInitItem = true;
    if (const auto supporter = CPlayer::CharacterInventory().CreateCharacterSupporter(*Character))
        supporter->SetEquips(ItemList);
}
