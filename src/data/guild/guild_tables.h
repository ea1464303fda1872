/*
 * Declares the read side of the guild data: one private table for each record type, reached
 * through lookups by id, by group or by season. Short lookups are written here, while those that
 * sort, combine tables or take several keys are in the source file. A Row may be null when nothing
 * matches, so callers test it first. For raids, the season id given to the lookups is compared
 * with the GuildRaidID of the rows.
 */
#pragma once

#include "data/guild/guild_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

/// For each grade of a sub boss, its handicaps. An id without a record keeps its place as a null row.
using GeisByGrade = std::vector<RowList<CGuildRaidGeisTemplet>>;

class TableRegistry;

/// Guild marks, monoliths, dungeons, raids and buffs. A base of CTempletManager.
class GuildTables {
public:
    /// The game's one, which CTempletManager holds.
    static GuildTables& Instance();

    Row<CGuildMarkTemplet> GetGuildMarkTemplet(int id) const { return m_dicGuildMarkTemplet.Find(id); }
    // The first row that the table yields, whatever its Sort value; null while the table is empty.
    Row<CGuildMarkTemplet> GetGuildMarkTempletDefault() const;
    // Hands out the table itself by reference, so the caller sees its current content and must not
    // outlive this object with it.
    const Table<CGuildMarkTemplet>& GetGuildMarkTemplets() const { return m_dicGuildMarkTemplet; }

    Row<CGuildMonolithTemplet> GetGuildMonolithTemplet(int id) const { return m_dicGuildBuildingTemplet.Find(id); }
    RowList<CGuildMonolithTemplet> GetGuildMonolithTemplets() const { return m_dicGuildBuildingTemplet.All(); }
    // Picks the rows whose BasicMonolith is exactly 1, the starting level of the buildings.
    RowList<CGuildMonolithTemplet> GetDefaultGuildMonolithTemplets() const {
        return m_dicGuildBuildingTemplet.Where(&CGuildMonolithTemplet::BasicMonolith, 1);
    }

    Row<CGuildDungeonTemplet> GetGuildDungeonTemplet(int id) const { return m_dicGuildDungeonTemplet.Find(id); }
    RowList<CGuildDungeonTemplet> GetGuildDungeonTemplets() const { return m_dicGuildDungeonTemplet.All(); }
    // Searches by the DungeonID column, which is separate from the row's own ID used by
    // GetGuildDungeonTemplet.
    Row<CGuildDungeonTemplet> GetGuildDungeonTempletByDungeonID(int dungeonID) const {
        return m_dicGuildDungeonTemplet.First(&CGuildDungeonTemplet::DungeonID, dungeonID);
    }
    int GetGuildDungeonTurnLimit(int id) const;
    // With the group alone this gives all its levels; the overload with a base level gives a
    // single row.
    RowList<CGuildDungeonLevelTemplet> GetGuildDungeonLevelTempletByGroupID(int groupID) const {
        return m_dicGuildDungeonLevelTemplet.Where(&CGuildDungeonLevelTemplet::GroupID, groupID);
    }
    Row<CGuildDungeonLevelTemplet> GetGuildDungeonLevelTempletByGroupID(int groupID, int baseLevel) const;
    // Compares the number in Rank, not the letters in RankName.
    Row<CGuildDungeonLevelTemplet> GetGuildDungeonLevelTempletByRank(int groupID, int rank) const;
    Row<CGuildDungeonLevelTemplet> GetGuildDungeonLevelTempletByDamage(int groupID, int damage) const;

    Row<CGuildRaidTemplet> GetGuildRaidTemplet(int id) const { return m_dicGuildRaidTemplet.Find(id); }
    RowList<CGuildRaidTemplet> GetGuildRaidTemplets() const { return m_dicGuildRaidTemplet.All(); }
    // By the ID of the grade row. The overload below needs season, boss and grade together,
    // because a grade number alone recurs between bosses.
    Row<CGuildRaidGradeTemplet> GetGuildRaidGradeTemplet(int id) const { return m_dicGuildRaidGradeTemplet.Find(id); }
    Row<CGuildRaidGradeTemplet> GetGuildRaidGradeTemplet(int seasonID, GuildRaidBossType boss, int grade) const;
    RowList<CGuildRaidGradeTemplet> GetGuildRaidGradeTemplets() const { return m_dicGuildRaidGradeTemplet.All(); }

    /// By rising grade.
    RowList<CGuildRaidGradeTemplet> GetGuildRaidGradeTemplets(int seasonID) const;

    /// 0 for a boss without rows.
    int GetGuildRaidMaxGrade(int seasonID, GuildRaidBossType boss) const;

    Row<CGuildRaidGeisTemplet> GetGuildRaidGeisTemplet(int id) const { return m_dicGuildRaidGeisTemplet.Find(id); }
    // The handicaps of the two sub bosses, by rising grade. Rows in the inner lists can be null,
    // so test each one before reading it.
    std::pair<GeisByGrade, GeisByGrade> GetGuildRaidGeisTempletList(int seasonID) const;
    // Rows of every Type in the season come back together; a caller that wants one kind must
    // filter by Type.
    RowList<CGuildRaidRankingRewardTemplet> GetGuildRaidRankingRewardTemplets(int seasonID) const {
        return m_dicGuildRaidRankingRewardTemplet.Where(&CGuildRaidRankingRewardTemplet::GuildRaidID, seasonID);
    }

    /// By rising points.
    RowList<CGuildRaidPointRewardTemplet> GetGuildRaidPointRewardTempletList(int seasonID) const;

    Row<CGuildBuffTemplet> GetGuildBuffTempletByID(int id) const { return m_dicGuildBuffTemplet.Find(id); }

    /// From the first band that holds the ranking, of whatever season.
    Row<CGuildBuffTemplet> GetGuildBuffTempletByRanking(int ranking) const;

protected:
    // Protected, so it is a derived class that passes the registry in. A new table below needs a
    // line there too, or it stays unregistered.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CGuildMarkTemplet> m_dicGuildMarkTemplet;
    // Holds the monolith rows under the name Building, which is why it is registered by hand.
    Table<CGuildMonolithTemplet> m_dicGuildBuildingTemplet;
    Table<CGuildDungeonTemplet> m_dicGuildDungeonTemplet;
    Table<CGuildDungeonLevelTemplet> m_dicGuildDungeonLevelTemplet;
    Table<CGuildRaidTemplet> m_dicGuildRaidTemplet;
    Table<CGuildRaidGradeTemplet> m_dicGuildRaidGradeTemplet;
    Table<CGuildRaidGeisTemplet> m_dicGuildRaidGeisTemplet;
    Table<CGuildRaidPointRewardTemplet> m_dicGuildRaidPointRewardTemplet;
    Table<CGuildRaidRankingRewardTemplet> m_dicGuildRaidRankingRewardTemplet;
    Table<CGuildBuffTemplet> m_dicGuildBuffTemplet;
};
