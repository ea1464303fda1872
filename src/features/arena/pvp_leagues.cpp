/*
 * Keeps the player's league state and produces the texts and countdowns for season, league and
 * match list. SetLeagueData rebuilds the state from the server's list, and GetLeagueState later
 * moves the phase on by the clock against the schedule. The text getters also return the time left
 * through a reference, and the Update routines use that to choose their next wait. When a
 * countdown has run out, a routine calls Initialize to load fresh data. The state is shared, so
 * asking for the league's reset time can also change CurrentLeagueState.
 */
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/preferences.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr auto NewLeagueKey = "NewPvpLeagueID";
// Serves as the length of the reward wait after a league ends, and as the limit below which
// countdowns are followed closely.
const TimeSpan OneHour = TimeSpan::FromHours(1);
const TimeSpan OneWeek = TimeSpan::FromDays(7);

DateTime Now() { return CPlayer::ServerTime_RealTime(); }

// A missing entry reads as 0. For WEEKLY_RESET_TIME that matches no weekday, so no calculation
// time is reported.
int ConfigValue(GAME_CONFIG id) {
    const auto config = GameConfigTables::Instance().GetGameConfig(id);
    return config ? config->Value : 0;
}

/// None before the league has begun.
std::optional<PVP_LEAGUE_STATE> PhaseAt(const CPVPLeagueScheduleTemplet& league, DateTime time) {
    using enum PVP_LEAGUE_STATE;
    // Each phase includes its start and excludes its end. For a league that ends at 10:00, 09:59
    // is playing, 10:00 is waiting for the reward, and 11:00 is shopping if ExchangeDateTime is
    // later than that. The order of the tests matters, as each one relies on those before it
    // having failed.
    if (time < league.StartDateTime) return std::nullopt;
    if (time < league.EndDateTime) return PLS_PLAYING;
    if (time < league.EndDateTime + OneHour) return PLS_WAITING_REWARD;
    if (time < league.ExchangeDateTime) return PLS_SHOPING;
    return PLS_BREAK_TIME;
}

/// The largest unit that is left: days with hours, hours, minutes or seconds; empty when nothing is left.
std::string CountdownValue(TimeSpan span, std::string_view dayHourGap) {
    // Days() and Hours() are the parts of the span, not totals: 26 hours show as 1 day and 2
    // hours, and 90 minutes as 1 hour. Less than a second, or a negative span, gives an empty
    // text.
    if (span.Days() >= 1)
        return GetML("SYS_TIME_DAY", span.Days()) + std::string(dayHourGap) + GetML("SYS_HOUR", span.Hours());
    if (span.Hours() >= 1) return GetML("SYS_HOUR", span.Hours());
    if (span.Minutes() >= 1) return GetML("SYS_MINUTE", span.Minutes());
    if (span.Seconds() >= 1) return GetML("SYS_SECOND", span.Seconds());
    return {};
}

std::string FormattedCountdown(std::string_view key, TimeSpan span, std::string_view dayHourGap = " ") {
    // An empty value stays empty, so that no caption appears without a time in it.
    const std::string value = CountdownValue(span, dayHourGap);
    return value.empty() ? std::string() : GetML(key, value);
}

bool ContainsRank(const CPVPLeagueRankTemplet& row, int rank) {
    // League ranks have their bounds the other way round, with Max as the smaller number. A row
    // with Max 1 and Min 10 contains rank 7, since 1 <= 7 <= 10.
    if (row.RankMethodType == RANK_METHOD_TYPE::RMT_LEAGUE_RNAK) return row.Max <= rank && rank <= row.Min;
    return row.Min <= rank && rank <= row.Max;
}

/// A wait of that many seconds; none is one frame.
detail::TimedWait WaitWholeSeconds(int seconds) { return seconds > 0 ? WaitRealSeconds(float(seconds)) : NextFrame(); }

}  // namespace

// League state

