#pragma once

#include "data/enums/item_enums.h"
#include "engine/scene/routine.h"
#include "ui/character/character_info_page.h"

#include <array>
#include <functional>
#include <vector>

class CCharacterData;
class CItem;
class CUIRedDot;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIItemSpecialOptionText;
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
/// The per-slot rule: the best usable piece of that sub type in place of what is worn, or nothing without one.
void CreateAutoEquipItem(EquipChange& change, const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType);
/// Everything off, the special slots included.
EquipChange ReleaseAll(const Shared<CCharacterData>& character);
}  // namespace CharacterEquipRules

/// One slot of the equipment page: the press that selects it, where its thumbnail stands, the glow lit while its piece
/// adds to an option at work, its name line and the mark of the selected slot.
class CUICharacterEquipmentSlot {
public:
    Handle<Node> m_Button;
    Handle<Node> m_ItemThumbnailParent;
    Handle<Node> m_OptionEffectObject;
    Handle<Text> m_ItemNameText;
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Node> m_SelectMark;
    std::function<void(CUICharacterEquipmentSlot&)> m_ClickCallBack;
    bool m_bInit = false;
    ITEM_SUB_TYPE SlotType = ITEM_SUB_TYPE::ITS_NONE;
    int64_t ItemUID = 0;

    bool IsEnableItem() const { return ItemUID != 0; }
    /// Gives the slot its kind and what a press on it does; only the first call counts.
    void Initialize(ITEM_SUB_TYPE slotType, std::function<void(CUICharacterEquipmentSlot&)> click);
    /// Shows the piece, or empties the slot for none. A special piece goes by its first unique option.
    void SetData(const Shared<CItem>& item, const Shared<CCharacterData>& character);
    void SetSelect(bool selected) const;
    void SetEffect(bool shown) const;
    void OnClick();
    void Release();

    REFLECT(CUICharacterEquipmentSlot, m_Button, Optional(m_ItemThumbnailParent), Optional(m_OptionEffectObject),
            Optional(m_ItemNameText), m_Thumbnail, Optional(m_SelectMark))
};

/// The equipment page of the hero information window: the eight slots, the counters, the selected item with its
/// actions, automatic equipping, taking everything off and the way to the management window.
class CUICharacterEquips : public CUICharacterInfoPage {
public:
    static constexpr int NORMAL_EQUIPMENT_COUNT = 6;
    static constexpr int SPECIAL_EQUIPMENT_COUNT = 2;

    /// The information window's tab shows the page through these, with its own menu and red dot callbacks.
    void OpenPage(int64_t characterUID) override { Open(characterUID, m_OnVisibleMenuCallBack, m_OnEquipChange); }
    bool OnPageBackStep() override { return OnTopSubMenuBackStep(); }
    void ClosePage() override { Close(); }
    void ReleasePage() override { Release(); }
    void SetHideButton(bool hide) override;

    /// Shows the page for the hero; the menu callback shows or hides the window's menu, and the other runs after
    /// every redraw.
    void Open(int64_t characterUID, std::function<void(bool)> onVisibleMenu, std::function<void()> onEquipChange);
    void Close() { GetNode()->SetActive(false); }
    /// Gives every slot's piece back and forgets the selection.
    void Release();
    /// The back key: closes the card of the selected piece when it is open.
    bool OnTopSubMenuBackStep();

    /// A press on the slot of that place, from the weapon (0) to the ooparts (7).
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
    void OnClickEquipLock(int64_t itemUID);
    void OnClickAppliedEffect();
    /// Redraws the slot of one item after something changed it; an item that is not equipment is left alone.
    void RefreshEquipItem(int64_t itemUID);
    void CloseDetail();
    void OnClickCloseDetail() { OnTopSubMenuBackStep(); }

    /// The slot whose piece is shown with its actions, or none.
    CUICharacterEquipmentSlot* SelectEquipSlot() const { return m_SelectEquipSlot; }

private:
    void Initialize();
    void SetData();
    void RefreshEquipmentSummary(const CCharacterData& character);
    void SetOptionLines(const CCharacterData& character);
    void HideEffects();
    void SelectSlot(CUICharacterEquipmentSlot& slot);
    void ShowDetail(const CItem& item);
    Shared<CItem> SelectedItem() const;
    Shared<CCharacterData> Character() const;
    void Send(const EquipChange& change);
    /// The eight slots in the order of their sub types, from the weapon to the ooparts.
    std::array<CUICharacterEquipmentSlot*, 8> Slots();
    CUICharacterEquipmentSlot* SlotOf(ITEM_SUB_TYPE subType);

    CUICharacterEquipmentSlot m_Weapon;
    CUICharacterEquipmentSlot m_Accessory;
    CUICharacterEquipmentSlot m_Helmet;
    CUICharacterEquipmentSlot m_Armor;
    CUICharacterEquipmentSlot m_Gloves;
    CUICharacterEquipmentSlot m_Shoes;
    CUICharacterEquipmentSlot m_Exclusive;
    CUICharacterEquipmentSlot m_OOParts;
    Handle<Text> m_EquipmentCountText;
    Handle<Text> m_SpecialEquipmentCountText;
    Handle<Node> m_AppliedEffectButton;
    std::vector<Handle<CUIRedDot>> m_SpecialEquipmentRedDots;
    /// The card of the selected slot's piece, inside the page.
    Handle<CUIItemToolTip> m_SelectItemToolTip;
    Handle<Node> m_EmptyOptionObj;
    /// Two set lines, then the weapon's and the accessory's unique option.
    std::vector<Handle<CUIItemSpecialOptionText>> m_OptionList;
    Handle<Node> m_AllEquipButton;
    Handle<Node> m_AllReleaseButton;
    Handle<Node> m_ButtonList;
    Handle<Node> m_DetailObject;
    Handle<Text> m_DetailNameText;
    Handle<Node> m_GemButton;
    Handle<Node> m_EnchantButton;
    bool m_bInit = false;
    int64_t m_nCharacterUID = 0;
    CUICharacterEquipmentSlot* m_SelectEquipSlot = nullptr;

    REFLECT(CUICharacterEquips, m_Weapon, m_Accessory, m_Helmet, m_Armor, m_Gloves, m_Shoes, m_Exclusive, m_OOParts,
            m_EquipmentCountText, m_SpecialEquipmentCountText, m_AppliedEffectButton,
            Optional(m_SpecialEquipmentRedDots), m_SelectItemToolTip, m_EmptyOptionObj, m_OptionList, m_AllEquipButton,
            m_AllReleaseButton, m_ButtonList, m_DetailObject, Optional(m_DetailNameText), m_GemButton, m_EnchantButton,
            OnClickEquipSlot, OnClickAutoEquipItem, OnClickItemRelease, OnReleaseEquipItem, OnChangeEquipItem,
            OnEquipManage, OnEquipGem, OnGrowthItem, OnClickAppliedEffect, CloseDetail, OnClickCloseDetail)
};
