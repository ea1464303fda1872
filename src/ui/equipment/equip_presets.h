#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "player/items/equip_preset_data.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CCharacterData;
class CUIEquipManage;
class CUIItemThumbnailSlot;
class InputField;
class Text;

/// The rules of the preset list that have real branches, apart from any window.
namespace EquipPresetRules {
/// The smallest positive value that the ones in use leave free (1, 2, 4 give 3; none gives 1), walked over the sorted
/// values as the list does it: a value out of step ends the walk.
int NextFreeNumber(std::vector<int> used);
/// Whether order editing changed any preset's place: some remembered entry's first namesake has another order value.
bool OrderChanged(const std::vector<WSItemPresetOrderData>& before, const std::vector<WSItemPresetOrderData>& after);
/// The listed presets' order values, in list order, for the server.
std::vector<WSItemPresetOrderData> MakeOrderDatas(const std::vector<Shared<CEquipPresetData>>& presets);
}  // namespace EquipPresetRules

/// One preset of the list, or the cell that adds one.
class CUIEquipPresetScrollCell : public CUIReuseCell<Shared<CEquipPresetData>> {
public:
    void UpdateContent(const Shared<CEquipPresetData>& data) override;
    void OnClickAddButton();
    void OnClickBookMarkButton();
    void OnClickSelectButton();

private:
    Handle<Node> m_NormalObject;
    Handle<Node> m_AddObject;
    Handle<Text> m_NameText;
    Handle<Node> m_BookmarkObject;
    Handle<Node> m_SelectObject;
    Shared<CEquipPresetData> m_Data;

    REFLECT(CUIEquipPresetScrollCell, m_NormalObject, m_AddObject, m_NameText, m_BookmarkObject, m_SelectObject,
            OnClickAddButton, OnClickBookMarkButton, OnClickSelectButton)
};

/// The presets of a panel; each cell reaches the panel that lists its preset.
class CUIEquipPresetScrollView : public CUIReuseScrollView<Shared<CEquipPresetData>> {
    REFLECT(CUIEquipPresetScrollView)
};

/// Asks for the name and the lock choice before a preset is saved, or shows what a deletion removes.
class CUIEquipPresetChangeConfirmPopup : public Component {
public:
    void Open(const Shared<CEquipPresetData>& preset, bool saveMode,
              std::function<void(Shared<CEquipPresetData>)> onConfirm);
    void Hide();
    bool IsShown() const;

    void OnChangeValue(const std::string& text) { m_strPresetName = text; }
    void OnClickCheckLock();
    void OnClickCancel() { Hide(); }
    void OnClickConfirm();

private:
    Handle<Text> m_TitleText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_Slots;
    Handle<InputField> m_PresetNameInputField;
    Handle<Node> m_CheckLockObject;
    /// Stands for the exclusive slot, which a preset leaves out.
    Handle<Node> m_ExclusiveLockObject;
    Handle<Node> m_SaveObject;
    Handle<Node> m_DeleteObject;
    std::string m_strPresetName;
    bool m_bSetLock = true;  ///< Kept from one opening to the next.
    std::function<void(Shared<CEquipPresetData>)> m_OnConfirm;
    Shared<CEquipPresetData> m_Data;

    REFLECT(CUIEquipPresetChangeConfirmPopup, m_TitleText, m_Slots, m_PresetNameInputField, m_CheckLockObject,
            Optional(m_ExclusiveLockObject), m_SaveObject, m_DeleteObject, OnChangeValue, OnClickCheckLock,
            OnClickCancel, OnClickConfirm)
};

/// The player's presets inside the management window: choosing, bookmarking, ordering, saving and deleting.
class CUIEquipPresetManageItem : public Behaviour {
public:
    /// The most presets that may be bookmarked.
    int m_nMaxBookMarkCount = 5;

    void Open(Handle<CUIEquipManage> window, Shared<CCharacterData> character,
              std::function<void(Shared<CEquipPresetData>)> onChange, std::function<void(int id)> onDelete,
              std::function<void()> onUpdateItemLock);
    void Hide();
    bool IsShown() const;

    /// The selection is always a copy.
    void SetPresetData(const Shared<CEquipPresetData>& preset);
    void Release() { SetPresetData(nullptr); }
    int SelectedID() const { return m_nSelectPresetID; }
    bool IsConfirmShown() const;
    void HideConfirm();
    /// The save and delete confirmation, which the window that holds the panel places over itself.
    const Handle<CUIEquipPresetChangeConfirmPopup>& ConfirmPopup() const { return m_CreateConfirmPopup; }

    void OnClickCellSelect(const Shared<CEquipPresetData>& preset);
    void OnClickCellBookMark(int id);
    void OnClickCellAdd();
    void OnClickSave();
    void OnClickDelete();
    void OnClickEdit();
    void OnClickSortEdit();
    void OnClickSortUp() { ChangeSort(-1); }
    void OnClickSortDown() { ChangeSort(1); }

    int m_nMaxPresetCount = 15;

private:
    void CheckAddCell();
    void RemoveAddCell();
    void InitScrollView(int centreOnID);
    void ChangeSort(int step);
    Routine CoSendOrder(std::vector<WSItemPresetOrderData> order, std::vector<WSItemPresetOrderData> before);
    PRESET_TYPE Type() const;
    bool HasConfirm() const;
    void Reopen();
    /// The number and the order value of a new preset: the smallest free ones of the listed presets.
    std::pair<int, int> MakeNewPresetID() const;

    /// The save and delete confirmation, which the window places over itself.
    Handle<CUIEquipPresetChangeConfirmPopup> m_CreateConfirmPopup;
    Handle<CUIEquipPresetScrollView> m_PresetScrollView;
    Handle<Text> m_CountText;
    Handle<Node> m_SaveEditObject;
    Handle<Node> m_SortEditObject;
    int m_nSelectPresetID = 0;
    Handle<CUIEquipManage> m_EquipManage;
    Shared<CEquipPresetData> m_TempSelectData;
    Shared<CCharacterData> m_ChracterData;
    std::function<void(Shared<CEquipPresetData>)> m_OnChangePreset;
    std::function<void(int id)> m_OnDeletePreset;
    std::function<void()> m_OnUpdateItemLock;
    std::vector<Shared<CEquipPresetData>> m_Datas;
    std::optional<std::vector<WSItemPresetOrderData>> m_OldOrderDatas;

    REFLECT(CUIEquipPresetManageItem, Optional(m_CreateConfirmPopup), m_PresetScrollView, m_CountText, m_SaveEditObject,
            m_SortEditObject, OnClickSave, OnClickDelete, OnClickEdit, OnClickSortEdit, OnClickSortUp, OnClickSortDown)
};