void CPVPManager::SetLeagueData(std::vector<WSPVPLeagueData> leagues) {
    using enum PVP_LEAGUE_STATE;
    // Everything is reset first, because the leagues below set only the fields that concern them
    // and old values would otherwise remain.
    CurrentLeagueState = PLS_BREAK_TIME;
    EnableRewardLeagueID = PrevLeagueID = LeagueID = LeaguePoint = LeagueRank = 0;
    const DateTime now = Now();

    // With no league records the current league still comes from the schedule, while points and
    // rank stay 0. The stored new-league mark is removed if it names this same league.
    if (leagues.empty()) {
        const auto current = PvpTables::Instance().GetCheckPVPLeagueScheduleTemplet(now);
        if (!current) return;
        LeagueID = current->ID;
        CurrentLeagueState = PhaseAt(*current, now).value_or(PLS_BREAK_TIME);
        if (Preferences().HasKey(NewLeagueKey) && Preferences().GetInt(NewLeagueKey) == LeagueID)
            Preferences().DeleteKey(NewLeagueKey);
        return;
    }

    // Ascending IDs make the newest league the last one applied, so its phase decides
    // CurrentLeagueState. If league 4 is in its break with an unclaimed reward and league 5 is
    // playing, the result is PrevLeagueID 4, EnableRewardLeagueID 4 and LeagueID 5, with the state
    // playing.
    std::ranges::stable_sort(leagues, {}, &WSPVPLeagueData::LeagueID);
    for (const WSPVPLeagueData& league : leagues) {
        const auto schedule =
            league.LeagueID != 0 ? PvpTables::Instance().GetPVPLeagueScheduleTemplet(league.LeagueID) : nullptr;
        // ID 0 and leagues that the schedule doesn't know are skipped without a log line.
        if (!schedule) continue;
        const auto phase = PhaseAt(*schedule, now);
        // A league that has not begun is not expected in the player's list; it is logged and
        // leaves the state unchanged.
        if (!phase) {
            CDebug::LogWarningFormat("나올수 없는 시간 값 : {0}", league.LeagueID);
            continue;
        }
        ApplyLeague(league, *phase);
    }
}

void CPVPManager::ApplyLeague(const WSPVPLeagueData& league, PVP_LEAGUE_STATE phase) {
    using enum PVP_LEAGUE_STATE;
    CurrentLeagueState = phase;
    // A league in its break counts as the previous one and never sets LeagueID. Its rank is kept
    // only while the reward is unclaimed, that is with Reward 0 and a rank above 0.
    if (phase == PLS_BREAK_TIME) {
        PrevLeagueID = league.LeagueID;
        if (league.Reward == 0 && league.Rank > 0) {
            LeagueRank = league.Rank;
            EnableRewardLeagueID = league.LeagueID;
        }
        return;
    }

    LeagueID = league.LeagueID;
    LeaguePoint = league.Point;
    LeagueRank = league.Rank;
    // A running league has no reward to claim yet, so a pending reward under the same ID is logged
    // as an error.
    if (phase == PLS_PLAYING) {
        if (EnableRewardLeagueID == league.LeagueID)
            CDebug::LogErrorFormat("진행중인 리그인데 보상 받을게 있다고 ?? - 서버 확인 필요 ID {0}", league.LeagueID);
        return;
    }
    // From here on the league is over and its reward can be claimed. Only one pending ID is held,
    // so this league replaces an older one, which is logged.
    if (league.Rank >= 1 && league.Reward == 0) {
        if (EnableRewardLeagueID != 0 && EnableRewardLeagueID != league.LeagueID)
            CDebug::LogWarningFormat("이전에 보상안받은 리그가 있는데 또준다고요 ?? - 서버 확인 필요 ID {0}",
                                     EnableRewardLeagueID);
        EnableRewardLeagueID = league.LeagueID;
    }
}

