/*
 * Fills the legacy item list: items are picked from the player's inventory, put in order, and
 * their UIDs are handed to `SetData`. The `SetData...` methods save the tab, sub type or category
 * they were given, and `SetSortType`, `SetOrder` and `Refresh` rebuild the list from those saved
 * fields. The tab has to be written before `SetSortedData` runs, since that picks the ordering
 * from `SelectTabType`. The enchant and break limit lists choose and order their own candidates
 * and leave the tab fields alone.
 */
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/filters/filter_result.h"
#include "ui/lists/item_scroll_view_legacy.h"

namespace {

using Sort = CUIItemScrollView_Legacy::UI_ITEM_SORT;
using Category = CUIItemScrollView_Legacy::UI_MATERIAL_FILTER;
using Items = std::vector<Shared<CItem>>;
using Order = CUIEnums::FILTER_SORT_ORDER;
using enum ITEM_SUB_TYPE;

/// The low half of the UID: later items have larger ones.
int AcquiredOrder(const CItem& item) { return int(uint32_t(uint64_t(item.UID))); }

/// Compares by each key in turn, all one way.
template <class Key>
void StableSortByKeys(Items& items, bool descending, Key keys) {
    // Descending swaps the operands instead of reversing the result, so items that tie on every
    // key keep their incoming order both ways. The entries are dereferenced unchecked and must not
    // be null.
    std::ranges::stable_sort(items, [&](const Shared<CItem>& a, const Shared<CItem>& b) {
        return descending ? keys(*b) < keys(*a) : keys(*a) < keys(*b);
    });
}

std::vector<int64_t> UIDsOf(const Items& items) {
    std::vector<int64_t> uids;
    uids.reserve(items.size());
    for (const Shared<CItem>& item : items) uids.push_back(item->UID);
    return uids;
}

// Holds only while the armour sub types stay contiguous in the enum, with the helmet first and the
// shoes last.
bool IsArmourPiece(ITEM_SUB_TYPE subType) { return subType >= ITS_EQUIP_HELMET && subType <= ITS_EQUIP_SHOES; }

}  // namespace

// Maps a filter's order to the list's own sort type. LEVEL lands in the default, and both sides
// read `EnchantLevel` for it.
CUIItemScrollView_Legacy::UI_ITEM_SORT CUIItemScrollView_Legacy::ChangeFilter(CUIEnums::FILTER_SORT_ORDER order) {
    switch (order) {
        case CUIEnums::FILTER_SORT_ORDER::STAR: return Sort::STAR;
        case CUIEnums::FILTER_SORT_ORDER::GRADE: return Sort::GRADE;
        case CUIEnums::FILTER_SORT_ORDER::GET: return Sort::TIME;
        default: return Sort::ENHANCE;
    }
}

int CUIItemScrollView_Legacy::GetSortValue(const CItem& item, UI_ITEM_SORT sort) {
    switch (sort) {
        case Sort::STAR: return item.BasicStar();
        case Sort::GRADE: return int(item.ItemGrade());
        case Sort::ENHANCE: return item.EnchantLevel;
        case Sort::TIME: return AcquiredOrder(item);
    }
    // A sort outside the four gives each item 0, so that key ties and the next one decides.
    return 0;
}

int CUIItemScrollView_Legacy::GetSortValue(const CItem& item, CUIEnums::FILTER_SORT_ORDER order) {
    switch (order) {
        case CUIEnums::FILTER_SORT_ORDER::LEVEL: return item.EnchantLevel;
        case CUIEnums::FILTER_SORT_ORDER::STAR: return item.BasicStar();
        case CUIEnums::FILTER_SORT_ORDER::GRADE: return int(item.ItemGrade());
        case CUIEnums::FILTER_SORT_ORDER::GET: return AcquiredOrder(item);
        default: return 0;
    }
}

