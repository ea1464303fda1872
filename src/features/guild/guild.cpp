/*
 * Keeps the player's own guild, the search and applied-to lists, the rejoin time and the raid
 * season, and answers questions about them for the screens. Server records come in through the Add
 * and Set methods, which build or patch shared guild objects; the Is and Get methods then compute
 * from that state and the server clock at each call. Opening the raid runs as a routine of
 * requests that ends in the raid window. Guild error codes go through one table that gives each a
 * text and a reaction, so a new code needs only a new row.
 */
#include "features/guild/guild.h"

#include "data/config/game_config_tables.h"
#include "data/guild/guild_tables.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/system_log.h"
#include "player/attendance.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_raid.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using enum SYSTEM_LOG;

DateTime Now() { return CPlayer::ServerTime_RealTime(); }

// The guild scene has to be left by loading the lobby scene. In any other scene the windows just
// go back to home.
void LeaveGuildScreens() {
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::GUILD_AGIT) {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
        return;
    }
    CUIManager::MoveToHome();
}

// Meant to be run detached: the caller has finished moving windows by the time the locks are
// released a tenth of a second later.
Routine CoUnlockWindowsSoon() {
    co_await WaitRealSeconds(0.1f);
    CUIManager::Instance().UnLockAllWindows();
}

// The dungeon team window is closed before the move, if one is open. The unlock comes last and
// does not hold up the move.
void MoveGuildAgitWindow(bool unlockWindows) {
    CDebug::LogWarning("MoveGuildAgitWindow");
    CUIManager::Instance().CloseAllNotification();
    if (const auto team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->Close();
    CUIManager::MoveWindow(MENU_STATE::GUILD_AGIT);
    if (unlockWindows) RunDetached(CoUnlockWindowsSoon());
}

// BoxThenLeave leaves at once, with the box already shown, while the two Agit reactions wait for
// the button of the box. Silent shows nothing, yet the code still counts as handled.
enum class GuildReaction { Box, BoxThenLeave, BoxToAgit, BoxToAgitUnlocking, Silent };

struct GuildErrorRule {
    // A view that owns no text. It stays valid because the table fills it from string literals; a
    // key put together at run time would dangle.
    std::string_view Key;
    GuildReaction Reaction;
};

// Built on the first call and shared afterwards. A code without a row here is left to the caller
// of OnError.
const std::map<SYSTEM_LOG, GuildErrorRule>& GuildErrorRules() {
    using enum GuildReaction;
    static const std::map<SYSTEM_LOG, GuildErrorRule> rules{
        {SL_GUILD_NOT_EXISTS_GUILD, {"SYS_GUILD_NOT_JOIN_MES", BoxThenLeave}},
        {SL_GUILD_ALREADY_GUILD, {"SYS_GUILD_ALREADY_JOIN_MES", BoxThenLeave}},
        {SL_GUILD_REJECT, {"SYS_GUILD_ALREADY_REJECT_MES", Box}},
        {SL_GUILD_SAME_NAME, {"SYS_GUILD_OVERLAP_NAME_MES", Box}},
        {SL_GUILD_NOT_MEMBER, {"SYS_GUILD_NOT_MEMBER_MES", Box}},
        {SL_GUILD_MEMBER_MAX, {"SYS_GUILD_MAX_MEMBER_MES", Box}},
        {SL_GUILD_CREATE_FAIL, {"SYS_GUILD_CREATE_FAIL", BoxThenLeave}},
        {SL_GUILD_MEMBER_ERROR, {"SYS_GUILD_MEMBER_ERROR", BoxThenLeave}},
        {SL_GUILD_ATTENDANCE, {"SYS_GUILD_ATTENDANCE", BoxThenLeave}},
        {SL_GUILD_TIME_OVER, {"SYS_GUILD_TIME_OVER", BoxThenLeave}},
        {SL_GUILD_SEASON, {"SYS_GUILD_NOT_AVAILABLE_SEASON", BoxToAgit}},
        {SL_GUILD_RAID_INFO, {"SYS_GUILD_RAID_DEAD_SUB_BOSS_ENTER_MES", BoxToAgit}},
        {SL_GUILD_RAID_JOIN_OVER, {"SYS_GUILD_RAID_PROCEED_FAIL_MEMBER_MES", BoxToAgit}},
        {SL_GUILD_RAID_MAIN_BOSS_START_7, {"SYS_GUILD_RAID_BOSSKILL_TOOLTIP", BoxToAgitUnlocking}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_7, {"SYS_GUILD_RAID_BOSSKILL_TOOLTIP", BoxToAgitUnlocking}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_1, {"", Silent}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_2, {"", Silent}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_3, {"", Silent}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_4, {"", Silent}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_5, {"", Silent}},
        {SL_GUILD_RAID_MAIN_BOSS_COMPLETE_6, {"", Silent}},
    };
    return rules;
}

/// A box whose button does something more; the box may be missing, and then so is the button.
void NotifyThen(std::string_view key, std::function<void()> then) {
    const auto box = CUIMessageBox::NotifyMessage(GetML(key));
    if (box) box->SetButton([then = std::move(then)](bool) { then(); });
}

void NotifyThenLoadLobby(std::string_view key) {
    NotifyThen(key, [] { CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY); });
}

