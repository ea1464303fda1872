/*
 * Runs the inventory window: the choice of items for each tab, the cells that draw them, and the
 * window that ties tabs, filters, item card and clearing panel together. A tab tap passes through
 * OnClickMainTab and OnClickSubTab to ResetScrollView, which applies the state, fills the grid and
 * then picks an item. While selling or dissolving, the choice is held twice, by uid in m_ItemClear
 * and by index in the scroll view, so both have to change together. The character limit pieces use
 * a view of their own, where ids are characters' and not items'.
 */
#include "ui/inventory/inventory.h"

#include "assets/sound_manager.h"
#include "data/characters/character_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "foundation/node_helpers.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_item.h"
#include "ui/display/filter_options.h"
#include "ui/display/reward_assets.h"
#include "ui/display/text_colors.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/equipment/equip_total_list.h"
#include "ui/equipment/gem_main.h"
#include "ui/equipment/special_enchant.h"
#include "ui/filters/auto_select_filter_popup.h"
#include "ui/filters/equipment_filter_popup.h"
#include "ui/filters/gem_filter_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory_expand_popup.h"
#include "ui/inventory/item_clear.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/item_use_popups.h"
#include "ui/item_growth/item_growth.h"
#include "ui/item_growth/item_merge.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/thumbnails/item_thumbnail.h"

using INVENTORY_STATE = CInventoryItem::INVENTORY_STATE;

// --- Which items a tab lists

UI_MATERIAL_FILTER InventoryLists::MaterialFilterOf(ITEM_SUB_TYPE type) {
    using enum UI_MATERIAL_FILTER;
    // The tests use raw enumerator values, so renumbering ITEM_SUB_TYPE would move materials to
    // other filters. For example, 39 lies in 38 to 43 and gives GROWTH, while 14 matches no test
    // and gives ALL, which means that it is listed only when no filter is set.
    const int value = int(type);
    if (value == 11 || value == 12 || value == 13 || (value >= 38 && value <= 43) || value == 48 || value == 49)
        return GROWTH;
    if (value == 15 || value == 16 || value == 17 || value == 35 || value == 36 || value == 46 || value == 55)
        return ENHANCE;
    if (value == 19 || (value >= 24 && value <= 27) || value == 45) return MAKE;
    if (value == 28 || (value >= 30 && value <= 34) || value == 37 || value == 44 || value == 54) return ETC;
    return ALL;
}

// Gives sub types that belong together one sort key, so that their items mix by record ID. Values
// 35 and 46 both get the key of ITS_MATERIAL_EQUIP_SET. 43 keeps its own key, although
// MaterialFilterOf puts it under the same filter as 38 to 42.
int InventoryLists::MaterialSortGroup(ITEM_SUB_TYPE type) {
    const int value = int(type);
    if (value == 35 || value == 36 || value == 46) return int(ITEM_SUB_TYPE::ITS_MATERIAL_EQUIP_SET);
    if (value >= 38 && value <= 42) return int(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_CLASS);
    return value;
}

// Every filter other than EXCLUSIVE falls to the second type.
ITEM_SUB_TYPE InventoryLists::SpecialSubType(UI_SPECIAL_EQUIP_FILTER filter) {
    return filter == UI_SPECIAL_EQUIP_FILTER::EXCLUSIVE ? ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE
                                                        : ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

// Collects the uids for a tab in display order, with the count and slots for its counter. It
// changes nothing in the inventory; SetInventory clears the "new" marks afterwards. A null filter
// means no filtering.
InventoryLists::Page InventoryLists::ItemsOfTab(const CItemInventory& inventory, INVENTORY_TAB_TYPE tab,
                                                ITEM_SUB_TYPE equipSubTab, UI_MATERIAL_FILTER material,
                                                UI_SPECIAL_EQUIP_FILTER special,
                                                const Shared<CFilterResult>& equipFilter,
                                                const Shared<CFilterResult>& gemFilter) {
    using enum INVENTORY_TAB_TYPE;
    Page page;
    SharedItems items;
    switch (tab) {
        case EQUIPMENT:
            items = inventory.Where([&](const CItem& item) {
                return item.ItemType() == ITEM_TYPE::IT_EQUIP && !item.GetIsSpecialItem() &&
                       (equipSubTab == ITEM_SUB_TYPE::ITS_NONE || item.ItemSubType() == equipSubTab);
            });
            if (equipFilter) items = CFilterResult::GetFilterItemData(equipFilter, items);
            // The count comes from the inventory and not from the filtered list, so neither a part
            // tab nor a filter changes the figure that is compared with the slots.
            page.Count = inventory.GetInventoryEquipItemCount();
            page.Slots = inventory.GetSlotCount(SLOT_TYPE::ST_INVENTORY_EQUIP);
            break;
        case SPECIAL_EQUIP: {
            const ITEM_SUB_TYPE type = SpecialSubType(special);
            items = inventory.Where([&](const CItem& item) {
                return item.ItemType() == ITEM_TYPE::IT_EQUIP && item.ItemSubType() == type;
            });
            if (equipFilter) items = CFilterResult::GetFilterItemData(equipFilter, items);
            page.Count = inventory.GetInventorySpecialItemCount();
            page.Slots = inventory.GetSlotCount(SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL);
            break;
        }
        case GEM:
            items = inventory.Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_GEM; });
            if (gemFilter) items = CFilterResult::GetFilterGemItemData(gemFilter, items);
            break;
        case MATERIAL:
            items = inventory.Where([&](const CItem& item) {
                const bool kind = item.ItemType() == ITEM_TYPE::IT_MATERIAL || item.ItemType() == ITEM_TYPE::IT_PRESENT;
                return kind &&
                       (material == UI_MATERIAL_FILTER::ALL || MaterialFilterOf(item.ItemSubType()) == material);
            });
            // Groups go up and record IDs go down within a group: of two items in one group, ID
            // 500 comes before ID 300. Items with the same ID keep the inventory's order, because
            // the sort is stable.
            std::ranges::stable_sort(items, [](const Shared<CItem>& a, const Shared<CItem>& b) {
                const int groupA = MaterialSortGroup(a->ItemSubType()), groupB = MaterialSortGroup(b->ItemSubType());
                if (groupA != groupB) return groupA < groupB;
                return a->ID() > b->ID();
            });
            break;
        case CONSUMABLE:
            items = inventory.Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_BOX; });
            // New boxes come first, then the higher record ID.
            std::ranges::stable_sort(items, [](const Shared<CItem>& a, const Shared<CItem>& b) {
                if (a->IsNew != b->IsNew) return a->IsNew;
                return a->ID() > b->ID();
            });
            break;
    }
    for (const auto& item : items) page.UIDs.push_back(item->UID);
    return page;
}

