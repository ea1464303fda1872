/*
 * Draws the step-up package window and drives its purchases and mission claims. Opening it settles
 * on one product group; that ID selects the tab, the steps and the mission tasks, and SetData
 * redraws all that lies beside the tabs from the shop and mission managers. Clicks in cells and
 * slots come back to the window through the callbacks wired in OnAwake. After a purchase or a
 * claimed reward the tab cells are redrawn and SetData runs again, so the screen follows the
 * managers. The tab view holds the selected group as well, so both IDs must change together.
 */
#include "ui/shop/step_up_package.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/missions/mission_records.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/display/display_lists.h"
#include "ui/display/period.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using Products = std::vector<Shared<CShopProductData>>;

// Keeps the order of the manager's list, which SetData relies on when it turns a position in the
// result into a cell index. Entries without a template are left out, so callers may read Templet
// of a step without a check. An unknown group gives an empty list.
Products StepsOf(int groupID) {
    Products steps;
    for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_STEPUP_PACKAGE)) {
        if (product && product->Templet && product->Templet->ProductGroupID == groupID) steps.push_back(product);
    }
    return steps;
}

// The first product in the manager's order stands for its whole group: its banner or name labels
// the tab. A group without products gives null, so callers must check.
Shared<CShopProductData> FirstOfGroup(int groupID) {
    const auto products = CShopManager::Instance()->GetProductListByGroup(groupID);
    return products.empty() ? nullptr : products.front();
}

// Callers check for null and take it as having no step-up missions.
Shared<CMissionData> StepUpMissions() {
    return CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE);
}

}  // namespace

// A group of the tab list

std::string CUIStepUpPackageScrollCell::PeriodText(const CProductTemplet& product) {
    // An invalid end date means an open end: a product starting on March 1 reads "03-01 ~ "
    // followed by the no-end-date string, one ending on March 31 reads "03-01 ~ 03-31".
    const std::string end = CExtension::IsValidDateTime(product.EndDateTime) ? product.EndDateTime.ToString("MM-dd")
                                                                             : GetML("SYS_PRODUCT_HAS_NOT_ENDDATE");
    return product.StartDateTime.ToString("MM-dd") + " ~ " + end;
}

void CUIStepUpPackageScrollCell::UpdateContent(const int& groupID) {
    m_nProductGroupID = groupID;
    GetNode()->SetName(Format("Group{0}", groupID));
    const auto first = FirstOfGroup(groupID);
    // Banner and product are both optional. The title falls back from the banner's tab name to the
    // product name and then to an empty string, so a group that has lost its products still draws
    // without a null access.
    const auto banner = first ? ShopTables::Instance().GetProductBannerTempletByProductID(first->ProductID) : nullptr;
    const std::string time = first && first->Templet ? PeriodText(*first->Templet) : std::string();
    const std::string title = banner ? banner->TabNameID() : first ? first->ProductName() : std::string();
    const auto missions = StepUpMissions();
    auto valid = CShopManager::Instance()->GetProductListByGroup(groupID);
    // Works on a local copy, so the manager's list stays whole. Products that are not valid now
    // must go first, or a free one among them could light the dot.
    std::erase_if(valid, [](const auto& product) { return !product->IsValidProduct(); });
    const bool dot = (missions && missions->CanGetReward(groupID)) || CShopManager::IsAnyBuyFree(valid);

    // The selection lives in the scroll view, not in the cell, because cells are reused for other
    // groups. A cell that was given no view draws in the plain look.
    const bool selected = m_Scroll && m_Scroll->SelectProductGroupID() == groupID;
    m_OnObj->SetActive(selected);
    m_OffObj->SetActive(!selected);
    // Only the look that is shown gets its texts, dot and banner. The hidden one keeps older
    // content, so a change of selection needs UpdateContent to run again, which OnClickTap brings
    // about through UpdateCells.
    const Handle<Text> titleText = selected ? m_OnTitleText : m_OffTitleText;
    const Handle<Text> timeText = selected ? m_OnTimeText : m_OffTimeText;
    titleText->SetText(title);
    timeText->SetText(time);
    (selected ? m_OnNotiObj : m_OffNotiObj)->SetActive(dot);
    SetTexture(banner ? banner->BannerImage : std::string(), selected ? m_OnBannerImage : m_OffBannerImage);
}

