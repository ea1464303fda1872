// The route's growing reward, and the missions of the theme.

#include "base/numeric.h"
#include "data/templet_manager.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/record_search.h"
#include "ui/display/reward_info.h"

namespace {

// These three keys form one set: InitCacheReportExp writes them together and LoadReportCache reads
// them together. Stored values are found by this exact spelling, so changing a string would lose
// what has been saved.
constexpr auto ReportTaskKey = "CacheCurrentReportMissionTaskID_{0}";
constexpr auto ReportValueKey = "CacheCurrenReportValue_{0}";
constexpr auto ReportReachedKey = "CacheTotalReportMissionTaskID_{0}";

/// The records that grew, each with only its key and the gain.
template <class Record, class Key>
std::vector<Record> RewardGains(const std::vector<Record>& before, const std::vector<Record>& now, Key Record::* key) {
    std::vector<Record> gains;
    for (const Record& record : now) {
        // Matches by key and not by position, as the two lists may differ in order and length. No
        // match means the record is new.
        const Record* earlier = FirstWith(before, key, record.*key);
        Record gain;
        gain.*key = record.*key;
        // A new record counts from 0, so its whole quantity is the gain. With 5 before and 8 now
        // the gain is 3. A record that fell from 8 to 5 gives -3 and is left out below.
        gain.Quantity = WrappingSub(record.Quantity, earlier ? earlier->Quantity : 0);
        if (gain.Quantity > 0) gains.push_back(gain);
    }
    return gains;
}

// Compares assets, items and tickets only. The other lists of the result stay empty.
WSRewardData RewardGains(const WSRewardData& before, const WSRewardData& now) {
    WSRewardData gains;
    gains.AssetList = RewardGains(before.AssetList, now.AssetList, &WSAssetData::AssetType);
    gains.ItemList = RewardGains(before.ItemList, now.ItemList, &WSItemData::ItemID);
    gains.TicketList = RewardGains(before.TicketList, now.TicketList, &WSTicketData::TicketType);
    return gains;
}

// Returns a copy of the list, so callers may filter and sort it. A category without mission data
// gives an empty list.
MissionTasks GateTasks(MISSION_CATEGORY_TYPE category) {
    const auto missions = CMissionManager::Instance().GetMissionData(category);
    return missions ? missions->MissionTaskList : MissionTasks();
}

// Last means last in the order of the list, so the caller decides by sorting what that stands for.
// The result is null if no task has the status.
Shared<CMissionTaskData> LastTaskIn(const MissionTasks& tasks, MISSION_TASK_STATUS status) {
    Shared<CMissionTaskData> last;
    for (const auto& task : tasks) {
        if (task->TaskStatus == status) last = task;
    }
    return last;
}

bool HasCompletedTask(MISSION_CATEGORY_TYPE category) {
    return bool(LastTaskIn(GateTasks(category), MISSION_TASK_STATUS::MST_COMPLETED));
}

/// The first in progress or the last completed, whichever comes later.
Shared<CMissionTaskData> CurrentReportTask(const MissionTasks& tasks) {
    Shared<CMissionTaskData> current;
    bool passedProgress = false;
    for (const auto& task : tasks) {
        const bool inProgress = task->TaskStatus == MISSION_TASK_STATUS::MST_PROGRESS;
        // Completed tasks always take over, those in progress only once. Done, completed,
        // progress, progress gives the third task, while progress, completed gives the second.
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED || (inProgress && !passedProgress)) current = task;
        // Updated after the test, or the first task in progress would already be refused.
        passedProgress |= inProgress;
    }
    return current;
}

// When nothing is in progress or completed, the last task that is done still gives the screen
// something to show.
Shared<CMissionTaskData> ShownReportTask(const MissionTasks& tasks) {
    const auto current = CurrentReportTask(tasks);
    return current ? current : LastTaskIn(tasks, MISSION_TASK_STATUS::MST_DONE);
}

}  // namespace

// The route is read only while one is active. Otherwise the caller's value is emptied, so no older
// reward remains in it.
void CMonadGateData::SettingRewardData(std::optional<WSRewardData>& reward) const {
    reward = IsRouteActive() ? GetPlayRouteData()->RewardData : std::nullopt;
}

void CMonadGateData::CalculateRewardChange(const std::optional<WSRewardData>& earlier) {
    SettingRewardData(m_ChangedRewardData);
    // Without an earlier reward the whole current one stands as the change. Without a current one
    // the change stays empty.
    if (earlier && m_ChangedRewardData) m_ChangedRewardData = RewardGains(*earlier, *m_ChangedRewardData);
}

