#pragma once

#include "data/items/reward_records.h"
#include "engine/scene/routine.h"
#include "net/wire/mail_records.h"
#include "player/rewards.h"

#include <map>

/// The player's progress on one check-in track. One without a schedule is complete from the start.
class CAttendanceData {
public:
    CAttendanceData() = default;
    explicit CAttendanceData(ATTENDANCE_TYPE type);
    CAttendanceData(ATTENDANCE_TYPE type, int group);
    explicit CAttendanceData(const WSAttendanceData& data);

    void SetData(const WSAttendanceData& data);

    bool IsLoop() const { return Templet && Templet->Loop == 1; }
    bool IsComplete() const;
    /// Already checked in today.
    bool IsAttendance() const;
    bool IsExpired() const;
    bool IsVouchReward() const { return Templet && Templet->VouchReward; }
    bool IsStart() const;
    bool IsEnd() const;
    bool IsFinished() const { return IsComplete() || IsExpired() || IsEnd(); }
    /// It is shown in the event hub.
    bool IsTotalEventPopup() const;
    bool IsEvent() const;
    bool IsPackage() const;
    /// Today's reward is there to take, whatever the dates of an event say.
    bool HasRewardToday() const;
    bool CanAttendance() const;

    int MaxDay() const { return Templet ? Templet->MaxDays : 0; }
    int GroupID() const { return Templet ? Templet->AttendanceGroup : 0; }
    std::string UIPopupName() const { return Templet ? Templet->UIResource : std::string(); }

    ATTENDANCE_TYPE AttendanceType = ATTENDANCE_TYPE::ATT_NORMAL;
    int Day = 0;  ///< The days checked in so far.
    DateTime AttenTime;
    DateTime ExpiryTime;
    bool isComplete = false;
    bool IsShowRewardPopup = false;
    bool IsReceiveReward = false;

    /// What the last check-in gave.
    RewardInfoList ResultInfoList;
    std::vector<WSRewardCharacterGrowthData> CharacterGrowthRewardResult;

    Row<CAttendanceScheduleTemplet> Templet;
};

/// The order of display: the new player's track, the returning player's, the daily one, and then by number.
struct AttendanceComparer {
    bool operator()(ATTENDANCE_TYPE a, ATTENDANCE_TYPE b) const;
};

/// The check-in tracks: `CPlayer::Attendance()`.
class CAttendance {
public:
    Shared<CAttendanceData> GetAttendanceData(ATTENDANCE_TYPE type) const;
    Shared<CAttendanceData> GetAttendanceData(ATTENDANCE_TYPE type, int group) const;

    /// Each gives the track that is there, if one is. A track of another group is replaced.
    Shared<CAttendanceData> CreateAttendance(const WSAttendanceData& data);
    Shared<CAttendanceData> CreateAttendance(ATTENDANCE_TYPE type);
    Shared<CAttendanceData> CreateAttendance(ATTENDANCE_TYPE type, int group);

    void SetAttendanceData(const std::vector<WSAttendanceData>& list);

    /// Adds and removes the tracks that depend on the account's state.
    void CheckAttendanceReward(ACTIVITY_STATE_TYPE state);
    bool CheckActivityState(ATTENDANCE_TYPE type) const;
    bool IsEnableAttendance(ATTENDANCE_TYPE type) const;
    bool IsEnableAnyAttendanceInTotalEvent() const;
    static bool IsEvent(ATTENDANCE_TYPE type);

    /// The daily reset that check-ins are measured against. Reading moves it on by a day once that has passed.
    DateTime ResetTime();
    void SetResetTime(DateTime time) { m_ResetTime = time; }

    void Release();

    /// Asks the server for the tracks.
    Routine CoCheckAttendance();
    Routine ReqAttendanceReward(Shared<CAttendanceData> track);

    /// Ends when the track's popup has closed.
    static Routine OpenAttendecnePopup(Shared<CAttendanceData> track);

    std::map<ATTENDANCE_TYPE, Shared<CAttendanceData>, AttendanceComparer> SortedAttendanceDataList;
    bool IsInitialized = false;
    ACTIVITY_STATE_TYPE AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NORMAL;

private:
    DateTime m_ResetTime;
};
