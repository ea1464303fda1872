#pragma once

#include "base/date_time.h"

#include <string_view>

/// A moment that the server names, in UTC. An empty text or "0" is something that has not happened: `DateTime::Min()`.
/// So is an unreadable one, which is logged. For a deadline, where none means never, see `CExtension::ParseDateTime`.
DateTime ParseServerDate(std::string_view text);

/// The server and the tables write "no date" as one before 2000.
inline bool IsDateSet(DateTime date) { return date.Year() > 1999; }
