#pragma once

#include "base/date_time.h"

#include <string_view>

namespace CExtension {

/// These give 0 for a text that does not parse. A float may have "," between its thousands.
int ParseInt(std::string_view text);
float ParseFloat(std::string_view text);

/// An empty text or "0" is a date that never comes, `DateTime::Max()`; so is an unreadable one, which is logged.
DateTime ParseDateTime(std::string_view text, bool toUtcTime = false);

}  // namespace CExtension
