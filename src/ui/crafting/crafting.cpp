/*
 * Draws the crafting window and sends its craft request. Open chooses weapons or armour and sets
 * the starting choice; OnOpen fills the tabs and calls SetMainPage, which leads to SetCraftPage,
 * where the recipe is looked up and its results drawn, and from there to SetCraftState. A new
 * element, piece or star goes through SetCraftPage again, while a new count or additive needs only
 * SetCraftState, as the recipe stays the same. A null recipe marks an empty page, on which the
 * count, additive and craft handlers return at once. CoCraft asks for consent, sends the request
 * and stores the additive for the next SetCraftPage.
 */
#include "ui/crafting/crafting.h"

#include "assets/resource_manager.h"
#include "data/items/craft_tables.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/crafting/crafting_material.h"
#include "ui/crafting/crafting_option_popup.h"
#include "ui/crafting/crafting_result.h"
#include "ui/crafting/crafting_rules.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/item_names.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/sub_options.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using enum ITEM_SUB_TYPE;

// Zero stands both for an item the player does not hold and for an ID of zero or below, so callers
// can pass an unset material or additive without testing it first.
int64_t CraftHeld(int itemID) {
    const Shared<CItem> item = itemID > 0 ? CPlayer::ItemInventory().FindItemByTempletID(itemID) : nullptr;
    return item ? item->Quantity : 0;
}

/// The item of that additive kind that the player holds; there is at most one stack of each.
int HeldOfSubType(ITEM_SUB_TYPE type) {
    const auto items = CPlayer::ItemInventory().FindItemsBySubType(type);
    return items.empty() ? 0 : items.front()->Templet->ID;
}

constexpr ITEM_CRAFT_TYPE WeaponKinds[] = {ITEM_CRAFT_TYPE::ICT_WEAPON_EARTH, ITEM_CRAFT_TYPE::ICT_WEAPON_WATER,
                                           ITEM_CRAFT_TYPE::ICT_WEAPON_FIRE, ITEM_CRAFT_TYPE::ICT_WEAPON_LIGHT,
                                           ITEM_CRAFT_TYPE::ICT_WEAPON_DARK};

}  // namespace

// Tests the numbers of the enum with both ends included: 4 and 8 are armour, 3 and 9 are not.
// Renumbering ITEM_CRAFT_TYPE would change the answer without an error from the compiler.
bool CUICrafting::IsArmourKind(ITEM_CRAFT_TYPE type) { return int(type) >= 4 && int(type) <= 8; }

// Accessories are crafted under the weapon elements, so they count as weapon pieces here and share
// the weapon's rules for tabs, additives and options.
bool CUICrafting::IsWeaponPiece(ITEM_SUB_TYPE type) { return type == ITS_EQUIP_WEAPON || type == ITS_EQUIP_ACCESSORY; }

bool CUICrafting::IsArmourPiece(ITEM_SUB_TYPE type) {
    return type == ITS_EQUIP_HELMET || type == ITS_EQUIP_ARMOR || type == ITS_EQUIP_GLOVES || type == ITS_EQUIP_SHOES;
}

void CUICrafting::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_BG};
}

// Each back step closes one popup at most and returns false while it does so; true comes back only
// when none of the three was shown. The two selection popups are left by way of their cancel
// handler, as OnClickAbrasiveButton may be waiting for their choice.
bool CUICrafting::OnTopMenuBackStep() {
    if (m_CUIDetailPopup->IsShown()) {
        m_CUIDetailPopup->Close();
        return false;
    }
    if (m_CUIAbaiveSelectPopup->IsShown()) {
        m_CUIAbaiveSelectPopup->OnClickCancel();
        return false;
    }
    if (m_CUIOptionSelectPopup->IsShown()) {
        m_CUIOptionSelectPopup->OnClickCancel();
        return false;
    }
    return true;
}

void CUICrafting::CloseSubPopups() {
    m_CUIDetailPopup->Close();
    m_CUIAbaiveSelectPopup->Close();
    m_CUIOptionSelectPopup->Close();
}

