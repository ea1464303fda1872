#pragma once

#include "base/date_time.h"

#include <string>

/// The account of the signed-in player.
namespace CPlayer {

/// Below 1 while nobody is signed in.
int64_t UserUID();
void SetUserUID(int64_t uid);

const std::string& HeroName();
void SetHeroName(std::string name);

/// The "now" of every feature. It runs on from the last `SetServerTime` in whole seconds of real time, whatever the
/// device's own date says.
DateTime ServerTime_RealTime();
void SetServerTime(DateTime time);

}  // namespace CPlayer
