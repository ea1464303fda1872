/*
 * Fills placeholders such as "{0,8:N2}" in a format text. `FormatList` finds each one,
 * `FillPlaceholder` splits it into index, width and specifier, and `FormatArg::Text` writes the
 * argument. Numbers other than hexadecimal ones become a `DecimalNumber`, and rounding and layout
 * work on its digits instead of on binary fractions. A placeholder that cannot be filled makes the
 * whole call return the format unchanged.
 */
#include "base/format.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "base/unicode.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>

namespace {

/// A number as decimal digits, so that rounding sees what a reader would: 0.15 is a half, whatever its bits are.
struct DecimalNumber {
    bool negative = false;
    /// Without leading zeros.
    std::string digits;
    /// How many digits stand before the point; may lie outside `digits` on either side.
    int point = 0;

    // Zeros surround the stored digits. 1200 may be held as "12" with `point` 4, and 0.05 as "5"
    // with `point` -1, and both read back correctly.
    char DigitAt(int index) const { return index >= 0 && index < int(digits.size()) ? digits[index] : '0'; }

    /// Keeps that many digits, rounding half away from zero.
    void Round(int count) {
        const bool up = DigitAt(count) >= '5';
        digits.resize(Clamp(count, 0, int(digits.size())));
        // Rounding up turns trailing nines into zeros, and zeros are not stored, so both cases
        // just cut. 1.296 to two decimals goes from "129" to "12" and then "13", shown as 1.30.
        digits.resize(TrimEnd(digits, up ? "9" : "0").size());
        // Nothing but nines was kept, or no digit at all, so the carry makes a new first digit:
        // 9.96 to one decimal becomes "1" with `point` 2, which is 10.0.
        if (up && digits.empty()) {
            digits = "1";
            ++point;
        } else if (up) {
            ++digits.back();
        }
        // A value rounded to nothing loses its sign too, so "-0" is not written.
        if (digits.empty()) *this = {};
    }

    std::string Sign() const { return negative ? "-" : ""; }

    std::string Whole(int minDigits, bool grouped) const {
        std::string text;
        for (int place = std::max(point, minDigits); place > 0; --place) {
            text += DigitAt(point - place);
            // `place` counts down to 1 at the units, so commas follow places 4, 7 and so on:
            // 1234567 gives "1,234,567".
            if (grouped && place > 1 && place % 3 == 1) text += ',';
        }
        return text;
    }

    /// With its point, or empty.
    std::string Fraction(int minDigits) const {
        const int count = std::max(minDigits, int(digits.size()) - point);
        std::string text = count > 0 ? "." : "";
        for (int place = 0; place < count; ++place) text += DigitAt(point + place);
        return text;
    }
};

DecimalNumber DecimalOf(double value, int significantDigits) {
    // Zero has no digits, as the rule against leading zeros asks. This also drops the sign of a
    // negative zero.
    if (value == 0) return {};
    const auto parts = Split(fmt::format("{:.{}e}", std::abs(value), significantDigits - 1), 'e');
    // The exponent form has one digit before its point, hence the 1: 12.5 is "1.25e+01" and gives
    // "125" with `point` 2.
    return {value < 0, Replace(parts[0], ".", ""), ParseInt(parts[1]).value() + 1};
}

std::string FixedNumberText(DecimalNumber number, int decimals, bool grouped) {
    number.Round(number.point + decimals);
    return number.Sign() + number.Whole(1, grouped) + number.Fraction(decimals);
}

std::string GeneralNumberText(DecimalNumber number, int precision) {
    number.Round(precision);
    // Taken after rounding, which can move the point. With 7 digits, 12345678 rounds to 1234568,
    // its exponent 7 reaches the precision, and the text is "1.234568E+07".
    const int exponent = number.point - 1;
    const bool scientific = exponent >= precision || exponent < -4;
    if (scientific) number.point = 1;
    return number.Sign() + number.Whole(1, false) + number.Fraction(0) +
           (scientific ? fmt::format("E{:+03}", exponent) : "");
}

/// A picture is one run of "0", "#", "," and ".", with any text before and after it.
std::string PictureNumberText(DecimalNumber number, std::string_view picture) {
    const size_t start = picture.find_first_of("0#.");
    if (start == picture.npos) return std::string(picture);
    const size_t end = std::min(picture.find_first_not_of("0#,.", start), picture.size());
    const std::string_view run = picture.substr(start, end - start);
    const std::string_view whole = run.substr(0, run.find('.'));
    const std::string_view fraction = run.substr(std::min(whole.size() + 1, run.size()));
    // Places are required from the first "0" on: "#,##0" needs one digit and "0,000" needs four.
    const int minWhole = int(Replace(TrimStart(whole, "#,"), ",", "").size());

    if (Contains(picture, "%")) number.point += 2;
    // Rounds to all the fraction places, while only those up to the last "0" are always shown:
    // "0.0#" writes 1.5 as "1.5" and 1.256 as "1.26".
    number.Round(number.point + int(fraction.size()));
    return fmt::format("{}{}{}{}{}", number.Sign(), picture.substr(0, start),
                       number.Whole(minWhole, Contains(whole, ",")),
                       number.Fraction(int(TrimEnd(fraction, "#").size())), picture.substr(end));
}

/// A letter with up to two digits. The letter is 0 for a picture.
struct NumberSpecifier {
    explicit NumberSpecifier(std::string_view text) : picture(text) {
        if (text.empty()) {
            letter = 'G';
        } else if (text.size() <= 3 && IsAsciiLetter(text[0]) && std::ranges::all_of(text.substr(1), IsAsciiDigit)) {
            letter = ToUpperAscii(text)[0];
            precision = ParseInt(text.substr(1));
        }
    }

