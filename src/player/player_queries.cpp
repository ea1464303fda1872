/*
 * Answers questions about characters, items and account state from data already held, the loaded
 * tables and device preferences. The piece questions build on each other: a limit from the growth
 * tables less the count held gives a remainder, which the yes-or-no checks then compare. The
 * once-a-day skill animations share one list in memory with a copy in preferences.
 * CheckShowSkillListDay has to load that list before CheckSkipAnimation can rely on it, and
 * AddShowSkillCharacterID extends both copies.
 */
#include "player/player_queries.h"

#include "base/json.h"
#include "battle/rules/skill_manager.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/items/reward_tables.h"
#include "data/loader/table_loader.h"
#include "engine/io/preferences.h"
#include "features/friends/friends.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/shop_checks.h"
#include "net/wire/chat_records.h"
#include "net/wire/collection_records.h"
#include "net/wire/notice_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"

namespace {

constexpr auto ShownSkillsDayKey = "SHOW_SKILL_ANIMATION_DAY";
constexpr auto ShownSkillsKey = "SHOW_SKILL_ANIMATION_LIST";

// Null means the character is not owned, and the callers here depend on that to tell the two cases
// apart.
Shared<CCharacterData> OwnedCharacter(int id) { return CPlayer::CharacterInventory().GetCharacterByID(id); }

}  // namespace

bool CPlayer::IsMaxStar(int characterID) {
    const auto character = OwnedCharacter(characterID);
    return character && character->Star() >= CCommonDefine::MAX_CHARACTER_STAR;
}

int CPlayer::GetLimitMaxPieceCount(int characterID) {
    const auto character = OwnedCharacter(characterID);
    // A character not owned is looked up with star 0, so a limit is available before recruiting
    // too.
    return GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(characterID,
                                                                             character ? character->Star() : 0, 0);
}

// Goes below zero when more is held than the limit: a limit of 100 with 120 held gives -20.
// Callers should therefore test for `<= 0`, as IsMaxPiece does, and not for equality with 0.
int CPlayer::GetRemainMaxPieceCount(int characterID) {
    return GetLimitMaxPieceCount(characterID) - CharacterInventory().GetPieceCount(characterID);
}

bool CPlayer::IsMaxPiece(int characterID) { return IsMaxStar(characterID) || GetRemainMaxPieceCount(characterID) <= 0; }

// Filling the limit exactly is allowed: with 30 remaining, adding 30 gives false and adding 31
// gives true.
bool CPlayer::IsOverPieceAddCount(int characterID, int added) { return GetRemainMaxPieceCount(characterID) < added; }

bool CPlayer::IsMaxPieceFromRewardID(int rewardGroupID) {
    // Each entry's TypeID is used as a character id. Entries the piece dungeon ignores count as
    // used up, and a group with no entries gives true.
    return std::ranges::all_of(CRewardGroupData::Instance().GetAllRewardItems(rewardGroupID), [](auto entry) {
        return CDungeonDataManager::CheckPieceDungeonIgnore(entry->TypeID) || IsMaxPiece(entry->TypeID);
    });
}

bool CPlayer::IsMaxCharBreakPiece(int characterID) {
    const auto* steps = TableLoader::GetTempletDic<CCharacterMaxLevelTemplet>();
    if (!steps) {
        CDebug::LogError("CCharacterMaxLevelTemplet 이 없음!!! ");
        return false;
    }

    const auto character = OwnedCharacter(characterID);
    if (!character) return false;

    // The last row for this basic star and element is taken as the final step, so the result
    // depends on the table listing its steps in ascending order.
    const auto last = steps->Last([&](const CCharacterMaxLevelTemplet& step) {
        return step.BasicStar == character->BasicStar() && step.Element == character->Element();
    });
    // Done either when the final step is reached or when enough break pieces are held for what is
    // left. No matching row gives false.
    return last && (character->LevelMaxStep() >= last->Step || GetRemainMaxBreakPieceCount(characterID) <= 0);
}

int CPlayer::GetLimitMaxBreakPieceCount(int characterID) {
    const auto character = OwnedCharacter(characterID);
    // Unlike GetLimitMaxPieceCount, a character not owned has no limit here, because the lookup
    // needs its current level step.
    if (!character) return 0;
    return GrowthTables::Instance().GetCharacterBreakPieceMaxCount(character->BasicStar(), character->Element(),
                                                                   character->LevelMaxStep());
}

int CPlayer::GetRemainMaxBreakPieceCount(int characterID) {
    // Without this return, a character not owned but with 5 break pieces held would give 0 - 5 =
    // -5.
    if (!OwnedCharacter(characterID)) return 0;
    return GetLimitMaxBreakPieceCount(characterID) - CharacterInventory().GetBreakPieceCount(characterID);
}

