/*
 * Turns text into numbers, dates, vectors and colours, and handles Base64 and colour text in the
 * other direction. Vector parts go through this file's own `ParseFloat`, so a bad part becomes 0
 * there too. Only the vector and colour readers throw; the others fall back to a fixed value, so
 * their callers cannot tell a bad text from one that really holds that value.
 */
#include "foundation/conversions.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "engine/io/crypto.h"
#include "foundation/debug.h"

#include <stdexcept>

namespace {

/// Whether a readable date ends in "Z" or an offset, and so is universal already.
bool HasTimeZone(std::string_view date) {
    // The search starts at the first colon, so the hyphens between year, month and day are not
    // taken for an offset. A text with no time of day therefore counts as having no zone.
    const size_t time = date.find(':');
    return time != std::string_view::npos && date.find_first_of("Z+-", time) != std::string_view::npos;
}

Vec4 ParseVectorParts(std::string_view text, int count) {
    if (text.starts_with('(') && text.ends_with(')')) text = text.substr(1, text.size() - 2);
    // Commas separate the parts here, so a part cannot have thousands separators. Parts beyond
    // `count` are ignored: "1,2,3,4" read as three numbers gives 1, 2, 3.
    const std::vector<std::string> parts = Split(Replace(text, " ", ""), ',');
    if (std::ssize(parts) < count) throw std::invalid_argument(Format("\"{0}\" is not {1} numbers", text, count));

    Vec4 vector(0);
    for (int i = 0; i < count; ++i) vector[i] = CExtension::ParseFloat(parts[i]);
    return vector;
}

}  // namespace

int CExtension::ParseInt(std::string_view text) { return ::ParseInt(text).value_or(0); }

float CExtension::ParseFloat(std::string_view text) {
    if (!Contains(text, ",")) return ::ParseFloat(text).value_or(0);
    // Thousands separators belong between the digits of the whole part: after its first digit, before any point.
    const size_t firstDigit = text.find_first_of("0123456789");
    const size_t fraction = text.find_first_of(".eE");
    const size_t firstComma = text.find(',');
    const size_t lastComma = text.rfind(',');
    // "1,234.5" passes and becomes 1234.5, while ",5" and "1.5,2" give 0. The spacing of the
    // commas is not checked, so "1,2,3" reads as 123.
    if (firstDigit == std::string_view::npos || firstComma < firstDigit ||
        (fraction != std::string_view::npos && lastComma > fraction))
        return 0;
    return ::ParseFloat(Replace(text, ",", "")).value_or(0);
}

DateTime CExtension::ParseDateTime(std::string_view text, bool toUtcTime) {
    if (text.empty() || text == "0") return DateTime::Max();

    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) {
        CDebug::LogError("Error ParseDateTime Value : " + std::string(text));
        return DateTime::Max();
    }
    // A date with a zone reads as the device's time, like one without, unless universal time is asked for.
    if (HasTimeZone(text)) return toUtcTime ? *date : date->ToLocalTime();
    return toUtcTime ? date->ToUniversalTime() : *date;
}

Vec3 CExtension::ToVector3(std::string_view text) { return ParseVectorParts(text, 3); }

Vec4 CExtension::ToVector4(std::string_view text) { return ParseVectorParts(text, 4); }

Color CExtension::HexToColor(std::string_view text) {
    const std::string digits = Replace(text, "#", "");
    const auto channel = [&](size_t start) {
        // The length is tested before `substr`, which on a short text could throw
        // `std::out_of_range` in place of the error below.
        const auto value = digits.size() >= 6 ? ParseHex(Trim(digits.substr(start, 2))) : std::nullopt;
        if (!value) throw std::invalid_argument(Format("\"{0}\" is not a colour", text));
        return int(*value);
    };
    // "#FF800080" gives 255, 128, 0 with an alpha of 128; six digits give an alpha of 255.
    return Color::FromBytes(channel(0), channel(2), channel(4), digits.size() == 8 ? channel(6) : 255);
}

std::string CExtension::ColorToHex(Color color) {
    // Components may pass 1, as the dissolve colours do. Unclamped, 5 would become 1275 and print
    // as the three digits 4FB.
    const auto channel = [](float value) { return Clamp(RoundToInt(value * 255), 0, 255); };
    return Format("{0:X2}{1:X2}{2:X2}", channel(color.r), channel(color.g), channel(color.b));
}

std::string CExtension::EncodeBase64(std::string_view text) { return Crypto::ToBase64(text); }

std::string CExtension::DecodeBase64(std::string_view text) {
    const std::optional<std::string> bytes = Crypto::FromBase64(text);
    // Decoded bytes can be anything, so they go through UTF-32 and back to come out as well-formed
    // UTF-8.
    if (bytes) return ToUtf8(ToUtf32(*bytes));
    CDebug::LogErrorFormat("decode error : {0} - {1}", text, "it is not Base64");
    return {};
}
