/*
 * Runs the raid panel that turns boss materials and gold into equipment. Opening the panel or
 * pressing an arrow picks the current kind, DeriveRecord turns that kind into a recipe, a price
 * for one piece and a material list, and Refresh draws from those fields. A craft click starts a
 * chain of coroutines: option popup, confirmation box, network request, result window. The chosen
 * option and its material travel along that chain in two member fields, which go back to zero when
 * the request step takes them or the player backs out. The functions in RaidCraftRules work on
 * their arguments alone and touch no panel state.
 */
#include "ui/raids/raid_crafting.h"

#include "data/items/craft_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/facility_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "scenes/stage_placement.h"
#include "ui/controls/button.h"
#include "ui/controls/button_parts.h"
#include "ui/crafting/crafting_option_popup.h"
#include "ui/crafting/crafting_result.h"
#include "ui/dialogs/min_max_box.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_info.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// The count box keeps this ceiling whatever the player holds. Whether the chosen count can be paid
// for is left to IsCraftable.
constexpr int RaidCraftMaxCount = 10;
constexpr int RaidCraftCharacterID = 2000030;

// An item missing from the inventory counts as zero, so callers can divide or compare without a
// null check. CreatePossibleCount also hands this function to the rules as their `held` lookup.
int64_t RaidHeld(int itemID) {
    const Shared<CItem> item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

ITEM_CRAFT_TYPE RaidCraftType(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    return CUtilUI::RaidDungeonToCraftType(mode, int(subMode));
}

/// The highest step of the workshop's recipes, which the raid crafts need.
Row<CFacilityTemplet> RaidRecipeFacility() {
    // Starts empty, so the first matching facility is taken whatever its step. The comparison is
    // strict, so a tie keeps the earlier one, and the result stays null when nothing matches.
    Row<CFacilityTemplet> highest;
    for (const auto facility : HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_CRAFT))
        if (facility && facility->FacilityEnchantType == FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE &&
            (!highest || facility->FacilityEnchantStep > highest->FacilityEnchantStep))
            highest = facility;
    return highest;
}

}  // namespace

// The order matters: Open starts on the first entry and m_CraftItemCursor indexes this list. A
// mode without raid crafts gives an empty list, which callers check before indexing.
std::vector<ITEM_SUB_TYPE> RaidCraftRules::KindsOf(DUNGEON_MODE mode) {
    using enum ITEM_SUB_TYPE;
    switch (mode) {
        case DUNGEON_MODE::DM_RAID_1: return {ITS_EQUIP_HELMET, ITS_EQUIP_ARMOR, ITS_EQUIP_GLOVES, ITS_EQUIP_SHOES};
        case DUNGEON_MODE::DM_RAID_2: return {ITS_EQUIP_WEAPON, ITS_EQUIP_ACCESSORY};
        default: return {};
    }
}

// The scarcest input decides. With 25 held of a material that costs 10, 90 of one that costs 30,
// and 5000 gold at 2000 a piece, the limits are 2, 3 and 2, so the answer is 2.
int64_t RaidCraftRules::PossibleCount(const std::vector<CraftMaterial>& materials, int64_t onePrice, int64_t gold,
                                      const std::function<int64_t(int itemID)>& held) {
    // The maximum stands for "no limit found yet". If it survives both steps, neither a material
    // nor a price limited the count, and the function answers 0 instead of a huge number.
    int64_t count = std::numeric_limits<int64_t>::max();
    for (const CraftMaterial& material : materials)
        if (material.m_ItemCount > 0) count = std::min(count, held(material.m_ItemID) / material.m_ItemCount);
    if (onePrice > 0) count = std::min(count, gold / onePrice);
    if (count == std::numeric_limits<int64_t>::max()) return 0;
    return gold >= count * onePrice ? count : 0;
}

int RaidCraftRules::StepCursor(int cursor, int kinds, int step) {
    // An empty list gives 0 here rather than -1, because std::clamp needs its upper bound to be no
    // lower than its lower one. With 4 kinds, a step of 1 from cursor 3 is clamped back to 3.
    const int last = std::max(kinds - 1, 0);
    return std::clamp(cursor + step, 0, last);
}

