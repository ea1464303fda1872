/*
 * Builds the grid of the route in play, settles which stage stands in each cell, and keeps the
 * device's draws and the current battle node. GetMonadGateNodeDatas walks the cells and asks
 * DrawStage for each one that has a stage group. DrawStage prefers the server's stage, then the
 * draw remembered in m_NodeStageDic, then a new one. Stored draws therefore have to be loaded
 * before the grid is built, and saved after it.
 */
#include "data/loader/record_type.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/random.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text_codecs.h"

int CMonadGateNodeData::GetRowStageID(int row) const {
    // Rows are counted from 1 but the list from 0, so row 2 reads entry 1. The grid takes a result
    // of 0 as a cell without a node.
    if (m_Templet) return CExtension::GetValueOrDefault(m_Templet->Rows, row - 1);

    CDebug::LogWarning("m_Templet == null");
    return 0;
}

/// The stage that the server drew for the cell, or 0 when it left the draw to the client.
static int ServerDrawnStage(const WSMonadGateRouteData& route, int nodeKey) {
    // The list holds pairs of key and stage: in {11, 501, 12, 502}, key 12 gives 502. Testing
    // index + 1 leaves out an unpaired last number and also copes with an empty list.
    for (size_t index = 0; index + 1 < route.NodeStageList.size(); index += 2)
        if (route.NodeStageList[index] == nodeKey) return route.NodeStageList[index + 1];
    return 0;
}

Row<CMonadGateNodeStageTemplet> CMonadGateData::DrawStage(int nodeKey, int stageGroupID) {
    const auto& stages = MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet;
    const auto candidates = stages.Where(&CMonadGateNodeStageTemplet::GroupID, stageGroupID);
    if (candidates.empty()) return nullptr;
    // Every build draws every cell, whether or not a kept draw is then used.
    const auto drawn = candidates[Random::Rules().Range(0, int(candidates.size()))];

    // The server accepts only its own draw, so where it names one the device's is never used.
    if (const WSMonadGateRouteData* route = GetPlayRouteData()) {
        const auto named = stages.Find(ServerDrawnStage(*route, nodeKey));
        // The stage must belong to the cell's group. It is returned without entering
        // m_NodeStageDic, so SaveRandomStage does not store it as a device draw.
        if (named && named->GroupID == stageGroupID) return named;
    }
    const auto kept = stages.Find(GetRandomStage(nodeKey));
    // The same key can stand for a cell of another group on a different route, so a remembered
    // stage counts only if its group fits.
    if (kept && kept->GroupID == stageGroupID) return kept;

    SetRandomStage(nodeKey, drawn->ID);
    return drawn;
}

std::vector<Shared<CMonadGateNodeData>> CMonadGateData::GetMonadGateNodeDatas() {
    const WSMonadGateRouteData* route = GetPlayRouteData();
    if (!route) return {};

    const auto last = MaxBy(MonadGateTables::Instance().GetMonadGateNodeTempletList(route->NodeGroupID),
                            &CMonadGateNodeTemplet::Column);
    if (!last) return {};

    std::vector<Shared<CMonadGateNodeData>> grid;
    for (int row = 1; row <= CMonadGateNodeData::RowCount; ++row) {
        for (int column = 1; column <= last->Column; ++column) {
            const auto node = MakeShared<CMonadGateNodeData>(column, row);
            node->m_Templet = MonadGateTables::Instance().GetMonadGateNodeTemplet(route->NodeGroupID, column);
            const int stageGroupID = node->m_Templet ? node->GetRowStageID(row) : 0;
            // An empty cell still takes its place, so position follows from row and column: with 6
            // columns, row 2 and column 3 is entry 1 * 6 + 2 = 8.
            grid.push_back(stageGroupID != 0 ? node : nullptr);
            if (stageGroupID == 0) continue;

            // Rows run from 1 to RowCount, so column 1 ends at key 2 * RowCount and column 2
            // starts one above it. No two cells share a key.
            node->m_stageTemplet = DrawStage(column * CMonadGateNodeData::RowCount + row, stageGroupID);
            if (!node->m_stageTemplet) return {};

            node->m_nextNodeRowRelative = node->m_Templet->NextNodeIndexList;
            const bool isEnding = node->m_stageTemplet->NodeType == MONAD_GATE_NODE_TYPE::MGNT_ENDING;
            // A node without listed successors leads on to relative row 0, its own row. An ending
            // keeps the empty list, as nothing follows it.
            if (node->m_nextNodeRowRelative.empty() && !isEnding) node->m_nextNodeRowRelative = {0};
        }
    }
    return grid;
}

