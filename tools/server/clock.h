#pragma once

#include "base/date_time.h"
#include "net/wire/account_records.h"

#include <optional>

/// Days begin at midnight UTC, weeks on Monday, months on the first.
enum class Period { Ever, Day, Week, Month };

namespace ServerClock {

/// In whole seconds. It is the same throughout a request, and is also what `CPlayer::ServerTime_RealTime` gives.
DateTime Now();

/// `Now` as the wire writes a date.
std::string NowText();

/// When the present period began.
DateTime StartOf(Period period);

/// The most recent resets, which is what the client counts from.
WSResetInfo ResetInfo();

/// Takes the time for the next request.
void Tick();

/// From now on the clock stands at that time.
void Hold(DateTime time);

/// The maintenance window that the account list announces, if any.
std::optional<WSMaintenanceData>& Maintenance();

}  // namespace ServerClock
