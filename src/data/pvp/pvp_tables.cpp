/*
 * Picks arena tiers, league and season schedules, rewards and preset equipment out of the tables
 * that RegisterTables announces. The arena and the real-time battle share one tier search,
 * FindPvpTier, and differ in how they choose its top band. Schedule queries for the real-time
 * battle leave out the row of friendly matches and judge dates by a server clock. A query for one
 * row gives an empty one when nothing fits.
 */
#include "data/pvp/pvp_tables.h"

#include "data/loader/table_registry.h"
#include "foundation/time_helpers.h"
#include "player/player.h"

#include <algorithm>
#include "features/realtime/realtime_manager.h"

namespace {

/// The bands of ranks are open only to those whose points have reached the band `top`.
template <class Tier>
Row<Tier> FindPvpTier(const Table<Tier>& tiers, Row<Tier> top, int points, int rank) {
    // Without a top band there is no threshold, and the test below reads top->Min.
    if (!top) return {};
    // Points and rank are tried in the same pass, so if a player fits a band of each kind, the
    // order of the rows decides.
    return tiers.First([&](const Tier& tier) {
        if (tier.RankMethodType == RANK_METHOD_TYPE::RMT_POINT) return tier.Min <= points && points <= tier.Max;
        // Min is the worst rank, so the bounds look reversed. With Min 100, Max 11 and a top band
        // from 3000 points, rank 50 fits at 3000 points but not at 2999. The two league methods
        // match nothing here.
        return tier.RankMethodType == RANK_METHOD_TYPE::RMT_RNAK && points >= top->Min && tier.Max <= rank &&
               rank <= tier.Min;
    });
}

DateTime RealtimeScheduleNow(bool useBattleServerTime) {
    // IsNull is asked first, so that PRMInstance is reached only when the manager exists.
    if (useBattleServerTime && !CPVPRealTimeManager::IsNull()) {
        const DateTime battleServer = CPVPRealTimeManager::PRMInstance().PvpServerTime();
        // A time of DateTime::Min() counts as none received, and the player's server clock is used
        // instead.
        if (battleServer > DateTime::Min()) return battleServer;
    }
    return CPlayer::ServerTime_RealTime();
}

bool IsSeasonWeek(const CPVPRealTimeScheduleTemplet& row) {
    // Friendly matches have a row in the same table, told apart only by its ID.
    return row.ID != CPVPRealTimeScheduleTemplet::FriendlyMatchID;
}

bool IsBetweenSetDates(DateTime start, DateTime end, DateTime now) {
    // Both ends count as inside. A missing date closes the period, whereas IsCurrentSchedule
    // treats a row with neither date as unlimited.
    return CExtension::IsValidDateTime(start) && CExtension::IsValidDateTime(end) && start <= now && now <= end;
}

}  // namespace

void PvpTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, PVPRankTemplet);
    FRESH_TABLE(tables, PVPArenaMemberTemplet);
    FRESH_TABLE(tables, PVPArenaTemplet);
    FRESH_TABLE(tables, PVPLeagueScheduleTemplet);
    FRESH_TABLE(tables, PVPLeagueRankTemplet);
    FRESH_TABLE(tables, PVPRealTimeScheduleTemplet);
    FRESH_TABLE(tables, PVPRealTimeRankTemplet);
    FRESH_TABLE(tables, PVPRealTimeRewardTemplet);
    FRESH_TABLE(tables, PVPRealTimeFieldSkillTemplet);
    FRESH_TABLE(tables, PVPRealTimeLeaderBuffTemplet);
    FRESH_TABLE(tables, PVPPresetCharacterTemplet);
    FRESH_TABLE(tables, PVPPresetEquipTemplet);
}

Row<CPVPRankTemplet> PvpTables::GetPvpTemplet(int points, int ranking) const {
    // The top band is the row with the largest Min of the whole table. This relies on the highest
    // points band starting above the worst rank of any rank band, such as 3000 points against rank
    // 100.
    return FindPvpTier(m_dicPVPRankTemplet, MaxBy(m_dicPVPRankTemplet.All(), &CPVPRankTemplet::Min), points, ranking);
}

std::vector<std::string> PvpTables::GetPVPArenaIds() const {
    std::vector<std::string> ids;
    for (const auto arena : m_dicPVPArenaTemplet) ids.push_back(std::to_string(arena->ID));
    return ids;
}

Row<CPVPLeagueScheduleTemplet> PvpTables::GetCheckPVPLeagueScheduleTemplet(DateTime time) const {
    // A league still counts after play has ended, until its exchange closes. At exactly
    // ExchangeDateTime it is over.
    return m_dicPVPLeagueScheduleTemplet.First(
        [&](const auto& row) { return row.StartDateTime <= time && time < row.ExchangeDateTime; });
}

Row<CPVPLeagueRankTemplet> PvpTables::GetPVPLeagueRankTemplet(int leagueID, int tier) const {
    return m_dicPVPLeagueRankTemplet.First(
        [&](const auto& row) { return row.LeagueID == leagueID && row.Tier == tier; });
}

