/*
 * Caches one list per type, fetches it again when a server day has passed or a caller insists, and
 * hands it to those who asked and those who watch. A call goes through the manager to the type's
 * scheduler and its Content, which either answers from the cache or queues the callback and starts
 * CoRefresh. A Fetch that succeeds ends in Receive; one that fails delivers the old list and makes
 * the next call ask again.
 */
#include "ui/dialogs/data_scheduler.h"

#include "net/network.h"
#include "player/player.h"
#include "player/server_dates.h"
#include "ui/dialogs/content_schedulers.h"

bool CUISchedulerContent::GetData(IUIDataScheduler& scheduler, bool manual, SchedulerCallback callback) {
    // Asked even for a manual call, because IsRefreshData also moves the reset time and uses up
    // the failure mark.
    if (const bool isDue = scheduler.IsRefreshData(); !isDue && !manual) {
        scheduler.DirectData(callback);
        AlramCheck(scheduler, false);
        return false;
    }

    // Waiting callbacks are the sign of a request under way, so a later caller joins it instead of
    // sending another. A call without a callback leaves no such sign.
    const bool isFetching = !GetDataCallBack.empty();
    if (callback) GetDataCallBack.push_back(std::move(callback));
    if (!isFetching) scheduler.RefreshData();
    return true;
}

void CUISchedulerContent::AlramCheck(const IUIDataScheduler& scheduler, bool direct) {
    if (!direct && !m_bDirty) return;

    if (!m_AlramCheckEvent.IsEmpty()) m_AlramCheckEvent(scheduler.AlramCheck());
    m_bDirty = false;
}

void CUISchedulerContent::Deliver() {
    // The queue is emptied before the callbacks run, so one that calls GetData again starts a new
    // wait and does not alter the vector being walked.
    for (const SchedulerCallback& callback : std::exchange(GetDataCallBack, {})) callback(m_DataList);
}

void CUIBaseDataScheduler::SetResetTime(const WSResetInfo& info) {
    // A day back, so that the next request is due. An unreadable date has no day before it.
    ResetTime = std::max(ParseServerDate(info.Daily), DateTime::Min().AddDays(1)).AddDays(-1);
}

bool CUIBaseDataScheduler::IsRefreshData() {
    const bool isRetry = std::exchange(m_HasFailed, false);
    // With ResetTime at 04:00 on the 10th the list is current until 04:00 on the 11th; the first
    // call from then on is due and moves ResetTime on by one day. A retry before that leaves it
    // where it is.
    if (IsInit && (CPlayer::ServerTime_RealTime() - ResetTime).TotalDays() < 1) return isRetry;

    IsInit = true;
    ResetTime = ResetTime.AddDays(1);
    return true;
}

void CUIBaseDataScheduler::DirectData(const SchedulerCallback& callback) const {
    if (callback) callback(Content.m_DataList);
}

void CUIBaseDataScheduler::RefreshData() {
    CNetwork::Instance()->Run(CoRefresh(SharedFromThis<CUIBaseDataScheduler>()));
}

Routine CUIBaseDataScheduler::CoRefresh(Shared<CUIBaseDataScheduler> self) {
    const int request = ++self->m_RequestCount;
    // Success has already delivered through Receive. A failure matters only for the newest
    // request: if request 1 fails while 2 is under way, the callbacks stay queued for 2.
    if (co_await self->Fetch() || request != self->m_RequestCount) co_return;

    // Only afterwards, or a callback that asks for the list again would never stop sending.
    self->Content.Deliver();
    self->m_HasFailed = true;
}

void CUIBaseDataScheduler::Receive(SchedulerList entries) {
    HasData = true;
    m_HasFailed = false;
    Content.m_DataList = std::move(entries);
    Content.Deliver();
    Content.AlramCheck(*this, true);
}

// PERSONAL_SHOP gets no scheduler here; for a type without one, GetData gives false and never
// calls back.
CUIDataSchedulerManager::CUIDataSchedulerManager() {
    CreateScheduler(MakeShared<CUIGeneralShopDataScheduler>());
    CreateScheduler(MakeShared<CUIRecruitDataScheduler>());
    CreateScheduler(MakeShared<CUIDungeonPveDataScheduler>());
    CreateScheduler(MakeShared<CUISideStoryDataScheduler>());
    CreateScheduler(MakeShared<CUIRemainsDataScheduler>());
}

void CUIDataSchedulerManager::CreateScheduler(Shared<IUIDataScheduler> scheduler) {
    m_SchedulerDic.try_emplace(scheduler->Type, scheduler);
}

void CUIDataSchedulerManager::InitSchedulerTime(const WSResetInfo& info) {
    for (const auto& [type, scheduler] : m_SchedulerDic) {
        // Only the waiting callbacks go; the old list and HasData stay.
        scheduler->Content.Clear();
        scheduler->SetResetTime(info);
    }
}

bool CUIDataSchedulerManager::GetData(UI_DATA_SCHEDULE type, bool manual, SchedulerCallback callback) {
    const auto scheduler = GetScheduler(type);
    return scheduler && scheduler->Content.GetData(*scheduler, manual, std::move(callback));
}

bool CUIDataSchedulerManager::HasData(UI_DATA_SCHEDULE type) const {
    const auto scheduler = GetScheduler(type);
    return scheduler && scheduler->HasData;
}

Subscription CUIDataSchedulerManager::AddAlramCheck(UI_DATA_SCHEDULE type, std::function<void(bool)> callback) {
    const auto scheduler = GetScheduler(type);
    if (!scheduler) return {};

    Subscription token = scheduler->Content.AddAlramCheck(std::move(callback));
    scheduler->Content.AlramCheck(*scheduler, true);
    return token;
}

void CUIDataSchedulerManager::RemoveAlramCheck(UI_DATA_SCHEDULE type, Subscription& watch) {
    if (const auto scheduler = GetScheduler(type)) scheduler->Content.RemoveAlramCheck(watch);
}

void CUIDataSchedulerManager::SetDirty(UI_DATA_SCHEDULE type) {
    if (const auto scheduler = GetScheduler(type)) scheduler->Content.SetDirty();
}

bool CUIDataSchedulerManager::IsCheckSchedule(UI_DATA_SCHEDULE type) const {
    const auto scheduler = GetScheduler(type);
    return scheduler && scheduler->AlramCheck();
}

Shared<IUIDataScheduler> CUIDataSchedulerManager::GetScheduler(UI_DATA_SCHEDULE type) const {
    const auto found = m_SchedulerDic.find(type);
    return found != m_SchedulerDic.end() ? found->second : nullptr;
}