// The tab list, element and piece are set before OpenUI because OnOpen reads them to build the
// page. Anything kept from an earlier craft is dropped and the star goes back to 1, so a newly
// opened workshop starts without an additive.
void CUICrafting::Open(UI_CRAFTING_TYPE type) {
    m_eKind = type;
    WindowNameID =
        Symbol::GetCustomHashCode(type == UI_CRAFTING_TYPE::ARMOR ? "SYS_CRAFT_TITLE_01" : "SYS_CRAFT_TITLE_02");
    m_TabDataList.clear();
    if (type == UI_CRAFTING_TYPE::WEAPON) {
        m_eCurrentCraftType = ITEM_CRAFT_TYPE::ICT_WEAPON_EARTH;
        m_eCurrentSubType = ITS_EQUIP_WEAPON;
        m_TabDataList = m_TabWpnAccDataList;
    } else if (type == UI_CRAFTING_TYPE::ARMOR) {
        m_eCurrentCraftType = ITEM_CRAFT_TYPE::ICT_ARMOR_EARTH;
        m_eCurrentSubType = ITS_EQUIP_HELMET;
        m_TabDataList = m_TabArmorDataList;
    }
    m_bKeepAbrasive = false;
    m_nKeepAbrasiveID = m_nKeepOptionID = 0;
    m_nCurrentStarType = 1;
    OpenUI();
}

Routine CUICrafting::CoPlaceCraftingCharacter() {
    // The bench camera's projection settles a frame after its jump; a smith placed earlier lands far below the floor.
    co_await NextFrame();
    co_await EndOfFrame();
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->SetCraftingNPC(true, m_CharacterAnchor);
}

void CUICrafting::OnAwake() {
    m_TabScrollView->OnClickAction = Guard([this](const STabData& tab) { OnClickMainTab(tab); });
    m_CraftButton->m_UseDisableClick = true;
    // Taken while all are shown: a kind hides the other kind's pieces, and the group no longer lists hidden ones.
    m_SubTabs = m_SubTabGroup->Toggles();
}

void CUICrafting::OnOpen() {
    CUIWindow::OnOpen();
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) {
        // The smith is put where the anchor shows through the bench camera, so the camera goes first and the smith
        // follows once the window is laid out.
        scene->SetFacilityCam(FACILITY_CATEGORY_TYPE::FCT_CRAFT, true);
        scene->SetCraftingNPC(true);
        Run(CoPlaceCraftingCharacter());
    }
    CloseSubPopups();

    m_TabScrollView->SetData(m_TabDataList);
    // The tab is found by its craft type. If the list holds no such tab, nothing is selected here,
    // but the page for the current craft type is still drawn below.
    if (const auto current = std::ranges::find(m_TabDataList, m_eCurrentCraftType, &STabData::CraftType);
        current != m_TabDataList.end())
        m_TabScrollView->SelectTab(*current);

    // Stars count from 1 and the vectors from 0, hence the star - 1. At workshop level 3, stars 1
    // to 3 can be chosen and have their locks hidden, while star 4 and above are disabled and show
    // a lock.
    const int level = CFacilityManager::CraftWorkshop().CraftEnchantLevel();
    for (int star = 1; star <= int(m_StarLocks.size()); ++star) {
        m_StarTabGroup->SetInteractable(star, level >= star);
        m_StarLocks[size_t(star - 1)]->SetActive(level < star);
        if (size_t(star) <= m_StarTabButtons.size()) m_StarTabButtons[size_t(star - 1)]->SetEnable(level >= star);
    }

    m_nCurrentCraftCount = 1;
    SetMainPage(m_eCurrentCraftType);
}

