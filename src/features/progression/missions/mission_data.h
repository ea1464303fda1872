#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "data/missions/mission_records.h"
#include "net/wire/mission_records.h"

#include <string>
#include <utility>
#include <vector>

struct CTaskContents;

/// COMPLETED has reached its target, and DONE has also been rewarded. UNABLE is not on offer.
REFLECT_ENUM(MISSION_TASK_STATUS, int, MST_NONE = 0, MST_PROGRESS = 1, MST_COMPLETED = 2, MST_DONE = 3, MST_UNABLE = 4);

/// One task of the player. The tasks of a task group form a chain and share its rank: the one of that rank is being
/// played, and those below have been rewarded. A repeatable task has no chain; its rank counts its rewards.
class CMissionTaskData {
public:
    explicit CMissionTaskData(Row<CMissionTaskTemplet> templet);

    /// The status follows from the value alone, so ask the reward questions below rather than the status.
    void SetValue(int64_t value);
    void AddValue(int64_t value);
    void SetRank(int rank);
    void SetMissionTaskData(int rank) { SetRank(rank); }
    void SetUpdateTime(std::string_view time);

    /// A repeatable task shows what is left after the multiples that were rewarded.
    int64_t GetDisplayCurrentValue() const;
    void SetDisplayCurrentValue();

    /// Whether the event or content that the task belongs to is running for this player.
    bool IsValidMission(const CTaskContents* contents = nullptr) const;

    /// Applies the record if the checker of the task's type counts it, and says whether it did.
    bool Advance(CTaskContents& contents);

    int MissionTaskID() const { return Templet->ID; }
    CONTENT_TASK_TYPE MissionTaskType() const { return Templet->ContentTaskType(); }
    MISSION_CATEGORY_TYPE MissionCategoryType() const { return Templet->MissionCategoryType; }
    std::string MissionName() const;

    bool IsRepeatRewardMission() const;
    bool IsCompleted() const { return CurrentValue >= Templet->Value; }
    bool IsPlaying() const;
    /// The reward has been taken.
    bool IsGetReward() const;
    bool CanGetReward() const;
    bool CanGetRewardNow() const { return CanGetReward() && IsPlaying(); }

    /// The target and the progress as they are shown: stars are counted as the interface draws them.
    int64_t GetCompletValueCount() const;
    int64_t GetCurrentValueCount() const;

    MISSION_TASK_STATUS TaskStatus{};
    int64_t CurrentValue = 0;
    int CurrentRank = 0;
    Row<CMissionTaskTemplet> Templet;
    bool IsDebug = false;                 ///< In developer mode, a value or rank came and was only noted:
    std::pair<int64_t, int> ServerValue;  ///< these two.
    DateTime m_UpdateTime;

private:
    int64_t m_nRawCurrentValue = 0;
};

using MissionTasks = std::vector<Shared<CMissionTaskData>>;

/// The tasks, points and point rewards of one category.
class CMissionData {
public:
    void Init(MISSION_CATEGORY_TYPE category);
    /// With only the next task of each chain that the server lists.
    void Init(MISSION_CATEGORY_TYPE category, const std::vector<WSMissionTaskData>& chains);
    void InitMissionTaskList(MISSION_CATEGORY_TYPE category);
    void InitTaskList(const std::vector<int>& taskGroupIDs, MISSION_CATEGORY_TYPE category);
    void Clear();

    void SetMissionData(const WSMissionData& data);
    void SetMissionTaskData(const std::vector<WSMissionTaskData>& ranks);
    void SetMissionTaskData(const WSMissionTaskData& rank);
    void SetMissionPoint(int point) { CurrentPoint = point; }

    Row<CMissionTemplet> Templet() const { return m_MissionTemplet; }

    Shared<CMissionTaskData> GetMissionTaskData(int taskID) const;
    MissionTasks GetMissionTaskDataList(int groupID) const;
    /// The tasks of one chain (`TaskGroupID`), in list order: claimed one after the other, rank by rank.
    MissionTasks GetTaskChain(int taskGroupID) const;
    MissionTasks GetAvailablelMissionTaskList() const;
    MissionTasks CanGetRewardlMissionTaskList() const;
    bool CanGetReward(int groupID) const;

    /// These three ask whether a point reward can be taken.
    bool IsGetReward(int index) const;
    bool IsAnyGetReward() const { return IsGetRewardAddPoint(0); }
    bool IsGetRewardAddPoint(int64_t added) const;

    /// The category has reward flags, and every one of them is set (so also when it has none to take).
    bool IsCompleteAll() const;

    /// The progress and the target of the task with the largest target.
    std::pair<int64_t, int> CurrentMaxPoint() const;

    OrderedMap<int, MissionTasks> MissionGroupDic;  ///< By `TaskGroupID`.
    MissionTasks MissionTaskList;
    int CurrentPoint = 0;
    std::vector<bool> RewardStatus;  ///< Which point rewards have been taken.
    bool IsDebugMode = false;

private:
    void InitRewards(MISSION_CATEGORY_TYPE category);
    void AddTask(Row<CMissionTaskTemplet> templet);
    bool IsRewardReached(size_t index, int64_t points) const;

    Row<CMissionTemplet> m_MissionTemplet;
    /// Neither a category row nor the server has given the flags yet: not even an empty list of them.
    bool m_HasRewardStatus = false;
};

/// The sum, which stops at the limits of its type: the server's counters may be anything.
int64_t AddProgress(int64_t value, int64_t added);

template <class Test>
MissionTasks TasksWhere(MissionTasks tasks, Test passes) {
    std::erase_if(tasks, [&](const Shared<CMissionTaskData>& task) { return !passes(*task); });
    return tasks;
}

/// Null if none passes.
template <class Test>
Shared<CMissionTaskData> FirstTask(const MissionTasks& tasks, Test passes) {
    for (const auto& task : tasks) {
        if (passes(*task)) return task;
    }
    return nullptr;
}

/// The first of the server's counters that counts for the task, or null.
const WSContentTaskData* FindTaskCounter(const std::vector<WSContentTaskData>& counters, const CBaseTaskTemplet& task);
/// A detailed one also has to be of the task's category and group.
const WSContentTaskDetailData* FindTaskCounter(const std::vector<WSContentTaskDetailData>& counters,
                                               const CMissionTaskTemplet& task);
