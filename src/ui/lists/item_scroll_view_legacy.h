#pragma once

#include <optional>

#include "base/ordered_set.h"
#include "data/enums/filter_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "ui/lists/scroll_view.h"

class CFilterResult;
class CItem;
class CUIItemScrollViewItem;

/// One row of a `CUIItemScrollView_Legacy`: the items of its cells, in order.
class CUIItemScrollViewData : public IScrollViewData {
public:
    /// Without a list, the row fills out the view and shows nothing.
    explicit CUIItemScrollViewData(std::optional<std::vector<int64_t>> uids) : UIDs(std::move(uids)) {}

    /// 0 past the end of the row.
    int64_t GetUID(int cell) const;

    std::optional<std::vector<int64_t>> UIDs;
};

/// The older item list of the equipment screens: it cuts the inventory into rows of `m_nSlotCount` items on the
/// `CUIScrollView` of its node, and keeps the selection, one item or a set with an optional limit. The rows are
/// `CUIItemScrollViewItem`s in the list's template.
///
///     m_ItemList->RegisterSelectItemEvent([this](int64_t uid) { ShowItem(uid); });
///     m_ItemList->SetSortType(CUIItemScrollView_Legacy::UI_ITEM_SORT::ENHANCE, 4);
class CUIItemScrollView_Legacy : public Component {
public:
    enum class UI_ITEM_SORT : int { STAR, GRADE, ENHANCE, TIME };
    enum class UI_MATERIAL_FILTER : int { ALL, GROWTH, ENHANCE, MAKE, ETC };
    using UIDSet = OrderedSet<int64_t>;

    // Rows

    /// Rows of the items, then empty rows until there are `fillCount` rows.
    void SetData(const std::vector<int64_t>& uids, int fillCount);
    /// Every row draws its record again, after a lock or a count has changed.
    void UpdateScrollUI();
    Handle<CUIItemScrollViewItem> GetScrollViewItem(int64_t uid) const;
    /// Back to one selection and no flags, with no rows.
    void Release();

    // Building the rows from the inventory. All orders are stable, so equal items stay in the inventory's order.

    void SetDataType(ITEM_TYPE type, ITEM_SUB_TYPE subType, int fillCount);
    /// What passes the filter, in its order, less what the changing character wears or may not wear. Nothing without
    /// a filter.
    void SetDataTypeResult(ITEM_TYPE type, ITEM_SUB_TYPE subType, const Shared<CFilterResult>& filter, int fillCount);
    /// The equipment that could take the place of `item` on its wearer.
    void SetDataEquipment(const CItem& item, const Shared<CFilterResult>& filter);
    void SetDataEquipment(ITEM_SUB_TYPE subType, const Shared<CFilterResult>& filter, int64_t selectedUID,
                          int64_t characterUID);
    void SetDataMaterialType(ITEM_TYPE type, UI_MATERIAL_FILTER category, int fillCount);
    /// Boxes.
    void SetDataNormalType();
    /// The enchant materials that the player holds, then equipment that can be fed to the item.
    void SortEnchantMaterialList(int64_t itemUID, int fillCount);
    /// The same, with the equipment narrowed by the filter's grades and stars and ordered by its sort.
    void SortEnchantMaterialList(int64_t itemUID, int fillCount, const Shared<CFilterResult>& filter);
    /// What can break the limit of the item: equipment of its group and break-limit materials of its grade.
    void SortBreakLimitMaterialList(int64_t itemUID, int itemTempletID, int fillCount);
    void InitSortType(UI_ITEM_SORT sort) { CurrentSortType = sort; }
    void SetSortType(UI_ITEM_SORT sort, int fillCount);
    /// Equipment takes the filter's key and goes through the filter; the direction stays the owner's to set.
    void SetSortType(const Shared<CFilterResult>& filter, int fillCount);
    void SetOrder(bool descending);
    void Refresh();

    static UI_ITEM_SORT ChangeFilter(CUIEnums::FILTER_SORT_ORDER order);
    static int GetSortValue(const CItem& item, UI_ITEM_SORT sort);
    static int GetSortValue(const CItem& item, CUIEnums::FILTER_SORT_ORDER order);
    /// `CurrentSortType` first, then the others in order.
    void CreateSortList(std::vector<UI_ITEM_SORT>& sorts) const;
    static bool IsMaterialFilter(ITEM_SUB_TYPE subType, UI_MATERIAL_FILTER category);
    bool IsMultiSelectCheck(bool canSell, bool canDissolve) const {
        return IsSell ? canSell : canDissolve && IsDissolve;
    }

