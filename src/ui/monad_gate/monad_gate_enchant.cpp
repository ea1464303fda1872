/*
 * Draws an upgrade tree as a scrolling list of columns and lets the player buy its nodes.
 * UpdateScroll turns the node table into columns of places, then DrawRoute marks the connecting
 * lines piece by piece on those places; the cells show that shared data and hold no state of the
 * tree themselves. A click on a place returns through its callback to OnClickSelectNode, which
 * fills and positions the info panel. The selected ID lives in the scroll view, with 0 for none. A
 * purchase goes to the server, and its reply redraws the affected lines, the summary and the top
 * menu.
 */
#include "ui/monad_gate/monad_gate_enchant.h"

#include <set>
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/color.h"
#include "base/format.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

using MonadGateEnchantRules::LineState;
// Must match the size of m_NodeDataList, because PlaceAt indexes that array after checking y
// against this number.
constexpr int PlacesInColumn = 5;

// The result may be empty, so each caller tests it before use.
Handle<CMonadGateData> EnchantGate() { return CDataManager::MonadGateData(); }

// CONNECT takes the default grey. NONE would too, but SetData leaves such lines hidden before
// asking for a colour.
Color LineColor(LineState state) {
    switch (state) {
        case LineState::OWNED: return Color::FromRgb(0xF2A13F);
        case LineState::ABLE: return Color::FromRgb(0xF1F1F1);
        default: return Color::FromRgb(0x93969D);
    }
}

}  // namespace

