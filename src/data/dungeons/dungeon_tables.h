#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Areas, dungeons and their spawns, towers, scenarios and tutorials. A base of CTempletManager.
class DungeonTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
