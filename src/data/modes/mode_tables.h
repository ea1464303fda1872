#pragma once

#include "data/loader/table_registry.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/home_base_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "data/modes/remains_tables.h"

/// The modes with a map of their own, and the home base. A base of CTempletManager.
class ModeTables : public MonadGateTables,
                   public RemainsTables,
                   public ExplorationTables,
                   public IrregularTables,
                   public HomeBaseTables {
public:
    /// The game's one, which CTempletManager holds.
    static ModeTables& Instance();

protected:
    void RegisterTables(TableRegistry& tables);
};
