/*
 * Shows the two special slots of one hero, opens the card of a pressed piece and asks the server
 * to take pieces off or put them on. SetData is the common refresh: Open and the answers to the
 * equip requests run it, and it rewrites the two selected UIDs that the click handlers read later,
 * 0 meaning an empty slot. A single piece comes off through CWebREQ_ItemEquip, while the two bulk
 * buttons build a pair of parallel lists and share SendEquipAll. The callbacks given to Open tell
 * the owner when to show or hide its menu and when the equipment was read again.
 */
#include "ui/equipment/character_special_equipment.h"

#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/equipment/special_enchant.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/item_growth/item_growth.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <string>

namespace {

// The constant exists for its initializer: the page is registered while the statics are set up,
// with no call from the class itself.
const bool s_SpecialEquipmentPage = CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::SPECIALEQUIPMENT,
                                                                 "CUICharacterSpecialEquipment");

bool IsSpecialSubType(ITEM_SUB_TYPE subType) {
    return subType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE || subType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

/// Every slot from the weapon to the talisman, in the order of the equip-all lists.
constexpr int FirstSlot = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
// The loops include this value and cast each integer in between, so the enum values of the slots
// must stay contiguous; a slot type outside the two bounds would be missing from both lists.
constexpr int LastSlot = int(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS);

// A null item becomes 0, the value that stands for "no piece" in the lists and requests.
int64_t UIDOf(const Shared<CItem>& item) { return item ? item->UID : 0; }

// Keeps length and order, since an entry's position is what tells its slot: {12, 0} becomes {"12",
// "0"}.
std::vector<std::string> SpecialAsTexts(const std::vector<int64_t>& uids) {
    std::vector<std::string> texts;
    for (const int64_t uid : uids) texts.push_back(std::to_string(uid));
    return texts;
}

}  // namespace

void CUICharacterSpecialEquipment::Initialize() {
    // The exchange runs first, so the flag is set by the first call even when the page has no
    // card, and the actions are bound at most once.
    if (std::exchange(m_bInit, true) || !m_SelectItemToolTip) return;
    m_SelectItemToolTip->SetEnchantAction(Guard([this](int64_t uid) { OnEnchantEquipItem(uid); }));
    // The slot type is read when the button is pressed, not when the action is bound, so it is the
    // one OnClickSlot stored last.
    m_SelectItemToolTip->SetChangeAction(Guard([this](int64_t uid) { OnChangeEquipItem(uid, m_SelectItemSubType); }));
    m_SelectItemToolTip->SetReleaseAction(Guard([this](int64_t uid) { OnReleaseEquipItem(uid); }));
    m_SelectItemToolTip->SetGemEquipAction(Guard([this](int64_t uid) { OnEquipGem(uid); }));
}

void CUICharacterSpecialEquipment::Open(int64_t characterUID, std::function<void(bool)> onVisibleMenu,
                                        std::function<void()> onEquipChange) {
    m_nCharacterUID = characterUID;
    Initialize();
    GetNode()->SetActive(true);
    CExtension::SetActive(m_ButtonList, true);
    m_OnVisibleMenuCallBack = std::move(onVisibleMenu);
    // Calls a local copy, so the function being run stays alive even if the callback leads to the
    // member being replaced.
    if (const auto visible = m_OnVisibleMenuCallBack) visible(true);
    // Has to be stored before SetData, which ends in UpdateRedDot and already calls it once during
    // opening.
    m_OnEquipChange = std::move(onEquipChange);
    m_SelectedOOPartsUID = 0;
    SetData(characterUID);
    if (m_SelectItemToolTip) m_SelectItemToolTip->Close();
}

