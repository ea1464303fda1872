/*
 * Draws the route's map and leads the player along it. CUIMonadGateNodeBuilder clones a widget for
 * each filled cell of the gate's grid and for each link between cells, and the node states decide
 * which nodes are open and which links are lit. CUIMonadGateNodeMain turns a tap into a selection,
 * then sends the node to the server at once, after an event's choice, or leaves the request with
 * the gate for a battle. SetData has to build the widgets and their links before RefreshServerData
 * replays the recorded visits on them.
 */
#include "ui/monad_gate/monad_gate_node_map.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/template/clone.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/monad_gate/monad_gate_cube.h"
#include "ui/monad_gate/monad_gate_finish.h"
#include "ui/monad_gate/monad_gate_inventory.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_node_popups.h"

#include <algorithm>
#include <cmath>

namespace {

using NodeState = CUIMonadGateNode::State;
using EdgeState = CUIMonadGateEdge::State;
using enum MONAD_GATE_NODE_TYPE;

Handle<CMonadGateData> MapGate() { return CDataManager::MonadGateData(); }

Shared<Sprite> MapSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

bool Contains(const std::vector<int>& list, int value) { return std::ranges::find(list, value) != list.end(); }

// Reads the type from the stage row rather than from the widget's NodeType. A missing node, data
// or stage gives the enumeration's zero value instead of a crash.
MONAD_GATE_NODE_TYPE StageType(const Handle<CUIMonadGateNode>& node) {
    return node && node->m_data && node->m_data->m_stageTemplet ? node->m_data->m_stageTemplet->NodeType
                                                                : MONAD_GATE_NODE_TYPE{};
}

int NodeRowID(const Handle<CUIMonadGateNode>& node) {
    return node && node->m_data && node->m_data->m_Templet ? node->m_data->m_Templet->ID : 0;
}

}  // namespace

// The node widget

void CUIMonadGateNode::SetNodeData(Shared<CMonadGateNodeData> data) {
    // New data does not touch the state, so a node that is still Unknown shows its real name and
    // icon until SetNodeState runs again. Null data returns early and leaves the former ID and row
    // in place.
    m_data = std::move(data);
    if (!m_data) return;
    if (m_data->m_stageTemplet) {
        NodeType = m_data->m_stageTemplet->NodeType;
        SetName(m_data->m_stageTemplet->NodeName);
        SetIcon(m_data->m_stageTemplet->GateNodeImage);
    }
    if (m_fxOpenNode) m_fxOpenNode->SetActive(false);
    m_NodeID = m_data->m_Templet ? m_data->m_Templet->ID : 0;
    m_Row = m_data->m_Row;
}

// Takes a text key, not a finished text, and writes its translation to the name labels. With no
// labels or no data nothing is written, the debug position included.
void CUIMonadGateNode::SetName(const std::string& key) {
    if (m_textNames.empty() || !m_data) return;
    for (const Handle<Text>& text : m_textNames) text->SetText(GetML(key));
    if (m_textDebugPos) {
        m_textDebugPos->SetText(
            Format("{0} {1}:{2}", m_data->m_Templet ? m_data->m_Templet->ID : 0, m_data->m_Column, m_data->m_Row));
        // The position text is kept up to date but its object is switched off, so it shows only if
        // something else turns it on.
        m_textDebugPos->GetNode()->SetActive(false);
    }
}

void CUIMonadGateNode::SetIcon(const std::string& sprite) {
    for (const Handle<Image>& icon : m_imgIcons) icon->SetSprite(MapSprite(sprite));
}

// Turns the relative row offsets of the data into absolute rows of the next column and drops those
// without a cell there. From row 2 with offsets -1, 0 and 1, and cells in rows 1 and 2 of the next
// column, the result is 1 and 2. The list is cleared first, so filling it twice adds no
// duplicates. The links drawn and the before nodes both come from this list.
void CUIMonadGateNode::FillNextRows(const std::vector<Shared<CMonadGateNodeData>>& grid) {
    if (!m_data) return;
    m_data->m_nextNodeRow.clear();
    for (const int offset : m_data->m_nextNodeRowRelative) {
        const int row = m_data->m_Row + offset;
        const bool found = std::ranges::any_of(grid, [&](const Shared<CMonadGateNodeData>& cell) {
            return cell && cell->m_Column == m_data->m_Column + 1 && cell->m_Row == row;
        });
        if (found) m_data->m_nextNodeRow.push_back(row);
    }
}

// The frame colour of the stage row wins. NONE there means that the node's type decides, while a
// value not listed gives Tint::None at once, without a look at the type. An ending node without a
// frame colour therefore comes out as None.
CUIMonadGateNode::Tint CUIMonadGateNode::ColorOf() const {
    const MONAD_NODE_COLOR frame =
        m_data && m_data->m_stageTemplet ? m_data->m_stageTemplet->FrameColor : MONAD_NODE_COLOR::NONE;
    switch (frame) {
        case MONAD_NODE_COLOR::NONE: break;
        case MONAD_NODE_COLOR::RED: return Tint::Red;
        case MONAD_NODE_COLOR::GREEN: return Tint::Green;
        case MONAD_NODE_COLOR::BLUE: return Tint::Blue;
        case MONAD_NODE_COLOR::YELLOW: return Tint::Yellow;
        default: return Tint::None;
    }
    switch (NodeType) {
        case MGNT_START: return Tint::Yellow;
        case MGNT_BATTLE: return Tint::Red;
        case MGNT_ARTIFACT: return Tint::Green;
        case MGNT_SCENARIO:
        case MGNT_EVENT:
        case MGNT_CUBE: return Tint::Blue;
        default: return Tint::None;
    }
}

void CUIMonadGateNode::HideAndZero(Handle<Node> view) {
    if (!view) return;
    view->SetActive(false);
    RectTransform::Of(view)->SetAnchoredPosition({0, 0});
}

// Changes this widget alone. Neighbours and links keep their look, so the caller has to refresh
// those after a change of state.
void CUIMonadGateNode::SetNodeState(State state) {
    for (const auto& body : {m_nodeColorYellow, m_nodeColorGreen, m_nodeColorRed, m_nodeColorBlue, m_nodeColorGrey})
        HideAndZero(body);
    for (const auto& fx : {m_fxColorYellow, m_fxColorGreen, m_fxColorRed, m_fxColorBlue, m_fxOpenNode})
        if (fx) fx->SetActive(false);
    // Brings back the real name and icon, which the Unknown case covers with its own. This has to
    // run before the switch, or a node leaving Unknown would keep the masked look.
    if (m_data && m_data->m_stageTemplet) {
        SetName(m_data->m_stageTemplet->NodeName);
        SetIcon(m_data->m_stageTemplet->GateNodeImage);
    }
    m_currentState = state;
    switch (state) {
        case State::Unknown:
            m_nodeColorGrey->SetActive(true);
            SetIcon("CM_Monad_Node_Icon_11");
            SetName(GetML("SYS_MONAD_GATE_NODE_UNANSWERED_01"));
            break;
        // An unchosen node is grey like an unknown one, but keeps its real name and icon.
        case State::Unchosen: m_nodeColorGrey->SetActive(true); break;
        case State::Opened:
        case State::Selected:
        case State::Cleared: {
            const Tint tint = ColorOf();
            // Both arrays are indexed by the number of the tint, so their order must follow the
            // enumeration: yellow, green, red, blue, then None. None has the grey body and no
            // effect, hence the null entry and the check before it is used.
            const Handle<Node> bodies[] = {m_nodeColorYellow, m_nodeColorGreen, m_nodeColorRed, m_nodeColorBlue,
                                           m_nodeColorGrey};
            const Handle<Node> effects[] = {m_fxColorYellow, m_fxColorGreen, m_fxColorRed, m_fxColorBlue, nullptr};
            bodies[int(tint)]->SetActive(true);
            if (state == State::Selected && effects[int(tint)]) effects[int(tint)]->SetActive(true);
            break;
        }
        default: break;
    }
    for (const Handle<Node>& mark : m_NextUI) mark->SetActive(state == State::Opened);
}

