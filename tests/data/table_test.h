#pragma once

#include "data/loader/table_loader.h"
#include "data/templet_type.h"
#include "support/engine_test.h"

#include <string_view>

class MemoryTableStore;

/// Empties every table of the data manager, with the indexes over them.
void ClearTables();

/// Loads one table file from rows written in place, and runs its index step:
///     LoadRows(TEMPLET_TYPE::EmoticonTemplet, R"(<Row ID="1" FileName="wave"/>)");
/// <Defaults> works as in the sources. It fails the test on an unknown column or a row that does not load.
void LoadRows(TEMPLET_TYPE type, std::string_view rows);

/// Sets the data manager's store to the sample game's tables and texts, read from their sources.
MemoryTableStore& UseSampleTables();

/// The same, and loads them all.
void LoadSampleTables();

template <class T>
std::vector<int> RowIDs(const RowList<T>& rows) {
    std::vector<int> ids;
    for (const Row<T> row : rows) ids.push_back(row->ID);
    return ids;
}

/// An engine, and a data manager whose tables are empty.
class TableTest : public EngineTest {
protected:
    TableTest() { ClearTables(); }

    TableLoader& Tables = TableLoader::Instance();
};
