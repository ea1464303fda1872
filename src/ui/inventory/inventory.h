#pragma once

#include "data/enums/display_enums.h"
#include "player/items/item_inventory.h"
#include "ui/display/reward_info.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <vector>

class CCharacterInventory;
class CUIButton;
class CUIDisplayItemScrollView;
class CUIItemClear;
class CanvasGroup;
class CUIItemThumbnail;
class CUIItemToolTip;
class CUIItemUsePopup;
class CUIToggleGroup;
class Text;

REFLECT_ENUM(UI_MATERIAL_FILTER, int, ALL, GROWTH, ENHANCE, MAKE, ETC, LEVEL_EXTEND)

/// Which items each tab of the inventory lists, and in what order.
namespace InventoryLists {
/// `ALL` for a sub type that no filter takes.
UI_MATERIAL_FILTER MaterialFilterOf(ITEM_SUB_TYPE type);
/// The first key of the material tab's order.
int MaterialSortGroup(ITEM_SUB_TYPE type);
ITEM_SUB_TYPE SpecialSubType(UI_SPECIAL_EQUIP_FILTER filter);

struct Page {
    std::vector<int64_t> UIDs;
    int Count = 0;  ///< Held against the slots; 0 on the tabs without slots.
    int Slots = 0;
};

/// The equipment tabs go through their filter, when one is given.
Page ItemsOfTab(const CItemInventory& inventory, INVENTORY_TAB_TYPE tab, ITEM_SUB_TYPE equipSubTab,
                UI_MATERIAL_FILTER material, UI_SPECIAL_EQUIP_FILTER special,
                const Shared<CFilterResult>& equipFilter = nullptr, const Shared<CFilterResult>& gemFilter = nullptr);

struct BreakPiece {
    int CharacterID = 0;
    int Quantity = 0;
    int BaseStar = 0;  ///< Of the character's record; 0 without one.
};
/// The limit pieces held, in the order of the held table.
std::vector<BreakPiece> BreakPieces(const CCharacterInventory& characters);
/// The order of the limit-piece view: the highest base star first, ties as held.
std::vector<BreakPiece> BreakPieceDisplayOrder(std::vector<BreakPiece> pieces);
}  // namespace InventoryLists

/// One cell: an item's thumbnail, grey and ticked while it is chosen for sale or dissolving, framed while it is shown.
class CUIInventoryScrollCell : public CUIReuseCell<CInventoryItem>, public IReuseCellSelect {
public:
    void UpdateContent(const CInventoryItem& entry) override;
    void UpdateSelection() override;
    void Release() override;
    /// An empty cell at the end of the grid ignores taps.
    void OnCellClick() override;
    /// Only a chosen cell with an item plays them.
    void ShowSellEffect(bool show);
    void ShowDissolveEffect(bool show);

    /// Set by the list: whether that data index is the one shown on the card.
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

private:
    void ShowChosenEffect(const Handle<Node>& effect, bool show);

    Handle<Node> m_ThumbnailParent;
    Handle<Node> m_EmptyObj;
    Handle<Node> m_SellEffectObject;
    Handle<Node> m_DissolveEffectObject;
    /// None for an empty cell.
    std::optional<CInventoryItem> m_CurrentItem;
    Handle<CUIItemThumbnail> m_Thumbnail;

    REFLECT(CUIInventoryScrollCell, m_ThumbnailParent, m_EmptyObj, m_SellEffectObject, m_DissolveEffectObject)
};

/// The inventory's item grid. Beside the item shown on the card it keeps the choice for sale or dissolving; both are
/// held by data index, so the window resets them whenever it builds the list again.
class CUIInventoryScrollView : public CUIReuseScrollView<CInventoryItem> {
public:
    void Release() override;
    /// The marks of the cells in view are drawn again; the item shown on the card stays.
    void ClearSelectItems();
    /// The cells shown: the entries, then empty cells up to that many.
    void SetInventoryLimit(int count) { FillLimitCount = count; }
    /// Empties the choice, which is on in every state but the default.
    void SetItemState(CInventoryItem::INVENTORY_STATE state);
    bool FindItem(int64_t uid) const;
    void SelectItem(int64_t uid);
    /// With several chosen at once, the item's entry goes in or out of the choice.
    void AddSelectedItem(int64_t uid);
    /// Replaces the choice, whether or not several may be chosen.
    void AddSelectedItem(const std::set<int64_t>& uids);
    void ShowSellEffect(bool show);
    void ShowDissolveEffect(bool show);

