/*
 * Brings attendance answers into the player model. A check-in marks its track as received, applies
 * the normal bundle, leaves the results on the track for display, and reports character level
 * gains to the missions.
 */
#include "player/user/attendance_messages.h"

#include "features/progression/tasks/content_task_manager.h"
#include "player/attendance.h"
#include "scenes/event_log_manager.h"

void CWebRES_AttendanceInfo::OnApply(const CWebRequestBase&) { CPlayer::Attendance().SetAttendanceData(List); }

void CWebRES_AttendanceReward::OnApply(const CWebRequestBase& request) {
    const auto& checkIn = request.As<CWebREQ_AttendanceReward>();
    const auto track = CPlayer::Attendance().CreateAttendance(checkIn.AttendanceType);
    // Done before the bundle is looked for, so a check-in without a reward is still recorded. Type
    // and day come from the request, as the answer carries neither.
    track->IsReceiveReward = true;
    track->Day = checkIn.Day;
    track->CharacterGrowthRewardResult.clear();
    track->AttenTime = CPlayer::ServerTime_RealTime();

    if (checkIn.AttendanceType == ATTENDANCE_TYPE::ATT_NORMAL) CEventLogManager::Event("Daily_checkin");
    if (checkIn.AttendanceType == ATTENDANCE_TYPE::ATT_NEW) CEventLogManager::Event("7day_checkin");

    const WSRewardData* reward = FindReward(RewardList, REWARD_TYPE::RT_NORMAL);
    if (!reward) return;

    CTaskContents task;
    // Has to precede `ReceiveReward`, which replaces the characters' data and with it the old
    // levels.
    task.CharacterPrevLevlDic = CContentTaskManager::CaptureCharacterLevels(reward->CharList);
    ReceiveReward(*reward, ResultInfoList);
    track->CharacterGrowthRewardResult = reward->CharGrowthResultList;
    track->ResultInfoList = ResultInfoList;

    CContentTaskManager::AddCharacterLevelMission(task);
    if (task.CharacterList.empty()) return;
    CContentTaskManager::Instance().CheckMission(CONTENT_TASK_TYPE::CTT_CHARACTER_LEVEL, task);
}
