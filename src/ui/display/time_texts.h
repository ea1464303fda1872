#pragma once

#include "base/date_time.h"
#include "data/enums/schedule_enums.h"

#include <span>
#include <string>

namespace CUtilUI {

/// Whether the server's time lies in the period, both bounds included. One bound may be left unset, but not both.
bool IsValidPeriod(DateTime start, DateTime end);

/// The names of the days in the current language, in the order given.
std::string GetWeekList(std::span<const DAY_OF_WEEK> days);

}  // namespace CUtilUI
