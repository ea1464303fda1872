/*
 * Derives time spans and today's moments from `CPlayer::ServerTime_RealTime`, and compares times
 * of day.
 */
#include "foundation/time_helpers.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "player/player.h"

#include <stdexcept>

TimeSpan CExtension::RemainTime(DateTime time) { return time - CPlayer::ServerTime_RealTime(); }

DateTime CUtils::IntHourToDateTime(int hour) {
    return CPlayer::ServerTime_RealTime().Date().AddHours(Clamp(hour, 0, 23));
}

DateTime CUtils::TimeFormatToDateTime(std::string_view text) {
    const std::vector<std::string> parts = Split(text, ':');
    const auto part = [&](size_t index) {
        // Missing parts count as 0, so "9:30" gives 9, 30 and 0; a part that does not parse
        // throws.
        const std::optional<int> value = index < parts.size() ? ParseInt(parts[index]) : 0;
        if (!value) throw std::invalid_argument(Format("\"{0}\" is not a time of day", text));
        return *value;
    };
    const DateTime now = CPlayer::ServerTime_RealTime();
    return DateTime(now.Year(), now.Month(), now.Day(), part(0), part(1), part(2));
}

bool CUtils::IsTimeOfDayInRange(DateTime current, DateTime start, DateTime end) {
    const bool hasStarted = current.TimeOfDay() >= start.TimeOfDay();
    const bool hasNotEnded = current.TimeOfDay() <= end.TimeOfDay();
    // From 22:00 to 04:00, 23:00 passes by having started and 03:00 by not having ended.
    return start.TimeOfDay() <= end.TimeOfDay() ? hasStarted && hasNotEnded : hasStarted || hasNotEnded;
}

TimeSpan CUtils::RemainTimeIn24HourFormat(DateTime end) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // At 20:00, an end of 18:00 today moves to tomorrow and leaves 22 hours.
    return (end < now ? end.AddDays(1) : end) - now;
}