void CUIStepUpPackageScrollCell::SetTexture(const std::string& name, const Handle<Image>& image) {
    // Hidden first, so a reused cell does not show the banner of its former group when the name is
    // empty, is "0", or leads to no sprite.
    image->GetNode()->SetActive(false);
    if (name.empty() || name == "0") return;
    if (const auto sprite = CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name, false)) {
        image->SetSprite(sprite);
        image->GetNode()->SetActive(true);
    }
}

void CUIStepUpPackageScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // UpdateContent asks the view which group is selected, so the link is set when the cell is
    // initialized. Cells of another type pass through untouched.
    if (const auto group = cell.As<CUIStepUpPackageScrollCell>()) group->SetScroll(this);
}

// A step

void CUIShopStepUpPackageScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    CUIShopScrollPackageCell::UpdateContent(product);
    if (!product || !product->Templet) return;
    const CProductTemplet& row = *product->Templet;
    // The highest level in the group's table marks the last step, even if that step is not among
    // the products listed.
    int last = 0;
    for (const auto step : ProductTables::Instance().GetProductTempletGroups(row.ProductGroupID))
        last = std::max(last, step->ProductGroupLevel);
    // Image 0 is the ordinary background and image 1 that of the last step. In a group of five
    // levels, steps 1 to 4 show image 0 and step 5 shows image 1; images beyond these two stay
    // hidden.
    for (size_t index = 0; index < m_BGImages.size(); ++index)
        m_BGImages[index]->GetNode()->SetActive(index == (row.ProductGroupLevel == last ? 1u : 0u));

    // Both conditions are needed. A step can be closed to buying with a count of 0, which is not a
    // purchase, and a step bought once that can still be bought again is not complete yet.
    const bool bought = !product->IsBuyable() && product->BuyCount > 0;
    m_CompleteImage->GetNode()->SetActive(bought);
    m_StepImage->GetNode()->SetActive(bought);
    m_StepNumberImage->GetNode()->SetActive(bought);
    m_StepText->SetText(GetML("SYS_STEPUP_PACKAGE_COUNT", row.ProductGroupLevel));
    m_StepNumberText->SetText(std::to_string(row.ProductGroupLevel));
    // A reused cell may still carry the frame of the step it showed before, so the selection is
    // drawn again with the content.
    UpdateSelection();
}

void CUIShopStepUpPackageScrollCell::SetLimitCount(const Shared<CShopProductData>& product) {
    const CProductTemplet& row = *product->Templet;
    // Widened to 64 bits before the subtraction. With a maximum of 3 and 1 bought, the text gets 2
    // left of 3.
    const int64_t left = int64_t(row.MaxBuyCount) - product->BuyCount;
    if (const auto text = ResetCountText())
        text->SetText(CUtilUI::GetShopProductResetCountText(row.ProductResetType, left, row.MaxBuyCount));
}

void CUIShopStepUpPackageScrollCell::UpdateSelection() { m_SelectImage->GetNode()->SetActive(IsSelected()); }

// A mission reward

void CUIStepUpMissionSlot::SetSlot(Shared<CMissionTaskData> task) {
    // The task is stored for OnClickReward, which hands it to the window. Without a task or its
    // template the slot keeps its former look.
    m_MissionTaskData = std::move(task);
    if (!m_MissionTaskData || !m_MissionTaskData->Templet) return;
    const CMissionTaskTemplet& row = *m_MissionTaskData->Templet;
    const bool taken = m_MissionTaskData->IsGetReward();
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(row.RewardID);
    m_ItemThumbnailSlot->GetNode()->SetActive(!items.empty());
    // A reward may hold several items, but the slot has room for one and shows the first. Its
    // number appears only above 1, and a reward already taken is ticked and dimmed.
    if (!items.empty()) {
        m_ItemThumbnailSlot->SetData(items.front(), 1);
        m_ItemThumbnailSlot->SetShowCount(items.front()->m_nCount > 1);
        m_ItemThumbnailSlot->SetCheck(taken);
        m_ItemThumbnailSlot->SetDim(taken);
    }
    m_PointImage->GetNode()->SetActive(m_MissionTaskData->IsCompleted());
    m_StepImage->GetNode()->SetActive(!taken);
    m_StepNumerText->SetToggleState(!taken);
    m_StepNumerText->SetText(std::to_string(row.Value));
    // Claimable is a state of its own, asked of the task: a completed mission whose reward is
    // taken keeps its point but loses the dot and the button.
    const bool claimable = m_MissionTaskData->CanGetReward();
    m_RedDotObj->SetActive(claimable);
    m_RewardButton->GetNode()->SetActive(claimable);
}

