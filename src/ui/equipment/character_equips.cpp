#include "ui/equipment/character_equips.h"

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
#include "ui/framework/ui_manager.h"
#include "ui/item_growth/item_growth.h"
#include "ui/thumbnails/item_slot.h"

namespace {

const bool s_EquipmentPage =
    CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::EQUIPMENT, "CUICharacterEquips");

constexpr int EquipSlotCount = 8;

ITEM_SUB_TYPE SubTypeOfEquipSlot(int slot) { return ITEM_SUB_TYPE(slot + int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }

bool IsSpecialSlot(int slot) { return slot >= CUICharacterEquips::NORMAL_EQUIPMENT_COUNT; }

void ShowNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

std::vector<std::string> AsTexts(const std::vector<int64_t>& uids) {
    std::vector<std::string> texts;
    for (const int64_t uid : uids) texts.push_back(std::to_string(uid));
    return texts;
}

/// The per-slot rule: the candidate in place of what is worn, or nothing when there is no candidate.
void AddCandidate(EquipChange& change, const Shared<CItem>& candidate, const Shared<CItem>& worn) {
    change.Equip.push_back(candidate ? candidate->UID : 0);
    change.Release.push_back(candidate && worn && worn->UID != candidate->UID ? worn->UID : 0);
}

}  // namespace

bool EquipChange::PutsOnNothing() const {
    return std::ranges::all_of(Equip, [](int64_t uid) { return uid == 0; });
}

bool EquipChange::ChangesNothing(const std::vector<int64_t>& worn) const { return Equip == worn; }

EquipChange CharacterEquipRules::AutoEquip(const Shared<CCharacterData>& character) {
    const CItemInventory& items = CPlayer::ItemInventory();
    ArmorSlots armour{};
    for (const int set : character->Templet->RecommandSetOptionIDList)
        items.GetRecommandSetOption(character, set, armour);

    EquipChange change;
    for (int slot = 0; slot < EquipSlotCount; ++slot) {
        const ITEM_SUB_TYPE subType = SubTypeOfEquipSlot(slot);
        const auto worn = character->GetEquipItem(subType);
        const bool isArmour = subType >= ITEM_SUB_TYPE::ITS_EQUIP_HELMET && subType <= ITEM_SUB_TYPE::ITS_EQUIP_SHOES;
        if (isArmour && armour[size_t(slot - 2)]) {
            AddCandidate(change, armour[size_t(slot - 2)], worn);
            continue;
        }
        AddCandidate(change,
                     IsSpecialSlot(slot) ? items.GetAutoSpesialEquipItem(character, subType)
                                         : items.GetAutoEquipItem(character, subType),
                     worn);
    }
    return change;
}

EquipChange CharacterEquipRules::ReleaseAll(const Shared<CCharacterData>& character) {
    EquipChange change;
    for (int slot = 0; slot < EquipSlotCount; ++slot) {
        const auto worn = character->GetEquipItem(SubTypeOfEquipSlot(slot));
        change.Equip.push_back(0);
        change.Release.push_back(worn ? worn->UID : 0);
    }
    return change;
}

Shared<CCharacterData> CUICharacterEquips::Character() const {
    return CPlayer::CharacterInventory().GetCharacter(m_nCharacterUID);
}

void CUICharacterEquips::OpenPage(int64_t characterUID) {
    m_nCharacterUID = characterUID;
    GetNode()->SetActive(true);
    if (SetVisibleMenu) SetVisibleMenu(true);
    SetData();
    CloseDetail();
}

void CUICharacterEquips::DrawSlot(int slot, const Shared<CItem>& item, const Shared<CCharacterData>& character) {
    if (slot < 0 || size_t(slot) >= m_Slots.size()) return;
    const Handle<CUIItemThumbnailSlot> view = m_Slots[size_t(slot)];
    view->Release();
    if (item) {
        view->SetData(item, character);
        view->SetEquip(false);
    }
    view->GetNode()->SetActive(bool(item));
    if (size_t(slot) < m_OptionEffectObjects.size()) ShowNode(m_OptionEffectObjects[size_t(slot)], false);
    if (size_t(slot) >= m_ItemNameTexts.size()) return;
    std::string name;
    if (item && IsSpecialSlot(slot)) {
        // Special pieces go by their option: that is what sets one apart from another of its kind.
        if (!item->m_UniqueOptionList.empty()) {
            const auto& option = item->m_UniqueOptionList.front();
            name = Format("{0} {1}", option->Name(), int(option->BuffLevel));
        }
    } else if (item) {
        name = item->Name();
    }
    CExtension::SetText(m_ItemNameTexts[size_t(slot)], name);
}

