#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Recruitment, products, offers and events. A base of CTempletManager.
class ShopTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
