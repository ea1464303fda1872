#include "data/modes/mode_tables.h"

void ModeTables::RegisterTables(TableRegistry& tables) {
    MonadGateTables::RegisterTables(tables);
    RemainsTables::RegisterTables(tables);
    ExplorationTables::RegisterTables(tables);
    IrregularTables::RegisterTables(tables);
    HomeBaseTables::RegisterTables(tables);
}
