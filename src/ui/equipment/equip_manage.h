#pragma once

#include "player/items/equip_preset_data.h"
#include "player/messages/item_messages.h"
#include "ui/equipment/special_effect_list.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <map>
#include <set>

class CCharacterData;
class CUIEquipPresetChangeConfirmPopup;
class CItem;
class CUIButton;
class CUICharacterThumbnail;
class CUICharacterStatText;
class CUIEquipManage;
class CUIEquipPresetManageItem;
class CUIItemThumbnailSlot;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// The rules of the management window that have real branches.
namespace EquipManageRules {
/// One more than the number of stored master presets; when a deletion left that one taken, the smallest one free.
int NewMasterPresetID(const std::vector<Shared<CEquipPresetData>>& masters);
/// The master preset of a character: named after its record ID, written in decimal and nothing else.
bool IsMasterPresetOf(const CEquipPresetData& preset, int characterID);
/// The character record ID that a master preset's name gives, or 0 when it is not strictly a number.
int MasterPresetCharacterID(const CEquipPresetData& preset);

/// The special effects of what the character wears, keyed by unique option or set ID in the order met: one line a
/// unique option however many pieces share it, and a set's four-piece line in place of its two-piece one.
std::vector<std::pair<int, CItemManageSpecialEffectData>> SpecialEffects(const CCharacterData& character);
}  // namespace EquipManageRules

/// One panel of the window: a character's eight slots, its battle power and stats, compared with another.
class CUIEquipManageCharactorInfo : public Component {
public:
    void SetData(Shared<CCharacterData> character, Shared<CCharacterData> compared,
                 std::function<void(int)> onClickSlot, Handle<CUIEquipManage> window,
                 std::function<void()> onLockSlot = {});
    void UpdateUI();
    void Release();
    void OnClickSlotButton(int slot);
    /// A held slot shows its item's card, whose lock may be changed there.
    void OnLongClickSlotButton(int slot);
    /// Between the stats and the list of special effects.
    void OnClickChangeInfo();
    void OnEquipLockRefresh();

    bool ShowsStatList() const { return m_bShowStatList; }
    /// The window's chosen preset, or none when the panel stands without a window.
    Shared<CEquipPresetData> m_PresetData() const;
    void ShowStatList(bool shown);

private:
    void InitSpecialEffectList();

    Handle<CUIEquipManage> m_EquipManage;
    std::vector<Handle<CUIItemThumbnailSlot>> m_EquipItemThumbnails;
    std::vector<Handle<Node>> m_OptionEffectObjects;
    std::vector<Handle<Node>> m_SlotDimmdImages;
    std::vector<Handle<Node>> m_DsiableEquipObjects;
    Handle<Node> m_StatObject;
    Handle<Node> m_SpecialEffectObject;
    std::vector<Handle<CUICharacterStatText>> m_CUIStatTextList;
    Handle<Text> m_BattlePowerText;
    Handle<CUIItemManageSpecialEffectScrollView> m_SpecialEffectScrollView;
    Handle<Node> m_SpecialEffectEmptyObject;
    std::function<void(int)> m_OnClickSlot;
    std::function<void()> m_OnLockSlot;
    Shared<CCharacterData> m_CharacterData;
    Shared<CCharacterData> m_CompareCharacterData;
    bool m_bShowStatList = true;

    REFLECT(CUIEquipManageCharactorInfo, m_EquipItemThumbnails, m_OptionEffectObjects, m_SlotDimmdImages,
            m_DsiableEquipObjects, m_StatObject, m_SpecialEffectObject, m_CUIStatTextList, m_BattlePowerText,
            m_SpecialEffectScrollView, Optional(m_SpecialEffectEmptyObject), OnClickSlotButton, OnLongClickSlotButton,
            OnClickChangeInfo)
};

class CUIEquipManageScrollCell : public CUIReuseCell<CInventoryItem>, public IReuseCellSelect {
public:
    void UpdateContent(const CInventoryItem& entry) override;
    void UpdateSelection() override;
    void Release() override;

