#pragma once

#include "base/ordered_map.h"
#include "engine/scene/routine.h"
#include "features/events/global_board.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CUIButton;
class CUIToggleImage;
class CUIItemThumbnailSlot;
class CUIRewardScrollView;
class Image;
class RawImage;
class Text;
struct CEventGlobalTemplet;

using GlobalSlot = Shared<CEventGlobalNodeData>;
using GlobalSlotList = std::vector<GlobalSlot>;

/// One slot of the board: a node with its reward and price, or an empty place in its column.
class CUIEventGlobalScrollCell : public CUIReuseCell<GlobalSlot> {
public:
    static constexpr Color SelectedColor{1, 215 / 255.f, 80 / 255.f, 1};

    /// Makes the gold plate of a selected node, a copy of the node's own plate.
    void Initialize() override;
    void UpdateContent(const GlobalSlot& slot) override;
    void SetNodeType(int type);
    void DrawLines();
    void SetEffectActive(bool active);
    Routine ShowEffect();
    Routine WaitForEffect();
    const GlobalSlot& NodeData() const { return m_NodeData; }
    /// Where the node stands in the world, for whatever points at it.
    Vec2 RootPosition() const;

private:
    Handle<Node> m_RootObj;
    Handle<CUIItemThumbnailSlot> m_RewardSlot;
    Handle<Text> m_PointText;
    Handle<Image> m_GetRewardImage;
    Handle<Image> m_CheckImage;
    Handle<Node> m_GetRewardObj;
    Handle<CUIToggleImage> m_RedDotImage;  ///< Its picture follows the node's type.
    Handle<Node> m_RewardButton;
    Handle<Node> m_EffectObj;
    /// Seven, for a link to the next column's row three above this one up to three below.
    std::vector<Handle<Image>> m_LineImages;
    std::vector<Color> m_NodeTypeColors;

    Handle<Image> m_SelectedImage;
    GlobalSlot m_NodeData;
    Row<CEventGlobalNodeTemplet> m_EventGlobalNodeTemplet;

    REFLECT(CUIEventGlobalScrollCell, m_RootObj, m_RewardSlot, m_PointText, m_GetRewardImage, m_CheckImage,
            m_GetRewardObj, m_RedDotImage, m_RewardButton, m_EffectObj, m_LineImages, m_NodeTypeColors)
};

/// The board, column after column, seven rows each.
class CUIEventGlobalScrollView : public CUIReuseScrollView<GlobalSlot> {
public:
    Routine ShowEffects(std::vector<int> nodeIDs);
    Routine ShowEffect(int nodeID);
    /// Where the shown cell of that node stands in the world; none while no shown cell holds it.
    std::optional<Vec2> GetNodePosition(int nodeID) const;
    /// Before the board is first shown: makes up to `count` more cells into the pool, until it holds the columns that
    /// a board as wide as `width` shows and one more. False once it holds that many.
    bool MakeCellsAhead(int count, float width);
    using CUIReuseScrollView::SetData;
    /// A column stays drawn for a gap past the edge, since the lines it sends to the next column reach into view.
    void SetData(Entries slots, bool fillEmpty = false, bool reset = true) override;

    std::vector<Handle<Node>> m_IgnoreSiblingObjs;
    Handle<Node> m_ScrollViewBG;

protected:
    /// The cell template stands first in the content, before the cells.
    int IgnoreSiblingIndex() const override { return 1; }

    REFLECT(CUIEventGlobalScrollView, Optional(m_IgnoreSiblingObjs), Optional(m_ScrollViewBG))
};

/// What a chain of nodes gives, with its price, before it is bought.
class CUIEventGlobalRewardPreview : public PopupWindow {
public:
    void Open(const GlobalSlotList& slots, int64_t price, std::function<void()> onConfirm);
    void OnClickConfirm();
    void OnClickClose() { Close(); }
    void Release() override;

private:
    Handle<CUIRewardScrollView> m_ScrollView;
    Handle<Text> m_NeedCostText;
    Handle<Image> m_IconImage;
    RewardSlotList m_RewardSlotDataList;
    std::function<void()> m_OnClickConfirm;

    REFLECT(CUIEventGlobalRewardPreview, m_ScrollView, m_NeedCostText, m_IconImage, OnClickConfirm, OnClickClose)
};