// Moves the window to an element. The chosen piece survives a change between elements of the same
// kind, and falls back to the helmet or the weapon only when it belongs to the other kind. This
// has to happen before SetCraftPage, which looks the recipe up by element, piece and star
// together.
void CUICrafting::SetMainPage(ITEM_CRAFT_TYPE type) {
    const bool armour = IsArmourKind(type);
    m_OptionDetailTitleText->SetText(GetML(armour ? "SYS_CRAFTING_OPTION_TOOLTIP2" : "SYS_CRAFTING_OPTION_TOOLTIP1"));
    if (armour && IsWeaponPiece(m_eCurrentSubType)) m_eCurrentSubType = ITS_EQUIP_HELMET;
    if (!armour && !IsWeaponPiece(m_eCurrentSubType)) m_eCurrentSubType = ITS_EQUIP_WEAPON;
    // A tab is shown when exactly one of the two conditions holds. For an armour element the
    // weapon tab gives true != true and is hidden, and the helmet tab gives false != true and is
    // shown; for a weapon element it is the reverse.
    for (const Handle<CUIToggle>& tab : m_SubTabs)
        tab->GetNode()->SetActive(IsWeaponPiece(ITEM_SUB_TYPE(tab->m_nIndex)) != armour);
    m_eCurrentCraftType = type;
    // The toggles are set without notice because the page is drawn once at the end of this method;
    // a notice that reached OnClickSubTab or OnClickStarTab would draw it again.
    m_SubTabGroup->SetIsOnWithoutNotify(int(m_eCurrentSubType));
    m_StarTabGroup->SetIsOnWithoutNotify(m_nCurrentStarType);
    for (size_t i = 0; i < m_StarTabButtons.size(); ++i)
        m_StarTabButtons[i]->SetSelect(int(i) + 1 == m_nCurrentStarType);
    SetCraftPage();
}

// Takes over the additive and option stored after a successful craft, or clears both if none were
// stored. The store is emptied either way, so it serves a single page draw. Option and additive
// are cleared together, since an option without its selector item could not be paid for.
void CUICrafting::RestoreKeepAbrasive() {
    if (m_bKeepAbrasive) {
        m_nCurrentAbrasiveID = m_nKeepAbrasiveID;
        m_nCurrentOptionID = m_nKeepOptionID;
        // A kept additive lasts only while some of it is left.
        if (m_nKeepAbrasiveID >= 1 && CraftHeld(m_nKeepAbrasiveID) < 1) m_nCurrentAbrasiveID = m_nCurrentOptionID = 0;
    } else {
        m_nCurrentAbrasiveID = m_nCurrentOptionID = 0;
    }
    m_bKeepAbrasive = false;
    m_nKeepAbrasiveID = m_nKeepOptionID = 0;
}

