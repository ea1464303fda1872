#pragma once

#include "data/events/event_records.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/tasks/content_task_manager.h"

// The missions that single features keep for themselves.

struct CEventRecruitTemplet;

/// The tasks of the demiurge event, which are shown in slots.
class CDemiurgeMissionData {
public:
    void InitDemiurgeTaskList(const std::vector<int>& taskGroupIDs);
    void ChangeTask(int slot, const WSMissionTaskData& chain);
    void SetTaskComplete(int taskID);
    void SetAllClear();
    void SetAllClearReward() { RewardStatus = true; }
    void SetMissionData(const WSMissionData& data);
    void SetMissionTaskData(const std::vector<WSMissionTaskData>& ranks);
    void Clear();

    /// No task is still under way.
    bool IsCompleteAll() const;
    int GetCompleteCount() const;
    bool IsGetReward() const { return !RewardStatus; }
    bool IsAnyGetReward() const { return IsGetReward(); }
    Row<CMissionTemplet> Templet() const { return m_MissionTemplet; }

    OrderedMap<int, MissionTasks> MissionGroupDic;
    OrderedMap<int, Shared<CMissionTaskData>> MissionTaskDic;  ///< By slot.
    DateTime EndDateTime;
    bool RewardStatus = false;  ///< The reward for clearing everything has been taken.

private:
    Row<CMissionTemplet> m_MissionTemplet;
};

class CDemiurgeMissionManager : public IContentManager, public Singleton<CDemiurgeMissionManager> {
public:
    void Initialize() override {}
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CDemiurgeMissionManager"; }

    bool OpenCheckDemiMission();
    bool OpenCheckDemiRecruit() const { return true; }
    /// The server keeps the demiurge missions, so their slots are read from it: nothing else ever fills them, and an
    /// event with no slots would offer its all-clear reward at once.
    bool IsApplyServerDemiMission() const { return true; }
    void OpenRecruitByAlternativeCondition() { IsOpenRecruit = true; }

    /// The event has no end, but is closed until this has been called.
    void InitEndDate() { m_DemiurgeMissionData.EndDateTime = DateTime::Max(); }
    void InitDemiurge(const std::vector<WSMissionTaskData>& chains);
    void ChangeMission(int slot, int previousTaskID, const WSMissionTaskData& chain);
    void SetMissionRewardComplete(int taskID) { m_DemiurgeMissionData.SetTaskComplete(taskID); }
    void SetAllClear() { m_DemiurgeMissionData.SetAllClear(); }
    void SetAllClearReward() { m_DemiurgeMissionData.SetAllClearReward(); }

    bool IsAllClear() const { return m_DemiurgeMissionData.IsCompleteAll(); }
    int GetTaskClearCount() const { return m_DemiurgeMissionData.GetCompleteCount(); }
    bool IsGetRewardMission() const;
    DateTime GetEndDateTime() const { return m_DemiurgeMissionData.EndDateTime; }
    CDemiurgeMissionData& GetMissionData() { return m_DemiurgeMissionData; }
    const auto& GetMissionTaskData() const { return m_DemiurgeMissionData.MissionTaskDic; }

    bool IsRefreshData = true;
    bool IsOpenMission = false;
    bool IsOpenRecruit = false;

private:
    CDemiurgeMissionData m_DemiurgeMissionData;
    std::vector<int> m_CompletedMissionQ;  ///< Completed by the action being counted.
};

/// The festival's missions: those of the chosen demiurge, and the heritage.
class CZivodoMissionManager : public IContentManager, public Singleton<CZivodoMissionManager> {
public:
    void Initialize() override;
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CZivodoMissionManager"; }

    /// After a demiurge has been chosen.
    void SetTaskData(const std::vector<WSMissionTaskData>& chains);

    Shared<CMissionData> m_DemiMissionData = MakeShared<CMissionData>();
    Shared<CMissionData> m_HeritageMissionData = MakeShared<CMissionData>();
    std::vector<int> m_CompletedMissionQ;  ///< Completed by the action being counted.
    Row<CEventRecruitTemplet> m_DemiurgeTemplet;
};

/// The settlement's missions. They complete without a toast.
class CRureziSettlementMissionManager : public IContentManager, public Singleton<CRureziSettlementMissionManager> {
public:
    void Initialize() override;
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CRureziSettlementMissionManager"; }

    /// After a demiurge has been chosen.
    void SetTaskData(const std::vector<WSMissionTaskData>& chains);
    bool IsDemiMIssionAllClear() const;

    Shared<CMissionData> m_DemiMissionData = MakeShared<CMissionData>();
    Shared<CMissionData> m_DemiAllClearMissionData = MakeShared<CMissionData>();
    Shared<CMissionData> m_HeritageMissionData = MakeShared<CMissionData>();
    std::vector<int> m_CompletedMissionQ;  ///< Completed by the action being counted.
    Row<CEventRecruitTemplet> m_DemiurgeTemplet;
};

/// Keeps tasks that have no rank: a rewarded one is simply marked as done.
class UnrankedMissionManager : public IContentManager {
public:
    void Initialize() override;
    void Release() override { m_MissionTsaskDatas.clear(); }

    void SetDone(const std::vector<int>& taskIDs);

protected:
    explicit UnrankedMissionManager(MISSION_CATEGORY_TYPE category) : m_Category(category) {}

    /// Finishes the tasks that the server's ranks have passed.
    void ApplyRanks(const std::vector<WSMissionTaskData>& ranks);

    MissionTasks m_MissionTsaskDatas;
    std::vector<int> m_CompletedMissionQ;  ///< Completed by the action being counted.

private:
    MISSION_CATEGORY_TYPE m_Category;
};

class CAdventureLicenseMissionManager : public UnrankedMissionManager,
                                        public Singleton<CAdventureLicenseMissionManager> {
public:
    CAdventureLicenseMissionManager() : UnrankedMissionManager(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT) {}

    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CAdventureLicenseMissionManager"; }

    void Init(const std::vector<WSMissionTaskData>& ranks, const std::vector<WSContentTaskDetailData>& values);

    /// -1 stands for the player's current licence.
    MissionTasks GetMissionTaskDatas(int groupID = -1) const;
};

class CWorldBossMissionManager : public UnrankedMissionManager, public Singleton<CWorldBossMissionManager> {
public:
    CWorldBossMissionManager() : UnrankedMissionManager(MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS) {}

    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CWorldBossMissionManager"; }

    void Init(const std::vector<WSMissionTaskData>& ranks, const std::vector<WSContentTaskData>& values);

    /// Every world boss has the same tasks.
    MissionTasks GetMissionTaskDatas(int /*groupID*/ = -1) const { return m_MissionTsaskDatas; }
    bool IsEnableGetReward() const;
};

/// Counts the stamina spent towards chase tickets and lucky boxes, for which there is no mission.
class CStandaloneTaskManager : public IContentManager, public Singleton<CStandaloneTaskManager> {
public:
    void Initialize() override;
    void Release() override {}
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CStandaloneTaskManager"; }

    void SetTaskInfo(const WSContentTaskData& counter);
    /// The counters start from the mission information; there is nothing to load.
    void Init() {}
    int64_t GetTaskValue(CONTENT_TASK_TYPE type) const { return m_Value.ValueOr(type); }

private:
    OrderedMap<CONTENT_TASK_TYPE, int64_t> m_Value;
};