CWebREQ_ItemCraft RaidCraftRules::CraftRequest(int craftID, int count, ITEM_SUB_TYPE kind, int option,
                                               int64_t additiveUID) {
    CWebREQ_ItemCraft request;
    request.CraftID = craftID;
    request.Count = count;
    request.AdditionItemUID = std::to_string(additiveUID);
    using enum ITEM_SUB_TYPE;
    // Weapons and accessories send the option in SelOptionID, armour sends it in SelectID. For a
    // kind outside both families neither field is set, and the option is dropped.
    if (kind == ITS_EQUIP_WEAPON || kind == ITS_EQUIP_ACCESSORY)
        request.SelOptionID = option;
    else if (CExtension::IsArmor(kind))
        request.SelectID = option;
    return request;
}

// ---- The panel ----

void CUIRaidCrafting::Init() {
    // A new count changes the needed amounts, the total price and whether the price button
    // responds, so each change redraws the panel.
    m_CurCraftCountMinMaxBox->m_OnChangeValue.Add(Guard([this] { Refresh(); }));
}

bool CUIRaidCrafting::IsOpen() const { return m_CraftInfoObj && m_CraftInfoObj->IsActive(); }

bool CUIRaidCrafting::IsCraftInfoLock() {
    const CFacilityManager& facilities = CFacilityManager::Instance();
    if (!facilities.IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT)) return true;
    const auto recipe = RaidRecipeFacility();
    // Only the highest recipe step counts, so holding data for a lower one keeps the panel locked.
    // If the tables list no recipe step at all, an open workshop is enough.
    return recipe && !facilities.GetFacilityData(recipe->ID);
}

void CUIRaidCrafting::Open(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    m_DungeonMode = mode;
    m_DungeonSubMode = subMode;
    m_CurCraftCountMinMaxBox->SetMinValue(1);
    m_CurCraftCountMinMaxBox->SetMaxValue(RaidCraftMaxCount);
    // Set without notifying, because the change callback runs Refresh, and at this point the
    // recipe and materials are still those of the previous opening.
    m_CurCraftCountMinMaxBox->SetValueWithoutNotify(1);
    m_SelectAbleItemSubTypeList = RaidCraftRules::KindsOf(mode);
    m_CraftItemCursor = 0;
    // The kind has to be settled before DeriveRecord, which looks the recipe up by it. A mode
    // without kinds falls back to the zero value of the enum.
    m_eCurItemSubType = m_SelectAbleItemSubTypeList.empty() ? ITEM_SUB_TYPE{} : m_SelectAbleItemSubTypeList.front();
    DeriveRecord();
    OnOpen();
}

void CUIRaidCrafting::OnOpen() {
    GetNode()->SetActive(true);
    // Closed before Refresh, so that RedrawInfo returns early and only the title and the info
    // button are updated.
    CExtension::SetActive(m_CraftInfoObj, false);
    PrepareCraftCharacter();
    Refresh();
}

void CUIRaidCrafting::PrepareCraftCharacter() {
    // The crafting result plays the lobby's smith; it waits out of sight until then.
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    const Handle<CLobbyCharacterController> smith = scene ? scene->CraftCharacter() : nullptr;
    if (!smith) return;
    // The figure is loaded only if the smith has none yet, so reopening the panel reuses it. The
    // standing animation starts only after a successful load, while the hiding below happens
    // either way.
    if (!smith->IsCharacter() && StagePlacement::LoadFigure(smith, RaidCraftCharacterID))
        smith->PlayAnimation(std::string_view("LobbyCraftStand"));
    HideCraftCharacter();
}

void CUIRaidCrafting::HideCraftCharacter() {
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    if (const Handle<CLobbyCharacterController> smith = scene ? scene->CraftCharacter() : nullptr)
        smith->GetNode()->SetActive(false);
}