// Rebuilds the page for the current element, piece and star. The slots, rates and icons are all
// hidden first and shown again only where the recipe fills them, so nothing of the previous recipe
// stays on screen when the new one has fewer results or does not exist.
void CUICrafting::SetCraftPage() {
    const bool unique = m_nCurrentStarType >= CraftingRules::UniqueStar;
    m_nResultRewardEquipSubOptionGroupID = 0;
    m_NormalObj->SetActive(!unique);
    m_UniqueObj->SetActive(unique);
    // Must run before SetCraftState at the end, which draws the additive slot and the changed
    // rates from the IDs set here.
    RestoreKeepAbrasive();
    m_OptionIDList.clear();
    m_nResultCraftItemID = 0;
    m_nResultCraftItemIDs.clear();
    for (const Handle<Image>& icon : m_OptionIcons) icon->GetNode()->SetActive(false);
    m_ItemCraftTemplet =
        CraftTables::Instance().GetItemCraftTemplet(m_eCurrentCraftType, m_eCurrentSubType, m_nCurrentStarType);
    const bool found = bool(m_ItemCraftTemplet);
    m_EmptyObj->SetActive(!found);
    for (const auto& slot : m_MaterialSlots) slot->GetNode()->SetActive(false);
    for (const auto& slot : m_ResultSlots) slot->GetNode()->SetActive(false);
    for (const auto& rate : m_RateTexts) rate->GetNode()->SetActive(false);
    m_UniqueResultSlot->GetNode()->SetActive(false);
    m_AbrasiveSlot->GetNode()->SetActive(false);
    m_PriceText->SetText({});
    // Without a recipe the materials and the price keep their former values. They are not used,
    // because the methods that read them for drawing or crafting test m_ItemCraftTemplet first.
    if (!found) {
        SetCraftToolTipText();
        m_AbrasiveButton->SetInteractable(false);
        m_CraftButton->SetInteractable(false);
        return;
    }

    // Each pair holds an item ID and the discounted amount for one craft. The count is multiplied
    // in later, where the amount is shown or spent, so a change of count does not need a new page.
    m_ItemMaterial_0 = {m_ItemCraftTemplet->MaterialID_0,
                        int(CUtilUI::GetCraftDiscountMaterial(m_ItemCraftTemplet->MaterialCount_0))};
    m_ItemMaterial_1 = {m_ItemCraftTemplet->MaterialID_1,
                        int(CUtilUI::GetCraftDiscountMaterial(m_ItemCraftTemplet->MaterialCount_1))};
    m_nCraftPrice = int(CUtilUI::GetCraftDiscountCost(m_ItemCraftTemplet->Price, true));
    m_nCurrentCraftCount = 1;

    const auto& groups = m_ItemCraftTemplet->RewardGroupID;
    const auto sprite = [](const std::string& name) {
        return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
    };
    // The option icons are those of the last result slot's pieces: a unique recipe names its group there.
    const size_t lastSlot = groups.size() - 1;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == 0) continue;
        const auto rows = i < groups.size() && groups[i] != 0
                              ? CraftTables::Instance().GetItemCraftTempletList(groups[i])
                              : RowList<CItemCraftRewardTemplet>();
        if (rows.empty()) continue;
        // Each filled group overwrites these, so they end up describing the last one that has
        // rows. With groups 11, 0 and 13 the IDs of group 11 are replaced by those of 13, and the
        // zero is passed over.
        m_nResultCraftItemID = rows.front()->ItemID;
        m_nResultCraftItemIDs.clear();
        for (const auto row : rows) m_nResultCraftItemIDs.push_back(row->ItemID);
        if (unique) {
            m_UniqueResultSlot->GetNode()->SetActive(true);
            m_UniqueResultSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, rows.front()->ItemID, 0);
            m_UniqueResultSlot->SetShowCount(false);
            m_UniqueResultSlot->SetUniqueOptionIcon(false);
            m_UniqueResultSlot->SetSetOptionIcon(false);
            // Read by SetCraftToolTipText after the loop. It stays 0 for the lower stars, whose
            // tooltip does not use it.
            m_nResultRewardEquipSubOptionGroupID = rows.front()->RewardEquipSubOptionGroupID;
        } else if (i < m_ResultSlots.size()) {
            m_ResultSlots[i]->GetNode()->SetActive(true);
            m_ResultSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, rows.front()->ItemID, 0);
            m_ResultSlots[i]->SetShowCount(false);
            m_ResultSlots[i]->SetUniqueOptionIcon(false);
            m_ResultSlots[i]->SetSetOptionIcon(false);
        }
        if (i != lastSlot) continue;
        // The options that the last slot's pieces carry, one icon for each row.
        for (size_t j = 0; j < rows.size(); ++j) {
            // A row whose item is not found is skipped, but j still moves on, so icon j goes on
            // belonging to row j and is simply left hidden.
            const auto item = ItemTables::Instance().GetItemTemplet(rows[j]->ItemID);
            if (!item) continue;
            const Handle<Image> icon = j < m_OptionIcons.size() ? m_OptionIcons[j] : Handle<Image>();
            // Adds the option to the list even when there is no icon for its row, so the detail
            // popup can show more options than the page has icons for.
            const auto show = [&](int optionID) {
                const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(optionID);
                if (!option) return;
                m_OptionIDList.push_back(optionID);
                if (!icon) return;
                icon->GetNode()->SetActive(true);
                icon->SetSprite(sprite(option->IconName));
            };
            // Both calls use the same icon. An item with a set option and a unique option puts
            // both IDs in the list, and the unique option's picture, drawn second, is the one left
            // showing.
            if (item->SetOptionID > 0) show(item->SetOptionID);
            if (!item->UniqueOptionIDList.empty()) show(item->UniqueOptionIDList.front());
        }
    }
    SetCraftToolTipText();
    SetCraftState();
}

