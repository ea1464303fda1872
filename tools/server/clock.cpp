#include "server/clock.h"

#include "player/player.h"

#include <ctime>

namespace {

DateTime s_RequestTime;
std::optional<DateTime> s_HeldTime;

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
    if (period == Period::Week) return today.AddDays(-((int(today.DayOfWeek()) + 6) % 7));
    if (period == Period::Month) return today.AddDays(1 - today.Day());
    return DateTime::Min();
}

WSResetInfo ServerClock::ResetInfo() {
    return {StartOf(Period::Day).ToString(), StartOf(Period::Week).ToString(), StartOf(Period::Month).ToString()};
}

void ServerClock::Tick() {
    s_RequestTime = s_HeldTime.value_or(DateTime::FromUnixSeconds(std::time(nullptr)));
    CPlayer::SetServerTime(s_RequestTime);
}

void ServerClock::Hold(DateTime time) {
    s_HeldTime = time;
    Tick();
}