// Must run after each change of mode or kind and before Refresh, which reads the price and
// materials set here.
void CUIRaidCrafting::DeriveRecord() {
    m_ItemCraftTemplet = CraftTables::Instance().GetItemCraftTemplet(RaidCraftType(m_DungeonMode, m_DungeonSubMode),
                                                                     m_eCurItemSubType, m_CurCraftStarType);
    // Cleared before the null check, so a kind without a recipe doesn't keep the price and
    // materials of the kind shown before it.
    m_CraftMaterials.clear();
    m_CurOneCraftPrice = 0;
    if (!m_ItemCraftTemplet) return;
    m_CurOneCraftPrice = int(CUtilUI::GetCraftDiscountCost(m_ItemCraftTemplet->Price, true));
    m_CraftMaterials = {
        {m_ItemCraftTemplet->MaterialID_0, int(CUtilUI::GetCraftDiscountMaterial(m_ItemCraftTemplet->MaterialCount_0))},
        {m_ItemCraftTemplet->MaterialID_1, int(CUtilUI::GetCraftDiscountMaterial(m_ItemCraftTemplet->MaterialCount_1))},
    };
    // A recipe may leave one of its two material IDs at 0. Dropping that entry keeps it out of the
    // slots, the possible count and the confirmation list: IDs 501 and 0 leave a single material,
    // and RedrawInfo hides the second slot.
    std::erase_if(m_CraftMaterials, [](const CraftMaterial& material) { return material.m_ItemID == 0; });
}

// Covers the recipe's own materials and gold. The option material isn't counted here; IsCraftable
// receives it separately as m_AbrasiveID.
int64_t CUIRaidCrafting::CreatePossibleCount() const {
    if (!m_ItemCraftTemplet) return 0;
    return RaidCraftRules::PossibleCount(m_CraftMaterials, m_CurOneCraftPrice,
                                         CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), RaidHeld);
}

void CUIRaidCrafting::Refresh() {
    // The locked state stops here without redrawing the info view. The recipe can be null in this
    // branch when the workshop itself isn't open, hence the fallback title.
    if (IsCraftInfoLock()) {
        m_CraftInfoButtonText->SetText(GetML("SYS_RAIDCRAFT_INFO_MOVE_AGIT"));
        const auto recipe = RaidRecipeFacility();
        m_CraftInfoTitleText->SetText(recipe ? recipe->EnchantName() : GetML("SYS_RAIDCRAFT_INFO_TITLE"));
        return;
    }
    m_CraftInfoTitleText->SetText(GetML("SYS_RAIDCRAFT_INFO_TITLE"));
    const int64_t possible = CreatePossibleCount();
    m_CraftInfoButtonText->SetText(possible < 1 ? GetML("SYS_RAIDCRAFT_INFO_MATERIAL_CHECK")
                                                : GetML("SYS_RAIDCRAFT_INFO_COUNT", possible));
    RedrawInfo();
}

