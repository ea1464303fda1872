/*
 * Shows the player's recorded boss battles and the team kept for a boss group, and can put that
 * kept team back into the current deck. Records are requested from the server, sorted and handed
 * to the scroll view, whose cells build character models from the raw entries for the portraits
 * and the info popup. The kept team takes another path: Open stores which form is wanted, InitUI
 * draws it from the player's saved data, and a confirmed press ends in Confirmed, at once in the
 * save form and after the server's answer in the load form.
 */
#include "ui/singularity/singularity_records.h"

#include "base/format.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_character.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/singularity/singularity_main.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

// --- Rules

bool SingularityRules::IsEndedRecord(const WSSingularityRecordData& record, int currentBossID,
                                     const CSingularityTemplet* season, DateTime now) {
    // Another boss ends the record whatever its age; the day count matters only for a record of
    // the current boss.
    if (record.BossID != currentBossID) return true;
    // With a period of 7 and a reward time of 2, lasts is 9: a record still counts at 9 days and
    // has ended at 10. Without a season lasts is 0, so the record ends once its day count passes
    // 0.
    const int lasts = season ? season->SingularityPeriodDate + season->SingularityRewardDate : 0;
    return (now - record.CreateDateTime()).Days() > lasts;
}

std::vector<WSSingularityRecordData> SingularityRules::NewestFirst(std::vector<WSSingularityRecordData> records) {
    // The list was taken by value, so the caller's order is untouched. The stable sort keeps
    // records with the same creation time in the order they came in.
    std::ranges::stable_sort(records, std::greater{}, &WSSingularityRecordData::CreateDateTime);
    return records;
}

// --- The record list

Shared<CUIDisplayCharacter> SingularityRules::AsRecorded(const CCharacterData& model, const WSCharacterData& record) {
    // All but the skill levels is read from the model, which FillDeckCopyUI builds from the same
    // record. The skill levels come from the record itself and may be absent.
    CUIDisplayCharacterBuilder builder;
    builder.SetTempletID(model.Templet->ID)
        .SetCostumeID(model.CostumeID)
        .SetFusionCharID(model.FusionCharID)
        .SetLevel(model.Level())
        .SetStar(model.Star())
        .SetEvolution(model.EvolutionLevel())
        .SetBasicStar(model.BasicStar())
        .SetClass(model.Class())
        .SetElement(model.Element());
    // A fused form whose level the tables lack shows the first level of each skill, as any unset card does.
    if (const auto levels = record.SkillLevel())
        builder.SetSkillLevel(*levels);
    else
        builder.SetSkillLevel();
    return builder.Build();
}

void CUISingularityRecordScrollCell::UpdateContent(const WSSingularityRecordData& record) {
    m_BossBanner->SetRankData(record);
    FillDeckCopyUI(record.DeckData);
    // The row shows the record's local time, while sorting and ageing work on CreateDateTime.
    m_TimeText->SetText(record.CreateLocalDateTime().ToString("yyyy-MM-dd HH:mm:ss"));
    const CSingularity& singularity = CPlayer::Singularity();
    // There may be no current boss. Its id then becomes 0, and any record with another boss id is
    // marked as ended.
    const auto& today = singularity.m_CurrentSingularityDungeonGroupTemplet;
    m_EndBossObject->SetActive(SingularityRules::IsEndedRecord(
        record, today ? today->ID : 0, singularity.m_CurrentSingularityTemplet.Get(), CPlayer::ServerTime_RealTime()));
}

