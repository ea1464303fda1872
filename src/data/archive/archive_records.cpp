/*
 * Parses a profile's birthday from table text and formats its month and day for display.
 */
#include "data/archive/archive_records.h"

#include "base/format.h"
#include "foundation/text.h"

#include <stdexcept>

std::string CArchiveCharacterProfileTemplet::Birth() const {
    return GetML("SYS_MONTH_DAY", Birthday.Month(), Birthday.Day());
}

void CArchiveCharacterProfileTemplet::SetBirth(std::string_view text) {
    const std::optional<DateTime> date = DateTime::ParseExact(text, "yyyyMMdd");
    // Throws before the assignment, so bad text leaves Birthday unchanged.
    if (!date) throw std::invalid_argument(Format("\"{0}\" is no birthday of the form yyyyMMdd", text));
    Birthday = *date;
}