// The position in this table is the slot in m_ConnectionNodeList and in m_LineImage, so the order
// here must agree with the order of the images bound to a place. For example (1, 0) gives 1 and
// (-1, -1) gives 7, while (0, 0) or (2, 0) gives -1.
int MonadGateEnchantRules::DirectionIndex(int dx, int dy) {
    constexpr std::pair<int, int> Directions[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (size_t index = 0; index < std::size(Directions); ++index)
        if (Directions[index] == std::pair(dx, dy)) return int(index);
    return -1;
}

// From (1,1) to (3,2) the pieces are (1,1) right, (1,1) down-right, (1,2) up-right, (2,2) left,
// (2,2) right and (3,2) left. The order of the ends matters: from (3,2) to (1,1) the route turns
// in column 3 and follows row 1 instead. Two equal places give an empty list.
std::vector<MonadGateEnchantRules::RoutePiece> MonadGateEnchantRules::RoutePieces(int ax, int ay, int bx, int by) {
    const int dx = bx - ax, dy = by - ay;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    std::vector<RoutePiece> pieces;
    if (dx != 0) pieces.push_back({ax, ay, sx, 0});
    // Along the first column by half steps: out of a place and into the next one. Two nodes of one column are joined
    // by a straight line, both halves of each place between them.
    const int h = dx != 0 ? sx : 0;
    // An odd i leaves the place at i / 2 steps and an even i enters the next one. From (0,1) to
    // (0,3) this gives (0,1) down, (0,2) up, (0,2) down and (0,3) up.
    for (int i = 1; i <= 2 * std::abs(dy); ++i) pieces.push_back({ax, ay + (i / 2) * sy, h, i % 2 == 1 ? sy : -sy});
    // Then along the row of the far end.
    if (dx == 0) return pieces;
    // Starts at 2 because the half that leaves the first place sideways was pushed before the
    // loops; on a level route, i = 1 would repeat it.
    for (int i = 2; i <= 2 * std::abs(dx); ++i) pieces.push_back({ax + (i / 2) * sx, by, i % 2 == 0 ? -sx : sx, 0});
    return pieces;
}

// Works on world corners, so the margins are in world units too. A target larger than the space
// left to it is aligned to the left or bottom edge and sticks out on the other side, as the second
// test of each pair is skipped.
void MonadGateEnchantRules::ClampToRectInside(RectTransform* target, const RectTransform* bounds, float top,
                                              float bottom, float left, float right) {
    if (!target || !bounds) return;
    // Lower left, upper left, upper right, lower right.
    const auto inner = target->WorldCorners();
    const auto outer = bounds->WorldCorners();
    float shiftX = 0, shiftY = 0;
    if (inner[0].x < outer[0].x + left)
        shiftX = outer[0].x + left - inner[0].x;
    else if (inner[2].x > outer[2].x - right)
        shiftX = outer[2].x - right - inner[2].x;
    // With a bottom of 0, a top of 10 and a top margin of 1.5, a target whose upper edge is at 9
    // moves by 10 - 1.5 - 9 = -0.5.
    if (inner[0].y < outer[0].y + bottom)
        shiftY = outer[0].y + bottom - inner[0].y;
    else if (inner[2].y > outer[2].y - top)
        shiftY = outer[2].y - top - inner[2].y;
    const Handle<Node> node = target->GetNode();
    node->SetPosition(node->Position() + Vec3(shiftX, shiftY, 0));
}

// Routes may share a piece. OWNED wins whatever the drawing order, while between CONNECT and ABLE
// the route drawn last decides. A step that is none of the eight is ignored.
void CUIMonadGateEnchantNodeData::SetLine(int dx, int dy, LineState state) {
    const int index = MonadGateEnchantRules::DirectionIndex(dx, dy);
    if (index < 0 || m_ConnectionNodeList[size_t(index)] == LineState::OWNED) return;
    m_ConnectionNodeList[size_t(index)] = state;
}

// A place of the tree

void CUIMonadGateEnchantNode::SetData(const Shared<CUIMonadGateEnchantNodeData>& data, int selectedID) {
    m_Data = data;
    const auto node = data ? data->m_CurrentNode : nullptr;
    // An empty place keeps ID 0, which the selection and flash tests below treat as no match, even
    // when the selected ID is 0 as well.
    NodeID = node ? node->ID : 0;
    for (const Handle<Image>& line : m_LineImage)
        if (line) line->GetNode()->SetActive(false);
    // A cell is reused for other columns, so everything is switched off first and then just what
    // this place needs is switched on. This also ends a running flash, so a flash must be started
    // after the redraw.
    for (const Handle<Node>& part : {m_IconObj, m_LockObj, m_ActiveObj, m_SelectObj}) part->SetActive(false);
    for (const Handle<Node>& effect : {m_SelectEffectObj, m_ActiveEffectObj})
        if (effect) effect->SetActive(false);
    m_IconImage->GetNode()->SetActive(false);
    // Without data the place stays blank; with data but no node it still goes on to draw the lines
    // that pass through it.
    if (!data) return;
    if (node) {
        m_IconObj->SetActive(true);
        const auto gate = EnchantGate();
        const bool owned = gate && gate->IsOwnedEnchantNode(node->ID);
        // The icon appears for a node that is owned or can be bought now; any other node shows the
        // lock. The active mark is for owned nodes alone.
        if (owned || (gate && gate->CanPurchaseEnchantNode(node))) {
            m_IconImage->GetNode()->SetActive(true);
            m_IconImage->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, node->NodeIconName));
            // Follows SetSprite because the native size is taken from the sprite.
            m_IconImage->SetNativeSize();
            m_IconImage->SetColor(Color::FromRgb(0xCACACA));
            m_ActiveObj->SetActive(owned);
        } else {
            m_LockObj->SetActive(true);
        }
    }
    for (size_t index = 0; index < m_LineImage.size() && index < data->m_ConnectionNodeList.size(); ++index) {
        const LineState state = data->m_ConnectionNodeList[index];
        if (!m_LineImage[index] || state == LineState::NONE) continue;
        m_LineImage[index]->GetNode()->SetActive(true);
        m_LineImage[index]->SetColor(LineColor(state));
    }
    UpdateSelectNodeUI(selectedID);
}

void CUIMonadGateEnchantNode::UpdateSelectNodeUI(int nodeID) {
    m_SelectObj->SetActive(NodeID != 0 && NodeID == nodeID);
    if (m_SelectEffectObj) m_SelectEffectObj->SetActive(NodeID != 0 && NodeID == nodeID);
}

