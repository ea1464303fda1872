/*
 * Frames the growth panels for one piece of equipment and decides which of them is on screen. Open
 * stores the item and tab, OnOpen hands the tab to OnClickTab, and that checks admission, opens
 * the fitting panel, closes the others and redraws the toggles. The item is looked up by
 * m_nItemUID at each of these steps, so the UID is the state that counts. The panels hold a handle
 * back to this window and call SetItem or OnClickTab when they move to another piece.
 */
#include "ui/item_growth/item_growth.h"

#include "data/items/item_growth_tables.h"
#include "engine/ui/image.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_break_limit.h"
#include "ui/item_growth/item_enchant.h"
#include "ui/item_growth/item_option_change.h"
#include "ui/item_growth/item_singularity_active.h"
#include "ui/item_growth/item_singularity_enchant.h"
#include "ui/item_growth/item_smelting.h"

namespace {

using Tab = CUIItemGrowth::ITEM_GROWTH_TABTYPE;

bool IsBreakable(const CItem& item) { return item.IsOrdinaryEquipment(); }

/// Reforging is priced by the piece's stars and grade: a piece that no row prices cannot be reforged.
bool IsReforgeable(const CItem& item) {
    return bool(ItemGrowthTables::Instance().GetItemSmeltingTemplet(item.BasicStar(), item.ItemGrade()));
}

// The unlock check demands a flag to write to; its value is of no use here and is dropped.
bool Unlocked(CONTENT_LOCK_TYPE lock) {
    bool changed = false;
    return CUIContentManager::IsUnLock(lock, changed);
}

/// False after telling the player why the tab stays closed.
bool Admit(const CItem& item, Tab tab) {
    // Whether the item suits the tab is asked before whether the content is unlocked, so a piece
    // that could never use the tab gets that reason and not the unlock hint. The enchant tab falls
    // to the default and is always admitted.
    switch (tab) {
        case Tab::SMELTING:
            if (!IsReforgeable(item)) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_SMELTING_NOT_FOR_ITEM"), 2);
                return false;
            }
            if (Unlocked(CONTENT_LOCK_TYPE::ITEM_SMELTING)) return true;
            CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ITEM_SMELTING);
            return false;
        case Tab::BREAK:
            if (!IsBreakable(item)) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_BREAKLIMIT_TOOLTIP_02"), 2);
                return false;
            }
            if (Unlocked(CONTENT_LOCK_TYPE::ITEM_BREAK_LIMIT)) return true;
            CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ITEM_BREAK_LIMIT);
            return false;
        case Tab::OPTION_CHANGE:
            if (item.GetIsEnableOptionChange()) return true;
            CUIManager::Instance().SimpleMessage(GetML("SYS_OPTIONCHANGE_TOOLTIP_01"), 2);
            return false;
        default: return true;
    }
}

void LogMissing(int64_t uid) { CDebug::LogError(Format("Not found item, ItemUID : {0}", uid)); }

}  // namespace

// The silent twin of Admit, used for drawing the toggles. Both have to apply the same conditions:
// otherwise a tab could look open and refuse the tap, or look locked and open.
bool CUIItemGrowth::IsTabUsable(const CItem& item, ITEM_GROWTH_TABTYPE tab) {
    switch (tab) {
        case Tab::SMELTING: return IsReforgeable(item) && Unlocked(CONTENT_LOCK_TYPE::ITEM_SMELTING);
        case Tab::BREAK: return IsBreakable(item) && Unlocked(CONTENT_LOCK_TYPE::ITEM_BREAK_LIMIT);
        case Tab::OPTION_CHANGE: return item.GetIsEnableOptionChange();
        default: return true;
    }
}

TextHash CUIItemGrowth::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_ITEMGROWTH_TITLE"); }

void CUIItemGrowth::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE};
}

void CUIItemGrowth::OnAwake() {
    CUIWindow::OnAwake();
    // Each panel gets its way back to the window here, before it is opened. The enchant panel, for
    // one, uses it to lock the windows and to change items.
    const Handle<CUIItemGrowth> self(this);
    m_ItemEnchant->m_Growth = self;
    m_ItemSmelting->m_Growth = self;
    m_ItemBreak->m_Growth = self;
    m_ItemOptionChange->m_Growth = self;
    m_ItemSingularityEnchant->m_Growth = self;
    m_ItemSingularityActive->m_Growth = self;
}

// Looks the item up afresh instead of using m_CurrentItem, so a piece that has left the bag is
// noticed.
Shared<CItem> CUIItemGrowth::FindItem() const { return CPlayer::ItemInventory().GetItem(m_nItemUID); }

void CUIItemGrowth::Open(int64_t itemUID, bool fromEquipChange, ITEM_GROWTH_TABTYPE tab) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item) return;
    if (!fromEquipChange) CPlayer::SelectItemUID = 0;
    // The UID, item and tab are stored before OpenUI because OnOpen reads them.
    m_nItemUID = itemUID;
    m_CurrentItem = item;
    m_eCurrentTabType = tab;
    OpenUI();
}

