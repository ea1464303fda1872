#pragma once

#include "base/date_time.h"

namespace CUtilUI {

/// Whether the server's time lies between the two, both included. An unset date is no bound, so with neither it holds.
bool IsValidPeriod(DateTime start, DateTime end);

}  // namespace CUtilUI
