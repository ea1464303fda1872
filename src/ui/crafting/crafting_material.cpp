/*
 * Runs the workshop's material window: a main tab picks a subtype, a sub tab a category, and the
 * category's craft type decides which of three panels opens. Two panels share a recipe flow in
 * which the chosen count drives needs, price and button. The recycle panel instead turns
 * registered items and facility points into points and measures them against reward tiers. In
 * either flow a click must pass IsCraftable before a coroutine sends the request, plays the
 * effects under a window lock, shows the reward and draws the panel anew.
 */
#include "ui/crafting/crafting_material.h"

#include "data/items/craft_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/button_parts.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/crafting/crafting_rules.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// A missing item and an empty stack both read as 0 here. A caller that must tell them apart has to
// look the item up itself, as OnClickCraftMax does.
int64_t MaterialHeld(int itemID) {
    const Shared<CItem> item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

/// The period's line, "Today 3/5": the label holds the place of the count. A limit that never resets has none.
std::string LimitLine(RESET_TYPE reset, int left, int limit) {
    // The first number is what is left, not what has been made: with a limit of 5 and 2 crafts
    // made, the count reads 3/5.
    const std::string count = Format("{0}/{1}", left, limit);
    switch (reset) {
        case RESET_TYPE::RET_MONTHLY: return GetML("SYS_CRAFT_RESET_MONTHLY", count);
        case RESET_TYPE::RET_WEEKLY: return GetML("SYS_CRAFT_RESET_WEEKLY", count);
        case RESET_TYPE::RET_DAILY: return GetML("SYS_CRAFT_RESET_DAILY", count);
        default: return {};
    }
}

}  // namespace

// ---- The consumable panel ----

bool CUICraftConsumablePanel::LoadRecipe(int consumeID, std::string_view missingLog) {
    // The members are overwritten as the lookup goes on, so a false result can leave a recipe
    // without its category, or an earlier category without a recipe. Callers stop on false, and
    // Refresh checks both again.
    m_ConsumeTemplet = CraftTables::Instance().GetItemCraftConsumeTemplet(consumeID);
    if (!m_ConsumeTemplet) {
        CDebug::Log(Format("{0}{1}", missingLog, consumeID));
        return false;
    }
    m_CraftCategoryTemplet = CraftTables::Instance().GetItemCraftCategoryTemplet(m_ConsumeTemplet->CategoryID);
    if (!m_CraftCategoryTemplet) {
        CDebug::Log(Format("Not found ItemCraftCategoryTemplet. ID : {0}", m_ConsumeTemplet->CategoryID));
        return false;
    }
    // IDs and amounts are parallel lists read with the same index. A recipe with three IDs and two
    // amounts is refused here rather than shown with one need silently dropped.
    if (m_ConsumeTemplet->MaterialIDList.size() != m_ConsumeTemplet->MaterialValueList.size()) {
        CDebug::Log(Format("Not matched count. MaterialIDs : {0} != MaterialValues : {1}",
                           m_ConsumeTemplet->MaterialIDList.size(), m_ConsumeTemplet->MaterialValueList.size()));
        return false;
    }
    return true;
}

void CUICraftConsumablePanel::Open(int consumeID) {
    // The exchange sets the flag and returns its old value in one step, so the handler is bound on
    // the first opening only.
    if (!std::exchange(m_IsInit, true)) m_PriceButton->onClickButton = Guard([this] { OnClickCraftConsumable(); });
    // Hidden before loading, so that a recipe that fails to load leaves the panel closed instead
    // of showing the one before it.
    GetNode()->SetActive(false);
    if (!LoadRecipe(consumeID, "Not found ItemCraftConsumeTemplet. ID : ")) return;
    GetNode()->SetActive(true);
    // The effects go out before Refresh, because Refresh lights those of the materials that
    // suffice; in the other order they would be put out again.
    HideEffects();
    Refresh();
}

void CUICraftConsumablePanel::Close() { GetNode()->SetActive(false); }

// UpdateMaterialUI skips the slots a recipe does not use and leaves their effects alone. Without
// this clearing, going from a recipe of four materials to one of two could leave the third and
// fourth glowing.
void CUICraftConsumablePanel::HideEffects() {
    for (const auto& effect : m_MaterialEffects) effect->SetActive(false);
    for (const auto& effect : m_MaterialBurstEffects) effect->SetActive(false);
    m_ResultEffect->SetActive(false);
    m_ResultBurstEffect->SetActive(false);
}

// The shorter list sets the count, so any index below it is valid in both. Without a recipe the
// count is 0 and loops over the materials do nothing.
size_t CUICraftConsumablePanel::MaterialCount() const {
    if (!m_ConsumeTemplet) return 0;
    return std::min(m_ConsumeTemplet->MaterialIDList.size(), m_ConsumeTemplet->MaterialValueList.size());
}

// True gives the price that the panel charges and checks against the player's gold, false the one
// for the discount text. Without a recipe both are 0.
int64_t CUICraftConsumablePanel::UnitPrice(bool hotTime) const {
    return m_ConsumeTemplet ? CUtilUI::GetCraftDiscountCost(m_ConsumeTemplet->Price, hotTime) : 0;
}