void CUIItemGrowth::OnOpen() {
    CUIWindow::OnOpen();
    if (!m_CurrentItem) return LogMissing(m_nItemUID);
    RefreshTabState();
    OnClickTab(int(m_eCurrentTabType));
}

void CUIItemGrowth::OnClose() {
    // True also resets the equipment filter, which tab changes leave in place.
    m_ItemEnchant->Close(true);
    m_ItemSmelting->Close();
    m_ItemBreak->Close();
    m_ItemOptionChange->Close();
    m_ItemSingularityEnchant->Close();
    m_ItemSingularityActive->Close();
    CUIWindow::OnClose();
}

void CUIItemGrowth::Release() { m_ItemSingularityEnchant->Release(); }

// Only moves the frame and its toggles; no panel is opened. The enchant panel calls this from its
// own SetItem, so opening a panel here would lead back into that call. An item that is not owned
// changes nothing.
void CUIItemGrowth::SetItem(int64_t itemUID) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item) return;
    m_nItemUID = itemUID;
    m_CurrentItem = item;
    RefreshTabState();
}

void CUIItemGrowth::SetItem(int64_t itemUID, ITEM_GROWTH_TABTYPE tab) {
    // Stored first, so that the redraw inside SetItem already marks the new tab.
    m_eCurrentTabType = tab;
    SetItem(itemUID);
}

// Closes all three panels that share this tab, then opens exactly one. Closing the enchant panel
// first also clears its old selection when the player moves to another piece, while false keeps
// the filter.
void CUIItemGrowth::OpenEnchantTab(const CItem& item) {
    m_ItemEnchant->Close(false);
    m_ItemSingularityEnchant->Close();
    m_ItemSingularityActive->Close();
    // The singularity panels take over the enchant tab once the item has outgrown the ordinary enchant.
    if (item.SingularityStep != 0) {
        m_ItemSingularityEnchant->Open(item.UID);
    } else if (item.IsSingularityActivate()) {
        m_ItemSingularityActive->Open(item.UID);
    } else {
        m_ItemEnchant->Open(item.UID);
    }
    m_ItemSmelting->Close();
    m_ItemBreak->Close();
    m_ItemOptionChange->Close();
}

void CUIItemGrowth::OnClickTab(int tab) {
    const Shared<CItem> item = FindItem();
    if (!item) return LogMissing(m_nItemUID);

    const Tab chosen = Tab(tab);
    // A refused tap leaves the open panel and m_eCurrentTabType alone; the redraw puts the toggles
    // back to the tab that is really shown.
    if (!Admit(*item, chosen)) return RefreshTabState();
    switch (chosen) {
        case Tab::ENCHANT: OpenEnchantTab(*item); break;
        case Tab::SMELTING:
            m_ItemSmelting->Open(item->UID);
            m_ItemEnchant->Close(false);
            m_ItemBreak->Close();
            m_ItemOptionChange->Close();
            break;
        case Tab::BREAK:
            m_ItemBreak->Open(item->UID);
            m_ItemEnchant->Close(false);
            m_ItemSmelting->Close();
            m_ItemOptionChange->Close();
            break;
        case Tab::OPTION_CHANGE:
            m_ItemBreak->Close();
            m_ItemEnchant->Close(false);
            m_ItemSmelting->Close();
            m_ItemOptionChange->Open(item->UID);
            break;
        default: break;
    }
    // The enchant tab is left out because OpenEnchantTab may just have opened one of these two.
    if (chosen == Tab::SMELTING || chosen == Tab::BREAK || chosen == Tab::OPTION_CHANGE) {
        m_ItemSingularityEnchant->Close();
        m_ItemSingularityActive->Close();
    }
    // The tab is recorded only after admission, and the redraw then marks it.
    m_eCurrentTabType = chosen;
    RefreshTabState();
}

// Redraws each toggle from the item, its usability and the current tab. It has to run after any
// change to the item or the tab, since the toggles keep no rule of their own.
void CUIItemGrowth::RefreshTabState() {
    const Shared<CItem> item = FindItem();
    if (!item || !m_TabToggleGroup) return;
    m_TabToggleGroup->SetActiveToggles(true);
    for (const Handle<CUIToggle>& toggle : m_TabToggleGroup->Toggles()) {
        // The toggle's own index is both the tab's enum value and its place in the two image
        // lists.
        const int index = toggle->m_nIndex;
        const bool usable = IsTabUsable(*item, Tab(index));
        if (index == int(Tab::SMELTING))
            toggle->GetNode()->SetActive(item->ItemSubType() != ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS);
        // Lists that are too short or have gaps are tolerated: with three icons, index 3 simply
        // draws none. The icon and the lock are opposites, so a tab with both images shows one of
        // them.
        if (index >= 0 && index < std::ssize(m_IconImages) && m_IconImages[index])
            m_IconImages[index]->GetNode()->SetActive(usable);
        if (index >= 0 && index < std::ssize(m_LockImages) && m_LockImages[index])
            m_LockImages[index]->GetNode()->SetActive(!usable);
        // A locked tab still hears the tap, so that the player is told why.
        toggle->m_UseDisableClick = !usable;
        toggle->SetInteractable(usable);
        toggle->SetToggleOn(index == int(m_eCurrentTabType));
    }
}