// Appends the current sort and then the other three in fixed order: with GRADE current the keys
// are GRADE, STAR, ENHANCE, TIME. Callers pass an empty vector and index `keys[0]` to `keys[3]`,
// so fewer than four entries would read out of range.
void CUIItemScrollView_Legacy::CreateSortList(std::vector<UI_ITEM_SORT>& sorts) const {
    sorts.push_back(CurrentSortType);
    for (const UI_ITEM_SORT sort : {Sort::STAR, Sort::GRADE, Sort::ENHANCE, Sort::TIME})
        if (sort != CurrentSortType) sorts.push_back(sort);
}

bool CUIItemScrollView_Legacy::IsMaterialFilter(ITEM_SUB_TYPE subType, UI_MATERIAL_FILTER category) {
    switch (category) {
        // The range checks include both ends and depend on the enum order; a sub type inserted
        // between the ends joins the category.
        case Category::GROWTH: return subType >= ITS_MATERIAL_CHAR_LEVEL && subType <= ITS_MATERIAL_CHAR_CLASS;
        case Category::ENHANCE: return subType >= ITS_MATERIAL_EQUIP_ENCHANT && subType <= ITS_MATERIAL_EQUIP_SET;
        case Category::MAKE:
            return subType == ITS_MATERIAL_EQUIP_MAKE || subType == ITS_MATERIAL_CRAFT ||
                   subType == ITS_MATERIAL_CRAFT_ADDTION_1 || subType == ITS_MATERIAL_CRAFT_ADDTION_2;
        case Category::ETC:
            return subType == ITS_SWEEP_TICKET || (subType >= ITS_PRESENT_01 && subType <= ITS_PRESENT_05) ||
                   subType == ITS_RECRUIT_TICKET || subType == ITS_PRESENT_MAX;
        default: return true;
    }
}

// The worn flag outranks the chosen sort. As false is less than true, worn equipment comes last
// when ascending and first when descending. The break limit count is compared before the fourth
// key, so with GRADE current it decides ahead of the acquisition order.
void CUIItemScrollView_Legacy::SortEquipment(Items& items) const {
    std::vector<UI_ITEM_SORT> keys;
    CreateSortList(keys);
    StableSortByKeys(items, IsSortDescending, [&](const CItem& item) {
        return std::tuple(item.CharacterUID != 0, GetSortValue(item, keys[0]), GetSortValue(item, keys[1]),
                          GetSortValue(item, keys[2]), item.BreakLimitCount, GetSortValue(item, keys[3]));
    });
}

// Takes the items by value because it sorts them in place. Tabs other than equipment are ordered
// by ascending record ID, whatever `CurrentSortType` and `IsSortDescending` say.
void CUIItemScrollView_Legacy::SetSortedData(Items items, int fillCount) {
    if (SelectTabType == ITEM_TYPE::IT_EQUIP)
        SortEquipment(items);
    else
        std::ranges::stable_sort(items, {}, [](const Shared<CItem>& item) { return item->ID(); });
    SetData(UIDsOf(items), fillCount);
}

// `ITS_NONE` as the sub type lets the whole item type through.
void CUIItemScrollView_Legacy::SetDataType(ITEM_TYPE type, ITEM_SUB_TYPE subType, int fillCount) {
    SelectTabType = type;
    SelectEquipType = subType;
    SetSortedData(CPlayer::ItemInventory().Where([&](const CItem& item) {
        if (item.ItemType() != type || (subType != ITS_NONE && item.ItemSubType() != subType)) return false;
        // In multi-select an item must also pass the sell or dissolve check and be worn by nobody,
        // where a `CharacterUID` of 0 means unworn.
        return !m_bMultiSelect || (IsMultiSelectCheck(item.CanSell(), item.CanDissolve()) && item.CharacterUID == 0);
    }),
                  fillCount);
}

void CUIItemScrollView_Legacy::SetDataMaterialType(ITEM_TYPE type, UI_MATERIAL_FILTER category, int fillCount) {
    SelectMaterialType = category;
    SelectTabType = type;
    SetSortedData(CPlayer::ItemInventory().Where([&](const CItem& item) {
        return item.ItemType() == type && (category == Category::ALL || IsMaterialFilter(item.ItemSubType(), category));
    }),
                  fillCount);
}