// Pieces that have run out are skipped. A character without a record gets star 0, which puts it
// last in the display order. The result follows the dictionary's order, and SetBreakPieceList
// chooses its first entry.
std::vector<InventoryLists::BreakPiece> InventoryLists::BreakPieces(const CCharacterInventory& characters) {
    std::vector<BreakPiece> pieces;
    for (const auto& [characterID, data] : characters.BreakPieceDataDic) {
        if (data.Quantity < 1) continue;
        const auto record = CharacterTables::Instance().GetCharacterTemplet(characterID);
        pieces.push_back({characterID, int(data.Quantity), record ? int(record->BasicStar) : 0});
    }
    return pieces;
}

std::vector<InventoryLists::BreakPiece> InventoryLists::BreakPieceDisplayOrder(std::vector<BreakPiece> pieces) {
    // Highest star first, with ties left in place: stars 3, 5, 3 become 5, 3, 3, and the two 3s
    // keep their order.
    std::ranges::stable_sort(pieces, std::greater{}, &BreakPiece::BaseStar);
    return pieces;
}

// --- The grid

void CUIInventoryScrollCell::UpdateContent(const CInventoryItem& entry) {
    // Cells are reused, so an effect left on by the previous entry would otherwise play on this
    // one.
    CExtension::SetActive(m_SellEffectObject, false);
    CExtension::SetActive(m_DissolveEffectObject, false);
    // The empty cells that fill the grid have no entry.
    m_CurrentItem = entry.ItemUID != 0 ? std::optional(entry) : std::nullopt;
    // The item can be null although the entry has a uid, when the inventory no longer holds it.
    // The cell then looks empty but keeps its entry and thumbnail; only a cell with no entry gives
    // the thumbnail back.
    const Shared<CItem> item = m_CurrentItem ? CPlayer::ItemInventory().GetItem(entry.ItemUID) : nullptr;
    m_EmptyObj->SetActive(!item);
    // Named after what it shows, so that a player's script can find an item by its record.
    GetNode()->SetName(item ? Format("Item{0}", item->ID()) : "Empty");
    m_ThumbnailParent->SetActive(bool(item));
    if (!m_CurrentItem) return Release();
    if (item) {
        // Fetched once and kept while the cell goes on showing entries, so scrolling only changes
        // its data.
        if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetItemThumbnail(m_ThumbnailParent);
        if (m_Thumbnail) {
            m_Thumbnail->GetNode()->SetActive(true);
            m_Thumbnail->SetSelectOnly(false);
            m_Thumbnail->SetData(item);
            m_Thumbnail->SetNewItem(item->IsNew);
            m_Thumbnail->SetSpeicalitemEnchantIcon(item->UID);
        }
    }
    UpdateSelection();
}

// Draws two separate marks: the frame of the item shown on the card, which at most one index has,
// and the tick of the items chosen for clearing. It reads the item again each time, so a changed
// lock or sale rule shows without a new SetData.
void CUIInventoryScrollCell::UpdateSelection() {
    if (!m_Thumbnail || !m_CurrentItem) return;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(m_CurrentItem->ItemUID);
    if (!item) return;
    m_Thumbnail->SetSelectOnly(IsCurrentSelectFunc && IsCurrentSelectFunc(DataIndex));
    // While selling or dissolving, what cannot go is greyed and never ticked, whatever the choice says.
    bool takes = true;
    if (m_CurrentItem->State == INVENTORY_STATE::SELL) takes = item->CanSell();
    if (m_CurrentItem->State == INVENTORY_STATE::DISSOLVE) takes = item->CanDissolve();
    const bool chosen = takes && IsSelected();
    // Dimming covers two cases that the tick tells apart. An item that cannot be sold is dim
    // without a tick, a chosen one is dim with a tick, and one that can be sold but is not chosen
    // has neither.
    m_Thumbnail->SetDimOnly(!takes || chosen);
    m_Thumbnail->SetCheck(chosen);
}

// Taps on the empty filler cells stop here.
void CUIInventoryScrollCell::OnCellClick() {
    if (m_CurrentItem) CUIReuseCell::OnCellClick();
}

// The selection is tested for hiding as well as for showing, so the effect has to be switched off
// while the cell is still chosen.
void CUIInventoryScrollCell::ShowChosenEffect(const Handle<Node>& effect, bool show) {
    if (m_Thumbnail && m_CurrentItem && IsSelected()) CExtension::SetActive(effect, show);
}

void CUIInventoryScrollCell::ShowSellEffect(bool show) { ShowChosenEffect(m_SellEffectObject, show); }

void CUIInventoryScrollCell::ShowDissolveEffect(bool show) { ShowChosenEffect(m_DissolveEffectObject, show); }

void CUIInventoryScrollCell::Release() {
    if (m_Thumbnail) CExtension::ReturnObject(m_Thumbnail);
    // The null handle makes a second Release harmless and tells UpdateContent to fetch a thumbnail
    // again.
    m_Thumbnail = nullptr;
}

