#include "features/progression/missions/mission_owners.h"

#include "engine/pending.h"
#include "features/recruit/recruit_manager.h"
#include "features/support_events/anniversary.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "player/player.h"

namespace MissionOwners {

SupportEvent Festival() {
    const CZivodo& event = CPlayer::Zivodo();
    return {event.IsEnableZivodo(), event.IsEnableDemiMission(), event.m_nSelectDemiCharacterID,
            event.m_DemiurgeTemplet};
}

SupportEvent Settlement() {
    const CRureziSettlement& event = CPlayer::RureziSettlement();
    return {event.IsEnable(), event.IsEnableDemiMission(), event.m_nSelectDemiCharacterID, event.m_DemiurgeTemplet};
}

EventGame Bingo() {
    Pending("CEventGameManager::GetEventGameData");  // Of EGT_BINGO.
    return {};
}

EventGame Fireworks() {
    Pending("CEventGameManager::GetEventGameData");  // Of EGT_FIREWORKS.
    return {};
}

CHARACTER_ELEMENT_TYPE SupportersSide() { return CPlayer::RureziSupportors().Type; }

bool IsAnniversaryCollected() { return CPlayer::AnniversaryEvent().IsCollectComplete(); }

std::vector<int> SeasonalPickupIDs() {
    const auto& ids = CRecruitManager::Instance()->m_SeasonalPickupIds;
    return {ids.begin(), ids.end()};
}

std::vector<int> RunningMissionEventIDs() {
    Pending("CTotalEventManager: its events of ET_MISSION whose IsVaildTime holds");
    return {};
}

}  // namespace MissionOwners
