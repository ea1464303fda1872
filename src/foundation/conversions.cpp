#include "foundation/conversions.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "foundation/debug.h"

namespace {

/// Whether a readable date ends in "Z" or an offset, and so is universal already.
bool HasTimeZone(std::string_view date) {
    const size_t time = date.find(':');
    return time != std::string_view::npos && date.find_first_of("Z+-", time) != std::string_view::npos;
}

}  // namespace

int CExtension::ParseInt(std::string_view text) { return ::ParseInt(text).value_or(0); }

float CExtension::ParseFloat(std::string_view text) {
    return (Contains(text, ",") ? ::ParseFloat(Replace(text, ",", "")) : ::ParseFloat(text)).value_or(0);
}

DateTime CExtension::ParseDateTime(std::string_view text, bool toUtcTime) {
    if (text.empty() || text == "0") return DateTime::Max();

    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) {
        CDebug::LogError("Error ParseDateTime Value : " + std::string(text));
        return DateTime::Max();
    }
    return toUtcTime && !HasTimeZone(text) ? date->ToUniversalTime() : *date;
}