bool CMonadGateData::IsEmptyNode() const {
    const WSMonadGateRouteData* route = GetPlayRouteData();
    return !route || std::ranges::none_of(m_MonadGateNodeList, [&](const WSMonadGateNodeData& visit) {
        const auto node = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(visit.NodeID);
        // Visits on other routes, in other node groups or with status 0 do not count. Without a
        // route in play the result is true as well.
        return visit.Status != 0 && visit.RouteID == route->RouteID && node && node->NodeGroupID == route->NodeGroupID;
    });
}

void CMonadGateData::LoadRandomStageAndEvent() {
    try {
        m_NodeStageDic = CUtils::StringToDictionaryInt(Preferences().GetString(m_NodeStageKey));
    } catch (const std::invalid_argument&) {
        CDebug::LogWarning("The stored monad gate stages are damaged, and will be drawn again");
        // Deleting the damaged text lets SaveRandomStage write again, since after a visit it
        // stores only where nothing is stored.
        Preferences().DeleteKey(m_NodeStageKey);
        m_NodeStageDic.clear();
    }
}

void CMonadGateData::SaveRandomStage() const {
    // The map draws anew each time until a node is visited, and the grid to keep is the one that the player set out on.
    if (IsEmptyNode() || Preferences().GetString(m_NodeStageKey).empty())
        Preferences().SetString(m_NodeStageKey, CUtils::DictionaryIntToString(m_NodeStageDic));
}

void CMonadGateData::ClearRandomStage() {
    Preferences().DeleteKey(m_NodeStageKey);
    Preferences().DeleteKey(m_LastNodeEventKey);
    m_NodeStageDic.clear();
    m_savedEventNodeTemplet = nullptr;
}

void CMonadGateData::SaveRandomEvent(Row<CMonadGateEventTemplet> event) {
    m_savedEventNodeTemplet = event;
    // The field takes the latest event, but the preference keeps the first: after events 7 and 9
    // they hold 9 and 7. ClearRandomStage resets both.
    if (event && Preferences().GetInt(m_LastNodeEventKey) == 0) Preferences().SetInt(m_LastNodeEventKey, event->ID);
}

void CMonadGateData::SetCacheBattleNodeStageSelectID(int nodeID, int stageID, int row) {
    // These keys carry the account's UID, unlike m_NodeStageKey and m_LastNodeEventKey, which all
    // accounts on the device share.
    StoreNumber("CacheBattleNodeStageSelectNodeID_{0}", nodeID);
    StoreNumber("CacheBattleNodeStageSelectNodeStageID_{0}", stageID);
    StoreNumber("CacheBattleNodeStageSelectRow_{0}", row);
}

void CMonadGateData::SetLastBattleNode(Shared<CMonadGateNodeData> node) {
    m_BattleNodeData = std::move(node);
    // Character objects made for the former node must go before the team is rebuilt, or it could
    // take them up again.
    ClearTempCharacterData();
    RefrershDeck();
}

Row<CMonadGateNodeTemplet> CMonadGateData::GetLastBattleNodeTemplet() const {
    return m_BattleNodeData ? m_BattleNodeData->m_Templet : nullptr;
}

Row<CMonadGateNodeStageTemplet> CMonadGateData::GetLastBattleNodeStageTemplet() const {
    return m_BattleNodeData ? m_BattleNodeData->m_stageTemplet : nullptr;
}

void CMonadGateData::ClearLastBattle(bool warn) {
    // The flag affects the log alone; the node is let go either way.
    if (warn && GetLastBattleNodeTemplet())
        CDebug::LogWarning("It's not a Monad battle, but the last battle information is active!");
    m_BattleNodeData = nullptr;
}
