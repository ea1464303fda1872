/*
 * Registers the tables of all five base classes in one call, so a derived class needs no other.
 */
#include "data/dungeons/dungeon_tables.h"

#include "data/loader/table_registry.h"

void DungeonTables::RegisterTables(TableRegistry& tables) {
    StageTables::RegisterTables(tables);
    DungeonGroupTables::RegisterTables(tables);
    EventDungeonTables::RegisterTables(tables);
    ChallengeTables::RegisterTables(tables);
    StoryTables::RegisterTables(tables);
}