void CUIMonadGateEnchantNode::ActiveEffectNode(int nodeID) {
    if (m_ActiveEffectObj) m_ActiveEffectObj->SetActive(NodeID != 0 && NodeID == nodeID);
}

// Drops the flash with the place, so it is not still on when the place is enabled again.
void CUIMonadGateEnchantNode::OnDisable() {
    if (m_ActiveEffectObj) m_ActiveEffectObj->SetActive(false);
}

// Clicks on an empty place or on the node already selected do nothing.
void CUIMonadGateEnchantNode::OnClickNodeSelect() {
    if (NodeID == 0 || m_SelectObj->IsActive() || !m_Data || !m_Data->m_FuncSelectNode) return;
    if (!m_NodeRect) m_NodeRect = RectTransform::Of(m_IconObj);
    // A local copy keeps the callback alive through the call, even if the call leads to SetData
    // replacing m_Data.
    const auto select = m_Data->m_FuncSelectNode;
    select(NodeID, m_NodeRect);
}

// The list of columns

void CUIMonadGateEnchantScrollCell::UpdateContent(const Shared<CUIMonadGateEnchantScrollCellData>& column) {
    // Every place is hidden and shown again, so a cell is drawn anew each time, whatever it showed before.
    for (const Handle<CUIMonadGateEnchantNode>& node : m_Node)
        if (node) node->GetNode()->SetActive(false);
    const int selected = IsSelect ? IsSelect() : 0;
    for (size_t index = 0; index < m_Node.size(); ++index) {
        if (!m_Node[index]) continue;
        m_Node[index]->GetNode()->SetActive(true);
        // A missing column, or more places in the cell than in the column, passes null, which
        // blanks the place.
        m_Node[index]->SetData(
            column && index < column->m_NodeDataList.size() ? column->m_NodeDataList[index] : nullptr, selected);
    }
}

void CUIMonadGateEnchantScrollCell::SelectNode(int nodeID) {
    for (const Handle<CUIMonadGateEnchantNode>& node : m_Node)
        if (node) node->UpdateSelectNodeUI(nodeID);
}

// Gives each column cell a way to read the current selection, so a cell filled later, after
// scrolling, still marks the selected node.
void CUIMonadGateEnchantScrollVIew::InitializeCell(
    Handle<CUIReuseCell<Shared<CUIMonadGateEnchantScrollCellData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto column = dynamic_cast<CUIMonadGateEnchantScrollCell*>(cell.Get()))
        column->IsSelect = Guard([this] { return m_SelectNodeID; });
}

void CUIMonadGateEnchantScrollCell::ActiveEffectNode(int nodeID) {
    for (const auto& node : m_Node) node->ActiveEffectNode(nodeID);
}

// Reaches just the columns that have an active cell; a node scrolled out of view gets no flash
// later.
void CUIMonadGateEnchantScrollVIew::ActiveEffectNode(int nodeID) {
    if (nodeID == 0) return;
    for (const auto& column : GetActiveScrollCells<CUIMonadGateEnchantScrollCell>()) column->ActiveEffectNode(nodeID);
}

// Stores the ID before telling the active cells, since cells filled afterwards read it through
// IsSelect.
void CUIMonadGateEnchantScrollVIew::UpdateSelectNode(int nodeID) {
    m_SelectNodeID = nodeID;
    for (const auto& column : GetActiveScrollCells<CUIMonadGateEnchantScrollCell>()) column->SelectNode(nodeID);
}

// The window

TextHash CUIMonadGateEnchantPopup::GetWindowNameID() {
    return Symbol::GetCustomHashCode("SYS_MONAD_GATE_LOBBY_OBJECT_NAME_02");
}

void CUIMonadGateEnchantPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_MONAD_GATE_ENHANCE_ASSET_1};
}

void CUIMonadGateEnchantPopup::OnAwake() {
    m_EnchantButton->m_UseDisableClick = true;
    m_EnchantInfoPopupRect = RectTransform::Of(m_EnchantInfoPopup);
}

