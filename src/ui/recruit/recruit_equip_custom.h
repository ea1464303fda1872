#pragma once

#include "data/shop/recruit_records.h"
#include "net/wire/recruit_records.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CItem;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIToggleGroup;
class Image;
class Text;
struct CItemOptionTemplet;

using EquipPickupRecord = Shared<WSRecruitEquipmentPickupData>;

/// A main option that the player may choose for a piece: lit when chosen, greyed when the choice is saved.
class CUIRecruitEquipCustomMainOption : public Component {
public:
    void SetData(const Row<CItemOptionTemplet>& option, bool selected, bool deactivated);

private:
    Handle<Node> m_OnObject;
    Handle<Node> m_OffObject;
    Handle<Node> m_DeactivateObject;
    std::vector<Handle<Image>> m_IconImages;
    std::vector<Handle<Text>> m_Texts;

    REFLECT(CUIRecruitEquipCustomMainOption, m_OnObject, m_OffObject, m_DeactivateObject, m_IconImages, m_Texts)
};

/// A main option that the piece always has.
class CUIRecruitEquipFixedMainOption : public Component {
public:
    /// Hidden without an option.
    void SetData(const Row<CItemOptionTemplet>& option);
    void Clear();

private:
    Handle<Image> m_IconImage;
    Handle<Text> m_StatText;
    Handle<Text> m_StatValueText;

    REFLECT(CUIRecruitEquipFixedMainOption, m_IconImage, m_StatText, m_StatValueText)
};

/// One chosen sub option, with the arrows that step through the others.
class CUIRecruitEquipCustomSubOption : public Component {
public:
    void SetData(const Row<CItemOptionTemplet>& option, bool readOnly);
    void Clear();

private:
    std::vector<Handle<Text>> m_OptionTexts;
    Handle<Node> m_ActiveObject;
    Handle<Node> m_DeactivateObject;

    REFLECT(CUIRecruitEquipCustomSubOption, m_OptionTexts, m_ActiveObject, m_DeactivateObject)
};

/// One of the three pieces of the pick-up: the piece, its main option and its four sub options, and the rules that
/// keep a sub option apart from the main options and from the other sub options.
class CUIRecruitEquipCustomSlot : public Component {
public:
    static constexpr int SUB_OPTION_COUNT = 4;

    void SetEvent(std::function<void(int slot)> onClickEquipment,
                  std::function<void(int slot, int position)> onClickMainOption,
                  std::function<void(int slot, int position)> onClickSubOption);
    void SetData(int index, const EquipPickupRecord& record, int defaultItemID, bool readOnly);
    void Release();

    int GetMainOptionID(int position) const;
    int GetSubOptionID(int position) const;
    int GetSubOptionCount() const { return int(m_SelectedSubOptionIDs.size()); }
    int GetSelectedMainOptionID() const;
    int ItemID() const { return m_nItemID; }
    /// Whether an option may stand at a position: of the pool, of no main option's kind, and chosen at no other place.
    bool CanSelectSubOption(int optionID, int ignoredPosition) const;
    static bool IsSameOptionType(int firstID, int secondID);
    bool IsSameFixedMainOptionType(int optionID) const;
    /// The piece as chosen; null without a piece.
    Shared<CItem> CreateCurrentItem() const;
    /// Steps one sub option through the pool to the next that may stand there.
    bool ChangeSubOption(int position, int direction);

    void OnClickEquipment();
    void OnLongPressEquipment();
    void OnClickMainOption(int position);
    void OnClickSubOption(int position) { OnClickSubOptionRight(position); }
    void OnClickSubOptionRight(int position);
    void OnClickSubOptionLeft(int position);

private:
    void RefreshMainOptions();
    void RefreshSubOption(int position);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    std::vector<Handle<CUIRecruitEquipCustomMainOption>> m_MainOptions;
    std::vector<Handle<CUIRecruitEquipCustomSubOption>> m_SubOptions;
    std::vector<Handle<CUIRecruitEquipFixedMainOption>> m_FixedMainOptionList;
    Handle<Node> m_ChangeObject;

    int m_nIndex = -1;
    int m_nItemID = 0;
    int m_nSelectedMainOptionIndex = 0;
    std::vector<int> m_MainOptionIDs;
    std::vector<int> m_SubOptionIDs;
    std::vector<int> m_SelectedSubOptionIDs;
    std::vector<int> m_FixedMainOptionIDs;
    bool m_bReadOnly = false;
    std::function<void(int)> m_OnClickEquipment;
    std::function<void(int, int)> m_OnClickMainOption;
    std::function<void(int, int)> m_OnClickSubOption;

    REFLECT(CUIRecruitEquipCustomSlot, m_ItemThumbnail, m_MainOptions, m_SubOptions, m_FixedMainOptionList,
            m_ChangeObject, OnClickEquipment, OnLongPressEquipment, OnClickMainOption, OnClickSubOption,
            OnClickSubOptionRight, OnClickSubOptionLeft)
};

/// The choice of the equipment recruit's three pieces for the month. Once saved it only shows what was chosen.
class CUIRecruitEquipCustomPopup : public PopupWindow {
public:
    using ConfirmAction = std::function<void(int slot, const EquipPickupRecord& record)>;

