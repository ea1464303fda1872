#pragma once

#include "base/date_time.h"

#include <string_view>

// "Now" and "today" are the server's.

namespace CExtension {

inline bool IsValidDateTime(DateTime time) { return time.Year() >= 2000; }

/// Negative once the time has passed.
TimeSpan RemainTime(DateTime time);
inline bool IsRemainTime(DateTime time) { return RemainTime(time) > TimeSpan::Zero(); }

/// Whether somebody who was last seen that long ago counts as online.
inline bool IsConnected(TimeSpan sinceLogin) { return sinceLogin.Ticks() >= 0 && sinceLogin.TotalMinutes() < 5; }

}  // namespace CExtension

namespace CUtils {

/// Today at that hour, limited to 0 to 23.
DateTime IntHourToDateTime(int hour);

/// Today at "h[:m[:s]]". Throws for anything that is no time of day.
DateTime TimeFormatToDateTime(std::string_view text);

/// Ignores the dates and includes both ends. A start after the end means a range across midnight.
bool IsTimeOfDayInRange(DateTime current, DateTime start, DateTime end);

/// The time until a daily event: until tomorrow's once today's is over.
TimeSpan RemainTimeIn24HourFormat(DateTime end);

}  // namespace CUtils
