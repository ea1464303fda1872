/*
 * Holds the player's state in two support events and answers whether each is open and has
 * something to show. ApplyEventSupportInfo hands each server record to the event of its type,
 * whose Init stores it through the shared SetState and passes the chosen demiurge's row on to that
 * event's mission manager. The notices then combine this state with missions, attendance and
 * preferences, behind a check of the content lock and of a running hub entry.
 */
#include "features/support_events/support_event.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/events/event_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/unlock/content_manager.h"
#include "features/support_events/hub_lookup.h"
#include "net/wire/event_records.h"
#include "player/attendance.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

// Gives an empty list when the missions or the demiurge's row are absent, so callers can go
// straight on to search it.
MissionTasks TasksOfDemiurge(const Shared<CMissionData>& missions, Row<CEventRecruitTemplet> demiurge) {
    return missions && demiurge ? missions->GetMissionTaskDataList(demiurge->MissionGroupID) : MissionTasks();
}

bool HasClaimableTask(const MissionTasks& tasks) { return std::ranges::any_of(tasks, &CMissionTaskData::CanGetReward); }

// Only the status MST_COMPLETED counts; a task that has moved on to MST_DONE no longer does.
bool HasEarnedHeritage(const Shared<CMissionData>& missions) {
    return missions && std::ranges::count(missions->MissionTaskList, MISSION_TASK_STATUS::MST_COMPLETED,
                                          &CMissionTaskData::TaskStatus) > 0;
}

}  // namespace

// Each field is replaced, not added to, so a record has to carry the full state. The row is looked
// up by character and event type together.
void SupportEventState::SetState(const WSEventSupportData& data, EVENT_TYPE type) {
    m_nSelectDemiCharacterID = data.DemiurgeCharID;
    m_DemiurgeTemplet = EventTables::Instance().GetEventDemiurgeCharacterTemplet(data.DemiurgeCharID, type);
    m_nUsedHeritageCount = data.HeritageUsedCount;
    m_nHaveHeritageCount = data.HeritageHaveCount;
    m_AlreadyGetRewardItemID = data.HeritageItemList;
}

// Records of other types are passed over. If two records share a type, the later one stands.
void ApplyEventSupportInfo(const std::vector<WSEventSupportData>& records) {
    for (const WSEventSupportData& record : records) {
        if (record.EventType == int(EVENT_TYPE::ET_ZIVODO)) CPlayer::Zivodo().Init(record);
        if (record.EventType == int(EVENT_TYPE::ET_RUREZI_SETTLEMENT)) CPlayer::RureziSettlement().Init(record);
    }
}

void CZivodo::Init(const WSEventSupportData& data) {
    SetState(data, EVENT_TYPE::ET_ZIVODO);
    // The manager holds its own reference to the row, so it has to be set after every SetState;
    // otherwise it would go on with the earlier choice.
    CZivodoMissionManager::Instance().m_DemiurgeTemplet = m_DemiurgeTemplet;
}

const std::vector<int>& CZivodo::HeritageRewardIDList() const {
    // Keeps a pointer to the table's list, not a copy. An empty list is looked up again on the
    // next call, so asking before the values are there does not fix an empty answer.
    if (!m_nHeritageRewardIDList || m_nHeritageRewardIDList->empty())
        m_nHeritageRewardIDList =
            &GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::ZIVODO_HERITAGE_REWARD_ID);
    return *m_nHeritageRewardIDList;
}

bool CZivodo::IsEnableZivodo() const {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ZIVODO_FESTIVAL) && IsEnableZivodoTime();
}

bool CZivodo::IsEnableZivodoTime() const { return bool(HubLookup::RunningEvent(EVENT_TYPE::ET_ZIVODO)); }

DateTime CZivodo::GetEndDateTime() const {
    // The first running entry of any kind: the window only waits for it to pass and then asks again.
    const auto running = HubLookup::RunningEvent();
    return running ? HubLookup::EndOf(*running) : DateTime::Min();
}

bool CZivodo::IsEnableAttend() const {
    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE);
    return m_nSelectDemiCharacterID != 0 && track && track->IsAttendance();
}

bool CZivodo::IsNoti() const {
    // Attendance is not part of this notice, unlike the settlement's; IsEnableAttend has to be
    // asked separately.
    return IsEnableZivodo() && (IsNotiBingo() || IsNotiDemiMission() || IsNotiDungeon() || IsNotiHeritageMission());
}

bool CZivodo::IsNotiBingo() const { return HubLookup::HasGameNotice(EVENT_GAME_TYPE::EGT_BINGO); }

