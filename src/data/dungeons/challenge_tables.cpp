/*
 * Registers the challenge tables for loading and answers the queries that go beyond a lookup by
 * key. Each query filters one table by a field or a condition and returns a single row, null if
 * nothing fits, or a list that may be empty. Single results come from First or Last, so the order
 * of rows decides between several matches. The lookups by experience and by damage go further and
 * need rows in rising order. Nothing is cached here, so every call reads the tables as they stand.
 */
#include "data/dungeons/challenge_tables.h"

#include "data/loader/table_registry.h"

// Each table member of the class has its line here, named without the prefixes of the record and
// the member. A new table needs both the member and a line.
void ChallengeTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, TowerElementalConfigTemplet);
    FRESH_TABLE(tables, AdventureTemplet);
    FRESH_TABLE(tables, AdventureDungeonTemplet);
    FRESH_TABLE(tables, AdventureLevelTemplet);
    FRESH_TABLE(tables, SingularityTemplet);
    FRESH_TABLE(tables, SingularityDungeonGroupTemplet);
    FRESH_TABLE(tables, SingularityRankingTemplet);
    FRESH_TABLE(tables, SingularityGradeTemplet);
    FRESH_TABLE(tables, SingularityEquipEnchantTemplet);
    FRESH_TABLE(tables, SingularityOptionPopUpTemplet);
    FRESH_TABLE(tables, SingularityBossRankBuffTemplet);
}

RowList<CTowerElementalConfigTemplet> ChallengeTables::GetTowerElementalConfigsByDayOfWeek(DAY_OF_WEEK day) const {
    return m_dicTowerElementalConfigTemplet.Where([&](const CTowerElementalConfigTemplet& row) {
        // HasWeakDays drops rows that name the day but list no buffs.
        return row.HasWeakDays() && std::ranges::count(row.DayList, day) > 0;
    });
}

Row<CAdventureLevelTemplet> ChallengeTables::GetAdventureLevelTemplet(int adventureID, int level) const {
    return m_dicAdventureLevelTemplet.First([&](const CAdventureLevelTemplet& row) {
        return row.AdventureID == adventureID && row.AdventureLevel == level;
    });
}

Row<CAdventureLevelTemplet> ChallengeTables::GetAdventureLevelTempletByEXP(int exp) const {
    // With TotalExp values of 0, 100 and 250, an exp of 180 passes the first two rows, and Last
    // returns the one at 100. An exp below every threshold gives null. AdventureID is not part of
    // the test.
    return m_dicAdventureLevelTemplet.Last([&](const CAdventureLevelTemplet& row) { return row.TotalExp <= exp; });
}

RowList<CAdventureLevelTemplet> ChallengeTables::GetAdventureLevelTempletList(int adventureID) const {
    return m_dicAdventureLevelTemplet.Where(&CAdventureLevelTemplet::AdventureID, adventureID);
}

Row<CSingularityDungeonGroupTemplet> ChallengeTables::GetSingularityDungeonGroupTempletByDungeonID(
    int dungeonID) const {
    // A dungeon that appears in more than one rotation yields its earliest row, whichever group
    // that belongs to.
    return m_dicSingularityDungeonGroupTemplet.First(&CSingularityDungeonGroupTemplet::DungeonID, dungeonID);
}

Row<CSingularityDungeonGroupTemplet> ChallengeTables::GetSingularityDungeonGroupTempletByBossGroupID(
    int bossGroupID) const {
    return m_dicSingularityDungeonGroupTemplet.First(&CSingularityDungeonGroupTemplet::SingularBossGroupID,
                                                     bossGroupID);
}

RowList<CSingularityRankingTemplet> ChallengeTables::GetSingularityRankingTemplets(int singularityID) const {
    return m_dicSingularityRankingTemplet.Where(&CSingularityRankingTemplet::SingularityID, singularityID);
}

Row<CSingularityGradeTemplet> ChallengeTables::GetSingularityGradeTempletByRank(int singularityID, int rank) const {
    // If a season repeats a rank, the row listed last wins, unlike the lookups here that use
    // First.
    return m_dicSingularityGradeTemplet.Last(
        [&](const CSingularityGradeTemplet& row) { return row.SingularityID == singularityID && row.Rank == rank; });
}

RowList<CSingularityGradeTemplet> ChallengeTables::GetSingularityGradeTempletList(int singularityID) const {
    return m_dicSingularityGradeTemplet.Where(&CSingularityGradeTemplet::SingularityID, singularityID);
}

