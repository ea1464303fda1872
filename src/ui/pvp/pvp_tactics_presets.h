#pragma once

#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "data/table.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <unordered_map>
#include <vector>

class CCharacterData;
class CItem;
class CUICharacterThumbnail;
class CUIFaceIcon;
class CUIItemThumbnailSlot;
class CUIItemUniqueOptionText;
class Image;
class Text;
struct CPVPPresetEquipTemplet;

// --- The preset characters of the tactics league

/// One preset character of the pool: banned ones are marked and dimmed, team members dimmed, the chosen one lined.
class CUIPvpPresetEquipCharacterScrollCell : public CUIReuseCell<Shared<CCharacterData>>,
                                             public IReuseCellSelect,
                                             public IReuseCellPress {
public:
    void Release() override {}
    void UpdateContent(const Shared<CCharacterData>& character) override;
    void UpdateSelection() override;
    void OnPointerDown(const PointerEvent&) override { LongPressStart(m_LongPressDelay, true, false); }
    void OnPointerUp(const PointerEvent&) override { LongPressEnd(); }

    std::function<bool(int dataIndex)> IsDeckSettingFun;
    std::function<void(int characterID, Handle<CUICharacterThumbnail> thumbnail)> OnUpdateAction;
    Shared<CCharacterData> m_Data;

private:
    Handle<Node> m_ChoiceLine;
    Handle<CUICharacterThumbnail> m_Character;
    Handle<Node> m_BanObj;
    float m_LongPressDelay = 0.5f;

    REFLECT(CUIPvpPresetEquipCharacterScrollCell, m_ChoiceLine, m_Character, m_BanObj, m_LongPressDelay)
};

class CUIPvpPresetEquipCharacterScrollView : public CUIReuseScrollView<Shared<CCharacterData>> {
public:
    void InitData();
    void SetSelectCharacterID(int characterID);
    /// The ids of the team's places, 0 for an empty one.
    void SetDeckSettingCharacterIDList(std::vector<int> ids);
    Handle<CUIPvpPresetEquipCharacterScrollCell> GetActiveCellByID(int characterID) const;

    std::function<void(int characterID)> OnLongPressAction;
    std::function<void(int characterID, Handle<CUICharacterThumbnail> thumbnail)> m_OnUpdateAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) override;

private:
    int IDAt(int dataIndex) const;

    std::vector<int> m_DeckSettingCharacterIDList;
    int m_SelectCharacterID = 0;

    REFLECT(CUIPvpPresetEquipCharacterScrollView)
};

// --- The equipment of the chosen member

/// The equipment that the chosen team member wears, one slot a place from the weapon on; a tap on a slot asks the
/// window to change that place's preset.
class CUIPvpRealtimeTacticsPresetEquip : public Behaviour {
public:
    void UpdateUI(Shared<CCharacterData> character);
    void SetEquipedItemInfo();
    void ReleaseFaceIcon();
    void Release() { ReleaseFaceIcon(); }
    void OnClickSlot(int index);

    std::function<void(ITEM_SUB_TYPE place)> m_OnClickSlot;

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_EquipSlots;
    Handle<Node> m_SlotRoot;
    Handle<Node> m_NoSelectDesc;
    Handle<Node> m_FaceIconRoot;
    Handle<Text> m_NameText;
    Handle<CUIFaceIcon> m_FaceIcon;
    Shared<CCharacterData> m_CharacterData;

    REFLECT(CUIPvpRealtimeTacticsPresetEquip, m_EquipSlots, m_SlotRoot, m_NoSelectDesc, m_FaceIconRoot, m_NameText,
            OnClickSlot)
};

// --- Changing one place's preset

struct CUIPvpRealtimeTacticsPresetChangeScrollCellData {
    explicit CUIPvpRealtimeTacticsPresetChangeScrollCellData(Row<CPVPPresetEquipTemplet> preset);

    Row<CPVPPresetEquipTemplet> m_Data;
    std::vector<int> m_ItemIDList;
    std::vector<int> m_ArmorOptionIDList;
};
using PresetCellData = Shared<CUIPvpRealtimeTacticsPresetChangeScrollCellData>;

/// One preset: the four pieces and shared set options of an armour set, or the single item with its options.
class CUIPvpRealtimeTacticsPresetChangeScrollCell : public CUIReuseCell<PresetCellData>, public IReuseCellSelect {
public:
    void UpdateContent(const PresetCellData& data) override;
    void UpdateSelection() override;

    int m_ID = 0;
    std::function<Shared<CItem>(int itemID)> GetItem;

private:
    Handle<Node> m_SelectObj;
    Handle<Node> m_ArmorRoot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ArmorSlots;
    std::vector<Handle<Text>> m_SetOptionTexts;
    Handle<Node> m_SingleRoot;
    Handle<CUIItemThumbnailSlot> m_SingleSlot;
    Handle<Text> m_SingleNameText;
    std::vector<Handle<Text>> m_MainOptionTexts;
    Handle<CUIItemUniqueOptionText> m_UniqueOptionText;

    REFLECT(CUIPvpRealtimeTacticsPresetChangeScrollCell, Optional(m_SelectObj), m_ArmorRoot, m_ArmorSlots,
            m_SetOptionTexts, m_SingleRoot, m_SingleSlot, m_SingleNameText, m_MainOptionTexts, m_UniqueOptionText)
};

class CUIPvpRealtimeTacticsPresetChangeScrollVIew : public CUIReuseScrollView<PresetCellData> {
public:
    Shared<CItem> GetItem(int itemID);
    void ClearItem() { m_ItemByItemID.clear(); }

    int m_SelectPresetID = 0;

protected:
    void InitializeCell(Handle<CUIReuseCell<PresetCellData>> cell) override;

private:
    std::unordered_map<int, Shared<CItem>> m_ItemByItemID;

    REFLECT(CUIPvpRealtimeTacticsPresetChangeScrollVIew)
};

/// The presets that one place of a team member may take instead of its own, and the save of the one chosen.
class CUIPvpRealtimeTacticsPresetChange : public Behaviour {
public:
    void Open(ITEM_SUB_TYPE place, Shared<CCharacterData> character);
    Routine OnClickPresetSave();
    void OnClickClose();
    void SetPresetSaveResult(std::function<void()> result) { m_Result = std::move(result); }
    bool IsOpen() const { return GetNode()->IsActive(); }

protected:
    void OnCreated() override;

private:
    Handle<CUIPvpRealtimeTacticsPresetChangeScrollVIew> m_ScrollView;
    Handle<CUIPvpRealtimeTacticsPresetChangeScrollCell> m_CurrentPreset;
    Handle<Node> m_CurrentRoot;
    Handle<Node> m_EmptyText;
    Shared<CCharacterData> m_CharacterData;
    std::function<void()> m_Result;
    bool m_Saving = false;

    REFLECT(CUIPvpRealtimeTacticsPresetChange, m_ScrollView, m_CurrentPreset, m_CurrentRoot, m_EmptyText,
            OnClickPresetSave, OnClickClose)
};