// Each record becomes a new object, so pointers held from an earlier list do not follow the new
// one. The flag tells search results from guilds applied to, which GetJoinTypeStr reads.
std::vector<Shared<CGuildInfo>> GuildsOf(const std::vector<WSGuildInfo>& records, bool searched) {
    std::vector<Shared<CGuildInfo>> guilds;
    for (const auto& record : records) {
        guilds.push_back(MakeShared<CGuildInfo>(record));
        guilds.back()->m_bSearchInfo = searched;
    }
    return guilds;
}

}  // namespace

void CGuild::CreateGuild(const WSGuildInfo& guild) {
    // The new object is complete before it replaces the old one. If the record has raid ID 0, its
    // constructor therefore still reads the raid ID of the previous guild, if there was one.
    m_MyGuildInfo = MakeShared<CGuildInfo>(guild);
    // The constructor takes the position from the player's row in the member list, which is still
    // empty here, so the founder's position is set by hand.
    m_MyGuildInfo->m_MyGuildPosition = GUILD_MEMBER_POSITION::MASTER;
    m_WaitAcceptGuildInfoList.clear();
}

void CGuild::AddWaitAcceptGuild(const std::vector<WSGuildInfo>& guilds) {
    m_WaitAcceptGuildInfoList = GuildsOf(guilds, false);
}

void CGuild::AddWaitAcceptGuild(int guildUID) {
    const auto found =
        std::ranges::find(m_SearchGuildInfoList, guildUID, [](const auto& guild) { return guild->m_nGuildUID; });
    if (found == m_SearchGuildInfoList.end()) return;
    (*found)->m_bSearchInfo = false;
    // Both lists now share one object, as the search list is not shortened. Clearing its flag
    // therefore changes what the search entry shows too. The same guild added twice would be
    // listed twice.
    m_WaitAcceptGuildInfoList.push_back(*found);
}

void CGuild::RemoveWaitAcceptGuild(int guildUID) {
    const auto found =
        std::ranges::find(m_WaitAcceptGuildInfoList, guildUID, [](const auto& guild) { return guild->m_nGuildUID; });
    if (found == m_WaitAcceptGuildInfoList.end()) return;
    (*found)->m_bSearchInfo = true;
    // If the search list shares this object, the flag set just before makes it an ordinary search
    // result again, and erasing drops only this list's pointer.
    m_WaitAcceptGuildInfoList.erase(found);
}

void CGuild::SetGuildJoinWaitTime(const std::string& leaveTime) {
    // With no leave time the wait starts from the earliest date, so even with the rejoin days
    // added it lies far in the past and joining is allowed.
    m_JoinWaitTime = leaveTime.empty() ? DateTime::Min() : CExtension::ParseDateTime(leaveTime, true);
    // An unreadable time never ends.
    if (m_JoinWaitTime == DateTime::Max()) return;
    // With a leave time of the 10th at 08:00 and a rejoin value of 2, joining opens just after the
    // 12th at 08:00. The early return above keeps the latest date from being pushed out of range.
    m_JoinWaitTime =
        m_JoinWaitTime.AddDays(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_REJOIN_DAY));
}

