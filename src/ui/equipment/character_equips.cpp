/*
 * Shows what one hero wears in eight slots and turns presses on the page into server requests or
 * other windows. Open stores the hero's UID, wires the slots and card once, then SetData fills the
 * slots, the counters and the option lines; the later steps read the ItemUID that the slots were
 * given, so the slots come first. The rules build an EquipChange of two parallel lists in slot
 * order, and Send posts it. Nothing is redrawn on a request until its answer arrives. The hero is
 * looked up again by UID at each use, and the selected slot decides what the detail actions work
 * on.
 */
#include "ui/equipment/character_equips.h"

#include <utility>

#include "base/strings.h"
#include "data/characters/character_records.h"
#include "data/items/item_growth_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/character/equipment_effect_popup.h"
#include "ui/character/equipment_effects.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/equipment/special_enchant.h"
#include "ui/framework/red_dot.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/item_growth/item_growth.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// Initializing this constant runs the registration during static initialization, before any page
// is opened. The page is named by text, so the compiler will not notice if the class is renamed
// and this is not.
const bool s_EquipmentPage =
    CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT, "CUICharacterEquips");

// Equals NORMAL_EQUIPMENT_COUNT plus SPECIAL_EQUIPMENT_COUNT, 6 + 2, and the size of the array
// that Slots returns; the four have to change together.
constexpr int EquipSlotCount = 8;

// Relies on the equipment sub types being consecutive from the weapon on. Slot 0 gives the weapon
// itself and slot 5 the value five above it; SlotOf does the reverse.
ITEM_SUB_TYPE SubTypeOfEquipSlot(int slot) { return ITEM_SUB_TYPE(slot + int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }

// Slots 0 to 5 are normal, 6 and 7 special.
bool IsSpecialSlot(int slot) { return slot >= CUICharacterEquips::NORMAL_EQUIPMENT_COUNT; }

// Several nodes are optional in the templates, so an empty handle is skipped here instead of at
// each call.
void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Keeps the order and the length, so the position still names the slot; an empty entry is sent as
// "0".
std::vector<std::string> AsTexts(const std::vector<int64_t>& uids) {
    std::vector<std::string> texts;
    for (const int64_t uid : uids) texts.push_back(std::to_string(uid));
    return texts;
}

/// The per-slot rule: the candidate in place of what is worn, or nothing when there is no candidate.
void AddCandidate(EquipChange& change, const Shared<CItem>& candidate, const Shared<CItem>& worn) {
    // Both lists grow by one entry in every case, which keeps index and slot the same. With 7
    // worn, candidate 9 gives Equip 9 and Release 7, candidate 7 gives Equip 7 and Release 0, and
    // no candidate gives 0 in both.
    change.Equip.push_back(candidate ? candidate->UID : 0);
    change.Release.push_back(candidate && worn && worn->UID != candidate->UID ? worn->UID : 0);
}

}  // namespace

bool EquipChange::PutsOnNothing() const {
    // Also true for an empty list. A change from ReleaseAll gives true as well, since its Equip
    // entries are all 0.
    return std::ranges::all_of(Equip, [](int64_t uid) { return uid == 0; });
}

// Compares position by position and in length, so a match needs `worn` in slot order with 0 for an
// empty slot.
bool EquipChange::ChangesNothing(const std::vector<int64_t>& worn) const { return Equip == worn; }

void CharacterEquipRules::CreateAutoEquipItem(EquipChange& change, const Shared<CCharacterData>& character,
                                              ITEM_SUB_TYPE subType) {
    const CItemInventory& items = CPlayer::ItemInventory();
    // Exclusive and everything after it in the enum count as special and are searched by a
    // different inventory method.
    const bool special = subType >= ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE;
    AddCandidate(
        change,
        special ? items.GetAutoSpesialEquipItem(character, subType) : items.GetAutoEquipItem(character, subType),
        character->GetEquipItem(subType));
}