Row<CSingularityEquipEnchantTemplet> ChallengeTables::GetSingularityEquipEnchantTemplet(
    ITEM_SUB_TYPE subType, SINGULARITY_ENCHANT_TYPE type) const {
    // Without a level, the first listed step of the pair is returned, whatever its EnchantLevel.
    return m_dicSingularityEquipEnchantTemplet.First([&](const CSingularityEquipEnchantTemplet& row) {
        return row.ItemSubType == subType && row.EnchantType == type;
    });
}

Row<CSingularityEquipEnchantTemplet> ChallengeTables::GetSingularityEquipEnchantTemplet(ITEM_SUB_TYPE subType,
                                                                                        SINGULARITY_ENCHANT_TYPE type,
                                                                                        int level) const {
    return m_dicSingularityEquipEnchantTemplet.First([&](const CSingularityEquipEnchantTemplet& row) {
        // The level is the one before the upgrade, so this finds the step that leaves it. At the
        // top level, where no step starts, the result is null.
        return row.ItemSubType == subType && row.EnchantType == type && row.EnchantLevel == level;
    });
}

RowList<CSingularityEquipEnchantTemplet> ChallengeTables::GetSingularityEquipEnchantTemplets(
    ITEM_SUB_TYPE subType, SINGULARITY_ENCHANT_TYPE type, int level) const {
    return m_dicSingularityEquipEnchantTemplet.Where([&](const CSingularityEquipEnchantTemplet& row) {
        // The test is on the level reached. With steps 0 to 1, 1 to 2 and 2 to 3, level 2 returns
        // the first two.
        return row.ItemSubType == subType && row.EnchantType == type && row.NextEnchantLevel <= level;
    });
}

RowList<CSingularityOptionPopUpTemplet> ChallengeTables::GetSingularityOptionPopUpTemplets(
    ITEM_SUB_TYPE subType) const {
    return m_dicSingularityOptionPopUpTemplet.Where(&CSingularityOptionPopUpTemplet::ItemSubType, subType);
}

RowList<CSingularityBossRankBuffTemplet> ChallengeTables::GetSingularityBossRankBuffTemplets(int groupID) const {
    return m_dicSingularityBossRankBuffTemplet.Where(&CSingularityBossRankBuffTemplet::GroupID, groupID);
}

int ChallengeTables::GetTowerElementalWeakConfigCount() const {
    // Counts rows that have both days and buffs, not the whole table.
    return int(m_dicTowerElementalConfigTemplet.Where(&CTowerElementalConfigTemplet::HasWeakDays).size());
}

Row<CSingularityDungeonGroupTemplet> ChallengeTables::GetSingularityDungeonGroupTemplet(int groupID, int day) const {
    const auto rotation = m_dicSingularityDungeonGroupTemplet.Where(&CSingularityDungeonGroupTemplet::GroupID, groupID);
    for (const Row<CSingularityDungeonGroupTemplet> entry : rotation) {
        // Days wrap around the rotation. With three entries, day 5 gives (5 - 1) % 3 = 1 and so
        // the entry of Order 1, and day 4 is back at Order 0. An empty group never enters the
        // loop, so there is no division by zero. The day must be at least 1, as a negative
        // remainder matches no Order.
        if (entry->Order == (day - 1) % int(rotation.size())) return entry;
    }
    return nullptr;
}

Row<CSingularityRankingTemplet> ChallengeTables::GetSingularityRankingTemplet(int singularityID, int rank,
                                                                              float rate) const {
    // Bands are written in percent, so a rate of 0.25 is compared as 25.
    const float percent = rate * 100;
    return m_dicSingularityRankingTemplet.First([&](const CSingularityRankingTemplet& band) {
        if (band.SingularityID != singularityID) return false;
        // Place bands include both ends, so a band of 1 to 1 holds just the first place. Place and
        // percent bands are tested in table order, and a player who fits both gets the one listed
        // first.
        if (band.RankType == SINGULARITY_RANKKING_RANK_TYPE::RANK) return band.Min <= rank && rank <= band.Max;
        // The lower end is excluded, so a rate of exactly 0 does not fit a band that starts at 0.
        return float(band.Min) < percent && percent <= float(band.Max);
    });
}

Row<CSingularityGradeTemplet> ChallengeTables::GetSingularityGradeTempletByDamage(int singularityID, int damage) const {
    // Returns the season's first row without looking at MinDamage, so a grade is found even if the
    // lowest one starts above 0.
    if (damage <= 0) return m_dicSingularityGradeTemplet.First(&CSingularityGradeTemplet::SingularityID, singularityID);
    // With MinDamage values of 0, 1000 and 5000, damage of 3000 returns the row at 1000. This
    // holds only while the rows rise. Damage above 0 but below the season's lowest MinDamage gives
    // null.
    return m_dicSingularityGradeTemplet.Last([&](const CSingularityGradeTemplet& row) {
        return row.SingularityID == singularityID && row.MinDamage <= damage;
    });
}
