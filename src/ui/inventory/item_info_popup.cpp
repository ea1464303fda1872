/*
 * Shows one item's card in a reusable popup and passes the card's buttons on to the host that
 * opened it. Init wires the card once, to handlers that look up the host's callbacks at the moment
 * of the press, so the same wiring serves every opening. Each opening goes through Prepare, which
 * drops the earlier callbacks and opens the window; only then are new callbacks stored and the
 * card filled. Calls that adjust the card or offer a button come after that. Closing takes down
 * the card and the shortcut window opened over it.
 */
#include "ui/inventory/item_info_popup.h"

#include "assets/sound_manager.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/layout_groups.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/display_item.h"
#include "ui/equipment/gem_main.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_shortcut.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/item_growth/item_merge.h"

void CUIItemInfoPopup::OnAwake() {
    PopupWindow::OnAwake();
    Init();
}

void CUIItemInfoPopup::Init() {
    // Both OnAwake and Prepare come here, in either order. The exchange sets the flag and returns
    // its old value, so the second caller leaves at once and the card is wired a single time.
    if (std::exchange(m_bInit, true)) return;
    m_CurrentItemToolTip->SetEnchantAction(Guard([this](int64_t uid) { OnClickGrowthItem(uid); }));
    m_CurrentItemToolTip->SetReleaseAction(Guard([this](int64_t uid) { OnClickReleaseItem(uid); }));
    m_CurrentItemToolTip->SetChangeAction(Guard([this](int64_t uid) { OnClickChangeItem(uid); }));
    // The card stays open over the merge window; its host hears of each merge.
    m_CurrentItemToolTip->OnMergeAction = Guard([this](int itemID) {
        const Handle<CUIItemMerge> merge = CUIManager::Instance().GetUI<CUIItemMerge>();
        if (!merge) return;
        // The callback is read when a merge happens, not when the window opens, so a host set by
        // OfferMerge in between is the one told. The local copy keeps the function alive if the
        // host replaces the member while it runs.
        merge->Open(itemID, Guard([this](int) {
                        if (const auto update = m_UpdateUIAction) update();
                    }));
    });
    // The host is told that a lock was pressed but not on which item, as the uid is dropped.
    // Prepare leaves this callback alone, so it carries over to later openings.
    m_CurrentItemToolTip->OnEquipLockAction = Guard([this](int64_t) {
        if (const auto action = m_OnLockEquipItem) action();
    });
    m_CurrentItemToolTip->OnGemManageAction = Guard([this] {
        Close();
        CUIManager::Instance().GetUI<CUIGemMain>()->Open();
    });
    // Where the thing is found opens over the card, which stays beneath it.
    m_CurrentItemToolTip->OnShortcutPopupAction = Guard([this](int itemID, REWARD_ITEM_TYPE type) {
        // Kept in a member so that OnClose can take this window down together with the card.
        m_ItemShortcutPopup = CUIManager::Instance().GetUI<CUIItemShortcutDetailPopup>();
        if (m_ItemShortcutPopup) m_ItemShortcutPopup->Open(itemID, type);
    });
}

// Callbacks have to be stored after this call, since it empties them. It also wires the card, in
// case the popup is opened before it has awoken.
void CUIItemInfoPopup::Prepare() {
    Init();
    // Nothing that a host gave for an earlier opening answers for this one.
    m_OnChangeEquipItem = nullptr;
    m_OnGrowthItem = nullptr;
    m_OnReleaseItem = nullptr;
    m_UpdateUIAction = nullptr;
    OpenUI(false);
}

void CUIItemInfoPopup::Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool showButtons,
                            bool showLock) {
    Prepare();
    m_CurrentItemToolTip->Open(item, wearer, showLock);
    // Comes after the card is filled, as an adjustment to what was just opened.
    if (!showButtons) m_CurrentItemToolTip->ChangeInteractable(false, false);
}

