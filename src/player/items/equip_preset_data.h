#pragma once

#include "base/pointers.h"
#include "net/wire/item_records.h"

#include <array>

class CCharacterData;
class CUIEquipPresetManageItem;
class CUIEquipPresetQuickEquipItem;

/// An item UID for each slot, from weapon to ooparts; 0 is an empty one.
using EquipUIDs = std::array<int64_t, 8>;

/// A saved set of equipment.
class CEquipPresetData {
public:
    /// What is in this slot has no say in whether a preset is worn.
    static constexpr size_t ExclusiveSlot = 6;
    /// The longest name, in UTF-16 units; the name field stops there and the server refuses a longer one.
    static constexpr int MaxNameLength = 12;

    CEquipPresetData() = default;
    CEquipPresetData(const WSItemPresetData& data, int sort);

    /// Without `m_bSetLock` and the quick-equip panel.
    Shared<CEquipPresetData> Clone() const;
    /// The selected preset of the panel listing it: the preset panel's when it has one, else the quick-equip panel's.
    int SelectID() const;

    bool IsEquipedPreset(const Shared<CCharacterData>& character) const;
    bool IsNeedSave(const Shared<CCharacterData>& character) const { return !IsEquipedPreset(character); }

    /// For a copy: whether its slots differ from the stored preset's, and going back to those.
    bool IsChangeEquip() const;
    void ResetChange();

    /// Negative if `a` is listed before `b`.
    static int SortPreset(const CEquipPresetData& a, const CEquipPresetData& b);

    std::vector<int64_t> GetIncludeUIDList(const std::vector<int64_t>& uids) const;
    void RemoveEquipUIDList(const std::vector<int64_t>& uids);

    PRESET_TYPE m_ePresetType = PRESET_TYPE::PT_NONE;
    int m_nID = 0;    ///< Unique within the type. 0 is a list's cell for adding one.
    int m_nSort = 0;  ///< Higher is listed first.
    std::string m_strName;
    bool m_bBookMark = false;
    bool m_bSetLock = false;  ///< Saving it locks its items.
    EquipUIDs m_EquipUIDs{};
    /// The panels listing it now; its list cell shows their selection and reaches their handlers.
    Handle<CUIEquipPresetManageItem> m_ManageItem;
    Handle<CUIEquipPresetQuickEquipItem> m_QuickEquipItem;
};
