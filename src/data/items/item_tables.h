#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Rewards, items, their growth and crafting, missions and the battle pass. A base of CTempletManager.
class ItemTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