// Works out the phase anew, stores it in CurrentLeagueState and sets end to the moment that phase
// finishes. In the break, end stays DateTime::Min, which lies in the past and so gives callers a
// negative time left.
PVP_LEAGUE_STATE CPVPManager::GetLeagueState(DateTime& end) {
    using enum PVP_LEAGUE_STATE;
    end = DateTime::Min();
    const auto league = GetCurrentPVPLeageScheduleTemplet();
    if (LeagueID == 0 || !league) return CurrentLeagueState = PLS_BREAK_TIME;

    const auto phase = PhaseAt(*league, Now());
    // Before the league's start the last known state is kept, and end stays at its minimum.
    if (!phase) {
        CDebug::LogWarningFormat("PVP 리그 //  나올수 없는 시간 값 , ID : {0}", LeagueID);
        return CurrentLeagueState;
    }
    if (*phase == PLS_PLAYING) end = league->EndDateTime;
    if (*phase == PLS_WAITING_REWARD) end = league->EndDateTime + OneHour;
    if (*phase == PLS_SHOPING) end = league->ExchangeDateTime;
    return CurrentLeagueState = *phase;
}

Row<CPVPLeagueScheduleTemplet> CPVPManager::GetCurrentPVPLeageScheduleTemplet() const {
    return PvpTables::Instance().GetPVPLeagueScheduleTemplet(LeagueID);
}

int CPVPManager::SetLeaguePoint(int points) {
    // The return value is the amount added, not the new total: 100 points plus 15 become 115, and
    // 15 is returned.
    LeaguePoint += points;
    return points;
}

Routine CPVPManager::SetLeagueReward(int leagueID, RewardCallback callback) {
    CWebREQ_PVPLeagueReward request;
    request.LeagueID = leagueID;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    // On failure the pending league ID is kept and the callback is not called. On success the ID
    // is cleared first, so the callback already sees the reward as claimed.
    if (!answer) co_return;
    EnableRewardLeagueID = 0;
    if (callback) callback(answer.Result()->ResultInfoList);
}

Row<CPVPLeagueRankTemplet> CPVPManager::GetLeagueTierFromRank(int leagueID, int rank) {
    const auto rows = PvpTables::Instance().GetPVPLeagueRankTemplets(leagueID);
    if (rows.empty()) return nullptr;
    const auto found = std::ranges::find_if(rows, [&](const auto& row) { return ContainsRank(*row, rank); });
    // A rank that no row contains falls back to the first row. Null is returned only for a league
    // without rows.
    return found != rows.end() ? *found : rows.front();
}

std::string CPVPManager::GetLeagueMyRankText() const {
    // In the break a dash is shown even if LeagueRank is set, since it then belongs to a past
    // league whose reward is still open.
    const bool ranked = CurrentLeagueState != PVP_LEAGUE_STATE::PLS_BREAK_TIME && LeagueRank != 0;
    return ranked ? GetML("SYS_PVP_RANK", LeagueRank) : GetML("SYS_PVP_RANK", "-");
}

std::string CPVPManager::GetLeagueMyTierText() const {
    const auto tier = GetLeagueTierFromRank(LeagueID, LeagueRank);
    return GetML("SYS_PVP_LEAGUE_MY_RANKING", tier ? tier->NameIDSymbol.GetText() : std::string());
}

// League buff

void CPVPManager::CreateLeagueBuff(const CPVPLeagueScheduleTemplet& league) {
    // Cleared before the test, so a tier outside the league's list ends up with no buff instead of
    // the last one.
    LeagueBuffList.clear();
    const int tier = Tier();
    if (tier > 0 && std::ranges::find(league.BuffArenaRankList, tier) != league.BuffArenaRankList.end())
        LeagueBuffList = league.BuffIDList;
}

PvpBuffInfo CPVPManager::GetPvpLeagueBuffInfo() const {
    const auto league = GetCurrentPVPLeageScheduleTemplet();
    if (!league) return {};
    return {league->BuffIcon, league->BuffNameSymbol.GetText(), league->BuffDescSymbol.GetText()};
}

void CPVPManager::SetLeagueBuffIcon(CHudSkillButton& button) const {
    if (const auto league = GetCurrentPVPLeageScheduleTemplet()) button.InitializeCustomBuff(league->BuffIcon, 0, 0);
}

// The week's season and the countdowns