RewardInfoList CMonadGateData::GetMonadGateChangedRewardInfo(bool clear) {
    RewardInfoList lines;
    if (m_ChangedRewardData) {
        // Assets, then items, then tickets, each with the amount gained: what the player already holds does not
        // shrink it, as the gain is not yet in the bag.
        const WSRewardData gains = RewardGains({}, *m_ChangedRewardData);
        // Comparing with an empty reward keeps the amounts as they are and drops those of 0 or
        // less.
        for (const WSAssetData& asset : gains.AssetList)
            lines.push_back(CUIRewardInfo::OfAsset(asset.AssetType, asset.Quantity));
        for (const WSItemData& item : gains.ItemList) lines.push_back(CUIRewardInfo::OfItem(item));
        for (const WSTicketData& ticket : gains.TicketList)
            lines.push_back(CUIRewardInfo::OfTicket(TICKET_TYPE(ticket.TicketType), ticket.Quantity));
    }
    // Lets the gain be shown once: after a call with clear set, the next one returns no lines
    // until a new change is calculated.
    if (clear) m_ChangedRewardData.reset();
    return lines;
}

bool CMonadGateData::ShowRedDot() const {
    return GetThemeID() != 0 && (ShowRedDotEnchant() || ShowRedDotMission() || ShowRedDotReport());
}

// Without weekly mission data the answer is no, even if the category for completing the week has
// something.
bool CMonadGateData::ShowRedDotMission() {
    if (!CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY)) return false;
    return HasCompletedTask(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY) ||
           HasCompletedTask(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY_COMPLETE);
}

bool CMonadGateData::ShowRedDotReport() { return HasCompletedTask(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT); }

// Takes the report tasks of the current theme in rising order of their goal. The helpers above
// pick the first or last by position, so they depend on this sort.
MissionTasks CMonadGateData::ReportTasks() const {
    MissionTasks tasks = GateTasks(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT);
    std::erase_if(tasks, [this](const auto& task) { return task->Templet->GroupID != GetThemeID(); });
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->Value; });
    return tasks;
}

void CMonadGateData::LoadReportCache() {
    m_CacheCurrentReportMissionTaskID = int(LoadNumber(ReportTaskKey));
    m_CacheCurrenReportValue = LoadNumber(ReportValueKey);
    m_CacheTotalReportMissionTaskID = int(LoadNumber(ReportReachedKey));
}

// Does more than answer: if the live value lies below the cached one, say 20 against 500, the
// progress has started over and the cache is written anew first. The answer is then whether the
// cached task id is 0.
bool CMonadGateData::IsInitCacheReportExp() {
    const auto task = ShownReportTask(ReportTasks());
    if (task && task->CurrentValue < m_CacheCurrenReportValue) InitCacheReportExp();
    return m_CacheCurrentReportMissionTaskID == 0;
}

void CMonadGateData::InitCacheReportExp() {
    const MissionTasks tasks = ReportTasks();
    const auto task = ShownReportTask(tasks);
    // With no task to show, both the stored values and the members keep their state.
    if (!task) return;

    // A completed task is preferred to one that is done. If there is neither, -1 is stored as the
    // reached task.
    auto reached = LastTaskIn(tasks, MISSION_TASK_STATUS::MST_COMPLETED);
    if (!reached) reached = LastTaskIn(tasks, MISSION_TASK_STATUS::MST_DONE);

    StoreNumber(ReportTaskKey, task->MissionTaskID());
    StoreNumber(ReportValueKey, task->CurrentValue);
    StoreNumber(ReportReachedKey, reached ? reached->MissionTaskID() : -1);
    // Reads the values back at once, so that the members match what was just stored.
    LoadReportCache();
}

// True if the cached task has given way to another or its value has grown: 100 cached and 140 now
// is a change, 100 and 100 is not. It is false when the cached task is no longer in the list or
// when all tasks are done. Nothing is written here.
bool CMonadGateData::IsRefreshCacheReportExp() const {
    const MissionTasks tasks = ReportTasks();
    const auto current = CurrentReportTask(tasks);
    const auto* seen = FirstWith(tasks, &CMissionTaskData::MissionTaskID, m_CacheCurrentReportMissionTaskID);
    return current && seen && (*seen != current || m_CacheCurrenReportValue < current->CurrentValue);
}