    std::function<bool(int)> IsCurrentSelectFunc;
    std::function<bool(int64_t)> IsMasterPresetEquipped;
    std::function<void(Shared<CItem>)> OnLongClickSlot;

    /// Holding an owned item shows its card.
    void OnLongPressCell();

private:
    /// The thumbnail and its worn mark, hidden together for an entry whose item is gone.
    Handle<Node> m_ThumbnailParent;
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Node> m_CheckObject;
    Handle<Node> m_WornObject;
    CInventoryItem m_CurrentItem;

    REFLECT(CUIEquipManageScrollCell, m_ThumbnailParent, m_Thumbnail, m_CheckObject, m_WornObject, OnLongPressCell)
};

class CUIEquipManageScrollView : public CUIReuseScrollView<CInventoryItem> {
public:
    void AddSelectedItem(const std::set<int64_t>& uids);
    /// Draws the cells again when the list holds that item.
    void AddSelectedItem(int64_t uid);
    bool FindItem(int64_t uid) const;
    /// The item becomes the list's current one.
    void SelectItem(int64_t uid);
    void ClearSelectItems();
    void Release() override;

    std::function<bool(int64_t)> m_IsMasterPresetEquipped;
    std::function<void(Shared<CItem>)> m_OnLongClickSlot;
    int m_CurrentSelectIndex = -1;
    std::set<int> m_SelectedItems;

protected:
    void InitializeCell(Handle<CUIReuseCell<CInventoryItem>> cell) override;

private:
    int IndexOf(int64_t uid) const;

    REFLECT(CUIEquipManageScrollView)
};

/// The whole equipment of one character at once: the character now and as it will be, a list per slot, and the
/// presets. Nothing is sent while items are picked; confirming sends the whole difference.
class CUIEquipManage : public CUIWindow {
public:
    void Open(const Shared<CCharacterData>& character, PRESET_TYPE type);
    /// The owned hero of that record ID; for 0, the hero chosen last, else the first one owned.
    static Shared<CCharacterData> CharacterFor(int characterID);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    bool OnTopMenuBackStep() override;

    void OnClickSlot(int slot) { OnClickSlot(slot, m_bSetPreset && !PresetPanelShown()); }
    void OnClickSlot(int slot, bool editMode);
    void OnClickItem(const CInventoryItem& entry);
    /// A held item of the list shows its card; a lock changed there shows at once in the list and the panels.
    void OnLongClickSlot(const Shared<CItem>& item);
    void OnEquipLockScrollRefresh();
    /// The list's filter and sort, for the kind of item of the chosen slot.
    void OnClickFilter();
    void OnClickCancel();
    void OnClickClose();
    void OnClickEquip();
    /// Both panels between their stats and their special effects.
    void OnClickChangeInfoButton();

    // The preset side
    void OnClickPresetManage();
    void OnClickPresetSave();
    void OnClickPresetReset();
    void OnClickPresetEdit();
    void OnClickRegistrationConfirm();
    void OnClickRegistrationCancel();
    void OnChangePresetData(Shared<CEquipPresetData> preset);
    void OnDeletePresetData(int id);
    void OnUpdateItemLock();

    bool IsMasterPresetEquipped(int64_t uid) const;
    void SaveMasterPreset(bool showMessage, std::function<void()> done = nullptr);

    const Shared<CEquipPresetData>& CurrentPreset() const { return m_CurrentPresetData; }
    PRESET_TYPE PresetType() const { return m_ePresetType; }
    const Shared<CCharacterData>& NewCharacter() const { return m_NewCharacter; }

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void Init(const Shared<CCharacterData>& character);
    void InitList();
    void EquipItem(const Shared<CItem>& item);
    void OnPickForMasterPreset(const Shared<CItem>& item);
    void EquipItemForMasterPreset(const Shared<CItem>& item);
    /// The stored master preset of another hero that lists the item, if any.
    Shared<CEquipPresetData> OtherMasterPresetListing(int64_t uid) const;
    void RestoreOwner(const Shared<CItem>& item);
    void Record(const Shared<CItem>& item);
    void ResetNewCharacter();
    void SyncCharacterFromPreset(const Shared<CCharacterData>& character);
    void PrepareMasterPreset();
    void ClearData();
    void ClearInit(bool close);
    void UpdatePresetName();
    void UpdateButtonState();
    void RefreshPanels();
    void RefreshSelection();
    bool PresetPanelShown() const;
    void ShowItemList();
    void RefreshFilterMark();
    void ClearFilter();
    Routine CoAskUnsaved();
    static CWebREQ_ItemPresetUpdate MasterSaveRequest(const CEquipPresetData& preset);
    static void StoreMasterPreset(const Shared<CEquipPresetData>& preset);

