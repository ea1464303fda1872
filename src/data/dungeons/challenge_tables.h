/*
 * Holds the challenge tables and offers typed lookups over them. RegisterTables hands the tables
 * to the registry first, and the getters have rows to return only once those are loaded. Lookups
 * by key are answered inline with Find, while those that search by other fields are defined in the
 * source file. A getter for one row returns null when nothing matches, so callers must test it,
 * and a getter for a list returns an empty one. The tables themselves are public and can also be
 * read directly.
 */
#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The elemental tower, the adventure licence and the singularity.
class ChallengeTables {
public:
    /// The game's one, which CTempletManager holds.
    static ChallengeTables& Instance();

    // Looks up by sub mode, since this table is keyed by DUNGEON_SUB_MODE and not by an integer
    // id.
    Row<CTowerElementalConfigTemplet> GetTowerElementalConfig(DUNGEON_SUB_MODE element) const {
        return m_dicTowerElementalConfigTemplet.Find(element);
    }
    // Gives the table itself by reference, including rows that have no weak days.
    const Table<CTowerElementalConfigTemplet, DUNGEON_SUB_MODE>& GetTowerElementalConfigs() const {
        return m_dicTowerElementalConfigTemplet;
    }
    int GetTowerElementalWeakConfigCount() const;
    // Several elements may be weak on the same day, hence a list.
    RowList<CTowerElementalConfigTemplet> GetTowerElementalConfigsByDayOfWeek(DAY_OF_WEEK day) const;

    Row<CAdventureTemplet> GetAdventureTemplet(int id) const { return m_dicAdventureTemplet.Find(id); }

    Row<CAdventureDungeonTemplet> GetAdventureDungeonTemplet(int id) const {
        return m_dicAdventureDungeonTemplet.Find(id);
    }
    RowList<CAdventureDungeonTemplet> GetAdventureDungeonTempletList() const {
        return m_dicAdventureDungeonTemplet.All();
    }

    // The argument is the row's own ID. The overload with two integers takes an adventure and a
    // level instead, so a level must not be passed here alone.
    Row<CAdventureLevelTemplet> GetAdventureLevelTemplet(int id) const { return m_dicAdventureLevelTemplet.Find(id); }
    Row<CAdventureLevelTemplet> GetAdventureLevelTemplet(int adventureID, int level) const;
    // The highest level whose TotalExp has been reached, or null if exp is below them all.
    Row<CAdventureLevelTemplet> GetAdventureLevelTempletByEXP(int exp) const;
    RowList<CAdventureLevelTemplet> GetAdventureLevelTempletList() const { return m_dicAdventureLevelTemplet.All(); }
    RowList<CAdventureLevelTemplet> GetAdventureLevelTempletList(int adventureID) const;

    Row<CSingularityTemplet> GetSingularityTemplet(int id) const { return m_dicSingularityTemplet.Find(id); }
    RowList<CSingularityTemplet> GetSingularityTemplets() const { return m_dicSingularityTemplet.All(); }

    // The argument is the row's own ID, not a GroupID. Adding a second integer selects the
    // overload for a group and day.
    Row<CSingularityDungeonGroupTemplet> GetSingularityDungeonGroupTemplet(int id) const {
        return m_dicSingularityDungeonGroupTemplet.Find(id);
    }
    /// The rotation's entry on a day of the season, counted from 1.
    Row<CSingularityDungeonGroupTemplet> GetSingularityDungeonGroupTemplet(int groupID, int day) const;
    Row<CSingularityDungeonGroupTemplet> GetSingularityDungeonGroupTempletByDungeonID(int dungeonID) const;
    // Takes the SingularBossGroupID, which differs from the GroupID of the rotation.
    Row<CSingularityDungeonGroupTemplet> GetSingularityDungeonGroupTempletByBossGroupID(int bossGroupID) const;

    // Place bands and percent bands come back together, so the caller has to check RankType before
    // reading Min and Max.
    RowList<CSingularityRankingTemplet> GetSingularityRankingTemplets(int singularityID) const;
    /// The first band that holds the place, or the rate (0 to 1) of the ranking.
    Row<CSingularityRankingTemplet> GetSingularityRankingTemplet(int singularityID, int rank, float rate) const;

    // The grade record declares no ID among its own fields, so the key comes from its base.
    Row<CSingularityGradeTemplet> GetSingularityGradeTemplet(int id) const {
        return m_dicSingularityGradeTemplet.Find(id);
    }
    /// Before any damage, the season's lowest grade.
    Row<CSingularityGradeTemplet> GetSingularityGradeTempletByDamage(int singularityID, int damage) const;
    // Compares the integer Rank field, not the RANK_GRADE that is read from RankName.
    Row<CSingularityGradeTemplet> GetSingularityGradeTempletByRank(int singularityID, int rank) const;
    RowList<CSingularityGradeTemplet> GetSingularityGradeTempletList(int singularityID) const;

    // The first listed step for the pair, at any level. Use the overload below for the step that
    // starts at a given level.
    Row<CSingularityEquipEnchantTemplet> GetSingularityEquipEnchantTemplet(ITEM_SUB_TYPE subType,
                                                                           SINGULARITY_ENCHANT_TYPE type) const;
    Row<CSingularityEquipEnchantTemplet> GetSingularityEquipEnchantTemplet(ITEM_SUB_TYPE subType,
                                                                           SINGULARITY_ENCHANT_TYPE type,
                                                                           int level) const;
    /// The upgrades that lead up to that level.
    RowList<CSingularityEquipEnchantTemplet> GetSingularityEquipEnchantTemplets(ITEM_SUB_TYPE subType,
                                                                                SINGULARITY_ENCHANT_TYPE type,
                                                                                int level) const;

    RowList<CSingularityOptionPopUpTemplet> GetSingularityOptionPopUpTemplets(ITEM_SUB_TYPE subType) const;

    RowList<CSingularityBossRankBuffTemplet> GetSingularityBossRankBuffTemplets(int groupID) const;

    // The second argument is the key type and must agree with what Key() returns in the record.
    Table<CTowerElementalConfigTemplet, DUNGEON_SUB_MODE> m_dicTowerElementalConfigTemplet;
    Table<CAdventureTemplet> m_dicAdventureTemplet;
    Table<CAdventureDungeonTemplet> m_dicAdventureDungeonTemplet;
    // Row order matters here: the search by experience expects rising TotalExp.
    Table<CAdventureLevelTemplet> m_dicAdventureLevelTemplet;
    Table<CSingularityTemplet> m_dicSingularityTemplet;
    Table<CSingularityDungeonGroupTemplet> m_dicSingularityDungeonGroupTemplet;
    Table<CSingularityRankingTemplet> m_dicSingularityRankingTemplet;
    // Row order matters within a season, whose first row stands for no damage and whose later rows
    // need more.
    Table<CSingularityGradeTemplet> m_dicSingularityGradeTemplet;
    Table<CSingularityEquipEnchantTemplet> m_dicSingularityEquipEnchantTemplet;
    Table<CSingularityOptionPopUpTemplet> m_dicSingularityOptionPopUpTemplet;
    Table<CSingularityBossRankBuffTemplet> m_dicSingularityBossRankBuffTemplet;

protected:
    // Protected, so outside code can query the tables but only a derived class can start their
    // registration.
    void RegisterTables(TableRegistry& tables);
};
