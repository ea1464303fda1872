/*
 * Turns dates and spans into text and back. A pattern is first cut into pieces; `ToString` appends
 * a field for each piece, and `ParseExact` walks the same pieces with a `DateReader`, so a change
 * to the splitting affects writing and reading alike. The two `Parse` methods use that reader with
 * a fixed grammar instead. The reader notes its first failure and carries on with values in range,
 * so callers check nothing until `Finish` or `FinishDate`. The date parsers gather clock time and
 * zone offset in one span and add it to the date last.
 */
#include "base/date_time.h"
#include "base/strings.h"

#include <fmt/core.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

/// A run of one field letter, or literal text when `letter` is 0.
struct DatePatternPiece {
    char letter = 0;
    std::string text;
};

std::vector<DatePatternPiece> SplitDatePattern(std::string_view pattern, std::string_view fieldLetters) {
    std::vector<DatePatternPiece> pieces;
    while (!pattern.empty()) {
        const char first = pattern[0];
        size_t length = 1;
        if (first == '\'' || first == '"') {
            // Without a closing quote the literal runs to the end of the pattern. `length` may
            // then pass the end, which the `min` before `remove_prefix` allows for.
            length = std::min(pattern.find(first, 1), pattern.size()) + 1;
            pieces.push_back({0, std::string(pattern.substr(1, length - 2))});
        } else if (first == '\\') {
            length = 2;
            pieces.push_back({0, std::string(pattern.substr(1, 1))});
        } else if (fieldLetters.find(first) != fieldLetters.npos) {
            // This is `npos` when the run reaches the end of the pattern; `substr` and the `min`
            // below both cut it to size.
            length = pattern.find_first_not_of(first);
            // A "%" matches no branch and is dropped without a piece. It lets a single field
            // escape the standard letters: "d" is a whole date, but "%d" is the day alone.
            pieces.push_back({first, std::string(pattern.substr(0, length))});
        } else if (first != '%') {
            pieces.push_back({0, std::string(1, first)});
        }
        pattern.remove_prefix(std::min(length, pattern.size()));
    }
    return pieces;
}

