/*
 * Lets a hero swap the piece in one slot, with the worn piece and a candidate on two cards beside
 * a filtered list. Open stores the hero, piece and slot before OpenUI, and OnOpen rebuilds the
 * window from those fields; tab clicks and server answers change them where needed and run OnOpen
 * again. A pick in the list comes back through SelectCallBack, is judged by EquipItemChangeRules
 * and sets the buttons. Equipping judges the candidate once more before the request is sent, and
 * OnClose clears the stored UIDs.
 */
#include "ui/equipment/equip_item_change.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "data/characters/voice_enums.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/trust/trust.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_info.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/filter_options.h"
#include "ui/equipment/special_enchant.h"
#include "ui/filters/equipment_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lists/item_scroll_view_legacy.h"

namespace {

// A range test on the enum order: everything from weapon to talisman counts as a slot, the bounds
// included.
bool IsSlotType(ITEM_SUB_TYPE type) {
    return type >= ITEM_SUB_TYPE::ITS_EQUIP_WEAPON && type <= ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

bool IsSpecialSlot(ITEM_SUB_TYPE type) {
    return type == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || type == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

/// The hero whose lobby entry plays when the change window closes over its information.
constexpr int EntryOnCloseCharacterID = 2000095;

}  // namespace

// --- Rules

CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION EquipItemChangeRules::Condition(
    const CItem& item, const Shared<CCharacterData>& character) {
    using enum CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION;
    // The checks run in a fixed order and the first that fails names the reason: a piece of the
    // wrong class that also needs a higher level gives NOT_EQUIP_CLASS.
    if (item.ItemType() != ITEM_TYPE::IT_EQUIP || !IsSlotType(item.ItemSubType())) return NOT_EQUIP_ITEM;
    if (!character) return NOT_EQUIP_HERO;
    if (!CCharacterData::IsEnableCharacterLimit(character, item.CharacterLimit())) return NOT_EQUIP_HERO;
    // CCT_NONE means that the piece is open to every class.
    if (item.ClassLimit() != CHARACTER_CLASS_TYPE::CCT_NONE && item.ClassLimit() != character->Class())
        return NOT_EQUIP_CLASS;
    if (item.LevelLimit() > character->Level()) return NOT_EQUIP_LEVEL;
    if (item.TrustLevelLimit() > 0) {
        const Shared<CTrustData> trust = character->GetTrust();
        // A hero without trust data counts as trust level 0, so a piece that asks for level 3 is
        // refused with NOT_EQUIP_TRUST.
        if (item.TrustLevelLimit() > (trust ? trust->Level() : 0)) return NOT_EQUIP_TRUST;
    }
    // Reached only when every requirement is met. The test against 0 keeps an unworn piece from
    // counting as worn; a piece worn by another hero gives SUCCESS.
    if (item.CharacterUID != 0 && item.CharacterUID == character->UID) return EQUIPED;
    return SUCCESS;
}

// Works out the buttons from the condition, the worn piece and the candidate's wearer. An empty
// slot and a free, fitting candidate give an active "equip" and no unequip button.
EquipItemChangeRules::Buttons EquipItemChangeRules::ButtonsFor(
    CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition, int64_t currentItemUID, int64_t candidateWearerUID) {
    Buttons buttons;
    buttons.EquipKey = currentItemUID < 1 ? "SYS_EQUIPMENT_EQUIP" : "SYS_ITEM_TOOLTIP_CHANGE";
    const bool worn = candidateWearerUID > 0;
    buttons.UnequipShown = worn;
    if (condition == CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION::SUCCESS) {
        buttons.EquipShown = true;
        buttons.EquipInteractable = true;
    } else {
        // A candidate that cannot be put on shows a greyed equip button if nobody wears it; if
        // someone does, only the unequip button remains.
        buttons.EquipShown = !worn;
        buttons.EquipInteractable = false;
    }
    return buttons;
}

// --- The candidate list

CUIEquipItemList::CUIEquipItemList()
    : m_FilterResult(MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL)) {}

// Runs on each SetData but acts once. The list takes its first sort order from the filter, so this
// has to come before the list is filled.
void CUIEquipItemList::Initialize() {
    if (m_bInitialized) return;
    m_EquipItemScrollView->RegisterSelectItemEvent(Guard([this](int64_t uid) {
        if (SelectCallBack) SelectCallBack(uid);
    }));
    m_EquipItemScrollView->IsSortDescending = m_FilterResult->SortOrder.second;
    using Order = CUIEnums::FILTER_SORT_ORDER;
    using Sort = CUIItemScrollView_Legacy::UI_ITEM_SORT;
    switch (m_FilterResult->SortOrder.first) {
        case Order::LEVEL: m_EquipItemScrollView->InitSortType(Sort::ENHANCE); break;
        case Order::GRADE: m_EquipItemScrollView->InitSortType(Sort::GRADE); break;
        case Order::GET: m_EquipItemScrollView->InitSortType(Sort::TIME); break;
        // Any sort order without a case of its own falls back to the star order.
        default: m_EquipItemScrollView->InitSortType(Sort::STAR); break;
    }
    m_bInitialized = true;
}

void CUIEquipItemList::UpdateFilter(ITEM_SUB_TYPE subType) {
    m_FilterResult->ClearSetOptionFilter(subType);
    RefreshFilter();
}

// Used when the slot is empty: the list is built from the slot type and the hero, as there is no
// piece to start from.
void CUIEquipItemList::SetData(ITEM_SUB_TYPE subType, int64_t characterUID, bool lockCheck) {
    GetNode()->SetActive(true);
    Initialize();
    m_eCurrentSubType = subType;
    UpdateFilter(subType);
    m_EquipItemScrollView->IsLockCheck = lockCheck;
    m_EquipItemScrollView->SetDataEquipment(subType, m_FilterResult, 0, characterUID);
    // Read after the fill, since SortedUIDList tells whether any piece passed the filter.
    if (m_EmptyObject) m_EmptyObject->SetActive(m_EquipItemScrollView->SortedUIDList.empty());
}

// Used when a piece is worn, whose own type picks the slot. A UID without an item returns before
// anything is shown or changed.
void CUIEquipItemList::SetData(int64_t selectedItemUID) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(selectedItemUID);
    if (!item) return;
    GetNode()->SetActive(true);
    Initialize();
    m_eCurrentSubType = item->ItemSubType();
    UpdateFilter(m_eCurrentSubType);
    m_EquipItemScrollView->SetDataEquipment(*item, m_FilterResult);
    if (m_EmptyObject) m_EmptyObject->SetActive(m_EquipItemScrollView->SortedUIDList.empty());
}