void CUIStepUpMissionSlot::OnClickReward() {
    // The callback is copied before the call, so it stays alive even if the handler replaces
    // ClickRewardAction while it runs. An unset callback makes the click do nothing.
    if (const auto action = ClickRewardAction) action(m_MissionTaskData);
}

// The window

TextHash CUIStepUpPackageMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_STEPUP_PACKAGE_NAME"); }

void CUIStepUpPackageMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

std::vector<int> CUIStepUpPackageMain::GroupsOnSale() {
    std::vector<ProductGroupList> groups;
    for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_STEPUP_PACKAGE)) {
        if (!product || !product->Templet) continue;
        const CProductTemplet& row = *product->Templet;
        // Products outside their sale period do not count, so a group appears as soon as one of
        // its products is on sale. Its date comes from the first such product met, and later ones
        // do not change it.
        if (!CUtilUI::IsValidPeriod(row.StartDateTime, row.EndDateTime)) continue;
        if (std::ranges::find(groups, row.ProductGroupID, &ProductGroupList::ProductGroupID) == groups.end())
            groups.push_back({row.ProductGroupID, row.StartDateTime});
    }
    // Newest start first. The sort is stable, so groups with the same start keep the order of the
    // product list.
    std::ranges::stable_sort(groups, std::greater{}, &ProductGroupList::StartDate);
    std::vector<int> ids;
    for (const auto& group : groups) {
        // Uses the same lookup as the tab cell, so a group that passes here has a banner to draw.
        // Groups whose first product has none are dropped.
        const auto first = FirstOfGroup(group.ProductGroupID);
        if (first && ShopTables::Instance().GetProductBannerTempletByProductID(first->ProductID))
            ids.push_back(group.ProductGroupID);
    }
    return ids;
}

void CUIStepUpPackageMain::Open(int groupID) {
    // The list is filled before the choice because ID 0 means the newest group, the front of the
    // list. Any other ID is taken as given, even if it is not on the list; with an empty list the
    // ID stays 0. OpenUI comes last, since OnOpen reads both.
    SetProductGroupIDList();
    m_ProductGroupID = groupID != 0 || m_ProductGroupIDList.empty() ? groupID : m_ProductGroupIDList.front();
    OpenUI();
}

void CUIStepUpPackageMain::OnAwake() {
    CUIWindow::OnAwake();
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickShopBuy(product); });
    for (const auto& slot : m_StepUpMissionSlots)
        slot->ClickRewardAction = Guard([this](const Shared<CMissionTaskData>& task) { OnClickReward(task); });
    m_TapScrollView->OnClickAction = Guard([this](const int& groupID) { OnClickTap(groupID); });
}

void CUIStepUpPackageMain::OnOpen() {
    CUIWindow::OnOpen();
    // The selection goes in before the data, because the cells read it while they draw.
    m_TapScrollView->SetSelectProductGroupID(m_ProductGroupID);
    m_TapScrollView->SetData(m_ProductGroupIDList, false, true);
    SetData();
}

void CUIStepUpPackageMain::OnClose() {
    CUIWindow::OnClose();
    // The lobby hero that this window may have moved goes back to its place.
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (const Handle<CLobbyCharacterController> view = lobby ? lobby->DetailViewCharacter() : nullptr)
        view->SetDefaultTransform();
}

void CUIStepUpPackageMain::OnClickTap(int groupID) {
    m_ProductGroupID = groupID;
    m_TapScrollView->SetSelectProductGroupID(groupID);
    // Redraws the cells so that the old tab goes back to the plain look and the new one takes the
    // selected look.
    m_TapScrollView->UpdateCells();
    SetData();
}