// Recommended sets are gathered for the whole armour first, because a set spans several slots and
// cannot be judged one slot at a time. The slots are then walked in order, each adding one entry
// to the change.
EquipChange CharacterEquipRules::AutoEquip(const Shared<CCharacterData>& character) {
    ArmorSlots armour{};
    // All recommended sets work on the same four places, in the order of the hero's record.
    for (const int set : character->Templet->RecommandSetOptionIDList)
        CPlayer::ItemInventory().GetRecommandSetOption(character, set, armour);

    EquipChange change;
    for (int slot = 0; slot < EquipSlotCount; ++slot) {
        const ITEM_SUB_TYPE subType = SubTypeOfEquipSlot(slot);
        const bool isArmour = subType >= ITEM_SUB_TYPE::ITS_EQUIP_HELMET && subType <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES;
        // Helmet to shoes are slots 2 to 5 and use places 0 to 3, so the gloves in slot 4 read
        // place 2. A place that no set filled falls through to the per-slot rule below.
        if (isArmour && armour[size_t(slot - 2)]) {
            AddCandidate(change, armour[size_t(slot - 2)], character->GetEquipItem(subType));
            continue;
        }
        CreateAutoEquipItem(change, character, subType);
    }
    return change;
}

// Adds an entry for an empty slot too, 0 in both lists, so that the later slots keep their
// positions.
EquipChange CharacterEquipRules::ReleaseAll(const Shared<CCharacterData>& character) {
    EquipChange change;
    for (int slot = 0; slot < EquipSlotCount; ++slot) {
        const auto worn = character->GetEquipItem(SubTypeOfEquipSlot(slot));
        change.Equip.push_back(0);
        change.Release.push_back(worn ? worn->UID : 0);
    }
    return change;
}

// One slot

void CUICharacterEquipmentSlot::Initialize(ITEM_SUB_TYPE slotType,
                                           std::function<void(CUICharacterEquipmentSlot&)> click) {
    // Stands before the check below so that each opening of the page clears the mark, while the
    // kind and the callback stay as first given.
    SetSelect(false);
    if (std::exchange(m_bInit, true)) return;
    SlotType = slotType;
    m_ClickCallBack = std::move(click);
}

// SlotType has to be set already, since it decides how the name is made. A special piece without a
// unique option gets an empty name.
void CUICharacterEquipmentSlot::SetData(const Shared<CItem>& item, const Shared<CCharacterData>& character) {
    if (m_ItemNameText) {
        std::string name;
        if (item && SlotType >= ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) {
            // Special pieces go by their option: that is what sets one apart from another of its kind.
            if (!item->m_UniqueOptionList.empty()) {
                const auto& option = item->m_UniqueOptionList.front();
                name = Format("{0} {1}", option->Name(), int(option->BuffLevel));
            }
        } else if (item) {
            name = item->Name();
        }
        CExtension::SetText(m_ItemNameText, name);
    }
    // Each redraw starts with the glow off; whoever wants it lit has to call SetEffect after
    // SetData, as the page does.
    SetEffect(false);
    // Set before the thumbnail check, because the page's option lines and selection go by this UID
    // even when there is no thumbnail.
    ItemUID = item ? item->UID : 0;
    if (!m_Thumbnail) return;
    // The previous piece is given back before another is shown, and also when the slot becomes
    // empty.
    m_Thumbnail->Release();
    if (item) {
        m_Thumbnail->SetData(item, character);
        m_Thumbnail->SetEquip(false);
    }
    m_Thumbnail->GetNode()->SetActive(bool(item));
}

void CUICharacterEquipmentSlot::SetSelect(bool selected) const { ShowNode(m_SelectMark, selected); }

void CUICharacterEquipmentSlot::SetEffect(bool shown) const { ShowNode(m_OptionEffectObject, shown); }

void CUICharacterEquipmentSlot::OnClick() {
    if (m_ClickCallBack) m_ClickCallBack(*this);
}

// Keeps SlotType, the callback and m_bInit, so a released slot can be filled again without new
// wiring.
void CUICharacterEquipmentSlot::Release() {
    if (m_Thumbnail) m_Thumbnail->Release();
    ItemUID = 0;
    SetSelect(false);
}

