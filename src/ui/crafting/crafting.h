/*
 * Declares the crafting window and the state that its handlers share. The element, piece and star
 * are the player's choice, and the recipe, materials, price and result IDs are derived from it, so
 * these change together when a page is set. The count, additive and option are chosen on top of a
 * recipe. The handles and the two source tab lists are reflected along with the click handlers,
 * while the running state is not.
 */
#pragma once

#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "data/items/craft_records.h"
#include "engine/scene/routine.h"
#include "net/wire/item_records.h"
#include "ui/display/growth_checks.h"
#include "ui/framework/window.h"
#include "ui/lists/simple_lists.h"

#include <utility>
#include <vector>

class CUIAbrasiveSelectPopup;
class CUIButton;
class CUICraftingTabButton;
class CUIItemThumbnailSlot;
class CUIOptionDetailPopup;
class CUIOptionSelectPopup;
class Image;
class RectTransform;
class CUIPriceButton;
class CUIToggle;
class CUIToggleGroup;
class Text;

/// The equipment workshop: an element, a piece and a star choose the recipe, whose materials, results and their
/// chances it shows; a count of one to ten is crafted and its pieces shown in the result window.
class CUICrafting : public CUIWindow {
public:
    enum class UI_CRAFTING_TYPE { NONE = 0, ARMOR = 1, WEAPON = 2 };
    static constexpr int MAX_CRAFT_LIMITCOUNT = 10;

    /// An element tab of the workshop: the craft type it chooses and its name.
    using STabData = ::STabData;

    // The way in for callers: it prepares the choice for the kind and then opens the window. NONE
    // leaves the tab list empty and the element as it was.
    void Open(UI_CRAFTING_TYPE type);
    Routine OpenCraftingResult(std::vector<WSItemData> items);

    TextHash GetWindowNameID() override { return WindowNameID; }
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

    void OnClickMainTab(const STabData& tab);
    void OnClickSubTab(int subType);
    void OnClickStarTab(int star);
    void OnClickAbrasiveButton();
    /// The special options that the recipe's results may carry.
    void OnClickOptionDetailPopup();
    void OnClickMinButton();
    void OnClickMinusButton();
    void OnClickPlusButton();
    void OnClickMaxButton();
    void OnClickCraftButton();
    void OnClickLockLevel(int star);
    /// The workshop's upgrades, in the facility window.
    void OnClickFacility();