void CUIStepUpPackageMain::SetData() {
    const Products steps = StepsOf(m_ProductGroupID);
    m_StepSlider->GetNode()->SetActive(!steps.empty());
    // The former group's selection is cleared before its steps are replaced, so it does not carry
    // over to the new ones.
    m_ScrollView->ClearSelectCells();
    m_ScrollView->SetData(steps, false, true);
    // The first step that can still be bought is where the player goes on, so it is selected and
    // scrolled to. When no step is buyable, nothing is selected.
    const auto buyable = std::ranges::find_if(steps, [](const auto& step) { return step->IsBuyable(); });
    if (buyable != steps.end()) {
        m_ScrollView->SelectCell(*buyable);
        m_ScrollView->GotoCell(int(buyable - steps.begin()));
    }

    // The bar lies under the steps: it reaches the middle of the last step bought.
    int64_t bought = 0;
    // Adds up purchases, so the bar counts one cell for each. With cells 200 wide, a spacing of 20
    // and 3 bought, it reaches 100 + 220 * 2 = 540, which on a bar 1080 wide gives 0.5.
    for (const auto& step : steps) bought += step->BuyCount;
    const float cell = m_ScrollView->defaultCellSize().x;
    const float width = m_StepSlider->GetNode()->GetRect()->Size().x;
    const float reach = cell * 0.5f + (cell + m_ScrollView->spacing()) * float(bought - 1);
    // With nothing bought the reach would be negative, and a width of 0 would divide by zero, so
    // both give an empty bar. The upper cap holds when the steps run past the bar.
    const float value = bought > 0 && width > 0 ? std::min(1.f, reach / width) : 0.f;
    m_StepSlider->SetMinValue(0);
    m_StepSlider->SetMaxValue(1);
    m_StepSlider->SetValue(value);

    // The period spans all steps, from the earliest start to the latest end. Without steps both
    // stay unset and the two texts are blank.
    std::optional<DateTime> start;
    std::optional<DateTime> end;
    for (const auto& step : steps) {
        if (!start || step->Templet->StartDateTime < *start) start = step->Templet->StartDateTime;
        if (!end || step->Templet->EndDateTime > *end) end = step->Templet->EndDateTime;
    }
    m_RemainTimeText->SetText(end ? CUtilUI::GetRemainTimeText(CExtension::RemainTime(*end)) : std::string());
    m_PeriodTimeText->SetText(start && end ? Format("{0:yyyy.MM.dd}~{1:yyyy.MM.dd}", *start, *end) : std::string());
    SetMissionData();
}

void CUIStepUpPackageMain::SetMissionData() {
    const auto missions = StepUpMissions();
    const MissionTasks tasks = missions ? missions->GetMissionTaskDataList(m_ProductGroupID) : MissionTasks();
    // The slots are filled all together or not at all: with 5 slots and 4 tasks all 5 are hidden.
    // This also keeps tasks[index] within range.
    const bool shown = tasks.size() >= m_StepUpMissionSlots.size();
    if (m_MissionRoot) m_MissionRoot->SetActive(bool(missions));
    for (size_t index = 0; index < m_StepUpMissionSlots.size(); ++index) {
        m_StepUpMissionSlots[index]->GetNode()->SetActive(shown);
        if (shown) m_StepUpMissionSlots[index]->SetSlot(tasks[index]);
    }
    // The tasks of a group are shown on one bar, which takes the highest progress among them. With
    // 5 tasks and a highest value of 3, the bar stands at 3 of 5.
    int64_t most = 0;
    for (const auto& task : tasks) most = std::max<int64_t>(most, task->CurrentValue);
    m_MissionSlider->SetMinValue(0);
    m_MissionSlider->SetMaxValue(float(tasks.size()));
    m_MissionSlider->SetValue(float(most));
}

void CUIStepUpPackageMain::OnClickShopBuy(const Shared<CShopProductData>& product) {
    if (!product) return;
    // The purchase gets the whole category's list, not just the chosen group. PurchaseCallback is
    // passed along to redraw the window at the end of the purchase.
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder()
            .SetProductData(product)
            .SetProductList(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_STEPUP_PACKAGE))
            .SetPackageBuyEndCallBack(Guard([this] { PurchaseCallback(); }))
            .Build());
}

void CUIStepUpPackageMain::PurchaseCallback() {
    m_TapScrollView->UpdateCells();
    SetData();
}

void CUIStepUpPackageMain::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (!task || !task->CanGetReward()) return;
    // The inventory is asked only if the reward holds equipment; other rewards can be claimed with
    // a full one. Stopping here means no request is sent.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoReward(task));
}

// Takes the task by value, so the coroutine owns a share of it across its waits, even if the slot
// moves on to another task.
Routine CUIStepUpPackageMain::CoReward(Shared<CMissionTaskData> task) {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    // No answer or an empty result ends here, with the window left as it was.
    if (!answer || answer->ResultInfoList.empty()) co_return;
    // Waits for the reward popup before the top bar, the tabs and the steps are refreshed, so the
    // new amounts appear after it.
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_RECEIVED_REWARD"))
        ->RewardResult();
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    m_TapScrollView->UpdateCells();
    SetData();
}