// The cells keep no selection of their own; they ask the view by index through these two
// callbacks, so a change in the view needs only a redraw.
void CUIInventoryScrollView::InitializeCell(Handle<CUIReuseCell<CInventoryItem>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const Handle<CUIInventoryScrollCell> inventoryCell = cell.As<CUIInventoryScrollCell>();
    if (!inventoryCell) return;
    inventoryCell->IsSelectFunc = Guard([this](int index) { return m_SelectedItems.contains(index); });
    inventoryCell->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUIInventoryScrollView::Release() {
    CUIReuseScrollView::Release();
    ClearSelectItems();
    // With this off, AddSelectedItem for a single uid changes nothing until SetItemState turns it
    // on again.
    MultiSelect = false;
}

void CUIInventoryScrollView::ClearSelectItems() {
    m_SelectedItems.clear();
    UpdateCellsSelection();
}

// Clears the choice even when the state stays the same. MultiSelect follows the state: on for
// selling and dissolving, off for DEFAULT.
void CUIInventoryScrollView::SetItemState(INVENTORY_STATE state) {
    if (m_CellData)
        for (CInventoryItem& entry : *m_CellData) entry.SetState(state);
    ClearSelectItems();
    MultiSelect = state != INVENTORY_STATE::DEFAULT;
    // The cells keep copies of their entries: they are drawn again to take the new state.
    UpdateCells();
}

int CUIInventoryScrollView::IndexOf(int64_t uid) const {
    // The empty filler cells have uid 0, so a search for 0 could find one of them; it counts as
    // not found instead.
    if (uid == 0 || !m_CellData) return -1;
    const auto found = std::ranges::find(*m_CellData, uid, &CInventoryItem::ItemUID);
    return found == m_CellData->end() ? -1 : int(found - m_CellData->begin());
}

bool CUIInventoryScrollView::FindItem(int64_t uid) const { return IndexOf(uid) >= 0; }

// A uid that is not listed leaves the current selection alone. The selection is stored as an
// index, so it has to be set again after the data changes.
void CUIInventoryScrollView::SelectItem(int64_t uid) {
    if (!FindItem(uid)) return;
    m_CurrentSelectIndex = IndexOf(uid);
    UpdateCells();
}

void CUIInventoryScrollView::AddSelectedItem(int64_t uid) {
    if (!FindItem(uid)) return;
    if (MultiSelect) {
        const int index = IndexOf(uid);
        // Works as a toggle: erase returns 0 for an index that is not chosen, which is then
        // inserted, and 1 for a chosen one, which is thereby removed.
        if (!m_SelectedItems.erase(index)) m_SelectedItems.insert(index);
    }
    UpdateCells();
}

// Unlike the overload for one uid, this replaces the whole choice, whatever MultiSelect says, and
// drops uids that are not in the list.
void CUIInventoryScrollView::AddSelectedItem(const std::set<int64_t>& uids) {
    m_SelectedItems.clear();
    for (const int64_t uid : uids) {
        if (const int index = IndexOf(uid); index >= 0) m_SelectedItems.insert(index);
    }
    UpdateCells();
}

void CUIInventoryScrollView::ShowSellEffect(bool show) {
    // Reaches only the active cells; chosen items without a cell at the moment play no effect.
    for (const auto& cell : GetActiveScrollCells<CUIInventoryScrollCell>()) cell->ShowSellEffect(show);
}

void CUIInventoryScrollView::ShowDissolveEffect(bool show) {
    for (const auto& cell : GetActiveScrollCells<CUIInventoryScrollCell>()) cell->ShowDissolveEffect(show);
}

// --- The window

void CUIInventory::OpenItemGrowth(int64_t uid) {
    CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(uid, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
}

TextHash CUIInventory::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_INVENTORY"); }

void CUIInventory::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUIInventory::OnAwake() {
    CUIWindow::OnAwake();
    OnInitialize();
}

void CUIInventory::OnInitialize() {
    // Both OnAwake and OnOpen call this, and whichever comes first does the work. The exchange
    // returns the old value, false once and true from then on, so the callbacks are not hooked up
    // twice.
    if (std::exchange(m_bInit, true)) return;
    m_MainTabGroup->InitToggleGroup(Guard([this](int index) { OnClickMainTab(index); }));
    m_EquipSubTabGroup->InitToggleGroup(Guard([this](int index) { OnClickSubTab(index); }));
    m_MaterialFilterGroup->InitToggleGroup(Guard([this](int index) { OnClickSubTab(index); }));
    m_SpecialFilterGroup->InitToggleGroup(Guard([this](int index) { OnClickSubTab(index); }));
    m_ScrollView->OnClickAction = Guard([this](const CInventoryItem& entry) { OnClickItem(entry.ItemUID); });
    // A piece has no item uid. Its templet ID, which is the character's ID, goes through the same
    // OnClickItem, which tells the two apart by ShowsBreakPieces().
    m_BreakPieceScrollView->OnClickAction =
        Guard([this](const Shared<CUIDisplayItem>& piece) { OnClickItem(piece->m_nTempletID); });
    m_ItemToolTip->OnUseAction = Guard([this](int64_t uid) { OnClickUse(uid); });
    m_ItemToolTip->m_EnchantAction = Guard([this](int64_t uid) { OnClickEnchant(uid); });
    m_ItemToolTip->m_GemEquipAction = Guard([this](int64_t uid) { OnClickGemEquip(uid); });
    m_ItemToolTip->m_ChangeAction = Guard([this](int64_t uid) { OnClickChange(uid); });
    m_ItemToolTip->m_ReleaseAction = Guard([this](int64_t uid) { OnClickRelease(uid); });
    m_ItemToolTip->OnMergeAction = Guard([this](int itemID) { OnClickMerge(itemID); });
    m_ItemToolTip->OnGemManageAction = Guard([this] { OnClickGemManage(); });
    m_ItemToolTip->OnEquipLockAction = Guard([this](int64_t uid) { OnClickEquipLock(uid); });
    m_ItemToolTip->OnShortcutPopupAction =
        Guard([this](int itemID, REWARD_ITEM_TYPE type) { OnClickItemShortcutPopup(itemID, type); });
    m_ItemClear->m_OnClickClearResultItem =
        Guard([this](const Shared<CUIDisplayItem>& item) { OnClearListClickItem(item); });
    m_ItemClear->m_OnRefresh =
        Guard([this](RewardInfoList lines, bool isReset) { SetReset(std::move(lines), isReset); });
}

// Resets the equipment and material sub tabs and the selected item before the window opens, since
// Refresh reads them to set the toggles and fill the grid. The sub tab of special equipment is not
// reset and stays as the player left it.
void CUIInventory::Open(INVENTORY_TAB_TYPE tab) {
    m_eInventoryTabType = tab;
    m_eItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    m_eMaterialSubType = UI_MATERIAL_FILTER::ALL;
    m_nSelectedItemUID = 0;
    // The growth window returns here with the filters that took the player to the item.
    const Handle<CUIWindow> focus = CUIManager::Instance().m_CurrentFocusWindow;
    if (!focus || focus->Name() != "CUIItemGrowth") {
        m_EquipFilterResult->Clear();
        m_GemFilterResult->Clear();
    }
    OpenUI();
}

void CUIInventory::OnOpen() {
    OnInitialize();
    Refresh();
}

void CUIInventory::Refresh() {
    CPlayer::ItemInventory().CloneNewItemDic();
    // OpenShortcutPopup makes the page transparent while its popup is open; a refresh in the
    // meantime has to bring the page back.
    if (m_ItemPageCanvasGroup) m_ItemPageCanvasGroup->SetAlpha(1);
    // The toggles are set silently, so the grid is filled once, by OnClickMainTab below, and not
    // once for each group.
    m_MainTabGroup->SetIsOnWithoutNotify(int(m_eInventoryTabType));
    m_EquipSubTabGroup->SetIsOnWithoutNotify(int(m_eItemSubType));
    m_MaterialFilterGroup->SetIsOnWithoutNotify(int(m_eMaterialSubType));
    m_SpecialFilterGroup->SetIsOnWithoutNotify(int(m_eSpecialEquipSubType));
    m_ItemUsePopup->CloseIfOpen();
    if (const auto expand = CUIManager::Instance().FindOpen<CUIInventoryExpandPopup>()) expand->Close();
    if (const auto shortcut = CUIManager::Instance().FindOpen<CUIItemShortcutDetailPopup>()) shortcut->Close();
    if (const Handle<CTweenGroupPlayer> tweens = GetTweenGroupPlayer()) tweens->Play("Open");
    UpdateFilterMarks();
    OnClickMainTab(int(m_eInventoryTabType));
    UpdateRedDots();
    // Cleared before it runs, so the event fires for one opening only and may register a new one
    // for the next.
    if (auto event = std::exchange(OnOpenEvent, nullptr)) event(this);
}

void CUIInventory::OnClose() {
    CloseClearPanel();
    m_ScrollView->Release();
    m_ItemToolTip->Close();
    m_EquipFilterMark->SetActive(false);
    m_GemFilterMark->SetActive(false);
}

// Undoes one layer per step: the clearing panel, the use popup, the shortcut popup, and last the
// window. False means that the step has been handled here; true leaves going back to the caller.
bool CUIInventory::OnTopMenuBackStep() {
    if (m_ItemClear->IsOpen()) {
        // CloseClearPanel stops the coroutine that would have restored the state, so the state is
        // restored by hand on the next line.
        CloseClearPanel();
        ChangeInventoryState(INVENTORY_STATE::DEFAULT);
        return false;
    }
    if (m_ItemUsePopup->IsOpen()) {
        m_ItemUsePopup->OnClickCancel();
        return false;
    }
    if (const auto shortcut = CUIManager::Instance().FindOpen<CUIItemShortcutDetailPopup>()) {
        shortcut->Close();
        return false;
    }
    // The window leaves with its closing tween, the top bar with its own; the previous screen comes back after.
    const Handle<CTweenGroupPlayer> tweens = GetTweenGroupPlayer();
    const Shared<CTweenGroup> closing = tweens ? tweens->GetTweenGroup("Close") : nullptr;
    // Without a closing tween, or with the window hidden, there is no tween to wait for, and the
    // caller goes back at once. Otherwise the tween's end calls BackUsedWindow, and returning true
    // as well would go back twice.
    if (!closing || !GetNode()->IsActiveInTree()) return true;
    CUIManager::Instance().TopTweenClose();
    closing->Play()->OnComplete(Guard([] { CUIManager::Instance().BackUsedWindow(); }));
    return false;
}

void CUIInventory::UpdateRedDots() {
    const CItemInventory& inventory = CPlayer::ItemInventory();
    // The position in m_RedDots is the value of INVENTORY_TAB_TYPE, so the list has to follow the
    // order of that enum. Tabs without a dot may have an empty handle.
    for (size_t tab = 0; tab < m_RedDots.size(); ++tab) {
        if (m_RedDots[tab]) m_RedDots[tab]->SetActive(inventory.IsNotiInventoryTab(INVENTORY_TAB_TYPE(tab), true));
    }
}

void CUIInventory::UpdateFilterMarks() {
    m_EquipFilterMark->SetActive(m_EquipFilterResult->IsFillteringNew());
    m_GemFilterMark->SetActive(m_GemFilterResult->IsFillteringNew());
}

void CUIInventory::CloseClearPanel() {
    // Stopped before the panel closes, so the rest of OpenItemClear does not run on and change the
    // state behind the caller.
    m_ItemClearCoroutine.Stop();
    if (m_ItemClear->IsOpen()) m_ItemClear->Close();
    // ChangeInventoryState hides the card and OpenItemClear shows it again; since that routine may
    // just have been stopped, the card is shown here.
    m_CardPanel->SetActive(true);
}

void CUIInventory::OnClickMainTab(int index) {
    using enum INVENTORY_TAB_TYPE;
    m_eInventoryTabType = INVENTORY_TAB_TYPE(index);
    const INVENTORY_TAB_TYPE tab = m_eInventoryTabType;
    if (tab != EQUIPMENT) CloseClearPanel();
    m_ButtonRoot->SetActive(false);
    // Every button goes off first. The ones that the tab needs come back in ShowButtons, at the
    // end of the path through OnClickSubTab, ResetScrollView and ChangeInventoryState.
    for (const Handle<CUIButton>& button :
         {m_ExpandButton, m_DissolveButton, m_SellButton, m_ManageButton, m_FilterButton})
        button->GetNode()->SetActive(false);
    m_ButtonRoot->SetActive(tab == EQUIPMENT || tab == SPECIAL_EQUIP || tab == GEM);
    m_EquipSubTabGroup->GetNode()->SetActive(tab == EQUIPMENT);
    m_MaterialFilterGroup->GetNode()->SetActive(tab == MATERIAL);
    m_SpecialFilterGroup->GetNode()->SetActive(tab == SPECIAL_EQUIP);
    if (m_ConsumableDisableObj)
        m_ConsumableDisableObj->SetActive(tab == EQUIPMENT || tab == SPECIAL_EQUIP || tab == MATERIAL);
    UpdateFilterMarks();
    switch (tab) {
        // The tab's remembered sub tab is passed on, so coming back to a tab finds its list as it
        // was. For the tabs that pass 0, OnClickSubTab does not use the index.
        case EQUIPMENT: return OnClickSubTab(int(m_eItemSubType));
        case SPECIAL_EQUIP: return OnClickSubTab(int(m_eSpecialEquipSubType));
        case GEM:
            OnClickSubTab(0);
            return CPlayer::ItemInventory().RemoveNewItemType(ITEM_TYPE::IT_GEM, ITEM_SUB_TYPE::ITS_GEM);
        case MATERIAL: return OnClickSubTab(int(m_eMaterialSubType));
        default: return OnClickSubTab(0);
    }
}

void CUIInventory::OnClickSubTab(int index) {
    using enum INVENTORY_TAB_TYPE;
    switch (m_eInventoryTabType) {
        case MATERIAL: m_eMaterialSubType = UI_MATERIAL_FILTER(index); break;
        case SPECIAL_EQUIP:
            m_eSpecialEquipSubType = UI_SPECIAL_EQUIP_FILTER(index);
            m_EquipFilterResult->ClearSetOptionFilter(InventoryLists::SpecialSubType(m_eSpecialEquipSubType));
            break;
        case EQUIPMENT:
            m_eItemSubType = ITEM_SUB_TYPE(index);
            m_EquipFilterResult->ClearSetOptionFilter(m_eItemSubType);
            break;
        default: break;
    }
    UpdateFilterMarks();
    CloseClearPanel();
    // Has to come before ResetScrollView, which applies this state again: if it were still SELL,
    // the panel closed on the line above would be opened anew.
    m_eInventoryState = INVENTORY_STATE::DEFAULT;
    ResetScrollView(true);
}

// The order matters. The state goes first because SetInventory stamps it on the new entries, and
// the selection goes last because it searches the entries that SetInventory has built.
void CUIInventory::ResetScrollView(bool isReset) {
    ChangeInventoryState(m_eInventoryState);
    SetInventory(m_eInventoryTabType, isReset);
    // The limit-piece view picks its own first entry.
    if (!ShowsBreakPieces()) SelectDefaultItem(m_nSelectedItemUID);
}

// MaterialFilterOf never returns LEVEL_EXTEND: this filter lists no items but the pieces in the
// character inventory, so it needs its own path wherever the grid is filled or tapped.
bool CUIInventory::ShowsBreakPieces() const {
    return m_eInventoryTabType == INVENTORY_TAB_TYPE::MATERIAL &&
           m_eMaterialSubType == UI_MATERIAL_FILTER::LEVEL_EXTEND;
}

namespace {

Shared<CUIDisplayItem> BreakPieceItem(const InventoryLists::BreakPiece& piece) {
    const auto item =
        CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE, piece.CharacterID, piece.Quantity);
    item->m_bCharacterBreakPiece = true;
    item->m_bVisibleCount = true;
    item->m_nBaseStar = piece.BaseStar;
    return item;
}

}  // namespace

void CUIInventory::SetBreakPieceList() {
    m_ScrollView->GetNode()->SetActive(false);
    m_BreakPieceScrollView->GetNode()->SetActive(true);
    // Two orders are in play. With a 3 star piece held before a 5 star one, the view shows the 5
    // star piece first, but the 3 star piece is the one chosen below.
    const std::vector<InventoryLists::BreakPiece> held = InventoryLists::BreakPieces(CPlayer::CharacterInventory());
    std::vector<Shared<CUIDisplayItem>> shown;
    for (const auto& piece : InventoryLists::BreakPieceDisplayOrder(held)) shown.push_back(BreakPieceItem(piece));
    m_BreakPieceScrollView->SetData(shown);
    // Emptied so that code reading m_Entries does not work on the items of the previous list.
    m_Entries.clear();
    m_EmptyObj->SetActive(shown.empty());
    m_CountText->SetText("");
    m_ScrollView->SetInventoryLimit(0);
    // The first piece held is chosen, whatever the view's order.
    if (held.empty())
        ReleaseToolTip();
    else
        OnClickItem(held.front().CharacterID);
}

// Fills the grid for a tab: leave the piece view, list the items, clear the "new" marks, set the
// limit, hand over the entries, restore the selection and show the count. It does not open the
// item card; callers follow it with SelectDefaultItem where they need that.
void CUIInventory::SetInventory(INVENTORY_TAB_TYPE tab, bool isReset) {
    using enum INVENTORY_TAB_TYPE;
    CItemInventory& inventory = CPlayer::ItemInventory();
    if (m_BreakPieceScrollView->GetNode()->IsActive()) {
        m_BreakPieceScrollView->Release();
        m_BreakPieceScrollView->GetNode()->SetActive(false);
    }
    m_ScrollView->GetNode()->SetActive(true);
    if (ShowsBreakPieces()) return SetBreakPieceList();
    // Listed before the calls to RemoveNewItemType below, because the order of the boxes depends
    // on IsNew.
    const InventoryLists::Page page =
        InventoryLists::ItemsOfTab(inventory, tab, m_eItemSubType, m_eMaterialSubType, m_eSpecialEquipSubType,
                                   m_EquipFilterResult, m_GemFilterResult);
    switch (tab) {
        case EQUIPMENT:
            // The marks go for all six parts, even when the sub tab lists only one of them.
            for (const auto type :
                 {ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY, ITEM_SUB_TYPE::ITS_EQUIP_HELMET,
                  ITEM_SUB_TYPE::ITS_EQUIP_ARMOR, ITEM_SUB_TYPE::ITS_EQUIP_GLOVES, ITEM_SUB_TYPE::ITS_EQUIP_SHOES})
                inventory.RemoveNewItemType(ITEM_TYPE::IT_EQUIP, type);
            break;
        case SPECIAL_EQUIP:
            inventory.RemoveNewItemType(ITEM_TYPE::IT_EQUIP, InventoryLists::SpecialSubType(m_eSpecialEquipSubType));
            break;
        case GEM: inventory.RemoveNewItemType(ITEM_TYPE::IT_GEM, ITEM_SUB_TYPE::ITS_GEM); break;
        case MATERIAL:
            inventory.RemoveNewItemType(ITEM_TYPE::IT_MATERIAL);
            inventory.RemoveNewItemType(ITEM_TYPE::IT_PRESENT);
            break;
        case CONSUMABLE: inventory.RemoveNewItemType(ITEM_TYPE::IT_BOX); break;
    }

    // Only the two equipment tabs have a slot limit. With 30 items left by a filter, 45 counted
    // and 100 slots, the grid is given 30 + 55 = 85 cells. With 105 counted, the difference of -5
    // is raised to 0, and there are no free cells.
    const bool slotted = tab == EQUIPMENT || tab == SPECIAL_EQUIP;
    if (slotted) {
        const SLOT_TYPE type = tab == EQUIPMENT ? SLOT_TYPE::ST_INVENTORY_EQUIP : SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL;
        const Shared<CSlotData> slots = CPlayer::GetSlotData(type);
        // Expanding is off when the slots are at their maximum, and also when there is no slot
        // data.
        m_ExpandButton->SetInteractable(slots && slots->CurrentSlotCount < slots->MaxSlotCount);
    }
    // The free room shows as empty cells, up to the slots that are left.
    m_ScrollView->SetInventoryLimit(slotted ? int(page.UIDs.size()) + std::max(page.Slots - page.Count, 0) : 0);
    // The tab's buttons and counts have changed the room that the grid gets: it is measured before it is filled.
    if (const auto root = RectTransform::Of(m_ScrollView->GetNode()->Parent())) RebuildLayoutNow(root);

    m_Entries.clear();
    for (const int64_t uid : page.UIDs) m_Entries.push_back({uid, m_eInventoryState});
    m_ScrollView->SetData(m_Entries, true, isReset);
    m_EmptyObj->SetActive(m_Entries.empty());
    // The view marks its selection by index, which the new data has made stale, so the item is
    // looked up again and scrolled to. If the filter has taken it out, the choice is left to
    // SelectDefaultItem.
    if (m_nSelectedItemUID > 0) {
        const auto found = std::ranges::find(m_Entries, m_nSelectedItemUID, &CInventoryItem::ItemUID);
        if (found != m_Entries.end()) {
            m_ScrollView->SelectItem(m_nSelectedItemUID);
            m_ScrollView->GotoCell(int(found - m_Entries.begin()), JumpOffset::Center);
        }
    }

    m_CountText->SetText(Format("{0}/{1}", page.Count, page.Slots));
    // Red means more items than slots: 100/100 keeps the normal colour, 101/100 turns red.
    m_CountText->SetColor(page.Slots < page.Count ? Color{1, 0, 0, 1} : CUtilUI::TEXT_ENABLE_COLOR);
}

// Opens the card for the given uid, or for the first entry if the uid is not listed, so passing 0
// asks for the first one. An empty list clears the card.
void CUIInventory::SelectDefaultItem(int64_t uid) {
    if (!m_Entries.empty()) {
        if (std::ranges::find(m_Entries, uid, &CInventoryItem::ItemUID) == m_Entries.end()) uid = m_Entries[0].ItemUID;
        if (uid < 1)
            ReleaseToolTip();
        else
            OnClickItem(uid);
    } else {
        ReleaseToolTip();
    }
    // OnClickItem above counts as a tap, and while selling or dissolving it has put the default
    // item into the choice. Both copies of the choice are emptied, so the player starts with
    // nothing chosen.
    if (m_eInventoryState != INVENTORY_STATE::DEFAULT) {
        m_ScrollView->ClearSelectItems();
        if (m_ItemClear->IsOpen()) m_ItemClear->ClearSelectItem();
    }
}

void CUIInventory::ReleaseToolTip() {
    // With 0 stored, the next SetInventory skips its search and SelectDefaultItem falls back to
    // the first entry.
    m_nSelectedItemUID = 0;
    m_ItemToolTip->Open(int64_t(0), false, false);
}

// Serves taps from the grid and from the piece view as well as selections made in code. While
// selling or dissolving, a call also toggles the item's place in the choice, so calling it twice
// for one uid takes the item out again.
void CUIInventory::OnClickItem(int64_t uid) {
    if (uid <= 0) return;
    if (ShowsBreakPieces()) {
        // Here the uid is a character's.
        const auto held = CPlayer::CharacterInventory().GetBreakPieceData(int(uid));
        if (!held) return;
        const auto record = CharacterTables::Instance().GetCharacterTemplet(int(uid));
        const auto item = BreakPieceItem({int(uid), int(held->Quantity), record ? int(record->BasicStar) : 0});
        // The view is given the object that it already holds, found by its templet ID, and not the
        // new one made above for the card.
        if (const auto& shown = m_BreakPieceScrollView->CellData()) {
            const auto found = std::ranges::find_if(
                *shown, [&](const Shared<CUIDisplayItem>& piece) { return piece->m_nTempletID == int(uid); });
            if (found != shown->end()) m_BreakPieceScrollView->SelectItem(*found);
        }
        m_ItemToolTip->Open(item, false, false);
        return;
    }
    m_nSelectedItemUID = uid;
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) return;
    bool toggled = false;
    if (m_eInventoryState == INVENTORY_STATE::SELL && item->CanSell()) toggled = true;
    if (m_eInventoryState == INVENTORY_STATE::DISSOLVE && item->CanDissolve()) toggled = true;
    // Only what the state can take joins the choice; the card always shows the tapped item.
    if (toggled) {
        // The panel and the grid each keep a copy of the choice, so both get the same toggle.
        m_ItemClear->SelectItem(uid);
        m_ScrollView->AddSelectedItem(uid);
    }
    m_ScrollView->SelectItem(uid);
    m_ItemToolTip->Open(uid, true, true);
}