RowList<CPVPLeagueRankTemplet> PvpTables::GetPVPLeagueRankTemplets(int leagueID) const {
    return OrderByDescending(m_dicPVPLeagueRankTemplet.Where(&CPVPLeagueRankTemplet::LeagueID, leagueID),
                             &CPVPLeagueRankTemplet::ID);
}

Row<CPVPRealTimeScheduleTemplet> PvpTables::GetPvpRealtimeScheduleTempletBySeasonID(int seasonID) const {
    const auto weeks = m_dicPVPRealTimeScheduleTemplet.Where(
        [&](const auto& row) { return IsSeasonWeek(row) && row.SeasonID == seasonID; });
    // The earliest week stands for the season, and the lower ID settles a tie: of two rows for
    // week 1 with IDs 12 and 8, 8 wins.
    return MinBy(weeks, [](const auto& row) { return std::pair(row.SeasonWeekNum, row.ID); });
}

RowList<CPVPRealTimeScheduleTemplet> PvpTables::GetCurrentPvpRealtimeScheduleTemplets() const {
    // The week's own dates are not tested, so several weeks of one season can be returned
    // together.
    return m_dicPVPRealTimeScheduleTemplet.Where(
        [](const auto& row) { return IsSeasonWeek(row) && row.IsCurrentSchedule(); });
}

Row<CPVPRealTimeScheduleTemplet> PvpTables::GetCurrentPvpRealtimeWeekSchedule(PVP_REALTIME_LEAGUE_TYPE league,
                                                                              bool useBattleServerTime) const {
    // Read once, so that every row is compared with the same moment.
    const DateTime now = RealtimeScheduleNow(useBattleServerTime);
    return m_dicPVPRealTimeScheduleTemplet.First([&](const auto& row) {
        return IsSeasonWeek(row) && row.LeagueType == league &&
               IsBetweenSetDates(row.WeekStartDateTime, row.WeekEndDateTime, now);
    });
}

Row<CPVPRealTimeScheduleTemplet> PvpTables::GetPvpRealtimeScheduleByExchangeDate(PVP_REALTIME_LEAGUE_TYPE league,
                                                                                 bool useBattleServerTime) const {
    const DateTime now = RealtimeScheduleNow(useBattleServerTime);
    const auto open = m_dicPVPRealTimeScheduleTemplet.Where([&](const auto& row) {
        return IsSeasonWeek(row) && row.LeagueType == league &&
               IsBetweenSetDates(row.StartDateTime, row.ExchangeDateTime, now);
    });
    // One season's exchange can overlap the start of the next; the one that started last wins.
    return MaxBy(open, &CPVPRealTimeScheduleTemplet::StartDateTime);
}

Row<CPVPRealTimeRankTemplet> PvpTables::GetPvpRealtimeRankTemplet(int points, int rank) const {
    // Only points bands may compete for the top, because the Min of a rank band is a rank and not
    // a number of points.
    const auto byPoints =
        m_dicPVPRealTimeRankTemplet.Where(&CPVPRealTimeRankTemplet::RankMethodType, RANK_METHOD_TYPE::RMT_POINT);
    return FindPvpTier(m_dicPVPRealTimeRankTemplet, MaxBy(byPoints, &CPVPRealTimeRankTemplet::Min), points, rank);
}

Row<CPVPRealTimeRewardTemplet> PvpTables::GetPvpRealtimeRewardTemplet(PVP_REALTIME_LEAGUE_TYPE league, int tier,
                                                                      int seasonID) const {
    const auto rewards = m_dicPVPRealTimeRewardTemplet.Where([&](const auto& row) {
        // Below 1 the rows of all seasons pass, and MaxBy then takes the highest SeasonID. With a
        // season given, the candidates all share it.
        return row.LeagueType == league && row.Tier == tier && (seasonID < 1 || row.SeasonID == seasonID);
    });
    return MaxBy(rewards, &CPVPRealTimeRewardTemplet::SeasonID);
}

Row<CPVPRealTimeFieldSkillTemplet> PvpTables::GetPVPRealTimeFieldSkillTemplet(int groupID, int turn) const {
    // A field skill holds until the next row's Turn. With rows for turns 1, 5 and 9, turn 7 gives
    // the row of 5. This needs the rows of a group to stand in rising order of Turn; a turn before
    // the first gives an empty row.
    return m_dicPVPRealTimeFieldSkillTemplet.Last(
        [&](const auto& row) { return row.FieldSkillGroupID == groupID && row.Turn <= turn; });
}

RowList<CPVPPresetEquipTemplet> PvpTables::GetAvailableEquipPresetTempletList(int characterID) const {
    const auto build = m_dicPVPPresetCharacterTemplet.First(&CPVPPresetCharacterTemplet::Char_ID, characterID);
    if (!build) return {};

    // Built once before the scan, since the list is put together anew on each call.
    const std::vector<int> groups = build->TotalPresetGroupIDList();
    return m_dicPVPPresetEquipTemplet.Where(
        [&](const auto& row) { return std::ranges::count(groups, row.GroupID) > 0; });
}