void CUIItemInfoPopup::Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer,
                            std::function<void(int64_t)> onRelease, std::function<void(int64_t)> onGrowth,
                            std::function<void(int64_t)> onChange, bool showLock) {
    Prepare();
    m_OnReleaseItem = std::move(onRelease);
    m_OnGrowthItem = std::move(onGrowth);
    m_OnChangeEquipItem = std::move(onChange);
    m_CurrentItemToolTip->Open(item, wearer, showLock);
}

void CUIItemInfoPopup::Open(const Shared<CUIDisplayItem>& item, std::function<void()> onUpdate, bool showLock) {
    Prepare();
    m_UpdateUIAction = std::move(onUpdate);
    // A display item that stands for a held piece shows its lock whatever the caller asked. For a
    // simple item, or none, showLock decides.
    const bool lock = item && !item->m_bSimpleEquipItem ? true : showLock;
    m_CurrentItemToolTip->Open(item, false, lock);
}

void CUIItemInfoPopup::OpenPublicPiece(int64_t count) {
    Prepare();
    m_CurrentItemToolTip->SetPublicPiece(count);
}

void CUIItemInfoPopup::OpenEventGame(const Shared<CUIDisplayItem>& item) {
    Prepare();
    m_CurrentItemToolTip->OpenEventGame(item);
}

void CUIItemInfoPopup::OpenTicket(const Shared<CUIDisplayItem>& item, std::function<void()> onUpdate) {
    Prepare();
    m_UpdateUIAction = std::move(onUpdate);
    m_CurrentItemToolTip->OpenTicket(item);
}

void CUIItemInfoPopup::OpenUserFrame(int frameID) {
    Prepare();
    m_CurrentItemToolTip->SetUserFrame(frameID);
}

void CUIItemInfoPopup::OpenCostume(int costumeID) {
    Prepare();
    m_CurrentItemToolTip->SetCostume(costumeID);
}

void CUIItemInfoPopup::OpenBuff(const Shared<CUIDisplayItem>& item) {
    Prepare();
    m_CurrentItemToolTip->SetBuff(item);
}

void CUIItemInfoPopup::OpenAdventureLicenseTitle(const Shared<CUIDisplayItem>& item) {
    Prepare();
    m_CurrentItemToolTip->OpenAdventureLicenseTitle(item);
}

void CUIItemInfoPopup::OpenInfiltrateItem(const Shared<CUIDisplayItem>& item, int productTempletID,
                                          bool showOwnedCount) {
    Prepare();
    m_CurrentItemToolTip->OpenInfiltrateItem(item, productTempletID, showOwnedCount);
}

void CUIItemInfoPopup::OpenTemplet(int templetID, bool visibleButton) {
    Prepare();
    m_CurrentItemToolTip->OpenTempletID(templetID, visibleButton);
}

// Resolves the slot to a held item if it can, opens the card through the display item overload,
// then adjusts the buttons. itemUID is both read and written, so the slot remembers a stack that
// was found here.
void CUIItemInfoPopup::OpenItemRecord(int templetID, int64_t count, int64_t& itemUID, bool isMergeMenu,
                                      int rewardGroupExpansionID) {
    const auto record = MakeShared<CUIDisplayItem>();
    // Named as an item, so that the card reads the record rather than showing a nameless reward.
    record->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    record->m_nTempletID = templetID;
    record->m_nCount = count;
    record->IsMergeMenu = isMergeMenu;
    record->m_RewardGroupExpansionID = rewardGroupExpansionID;

    const CItemInventory& inventory = CPlayer::ItemInventory();
    const Shared<CItem> byUID = itemUID != 0 ? inventory.GetItem(itemUID) : nullptr;
    // The uid is tried first, and the record's id only when the uid is zero or finds nothing.
    const Shared<CItem> owned = byUID ? byUID : inventory.GetItemFromTempleteID(templetID);
    // Equipment is left out: two pieces of one record are separate items, so a bare slot must not
    // be tied to whichever was found. With uid 0 and a held stack of uid 77, the slot becomes 77;
    // with a held sword it stays 0.
    if (itemUID == 0 && owned && owned->ItemType() != ITEM_TYPE::IT_EQUIP) itemUID = owned->UID;
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(templetID);
    // An id without a record counts as no equipment, and so takes the stack's path below.
    const bool equipment = templet && templet->ItemType == ITEM_TYPE::IT_EQUIP;
    // A stack shows what is held now, not what the slot was drawn with.
    if (!equipment) record->m_nCount = owned ? owned->Quantity : 0;
    record->m_nItemUID = itemUID;
    record->m_bSimpleEquipItem = itemUID == 0;
    Open(record);

    // Runs after Open, which fills the card. A held piece named by its uid keeps its buttons in
    // view but unusable; a held gem loses them; other stacks keep what Open gave them; bare
    // equipment loses both the buttons and the growth dot.
    if (owned && owned->ItemType() == ITEM_TYPE::IT_EQUIP && !record->m_bSimpleEquipItem) {
        ShowDisabledButtons();
    } else if (!equipment) {
        if (owned && owned->ItemType() == ITEM_TYPE::IT_GEM) m_CurrentItemToolTip->ChangeInteractable(false, false);
    } else {
        m_CurrentItemToolTip->ChangeInteractable(false, false);
        m_CurrentItemToolTip->ShowEnchantRedDot(false);
    }
}

