#include "data/dungeons/dungeon_tables.h"

#include "data/loader/table_registry.h"

void DungeonTables::RegisterTables(TableRegistry&) {}
