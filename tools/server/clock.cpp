/*
 * Gives the server one time per request. Tick takes a held time if there is one, or else the
 * system clock plus an offset, and Now repeats that value until the next Tick. Period starts are
 * worked out from it, so they cannot shift in between.
 */
#include "server/clock.h"

#include "player/player.h"

#include <ctime>
#include <fstream>
#include <string>

namespace {

DateTime s_RequestTime;
std::optional<DateTime> s_HeldTime;
TimeSpan s_Offset;

}  // namespace

DateTime ServerClock::Now() { return s_RequestTime; }

std::optional<WSMaintenanceData>& ServerClock::Maintenance() {
    static std::optional<WSMaintenanceData> announced;
    return announced;
}

std::string ServerClock::NowText() { return Now().ToString(); }

DateTime ServerClock::StartOf(Period period) {
    const DateTime today = Now().Date();
    if (period == Period::Day) return today;
    // Counts back to Monday if Sunday is 0: Sunday gives (0 + 6) % 7 = 6 days, Wednesday gives 2.
    if (period == Period::Week) return today.AddDays(-((int(today.DayOfWeek()) + 6) % 7));
    if (period == Period::Month) return today.AddDays(1 - today.Day());
    return DateTime::Min();
}

WSResetInfo ServerClock::ResetInfo() {
    return {StartOf(Period::Day).ToString(), StartOf(Period::Week).ToString(), StartOf(Period::Month).ToString()};
}

void ServerClock::Tick() {
    s_RequestTime = s_HeldTime.value_or(DateTime::FromUnixSeconds(std::time(nullptr)) + s_Offset);
    CPlayer::SetServerTime(s_RequestTime);
}

void ServerClock::Hold(DateTime time) {
    s_HeldTime = time;
    Tick();
}

void ServerClock::RunFrom(DateTime start, DateTime since) {
    // A held time would win over the offset in Tick.
    s_HeldTime.reset();
    s_Offset = start - since;
    Tick();
}

// The file keeps the moment of the first run, so a restarted server carries on through the season
// instead of beginning it again.
void ServerClock::RunInSampleSeason(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "clock.txt";
    std::optional<DateTime> since;
    if (std::ifstream in{file}; in) {
        std::string text;
        std::getline(in, text);
        since = DateTime::Parse(text);
    }
    if (!since) {
        since = DateTime::FromUnixSeconds(std::time(nullptr));
        std::ofstream(file) << since->ToString() << '\n';
    }
    RunFrom(SampleStart(), *since);
}