void CUISingularityRecordScrollCell::FillDeckCopyUI(const DeckEntries& team) {
    // One slot per portrait, all reset first: the click handlers look models up by portrait index,
    // and a reused cell would otherwise open a member of the team it drew before.
    m_Models.assign(m_CharacterThumbnails.size(), nullptr);
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const WSDungeonClearDeckCharAndItemData* entry = i < team.size() && team[i] ? &*team[i] : nullptr;
        // A place is empty when the team is shorter than the row of portraits, when the entry or
        // its character is unset, or when the character id is 0.
        const bool has = entry && entry->CharData && entry->CharData->CharID != 0;
        if (has) m_Models[i] = CExtension::CreateCharacterData(*entry->CharData, entry->ItemList);
        m_CharacterThumbnails[i]->GetNode()->SetActive(bool(m_Models[i]));
        // A model exists only where the test above passed, so entry and its CharData can be
        // dereferenced here.
        if (m_Models[i])
            m_CharacterThumbnails[i]->SetData(SingularityRules::AsRecorded(*m_Models[i], *entry->CharData));
        // The button stays; on an empty place it opens nothing.
        if (i < m_BtnCharacters.size() && m_BtnCharacters[i]) m_BtnCharacters[i]->OnClick.Clear();
    }
}

// The index is a portrait's position. One out of range, or one whose place holds no model, does
// nothing.
void CUISingularityRecordScrollCell::OnClickCharacter(int index) {
    if (index < 0 || size_t(index) >= m_Models.size() || !m_Models[size_t(index)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_Models[size_t(index)]);
}

void CUISingularityRecordScrollCell::OnClickCharacterCard(int index) {
    if (index < 0 || size_t(index) >= m_Models.size() || !m_Models[size_t(index)]) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(m_Models[size_t(index)]);
    popup->SetActiveFullPowerCharacter(true);
}

void CUISingularityBattleRecord::Open() {
    // The answer object itself is not read: the callback takes the records from the player's
    // singularity state.
    CNetwork::Request(
        CWebREQ_SingularityInfo(), Guard([this](Shared<CWebRES_SingularityInfo>) {
            m_RecordList = SingularityRules::NewestFirst(CPlayer::Singularity().m_RecordList);
            if (m_RecordList.empty())
                return void(CUIManager::Instance().SimpleMessage(GetML("SYS_SINGULARITY_TEAM_RECORD_BLANK_MSG")));
            // OnOpen hands m_RecordList to the scroll view, so the list has to be filled before
            // the window opens.
            OpenUI();
        }));
}

void CUISingularityBattleRecord::OnOpen() { m_RankingScrollView->SetData(m_RecordList); }

TextHash CUISingularityBattleRecord::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_SINGULARITY_BATTLE_RECORD");
}

void CUISingularityBattleRecord::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_BG};
}

// --- The kept team

void CUISingularityDeckRecordPopup::Open(bool bSavePopup, std::function<void()> onConfirm, int nBossGroupID) {
    // These three are stored before OpenUI because OnOpen runs InitUI, which reads the form and
    // the boss group.
    m_bSavePopup = bSavePopup;
    m_OnConfirm = std::move(onConfirm);
    m_nBossGroupID = nBossGroupID;
    OpenUI();
}

void CUISingularityDeckRecordPopup::Confirmed() {
    // The callback is moved to a local and the member is reset before the call, so one Open leads
    // to at most one run of it. The explicit reset matters, as a moved-from std::function may
    // still hold something.
    const auto onConfirm = std::move(m_OnConfirm);
    m_OnConfirm = {};
    if (onConfirm) onConfirm();
    Close();
}

