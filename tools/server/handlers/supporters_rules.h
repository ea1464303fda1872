#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/enums/mission_enums.h"

class Account;
struct CMissionTaskTemplet;
struct CProductTemplet;

/// The side that a new player has joined in the supporters event: CET_LIGHT or CET_DARK, 0 before the choice.
struct SupportersRecord {
    int Type = 0;
    DateTime ChosenTime;
    REFLECT(SupportersRecord, Type, ChosenTime)
};

namespace SupportersRules {
/// How long the side's buffs last after the choice.
inline constexpr int BuffDays = 14;

int SideOf(Account& account);
/// A new player whose account is old enough.
bool MayChoose(Account& account);
/// The side's missions pay only the players of that side, and a step's only once the step is open.
void RequireSupportersClaim(Account& account, const CMissionTaskTemplet& task);
/// The side's step packages sell only to the players of that side, and a step's only once the step is open.
void RequireSupportersPackage(Account& account, const CProductTemplet& product);
}  // namespace SupportersRules
