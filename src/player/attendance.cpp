/*
 * Keeps the player's attendance tracks, one for each type, and decides which of them can give a
 * reward now. Server records become tracks through `SetAttendanceData`, which also takes over the
 * daily reset time that `IsAttendance` measures against. `CoCheckAttendance` asks for the activity
 * state and then adds or removes the tracks for new and returning players. `HasRewardToday` looks
 * at a track's own progress, `CanAttendance` adds the event's dates, and `ReqAttendanceReward`
 * asks the server for the next day's reward.
 */
#include "player/attendance.h"

#include "data/items/reward_tables.h"
#include "features/support_events/support_event.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/player.h"
#include "player/server_dates.h"
#include "player/user/attendance_messages.h"
#include "ui/events/attendance_popups.h"
#include "ui/framework/ui_manager.h"

namespace {

// The schedules of these types are found by type and group together, so the constructor must learn
// the group first.
bool IsFestivalTrack(ATTENDANCE_TYPE type) {
    return type == ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE || type == ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE;
}

/// The schedule group of the festival's current record, if it has one.
std::optional<int> FestivalAttendanceGroup(ATTENDANCE_TYPE type) {
    // Every type other than the Zivodo one reads the Rurezi settlement, so call this with a
    // festival type only. Without a current record the group is missing.
    const auto demiurge = type == ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE ? CPlayer::Zivodo().m_DemiurgeTemplet
                                                                       : CPlayer::RureziSettlement().m_DemiurgeTemplet;
    return demiurge ? std::optional(demiurge->AttendanceGroupID) : std::nullopt;
}

}  // namespace

CAttendanceData::CAttendanceData(ATTENDANCE_TYPE type) : AttendanceType(type) {
    if (!IsFestivalTrack(type)) {
        Templet = RewardTables::Instance().GetAttendanceScheduleTemplet(type);
    } else if (const auto group = FestivalAttendanceGroup(type)) {
        Templet = RewardTables::Instance().GetAttendanceScheduleTemplet(type, *group);
    }
    // A track without a schedule starts out complete, so `HasRewardToday` turns it down.
    isComplete = !Templet;
    if (!Templet) CDebug::LogWarningFormat("Attendacne templet is null : {0}", type);
}

// Takes the group from the caller instead of the festival's current record, and reports a missing
// schedule to Firebase.
CAttendanceData::CAttendanceData(ATTENDANCE_TYPE type, int group)
    : AttendanceType(type), Templet(RewardTables::Instance().GetAttendanceScheduleTemplet(type, group)) {
    isComplete = !Templet;
    if (!Templet) CDebug::FirebaseLog(Format("Attendacne templet is null : {0}", type));
}

CAttendanceData::CAttendanceData(const WSAttendanceData& data) : CAttendanceData(data.AttendanceType) { SetData(data); }

void CAttendanceData::SetData(const WSAttendanceData& data) {
    Day = data.Day;
    AttenTime = ParseServerDate(data.AttenTime);
    ExpiryTime = ParseServerDate(data.ExpiryDate);
    // The track is complete once the last attendance reaches the expiry date. Without such a date
    // `isComplete` keeps its earlier value.
    if (IsDateSet(ExpiryTime)) isComplete = AttenTime >= ExpiryTime;
}

// With a `MaxDay` of 7, a track at day 7 is complete, but a looping one goes on until `isComplete`
// is set.
bool CAttendanceData::IsComplete() const { return isComplete || (Day >= MaxDay() && !IsLoop()); }

// Today's attendance is done if the last one is not older than the latest daily reset. Asking for
// `ResetTime` may move the shared reset time forward, even from this const method.
bool CAttendanceData::IsAttendance() const { return AttenTime >= CPlayer::Attendance().ResetTime(); }

bool CAttendanceData::IsExpired() const { return IsDateSet(ExpiryTime) && ExpiryTime < CPlayer::ServerTime_RealTime(); }

// A track without a schedule or start date counts as started. `IsEnd` likewise needs a schedule to
// be true, so `CanAttendance` can read `Templet` for its log lines without a null check.
bool CAttendanceData::IsStart() const {
    return !Templet || !IsDateSet(Templet->StartDateTime) || Templet->StartDateTime < CPlayer::ServerTime_RealTime();
}

bool CAttendanceData::IsEnd() const {
    return Templet && IsDateSet(Templet->EndDateTime) && Templet->EndDateTime < CPlayer::ServerTime_RealTime();
}

// Works by exclusion: a newly added type belongs to the total event popup until it is named here.
bool CAttendanceData::IsTotalEventPopup() const {
    using enum ATTENDANCE_TYPE;
    return !IsFestivalTrack(AttendanceType) && AttendanceType != ATT_NEW && AttendanceType != ATT_RETURN &&
           AttendanceType != ATT_GUILD && AttendanceType != ATT_RUREZI_FESTIVAL;
}