void CUIItemInfoPopup::ShowDisabledButtons() {
    m_CurrentItemToolTip->ChangeInteractable(false, true);
    m_CurrentItemToolTip->ShowEnchantRedDot(false);
}

void CUIItemInfoPopup::HideButtons() { m_CurrentItemToolTip->ChangeInteractable(false, false); }

void CUIItemInfoPopup::OfferRelease(std::function<void(int64_t)> onRelease) {
    // Has to follow an opening, because Prepare would empty the callback again.
    m_OnReleaseItem = std::move(onRelease);
    m_CurrentItemToolTip->SetReleaseButton(true);
}

bool CUIItemInfoPopup::OffersHeldItemButtons(const CItem& item) {
    return item.ItemType() == ITEM_TYPE::IT_GEM &&
           CUIManager::Instance().IsSameCurrentTopMenuWindow("CUIGemEquipManage");
}

void CUIItemInfoPopup::SetActiveButtonRoot(bool active) { m_CurrentItemToolTip->SetActiveButtonRoot(active); }

void CUIItemInfoPopup::SetItemCount(int count) { m_CurrentItemToolTip->SetItemCount(count); }

void CUIItemInfoPopup::OfferMerge(std::function<void()> onMerged) {
    // Takes the place of the update callback given at opening, which is then no longer called.
    m_UpdateUIAction = std::move(onMerged);
    m_CurrentItemToolTip->SetMergeMenu(true);
}

void CUIItemInfoPopup::ShowCheckInventory() { m_CurrentItemToolTip->SetActiveCheckInventory(); }

// The action is a reference to one of the popup's own members, so it is copied before the popup
// closes. A host that opens the popup again from inside the call would make Prepare empty that
// member while it was still running. With no action the popup just closes.
void CUIItemInfoPopup::CloseThen(const std::function<void(int64_t)>& action, int64_t uid) {
    const auto then = action;
    Close();
    if (then) then(uid);
}

// The closing sound plays however the popup goes, by its button, the back key or its host.
void CUIItemInfoPopup::Close() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

void CUIItemInfoPopup::OnClose() {
    m_CurrentItemToolTip->Close();
    // The shortcut window may have been closed by the player already, so it is closed only while
    // still open. The handle is dropped either way, and the next opening starts without one.
    if (m_ItemShortcutPopup && m_ItemShortcutPopup->IsOpen) m_ItemShortcutPopup->Close();
    m_ItemShortcutPopup = nullptr;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIItemInfoPopup::Release() {
    // The popup is reused: whatever moved its first row, the next thing shown starts from the centre.
    if (const auto row = GetNode()->GetComponentInChildren<RowLayoutGroup>(true))
        row->SetChildAlignment(Alignment::MiddleCenter);
}
