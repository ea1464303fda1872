#pragma once

#include "base/ordered_map.h"
#include "data/characters/growth_records.h"
#include "data/enums/display_enums.h"
#include "engine/scene/routine.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/simple_lists.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CAwakeningData;
class CUIButton;
class CUICharacterAwakeningButton;
class CUICharacterAwakeningNodeCtr;
class CUICharacterAwakeningUpgradePopup;
class CUIDisplayItem;
class CUIDisplayItemScrollView;
class CUIItemThumbnail;
class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class CUIToggleGroup;
class Image;
class Text;

/// Plays a window's "Open" group and keeps its controls dead until the group ends.
void PlayOpenLocked(CUIWindow& window, const Handle<CTweenGroupPlayer>& tweens);

/// The board of one awakening type: its tabs, the main node of the chosen element, class or category, and the normal
/// nodes on two pages, joined where they lead on. Touching a node opens its upgrade.
class CUICharacterAwakeningUpgrade : public CUIWindow, public IEventHandler {
public:
    /// Nothing happens for a type that has no group.
    void Open(AWAKENING_TYPE type);

    void OnClickMainTab(int index);
    /// The ID of the sub-tab switched on.
    void OnClickSubTab(int id);
    void OnClickNode(int nodeID);
    void OnPointerClick();
    /// Opening a group of the top bar lets go of the chosen node, as a touch on the board's background does.
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// The hall under the board is entered again first, which redraws it.
    void Close() override;

    TextHash GetWindowNameID() override;
    std::string GetWindowEnterSound() override { return "Ui_PVP_Matching_Enter"; }
    void MakeTopMenuMask() override;

    static constexpr int MaxColumnCount = 4;
    /// Rows hold four and three slots in turn, so a row of three sits between the gaps of its neighbours.
    static int SlotOf(int x, int y) { return x + MaxColumnCount * y - y / 2; }
    /// The tabs of a type: its elements, its classes, or one for the whole type.
    static std::vector<SSimpleTabData> SubTabsOf(AWAKENING_TYPE type);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void Update() override;
    void SetMainPage(AWAKENING_TYPE type);
    void SetSubPage(AWAKENING_TYPE type, int subType);
    void SetNodeList(AWAKENING_TYPE type, int subType);
    void ReleaseSelectNode();
    /// Opens the node's upgrade beside the board, in place of any that was open.
    void OpenUpgradePopup(int nodeID);
    void CloseUpgradePopup();
    Handle<CUICharacterAwakeningUpgradePopup> UpgradePopup();
    void DrawNodeLines();
    void DrawNodeLinesFrom(int nodeID, std::vector<int>& visited);
    void DrawLine(const CUICharacterAwakeningNodeCtr& from, const CUICharacterAwakeningNodeCtr& to);
    Handle<CUICharacterAwakeningNodeCtr> ControlOf(int nodeID) const;
    std::vector<Handle<CUICharacterAwakeningNodeCtr>> AllControls() const;
    Routine CoOpenBoard(int nodeID);

    Handle<CUIToggleGroup> m_MainToggleGroup;
    std::vector<Handle<CUICharacterAwakeningButton>> m_AwakeningButtons;
    Handle<CUISimpleScrollView> m_SubTabScrollView;
    Handle<CUICharacterAwakeningNodeCtr> m_MainNodeCtr;
    std::vector<Handle<CUICharacterAwakeningNodeCtr>> m_LeftNodeCtrList;
    std::vector<Handle<CUICharacterAwakeningNodeCtr>> m_RightNodeCtrList;
    Handle<Node> m_NodeLineRoot;
    /// Every line is a copy of this one, kept hidden.
    Handle<Image> m_NodeLineImage;
    Handle<Node> m_NodeRootLeft;
    Handle<Node> m_NodeRootRight;
    Handle<CUICharacterAwakeningUpgradePopup> m_UpgradePopup;
    /// The lines drawn so far, reused by each redraw.
    std::vector<Handle<Image>> m_LineImageList;
    std::map<AWAKENING_TYPE, std::vector<SSimpleTabData>> m_TabDataTypeDic;

    AWAKENING_TYPE m_CurrentType{};
    int m_CurrentSubType = -1;
    int m_CurrentSelectedNodeID = 0;
    std::map<int, Handle<CUICharacterAwakeningNodeCtr>> m_NodeCtrDic;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    RoutineHandle m_CoOpenBoard;
    int m_LineFrames = 0;
    bool m_bEventAttached = false;

    REFLECT(CUICharacterAwakeningUpgrade, m_MainToggleGroup, m_AwakeningButtons, m_SubTabScrollView, m_MainNodeCtr,
            m_LeftNodeCtrList, m_RightNodeCtrList, m_NodeLineRoot, m_NodeLineImage, m_NodeRootLeft, m_NodeRootRight,
            Optional(m_TweenGroupPlayer), OnClickMainTab, OnClickSubTab, OnPointerClick)
};

