/*
 * Keeps a record of tasks for each mission category and carries the player's progress between two
 * server answers. `Initialize` fills the categories from the tables, and `SetTaskInfo` then lays
 * the server's points, values and ranks over them, in that order. In between, `CheckMission`
 * offers each reported action to the tasks that still count and announces those that it completes,
 * while `SetMissionRankUp` moves chains on after a reward. The lookups hand out the shared records
 * themselves, so a change made through one of them is seen by all the others.
 */
#include "features/progression/missions/mission_manager.h"

#include "data/events/event_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/missions/mission_owners.h"
#include "features/progression/tasks/task_notice.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/type_mappings.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

/// The order is that of the toasts. The demiurge, licence and world boss missions have managers of their own.
constexpr int MissionCategoryOrder[] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  11, 12, 14, 18, 13, 15, 16, 48, 49, 17, 19,
                                        20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                        42, 43, 44, 45, 46, 51, 47, 52, 50, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

int64_t CounterOfPeriod(const WSContentTaskData& counter, MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    // A counter carries its day, week and month values side by side, and the category alone
    // decides which one a task reads. With a `DayValue` of 2 and a `Value` of 40, a daily task
    // gets 2. A category that is not named here reads `Value`, so a new periodic one has to be
    // added to its list.
    if (IsAnyOf(category, MCT_DAILY, MCT_EVENT_DAILY, MCT_PVP_DAILY, MCT_PVP_REALTIME_DAILY, MCT_BINGO, MCT_FIREWORKS,
                MCT_WORLD_BOSS, MCT_MINIGAME_DAILY_PLAY_COUNT))
        return counter.DayValue;
    if (IsAnyOf(category, MCT_WEEKLY, MCT_PVP_WEEKLY_PLAY, MCT_MONAD_GATE_WEEKLY, MCT_MONAD_GATE_WEEKLY_COMPLETE,
                MCT_SINGULARITY_WEEKLY, MCT_SINGULARITY_WEEKLY_COMPLETE))
        return counter.WeekValue;
    return category == MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH ? counter.MonthValue : counter.Value;
}

/// The server counts these for each event and group apart.
bool IsCountedInDetail(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    // The two ranges below go by enum number: a category whose number lies between the ends joins
    // in without being named.
    return IsAnyOf(category, MCT_EVENT_DUNGEON, MCT_EVENT_BOSS, MCT_RETURN_USER, MCT_ADVENTURE_ADVANCEMENT,
                   MCT_ADVENTURE_LEVEL, MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR) ||
           (category >= MCT_RUREZI_SUPPORTERS_LIGHT && category <= MCT_ARCADE_EVENT_DAILY) ||
           (category >= MCT_RUREZI_SETTLEMENT_DEMIURGE && category <= MCT_RUREZI_SETTLEMENT_EQUIP);
}

