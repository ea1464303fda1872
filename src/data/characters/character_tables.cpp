#include "data/characters/character_tables.h"

#include "data/loader/table_registry.h"

void CharacterTables::RegisterTables(TableRegistry&) {}