/// The global board: columns of nodes linked to the next column, where a node opens once it starts the board or one of
/// the nodes before it is taken. The player taps the last node wanted, the chain up to it is selected, and the whole
/// chain is bought at once for the sum of its prices in board points.
class CUIEventGlobal : public CUIWindow {
public:
    void Open(int groupID);
    /// Inside another window, which shows it as one of its tabs.
    void OpenFromOtherWindow(int groupID);
    /// Makes the board ahead while it is not shown, if there is one: its picture is decoded on a worker and its first
    /// cells are made a few a frame, so that its first opening costs no more than the later ones.
    static void PrepareAhead();

    void OnClickNode(const GlobalSlot& slot);
    void OnClickBuy();
    void OnClickConfirmPurchase();
    void OnScrolled(float x);

    /// A path from `from` (or, without it, from any node that starts a path) back through the previous nodes to `to`,
    /// in path order. Earlier previous nodes are tried first.
    static bool TryFindPath(const GlobalSlot& from, const GlobalSlot& to, GlobalSlotList& path);
    /// The chain that a tap on `target` selects, given the chain selected now; taken slots stay in it.
    static GlobalSlotList ChainTo(const GlobalSlotList& selection, const GlobalSlot& target);
    /// The own prices of the untaken nodes.
    static int64_t GetNeedPoint(const GlobalSlotList& slots);
    /// Row, then node ID.
    static bool CompareNodePosition(const GlobalSlot& a, const GlobalSlot& b);

    const GlobalSlotList& SelectedNodes() const { return m_SelectedNodeList; }
    int64_t SelectedNeedPoint() const { return m_nSelectedNeedPoint; }
    GlobalSlot SlotOf(int nodeID) const { return m_RoadmapNodeDic.ValueOr(nodeID); }

    std::function<void()> m_Action;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    /// Hidden as a tab of another window as much as closed: the selection goes either way.
    void OnDisable() override;
    void Refresh() override { RefreshPage(); }
    void MakeTopMenuMask() override;
    TextHash GetWindowNameID() override;
    std::string GetBgmGroupSound() override;
    bool OnTopMenuBackStep() override;

    virtual void ClearSelection();

private:
    void Build();
    void RefreshSelection();
    void RefreshPage();
    void RefreshSlot(CEventGlobalNodeData& slot) const;
    void SelectNode(const GlobalSlot& target);
    bool HasOwnedCostumeReward(const GlobalSlot& slot) const;
    bool CheckPurchasePoint(int64_t price) const;
    void SetBackgroundPosition(float x);
    static Routine CoPrepareAhead();
    Routine CoRemainTime();
    Routine CoBuySelectedNodes();
    void EndPurchase();

    static bool FindPath(const GlobalSlot& from, const GlobalSlot& slot, GlobalSlotList& path,
                         std::set<const CEventGlobalNodeData*>& visited);
    static void AppendPath(const GlobalSlotList& source, GlobalSlotList& target, size_t from);

    Handle<CUIEventGlobalScrollView> m_ScrollView;
    /// Where the board's link lines and their two pictures are kept in the editor; the cells draw their own.
    Handle<Node> m_NodeLineRoot;
    Handle<Image> m_LineStraightImage;
    Handle<Image> m_LineCurveImage;
    Handle<RawImage> m_BGRawImage;
    Handle<Text> m_RemainTimeText;
    Handle<CUIButton> m_BuyButton;
    Handle<Text> m_NeedCostText;

    Shared<CEventGameData_Global> m_EventGameData;
    int m_GroupID = 0;
    std::vector<Row<CEventGlobalTemplet>> m_RoadmapList;
    OrderedMap<int, GlobalSlot> m_RoadmapNodeDic;
    bool m_bIsSetTitle = true;
    GlobalSlotList m_SelectedNodeList;
    GlobalSlotList m_PurchaseNodeList;
    int64_t m_nSelectedNeedPoint = 0;
    bool m_bIsPurchasing = false;
    float offset = 0;
    RoutineHandle m_CoBackground;
    static inline bool s_IsPreparing = false;

    REFLECT(CUIEventGlobal, m_ScrollView, Optional(m_NodeLineRoot), Optional(m_LineStraightImage),
            Optional(m_LineCurveImage), m_BGRawImage, m_RemainTimeText, m_BuyButton, m_NeedCostText, OnClickBuy)
};
