/*
 * Builds the list of heroes with their equipment and draws one row for each. The window's Refresh
 * takes the heroes from Rows, shows m_EmptyObject when there are none and hands them to the scroll
 * view, whose cells take one hero each in UpdateContent. A cell keeps that hero in
 * m_CharacterData; its click handlers read the worn item from there again and open other windows.
 */
#include "ui/equipment/equip_total_list.h"

#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/equipment/equip_item_change.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/character_slots.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

/// The slot views run from weapon to relic.
ITEM_SUB_TYPE SlotType(int slot) { return ITEM_SUB_TYPE(slot + int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }

// An item with UID 0 counts as nothing worn, so callers need to test only for null.
Shared<CItem> WornIn(const CCharacterData& character, int slot) {
    const Shared<CItem> item = character.GetEquipItem(SlotType(slot));
    return item && item->UID != 0 ? item : nullptr;
}

}  // namespace

// Two passes fill the list: the inventory for heroes that wear something, then the teams for those
// still absent. Supporters are passed over only in the second pass, so one who wears equipment is
// in from the first.
std::vector<Shared<CCharacterData>> EquipTotalListRules::Rows() {
    std::vector<Shared<CCharacterData>> rows;
    // The match is by UID; a team member may already be in from the first pass or from an earlier
    // team.
    const auto listed = [&](const Shared<CCharacterData>& character) {
        return std::ranges::any_of(rows, [&](const auto& row) { return row->UID == character->UID; });
    };
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        const auto worn = character->GetEquipItems();
        if (std::ranges::any_of(worn, [](const Shared<CItem>& item) { return item && item->UID != 0; }))
            rows.push_back(character);
    }
    for (const Shared<CCharacterDeck>& deck : CPlayer::Deck().CharacterDeckList) {
        if (!deck) continue;
        for (const Shared<CCharacterData>& character : deck->GetCharacterDataList())
            if (character && (deck->SupporterCharUID == 0 || character->UID != deck->SupporterCharUID) &&
                !listed(character))
                rows.push_back(character);
    }
    // The sort is stable, so equal heroes stay in the order gathered: powers 500, 900 and 500
    // become 900, then the first 500, then the second.
    std::ranges::stable_sort(rows, std::ranges::greater(), [](const auto& row) { return row->BattlePower(); });
    return rows;
}

// --- Row

void CUIEquipTotalListScrollCell::UpdateContent(const Shared<CCharacterData>& character) {
    // Stored before the null test, so that an empty row drops the former hero and its click
    // handlers do nothing.
    m_CharacterData = character;
    if (!character) return;
    m_CharacterThumbnail->SetData(
        character, Guard([this](Handle<CUICharacterThumbnailSlot> slot) { OnClickCharacterSlot(slot); }));
    for (int slot = 0; slot < int(m_ItemThumbnailSlots.size()); ++slot) FillSlot(slot);
}

// Also redraws one slot after a lock change. An empty slot's view is hidden, since a reused cell
// may still show its last hero's item.
void CUIEquipTotalListScrollCell::FillSlot(int slot) {
    if (slot < 0 || slot >= int(m_ItemThumbnailSlots.size())) return;
    const Handle<CUIItemThumbnailSlot>& view = m_ItemThumbnailSlots[size_t(slot)];
    const Shared<CItem> item = m_CharacterData ? WornIn(*m_CharacterData, slot) : nullptr;
    view->GetNode()->SetActive(item != nullptr);
    if (item) view->SetData(item, m_CharacterData);
}

void CUIEquipTotalListScrollCell::Release() {
    m_CharacterThumbnail->Release();
    for (const auto& view : m_ItemThumbnailSlots) view->Release();
}

void CUIEquipTotalListScrollCell::OnClickCharacter() {
    if (m_CharacterData) CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_CharacterData);
}

void CUIEquipTotalListScrollCell::OnClickSlot(int slot) {
    if (!m_CharacterData || slot < 0 || slot >= int(m_ItemThumbnailSlots.size())) return;
    // An empty slot still opens the window, with item UID 0 and the type of the slot.
    const Shared<CItem> item = WornIn(*m_CharacterData, slot);
    CUIManager::Instance().GetUI<CUIEquipItemChange>()->Open(item ? item->UID : 0, m_CharacterData->UID,
                                                             SlotType(slot));
}

void CUIEquipTotalListScrollCell::OnLongClickSlot(int slot) {
    if (!m_CharacterData) return;
    const Shared<CItem> item = WornIn(*m_CharacterData, slot);
    if (!item) return;
    // Kept for OnEquipLockRefresh, which gets no argument and redraws the slot pressed last.
    m_CurrentLongIndex = slot;
    const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    popup->Open(item, m_CharacterData, false, true);
    popup->m_OnLockEquipItem = Guard([this] { OnEquipLockRefresh(); });
}

void CUIEquipTotalListScrollCell::OnEquipLockRefresh() { FillSlot(m_CurrentLongIndex); }

void CUIEquipTotalListScrollCell::OnClickEditButton() {
    if (m_CharacterData) CUIManager::MoveWindow(MENU_STATE::CHARACTER_EQUIP_MANAGE, m_CharacterData->ID(), false);
}

// --- Window

void CUIEquipTotalList::Refresh() {
    const auto rows = EquipTotalListRules::Rows();
    m_EmptyObject->SetActive(rows.empty());
    m_ScrollView->SetData(rows, false, true);
}

TextHash CUIEquipTotalList::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EQUIP_TOTAL_LIST_TITLE"); }

void CUIEquipTotalList::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP, TT_MAIL, TT_CHAT};
}
