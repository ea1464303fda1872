// Which tasks count at the moment: most categories belong to an event or a content that may not be running.

#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_records.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_owners.h"
#include "features/progression/unlock/content_manager.h"
#include "player/contents/adventure_license.h"
#include "player/contents/world_boss.h"
#include "player/player.h"

#include <algorithm>

namespace {

/// 0 for a task that belongs to no day.
int MissionDay(const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_SUB_TYPE;
    const MISSION_CATEGORY_SUB_TYPE subType = task.MissionCategorySubType;
    // DAY1 gives 1 and DAY3 gives 3, which requires the enum values from DAY1 to DAY5 to follow
    // one another.
    return subType >= DAY1 && subType <= DAY5 ? int(subType) - int(DAY1) + 1 : 0;
}

/// Raid missions open stage by stage: the current one is the lowest whose completion task has not been rewarded.
bool IsCurrentRaidStage(const CMissionTaskTemplet& task, MISSION_CATEGORY_TYPE completions) {
    // Stays without a value when no completion task is left to reward. The comparison at the end
    // is then false for any group, so no stage is current.
    std::optional<int> current;
    for (const auto& completion : CMissionManager::Instance().TasksOf(completions)) {
        const int stage = completion->Templet->GroupID;
        // Stages are counted separately within each sub type.
        if (completion->Templet->MissionCategorySubType != task.MissionCategorySubType) continue;
        // Group 0 belongs to no stage and is left out. With stage 1 rewarded and stages 2 and 3
        // not, current becomes 2, whatever the order of the list.
        if (stage != 0 && !completion->IsGetReward()) current = std::min(stage, current.value_or(stage));
    }
    return current == task.GroupID;
}

bool IsEventDungeonTaskValid(const CMissionTaskTemplet& task, const CTaskContents* contents) {
    // The task's group must have at least one opened chapter.
    if (EventDungeonTables::Instance().GetOpenedEventDungeonChapterTemplets(task.GroupID).empty()) return false;

    // A claimed task that gives no points does not count towards completing the event.
    return !contents || task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_EVENT_DUNGEON_COMPLETE || contents->Point != 0;
}

bool IsTaskOfDemiurge(const CMissionTaskTemplet& task, Row<CEventRecruitTemplet> demiurge) {
    // Without a chosen row no task matches, so callers may pass an empty one.
    return demiurge && demiurge->MissionGroupID == task.GroupID;
}

}  // namespace

// Given contents, the question is whether the task counts for that event; without them, whether it
// counts at all. Only event dungeon tasks make a difference between the two.
bool CMissionTaskData::IsValidMission(const CTaskContents* contents) const {
    using enum MISSION_CATEGORY_TYPE;
    using namespace MissionOwners;

    const CMissionTaskTemplet& task = *Templet;
    // These are lambdas so that the settlement is looked up only in the cases that need it.
    const auto inSettlement = [] { return Settlement().IsEnable; };
    const auto ofSettlementDemiurge = [&] { return inSettlement() && IsTaskOfDemiurge(task, Settlement().Demiurge); };

    switch (const MISSION_CATEGORY_TYPE category = task.MissionCategoryType) {
        case MCT_DEMIURGE: return CDemiurgeMissionManager::Instance().OpenCheckDemiMission();
        case MCT_EVENT_DUNGEON: return IsEventDungeonTaskValid(task, contents);
        case MCT_EVENT_BOSS:
            return std::ranges::any_of(EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets(),
                                       [&](const auto& boss) { return boss->ID == task.GroupID; });
        case MCT_RETURN_USER:
            // A DAY3 task counts from return day 3 to day 7. Tasks without a day need day 1, so
            // none counts while the day count is 0.
            return CPlayer::ReturnDayCount() >= std::max(1, MissionDay(task)) && CPlayer::ReturnDayCount() <= 7;
        // Tests whether there is any pickup at all, not whether this task's group is one of them.
        case MCT_SEASONAL_PICKUP: return !SeasonalPickupIDs().empty();
        case MCT_BINGO: return Bingo().IsOpenGame;
        case MCT_FIREWORKS: return Fireworks().IsOpenGame;
        case MCT_ADVENTURE_ADVANCEMENT: return task.GroupID == CPlayer::AdventureLicense().m_nAdventureID;
        // A raid task needs both the unlocked content and the current stage, which is judged by
        // the completion tasks of the same raid.
        case MCT_EVENT_RAID_1:
            return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_RAID_A) &&
                   IsCurrentRaidStage(task, MCT_EVENT_RAID_1_COMPLETE);
        case MCT_EVENT_RAID_2:
            return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_RAID_B) &&
                   IsCurrentRaidStage(task, MCT_EVENT_RAID_2_COMPLETE);
        case MCT_EVENT_RAID_1_COMPLETE:
        // Completion tasks of group 0 stand outside the stages and always count. The others are
        // measured against their own category.
        case MCT_EVENT_RAID_2_COMPLETE: return task.GroupID == 0 || IsCurrentRaidStage(task, category);
        case MCT_WORLD_BOSS: return CPlayer::WorldBoss().GetIsEnableBattleTime();
        case MCT_ZIVODO_STAMINA_MISSION: return Festival().IsEnable;
        case MCT_ZIVODO_DEMIURGE: return Festival().IsEnable && IsTaskOfDemiurge(task, Festival().Demiurge);
        case MCT_RUREZI_SUPPORTERS_LIGHT: return SupportersSide() == CHARACTER_ELEMENT_TYPE::CET_LIGHT;
        case MCT_RUREZI_SUPPORTERS_DARK: return SupportersSide() == CHARACTER_ELEMENT_TYPE::CET_DARK;
        case MCT_ARCADE_EVENT_COIN_USE:
        case MCT_ARCADE_EVENT_DAILY:
            // An arcade task counts if its group is among those that GetArcadeMission returns for
            // the category.
            return std::ranges::any_of(CMissionManager::Instance().GetArcadeMission(category),
                                       [&](const auto& running) { return running->Templet->GroupID == task.GroupID; });
        case MCT_RUREZI_SETTLEMENT_DEMIURGE:
            // These tasks end once the demiurge missions are all clear, while the all-clear
            // category below stays valid so that its reward can still be taken.
            return ofSettlementDemiurge() && !CRureziSettlementMissionManager::Instance().IsDemiMIssionAllClear();
        case MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR: return ofSettlementDemiurge();
        // Unlike the tasks for returning users, these have no last day; they end with the
        // settlement event.
        case MCT_NEW_USER: return CPlayer::CreateDayCount() >= std::max(1, MissionDay(task)) && inSettlement();
        // The task's target doubles as its first day: a Value of 3 counts from the third day after
        // creation.
        case MCT_NEW_USER_STAMINA: return CPlayer::CreateDayCount() >= std::max(1, task.Value) && inSettlement();
        case MCT_RUREZI_SETTLEMENT_EQUIP: return inSettlement();
        // A category without a case above always counts, so one that belongs to a limited event
        // needs its own case here.
        default: return true;
    }
}
