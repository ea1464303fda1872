#pragma once

#include "base/date_time.h"

namespace CUtilUI {

/// Whether the server's time lies between the two, both included. One unset date is no bound; with neither it is false.
bool IsValidPeriod(DateTime start, DateTime end);

}  // namespace CUtilUI
