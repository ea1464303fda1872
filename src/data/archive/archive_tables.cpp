/*
 * Registers the archive and title tables with the loader and finds the bonus level for a
 * completion count.
 */
#include "data/archive/archive_tables.h"

#include "data/loader/table_registry.h"

void ArchiveTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ArchiveBonusTemplet);
    FRESH_TABLE(tables, ArchiveCharacterTemplet);
    FRESH_TABLE(tables, ArchiveCharacterProfileTemplet);
    FRESH_TABLE(tables, ArchiveItemTemplet);
    FRESH_TABLE(tables, ArchiveRelationTemplet);
    FRESH_TABLE(tables, ArchiveCGTemplet);
    tables.Fresh(TEMPLET_TYPE::UserNickNameTemplet, m_dicUserNickName);
}

Row<CArchiveBonusTemplet> ArchiveTables::GetArchiveBonusTempletByCount(int count) const {
    // Relies on the rising row order: with rows at 10, 20 and 30, a count of 25 gives the row at
    // 20.
    return m_dicArchiveBonusTemplet.Last([&](const auto& row) { return row.CompleteCount <= count; });
}

Row<CArchiveBonusTemplet> ArchiveTables::GetNextArchiveBonusTempletByCount(int count) const {
    const auto current = GetArchiveBonusTempletByCount(count);
    // Below the first threshold no row is earned, and level 0 makes the search start at the lowest
    // level.
    const int level = current ? current->Level : 0;
    return m_dicArchiveBonusTemplet.First([&](const auto& row) { return row.Level > level; });
}