Color CUIMonadGateNode::GetLineColor() const {
    const Handle<Image> frames[] = {m_imgFrameColorYellow, m_imgFrameColorGreen, m_imgFrameColorRed,
                                    m_imgFrameColorBlue};
    const Tint tint = ColorOf();
    // None has no frame image in the array above, so it must return here before the tint is used
    // as an index.
    if (tint == Tint::None) return {0.5f, 0.5f, 0.5f, 1};
    return frames[int(tint)]->GetColor();
}

void CUIMonadGateNode::ShowOpenNodeFX() {
    if (m_fxOpenNode) m_fxOpenNode->SetActive(true);
}

void CUIMonadGateNode::OnClickNode() {
    // The copy keeps the callable alive for the whole call, even if the handler replaces m_action
    // or destroys this widget.
    if (const auto action = m_action) action(Handle<CUIMonadGateNode>(this));
}

// Looks among the nodes that lead here, as RefreshNodeGraph collected them, and gives null when
// nodeID is not one of them.
Handle<CUIMonadGateNode> CUIMonadGateNode::GetBeforeNodeLink(int nodeID) const {
    const auto found = std::ranges::find(m_beforeNodes, nodeID, &CUIMonadGateNode::m_NodeID);
    return found != m_beforeNodes.end() ? *found : nullptr;
}

// The edge widget

void CUIMonadGateEdge::SetState(State state) {
    m_currentState = state;
    // Selected and Connected share one colour. The lines are painted here once, so a colour stored
    // later shows only after the next SetState.
    const Color color = state == State::Selected || state == State::Connected ? m_NodeTypeColor : m_NormalColor;
    for (const Handle<Image>& line : m_linesUp) line->SetColor(color);
    for (const Handle<Image>& line : m_linesDown) line->SetColor(color);
    m_lineStraight->SetColor(color);
}

// Shows the line for a link that spans the given number of rows. Smaller rows lie higher on the
// map, so -1 takes m_linesUp[0] and 2 takes m_linesDown[1]. A span without a line logs a warning
// and shows nothing. Lines shown before stay on, so ClearLines has to come first.
void CUIMonadGateEdge::SetRelPos(int offset) {
    if (m_endPointRoot) m_endPointRoot->SetActive(false);
    if (offset < 0 && size_t(-offset - 1) < m_linesUp.size())
        m_linesUp[size_t(-offset - 1)]->GetNode()->SetActive(true);
    else if (offset > 0 && size_t(offset - 1) < m_linesDown.size())
        m_linesDown[size_t(offset - 1)]->GetNode()->SetActive(true);
    else if (offset == 0)
        m_lineStraight->GetNode()->SetActive(true);
    else
        CDebug::LogWarning(Format("The node map has no line for a link of {0} rows", offset));
}

void CUIMonadGateEdge::ClearLines() {
    for (const Handle<Image>& line : m_linesUp) line->GetNode()->SetActive(false);
    for (const Handle<Image>& line : m_linesDown) line->GetNode()->SetActive(false);
    m_lineStraight->GetNode()->SetActive(false);
}

// The graph

void CUIMonadGateNodeBuilder::SetData(const std::vector<Shared<CMonadGateNodeData>>& grid,
                                      std::function<void(Handle<CUIMonadGateNode>)> onClick) {
    m_nodes.clear();
    m_edges.clear();
    m_startNode = nullptr;
    // Both layers are emptied because lit links no longer hang under their node: PutEdge moves
    // them to the second layer, where they would outlive the node.
    for (const auto& layer : {m_contentParentLayer1, m_contentParentLayer2})
        for (const Handle<Node>& child : layer->GetNode()->Children()) child->DestroyNow();

    maxColumn = 0;
    for (const auto& cell : grid)
        if (cell) maxColumn = std::max(maxColumn, cell->m_Column);
    cols = maxColumn + paddingColumn;
    m_contentParent->SetSizeDelta({GetIntervalX() * float(maxColumn + paddingColumn),
                                   m_nodeSize.y * float(rows + paddingRowUp + paddingRowDown)});

    for (const auto& cell : grid) {
        // The grid may have holes; a null cell gets neither a widget nor links.
        if (!cell) continue;
        const Handle<CUIMonadGateNode> node =
            Clone(m_prefabNode->GetNode(), m_contentParentLayer1->GetNode())->GetComponent<CUIMonadGateNode>();
        node->GetNode()->SetName(Format("Node{0}_{1}", cell->m_Column, cell->m_Row));
        node->GetNode()->SetActive(true);
        node->m_action = onClick;
        // The state is set before the data so that SetNodeData can still write the real name and
        // icon. The node stays Unknown, which is the state RefreshNodeGraph needs to collect its
        // before nodes.
        node->SetNodeState(NodeState::Unknown);
        node->SetNodeData(cell);
        node->FillNextRows(grid);
        // The start node is Selected from the beginning. It stands in as the current node as long
        // as no recorded visit lies further along.
        if (cell->m_stageTemplet && cell->m_stageTemplet->NodeType == MGNT_START) {
            node->SetNodeState(NodeState::Selected);
            m_startNode = node;
        }
        RectTransform::Of(node->GetNode())->SetAnchoredPosition(GetAnchoredPosition(*cell));
        m_nodes.push_back(node);
        // The link starts as a child of the node it leaves, at that node's own position, but its
        // grid position is that of the node it reaches. RefreshEdges relies on this to tell
        // incoming links from outgoing ones.
        for (const int row : cell->m_nextNodeRow) {
            const Handle<CUIMonadGateEdge> edge =
                Clone(m_prefabEdge->GetNode(), node->GetNode())->GetComponent<CUIMonadGateEdge>();
            edge->GetNode()->SetActive(true);
            // Its lines lie under the node's own body, out of the node's layout.
            edge->GetNode()->SetAsFirstSibling();
            edge->GetNode()->GetOrAddComponent<LayoutElement>()->SetIgnoreLayout(true);
            RectTransform::Of(edge->GetNode())->SetAnchoredPosition({0, 0});
            edge->ClearLines();
            edge->SetGridPos(cell->m_Column + 1, row);
            edge->SetRelPos(row - cell->m_Row);
            edge->m_NodeFrom = node;
            m_edges.push_back(edge);
        }
    }
    // The searches depend on this order too: GetLastSelectedNode returns the first match, which is
    // the Selected node in the lowest column. The stable sort keeps nodes of one column in the
    // order of the grid.
    std::ranges::stable_sort(m_nodes, {}, &CUIMonadGateNode::Column);
    // Drawn column by column, a node covers the ends of the links that reach it.
    for (size_t i = 0; i < m_nodes.size(); ++i) m_nodes[i]->GetNode()->SetSiblingIndex(int(i));
    // Runs last because it needs the complete node list to find which nodes lead to which.
    RefreshNodeGraph();
}

// Columns count from one, so column 1 stands at the left margin and column 3 two intervals further
// right. A larger row lies lower, and the row equal to GetBaseYPos() lies at height zero.
Vec2 CUIMonadGateNodeBuilder::GetAnchoredPosition(const CMonadGateNodeData& node) const {
    return {GetIntervalX() * float(node.m_Column - 1) + leftmargin, m_nodeSize.y * (GetBaseYPos() - float(node.m_Row))};
}

