#include "features/progression/missions/mission_owners.h"

#include "engine/pending.h"
#include "features/recruit/recruit_manager.h"

namespace MissionOwners {

SupportEvent Festival() {
    Pending("CZivodo: IsEnableZivodo, IsEnableDemiMission, m_nSelectDemiCharacterID and m_DemiurgeTemplet");
    return {};
}

SupportEvent Settlement() {
    Pending("CRureziSettlement: IsEnable, IsEnableDemiMission, m_nSelectDemiCharacterID and m_DemiurgeTemplet");
    return {};
}

EventGame Bingo() {
    Pending("CEventGameManager::GetEventGameData");  // Of EGT_BINGO.
    return {};
}

EventGame Fireworks() {
    Pending("CEventGameManager::GetEventGameData");  // Of EGT_FIREWORKS.
    return {};
}

CHARACTER_ELEMENT_TYPE SupportersSide() {
    Pending("CRureziSupporters::Type");
    return {};
}

bool IsAnniversaryCollected() {
    Pending("CAnniversaryEvent::IsCollectComplete");
    return false;
}

std::vector<int> SeasonalPickupIDs() {
    const auto& ids = CRecruitManager::Instance()->m_SeasonalPickupIds;
    return {ids.begin(), ids.end()};
}

std::vector<int> RunningMissionEventIDs() {
    Pending("CTotalEventManager: its events of ET_MISSION whose IsVaildTime holds");
    return {};
}

}  // namespace MissionOwners