/// A task without a counter keeps its value.
void TakeServerValue(CMissionTaskData& task, const CWebRES_MissionInfo& info) {
    using enum MISSION_CATEGORY_TYPE;

    const CMissionTaskTemplet& row = *task.Templet;
    const MISSION_CATEGORY_TYPE category = row.MissionCategoryType;
    const auto take = [&](int64_t value, const std::string& updateTime) {
        task.SetValue(value);
        task.SetUpdateTime(updateTime);
    };
    const auto takeFirst = [&](const auto& counters, auto matches) {
        const auto found = std::ranges::find_if(counters, matches);
        if (found != counters.end()) take(found->Value, found->UpdateTime);
    };

    // The first branch that fits the category decides, even if it then finds no counter: a
    // detailed category does not fall back on `ContentTaskInfo`.
    if (IsCountedInDetail(category)) {
        if (const auto* counter = FindTaskCounter(info.ContentTaskDetailInfo, row))
            take(counter->Value, counter->UpdateTime);
    } else if (category >= MCT_EVENT_RAID_1 && category <= MCT_EVENT_RAID_2_COMPLETE) {
        takeFirst(info.ContentTaskRaidEventInfo, [&](const WSContentTaskRaidEvent& counter) {
            return counter.ContentTaskID == row.ContentTaskID && counter.GroupID == row.GroupID &&
                   counter.CategoryType == int(category) && counter.CategorySubType == int(row.MissionCategorySubType);
        });
    } else if (IsAnyOf(category, MCT_ZIVODO_STAMINA_MISSION, MCT_ZIVODO_DEMIURGE)) {
        // These match on the task id alone, so the first detailed counter with that id is taken,
        // whatever its group or category.
        takeFirst(info.ContentTaskDetailInfo,
                  [&](const auto& counter) { return counter.ContentTaskID == row.ContentTaskID; });
    } else if (category == MCT_BINGO &&
               std::ranges::count(info.TaskList, row.TaskGroupID, &WSMissionTaskData::TaskGroupID) == 0) {
        // A bingo task whose chain the server does not list is not on offer. It takes no value,
        // and `IsStillCounting` then keeps it out of `CheckMission`. A listed one goes on to the
        // branch below and reads its day value.
        task.TaskStatus = MISSION_TASK_STATUS::MST_UNABLE;
    } else if (const auto* counter = FindTaskCounter(info.ContentTaskInfo, row)) {
        take(CounterOfPeriod(*counter, category), counter->UpdateTime);
    }
}

bool IsStillCounting(const CMissionTaskData& task) {
    using enum MISSION_TASK_STATUS;
    // A completed repeatable task goes on counting, because progress past its target can earn
    // further rewards. Other tasks stop at completion.
    return task.TaskStatus == MST_PROGRESS || (task.TaskStatus == MST_COMPLETED && task.IsRepeatRewardMission());
}

/// Singularity clears count once a day.
bool HasCountedToday(const CMissionTaskData& task) {
    // All three have to hold: a value of 0 with today's date still counts, and so does a value of
    // 1 that was last updated yesterday. The date is the server's, not the device's.
    return task.MissionTaskType() == CONTENT_TASK_TYPE::CTT_SINGULARITY_CLEAR && task.CurrentValue > 0 &&
           task.m_UpdateTime.Date() == CPlayer::ServerTime_RealTime().Date();
}

bool IsCompletionAnnounced(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    switch (category) {
        case MCT_NONE:
        case MCT_PACKAGE:
        case MCT_BINGO_POINT:
        case MCT_FIREWORKS_POINT:
        case MCT_ADVENTURE_LEVEL:
        case MCT_STEP_UP_PACKAGE:
        case MCT_PACKAGE_FREE: return false;
        case MCT_BINGO: return !MissionOwners::Bingo().IsUnNoti;
        case MCT_NEW_USER:
        case MCT_NEW_USER_STAMINA:
        case MCT_RUREZI_SETTLEMENT_EQUIP: return CPlayer::ActivityState == ACTIVITY_STATE_TYPE::AST_NEW;
        case MCT_ANNIVERSARY: return !MissionOwners::IsAnniversaryCollected();
        // A category that is not named above is announced, so one that should stay silent needs a
        // case here.
        default: return true;
    }
}

}  // namespace

void CMissionManager::Initialize() {
    // A second call changes nothing, so progress already taken from the server is kept. Only
    // `Release` opens the way for building the categories anew.
    if (m_isInit) return;

    for (const int number : MissionCategoryOrder) {
        const auto data = MakeShared<CMissionData>();
        data->Init(MISSION_CATEGORY_TYPE(number));
        m_MissionCategoryDic[MISSION_CATEGORY_TYPE(number)] = data;
    }
    m_isInit = true;
}

void CMissionManager::Release() {
    // The records are shared, so one may outlive the dictionary. Clearing it first leaves such a
    // holder with an empty task list.
    for (const auto& [category, data] : m_MissionCategoryDic) data->Clear();
    m_MissionCategoryDic.clear();
    IsRefreshData = true;
    m_isInit = false;
}

void CMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    for (const WSMissionData& state : info.MissionList) {
        // The server may list a category that is not held here; it is skipped.
        if (const auto data = GetMissionData(state.Type)) {
            data->IsDebugMode = IsDebugMode;
            data->SetMissionData(state);
        }
    }

    for (const auto& [category, data] : m_MissionCategoryDic) {
        // Runs over the tasks held rather than the counters sent, so a counter without a task is
        // ignored.
        for (const auto& task : data->MissionTaskList) TakeServerValue(*task, info);
    }

    // After the values, which would make a rewarded task merely completed again.
    for (const WSMissionTaskData& rank : info.TaskList) {
        if (const auto data = GetMissionData(rank.Type)) data->SetMissionTaskData(rank);
    }
    IsRefreshData = false;
}

void CMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    for (const auto& [category, data] : m_MissionCategoryDic) {
        for (const auto& task : data->MissionTaskList) {
            if (!IsStillCounting(*task) || task->MissionTaskType() != type) continue;
            if (!task->IsValidMission(&contents) || HasCountedToday(*task)) continue;

            // Has to be read before `Advance`, which may change the status. A repeatable task that
            // was already completed still advances, but it is not announced a second time.
            const bool wasCompleted = task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
            if (!task->Advance(contents) || wasCompleted) continue;
            // Only the step into completion passes. Once all point rewards of the category are
            // taken, its tasks still advance but complete without a toast.
            if (task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED || data->IsCompleteAll()) continue;

            // Only the id is queued here. The popup waits until the loops are done, so one action
            // that completes three tasks opens a single announcement with three ids.
            if (IsCompletionAnnounced(category)) m_CompletedMissionQ.push_back(task->MissionTaskID());
            if (CExtension::IsMCT_AREA_CLEAR(category))
                Preferences().SetInt(Format("AreaClearPopup{0}", CPlayer::UserUID()), 0);
        }
    }
    if (m_CompletedMissionQ.empty()) return;
    // Emptied first: the popup copies the ids, and an action that its opening reports may check missions again.
    const std::vector<int> completed = std::exchange(m_CompletedMissionQ, {});
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::Mission, completed);
}

Shared<CMissionData> CMissionManager::GetMissionData(MISSION_CATEGORY_TYPE category) const {
    return m_MissionCategoryDic.ValueOr(category);
}

Shared<CMissionTaskData> CMissionManager::GetMissionTaskData(MISSION_CATEGORY_TYPE category, int taskID) const {
    const auto data = GetMissionData(category);
    return data ? data->GetMissionTaskData(taskID) : nullptr;
}

MissionTasks CMissionManager::TasksOf(MISSION_CATEGORY_TYPE category, MISSION_CATEGORY_SUB_TYPE subType) const {
    const auto data = GetMissionData(category);
    if (!data) return {};

    // `TasksWhere` takes its list by value, so the filter removes entries from a copy and the
    // category keeps all of its tasks.
    return TasksWhere(data->MissionTaskList, [&](const CMissionTaskData& task) {
        return subType == MISSION_CATEGORY_SUB_TYPE::NONE || task.Templet->MissionCategorySubType == subType;
    });
}

MissionTasks CMissionManager::GetMissionTaskDatas(MISSION_CATEGORY_TYPE category, int taskGroupID) const {
    const auto data = GetMissionData(category);
    return data ? data->MissionGroupDic.ValueOr(taskGroupID) : MissionTasks();
}

MissionTasks CMissionManager::GetMissionTaskDatas(MISSION_CATEGORY_TYPE category,
                                                  const std::vector<int>& groupIDs) const {
    return TasksWhere(TasksOf(category),
                      [&](const auto& task) { return std::ranges::count(groupIDs, task.Templet->GroupID) > 0; });
}

