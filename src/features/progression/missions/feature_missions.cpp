/*
 * Keeps the missions of the demiurge event, the festival, the settlement, the adventure licence
 * and the world boss, plus two stamina counters that have no mission. Tasks are built from table
 * rows, the server's mission information then sets their counters and ranks, and CheckMission
 * advances them with the player's actions. The managers that hold tasks share AdvanceTasks, which
 * fills a queue of completed task IDs that CheckMission empties again before it returns. Counters
 * have to be applied before ranks: a rank can finish a task and put its value at the target, which
 * a later counter would overwrite.
 */
#include "features/progression/missions/feature_missions.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/missions/mission_owners.h"
#include "features/progression/tasks/content_checker.h"
#include "features/progression/tasks/task_notice.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "player/contents/adventure_license.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "player/player_queries.h"

#include <algorithm>

namespace {

// Ignored leaves out the IsValidMission test, so a task advances on its type and status alone. The
// licence and the world boss use it.
enum class Validity { Required, Ignored };

/// Advances the unfinished tasks of that type, and queues the ids of those that this completes, unless the manager
/// holds the completion back at that moment.
void AdvanceTasks(const MissionTasks& tasks, CONTENT_TASK_TYPE type, CTaskContents& contents,
                  std::vector<int>& completed, Validity validity = Validity::Required, bool (*holdsBack)() = nullptr) {
    for (const auto& task : tasks) {
        // Only a task in progress gets past this, so one that is already completed or done cannot
        // be queued a second time.
        if (task->TaskStatus != MISSION_TASK_STATUS::MST_PROGRESS || task->MissionTaskType() != type) continue;
        if (validity == Validity::Required && !task->IsValidMission(&contents)) continue;
        if (!task->Advance(contents) || !task->IsCompleted()) continue;
        // The callback is asked after the task has advanced, so it sees a state that includes this
        // completion.
        if (!holdsBack || !holdsBack()) completed.push_back(task->MissionTaskID());
    }
}

// Counts a task both while its reward waits and after it has been taken, so that taking a reward
// does not lower a clear count.
bool HasReachedTarget(const Shared<CMissionTaskData>& task) {
    return IsAnyOf(task->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED, MISSION_TASK_STATUS::MST_DONE);
}

// Fills the counter up to the target, then writes the status last, so that it ends as done
// whatever SetValue makes of it.
void FinishTask(CMissionTaskData& task) {
    task.SetValue(task.Templet->Value);
    task.TaskStatus = MISSION_TASK_STATUS::MST_DONE;
}

// Without a demiurge row the result is an empty list, which the callers can append and advance
// without a check of their own.
MissionTasks TasksOfDemiurge(const CMissionData& data, Row<CEventRecruitTemplet> demiurge) {
    return demiurge ? data.GetMissionTaskDataList(demiurge->MissionGroupID) : MissionTasks();
}

void AppendTasks(MissionTasks& tasks, const MissionTasks& more) { tasks.insert(tasks.end(), more.begin(), more.end()); }

// Forwards the server's chains to Init when there are any. Without them the category is set up
// from its type alone.
template <class... Chains>
Shared<CMissionData> NewCategory(MISSION_CATEGORY_TYPE category, const Chains&... chains) {
    const auto data = MakeShared<CMissionData>();
    data->Init(category, chains...);
    return data;
}

// Builds the category anew instead of updating the old object, so progress that the server does
// not report is not carried over. Counters go in first, then ranks.
Shared<CMissionData> ReadDemiurgeMissions(MISSION_CATEGORY_TYPE category, const CWebRES_MissionInfo& info) {
    const auto data = NewCategory(category);
    for (const auto& task : data->MissionTaskList) {
        if (const auto* counter = FindTaskCounter(info.ContentTaskDetailInfo, *task->Templet))
            task->SetValue(counter->Value);
    }
    for (const WSMissionTaskData& rank : info.TaskList) {
        // Ranks of other categories come in the same list and are skipped, as are groups that this
        // category does not hold.
        const MissionTasks* chain = rank.Type == category ? data->MissionGroupDic.Find(rank.TaskGroupID) : nullptr;
        // The rank is given to the first task of the chain only, so a group in the dictionary must
        // hold at least one task.
        if (chain) chain->front()->SetRank(rank.TaskRank);
    }
    return data;
}

/// The heritage tasks are one chain, whatever their groups.
Shared<CMissionData> ReadHeritageMissions(MISSION_CATEGORY_TYPE category, const CWebRES_MissionInfo& info) {
    const auto data = NewCategory(category);
    // Since the tasks form one chain, the first rank entry of the category serves for all of them,
    // and its group ID is not looked at.
    const auto rank = std::ranges::find(info.TaskList, category, &WSMissionTaskData::Type);
    for (const auto& task : data->MissionTaskList) {
        const auto counter =
            std::ranges::find_if(info.ContentTaskDetailInfo, [&](const WSContentTaskDetailData& entry) {
                // Both the content task and the category must match, so a counter that the same
                // content task has under another category is passed over.
                return entry.ContentTaskID == task->Templet->ContentTaskID &&
                       entry.MissionCategoryType == int(category);
            });
        if (counter != info.ContentTaskDetailInfo.end()) task->SetValue(counter->Value);
        if (rank != info.TaskList.end()) task->SetRank(rank->TaskRank);
    }
    return data;
}

// Gives null when the type has no row. CStandaloneTaskManager uses this row both for counting and
// for accepting server values, so the two agree on which row stands for a type.
Row<CContentTaskTemplet> FirstContentTask(CONTENT_TASK_TYPE type) {
    const auto rows = MissionTables::Instance().GetContentTaskTempletByType(type);
    return rows.empty() ? nullptr : rows.front();
}

/// Stamina counts towards chase tickets only as far as there is room for them.
int64_t LimitToChaseTicketRoom(int64_t stamina) {
    // With a maximum of 10 tickets, 8 held and 20 stamina per ticket, the room is 2 and at most 40
    // stamina counts: 50 becomes 40, while 30 stays 30.
    const auto restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    if (!restore) return stamina;

    // A player may hold more than the maximum. The negative room is then raised to 0 below, so
    // that nothing counts instead of a negative amount.
    const int64_t room =
        int64_t(restore->MaxQuantity) - CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    return std::min(stamina, restore->RestoreTypeValue * std::max<int64_t>(room, 0));
}

}  // namespace

