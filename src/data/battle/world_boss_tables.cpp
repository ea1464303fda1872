/*
 * Answers which season, league, grade or reward band applies to a time, a level, a damage total or
 * a ranking. The season lookups compare server time with the season dates, and the others filter
 * by the id of the season or league. Where First or Last chooses, the order of the rows in the
 * table decides between several matches.
 */
#include "data/battle/world_boss_tables.h"

#include "data/loader/table_registry.h"
#include "player/player.h"

void WorldBossTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, WorldBossTemplet);
    FRESH_TABLE(tables, WorldBossLeagueTemplet);
    FRESH_TABLE(tables, WorldBossRankingTemplet);
    FRESH_TABLE(tables, WorldBossGradeTemplet);
}

Row<CWorldBossTemplet> WorldBossTables::GetWorldBossTempletNow() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The start counts and the end does not, so when one season ends at the moment the next one
    // starts, just the later one matches.
    return m_dicWorldBossTemplet.First(
        [&](const auto& row) { return row.StartDateTime <= now && now < row.EndDateTime; });
}

Row<CWorldBossTemplet> WorldBossTables::GetNextWorldBossTemplet() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Strictly later than now: a season that starts at this moment is already the current one, not
    // the next.
    return MinBy(m_dicWorldBossTemplet.Where([&](const auto& row) { return row.StartDateTime > now; }),
                 &CWorldBossTemplet::StartDateTime);
}

RowList<CWorldBossRankingTemplet> WorldBossTables::GetWorldBossRankingTempletList(int leagueID,
                                                                                  REWARD_WORLD_TYPE world) const {
    return m_dicWorldBossRankingTemplet.Where(
        [&](const auto& row) { return row.WorldBossLeagueID == leagueID && row.RewardWorldType == world; });
}

Row<CWorldBossRankingTemplet> WorldBossTables::GetWorldBossRankingTemplet(int leagueID, REWARD_WORLD_TYPE world,
                                                                          int ranking, float rate) const {
    // The bands are in percent: rank 25 of 100 comes in as 0.25 and becomes 25.
    const float percent = rate * 100;
    for (const auto band : GetWorldBossRankingTempletList(leagueID, world)) {
        // Any type other than RANK is compared as a percentage. At 25, a band of 10 to 25 holds
        // and one of 25 to 50 does not. A rate of 0 misses even a band that starts at 0.
        const bool holds = band->RankType == WORLD_BOSS_RANKING_RANK_TYPE::RANK
                               ? band->Min <= ranking && ranking <= band->Max
                               : float(band->Min) < percent && percent <= float(band->Max);
        if (holds) return band;
    }
    return {};
}

Row<CWorldBossGradeTemplet> WorldBossTables::GetWorldBossGradeTemplet(int leagueID, int damage) const {
    // Takes the last row whose MinDamage is reached, so a league's rows must ascend by it: with 0,
    // 1000 and 5000, a damage of 3000 gives the row of 1000. MaxDamage plays no part.
    return m_dicWorldBossGradeTemplet.Last(
        [&](const auto& row) { return row.WorldBossLeagueID == leagueID && row.MinDamage <= damage; });
}

Row<CWorldBossLeagueTemplet> WorldBossTables::GetWorldBossLeagueTemplet(int worldBossID, int level) const {
    return m_dicWorldBossLeagueTemplet.First(
        [&](const auto& row) { return row.WorldBossID == worldBossID && row.Level == level; });
}

Row<CWorldBossLeagueTemplet> WorldBossTables::GetWorldBossDefaultLeagueTemplet(int worldBossID) const {
    return MinBy(m_dicWorldBossLeagueTemplet.Where(&CWorldBossLeagueTemplet::WorldBossID, worldBossID),
                 &CWorldBossLeagueTemplet::RecommendLevel);
}

std::vector<int> WorldBossTables::GetWorldBossLeagueIDList(int worldBossID) const {
    const auto leagues = m_dicWorldBossLeagueTemplet.Where(&CWorldBossLeagueTemplet::WorldBossID, worldBossID);
    std::vector<int> ids;
    // Sorted by recommended level rather than by ID or table order, so the ids themselves need not
    // ascend.
    for (const auto league : OrderBy(leagues, &CWorldBossLeagueTemplet::RecommendLevel)) ids.push_back(league->ID);
    return ids;
}