void CUICraftConsumablePanel::Refresh() {
    if (!m_ConsumeTemplet || !m_CraftCategoryTemplet) return;
    const auto shown = CUtilUI::GetDisplayItemListFromRewardID(m_ConsumeTemplet->RewardID);
    if (shown.empty() && ShowsResultEffect())
        CDebug::Log(Format("No reward item. id : {0}", m_ConsumeTemplet->RewardID));
    // Only the first item of the reward is shown; a reward with nothing to show hides the slot.
    m_ResultSlot->GetNode()->SetActive(!shown.empty());
    if (!shown.empty()) m_ResultSlot->SetData(shown.front());

    // The counts start over at every Refresh. With a limit of 5 and 3 made, 2 remain and the
    // chosen count is 1; with all 5 made, both are 0. A category without a limit also leaves both
    // at 0, which makes the price 0 and disables the plus button.
    m_CraftCount = 0;
    m_RemainCount = 0;
    const int limit = m_CraftCategoryTemplet->LimitCount;
    m_LimitText->GetNode()->SetActive(limit > 0);
    if (limit > 0) {
        const int made = CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(m_CraftCategoryTemplet->ID);
        // The made count comes from the workshop, not from this panel, so the difference is held
        // at 0 should it ever exceed the limit.
        m_RemainCount = std::max(0, limit - made);
        m_CraftCount = m_RemainCount > 0 ? 1 : 0;
        m_LimitText->SetText(LimitLine(m_CraftCategoryTemplet->ResetType, m_RemainCount, limit));
        m_LimitText->SetColor(m_RemainCount >= 1 ? CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK
                                                 : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    }
    // Must run before the result effect and the craft button are set, since both depend on the
    // m_bHaveMaterial worked out here.
    UpdateMaterialUI();
    if (ShowsResultEffect()) m_ResultEffect->SetActive(m_bHaveMaterial);
    UpdateCraftButton();
    UpdateCraftCount();
}

void CUICraftConsumablePanel::UpdateMaterialUI() {
    // With nothing left to craft the count is 0, yet the slots still show the needs of one craft;
    // multiplied by 0, every need would read as met.
    const int factor = std::max(m_CraftCount, 1);
    // Starts true and is cleared by the first material that falls short, so a recipe without
    // materials counts as supplied.
    m_bHaveMaterial = true;
    for (size_t i = 0; i < m_MaterialSlots.size(); ++i) {
        const bool shown = i < MaterialCount();
        m_MaterialSlots[i]->GetNode()->SetActive(shown);
        if (i < m_MaterialCells.size()) m_MaterialCells[i]->SetActive(shown);
        if (!shown) continue;
        const int id = m_ConsumeTemplet->MaterialIDList[i];
        // Widened before the multiplication, so the product is not formed in int. A material asked
        // for 20 at a time needs 60 for three crafts; a stack of 50 then falls short and clears
        // m_bHaveMaterial.
        const int64_t need = int64_t(m_ConsumeTemplet->MaterialValueList[i]) * factor;
        const Shared<CItem> stack = CPlayer::ItemInventory().FindItemByTempletID(id);
        const int64_t held = stack ? stack->Quantity : 0;
        // A held material shows the player's own stack, so that a tap tells of it; one not held shows the need and
        // is short whatever it asks.
        if (stack) {
            m_MaterialSlots[i]->SetData(stack);
        } else {
            m_MaterialSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, id, need);
            m_MaterialSlots[i]->SetShowCount(false);
        }
        const bool enough = stack && held >= need;
        m_MaterialSlots[i]->SetHaveCount(need, held);
        if (!enough) m_bHaveMaterial = false;
        if (i < m_MaterialEffects.size()) m_MaterialEffects[i]->SetActive(enough);
    }
}

void CUICraftConsumablePanel::UpdateCraftButton() {
    // Set before IsCraftable is called, because that check compares the player's gold with this
    // member instead of working out the sum again. A unit price of 300 and a count of 4 give 1200.
    m_CurrentPrice = UnitPrice(true) * m_CraftCount;
    m_PriceButton->Set(ASSET_TYPE::AT_GOLD, m_CurrentPrice, GetML("SYS_CRAFTING"));
    const bool craftable = IsCraftable(false);
    m_PriceButton->SetInteractable(craftable);
    // Gold alone decides this flag, whereas the button itself also depends on materials and limit.
    // A lack of materials therefore does not pass for a lack of gold.
    m_PriceButton->SetTextPuchase(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= m_CurrentPrice);
    m_ButtonEffect->SetActive(craftable);
    const bool hotTime = CBuffSystemManager::Instance().GetIsNotiCraftCostDown();
    CExtension::SetActive(m_HotTimeObj, hotTime);
    CExtension::SetActive(m_DiscountObj, hotTime);
    // The undiscounted price is multiplied by the same count, so that it stays comparable with the
    // total on the button.
    CExtension::SetUnitText(m_DiscountText, UnitPrice(false) * m_CraftCount);
}

void CUICraftConsumablePanel::UpdateCraftCount() {
    m_CountText->SetText(std::to_string(m_CraftCount));
    // A chosen count never goes below 1 by the minus button nor above the remainder by the plus
    // button. When nothing remains both numbers are 0 and both buttons are disabled.
    m_MinusButton->SetInteractable(m_CraftCount > 1);
    m_PlusButton->SetInteractable(m_CraftCount < m_RemainCount);
}

// Called with false while drawing and with true on a click, when the first condition that fails
// gives its message and ends the check. Gold and the made count are read afresh, but the price and
// the material flag come from the last redraw, so whatever changes the count must update those
// before asking.
bool CUICraftConsumablePanel::IsCraftable(bool showMessage) const {
    const auto refuse = [showMessage](std::string text) {
        if (showMessage) CUIManager::Instance().SimpleMessage(text);
        return false;
    };
    const bool limited = m_CraftCategoryTemplet && m_CraftCategoryTemplet->LimitCount >= 1;
    // A category without a limit has no count to craft within: there is nothing to send.
    if (!limited) return false;
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < m_CurrentPrice)
        return refuse(GetML("SYS_NOT_ENOUGH", GetML("SYS_ASSET_GOLD")));
    if (!m_bHaveMaterial) return refuse(GetML("SYS_CRAFT_NOT_ENOUGH_MATERIAL"));
    if (CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(m_CraftCategoryTemplet->ID) >=
        m_CraftCategoryTemplet->LimitCount)
        return refuse(GetML("SYS_CRAFTING_LIMITCOUNT_MSG"));
    return true;
}

void CUICraftConsumablePanel::OnClickCraftMin() {
    // With nothing remaining the count has to stay 0; setting it to 1 would pass the limit.
    if (m_RemainCount == 0) return;
    m_CraftCount = 1;
    // The comma operator runs these from left to right. UpdateMaterialUI has to precede
    // UpdateCraftButton, which reads the m_bHaveMaterial it sets for the new count.
    UpdateCraftCount(), UpdateMaterialUI(), UpdateCraftButton();
}

void CUICraftConsumablePanel::OnClickCraftMinus() {
    // Covers 0 as well as 1, so an exhausted limit cannot lead to a negative count.
    if (m_CraftCount <= 1) return;
    --m_CraftCount;
    UpdateCraftCount(), UpdateMaterialUI(), UpdateCraftButton();
}