void CUIEquipItemList::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterEquipmentPopup>()->Open(
        CUtilUI::GetItemSubTypeToPopupType(m_eCurrentSubType), m_FilterResult,
        Guard([this](Shared<CFilterResult> result) {
            // A null result keeps the filter in use. A new one replaces the shared object, so
            // later calls must go through the member and not hold on to the old pointer.
            if (result) m_FilterResult = result;
            RefreshFilter();
            m_EquipItemScrollView->IsSortDescending = m_FilterResult->SortOrder.second;
            m_EquipItemScrollView->SetSortType(m_FilterResult, 0);
            // Checked again because the new filter may have emptied the list or filled it.
            if (m_EmptyObject) m_EmptyObject->SetActive(m_EquipItemScrollView->SortedUIDList.empty());
        }));
}

// The callback runs before the scroll view is released. The filter itself is kept; only its marker
// is hidden, and RefreshFilter shows it again when needed.
void CUIEquipItemList::Close() {
    GetNode()->SetActive(false);
    if (CloseCallBack) CloseCallBack();
    m_EquipItemScrollView->Release();
    m_FilterOnObject->SetActive(false);
}

void CUIEquipItemList::ClearFilter() { m_FilterResult->Clear(); }

void CUIEquipItemList::RefreshFilter() { m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew()); }

void CUIEquipItemList::OnRefresh() { m_EquipItemScrollView->UpdateScrollUI(); }

// --- The window

void CUIEquipItemChange::OnInitialized() {
    // Open calls this each time; the flag keeps the handlers from being bound twice.
    if (m_bInit) return;
    m_bInit = true;
    m_EquipItemList->SelectCallBack = Guard([this](int64_t uid) { OnEquipSelectCallBack(uid); });
    // Both groups share one handler that casts the index to ITEM_SUB_TYPE, so each toggle's index
    // must be the value of its slot type.
    m_EquipTypeToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabClick(index); }));
    m_SpecialEquipTypeToggleGroup->InitToggleGroup(Guard([this](int index) { OnTabClick(index); }));
    m_ToggleTabs = m_EquipTypeToggleGroup->Toggles();
    m_SpecialToggleTabs = m_SpecialEquipTypeToggleGroup->Toggles();
}

// Looks the hero up on each call instead of keeping a pointer, so callers have to allow for null.
Shared<CCharacterData> CUIEquipItemChange::Character() const {
    return CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID);
}

