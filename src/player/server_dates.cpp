/*
 * Parses a server date, turning the parser's `DateTime::Max()` result into `DateTime::Min()`.
 */
#include "player/server_dates.h"

#include "foundation/conversions.h"

DateTime ParseServerDate(std::string_view text) {
    const DateTime date = CExtension::ParseDateTime(text, true);
    return date == DateTime::Max() ? DateTime::Min() : date;
}
