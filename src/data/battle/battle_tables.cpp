#include "data/battle/battle_tables.h"

#include "data/loader/table_registry.h"

void BattleTables::RegisterTables(TableRegistry&) {}
