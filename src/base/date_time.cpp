/*
 * Implements the calendar, time zone and Unix time parts of DateTime and the arithmetic of
 * TimeSpan. Both rest on a count of ticks; std::chrono supplies the calendar, and days since the
 * Unix epoch link the two. Spans that overflow stop at Min or Max instead of wrapping, whereas a
 * date that does not exist throws.
 */
#include "base/date_time.h"

#include "base/numeric.h"

#include <fmt/core.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace {

// Cutting to midnight first leaves a whole number of days, so times before 1970 land on the right
// date: 1969-12-31 18:00 counts as day -1, not 0.
std::chrono::year_month_day CalendarDateOf(DateTime time) {
    return std::chrono::sys_days(std::chrono::days((time.Date() - DateTime::UnixEpoch()).Days()));
}

// Expects UTC. The offset is positive east of Greenwich and includes summer time; if the system
// cannot convert the time, it is zero.
TimeSpan ZoneOffsetAt(DateTime utc) {
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    return localtime_r(&seconds, &local) ? TimeSpan::FromSeconds(double(local.tm_gmtoff)) : TimeSpan::Zero();
}

/// The whole units are converted apart from the fraction, so that they stay exact in a long span.
TimeSpan SpanOfUnits(double count, int64_t ticksPerUnit) {
    // Truncation goes towards zero, so both parts share a sign: -1.5 splits into -1 and -0.5.
    const int64_t whole = TruncateToInt64(count);
    int64_t ticks = 0;
    if (__builtin_mul_overflow(whole, ticksPerUnit, &ticks)) return count < 0 ? TimeSpan::Min() : TimeSpan::Max();
    return TimeSpan::FromTicks(ticks) +
           TimeSpan::FromTicks(RoundToInt64((count - double(whole)) * double(ticksPerUnit)));
}

}  // namespace

// Parts may exceed their usual range or be negative, as they are simply added: 25 hours make a day
// and an hour.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(FromDays(days) + FromHours(hours) + FromMinutes(minutes) + FromSeconds(seconds) +
               FromMilliseconds(milliseconds)) {}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return SpanOfUnits(milliseconds, TicksPerMillisecond); }

TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanOfUnits(seconds, TicksPerSecond); }

TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanOfUnits(minutes, TicksPerMinute); }

TimeSpan TimeSpan::FromHours(double hours) { return SpanOfUnits(hours, TicksPerHour); }

TimeSpan TimeSpan::FromDays(double days) { return SpanOfUnits(days, TicksPerDay); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    // A sum overflows only if both signs agree, so the sign of one operand tells the direction.
    if (__builtin_add_overflow(m_Ticks, other.m_Ticks, &sum)) return other.m_Ticks < 0 ? Min() : Max();
    return FromTicks(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t difference = 0;
    // A difference overflows only if the signs differ; taking away a negative span therefore
    // passes the upper end.
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &difference)) return other.m_Ticks < 0 ? Max() : Min();
    return FromTicks(difference);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The month is tested before DaysInMonth is called, which would otherwise throw its own
    // message.
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, DaysInMonth(year, month)) ||
        !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59) || !within(millisecond, 0, 999)) {
        throw std::out_of_range(fmt::format("there is no {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", year, month, day,
                                            hour, minute, second, millisecond));
    }
    // Days from 1970, negative before it. UnixEpoch() must not be built through this constructor,
    // which calls it.
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    *this = UnixEpoch() + TimeSpan(int(date.time_since_epoch().count()), hour, minute, second, millisecond);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) { return UnixEpoch().AddSeconds(double(seconds)); }

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return UnixEpoch().AddMilliseconds(double(milliseconds));
}

bool DateTime::IsLeapYear(int year) { return std::chrono::year(year).is_leap(); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range(fmt::format("there is no month {}", month));
    return int(unsigned((std::chrono::year(year) / month / std::chrono::last).day()));
}

int DateTime::Year() const { return int(CalendarDateOf(*this).year()); }

int DateTime::Month() const { return int(unsigned(CalendarDateOf(*this).month())); }

int DateTime::Day() const { return int(unsigned(CalendarDateOf(*this).day())); }

// January 1 is day 1, so February 1 is 31 + 1 = 32.
int DateTime::DayOfYear() const { return (*this - DateTime(Year(), 1, 1)).Days() + 1; }

// Each count is cut to whole seconds before subtracting, so half a second before 1970 gives -1,
// not 0. ToUnixMilliseconds relies on this: -1000 + 500 = -500.
int64_t DateTime::ToUnixSeconds() const {
    return m_Ticks / TimeSpan::TicksPerSecond - UnixEpoch().m_Ticks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixMilliseconds() const { return ToUnixSeconds() * 1000 + Millisecond(); }

// Summer time moves clocks ahead, so the smaller of the January and July offsets is the standard
// one in either hemisphere.
TimeSpan DateTime::BaseZoneOffset() const {
    return std::min(ZoneOffsetAt(DateTime(Year(), 1, 1)), ZoneOffsetAt(DateTime(Year(), 7, 1)));
}

// Min and Max stay as they are in both directions, since an offset could push them out of range.
DateTime DateTime::ToLocalTime() const {
    return *this == Min() || *this == Max() ? *this : *this + ZoneOffsetAt(*this);
}

DateTime DateTime::ToUniversalTime() const {
    if (*this == Min() || *this == Max()) return *this;
    // The first guess may lie on the other side of a change to or from summer time.
    return *this - ZoneOffsetAt(*this - ZoneOffsetAt(*this));
}

DateTime DateTime::AddMonths(int count) const {
    // Counts months from zero: November 2023 plus 3 is 24289, which is 2024 with remainder 1,
    // February. The 64-bit sum cannot overflow for any count.
    const int64_t months = int64_t(Year()) * 12 + Month() - 1 + count;
    if (months < 12) return Min();
    if (months >= 10'000 * 12) return Max();
    const int year = int(months / 12);
    const int month = int(months % 12) + 1;
    // The day is cut to the length of the new month, so January 31 plus one month is the last of
    // February.
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

// Ten thousand years already pass either end, and the clamp keeps the product within int.
DateTime DateTime::AddYears(int count) const { return AddMonths(Clamp(count, -10'000, 10'000) * 12); }
