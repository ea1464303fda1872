/*
 * Works out which nodes of the global board are taken, open and affordable. The constructor
 * collects the board's nodes and their columns from the tables, then takes over the list of taken
 * nodes; the need values and the red dot are derived from these. A change to the taken list calls
 * for RefreshNeedPoint, and a change of points for a new CheckIsNotice, as both results are
 * cached.
 */
#include "features/events/global_board.h"

#include "data/loader/table_loader.h"
#include "features/support_events/anniversary.h"
#include "foundation/debug.h"
#include "player/player.h"
#include "ui/events/event_festival.h"
#include "ui/events/event_global.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

CEventGameData_Global::CEventGameData_Global(int eventGameID, const WSEventGameGlobalData& game)
    : CEventGameData(game) {
    m_EventGameTemplet = TableLoader::GetTemplet<CEventGameTemplet>(eventGameID);
    if (!m_EventGameTemplet) {
        CDebug::LogFormat("[확인용] m_EventGameTemplet not found. id : {0}", eventGameID);
        return;
    }
    const auto* nodes = TableLoader::GetTempletDic<CEventGlobalNodeTemplet>();
    if (!nodes) return;
    for (const auto node : *nodes) {
        if (node->GroupID == eventGameID) m_CurrentNodeDic.try_emplace(node->ID, node);
    }
    if (const auto* columns = TableLoader::GetTempletDic<CEventGlobalTemplet>()) {
        for (const auto column : *columns) {
            if (column->GroupID != eventGameID) continue;
            // A 0 in the row array holds no node. If an id turns up twice, the column met first
            // stays and the repeat is logged.
            for (const int id : column->m_RowArray) {
                if (id != 0 && !m_NodeColumnDic.try_emplace(id, column->Column).second)
                    CDebug::LogFormat("Node 중복! : {0}", id);
            }
        }
    }
    IsPlayable = true;
    GlobalRewardNodeList = game.EventGlobalNodeIDList;
    // Needs the columns and the taken list filled above, because taken nodes cost nothing.
    RefreshNeedPoint();
    m_bEnableGetReward = CheckIsNotice();
}

bool CEventGameData_Global::IsGetReward(int nodeID) const {
    return std::ranges::count(GlobalRewardNodeList, nodeID) > 0;
}

bool CEventGameData_Global::IsNodeLocked(int nodeID) const {
    // An id that is not on this board counts as locked, which lets CheckIsNotice run over the
    // whole node table.
    if (!m_CurrentNodeDic.contains(nodeID)) return true;
    bool hasPredecessor = false;
    for (const auto& [id, node] : m_CurrentNodeDic) {
        if (std::ranges::count(node->NextIDList, nodeID) == 0) continue;
        // One taken predecessor is enough to open the node, so the search can stop here.
        if (IsGetReward(id)) return false;
        hasPredecessor = true;
    }
    return hasPredecessor;
}

std::optional<int> CEventGameData_Global::NeedPoint(int nodeID) const {
    const int* need = m_NeedPointsByNode.Find(nodeID);
    return need ? std::optional(*need) : std::nullopt;
}

bool CEventGameData_Global::IsPurchasable(int nodeID) const {
    const auto need = NeedPoint(nodeID);
    // Compares against the whole chain: a node priced 20 behind an untaken one priced 10 needs 30
    // points, so 29 are not enough.
    return !IsGetReward(nodeID) && need && CurrentPoint >= *need;
}

bool CEventGameData_Global::CheckIsNotice() const {
    CDebug::LogWarning("CheckIsNotice");
    const auto* nodes = TableLoader::GetTempletDic<CEventGlobalNodeTemplet>();
    if (!nodes) return false;
    return std::ranges::any_of(*nodes, [&](const auto& node) {
        // Uses the node's own price, not the chain's, since an unlocked node has nothing left to
        // pay before it.
        return node->NeedPoint <= CurrentPoint && !IsGetReward(node->ID) && !IsNodeLocked(node->ID);
    });
}

void CEventGameData_Global::SetEventGamePoint(int point) {
    CurrentPoint = point;
    m_bEnableGetReward = CheckIsNotice();
}

void CEventGameData_Global::SetRewardNodeList(const std::vector<int>& nodeIDs) {
    bool added = false;
    for (const int id : nodeIDs) {
        if (IsGetReward(id)) continue;
        GlobalRewardNodeList.push_back(id);
        added = true;
    }
    if (added) RefreshNeedPoint();
}

// Each node costs its own price plus the cheapest of its predecessors, which lie in earlier columns. Nodes in no column
// of this board are not on it and get no value.
void CEventGameData_Global::RefreshNeedPoint() {
    m_NeedPointsByNode.clear();
    const auto* table = TableLoader::GetTempletDic<CEventGlobalNodeTemplet>();
    if (!table) return;
    std::vector<Row<CEventGlobalNodeTemplet>> nodes;
    for (const auto node : *table) {
        if (m_NodeColumnDic.contains(node->ID)) nodes.push_back(node);
    }
    // Column order makes a node's predecessors in earlier columns add their totals before the node
    // itself is handled.
    std::ranges::stable_sort(nodes, {}, [&](const auto& node) { return m_NodeColumnDic.at(node->ID); });

    for (const auto& node : nodes) {
        const int own = IsGetReward(node->ID) ? 0 : node->NeedPoint;
        int& need = m_NeedPointsByNode[node->ID];  // Holds the cheapest predecessor, or 0 for none.
        // Example: A (10) and B (30) in column 1 both lead to C (20) in column 2. A leaves 10 with
        // C, B's 30 does not lower it, and C ends at 10 + 20 = 30. Once A is taken it passes on 0,
        // and C needs 20.
        need += own;
        const int total = need;
        for (const int next : node->NextIDList) {
            if (int* other = m_NeedPointsByNode.Find(next)) {
                CDebug::LogFormat("{0}가 {1}를 바라봄 이전값 : {2}, 다른값 : {3}", node->ID, next, *other, total);
                *other = std::min(*other, total);
            } else {
                CDebug::LogFormat("{0}가 {1}를 먼저 바라봄 {2}", node->ID, next, total);
                m_NeedPointsByNode[next] = total;
            }
        }
    }
}

void CEventGameData_Global::OpenUI() {
    // During the anniversary festival the board opens as a tab of the festival window; the
    // separate window is not tried, even if the festival window is missing.
    if (CPlayer::AnniversaryFestival().IsEnable()) {
        if (const auto festival = CUIManager::Instance().GetUI<CUIAnniversaryFestivalMain>())
            festival->Open(int(CUIAnniversaryFestivalMain::MAIN_MENU::BOARD));
        return;
    }
    if (const auto board = CUIManager::Instance().GetUI<CUIEventGlobal>()) board->Open(EventGameID());
}
