/*
 * Registers the home base tables and filters them by category, level or account level.
 */
#include "data/modes/home_base_tables.h"

#include "data/loader/table_registry.h"

void HomeBaseTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, DetachmentTemplet);
    FRESH_TABLE(tables, FacilityTemplet);
    FRESH_TABLE(tables, FacilityCategoryTemplet);
    FRESH_TABLE(tables, AetherTemplet);
}

RowList<CDetachmentTemplet> HomeBaseTables::GetDetachmentTempletList(DETACHMENT_CATEGORY_TYPE category) const {
    return m_dicDetachmentTemplet.Where(&CDetachmentTemplet::CategoryType, category);
}

RowList<CFacilityTemplet> HomeBaseTables::GetFacilityTemplets(FACILITY_CATEGORY_TYPE category) const {
    return m_dicFacilityTemplet.Where(&CFacilityTemplet::Category, category);
}

// The level is compared with EnchantLevel, not with FacilityEnchantStep, and only an exact match
// counts.
RowList<CFacilityTemplet> HomeBaseTables::GetFacilityTemplets(FACILITY_CATEGORY_TYPE category, int level) const {
    return m_dicFacilityTemplet.Where(
        [&](const CFacilityTemplet& row) { return row.Category == category && row.EnchantLevel == level; });
}

RowList<CFacilityCategoryTemplet> HomeBaseTables::GetFacilityCategoryTemplets(FACILITY_CATEGORY_TYPE category) const {
    return m_dicFacilityCategoryTemplet.Where(&CFacilityCategoryTemplet::Category, category);
}

// Needs a row for exactly this account level. With rows for 1 and 2, asking for 3 matches nothing;
// it does not settle for the highest level reached, as MissionTables::GetMissionTemplet does.
Row<CAetherTemplet> HomeBaseTables::GetAetherTemplet(int accountLevel) const {
    return m_dicAetherTemplet.First(&CAetherTemplet::AccountLevel, accountLevel);
}