bool CPlayer::IsCharacterRecruit(int characterID) {
    const auto record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!record || OwnedCharacter(characterID)) return false;

    // The basic star is passed for both star arguments, and the MaterialCount of the row found is
    // the price of recruiting. If that price is 80, holding 80 pieces is enough and 79 is not. A
    // missing row means the character cannot be recruited this way.
    const auto step =
        GrowthTables::Instance().GetCharacterTranscendent(record->BasicStar, record->BasicStar, characterID);
    return step && CharacterInventory().GetPieceCount(characterID) >= step->MaterialCount;
}

bool CPlayer::IsAnyCharacterRecruit() {
    return std::ranges::any_of(CharacterTables::Instance().GetPlayerableCharacters(),
                               [](auto record) { return IsCharacterRecruit(record->ID); });
}

bool CPlayer::IsEnableMaxSelectCharacter(int characterID) {
    // The cast keeps only 8 bits, so these config values have to stay within 0 to 255.
    const auto limit = [](GAME_CONFIG id) { return uint8_t(GameConfigTables::Instance().GetGameConfigValue(id)); };
    const auto character = OwnedCharacter(characterID);
    if (!character || character->m_byRealLevel < limit(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_LEVEL)) return true;
    // Reached only at the level limit. For a fusion character the level settles it, and its skills
    // are not considered.
    if (character->IsFusion()) return false;
    const uint8_t maxSkillLevel = limit(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_SKILL_LEVEL);
    // One skill below the limit is enough: with a limit of 10, levels 10, 10 and 9 give true.
    return std::ranges::any_of(character->SkillManager().GetSkillLevelList(),
                               [&](int level) { return level < maxSkillLevel; });
}

int CPlayer::GetModelID(int64_t characterUID) {
    // Sources are tried in order, and the first that knows the UID wins, so an owned character
    // takes precedence over a supporter or a temporary one.
    if (const auto owned = CharacterInventory().GetCharacter(characterUID)) return owned->GetChracterModelID();

    if (const auto supporter = Friends().GetSupporterData(characterUID)) return supporter->GetModelID();
    const auto temporary = CharacterInventory().GetTempCharacterByUID(characterUID);
    return temporary ? temporary->GetChracterModelID() : 0;
}

bool CPlayer::IsEnoughItemCount(int itemID, int count) {
    const auto stack = ItemInventory().FindItemByTempletID(itemID);
    // An item that is not held counts as 0, so asking for 0 of it gives true.
    return (stack ? stack->Quantity : 0) >= count;
}

int CPlayer::GetRemainPieceDungeonPlayCount() {
    const int maximum = CDungeonDataManager::GetPieceDungeonMaxQuantity();
    // Extra entries raise the maximum before the plays made are taken off: 3 + 2 extra - 4 played
    // leaves 1.
    return maximum + GetAddEntrires(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE) - PieceDungeonPlayCount;
}

bool CPlayer::IsBirthDay() {
    const DateTime now = ServerTime_RealTime();
    // The minimum date stands for no birthday, and the first test keeps its month and day from
    // matching. The year of birth plays no part.
    return Birthday != DateTime::Min() && Birthday.Month() == now.Month() && Birthday.Day() == now.Day();
}

bool CPlayer::IsChatSanction(std::optional<WSChatSanctionData>& active) {
    // Whatever the caller passed in has to go first, or an old ban would compete with the list
    // below and could be returned as current.
    active.reset();
    const DateTime now = ServerTime_RealTime();
    for (const WSChatSanctionData& ban : ChatSanctionList) {
        // The start is included and the end is not, so a ban stops holding at the very moment of
        // its EndTime.
        const bool holds =
            CExtension::ParseDateTime(ban.StartTime, true) <= now && now < CExtension::ParseDateTime(ban.EndTime, true);
        // When several bans overlap, the one that started first is kept. StartTime is compared as
        // it was received, without parsing, so its format has to sort in time order.
        if (holds && (!active || ban.StartTime < active->StartTime)) active = ban;
    }
    return active.has_value();
}

bool CPlayer::IsHaveSaveOptionChangeData() {
    const auto& saved = SaveOptionChangeData;
    // The item is looked up again because a saved change can outlast it; once the item has left
    // the inventory, there is nothing to apply the change to.
    return saved && saved->ItemUID != 0 && ItemInventory().GetItem(saved->ItemUID);
}

bool CPlayer::IsHaveSaveSingularityOptionChangeData() {
    const auto& saved = SaveSingularityOptionChangeData;
    return saved && saved->ItemUID != 0 && saved->SingularityOptionID != 0 && ItemInventory().GetItem(saved->ItemUID);
}