    std::string_view picture;
    char letter = 0;
    std::optional<int> precision;
};

std::string NumberText(DecimalNumber number, const NumberSpecifier& specifier, int naturalDigits) {
    const int precision = specifier.precision.value_or(0);
    const int decimals = specifier.precision.value_or(2);
    switch (specifier.letter) {
        case 0: return PictureNumberText(number, specifier.picture);
        case 'D': number.Round(number.point); return number.Sign() + number.Whole(std::max(precision, 1), false);
        case 'F': return FixedNumberText(number, decimals, false);
        case 'N': return FixedNumberText(number, decimals, true);
        // Moving the point by two multiplies by 100 without arithmetic on the value: 0.125 becomes
        // "12.50 %".
        case 'P': number.point += 2; return FixedNumberText(number, decimals, true) + " %";
        default: return GeneralNumberText(number, precision > 0 ? precision : naturalDigits);
    }
}

std::string RealNumberText(double value, const NumberSpecifier& specifier, int naturalDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Digits beyond the natural count mostly show binary noise: a float of 0.1 has the digits
    // 0.100000001 but reads 0.1 at seven. Only "G" with a higher precision asks for more.
    const int digits = std::max(naturalDigits, specifier.letter == 'G' ? specifier.precision.value_or(0) : 0);
    return NumberText(DecimalOf(value, digits), specifier, naturalDigits);
}

/// Fills what stood between the braces, or gives nothing when that is malformed.
std::optional<std::string> FillPlaceholder(std::string_view placeholder, std::span<const FormatArg> args) {
    constexpr int MaxWidth = 1000;
    // Only the first colon separates, so a specifier like "HH:mm" keeps its own.
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    const size_t comma = head.find(',');
    const auto index = ParseUInt64(head.substr(0, comma));
    const auto width = comma == head.npos ? 0 : ParseInt(head.substr(comma + 1));
    if (!index || *index >= args.size() || !width || *width < -MaxWidth || *width > MaxWidth) return std::nullopt;

    const std::string text = args[*index].Text(placeholder.substr(std::min(head.size() + 1, placeholder.size())));
    if (*width == 0) return text;
    // The width counts UTF-16 units, not bytes. Text that is already wider is left whole, and a
    // negative width puts the blanks after it.
    const std::string padding(std::max(0, std::abs(*width) - int(Utf16Length(text))), ' ');
    return *width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArg::Text(std::string_view specifier) const {
    if (const auto* text = std::get_if<std::string>(&m_Value)) return *text;
    if (const auto* time = std::get_if<DateTime>(&m_Value)) return time->ToString(specifier);
    if (const auto* span = std::get_if<TimeSpan>(&m_Value)) return span->ToString(specifier);

    const NumberSpecifier parsed(specifier);
    if (const auto* value = std::get_if<float>(&m_Value)) return RealNumberText(*value, parsed, 7);
    if (const auto* value = std::get_if<double>(&m_Value)) return RealNumberText(*value, parsed, 15);

    const Integer& integer = std::get<Integer>(m_Value);
    if (!integer.name.empty() && parsed.letter == 'G') return integer.name;
    if (parsed.letter == 'X') {
        // Keeps only the bytes of the argument's own type, so -1 held in two bytes gives "ffff".
        // `bytes` must be from 1 to 8, or the shift is out of range.
        const uint64_t bits = integer.bits & (~uint64_t(0) >> (64 - 8 * integer.bytes));
        const std::string hex = fmt::format("{:0{}x}", bits, std::max(parsed.precision.value_or(1), 1));
        return specifier[0] == 'X' ? ToUpperAscii(hex) : hex;
    }
    const bool negative = integer.isSigned && int64_t(integer.bits) < 0;
    // Negating the unsigned bits gives the right magnitude even for the lowest `int64_t`, which
    // has no positive counterpart.
    const std::string digits = integer.bits == 0 ? "" : std::to_string(negative ? 0 - integer.bits : integer.bits);
    // The largest `uint64_t` has 20 digits, so the general form with no precision neither rounds
    // an integer nor gives it an exponent.
    return NumberText({negative, digits, int(digits.size())}, parsed, 20);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args, std::string* error) {
    std::string text;
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        if (c != '{' && c != '}') {
            text += c;
        } else if (at + 1 < format.size() && format[at + 1] == c) {
            // A doubled brace stands for one; the increment passes over its twin.
            text += format[at++];
        } else {
            // The first "}" closes the placeholder, so a specifier cannot contain one. A single
            // "}" outside a placeholder takes the failure path below.
            const size_t end = c == '{' ? format.find('}', at) : format.npos;
            const auto filled =
                end == format.npos ? std::nullopt : FillPlaceholder(format.substr(at + 1, end - at - 1), args);
            if (!filled) {
                if (error) *error = fmt::format("bad placeholder or missing argument at column {}", at + 1);
                return std::string(format);
            }
            text += *filled;
            at = end;
        }
    }
    return text;
}