// Boxes have no branch in `SetSortType` or `Refresh`, so this list is rebuilt by calling this
// method again.
void CUIItemScrollView_Legacy::SetDataNormalType() {
    SelectTabType = ITEM_TYPE::IT_BOX;
    SetSortedData(
        CPlayer::ItemInventory().Where([](const CItem& item) { return item.ItemType() == ITEM_TYPE::IT_BOX; }), 4);
}

// Lists what can be fed into the equipment `itemUID`: owned enchant materials first, in table
// order, then spare equipment sorted by the current keys. The two groups are never sorted
// together.
void CUIItemScrollView_Legacy::SortEnchantMaterialList(int64_t itemUID, int fillCount) {
    const CItemInventory& inventory = CPlayer::ItemInventory();
    std::vector<int64_t> uids;
    // Walks the records, not the inventory, so a material adds at most one UID per record and one
    // the player lacks adds none.
    for (const Row<CItemTemplet>& material :
         ItemTables::Instance().GetItemTempletEnumerator(ITS_MATERIAL_EQUIP_ENCHANT))
        if (const Shared<CItem> owned = inventory.FindItemByTempletID(material->ID)) uids.push_back(owned->UID);

    // Leaves out the target itself, anything worn and any piece that already holds enchant
    // experience.
    Items equipment = inventory.Where([&](const CItem& item) {
        return item.ItemType() == ITEM_TYPE::IT_EQUIP && item.UID != itemUID && item.CharacterUID == 0 &&
               item.EnchantExp == 0;
    });
    std::vector<UI_ITEM_SORT> keys;
    CreateSortList(keys);
    StableSortByKeys(equipment, IsSortDescending, [&](const CItem& item) {
        return std::tuple(GetSortValue(item, keys[0]), GetSortValue(item, keys[1]), GetSortValue(item, keys[2]),
                          item.BreakLimitCount, GetSortValue(item, keys[3]));
    });
    std::ranges::copy(UIDsOf(equipment), std::back_inserter(uids));
    SetData(uids, fillCount);
}

void CUIItemScrollView_Legacy::SortEnchantMaterialList(int64_t itemUID, int fillCount,
                                                       const Shared<CFilterResult>& filter) {
    if (!filter) return SortEnchantMaterialList(itemUID, fillCount);
    const CItemInventory& inventory = CPlayer::ItemInventory();
    std::vector<int64_t> uids;
    for (const Row<CItemTemplet>& material :
         ItemTables::Instance().GetItemTempletEnumerator(ITS_MATERIAL_EQUIP_ENCHANT))
        if (const Shared<CItem> owned = inventory.FindItemByTempletID(material->ID)) uids.push_back(owned->UID);

    // The filter brings its own key and direction, so `CurrentSortType` and `IsSortDescending`
    // play no part here.
    const auto [key, descending] = filter->SortOrder;
    // The list ends with at least four entries: the key plus the three others, or plus all four if
    // the key is none of them. The tuple below can therefore read index 3.
    m_SortList = {key};
    for (const Order order : {Order::STAR, Order::GRADE, Order::LEVEL, Order::GET})
        if (order != key) m_SortList.push_back(order);

    // An empty grade or star set means no restriction, not that nothing matches.
    Items equipment = inventory.Where([&](const CItem& item) {
        return item.ItemType() == ITEM_TYPE::IT_EQUIP && item.UID != itemUID && item.CharacterUID == 0 &&
               item.EnchantExp == 0 && (filter->HashGrade.empty() || filter->HashGrade.contains(item.ItemGrade())) &&
               (filter->HashStar.empty() || filter->HashStar.contains(item.BasicStar()));
    });
    // Strongest first and the locked ahead of the rest; an ascending filter turns the whole of it round.
    StableSortByKeys(equipment, true, [&](const CItem& item) {
        // The lock is the last key, so it decides only between items equal in the five values
        // before it.
        return std::tuple(GetSortValue(item, m_SortList[0]), GetSortValue(item, m_SortList[1]),
                          GetSortValue(item, m_SortList[2]), item.BreakLimitCount, GetSortValue(item, m_SortList[3]),
                          item.IsLock);
    });
    // Reversing also turns ties round, unlike an ascending sort. With stars A 5, B 3, C 3 and B
    // and C equal in the other keys, the order A, B, C becomes C, B, A, where a stable ascending
    // sort would give B, C, A.
    if (!descending) std::ranges::reverse(equipment);
    std::ranges::copy(UIDsOf(equipment), std::back_inserter(uids));
    SetData(uids, fillCount);
}