    const std::set<int>& SelectedItems() const { return m_SelectedItems; }

    bool MultiSelect = false;

protected:
    void InitializeCell(Handle<CUIReuseCell<CInventoryItem>> cell) override;

private:
    /// The data index of the first entry of that item, or -1.
    int IndexOf(int64_t uid) const;

    int m_CurrentSelectIndex = -1;
    std::set<int> m_SelectedItems;

    REFLECT(CUIInventoryScrollView)
};

/// Everything the account holds as items, in five tabs, with the card of the chosen one. From here items are used,
/// sold and dissolved, and the equipment slots are extended.
class CUIInventory : public CUIWindow {
public:
    using INVENTORY_STATE = CInventoryItem::INVENTORY_STATE;

    void Open(INVENTORY_TAB_TYPE tab);
    void ResetScrollView(bool isReset);
    void Refresh() override;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Inventory"; }
    bool OnTopMenuBackStep() override;
    void OnSubWindowOpened() override { SetHideUI(true); }

    ITEM_SUB_TYPE GetItemSubType() const { return m_eItemSubType; }
    const Shared<CFilterResult>& GetEquipFilter() const { return m_EquipFilterResult; }
    INVENTORY_TAB_TYPE Tab() const { return m_eInventoryTabType; }
    INVENTORY_STATE State() const { return m_eInventoryState; }
    const std::vector<CInventoryItem>& Entries() const { return m_Entries; }
    int64_t SelectedUID() const { return m_nSelectedItemUID; }

    /// Where the inventory hands an item to the growth window.
    static void OpenItemGrowth(int64_t uid);

    /// Runs once with the window at the end of the next refresh.
    std::function<void(Handle<CUIInventory>)> OnOpenEvent;
    /// A slot for whoever wants to hear of a refresh; the window itself never runs it.
    std::function<void()> OnRefresh;
    /// The item list, whose cells a tutorial may point at.
    Handle<Node> ListNode() const { return m_ScrollView ? m_ScrollView->GetNode() : nullptr; }

    void OnClickMainTab(int index);
    void OnClickSubTab(int index);
    void OnClickItem(int64_t uid);
    void OnClickSell() { ChangeInventoryState(INVENTORY_STATE::SELL); }
    void OnClickDissolve() { ChangeInventoryState(INVENTORY_STATE::DISSOLVE); }
    void OnClickExpandInventory();
    void OnClickFilter();
    void OnClickFilterGem();
    void OnClickEquipManage();
    void OnClickAutoSelect();
    void OnClickUse(int64_t uid);
    void OnClickEnchant(int64_t uid);
    void OnClickGemEquip(int64_t uid);
    void OnClickChange(int64_t uid);
    /// Takes a worn item off its wearer.
    void OnClickRelease(int64_t uid);
    /// The combining window for that record; the card turns to what was made.
    void OnClickMerge(int itemID);
    void OnClickGemManage();
    /// The card's lock has already been turned: a piece locked while chosen for sale leaves the choice.
    void OnClickEquipLock(int64_t uid);
    /// The places that give the thing; the item page fades out while they are shown.
    void OnClickItemShortcutPopup(int itemID, REWARD_ITEM_TYPE type);
    /// A result line of the sell or dissolve panel: what it is, with the count the player holds of it.
    void OnClearListClickItem(const Shared<CUIDisplayItem>& item);
    /// A developer's new item: chosen, and the list scrolled to the last filled cell.
    void CheatItemCreate(int64_t uid);
    /// An order of sorting keys that starts with `first`, then star, grade, level and acquisition, each once.
    static std::vector<CUIEnums::FILTER_SORT_ORDER> CreateSortList(CUIEnums::FILTER_SORT_ORDER first);
    /// After a part of a stack was sold: the list again, keeping the chosen item while it is still held.
    void UpdateScrollViewAfterItemSell();
    /// The end of the sale panel's work: the presentation of the state it was opened in.
    void SetReset(RewardInfoList lines, bool isReset);
    /// The presentations of a finished sale and of a finished dissolve.
    void SetSellReset(RewardInfoList lines, bool isReset);
    void SetDissolveReset(RewardInfoList lines, bool isReset);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// Wires the controls, once for the window object.
    void OnInitialize();
    void SetInventory(INVENTORY_TAB_TYPE tab, bool isReset);
    bool ShowsBreakPieces() const;
    void SetBreakPieceList();
    void SelectDefaultItem(int64_t uid);
    void ReleaseToolTip();
    void ChangeInventoryState(INVENTORY_STATE state);
    void ShowButtons();
    void UpdateRedDots();
    void UpdateFilterMarks();
    void CloseClearPanel();
    /// After a merge: the list is rebuilt on the first stack of what was made.
    void OnMerged(int madeID);
    /// The equipment filter popup's answer.
    void EquipFilterComplete(Shared<CFilterResult> result);

