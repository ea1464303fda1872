#pragma once

#include "data/enums/reward_enums.h"

class Account;

/// The daily tracks that packs bought in the shop open (the subscriptions): the server counts their days itself.
namespace PackageAttendance {

bool IsPackageTrack(ATTENDANCE_TYPE type);
/// Adds days to a pack's track, counted from its present end, or from now when it has run out or never ran.
void Extend(Account& account, ATTENDANCE_TYPE type, int days);

}  // namespace PackageAttendance