// The page

std::array<CUICharacterEquipmentSlot*, 8> CUICharacterEquips::Slots() {
    return {&m_Weapon, &m_Accessory, &m_Helmet, &m_Armor, &m_Gloves, &m_Shoes, &m_Exclusive, &m_OOParts};
}

// Null for a sub type outside the eight, below the weapon or past the ooparts, so callers have to
// check the result.
CUICharacterEquipmentSlot* CUICharacterEquips::SlotOf(ITEM_SUB_TYPE subType) {
    const int slot = int(subType) - int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    return slot >= 0 && slot < EquipSlotCount ? Slots()[size_t(slot)] : nullptr;
}

// Looked up on each call and not kept, so the page follows the inventory; callers do nothing when
// the hero is not found.
Shared<CCharacterData> CUICharacterEquips::Character() const {
    return CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID);
}

void CUICharacterEquips::Initialize() {
    // The page's buttons are wired by its template; the slots learn their kind and their press once.
    const auto slots = Slots();
    // The flag is set by the first call whether or not there is a card. The slots below are
    // initialized on each call, which clears their marks, and they ignore the rest after the first
    // time.
    if (!std::exchange(m_bInit, true) && m_SelectItemToolTip) {
        // The card's own actions lead where the page's buttons under it do.
        m_SelectItemToolTip->SetEnchantAction(Guard([this](int64_t) { OnGrowthItem(); }));
        m_SelectItemToolTip->SetReleaseAction(Guard([this](int64_t) { OnReleaseEquipItem(); }));
        // The card passes the item's UID here, but the kind comes from the selected slot; without
        // a selection the press does nothing.
        m_SelectItemToolTip->SetChangeAction(Guard([this](int64_t uid) {
            if (m_SelectEquipSlot) MoveChangeEquipItem(m_SelectEquipSlot->SlotType, uid);
        }));
        m_SelectItemToolTip->SetGemEquipAction(Guard([this](int64_t) { OnEquipGem(); }));
        m_SelectItemToolTip->OnEquipLockAction = Guard([this](int64_t uid) { OnClickEquipLock(uid); });
    }
    for (int slot = 0; slot < EquipSlotCount; ++slot)
        slots[size_t(slot)]->Initialize(SubTypeOfEquipSlot(slot),
                                        [this](CUICharacterEquipmentSlot& pressed) { SelectSlot(pressed); });
}

void CUICharacterEquips::Open(int64_t characterUID, std::function<void(bool)> onVisibleMenu,
                              std::function<void()> onEquipChange) {
    // Comes first because SetData finds the hero through it. The callbacks are taken by value
    // since OpenPage passes the page's own members: they are copied into the parameters and then
    // moved back. m_OnEquipChange likewise has to be in place before SetData runs it.
    m_nCharacterUID = characterUID;
    m_OnEquipChange = std::move(onEquipChange);
    GetNode()->SetActive(true);
    m_OnVisibleMenuCallBack = std::move(onVisibleMenu);
    if (m_OnVisibleMenuCallBack) m_OnVisibleMenuCallBack(true);
    Initialize();
    SetData();
    CloseDetail();
    // Back from enchanting a piece picked in the change list: that list opens again on the same piece, once.
    if (CPlayer::SelectItemUID != 0 && CPlayer::SelectItemSubType != ITEM_SUB_TYPE::ITS_NONE) {
        // SetData has just lit the glows, so they are put out again before the change list opens.
        HideEffects();
        // Reading and clearing in one step is what makes this happen once: the next Open finds 0
        // here and stays on the page.
        const int64_t itemUID = std::exchange(CPlayer::SelectItemUID, 0);
        MoveChangeEquipItem(std::exchange(CPlayer::SelectItemSubType, ITEM_SUB_TYPE::ITS_NONE), itemUID);
    }
}

void CUICharacterEquips::HideEffects() {
    for (CUICharacterEquipmentSlot* slot : Slots()) slot->SetEffect(false);
    for (const Handle<CUIItemSpecialOptionText>& line : m_OptionList)
        if (line) line->HideEffect();
}

