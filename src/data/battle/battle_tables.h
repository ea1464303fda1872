#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Skills, buffs, damage, formations, rage and chains. A base of CTempletManager.
class BattleTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
