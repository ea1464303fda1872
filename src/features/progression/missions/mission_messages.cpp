/*
 * Applies the answers to mission requests to the player's local state. A typical OnApply casts the
 * request back to its own type, because the answer does not repeat which tasks were claimed, marks
 * those tasks in the manager that keeps their category, and then lets ReceiveRewards pay the
 * player. Claims of mission tasks and of point rewards also go to CContentTaskManager as
 * CTaskContents, so that missions which count claims can advance. The managers are shared
 * singletons, so other code sees the marks as soon as they are set.
 */
#include "features/progression/missions/mission_messages.h"

#include "data/missions/mission_tables.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// Other missions count the rewards that are taken. This is their record of a claim.
CTaskContents DescribeClaim(const CWebREQ_MissionTaskReward& claim) {
    using enum MISSION_CATEGORY_TYPE;
    using enum CONTENT_TASK_TYPE;

    // An empty list and an unknown first ID both give null here, and the fallbacks below then
    // apply: group 0, task -1 and no points.
    const auto first =
        claim.TaskIDList.empty() ? nullptr : MissionTables::Instance().GetMissionTaskTemplet(claim.TaskIDList.front());
    const int count = int(claim.TaskIDList.size());
    const int groupID = first ? first->GroupID : 0;
    const int taskID = first ? first->ID : -1;

    CTaskContents contents;
    contents.Type = groupID;
    contents.Point = first ? first->Point : 0;
    // Guide quests report their sub type here, and the group ID of MCT_GUIDE_QUEST goes into its
    // CTT_GUIDE_QUEST entry instead. MCT_GUIDE_QUEST_COMPLETE has no row in the table below, so it
    // adds nothing to CustomTask.
    if (first && IsAnyOf(claim.Type, MCT_GUIDE_QUEST, MCT_GUIDE_QUEST_COMPLETE))
        contents.Type = int(first->MissionCategorySubType);
    if (IsAnyOf(claim.Type, MCT_RUREZI_SUPPORTERS_LIGHT, MCT_RUREZI_SUPPORTERS_DARK))
        contents.RureziSupportersGroupID = groupID;

    // A category may have several rows, and the loop writes each match: claiming three
    // MCT_RETURN_USER tasks sets both of its entries to 3. The raid rows carry the ID of the first
    // claimed task instead of a count.
    const std::tuple<MISSION_CATEGORY_TYPE, CONTENT_TASK_TYPE, int> entries[] = {
        {MCT_EVENT_DUNGEON, CTT_EVENT_DUNGEON_COMPLETE, count},
        {MCT_EVENT_BOSS, CTT_EVENT_BOSS_COMPLETE, count},
        {MCT_RETURN_USER, CTT_RETURN_USER_MISSION_DAY_COMPLETE, count},
        {MCT_RETURN_USER, CTT_RETURN_USER_MISSION_ALL_COMPLETE, count},
        {MCT_NEW_USER, CTT_RETURN_USER_MISSION_DAY_COMPLETE, count},
        {MCT_NEW_USER, CTT_RETURN_USER_MISSION_ALL_COMPLETE, count},
        {MCT_EVENT_RAID_1, CTT_RAID1_EVENT_COMPLETE, taskID},
        {MCT_EVENT_RAID_1_COMPLETE, CTT_RAID1_EVENT_COMPLETE, taskID},
        {MCT_EVENT_RAID_2, CTT_RAID2_EVENT_COMPLETE, taskID},
        {MCT_EVENT_RAID_2_COMPLETE, CTT_RAID2_EVENT_COMPLETE, taskID},
        {MCT_MONAD_GATE_WEEKLY, CTT_MONAD_GATE_WEEKLY_COMPLETE, count},
        {MCT_RUREZI_SUPPORTERS_LIGHT, CTT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, count},
        {MCT_RUREZI_SUPPORTERS_DARK, CTT_RUREZI_SUPPORTERS_DARK_COMPLETE, count},
        {MCT_RUREZI_SETTLEMENT_DEMIURGE, CTT_RUREZI_SETTLEMENT_ALLCLEAR, count},
        {MCT_GUIDE_QUEST, CTT_GUIDE_QUEST, groupID},
        {MCT_SINGULARITY_WEEKLY, CTT_SINGULARITY_WEEKLY_COMPLETE, count},
        {MCT_ANNIVERSARY, CTT_ANNIVERSARY_COMPLETE, count},
        {MCT_MINIGAME, CTT_MINIGAME_COMPLETE, count},
        {MCT_MINIGAME_DAILY_PLAY_COUNT, CTT_MINIGAME_DAILY_REWARD_OBTAIN, count},
    };
    for (const auto& [category, type, value] : entries) {
        if (category == claim.Type) contents.CustomTask[type] = value;
    }
    return contents;
}

/// How many times the task's progress covers its target; at least once.
int EarnedRepeats(const CMissionTaskTemplet& row) {
    const auto task = CMissionManager::Instance().GetMissionTaskData(row.MissionCategoryType, row.ID);
    // The check of Value also keeps the division below from dividing by zero.
    if (!task || row.Value <= 0) return 1;
    // With a target of 10, a value of 25 gives 2 repeats, and a value of 7 gives 0, which is
    // raised to 1. The clamp works in 64 bits before the cast, so a huge quotient cannot wrap.
    return int(std::clamp<int64_t>(task->CurrentValue / row.Value, 1, std::numeric_limits<int>::max()));
}

}  // namespace

bool MissionRewardAnswer::ReceiveRewards() {
    if (RewardList) ReceiveTotalReward(*RewardList, ResultInfoList);
    return RewardList.has_value();
}

