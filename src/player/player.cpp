/*
 * Holds the signed-in account's identity, level, experience and server-based clock, and works on
 * the story and rhythm game counters. SetUserInfo spreads one server record over the profile, the
 * level, the friends and the character inventory. Experience leads to level: SetUserExp looks the
 * level up and SetUserLevel then works out the total that the next one needs. The day counts and
 * the rhythm game's reset check read ServerTime_RealTime, so SetServerTime has to run before their
 * results mean anything.
 */
#include "player/player.h"

#include "account/platform/account_service_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "features/friends/friends.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/dungeon_modes.h"
#include "net/network.h"
#include "net/wire/chat_records.h"
#include "net/wire/collection_records.h"
#include "net/wire/item_records.h"
#include "net/wire/notice_records.h"
#include "player/characters/awakening.h"
#include "player/characters/character_inventory.h"
#include "player/server_dates.h"
#include "ui/dialogs/data_scheduler.h"

namespace {

/// The favourite of a player who has chosen none.
constexpr int DefaultFavoriteCharacterID = 2000001;

int64_t m_UserUID = 0;
std::string m_HeroName;
DateTime m_CreateTime;
DateTime m_ReturnTime;

int m_byLevel = 0;
int m_nExp = 0;
int m_nNextLevelExp = 0;

DateTime m_SeverDate_RealTime;
// The whole-second Time::RealNow() reading taken at the last SetServerTime. It is a starting
// point, not a difference.
int64_t m_nDeltaUnscaledTime = 0;

int s_nRhythmGameDailyRewardReceivedCount = 0;
DateTime s_RhythmGameDailyRewardResetTime;

}  // namespace

// These are defined here because the header only forward-declares their record types, and a vector
// or optional needs the complete type to be built.
std::vector<WSAdMobData> CPlayer::UserAdMobDataList;
std::vector<WSChatSanctionData> CPlayer::ChatSanctionList;
std::vector<WSContentSwitchData> CPlayer::ContentSwitchList;
std::optional<WSSubOptionSaveData> CPlayer::SaveOptionChangeData;
std::optional<WSSingularityOptionSaveData> CPlayer::SaveSingularityOptionChangeData;

int64_t CPlayer::UserUID() { return m_UserUID; }

void CPlayer::SetUserUID(int64_t uid) { m_UserUID = uid; }

// A different uid clears the ranking report cooldown, which belonged to the previous account, so
// the comparison must come before m_UserUID is overwritten. SetUserUID does none of the extra work
// done here.
void CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL level, int64_t uid) {
    if (uid != m_UserUID) LastRankingReportTime = DateTime::Min();
    AuthLevel = level;
    m_UserUID = uid;
    CAccountServiceManager::Instance().SetUserID(uid);
    Preferences().SetString("IdentityKey", std::to_string(uid));
}

const std::string& CPlayer::HeroName() { return m_HeroName; }

void CPlayer::SetHeroName(std::string name) { m_HeroName = std::move(name); }

// Ignores ASCII case and looks for the word anywhere, so a longer name that contains it counts
// too.
bool CPlayer::IsDefaultHeroName() { return Contains(ToLowerAscii(m_HeroName), "telvaran"); }

void CPlayer::SetAccountTransferData(const std::optional<WSAccountTransferData>& data) {
    AccountTransferData = data.value_or(WSAccountTransferData{});
}

DateTime CPlayer::CreateTime() { return m_CreateTime; }

void CPlayer::SetCreateTime(DateTime time) {
    m_CreateTime = time == DateTime::Min() ? Time::UtcNow().ToLocalTime() : time;
    CDebug::LogFormat("CreateTime {0}", m_CreateTime);
}

DateTime CPlayer::ReturnTime() { return m_ReturnTime; }

void CPlayer::SetReturnTime(DateTime time) {
    m_ReturnTime = time;
    CDebug::LogFormat("ReturnTime {0}", time);
}

// Counts calendar days, because the creation time is cut to its date. Created at 23:00 and read at
// 01:00 the next day, 25 hours have passed since that midnight, which gives 1 + 1 = 2.
int CPlayer::CreateDayCount() { return (ServerTime_RealTime() - m_CreateTime.Date()).Days() + 1; }