void CUIRaidCrafting::RedrawInfo() {
    // Refresh calls this on each update, but a closed view needs no drawing. OnClickCraftInfo
    // refreshes again after opening it, so nothing stale is shown.
    if (!IsOpen()) return;
    m_CraftTitleText->SetText(GetML("SYS_RAIDCRAFT_INFO_ABLE_TITLE", CUtilUI::GetItemSubTypeText(m_eCurItemSubType)));
    const int count = m_CurCraftCountMinMaxBox->Value();
    for (size_t i = 0; i < m_ItemThumbnailList.size(); ++i) {
        const auto& slot = m_ItemThumbnailList[i];
        const bool shown = i < m_CraftMaterials.size();
        slot->GetNode()->SetActive(shown);
        if (!shown) continue;
        const CraftMaterial& material = m_CraftMaterials[i];
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, material.m_ItemID, material.m_ItemCount);
        // The slot data holds the amount for one piece, while this compares the whole batch with
        // what is held: 10 a piece at count 3 asks for 30. The cast comes before the
        // multiplication so the product is computed in 64 bits.
        slot->SetHaveCount(int64_t(material.m_ItemCount) * count, RaidHeld(material.m_ItemID));
    }
    // Has to come before the result slot is drawn, because it sets m_ResultCraftItemID for the
    // current recipe.
    SettingCraftSelectItems();
    CExtension::SetActive(m_ResultItemSlot, m_ResultCraftItemID != 0);
    if (m_ResultCraftItemID != 0) m_ResultItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_ResultCraftItemID, count);

    const int64_t possible = CreatePossibleCount();
    // True when at least one piece can be made, whatever the box says. With materials for 2 and a
    // count of 5 the price button is still shown, and IsCraftable then decides for all 5 whether
    // it can be pressed.
    const bool can = possible > 0;
    CExtension::SetActive(m_PriceButton, can);
    CExtension::SetActive(m_CurCraftCountMinMaxBox, can);
    CExtension::SetActive(m_CraftEmptyObj, !can);
    CExtension::SetActive(m_CraftDiscountObj,
                          can && CBuffSystemManager::Instance().GetIsNotiCraftCostDown() &&
                              CFacilityManager::Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT));
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    if (can) {
        // The recipe price fetched without the discount flag, passed to the button beside the
        // total the player actually pays.
        const int64_t list = m_ItemCraftTemplet ? CUtilUI::GetCraftDiscountCost(m_ItemCraftTemplet->Price, false) : 0;
        m_PriceButton->Set(ASSET_TYPE::AT_GOLD, int64_t(m_CurOneCraftPrice) * count, GetML("SYS_CRAFTING"),
                           list * count);
        m_PriceButton->SetInteractable(CUtilUI::IsCraftable({.m_nCraftPrice = m_CurOneCraftPrice,
                                                             .m_nCraftCount = count,
                                                             .m_Materials = m_CraftMaterials,
                                                             .m_AbrasiveID = m_SelectedAbrasiveID},
                                                            false));
    } else {
        // When not even one piece can be made, the gold slot replaces the price button and sets
        // the price of one piece against the gold held.
        m_GoldItemThumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 0, m_CurOneCraftPrice);
        m_GoldItemThumbnail->SetHaveCount(m_CurOneCraftPrice, gold);
    }
}

// Rebuilds the result items, the possible options and the option material from the recipe. Options
// gather across all reward groups, but the result item and its list are replaced by each group
// that has rows. With groups 11, 0 and 12, where 11 and 12 have rows, the result comes from 12.
void CUIRaidCrafting::SettingCraftSelectItems() {
    m_CraftAbleOptionIDSet.clear();
    m_ResultCraftItemID = 0;
    m_ResultCraftItemIDs.clear();
    if (!m_ItemCraftTemplet) return;
    const auto& crafts = CraftTables::Instance();
    const auto& items = ItemTables::Instance();
    const auto& growth = ItemGrowthTables::Instance();
    for (const int group : m_ItemCraftTemplet->RewardGroupID) {
        if (group == 0) continue;
        const auto rows = crafts.GetItemCraftTempletList(group);
        if (rows.empty()) continue;
        m_ResultCraftItemID = rows.front()->ItemID;
        m_ResultCraftItemIDs.clear();
        for (const auto row : rows) {
            m_ResultCraftItemIDs.push_back(row->ItemID);
            const auto item = items.GetItemTemplet(row->ItemID);
            if (!item) continue;
            if (item->SetOptionID > 0) {
                // A set option without a table row skips the rest of this item, its unique options
                // included. The item itself is already in m_ResultCraftItemIDs.
                if (!growth.GetItemSpecialOptionTemplet(item->SetOptionID)) continue;
                m_CraftAbleOptionIDSet.insert(item->SetOptionID);
            }
            for (const int unique : item->UniqueOptionIDList)
                if (growth.GetItemSpecialOptionTemplet(unique)) m_CraftAbleOptionIDSet.insert(unique);
        }
    }
    // The option material that suits the kind, whether the player holds one or not: the option popup shows how many.
    using enum ITEM_SUB_TYPE;
    // The same split between weapon and armour families as in CraftRequest, so the option material
    // and the request field stay in step. A change to one needs the other.
    const bool weapon = m_eCurItemSubType == ITS_EQUIP_WEAPON || m_eCurItemSubType == ITS_EQUIP_ACCESSORY;
    const bool armour = CExtension::IsArmor(m_eCurItemSubType);
    m_SelectOptionItemID = 0;
    if (weapon || armour) {
        const auto materials = items.GetItemTempletListByItemType(
            ITEM_TYPE::IT_MATERIAL, weapon ? ITS_MATERIAL_CRAFT_ADDTION_2 : ITS_MATERIAL_CRAFT_ADDTION_3);
        if (!materials.empty()) m_SelectOptionItemID = materials.front()->ID;
    }
}