void CUIMonadGateEnchantPopup::OnOpen() {
    Init();
    UpdateUI();
}

// Resets what an earlier opening left behind. The flag keeps the window from being attached to
// events twice if it opens again without a close. The selected ID is set directly, because
// UpdateUI follows and redraws the columns.
void CUIMonadGateEnchantPopup::Init() {
    if (!m_EventAttached) CUIManager::Instance().AttachEvent(this);
    m_EventAttached = true;
    m_Scroll->m_SelectNodeID = 0;
    m_TempleteData.clear();
    m_EnchantInfoPopup->SetActive(false);
    m_FirstScrollInit = false;
}

void CUIMonadGateEnchantPopup::OnClose() {
    if (m_EventAttached) CUIManager::Instance().DetachEvent(this);
    m_EventAttached = false;
    m_Scroll->Release();
}

void CUIMonadGateEnchantPopup::UpdateUI() {
    UpdateRightUI();
    UpdateScroll();
}

void CUIMonadGateEnchantPopup::UpdateRightUI() {
    const auto gate = EnchantGate();
    const std::vector<std::string> lines = gate ? gate->GetOwnedEncahntInfoMergeList() : std::vector<std::string>();
    for (const auto& line : m_ItemList) line->GetNode()->SetActive(false);
    // The lines are never destroyed: a longer list copies the template line, and a shorter one hides the rest.
    for (size_t index = 0; index < lines.size(); ++index) {
        // The index grows by one at a time, so one copy is enough to make the slot exist.
        if (index == m_ItemList.size())
            m_ItemList.push_back(Clone(m_EnchantInfo->GetNode(), m_EnchantTran->GetNode())->GetComponent<Text>());
        m_ItemList[index]->GetNode()->SetActive(true);
        m_ItemList[index]->SetText(lines[index]);
    }
    if (m_EmptyInfo) m_EmptyInfo->SetActive(lines.empty());
    RebuildLayoutNow(m_EnchantTran);
}

// Gives null for a position outside the tree, which lets DrawRoute skip such pieces.
Shared<CUIMonadGateEnchantNodeData> CUIMonadGateEnchantPopup::PlaceAt(int x, int y) const {
    if (x < 0 || y < 0 || y >= PlacesInColumn || size_t(x) >= m_CellDataList.size()) return nullptr;
    return m_CellDataList[size_t(x)]->m_NodeDataList[size_t(y)];
}

void CUIMonadGateEnchantPopup::UpdateScroll() {
    const auto gate = EnchantGate();
    if (!gate) return;
    m_TempleteData = gate->GetMonadGateEnchantNodeTempletDic();
    m_CellDataList.clear();
    const auto select =
        Guard([this](int nodeID, Handle<RectTransform> nodeRect) { OnClickSelectNode(nodeID, nodeRect); });
    std::vector<Row<CMonadGateEnchantNodeTemplet>> placed;
    for (const auto& [id, node] : m_TempleteData) {
        const int x = node->GetNodePosition.x;
        const int y = node->GetNodePosition.y;
        if (x < 0 || y < 0 || y >= PlacesInColumn) {
            CDebug::LogError(Format("Enchant node {0} stands outside the tree at {1},{2}", id, x, y));
            continue;
        }
        // Columns are added up to x, whatever the order of the nodes. With one column present, a
        // node at x = 3 adds three, and those without a node remain as columns of empty places
        // that routes can cross.
        while (m_CellDataList.size() < size_t(x) + 1) {
            auto column = MakeShared<CUIMonadGateEnchantScrollCellData>();
            for (auto& place : column->m_NodeDataList) {
                place = MakeShared<CUIMonadGateEnchantNodeData>();
                place->m_FuncSelectNode = select;
            }
            m_CellDataList.push_back(column);
        }
        PlaceAt(x, y)->m_CurrentNode = node;
        placed.push_back(node);
    }

    // Runs after every node has been placed, because a route may cross columns that a later node
    // creates.
    std::set<std::pair<int, int>> drawn;
    for (const auto& from : placed) {
        for (const int to : from->ConnectionNodeIDList) {
            if (to == 0) continue;
            // Larger ID first, so a link listed by both ends is drawn once: 3 to 7 and 7 to 3 both
            // give (7, 3). The end met first sets the direction of the route and which node is
            // tested for ABLE.
            const auto pair = std::pair(std::max(from->ID, to), std::min(from->ID, to));
            if (drawn.contains(pair)) continue;
            drawn.insert(pair);
            const auto target = m_TempleteData.ValueOr(to);
            if (!target) {
                CDebug::LogError(
                    Format("m_CurrentNode ID : {0}, m_CurrentNode.ConnectionNodeID : {1} "
                           "CMonadEnchantNodeTemplet ConnectionNodeID = NULL",
                           from->ID, to));
                return;
            }
            const bool owned = gate->IsOwnedEnchantNode(from->ID) && gate->IsOwnedEnchantNode(to);
            DrawRoute(from, target,
                      owned                                  ? LineState::OWNED
                      : gate->CanPurchaseEnchantNode(target) ? LineState::ABLE
                                                             : LineState::CONNECT);
        }
    }
    // The last argument is true for the first build after Init and false for later ones, until the
    // window is opened again.
    m_Scroll->SetData(m_CellDataList, false, !m_FirstScrollInit);
    m_FirstScrollInit = true;
}

