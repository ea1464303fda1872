#include "data/items/item_tables.h"

#include "data/loader/table_registry.h"

void ItemTables::RegisterTables(TableRegistry&) {}