void CUIRaidCrafting::OnClickCraftInfo() {
    if (IsCraftInfoLock()) return OnClickMoveAgit();
    CExtension::SetActive(m_CraftInfoObj, !IsOpen());
    // Refreshed after the toggle, since RedrawInfo looks at the new state of the view.
    Refresh();
}

void CUIRaidCrafting::OnClickMoveAgit() {
    CUIManager::Instance().MessageBoxQuestion(GetML("SYS_RAIDCRAFT_INFO_NOTI_TITLE"),
                                              GetML("SYS_RAIDCRAFT_INFO_NOTI_DESC"), [](bool yes) {
                                                  if (yes) CUIManager::MoveWindow(MENU_STATE::FACILITY);
                                              });
}

void CUIRaidCrafting::OnClickLeft() {
    m_CraftItemCursor = RaidCraftRules::StepCursor(m_CraftItemCursor, int(m_SelectAbleItemSubTypeList.size()), -1);
    // StepCursor returns 0 for an empty list, and index 0 would then be out of range.
    if (m_SelectAbleItemSubTypeList.empty()) return;
    m_eCurItemSubType = m_SelectAbleItemSubTypeList[size_t(m_CraftItemCursor)];
    DeriveRecord();
    Refresh();
}

void CUIRaidCrafting::OnClickRight() {
    m_CraftItemCursor = RaidCraftRules::StepCursor(m_CraftItemCursor, int(m_SelectAbleItemSubTypeList.size()), 1);
    if (m_SelectAbleItemSubTypeList.empty()) return;
    m_eCurItemSubType = m_SelectAbleItemSubTypeList[size_t(m_CraftItemCursor)];
    DeriveRecord();
    Refresh();
}

void CUIRaidCrafting::OnClickCraft() {
    // Ends a run still waiting in its popup or confirmation before starting another. Craft is
    // awaited inside the same routine, so one handle covers both stages.
    m_CoOptionPopup.Stop();
    m_CoOptionPopup = Run(CoOptionPopup());
}

void CUIRaidCrafting::OnClickCraftOptionDetail() {
    if (const Handle<CUICraftingOptionPopup> popup = CUIManager::Instance().GetUI<CUICraftingOptionPopup>())
        popup->OpenOptionDetailPopup(std::vector<int>(m_CraftAbleOptionIDSet.begin(), m_CraftAbleOptionIDSet.end()));
}

Routine CUIRaidCrafting::CoOptionPopup() {
    if (!m_ItemCraftTemplet) co_return;
    // Run again here so that the result items and option material handed to the popup belong to
    // the current recipe.
    SettingCraftSelectItems();
    const Handle<CUICraftingOptionPopup> popup = CUIManager::Instance().GetUI<CUICraftingOptionPopup>();
    if (!popup) co_return;
    const int choice =
        co_await popup->OpenOptionSelectPopup(m_ResultCraftItemID, m_SelectedItemOptionID, m_SelectOptionItemID,
                                              m_ResultCraftItemIDs, m_CurCraftCountMinMaxBox->Value());
    // A negative choice abandons the craft. Zero goes on without an option material, and 1 or more
    // is the chosen option, which brings in the material from m_SelectOptionItemID.
    if (choice < 0) {
        ClearSelectedItemOption();
        co_return;
    }
    m_SelectedItemOptionID = choice;
    if (popup->IsOpen) popup->CloseUI();
    m_SelectedAbrasiveID = choice >= 1 ? m_SelectOptionItemID : 0;
    co_await Craft();
}

