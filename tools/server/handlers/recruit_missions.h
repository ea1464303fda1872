#pragma once

class Account;

// The equipment banner's monthly tasks, which count its draws and pay as often as their count covers them.
namespace RecruitMissions {

/// Adds the pieces drawn on an equipment banner to the counters of its tasks.
void CountEquipDraws(Account& account, int groupID, int draws);

/// Refuses, with nothing changed, when the inventory has no room for another piece of equipment.
void RequireRoomForEquipment(Account& account);

}  // namespace RecruitMissions
