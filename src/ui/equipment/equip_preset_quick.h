#pragma once

#include "player/items/equip_preset_data.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CCharacterData;
class CUIEquipPresetScrollView;
class CUIItemThumbnailSlot;
class Text;

/// Shows a preset's items before it is put on, covering those that the character cannot wear.
class CUIEquipPresetQuickEquipConfirmPopup : public Component {
public:
    void Open(const Shared<CEquipPresetData>& preset, const Shared<CCharacterData>& character,
              std::function<void(Shared<CEquipPresetData>)> onConfirm);
    void Hide();
    bool IsShown() const;

    void OnClickConfirm();
    void OnClickClose() { Hide(); }

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_Slots;
    /// Per slot, a dim cover and a disabled mark, shown together over a piece the character cannot wear.
    std::vector<Handle<Node>> m_DimmdObjects;
    std::vector<Handle<Node>> m_DisableEquipObjects;
    Handle<Text> m_NameText;
    std::function<void(Shared<CEquipPresetData>)> m_OnConfirm;
    Shared<CEquipPresetData> m_Data;

    REFLECT(CUIEquipPresetQuickEquipConfirmPopup, m_Slots, m_DimmdObjects, m_DisableEquipObjects, m_NameText,
            OnClickConfirm, OnClickClose)
};

/// The presets that a character's card offers to put on at once, without the management window; a button leaves
/// for that window.
class CUIEquipPresetQuickEquipItem : public PopupWindow {
public:
    void Open(const Shared<CCharacterData>& character, std::function<void()> onEquip, std::function<void()> onMove,
              int selectPresetID, PRESET_TYPE type);

    void OnClickCellSelect(const Shared<CEquipPresetData>& preset);
    void OnClickEquip(const Shared<CEquipPresetData>& preset);
    void OnClickMoveManage();
    void OnClickCancel() { Close(); }

    int SelectedPresetID() const { return m_nSelectPresetID; }
    const Handle<CUIEquipPresetQuickEquipConfirmPopup>& ConfirmPopup() const { return m_ConfirmPopup; }

    /// The back key closes a preset's confirmation before the list.
    bool OnTopSubMenuBackStep() override;

private:
    Handle<CUIEquipPresetQuickEquipConfirmPopup> m_ConfirmPopup;
    Handle<CUIEquipPresetScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    int m_nSelectPresetID = 0;
    Shared<CCharacterData> m_CharacterData;
    Shared<CEquipPresetData> m_SelectPresetData;
    std::function<void()> m_OnEquip;
    std::function<void()> m_OnMove;
    PRESET_TYPE m_ePresetType = PRESET_TYPE::PT_NONE;

    REFLECT(CUIEquipPresetQuickEquipItem, m_ConfirmPopup, m_ScrollView, m_EmptyObject, OnClickMoveManage, OnClickCancel)
};
