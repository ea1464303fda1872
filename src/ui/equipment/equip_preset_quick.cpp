/*
 * Lists a character's presets in a popup and puts the chosen one on after a confirmation. Opening
 * the list points its presets at this popup, so a click on a shared list cell comes back here,
 * marks the preset as selected and opens the confirm panel over it. Confirming hands the preset to
 * the equip step, which compares worn and wanted item ids through the inventory and closes the
 * popup in the completion callback. Leaving for the management window takes a separate path that
 * equips nothing.
 */
#include "ui/equipment/equip_preset_quick.h"

#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/equipment/equip_presets.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// --- The confirm panel

namespace {

// Fits the worn ids into the fixed-size array that a preset uses: slots without a worn entry stay
// 0, and entries past the array's end are dropped.
EquipUIDs WornUIDsOf(const CCharacterData& character) {
    EquipUIDs uids{};
    const std::vector<int64_t> worn = character.GetEquipUIDs();
    for (size_t slot = 0; slot < uids.size() && slot < worn.size(); ++slot) uids[slot] = worn[slot];
    return uids;
}

}  // namespace

void CUIEquipPresetQuickEquipConfirmPopup::Open(const Shared<CEquipPresetData>& preset,
                                                const Shared<CCharacterData>& character,
                                                std::function<void(Shared<CEquipPresetData>)> onConfirm) {
    m_Data = preset;
    m_OnConfirm = std::move(onConfirm);
    m_NameText->SetText(preset->m_strName);
    const auto cover = [this](size_t slot, bool shown) {
        // Either cover list may be shorter than the slot list or hold empty handles, so both are
        // checked before the node is touched.
        for (const auto* covers : {&m_DimmdObjects, &m_DisableEquipObjects})
            if (slot < covers->size() && (*covers)[slot]) (*covers)[slot]->SetActive(shown);
    };
    for (size_t slot = 0; slot < m_Slots.size(); ++slot) {
        // Covers from the preset shown before are cleared first, because a slot that ends up empty
        // leaves the loop before its cover is set again.
        cover(slot, false);
        // The exclusive slot is not part of a preset here.
        if (slot == CEquipPresetData::ExclusiveSlot) {
            m_Slots[slot]->GetNode()->SetActive(false);
            cover(slot, true);
            continue;
        }
        const int64_t uid = preset->m_EquipUIDs[slot];
        // A piece no longer owned is left out, as everywhere else.
        const Shared<CItem> item = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
        m_Slots[slot]->GetNode()->SetActive(bool(item));
        if (!item) continue;
        m_Slots[slot]->SetData(item);
        // Without a character nothing is covered, since there is nobody to test the item against.
        cover(slot, character && !character->IsEnableEquip(item));
    }
    GetNode()->SetActive(true);
}

void CUIEquipPresetQuickEquipConfirmPopup::Hide() { GetNode()->SetActive(false); }

bool CUIEquipPresetQuickEquipConfirmPopup::IsShown() const { return GetNode()->IsActive(); }

void CUIEquipPresetQuickEquipConfirmPopup::OnClickConfirm() {
    const auto preset = m_Data;
    // The callback and the preset are held in local copies, so both stay valid even if the
    // callback changes this panel's members while it runs.
    if (const auto action = m_OnConfirm; action && preset) action(preset);
    Hide();
}

// --- The list

bool CUIEquipPresetQuickEquipItem::OnTopSubMenuBackStep() {
    if (!m_ConfirmPopup->IsShown()) return PopupWindow::OnTopSubMenuBackStep();
    m_ConfirmPopup->Hide();
    return true;
}

void CUIEquipPresetQuickEquipItem::Open(const Shared<CCharacterData>& character, std::function<void()> onEquip,
                                        std::function<void()> onMove, int selectPresetID, PRESET_TYPE type) {
    // A confirmation left from an earlier opening would otherwise show again with the old preset
    // and character.
    m_ConfirmPopup->Hide();
    OpenUI();
    m_ePresetType = type;
    m_CharacterData = character;
    m_OnEquip = std::move(onEquip);
    m_OnMove = std::move(onMove);
    m_SelectPresetData = nullptr;
    m_nSelectPresetID = selectPresetID;

    // The shared list cells reach this panel through the presets that it lists.
    std::vector<Shared<CEquipPresetData>> presets = CPlayer::ItemInventory().GetPresetList(type);
    for (const auto& preset : presets) {
        // A cell's select click tries this pointer first. Clearing the other one also makes the
        // cell's bookmark and add buttons do nothing while the presets are listed here.
        preset->m_QuickEquipItem = this;
        preset->m_ManageItem = nullptr;
    }
    std::ranges::stable_sort(presets,
                             [](const auto& a, const auto& b) { return CEquipPresetData::SortPreset(*a, *b) < 0; });
    // Stays -1 when no listed preset has the requested id; the list then opens without jumping to
    // a cell. The index is taken after sorting, so it matches the cell's place.
    int selectedIndex = -1;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i]->m_nID == selectPresetID) {
            m_SelectPresetData = presets[i];
            selectedIndex = int(i);
        }
    m_EmptyObject->SetActive(presets.empty());
    m_ScrollView->SetData(std::move(presets), false, true);
    if (selectedIndex >= 0) m_ScrollView->GotoCell(selectedIndex, JumpOffset::Center, false);
}

void CUIEquipPresetQuickEquipItem::OnClickCellSelect(const Shared<CEquipPresetData>& preset) {
    if (!preset) return;
    m_SelectPresetData = preset;
    m_nSelectPresetID = preset->m_nID;
    // Redraws the visible cells so that the selection mark moves before the confirm panel covers
    // the list.
    m_ScrollView->UpdateCells();
    m_ConfirmPopup->Open(preset, m_CharacterData,
                         Guard([this](Shared<CEquipPresetData> chosen) { OnClickEquip(chosen); }));
}

void CUIEquipPresetQuickEquipItem::OnClickEquip(const Shared<CEquipPresetData>& preset) {
    if (!m_CharacterData || !preset) return;
    CPlayer::ItemInventory().CheckChangePresetEquip(WornUIDsOf(*m_CharacterData), preset->m_EquipUIDs, m_CharacterData,
                                                    true, Guard([this] {
                                                        // The panel is done with once the preset is on; its owner
                                                        // may open it again on the redrawn hero.
                                                        m_ConfirmPopup->Hide();
                                                        Close();
                                                        // Called from a copy, because the owner may open
                                                        // this popup again from inside the callback, and
                                                        // that replaces the member.
                                                        if (const auto action = m_OnEquip) action();
                                                        m_ScrollView->UpdateCells();
                                                    }));
}

void CUIEquipPresetQuickEquipItem::OnClickMoveManage() {
    m_ConfirmPopup->Hide();
    // Both members are copied before the popup closes, so the steps after it do not depend on what
    // closing or the owner's callback does to them.
    const auto character = m_CharacterData;
    const auto action = m_OnMove;
    // The panel is gone before its owner hears of the move.
    Close();
    if (action) action();
    if (character) CUIManager::MoveWindow(MENU_STATE::CHARACTER_EQUIP_MANAGE, character->ID(), false);
}
