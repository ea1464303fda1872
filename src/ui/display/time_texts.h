#pragma once

#include "data/enums/schedule_enums.h"

#include <span>
#include <string>

namespace CUtilUI {

/// The names of the days in the current language, in the order given.
std::string GetWeekList(std::span<const DAY_OF_WEEK> days);

}  // namespace CUtilUI