// The label is shared by the default hint and the unique star's text, so the default is read once,
// before anything here has overwritten it. Reading it later could pick up the unique text instead.
// The message key is preferred over the plain text when the label has one.
void CUICrafting::SetCraftToolTipText() {
    if (!m_bDefaultToolTipRead) {
        m_strDefaultCraftToolTip = m_ToolTipText->GetText();
        if (const Handle<CUIText> text = m_ToolTipText.As<CUIText>()) m_strDefaultCraftToolTipKey = text->m_MessageKey;
        m_bDefaultToolTipRead = true;
    }
    if (m_nCurrentStarType < CraftingRules::UniqueStar) {
        m_ToolTipText->GetNode()->SetActive(true);
        if (!m_strDefaultCraftToolTipKey.empty())
            m_ToolTipText->SetKey(m_strDefaultCraftToolTipKey);
        else
            m_ToolTipText->SetText(m_strDefaultCraftToolTip);
        return;
    }
    // A unique recipe whose group gives a count of 0 hides the label rather than showing a
    // sentence about zero options.
    const int count = CUtilUI::GetSubOptionTopLevelMaxCount(m_nResultRewardEquipSubOptionGroupID);
    m_ToolTipText->GetNode()->SetActive(count > 0);
    if (count > 0) m_ToolTipText->SetText(GetML("SYS_CRAFT_LEGEND_SUB_OPTION_TOP_LEVEL", count, 4));
}

// Redraws the material and additive slots with the needed amount against the held one. A material
// of 2 pieces at a count of 5 asks for 10.
void CUICrafting::SetCraftCount() {
    if (!m_ItemCraftTemplet) return;
    const auto draw = [this](const Handle<CUIItemThumbnailSlot>& slot, std::pair<int, int> material) {
        slot->GetNode()->SetActive(material.first >= 1);
        if (material.first < 1) return;
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, material.first, material.second);
        slot->SetShowCount(false);
        // Widened before multiplying, so the product is formed in 64 bits.
        slot->SetHaveCount(int64_t(material.second) * m_nCurrentCraftCount, CraftHeld(material.first));
        slot->SetCheckItemConsumableInventory(true);
    };
    if (m_MaterialSlots.size() >= 2) {
        draw(m_MaterialSlots[0], m_ItemMaterial_0);
        draw(m_MaterialSlots[1], m_ItemMaterial_1);
    }
    // One additive is spent for each craft, so the amount needed equals the craft count.
    m_AbrasiveSlot->GetNode()->SetActive(m_nCurrentAbrasiveID != 0);
    if (m_nCurrentAbrasiveID != 0) {
        m_AbrasiveSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nCurrentAbrasiveID, 1);
        m_AbrasiveSlot->SetShowCount(false);
        m_AbrasiveSlot->SetHaveCount(m_nCurrentCraftCount, CraftHeld(m_nCurrentAbrasiveID));
    }
}

// Gives the item ID of the held option selector, which differs between weapon and armour pieces,
// or 0 if the player has none.
int CUICrafting::OptionSelectorHeld() const {
    if (IsWeaponPiece(m_eCurrentSubType)) return HeldOfSubType(ITS_MATERIAL_CRAFT_ADDTION_2);
    if (IsArmourPiece(m_eCurrentSubType)) return HeldOfSubType(ITS_MATERIAL_CRAFT_ADDTION_3);
    return 0;
}

// Collects what one craft costs, with the count beside it, for CUtilUI::IsCraftable. Used both to
// enable the button and to check again when it is pressed, so the two judge the same figures. A
// material with no ID, or with an amount of 0, is left out.
CraftAbleInfo CUICrafting::CraftCheck() const {
    CraftAbleInfo craft{
        .m_nCraftPrice = m_nCraftPrice, .m_nCraftCount = m_nCurrentCraftCount, .m_AbrasiveID = m_nCurrentAbrasiveID};
    for (const auto& material : {m_ItemMaterial_0, m_ItemMaterial_1})
        if (material.first >= 1 && material.second >= 1) craft.m_Materials.push_back({material.first, material.second});
    return craft;
}