void CUISingularityDeckRecordPopup::InitUI() {
    const CSingularity& singularity = CPlayer::Singularity();
    // An id below 1, such as the default 0, means that the caller named no boss group, and the
    // getter without an argument picks the team.
    m_CurrentData = m_nBossGroupID < 1 ? singularity.GetSaveDeckData() : singularity.GetSaveDeckData(m_nBossGroupID);
    const bool saved = bool(m_CurrentData);
    m_EmptyObject->SetActive(!saved);
    m_RootObject->SetActive(saved);
    const char* caption = !m_bSavePopup ? "SYS_GUILD_RAID_TEAM_RECORD_LOAD_BTN"
                          : saved       ? "SYS_GUILD_RAID_TEAM_RECORD_OVERWRITE_BTN"
                                        : "SYS_GUILD_RAID_TEAM_RECORD_SAVE_BTN";
    m_ConfirmButton->SetButtonText(Symbol::GetCustomHashCode(caption));
    // Saving is possible with or without a kept team; loading needs one.
    m_ConfirmButton->SetInteractable(m_bSavePopup || saved);
    m_TitleText->SetText("");
    // Cleared before the early return, so that a tap on a slot finds no character from an earlier
    // opening.
    m_CharacterDatas.clear();
    if (!saved) return;

    m_CharacterDatas = m_CurrentData->CharacterDataList;
    for (size_t i = 0; i < m_CharacterThumbnails.size(); ++i) {
        const Shared<CCharacterData> character = i < m_CharacterDatas.size() ? m_CharacterDatas[i] : nullptr;
        m_CharacterThumbnails[i]->GetNode()->SetActive(bool(character));
        if (character) m_CharacterThumbnails[i]->SetData(character);
    }
    // The name is reached in two steps, boss group to dungeon, and either may be missing. The
    // title then keeps the empty text set above.
    const auto group =
        ChallengeTables::Instance().GetSingularityDungeonGroupTempletByBossGroupID(m_CurrentData->BossGroupID);
    const auto dungeon = group ? StageTables::Instance().GetDungeonTemplet(group->DungeonID) : nullptr;
    if (dungeon) m_TitleText->SetText(dungeon->NameIDSymbol.GetText());
    CExtension::SetBossThumbnail(m_thumbnailBoss, dungeon);
    m_DamageText->SetText(CExtension::ToCurrency(m_CurrentData->Damage));
}

void CUISingularityDeckRecordPopup::OnClickConfirm() {
    // The save form does no saving here; that is left to the callback. Only the load form asks the
    // player first.
    if (m_bSavePopup) return Confirmed();
    if (!m_CurrentData) return;
    CUIMessageBox::OpenMessage()
        ->SetSampleYesNo(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_POPUP_WORLD_BOSS_SAVE_DECK_02"))
        ->SetButton(Guard([this](bool yes) {
            if (yes) LoadDeck();
        }));
}

void CUISingularityDeckRecordPopup::LoadDeck() {
    if (!m_CurrentData) return;
    CWebREQ_SingularityLoadDeck request;
    request.BossGroupID = m_CurrentData->BossGroupID;
    // The deck is changed only once the server has answered. Without a current deck the equipment
    // and the uid list are still updated.
    CNetwork::Request(request, Guard([this](Shared<CWebRES_SingularityLoadDeck> answer) {
                          const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
                          if (deck) deck->RemoveAll();
                          // The places follow the list: an empty entry leaves its place empty.
                          for (size_t position = 0; position < answer->ItemEquipAllList.size(); ++position) {
                              // Uids 11, 0, 13 put 11 at position 0 and 13 at position 2; the
                              // skipped entry does not shift the later ones.
                              const WSItemEquipAllData& moves = answer->ItemEquipAllList[position];
                              if (moves.CharUID == 0) continue;
                              CPlayer::ItemInventory().UpdateEquipItems(moves.CharUID, moves.ToEquipList,
                                                                        moves.ToInvenList, moves.UnEquipList);
                              if (deck) deck->AddCharactrer(int(position), moves.CharUID);
                          }
                          // This is a reference into the player's state, so the old uids are
                          // replaced in place. The answer carries them as text, and atoll turns
                          // text without a leading number into 0.
                          std::vector<int64_t>& uids = CPlayer::Singularity().m_CharacterUIDList;
                          uids.clear();
                          for (const std::string& text : answer->CharList) uids.push_back(std::atoll(text.c_str()));
                          // Runs last, so the callback sees the deck, the equipment and the uids
                          // already updated.
                          Confirmed();
                      }));
}

void CUISingularityDeckRecordPopup::OnClickCharacterSlot(int index) {
    if (index < 0 || size_t(index) >= m_CharacterDatas.size() || !m_CharacterDatas[size_t(index)]) return;
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterDatas[size_t(index)]);
}

void CUISingularityDeckRecordPopup::Release() {
    for (const Handle<CUICharacterThumbnail>& thumbnail : m_CharacterThumbnails)
        if (thumbnail) thumbnail->Release();
}
