/*
 * Finds guild marks, monoliths, dungeon levels, raid grades, handicaps and buffs in the tables
 * that RegisterTables hands to the registry. Several lookups work in two steps: a raid's handicaps
 * go from season to grade rows to handicap ids, and a ranking's buff goes from a reward band to a
 * buff id. The lookups leave the tables unchanged.
 */
#include "data/guild/guild_tables.h"

#include "data/loader/table_registry.h"

#include <algorithm>

void GuildTables::RegisterTables(TableRegistry& tables) {
    // Type and member are passed separately because the member says Building where the type says
    // Monolith.
    tables.Fresh(TEMPLET_TYPE::GuildMonolithTemplet, m_dicGuildBuildingTemplet);
    FRESH_TABLE(tables, GuildMarkTemplet);
    FRESH_TABLE(tables, GuildDungeonTemplet);
    FRESH_TABLE(tables, GuildDungeonLevelTemplet);
    FRESH_TABLE(tables, GuildRaidTemplet);
    FRESH_TABLE(tables, GuildRaidGradeTemplet);
    FRESH_TABLE(tables, GuildRaidGeisTemplet);
    FRESH_TABLE(tables, GuildRaidPointRewardTemplet);
    FRESH_TABLE(tables, GuildRaidRankingRewardTemplet);
    FRESH_TABLE(tables, GuildBuffTemplet);
}

Row<CGuildMarkTemplet> GuildTables::GetGuildMarkTempletDefault() const {
    // An empty table has no first row to dereference, so the answer is null.
    if (m_dicGuildMarkTemplet.empty()) return {};
    return *m_dicGuildMarkTemplet.begin();
}

// 0 stands for an unknown dungeon as well as for a row whose limit is 0.
int GuildTables::GetGuildDungeonTurnLimit(int id) const {
    const auto dungeon = GetGuildDungeonTemplet(id);
    return dungeon ? dungeon->TurnLimit : 0;
}

Row<CGuildDungeonLevelTemplet> GuildTables::GetGuildDungeonLevelTempletByGroupID(int groupID, int baseLevel) const {
    return m_dicGuildDungeonLevelTemplet.First(
        [&](const auto& row) { return row.GroupID == groupID && row.BaseLevel == baseLevel; });
}

Row<CGuildDungeonLevelTemplet> GuildTables::GetGuildDungeonLevelTempletByRank(int groupID, int rank) const {
    return m_dicGuildDungeonLevelTemplet.First(
        [&](const auto& row) { return row.GroupID == groupID && row.Rank == rank; });
}

// Relies on the rows of a group standing in rising MinDamage, since the last match wins: with 0,
// 100 and 500, a damage of 250 gives the 100 row.
Row<CGuildDungeonLevelTemplet> GuildTables::GetGuildDungeonLevelTempletByDamage(int groupID, int damage) const {
    return m_dicGuildDungeonLevelTemplet.Last(
        [&](const auto& row) { return row.GroupID == groupID && row.MinDamage <= damage; });
}

// In a grade row GroupID holds the boss, not a numbered group.
Row<CGuildRaidGradeTemplet> GuildTables::GetGuildRaidGradeTemplet(int seasonID, GuildRaidBossType boss,
                                                                  int grade) const {
    return m_dicGuildRaidGradeTemplet.First(
        [&](const auto& row) { return row.GuildRaidID == seasonID && row.GroupID == boss && row.Grade == grade; });
}

RowList<CGuildRaidGradeTemplet> GuildTables::GetGuildRaidGradeTemplets(int seasonID) const {
    return OrderBy(m_dicGuildRaidGradeTemplet.Where(&CGuildRaidGradeTemplet::GuildRaidID, seasonID),
                   &CGuildRaidGradeTemplet::Grade);
}

int GuildTables::GetGuildRaidMaxGrade(int seasonID, GuildRaidBossType boss) const {
    int highest = 0;
    for (const auto row : m_dicGuildRaidGradeTemplet) {
        if (row->GuildRaidID == seasonID && row->GroupID == boss) highest = std::max(highest, row->Grade);
    }
    return highest;
}

// The first of the pair belongs to SubBoss1, the second to SubBoss2; the main boss is left out.
std::pair<GeisByGrade, GeisByGrade> GuildTables::GetGuildRaidGeisTempletList(int seasonID) const {
    const auto offeredBy = [&](GuildRaidBossType boss) {
        GeisByGrade grades;
        for (const auto grade : GetGuildRaidGradeTemplets(seasonID)) {
            if (grade->GroupID != boss) continue;
            // Each grade row adds a list, even one without handicaps, so the index is a position
            // and not the grade: grades 1, 2 and 3 stand at 0, 1 and 2.
            RowList<CGuildRaidGeisTemplet>& offers = grades.emplace_back();
            for (const int id : grade->BossGeisRewardList) offers.push_back(GetGuildRaidGeisTemplet(id));
        }
        return grades;
    };
    return {offeredBy(GuildRaidBossType::SubBoss1), offeredBy(GuildRaidBossType::SubBoss2)};
}

RowList<CGuildRaidPointRewardTemplet> GuildTables::GetGuildRaidPointRewardTempletList(int seasonID) const {
    return OrderBy(m_dicGuildRaidPointRewardTemplet.Where(&CGuildRaidPointRewardTemplet::GuildRaidID, seasonID),
                   &CGuildRaidPointRewardTemplet::NeedPointValue);
}

Row<CGuildBuffTemplet> GuildTables::GetGuildBuffTempletByRanking(int ranking) const {
    // Both ends of a band belong to it. With bands 1 to 1 and 2 to 10, ranking 10 takes the
    // second. Where bands overlap the first wins, and neither Type nor season is compared.
    const auto band = m_dicGuildRaidRankingRewardTemplet.First(
        [&](const auto& row) { return row.Min <= ranking && ranking <= row.Max; });
    // A ranking outside the bands has no buff.
    if (!band) return {};
    return GetGuildBuffTempletByID(band->GuildBuffReward);
}