// Puts the whole window in a state. The grid's choice is emptied on the way, because SetItemState
// clears it. Selling and dissolving hide the buttons and start the panel's routine; DEFAULT brings
// the buttons back but does not close the panel, which is the work of CloseClearPanel.
void CUIInventory::ChangeInventoryState(INVENTORY_STATE state) {
    using enum INVENTORY_TAB_TYPE;
    m_ScrollView->SetItemState(state);
    // The window's entries are kept in step with the grid's, since OnClickAutoSelect filters
    // these.
    for (CInventoryItem& entry : m_Entries) entry.State = state;
    m_eInventoryState = state;
    if (state != INVENTORY_STATE::DEFAULT) {
        m_ItemToolTip->SetLockAble(false);
        m_ButtonRoot->SetActive(false);
        m_ExpandButton->GetNode()->SetActive(false);
        m_CardPanel->SetActive(false);
        // Only one panel routine may run: an older one that finished later would set the state
        // back to DEFAULT under the new one.
        m_ItemClearCoroutine.Stop();
        m_ItemClearCoroutine = Run(OpenItemClear(state));
        return;
    }
    m_ItemToolTip->SetLockAble(true);
    ShowButtons();
}

void CUIInventory::ShowButtons() {
    using enum INVENTORY_TAB_TYPE;
    const INVENTORY_TAB_TYPE tab = m_eInventoryTabType;
    const bool slotted = tab == EQUIPMENT || tab == SPECIAL_EQUIP;
    // Gems get the button root for the sake of the filter button alone; the other buttons are for
    // the two equipment tabs.
    m_ButtonRoot->SetActive(slotted || tab == GEM);
    m_ExpandButton->GetNode()->SetActive(slotted);
    m_SellButton->GetNode()->SetActive(slotted);
    m_DissolveButton->GetNode()->SetActive(slotted);
    m_ManageButton->GetNode()->SetActive(slotted);
    m_FilterButton->GetNode()->SetActive(
        tab == EQUIPMENT || tab == GEM ||
        (tab == SPECIAL_EQUIP && m_eSpecialEquipSubType != UI_SPECIAL_EQUIP_FILTER::EXCLUSIVE));
}

