/*
 * Holds the tasks, points and reward flags of one mission category and answers questions about
 * them. The init methods build the task records from the tables; the server's state then replaces
 * the reward row, points and flags through `SetMissionData` and sets chain ranks through
 * `SetMissionTaskData`. The task list and the group dictionary share the same records, so a rank
 * set through the dictionary also shows in the list. Queries filter a copy of the list, yet the
 * tasks in the result are still the shared ones.
 */
#include "features/progression/missions/mission_data.h"

#include "data/characters/growth_tables.h"
#include "data/missions/mission_tables.h"

#include <algorithm>
#include <limits>

int64_t AddProgress(int64_t value, int64_t added) {
    using Limits = std::numeric_limits<int64_t>;
    // The room left is compared before adding, because signed overflow is undefined. With 10 to
    // add and a value 5 below the maximum, `max - 10` is less than the value, so the maximum comes
    // back.
    if (added > 0 && value > Limits::max() - added) return Limits::max();
    if (added < 0 && value < Limits::min() - added) return Limits::min();
    return value + added;
}

const WSContentTaskData* FindTaskCounter(const std::vector<WSContentTaskData>& counters, const CBaseTaskTemplet& task) {
    const auto found = std::ranges::find(counters, task.ContentTaskID, &WSContentTaskData::ContentTaskID);
    // The pointer leads into the caller's vector, so it holds only while that vector lives and is
    // not changed.
    return found == counters.end() ? nullptr : &*found;
}

const WSContentTaskDetailData* FindTaskCounter(const std::vector<WSContentTaskDetailData>& counters,
                                               const CMissionTaskTemplet& task) {
    const auto found = std::ranges::find_if(counters, [&](const WSContentTaskDetailData& counter) {
        return counter.ContentTaskID == task.ContentTaskID && counter.GroupID == task.GroupID &&
               counter.MissionCategoryType == int(task.MissionCategoryType);
    });
    return found == counters.end() ? nullptr : &*found;
}

void CMissionData::Init(MISSION_CATEGORY_TYPE category) {
    InitRewards(category);
    InitMissionTaskList(category);
}

void CMissionData::Init(MISSION_CATEGORY_TYPE category, const std::vector<WSMissionTaskData>& chains) {
    InitRewards(category);

    const auto rows = MissionTables::Instance().GetMissionTaskTemplets(category);
    for (const WSMissionTaskData& chain : chains) {
        const auto next = std::ranges::find_if(rows, [&](Row<CMissionTaskTemplet> row) {
            // `>=` lets a chain go on where the table skips a rank: at rank 3 with rows 1, 2 and
            // 4, row 4 is taken. A chain past its last row adds no task. The first match in table
            // order wins, so the rows of a chain have to stand in rising rank.
            return row->TaskGroupID == chain.TaskGroupID && row->TaskGroupRank >= chain.TaskRank;
        });
        if (next != rows.end()) AddTask(*next);
    }
}

void CMissionData::InitRewards(MISSION_CATEGORY_TYPE category) {
    // The row of level 1 serves until `SetMissionData` picks the one for the account's level.
    // Without a row, `IsCompleteAll` answers false until the server has sent flags.
    m_MissionTemplet = MissionTables::Instance().GetMissionTemplet(category, 1);
    if (!m_MissionTemplet) return;
    RewardStatus.assign(m_MissionTemplet->RewardID.size(), false);
    m_HasRewardStatus = true;
}

void CMissionData::InitMissionTaskList(MISSION_CATEGORY_TYPE category) {
    for (const auto row : MissionTables::Instance().GetMissionTaskTemplets(category)) AddTask(row);
}

void CMissionData::InitTaskList(const std::vector<int>& taskGroupIDs, MISSION_CATEGORY_TYPE category) {
    for (const auto row : MissionTables::Instance().GetMissionTaskTemplets(category)) {
        if (std::ranges::count(taskGroupIDs, row->TaskGroupID) > 0) AddTask(row);
    }
}