/// One node's upgrade: what it grants now and next, the main node's level it needs, and the price of the next level.
/// Its answer is the node's id after an upgrade, 0 otherwise. It stands beside the board rather than over it, over the
/// page that does not hold the node, so the board stays in view and a touch on another node moves it there.
class CUICharacterAwakeningUpgradePopup : public PopupWindow, public IWindowResult<int> {
public:
    /// Opened again on another node, it redraws in place.
    Shared<WindowResult<int>> Open(int nodeID);
    void OnClickUpgrade();
    void OnClickCancel() { TweenClose(); }
    /// Stops "Open", plays "Close" and closes once it has played.
    void TweenClose() {
        m_bClosing = true;
        CloseAfterTween();
    }
    void Close() override { TweenClose(); }

    /// What a level grants, in the node's own words; "none" without a level.
    static std::string GetDescText(const CCharacterAwakeningNodeTemplet& node,
                                   Row<CCharacterAwakeningLevelTemplet> level);

protected:
    void OnOpen() override;
    void OnClose() override {
        m_bClosing = false;
        m_Result->Done();
    }

private:
    void SetNodeData(int nodeID);
    Routine CoUpgrade(int nodeID, uint8_t level);

    /// Where the card stands for a node of each page.
    std::vector<Vec2> m_PopupPosition;
    Handle<Node> m_RootObj;
    std::vector<Handle<Image>> m_UpgradeIconBGImage;
    std::vector<Handle<Image>> m_UpgradeIconImage;
    Handle<Text> m_UpgradeLevelText;
    Handle<Text> m_UpgradeNameText;
    Handle<Text> m_UpgradeDescText;
    Handle<Node> m_UpgradeNextObj;
    Handle<Text> m_UpgradeNextDescText;
    Handle<Text> m_UpgradeConditionText;
    std::vector<Handle<CUIItemThumbnail>> m_UpgradeRequireItems;
    Handle<CUIButton> m_UpgradeButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_ConditionRoot;
    Handle<Node> m_MaterialRoot;
    Handle<Node> m_ButtonRoot;
    int m_CurrentNodeID = 0;
    bool m_Sending = false;
    bool m_bClosing = false;

    REFLECT(CUICharacterAwakeningUpgradePopup, m_PopupPosition, m_RootObj, m_UpgradeIconBGImage, m_UpgradeIconImage,
            m_UpgradeLevelText, m_UpgradeNameText, m_UpgradeDescText, m_UpgradeNextObj, m_UpgradeNextDescText,
            m_UpgradeConditionText, m_UpgradeRequireItems, m_UpgradeButton, Optional(m_TweenGroupPlayer),
            m_ConditionRoot, m_MaterialRoot, m_ButtonRoot, OnClickUpgrade, OnClickCancel)
};

/// What the reset of the whole board gives back: an item or an asset and how many.
struct AwakeningReturn {
    bool Asset = false;
    int ID = 0;
    int64_t Count = 0;
};

/// A line of what the reset gives back: the item or asset id and its kind.
using AwakeningReturnKey = std::pair<int, UI_REWARD_ITEM_TYPE>;

struct AwakeningReturnKeyHash {
    size_t operator()(const AwakeningReturnKey& key) const {
        return std::hash<int64_t>()((int64_t(key.first) << 8) ^ int64_t(key.second));
    }
};

/// Resets every node of the account for crystals and gives back all that the nodes took. Its answer is true after a
/// reset.
class CUICharacterAwakeningRestorePopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open();
    void OnClickRestore();
    void OnClickClose() { TweenClose(); }
    /// Plays "Close" and closes once it has played.
    void TweenClose() { CloseAfterTween(); }

    /// The n-th reset costs the n-th price, and every later one the last; none without prices.
    static int RestoreCost(const std::vector<int>& prices, int restores);
    /// Assets first, then the items, each in the order that they were first added.
    static std::vector<AwakeningReturn> ReturnsOfHeldNodes();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoRestore();

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIDisplayItemScrollView> m_ItemScrollView;
    /// The price in free crystals, as an item with its count.
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<CUIButton> m_RestoreButton;
    Handle<Text> m_Desc;
    /// What the restore gives back, one line for each item or asset, in the order the lines show it.
    OrderedMap<AwakeningReturnKey, Shared<CUIDisplayItem>, AwakeningReturnKeyHash> m_ReturnItemDic;
    int m_nRestoreCost = 0;
    bool m_Sending = false;

    REFLECT(CUICharacterAwakeningRestorePopup, Optional(m_TweenGroupPlayer), m_ItemScrollView, m_MaterialItem,
            m_RestoreButton, m_Desc, OnClickRestore, OnClickClose)
};
