#pragma once

#include "base/color.h"
#include "base/date_time.h"
#include "base/geometry.h"

#include <string>
#include <string_view>

namespace CExtension {

/// These give 0 for a text that does not parse. A float may have "," between its thousands.
int ParseInt(std::string_view text);
float ParseFloat(std::string_view text);

/// An empty text or "0" is a date that never comes, `DateTime::Max()`; so is an unreadable one, which is logged. A date
/// gives the device's time, or universal time with `toUtcTime`; one without a zone is taken as the device's.
DateTime ParseDateTime(std::string_view text, bool toUtcTime = false);

/// From "(1, 2, 3)", with or without the brackets. A part that does not parse is 0; too few parts throw.
Vec3 ToVector3(std::string_view text);
Vec4 ToVector4(std::string_view text);
inline Vec3 ToVector3(Vec2 vector) { return {vector, 0}; }

/// From RRGGBB or RRGGBBAA, with or without "#". Anything else throws `std::invalid_argument`.
Color HexToColor(std::string_view text);

/// RRGGBB, without "#".
std::string ColorToHex(Color color);

/// Transparent black for a text that is no colour.
inline Color TryParseHtmlString(std::string_view text) { return Color::Parse(text).value_or(Color::Clear); }

std::string EncodeBase64(std::string_view text);

/// Always valid UTF-8. What is not Base64 is logged and gives the empty text.
std::string DecodeBase64(std::string_view text);

}  // namespace CExtension