// Redraws everything that depends on the count, the additive, the option or the player's holdings.
// Call it after changing any of these; it does not look the recipe up again.
void CUICrafting::SetCraftState() {
    if (!m_ItemCraftTemplet) return;
    m_MinusButton->SetInteractable(m_nCurrentCraftCount > 1);
    m_PlusButton->SetInteractable(m_nCurrentCraftCount < m_nMaxCraftCount);
    m_CountText->SetText(std::to_string(m_nCurrentCraftCount));
    SetCraftCount();

    if (m_nCurrentStarType >= CraftingRules::UniqueStar) {
        // Looked up at each redraw, because the last selector may have been spent by the craft
        // just made. OnClickAbrasiveButton passes this ID to the option popup.
        m_nOptionSelectItemID = OptionSelectorHeld();
        m_AbrasiveButton->SetInteractable(m_nOptionSelectItemID != 0);
        // For armour the chosen option is itself an item ID, so the result slot can show the
        // chosen piece. For weapons it is a special option and not an item, and the slot is left
        // alone.
        if (IsArmourPiece(m_eCurrentSubType) && m_nCurrentOptionID != 0)
            m_UniqueResultSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nCurrentOptionID, 0);
    } else {
        m_AbrasiveButton->SetInteractable(HeldOfSubType(ITS_MATERIAL_CRAFT_ADDTION_1) != 0);
    }

    const auto& groups = m_ItemCraftTemplet->RewardGroupID;
    const auto abrasive =
        m_nCurrentAbrasiveID != 0 ? ItemTables::Instance().GetItemTemplet(m_nCurrentAbrasiveID) : nullptr;
    for (size_t i = 0; i < m_RateTexts.size(); ++i) {
        const Handle<Text>& text = m_RateTexts[i];
        // The unique grade draws no chances: its results stand in their own area.
        text->GetNode()->SetActive(m_nCurrentStarType < CraftingRules::UniqueStar);
        int rate = i < m_ItemCraftTemplet->RewardRate.size() ? m_ItemCraftTemplet->RewardRate[i] : 0;
        Color color = Color::White;
        const auto rows = i < groups.size() && groups[i] != 0
                              ? CraftTables::Instance().GetItemCraftTempletList(groups[i])
                              : RowList<CItemCraftRewardTemplet>();
        // The first row stands for the whole group: its grade decides how the additive affects
        // this slot.
        const auto first = rows.empty() ? nullptr : ItemTables::Instance().GetItemTemplet(rows.front()->ItemID);
        // Only this kind of additive changes the chances; the selectors used at the unique star
        // leave them as they are. With an additive of grade 3, a slot of grade 3 turns green, one
        // of grade 2 red, and one of grade 4 stays white.
        if (abrasive && first && abrasive->ItemSubType == ITS_MATERIAL_CRAFT_ADDTION_1) {
            const int slotGrade = int(first->ItemGrade);
            const int grade = int(abrasive->ItemGrade);
            rate = CraftingRules::AbrasiveRate(rate, slotGrade, grade, abrasive->MaterialValue,
                                               CFacilityManager::CraftWorkshop().CraftMaterialAddition());
            if (slotGrade == grade) color = Color(0, 1, 0, 1);
            if (slotGrade < grade) color = Color(1, 0, 0, 1);
        }
        text->SetColor(color);
        text->SetText(Format("{0}%", rate));
    }

    m_CraftButton->SetInteractable(CUtilUI::IsCraftable(CraftCheck(), false));
    // The price is widened first because the product can pass the limit of a 32-bit int:
    // 300,000,000 for one craft makes 3,000,000,000 for ten. Holding exactly the total counts as
    // enough.
    const int64_t total = int64_t(m_nCraftPrice) * m_nCurrentCraftCount;
    m_PriceText->SetText(Format("{0:N0}", total));
    m_PriceText->SetColor(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= total ? CUtilUI::HexToColor(0xFEFEFEFF)
                                                                                  : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    const bool hotTime = CBuffSystemManager::Instance().GetIsNotiCraftCostDown();
    m_HotTimeObj->SetActive(hotTime);
    m_BeforeCostText->GetNode()->SetActive(hotTime);
    if (hotTime)
        m_BeforeCostText->SetText(
            Format("{0:N0}", CUtilUI::GetCraftDiscountCost(m_ItemCraftTemplet->Price, false) * m_nCurrentCraftCount));
}