// Gives the scroll position, from 0 to 1 on both axes, that brings the node into view. Without a
// node it is the left end at half height.
Vec2 CUIMonadGateNodeBuilder::GetNormalizedPosition(Handle<CUIMonadGateNode> node) const {
    if (!node || !node->m_data) return {0, 0.5f};
    const Vec2 view = m_ScrollRect->Size();
    const Vec2 content = m_contentParent->SizeDelta();
    // Across, the view's right edge is put three intervals beyond the node: with a content of
    // 3000, a view of 1000, an interval of 200 and the node at 1400, x is (1400 + 600 - 1000) /
    // 2000 = 0.5. Upwards the node is centred, so a node at height zero gives 0.5.
    const Vec2 at = GetAnchoredPosition(*node->m_data);
    // A content exactly as large as the view has no scroll range to divide by: it stays at its start.
    const float x = content.x != view.x ? (at.x + 3 * GetIntervalX() - view.x) / (content.x - view.x) : 0;
    const float y = content.y != view.y ? (at.y + content.y / 2 - view.y / 2) / (content.y - view.y) : 0.5f;
    // Nodes near an end of the map would ask for a place outside the scroll range; the clamp holds
    // them at the edge.
    const Vec2 result{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
    CDebug::Log(Format("GetNormalizedPosition : {0}:{1} -> {2}", node->m_data->m_Column, node->m_data->m_Row,
                       Format("{0},{1}", result.x, result.y)));
    return result;
}

// The content is centred on height zero, so it must reach as far up as down. With nodes at -300
// and 100 and a node height of 150 this gives 300 * 2 + 150 = 750.
float CUIMonadGateNodeBuilder::GetHeight() const {
    float most = 0;
    for (const auto& node : m_nodes) most = std::max(most, std::abs(GetAnchoredPosition(*node->m_data).y));
    return most * 2 + m_nodeSize.y;
}

Handle<CUIMonadGateNode> CUIMonadGateNodeBuilder::GetNode(int column, int row) const {
    const auto found =
        std::ranges::find_if(m_nodes, [&](const auto& node) { return node->Column() == column && node->m_Row == row; });
    return found != m_nodes.end() ? *found : nullptr;
}

Handle<CUIMonadGateNode> CUIMonadGateNodeBuilder::GetLastClearedNode() const {
    Handle<CUIMonadGateNode> last;
    // The comparison is strict, so of two cleared nodes in one column the earlier in the list is
    // kept. Null means that nothing is cleared yet.
    for (const auto& node : m_nodes)
        if (node->GetState() == NodeState::Cleared && (!last || node->Column() > last->Column())) last = node;
    return last;
}

Handle<CUIMonadGateNode> CUIMonadGateNodeBuilder::GetLastSelectedNode() const {
    const auto found = std::ranges::find(m_nodes, NodeState::Selected, &CUIMonadGateNode::m_currentState);
    return found != m_nodes.end() ? *found : nullptr;
}

// Asks the nodes for their links back to nodeID, so the result is empty until RefreshNodeGraph has
// filled those links.
CUIMonadGateNodeBuilder::NodeList CUIMonadGateNodeBuilder::GetNextNodeList(int nodeID) const {
    NodeList list;
    for (const auto& node : m_nodes)
        if (node->GetBeforeNodeLink(nodeID)) list.push_back(node);
    return list;
}

bool CUIMonadGateNodeBuilder::HasOpenedEndingNode() const {
    return std::ranges::any_of(m_nodes, [](const auto& node) {
        return node->NodeType == MGNT_ENDING && node->GetState() == NodeState::Opened;
    });
}

Handle<CUIMonadGateNode> CUIMonadGateNodeBuilder::ClearedEndingNode() const {
    const auto found = std::ranges::find_if(m_nodes, [](const auto& node) {
        return node->NodeType == MGNT_ENDING && node->GetState() == NodeState::Cleared;
    });
    return found != m_nodes.end() ? *found : nullptr;
}

// Opens the nodes of the next column that stand in the given rows, whatever state they had, and
// lights just the links that come from this node. It reads the incoming links in m_edges, so
// RefreshEdges must have filled them for the lighting to work.
void CUIMonadGateNodeBuilder::OpenNext(Handle<CUIMonadGateNode> node, const std::vector<int>& rowList) {
    for (const int row : rowList) {
        for (const auto& next : m_nodes) {
            if (next->Column() != node->Column() + 1 || next->m_Row != row) continue;
            next->SetNodeState(NodeState::Opened);
            for (const auto& edge : next->m_edges)
                if (edge->m_NodeFrom == node) edge->SetState(EdgeState::Connected);
        }
    }
}

void CUIMonadGateNodeBuilder::OpenNextAllNodes(Handle<CUIMonadGateNode> node) {
    if (node && node->m_data) OpenNext(node, node->m_data->m_nextNodeRow);
}

// The row is an absolute one, not an offset. A row that the node has no link to opens nothing.
void CUIMonadGateNodeBuilder::OpenNextNodeByRow(Handle<CUIMonadGateNode> node, int row) {
    if (!node || !node->m_data) return;
    std::vector<int> only;
    for (const int next : node->m_data->m_nextNodeRow)
        if (next == row) only.push_back(next);
    OpenNext(node, only);
}

void CUIMonadGateNodeBuilder::SetUnknownNextAllNodes(Handle<CUIMonadGateNode> node) {
    if (!node || !node->m_data) return;
    for (const int row : node->m_data->m_nextNodeRow)
        for (const auto& next : m_nodes)
            if (next->Column() == node->Column() + 1 && next->m_Row == row) next->SetNodeState(NodeState::Unknown);
    RefreshEdges();
}

// Opened nodes that the player has already passed become Unchosen. With column 4 as the furthest
// cleared one, an open node in column 4 is closed and one in column 5 stays open. With nothing
// cleared it returns before the links are refreshed.
void CUIMonadGateNodeBuilder::CleanUpNode() {
    const auto last = GetLastClearedNode();
    if (!last) return;
    for (const auto& node : m_nodes)
        if (node->GetState() == NodeState::Opened && node->Column() <= last->Column())
            node->SetNodeState(NodeState::Unchosen);
    RefreshEdges();
}

void CUIMonadGateNodeBuilder::RefreshNodeGraph() {
    for (const auto& node : m_nodes) {
        // Nodes in another state keep the before nodes they have. The call at the end of SetData
        // meets nearly the whole map as Unknown and so collects them.
        if (node->GetState() != NodeState::Unknown) continue;
        node->m_beforeNodes.clear();
        for (const auto& before : m_nodes)
            if (before->Column() == node->Column() - 1 && Contains(before->m_data->m_nextNodeRow, node->m_Row))
                node->m_beforeNodes.push_back(before);
        // A cleared event is left out because its outcome may open a single row instead of all
        // linked ones. RefreshServerData and CoSendEvent open the nodes after an event themselves.
        const bool reached = std::ranges::any_of(node->m_beforeNodes, [](const auto& before) {
            return before->IsCleared() && before->NodeType != MGNT_EVENT;
        });
        if (reached) node->SetNodeState(NodeState::Opened);
    }
    // Setting Unknown again looks idle but puts the masked name and icon back over the real ones
    // that SetNodeData wrote.
    for (const auto& node : m_nodes)
        if (node->GetState() == NodeState::Unknown) node->SetNodeState(NodeState::Unknown);
    CleanUpNode();
    RefreshEdges();
}

// Rebuilds each node's lists of incoming and outgoing links, then colours the links. Only a link
// from a node in state Cleared can light up; one that leaves the Selected node goes back to
// Normal. Code that lights links out of the current node must therefore do so after this call.
void CUIMonadGateNodeBuilder::RefreshEdges() {
    for (const auto& node : m_nodes) {
        node->m_edges.clear();
        node->m_nextEdges.clear();
    }
    for (const auto& edge : m_edges) {
        const auto from = edge->m_NodeFrom;
        for (const auto& node : m_nodes) {
            if (node->Column() == edge->m_Col && node->m_Row == edge->m_Row) node->m_edges.push_back(edge);
            if (from && node->Column() == from->Column() && node->m_Row == from->m_Row)
                node->m_nextEdges.push_back(edge);
        }
        if (!from || from->GetState() != NodeState::Cleared) {
            edge->SetState(EdgeState::Normal);
            continue;
        }
        for (const auto& target : m_nodes) {
            if (target->Column() != edge->m_Col || target->m_Row != edge->m_Row) continue;
            // The target's colour is handed over before the state, since SetState paints the lines
            // with the colours held at that moment.
            edge->SetOpenColor(target->GetLineColor());
            const NodeState state = target->GetState();
            // Links to open, cleared or selected targets rise to the second layer. A link to an
            // Unknown or Unchosen target keeps its state and layer here; SetUnchosenChildren is
            // what takes the links of passed-over nodes back.
            if (state == NodeState::Opened || state == NodeState::Cleared || state == NodeState::Selected) {
                edge->SetState(state == NodeState::Selected ? EdgeState::Selected : EdgeState::Connected);
                PutEdge(edge, m_contentParentLayer2);
            }
        }
    }
}

void CUIMonadGateNodeBuilder::PutEdge(Handle<CUIMonadGateEdge> edge, Handle<RectTransform> layer) {
    // A link already in the layer is left alone, so its place among the other links does not
    // change.
    if (edge->GetNode()->Parent() == layer->GetNode()) return;
    edge->GetNode()->SetParent(layer->GetNode());
    edge->GetNode()->SetAsFirstSibling();
}

void CUIMonadGateNodeBuilder::RefreshServerData() {
    const auto gate = MapGate();
    Handle<CUIMonadGateNode> current = m_startNode;
    const WSMonadGateRouteData* route = gate ? gate->GetPlayRouteData() : nullptr;
    // Without a route in play no visit counts, and the start node stands as the current one.
    for (const WSMonadGateNodeData& visit : route ? gate->Nodes() : std::vector<WSMonadGateNodeData>{}) {
        // Visits with status 0 or from another route do not count, and the next check drops those
        // whose node belongs to another node group.
        if (visit.Status == 0 || visit.RouteID != route->RouteID) continue;
        const auto row = MonadGateTables::Instance().m_dicMonadGateNodeTemplet.Find(visit.NodeID);
        if (!row || row->NodeGroupID != route->NodeGroupID) continue;
        const auto found = std::ranges::find_if(m_nodes, [&](const auto& node) {
            // The widget's row counts from one and the record's RowIndex from zero: node 105 in
            // row 3 belongs to the visit with NodeID 105 and RowIndex 2.
            return Format("{0}{1}", node->m_NodeID, node->m_Row - 1) == Format("{0}{1}", visit.NodeID, visit.RowIndex);
        });
        if (found == m_nodes.end()) continue;
        const Handle<CUIMonadGateNode> node = *found;
        node->SetNodeState(NodeState::Cleared);
        // The cleared node furthest to the right becomes the current one; the start node holds the
        // place until then.
        if (!current || node->Column() > current->Column()) current = node;
        if (node->NodeType != MGNT_EVENT) continue;
        const auto event = MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(visit.EventID);
        // An event whose row names a next row opens that row alone, otherwise all linked nodes.
        // Opening overwrites the state of the target, so this relies on visits coming in the order
        // of the path: a later node cleared before its event would be set back to Opened.
        if (visit.EventID != 0 && event && event->NextNodeRow != 0)
            OpenNextNodeByRow(node, event->NextNodeRow);
        else
            OpenNextAllNodes(node);
    }
    // The current node is still Cleared while the graph is refreshed, which is what lights the
    // links to its open neighbours. Selecting it first would leave them Normal.
    RefreshNodeGraph();
    // A cleared ending stays Cleared, because ClearedEndingNode looks for that state and
    // OpenPopups then goes to the finish.
    if (current && !(current->NodeType == MGNT_ENDING && current->GetState() == NodeState::Cleared))
        current->SetNodeState(NodeState::Selected);
}

// The window

void CUIMonadGateNodeMain::Open() {
    m_EnableBottomButtons = true;
    OpenUI();
}

TextHash CUIMonadGateNodeMain::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_MONAD_GATE_ADVENTURE_PAGE_NAME");
}

void CUIMonadGateNodeMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
    const auto gate = MapGate();
    // Without a theme the top menu shows just the three fixed entries.
    if (const auto theme = gate ? gate->GetCurrentThemeTemplet() : nullptr) {
        m_maskTopMenuHashSet.insert(CUtilUI::GetTopMenuTypeByAssetType(theme->MonadGateAsset_01));
        m_maskTopMenuHashSet.insert(CUtilUI::GetTopMenuTypeByAssetType(theme->MonadGateAsset_02));
    }
}

void CUIMonadGateNodeMain::OnAwake() {
    // The player cannot look further right than the column after the last node passed.
    m_scrollRect->OnValueChanged.Add(Guard([this](Vec2 position) {
        // The height is passed on as it came, so the limit holds across and leaves scrolling up
        // and down free.
        if (position.x > m_LastScrollPosX) m_scrollRect->SetNormalizedPosition({m_LastScrollPosX, position.y});
    }));
}

void CUIMonadGateNodeMain::OnOpen() {
    Run(CoOpen());
    // The map lies beneath every window that opens over it, the route's popups included.
    GetCanvas()->SetSortingOrder(-1);
}

Routine CUIMonadGateNodeMain::CoOpen() {
    // The start of a route does not say which node group the server drew for it: the gate's state does.
    const auto* route = MapGate()->GetPlayRouteData();
    if (route && route->NodeGroupID == 0) co_await CNetwork::Request(CWebREQ_MonadGateInfo());
    RefreshUI();
    // Needs the nodes that RefreshUI has just built. When an event goes on after a won battle, its
    // popup takes the place of the usual ones.
    if (!CheckEventBattleContinue()) co_await OpenPopups();
}

int CUIMonadGateNodeMain::GetCurrentTheme() const {
    const auto gate = MapGate();
    return gate ? gate->GetThemeID() : 0;
}

void CUIMonadGateNodeMain::RefreshUI() {
    const auto gate = MapGate();
    m_textTurnLimit->SetText("");
    const auto theme = MonadGateTables::Instance().GetMonadGateThemeTemplet(GetCurrentTheme());
    const auto rule =
        theme ? MonadGateTables::Instance().m_dicMonadGateThemeRuleTemplet.Find(theme->MonadGateThemeRuleID) : nullptr;
    const auto grade = gate->GetCurrentGradeTemplet();
    // Without a grade the plain word "depth" fills the place in the difficulty text.
    const std::string depth = grade ? GetML(grade->DepthName) : std::string("depth");
    if (rule) {
        m_textRuleName->SetText(GetML(rule->MonadGateThemeRuleName));
        m_sliderRule->SetMaxValue(float(rule->MonadGateThemeRuleGauge));
        m_sliderRule->SetValue(float(gate->ActiveRouteGuage()));
        m_sliderFill->SetSprite(MapSprite(rule->ThemeRuleGaugeFillImage));
        m_imageDebuff->SetSprite(MapSprite(rule->MonadGateThemeRuleIcon));
    }
    m_textDifficulty->SetText(GetML("SYS_MONAD_GATE_DIFFICULTY", depth));

    // The drawn stages and events are loaded, drawn anew only while the gate has no nodes, and
    // saved after the grid is read, so that opening the window again can show the same map.
    gate->LoadRandomStageAndEvent();
    if (gate->IsEmptyNode()) gate->ResetRandomStage();
    m_nodeGridData = gate->GetMonadGateNodeDatas();
    gate->SaveRandomStage();
    if (m_nodeGridData.empty()) return;

    m_nodeBuilder->SetData(m_nodeGridData, Guard([this](Handle<CUIMonadGateNode> node) { OnClickNode(node); }));
    const auto content = RectTransform::Of(m_scrollRect->Content->GetNode());
    // The height is measured from the nodes, so it can be set only after SetData has placed them.
    content->SetSizeDelta({content->SizeDelta().x, m_nodeBuilder->GetHeight()});
    UpdateDebuffFog();
    GetStartNode();
    // Has to follow GetStartNode, which restores the cleared and selected nodes that the limit and
    // the fog are worked out from. The first placing jumps without a tween.
    UpdateLastScrollPos(true);
}

