/*
 * Passes the registry to the five bases in turn, each qualified, since a bare RegisterTables would
 * call itself.
 */
#include "data/modes/mode_tables.h"

#include "data/loader/table_registry.h"

void ModeTables::RegisterTables(TableRegistry& tables) {
    MonadGateTables::RegisterTables(tables);
    RemainsTables::RegisterTables(tables);
    ExplorationTables::RegisterTables(tables);
    IrregularTables::RegisterTables(tables);
    HomeBaseTables::RegisterTables(tables);
}