// Pressing the current element again does nothing, so the count and the additive are not lost.
void CUICrafting::OnClickMainTab(const STabData& tab) {
    if (tab.CraftType == m_eCurrentCraftType) return;
    m_TabScrollView->SelectTab(tab);
    SetMainPage(tab.CraftType);
}

// Goes through SetCraftPage, so choosing a piece puts the count back to 1 when a recipe is found,
// and clears an additive that was not stored by a craft.
void CUICrafting::OnClickSubTab(int subType) {
    m_eCurrentSubType = ITEM_SUB_TYPE(subType);
    SetCraftPage();
}

void CUICrafting::OnClickStarTab(int star) {
    m_nCurrentStarType = star;
    SetCraftPage();
}

// Speaks up only for stars above the workshop level: at level 3 a press on star 4 shows the
// message and one on star 3 does nothing.
void CUICrafting::OnClickLockLevel(int star) {
    if (star <= CFacilityManager::CraftWorkshop().CraftEnchantLevel()) return;
    CUIManager::Instance().SimpleMessage(GetML("SYS_AGIT_FAIL_MES"));
}

void CUICrafting::OnClickFacility() {
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_CRAFT);
}

void CUICrafting::OnClickMinButton() {
    if (!m_ItemCraftTemplet) return;
    m_nCurrentCraftCount = 1;
    SetCraftState();
}

void CUICrafting::OnClickMinusButton() {
    if (!m_ItemCraftTemplet) return;
    m_nCurrentCraftCount = std::max(1, m_nCurrentCraftCount - 1);
    SetCraftState();
}

void CUICrafting::OnClickPlusButton() {
    if (!m_ItemCraftTemplet) return;
    m_nCurrentCraftCount = std::min(m_nMaxCraftCount, m_nCurrentCraftCount + 1);
    SetCraftState();
}

// Gathers the need for one craft and the amount held of each material, plus one additive per craft
// if one is chosen. Gold is not among the needs; SetCraftState compares it with the new total
// afterwards.
void CUICrafting::OnClickMaxButton() {
    if (!m_ItemCraftTemplet) return;
    std::vector<CraftingRules::Need> needs;
    for (const auto& material : {m_ItemMaterial_0, m_ItemMaterial_1})
        if (material.first > 0) needs.push_back({material.second, CraftHeld(material.first)});
    if (m_nCurrentAbrasiveID > 0) needs.push_back({1, CraftHeld(m_nCurrentAbrasiveID)});
    m_nCurrentCraftCount = CraftingRules::MostCrafts(needs, m_nMaxCraftCount);
    SetCraftState();
}

void CUICrafting::OnClickAbrasiveButton() {
    if (!m_ItemCraftTemplet) return;
    // The window is passed as a parameter and not captured, because a coroutine keeps its
    // parameters in its own frame, while the captures belong to the lambda object, which is gone
    // once this statement ends. The handle is tested again after each wait, as the window may have
    // been destroyed meanwhile.
    Run([](Handle<CUICrafting> self) -> Routine {
        if (!self) co_return;
        if (self->m_nCurrentStarType >= CraftingRules::UniqueStar) {
            // Copied before the wait, since a redraw in the meantime may change the member; the
            // additive set below is then the one the popup was opened with.
            const int selector = self->m_nOptionSelectItemID;
            const int choice = co_await self->m_CUIOptionSelectPopup->Open(
                self->m_nResultCraftItemID, self->m_nCurrentOptionID, selector, self->m_nResultCraftItemIDs, 0);
            // A negative choice leaves everything as it was. Zero removes the option and with it
            // the selector, and 1 or more sets both, so a selector is spent only when an option is
            // chosen.
            if (!self || choice < 0) co_return;
            self->m_nCurrentOptionID = choice;
            self->m_nCurrentAbrasiveID = choice >= 1 ? selector : 0;
        } else {
            const int choice = co_await self->m_CUIAbaiveSelectPopup->Open(self->m_nCurrentAbrasiveID);
            if (!self || choice < 0) co_return;
            self->m_nCurrentAbrasiveID = choice;
        }
        self->SetCraftState();
    }(Handle<CUICrafting>(this)));
}