// The order matters: filling a slot turns its glow off, the special slots are lit right after, and
// SetOptionLines goes last because it reads the slots' ItemUID and lights the normal ones.
void CUICharacterEquips::SetData() {
    const auto character = Character();
    if (!character) return;
    for (CUICharacterEquipmentSlot* slot : Slots()) {
        // The normal slots show what the inventory says the hero wears, so a piece that a window previews on the
        // hero is seen here too; the special ones are the hero's own.
        const bool special = slot->SlotType >= ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE;
        const auto item = special ? character->GetEquipItem(slot->SlotType)
                                  : CPlayer::ItemInventory().GetEquipItem(character->UID, slot->SlotType);
        slot->SetData(item, character);
        if (item && slot->SlotType >= ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE) slot->SetEffect(true);
    }
    RefreshEquipmentSummary(*character);
    if (m_OnEquipChange) m_OnEquipChange();
    SetOptionLines(*character);
}

void CUICharacterEquips::RefreshEquipmentSummary(const CCharacterData& character) {
    int normal = 0;
    int special = 0;
    // The conditional picks which counter to raise. With a weapon, a helmet and an exclusive piece
    // worn, normal ends at 2 and special at 1, shown against 6 and 2.
    for (int slot = 0; slot < EquipSlotCount; ++slot)
        if (character.GetEquipItem(SubTypeOfEquipSlot(slot))) (IsSpecialSlot(slot) ? special : normal) += 1;
    CExtension::SetText(m_EquipmentCountText, GetML("SYS_EQUIP_INFO", normal, NORMAL_EQUIPMENT_COUNT));
    CExtension::SetText(m_SpecialEquipmentCountText,
                        GetML("SYS_EQUIP_EXCLUSIVE_INFO", special, SPECIAL_EQUIPMENT_COUNT));
    for (const Handle<CUIRedDot>& dot : m_SpecialEquipmentRedDots) {
        if (!dot) continue;
        // The dot is told which hero to check before it is updated.
        dot->SetManualCheck(character.UID);
        dot->UpdateManual();
    }
}

void CUICharacterEquips::SetOptionLines(const CCharacterData& character) {
    const auto line = [&](size_t index) {
        return index < m_OptionList.size() ? m_OptionList[index] : Handle<CUIItemSpecialOptionText>();
    };
    // The armour pieces that the slots show, each counted into its set in the order of the slots.
    std::vector<std::pair<int, int>> sets;
    for (int slot = 2; slot < NORMAL_EQUIPMENT_COUNT; ++slot)
        if (const auto piece = CPlayer::ItemInventory().GetItem(Slots()[size_t(slot)]->ItemUID))
            EquipmentEffects::UpdateEquipSetCount(character, *piece, sets);

    bool uniqueShown = false;
    for (const int slot : {0, 1}) {
        const Handle<CUIItemSpecialOptionText> label = line(size_t(2 + slot));
        const auto item = CPlayer::ItemInventory().GetItem(Slots()[size_t(slot)]->ItemUID);
        const bool shown = item && !item->m_UniqueOptionList.empty();
        if (label) label->GetNode()->SetActive(shown);
        if (!shown) continue;
        uniqueShown = true;
        if (label) label->SetSpecialOption(item->m_UniqueOptionList.front());
        Slots()[size_t(slot)]->SetEffect(true);
    }
    // The placeholder appears when there is neither a set entry nor a unique option to show.
    ShowNode(m_EmptyOptionObj, sets.empty() && !uniqueShown);

    // Two set lines at most: four armour pieces cannot make a third set.
    for (size_t entry = 0; entry < 2; ++entry) {
        const Handle<CUIItemSpecialOptionText> label = line(entry);
        if (label) label->GetNode()->SetActive(entry < sets.size());
        if (entry >= sets.size()) continue;
        const int set = sets[entry].first;
        if (label) label->SetSetOption(set);
        // Lights every armour slot whose piece carries this set, so pieces of two sets can glow at
        // the same time.
        for (int slot = 2; slot < NORMAL_EQUIPMENT_COUNT; ++slot) {
            const auto piece = CPlayer::ItemInventory().GetItem(Slots()[size_t(slot)]->ItemUID);
            if (piece && piece->SetOptionID() == set) Slots()[size_t(slot)]->SetEffect(true);
        }
    }
}