void CUICraftConsumablePanel::OnClickCraftPlus() {
    if (m_RemainCount == 0 || m_CraftCount >= m_RemainCount) return;
    ++m_CraftCount;
    UpdateCraftCount(), UpdateMaterialUI(), UpdateCraftButton();
}

void CUICraftConsumablePanel::OnClickCraftMax() {
    if (m_RemainCount == 0 || !m_ConsumeTemplet) return;
    std::vector<CraftingRules::Need> needs;
    for (size_t i = 0; i < MaterialCount(); ++i) {
        // A material not held fails the test even where the recipe asks for none of it.
        const int id = m_ConsumeTemplet->MaterialIDList[i];
        // The -1 lies below any need, even one of 0, whereas MaterialHeld alone would give 0 and
        // let such a need pass.
        const int64_t held = CPlayer::ItemInventory().FindItemByTempletID(id) ? MaterialHeld(id) : -1;
        needs.push_back({m_ConsumeTemplet->MaterialValueList[i], held});
    }
    // The discounted unit price is passed, the same one UpdateCraftButton multiplies, so the count
    // is reckoned on the gold that the button will ask for.
    m_CraftCount = CraftingRules::MostConsumableCrafts(m_RemainCount, needs, UnitPrice(true),
                                                       CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
    UpdateCraftCount(), UpdateMaterialUI(), UpdateCraftButton();
}

void CUICraftConsumablePanel::OnClickCraftConsumable() {
    // Checked again on the click, because gold and the made count may have changed since the
    // button was last drawn.
    if (IsCraftable(true)) Run(CoCraft());
}

Routine CUICraftConsumablePanel::CoCraft() {
    CWebREQ_ItemCraftConsume request;
    request.CraftConsumeID = m_ConsumeTemplet->ID;
    request.Count = m_CraftCount;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A failed request ends here, before the windows are locked: no unlock is owed and the panel
    // keeps its count and its needs.
    if (!answer) co_return;

    // The materials flare and go out, then the result bursts; nothing takes a touch meanwhile.
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    for (const auto& burst : m_MaterialBurstEffects) {
        // Switched off first, so that switching on is a real change and the burst starts anew even
        // if it was still active.
        burst->SetActive(false);
        burst->SetActive(true);
    }
    co_await WaitSeconds(0.6f);
    for (const auto& effect : m_MaterialEffects) effect->SetActive(false);
    if (!ShowsResultEffect()) m_ResultEffect->SetActive(false);
    co_await WaitSeconds(0.1f);
    m_ResultBurstEffect->SetActive(false);
    m_ResultBurstEffect->SetActive(true);
    co_await WaitSeconds(1);
    // A flare is a picture, not a particle that ends by itself.
    for (const auto& effect : m_MaterialBurstEffects) effect->SetActive(false);
    m_ResultBurstEffect->SetActive(false);
    // Unlocked before the reward opens, because the player has to be able to act on that popup
    // while this routine waits for its result.
    ui.LockWindows(false);
    co_await ui.OpenReward(answer->ResultInfoList)->RewardResult();
    ui.UpdateTopMenuProperty();
    Redraw();
}

// ---- The special panel ----

Routine CUICraftSpecialPanel::Open(RowList<CItemCraftConsumeTemplet> recipes) {
    // The recipes are taken by value because they are read again after the first suspension.
    // SetSubPage hands over its local list and returns, so a reference to that list would dangle
    // by then.
    GetNode()->SetActive(false);
    HideEffects();
    // The first recipe is loaded while the panel is still hidden, so an empty category or a
    // missing record never brings it into view.
    if (recipes.empty() || !DataLoad(recipes.front()->ID)) co_return;
    GetNode()->SetActive(true);
    co_await EndOfFrame();
    m_toggleIndexID = recipes.front()->ID;
    // All toggles are hidden before any is shown: after a category with three recipes, one with
    // two would otherwise keep the third.
    for (const Handle<CUIToggle>& toggle : m_ToggleList) toggle->GetNode()->SetActive(false);
    // A single recipe leaves nothing to choose, so the toggles stay hidden and the panel is drawn
    // directly.
    if (recipes.size() <= 1 || m_ToggleList.empty()) {
        UIUpdate();
        co_return;
    }
    for (size_t i = 0; i < recipes.size() && i < m_ToggleList.size(); ++i) {
        m_ToggleList[i]->GetNode()->SetActive(true);
        // The toggle's index holds the recipe's ID, not its place in the row;
        // OnClickSpecialItemTab works with that ID.
        m_ToggleList[i]->m_nIndex = recipes[i]->ID;
    }
    // A toggle that is off reports its change when switched on, and the drawing is left to that
    // notice. One that is already on has no change to report, so UIUpdate is called by hand.
    if (!m_ToggleList.front()->IsOn()) {
        m_ToggleList.front()->SetIsOn(true);
    } else {
        m_ToggleList.front()->SetIsOnWithoutNotify(true);
        UIUpdate();
    }
}

bool CUICraftSpecialPanel::DataLoad(int consumeID) {
    return LoadRecipe(consumeID, "Not found ItemCraftConsumeTemplet. ConsumeID : ");
}

void CUICraftSpecialPanel::OnClickSpecialItemTab(int consumeID) {
    m_toggleIndexID = consumeID;
    if (DataLoad(consumeID)) UIUpdate();
}

// Caps the count at the recipe's first material: a recipe that lists three counts as one, and one
// that lists none stays at 0.
size_t CUICraftSpecialPanel::MaterialCount() const {
    return std::min<size_t>(CUICraftConsumablePanel::MaterialCount(), 1);
}

// ---- The recycle panel ----

void CUICraftRecyclePanel::Open(int recycleID) {
    if (!std::exchange(m_IsInit, true)) {
        m_PriceButton->onClickButton = Guard([this] { OnClickCraft(); });
        // Several entries can be registered at once, and Refresh marks all of them through
        // SelectItems, so the list must allow more than one selection.
        m_OfferedList->MultiSelect = true;
        m_OfferedList->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnClickItemSlot(item); });
        m_OfferedList->OnLongPressAction =
            Guard([this](const Shared<CUIDisplayItem>& item) { OnLongClickItemSlot(item); });
    }
    GetNode()->SetActive(true);
    m_RecycleTemplet = CraftTables::Instance().GetItemCraftRecycleTemplet(recycleID);
    if (!m_RecycleTemplet) return CDebug::Log(Format("Not found ItemCraftRecycleTemplet. ID : {0}", recycleID));
    m_CraftCategoryTemplet = CraftTables::Instance().GetItemCraftCategoryTemplet(m_RecycleTemplet->CategoryID);
    if (!m_CraftCategoryTemplet)
        return CDebug::Log(Format("Not found ItemCraftCategoryTemplet. ID : {0}", m_RecycleTemplet->CategoryID));
    // Has to be emptied first, because emplace keeps a key that is already there and the points of
    // an earlier group would win. For the same reason the first row counts if a group names an
    // item twice.
    m_ItemPointDic.clear();
    for (const auto row :
         CraftTables::Instance().GetItemRecycleMaterialGroupTemplets(m_RecycleTemplet->MaterialGroupID))
        m_ItemPointDic.emplace(row->ItemID, row->Point);
    m_MaxPointValue = 0;
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        if (i >= m_RecycleTemplet->RewardIDList.size()) {
            m_RewardSlots[i]->GetNode()->SetActive(false);
            continue;
        }
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(m_RecycleTemplet->RewardIDList[i]);
        // A reward that shows nothing leaves its slot as it was.
        if (items.empty()) {
            CDebug::Log(Format("Not found reward id : {0}", m_RecycleTemplet->RewardIDList[i]));
            continue;
        }
        m_RewardSlots[i]->GetNode()->SetActive(true);
        m_RewardSlots[i]->SetData(items.front());
        // Each filled slot overwrites the value, so the last one stays: thresholds of 100, 300 and
        // 500 give a maximum of 500. This relies on thresholds in rising order.
        // IsEnableAddMaterial takes nothing more once the maximum is reached.
        if (i < m_RecycleTemplet->RewardPointList.size()) m_MaxPointValue = m_RecycleTemplet->RewardPointList[i];
    }
    SetRecycleInfo();
}