void CUICrafting::OnClickOptionDetailPopup() { m_CUIDetailPopup->Open(m_OptionIDList); }

void CUICrafting::OnClickCraftButton() { Run(CoCraft()); }

// Checks, asks, then sends. The conditions are tested again here instead of relying on the state
// of the button, and the list of costs shown in the question is built from the same per-craft
// amounts, each multiplied by the count.
Routine CUICrafting::CoCraft() {
    if (!m_ItemCraftTemplet || !CUtilUI::IsCraftable(CraftCheck(), true)) co_return;
    // Fixed before the question is shown, so the amounts the player agrees to and the count in the
    // request are the same.
    const int count = m_nCurrentCraftCount;
    std::vector<Shared<CUIDisplayItem>> spent;
    const auto add = [&spent](UI_REWARD_ITEM_TYPE type, int id, int64_t amount) {
        spent.push_back(CUIDisplayItemBuilder().SetTempletID(id).SetCount(amount).SetRewardItemType(type).Build());
    };
    add(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_ItemMaterial_0.first, int64_t(m_ItemMaterial_0.second) * count);
    if (m_ItemMaterial_1.first > 0)
        add(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_ItemMaterial_1.first, int64_t(m_ItemMaterial_1.second) * count);
    if (m_nCurrentAbrasiveID > 0) add(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nCurrentAbrasiveID, count);
    add(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 0, int64_t(m_nCraftPrice) * count);

    const std::string grade = m_nCurrentStarType >= CraftingRules::UniqueStar
                                  ? GetML("SYS_ITEM_GRADE_UNIQUE")
                                  : GetML("SYS_CHARACTER_GRADE_VALUE", m_nCurrentStarType);
    const bool yes = co_await CUIMessageBox::QuestionMessage(
                         std::string(), GetML("SYS_CRAFTING_MESSAGE_TOOLTIP", grade,
                                              CUtilUI::GetItemSubTypeText(m_eCurrentSubType), count))
                         ->SetItem(spent)
                         ->ResultButton();
    if (!yes || CPlayer::ItemInventory().IsInventoryFull(true)) co_return;

    CWebREQ_ItemCraft request;
    request.CraftID = m_ItemCraftTemplet->ID;
    request.Count = count;
    // The request names the additive by the UID of the held stack and not by its template ID. "0"
    // is sent when none is chosen or the stack is no longer held.
    const Shared<CItem> additive =
        m_nCurrentAbrasiveID != 0 ? CPlayer::ItemInventory().FindItemByTempletID(m_nCurrentAbrasiveID) : nullptr;
    request.AdditionItemUID = additive ? std::to_string(additive->UID) : "0";
    // The same member goes into different fields: for weapons and accessories it is an option ID,
    // for armour the ID of the chosen piece.
    if (IsWeaponPiece(m_eCurrentSubType)) request.SelOptionID = m_nCurrentOptionID;
    if (IsArmourPiece(m_eCurrentSubType)) request.SelectID = m_nCurrentOptionID;
    // A second craft asked for while the first is on its way is dropped rather than sent after it.
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_ItemCraft> answer) {
                          // A null answer ends here, with the choice on the page unchanged and no
                          // result window.
                          if (!answer) return;
                          m_bKeepAbrasive = true;
                          m_nKeepAbrasiveID = m_nCurrentAbrasiveID;
                          m_nKeepOptionID = m_nCurrentOptionID;
                          Run(OpenCraftingResult(answer->CraftItemList));
                      }));
}

// The items are taken by value so that the coroutine's frame owns them, whatever becomes of the
// answer they came from. The page is redrawn only after the wait for the result window, which
// brings the held amounts and the craft button up to date; without a result window the redraw
// follows at once.
Routine CUICrafting::OpenCraftingResult(std::vector<WSItemData> items) {
    const Handle<CUICraftingResult> result = CUIManager::Instance().GetUI<CUICraftingResult>();
    if (result) co_await result->Open(std::move(items), true);
    SetCraftState();
    CUIManager::HideTopMenu(false);
    CUIManager::Instance().UpdateTopMenuProperty();
}
