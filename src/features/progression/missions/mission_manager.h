#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/enums/shop_enums.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/tasks/content_task_manager.h"

struct CDungeonTemplet;
enum class SHOP_TAB_TYPE : int;

/// The player's missions and guide quests. The server decides; this only keeps up between two of its informations.
/// A category or a group that is not held gives null, an empty list or false.
class CMissionManager : public IContentManager, public Singleton<CMissionManager> {
public:
    void Initialize() override;
    void Release() override;
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override;
    void SetTaskInfo(const CWebRES_MissionInfo& info) override;
    std::string_view Name() const override { return "CMissionManager"; }

    Shared<CMissionData> GetMissionData(MISSION_CATEGORY_TYPE category) const;
    Shared<CMissionTaskData> GetMissionTaskData(MISSION_CATEGORY_TYPE category, int taskID) const;
    MissionTasks GetMissionTaskDatas(MISSION_CATEGORY_TYPE category, int taskGroupID) const;
    /// By `GroupID`. Spell the vector out: `{id}` alone would mean a task group.
    MissionTasks GetMissionTaskDatas(MISSION_CATEGORY_TYPE category, const std::vector<int>& groupIDs) const;
    MissionTasks GetArcadeMission(MISSION_CATEGORY_TYPE category) const;
    Shared<CMissionData> GetProductCategoryBuyCountMission(SHOP_TAB_TYPE tab) const;

    /// Moves each chain past the rewarded task, by `count` ranks.
    void SetMissionRankUp(MISSION_CATEGORY_TYPE category, const std::vector<int>& taskIDs, int count = 1);
    /// Marks the whole chain as rewarded.
    void SetMissionCompleteTest(MISSION_CATEGORY_TYPE category, int taskGroupID);

    static void MissionMove(Shared<CMissionTaskData> task);

    // Red dots

    bool IsGetRewardMission(MISSION_CATEGORY_TYPE category,
                            MISSION_CATEGORY_SUB_TYPE subType = MISSION_CATEGORY_SUB_TYPE::NONE) const;
    /// Among the daily and weekly missions and the achievements.
    bool IsGetRewardMission() const;
    bool IsGetRewardRaidMision(MISSION_CATEGORY_TYPE category) const;
    bool CheckEventMissionNoti(int eventID, MISSION_CATEGORY_TYPE category) const;
    bool CheckEventBossMissionNoti() const;
    bool CheckSeasonalMissionNoti(int recruitGroupID) const;
    /// 0 stands for the equipment recruit that is open now.
    bool CheckRecruitEquipMissionNoti(int taskGroupID) const;
    bool IsAreaEventAllClear() const;

    // Guide quests. A season is a sub type, and its stages are `GroupID`s: some quests, and a task for completing them.

    Shared<CMissionTaskData> GetCurrentGuideQuestTask() const;
    bool IsVisibleGuideQuestButton() const;
    bool IsVisiblePlayingGuideQuestTask(Shared<CMissionTaskData> task) const;

    /// These three ask whether a quest being played points there.
    bool IsGuideQuestMenuState(MENU_STATE menu,
                               MISSION_CATEGORY_SUB_TYPE season = MISSION_CATEGORY_SUB_TYPE::NONE) const;
    bool EqualsDungeonID(int dungeonID) const;
    bool IsContainsArea(int areaID) const;

    static MISSION_CATEGORY_SUB_TYPE GetGuideQuestCategoryByDungeon(Row<CDungeonTemplet> dungeon);
    bool IsGuideQuestRewardAvailable(MISSION_CATEGORY_SUB_TYPE season) const;
    bool IsGuideQuestRewardAvailable(MISSION_CATEGORY_SUB_TYPE season, int stage) const;
    std::vector<int> GetGuideQuestStages(MISSION_CATEGORY_SUB_TYPE season) const;
    Shared<CMissionTaskData> GetGuideQuestCompleteData(MISSION_CATEGORY_SUB_TYPE season, int stage) const;
    MissionTasks GetGuideQuestDatas(MISSION_CATEGORY_SUB_TYPE season, int stage) const;
    std::vector<Row<CGuideQuestGroupTemplet>> GetSortedGuideQuestUITemplets() const;
    int GetGuideQuestDoneCount(MISSION_CATEGORY_SUB_TYPE season) const;
    int GetGuideQuestTotalCount(MISSION_CATEGORY_SUB_TYPE season) const;
    bool IsAllGuideQuestClear(MISSION_CATEGORY_SUB_TYPE season) const;
    MISSION_CATEGORY_SUB_TYPE GetCurrentGuideQuestSeason() const;
    std::string GetGuideQuestLevelText(MISSION_CATEGORY_SUB_TYPE season) const;

    /// The category's tasks; with a sub type other than NONE, only those of it.
    MissionTasks TasksOf(MISSION_CATEGORY_TYPE category,
                         MISSION_CATEGORY_SUB_TYPE subType = MISSION_CATEGORY_SUB_TYPE::NONE) const;

    bool IsRefreshData = true;  ///< The mission information has yet to be asked for.
    bool IsDebugMode = false;   ///< The tasks only note the values and ranks that they are given.

private:
    /// The dungeon that the current quest asks to clear.
    std::optional<int> GuideQuestDungeon() const;
    bool HasGuideQuestReward(MISSION_CATEGORY_SUB_TYPE season, int stage) const;

    OrderedMap<MISSION_CATEGORY_TYPE, Shared<CMissionData>> m_MissionCategoryDic;
    bool m_isInit = false;
    /// The tasks that became complete during one `CheckMission`, one toast each.
    std::vector<int> m_CompletedMissionQ;
};