bool CAttendanceData::IsEvent() const { return CAttendance::IsEvent(AttendanceType); }

bool CAttendanceData::IsPackage() const {
    // Depends on the order of the enumerators: a package type must lie between these two to be
    // recognised.
    return AttendanceType >= ATTENDANCE_TYPE::ATT_PACKAGE_1 && AttendanceType <= ATTENDANCE_TYPE::ATT_PACKAGE_END;
}

bool CAttendanceData::HasRewardToday() const {
    // Expiry does not stop a track for which `IsVouchReward` holds; completion and today's
    // attendance still do.
    return !IsComplete() && !IsAttendance() && (!IsExpired() || IsVouchReward());
}

bool CAttendanceData::CanAttendance() const {
    if (!HasRewardToday()) return false;

    const DateTime now = CPlayer::ServerTime_RealTime();
    // Only event types are held to the schedule's dates; for the others `HasRewardToday` has
    // already decided.
    if (IsEvent() && IsEnd()) {
        CDebug::LogFormat("evtatt expired: {0} <= {1}", Templet->EndDateTime, now);
        return false;
    }
    if (IsEvent() && !IsStart()) {
        CDebug::LogFormat("CanAttendance, eStartDate : {0}, CurrentTime : {1}", Templet->StartDateTime, now);
        return false;
    }
    return true;
}

bool AttendanceComparer::operator()(ATTENDANCE_TYPE a, ATTENDANCE_TYPE b) const {
    static constexpr std::array m_SortOrder{ATTENDANCE_TYPE::ATT_NEW, ATTENDANCE_TYPE::ATT_RETURN,
                                            ATTENDANCE_TYPE::ATT_NORMAL};
    // The listed types come first, in that order, and all others share the end position:
    // `ATT_NORMAL` has position 2, an unlisted type 3. The type itself must break the tie, or a
    // map would take all unlisted types for the same key.
    return std::pair(std::ranges::find(m_SortOrder, a), a) < std::pair(std::ranges::find(m_SortOrder, b), b);
}

Shared<CAttendanceData> CAttendance::GetAttendanceData(ATTENDANCE_TYPE type) const {
    const auto found = SortedAttendanceDataList.find(type);
    return found == SortedAttendanceDataList.end() ? nullptr : found->second;
}

Shared<CAttendanceData> CAttendance::GetAttendanceData(ATTENDANCE_TYPE type, int group) const {
    const auto track = GetAttendanceData(type);
    // There is one track per type, so a track of another group counts as not found.
    return track && track->GroupID() == group ? track : nullptr;
}

Shared<CAttendanceData> CAttendance::CreateAttendance(const WSAttendanceData& data) {
    const auto track = CreateAttendance(data.AttendanceType);
    // An existing track is updated in place, so whoever already holds it sees the new values.
    track->SetData(data);
    return track;
}

Shared<CAttendanceData> CAttendance::CreateAttendance(ATTENDANCE_TYPE type) {
    if (const auto track = GetAttendanceData(type)) return track;
    return SortedAttendanceDataList[type] = MakeShared<CAttendanceData>(type);
}

Shared<CAttendanceData> CAttendance::CreateAttendance(ATTENDANCE_TYPE type, int group) {
    if (const auto track = GetAttendanceData(type, group)) return track;
    // Replaces a track of the same type but another group; holders of the old one keep it
    // unchanged.
    return SortedAttendanceDataList[type] = MakeShared<CAttendanceData>(type, group);
}

void CAttendance::SetAttendanceData(const std::vector<WSAttendanceData>& list) {
    // Taken over before the records, since `ResetTime` works from this copy.
    m_ResetTime = CPlayer::m_ResetTimeDaily;

    // The server keeps a record for every run of the festival; the one that ends last is the present one.
    const WSAttendanceData* festival = nullptr;
    for (const WSAttendanceData& data : list) {
        if (data.AttendanceType != ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE) {
            // Tracks whose type is not in the list are left as they are, not removed.
            CreateAttendance(data);
        } else if (!festival || ParseServerDate(data.ExpiryDate) > ParseServerDate(festival->ExpiryDate)) {
            festival = &data;
        }
    }
    // The festival record is dropped while no group is current, as a new track could not find its
    // schedule then.
    if (festival && FestivalAttendanceGroup(festival->AttendanceType)) CreateAttendance(*festival);
}