MissionTasks CMissionManager::GetArcadeMission(MISSION_CATEGORY_TYPE category) const {
    for (const int eventID : MissionOwners::RunningMissionEventIDs()) {
        const auto event = EventTables::Instance().GetEventUITemplet(eventID);
        // The first running event whose value is the category's number decides, even if its group
        // turns out to have no tasks.
        if (event && event->EventValue == int(category))
            return GetMissionTaskDatas(category, std::vector{event->GroupID});
    }
    return {};
}

Shared<CMissionData> CMissionManager::GetProductCategoryBuyCountMission(SHOP_TAB_TYPE tab) const {
    using enum MISSION_CATEGORY_TYPE;

    const auto* categories = CShopManager::Instance()->m_ShopTabTypeProductCategoryListDic.Find(tab);
    if (!categories) return nullptr;

    // Only the first product category of the tab counts; a tab that is known but has none is
    // treated as `PC_NORMAL`.
    const PRODUCT_CATEGORY category = categories->empty() ? PRODUCT_CATEGORY::PC_NORMAL : categories->front();
    const MissionTasks monthly = TasksOf(MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH);
    // The first monthly task stands for the whole monthly category: if its condition names another
    // product category, the tab gets the plain purchase count.
    const bool isMonthly = !monthly.empty() && monthly.front()->Templet->ConditionValue() == int(category);
    return GetMissionData(isMonthly ? MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH : MCT_PRODUCT_CATEGORY_BUY_COUNT);
}

void CMissionManager::SetMissionRankUp(MISSION_CATEGORY_TYPE category, const std::vector<int>& taskIDs, int count) {
    // Chains already raised by this call. With the tasks of rank 3 and then rank 1 of one chain,
    // the first id sets the chain to 4; the second finds 4 above 1 and is skipped. The first id of
    // a chain is not held back this way.
    std::set<int> raisedChains;
    for (const int taskID : taskIDs) {
        const auto rewarded = GetMissionTaskData(category, taskID);
        if (!rewarded) continue;

        const CMissionTaskTemplet& row = *rewarded->Templet;
        const MissionTasks chain = GetMissionTaskDatas(category, row.TaskGroupID);
        int chainRank = rewarded->CurrentRank;
        for (const auto& task : chain) chainRank = std::max(chainRank, task->CurrentRank);

        // An id that comes after a later one of its chain must not turn the chain back.
        if (!raisedChains.insert(row.TaskGroupID).second && chainRank > row.TaskGroupRank) continue;

        // A repeatable task counts its rewards in its rank, so it goes on from the present one:
        // rank 4 with a count of 3 gives 7. In a chain, the rank follows from the rewarded task's
        // own row: the task of rank 2 with a count of 1 gives 3.
        const int64_t base = rewarded->IsRepeatRewardMission() ? chainRank : row.TaskGroupRank;
        // A count below 1 is taken as 1. The sum is made in 64 bits and then capped, so a rank
        // near the limit of `int` cannot overflow.
        const int rank = int(std::min<int64_t>(base + std::max(count, 1), std::numeric_limits<int>::max()));
        // The whole chain gets the rank, not just the rewarded task, since each task judges by its
        // own copy whether it is being played or has been rewarded.
        for (const auto& task : chain) task->SetRank(rank);
    }
}

void CMissionManager::SetMissionCompleteTest(MISSION_CATEGORY_TYPE category, int taskGroupID) {
    std::vector<int> taskIDs;
    // The ids go in the order of the group. For ranks 1, 2 and 3 in rising order the chain is set
    // to 2, 3 and finally 4, which is past its last task. An unknown group gives no ids, and
    // nothing happens.
    for (const auto& task : GetMissionTaskDatas(category, taskGroupID)) taskIDs.push_back(task->MissionTaskID());
    SetMissionRankUp(category, taskIDs);
}

void CMissionManager::MissionMove(Shared<CMissionTaskData> task) {
    // The lookups above give null for an unknown task, so their result can be passed on directly.
    if (!task) return;
    CUIManager::MoveWindow(task->Templet->ShortcutMenu, task->Templet->ConditionValue(), false);
}
