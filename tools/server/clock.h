#pragma once

#include "base/date_time.h"
#include "net/wire/account_records.h"

#include <filesystem>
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

/// The day that the sample game's dated content (seasons, sales, leagues, events) is laid out around.
inline DateTime SampleStart() { return DateTime(2025, 1, 1, 12); }

/// From now on the clock runs at real speed, standing at `start` at the real time `since`.
void RunFrom(DateTime start, DateTime since);

/// The sample's seasons, sales and leagues are dated around `SampleStart`, so a data folder's clock starts there the
/// first time it is used and runs on in real time across later starts: a day later is a day on, never back.
void RunInSampleSeason(const std::filesystem::path& folder);

/// The maintenance window that the account list announces, if any.
std::optional<WSMaintenanceData>& Maintenance();

}  // namespace ServerClock
