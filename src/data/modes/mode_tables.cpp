#include "data/modes/mode_tables.h"

#include "data/loader/table_registry.h"

void ModeTables::RegisterTables(TableRegistry&) {}