void CMissionData::AddTask(Row<CMissionTaskTemplet> templet) {
    const auto task = MakeShared<CMissionTaskData>(templet);
    MissionGroupDic[templet->TaskGroupID].push_back(task);
    MissionTaskList.push_back(task);
}

void CMissionData::Clear() { MissionTaskList.clear(); }

void CMissionData::SetMissionData(const WSMissionData& data) {
    m_MissionTemplet = MissionTables::Instance().GetMissionTemplet(
        data.Type, GrowthTables::Instance().GetAccountLevel(data.UserExp, 1));
    CurrentPoint = data.Point;
    RewardStatus.assign(data.RewardList.begin(), data.RewardList.end());
    m_HasRewardStatus = true;
}

void CMissionData::SetMissionTaskData(const std::vector<WSMissionTaskData>& ranks) {
    for (const WSMissionTaskData& rank : ranks) SetMissionTaskData(rank);
}

void CMissionData::SetMissionTaskData(const WSMissionTaskData& rank) {
    for (const auto& task : MissionGroupDic.ValueOr(rank.TaskGroupID)) task->SetRank(rank.TaskRank);
}

Shared<CMissionTaskData> CMissionData::GetMissionTaskData(int taskID) const {
    return FirstTask(MissionTaskList, [&](const auto& task) { return task.MissionTaskID() == taskID; });
}

MissionTasks CMissionData::GetMissionTaskDataList(int groupID) const {
    return TasksWhere(MissionTaskList, [&](const auto& task) { return task.Templet->GroupID == groupID; });
}

MissionTasks CMissionData::GetTaskChain(int taskGroupID) const {
    return TasksWhere(MissionTaskList, [&](const auto& task) { return task.Templet->TaskGroupID == taskGroupID; });
}

MissionTasks CMissionData::GetAvailablelMissionTaskList() const {
    return TasksWhere(MissionTaskList,
                      [](const auto& task) { return task.TaskStatus != MISSION_TASK_STATUS::MST_UNABLE; });
}

MissionTasks CMissionData::CanGetRewardlMissionTaskList() const {
    return TasksWhere(MissionTaskList, [](const auto& task) { return task.CanGetReward(); });
}

bool CMissionData::CanGetReward(int groupID) const {
    return std::ranges::any_of(GetMissionTaskDataList(groupID), &CMissionTaskData::CanGetReward);
}

bool CMissionData::IsRewardReached(size_t index, int64_t points) const {
    // The flags can come from the server and the points from the table, so their lengths may
    // differ and the index has to fit both.
    if (!m_MissionTemplet || index >= m_MissionTemplet->Point.size() || index >= RewardStatus.size()) return false;

    const int threshold = m_MissionTemplet->Point[index];
    // A threshold of 0 never counts as reached, whatever the points.
    return threshold != 0 && !RewardStatus[index] && points >= threshold;
}

bool CMissionData::IsGetReward(int index) const { return index >= 0 && IsRewardReached(index, CurrentPoint); }

bool CMissionData::IsGetRewardAddPoint(int64_t added) const {
    for (size_t index = 0; index < RewardStatus.size(); ++index) {
        // With 80 points, 30 added and an untaken reward at 100, the sum of 110 reaches it.
        // `CurrentPoint` itself stays at 80.
        if (IsRewardReached(index, CurrentPoint + added)) return true;
    }
    return false;
}

bool CMissionData::IsCompleteAll() const { return m_HasRewardStatus && std::ranges::count(RewardStatus, false) == 0; }

std::pair<int64_t, int> CMissionData::CurrentMaxPoint() const {
    std::pair<int64_t, int> largest;
    for (const auto& task : MissionTaskList) {
        // Of equal targets the first in the list wins. Without a task whose target is above 0, the
        // pair stays at 0 and 0.
        if (task->Templet->Value > largest.second) largest = {task->CurrentValue, task->Templet->Value};
    }
    return largest;
}
