/*
 * Finds the themes, grades, routes, grid columns, artifacts and enchant nodes of the monad gate in
 * tables that RegisterTables hands to the registry. Some searches take two steps: a theme and
 * grade lead to a depth row whose ID selects the routes, and a theme leads to a region row whose
 * list selects the artifacts. When the first step finds nothing, the second is skipped.
 */
#include "data/modes/monad_gate_tables.h"

#include "data/loader/table_registry.h"

void MonadGateTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, MonadGateThemeTemplet);
    FRESH_TABLE(tables, MonadGateThemeRuleTemplet);
    FRESH_TABLE(tables, MonadGateDepthTemplet);
    FRESH_TABLE(tables, MonadGateRouteTemplet);
    FRESH_TABLE(tables, MonadGateNodeTemplet);
    FRESH_TABLE(tables, MonadGateNodeStageTemplet);
    FRESH_TABLE(tables, MonadGateEventTemplet);
    FRESH_TABLE(tables, MonadGateArtifactTemplet);
    FRESH_TABLE(tables, MonadGateArtifactRegionTemplet);
    FRESH_TABLE(tables, MonadGateArtifactGroupTemplet);
    FRESH_TABLE(tables, MonadGateCubeTemplet);
    FRESH_TABLE(tables, MonadGateEnchantNodeTemplet);
}

Row<CMonadGateThemeTemplet> MonadGateTables::GetMonadGateThemeTemplet() const {
    // The predicate accepts any row, so Last yields the final one. StartDateTime is not compared:
    // row order alone decides which theme is returned.
    return m_dicMonadGateThemeTemplet.Last([](const CMonadGateThemeTemplet&) { return true; });
}

Row<CMonadGateDepthTemplet> MonadGateTables::GetMonadGateDepthTemplet(int themeID, int grade) const {
    return m_dicMonadGateDepthTemplet.First(
        [&](const CMonadGateDepthTemplet& row) { return row.ThemeID == themeID && row.Grade == grade; });
}

RowList<CMonadGateNodeTemplet> MonadGateTables::GetMonadGateNodeTempletList(int nodeGroupID) const {
    return m_dicMonadGateNodeTemplet.Where(&CMonadGateNodeTemplet::NodeGroupID, nodeGroupID);
}

Row<CMonadGateNodeTemplet> MonadGateTables::GetMonadGateNodeTemplet(int nodeGroupID, int column) const {
    return m_dicMonadGateNodeTemplet.First(
        [&](const CMonadGateNodeTemplet& row) { return row.NodeGroupID == nodeGroupID && row.Column == column; });
}

RowList<CMonadGateEnchantNodeTemplet> MonadGateTables::GetMonadGateEnchantNodeTempletEnumerable(int themeID) const {
    return m_dicMonadGateEnchantNodeTemplet.Where(&CMonadGateEnchantNodeTemplet::ThemeID, themeID);
}

RowList<CMonadGateDepthTemplet> MonadGateTables::GetMonadGateDepthTempletList(int themeID) const {
    const auto isOffered = [&](const CMonadGateDepthTemplet& row) {
        return row.ThemeID == themeID && row.IsDepthAppear;
    };
    // Rows with IsDepthAppear false are gone before the sort: grades 3, 1 and a hidden 2 come back
    // as 1, 3.
    return OrderBy(m_dicMonadGateDepthTemplet.Where(isOffered), &CMonadGateDepthTemplet::Grade);
}

RowList<CMonadGateRouteTemplet> MonadGateTables::GetMonadGateStageTempletList(int themeID, int grade) const {
    // This lookup ignores IsDepthAppear, so a grade that GetMonadGateDepthTempletList leaves out
    // can still yield its routes.
    const Row<CMonadGateDepthTemplet> depth = GetMonadGateDepthTemplet(themeID, grade);
    if (!depth) return {};
    return OrderBy(m_dicMonadGateRouteTemplet.Where(&CMonadGateRouteTemplet::DepthID, depth->ID),
                   &CMonadGateRouteTemplet::ID);
}

std::optional<RowList<CMonadGateArtifactTemplet>> MonadGateTables::GetMonadGateArtifactsByGroupIDList(
    int artifactID) const {
    const Row<CMonadGateArtifactTemplet> artifact = m_dicMonadGateArtifactTemplet.Find(artifactID);
    // An unknown id gives nullopt, not an empty list, so callers must test the optional first. A
    // known artifact is itself among the results, as it shares its own group.
    if (!artifact) return std::nullopt;
    return m_dicMonadGateArtifactTemplet.Where(&CMonadGateArtifactTemplet::ArtifactGroupID, artifact->ArtifactGroupID);
}

RowList<CMonadGateArtifactTemplet> MonadGateTables::GetMonadGateArtifactEnumerable(int themeID) const {
    const auto region = m_dicMonadGateArtifactRegionTemplet.First(&CMonadGateArtifactRegionTemplet::ThemeID, themeID);
    if (!region) return {};
    return m_dicMonadGateArtifactTemplet.Where([&](const CMonadGateArtifactTemplet& row) {
        // A list of 3 and 5 lets in artifacts whose ArtifactRegionID is 3 or 5; a repeated 3
        // changes nothing, since the count is only compared with zero.
        return std::ranges::count(region->ArtifactGroupIDList, row.ArtifactRegionID) > 0;
    });
}