void CUIEquipItemChange::Open(int64_t currentItemUID, int64_t characterUID, ITEM_SUB_TYPE subType) {
    OnInitialized();
    const bool special = IsSpecialSlot(subType);
    // Normal and special slots have separate tab rows, and just one of them is shown.
    m_Tab2Obj->SetActive(special);
    m_Tab1Obj->SetActive(!special);
    m_nCurrItemUID = currentItemUID;
    m_nCharacterUID = characterUID;
    m_eSubType = subType;
    // A trip to the growth of the worn piece and back keeps the list's filter.
    const Handle<CUIWindow> focus = CUIManager::Instance().m_CurrentFocusWindow;
    if (!focus || !focus.As<CUIItemGrowth>()) m_EquipItemList->ClearFilter();
    m_EquipItemList->RefreshFilter();
    OpenUI();
}

void CUIEquipItemChange::OnOpen() {
    const Shared<CItem> current = m_nCurrItemUID > 0 ? CPlayer::ItemInventory().GetItem(m_nCurrItemUID) : nullptr;
    // A UID whose item is not found is treated as an empty slot, which also sets the button text
    // and the UID sent by a later equip request.
    if (!current) m_nCurrItemUID = 0;
    // The worn piece's buttons show greyed; only its growth (and, for special equipment, its gems) act from here.
    m_CurrentItemToolTip->Open(m_nCurrItemUID, false, m_nCurrItemUID != 0);
    m_CurrentItemToolTip->ChangeInteractable(false, true);
    m_CurrentItemToolTip->m_EnchantAction = Guard([this](int64_t uid) { OnGrowthItem(uid); });
    m_CurrentItemToolTip->m_GemEquipAction = Guard([this](int64_t uid) { OnClickGemEquip(uid); });
    m_CurrentItemToolTip->ToggleEnchantButton(true);

    // A candidate taken off its wearer is gone from the list; the greyed equip button must not act on it unseen.
    m_nChangeItemUID = 0;
    m_nChangeItemCharacterUID = 0;
    m_ChangeItemToolTip->Open(int64_t(0), false, false);
    m_ChangeItemToolTip->ChangeInteractable(false, false);

    // The toggles of both rows are set, so none stays lit from an earlier slot.
    const int shown = int(m_eSubType);
    for (const auto& toggle : m_ToggleTabs) toggle->SetToggleOn(toggle->m_nIndex == shown);
    for (const auto& toggle : m_SpecialToggleTabs) toggle->SetToggleOn(toggle->m_nIndex == shown);

    if (current)
        m_EquipItemList->SetData(m_nCurrItemUID);
    else
        m_EquipItemList->SetData(m_eSubType, m_nCharacterUID, false);

    m_EquipButton->m_UseDisableClick = true;
    // No candidate is picked at this point; OnEquipSelectCallBack sets both buttons again through
    // SetEquipCondition.
    m_EquipButton->SetInteractable(false);
    m_UnEquipButton->GetNode()->SetActive(false);
    if (current && current->GetIsSpecialItem()) m_CurrentItemToolTip->ToggleGemEquipButton(true);
}

void CUIEquipItemChange::OnTabClick(int subType) {
    const auto type = ITEM_SUB_TYPE(subType);
    // An index outside the slots changes neither the type nor the worn piece, but the window is
    // still rebuilt.
    if (IsSlotType(type)) {
        m_eSubType = type;
        const Shared<CItem> worn = CPlayer::ItemInventory().GetEquipItem(m_nCharacterUID, type);
        // Must be set before OnOpen, which takes the worn piece from this field; an empty slot
        // gives 0.
        m_nCurrItemUID = worn ? worn->UID : 0;
    }
    OnOpen();
}

// Remembers the pick for OnClickEquip, shows it against the worn piece, then sets the buttons by
// the condition and by whoever wears it. A UID without an item leaves the earlier pick in place.
void CUIEquipItemChange::OnEquipSelectCallBack(int64_t uid) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) return;
    m_nChangeItemUID = uid;
    m_ChangeItemToolTip->OnEquipLockAction = Guard([this](int64_t locked) { OnClickChangeItemEquipLock(locked); });
    m_ChangeItemToolTip->OpenChangeEquipment(m_nCurrItemUID, uid, true);
    // The candidate is acted on by this window's own buttons, not by its card's.
    m_ChangeItemToolTip->ChangeInteractable(false, false);
    const CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition =
        EquipItemChangeRules::Condition(*item, Character());
    m_nChangeItemCharacterUID = item->CharacterUID;
    SetEquipCondition(condition, m_nChangeItemCharacterUID);
}

void CUIEquipItemChange::SetEquipCondition(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition,
                                           int64_t wearerUID) {
    const auto buttons = EquipItemChangeRules::ButtonsFor(condition, m_nCurrItemUID, wearerUID);
    CExtension::SetText(m_EquipBtnText, GetML(buttons.EquipKey));
    m_EquipButton->GetNode()->SetActive(buttons.EquipShown);
    m_EquipButton->SetInteractable(buttons.EquipInteractable);
    m_UnEquipButton->GetNode()->SetActive(buttons.UnequipShown);
}

