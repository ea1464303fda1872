#pragma once

#include "data/loader/table_registry.h"
#include "data/modes/monad_gate_records.h"
#include "data/table.h"

class TableRegistry;

/// The monad gate's routes, and what a run collects and buys.
class MonadGateTables {
public:
    /// The game's one, which CTempletManager holds.
    static MonadGateTables& Instance();

    Row<CMonadGateThemeTemplet> GetMonadGateThemeTemplet(int id) const { return m_dicMonadGateThemeTemplet.Find(id); }
    /// The one in the last row.
    Row<CMonadGateThemeTemplet> GetMonadGateThemeTemplet() const;

    Row<CMonadGateDepthTemplet> GetMonadGateDepthTemplet(int id) const { return m_dicMonadGateDepthTemplet.Find(id); }
    Row<CMonadGateDepthTemplet> GetMonadGateDepthTemplet(int themeID, int grade) const;
    /// The grades on offer, ascending.
    RowList<CMonadGateDepthTemplet> GetMonadGateDepthTempletList(int themeID) const;

    Row<CMonadGateRouteTemplet> GetMonadGateRouteTemplet(int id) const { return m_dicMonadGateRouteTemplet.Find(id); }
    /// The routes of a grade, by id.
    RowList<CMonadGateRouteTemplet> GetMonadGateStageTempletList(int themeID, int grade) const;

    RowList<CMonadGateNodeTemplet> GetMonadGateNodeTempletList(int nodeGroupID) const;
    Row<CMonadGateNodeTemplet> GetMonadGateNodeTemplet(int nodeGroupID, int column) const;

    /// Every level of the artifact's group; none for an artifact that does not exist.
    std::optional<RowList<CMonadGateArtifactTemplet>> GetMonadGateArtifactsByGroupIDList(int artifactID) const;
    /// Those that the theme's first region offers.
    RowList<CMonadGateArtifactTemplet> GetMonadGateArtifactEnumerable(int themeID) const;

    Row<CMonadGateCubeTemplet> GetMonadGateCubeTemplet(int id) const { return m_dicMonadGateCubeTemplet.Find(id); }

    RowList<CMonadGateEnchantNodeTemplet> GetMonadGateEnchantNodeTempletEnumerable(int themeID) const;

    Table<CMonadGateThemeTemplet> m_dicMonadGateThemeTemplet;
    Table<CMonadGateThemeRuleTemplet> m_dicMonadGateThemeRuleTemplet;
    Table<CMonadGateDepthTemplet> m_dicMonadGateDepthTemplet;
    Table<CMonadGateRouteTemplet> m_dicMonadGateRouteTemplet;
    Table<CMonadGateNodeTemplet> m_dicMonadGateNodeTemplet;
    Table<CMonadGateNodeStageTemplet> m_dicMonadGateNodeStageTemplet;
    Table<CMonadGateEventTemplet> m_dicMonadGateEventTemplet;
    Table<CMonadGateArtifactTemplet> m_dicMonadGateArtifactTemplet;
    Table<CMonadGateArtifactRegionTemplet> m_dicMonadGateArtifactRegionTemplet;
    Table<CMonadGateArtifactGroupTemplet> m_dicMonadGateArtifactGroupTemplet;
    Table<CMonadGateCubeTemplet> m_dicMonadGateCubeTemplet;
    Table<CMonadGateEnchantNodeTemplet> m_dicMonadGateEnchantNodeTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