// Starts the registration over, both on opening and after a finished recycle. The registered units
// are dropped before Refresh, which subtracts them from what is held to show what is left of each
// entry.
void CUICraftRecyclePanel::SetRecycleInfo() {
    for (const auto& effect : m_RewardBurstEffects) effect->SetActive(false);
    m_MaterialDic.clear();
    m_FacilityMaterialCount = 0;
    SetItemScrollView();
    Refresh();
}

void CUICraftRecyclePanel::Close() { GetNode()->SetActive(false); }

// Takes a snapshot of the player's stock: Held does not follow later changes, so this has to run
// again once materials are spent.
void CUICraftRecyclePanel::SetItemScrollView() {
    m_CurrentItemList.clear();
    if (!m_RecycleTemplet) return;
    // Rows and entries do not match one to one. An asset row gives at most one entry, while an
    // item row gives one for each owned stack that qualifies, told apart by ItemUID.
    for (const auto row :
         CraftTables::Instance().GetItemRecycleMaterialGroupTemplets(m_RecycleTemplet->MaterialGroupID)) {
        if (row->RewardItemType == REWARD_ITEM_TYPE::RIT_ASSET) {
            // In an asset row ItemID holds an ASSET_TYPE value, not the ID of an item record. Code
            // that looks an item up must therefore test Facility and Asset first.
            const int64_t held = CPlayer::GetAssetQuantity(ASSET_TYPE(row->ItemID));
            const bool facility = ASSET_TYPE(row->ItemID) == ASSET_TYPE::AT_FACILITY;
            if (held > 0)
                m_CurrentItemList.push_back({.Facility = facility,
                                             .Asset = !facility,
                                             .ItemID = row->ItemID,
                                             .Point = row->Point,
                                             .Held = held});
        } else if (row->RewardItemType == REWARD_ITEM_TYPE::RIT_ITEM) {
            // Only what may be given up is offered: nothing locked, worn or in a preset.
            for (const Shared<CItem>& item : CPlayer::ItemInventory().FindItemsByTempletID(row->ItemID))
                if (item->Quantity > 0 && !item->IsLock && item->CharacterUID < 1 &&
                    !CPlayer::ItemInventory().IsIncludePreset(item->UID))
                    m_CurrentItemList.push_back(
                        {.ItemID = row->ItemID, .ItemUID = item->UID, .Point = row->Point, .Held = item->Quantity});
        }
    }
    // The next drawing starts the list from its front.
    m_OfferedItems.clear();
}

// Items are counted by ItemUID, so two stacks of the same item register separately. Facility
// points share a single counter, and other assets never count.
int64_t CUICraftRecyclePanel::Registered(const Offered& entry) const {
    if (entry.Asset) return 0;
    if (entry.Facility) return m_FacilityMaterialCount;
    const auto found = m_MaterialDic.find(entry.ItemUID);
    return found == m_MaterialDic.end() ? 0 : found->second;
}

// Counts entries, not units: 30 units from one stack, 1 from another and 5 facility points take
// three slots. The comparison adds 1 when any facility points are registered.
int CUICraftRecyclePanel::TakenEntries() const { return int(m_MaterialDic.size()) + (m_FacilityMaterialCount > 0); }

// Walks the offered entries rather than m_MaterialDic, because points are kept by ItemID while
// that dictionary knows only UIDs. Four units worth 10 and two worth 25 make 90.
int64_t CUICraftRecyclePanel::GetCurrentPoint() const {
    int64_t points = 0;
    for (const Offered& entry : m_CurrentItemList) {
        const auto point = m_ItemPointDic.find(entry.ItemID);
        if (point != m_ItemPointDic.end()) points += int64_t(point->second) * Registered(entry);
    }
    return points;
}