// Patches just the mark, the join condition and the three texts, so members, points and reward
// lists stay as they are. The texts arrive in Base64.
void CGuild::SetGuildNoticeInfo(const WSGuildInfo& guild) {
    if (!m_MyGuildInfo) return;
    m_MyGuildInfo->m_nMarkUID = guild.MarkUID;
    m_MyGuildInfo->m_Condition = guild.Condition;
    m_MyGuildInfo->m_GuildDescStr = CExtension::DecodeBase64(guild.Description);
    m_MyGuildInfo->m_GuildNoticeStr = CExtension::DecodeBase64(guild.Notice);
    m_MyGuildInfo->m_GuildRaidNoticeStr = CExtension::DecodeBase64(guild.RaidNotice);
}

void CGuild::SetGuildRaidInfo(const CWebRES_GuildRaidInfo& info) { m_RaidInfo = MakeShared<CGuildRaidInfo>(info); }

// The number is recorded as taken in both the season data and the guild, since
// GetIsEnableRaidReward looks only at the guild's list. A guild that has no list yet gets none
// here.
void CGuild::SetGuildRaidDailyReward(int number) {
    if (m_RaidInfo) m_RaidInfo->m_nAlreadyDailyRewardList.push_back(number);
    if (m_MyGuildInfo && m_MyGuildInfo->m_DailyRewardList) m_MyGuildInfo->m_DailyRewardList->push_back(number);
}

// Unlike the daily list, the kill list holds rewards still waiting, so taking them empties it.
void CGuild::SetGuildRaidSubBossKillReward() {
    if (m_RaidInfo) m_RaidInfo->m_SubBossKillRewardList.clear();
    if (m_MyGuildInfo && m_MyGuildInfo->m_KillRewardList) m_MyGuildInfo->m_KillRewardList->clear();
}

void CGuild::OpenGuildRaid() {
    // Stopping the earlier run first keeps two quick calls from both going on to open the window.
    // Without a UI root nothing is started.
    m_CoGuildRaidInfo.Stop();
    if (const auto root = CUIRoot::Instance()) m_CoGuildRaidInfo = root->Run(CoOpenGuildRaid());
}

Routine CGuild::CoOpenGuildRaid() {
    // The steps run in order, and a failed request ends the routine without opening the window.
    // The season check reads m_RaidInfo, so it has to follow this request.
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidInfo())) co_return;
    if (!CPlayer::Guild().IsEnableRaidSeason()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_GUILD_RAID_CLOSE_TOOLTIP"));
        co_return;
    }
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidSaveDeckInfo())) co_return;
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidGeis())) co_return;
    // The raid window shows the sub-bosses, so their bundles come first.
    CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS, [] {
        if (const auto window = CUIManager::Instance().GetUI<CUIGuildRaid>()) window->Open();
    });
}

void CGuild::RemoveAll() {
    m_MyGuildInfo = nullptr;
    m_bIsCheckFirst = false;
}

// The quantity replaces the count and is not added to it. An absent medal leaves the count alone.
void CGuild::SetGuildMedal(const std::optional<WSGuildMedal>& medal) {
    if (medal && m_MyGuildInfo) m_MyGuildInfo->m_nMedal = medal->Quantity;
}

Shared<CAttendanceData> CGuild::AttendanceData() const {
    return CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_GUILD);
}

// Missing attendance data counts as not yet attended, so this is false only when the data says the
// player has attended.
bool CGuild::IsEnableAttend() const {
    const auto attendance = AttendanceData();
    return !attendance || !attendance->IsAttendance();
}

// The comparison is strict: at the exact moment the wait ends, joining is still refused.
bool CGuild::IsEnableJoin() const { return m_JoinWaitTime < Now(); }

// Meaningful while IsEnableJoin is false; after that the remaining time is zero or negative.
std::string CGuild::StrGuildReJoinMessage() const {
    return GetML("SYS_GUILD_JOIN_COOLTIME_MES", CUtilUI::GetRemainTimeText(m_JoinWaitTime - Now()));
}

