/*
 * Builds equipment presets from server records, compares them by item UID and puts them in list
 * order. Edits are made on a clone, whose slots are its own; IsChangeEquip and ResetChange look up
 * the stored preset by ID and type to compare with it or return to it.
 */
#include "player/items/equip_preset_data.h"

#include "foundation/conversions.h"
#include "player/characters/character_data.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/equipment/equip_preset_quick.h"
#include "ui/equipment/equip_presets.h"

// The name arrives in Base64, except for a plain "1", which is kept as it is.
CEquipPresetData::CEquipPresetData(const WSItemPresetData& data, int sort)
    : m_ePresetType(data.PresetType),
      m_nID(data.Num),
      m_nSort(sort),
      m_strName(data.Name == "1" ? data.Name : CExtension::DecodeBase64(data.Name)),
      m_bBookMark(data.Favorites == 1),
      m_bSetLock(true) {
    // A short list leaves the remaining slots at 0, and UIDs past the last slot are dropped.
    std::copy_n(data.ItemUIDList.begin(), std::min(data.ItemUIDList.size(), m_EquipUIDs.size()), m_EquipUIDs.begin());
}

Shared<CEquipPresetData> CEquipPresetData::Clone() const {
    const auto copy = MakeShared<CEquipPresetData>(*this);
    copy->m_bSetLock = false;
    copy->m_QuickEquipItem = nullptr;
    return copy;
}

int CEquipPresetData::SelectID() const {
    if (m_ManageItem) return m_ManageItem->SelectedID();
    return m_QuickEquipItem ? m_QuickEquipItem->SelectedPresetID() : 0;
}

bool CEquipPresetData::IsEquipedPreset(const Shared<CCharacterData>& character) const {
    const auto worn = character->GetEquipUIDs();
    for (size_t slot = 0; slot < m_EquipUIDs.size(); ++slot) {
        // 0 is compared like a UID, so an empty preset slot does not match a worn item.
        if (slot != ExclusiveSlot && worn.at(slot) != m_EquipUIDs[slot]) return false;
    }
    return true;
}

bool CEquipPresetData::IsChangeEquip() const {
    const auto stored = CPlayer::ItemInventory().GetPresetData(m_nID, m_ePresetType);
    return stored && stored->m_EquipUIDs != m_EquipUIDs;
}

void CEquipPresetData::ResetChange() {
    if (const auto stored = CPlayer::ItemInventory().GetPresetData(m_nID, m_ePresetType))
        m_EquipUIDs = stored->m_EquipUIDs;
}

int CEquipPresetData::SortPreset(const CEquipPresetData& a, const CEquipPresetData& b) {
    const auto key = [](const CEquipPresetData& preset) {
        // False sorts before true: the adding cell goes last and bookmarks go first, so a bookmark
        // with sort 1 precedes an ordinary preset with sort 9. Equal sorts fall back to the lower
        // ID.
        return std::tuple(preset.m_nID == 0, !preset.m_bBookMark, -preset.m_nSort, preset.m_nID);
    };
    return key(a) < key(b) ? -1 : key(b) < key(a) ? 1 : 0;
}

std::vector<int64_t> CEquipPresetData::GetIncludeUIDList(const std::vector<int64_t>& uids) const {
    std::vector<int64_t> included = uids;
    // Keeps the order and the duplicates of `uids`.
    std::erase_if(included, [&](int64_t uid) { return std::ranges::count(m_EquipUIDs, uid) == 0; });
    return included;
}

void CEquipPresetData::RemoveEquipUIDList(const std::vector<int64_t>& uids) {
    for (const int64_t uid : uids) {
        if (const auto slot = std::ranges::find(m_EquipUIDs, uid); slot != m_EquipUIDs.end()) *slot = 0;
    }
}