// Reaching the maximum closes registration for every entry. Below it, a free slot admits any
// entry; with all slots taken only one already registered may grow, and an item must be a stack of
// more than one. The points are tested before the unit is added, so the last one may overshoot: at
// 490 of 500 a unit worth 30 is still taken, giving 520.
bool CUICraftRecyclePanel::IsEnableAddMaterial(const Offered& entry, bool showMessage) const {
    bool enable = false;
    if (GetCurrentPoint() >= m_MaxPointValue)
        enable = false;
    else if (TakenEntries() < int(MAX_SLOT_COUNT))
        enable = true;
    else
        enable = entry.Facility ? m_FacilityMaterialCount > 0 : Registered(entry) > 0 && entry.Held > 1;
    if (!enable && showMessage) CUIManager::Instance().SimpleMessage(GetML("SYS_REGISTERITEM_TOOLTIP03"));
    return enable;
}

// True means that the registration changed in either direction, since taking a single item out
// again counts as well. False leaves everything as it was.
bool CUICraftRecyclePanel::AddMaterial(const Offered& entry) {
    // The recycle is paid in items and facility points only; another asset of the group is there to be seen.
    if (entry.Asset) return false;
    if (!entry.Facility && Registered(entry) > 0) {
        // A single item already registered goes out again: a second tap on it undoes the first.
        const Shared<CItem> held = CPlayer::ItemInventory().GetItem(entry.ItemUID);
        if (!held || held->Quantity < 2) {
            RemoveMaterial(entry);
            return true;
        }
        // The stack's present quantity is the bound here, not the Held of the snapshot.
        if (Registered(entry) >= held->Quantity || !IsEnableAddMaterial(entry, false)) return false;
        ++m_MaterialDic[entry.ItemUID];
        return true;
    }
    if (!IsEnableAddMaterial(entry, false)) return false;
    if (entry.Facility) {
        if (m_FacilityMaterialCount >= CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FACILITY)) return false;
        ++m_FacilityMaterialCount;
        return true;
    }
    // Reached only when this UID has no units yet, as the branch above returns for the others, so
    // the assignment overwrites no count.
    m_MaterialDic[entry.ItemUID] = 1;
    return true;
}

void CUICraftRecyclePanel::RemoveMaterial(const Offered& entry) {
    if (entry.Facility) {
        m_FacilityMaterialCount = std::max(0, m_FacilityMaterialCount - 1);
        return;
    }
    const auto found = m_MaterialDic.find(entry.ItemUID);
    if (found == m_MaterialDic.end()) return;
    // An item that falls to 0 is erased rather than kept, because TakenEntries counts the
    // dictionary's entries as occupied slots and CoRecycle sends every one of them.
    if (--found->second <= 0) m_MaterialDic.erase(found);
}

// The registered slots are filled in this order, and a tap on one arrives as an index into it.
// Drawing and tap handling must both take the order from here, or a tap would remove a different
// entry.
std::vector<CUICraftRecyclePanel::Offered> CUICraftRecyclePanel::RegisteredEntries() const {
    std::vector<Offered> shown;
    for (const Offered& entry : m_CurrentItemList)
        if (!entry.Facility && Registered(entry) > 0) shown.push_back(entry);
    // Materials first, then the lower grades.
    const auto order = [](const Offered& entry) {
        const auto item = ItemTables::Instance().GetItemTemplet(entry.ItemID);
        // False sorts before true, so a material of grade 3 comes ahead of equipment of grade 1,
        // and the grade decides only within each half. An item without a record sorts with the
        // non-materials at grade 0.
        return std::pair(!item || item->ItemType != ITEM_TYPE::IT_MATERIAL, item ? int(item->ItemGrade) : 0);
    };
    std::ranges::stable_sort(shown, {}, order);
    // Facility points are added after the sort, since their ItemID is an asset type and must not
    // be looked up as an item.
    for (const Offered& entry : m_CurrentItemList)
        if (entry.Facility && m_FacilityMaterialCount > 0) shown.push_back(entry);
    return shown;
}

void CUICraftRecyclePanel::SetMaterialInfo() {
    m_CurrentPointValue = GetCurrentPoint();
    m_PointText->SetText(Format("{0}/{1}", m_CurrentPointValue, m_MaxPointValue));
    // Here -1 stands for no tier reached, also when a removal drops the points below the first
    // threshold. The loops below cast their index to int for this: compared as size_t, -1 would
    // become the largest value and mark every tier.
    m_TargetResultIndex = -1;
    m_TargetRewardID = 0;
    m_TargetPointValue = 0;
    m_bCanRecycle = false;
    const auto& thresholds = m_RecycleTemplet->RewardPointList;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // Stops at the first threshold out of reach, so the last one passed is the target. With
        // thresholds of 100, 300 and 500, 320 points give index 1 and a target of 300.
        if (m_CurrentPointValue < thresholds[i]) break;
        m_TargetResultIndex = int(i);
        m_TargetPointValue = thresholds[i];
        m_TargetRewardID = i < m_RecycleTemplet->RewardIDList.size() ? m_RecycleTemplet->RewardIDList[i] : 0;
        m_bCanRecycle = true;
    }
    // Every tier that the points reach is marked; only the target's reward stands out.
    for (size_t i = 0; i < m_TierMarks.size(); ++i) m_TierMarks[i]->SetActive(int(i) <= m_TargetResultIndex);
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) m_RewardSlots[i]->SetDim(int(i) != m_TargetResultIndex);
    for (size_t i = 0; i < m_RewardEffects.size(); ++i) m_RewardEffects[i]->SetActive(int(i) == m_TargetResultIndex);
    m_PointSlider->SetValueWithoutNotify(CraftingRules::RecycleProgress(thresholds, m_CurrentPointValue));
}

void CUICraftRecyclePanel::UpdateMaterialList() {
    m_RegisterItemList = RegisteredEntries();
    const auto& registered = m_RegisterItemList;
    for (size_t i = 0; i < m_RegisteredButtons.size(); ++i) {
        const bool shown = i < registered.size();
        m_RegisteredSlots[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        const Offered& entry = registered[i];
        if (entry.Facility) {
            // The count comes from the live counter, as the entry itself only knows how much is
            // held.
            m_RegisteredSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_FACILITY, 0, m_FacilityMaterialCount);
            continue;
        }
        m_RegisteredSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, entry.ItemID, Registered(entry), entry.ItemUID);
        // A piece of equipment is one of a kind: its count says nothing.
        const auto record = ItemTables::Instance().GetItemTemplet(entry.ItemID);
        m_RegisteredSlots[i]->SetShowCount(!record || record->ItemType != ITEM_TYPE::IT_EQUIP);
    }
    m_RegisterCountText->SetText(Format("{0}/{1}", registered.size(), MAX_SLOT_COUNT));
}

