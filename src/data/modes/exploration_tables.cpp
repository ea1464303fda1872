/*
 * Registers the exploration tables and searches two of them, teams and weather, by columns other
 * than the id.
 */
#include "data/modes/exploration_tables.h"

#include "data/loader/table_registry.h"

void ExplorationTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ExplorationTemplet);
    FRESH_TABLE(tables, ExplorationStageTemplet);
    FRESH_TABLE(tables, ExplorationBossTemplet);
    FRESH_TABLE(tables, ExplorationEventTemplet);
    FRESH_TABLE(tables, ExplorationOrderTemplet);
    FRESH_TABLE(tables, ExplorationTeamTemplet);
    FRESH_TABLE(tables, ExplorationWeatherTemplet);
}

// All three values must match exactly. A star count without a row of its own does not fall back to
// a lower one.
Row<CExplorationTeamTemplet> ExplorationTables::GetExplorationTeamTempletByCharacterData(CHARACTER_ELEMENT_TYPE element,
                                                                                         int baseStar, int star) const {
    return m_dicExplorationTeamTemplet.First([&](const CExplorationTeamTemplet& row) {
        return row.ExplorationTeamElement == element && row.ExplorationTeamBaseStar == baseStar &&
               row.ExplorationTeamStar == star;
    });
}

// Ignores the stage group: if a weather has rows for groups 1 and 2, this gives whichever comes
// first, while the overload below picks the one asked for.
Row<CExplorationWeatherTemplet> ExplorationTables::GetExplorationWeatherTemplet(
    CEnums::EXPLORATION_WEATHER_TYPE weather) const {
    return m_dicExplorationWeatherTemplet.First(&CExplorationWeatherTemplet::WeatherType, weather);
}

Row<CExplorationWeatherTemplet> ExplorationTables::GetExplorationWeatherTemplet(
    CEnums::EXPLORATION_WEATHER_TYPE weather, int stageGroupID) const {
    return m_dicExplorationWeatherTemplet.First([&](const CExplorationWeatherTemplet& row) {
        return row.WeatherType == weather && row.ExplorationStageGroupID == stageGroupID;
    });
}
