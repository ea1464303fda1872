/*
 * Works out the state of the guide quests: which season is current, whether a reward can be taken,
 * and which dungeon or menu the quest in play points to. Quests and stage completions are two task
 * categories, joined by season and by GroupID, which serves as the stage number. Stages come from
 * the completions in ascending order, and the first one not yet passed decides the reward checks.
 * The current season is found by trying the groups in their Sort order. Nothing here changes a
 * task, so the answers follow the mission lists at the time of the call.
 */
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/collections.h"

#include <algorithm>
#include <set>
#include "data/dungeons/stage_tables.h"
#include "data/missions/mission_tables.h"
#include "features/tutorial/tutorial_manager.h"

namespace {

using GuideSeason = MISSION_CATEGORY_SUB_TYPE;
constexpr auto GuideQuests = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST;
constexpr auto GuideCompletions = MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST_COMPLETE;

// A missing group counts as locked, so a season without a table row is closed as well.
bool IsGuideOpen(Row<CGuideQuestGroupTemplet> group) {
    return group && CUIContentManager::IsUnLock(group->ContentLockType);
}

bool IsGuideOpen(GuideSeason season) {
    return IsGuideOpen(MissionTables::Instance().GetGuideQuestUITempletByCategory(season));
}

bool HasBegunTutorial() {
    return CTutorialManager::Instance().IsClearStep(CTutorialManager::TUTORIAL_STEP_DUNGEON_START);
}

}  // namespace

std::vector<int> CMissionManager::GetGuideQuestStages(GuideSeason season) const {
    // The set removes duplicates and sorts upwards, which the reward checks need in order to meet
    // the earliest stage first. As the numbers come from completion tasks, those checks can look a
    // stage's completion up without testing for null.
    std::set<int> stages;
    for (const auto& task : TasksOf(GuideCompletions, season)) stages.insert(task->Templet->GroupID);
    return {stages.begin(), stages.end()};
}

Shared<CMissionTaskData> CMissionManager::GetGuideQuestCompleteData(GuideSeason season, int stage) const {
    return FirstTask(TasksOf(GuideCompletions, season),
                     [&](const auto& task) { return task.Templet->GroupID == stage; });
}

MissionTasks CMissionManager::GetGuideQuestDatas(GuideSeason season, int stage) const {
    return TasksWhere(TasksOf(GuideQuests, season), [&](const auto& task) { return task.Templet->GroupID == stage; });
}

int CMissionManager::GetGuideQuestTotalCount(GuideSeason season) const {
    return int(TasksOf(GuideCompletions, season).size());
}

int CMissionManager::GetGuideQuestDoneCount(GuideSeason season) const {
    // Counts completions whose reward has been taken, not those merely completed.
    return int(std::ranges::count_if(TasksOf(GuideCompletions, season), &CMissionTaskData::IsGetReward));
}

bool CMissionManager::IsAllGuideQuestClear(GuideSeason season) const {
    const int total = GetGuideQuestTotalCount(season);
    // A season without completion tasks has 0 of 0 done, and the first test keeps that from
    // passing as clear.
    return total != 0 && GetGuideQuestDoneCount(season) >= total;
}

Shared<CMissionTaskData> CMissionManager::GetCurrentGuideQuestTask() const {
    return FirstTask(TasksOf(GuideQuests), [](const auto& task) { return task.IsPlaying(); });
}

// Accepts a null task. A quest in play stays hidden while its season is locked.
bool CMissionManager::IsVisiblePlayingGuideQuestTask(Shared<CMissionTaskData> task) const {
    return task && task->Templet && task->IsPlaying() && IsGuideOpen(task->Templet->MissionCategorySubType);
}

bool CMissionManager::IsVisibleGuideQuestButton() const {
    return std::ranges::any_of(GetSortedGuideQuestUITemplets(), [](const auto group) { return IsGuideOpen(group); });
}

bool CMissionManager::IsGuideQuestMenuState(MENU_STATE menu, GuideSeason season) const {
    // The two story menus stand for a season of their own when none is given. A season that the
    // caller names is left as it is.
    if (season == GuideSeason::NONE && menu == MENU_STATE::MAIN_STORY) season = GuideSeason::STORY;
    if (season == GuideSeason::NONE && menu == MENU_STATE::ORIGIN_STORY) season = GuideSeason::ORIGIN;

    return std::ranges::any_of(TasksOf(GuideQuests, season), [&](const auto& task) {
        return task->Templet->ShortcutMenu == menu && IsVisiblePlayingGuideQuestTask(task);
    });
}

// Gives a value only if the current quest leads to the adventure menu and asks for a dungeon
// clear. For other task types the condition value is not taken as a dungeon ID.
std::optional<int> CMissionManager::GuideQuestDungeon() const {
    using enum CONTENT_TASK_TYPE;

    const auto quest = GetCurrentGuideQuestTask();
    if (!quest || !IsVisibleGuideQuestButton() || quest->Templet->ShortcutMenu != MENU_STATE::ADVENTURE) return {};
    if (!IsAnyOf(quest->MissionTaskType(), CTT_DUNGEON_CLEAR, CTT_DUNGEON_FIRST_CLEAR)) return {};
    return quest->Templet->ConditionValue();
}

// An empty optional equals no number, so without such a quest even an ID of 0 gives false.
bool CMissionManager::EqualsDungeonID(int dungeonID) const { return GuideQuestDungeon() == dungeonID; }