void CUICraftRecyclePanel::Refresh() {
    if (!m_RecycleTemplet || !m_CraftCategoryTemplet) return;
    // Each entry shows what is left of it to register, and the registered ones are marked.
    const bool rebuilt = m_OfferedItems.empty();
    // Cleared only after its emptiness has been read: SetItemScrollView empties this list to ask
    // for a return to the front, and clearing it earlier would make every redraw look like a new
    // set.
    m_OfferedItems.clear();
    std::vector<Shared<CUIDisplayItem>> marked;
    for (const Offered& entry : m_CurrentItemList) {
        // An entry of 10 units with 3 registered shows 7.
        const int64_t left = entry.Held - Registered(entry);
        Shared<CUIDisplayItem> shown;
        if (entry.Facility || entry.Asset) {
            shown = CUIDisplayItem::OfType(CExtension::ConvertToRewardItemType(ASSET_TYPE(entry.ItemID)), 0, left);
        } else {
            shown = CUIDisplayItem::OfOwned(entry.ItemID, entry.ItemUID, false, false);
            shown->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
            shown->m_nCount = left;
            shown->m_bVisibleCount = true;
        }
        if (Registered(entry) > 0) marked.push_back(shown);
        // One item is pushed for each entry in the same order, so an index means the same in both
        // lists. OfferedOf depends on this; skipping an entry here would shift every one after it.
        m_OfferedItems.push_back(shown);
    }
    // The list keeps its place while the player registers; only a new set of entries starts it from the front.
    m_OfferedList->SetData(m_OfferedItems, true, rebuilt);
    m_OfferedList->SelectItems(marked);
    UpdateMaterialList();
    // Sets m_bCanRecycle, which IsCraftable reads further down, so it cannot move below the
    // button's update.
    SetMaterialInfo();

    const int limit = m_CraftCategoryTemplet->LimitCount;
    m_LimitText->GetNode()->SetActive(limit > 0);
    if (limit > 0) {
        const int left = std::max(
            0, limit - CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(m_CraftCategoryTemplet->ID));
        m_LimitText->SetText(LimitLine(m_CraftCategoryTemplet->ResetType, left, limit));
        m_LimitText->SetColor(left >= 1 ? CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK
                                        : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    }
    const int64_t listPrice = CUtilUI::GetCraftDiscountCost(m_RecycleTemplet->Price, false);
    // A recycle is made one at a time, so the price is not multiplied by a count. It must be
    // stored before IsCraftable compares it with the player's gold.
    m_CurrentPrice = CUtilUI::GetCraftDiscountCost(m_RecycleTemplet->Price, true);
    m_PriceButton->Set(ASSET_TYPE::AT_GOLD, m_CurrentPrice, GetML("SYS_CRAFTING"));
    const bool craftable = IsCraftable(false);
    m_PriceButton->SetInteractable(craftable);
    m_PriceButton->SetTextPuchase(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) >= m_CurrentPrice);
    m_ButtonEffect->SetActive(craftable);
    const bool hotTime = CBuffSystemManager::Instance().GetIsNotiCraftCostDown();
    CExtension::SetActive(m_HotTimeObj, hotTime);
    CExtension::SetActive(m_DiscountObj, hotTime);
    CExtension::SetUnitText(m_DiscountText, listPrice);
}

bool CUICraftRecyclePanel::IsCraftable(bool showMessage) const {
    const auto refuse = [showMessage](std::string text) {
        if (showMessage) CUIManager::Instance().SimpleMessage(text);
        return false;
    };
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < m_CurrentPrice)
        return refuse(GetML("SYS_NOT_ENOUGH", GetML("SYS_ASSET_GOLD")));
    if (!m_bCanRecycle) return refuse(GetML("SYS_CRAFT_NOT_ENOUGH_POINT"));
    // A category without a limit skips this test and can be crafted freely, whereas the consumable
    // panel refuses such a category outright.
    if (m_CraftCategoryTemplet && m_CraftCategoryTemplet->LimitCount >= 1 &&
        CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(m_CraftCategoryTemplet->ID) >=
            m_CraftCategoryTemplet->LimitCount)
        return refuse(GetML("SYS_CRAFTING_LIMITCOUNT_MSG"));
    return true;
}

// Finds the entry behind a display item by its position; an item that is not in the present
// drawing gives null. The pointer leads into m_CurrentItemList and lasts only until
// SetItemScrollView rebuilds it, so the callers copy the entry before they act on it.
const CUICraftRecyclePanel::Offered* CUICraftRecyclePanel::OfferedOf(const Shared<CUIDisplayItem>& item) const {
    const auto found = std::ranges::find(m_OfferedItems, item);
    if (!item || found == m_OfferedItems.end()) return nullptr;
    const auto index = size_t(found - m_OfferedItems.begin());
    return index < m_CurrentItemList.size() ? &m_CurrentItemList[index] : nullptr;
}

bool CUICraftRecyclePanel::RegisterUnit(const Offered& entry) {
    const bool added = AddMaterial(entry);
    // A successful add skips the second test, so its message can appear only when nothing was
    // registered. The result tells a held press whether to go on.
    const bool more = added || IsEnableAddMaterial(entry, true);
    Refresh();
    return more;
}

void CUICraftRecyclePanel::OnClickItemSlot(const Shared<CUIDisplayItem>& item) {
    if (const Offered* entry = OfferedOf(item)) RegisterUnit(Offered(*entry));
}

void CUICraftRecyclePanel::OnClickMaterialSlot(int index) {
    // The flag left by a long press is used up by the click that follows its release; without
    // this, one gesture would take out two units.
    if (std::exchange(m_bLongPressed, false)) return;
    const auto registered = RegisteredEntries();
    if (index < 0 || size_t(index) >= registered.size()) return;
    RemoveMaterial(registered[size_t(index)]);
    Refresh();
}