// Lists what can raise the target's break limit: spare equipment of the same break limit group,
// and the materials that fit its grade and kind. Without a record for the target the list keeps
// its present content.
void CUIItemScrollView_Legacy::SortBreakLimitMaterialList(int64_t itemUID, int itemTempletID, int fillCount) {
    const Row<CItemTemplet> target = ItemTables::Instance().GetItemTemplet(itemTempletID);
    if (!target) return;
    const CItemInventory& inventory = CPlayer::ItemInventory();

    Items candidates = inventory.Where([&](const CItem& item) {
        return item.ItemType() == ITEM_TYPE::IT_EQUIP && item.UID != itemUID && item.CharacterUID == 0 &&
               !item.IsPVPEquip() && item.Templet->BreakLimitGroupID == target->BreakLimitGroupID;
    });
    // From IG_UNIQUE upwards a material must have exactly the target's grade. Below that, any
    // material up to IG_RARE will do, so a rare material serves a rare target but not a unique
    // one.
    const bool uniqueTarget = target->ItemGrade >= ITEM_GRADE::IG_UNIQUE;
    const auto isMaterial = [&](const CItem& item) {
        const bool grade =
            uniqueTarget ? item.ItemGrade() == target->ItemGrade : item.ItemGrade() <= ITEM_GRADE::IG_RARE;
        // The general break limit material suits any equipment, while the armour one needs a
        // target between helmet and shoes.
        const bool kind = item.ItemSubType() == ITS_MATERIAL_EQUIP_BREAKLIMIT ||
                          (item.ItemSubType() == ITS_MATERIAL_ARMOR_BREAKLIMIT && IsArmourPiece(target->ItemSubType));
        // Group 0 on a material fits every target; any other group must equal the target's.
        const int group = item.Templet->BreakLimitGroupID;
        return grade && kind && (group == 0 || group == target->BreakLimitGroupID);
    };
    // The search compares the shared pointers, so an item that both passes picked is listed once.
    for (const Shared<CItem>& item : inventory.Where(isMaterial))
        if (std::ranges::find(candidates, item) == candidates.end()) candidates.push_back(item);

    std::vector<UI_ITEM_SORT> keys;
    CreateSortList(keys);
    StableSortByKeys(candidates, IsSortDescending, [&](const CItem& item) {
        return std::tuple(GetSortValue(item, keys[0]), GetSortValue(item, keys[1]), GetSortValue(item, keys[2]),
                          item.BreakLimitCount, GetSortValue(item, keys[3]));
    });
    // Materials ahead of equipment, and what is locked last of all.
    std::ranges::stable_sort(candidates, std::greater{}, [](const Shared<CItem>& item) { return item->ItemSubType(); });
    // Each later stable sort outranks the earlier ones, so these steps must stay in this order.
    // The result is unlocked before locked, then the higher sub type, then the sort keys: an
    // unlocked piece of equipment comes ahead of a locked material.
    std::ranges::stable_sort(candidates, {}, [](const Shared<CItem>& item) { return item->IsLock; });
    SetData(UIDsOf(candidates), fillCount);
}

// Saves the sort before rebuilding, as `SortEquipment` reads it from the field. On the material
// tab the rebuild still orders by ID.
void CUIItemScrollView_Legacy::SetSortType(UI_ITEM_SORT sort, int fillCount) {
    CurrentSortType = sort;
    if (SelectTabType == ITEM_TYPE::IT_MATERIAL)
        SetDataMaterialType(ITEM_TYPE::IT_MATERIAL, SelectMaterialType, fillCount);
    else if (SelectTabType == ITEM_TYPE::IT_EQUIP)
        SetDataType(ITEM_TYPE::IT_EQUIP, SelectEquipType, fillCount);
}