// The demiurge event

void CDemiurgeMissionData::InitDemiurgeTaskList(const std::vector<int>& taskGroupIDs) {
    // Slots are numbered in table order over the accepted rows. If the second of three rows is not
    // among the groups, the first and third get slots 0 and 1.
    int slot = 0;
    for (const auto row : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_DEMIURGE)) {
        if (std::ranges::count(taskGroupIDs, row->TaskGroupID) == 0) continue;

        // Both dictionaries share this one object, so a rank applied through the group also shows
        // in the slot.
        const auto task = MakeShared<CMissionTaskData>(row);
        MissionGroupDic[row->TaskGroupID].push_back(task);
        MissionTaskDic[slot++] = task;
    }
}

void CDemiurgeMissionData::ChangeTask(int slot, const WSMissionTaskData& chain) {
    // A group without a table row leaves the old task in its slot. Otherwise the slot gets a fresh
    // task that carries over none of the old one's progress.
    if (const auto row = MissionTables::Instance().GetMissionTaskTempletGroup(chain.TaskGroupID))
        MissionTaskDic[slot] = MakeShared<CMissionTaskData>(row);
}

void CDemiurgeMissionData::SetTaskComplete(int taskID) {
    // An ID that is in no slot changes nothing. For a task of rank 3, the chain's rank becomes 4.
    const auto task =
        FirstTask(MissionTaskDic.Values(), [&](const auto& held) { return held.MissionTaskID() == taskID; });
    // The rank past the task's own marks it rewarded, whatever rank the chain starts at.
    if (task) task->SetRank(task->Templet->TaskGroupRank + 1);
}

// Also marks the all-clear reward as taken, so IsGetReward turns false along with the tasks being
// finished.
void CDemiurgeMissionData::SetAllClear() {
    RewardStatus = true;
    for (const auto& [slot, task] : MissionTaskDic) {
        task->SetValue(task->Templet->Value);
        task->SetRank(task->Templet->TaskGroupRank + 1);
    }
}