void CUIEquipItemChange::OnClickEquip() { OnClickChangeItem(m_nChangeItemUID, m_nCharacterUID); }

void CUIEquipItemChange::OnClickChangeItem(int64_t itemUID, int64_t characterUID) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!item || !character) return;
    // Judged again at the press, so that the request depends on the present state of hero and
    // piece and not on the buttons; a refusal shows its reason and sends nothing.
    const CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition =
        EquipItemChangeRules::Condition(*item, character);
    if (condition != CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION::SUCCESS) {
        CUIManager::Instance().SimpleMessage(CUtilUI::GetErrorEquipContditionText(condition), 2);
        return;
    }
    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(characterUID);
    request.ToEquipUID = std::to_string(itemUID);
    // Names the piece being replaced: worn 21 and candidate 34 send "21" here and "34" to put on.
    // An empty slot sends "0".
    request.ToInvenUID = std::to_string(m_nCurrItemUID);
    // The UID is captured by value because m_nChangeItemUID may have changed by the time the
    // answer comes.
    CNetwork::Request(request, Guard([this, itemUID](Shared<CWebRES_ItemEquip>) {
                          CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Equip_EquipOn");
                          const Shared<CItem> worn = CPlayer::ItemInventory().GetItem(itemUID);
                          const Shared<CCharacterData> hero = Character();
                          // Only an exclusive piece has a voice line, spoken by the window's hero.
                          if (worn && hero && worn->ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE)
                              if (const auto voices = CVoiceManager::Instance())
                                  voices->PlaySoundVoicePrevStop(hero->VoiceCharacterID(),
                                                                 VOICE_TYPE::VT_PRIVATE_EQUIP);
                          // Set first, so that OnOpen draws the new piece as the worn one; it also
                          // clears the candidate.
                          m_nCurrItemUID = itemUID;
                          OnOpen();
                          CUIManager::Instance().SimplePositiveMessage(GetML("SYS_EQUIP_CHANGEEQUIP"), {}, 2,
                                                                       SIMPLE_MESSAGE_POS::CENTER);
                      }));
}

void CUIEquipItemChange::OnClickUnEquipItem(int64_t itemUID) {
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item || item->CharacterUID == 0) return;
    CWebREQ_ItemEquip request;
    // The request is for the piece's wearer, who need not be the hero this window was opened for.
    // A piece that nobody wears was turned away above.
    request.CharUID = std::to_string(item->CharacterUID);
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(itemUID);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquip>) { OnOpen(); }));
}

void CUIEquipItemChange::OnGrowthItem(int64_t itemUID) {
    // The selected piece and slot are stored in CPlayer before the growth window opens.
    CPlayer::SelectItemUID = itemUID;
    CPlayer::SelectItemSubType = m_eSubType;
    CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(itemUID, true, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
}

void CUIEquipItemChange::OnClickGemEquip(int64_t itemUID) {
    CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(itemUID);
}

// A changed lock only needs the list rows redrawn, so the UID is not used.
void CUIEquipItemChange::OnClickChangeItemEquipLock(int64_t) { m_EquipItemList->OnRefresh(); }

void CUIEquipItemChange::OnClose() {
    m_CurrentItemToolTip->Close();
    m_ChangeItemToolTip->Close();
    m_nCharacterUID = 0;
    m_nCurrItemUID = 0;
    m_nChangeItemUID = 0;
    m_nChangeItemCharacterUID = 0;
    m_EquipItemList->Close();
    // What follows concerns the lobby figure behind the hero information window and is skipped
    // when that window is not open.
    if (!CUIManager::Instance().IsOpen<CUICharacterInfo>()) return;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    const auto view = lobby ? lobby->DetailViewCharacter() : nullptr;
    // Each link is tested before the next is followed, as the lobby, its figure or the figure's
    // data may be absent.
    if (view && view->IsCharacter() && view->Character()->CharacterData &&
        view->Character()->CharacterData->ID() == EntryOnCloseCharacterID)
        view->PlayAnimation(ANIMATION_TYPE::LOBBY_ENTRY);
}

bool CUIEquipItemChange::OnTopSubMenuBackStep() {
    CUIManager& ui = CUIManager::Instance();
    // Gives the screen beneath its top menu back, unhides it and refreshes it before this window
    // closes. With no such screen the window just closes, and the step counts as handled either
    // way.
    if (const Handle<CUIWindow> screen = ui.GetCurrentUsedTopMenuWindow()) {
        ui.OpenTopMenu(screen);
        screen->SetHideUI(false);
        screen->Refresh();
    }
    Close();
    return true;
}

TextHash CUIEquipItemChange::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_CHANGEEQUIP"); }

void CUIEquipItemChange::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_BG, TT_MAIL, TT_CHAT};
}