WSAdMobData CPlayer::GetRemainAdMobCount(int adID) {
    const auto found = std::ranges::find(UserAdMobDataList, adID, &WSAdMobData::AdID);
    // The result is a copy, and a blank counter is not added to the list, so changing it does not
    // alter the stored data.
    return found == UserAdMobDataList.end() ? WSAdMobData{adID, 0, {}} : *found;
}

int CPlayer::GetContentSwitchGroupID(CONTENT_SWITCH_TYPE type, uint8_t contentType) {
    for (const WSContentSwitchData& entry : ContentSwitchList) {
        if (entry.ContentSwitchType != type) continue;
        // Guide quests ignore contentType and take the first entry of their type; missions must
        // match it as well. Any other switch type ends at 0.
        if (type == CONTENT_SWITCH_TYPE::GUIDE_QUEST) return entry.GroupID;
        if (type == CONTENT_SWITCH_TYPE::MISSION && entry.ContentType == contentType) return entry.GroupID;
    }
    return 0;
}

bool CPlayer::AvailRecommendShop() {
    // The end is exclusive: 29 days after creation gives true, and exactly 30 gives false.
    const bool available = (ServerTime_RealTime() - CreateTime()).TotalDays() < 30;
    CDebug::LogFormat("AvailRecommendShop : {0}", available);
    return available;
}

std::string CPlayer::GetSelectedLobbyMainBGMName() {
    const auto inUse = LobbyCustom().m_LobbyCustomDataTemp;
    // Without custom lobby data, or with a BGM id of 0 or less, the default lobby music is used.
    return inUse && inUse->m_SelectBGMID > 0 ? CUtils::GetLobbyMainBGMName(inUse->m_SelectBGMID)
                                             : CCommonDefine::BGM_LOBBY;
}

// True means the animation is skipped. Realtime PvP skips it whatever the option says, and an
// option other than OFF or DAILY_ONE plays it every time.
bool CPlayer::CheckSkipAnimation(int characterID, DUNGEON_MODE mode) {
    if (mode == DUNGEON_MODE::DM_PVP_REALTIME) return true;

    if (COption::SkipSkillType() == COption::SKILL_SKIP_TYPE::OFF) {
        // Turned off, but the first tutorial battle still shows what a skill looks like.
        constexpr int first = CTutorialManager::TUTORIAL_STEP_DUNGEON_START;
        // If the tutorial step has no record, the animation is skipped as well, since there is no
        // first battle to wait for.
        return !StoryTables::Instance().GetTutorialTemplet(first) || CTutorialManager::Instance().IsClearStep(first);
    }
    return COption::SkipSkillType() == COption::SKILL_SKIP_TYPE::DAILY_ONE &&
           std::ranges::count(m_ShowedSkillSkip, characterID) > 0;
}

// The whole list is written each time, so it survives a restart. The day is not written here;
// CheckShowSkillListDay must already have stored it, or its next call would discard the list.
// Repeated ids do no harm, as the reader only asks whether one is present.
void CPlayer::AddShowSkillCharacterID(int characterID) {
    m_ShowedSkillSkip.push_back(characterID);
    Preferences().SetString(ShownSkillsKey, ToJson(m_ShowedSkillSkip));
}

void CPlayer::CheckShowSkillListDay(int day) {
    // With 45 stored and day 46 passed in, the saved list is emptied before it is read below. On
    // the same day it is left alone, and the reload brings back what was shown before a restart.
    if (day != Preferences().GetInt(ShownSkillsDayKey)) {
        Preferences().SetInt(ShownSkillsDayKey, day);
        Preferences().SetString(ShownSkillsKey, "[]");
    }
    // Text that cannot be parsed gives an empty list, so each animation simply plays once more.
    m_ShowedSkillSkip =
        TryFromJson<std::vector<int>>(Preferences().GetString(ShownSkillsKey)).value_or(std::vector<int>());
}

void CPlayer::CheckStorySkipDay(int day) {
    // The once-a-day choice lasts for the day stored with it: made on day 45, it turns into ON
    // when this runs with day 46. Other settings are left as they are.
    if (COption::SkipStoryType() == COption::STORY_SKIP_TYPE::DAILY_ONE && day != COption::DayOfYearStorySkipDay()) {
        COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::ON);
    }
}

// Decided by the game language alone; no nation is looked at, so both Japan checks give the same
// answer.
bool CPlayer::IsJapanUserWithNationKR() { return COption::LanguageType() == COption::LANGUAGE_TYPE::JAPANESE; }

bool CPlayer::IsJapanUserIgnoreNationKR() { return IsJapanUserWithNationKR(); }

bool CPlayer::IsKoreaUser() { return COption::LanguageType() == COption::LANGUAGE_TYPE::KOREAN; }