void CDemiurgeMissionData::SetMissionData(const WSMissionData& data) {
    m_MissionTemplet = MissionTables::Instance().GetMissionTemplet(data.Type, 1);
    // An empty list means the reward has not been taken. It must be tested first, because front()
    // may not be called on an empty vector.
    RewardStatus = !data.RewardList.empty() && data.RewardList.front();
}

void CDemiurgeMissionData::SetMissionTaskData(const std::vector<WSMissionTaskData>& ranks) {
    for (const WSMissionTaskData& rank : ranks) {
        // A group that is not held yields an empty list, so its rank is ignored.
        for (const auto& task : MissionGroupDic.ValueOr(rank.TaskGroupID)) {
            task->SetRank(rank.TaskRank);
            // The server's counter may be below the target of a task that its rank shows as done,
            // so the value is raised to match.
            if (task->TaskStatus == MISSION_TASK_STATUS::MST_DONE) FinishTask(*task);
        }
    }
}

void CDemiurgeMissionData::Clear() {
    RewardStatus = false;
    MissionGroupDic.clear();
    MissionTaskDic.clear();
    // The earliest possible date closes the event, as OpenCheckDemiMission finds it over until
    // InitEndDate is called again.
    EndDateTime = DateTime::Min();
}

bool CDemiurgeMissionData::IsCompleteAll() const {
    return std::ranges::none_of(MissionTaskDic.Values(), [](const auto& task) {
        // A task with no status yet counts as unfinished too, so it also holds back the all-clear.
        return IsAnyOf(task->TaskStatus, MISSION_TASK_STATUS::MST_NONE, MISSION_TASK_STATUS::MST_PROGRESS);
    });
}

int CDemiurgeMissionData::GetCompleteCount() const {
    return int(std::ranges::count_if(MissionTaskDic.Values(), HasReachedTarget));
}

void CDemiurgeMissionManager::Release() {
    IsOpenRecruit = false;
    IsOpenMission = false;
    // Stays true until SetTaskInfo has applied a set of mission information.
    IsRefreshData = true;
    m_DemiurgeMissionData.Clear();
}

// Decides whether the event is open and stores the answer in IsOpenMission, so calling it can
// change the state.
bool CDemiurgeMissionManager::OpenCheckDemiMission() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    const bool isRunning = GetEndDateTime() > now;
    // Once open, the event depends on its end date alone; the unlocking conditions are not tested
    // again.
    if (IsOpenMission) return IsOpenMission = isRunning;

    const auto recruit = RecruitTables::Instance().OpenRecruitData(RECRUIT_TYPE::DEMIURGE);
    const bool isEarned = recruit && CDungeonDataManager::Instance().CheckFirstDungeonClear(recruit->OpenDungeonID);
    // Either the recruit's dungeon has been cleared or OpenRecruitByAlternativeCondition was
    // called. A missing recruit row leaves only the second way.
    if (!isEarned && !IsOpenRecruit) return false;

    CDebug::LogFormat("OpenCheckDemiMission{0} > {1} {2}", GetEndDateTime(), now, isRunning);
    return IsOpenMission = isRunning;
}

void CDemiurgeMissionManager::InitDemiurge(const std::vector<WSMissionTaskData>& chains) {
    // Chains that arrive while the event is closed are dropped, so the end date and the unlocking
    // must be in place before this call.
    if (!OpenCheckDemiMission()) return;

    std::vector<int> taskGroupIDs;
    for (const WSMissionTaskData& chain : chains) taskGroupIDs.push_back(chain.TaskGroupID);
    m_DemiurgeMissionData.InitDemiurgeTaskList(taskGroupIDs);
}

// The previous task's ID is not needed, because the slot alone tells which task to replace.
void CDemiurgeMissionManager::ChangeMission(int slot, int, const WSMissionTaskData& chain) {
    m_DemiurgeMissionData.ChangeTask(slot, chain);
}