bool CZivodo::IsNotiDemiMission() const {
    // Having no character chosen is a notice in itself, and it also spares the mission lookup.
    return m_nSelectDemiCharacterID == 0 ||
           HasClaimableTask(TasksOfDemiurge(CZivodoMissionManager::Instance().m_DemiMissionData, m_DemiurgeTemplet));
}

std::string CZivodo::DungeonViewKey() {
    // The key holds the account and the day of the year, so a view counts for one account on one
    // day. Account 42 on 1 February gives ZIVODO_VIEW_COUNT_42_32.
    return Format("ZIVODO_VIEW_COUNT_{0}_{1}", CPlayer::UserUID(), CPlayer::ServerTime_RealTime().DayOfYear());
}

bool CZivodo::IsNotiDungeon() const {
    // Absent dungeon data raises the notice by itself; otherwise it lasts until a view is stored
    // under today's key.
    return !CDungeonDataManager::Instance().GetDungeonPveData(DUNGEON_MODE::DM_ZIVODO_DUNGEON) ||
           Preferences().GetInt(DungeonViewKey()) == 0;
}

bool CZivodo::IsNotiHeritageMission() const {
    // Heritage in hand and a completed heritage mission each suffice.
    return m_nHaveHeritageCount > 0 || HasEarnedHeritage(CZivodoMissionManager::Instance().m_HeritageMissionData);
}

void CRureziSettlement::Init(const WSEventSupportData& data) {
    SetState(data, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    // SetState must come first, since this passes on the row that it has just looked up.
    CRureziSettlementMissionManager::Instance().m_DemiurgeTemplet = m_DemiurgeTemplet;
    m_EndTime = ParseServerDate(data.ExpiryTime);
}

const std::vector<int>& CRureziSettlement::HeritageRewardIDList() const {
    if (!m_nHeritageRewardIDList || m_nHeritageRewardIDList->empty())
        m_nHeritageRewardIDList =
            &GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::RUREZI_SETTLEMENT_EQUIP_REWARD_ID);
    return *m_nHeritageRewardIDList;
}

bool CRureziSettlement::IsEnable() const {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::RUREZI_SETTLEMENT) && IsEnableTime();
}

bool CRureziSettlement::IsEnableTime() const {
    // Two limits apply together: the expiry from the player's own record and the hub's running
    // entry. The comparison is strict, so the event is closed at the very moment of expiry.
    return m_EndTime > CPlayer::ServerTime_RealTime() && IsEnableEventTime();
}

bool CRureziSettlement::IsEnableEventTime() const {
    return bool(HubLookup::RunningEvent(EVENT_TYPE::ET_RUREZI_SETTLEMENT));
}

bool CRureziSettlement::IsNoti() const {
    return IsEnable() && (IsNotiDemiMission() || IsNotiHeritageMission() || IsEnableDemiAttend());
}

bool CRureziSettlement::IsNotiDemiMission() const {
    if (m_nSelectDemiCharacterID == 0) return true;

    const auto& missions = CRureziSettlementMissionManager::Instance();
    const MissionTasks allClear = TasksOfDemiurge(missions.m_DemiAllClearMissionData, m_DemiurgeTemplet);
    // The order of these tests matters. A claimable all-clear reward is a notice at once; a last
    // all-clear task that is done then silences the ordinary missions. Only when neither holds are
    // those missions asked.
    if (HasClaimableTask(allClear)) return true;
    // The empty test protects back(). Without all-clear tasks the answer rests on the ordinary
    // missions.
    if (!allClear.empty() && allClear.back()->TaskStatus == MISSION_TASK_STATUS::MST_DONE) return false;
    return HasClaimableTask(TasksOfDemiurge(missions.m_DemiMissionData, m_DemiurgeTemplet));
}

bool CRureziSettlement::IsNotiHeritageMission() const {
    // Players in another activity state get no heritage notice, even with heritage in hand.
    if (CPlayer::ActivityState != ACTIVITY_STATE_TYPE::AST_NEW) return false;
    return m_nHaveHeritageCount > 0 ||
           HasEarnedHeritage(CRureziSettlementMissionManager::Instance().m_HeritageMissionData);
}

bool CRureziSettlement::IsEnableDemiAttend() const {
    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE);
    // A track alone is not enough: without a chosen character there is nothing to check in for.
    if (m_nSelectDemiCharacterID == 0 || !track) return false;
    // By the whole date, as the page checks in: a day of the year would match a track never checked in (1 January of
    // year 1) on any 1 January, and one checked in a year ago on the same day.
    return track->AttenTime.Date() != CPlayer::ServerTime_RealTime().Date() && !track->IsComplete();
}