bool CMissionManager::IsContainsArea(int areaID) const {
    const auto dungeonID = GuideQuestDungeon();
    const auto dungeon = dungeonID ? StageTables::Instance().GetDungeonTemplet(*dungeonID) : nullptr;
    return dungeon && dungeon->AreaID == areaID;
}

GuideSeason CMissionManager::GetGuideQuestCategoryByDungeon(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return GuideSeason::NONE;

    if (dungeon->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_NORMAL) {
        // A special play mode without a group of its own falls through to the dungeon mode and the
        // story below.
        if (const auto group =
                MissionTables::Instance().GetGuideQuestUITempletByDungeonPlayMode(dungeon->DungeonPlayMode))
            return group->MissionCategorySubType;
    }
    if (dungeon->DungeonMode != DUNGEON_MODE::DM_NORMAL) {
        // Unlike the play mode, a special dungeon mode settles the matter here: without a group
        // the dungeon has no season.
        const auto group = MissionTables::Instance().GetGuideQuestUITempletByDungeonMode(dungeon->DungeonMode);
        return group ? group->MissionCategorySubType : GuideSeason::NONE;
    }

    const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    // A dungeon whose area is not found counts as not hard.
    const bool hard = area && IsAnyOf(area->AreaGroupType, AREA_GROUP_TYPE::AGT_HARD, AREA_GROUP_TYPE::AGT_NEW_HARD);
    STORY_TYPE story{};
    // If the story type cannot be found, the dungeon falls to the main story's seasons.
    if (CDungeonDataManager::TryGetStoryTypeByDungeonID(dungeon->ID, story) && story == STORY_TYPE::ORIGIN)
        return hard ? GuideSeason::ORIGIN_HARD : GuideSeason::ORIGIN;
    return hard ? GuideSeason::STORY_HARD : GuideSeason::STORY;
}

// The stage must have a completion task, because the result is dereferenced unchecked. Callers
// pass stages from GetGuideQuestStages, which have one.
bool CMissionManager::HasGuideQuestReward(GuideSeason season, int stage) const {
    return GetGuideQuestCompleteData(season, stage)->CanGetReward() ||
           std::ranges::any_of(GetGuideQuestDatas(season, stage), &CMissionTaskData::CanGetRewardNow);
}

bool CMissionManager::IsGuideQuestRewardAvailable(GuideSeason season) const {
    if (!IsGuideOpen(season)) return false;

    for (const int stage : GetGuideQuestStages(season)) {
        // The first stage whose completion reward is untaken gives the answer. With stage 1
        // rewarded, stage 2 decides, and a reward waiting in stage 3 is not reported.
        if (!GetGuideQuestCompleteData(season, stage)->IsGetReward()) return HasGuideQuestReward(season, stage);
    }
    return false;
}

bool CMissionManager::IsGuideQuestRewardAvailable(GuideSeason season, int stage) const {
    if (!IsGuideOpen(season)) return false;

    for (const int current : GetGuideQuestStages(season)) {
        const auto completion = GetGuideQuestCompleteData(season, current);
        const MissionTasks quests = GetGuideQuestDatas(season, current);
        // all_of is true for an empty list, so a stage without quests has to be ruled out
        // separately.
        const bool questsDone = !quests.empty() && std::ranges::all_of(quests, &CMissionTaskData::IsGetReward);
        // Also passes a stage whose quest rewards are all taken while its completion has none to
        // give. If stage 1 is like that, stage 2 is the one examined.
        if (completion->IsGetReward() || (questsDone && !completion->CanGetReward())) continue;

        // Only the first remaining stage can offer a reward, so asking about a later one gives
        // false.
        return current == stage && HasGuideQuestReward(season, stage);
    }
    return false;
}

std::vector<Row<CGuideQuestGroupTemplet>> CMissionManager::GetSortedGuideQuestUITemplets() const {
    auto groups = MissionTables::Instance().GetGuideQuestUITemplets().All();
    // A stable sort keeps groups with equal Sort values in table order, so the season chosen from
    // them does not vary.
    std::ranges::stable_sort(groups, {}, [](const auto group) { return group->Sort; });
    return groups;
}

GuideSeason CMissionManager::GetCurrentGuideQuestSeason() const {
    if (!HasBegunTutorial()) return GuideSeason::STORY;

    const auto groups = GetSortedGuideQuestUITemplets();
    // Rewards are looked for in a pass of their own, so a later season with a reward comes before
    // an earlier one that is merely unfinished.
    for (const auto group : groups) {
        if (IsGuideOpen(group) && IsGuideQuestRewardAvailable(group->MissionCategorySubType))
            return group->MissionCategorySubType;
    }
    for (const auto group : groups) {
        if (IsGuideOpen(group) && !IsAllGuideQuestClear(group->MissionCategorySubType))
            return group->MissionCategorySubType;
    }
    // With no open season left to finish, the first group is used even if it is locked or already
    // clear.
    return groups.empty() ? GuideSeason::ALL : groups.front()->MissionCategorySubType;
}

std::string CMissionManager::GetGuideQuestLevelText(GuideSeason season) const {
    std::set<int> unrewarded;
    for (const auto& task : TasksOf(GuideCompletions, season)) {
        if (!task->IsGetReward()) unrewarded.insert(task->Templet->GroupID);
    }
    // The set is ordered, so its first element is the lowest stage with an untaken reward: with 2
    // and 3 left, the number shown is 2. The empty case is settled first, as there would be no
    // element to read.
    return unrewarded.empty() ? "1" : std::to_string(*unrewarded.begin()) + GetML("SYS_PVE_LEVEL");
}