    Routine OpenItemClear(INVENTORY_STATE state);
    /// The end of a sale or a dissolving: its effect over the chosen cells under a lock, then what it gave.
    Routine ShowSellEffect(RewardInfoList lines, bool isReset);
    Routine ShowDissolveEffect(RewardInfoList lines, bool isReset);
    Routine CoClearPresentation(RewardInfoList lines, bool isReset, bool dissolving);
    Routine OpenExpandPopup(SLOT_TYPE type);
    Routine OpenShortcutPopup(int itemID, REWARD_ITEM_TYPE type);
    Routine CoUse(int64_t uid);
    Routine ItemUse(int64_t uid, int nSelectID, int count);
    Routine SellCommonItem(int64_t uid);
    Routine OpenAlternativeRewardPopup(int64_t uid);
    Routine OpenSelectPopup(int64_t uid);
    Routine OpenUsePopup(int64_t uid);

    Handle<CUIItemToolTip> m_ItemToolTip;
    /// The card's plate, which gives its place to the sale or dismantle panel while that is open.
    Handle<Node> m_CardPanel;
    Handle<CUIItemClear> m_ItemClear;
    Handle<CUIItemUsePopup> m_ItemUsePopup;
    Handle<CUIInventoryScrollView> m_ScrollView;
    Handle<CUIToggleGroup> m_MainTabGroup;
    Handle<CUIToggleGroup> m_EquipSubTabGroup;
    Handle<CUIToggleGroup> m_MaterialFilterGroup;
    Handle<CUIToggleGroup> m_SpecialFilterGroup;
    Handle<Text> m_CountText;
    Handle<CUIButton> m_ExpandButton;
    Handle<Node> m_ButtonRoot;
    Handle<CUIButton> m_DissolveButton;
    Handle<CUIButton> m_SellButton;
    Handle<CUIButton> m_FilterButton;
    Handle<CUIButton> m_ManageButton;
    Handle<Node> m_EquipFilterMark;
    Handle<Node> m_GemFilterMark;
    Handle<Node> m_EmptyObj;
    /// The material tab's view of the characters' limit pieces, in place of the item grid.
    Handle<CUIDisplayItemScrollView> m_BreakPieceScrollView;
    std::vector<Handle<Node>> m_RedDots;
    /// Shown on the equipment, special and material tabs only.
    Handle<Node> m_ConsumableDisableObj;
    Handle<CanvasGroup> m_ItemPageCanvasGroup;

    bool m_bInit = false;
    int64_t m_nSelectedItemUID = 0;
    INVENTORY_STATE m_eInventoryState = INVENTORY_STATE::DEFAULT;
    INVENTORY_TAB_TYPE m_eInventoryTabType = INVENTORY_TAB_TYPE::EQUIPMENT;
    ITEM_SUB_TYPE m_eItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    UI_MATERIAL_FILTER m_eMaterialSubType = UI_MATERIAL_FILTER::ALL;
    UI_SPECIAL_EQUIP_FILTER m_eSpecialEquipSubType = UI_SPECIAL_EQUIP_FILTER::OOPARTS;
    RoutineHandle m_ItemClearCoroutine;
    Shared<CFilterResult> m_EquipFilterResult =
        MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    Shared<CFilterResult> m_GemFilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    std::vector<CInventoryItem> m_Entries;

    REFLECT(CUIInventory, m_ItemToolTip, m_CardPanel, m_ItemClear, m_ItemUsePopup, m_ScrollView, m_MainTabGroup,
            m_EquipSubTabGroup, m_MaterialFilterGroup, m_SpecialFilterGroup, m_CountText, m_ExpandButton, m_ButtonRoot,
            m_DissolveButton, m_SellButton, m_FilterButton, m_ManageButton, m_EquipFilterMark, m_GemFilterMark,
            m_EmptyObj, m_BreakPieceScrollView, m_RedDots, Optional(m_ConsumableDisableObj),
            Optional(m_ItemPageCanvasGroup), OnClickMainTab, OnClickSubTab, OnClickSell, OnClickDissolve,
            OnClickExpandInventory, OnClickFilter, OnClickEquipManage, OnClickAutoSelect)
};