void CWebRES_MissionInfo::OnApply(const CWebRequestBase&) {
    // The data is stored before the notice goes out, so that listeners refresh from the new state.
    CContentTaskManager::Instance().SetTaskInfo(*this);
    CUIManager::Instance().Notify(IEventType::UI_MISSION_REFRESH);
}

void CWebRES_MissionDemiurgeInfo::OnApply(const CWebRequestBase&) {
    CDemiurgeMissionManager::Instance().InitEndDate();
    CDemiurgeMissionManager::Instance().InitDemiurge(MissionTaskList);
}

void CWebRES_MissionTaskReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_MissionTaskReward>();
    // World boss and adventure license tasks are kept by their own managers, so their claims must
    // be marked there. The marks are set even if the answer has no RewardList.
    if (claim.Type == MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS) {
        CWorldBossMissionManager::Instance().SetDone(claim.TaskIDList);
    } else if (claim.Type == MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT) {
        CAdventureLicenseMissionManager::Instance().SetDone(claim.TaskIDList);
    } else {
        CMissionManager::Instance().SetMissionRankUp(claim.Type, claim.TaskIDList);
    }
    // Without a reward list the claim does not count towards other missions.
    if (!ReceiveRewards()) return;

    CTaskContents contents = DescribeClaim(claim);
    // Event game points come from the answer, so they are added to what DescribeClaim took from
    // the request.
    if (const WSRewardData* total = FindReward(*RewardList)) contents.EventGamePointList = total->EventGamePointList;
    CContentTaskManager::Instance().ProcessMission(std::move(contents));
}

void CWebRES_MissionTaskRewardRepeat::OnApply(const CWebRequestBase& request) {
    const int taskID = request.As<CWebREQ_MissionTaskRewardRepeat>().TaskID;
    // The request holds just the task ID; the row supplies the category and the target.
    const auto row = MissionTables::Instance().GetMissionTaskTemplet(taskID);
    if (!row) {
        CDebug::LogErrorFormat("Not found MissionTaskTemplet : {0}", taskID);
        return;
    }
    // The repeats are counted before the rank changes. CurrentValue of a repeat task is what
    // remains after the repeats already taken, so a count made afterwards would come out too low.
    CMissionManager::Instance().SetMissionRankUp(row->MissionCategoryType, {taskID}, EarnedRepeats(*row));
    ReceiveRewards();
}

void CWebRES_MissionReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_MissionReward>();
    if (const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE(claim.Type))) {
        for (const int index : claim.RewardNumList) {
            // Places start at 0: with five rewards, 4 is the last valid place, while 5 and -1 are
            // skipped. std::ssize is signed, which keeps the comparison with an int correct.
            if (index >= 0 && index < std::ssize(data->RewardStatus)) data->RewardStatus[index] = true;
        }
    }
    ReceiveRewards();

    // Unlike a task claim, this is reported even if the answer has no reward list. Both entries
    // hold the number of requested places, including a place that the loop skipped.
    CTaskContents contents;
    contents.Type = claim.Type;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_DAYLY_MISSION_REWARD] = int(claim.RewardNumList.size());
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_EVENT_COMPLETE_REWARD_COUNT] = int(claim.RewardNumList.size());
    CContentTaskManager::Instance().ProcessMission(std::move(contents));
}

void CWebRES_MissionComplete::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_MissionComplete>();
    const auto category = MISSION_CATEGORY_TYPE(claim.Type);
    const CMissionManager& missions = CMissionManager::Instance();

    for (const int taskGroupID : claim.TaskGroupIDList) {
        const MissionTasks chain = missions.GetMissionTaskDatas(category, taskGroupID);
        // Filtered before the ranks change, because SetRank turns the status of passed tasks into
        // MST_DONE.
        const MissionTasks completed =
            TasksWhere(chain, [](const auto& task) { return task.TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED; });
        if (completed.empty()) continue;

        // The whole chain moves just past its last completed task. If ranks 1 and 2 of three are
        // completed, all three tasks get rank 3: the first two become MST_DONE and the third is
        // now the one being played. This relies on the chain being listed by ascending rank.
        for (const auto& task : chain) task->SetRank(completed.back()->Templet->TaskGroupRank + 1);
    }
    // Point replaces the stored points and is not added to them.
    if (const auto data = missions.GetMissionData(category)) data->SetMissionPoint(Point);
    ReceiveRewards();
}

void CWebRES_AchieveReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_AchieveReward>();
    CMissionManager::Instance().SetMissionRankUp(MISSION_CATEGORY_TYPE::MCT_ACHIEVE, claim.TaskIDList);
    ReceiveRewards();
}

bool CWebRES_AchieveReward::OnError(const CWebRequestBase& request) {
    // This one error gets its own message; the others keep the handling of the base class.
    if (ErrorCode() != SYSTEM_LOG::SL_ACHIEVE_REWARD_1) return CWebResponseBase::OnError(request);

    CUIMessageBox::NotifyMessage(GetML("SYS_CONDITION_NOT_COMPLETE"));
    return true;
}

void CWebRES_AreaClearReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_AreaClearReward>();
    CMissionManager::Instance().SetMissionCompleteTest(MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR, claim.TaskGroupID);
    ReceiveRewards();
}

void CWebRES_PackageReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_PackageReward>();
    CMissionManager::Instance().SetMissionRankUp(MISSION_CATEGORY_TYPE::MCT_PACKAGE, {claim.TaskID});
    ReceiveRewards();
}

void CWebRES_MissionDemiurgeReward::OnApply(const CWebRequestBase& request) {
    if (request.As<CWebREQ_MissionDemiurgeReward>().AllClear == 1)
        CDemiurgeMissionManager::Instance().SetAllClearReward();
    // The answer holds a single reward record instead of a list, so it does not go through
    // ReceiveRewards.
    if (RewardList) ReceiveReward(*RewardList, ResultInfoList);
}
