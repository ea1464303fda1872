/*
 * Decides whether a category, event or recruit group should show a red dot. The general check
 * looks at point rewards first and then at single tasks, while the event checks first find the
 * right group and let its first completed task decide through GroupRedDot. Nothing is stored here:
 * answers are worked out from the task data at the time of the call.
 */
#include "data/dungeons/event_dungeon_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_owners.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "ui/display/period.h"

#include <algorithm>

namespace {

/// The group's first completed task decides; nothing if it has none.
std::optional<bool> GroupRedDot(const MissionTasks& tasks, int groupID) {
    // The order of the list matters: once a completed task is found, later ones in the group are
    // not looked at, even if the first is not valid now.
    const auto completed = FirstTask(tasks, [&](const CMissionTaskData& task) {
        return task.Templet->GroupID == groupID && task.TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    });
    // False means that a completed task exists but does not count at the moment, while no value
    // means that there is none. CheckSeasonalMissionNoti needs the difference.
    return completed ? std::optional(completed->IsValidMission()) : std::nullopt;
}

}  // namespace

bool CMissionManager::IsGetRewardMission(MISSION_CATEGORY_TYPE category, MISSION_CATEGORY_SUB_TYPE subType) const {
    using enum MISSION_CATEGORY_TYPE;

    const auto data = GetMissionData(category);
    if (!data) {
        CDebug::LogWarningFormat("MissionCategoryType : {0}", category);
        return false;
    }
    // Achievements skip this shortcut and are judged by their tasks alone. It looks at the
    // category as a whole, so subType plays no part.
    if (category != MCT_ACHIEVE && data->IsAnyGetReward()) return true;

    // These give only points, which are worth a red dot once they would reach a reward.
    if (IsAnyOf(category, MCT_DAILY, MCT_WEEKLY)) {
        // Tasks that could be claimed now are added up as if they had been: two worth 30 and 20
        // ask whether 50 more points would reach a reward. The sub type is not used here either.
        int64_t points = 0;
        for (const auto& task : data->MissionTaskList) {
            if (task->CanGetRewardNow()) points += task->Templet->Point;
        }
        return data->IsGetRewardAddPoint(points);
    }

    if (IsAnyOf(category, MCT_BINGO, MCT_BINGO_POINT)) {
        const MissionOwners::EventGame bingo = MissionOwners::Bingo();
        // A game that does not exist is closed by default, so it ends here too.
        if (!bingo.IsOpenGame || bingo.IsUnNoti) return false;
    }
    return std::ranges::any_of(TasksOf(category, subType), &CMissionTaskData::CanGetRewardNow);
}

bool CMissionManager::IsGetRewardMission() const {
    using enum MISSION_CATEGORY_TYPE;
    return std::ranges::any_of(std::array{MCT_DAILY, MCT_WEEKLY, MCT_ACHIEVE}, [&](MISSION_CATEGORY_TYPE category) {
        // Looking for the data first avoids the warning that the other overload logs for a missing
        // category.
        return GetMissionData(category) && IsGetRewardMission(category);
    });
}

bool CMissionManager::IsGetRewardRaidMision(MISSION_CATEGORY_TYPE category) const {
    using enum MISSION_CATEGORY_TYPE;
    // Any category other than MCT_EVENT_RAID_1 is paired with the completions of raid 2, so
    // callers should pass one of the two raid categories.
    return IsGetRewardMission(category) ||
           IsGetRewardMission(category == MCT_EVENT_RAID_1 ? MCT_EVENT_RAID_1_COMPLETE : MCT_EVENT_RAID_2_COMPLETE);
}

bool CMissionManager::CheckEventMissionNoti(int eventID, MISSION_CATEGORY_TYPE category) const {
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(eventID);
    if (!event) return false;
    // The dates matter only for events that are not always open.
    if (!event->AlwaysOpen() && !CUtilUI::IsValidPeriod(event->StartDateTime, event->EndDateTime)) return false;
    return GroupRedDot(TasksOf(category), event->GroupID).value_or(false);
}

bool CMissionManager::CheckEventBossMissionNoti() const {
    const auto bosses = EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets();
    // The first open boss stands for them all. With no boss open the group is 0, and
    // IsValidMission then turns down its tasks, so the result is false.
    const int bossID = bosses.empty() ? 0 : bosses.front()->ID;
    return GroupRedDot(TasksOf(MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS), bossID).value_or(false);
}

bool CMissionManager::CheckSeasonalMissionNoti(int recruitGroupID) const {
    using enum MISSION_CATEGORY_TYPE;

    const auto recruit = RecruitTables::Instance().GetRecruitGroupTemplet(recruitGroupID);
    if (!recruit || !IsAnyOf(recruit->RecruitType, RECRUIT_TYPE::SEASONAL, RECRUIT_TYPE::SEASONAL_SELECTION))
        return false;

    const bool isPickup = recruit->RecruitType == RECRUIT_TYPE::SEASONAL;
    const MissionTasks tasks = TasksOf(isPickup ? MCT_SEASONAL_PICKUP : MCT_SEASONAL_SELECTION);
    for (const int id : recruitGroupID == 0 ? MissionOwners::SeasonalPickupIDs() : std::vector{recruitGroupID}) {
        // The first group with a completed task ends the search, even with false. For the IDs 11
        // and 12, if 11 has no completed task, 12 decides; if 11 has one that is not valid, the
        // result is false and 12 is not checked.
        if (const auto redDot = GroupRedDot(tasks, id)) return *redDot;
    }
    return false;
}

bool CMissionManager::CheckRecruitEquipMissionNoti(int taskGroupID) const {
    if (taskGroupID == 0) {
        const auto recruits = RecruitTables::Instance().GetRecruitGroupList(RECRUIT_TYPE::EQUIPMENT_SELECTION);
        // Must come before front(), which needs a list that is not empty.
        if (recruits.empty()) return false;
        taskGroupID = recruits.front()->ID;
    }
    // Unlike GroupRedDot, this goes on past a completed task that is not valid, so a later one can
    // still light the dot.
    return std::ranges::any_of(GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP, taskGroupID),
                               [](const auto& task) { return task->CanGetReward() && task->IsValidMission(); });
}

bool CMissionManager::IsAreaEventAllClear() const {
    // An empty list counts as all clear, as all_of is true when there is nothing to test.
    return std::ranges::all_of(TasksOf(MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR),
                               [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; });
}
