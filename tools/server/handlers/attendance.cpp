#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/items/reward_tables.h"
#include "player/user/attendance_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/handlers/event_calendar.h"
#include "server/handlers/package_attendance.h"
#include "server/handlers/zivodo_rules.h"
#include "server/records.h"
#include "server/states.h"

namespace {

struct AttendanceRecord {
    std::vector<WSAttendanceData> Tracks;
    REFLECT(AttendanceRecord, Tracks)
};

}  // namespace

bool PackageAttendance::IsPackageTrack(ATTENDANCE_TYPE type) {
    return type >= ATTENDANCE_TYPE::ATT_PACKAGE_1 && type <= ATTENDANCE_TYPE::ATT_PACKAGE_END;
}

void PackageAttendance::Extend(Account& account, ATTENDANCE_TYPE type, int days) {
    WSAttendanceData& track =
        EnsureEntry(account.Get<AttendanceRecord>().Tracks, &WSAttendanceData::AttendanceType, type);
    const DateTime now = ServerClock::Now();
    const auto end = DateTime::Parse(track.ExpiryDate);
    const DateTime from = end && *end > now ? *end : now;
    track.ExpiryDate = from.AddDays(days).ToString();
}

HANDLE(CWebREQ_AttendanceInfo) {
    answer.List = account.Get<AttendanceRecord>().Tracks;
    answer.ActivityState = ACTIVITY_STATE_TYPE(account.Info().ActivityState);
}

HANDLE(CWebREQ_AttendanceReward) {
    const auto schedule = Require(RewardTables::Instance().GetAttendanceScheduleTemplet(request.AttendanceType),
                                  "there is no such track");
    // The boards of the event hub check in only while their event runs.
    const int type = int(request.AttendanceType);
    if (EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_ATTENDANCE, type)) {
        EventCalendar::RequireRunning(EVENT_TYPE::ET_ATTENDANCE, type);
        Require(EventCalendar::JoinsBoards(account), "the player has not joined the event boards");
        Require(EventCalendar::OffersBoard(account, type), "that board is not offered to the player");
    }
    if (request.AttendanceType == ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE) ZivodoRules::RequireContract(account);
    if (request.AttendanceType == ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE)
        SettlementRules::RequireContract(account);
    // The new and the returning players' boards belong to those players alone.
    const auto state = ACTIVITY_STATE_TYPE(account.Info().ActivityState);
    if (request.AttendanceType == ATTENDANCE_TYPE::ATT_NEW)
        Require(state == ACTIVITY_STATE_TYPE::AST_NEW, "that board is for new players");
    if (request.AttendanceType == ATTENDANCE_TYPE::ATT_RETURN)
        Require(state == ACTIVITY_STATE_TYPE::AST_RETURN, "that board is for returning players");
    WSAttendanceData& track =
        EnsureEntry(account.Get<AttendanceRecord>().Tracks, &WSAttendanceData::AttendanceType, request.AttendanceType);
    // A pack's track opens with a purchase; any track that has run out gives its day only if its schedule vouches
    // for one more.
    auto end = DateTime::Parse(track.ExpiryDate);
    if (end && end->Year() <= 1999) end.reset();
    if (PackageAttendance::IsPackageTrack(request.AttendanceType)) Require(end, "that pack was never bought");
    const bool runOut = end && *end <= ServerClock::Now();
    Require(!runOut || schedule->VouchReward, "that track has run out");
    Require(DateTime::Parse(track.AttenTime) < ServerClock::StartOf(Period::Day), "today has been checked in");

    const int next = track.Day >= schedule->MaxDays && schedule->Loop ? 1 : track.Day + 1;
    Require(request.Day == next && next <= schedule->MaxDays, "that is not the next day");
    track.Day = uint8_t(next);
    track.AttenTime = ServerClock::NowText();

    for (const auto day : RewardTables::Instance().GetAttendanceRewardTemplets(schedule->ID)) {
        if (day->Day == next) account.GrantReward(day->RewardID);
    }
    answer.RewardList = {account.Granted(), account.Granted()};
    answer.RewardList[1].RewardType = REWARD_TYPE::RT_NORMAL;
}

namespace {

/// Every day of the full-moon board received, so that the hub drops it.
const AccountState s_EventsMoonDone("events-moon-done", "events", [](Account& account) {
    WSAttendanceData& track = EnsureEntry(account.Get<AttendanceRecord>().Tracks, &WSAttendanceData::AttendanceType,
                                          ATTENDANCE_TYPE::ATT_EVENT_FULL_MOON);
    track.Day = 5;
    track.AttenTime = ServerClock::StartOf(Period::Day).AddDays(-1).ToString();
});

}  // namespace

namespace {

/// A player in their first days, who has the new players' board.
const AccountState s_EventsNewcomer("events-newcomer", "events", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
});

/// A player back after a long absence, who has the returning players' board.
const AccountState s_EventsReturner("events-returner", "events", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_RETURN);
    // Back since yesterday, so that today is the second day of the welcome week.
    account.Get<ReturnRecord>().ReturnTime = ServerClock::StartOf(Period::Day).AddDays(-1);
});

}  // namespace

// The welcome's buffs last for the first week back, and for a new player's first week.
AFTER(CWebREQ_UserEtc) {
    const auto state = ACTIVITY_STATE_TYPE(account.Info().ActivityState);
    if (state != ACTIVITY_STATE_TYPE::AST_RETURN && state != ACTIVITY_STATE_TYPE::AST_NEW) return;
    const DateTime start = state == ACTIVITY_STATE_TYPE::AST_RETURN ? account.Get<ReturnRecord>().ReturnTime
                                                                    : account.Get<ProfileRecord>().CreateTime;
    const DateTime end = start.AddDays(7);
    if (end <= ServerClock::Now()) return;
    for (const int group : {49, 50}) answer.PersonalBuffInfo.push_back(WSBuffInfo{group, end.ToString()});
}
