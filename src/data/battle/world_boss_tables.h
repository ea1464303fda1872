/*
 * Owns the four world boss tables and offers the lookups over them. RegisterTables hands the
 * tables to the registry, and until they are loaded the lookups have no rows to search. Results
 * come as Row or RowList, except the league ids, which are copied into a vector.
 */
#pragma once

#include "data/battle/world_boss_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// World boss seasons with their leagues, grades and reward bands.
class WorldBossTables {
public:
    /// The game's one, which CTempletManager holds.
    static WorldBossTables& Instance();

    Row<CWorldBossTemplet> GetWorldBossTemplet(int id) const { return m_dicWorldBossTemplet.Find(id); }
    // This and the next one read the server clock on each call, so the answer can change between
    // two calls.
    Row<CWorldBossTemplet> GetWorldBossTempletNow() const;
    Row<CWorldBossTemplet> GetNextWorldBossTemplet() const;

    RowList<CWorldBossRankingTemplet> GetWorldBossRankingTempletList(int leagueID, REWARD_WORLD_TYPE world) const;

    /// `rate` is the ranking divided by the number of participants.
    Row<CWorldBossRankingTemplet> GetWorldBossRankingTemplet(int leagueID, REWARD_WORLD_TYPE world, int ranking,
                                                             float rate) const;

    Row<CWorldBossGradeTemplet> GetWorldBossGradeTemplet(int id) const { return m_dicWorldBossGradeTemplet.Find(id); }
    // Takes a league and a damage total, while the overload with one argument takes the row's own
    // ID.
    Row<CWorldBossGradeTemplet> GetWorldBossGradeTemplet(int leagueID, int damage) const;
    RowList<CWorldBossGradeTemplet> GetWorldBossGradeTempletList(int leagueID) const {
        return m_dicWorldBossGradeTemplet.Where(&CWorldBossGradeTemplet::WorldBossLeagueID, leagueID);
    }

    Row<CWorldBossLeagueTemplet> GetWorldBossLeagueTemplet(int id) const {
        return m_dicWorldBossLeagueTemplet.Find(id);
    }
    Row<CWorldBossLeagueTemplet> GetWorldBossLeagueTemplet(int worldBossID, int level) const;

    // Leagues go by recommended level, and the default is the lowest.
    Row<CWorldBossLeagueTemplet> GetWorldBossDefaultLeagueTemplet(int worldBossID) const;
    std::vector<int> GetWorldBossLeagueIDList(int worldBossID) const;

protected:
    // Protected, so registration is left to a derived class.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CWorldBossTemplet> m_dicWorldBossTemplet;
    Table<CWorldBossLeagueTemplet> m_dicWorldBossLeagueTemplet;
    Table<CWorldBossRankingTemplet> m_dicWorldBossRankingTemplet;
    // Within a league, rows must stand in ascending MinDamage, because the lookup by damage takes
    // the last match.
    Table<CWorldBossGradeTemplet> m_dicWorldBossGradeTemplet;
};