Routine CUIInventory::OpenItemClear(INVENTORY_STATE state) {
    // The state stays as it was set until this wait ends; what follows puts the window back.
    co_await m_ItemClear->Open(state);
    m_CardPanel->SetActive(true);
    const bool slotted = m_eInventoryTabType == INVENTORY_TAB_TYPE::EQUIPMENT ||
                         m_eInventoryTabType == INVENTORY_TAB_TYPE::SPECIAL_EQUIP;
    if (!slotted) co_return;
    // DEFAULT takes the branch that does not stop m_ItemClearCoroutine, so the routine does not
    // stop itself here.
    ChangeInventoryState(INVENTORY_STATE::DEFAULT);
    m_ItemClearCoroutine = nullptr;
}

// The window's state picks the presentation, so it has to be still SELL or DISSOLVE when the panel
// reports back. In DEFAULT nothing plays and the grid is not filled again.
void CUIInventory::SetReset(RewardInfoList lines, bool isReset) {
    if (m_eInventoryState == INVENTORY_STATE::SELL) SetSellReset(std::move(lines), isReset);
    if (m_eInventoryState == INVENTORY_STATE::DISSOLVE) SetDissolveReset(std::move(lines), isReset);
}

void CUIInventory::SetSellReset(RewardInfoList lines, bool isReset) { Run(ShowSellEffect(std::move(lines), isReset)); }