void CUIMonadGateEnchantPopup::DrawRoute(Row<CMonadGateEnchantNodeTemplet> from, Row<CMonadGateEnchantNodeTemplet> to,
                                         LineState state) {
    for (const auto& piece : MonadGateEnchantRules::RoutePieces(from->GetNodePosition.x, from->GetNodePosition.y,
                                                                to->GetNodePosition.x, to->GetNodePosition.y))
        if (const auto place = PlaceAt(piece.X, piece.Y)) place->SetLine(piece.Dx, piece.Dy, state);
}

// Changes the place data that the cells share, then has the cells updated to show it. Linked IDs
// that are 0 or not in the table are skipped.
void CUIMonadGateEnchantPopup::RedrawLinesOf(int nodeID) {
    const auto gate = EnchantGate();
    const auto bought = m_TempleteData.ValueOr(nodeID);
    if (!gate || !bought) return;
    for (const int to : bought->ConnectionNodeIDList) {
        const auto target = to == 0 ? nullptr : m_TempleteData.ValueOr(to);
        if (!target) continue;
        const bool owned = gate->IsOwnedEnchantNode(nodeID) && gate->IsOwnedEnchantNode(to);
        const bool able = gate->CanPurchaseEnchantNode(bought) || gate->CanPurchaseEnchantNode(target);
        DrawRoute(bought, target, owned ? LineState::OWNED : able ? LineState::ABLE : LineState::CONNECT);
    }
    m_Scroll->UpdateCells();
}

void CUIMonadGateEnchantPopup::OnClickSelectNode(int nodeID, Handle<RectTransform> nodeRect) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Button_Normal");
    m_Scroll->UpdateSelectNode(nodeID);
    m_EnchantInfoPopup->SetActive(true);
    const auto gate = EnchantGate();
    const auto node = m_TempleteData.ValueOr(nodeID);
    const auto theme = gate ? gate->GetCurrentThemeTemplet() : nullptr;
    if (!gate || !node) return;
    const bool owned = gate->IsOwnedEnchantNode(nodeID);
    // A node without an effect text or outside a theme keeps the panel as it was; only the bought mark follows.
    if (const std::string desc = CMonadGateData::GetEnchantInfoDesc(node); !desc.empty() && theme) {
        // The price reads as short for a node that cannot be bought now, locked or not.
        const bool able = gate->CanPurchaseEnchantNode(node);
        if (m_NodeName) m_NodeName->SetText(node->NodeNameID.empty() ? std::string() : GetML(node->NodeNameID));
        m_NodeDesc->SetText(desc);
        m_NodeIcon->SetSprite(CUICommonSprites::GetIcon(theme->MonadGateAsset_02));
        m_NodePrice->SetText(CExtension::ToCurrency(node->RequirePoint));
        m_NodePrice->SetColor(CUtilUI::GetAssetValueColor(able));
        m_EnchantButton->SetInteractable(able);
        // Comes after the texts are set, since the panel is measured there and its size can depend
        // on them.
        PlaceInfoPopup(nodeRect);
    }
    m_DisableButton->SetActive(owned);
    m_EnchantButton->GetNode()->SetActive(!owned);
}