void CUIItemScrollView_Legacy::SetSortType(const Shared<CFilterResult>& filter, int fillCount) {
    if (SelectTabType == ITEM_TYPE::IT_MATERIAL)
        return SetDataMaterialType(ITEM_TYPE::IT_MATERIAL, SelectMaterialType, fillCount);
    if (SelectTabType != ITEM_TYPE::IT_EQUIP) return;
    // Kept so that a later `Refresh` or `SetOrder` sorts by the filter's key. A null filter leaves
    // the earlier sort in place.
    if (filter) CurrentSortType = ChangeFilter(filter->SortOrder.first);
    SetDataTypeResult(ITEM_TYPE::IT_EQUIP, SelectEquipType, filter, fillCount);
}

// Lists equipment that the selected character could put on, narrowed by the filter.
void CUIItemScrollView_Legacy::SetDataTypeResult(ITEM_TYPE type, ITEM_SUB_TYPE subType,
                                                 const Shared<CFilterResult>& filter, int fillCount) {
    SelectTabType = type;
    SelectEquipType = subType;
    // A UID below 1 means no character is selected, and the class and character limits are then
    // not applied.
    const Shared<CCharacterData> character =
        SelectedCharacterUID >= 1 ? CPlayer::CharacterInventory().GetCharacter(SelectedCharacterUID) : nullptr;

    Items items = CFilterResult::GetFilterItemData(filter, CPlayer::ItemInventory().Where([&](const CItem& item) {
        return item.ItemType() == type && (subType == ITS_NONE || item.ItemSubType() == subType);
    }));
    // Drops what the character already wears, then what a class or character limit bars.
    // `CCT_NONE` means any class. The erase keeps the order of the entries that remain.
    std::erase_if(items, [&](const Shared<CItem>& item) {
        if (character && item->CharacterUID == character->UID) return true;
        if (SelectedUID > 0 && item->ItemSubType() != SelectEquipType) return true;
        if (!character) return false;
        const auto limit = item->ClassLimit();
        return (limit != CHARACTER_CLASS_TYPE::CCT_NONE && limit != character->Class()) ||
               !CCharacterData::IsEnableCharacterLimit(character, item->CharacterLimit());
    });
    // Equipment keeps the order in which `GetFilterItemData` returned it; sorting it here would
    // undo that.
    if (SelectTabType != ITEM_TYPE::IT_EQUIP)
        std::ranges::stable_sort(items, {}, [](const Shared<CItem>& item) { return item->ID(); });
    SetData(UIDsOf(items), fillCount);
}

// Passes on the wearer as the character, so for a worn item the list leaves out what that
// character wears, this item included.
void CUIItemScrollView_Legacy::SetDataEquipment(const CItem& item, const Shared<CFilterResult>& filter) {
    SetDataEquipment(item.ItemSubType(), filter, item.UID, item.CharacterUID);
}

// The three fields must be set before `SetSortType`, since `SetDataTypeResult` reads them while
// filtering. The tab is not set here: the equipment list is filled only if `SelectTabType` is
// already IT_EQUIP.
void CUIItemScrollView_Legacy::SetDataEquipment(ITEM_SUB_TYPE subType, const Shared<CFilterResult>& filter,
                                                int64_t selectedUID, int64_t characterUID) {
    SelectEquipType = subType;
    SelectedUID = selectedUID;
    SelectedCharacterUID = characterUID;
    SetSortType(filter, 0);
}

// Rebuilds through the overload without a filter. The direction shows on the equipment tab alone,
// as materials are ordered by ID.
void CUIItemScrollView_Legacy::SetOrder(bool descending) {
    IsSortDescending = descending;
    SetSortType(CurrentSortType, 0);
}

// Rebuilds with the saved sort and sub type or category, so changes in the inventory show up
// without a new selection.
void CUIItemScrollView_Legacy::Refresh() {
    if (SelectTabType == ITEM_TYPE::IT_MATERIAL)
        SetDataMaterialType(ITEM_TYPE::IT_MATERIAL, SelectMaterialType, 4);
    else if (SelectTabType == ITEM_TYPE::IT_EQUIP)
        SetDataType(ITEM_TYPE::IT_EQUIP, SelectEquipType, 4);
}