void CUICharacterEquips::SetData() {
    const auto character = Character();
    if (!character) return;
    int normal = 0;
    int special = 0;
    for (int slot = 0; slot < EquipSlotCount; ++slot) {
        const auto item = character->GetEquipItem(SubTypeOfEquipSlot(slot));
        DrawSlot(slot, item, character);
        if (item) (IsSpecialSlot(slot) ? special : normal) += 1;
        if (item && IsSpecialSlot(slot) && size_t(slot) < m_OptionEffectObjects.size())
            ShowNode(m_OptionEffectObjects[size_t(slot)], true);
    }
    CExtension::SetText(m_EquipmentCountText, GetML("SYS_EQUIP_INFO", normal, NORMAL_EQUIPMENT_COUNT));
    CExtension::SetText(m_SpecialEquipmentCountText,
                        GetML("SYS_EQUIP_EXCLUSIVE_INFO", special, SPECIAL_EQUIPMENT_COUNT));
    if (UpdateRedDot) UpdateRedDot();
    SetOptionLines(*character);
}

void CUICharacterEquips::SetOptionLines(const CCharacterData& character) {
    const auto line = [&](size_t index) { return index < m_OptionList.size() ? m_OptionList[index] : nullptr; };
    const auto light = [&](int slot) {
        if (size_t(slot) < m_OptionEffectObjects.size()) ShowNode(m_OptionEffectObjects[size_t(slot)], true);
    };
    const std::vector<std::pair<int, int>> sets = EquipmentEffects::CountedSets(character);

    bool uniqueShown = false;
    for (const int slot : {0, 1}) {
        const Handle<Text> label = line(size_t(2 + slot));
        const auto item = character.GetEquipItem(SubTypeOfEquipSlot(slot));
        const bool shown = item && !item->m_UniqueOptionList.empty();
        if (label) label->GetNode()->SetActive(shown);
        if (!shown) continue;
        uniqueShown = true;
        const auto& option = *item->m_UniqueOptionList.front();
        CExtension::SetText(label, Format("{0} {1}  {2}", option.Name(), int(option.BuffLevel),
                                          EquipmentEffects::UniqueDescription(option, true)));
        light(slot);
    }
    ShowNode(m_EmptyOptionObj, sets.empty() && !uniqueShown);

    // Two set lines at most: four armour pieces cannot make a third set.
    for (size_t entry = 0; entry < 2; ++entry) {
        const Handle<Text> label = line(entry);
        if (label) label->GetNode()->SetActive(entry < sets.size());
        if (entry >= sets.size()) continue;
        const auto [set, count] = sets[entry];
        const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(set);
        CExtension::SetText(label,
                            Format("{0} ({1})", option ? GetML(option->NameIDSymbol) : std::to_string(set), count));
        for (int slot = 2; slot < NORMAL_EQUIPMENT_COUNT; ++slot) {
            const auto piece = character.GetEquipItem(SubTypeOfEquipSlot(slot));
            if (piece && piece->SetOptionID() == set) light(slot);
        }
    }
}

void CUICharacterEquips::RefreshEquipItem(int64_t itemUID) {
    const auto item = CPlayer::ItemInventory().GetItem(itemUID);
    if (!item) return;
    const int slot = int(item->Templet->ItemSubType) - int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    if (slot < 0 || slot >= EquipSlotCount) return;
    DrawSlot(slot, item, Character());
}

void CUICharacterEquips::OnClickEquipSlot(int slot) {
    const auto character = Character();
    if (!character || slot < 0 || slot >= EquipSlotCount) return;
    for (const auto& mark : m_SelectMarks) ShowNode(mark, false);
    const auto item = character->GetEquipItem(SubTypeOfEquipSlot(slot));
    if (!item) {
        CloseDetail();
        MoveChangeEquipItem(SubTypeOfEquipSlot(slot), 0);
        return;
    }
    m_nSelectSlot = slot;
    if (size_t(slot) < m_SelectMarks.size()) ShowNode(m_SelectMarks[size_t(slot)], true);
    ShowDetail(*item);
    ShowNode(m_DetailObject, true);
    ShowNode(m_ButtonList, false);
    if (SetVisibleMenu) SetVisibleMenu(false);
}

void CUICharacterEquips::CloseDetail() {
    ShowNode(m_DetailObject, false);
    ShowNode(m_ButtonList, true);
    for (const auto& mark : m_SelectMarks) ShowNode(mark, false);
    m_nSelectSlot = -1;
}