// Counts 24-hour periods from the exact moment, unlike CreateDayCount: two hours after a 23:00
// return it is still 1.
int CPlayer::ReturnDayCount() { return (ServerTime_RealTime() - m_ReturnTime).Days() + 1; }

void CPlayer::SetUserInfo(const WSUserInfo& info) {
    // Comes first because LoginDay below is taken from this clock. A result of DateTime::Min()
    // leaves the running clock as it was.
    if (const DateTime now = ParseServerDate(info.ServerLocalTime); now != DateTime::Min()) SetServerTime(now);
    m_HeroName = CExtension::DecodeBase64(info.HeroName);
    Introduction = CExtension::DecodeBase64(info.Introduce);
    Birthday = DateTime::Parse(info.Birthday).value_or(DateTime::Min());

    SetUserExp(info.Exp);
    PieceDungeonPlayCount = info.CharPiecePlayCount;
    Friends().FriendPointDaily = info.FriendPointDaily;

    CCharacterInventory& characters = CharacterInventory();
    characters.SetBattlePower(info.BattlePower);
    characters.FavoriteCharacterID = info.FavoriteCharID;
    // The default applies only if the record names no favourite and the inventory returns that
    // character with a nonzero UID. Otherwise the ID from the record stands, even when it is 0.
    if (const auto fallback = characters.GetCharacterByID(DefaultFavoriteCharacterID);
        info.FavoriteCharID == 0 && fallback && fallback->UID != 0) {
        characters.FavoriteCharacterID = DefaultFavoriteCharacterID;
    }

    ActivityState = ACTIVITY_STATE_TYPE(info.ActivityState);
    SelectedFrameID = info.FrameID;
    CNetwork::Instance()->LoginDay = ServerTime_RealTime().Day();
    CDataManager::AwakeningData()->GiftRestoreCount = info.GiftRestoreCount;
    SetSelectedUserTitleID(info.TitleID);
}

// Rounds up so that the wait does not show 0 early: 10.4 seconds after a report, 3589.6 are left
// and 3590 is returned. The clamp covers a cooldown that is over, and a `now` earlier than the
// report, which would exceed 3600.
int CPlayer::GetRankingReportRemainingSeconds(DateTime now) {
    if (LastRankingReportTime == DateTime::Min()) return 0;

    const double left = RANKING_REPORT_COOLDOWN_SECONDS - (now - LastRankingReportTime).TotalSeconds();
    return Clamp(CeilToInt(left), 0, RANKING_REPORT_COOLDOWN_SECONDS);
}

int CPlayer::UserLevel() { return m_byLevel; }

// The level is stored first because IsUserMaxLevel reads it. The threshold becomes 0 at the
// highest level, and also when the table has no row for the next one.
void CPlayer::SetUserLevel(int level) {
    m_byLevel = level;
    const auto next = IsUserMaxLevel() ? nullptr : GrowthTables::Instance().GetExpAccountTemplet(level + 1);
    m_nNextLevelExp = next ? next->TotalExp : 0;
}

int CPlayer::UserMaxLevel() { return CCommonDefine::MAX_USER_LEVEL(); }

bool CPlayer::IsUserMaxLevel() { return m_byLevel >= UserMaxLevel(); }

int CPlayer::UserExp() { return m_nExp; }

void CPlayer::SetUserExp(int exp) {
    m_nExp = exp;
    if (exp == 0) return SetUserLevel(1);
    // The total is already stored, but below the threshold the level needs no lookup: with 500
    // needed, a total of 300 stops here. The threshold starts at 0, so the first positive total
    // always reaches the table.
    if (exp < 0 || exp < m_nNextLevelExp) return;

    const int level = std::min(GrowthTables::Instance().GetAccountLevel(exp, m_byLevel), UserMaxLevel());
    if (level != m_byLevel) SetUserLevel(level);
}

int CPlayer::NextLevelUserExp() { return m_nNextLevelExp; }

// Gives the count of the first record of this type, or 0 if the list has none.
int CPlayer::GetAddEntrires(ADDITIONAL_ENTRIES_TYPE type) {
    const auto found = std::ranges::find(m_AdditionalEntriresList, uint8_t(type), &WSUserAdditionalEntries::Type);
    return found == m_AdditionalEntriresList.end() ? 0 : found->Count;
}

