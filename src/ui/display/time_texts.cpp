/*
 * Turns durations, end times and weekdays into the short texts that the UI shows, most of them in
 * the current language. The overloads that take an end time first turn it into a span with
 * CExtension::RemainTime, and the two reset texts work out their span from the player's stored
 * reset times and the server's clock. All of these then go through GetRemainTimeText(TimeSpan),
 * which picks the units. Nothing here keeps state between calls.
 */
#include "ui/display/time_texts.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/clock.h"
#include "foundation/system_string.h"
#include "foundation/time_helpers.h"
#include "player/player.h"

#include <array>
#include <vector>

// Hours are the largest unit and do not roll over into days: 59 gives "00 : 59", 3600 gives "01 :
// 00 : 00" and 90000 gives "25 : 00 : 00".
std::string CUtilUI::GetTimeTextFromSecond(int seconds) {
    if (seconds < 60) return Format("00 : {0:00}", seconds);
    if (seconds < 3600) return Format("{0:00} : {1:00}", seconds / 60, seconds % 60);
    return Format("{0:00} : {1:00} : {2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

namespace {

std::string JoinUnits(TextHash larger, int largerValue, TextHash smaller, int smallerValue) {
    return GetML(larger, largerValue) + " " + GetML(smaller, smallerValue);
}

}  // namespace

// The limit itself still counts as finite: exactly 10000 days is not endless.
bool CUtilUI::IsEndless(TimeSpan remaining) { return remaining.TotalDays() > 10000; }

bool CUtilUI::IsEndless(DateTime end) { return IsEndless(CExtension::RemainTime(end)); }

std::string CUtilUI::GetRemainTimeText(TimeSpan remaining) {
    using namespace CSystemString;
    // This has to come first, because an endless span also passes the test for days below.
    if (IsEndless(remaining)) return GetML("SYS_UNLIMITED");
    // At exactly a day (or an hour) the next unit down would read its component alone: 0 hours 0 minutes.
    if (remaining.TotalDays() >= 1) return JoinUnits(SYS_TIME_DAY, remaining.Days(), SYS_HOUR, remaining.Hours());
    if (remaining.TotalHours() >= 1) return JoinUnits(SYS_HOUR, remaining.Hours(), SYS_MINUTE, remaining.Minutes());
    if (remaining.TotalMinutes() >= 1) {
        return JoinUnits(SYS_MINUTE, remaining.Minutes(), SYS_SECOND, remaining.Seconds());
    }
    // Everything under a minute ends here, zero included, and shows its seconds alone.
    return GetML(SYS_SECOND, remaining.Seconds());
}

std::string CUtilUI::GetRemainTimeText(DateTime end) { return GetRemainTimeText(CExtension::RemainTime(end)); }

std::string CUtilUI::GetRemainTimeText2(TimeSpan remaining) {
    // The unlimited text is returned bare; further down it would be set into the sentence as if it
    // were a time.
    if (remaining.TotalDays() >= 10000) return GetML("SYS_UNLIMITED");
    return GetML(CSystemString::SYS_GUILD_RAID_TIME_INFO, GetRemainTimeText(remaining));
}

std::string CUtilUI::GetResetDailyRemainTimeText() {
    // The next reset is one day after the stored one, and what is left is measured against server
    // time.
    return GetRemainTimeText(CPlayer::m_ResetTimeDaily + TimeSpan::FromDays(1) - CPlayer::ServerTime_RealTime());
}

std::string CUtilUI::GetResetWeeklyRemainTimeText() {
    return GetRemainTimeText(CPlayer::m_ResetTimeWeekly + TimeSpan::FromDays(7) - CPlayer::ServerTime_RealTime());
}

std::string CUtilUI::GetLastConnectTimeText(TimeSpan sinceLogin) {
    using namespace CSystemString;
    // The limits run from the longest down and the first match wins. So 8 days and 3 hours gives
    // the days alone, while 2 days and 3 hours gives both numbers.
    if (sinceLogin.TotalDays() > 365) return GetML(SYS_ACCOUNT_LOGIN_TIME_OVER_YEAR);
    if (sinceLogin.TotalDays() > 7) return GetML(SYS_ACCOUNT_LOGIN_TIME_OVER_MONTH, sinceLogin.Days());
    if (sinceLogin.TotalDays() > 1) {
        return GetML(SYS_ACCOUNT_LOGIN_TIME_OVER_DAY, sinceLogin.Days(), sinceLogin.Hours());
    }
    if (sinceLogin.TotalHours() > 1) {
        return GetML(SYS_ACCOUNT_LOGIN_TIME_OVER_HOUR, sinceLogin.Hours(), sinceLogin.Minutes());
    }
    if (sinceLogin.TotalMinutes() > 1) return GetML(SYS_ACCOUNT_LOGIN_TIME_OVER_MINUTE, sinceLogin.Minutes());
    return GetML(SYS_ACCOUNT_LOGIN_TIME_NOW);
}

DateTime CUtilUI::GetCurrentTime() { return Time::UtcNow().ToLocalTime(); }

bool CUtilUI::IsTimeElapsed(double start, float seconds) { return Time::RealNow() - start > double(seconds); }

DAY_OF_WEEK CUtilUI::GetDayOfWeek(DayOfWeek day) { return ToDayOfWeek(day); }

std::string CUtilUI::GetWeekList(std::span<const DAY_OF_WEEK> days) {
    static constexpr std::array<std::string_view, 7> keys{"SYS_SUNDAY",   "SYS_MONDAY", "SYS_TUESDAY", "SYS_WEDNESDAY",
                                                          "SYS_THURSDAY", "SYS_FRIDAY", "SYS_SATURDAY"};

    std::vector<std::string> names;
    for (const DAY_OF_WEEK day : days) {
        // The subtraction is unsigned, so a day before Sunday wraps to a huge index and the one
        // bounds check below covers both ends. A day outside the week yields an empty name but
        // keeps its place in the list. The keys must stay in the order of the enum, starting at
        // Sunday.
        const size_t index = size_t(day) - size_t(DAY_OF_WEEK::DOW_SUN);
        names.push_back(index < keys.size() ? GetML(keys[index]) : "");
    }
    return Join(names, GetML("SYS_PERIOD"));
}
