#pragma once

#include "data/enums/item_enums.h"
#include "engine/scene/routine.h"
#include "ui/character/character_info_page.h"

#include <vector>

class CCharacterData;
class CItem;
class CUIItemThumbnailSlot;
class Text;

/// What automatic equipping and releasing ask of the server, one entry a slot from weapon to ooparts.
struct EquipChange {
    std::vector<int64_t> Equip;
    std::vector<int64_t> Release;

    bool PutsOnNothing() const;
    /// Whether the character already wears exactly what would be put on.
    bool ChangesNothing(const std::vector<int64_t>& worn) const;
};

namespace CharacterEquipRules {
/// The best usable item of each slot, set pieces first as the hero's record recommends them.
EquipChange AutoEquip(const Shared<CCharacterData>& character);
/// Everything off, the special slots included.
EquipChange ReleaseAll(const Shared<CCharacterData>& character);
}  // namespace CharacterEquipRules

/// The equipment page of the hero information window: the eight slots, the counters, the selected item with its
/// actions, automatic equipping, taking everything off and the way to the management window.
class CUICharacterEquips : public CUICharacterInfoPage {
public:
    static constexpr int NORMAL_EQUIPMENT_COUNT = 6;
    static constexpr int SPECIAL_EQUIPMENT_COUNT = 2;

    void OpenPage(int64_t characterUID) override;
    bool OnPageBackStep() override;
    void ReleasePage() override;

    void OnClickEquipSlot(int slot);
    void OnClickAutoEquipItem();
    void OnClickItemRelease();
    void OnReleaseEquipItem();
    /// The change window on the selected slot.
    void OnChangeEquipItem();
    void MoveChangeEquipItem(ITEM_SUB_TYPE subType, int64_t itemUID);
    void OnEquipManage();
    void OnEquipGem();
    void OnGrowthItem();
    void OnClickEquipLock();
    void OnClickAppliedEffect();
    /// Redraws the slot of one item after something changed it; an item that is not equipment is left alone.
    void RefreshEquipItem(int64_t itemUID);
    void CloseDetail();
    void OnClickCloseDetail() { OnPageBackStep(); }

private:
    void SetData();
    void SetOptionLines(const CCharacterData& character);
    void DrawSlot(int slot, const Shared<CItem>& item, const Shared<CCharacterData>& character);
    void ShowDetail(const CItem& item);
    Routine CoLock(int64_t itemUID, bool lock);
    Shared<CItem> SelectedItem() const;
    Shared<CCharacterData> Character() const;
    void Send(const EquipChange& change);

    std::vector<Handle<CUIItemThumbnailSlot>> m_Slots;
    std::vector<Handle<Text>> m_ItemNameTexts;
    std::vector<Handle<Node>> m_SelectMarks;
    /// Lit on the slots whose piece adds to a set or a unique option at work.
    std::vector<Handle<Node>> m_OptionEffectObjects;
    /// Two set lines, then the weapon's and the accessory's unique option.
    std::vector<Handle<Text>> m_OptionList;
    Handle<Text> m_EquipmentCountText;
    Handle<Text> m_SpecialEquipmentCountText;
    Handle<Node> m_EmptyOptionObj;
    Handle<Node> m_ButtonList;
    Handle<Node> m_DetailObject;
    Handle<Text> m_DetailNameText;
    Handle<Node> m_GemButton;
    Handle<Node> m_EnchantButton;
    Handle<Node> m_AppliedEffectButton;
    Handle<Text> m_LockText;
    int64_t m_nCharacterUID = 0;
    int m_nSelectSlot = -1;

    REFLECT(CUICharacterEquips, m_Slots, m_ItemNameTexts, m_SelectMarks, m_OptionEffectObjects, m_OptionList,
            m_EquipmentCountText, m_SpecialEquipmentCountText, m_EmptyOptionObj, m_ButtonList, m_DetailObject,
            m_DetailNameText, m_GemButton, m_EnchantButton, m_AppliedEffectButton, m_LockText, OnClickEquipSlot,
            OnClickAutoEquipItem, OnClickItemRelease, OnReleaseEquipItem, OnChangeEquipItem, OnEquipManage, OnEquipGem,
            OnGrowthItem, OnClickEquipLock, OnClickAppliedEffect, CloseDetail, OnClickCloseDetail)
};
