#pragma once

#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// Characters, their growth, costumes, trust and voices, and the archive. A base of CTempletManager.
class CharacterTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