// The layout is rebuilt first so that the width is current. The panel is put on the node, then
// moved right by half of both widths: 400 and 100 give 200 + 50 = 250, which sets the two side by
// side when both pivots are centred. The clamp comes last and may push the panel back over the
// node near the window's edge.
void CUIMonadGateEnchantPopup::PlaceInfoPopup(Handle<RectTransform> nodeRect) {
    if (!nodeRect || !m_EnchantInfoPopupRect) return;
    RebuildLayoutNow(m_EnchantInfoPopupRect);
    m_EnchantInfoPopupRect->GetNode()->SetPosition(nodeRect->GetNode()->Position());
    const Vec2 anchored = m_EnchantInfoPopupRect->AnchoredPosition();
    m_EnchantInfoPopupRect->SetAnchoredPosition(
        {anchored.x + m_EnchantInfoPopupRect->Width() / 2 + nodeRect->Width() / 2, anchored.y});
    MonadGateEnchantRules::ClampToRectInside(m_EnchantInfoPopupRect.Get(), RectTransform::Of(GetNode()).Get(), 1.5f, 0,
                                             0, 0);
}

void CUIMonadGateEnchantPopup::OnPointerClick(const PointerEvent&) {
    if (m_EnchantInfoPopup->IsActive()) OnClickEnchantInfoPopupClose();
}

void CUIMonadGateEnchantPopup::HandleEvent(IEventType type, const EventArgs&) {
    if (type == IEventType::UI_TOPMENU_GROUP_OPEN && m_EnchantInfoPopup->IsActive()) OnClickEnchantInfoPopupClose();
}

// Selecting 0 clears the mark from the visible columns and from those filled later.
void CUIMonadGateEnchantPopup::OnClickEnchantInfoPopupClose() {
    m_EnchantInfoPopup->SetActive(false);
    m_Scroll->UpdateSelectNode(0);
}

// The price is tested before the general condition, so a lack of points gets its own message. With
// nothing selected, the lookup finds no node and the click is ignored.
void CUIMonadGateEnchantPopup::OnClickEnchantNode() {
    const auto gate = EnchantGate();
    const int nodeID = m_Scroll->m_SelectNodeID;
    const auto node = m_TempleteData.ValueOr(nodeID);
    if (!gate || !node) return;
    if (gate->GetMonadGateAssetEnchantCount() < node->RequirePoint) {
        CUIMessageBox::NotifyMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    if (!gate->CanPurchaseEnchantNode(node)) {
        CUIMessageBox::NotifyMessage(GetML("SYS_MONAD_GATE_ENCHANT_FAIL_1"));
        return;
    }
    CWebREQ_MonadGateEnchant request;
    request.EnchantID = nodeID;
    // The ID is captured by value because the selection can change before the reply, and closing
    // the panel below resets it to 0.
    CNetwork::Request(request, Guard([this, nodeID](Shared<CWebRES_MonadGateEnchant>) {
                          RedrawLinesOf(nodeID);
                          m_Scroll->UpdateSelectNode(nodeID);
                          UpdateRightUI();
                          OnClickEnchantInfoPopupClose();
                          if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
                          // Placed after the redraw and the closing of the panel, as drawing a
                          // place anew switches its flash off.
                          m_Scroll->ActiveEffectNode(nodeID);
                          if (const auto sounds = CSoundManager::Instance())
                              sounds->PlaySound(SOUND_TYPE::UI, "UI_Effect_Facility_Upgrade");
                      }));
}