// Both readings are cut to whole seconds before subtracting: set at 100.9 and read at 103.2, the
// clock has moved on by 103 - 100 = 3 seconds.
DateTime CPlayer::ServerTime_RealTime() {
    return m_SeverDate_RealTime.AddSeconds(double(int64_t(Time::RealNow()) - m_nDeltaUnscaledTime));
}

void CPlayer::SetServerTime(DateTime time) {
    m_SeverDate_RealTime = time;
    m_nDeltaUnscaledTime = int64_t(Time::RealNow());
    CDebug::Log(Format("m_SeverDate_RealTime {0}", time));
}

void CPlayer::SetResetInfo(const WSResetInfo& info) {
    m_ResetTimeDaily = ParseServerDate(info.Daily);
    m_ResetTimeWeekly = ParseServerDate(info.Weekly);
    m_ResetTimeMonthly = ParseServerDate(info.Monthly);
    UIDataScheduler().InitSchedulerTime(info);
}

int CPlayer::GetStoryDungeonID(STORY_TYPE story) {
    return story == STORY_TYPE::ORIGIN ? NormalDungeonID : story == STORY_TYPE::MAIN ? NewMainStoryDungeonID : 0;
}

void CPlayer::SetStoryDungeonID(STORY_TYPE story, int dungeonID) {
    if (story == STORY_TYPE::ORIGIN) NormalDungeonID = dungeonID;
    if (story == STORY_TYPE::MAIN) NewMainStoryDungeonID = dungeonID;
}

void CPlayer::SetStoryDungeonID(int dungeonID) {
    STORY_TYPE story{};
    if (CDungeonDataManager::TryGetStoryTypeByDungeonID(dungeonID, story)) SetStoryDungeonID(story, dungeonID);
}

void CPlayer::CheckRhythmGameDailyRewardReset() {
    DateTime& next = s_RhythmGameDailyRewardResetTime;
    const DateTime now = ServerTime_RealTime();
    if (m_ResetTimeDaily == DateTime::Min()) return;
    // The first look only learns when the day ends; the count it guards is today's.
    if (next == DateTime::Min()) {
        next = m_ResetTimeDaily;
        return;
    }
    if (now < next) return;

    s_nRhythmGameDailyRewardReceivedCount = 0;
    // Takes the later of the held boundary and the server's, so the boundary cannot move back.
    next = std::max(next, m_ResetTimeDaily);
    // Moves a boundary that is still not in the future by whole days, keeping its time of day. If
    // it lies 2 days and 5 hours back, 2 + 1 = 3 days are added and it lands 19 hours ahead. One
    // equal to `now` moves by a full day.
    if (next <= now) next = next.AddDays((now - next).Days() + 1);
}

int CPlayer::RhythmGameDailyRewardReceivedCount() {
    CheckRhythmGameDailyRewardReset();
    return s_nRhythmGameDailyRewardReceivedCount;
}

void CPlayer::SetRhythmGameDailyRewardReceivedCount(int count) {
    CheckRhythmGameDailyRewardReset();
    s_nRhythmGameDailyRewardReceivedCount = count;
}

// The setter accepts any count, so one above the maximum is held at 0 here instead of going
// negative.
int CPlayer::RhythmGameDailyRewardRemainCount() {
    return std::max(0, RHYTHM_GAME_DAILY_REWARD_MAX_COUNT - RhythmGameDailyRewardReceivedCount());
}

bool CPlayer::TryReceiveRhythmGameDailyReward(int& receivedCount) {
    const bool remains = RhythmGameDailyRewardRemainCount() > 0;
    // The call above has already run the reset check, so the increment works on a checked count.
    // From 1 it becomes 2 and succeeds; at 2 nothing is added and the caller gets 0 and false.
    receivedCount = remains ? ++s_nRhythmGameDailyRewardReceivedCount : 0;
    return remains;
}

// Keeps the highest ID of each kind, so clearing an earlier dungeon again changes nothing. Modes
// that are neither normal nor tower leave both values alone. The row must exist, since it is read
// at once.
void CUserHistoryInfo::UpdateDungeonClearHistory(Row<CDungeonTemplet> dungeon) {
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_NORMAL) {
        AdventureID = std::max(AdventureID, dungeon->ID);
    } else if (CExtension::IsTowerModes(dungeon->DungeonMode)) {
        SkywardTowerID = std::max(SkywardTowerID, dungeon->ID);
    }
}