    Handle<Node> m_EquipListObject;
    Handle<CUIEquipManageCharactorInfo> m_OriginalEquipInfo;
    Handle<CUIEquipManageCharactorInfo> m_NewEquipInfo;
    Handle<CUIEquipManageScrollView> m_EquipScrollView;
    Handle<CUIEquipPresetManageItem> m_EquipPresetManagerItem;
    /// The presets' save and delete confirmation, which the back key closes first.
    Handle<CUIEquipPresetChangeConfirmPopup> m_PresetChangeConfirmPopup;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<Node> m_EquipListPresetButtonObject;
    Handle<Text> m_CurrentPresetStateText;
    Handle<Text> m_CurrentPresetNameText;
    Handle<CUIButton> m_EquipResetButton;
    Handle<CUIButton> m_EquipConfirmButton;
    Handle<CUIButton> m_PresetResetButton;
    Handle<CUIButton> m_PresetSaveButton;
    Handle<Text> m_PresetSaveButtonText;
    /// The way into the hero's presets: the master league edits one preset of its own and has none to choose from.
    Handle<CUIButton> m_PresetSetInfoButton;
    Handle<Node> m_EmptyListObject;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_StatInfoButton;
    Handle<Node> m_SpecialInfoButton;
    Handle<Node> m_RegistrationNoticePopup;
    Handle<CUICharacterThumbnail> m_RegistrationNoticeCharacterThumbnail;

    Shared<CEquipPresetData> m_CurrentPresetData;
    /// A pick that waits for the player to take it from another hero's master preset.
    Shared<CItem> m_PendingMasterEquipItem;
    Shared<CCharacterData> m_OriginalCharacter;
    Shared<CCharacterData> m_NewCharacter;
    /// For every inventory item touched while the window is open, the wearer that it had before.
    std::map<int64_t, std::pair<Shared<CItem>, int64_t>> m_TempSelectItemDic;
    ITEM_SUB_TYPE m_SelectItemSubType = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
    /// The slot tabs; a tab's index is its slot.
    std::vector<Handle<CUIToggle>> m_ToggleTabs;
    std::set<int64_t> m_SelectItems;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::EQUIP_ALL);
    bool m_bSetPreset = false;
    PRESET_TYPE m_ePresetType = PRESET_TYPE::PT_NONE;
    bool m_bAsking = false;
    bool m_bShowStat = true;

    REFLECT(CUIEquipManage, m_EquipListObject, m_OriginalEquipInfo, m_NewEquipInfo, m_EquipScrollView,
            m_EquipPresetManagerItem, m_TabToggleGroup, m_EquipListPresetButtonObject, m_CurrentPresetStateText,
            m_CurrentPresetNameText, m_EquipResetButton, m_EquipConfirmButton, m_PresetResetButton, m_PresetSaveButton,
            m_PresetSaveButtonText, Optional(m_PresetSetInfoButton), m_EmptyListObject, m_FilterOnObject,
            m_StatInfoButton, m_SpecialInfoButton, OnClickFilter, OnClickCancel, OnClickClose, OnClickEquip,
            OnClickChangeInfoButton, OnClickPresetManage, OnClickPresetSave, OnClickPresetReset, OnClickPresetEdit,
            Optional(m_RegistrationNoticePopup), Optional(m_RegistrationNoticeCharacterThumbnail),
            OnClickRegistrationConfirm, OnClickRegistrationCancel)
};