    void Open(Row<CRecruitGroupTemplet> group, ConfirmAction onConfirm);
    void Close() override;
    void Release() override;

    void OnClickClose() { Close(); }
    void OnClickConfirm();
    void OnClickEquipment(int slot);
    void OnClickMainOption(int slot, int position);
    void OnClickSubOption(int slot, int position);
    void ChangeEquipmentItem(int slot, int itemID);

    int GetPickupItemID(int slot) const;
    std::vector<int> GetExcludePickupItemIDList(int slot) const;
    EquipPickupRecord GetOrCreatePickupData(int slot);
    void SyncPickupList();
    void SyncSubOptionData(int slot);
    void ApplyConfirmedPickupList();

    const std::vector<EquipPickupRecord>& PickupList() const { return m_PickupList; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsRequesting() const { return m_bRequesting; }

    /// A working record for a slot, from the saved one or from nothing, with the defaults where it lacks a part.
    static EquipPickupRecord MakeRecord(int slot, const WSRecruitEquipmentPickupData* source);
    /// The first options of the pool, up to four, whatever their kind: the slot sorts them out when it shows them.
    static void SetDefaultSubOptions(WSRecruitEquipmentPickupData& record);

protected:
    void OnOpen() override;

private:
    void RefreshSlots();
    Routine CoSave();

    std::vector<Handle<CUIRecruitEquipCustomSlot>> m_CustomSlots;
    Handle<Node> m_ConfirmButton;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    std::vector<EquipPickupRecord> m_PickupList;
    ConfirmAction m_OnConfirm;
    bool m_bRequesting = false;
    bool m_bReadOnly = false;
    RoutineHandle m_CoSave;

    REFLECT(CUIRecruitEquipCustomPopup, m_CustomSlots, m_ConfirmButton, OnClickClose, OnClickConfirm)
};

/// One piece that may be picked for a slot. Its `IsSelectFunc` is asked about the piece's item ID.
class CUIRecruitEquipSelectItemScrollCell : public CUIReuseCell<Shared<CItem>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CItem>& item) override;
    bool IsSelected() const;
    void UpdateSelection() override;
    void OnCellClick() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Shared<CItem> m_Item;

    REFLECT(CUIRecruitEquipSelectItemScrollCell, m_ItemThumbnail)
};

class CUIRecruitEquipSelectItemScrollView : public CUIReuseScrollView<Shared<CItem>> {
public:
    void SetSelectedItemID(int itemID);
    int SelectedItemID() const { return m_nSelectedItemID; }
    void Release() override;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) override;

private:
    int m_nSelectedItemID = 0;

    REFLECT(CUIRecruitEquipSelectItemScrollView)
};

/// The pieces of the banner that a slot of the pick-up may take, by kind and through the equipment filter, less those
/// that the other slots hold.
class CUIRecruitEquipSelectItemPopup : public PopupWindow {
public:
    REFLECT_NESTED_ENUM(EQUIP_SELECT_FILTER_TYPE, int, ALL = 0, WEAPON = 1, ACCESSORY = 2, ARMOR = 3)

    CUIRecruitEquipSelectItemPopup();

    void Open(Row<CRecruitGroupTemplet> group, int currentItemID, const std::vector<int>& excludeItemIDs,
              std::function<void(int itemID)> onConfirm);
    void Close() override;
    void Release() override;

    void OnClickConfirm();
    void OnClickClose() { Close(); }
    void OnClickFilter();
    void OnClickFilterToggle(int tab);
    void OnClickItem(const Shared<CItem>& item);
    void EquipFilterComplete(Shared<CFilterResult> state);

    static bool PassesTab(EQUIP_SELECT_FILTER_TYPE tab, const CItem& item);
    const std::vector<Shared<CItem>>& FilteredItems() const { return m_FilteredItemDataList; }
    int SelectedItemID() const;

protected:
    void OnOpen() override;

private:
    void Initialize();
    void SetData(int currentItemID);
    void RefreshList(int wantedItemID);
    void Highlight(int itemID);

    Handle<CUIToggleGroup> m_FilterToggleGroup;
    Handle<CUIRecruitEquipSelectItemScrollView> m_ScrollView;
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<Node> m_EquipFilterObject;
    Handle<Node> m_EquipFilterOnObject;

    std::vector<Shared<CItem>> m_AllItemDataList;
    std::vector<Shared<CItem>> m_FilteredItemDataList;
    std::vector<int> m_ExcludeItemIDList;
    Row<CRecruitGroupTemplet> m_RecruitGroupTemplet;
    Shared<CItem> m_SelectedItem;
    std::function<void(int)> m_OnConfirm;
    EQUIP_SELECT_FILTER_TYPE m_eFilterType = EQUIP_SELECT_FILTER_TYPE::ALL;
    int m_nCurrentItemID = 0;
    bool m_bInit = false;
    Shared<CFilterResult> m_EquipFilterResult;

    REFLECT(CUIRecruitEquipSelectItemPopup, m_FilterToggleGroup, m_ScrollView, m_ItemToolTip, m_EquipFilterObject,
            m_EquipFilterOnObject, OnClickConfirm, OnClickClose, OnClickFilter)
};