// The node must exist and have data, as its row index is read without a check; a missing stage is
// sent as 0. Nodes other than events go out without an event or chosen characters.
Shared<CWebREQ_MonadGateGetNode> CUIMonadGateNodeMain::MakeRequest(Handle<CUIMonadGateNode> node, int eventID,
                                                                   std::vector<int> ids) const {
    auto request = MakeShared<CWebREQ_MonadGateGetNode>();
    request->NodeID = NodeRowID(node);
    request->RowIndex = node->m_data->GetRowIndex();
    request->StageID = node->m_data->m_stageTemplet ? node->m_data->m_stageTemplet->ID : 0;
    request->EventID = eventID;
    request->SelectCharList = std::move(ids);
    return request;
}

// Either registers the start node with the server, when the gate has no nodes yet, or replays the
// recorded visits and scrolls to the current node.
void CUIMonadGateNodeMain::GetStartNode() {
    m_scrollRect->SetNormalizedPosition({0, 0.5f});
    const auto gate = MapGate();
    if (gate->IsEmptyNode()) {
        const auto start = m_nodeBuilder->GetStartNode();
        if (!start) return;
        // The map takes no tap until the server has the start; a refusal must not leave it locked either.
        Run([](CUIMonadGateNodeMain* self, Shared<CWebREQ_MonadGateGetNode> request) -> Routine {
            self->LockWindow(true);
            const bool sent = bool(co_await CNetwork::Request(*request));
            self->LockWindow(false);
            if (sent) self->UpdateLastScrollPos(false);
        }(this, MakeRequest(start)));
        return;
    }
    m_nodeBuilder->RefreshServerData();
    if (const auto selected = m_nodeBuilder->GetLastSelectedNode())
        TweenScroll(m_nodeBuilder->GetNormalizedPosition(selected));
}

void CUIMonadGateNodeMain::TweenScroll(Vec2 to) {
    // The start point is read once, and each step lies between it and the goal: from 0.2 to 0.6
    // across, t = 0.5 gives 0.4. The move takes one second.
    const Vec2 from = m_scrollRect->NormalizedPosition();
    Tweens::Value(GetNode(), 0, 1, 1.0f,
                  Guard([this, from, to](float t) { m_scrollRect->SetNormalizedPosition(from + (to - from) * t); }));
}

void CUIMonadGateNodeMain::PlaceFog(Handle<RectTransform> rect, Handle<CUIMonadGateNode> node) const {
    // The fog covers the map from one screen beyond the node: it stands where the node stands across, at the fog's
    // own height and depth, and then a screen further right.
    const float width = RectTransform::Of(GetNode())->Size().x;
    if (!node) {
        rect->SetAnchoredPosition({width, m_FogRectTrans->AnchoredPosition().y});
        return;
    }
    const Vec3 fog = m_FogRectTrans->GetNode()->Position();
    // The place across is copied in world space, so the node and the fog need not have the same
    // parent. The screen's width is then added in the fog's own coordinates.
    rect->GetNode()->SetPosition({node->GetNode()->Position().x, fog.y, fog.z});
    rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2(width, 0));
}

void CUIMonadGateNodeMain::UpdateLastScrollPos(bool first) {
    Handle<CUIMonadGateNode> base = m_nodeBuilder->GetLastClearedNode();
    if (!base) base = m_nodeBuilder->GetStartNode();
    if (!base) return;
    // The limit moves on to a node after the last cleared one, if there is one. With column 4
    // cleared and column 5 next, the player can scroll as far as GetNormalizedPosition puts column
    // 5. Only x is kept, so it does not matter which node of that column is taken.
    if (const auto next = m_nodeBuilder->GetNextNodeList(base->m_NodeID); !next.empty()) base = next.front();
    m_LastScrollPosX = m_nodeBuilder->GetNormalizedPosition(base).x;

    Handle<CUIMonadGateNode> fog = m_nodeBuilder->GetLastSelectedNode();
    if (!fog) fog = m_nodeBuilder->GetLastClearedNode();
    if (first) return PlaceFog(m_FogRectTrans, fog);
    // The second fog rectangle only serves to work out the goal, which is then read as its
    // anchored position. This holds as long as both rectangles have the same parent and anchors.
    PlaceFog(m_TargetFog, fog);
    const Vec2 from = m_FogRectTrans->AnchoredPosition();
    const Vec2 to = m_TargetFog->AnchoredPosition();
    Tweens::Value(m_FogRectTrans->GetNode(), 0, 1, 1.0f,
                  Guard([this, from, to](float t) { m_FogRectTrans->SetAnchoredPosition(from + (to - from) * t); }));
}

void CUIMonadGateNodeMain::ScrollMove(Handle<CUIMonadGateNode> node, bool check) {
    if (!node) return;
    const Vec2 position = m_nodeBuilder->GetNormalizedPosition(node);
    CDebug::Log(Format("normalizedPos {0}, {1}", position.x, position.y));
    // With check set, a node that is not open is left where it is; without it the map scrolls in
    // any case.
    if (!check || node->GetState() == NodeState::Opened) TweenScroll(position);
}

void CUIMonadGateNodeMain::UpdateDebuffFog() { m_debuffFog->SetActive(!m_nodeBuilder->HasOpenedEndingNode()); }

void CUIMonadGateNodeMain::TweenGuage() {
    const float from = m_sliderRule->Value();
    // The slider still shows the old value here, so the bar runs from what the player saw to the
    // gauge the gate holds now.
    const float to = float(MapGate()->ActiveRouteGuage());
    Tweens::Value(m_sliderRule->GetNode(), from, to, 0.6f,
                  Guard([this](float value) { m_sliderRule->SetValue(value); }));
}

// The open nodes after nodeID flash, not the node itself. An ID that is not on the map does
// nothing, while a known one plays the sound even if no next node is open.
void CUIMonadGateNodeMain::ShowEffectNode(int nodeID) {
    const auto& nodes = m_nodeBuilder->Nodes();
    if (std::ranges::none_of(nodes, [&](const auto& node) { return node->m_NodeID == nodeID; })) return;
    for (const auto& next : m_nodeBuilder->GetNextNodeList(nodeID))
        if (next->GetState() == NodeState::Opened) next->ShowOpenNodeFX();
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_ADV_SPOT");
}

void CUIMonadGateNodeMain::ShowNodeUI(bool show) {
    m_debuffFog->SetActive(show && !m_nodeBuilder->HasOpenedEndingNode());
    m_scrollRect->GetNode()->SetActive(show);
    m_textDifficulty->GetNode()->Parent()->SetActive(show);
    // Climbs from the rule's name to the ancestor called "RuleHeader" and switches that. The name
    // has to match the one in the template; without a match the header stays as it is.
    for (Handle<Node> header = m_textRuleName->GetNode()->Parent(); header; header = header->Parent()) {
        if (header->Name() != "RuleHeader") continue;
        header->SetActive(show);
        break;
    }
    m_BottomInfo->SetActive(show);
}

void CUIMonadGateNodeMain::ShowNodeBottomUI(bool show) { m_BottomInfo->SetActive(show); }

void CUIMonadGateNodeMain::CubeEndAction() {
    if (const auto selected = m_nodeBuilder->GetLastSelectedNode()) ShowEffectNode(selected->m_NodeID);
}

Routine CUIMonadGateNodeMain::OpenPopups() {
    const auto gate = MapGate();
    const auto ending = m_nodeBuilder->ClearedEndingNode();
    const auto* route = gate->GetPlayRouteData();
    // A cleared ending finishes the run normally. A route waiting for its reward without one is
    // shown as given up, hence the !ending. Either way the other popups are skipped.
    if (ending || (route && route->Status == MONAD_GATE_ROUTE_STATUS_TYPE::REWARD)) {
        co_await CoFinish(ending, !ending);
        co_return;
    }
    CheckArtifactPick();
    CheckCubePopup();
    co_await coShowContinuousPopup();
}

