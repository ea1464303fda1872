/*
 * Builds the grow package page from the shop's product list and claims its mission rewards.
 * Opening refreshes the products first; the build then picks the current package, takes two
 * mission group ids from its product row and spreads the missions of each group over one line of
 * cells. A tap on a cell sends one claim for the group, and when the reward popup is put away a
 * callback opens the page again, so cells don't update themselves. Buying uses the product that
 * the last build chose.
 */
#include "ui/shop/grow_package.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/mission_records.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// MST_DONE means the reward has been taken; MST_COMPLETED means the step is reached and its reward
// still waits.
bool IsDone(const Shared<CMissionTaskData>& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; }

/// The step's reward: the first item it gives, without a count; hidden when it gives nothing.
void ShowReward(const Handle<CUIItemThumbnailSlot>& slot, const CMissionTaskTemplet& task, bool taken) {
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(task.RewardID);
    // Set both ways because cells are filled again on every build: a slot hidden for an empty
    // reward must come back for the next one.
    slot->GetNode()->SetActive(!items.empty());
    if (items.empty()) return;
    slot->SetData(items.front(), 1);
    slot->SetShowCount(false);
    slot->SetCheck(taken);
    slot->SetDim(taken);
}

// The tapped step only names the category and group; the ids come from the whole line. With steps
// done, completed, completed and in progress, a tap on the second sends the second and third.
Routine CoClaim(Shared<CMissionTaskData> task, std::function<void()> then) {
    const MISSION_CATEGORY_TYPE category = task->MissionCategoryType();
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    for (const auto& step : GrowPackage::Tasks(category, task->Templet->GroupID)) {
        if (step->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) request.TaskIDList.push_back(step->MissionTaskID());
    }
    if (request.TaskIDList.empty()) co_return;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // A failed request ends here without calling `then`, so the page stays as it was drawn.
    if (!answer) co_return;
    CUIManager::Instance().UpdateTopMenuProperty();
    const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList, true);
    // The shop's red dots follow the claim at once; the page is rebuilt when the rewards are put away.
    CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_CHECKREDDOT);
    // Waiting here keeps the rebuild from changing the page under the popup. If no popup opened,
    // the rebuild follows at once.
    if (popup) co_await popup->RewardResult();
    if (then) then();
}

}  // namespace

// Takes the category first, while the static GetMissionTaskDatas helpers of the page and cells
// take the group first.
MissionTasks GrowPackage::Tasks(MISSION_CATEGORY_TYPE category, int groupID) {
    return CMissionManager::Instance().GetMissionTaskDatas(category, std::vector<int>{groupID});
}

// A free step

void CUIGeneralShopGrowPackageFreeItem::SetData(Shared<CMissionTaskData> task, int nIndex,
                                                std::function<void()> onGetReward) {
    m_MissionTaskData = std::move(task);
    m_OnGetReward = std::move(onGetReward);
    GetNode()->SetActive(true);
    const CMissionTaskTemplet& row = *m_MissionTaskData->Templet;
    // The condition value is read as a dungeon id; the dungeon leads to the area, which chooses
    // the picture.
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(row.ConditionValue());
    const auto area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
    if (!area) return;

    m_DescText->SetText(GetML(row.MissionDescriptionText));
    // The index counts from zero, so the first cell reads "Step 1".
    m_StepText->SetText(Format("Step {0}", nIndex + 1));
    // The area id is padded to two digits: area 3 asks for T_Shop_Area_03.
    m_AreaRawImage->SetTexture(
        CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, Format("T_Shop_Area_{0:D2}", area->ID)));
    const bool done = IsDone(m_MissionTaskData);
    ShowReward(m_RewardItemSlot, row, done);
    // The cell has three looks: taken shows the complete mark, reached shows the notice and the
    // button, and any other status shows neither.
    const bool claimable = m_MissionTaskData->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    m_CompleteObject->SetActive(done);
    m_NotiObject->SetActive(claimable);
    m_RewardButton->SetActive(claimable);
}

void CUIGeneralShopGrowPackageFreeItem::OnClickItem() {
    // The mission data is shared and may have changed since the cell was drawn, so the status is
    // read again at the tap.
    if (!m_MissionTaskData || m_MissionTaskData->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED) return;
    Run(CoClaim(m_MissionTaskData, m_OnGetReward));
}

// A paid step

void CUIGeneralShopGrowPackagePurchaseItem::SetData(Shared<CMissionTaskData> task, bool bIsBuy,
                                                    std::function<void()> onGetReward) {
    m_MissionTaskData = std::move(task);
    m_bIsBuy = bIsBuy;
    m_OnGetReward = std::move(onGetReward);
    GetNode()->SetActive(true);
    ShowReward(m_RewardItemSlot, *m_MissionTaskData->Templet, IsDone(m_MissionTaskData));
    // Reached before the package is bought, a paid step has nothing to claim yet.
    const bool claimable = m_bIsBuy && m_MissionTaskData->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    m_NotiObject->SetActive(claimable);
    m_RewardButton->SetActive(claimable);
}