void CUICharacterSpecialEquipment::SetData(int64_t characterUID) {
    m_nCharacterUID = characterUID;
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    struct SpecialSlot {
        ITEM_SUB_TYPE SubType;
        // A reference to the page's own field, so that the loop below can write the UID back
        // although it sees each slot as const.
        int64_t& SelectedUID;
        Handle<CUIItemThumbnailSlot> Thumbnail;
        Handle<Node> Effect;
        Handle<Node> Info;
        Handle<Text> Empty;
        Handle<CUIItemSpecialOptionText> Option;
    };
    for (const SpecialSlot& slot :
         {SpecialSlot{ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE, m_SelectedExclusivePartsUID, m_ExclusiveItemThumbnail,
                      m_ExclusiveSlotEffect, m_ExclusiveInfoRoot, m_ExclusiveEmptyText, m_ExclusiveOptionText},
          SpecialSlot{ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS, m_SelectedOOPartsUID, m_OOPartsItemThumbnail,
                      m_OOPartsSlotEffect, m_OOPartsInfoRoot, m_OOPartsEmptyText, m_OOPartsOptionText}}) {
        const Shared<CItem> item = CPlayer::ItemInventory().GetEquipItem(characterUID, slot.SubType);
        // Cleared before the empty check, so that a slot whose piece is gone does not keep the old
        // UID and open a card for it.
        slot.SelectedUID = 0;
        CExtension::SetActive(slot.Empty, !item);
        CExtension::SetActive(slot.Info, bool(item));
        CExtension::SetActive(slot.Thumbnail, bool(item));
        CExtension::SetActive(slot.Effect, bool(item));
        CExtension::SetActive(slot.Option, bool(item));
        if (!item) continue;
        slot.SelectedUID = item->UID;
        slot.Thumbnail->SetData(item, character);
        // A piece without unique options leaves the line as it stood.
        if (!item->m_UniqueOptionList.empty()) slot.Option->SetSpecialOption(item->m_UniqueOptionList.front());
    }
    UpdateRedDot();
}

// Checks the dots for CPlayer::SelectedCharacterUID, not for the UID given to SetData, then tells
// the owner, even when the page has no dots of its own.
void CUICharacterSpecialEquipment::UpdateRedDot() {
    for (const Handle<CUIRedDot>& dot : m_ManualRedDots) {
        if (!dot) continue;
        dot->SetManualCheck(CPlayer::SelectedCharacterUID);
        dot->UpdateManual();
    }
    if (const auto changed = m_OnEquipChange) changed();
}

void CUICharacterSpecialEquipment::Close() { GetNode()->SetActive(false); }

// Shows the owner's menu again, which OnClickSlot hid for the card. False means there was no open
// card and the step was not used up; OnChangeEquipItem and OnReleaseEquipItem ignore the result
// and use this just to close the card.
bool CUICharacterSpecialEquipment::OnTopSubMenuBackStep() {
    if (!m_SelectItemToolTip || !m_SelectItemToolTip->GetNode()->IsActive()) return false;
    m_SelectItemToolTip->Close();
    if (const auto visible = m_OnVisibleMenuCallBack) visible(true);
    return true;
}

void CUICharacterSpecialEquipment::Release() {
    if (m_ExclusiveItemThumbnail) m_ExclusiveItemThumbnail->Release();
    if (m_OOPartsItemThumbnail) m_OOPartsItemThumbnail->Release();
}

void CUICharacterSpecialEquipment::SetHideButton(bool hide) { CExtension::SetActive(m_ButtonList, !hide); }

void CUICharacterSpecialEquipment::OnClickExclusive() {
    OnClickSlot(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE, m_SelectedExclusivePartsUID);
}

void CUICharacterSpecialEquipment::OnClickOOParts() {
    OnClickSlot(ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS, m_SelectedOOPartsUID);
}

// Handles both slots. The type is stored before anything else because the card's change action
// depends on it. An empty slot (UID 0) has no card to show and goes straight to the change window.
void CUICharacterSpecialEquipment::OnClickSlot(ITEM_SUB_TYPE subType, int64_t itemUID) {
    m_SelectItemSubType = subType;
    if (itemUID < 1) return OnChangeEquipItem(0, subType);
    if (const auto visible = m_OnVisibleMenuCallBack) visible(false);
    if (m_SelectItemToolTip) m_SelectItemToolTip->Open(itemUID, false, false);
}

// The card is closed first, which also brings the menu back, so the page is in its plain state
// behind the change window.
void CUICharacterSpecialEquipment::OnChangeEquipItem(int64_t itemUID, ITEM_SUB_TYPE subType) {
    OnTopSubMenuBackStep();
    CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(itemUID, CPlayer::SelectedCharacterUID, subType);
}