void CUICharacterEquips::RefreshEquipItem(int64_t itemUID) {
    const auto item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item) return;
    if (CUICharacterEquipmentSlot* slot = SlotOf(item->Templet->ItemSubType)) slot->SetData(item, Character());
}

void CUICharacterEquips::OnClickEquipSlot(int slot) {
    if (slot >= 0 && slot < EquipSlotCount) Slots()[size_t(slot)]->OnClick();
}

// Moves the mark from the old slot to the pressed one, then swaps the page's button list and the
// window's menu for the details. OnTopSubMenuBackStep undoes this.
void CUICharacterEquips::SelectSlot(CUICharacterEquipmentSlot& slot) {
    const auto character = Character();
    if (!character) return;
    if (m_SelectEquipSlot) m_SelectEquipSlot->SetSelect(false);
    const auto item = slot.IsEnableItem() ? CPlayer::ItemInventory().GetItem(slot.ItemUID) : nullptr;
    // An empty slot, or one whose item is no longer in the inventory, has no details to show; it
    // leads straight to the change window for its kind, with 0 for no item.
    if (!item) return MoveChangeEquipItem(slot.SlotType, 0);
    m_SelectEquipSlot = &slot;
    slot.SetSelect(true);
    ShowDetail(*item);
    // The card keeps its lock; its other buttons give way to the page's actions below it.
    if (m_SelectItemToolTip) {
        m_SelectItemToolTip->Open(item->UID, false, true);
        m_SelectItemToolTip->ChangeInteractable(false, false);
    }
    ShowNode(m_DetailObject, true);
    ShowNode(m_ButtonList, false);
    if (m_OnVisibleMenuCallBack) m_OnVisibleMenuCallBack(false);
}

// Does not touch the window's menu: Open has already shown it, and OnTopSubMenuBackStep shows it
// afterwards.
void CUICharacterEquips::CloseDetail() {
    // Whether the card is open is read from the detail node, so this has to run before the next
    // line hides that node.
    if (m_SelectItemToolTip && m_DetailObject && m_DetailObject->IsActive()) m_SelectItemToolTip->Close();
    ShowNode(m_DetailObject, false);
    ShowNode(m_ButtonList, true);
    if (m_SelectEquipSlot) m_SelectEquipSlot->SetSelect(false);
    m_SelectEquipSlot = nullptr;
}

// Returns false when no details are open, which tells the caller that the page had nothing to
// close.
bool CUICharacterEquips::OnTopSubMenuBackStep() {
    if (!m_DetailObject || !m_DetailObject->IsActive()) return false;
    CloseDetail();
    if (m_OnVisibleMenuCallBack) m_OnVisibleMenuCallBack(true);
    return true;
}

void CUICharacterEquips::SetHideButton(bool hide) { ShowNode(m_ButtonList, !hide); }

// The selection is a pointer to one of the page's own slots; it is dropped here because those
// slots no longer hold a piece. The wiring stays for the next Open.
void CUICharacterEquips::Release() {
    if (m_SelectItemToolTip) m_SelectItemToolTip->Close();
    for (CUICharacterEquipmentSlot* slot : Slots()) slot->Release();
    m_SelectEquipSlot = nullptr;
}

// Expects both lists to have one entry per slot. The hero's UID is taken from the answer before
// SetData, which looks the hero up by it.
void CUICharacterEquips::Send(const EquipChange& change) {
    const auto character = Character();
    if (!character) return;
    CWebREQ_ItemEquipAll request;
    request.CharUID = std::to_string(character->UID);
    request.ToEquipList = AsTexts(change.Equip);
    request.ToInvenList = AsTexts(change.Release);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquipAll> answer) {
                          m_nCharacterUID = answer->CharUID;
                          SetData();
                      }));
}