void CUIMonadGateNodeMain::CheckArtifactPick() {
    if (MapGate()->GetSelectableArtifacts().empty()) return;
    CUIManager::Instance().GetUI<CUIMonadGateArtifactNodeChoicePopup>()->Open(
        nullptr, Guard([this](bool rollback) { RollbackArtifactNode(rollback); }),
        Guard([this](bool show) { ShowNodeUI(show); }));
}

void CUIMonadGateNodeMain::CheckCubePopup() {
    if (!MapGate()->IsPlayCube()) return;
    Handle<CUIMonadGateNode> node = m_nodeBuilder->GetLastSelectedNode();
    // The current node may be the cube itself or the node before it. In the second case the cube
    // is looked for among the next nodes, and without one no popup opens.
    if (node && node->NodeType != MGNT_CUBE) {
        const auto next = m_nodeBuilder->GetNextNodeList(node->m_NodeID);
        const auto cube = std::ranges::find(next, MGNT_CUBE, &CUIMonadGateNode::NodeType);
        node = cube != next.end() ? *cube : nullptr;
    }
    if (node) CUIManager::Instance().GetUI<CUIMonadGateCubePopup>()->Open(node, Guard([this] { CubeEndAction(); }));
}

Routine CUIMonadGateNodeMain::coShowContinuousPopup() {
    const auto gate = MapGate();
    co_await CUIMonadGateCharacterGrowthResultPopup::CoShowLevelUp();
    // Kept only after the level-ups were shown, since those are found by comparison with the kept
    // characters. Keeping them earlier would hide the gain, and not keeping them would show it
    // again next time.
    gate->StorePrevCharacterDatas();
    const auto rewards = gate->GetMonadGateChangedRewardInfo(true);
    if (!rewards.empty())
        co_await CUIManager::Instance().OpenReward(rewards, true)->SetTitle(GetML("SYS_REWARD_ITEM"))->RewardResult();
    // 0 means that no node waits to be flashed. It is reset after use so that the effect plays
    // once.
    if (gate->m_CacheClearEffecNodeID != 0) {
        ShowEffectNode(gate->m_CacheClearEffecNodeID);
        gate->m_CacheClearEffecNodeID = 0;
    }
}

bool CUIMonadGateNodeMain::CheckEventBattleContinue() {
    const auto gate = MapGate();
    if (!gate->m_IsEventBattleWin) return false;
    // Cleared before the checks, so a won battle is taken up at most once, even when one of them
    // fails.
    gate->m_IsEventBattleWin = false;
    const auto jump = MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(gate->m_savedBattleWinEventID);
    if (!gate->m_savedEventNodeTemplet) {
        CDebug::LogError("m_savedEventNodeTemplet is null");
        return false;
    }
    // The event to go on with has to belong to the same event group as the node the battle was
    // started from.
    if (!jump || jump->EventGroupID != gate->m_savedEventNodeTemplet->EventGroupID) {
        CDebug::LogError(Format("invaild eventgroup {0}", jump ? jump->EventGroupID : 0));
        return false;
    }
    if (const auto selected = m_nodeBuilder->GetLastSelectedNode()) {
        m_LastSelectNode = selected;
        // The old selection is cleared before the event node is selected. If both are the same
        // node, it must end up Selected.
        selected->SetNodeState(NodeState::Cleared);
    }
    const auto node = m_nodeBuilder->GetNode(gate->m_savedEventColRow.first, gate->m_savedEventColRow.second);
    if (!node) return false;
    m_LastSelectNode = node;
    node->SetNodeState(NodeState::Selected);
    ScrollMove(node, false);
    // No rollback is passed here, unlike in OnClickNode: the battle is already won, so closing the
    // popup does not put the node back.
    CUIManager::Instance().GetUI<CUIMonadGateChoiceNodePopup>()->Open(
        node, Guard([this](int nextRow, int endID) { OnEndEventNode(nextRow, endID); }), nullptr, jump);
    return true;
}

void CUIMonadGateNodeMain::OnClickDebuffInfo() {
    const auto gate = MapGate();
    const auto theme = MonadGateTables::Instance().GetMonadGateThemeTemplet(GetCurrentTheme());
    const auto rule =
        theme ? MonadGateTables::Instance().m_dicMonadGateThemeRuleTemplet.Find(theme->MonadGateThemeRuleID) : nullptr;
    if (!rule) return;
    const auto descriptions = gate->GetCurrentThemeBuffDescList();
    std::string buffs;
    // The addresses are compared, not the texts, so a line equal to the first still gets its line
    // break.
    for (const std::string& key : descriptions) buffs += (&key == &descriptions.front() ? "" : "\n") + GetML(key);
    if (descriptions.empty()) buffs = GetML("SYS_EMPTY");
    // A gauge maximum of 0 gives 0 instead of a division by zero. The product is taken in 64 bits
    // so that it cannot overflow, and the result is cut off: 30 of 80 shows 37.
    const int percent = rule->MonadGateThemeRuleGauge == 0
                            ? 0
                            : int(int64_t(gate->ActiveRouteGuage()) * 100 / rule->MonadGateThemeRuleGauge);
    CUIMessageBox::NotifyMessage(GetML(rule->MonadGateThemeRuleDesc) + "\n" +
                                 GetML("SYS_MONADGATE_THEME_RULE_PROGRESS", GetML(rule->MonadGateThemeRuleName),
                                       std::to_string(percent), buffs));
}

void CUIMonadGateNodeMain::OnClickCharacters() {
    CUIManager::Instance().GetUI<CUIMonadGateCharacterReinforcementsPopup>()->Open();
}

void CUIMonadGateNodeMain::OnClickNodeArtifact() {
    CUIManager::Instance().GetUI<CUIMonadGateNodeArtifactListPopup>()->Open();
}

void CUIMonadGateNodeMain::OnClickInventory() {
    CUIManager::Instance().GetUI<CUIMonadGateNodeInventoryPopup>()->Open();
}

void CUIMonadGateNodeMain::OnClickGiveup() {
    if (m_EnableBottomButtons) Run(CoGiveUp());
}

Routine CUIMonadGateNodeMain::CoGiveUp() {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_MONAD_GATE_END_NAME_01"),
                                                 GetML("SYS_POPUP_MONAD_GATE_END_DESC"))
             ->ResultButton())
        co_return;
    co_await CoFinish(nullptr, true);
}

Routine CUIMonadGateNodeMain::CoFinish(Handle<CUIMonadGateNode> node, bool giveUp) {
    const auto preview = co_await CNetwork::Request(CWebREQ_MonadGateRouteRewardPreview());
    // Without a preview from the server the finish popup does not open and the player stays on the
    // map.
    if (!preview) co_return;
    CUIManager::Instance().GetUI<CUIMonadGateNodeFinishPopup>()->Open(node, preview.Result(),
                                                                      Guard([this] { FinishToLobby(); }), giveUp);
}

void CUIMonadGateNodeMain::OnClickMoveCurrentSelectNode() {
    if (const auto selected = m_nodeBuilder->GetLastSelectedNode()) ScrollMove(selected, false);
}

void CUIMonadGateNodeMain::FinishToLobby() {
    // The window closes first, then input is held until the screen is black. The callback gives
    // back the same handle it registered; the two calls must stay paired, or the block would
    // remain.
    Close();
    CUIManager& ui = CUIManager::Instance();
    ui.RegisterBlockWindow(Handle<Object>(this));
    ui.SetVisibleBlackPanel(true, Guard([this] {
                                CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
                                CUIManager::MoveWindow(MENU_STATE::MONADGATE_ROUTESELELCT);
                                CUIManager::Instance().SetVisibleBlackPanel(false);
                            }));
}