    // Selection

    void OnClickItem(int row, int cell);
    void OnLongPressItem(int row, int cell);
    void OnWhilePressItem(int row, int cell);
    /// Selects the item, or with `MultiSelect` adds or removes it. A locked item is refused under `IsLockCheck`.
    void SetSelectedItem(int64_t uid);
    void UpdateSelectItemSlots(int64_t uid);
    void UpdateSelectItemSlots(const UIDSet& uids);

    void RegisterSelectItemEvent(std::function<void(int64_t)> callback) { m_OnClickItemSlot = std::move(callback); }
    void UnRegisterSelectItemEvent();
    void RegisterMultiSelectItemEvent(std::function<void(const Shared<UIDSet>&)> callback) {
        m_OnClickMultiSelectSlot = std::move(callback);
    }
    void RegisterLongPreesItemEvent(std::function<void(int64_t)> callback) {
        m_OnLongPressItemSlot = std::move(callback);
    }
    void RegisterWhilePreesItemEvent(std::function<void(int64_t)> callback) {
        m_OnWhilePressItemSlot = std::move(callback);
    }
    void SetUpdateItemCountAction(std::function<void(int)> callback) { m_UpdateItemCount = std::move(callback); }
    void UpdateItemCount(int count);

    bool MultiSelect() const { return m_bMultiSelect; }
    /// Turning it off empties the selection.
    void SetMultiSelect(bool multiSelect);
    const Shared<UIDSet>& SelectedUIDList() const { return m_SelectedUIDList; }
    /// The list adds to and removes from the caller's own set from now on.
    void SetSelectedUIDList(Shared<UIDSet> uids);

    std::function<void(int64_t)> m_OnClickItemSlot;
    std::function<void(int64_t)> m_OnLongPressItemSlot;
    std::function<void(int64_t)> m_OnWhilePressItemSlot;
    std::function<void(int)> m_UpdateItemCount;
    std::function<void(const Shared<UIDSet>&)> m_OnClickMultiSelectSlot;

    int64_t SelectedUID = 0;
    ITEM_TYPE SelectTabType = ITEM_TYPE::IT_EQUIP;
    ITEM_SUB_TYPE SelectEquipType = ITEM_SUB_TYPE::ITS_NONE;
    UI_MATERIAL_FILTER SelectMaterialType = UI_MATERIAL_FILTER::ALL;
    bool IsSortDescending = false;
    /// Whose equipment is being changed; 0 for none.
    int64_t SelectedCharacterUID = 0;
    UI_ITEM_SORT CurrentSortType = UI_ITEM_SORT::STAR;
    /// What the rows were last built from.
    std::vector<int64_t> SortedUIDList;
    /// The item of the last tap or hold with several selected; 0 when the limit refused it.
    int64_t MultiCurSelectUID = 0;
    /// -1 for no limit.
    int SelectLimitCount = -1;
    /// With several selected, only what can be sold; else only what can be dissolved, with `IsDissolve`.
    bool IsSell = false;
    bool IsDissolve = false;
    /// Locked items cannot be selected.
    bool IsLockCheck = false;
    /// The keys of the filtered enchant materials, the filter's own first.
    std::vector<CUIEnums::FILTER_SORT_ORDER> m_SortList;

protected:
    void OnCreated() override;

private:
    CUIScrollView& ScrollView();
    bool IsLockedItem(int64_t uid) const;
    Shared<CUIItemScrollViewData> RowData(int row) const;
    /// The equipped first or last, then the sort keys, all in the direction of `IsSortDescending`.
    void SortEquipment(std::vector<Shared<CItem>>& items) const;
    void SetSortedData(std::vector<Shared<CItem>> items, int fillCount);

    int m_nSlotCount = 1;
    Handle<CUIScrollView> m_ItemScrollView;
    bool m_bAutoSelectFromFilterChange = false;
    Shared<UIDSet> m_SelectedUIDList = MakeShared<UIDSet>();
    bool m_bMultiSelect = false;

    REFLECT(CUIItemScrollView_Legacy, m_nSlotCount, Optional(m_ItemScrollView), m_bAutoSelectFromFilterChange)
};