bool CGuild::IsEnableRaidSeason() const { return m_RaidInfo && m_RaidInfo->m_CurrentGuildRaidTemplet; }

// Without a notice manager the raid counts as open, whereas IsNoti shows no dot in that case.
bool CGuild::IsOpenGuildRaid() {
    const auto notices = CNoticeManager::Instance();
    return !notices || notices->GetConditionLockCondition(CONTENT_LOCK_TYPE::GUILD_RAID) ==
                           SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal;
}

bool CGuild::IsNoti() const {
    const auto notices = CNoticeManager::Instance();
    if (!m_MyGuildInfo || !notices || !notices->IsEnableOpenContent(CONTENT_LOCK_TYPE::GUILD)) return false;
    // Attendance and the guild dungeon need only the guild to be unlocked. The raid reasons are
    // asked after the raid's own lock, so a locked raid raises no dot.
    if (IsEnableAttend() || m_MyGuildInfo->IsNotiGuildDungeonBattle()) return true;
    if (!notices->IsEnableOpenContent(CONTENT_LOCK_TYPE::GUILD_RAID)) return false;
    return m_MyGuildInfo->IsNotiGuildRaidBattle() || m_MyGuildInfo->GetIsEnableRaidReward() ||
           m_MyGuildInfo->GetIsEnableGuildRaidBuff();
}

GuildMembers CGuild::GetToDayAttendGuildMember() const {
    if (!m_MyGuildInfo) return {};
    // The whole date counts: a visit on this day of another year is no visit today. A member who has never attended
    // has not attended today either.
    const DateTime today = Now().Date();
    GuildMembers attended;
    for (const auto& member : m_MyGuildInfo->m_MyGuildMemberList) {
        if (!member->AttenTime.empty() && CExtension::ParseDateTime(member->AttenTime, true).Date() == today)
            attended.push_back(member);
    }
    // Descending by enum value, so the master must have the highest one. The sort is stable:
    // within a position the order of the member list remains, which ConvertList has sorted by
    // guild points.
    std::ranges::stable_sort(attended, std::greater{}, [](const auto& member) { return int(member->MemberPosition); });
    return attended;
}

float CGuild::CraftDiscountRate() const {
    if (!m_MyGuildInfo) return 0;
    for (const auto& monolith : m_MyGuildInfo->GetCurrentMonolithTemplets()) {
        // Only the first effect of a monolith is looked at, and the first match decides. Built
        // monoliths come before the defaults in the list, so a built one wins.
        if (monolith->EffectTypeList.empty() ||
            monolith->EffectTypeList.front() != GUILD_MONOLITH_EFFECT_TYPE::GUILD_DISCOUNT_BUFF)
            continue;
        return monolith->EffectValueList.empty() ? 0 : float(monolith->EffectValueList.front()) / 1000;
    }
    return 0;
}

bool CGuild::OnError(int code) {
    const auto rule = GuildErrorRules().find(SYSTEM_LOG(code));
    if (rule == GuildErrorRules().end()) return false;
    const auto [key, reaction] = rule->second;
    switch (reaction) {
        case GuildReaction::Silent: break;
        case GuildReaction::Box: CUIMessageBox::NotifyMessage(GetML(key)); break;
        case GuildReaction::BoxThenLeave:
            CUIMessageBox::NotifyMessage(GetML(key));
            LeaveGuildScreens();
            break;
        case GuildReaction::BoxToAgit:
        case GuildReaction::BoxToAgitUnlocking:
            // The reaction is captured by value because the button is pressed after this function
            // has returned. If no box could be shown, the window does not move.
            NotifyThen(key, [reaction] { MoveGuildAgitWindow(reaction == GuildReaction::BoxToAgitUnlocking); });
            break;
    }
    return true;
}

// The lobby loads when the button is pressed, not when the notice arrives.
void CGuild::OnGuildBanCallBack() { NotifyThenLoadLobby("SYS_GUILD_ERROR_ASSIGN"); }

void CGuild::OnGuildDegradationCallBack() { NotifyThenLoadLobby("SYS_GUILD_ERROR_AUTHORITY"); }
