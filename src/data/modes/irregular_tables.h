/*
 * Declares the read side of the chase and infiltrate data: inline lookups by row id, and searches
 * by other columns that are defined in the source file. Both kinds read the public tables at the
 * end of the class, which must be registered and filled before a lookup can find anything. A
 * lookup for one row returns a Row that may be null and has to be tested; one for several returns
 * a RowList, empty when nothing fits.
 */
#pragma once

#include "data/loader/table_registry.h"
#include "data/modes/irregular_records.h"
#include "data/table.h"

class TableRegistry;

/// The boss chase and the infiltrate board.
class IrregularTables {
public:
    /// The game's one, which CTempletManager holds.
    static IrregularTables& Instance();

    // With one argument the number is the row's id; the overload with two takes a group and a
    // difficulty instead.
    Row<CIrregularChaseTemplet> GetIrregularChaseTemplet(int id) const { return m_dicIrregularChaseTemplet.Find(id); }
    Row<CIrregularChaseTemplet> GetIrregularChaseTemplet(int groupID, int difficulty) const;
    Row<CIrregularChaseTemplet> GetIrregularChaseTempletByDungeonID(int dungeonID) const;
    // The whole table comes back: nothing here tests whether a dungeon is open.
    RowList<CIrregularChaseTemplet> GetOpenIrregularChaseDungeonTemplets() const {
        return m_dicIrregularChaseTemplet.All();
    }

    Row<CIrregularChaseExchangeTemplet> GetIrregularChaseExchangeTemplet(int id) const {
        return m_dicIrregularChaseExchangeTemplet.Find(id);
    }
    Row<CIrregularChaseExchangeTemplet> GetIrregularChaseExchangeTemplet(int gradeGroupID, int grade) const;
    std::vector<int> GetIrregularChaseExchangeTempletsKey() const;
    /// Of several, the last.
    Row<CIrregularChaseExchangeTemplet> GetIrregularChaseExchangeTempletMaxGrade() const;
    RowList<CIrregularChaseExchangeTemplet> GetIrregularChaseExchangeSpacialTemplet() const;

    Row<CIrregularInfiltrateFloorTemplet> GetInfiltrateFloorTemplet(int id) const {
        return m_dicInfiltrateFloorTemplet.Find(id);
    }
    Row<CIrregularInfiltrateFloorTemplet> GetInfiltrateFloorTempletByScenarioID(int scenarioID) const;
    Row<CIrregularInfiltrateFloorTemplet> GetInfiltrateFloorTempletByGroupLevel(int level) const;
    int GetInfiltrateFloorMaxLevel() const;

    Row<CIrregularInfiltrateAreaTemplet> GetInfiltrateAreaTemplet(int id) const {
        return m_dicInfiltrateAreaTemplet.Find(id);
    }
    RowList<CIrregularInfiltrateAreaTemplet> GetInfiltrateAreaTempletList(int floorID) const;

    Row<CIrregularInfiltrateNodeTemplet> GetInfiltrateNodeTemplet(int id) const {
        return m_dicInfiltrateNodeTemplet.Find(id);
    }
    RowList<CIrregularInfiltrateNodeTemplet> GetInfiltrateNodeTempletList(int floorID) const;

    Row<CIrregularInfiltrateItemTemplet> GetInfiltrateItemTemplet(int id) const {
        return m_dicInfiltrateItemTemplet.Find(id);
    }
    RowList<CIrregularInfiltrateItemTemplet> GetInfiltrateItemTempletList(INFILTRATE_ITEM_TYPE type) const;

    // Unlike the other infiltrate tables, this one has no lookup by id here: a row is found by act
    // group and floor together.
    Row<CIrregularInfiltrateEventTemplet> GetInfiltRateEventTemplet(int actGroupID, int floorID) const;

    RowList<CIrregularRewardBonusTemplet> GetIrregularRewardBonusTempletList() const {
        return m_dicIrregularRewardBonusTemplet.All();
    }
    /// That of the server's weekday. A DOW_ALL row is never it.
    Row<CIrregularRewardBonusTemplet> GetCurrentEventBonus() const;

    // Public, so other code can read the tables directly. A new table also needs its line in
    // RegisterTables, or the registry is not told of it.
    Table<CIrregularChaseTemplet> m_dicIrregularChaseTemplet;
    Table<CIrregularChaseExchangeTemplet> m_dicIrregularChaseExchangeTemplet;
    Table<CIrregularInfiltrateFloorTemplet> m_dicInfiltrateFloorTemplet;
    Table<CIrregularInfiltrateAreaTemplet> m_dicInfiltrateAreaTemplet;
    Table<CIrregularInfiltrateNodeTemplet> m_dicInfiltrateNodeTemplet;
    Table<CIrregularInfiltrateItemTemplet> m_dicInfiltrateItemTemplet;
    Table<CIrregularInfiltrateEventTemplet> m_dicInfiltrateEventTemplet;
    Table<CIrregularRewardBonusTemplet> m_dicIrregularRewardBonusTemplet;

protected:
    // Not virtual: ModeTables has a RegisterTables of its own, which calls this one by its
    // qualified name.
    void RegisterTables(TableRegistry& tables);
};