bool CUIMonadGateNodeMain::OnTopMenuBackStep() {
    // While a scene loads, the back key takes the framework's own step.
    if (CLoadingScene::Instance()) return true;
    CUIManager& ui = CUIManager::Instance();
    ui.RegisterBlockWindow(Handle<Object>(this));
    ui.SetVisibleBlackPanel(true, Guard([this] {
                                CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
                                CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
                            }));
    // False tells the framework that this window has taken the back step itself.
    return false;
}

// Moving on the map

void CUIMonadGateNodeMain::OnClickNode(Handle<CUIMonadGateNode> node) {
    if (!node) return;
    // Scrolling comes before SelectNode, which turns the node Selected and would make the check in
    // ScrollMove fail.
    if (node->GetState() == NodeState::Opened) ScrollMove(node, true);
    const auto gate = MapGate();
    switch (node->NodeType) {
        case MGNT_BATTLE:
            if (!SelectNode(node)) return;
            gate->m_savedBattleWinEventID = 0;
            OpenBattlePopup(node);
            // Keeps which node, stage and row the battle belongs to, with the row counted from one
            // as on the map.
            CMonadGateData::SetCacheBattleNodeStageSelectID(NodeRowID(node), node->m_data->m_stageTemplet->ID,
                                                            node->m_Row);
            return;
        case MGNT_EVENT:
            if (!SelectNode(node)) return;
            gate->m_savedBattleWinEventID = 0;
            CUIManager::Instance().GetUI<CUIMonadGateChoiceNodePopup>()->Open(
                node, Guard([this](int nextRow, int endID) { OnEndEventNode(nextRow, endID); }),
                Guard([this] { RollbackEventNode(); }));
            return;
        case MGNT_SCENARIO:
        case MGNT_ARTIFACT:
        case MGNT_CUBE:
        // No popup opens here. For these types it comes from RefreshNextNodeUI, once the node is
        // with the server.
        case MGNT_ENDING: SelectNode(node); return;
        default: return;
    }
}

bool CUIMonadGateNodeMain::SelectNode(Handle<CUIMonadGateNode> node) {
    // Only the developer switch lets the popup of a node that is not open come up.
    if (node->GetState() != NodeState::Opened) return nodePopupOpenCheckIgnoreForDev;
    const auto gate = MapGate();
    m_LastSelectNode = node;
    node->SetNodeState(NodeState::Selected);
    // The node is entered from the parent that is Selected; without one no request goes out. The
    // loop runs over a copy, so the node's own list may be rebuilt meanwhile.
    for (const auto& parent : std::vector(node->m_beforeNodes)) {
        if (parent->GetState() != NodeState::Selected) continue;
        parent->SetNodeState(NodeState::Cleared);
        SetUnchosenChildren(node, parent);
        const auto request = MakeRequest(node);
        switch (StageType(node)) {
            case MGNT_ARTIFACT:
                // Artifacts still waiting for a choice mean that the node was taken before and
                // then rolled back. The popup opens again without a second request.
                if (!gate->GetSelectableArtifacts().empty()) {
                    RefreshNextNodeUI(node);
                    break;
                }
                Run(CoSendNode(request, node));
                break;
            // Nothing is sent yet: the request needs the event's outcome and goes out from
            // CoSendEvent.
            case MGNT_EVENT: break;
            case MGNT_BATTLE:
                // The request is left with the gate instead of being sent. The characters are kept
                // now so that levels gained in the battle can be told afterwards.
                gate->SetLastSelectNodeRequest(request);
                gate->StorePrevCharacterDatas();
                gate->m_savedBattleWinEventID = 0;
                break;
            default: Run(CoSendNode(request, node)); break;
        }
    }
    // The parent is Cleared by now, so open nodes up to its column close. The call also rebuilds
    // the link lists that UpdateEdge reads next.
    m_nodeBuilder->CleanUpNode();
    UpdateEdge(node);
    UpdateDebuffFog();
    return true;
}

Routine CUIMonadGateNodeMain::CoSendNode(Shared<CWebREQ_MonadGateGetNode> request, Handle<CUIMonadGateNode> node) {
    if (!co_await CNetwork::Request(*request)) co_return;
    RefreshNextNodeUI(node);
    UpdateLastScrollPos(false);
}

void CUIMonadGateNodeMain::SendBattleCheatRequest(CWebREQ_MonadGateGetNode request) {
    Run(CoSendBattleCheat(std::move(request)));
}

Routine CUIMonadGateNodeMain::CoSendBattleCheat(CWebREQ_MonadGateGetNode request) {
    // Kept before the request, because the popups afterwards compare the characters with this
    // state.
    MapGate()->StorePrevCharacterDatas();
    if (!co_await CNetwork::Request(request)) co_return;
    Run(coShowContinuousPopup());
    UpdateLastScrollPos(false);
}

// Closes the siblings that could have been chosen from the same parent, turns their incoming links
// Normal and takes those links out of the lit layer.
void CUIMonadGateNodeMain::SetUnchosenChildren(Handle<CUIMonadGateNode> node, Handle<CUIMonadGateNode> parent) {
    for (const int row : parent->m_data->m_nextNodeRow) {
        for (const auto& other : m_nodeBuilder->Nodes()) {
            if (other == node || other->Column() != parent->Column() + 1 || other->m_Row != row) continue;
            other->SetNodeState(NodeState::Unchosen);
            for (const auto& edge : other->m_edges) edge->SetState(EdgeState::Normal);
            UpdateEdgeParent(other);
        }
    }
}

void CUIMonadGateNodeMain::UpdateEdge(Handle<CUIMonadGateNode> node) {
    for (const auto& edge : node->m_edges) {
        const bool lit = edge->m_NodeFrom && edge->m_NodeFrom->IsCleared();
        edge->SetState(lit ? EdgeState::Selected : EdgeState::Normal);
        CUIMonadGateNodeBuilder::PutEdge(edge, m_nodeBuilder->Layer(lit));
    }
}

// Picks the layer from the state a link already has, so the state must be set first.
void CUIMonadGateNodeMain::UpdateEdgeParent(Handle<CUIMonadGateNode> node) {
    for (const auto& edge : node->m_edges)
        CUIMonadGateNodeBuilder::PutEdge(edge, m_nodeBuilder->Layer(edge->GetState() != EdgeState::Normal));
}

void CUIMonadGateNodeMain::RefreshNextNodeUI(Handle<CUIMonadGateNode> node) {
    TweenGuage();
    // Opens the neighbours once the node is taken. The links out of it are lit by OpenNext
    // although the node is Selected, so RefreshEdges must not run after this, as it would set them
    // back to Normal.
    m_nodeBuilder->OpenNextAllNodes(m_LastSelectNode);
    UpdateEdge(m_LastSelectNode);
    switch (StageType(node)) {
        case MGNT_SCENARIO:
            m_stageTemplet = node->m_data->m_stageTemplet;
            OnClickScenario();
            break;
        case MGNT_ARTIFACT:
            CUIManager::Instance().GetUI<CUIMonadGateArtifactNodePopup>()->Open(
                node, Guard([this](bool rollback) { RollbackArtifactNode(rollback); }),
                Guard([this](bool show) { ShowNodeUI(show); }));
            break;
        case MGNT_CUBE:
            CUIManager::Instance().GetUI<CUIMonadGateCubePopup>()->Open(node, Guard([this] { CubeEndAction(); }));
            break;
        case MGNT_ENDING: Run(CoFinish(node, false)); break;
        default: break;
    }
}

