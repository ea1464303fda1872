#pragma once

#include "base/pointers.h"
#include "data/enums/character_enums.h"
#include "data/events/event_records.h"

#include <vector>

struct CEventRecruitTemplet;

/// What the missions need to know of the events that they belong to.
namespace MissionOwners {

struct SupportEvent {
    bool IsEnable = false;
    bool IsEnableDemiMission = false;
    int DemiurgeCharacterID = 0;  ///< The one that the player chose.
    Row<CEventRecruitTemplet> Demiurge;
};

SupportEvent Festival();
SupportEvent Settlement();

/// A game that does not exist is closed and quiet.
struct EventGame {
    bool IsOpenGame = false;
    bool IsUnNoti = true;
};

EventGame Bingo();
EventGame Fireworks();

CHARACTER_ELEMENT_TYPE SupportersSide();
bool IsAnniversaryCollected();
std::vector<int> SeasonalPickupIDs();

/// The ids of the mission events that are running, in the order of the event hub.
std::vector<int> RunningMissionEventIDs();

}  // namespace MissionOwners