void CUIGeneralShopGrowPackagePurchaseItem::OnClickItem() {
    if (!m_MissionTaskData || m_MissionTaskData->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED) return;
    Run(CoClaim(m_MissionTaskData, m_OnGetReward));
}

// The page

Shared<CShopProductData> CUIGeneralShopGrowPackageItem::GetCurrentProduct(const CUtils::ShopProductList& products) {
    return CurrentGrowPackage(products);
}

void CUIGeneralShopGrowPackageItem::Open() {
    GetNode()->SetActive(true);
    // Build reads the manager's list, so it has to wait for the refresh to answer. Claims come
    // back through here too, which makes this the page's redraw.
    CShopManager::Instance()->RefreshProductList(false, Guard([this] { Build(); }));
}

void CUIGeneralShopGrowPackageItem::Build() {
    m_CurrentProductList = CShopManager::Instance()->GetProductList();
    m_CurrentPageProductList.clear();
    for (const auto& product : m_CurrentProductList) {
        // The template is tested first because the category and, later, the sort key are read
        // through it.
        if (product->Templet && product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_GROWPACKAGE &&
            product->IsValidProduct())
            m_CurrentPageProductList.push_back(product);
    }
    // Packages with equal Order keep the sequence of the shop's list.
    std::ranges::stable_sort(m_CurrentPageProductList, {}, [](const auto& product) { return product->Templet->Order; });
    m_CurrentProductData = GetCurrentProduct(m_CurrentPageProductList);
    // One product row names both lines: ProductGoodsID is the free mission group, ProductGoodsID2
    // the paid one. With no current product both are 0 and neither line is filled.
    const int freeGroup = m_CurrentProductData ? m_CurrentProductData->Templet->ProductGoodsID : 0;
    const int paidGroup = m_CurrentProductData ? m_CurrentProductData->Templet->ProductGoodsID2 : 0;

    // All cells go dark first and SetData lights those in use. With ten cells and eight steps, the
    // last two stay hidden instead of keeping an earlier package's steps.
    for (const auto& step : m_NormalItems) step->GetNode()->SetActive(false);
    for (const auto& step : m_PurchaseItems) step->GetNode()->SetActive(false);
    const auto reopen = Guard([this] { Open(); });

    if (paidGroup != 0) {
        const CShopProductData& product = *m_CurrentProductData;
        const CProductTemplet& row = *product.Templet;
        m_TitleText->SetText(row.ProductName());
        const std::string limit = GetML("SYS_PRT_NONE");
        const int left = row.MaxBuyCount - product.BuyCount;
        // The translated text may carry its own placeholders or be a bare label. A bare label with
        // one of one purchases left gets " 1/1" added after it.
        m_BuyCountText->SetText(limit.find("{0}") != std::string::npos
                                    ? Format(limit, left, row.MaxBuyCount)
                                    : Format("{0} {1}/{2}", limit, left, row.MaxBuyCount));
        // One purchase is enough to unlock the line and disable the button, whatever MaxBuyCount
        // allows.
        const bool bought = product.BuyCount > 0;
        m_BuyButton->SetInteractable(!bought);
        m_LockObject->SetActive(!bought);
        if (bought) {
            m_CostText->SetText(GetML("SYS_PURCHASE_COMPLETE"));
        } else {
            m_PercentText->SetText(CPlayer::IsJapanUserIgnoreNationKR() ? row.GetEfficiency(true)
                                                                        : GetML("SYS_POPUP_PURCHSE_TITLE", row.Tag));
            m_DescText->SetText(row.ProductSubText());
            m_CostText->SetText(product.PriceText());
        }
        const auto paid = GetMissionTaskDatas(paidGroup, MISSION_CATEGORY_TYPE::MCT_PACKAGE);
        if (paid.empty()) return;
        // Stops at the shorter of steps and cells, so steps beyond the last cell are not shown.
        for (size_t index = 0; index < paid.size() && index < m_PurchaseItems.size(); ++index)
            m_PurchaseItems[index]->SetData(paid[index], bought, reopen);
    }
    if (freeGroup != 0) {
        const auto free = GetMissionTaskDatas(freeGroup, MISSION_CATEGORY_TYPE::MCT_PACKAGE_FREE);
        if (free.empty()) return;
        for (size_t index = 0; index < free.size() && index < m_NormalItems.size(); ++index)
            m_NormalItems[index]->SetData(free[index], int(index), reopen);
    }
    CUtils::ShowNewFlagItemNoti(m_CurrentPageProductList);
}

void CUIGeneralShopGrowPackageItem::OnClickBuyButton() {
    // Nothing is chosen until the first build has run, so a tap before that does nothing.
    if (!m_CurrentProductData) return;
    // The buy data gets the whole product list, not the filtered list of this page.
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(m_CurrentProductData)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}
