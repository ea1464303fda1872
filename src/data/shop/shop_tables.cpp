#include "data/shop/shop_tables.h"

#include "data/loader/table_registry.h"

void ShopTables::RegisterTables(TableRegistry&) {}
