#pragma once

#include "base/ordered_map.h"
#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "engine/ui/pointer.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <functional>
#include <vector>

class CUIButton;
class Image;
class RectTransform;
class Text;

namespace MonadGateEnchantRules {
enum class LineState : int { NONE = 0, CONNECT = 1, OWNED = 2, ABLE = 3 };
/// The piece of a place that points one step that way; -1 for a step that is none of the eight.
int DirectionIndex(int dx, int dy);
/// A half-line of the route between two places: the place, and the step that the piece points to.
struct RoutePiece {
    int X = 0, Y = 0, Dx = 0, Dy = 0;
    bool operator==(const RoutePiece&) const = default;
};
/// Out of the first place sideways, along its column to the far row, then along that row into the far place.
std::vector<RoutePiece> RoutePieces(int ax, int ay, int bx, int by);
/// Moves the target by the least that brings it inside the bounds less the margins, the left and the bottom edges
/// first; nothing happens when either is missing.
void ClampToRectInside(RectTransform* target, const RectTransform* bounds, float top, float bottom, float left,
                       float right);
}  // namespace MonadGateEnchantRules

/// One place of the tree: its node, if any, and the half-lines that leave it in each of the eight directions.
struct CUIMonadGateEnchantNodeData {
    using LineState = MonadGateEnchantRules::LineState;

    Row<CMonadGateEnchantNodeTemplet> m_CurrentNode;
    std::array<LineState, 12> m_ConnectionNodeList{};
    std::function<void(int nodeID, Handle<RectTransform> nodeRect)> m_FuncSelectNode;

    /// A line both of whose ends are owned stays so.
    void SetLine(int dx, int dy, LineState state);
};

/// One column of the tree, five places from the top.
struct CUIMonadGateEnchantScrollCellData {
    std::array<Shared<CUIMonadGateEnchantNodeData>, 5> m_NodeDataList;
};

class CUIMonadGateEnchantNode : public Behaviour {
public:
    void SetData(const Shared<CUIMonadGateEnchantNodeData>& data, int selectedID);
    void UpdateSelectNodeUI(int nodeID);
    /// The flash of a node just bought.
    void ActiveEffectNode(int nodeID);
    void OnClickNodeSelect();
    int NodeID = 0;

protected:
    void OnDisable() override;

private:
    Handle<Node> m_IconObj;
    Handle<Image> m_IconImage;
    std::vector<Handle<Image>> m_LineImage;
    Handle<Node> m_SelectObj;
    Handle<Node> m_ActiveObj;
    Handle<Node> m_LockObj;
    Handle<Node> m_SelectEffectObj;
    Handle<Node> m_ActiveEffectObj;
    Handle<RectTransform> m_NodeRect;
    Shared<CUIMonadGateEnchantNodeData> m_Data;

    REFLECT(CUIMonadGateEnchantNode, m_IconObj, m_IconImage, m_LineImage, m_SelectObj, m_ActiveObj, m_LockObj,
            Optional(m_SelectEffectObj), Optional(m_ActiveEffectObj), OnClickNodeSelect)
};

class CUIMonadGateEnchantScrollCell : public CUIReuseCell<Shared<CUIMonadGateEnchantScrollCellData>>,
                                      public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CUIMonadGateEnchantScrollCellData>& column) override;
    /// A column is never selected as a whole: its places show the selected node.
    void UpdateSelection() override {}
    void SelectNode(int nodeID);
    void ActiveEffectNode(int nodeID);
    std::function<int()> IsSelect;

private:
    std::vector<Handle<CUIMonadGateEnchantNode>> m_Node;

    REFLECT(CUIMonadGateEnchantScrollCell, m_Node)
};

class CUIMonadGateEnchantScrollVIew : public CUIReuseScrollView<Shared<CUIMonadGateEnchantScrollCellData>> {
public:
    void UpdateSelectNode(int nodeID);
    void ActiveEffectNode(int nodeID);
    int m_SelectNodeID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CUIMonadGateEnchantScrollCellData>>> cell) override;

    REFLECT(CUIMonadGateEnchantScrollVIew)
};

/// The theme's lasting upgrades: a tree of nodes bought one by one with enchant points, each opening the nodes it
/// leads to, beside the sum of what the bought ones give.
class CUIMonadGateEnchantPopup : public CUIWindow, public ClickHandler, public IEventHandler {
public:
    void Open() { OpenUI(); }
    void UpdateUI();
    void OnClickEnchantNode();
    void OnClickEnchantInfoPopupClose();
    /// A tap on the window beside the info panel closes it.
    void OnPointerClick(const PointerEvent& event) override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void Init();
    void UpdateRightUI();
    void UpdateScroll();
    void OnClickSelectNode(int nodeID, Handle<RectTransform> nodeRect);
    /// After a purchase, the routes out of the bought node; the rest wait for the next build.
    void RedrawLinesOf(int nodeID);
    /// Beside the node, kept inside the window.
    void PlaceInfoPopup(Handle<RectTransform> nodeRect);
    void DrawRoute(Row<CMonadGateEnchantNodeTemplet> from, Row<CMonadGateEnchantNodeTemplet> to,
                   MonadGateEnchantRules::LineState state);
    Shared<CUIMonadGateEnchantNodeData> PlaceAt(int x, int y) const;

    Handle<CUIMonadGateEnchantScrollVIew> m_Scroll;
    Handle<Node> m_EnchantInfoPopup;
    Handle<RectTransform> m_EnchantInfoPopupRect;
    Handle<Text> m_NodeName;
    Handle<Text> m_NodeDesc;
    Handle<Image> m_NodeIcon;
    Handle<Text> m_NodePrice;
    Handle<CUIButton> m_EnchantButton;
    Handle<Node> m_DisableButton;
    Handle<Node> m_EmptyInfo;
    std::vector<Shared<CUIMonadGateEnchantScrollCellData>> m_CellDataList;
    std::vector<Handle<Text>> m_ItemList;  ///< The lines of what the bought nodes give; the rest stay hidden.
    Handle<Text> m_EnchantInfo;            ///< The line copied when the lines run short.
    Handle<RectTransform> m_EnchantTran;   ///< The parent of the lines.
    OrderedMap<int, Row<CMonadGateEnchantNodeTemplet>> m_TempleteData;
    bool m_FirstScrollInit = false;
    bool m_EventAttached = false;

    REFLECT(CUIMonadGateEnchantPopup, m_ItemList, m_EnchantInfo, m_EnchantTran, m_Scroll, m_EnchantInfoPopup,
            Optional(m_NodeName), m_NodeDesc, m_NodeIcon, m_NodePrice, m_EnchantButton, m_DisableButton,
            Optional(m_EmptyInfo), OnClickEnchantNode, OnClickEnchantInfoPopupClose)
};
