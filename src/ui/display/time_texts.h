#pragma once

#include "base/date_time.h"
#include "data/enums/schedule_enums.h"
#include "ui/display/period.h"

#include <span>
#include <string>

// Count-downs go by the server's time.
namespace CUtilUI {

inline constexpr std::string_view DATETIME_FORMAT = "yyyy-MM-ddTHH:mm:ss.fffZ";

/// "01 : 30", or with hours "25 : 01 : 30".
std::string GetTimeTextFromSecond(int seconds);

/// Whether what remains is so long that the period has no end: its remaining time reads "Unlimited", which a
/// label such as "Season ends in" must not stand before.
bool IsEndless(TimeSpan remaining);
bool IsEndless(DateTime end);
/// The two largest units, as in "2d 3h".
std::string GetRemainTimeText(TimeSpan remaining);
std::string GetRemainTimeText(DateTime end);
/// The same in a sentence.
std::string GetRemainTimeText2(TimeSpan remaining);
std::string GetResetDailyRemainTimeText();
std::string GetResetWeeklyRemainTimeText();
std::string GetLastConnectTimeText(TimeSpan sinceLogin);

/// The device's local time.
DateTime GetCurrentTime();
/// `start` is a reading of `Time::RealNow`.
bool IsTimeElapsed(double start, float seconds);

DAY_OF_WEEK GetDayOfWeek(DayOfWeek day);
/// The names of the days in the current language, in the order given.
std::string GetWeekList(std::span<const DAY_OF_WEEK> days);

}  // namespace CUtilUI