void CUIMonadGateNodeMain::OnClickScenario() {
    if (!m_stageTemplet) return;
    const int dungeonID = m_stageTemplet->DungeonID;
    CDebug::Log(Format("OnClickScenario DungeonID {0}", dungeonID));
    auto& dungeons = CDungeonDataManager::Instance();
    const Shared<CDungeonData> progress = dungeons.GetDungeonData(dungeonID);
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    // Without a record of the dungeon or its row nothing is counted and no scene loads.
    if (!progress || !dungeon) return;
    // The story counts as read once more; the node itself was taken by the server before the scene loads.
    dungeons.SetDungeonData(WSDungeonData{.DungeonID = progress->DungeonID,
                                          .MissionClear = {0, 0, 0},
                                          .ClearCount = progress->ClearCount + 1,
                                          .ClearCountDaily = progress->ClearCountDaily + 1});
    const auto gate = MapGate();
    // The map flashes the scenario's node when the clear popup leads back to it.
    gate->m_CacheClearEffecNodeID = NodeRowID(m_LastSelectNode);
    CPlayer::CurrentDungeonID = dungeonID;
    CPlayer::CurrentSideStoryID = 0;
    gate->StorePrevCharacterDatas();
    CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", dungeon->SceneID));
}

void CUIMonadGateNodeMain::OnEndEventNode(int nextRow, int endEventID) {
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    const auto end = events.Find(endEventID);
    if (!end) return;
    // The callers are the events that can lead to this end. The first one decides: if it asks for
    // characters, the growth popup opens and its choice goes along with the request, otherwise an
    // empty list is sent. Cancelling the popup rolls the node back.
    const auto callers =
        events.Where([&](const CMonadGateEventTemplet& row) { return Contains(row.MoveEventIDList, endEventID); });
    if (!callers.empty()) {
        CDebug::Log(Format("Caller ID = {0} SelectCharacterCount = {1}", callers.front()->ID,
                           callers.front()->SelectCharacterCount));
        if (callers.front()->SelectCharacterCount > 0) {
            CUIManager::Instance().GetUI<CUIMonadGateCharacterGrowthPopup>()->Open(
                callers.front(), Guard([this] { RollbackEventNode(); }),
                Guard([this, nextRow, endEventID](std::vector<int> ids) {
                    SendGetNodeWithEvent(nextRow, endEventID, std::move(ids));
                }));
            return;
        }
    }
    SendGetNodeWithEvent(nextRow, endEventID, {});
}

void CUIMonadGateNodeMain::SendGetNodeWithEvent(int nextRow, int endEventID, std::vector<int> ids) {
    Run(CoSendEvent(nextRow, MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(endEventID), std::move(ids)));
}

Routine CUIMonadGateNodeMain::CoSendEvent(int nextRow, Row<CMonadGateEventTemplet> end, std::vector<int> ids) {
    if (!end || !m_LastSelectNode) co_return;
    const auto gate = MapGate();
    // Taken before the request, so that characters who were already in the run can be told from
    // those the event brings.
    const auto before = gate->GetCharacterDatas();
    if (!co_await CNetwork::Request(*MakeRequest(m_LastSelectNode, end->ID, std::move(ids)))) co_return;
    // The kept event is dropped only after the server has accepted the outcome; a failed request
    // leaves it for another try.
    gate->SaveRandomEvent(nullptr);
    TweenGuage();
    // Must come before the opening below. The node is still Selected, so a refresh afterwards
    // would turn its newly lit links Normal again.
    m_nodeBuilder->RefreshEdges();
    if (nextRow != 0)
        m_nodeBuilder->OpenNextNodeByRow(m_LastSelectNode, nextRow);
    else
        m_nodeBuilder->OpenNextAllNodes(m_LastSelectNode);
    UpdateEdge(m_LastSelectNode);
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    const auto callers =
        events.Where([&](const CMonadGateEventTemplet& row) { return Contains(row.MoveEventIDList, end->ID); });
    if (!callers.empty()) Run(ShowEventNodeResultPopup(before, callers.front(), end));
    UpdateLastScrollPos(false);
}

Routine CUIMonadGateNodeMain::ShowEventNodeResultPopup(std::vector<Shared<CCharacterData>> before,
                                                       Row<CMonadGateEventTemplet> caller,
                                                       Row<CMonadGateEventTemplet> end) {
    const auto gate = MapGate();
    std::vector<int> newIDs, starIDs;
    const auto earlier = [&](int id) -> Shared<CCharacterData> {
        for (const auto& character : before)
            if (character && character->ID() == id) return character;
        return nullptr;
    };
    // A character who was in the run already gains by the second join, another one is new. With
    // 101 and 102 before and 102 and 205 joining, 102 goes to the star popup and 205 to the join
    // popup.
    for (const int id : caller->JoinCharacterIDList) (earlier(id) ? starIDs : newIDs).push_back(id);
    const auto results = CUIManager::Instance().GetUI<CUIMonadGateCharacterGrowthResultPopup>();
    for (const int id : starIDs) {
        // The stars after the event come from the gate's updated record; a character without a
        // record is skipped. Each popup is awaited, so they appear one after another.
        const auto* record = gate->GetMonadCharacterData(id);
        if (record) co_await results->OpenStar(id, earlier(id)->Star(), record->TransStar);
    }
    co_await CUIMonadGateCharacterGrowthResultPopup::CoShowLevelUp();
    gate->StorePrevCharacterDatas();
    if (!newIDs.empty()) co_await CUIManager::Instance().GetUI<CUIMonadGateCharacterJoinPopup>()->Open(newIDs);
    auto rewards = gate->GetMonadGateChangedRewardInfo(true);
    // The event's key item is added to the list by hand, as one piece. An ID of 0 or less adds no
    // line.
    if (end->GetKeyItemID > 0)
        AnswerSteps::AddItemLines(rewards, {WSItemData{.ItemID = end->GetKeyItemID, .Quantity = 1}});
    if (!rewards.empty())
        co_await CUIManager::Instance().OpenReward(rewards, true)->SetTitle(GetML("SYS_REWARD_ITEM"))->RewardResult();
    if (m_LastSelectNode) ShowEffectNode(m_LastSelectNode->m_NodeID);
}

void CUIMonadGateNodeMain::RollbackNode(MONAD_GATE_NODE_TYPE type) {
    const auto selected = m_nodeBuilder->GetLastSelectedNode();
    // The type is checked so that a popup closing late cannot undo a node of another kind.
    if (!selected || StageType(selected) != type) return;
    // Reverses the step of SelectNode: the node is open again and the cleared node before it is
    // Selected, so the next tap finds a parent to start from.
    selected->SetNodeState(NodeState::Opened);
    for (const auto& before : selected->m_beforeNodes)
        if (before->GetState() == NodeState::Cleared) before->SetNodeState(NodeState::Selected);
}

void CUIMonadGateNodeMain::OpenBattlePopup(Handle<CUIMonadGateNode> node) {
    // The popup closes as the team window takes over too; the kept request still goes to the battle's result then.
    CUIManager::Instance().GetUI<CUIMonadGateBattleNodePopup>()->Open(node, Guard([this] { RollbackBattleNode(); }));
}

void CUIMonadGateNodeMain::RollbackBattleNode() { RollbackNode(MGNT_BATTLE); }

void CUIMonadGateNodeMain::RollbackEventNode() { RollbackNode(MGNT_EVENT); }

void CUIMonadGateNodeMain::RollbackArtifactNode(bool rollback) {
    const auto selected = m_nodeBuilder->GetLastSelectedNode();
    if (!selected) return;
    // A finished choice just flashes the nodes that are now open.
    if (!rollback) return ShowEffectNode(selected->m_NodeID);
    // With no artifact left to choose, the node counts as done and stays selected.
    if (StageType(selected) != MGNT_ARTIFACT || MapGate()->GetSelectableArtifacts().empty()) return;
    // The next nodes were opened before the popup came up. They have to be hidden again while this
    // node is still the Selected one, before RollbackNode sets it back to Opened.
    m_nodeBuilder->SetUnknownNextAllNodes(selected);
    RollbackNode(MGNT_ARTIFACT);
}
