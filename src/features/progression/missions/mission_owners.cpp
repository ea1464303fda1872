/*
 * Collects the state of events from the player and the event managers and returns it as small
 * values, so that mission code need not know those classes. The results are snapshots: they do not
 * follow later changes and should be asked for again when needed.
 */
#include "features/progression/missions/mission_owners.h"

#include "features/events/event_game_manager.h"
#include "features/events/total_event_manager.h"
#include "features/recruit/recruit_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "player/player.h"

namespace MissionOwners {

SupportEvent Festival() {
    // The values below fill SupportEvent by position. Its first two members are both bool, so
    // swapping them would still compile.
    const CZivodo& event = CPlayer::Zivodo();
    return {event.IsEnableZivodo(), event.IsEnableDemiMission(), event.m_nSelectDemiCharacterID,
            event.m_DemiurgeTemplet};
}

SupportEvent Settlement() {
    const CRureziSettlement& event = CPlayer::RureziSettlement();
    return {event.IsEnable(), event.IsEnableDemiMission(), event.m_nSelectDemiCharacterID, event.m_DemiurgeTemplet};
}

namespace {

EventGame EventGameOf(EVENT_GAME_TYPE type) {
    const auto game = CEventGameManager::Instance().GetEventGameData(type);
    // A missing game gives the defaults of EventGame, closed and quiet, so callers need no null
    // check.
    return game ? EventGame{game->IsOpenGame(), game->IsUnNoti()} : EventGame{};
}

}  // namespace

EventGame Bingo() { return EventGameOf(EVENT_GAME_TYPE::EGT_BINGO); }

EventGame Fireworks() { return EventGameOf(EVENT_GAME_TYPE::EGT_FIREWORKS); }

CHARACTER_ELEMENT_TYPE SupportersSide() { return CPlayer::RureziSupportors().Type; }

bool IsAnniversaryCollected() { return CPlayer::AnniversaryEvent().IsCollectComplete(); }

std::vector<int> SeasonalPickupIDs() {
    const auto& ids = CRecruitManager::Instance()->m_SeasonalPickupIds;
    // Copied into a new vector, so callers can loop over the IDs without holding on to the
    // manager's container.
    return {ids.begin(), ids.end()};
}

std::vector<int> RunningMissionEventIDs() {
    std::vector<int> ids;
    for (const auto& entry : CTotalEventManager::Instance().m_Datas) {
        // Both the type and the time must fit, so a mission event outside its period is left out.
        if (entry->m_nEventType == EVENT_TYPE::ET_MISSION && entry->IsVaildTime()) ids.push_back(entry->m_nID);
    }
    return ids;
}

}  // namespace MissionOwners
