/*
 * Answers what the lobby and event pages ask about the costume collection and the festival. Each
 * class looks up its hub entry on demand and holds it until Clear, so an entry that replaces it in
 * the hub is not noticed before then. Times and ids come from that entry, while the collection's
 * progress comes from missions, above all the one whose counts stand for the whole collection.
 */
#include "features/support_events/anniversary.h"

#include "data/characters/character_tables.h"
#include "data/events/event_tables.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/support_events/hub_lookup.h"
#include "player/attendance.h"

#include <algorithm>

bool CAnniversaryEvent::CheckAndSetEventData() {
    // Only a hit is kept. After a miss the pointer stays null and the next question searches
    // again, so an event that reaches the hub later is still found.
    if (m_AnniversaryEventData) return true;

    const auto rhythmGame = HubLookup::EventOfType(EVENT_TYPE::ET_MINI_GAME, int(EVENT_GAME_TYPE::EGT_RHYTHM));
    // The rhythm game's entry goes before the plain anniversary entry, and the id, group and end
    // time then come from it.
    m_AnniversaryEventData = rhythmGame ? rhythmGame : HubLookup::EventOfType(EVENT_TYPE::ET_ANNIVERSARY);
    return bool(m_AnniversaryEventData);
}

bool CAnniversaryEvent::IsEnableTime() {
    return CheckAndSetEventData() && HubLookup::IsRunning(*m_AnniversaryEventData);
}

bool CAnniversaryEvent::IsNoti() {
    if (!IsEnableTime()) return false;
    if (CanGetLobbyReward()) return true;
    // Once the collection is complete, its costume missions no longer raise the notice. The lobby
    // reward is asked about earlier, so it still does.
    return !IsCollectComplete() && std::ranges::any_of(GetCostumeMissionDatas(), &CMissionTaskData::CanGetRewardNow);
}

MissionTasks CAnniversaryEvent::GetEventMissionDatas(MISSION_CATEGORY_TYPE category) {
    // The event's own group when it has missions of that category, else the whole category, with or without the
    // event in the hub.
    const CMissionManager& missions = CMissionManager::Instance();
    if (CheckAndSetEventData()) {
        // Group 0 stands for no event or no table row, and leads to the whole category.
        if (const int groupID = GetEventGroupID()) {
            if (auto own = missions.GetMissionTaskDatas(category, std::vector{groupID}); !own.empty()) return own;
        }
    }
    return missions.TasksOf(category);
}

// The mission's condition value is read as a costume id. A value of 0 or less names no costume and
// so does not count as unreleased.
bool CAnniversaryEvent::IsNotReleasedCostume(const CMissionTaskData& mission) {
    const int costumeID = mission.Templet->ConditionValue();
    return costumeID > 0 && !CharacterTables::Instance().GetCostumeTemplet(costumeID);
}

Shared<CMissionTaskData> CAnniversaryEvent::GetLobbyRewardMissionData() {
    const MissionTasks tasks = GetEventMissionDatas(MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY_COMPLETE);
    return tasks.empty() ? nullptr : tasks.front();
}

bool CAnniversaryEvent::CanGetLobbyReward() {
    const auto mission = GetLobbyRewardMissionData();
    return mission && mission->CanGetRewardNow();
}

int CAnniversaryEvent::GetNeedCount() {
    const auto mission = GetLobbyRewardMissionData();
    // The 0 given without a mission does not make the collection complete, because
    // IsCollectComplete asks for a need of at least 1.
    return mission ? int(mission->GetCompletValueCount()) : 0;
}

int CAnniversaryEvent::GetCollectedCount() {
    const auto mission = GetLobbyRewardMissionData();
    if (!mission) return 0;
    // After the reward is taken the full need is reported whatever the mission's own count says,
    // so a need of 10 reads as 10 of 10 and the collection stays complete.
    return mission->IsGetReward() ? GetNeedCount() : int(mission->GetCurrentValueCount());
}

int CAnniversaryEvent::GetEventID() { return CheckAndSetEventData() ? HubLookup::IDOf(*m_AnniversaryEventData) : 0; }

int CAnniversaryEvent::GetEventGroupID() {
    const auto templet = CheckAndSetEventData() ? EventTables::Instance().GetEventUITemplet(GetEventID()) : nullptr;
    return templet ? templet->GroupID : 0;
}

DateTime CAnniversaryEvent::GetEndDateTime() {
    return CheckAndSetEventData() ? HubLookup::EndOf(*m_AnniversaryEventData) : DateTime::Min();
}

std::string CAnniversaryEvent::GetRemainTimeText() {
    return CheckAndSetEventData() ? HubLookup::RemainTimeTextOf(*m_AnniversaryEventData) : "";
}

bool CAnniversaryFestival::CheckAndSetEventData() {
    if (!m_AnniversartFestivalData) m_AnniversartFestivalData = HubLookup::EventOfType(EVENT_TYPE::ET_FESTIVAL);
    return bool(m_AnniversartFestivalData);
}

bool CAnniversaryFestival::IsEnableTime() {
    return CheckAndSetEventData() && HubLookup::IsRunning(*m_AnniversartFestivalData);
}

bool CAnniversaryFestival::IsEnable() {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::FESTIVAL) && IsEnableTime();
}

DateTime CAnniversaryFestival::GetEndDateTime() {
    // Without a festival the earliest date is returned, which compares as long past.
    return CheckAndSetEventData() ? HubLookup::EndOf(*m_AnniversartFestivalData) : DateTime::Min();
}

bool CAnniversaryFestival::IsNotiBoard() const { return HubLookup::HasGameNotice(EVENT_GAME_TYPE::EGT_GLOBAL); }

bool CAnniversaryFestival::IsNotiBingo() const { return HubLookup::HasGameNotice(EVENT_GAME_TYPE::EGT_BINGO); }

bool CAnniversaryFestival::IsNotiAttend() const {
    const auto track = CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL);
    return track && track->CanAttendance();
}