void CAttendance::CheckAttendanceReward(ACTIVITY_STATE_TYPE state) {
    using enum ACTIVITY_STATE_TYPE;
    // The normal track is ensured in every state, even those that end the method at the next line.
    CreateAttendance(ATTENDANCE_TYPE::ATT_NORMAL);
    if (state != AST_NORMAL && state != AST_NEW && state != AST_RETURN) return;

    // Keeps at most the track that fits the state: `AST_NEW` creates the new player's track and
    // removes the returning one's, and `AST_NORMAL` removes both.
    for (const auto& [type, owner] :
         {std::pair(ATTENDANCE_TYPE::ATT_NEW, AST_NEW), std::pair(ATTENDANCE_TYPE::ATT_RETURN, AST_RETURN)}) {
        if (state == owner) {
            CreateAttendance(type);
        } else {
            SortedAttendanceDataList.erase(type);
        }
    }
}

bool CAttendance::CheckActivityState(ATTENDANCE_TYPE type) const {
    // Types declared after `ATT_RETURN` do not depend on the activity state, so the order of the
    // enumerators matters here.
    if (type > ATTENDANCE_TYPE::ATT_RETURN) return true;
    if (AttendanceActivityState == ACTIVITY_STATE_TYPE::AST_RETURN) return type == ATTENDANCE_TYPE::ATT_RETURN;
    if (AttendanceActivityState == ACTIVITY_STATE_TYPE::AST_NEW) return type == ATTENDANCE_TYPE::ATT_NEW;
    return true;
}

bool CAttendance::IsEnableAttendance(ATTENDANCE_TYPE type) const {
    const auto track = GetAttendanceData(type);
    return track && track->CanAttendance();
}

bool CAttendance::IsEnableAnyAttendanceInTotalEvent() const {
    // Until `CoCheckAttendance` has had an answer, the tracks may be incomplete and nothing is
    // offered.
    if (!IsInitialized) return false;

    for (const auto& [type, track] : SortedAttendanceDataList) {
        if (!track->IsTotalEventPopup() || !track->CanAttendance()) continue;
        CDebug::LogFormat("{0} Day {1} AttenTime {2} isLoop {3} IsComplete {4} MaxDay {5}", type, track->Day,
                          track->AttenTime, track->IsLoop(), track->IsComplete(), track->MaxDay());
        return true;
    }
    return false;
}

bool CAttendance::IsEvent(ATTENDANCE_TYPE type) {
    using enum ATTENDANCE_TYPE;
    return (type >= ATT_EVENT_1 && type <= ATT_EVENT_6) || type == ATT_EVENT_FULL_MOON ||
           (type >= ATT_EVENT_INTERGRATED_1 && type <= ATT_EVENT_INTERGRATED_5);
}

DateTime CAttendance::ResetTime() {
    // One call moves the reset by one day at most, and only when more than a day has passed. A
    // reset at 00:00 on the 1st becomes 00:00 on the 2nd from just after that moment.
    if (CPlayer::ServerTime_RealTime() > m_ResetTime.AddDays(1)) m_ResetTime = m_ResetTime.AddDays(1);
    return m_ResetTime;
}

void CAttendance::Release() {
    SortedAttendanceDataList.clear();
    IsInitialized = false;
}

Routine CAttendance::CoCheckAttendance() {
    const auto answer = co_await CNetwork::Request(CWebREQ_AttendanceInfo());
    // A failed request leaves the state and tracks as they were.
    if (!answer) co_return;

    IsInitialized = true;
    AttendanceActivityState = answer->ActivityState;
    CheckAttendanceReward(AttendanceActivityState);
}

Routine CAttendance::ReqAttendanceReward(Shared<CAttendanceData> track) {
    // Cleared before the early exit, so a skipped request cannot leave the mark of an earlier
    // reward.
    track->IsReceiveReward = false;
    if (!track->HasRewardToday()) co_return;

    CWebREQ_AttendanceReward request;
    request.AttendanceType = track->AttendanceType;
    // Days count from 1 and wrap round in a loop: with a `MaxDay` of 7, day 3 asks for 4 and day 7
    // or 14 asks for 1. A `MaxDay` of 0 is kept away from the remainder, which would divide by
    // zero.
    request.Day = (track->MaxDay() == 0 ? track->Day : track->Day % track->MaxDay()) + 1;
    co_await CNetwork::Request(request);
}

Routine CAttendance::OpenAttendecnePopup(Shared<CAttendanceData> track) {
    // `GetUI` needs the window's type at compile time, so each name has its own branch, and a new
    // window needs one too. An empty name opens nothing and logs nothing.
    const std::string window = track->UIPopupName();
    if (window == "CUIAttendanceNewPopup") {
        co_await CUIManager::Instance().GetUI<CUIAttendanceNewPopup>()->Open(track);
    } else if (window == "CUIAttendancePopup") {
        co_await CUIManager::Instance().GetUI<CUIAttendancePopup>()->Open(track);
    } else if (window == "CUIEventAttendancePopup") {
        co_await CUIManager::Instance().GetUI<CUIEventAttendancePopup>()->Open(track);
    } else if (!window.empty()) {
        CDebug::LogErrorFormat("There is no attendance window {0}", window);
    }
    co_return;
}
