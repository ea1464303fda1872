/*
 * Declares the attendance list and check-in messages. Each request names its answer type, whose
 * `OnApply` updates the player model.
 */
#pragma once

#include "net/message.h"
#include "net/wire/mail_records.h"
#include "player/rewards.h"

struct CWebRES_AttendanceInfo : CWebResponseBase {
    std::vector<WSAttendanceData> List;
    ACTIVITY_STATE_TYPE ActivityState{};
    REFLECT(CWebRES_AttendanceInfo, List, ActivityState)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AttendanceInfo : CWebCommand<"attendance/info", CWebRES_AttendanceInfo> {
    REFLECT(CWebREQ_AttendanceInfo)
};

/// Unlike other answers, this one has its `RT_NORMAL` bundle applied.
struct CWebRES_AttendanceReward : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    std::vector<WSRewardData> RewardList;
    // `ResultInfoList` stays out of this list because it is made on the device from the applied
    // bundle.
    REFLECT(CWebRES_AttendanceReward, RewardList)

    RewardInfoList ResultInfoList;  ///< Filled by `OnApply`.

    void OnApply(const CWebRequestBase& request) override;
};

// The answer's `OnApply` reads both fields back from this request to find the track and the day.
struct CWebREQ_AttendanceReward : CWebCommand<"attendance/reward", CWebRES_AttendanceReward> {
    ATTENDANCE_TYPE AttendanceType{};
    int Day = 0;  ///< The one being checked in, from 1.
    REFLECT(CWebREQ_AttendanceReward, AttendanceType, Day)
};