bool CUICraftRecyclePanel::OpenEquipmentInfo(const Offered& entry) {
    const auto record = entry.Facility || entry.Asset ? nullptr : ItemTables::Instance().GetItemTemplet(entry.ItemID);
    // The item is looked up only when a record was found, so testing held below also covers the
    // use of record. Facility points and other assets have no record here and end with false.
    const Shared<CItem> held = record ? CPlayer::ItemInventory().GetItem(entry.ItemUID) : nullptr;
    if (!held || record->ItemType != ITEM_TYPE::IT_EQUIP) return false;
    if (const Handle<CUIItemInfoPopup> info = CUIManager::Instance().GetUI<CUIItemInfoPopup>())
        info->Open(held, nullptr, false, false);
    // True says that the entry is held equipment, even if the popup could not be had, so a long
    // press never goes on to register or remove it.
    return true;
}

// Holding an offered entry registers a unit at every beat of the hold, until no more may come; held equipment shows
// its card once instead.
void CUICraftRecyclePanel::OnLongClickItemSlot(const Shared<CUIDisplayItem>& item) {
    const Offered* found = OfferedOf(item);
    if (!found) return;
    const Offered entry = *found;
    if (OpenEquipmentInfo(entry) || !RegisterUnit(entry)) m_OfferedList->StopLongPress();
}

// A long press on a registered entry stands for the tap that its release would also make.
void CUICraftRecyclePanel::OnLongClickMaterialSlot(int index) {
    const auto registered = RegisteredEntries();
    if (index < 0 || size_t(index) >= registered.size() || !OpenEquipmentInfo(registered[size_t(index)]))
        OnClickMaterialSlot(index);
    // Set after OnClickMaterialSlot has run: set before, the flag would be used up inside that
    // call and the unit would stay registered.
    m_bLongPressed = true;
}

void CUICraftRecyclePanel::OnClickAutoRegister() {
    // A copy is sorted, because m_CurrentItemList must keep the order that it shares with
    // m_OfferedItems.
    std::vector<Offered> order = m_CurrentItemList;
    const auto grade = [](const Offered& entry) {
        const auto item = entry.Facility || entry.Asset ? nullptr : ItemTables::Instance().GetItemTemplet(entry.ItemID);
        return item ? int(item->ItemGrade) : 0;
    };
    std::ranges::stable_sort(order, [&](const Offered& a, const Offered& b) {
        // Lower grades are given up first. Facility points and other assets count as 0, and within
        // a tie the facility points go last.
        if (grade(a) != grade(b)) return grade(a) < grade(b);
        return !a.Facility && b.Facility;
    });
    bool any = false;
    for (const Offered& entry : order) {
        // Counts only the units not yet registered. A single item already registered gives 0 and
        // never reaches AddMaterial, which would take it out again.
        const int64_t units = entry.Held - Registered(entry);
        for (int64_t n = 0; n < units; ++n) {
            // Units go in one by one, so the points are checked before each: with a maximum of
            // 500, a stack of 60 worth 10 apiece stops after 50 units.
            if (!AddMaterial(entry)) break;
            any = true;
        }
        // Ends the run once this entry could take no more. The message is asked for only if
        // nothing has been added so far, so a run that fills the points ends quietly.
        if (!IsEnableAddMaterial(entry, !any)) break;
    }
    Refresh();
}

void CUICraftRecyclePanel::OnClickCraft() {
    if (IsCraftable(true)) Run(CoRecycle());
}

Routine CUICraftRecyclePanel::CoRecycle() {
    // The points above the reached tier buy nothing more: 320 points against a tier of 300 leave
    // an excess of 20, which the player must accept first. IsCraftable has already made sure that
    // a tier is reached, so the target index is not -1 here.
    const int64_t excess = GetCurrentPoint() - m_TargetPointValue;
    if (excess > 0) {
        const auto shown =
            CUtilUI::GetDisplayItemListFromRewardID(m_RecycleTemplet->RewardIDList.at(size_t(m_TargetResultIndex)));
        std::vector<Shared<CUIDisplayItem>> items(shown.begin(), shown.end());
        // Refusing ends the routine before anything is sent, and the registered materials stay in
        // place to be adjusted.
        if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_CRAFT_POINT_WARNING_TITLE"),
                                                     GetML("SYS_CRAFT_POINT_WARNING_MSG", excess))
                 ->SetItem(items)
                 ->ResultButton())
            co_return;
    }
    CWebREQ_ItemCraftRecycle request;
    request.CraftRecycleID = m_RecycleTemplet->ID;
    // Items are sent by UID with their units, while facility points go into a separate asset list
    // and only when some are registered.
    for (const auto& [uid, units] : m_MaterialDic) request.UseItemList.emplace_back(uid, units);
    if (m_FacilityMaterialCount > 0) request.UseAssetList.push_back({ASSET_TYPE::AT_FACILITY, m_FacilityMaterialCount});
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;

    // The registered materials go into the craft, then the target tier's reward flares before it is handed over;
    // nothing takes a touch meanwhile.
    CUIManager& ui = CUIManager::Instance();
    ui.LockWindows(true);
    if (const auto player = m_RegisteredList->GetComponent<CTweenGroupPlayer>()) player->Play("Show");
    co_await WaitSeconds(0.7f);
    // The index is held at 0 or more before the conversion, as -1 would turn into a huge size_t. A
    // tier without a burst gets an empty handle: its flare is left out, but the wait stays the
    // same.
    const size_t tier = size_t(std::max(m_TargetResultIndex, 0));
    const Handle<Node> burst = tier < m_RewardBurstEffects.size() ? m_RewardBurstEffects[tier] : Handle<Node>();
    if (burst) burst->SetActive(true);
    co_await WaitSeconds(1);
    ui.LockWindows(false);
    co_await ui.OpenReward(answer->ResultInfoList)->RewardResult();
    ui.UpdateTopMenuProperty();
    // Refresh alone would not do: the registered units are spent and the Held counts are out of
    // date, so both are built anew.
    SetRecycleInfo();
}

// ---- The window ----

TextHash CUICraftingMaterial::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CRAFT_TITLE_03"); }

void CUICraftingMaterial::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE};
}