void CUICharacterEquips::OnClickAutoEquipItem() {
    const auto character = Character();
    if (!character) return;
    const EquipChange change = CharacterEquipRules::AutoEquip(character);
    // Asked first, so that finding no item at all gives a message, whereas already wearing the
    // best pieces ends silently below.
    if (change.PutsOnNothing()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_AUTOEQUIP_NOITEMS"), 1);
        return;
    }
    if (change.ChangesNothing(character->GetEquipUIDs())) return;
    Send(change);
}

void CUICharacterEquips::OnClickItemRelease() {
    const auto character = Character();
    if (!character || character->GetEquipItems().empty()) return;
    Send(CharacterEquipRules::ReleaseAll(character));
}

// Takes off the selected slot's piece alone, with "0" for nothing put on. When the answer comes,
// the page is redrawn first, then the details close and the menu returns.
void CUICharacterEquips::OnReleaseEquipItem() {
    const auto character = Character();
    if (!character || !m_SelectEquipSlot) return;
    const auto item = character->GetEquipItem(m_SelectEquipSlot->SlotType);
    if (!item) return;
    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(character->UID);
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(item->UID);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquip> answer) {
                          m_nCharacterUID = answer->CharUID;
                          SetData();
                          OnTopSubMenuBackStep();
                      }));
}

// Reached from an empty slot, from the card, from the change button and from Open; an itemUID of 0
// means that no piece is preselected.
void CUICharacterEquips::MoveChangeEquipItem(ITEM_SUB_TYPE subType, int64_t itemUID) {
    if (const auto character = Character())
        CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(itemUID, character->UID, subType);
}

// Passes what the hero wears now, looked up afresh, or 0 if the slot has become empty since it was
// selected.
void CUICharacterEquips::OnChangeEquipItem() {
    const auto character = Character();
    if (!character || !m_SelectEquipSlot) return;
    const ITEM_SUB_TYPE subType = m_SelectEquipSlot->SlotType;
    const auto item = character->GetEquipItem(subType);
    MoveChangeEquipItem(subType, item ? item->UID : 0);
}

void CUICharacterEquips::OnEquipManage() {
    if (const auto character = Character())
        CUIManager::MoveWindow(MENU_STATE::CHARACTER_EQUIP_MANAGE, character->ID(), false);
}

void CUICharacterEquips::OnEquipGem() {
    if (const auto item = SelectedItem()) CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(item->UID);
}

// At most one of the two buttons shows: the gem button for a special piece, the enchant button for
// another piece that can be enchanted, neither for the rest.
void CUICharacterEquips::ShowDetail(const CItem& item) {
    CExtension::SetText(m_DetailNameText, item.Name());
    ShowNode(m_GemButton, item.GetIsSpecialItem());
    ShowNode(m_EnchantButton, !item.GetIsSpecialItem() && item.EnchantEnable());
}

// Asks the hero and not the slot's ItemUID, so a piece taken off since the last redraw gives null
// and the gem and growth actions do nothing.
Shared<CItem> CUICharacterEquips::SelectedItem() const {
    const auto character = Character();
    if (!character || !m_SelectEquipSlot) return nullptr;
    return character->GetEquipItem(m_SelectEquipSlot->SlotType);
}

void CUICharacterEquips::OnGrowthItem() {
    if (const auto item = SelectedItem())
        CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(item->UID, false,
                                                            CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
}

void CUICharacterEquips::OnClickEquipLock(int64_t itemUID) {
    // The card has locked or unlocked it; the slot shows the new state and stays picked.
    const auto item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item || !m_SelectEquipSlot) return;
    m_SelectEquipSlot->SetData(item, Character());
    m_SelectEquipSlot->SetSelect(true);
}

void CUICharacterEquips::OnClickAppliedEffect() {
    if (const auto character = Character())
        CUIManager::Instance().GetUI<CUICharacterEquipmentEffectPopup>()->Open(character);
}