bool CPVPManager::IsSeasonCalcTime(bool showPopup) {
    const DateTime now = Now();
    // The configured day is one higher than the number of DayOfWeek, so a value of 2 matches day
    // 1.
    if (ConfigValue(GAME_CONFIG::WEEKLY_RESET_TIME) != int(now.DayOfWeek()) + 1) return false;
    // PVP_RESET_TIME is compared in minutes since midnight: 300 makes the calculation last from
    // 00:00 until just before 05:00.
    const bool calculating = now.TimeOfDay().TotalMinutes() < ConfigValue(GAME_CONFIG::PVP_RESET_TIME);
    if (calculating && showPopup) {
        CUIManager::Instance().SimpleCommonMessage(
            GetML("SYS_PVP_CALCULATE"), [] { CUIManager::MoveToHome(); }, 2, SIMPLE_MESSAGE_POS::CENTER);
    }
    return calculating;
}

std::string CPVPManager::GetSeasonResetTime(TimeSpan& span) const {
    // Max stands for an unknown time. It is well above the one-second limit, so the caller does
    // not take it for a countdown that has run out.
    span = TimeSpan::Max();
    if (!m_SeasonResetTime) return {};
    // Whole weeks on from the last reset, at least one, until the next reset is not in the past.
    const DateTime now = Now();
    const int64_t behind = (now - *m_SeasonResetTime).Ticks();
    // Division rounded up. Ten days after the last reset gives 2 weeks, so 14 - 10 = 4 days are
    // left; after exactly 14 days it is still 2, and the span is zero. A reset time in the future
    // counts one week on from itself.
    const int64_t weeks = behind <= 0 ? 1 : std::max<int64_t>(1, (behind + OneWeek.Ticks() - 1) / OneWeek.Ticks());
    span = *m_SeasonResetTime + TimeSpan::FromTicks(weeks * OneWeek.Ticks()) - now;
    const std::string value = CountdownValue(span, " ");
    return value.empty() ? std::string() : GetML("SYS_PVP_DATE") + value;
}

std::string CPVPManager::GetMatchResetTime(TimeSpan& span) const {
    span = TimeSpan::Max();
    // DateTime::Max is treated like a missing refresh time: empty text and an unlimited span.
    if (!m_MatchRefreshTime || *m_MatchRefreshTime == DateTime::Max()) return {};
    // A refresh at 12:00 with an interval of 30 leaves 20 minutes at 12:10.
    span = m_MatchRefreshTime->AddMinutes(ConfigValue(GAME_CONFIG::PVP_REFRESH_INTERVAL_TIME)) - Now();
    std::string value;
    if (span.Days() >= 1) {
        value = GetML("SYS_TIME_DAY", span.Days()) + " " + GetML("SYS_HOUR", span.Hours());
    } else if (span.Hours() >= 1) {
        value = GetML("SYS_HOUR", span.Hours());
    } else if (span.TotalSeconds() >= 1) {
        // Below an hour the text is a clock such as 19:05, so it changes every second.
        value = Format("{0:D2}:{1:D2}", span.Minutes(), span.Seconds());
    }
    return value.empty() ? std::string() : GetML("SYS_PVP_LIST_RESET_MES", value);
}

std::string CPVPManager::GetLeagueResetTime(TimeSpan& span) {
    using enum PVP_LEAGUE_STATE;
    DateTime end;
    const PVP_LEAGUE_STATE state = GetLeagueState(end);
    span = end - Now();
    // This also covers the break, where GetLeagueState leaves end at its minimum and the span is
    // far below zero.
    if (span < TimeSpan::Zero()) return GetML("SYS_PVP_FREE_LEAGUE");
    switch (state) {
        case PLS_PLAYING: return FormattedCountdown("SYS_PVP_LEAGUE_DATE", span);
        // A fixed text without the time, but span still holds what is left of the wait, so the
        // caller can follow it.
        case PLS_WAITING_REWARD: return GetML("SYS_PVP_LEAGUE_CALCULATE");
        case PLS_SHOPING: return FormattedCountdown("SYS_PVP_LEAGUE_EXCHANGE_DATE", span);
        default: return GetML("SYS_PVP_FREE_LEAGUE");
    }
}

