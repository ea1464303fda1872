/*
 * Holds the tables for dispatch missions, facilities and aether output, with getters that go by
 * id, by category or by account level. Id lookups are answered inline, and the searches by other
 * columns are defined in the source file.
 */
#pragma once

#include "data/loader/table_registry.h"
#include "data/modes/home_base_records.h"
#include "data/table.h"

class TableRegistry;

/// Dispatch missions, facilities and the aether changer.
class HomeBaseTables {
public:
    /// The game's one, which CTempletManager holds.
    static HomeBaseTables& Instance();

    Row<CDetachmentTemplet> GetDetachmentTemplet(int id) const { return m_dicDetachmentTemplet.Find(id); }
    // Gives a reference to the member itself, so nothing is copied and it is valid only as long as
    // this object.
    const Table<CDetachmentTemplet>& GetDetachmentTemplets() const { return m_dicDetachmentTemplet; }
    RowList<CDetachmentTemplet> GetDetachmentTempletList(DETACHMENT_CATEGORY_TYPE category) const;

    Row<CFacilityTemplet> GetFacilityTemplet(int id) const { return m_dicFacilityTemplet.Find(id); }
    RowList<CFacilityTemplet> GetFacilityTemplets(FACILITY_CATEGORY_TYPE category) const;
    RowList<CFacilityTemplet> GetFacilityTemplets(FACILITY_CATEGORY_TYPE category, int level) const;

    Row<CFacilityCategoryTemplet> GetFacilityCategoryTemplet(int id) const {
        return m_dicFacilityCategoryTemplet.Find(id);
    }
    RowList<CFacilityCategoryTemplet> GetFacilityCategoryTemplets(FACILITY_CATEGORY_TYPE category) const;

    // Takes an account level, unlike the other single-row getters here, which take an id.
    Row<CAetherTemplet> GetAetherTemplet(int accountLevel) const;

    Table<CDetachmentTemplet> m_dicDetachmentTemplet;
    Table<CFacilityTemplet> m_dicFacilityTemplet;
    Table<CFacilityCategoryTemplet> m_dicFacilityCategoryTemplet;
    Table<CAetherTemplet> m_dicAetherTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
