#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

/// A length of time in ticks of 100 ns. Arithmetic stops at `Min()` and `Max()` and never overflows.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan Min() { return FromTicks(std::numeric_limits<int64_t>::min()); }
    static constexpr TimeSpan Max() { return FromTicks(std::numeric_limits<int64_t>::max()); }

    static constexpr TimeSpan FromTicks(int64_t ticks) {
        TimeSpan span;
        span.m_Ticks = ticks;
        return span;
    }

    /// These round to the nearest tick.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]" or a whole number of days.
    static std::optional<TimeSpan> Parse(std::string_view text);

    constexpr int64_t Ticks() const { return m_Ticks; }

    /// The components, each with the sign of the span.
    constexpr int Days() const { return int(m_Ticks / TicksPerDay); }
    constexpr int Hours() const { return int(m_Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(m_Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(m_Ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(m_Ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return double(m_Ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return double(m_Ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return double(m_Ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return double(m_Ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return double(m_Ticks) / TicksPerMillisecond; }

    TimeSpan Abs() const { return m_Ticks < 0 ? -*this : *this; }

    /// Without a pattern, "[-][d.]hh:mm:ss[.fffffff]". A pattern has d, h, m, s and f, shows no sign, and takes
    /// other characters as they are or escaped with a backslash.
    std::string ToString(std::string_view pattern = {}) const;

    TimeSpan operator-() const { return Zero() - *this; }
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_Ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time from year 1 to 9999, in ticks of 100 ns. It carries no zone: it is UTC unless its name says local.
/// The default is `Min()`, and arithmetic stops at `Min()` and `Max()`. The present comes from the engine's clocks.
class DateTime {
public:
    constexpr DateTime() = default;
    /// Throws `std::out_of_range` when there is no such date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime Min() { return {}; }
    static constexpr DateTime Max() { return FromTicks(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return FromTicks(719'162 * TimeSpan::TicksPerDay); }

    static constexpr DateTime FromTicks(int64_t ticks) {
        DateTime time;
        time.m_Ticks = ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks;
        return time;
    }

    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    /// Reads a year-first date (with "-", "/" or ".") or "MM/dd/yyyy", then optionally "T" or a blank, a time, and "Z"
    /// or an offset, which is taken off to give UTC. On failure `error` says what was expected at which column.
    static std::optional<DateTime> Parse(std::string_view text, std::string* error = nullptr);
    /// Reads exactly what `ToString` writes for a pattern of numeric fields.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              std::string* error = nullptr);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return m_Ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    constexpr ::DayOfWeek DayOfWeek() const { return ::DayOfWeek((m_Ticks / TimeSpan::TicksPerDay + 1) % 7); }
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(m_Ticks % TimeSpan::TicksPerDay); }
    /// The midnight that began this day.
    constexpr DateTime Date() const { return FromTicks(m_Ticks - TimeOfDay().Ticks()); }

    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    /// Between UTC and the device's zone. `Min()` and `Max()` stay as they are.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    /// The device zone's offset from UTC in this year without its summer time: the smaller of midwinter's and
    /// midsummer's, whichever half of the world the zone is in.
    TimeSpan BaseZoneOffset() const;

    DateTime AddTicks(int64_t ticks) const { return *this + TimeSpan::FromTicks(ticks); }
    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const;

    /// A pattern has y, M, d, H, h, m, s, f, F, t and K, with literals quoted or escaped with a backslash; or it is one
    /// of the standard letters d, g, G, o, r, s, t, T and u. Without one, "yyyy-MM-dd HH:mm:ss".
    std::string ToString(std::string_view pattern = {}) const;

    DateTime operator+(TimeSpan span) const { return FromTicks((TimeSpan::FromTicks(m_Ticks) + span).Ticks()); }
    DateTime operator-(TimeSpan span) const { return FromTicks((TimeSpan::FromTicks(m_Ticks) - span).Ticks()); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(m_Ticks - other.m_Ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    auto operator<=>(const DateTime&) const = default;

private:
    static constexpr int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;

    int64_t m_Ticks = 0;
};