    // Null while the current element, piece and star have no recipe, so test it before use.
    Row<CItemCraftTemplet> CurrentRecipe() const { return m_ItemCraftTemplet; }
    int CurrentCount() const { return m_nCurrentCraftCount; }
    int CurrentAbrasive() const { return m_nCurrentAbrasiveID; }
    int CurrentOption() const { return m_nCurrentOptionID; }
    const std::vector<int>& OptionIDList() const { return m_OptionIDList; }
    Handle<CUIOptionSelectPopup> OptionSelectPopup() const { return m_CUIOptionSelectPopup; }
    Handle<CUIAbrasiveSelectPopup> AbrasiveSelectPopup() const { return m_CUIAbaiveSelectPopup; }
    Handle<CUIOptionDetailPopup> OptionDetailPopup() const { return m_CUIDetailPopup; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override {}

private:
    static bool IsArmourKind(ITEM_CRAFT_TYPE type);
    static bool IsWeaponPiece(ITEM_SUB_TYPE type);
    static bool IsArmourPiece(ITEM_SUB_TYPE type);
    void SetMainPage(ITEM_CRAFT_TYPE type);
    void SetCraftPage();
    void RestoreKeepAbrasive();
    void SetCraftCount();
    void SetCraftToolTipText();
    void CloseSubPopups();
    void SetCraftState();
    CraftAbleInfo CraftCheck() const;
    int OptionSelectorHeld() const;
    Routine CoCraft();
    Routine CoPlaceCraftingCharacter();

    ITEM_CRAFT_TYPE m_eCurrentCraftType = ITEM_CRAFT_TYPE::ICT_WEAPON_EARTH;
    ITEM_SUB_TYPE m_eCurrentSubType = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
    // Counts from 1. From CraftingRules::UniqueStar up, the page shows the unique area, without
    // chances, and takes an option selector in place of the ordinary additive.
    int m_nCurrentStarType = 1;
    UI_CRAFTING_TYPE m_eKind = UI_CRAFTING_TYPE::WEAPON;
    Row<CItemCraftTemplet> m_ItemCraftTemplet;
    // Item ID first, then the discounted amount for one craft. An ID below 1 means that the recipe
    // does not use this material.
    std::pair<int, int> m_ItemMaterial_0;
    std::pair<int, int> m_ItemMaterial_1;
    // Discounted price of one craft; multiply by the count in 64 bits.
    int m_nCraftPrice = 0;
    // Kept between 1 and m_nMaxCraftCount by the plus and minus handlers.
    int m_nCurrentCraftCount = 1;
    int m_nMaxCraftCount = MAX_CRAFT_LIMITCOUNT;
    // Template ID of the item added to each craft, or 0 for none. At the unique star this is the
    // option selector.
    int m_nCurrentAbrasiveID = 0;
    // A special option ID for weapon pieces, but an item ID for armour pieces; 0 when nothing is
    // chosen.
    int m_nCurrentOptionID = 0;
    // The selector the player holds for the current piece, which need not be in use yet. It is
    // refreshed only at the unique star.
    int m_nOptionSelectItemID = 0;
    // Set with the two IDs below once a craft is answered, and used up by the next page draw. The
    // flag is needed because stored IDs of 0 are valid too.
    bool m_bKeepAbrasive = false;
    int m_nKeepAbrasiveID = 0;
    int m_nKeepOptionID = 0;
    int m_nResultCraftItemID = 0;
    // Item IDs of the last result group that has rows, with the first of them also in
    // m_nResultCraftItemID. The option popup chooses among them.
    std::vector<int> m_nResultCraftItemIDs;
    int m_nResultRewardEquipSubOptionGroupID = 0;
    std::vector<int> m_OptionIDList;
    std::string m_strDefaultCraftToolTip;
    std::string m_strDefaultCraftToolTipKey;
    // Guards the two strings above, which are read from the label a single time, before its text
    // is replaced.
    bool m_bDefaultToolTipRead = false;
    std::vector<STabData> m_TabArmorDataList;
    std::vector<STabData> m_TabWpnAccDataList;
    // A copy of one of the two lists above, chosen by Open.
    std::vector<STabData> m_TabDataList;

    Handle<CUICommonTabScrollView> m_TabScrollView;
    Handle<CUIToggleGroup> m_SubTabGroup;
    // Filled once in OnAwake and not reflected, since the group stops listing tabs that are
    // hidden.
    std::vector<Handle<CUIToggle>> m_SubTabs;
    Handle<CUIToggleGroup> m_StarTabGroup;
    // Entry 0 belongs to star 1. The length of this list sets how many stars OnOpen locks or
    // unlocks.
    std::vector<Handle<Node>> m_StarLocks;
    std::vector<Handle<CUICraftingTabButton>> m_StarTabButtons;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ResultSlots;
    // Entry i shows the chance of reward group i of the recipe, as m_ResultSlots does for its
    // piece.
    std::vector<Handle<Text>> m_RateTexts;
    Handle<CUIItemThumbnailSlot> m_AbrasiveSlot;
    Handle<CUIButton> m_AbrasiveButton;
    Handle<Text> m_ToolTipText;
    Handle<Text> m_CountText;
    Handle<CUIButton> m_MinusButton;
    Handle<CUIButton> m_PlusButton;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_CraftButton;
    Handle<Node> m_EmptyObj;
    Handle<Node> m_NormalObj;
    Handle<Node> m_UniqueObj;
    Handle<CUIItemThumbnailSlot> m_UniqueResultSlot;
    Handle<Text> m_OptionDetailTitleText;
    std::vector<Handle<Image>> m_OptionIcons;
    Handle<Node> m_HotTimeObj;
    Handle<Text> m_BeforeCostText;
    Handle<RectTransform> m_CharacterAnchor;
    Handle<CUIOptionDetailPopup> m_CUIDetailPopup;
    Handle<CUIAbrasiveSelectPopup> m_CUIAbaiveSelectPopup;
    Handle<CUIOptionSelectPopup> m_CUIOptionSelectPopup;

    REFLECT(CUICrafting, m_TabScrollView, m_SubTabGroup, m_StarTabGroup, m_StarLocks, m_StarTabButtons, m_MaterialSlots,
            m_ResultSlots, m_RateTexts, m_AbrasiveSlot, m_AbrasiveButton, m_ToolTipText, m_CountText, m_MinusButton,
            m_PlusButton, m_PriceText, m_CraftButton, m_EmptyObj, m_NormalObj, m_UniqueObj, m_UniqueResultSlot,
            m_OptionDetailTitleText, m_OptionIcons, m_HotTimeObj, m_BeforeCostText, m_CharacterAnchor, m_CUIDetailPopup,
            m_CUIAbaiveSelectPopup, m_CUIOptionSelectPopup, m_TabArmorDataList, m_TabWpnAccDataList, OnClickMainTab,
            OnClickSubTab, OnClickStarTab, OnClickAbrasiveButton, OnClickOptionDetailPopup, OnClickMinButton,
            OnClickMinusButton, OnClickPlusButton, OnClickMaxButton, OnClickCraftButton, OnClickLockLevel,
            OnClickFacility)
};