std::string CPVPManager::GetTextLeagueExchangeDate(int leagueID) {
    const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(leagueID);
    if (!league) return {};
    // Asks the schedule for the given league directly and leaves the current league state
    // untouched. After the exchange has closed the text is empty.
    const TimeSpan span = league->ExchangeDateTime - Now();
    if (span < TimeSpan::Zero()) return {};
    return FormattedCountdown("SYS_PVP_LEAGUE_EXCHANGE_DATE", span, "");
}

Routine CPVPManager::UpdateSeasonResetTime(TextCallback show, Action onReloaded) {
    // Keeps the manager alive while the routine is suspended.
    auto self = SharedFromThis();
    TimeSpan span;
    show(GetSeasonResetTime(span));
    // In the last hour the text changes with the minute, so the routine sleeps through the odd
    // seconds: with 5:20 left it waits 20 seconds. At an even 5:00 it waits one frame to get past
    // the full minute. With 3 hours and 20 minutes left, neither loop runs.
    while (span < OneHour && span.Minutes() > 0) {
        co_await WaitWholeSeconds(span.Seconds());
        show(GetSeasonResetTime(span));
    }
    // In the last minute the text shows seconds, so it is renewed once a second.
    while (span.Minutes() == 0 && span > TimeSpan::Zero()) {
        co_await WaitRealSeconds(1);
        show(GetSeasonResetTime(span));
    }
    // Loads fresh data only if the last look left less than a second, then shows the text once
    // more.
    if (span < TimeSpan::FromSeconds(1)) {
        Initialize(true, std::move(onReloaded));
        show(GetSeasonResetTime(span));
    }
}

Routine CPVPManager::UpdateLeagueEndTime(TextCallback show, Action onReloaded) {
    auto self = SharedFromThis();
    TimeSpan span;
    show(GetLeagueResetTime(span));
    while (span < OneHour && span.Minutes() > 0) {
        co_await WaitWholeSeconds(span.Seconds());
        show(GetLeagueResetTime(span));
    }
    while (span.Minutes() == 0 && span > TimeSpan::Zero()) {
        co_await WaitRealSeconds(1);
        show(GetLeagueResetTime(span));
    }
    // In the break the span is negative and would pass for a countdown that has run out. Leaving
    // here avoids reloading each time the routine is started in a break.
    if (CurrentLeagueState == PVP_LEAGUE_STATE::PLS_BREAK_TIME || span >= TimeSpan::FromSeconds(1)) co_return;
    // The callback may run after this routine has ended, so it holds the manager and the text
    // callback itself. onReloaded is called only if the renewed league has time left, which is not
    // so in the break.
    Initialize(true, [self, show, onReloaded] {
        TimeSpan left;
        show(self->GetLeagueResetTime(left));
        if (left >= TimeSpan::Zero() && onReloaded) onReloaded();
    });
}

Routine CPVPManager::UpdateMatchResetTime(TextCallback show, Action onReloaded) {
    auto self = SharedFromThis();
    TimeSpan span;
    show(GetMatchResetTime(span));
    // Asks every second even above an hour. An unknown refresh time gives Max, so the routine
    // stays in this loop until a time is set.
    while (span >= OneHour) {
        co_await WaitRealSeconds(1);
        show(GetMatchResetTime(span));
    }
    while (span < OneHour && span > TimeSpan::Zero()) {
        co_await WaitRealSeconds(1);
        show(GetMatchResetTime(span));
    }
    // A reload that brings the same list back would end its countdown again at once, and ask without end.
    if (span < TimeSpan::FromSeconds(0.1) && m_MatchRefreshTime != m_ReloadedMatchRefreshTime) {
        // Noted before the reload, so that the same refresh time coming back fails the test above,
        // while a new one allows another reload.
        m_ReloadedMatchRefreshTime = m_MatchRefreshTime;
        Initialize(true, std::move(onReloaded));
        show(GetMatchResetTime(span));
    }
}