bool CUICharacterEquips::OnPageBackStep() {
    if (!m_DetailObject || !m_DetailObject->IsActive()) return false;
    CloseDetail();
    if (SetVisibleMenu) SetVisibleMenu(true);
    return true;
}

void CUICharacterEquips::ReleasePage() {
    for (const auto& view : m_Slots) view->Release();
    m_nSelectSlot = -1;
}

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

void CUICharacterEquips::OnReleaseEquipItem() {
    const auto character = Character();
    if (!character || m_nSelectSlot < 0) return;
    const auto item = character->GetEquipItem(SubTypeOfEquipSlot(m_nSelectSlot));
    if (!item) return;
    CWebREQ_ItemEquip request;
    request.CharUID = std::to_string(character->UID);
    request.ToEquipUID = "0";
    request.ToInvenUID = std::to_string(item->UID);
    CNetwork::Request(request, Guard([this](Shared<CWebRES_ItemEquip> answer) {
                          m_nCharacterUID = answer->CharUID;
                          SetData();
                          OnPageBackStep();
                      }));
}

void CUICharacterEquips::MoveChangeEquipItem(ITEM_SUB_TYPE subType, int64_t itemUID) {
    if (const auto character = Character())
        CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(itemUID, character->UID, subType);
}

void CUICharacterEquips::OnChangeEquipItem() {
    const auto character = Character();
    if (!character || m_nSelectSlot < 0) return;
    const ITEM_SUB_TYPE subType = SubTypeOfEquipSlot(m_nSelectSlot);
    const auto item = character->GetEquipItem(subType);
    MoveChangeEquipItem(subType, item ? item->UID : 0);
}

void CUICharacterEquips::OnEquipManage() {
    if (const auto character = Character())
        CUIManager::MoveWindow(MENU_STATE::CHARACTER_EQUIP_MANAGE, character->ID(), false);
}

void CUICharacterEquips::OnEquipGem() {
    const auto character = Character();
    if (!character || m_nSelectSlot < 0) return;
    if (const auto item = character->GetEquipItem(SubTypeOfEquipSlot(m_nSelectSlot)))
        CUIManager::Instance().GetUI<CUISpecialEnchant>()->Open(item->UID);
}

void CUICharacterEquips::ShowDetail(const CItem& item) {
    CExtension::SetText(m_DetailNameText, item.Name());
    ShowNode(m_GemButton, item.GetIsSpecialItem());
    ShowNode(m_EnchantButton, !item.GetIsSpecialItem() && item.EnchantEnable());
    CExtension::SetText(m_LockText, GetML(item.IsLock ? "SYS_EQUIP_ITEM_UNLOCK" : "SYS_EQUIP_ITEM_LOCK"));
}

Shared<CItem> CUICharacterEquips::SelectedItem() const {
    const auto character = Character();
    if (!character || m_nSelectSlot < 0) return nullptr;
    return character->GetEquipItem(SubTypeOfEquipSlot(m_nSelectSlot));
}

void CUICharacterEquips::OnGrowthItem() {
    if (const auto item = SelectedItem())
        CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(item->UID, false,
                                                            CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
}

void CUICharacterEquips::OnClickEquipLock() {
    if (const auto item = SelectedItem()) Run(CoLock(item->UID, !item->IsLock));
}

Routine CUICharacterEquips::CoLock(int64_t itemUID, bool lock) {
    CWebREQ_ItemLock request;
    request.ItemUID = std::to_string(itemUID);
    request.IsLock = lock;
    if (!co_await CNetwork::Request(request)) co_return;
    CUIManager::Instance().SimpleMessage(GetML(lock ? "SYS_ITEMLOCK_LOCK" : "SYS_ITEMLOCK_UNLOCK"));
    // The player may have picked another slot meanwhile; only a slot still showing this item is redrawn.
    const auto item = CPlayer::ItemInventory().GetItem(itemUID);
    const auto selected = SelectedItem();
    if (!item || !selected || selected->UID != itemUID) co_return;
    RefreshEquipItem(itemUID);
    if (size_t(m_nSelectSlot) < m_SelectMarks.size()) ShowNode(m_SelectMarks[size_t(m_nSelectSlot)], true);
    ShowDetail(*item);
}

void CUICharacterEquips::OnClickAppliedEffect() {
    if (const auto character = Character())
        CUIManager::Instance().GetUI<CUICharacterEquipmentEffectPopup>()->Open(character);
}