std::vector<DatePatternPiece> DateTimePieces(std::string_view pattern) {
    static constexpr std::pair<std::string_view, std::string_view> Standard[] = {
        {"", "yyyy-MM-dd HH:mm:ss"},
        {"d", "MM/dd/yyyy"},
        {"g", "MM/dd/yyyy HH:mm"},
        {"G", "MM/dd/yyyy HH:mm:ss"},
        {"o", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
        {"r", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
        {"s", "yyyy-MM-ddTHH:mm:ss"},
        {"t", "HH:mm"},
        {"T", "HH:mm:ss"},
        {"u", "yyyy-MM-dd HH:mm:ssZ"}};
    // Only a pattern that is one of these names in full is replaced, so the "d" inside "d/M" stays
    // a day field. The empty name supplies the default.
    for (const auto& [name, full] : Standard) {
        if (pattern == name) return SplitDatePattern(full, "yMdHhmsfFtK");
    }
    return SplitDatePattern(pattern, "yMdHhmsfFtK");
}

// The sign is dropped because every component of a negative span is negative; the span's
// `ToString` writes a single "-" itself. `width` is a minimum, so longer values are not cut.
std::string PaddedField(int value, size_t width) { return fmt::format("{:0{}}", std::abs(value), width); }

/// The fields that dates and spans share.
std::string ClockField(TimeSpan span, const DatePatternPiece& piece) {
    const size_t width = piece.text.size();
    // The fraction is padded to all 7 digits before it is cut, so it is truncated, not rounded:
    // 1.05 s leaves 500,000 ticks, which pads to "0500000", and "ff" gives "05".
    const auto fraction = [&] { return PaddedField(int(span.Ticks() % TimeSpan::TicksPerSecond), 7).substr(0, width); };
    switch (piece.letter) {
        case 'd': return PaddedField(span.Days(), width);
        case 'h':
        case 'H': return PaddedField(span.Hours(), width);
        case 'm': return PaddedField(span.Minutes(), width);
        case 's': return PaddedField(span.Seconds(), width);
        case 'f': return fraction();
        case 'F': return std::string(TrimEnd(fraction(), "0"));
        default: return piece.text;
    }
}

std::string DateField(DateTime time, const DatePatternPiece& piece) {
    static constexpr std::string_view Months[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    static constexpr std::string_view Days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
    const size_t width = piece.text.size();
    // Three letters give the short name, and more give the full one.
    const auto name = [width](std::string_view full) { return std::string(width == 3 ? full.substr(0, 3) : full); };
    switch (piece.letter) {
        case 'y': return PaddedField(width <= 2 ? time.Year() % 100 : time.Year(), width);
        case 'M': return width > 2 ? name(Months[time.Month() - 1]) : PaddedField(time.Month(), width);
        case 'd': return width > 2 ? name(Days[int(time.DayOfWeek())]) : PaddedField(time.Day(), width);
        // Maps 0 to 12 and 13 to 1: (0 + 11) % 12 + 1 is 12, and (13 + 11) % 12 + 1 is 1.
        case 'h': return PaddedField((time.Hour() + 11) % 12 + 1, width);
        case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, width);
        case 'K': return "Z";
        default: return ClockField(time.TimeOfDay(), piece);
    }
}

/// Reads from left to right. The first failure is kept, and what is read after it does not matter.
class DateReader {
public:
    explicit DateReader(std::string_view text) : m_Text(text) {}

    bool AtEnd() const { return m_Offset == m_Text.size(); }
    bool AtDigit() const { return !AtEnd() && IsAsciiDigit(m_Text[m_Offset]); }

    bool Skip(std::string_view anyOf) {
        if (AtEnd() || anyOf.find(m_Text[m_Offset]) == anyOf.npos) return false;
        ++m_Offset;
        return true;
    }

    void SkipAll(std::string_view anyOf) {
        while (Skip(anyOf)) {
        }
    }

    // Accepts any one of the characters, but the error names only the first, so callers put the
    // usual one in front.
    void Expect(std::string_view anyOf) {
        if (!Skip(anyOf)) Fail(fmt::format("\"{}\"", anyOf[0]), m_Offset);
    }

    // Reads at most `maxDigits` digits and leaves further ones for the next step. On failure it
    // returns `low`, so that later code, such as `DaysInMonth`, still gets a value in range.
    int Number(std::string_view what, size_t minDigits, size_t maxDigits, int low, int high) {
        const size_t start = m_Offset;
        int value = 0;
        while (AtDigit() && m_Offset - start < maxDigits) value = value * 10 + (m_Text[m_Offset++] - '0');
        if (m_Offset - start >= minDigits && value >= low && value <= high) return value;
        Fail(what, start);
        return low;
    }

    TimeSpan Fraction(size_t minDigits, size_t maxDigits) {
        const size_t start = m_Offset;
        int64_t ticks = Number("a fraction", minDigits, std::min<size_t>(maxDigits, 7), 0, 9'999'999);
        // Scales what was read to 7 digits, which are ticks: "5" is multiplied by ten six times
        // and becomes 5,000,000 ticks, or half a second.
        for (size_t digits = m_Offset - start; digits < 7; ++digits) ticks *= 10;
        return TimeSpan::FromTicks(ticks);
    }

    TimeSpan Clock() {
        const int hour = Number("an hour", 1, 2, 0, 23);
        Expect(":");
        const int minute = Number("a minute", 1, 2, 0, 59);
        if (!Skip(":")) return {hour, minute, 0};
        const TimeSpan whole(hour, minute, Number("a second", 1, 2, 0, 59));
        if (!Skip(".")) return whole;
        const TimeSpan fraction = Fraction(1, 7);
        // Digits past the seventh are finer than a tick and are dropped without rounding.
        SkipAll("0123456789");
        return whole + fraction;
    }

    // Takes "+05:30", "+0530" and "+05". A "Z" or nothing at all means no offset. The sign is that
    // of the text, so callers subtract the result to reach UTC.
    TimeSpan ZoneOffset() {
        const bool behind = Skip("-");
        if (!behind && !Skip("+")) {
            Skip("Zz");
            return {};
        }
        const int hours = Number("an offset", 1, 2, 0, 14);
        // The hours are read in a statement of their own, because the order in which function
        // arguments are evaluated is not something to rely on with a reader that moves.
        const TimeSpan offset(hours, Skip(":") || AtDigit() ? Number("an offset", 2, 2, 0, 59) : 0, 0);
        return behind ? -offset : offset;
    }

    int Day(size_t minDigits) {
        // Whether the month has this day is known only once year and month are read, and a pattern
        // may put those later. The offset is kept so that the late error still points at the day.
        m_DayOffset = m_Offset;
        return Number("a day", minDigits, 2, 1, 31);
    }

    bool Finish() {
        if (!AtEnd()) Fail("the end", m_Offset);
        return m_Error.empty();
    }

    std::optional<DateTime> FinishDate(int year, int month, int day, TimeSpan time, std::string* error) {
        if (day > DateTime::DaysInMonth(year, month)) Fail("a day of that month", m_DayOffset);
        // `time` may be negative or exceed a day once the offset is taken off.
        // "2024-03-01T01:00+02:00" gives -1 hour, and the sum is 23:00 on 29 February.
        if (Finish()) return DateTime(year, month, day) + time;
        if (error) *error = m_Error;
        return std::nullopt;
    }

private:
    void Fail(std::string_view what, size_t offset) {
        if (m_Error.empty()) m_Error = fmt::format("expected {} at column {}", what, offset + 1);
    }

    std::string_view m_Text;
    size_t m_Offset = 0;
    size_t m_DayOffset = 0;
    std::string m_Error;
};

}  // namespace

std::string TimeSpan::ToString(std::string_view pattern) const {
    std::string text;
    if (pattern.empty() || pattern == "c") {
        if (m_Ticks < 0) text += '-';
        // These inner calls pass a pattern that is neither empty nor "c", so they go straight to
        // the loop below and write no sign. Minus 26 hours becomes "-", "1." and "02:00:00".
        if (Days() != 0) text += ToString("d.");
        return text + ToString(m_Ticks % TicksPerSecond != 0 ? "hh:mm:ss.fffffff" : "hh:mm:ss");
    }
    for (const auto& piece : SplitDatePattern(pattern, "dhHmsfF")) text += ClockField(*this, piece);
    return text;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    DateReader reader(Trim(text));
    const bool negative = reader.Skip("-");
    const size_t colon = text.find(':');
    const bool hasClock = colon != text.npos;
    TimeSpan span;
    // A point before the first colon ends a day count, as in "1.02:03"; in "02:03:04.5" it begins
    // the fraction. Without a colon the text is days only, and "1.5" fails in `Finish` at its
    // point.
    if (!hasClock || text.find('.') < colon) {
        span = FromDays(reader.Number("days", 1, 8, 0, Max().Days()));
        if (hasClock) reader.Expect(".");
    }
    if (hasClock) span += reader.Clock();
    if (!reader.Finish()) return std::nullopt;
    // The parts were read as magnitudes, so the sign goes on the whole sum: "-1.02:00" is minus 26
    // hours.
    return negative ? -span : span;
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    for (const auto& piece : DateTimePieces(pattern)) {
        const std::string field = DateField(*this, piece);
        // An "F" field is empty when its digits are all zero. The point before it then goes too,
        // so "ss.FFF" writes "05" and not "05." on a whole second.
        if (piece.letter == 'F' && field.empty() && text.ends_with('.')) text.pop_back();
        text += field;
    }
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string* error) {
    // The text is not trimmed first, so that error columns count from the start of what the caller
    // passed.
    DateReader reader(text);
    reader.SkipAll(AsciiBlanks);
    // A first run of more than two digits must be a year: the run ends at 4 in "2024-03-01" and at
    // 2 in "03/01/2024". Text of digits alone, or none, gives `npos` and is also read as year
    // first.
    const bool yearFirst = TrimStart(text).find_first_not_of("0123456789") > 2;
    int year = 1;
    if (yearFirst) {
        year = reader.Number("a year", 4, 4, 1, 9999);
        reader.Expect("-/.");
    }
    const int month = reader.Number("a month", 1, 2, 1, 12);
    reader.Expect("-/.");
    const int day = reader.Day(1);
    if (!yearFirst) {
        reader.Expect("/-.");
        year = reader.Number("a year", 4, 4, 1, 9999);
    }

    reader.SkipAll(AsciiBlanks);
    TimeSpan time = reader.Skip("T") || reader.AtDigit() ? reader.Clock() : TimeSpan::Zero();
    reader.SkipAll(AsciiBlanks);
    time -= reader.ZoneOffset();
    reader.SkipAll(AsciiBlanks);
    return reader.FinishDate(year, month, day, time, error);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern, std::string* error) {
    DateReader reader(text);
    // A field that the pattern lacks keeps these values, so "HH:mm" alone gives a time on the
    // first day of year 1.
    int year = 1;
    int month = 1;
    int day = 1;
    TimeSpan time;
    for (const auto& piece : DateTimePieces(pattern)) {
        const size_t width = piece.text.size();
        switch (piece.letter) {
            case 'y':
                // One or two letters read a year from 2000 to 2099, and more need exactly four
                // digits.
                year = width <= 2 ? 2000 + reader.Number("a year", width, 2, 0, 99)
                                  : reader.Number("a year", 4, 4, 1, 9999);
                break;
            // Three letters or more stand for a name. They ask for at least three digits where two
            // are the limit, so they always fail; days behave the same.
            case 'M': month = reader.Number("a month", width, 2, 1, 12); break;
            case 'd': day = reader.Day(width); break;
            case 'H': time += TimeSpan::FromHours(reader.Number("an hour", width, 2, 0, 23)); break;
            // The remainder turns 12 into 0, the hour that follows midnight.
            case 'h': time += TimeSpan::FromHours(reader.Number("an hour", width, 2, 0, 12) % 12); break;
            case 'm': time += TimeSpan::FromMinutes(reader.Number("a minute", width, 2, 0, 59)); break;
            case 's': time += TimeSpan::FromSeconds(reader.Number("a second", width, 2, 0, 59)); break;
            case 'f': time += reader.Fraction(width, width); break;
            case 'F': time += reader.Fraction(0, width); break;
            case 'K': time -= reader.ZoneOffset(); break;
            default:
                // `Expect` takes a set of alternatives, so literals go in one character at a time.
                // The whole text at once would match any single character of it.
                for (const char& literal : piece.text) reader.Expect({&literal, 1});
        }
    }
    return reader.FinishDate(year, month, day, time, error);
}