// Of three tasks with two already completed, the third finds the event all clear as soon as it
// advances, and so stays out of the queue.
void CDemiurgeMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    // The task that finishes the whole event has no toast of its own.
    AdvanceTasks(GetMissionTaskData().Values(), type, contents, m_CompletedMissionQ, Validity::Required,
                 [] { return Instance().IsAllClear(); });
    // The exchange empties the member while handing over its IDs, so the next action starts with
    // an empty queue.
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::DemiurgeMission, std::exchange(m_CompletedMissionQ, {}));
}

void CDemiurgeMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    // A closed event returns before IsRefreshData is lowered, so the flag still asks for the
    // information later.
    if (!OpenCheckDemiMission()) return;

    for (const WSMissionData& state : info.MissionList) {
        if (state.Type == MISSION_CATEGORY_TYPE::MCT_DEMIURGE) m_DemiurgeMissionData.SetMissionData(state);
    }
    for (const auto& [slot, task] : GetMissionTaskData()) {
        if (const auto* counter = FindTaskCounter(info.ContentTaskInfo, *task->Templet))
            task->SetValue(counter->DemiurgeValue);
    }
    // Ranks come after the counters, so that a task they show as done keeps its full value.
    m_DemiurgeMissionData.SetMissionTaskData(info.TaskList);
    IsRefreshData = false;
}

bool CDemiurgeMissionManager::IsGetRewardMission() const {
    const auto isWaiting = [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED; };
    // Either a single task has a reward waiting, or all are complete and the all-clear reward has
    // not been taken. Tasks that are done no longer count for the first.
    return std::ranges::any_of(GetMissionTaskData().Values(), isWaiting) ||
           (m_DemiurgeMissionData.IsGetReward() && IsAllClear());
}

// The festival

void CZivodoMissionManager::Initialize() {
    // The row for the chosen demiurge is looked up here and not in SetTaskData or SetTaskInfo.
    // CheckMission selects tasks by this row, and without one it advances only the heritage.
    const int chosen = MissionOwners::Festival().DemiurgeCharacterID;
    m_DemiurgeTemplet = EventTables::Instance().GetEventDemiurgeCharacterTemplet(chosen, EVENT_TYPE::ET_ZIVODO);
    m_DemiMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_ZIVODO_DEMIURGE);
    m_HeritageMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_ZIVODO_STAMINA_MISSION);
}

// Empties the objects but keeps the pointers, so that a later CheckMission can still dereference
// them.
void CZivodoMissionManager::Release() {
    m_DemiMissionData->Clear();
    m_HeritageMissionData->Clear();
}

// Replaces the demiurge's missions only; heritage progress stays as it is.
void CZivodoMissionManager::SetTaskData(const std::vector<WSMissionTaskData>& chains) {
    m_DemiMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_ZIVODO_DEMIURGE, chains);
}

// Puts new objects in place of both categories, so a pointer fetched earlier goes on showing the
// old state.
void CZivodoMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    m_DemiMissionData = ReadDemiurgeMissions(MISSION_CATEGORY_TYPE::MCT_ZIVODO_DEMIURGE, info);
    m_HeritageMissionData = ReadHeritageMissions(MISSION_CATEGORY_TYPE::MCT_ZIVODO_STAMINA_MISSION, info);
}

void CZivodoMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    MissionTasks tasks = TasksOfDemiurge(*m_DemiMissionData, m_DemiurgeTemplet);
    // Clears only the local list, not the mission data. The heritage tasks are appended after this
    // test, so they advance even while the demiurge missions are disabled.
    if (!tasks.empty() && !MissionOwners::Festival().IsEnableDemiMission) tasks.clear();

    AppendTasks(tasks, m_HeritageMissionData->MissionTaskList);
    AdvanceTasks(tasks, type, contents, m_CompletedMissionQ);
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::DemiurgeMission, std::exchange(m_CompletedMissionQ, {}));
}

// The settlement

void CRureziSettlementMissionManager::Initialize() {
    const int chosen = MissionOwners::Settlement().DemiurgeCharacterID;
    m_DemiurgeTemplet =
        EventTables::Instance().GetEventDemiurgeCharacterTemplet(chosen, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    m_DemiMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE);
    m_DemiAllClearMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR);
    m_HeritageMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_EQUIP);
}