// Unlike the change action, this leaves the card open.
void CUICharacterSpecialEquipment::OnEnchantEquipItem(int64_t itemUID) {
    CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(itemUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
}

void CUICharacterSpecialEquipment::OnEquipGem(int64_t itemUID) {
    CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(itemUID);
}

// Sends "0" as the piece to put on and the worn piece as the one to go back: for UID 57 the pair
// is "0" and "57". The slots are read again from the answer's hero before the card closes.
void CUICharacterSpecialEquipment::OnReleaseEquipItem(int64_t itemUID) {
    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(CPlayer::SelectedCharacterUID);
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(itemUID);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquip> answer) {
                          SetData(answer->CharUID);
                          OnTopSubMenuBackStep();
                      }));
}

void CUICharacterSpecialEquipment::OnClickItemRelease() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
    if (!character) return;
    const auto worn = character->GetEquipItems();
    // With neither special slot filled there is nothing to take off, so no request goes out.
    if (std::ranges::none_of(worn,
                             [](const Shared<CItem>& item) { return item && IsSpecialSubType(item->ItemSubType()); }))
        return;
    // The normal pieces are put on again as they are; only the two special ones come off.
    std::vector<int64_t> equip;
    std::vector<int64_t> release;
    // At each position at most one list holds a UID. A weapon 11 and an exclusive piece 21 give 11
    // and 0 in equip, 0 and 21 in release, at their own positions.
    for (int type = FirstSlot; type <= LastSlot; ++type) {
        const int64_t uid = UIDOf(character->GetEquipItem(ITEM_SUB_TYPE(type)));
        const bool special = IsSpecialSubType(ITEM_SUB_TYPE(type));
        equip.push_back(special ? 0 : uid);
        release.push_back(special ? uid : 0);
    }
    SendEquipAll(equip, release);
}

std::pair<std::vector<int64_t>, std::vector<int64_t>> CUICharacterSpecialEquipment::AutoEquipLists(
    const CCharacterData& character) {
    const CItemInventory& items = CPlayer::ItemInventory();
    // The search for the best piece takes a shared pointer, so the hero is looked up again by UID;
    // if that finds nothing, both special slots get candidate 0.
    const Shared<CCharacterData> owner = CPlayer::CharacterInventory().GetCharacter(character.UID);
    std::vector<int64_t> equip;
    std::vector<int64_t> release;
    for (int type = FirstSlot; type <= LastSlot; ++type) {
        const ITEM_SUB_TYPE subType = ITEM_SUB_TYPE(type);
        const int64_t worn = UIDOf(character.GetEquipItem(subType));
        if (!IsSpecialSubType(subType)) {
            equip.push_back(worn);
            release.push_back(0);
            continue;
        }
        const int64_t candidate = owner ? UIDOf(items.GetAutoSpesialEquipItem(owner, subType)) : 0;
        equip.push_back(candidate);
        // The worn piece is released only when another one takes its place. Worn 21 with candidate
        // 34 gives 34 and 21; candidate 21 gives 21 and 0; no candidate gives 0 and 0.
        release.push_back(candidate != 0 && candidate != worn ? worn : 0);
    }
    return {equip, release};
}

void CUICharacterSpecialEquipment::OnClickAutoEquipItem() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID);
    if (!character) return;
    const auto [equip, release] = AutoEquipLists(*character);
    if (std::ranges::all_of(equip, [](int64_t uid) { return uid == 0; })) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_AUTOEQUIP_NOITEMS"), 1);
        return;
    }
    SendEquipAll(equip, release);
}

// Both lists must have one entry a slot in the same order, as the two callers build them. The page
// is redrawn from the answer, not from the lists sent.
void CUICharacterSpecialEquipment::SendEquipAll(const std::vector<int64_t>& equip,
                                                const std::vector<int64_t>& release) {
    CWebREQ_ItemEquipAll request;
    request.CharUID = std::to_string(CPlayer::SelectedCharacterUID);
    request.ToEquipList = SpecialAsTexts(equip);
    request.ToInvenList = SpecialAsTexts(release);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquipAll> answer) { SetData(answer->CharUID); }));
}

void CUICharacterSpecialEquipment::OnEquipManage() {
    // The lookup goes by the hero's UID, but the management window is given the hero's ID. An
    // unknown hero opens nothing.
    if (const auto character = CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID))
        CUIManager::MoveWindow(MENU_STATE::CHARACTER_EQUIP_MANAGE, character->ID(), false);
}