Routine CUIRaidCrafting::Craft() {
    if (!m_ItemCraftTemplet) co_return;
    // Read once and passed on to ReqCraft, so the request asks for the same count that the
    // confirmation showed, even if the box changes during the wait.
    const int count = m_CurCraftCountMinMaxBox->Value();
    const CraftAbleInfo craft{.m_nCraftPrice = m_CurOneCraftPrice,
                              .m_nCraftCount = count,
                              .m_Materials = m_CraftMaterials,
                              .m_AbrasiveID = m_SelectedAbrasiveID};
    if (!CUtilUI::IsCraftable(craft, true)) {
        ClearSelectedItemOption();
        co_return;
    }

    std::vector<Shared<CUIDisplayItem>> shown;
    for (const CraftMaterial& material : m_CraftMaterials)
        shown.push_back(CUIDisplayItemBuilder()
                            .SetTempletID(material.m_ItemID)
                            .SetCount(int64_t(material.m_ItemCount) * count)
                            .SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_ITEM)
                            .Build());
    if (m_SelectedAbrasiveID > 0)
        shown.push_back(CUIDisplayItemBuilder()
                            .SetTempletID(m_SelectedAbrasiveID)
                            .SetCount(count)
                            .SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_ITEM)
                            .Build());
    shown.push_back(CUIDisplayItemBuilder()
                        .SetAssetType(UI_ASSET_TYPE::CREDIT)
                        .SetCount(int64_t(m_CurOneCraftPrice) * count)
                        .SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_CREDIT)
                        .Build());
    const bool yes = co_await CUIMessageBox::QuestionMessage(
                         "", GetML("SYS_RAIDCRAFT_CRAFT_MES", CUtilUI::GetItemSubTypeText(m_eCurItemSubType), count))
                         ->SetItem(shown)
                         ->ResultButton();
    // Called for a refusal too, because ReqCraft is what clears the chosen option.
    ReqCraft(yes, count);
}

void CUIRaidCrafting::ReqCraft(bool yes, int count) {
    // Both fields are taken and zeroed before the early return, so a refusal or a full inventory
    // can't carry the choice into the next craft.
    const int abrasive = std::exchange(m_SelectedAbrasiveID, 0);
    const int option = std::exchange(m_SelectedItemOptionID, 0);
    if (!yes || !m_ItemCraftTemplet || CPlayer::ItemInventory().IsInventoryFull(true)) return;

    // The request names the option material by the UID of the held item, not by its template ID.
    // Without one the UID is 0, which CraftRequest sends as "0".
    const Shared<CItem> additive = abrasive != 0 ? CPlayer::ItemInventory().FindItemByTempletID(abrasive) : nullptr;
    auto request = RaidCraftRules::CraftRequest(m_ItemCraftTemplet->ID, count, m_eCurItemSubType, option,
                                                additive ? additive->UID : 0);
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_ItemCraft> answer) {
                          m_CoOpenCraftingResult.Stop();
                          m_CoOpenCraftingResult = Run(CoOpenCraftingResult(answer->CraftItemList));
                      }));
}

// The items come by value, so the coroutine owns them across its waits and doesn't depend on the
// network answer. The panel is refreshed before the result window opens and again after it ends,
// even if the window can't be found.
Routine CUIRaidCrafting::CoOpenCraftingResult(std::vector<WSItemData> items) {
    Refresh();
    if (const Handle<CUICraftingResult> result = CUIManager::Instance().GetUI<CUICraftingResult>())
        co_await result->Open(std::move(items), true);
    Refresh();
}

void CUIRaidCrafting::ClearSelectedItemOption() {
    m_SelectedAbrasiveID = 0;
    m_SelectedItemOptionID = 0;
}

void CUIRaidCrafting::OnClose() {
    m_SelectOptionItemID = 0;
    m_CraftItemCursor = 0;
    ClearSelectedItemOption();
    CExtension::SetActive(m_CraftInfoObj, false);
    // The smith who worked in the crafting result goes back out of sight with the panel.
    HideCraftCharacter();
}
