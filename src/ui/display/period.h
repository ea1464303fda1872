#pragma once

#include "base/date_time.h"

namespace CUtilUI {

/// Whether the server's time lies between the two, both included. An unset end is no bound; without a start only the
/// end counts, so a period that sets neither never holds.
bool IsValidPeriod(DateTime start, DateTime end);

}  // namespace CUtilUI