void CUIInventory::SetDissolveReset(RewardInfoList lines, bool isReset) {
    Run(ShowDissolveEffect(std::move(lines), isReset));
}

Routine CUIInventory::ShowSellEffect(RewardInfoList lines, bool isReset) {
    co_await CoClearPresentation(std::move(lines), isReset, false);
}

Routine CUIInventory::ShowDissolveEffect(RewardInfoList lines, bool isReset) {
    co_await CoClearPresentation(std::move(lines), isReset, true);
}

void CUIInventory::OnClearListClickItem(const Shared<CUIDisplayItem>& item) {
    if (!item || item->m_nTempletID <= 0) return;
    // The line shows what the player holds of it, not what the sale gives.
    const Shared<CItem> owned = CPlayer::ItemInventory().GetItemFromTempleteID(item->m_nTempletID);
    item->m_nCount = owned ? owned->Quantity : 0;
    item->m_bRewardAsset = false;
    item->m_bEnchant = false;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(item);
    popup->HideButtons();
}

void CUIInventory::OnClickItemShortcutPopup(int itemID, REWARD_ITEM_TYPE type) { Run(OpenShortcutPopup(itemID, type)); }

Routine CUIInventory::OpenShortcutPopup(int itemID, REWARD_ITEM_TYPE type) {
    // The popup stands over the item page, which steps aside until it closes.
    if (m_ItemPageCanvasGroup) m_ItemPageCanvasGroup->SetAlpha(0);
    co_await CUIManager::Instance().GetUI<CUIItemShortcutDetailPopup>()->Open(itemID, type);
    if (m_ItemPageCanvasGroup) m_ItemPageCanvasGroup->SetAlpha(1);
}