void CRureziSettlementMissionManager::Release() {
    m_DemiMissionData->Clear();
    m_DemiAllClearMissionData->Clear();
    m_HeritageMissionData->Clear();
}

void CRureziSettlementMissionManager::SetTaskData(const std::vector<WSMissionTaskData>& chains) {
    // The same chains set up both the ordinary and the all-clear missions, so the two are replaced
    // together.
    m_DemiMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE, chains);
    m_DemiAllClearMissionData = NewCategory(MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR, chains);
}

void CRureziSettlementMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    using enum MISSION_CATEGORY_TYPE;
    m_DemiMissionData = ReadDemiurgeMissions(MCT_RUREZI_SETTLEMENT_DEMIURGE, info);
    m_DemiAllClearMissionData = ReadDemiurgeMissions(MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR, info);
    m_HeritageMissionData = ReadHeritageMissions(MCT_RUREZI_SETTLEMENT_EQUIP, info);
}

void CRureziSettlementMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    MissionTasks tasks = TasksOfDemiurge(*m_DemiMissionData, m_DemiurgeTemplet);
    // The all-clear tasks are found under the same mission group as the ordinary ones, and the
    // switch below holds for both.
    AppendTasks(tasks, TasksOfDemiurge(*m_DemiAllClearMissionData, m_DemiurgeTemplet));
    if (!tasks.empty() && !MissionOwners::Settlement().IsEnableDemiMission) tasks.clear();

    // The heritage advances only in this activity state, but does not depend on
    // IsEnableDemiMission.
    if (CPlayer::ActivityState == ACTIVITY_STATE_TYPE::AST_NEW)
        AppendTasks(tasks, m_HeritageMissionData->MissionTaskList);
    AdvanceTasks(tasks, type, contents, m_CompletedMissionQ);
    // A settlement task completes without a toast.
    m_CompletedMissionQ.clear();
}

// One all-clear task at its target is enough. The whole category is searched, not just the chosen
// demiurge's group.
bool CRureziSettlementMissionManager::IsDemiMIssionAllClear() const {
    return std::ranges::any_of(m_DemiAllClearMissionData->MissionTaskList, HasReachedTarget);
}

// The adventure licence and the world boss

void UnrankedMissionManager::Initialize() {
    // Emptying the list first lets a repeated call rebuild the tasks instead of doubling them.
    m_MissionTsaskDatas.clear();
    for (const auto row : MissionTables::Instance().GetMissionTaskTemplets(m_Category))
        m_MissionTsaskDatas.push_back(MakeShared<CMissionTaskData>(row));
}

// Changes the status only and leaves the counters alone. IDs that are not held are ignored.
void UnrankedMissionManager::SetDone(const std::vector<int>& taskIDs) {
    for (const auto& task : m_MissionTsaskDatas) {
        if (std::ranges::count(taskIDs, task->MissionTaskID()) > 0) task->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    }
}

// A rank finishes only the tasks below it: rank 3 finishes ranks 1 and 2 of its group, while the
// task of rank 3 itself stays open.
void UnrankedMissionManager::ApplyRanks(const std::vector<WSMissionTaskData>& ranks) {
    for (const auto& task : m_MissionTsaskDatas) {
        const auto hasPassed = [&](const WSMissionTaskData& rank) {
            return rank.Type == m_Category && rank.TaskGroupID == task->Templet->TaskGroupID &&
                   rank.TaskRank > task->Templet->TaskGroupRank;
        };
        if (std::ranges::any_of(ranks, hasPassed)) FinishTask(*task);
    }
}

void CAdventureLicenseMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    Init(info.TaskList, info.ContentTaskDetailInfo);
}

void CAdventureLicenseMissionManager::Init(const std::vector<WSMissionTaskData>& ranks,
                                           const std::vector<WSContentTaskDetailData>& values) {
    for (const auto& task : m_MissionTsaskDatas) {
        if (const auto* counter = FindTaskCounter(values, *task->Templet)) task->SetValue(counter->Value);
    }
    // Must follow the counters, or a counter below the target would overwrite the value of a
    // finished task.
    ApplyRanks(ranks);
}