void CUICraftingMaterial::OnAwake() {
    m_SubTabScrollView->OnClickAction = Guard([this](const int& categoryID) { OnClickSubTab(categoryID); });
    // Each subtype maps to its categories in table order, and that order matters, because SetPage
    // opens the first one. Clearing beforehand keeps a repeated call from listing a category
    // twice.
    m_SubTypeToCategoryIDDic.clear();
    for (const auto category : CraftTables::Instance().GetItemCraftCategoryTemplets())
        m_SubTypeToCategoryIDDic[category->SubType].push_back(category->ID);
}

void CUICraftingMaterial::OnOpen() {
    CUIWindow::OnOpen();
    // A category already chosen decides the main tab through its subtype; if its record is
    // missing, the tab stays as it was.
    if (m_CurrentCategoryID > 0) {
        if (const auto category = CraftTables::Instance().GetItemCraftCategoryTemplet(m_CurrentCategoryID))
            m_CurrentMainTab = category->SubType;
        else
            CDebug::Log(Format("Not found ItemCraftCategoryTemplet. id : {0}", m_CurrentCategoryID));
    }
    // A tab whose subtype has no category is hidden, as SetPage would have nothing to show for it.
    for (const Handle<CUIToggle>& tab : m_TabToggleGroup->Toggles())
        tab->GetNode()->SetActive(m_SubTypeToCategoryIDDic.contains(tab->m_nIndex));
    // Set without a notice because SetPage is called outright next; the page is thus drawn once,
    // even when the tab was already on.
    m_TabToggleGroup->SetIsOnWithoutNotify(m_CurrentMainTab);
    SetPage(m_CurrentMainTab);
}

void CUICraftingMaterial::SetPage(int mainTab) {
    m_CurrentMainTab = mainTab;
    const auto found = m_SubTypeToCategoryIDDic.find(mainTab);
    if (found == m_SubTypeToCategoryIDDic.end() || found->second.empty()) {
        CDebug::Log(Format("Not found data. SubType : {0}", mainTab));
        return;
    }
    const std::vector<int>& categories = found->second;
    // The list must hold the new categories before SetSubPage runs, since that ends by selecting
    // one of them in it.
    m_SubTabScrollView->SetData(categories, false, true);
    SetSubPage(categories.front());
}

void CUICraftingMaterial::SetSubPage(int categoryID) {
    const auto category = CraftTables::Instance().GetItemCraftCategoryTemplet(categoryID);
    if (!category) return CDebug::Log(Format("Not found category ID : {0}", categoryID));
    // All three are closed whatever was open, so panels never overlap and a category without a
    // recipe leaves none of the old page behind.
    m_CraftConsumablePanel->Close();
    m_CraftSpecialPanel->Close();
    m_CraftRecyclePanel->Close();
    switch (category->CraftType) {
        case ITEM_CRAFT_TYPE::ICT_RECYCLE: {
            const auto recipe = CraftTables::Instance().GetItemCraftRecycleTempletByCategoryID(categoryID);
            if (!recipe) return CDebug::Log(Format("Not found ItemCraftRecycleTemplet. ID : {0}", categoryID));
            m_CraftRecyclePanel->Open(recipe->ID);
            break;
        }
        case ITEM_CRAFT_TYPE::ICT_CRAFT_CONSUME: {
            const auto recipes = CraftTables::Instance().GetItemCraftConsumeTempletByCategoryID(categoryID);
            if (recipes.empty()) return CDebug::Log(Format("Not found ItemCraftConsumeTemplet ID : {0}", categoryID));
            m_CraftConsumablePanel->Open(recipes.front()->ID);
            break;
        }
        case ITEM_CRAFT_TYPE::ICT_SPECIAL_CONSUME: {
            auto recipes = CraftTables::Instance().GetItemCraftConsumeTempletByCategoryID(categoryID);
            if (recipes.empty()) return CDebug::Log(Format("Not found ItemCraftRecycleTemplet. ID : {0}", categoryID));
            // This panel's Open is a coroutine that waits for the end of a frame, so it has to be
            // started with Run, and the recipes move into it.
            Run(m_CraftSpecialPanel->Open(std::move(recipes)));
            break;
        }
        default: break;
    }
    m_SubTabScrollView->SelectTab(categoryID);
    m_CurrentCategoryID = categoryID;
}

void CUICraftingMaterial::OnClickFacility() {
    if (const Handle<CAgitScene> scene = CAgitScene::Instance())
        scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_CRAFT);
}

void CUICraftingMaterial::OnClickMainTab(int subType) {
    // Tapping the open main tab does nothing; SetPage would throw the player back to the tab's
    // first category.
    if (subType != m_CurrentMainTab) SetPage(subType);
}

void CUICraftingMaterial::OnClickSubTab(int categoryID) {
    // Tapping the open category is ignored as well, because opening its panel again would reset
    // the chosen count or the registered materials.
    if (categoryID != m_CurrentCategoryID) SetSubPage(categoryID);
}

void CUICraftCategoryScrollCell::UpdateContent(const int& categoryID) {
    const auto category = CraftTables::Instance().GetItemCraftCategoryTemplet(categoryID);
    // A missing category blanks the name, so the cell cannot go on showing an earlier one.
    m_NameText->SetText(category ? GetML(category->CategoryNameID) : std::string());
    UpdateSelection();
}

void CUICraftCategoryScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    if (m_NormalObject) m_NormalObject->SetActive(!selected);
    if (m_SelectObject) m_SelectObject->SetActive(selected);
}

void CUICraftingTabButton::Tint(Color color) {
    if (m_StarIcon) m_StarIcon->SetColor(color);
    if (m_NameText) m_NameText->SetColor(color);
}

// A disabled tab ignores selection, so its disabled colour stays until SetEnable is called with
// true.
void CUICraftingTabButton::SetSelect(bool on) {
    if (!m_IsEnabled) return;
    Tint(on ? m_SelectedColor : m_NormalColor);
}

// Enabling gives the normal colour even to a tab that was selected, so SetSelect(true) has to
// follow SetEnable(true), not precede it.
void CUICraftingTabButton::SetEnable(bool enabled) {
    m_IsEnabled = enabled;
    if (m_BGImage) m_BGImage->SetAlpha(enabled ? 1.0f : 0.5f);
    Tint(enabled ? m_NormalColor : m_DisableColor);
}