// Builds the sort order with the chosen key first and the usual keys after it, without repeating
// one: GRADE gives GRADE, STAR, LEVEL, GET.
std::vector<CUIEnums::FILTER_SORT_ORDER> CUIInventory::CreateSortList(CUIEnums::FILTER_SORT_ORDER first) {
    using enum CUIEnums::FILTER_SORT_ORDER;
    std::vector<CUIEnums::FILTER_SORT_ORDER> order{first};
    for (const auto next : {STAR, GRADE, LEVEL, GET})
        if (std::ranges::find(order, next) == order.end()) order.push_back(next);
    return order;
}

void CUIInventory::CheatItemCreate(int64_t uid) {
    // Stored before the list is built, so SetInventory can find and mark the new item.
    m_nSelectedItemUID = uid;
    SetInventory(m_eInventoryTabType, false);
    const auto filled =
        std::ranges::count_if(m_Entries, [](const CInventoryItem& entry) { return entry.ItemUID != 0; });
    // Goes to the last real item: 12 filled entries give index 11, and an empty list gives 0
    // instead of -1.
    m_ScrollView->GotoCell(std::max(int(filled) - 1, 0), JumpOffset::Last);
    SelectDefaultItem(uid);
}

void CUIInventory::UpdateScrollViewAfterItemSell() {
    // The selected item may have gone with the sale; with 0 the reset falls back to the first
    // entry.
    if (!CPlayer::ItemInventory().GetItem(m_nSelectedItemUID)) m_nSelectedItemUID = 0;
    ResetScrollView(false);
}

Routine CUIInventory::CoClearPresentation(RewardInfoList lines, bool isReset, bool dissolving) {
    CUIManager& ui = CUIManager::Instance();
    ui.Interactable(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI,
                                         dissolving ? "UI_Effect_Equip_Disassemble" : "UI_Sell_Item_01");
    const auto showEffect = [&](bool show) {
        dissolving ? m_ScrollView->ShowDissolveEffect(show) : m_ScrollView->ShowSellEffect(show);
    };
    showEffect(true);
    co_await NextFrame();
    co_await WaitSeconds(1.4f);
    // Has to come before ResetScrollView, which clears the choice: the cells switch the effect off
    // only while they are chosen.
    showEffect(false);
    co_await NextFrame();
    // Nothing is touched until the rewards are up; the popup holds its own touches while it reveals them.
    if (!lines.empty())
        ui.OpenReward(std::move(lines))
            ->SetTitle(GetML(dissolving ? "SYS_ITEMFIX_TOOLTIP06" : "SYS_ITEMFIX_TOOLTIP05"));
    ResetScrollView(isReset);
    ui.Interactable(true);
}

void CUIInventory::OnClickEquipLock(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) return;
    // An item that was chosen and is now locked leaves the choice. Both calls below work as
    // toggles, so the IsSelected test is what keeps them from adding an item that was not chosen.
    if (m_eInventoryState != INVENTORY_STATE::DEFAULT && item->IsLock && m_ItemClear->IsSelected(uid)) {
        m_ItemClear->SelectItem(uid);
        m_ScrollView->AddSelectedItem(uid);
    }
    m_ScrollView->UpdateCells();
}