MissionTasks CAdventureLicenseMissionManager::GetMissionTaskDatas(int groupID) const {
    if (groupID == -1) {
        // A task belongs to a licence when its GroupID equals the licence's ID. A player without a
        // licence gets an empty list, so nothing advances.
        const auto licence = CPlayer::AdventureLicense().m_Templet;
        if (!licence) return {};
        groupID = licence->ID;
    }
    return TasksWhere(m_MissionTsaskDatas, [&](const auto& task) { return task.Templet->GroupID == groupID; });
}

void CAdventureLicenseMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    // Called without a group, so only the tasks of the current licence advance.
    AdvanceTasks(GetMissionTaskDatas(), type, contents, m_CompletedMissionQ, Validity::Ignored);
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::Mission, std::exchange(m_CompletedMissionQ, {}));
}

void CWorldBossMissionManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    Init(info.TaskList, info.ContentTaskInfo);
}

void CWorldBossMissionManager::Init(const std::vector<WSMissionTaskData>& ranks,
                                    const std::vector<WSContentTaskData>& values) {
    for (const auto& task : m_MissionTsaskDatas) {
        // Takes DayValue from the counter, where the demiurge event takes DemiurgeValue and the
        // standalone counters take Value from the same kind of record.
        if (const auto* counter = FindTaskCounter(values, *task->Templet)) task->SetValue(counter->DayValue);
    }
    ApplyRanks(ranks);
}

void CWorldBossMissionManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    if (m_MissionTsaskDatas.empty() || !CPlayer::IsEnableWorlBossBattle()) return;

    // The toasts wait until the player is back in the world boss's window.
    AdvanceTasks(m_MissionTsaskDatas, type, contents, m_CompletedMissionQ, Validity::Ignored);
    // Appending keeps the IDs from earlier actions that are still waiting there.
    for (const int taskID : std::exchange(m_CompletedMissionQ, {}))
        CPlayer::WorldBoss().m_CompletedMissionQ.push_back(taskID);
}

bool CWorldBossMissionManager::IsEnableGetReward() const {
    return std::ranges::any_of(m_MissionTsaskDatas, &CMissionTaskData::CanGetReward);
}

// The counters without a mission

void CStandaloneTaskManager::Initialize() {
    // These keys decide what is counted: CheckMission and SetTaskInfo look a type up here and skip
    // it when it is absent. A new counter therefore needs an entry here.
    m_Value = {{CONTENT_TASK_TYPE::CTT_STAMINA_USE_IRREGULAR_CHASE, 0},
               {CONTENT_TASK_TYPE::CTT_STAMINA_USE_LUCKY_BOX, 0}};
}

// Where IsAddValue holds, progress builds on the current counter. For other types it starts from
// 0, so the new result takes the place of the old one.
void CStandaloneTaskManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    int64_t* counter = m_Value.Find(type);
    const auto contentTask = counter ? FirstContentTask(type) : nullptr;
    if (!contentTask) return;

    // CheckContents wants a task row, and there is no mission to supply one, so a temporary row
    // carries just the content task's ID.
    CBaseTaskTemplet task;
    task.ContentTaskID = contentTask->ID;
    if (!CContentTaskManager::CheckContents(type, task, contents)) return;

    // The limit has to come before the result is added, as the counter would otherwise take in
    // stamina that has no room.
    if (type == CONTENT_TASK_TYPE::CTT_STAMINA_USE_IRREGULAR_CHASE)
        contents.ResultValue = LimitToChaseTicketRoom(contents.ResultValue);
    *counter = AddProgress(CContentChecker::IsAddValue(type) ? *counter : 0, contents.ResultValue);
}

void CStandaloneTaskManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    for (const WSContentTaskData& counter : info.ContentTaskInfo) SetTaskInfo(counter);
}

void CStandaloneTaskManager::SetTaskInfo(const WSContentTaskData& counter) {
    const auto row = MissionTables::Instance().GetContentTaskTemplet(counter.ContentTaskID);
    int64_t* value = row ? m_Value.Find(row->ContentTaskType) : nullptr;
    // Several rows can share a type, and only the one that CheckMission counts by may set the
    // counter. A value pointer also implies that the row was found, so it can be dereferenced.
    if (value && FirstContentTask(row->ContentTaskType) == row) *value = counter.Value;
}
