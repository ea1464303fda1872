/*
 * Holds one table for each kind of exploration record, with lookups for those sought by several
 * columns or by weather. The tables are public, so other code can read them directly, while
 * registering them is left to a deriving class.
 */
#pragma once

#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/modes/exploration_records.h"
#include "data/table.h"

class TableRegistry;

/// The ruin island. Most of its records are read with TableLoader::GetTemplet.
class ExplorationTables {
public:
    /// The game's one, which CTempletManager holds.
    static ExplorationTables& Instance();

    Row<CExplorationTeamTemplet> GetExplorationTeamTempletByCharacterData(CHARACTER_ELEMENT_TYPE element, int baseStar,
                                                                          int star) const;

    Row<CExplorationWeatherTemplet> GetExplorationWeatherTemplet(CEnums::EXPLORATION_WEATHER_TYPE weather) const;
    Row<CExplorationWeatherTemplet> GetExplorationWeatherTemplet(CEnums::EXPLORATION_WEATHER_TYPE weather,
                                                                 int stageGroupID) const;

    // Each table has a line in RegisterTables, which names it without the m_dic prefix; a table
    // added here needs one there too.
    Table<CExplorationTemplet> m_dicExplorationTemplet;
    Table<CExplorationStageTemplet> m_dicExplorationStageTemplet;
    Table<CExplorationBossTemplet> m_dicExplorationBossTemplet;
    Table<CExplorationEventTemplet> m_dicExplorationEventTemplet;
    Table<CExplorationOrderTemplet> m_dicExplorationOrderTemplet;
    Table<CExplorationTeamTemplet> m_dicExplorationTeamTemplet;
    Table<CExplorationWeatherTemplet> m_dicExplorationWeatherTemplet;

protected:
    // Other table classes use this name as well, so a class with several of them as bases must
    // qualify the call.
    void RegisterTables(TableRegistry& tables);
};
