#pragma once

#include <optional>

class Account;

// The tasks of the banners' draws: the equipment banner's monthly ones, which pay as often as their count covers them,
// and the seasonal banners' chains.
namespace RecruitMissions {

/// Adds the pieces drawn on an equipment banner to the counters of its tasks.
void CountEquipDraws(Account& account, int groupID, int draws);

/// Adds the heroes drawn to the counters of the tasks that count recruits, and with a banner to those that count that
/// banner's draws.
void CountHeroDraws(Account& account, std::optional<int> groupID, int draws);

/// Refuses, with nothing changed, when the inventory has no room for another piece of equipment.
void RequireRoomForEquipment(Account& account);

}  // namespace RecruitMissions