void CUIInventory::OnClickEnchant(int64_t uid) { OpenItemGrowth(uid); }

void CUIInventory::OnClickGemEquip(int64_t uid) { CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(uid); }

void CUIInventory::OnClickGemManage() { CUIManager::Instance().GetUI<CUIGemMain>()->Open(); }

void CUIInventory::OnClickMerge(int itemID) {
    CUIManager::Instance().GetUI<CUIItemMerge>()->Open(itemID, Guard([this](int madeID) { OnMerged(madeID); }));
}

void CUIInventory::OnMerged(int madeID) {
    const Shared<CItem> made = CPlayer::ItemInventory().GetItemFromTempleteID(madeID);
    // Selects the item just made, looked up by its record. If none is held, 0 lets the reset
    // choose the first entry.
    m_nSelectedItemUID = made ? made->UID : 0;
    ResetScrollView(false);
}

void CUIInventory::OnClickChange(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    // A CharacterUID of 0 means that nobody wears the item, so there is nothing to change;
    // OnClickRelease tests the same.
    if (!item || item->CharacterUID == 0) return;
    CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(uid, item->CharacterUID, item->ItemSubType());
}

void CUIInventory::OnClickRelease(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item || item->CharacterUID == 0) return;
    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(item->CharacterUID);
    // Nothing is put on in exchange: "0" stands where the uid of the new item would go, and the
    // item taken off goes in ToInvenUID.
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(uid);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquip> answer) {
                          ChangeInventoryState(m_eInventoryState);
                          m_ScrollView->UpdateCells();
                          // The card was drawn while the item was still worn, so it is opened
                          // again for the uid in the answer.
                          OnClickItem(answer->ToInvenUID);
                      }));
}

void CUIInventory::OnClickExpandInventory() {
    using enum INVENTORY_TAB_TYPE;
    // The two equipment tabs have separate slots, so the tab decides which kind grows; on other
    // tabs nothing happens.
    if (m_eInventoryTabType == EQUIPMENT) Run(OpenExpandPopup(SLOT_TYPE::ST_INVENTORY_EQUIP));
    if (m_eInventoryTabType == SPECIAL_EQUIP) Run(OpenExpandPopup(SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL));
}

Routine CUIInventory::OpenExpandPopup(SLOT_TYPE type) {
    // The list is filled again only when the popup reports true; the free cells, the counter and
    // the expand button then take the new slot count.
    if (co_await CUIManager::Instance().GetUI<CUIInventoryExpandPopup>()->Open(type))
        SetInventory(m_eInventoryTabType, false);
}

void CUIInventory::OnClickEquipManage() { CUIManager::Instance().GetUI<CUIEquipTotalList>()->Open(); }

void CUIInventory::OnClickFilterGem() {
    CUIManager::Instance().GetUI<CUIFilterGemPopup>()->Open(CFilterResult::UI_FILTER_POPUP_TYPE::GEM, m_GemFilterResult,
                                                            Guard([this](Shared<CFilterResult> result) {
                                                                // A null result keeps the filter as it was, but the
                                                                // list is still filled again and starts from its
                                                                // first gem, since 0 is never listed.
                                                                if (result) m_GemFilterResult = result;
                                                                UpdateFilterMarks();
                                                                SetInventory(m_eInventoryTabType, true);
                                                                SelectDefaultItem(0);
                                                            }));
}

void CUIInventory::OnClickFilter() {
    // The gems have a filter of their own.
    if (m_eInventoryTabType == INVENTORY_TAB_TYPE::GEM) return OnClickFilterGem();
    // The popup type follows the sub type on show: the special tab takes it from its own filter,
    // the equipment tab from the chosen part.
    const ITEM_SUB_TYPE subType = m_eInventoryTabType == INVENTORY_TAB_TYPE::SPECIAL_EQUIP
                                      ? InventoryLists::SpecialSubType(m_eSpecialEquipSubType)
                                      : m_eItemSubType;
    CUIManager::Instance().GetUI<CUIFilterEquipmentPopup>()->Open(
        CUtilUI::GetItemSubTypeToPopupType(subType), m_EquipFilterResult,
        Guard([this](Shared<CFilterResult> result) { EquipFilterComplete(std::move(result)); }));
}

void CUIInventory::EquipFilterComplete(Shared<CFilterResult> result) {
    if (result) m_EquipFilterResult = result;
    UpdateFilterMarks();
    CPlayer::ItemInventory().RemoveItemIsNew();
    // Comes after the "new" marks have been removed, because the dots are worked out from the
    // inventory.
    UpdateRedDots();
    SetInventory(m_eInventoryTabType, true);
    // Unlike the gem filter, this keeps the selected item if the new filter still lists it, and
    // takes the first entry otherwise.
    SelectDefaultItem(m_nSelectedItemUID);
}

void CUIInventory::OnClickAutoSelect() {
    using Type = CFilterResult::UI_FILTER_POPUP_TYPE;
    const bool selling = m_eInventoryState == INVENTORY_STATE::SELL;
    // A new filter for each use, so the last automatic choice does not carry over, and
    // m_EquipFilterResult, which decides what the grid lists, is not touched.
    const auto filter = MakeShared<CFilterResult>(selling ? Type::AUTO_SELECT_SELL : Type::AUTO_SELECT);
    CUIManager::Instance().GetUI<CUIFilterAutoSelectPopup>()->Open(
        selling ? Type::AUTO_SELECT_SELL : Type::AUTO_SELECT, filter, Guard([this](Shared<CFilterResult> result) {
            if (!result) return;
            std::set<int64_t> uids;
            std::vector<int64_t> ordered;
            for (const CInventoryItem& entry : CFilterResult::GetFilterAutoSelectItem(result, m_Entries)) {
                // The set drops duplicates and the vector keeps the filter's order: uids 7, 3, 7
                // give the set 3, 7 for the grid, where order does not matter, and the list 7, 3
                // for the panel.
                if (entry.ItemUID > 0 && uids.insert(entry.ItemUID).second) ordered.push_back(entry.ItemUID);
            }
            // Replaces what was ticked by hand. The grid and the panel are given the same uids, so
            // their two copies of the choice agree.
            m_ScrollView->AddSelectedItem(uids);
            m_ItemClear->SelectItems(ordered);
        }));
}
