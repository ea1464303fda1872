#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Bosses, arenas, guilds, the home base and the seasonal modes. A base of CTempletManager.
class ModeTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
