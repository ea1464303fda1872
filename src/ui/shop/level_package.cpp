/*
 * Draws level packages, whose mission steps pay out once the product is bought, and claims their
 * rewards. One layout shows a single product with its whole chain of steps; the other sets
 * products of a group side by side, each with the first step of its own chain. In both, SetData
 * hands the product to the banner, looks up the missions, fills the cells and sets the gauge. The
 * cells only pass taps back through callbacks; the package decides between buying and claiming,
 * and a claim that succeeds runs SetData again to redraw.
 */
#include "ui/shop/level_package.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// A step

void CUIPackageMissionSlot::SetSlot(Shared<CMissionTaskData> task, const Shared<CShopProductData>& product) {
    m_CurrentMissionTaskData = std::move(task);
    if (!m_CurrentMissionTaskData) return;
    const CMissionTaskData& step = *m_CurrentMissionTaskData;
    m_NameText->SetText(step.MissionName());

    // Only for a first-clear step is the condition value read as a dungeon id. If the dungeon, its
    // area or the texture is not found, the picture stays as it is.
    if (m_BGRawImage && step.MissionTaskType() == CONTENT_TASK_TYPE::CTT_DUNGEON_FIRST_CLEAR) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(step.Templet->ConditionValue());
        const auto area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
        if (area) {
            if (const auto texture =
                    CResourceManager::Instance()->GetTexture(BundleNames::Tex_DungeonArea, area->BGImage))
                m_BGRawImage->SetTexture(texture);
        }
    }

    // One reward item for each step is the rule of the tables.
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(step.Templet->RewardID);
    if (items.size() == 1) {
        m_ItemThumbnail->SetData(items.front(), 1);
        m_ItemThumbnail->SetShowCount(false);
    }

    const MISSION_TASK_STATUS status = step.TaskStatus;
    // The complete mark is optional and tells two kinds of cell apart. Without it the reward is
    // dimmed whatever the status, and the marks below are not touched.
    if (!m_CompleteObj) {
        m_ItemThumbnail->SetDim(true);
    } else {
        m_ItemThumbnail->SetDim(false);
        m_CompleteObj->SetActive(step.IsGetReward());
        // The task image appears once the step is reached and stays after the claim, while the
        // icon button gives way only as long as a reward waits.
        m_TaskImage->GetNode()->SetActive(status != MISSION_TASK_STATUS::MST_PROGRESS);
        if (m_IconButton) m_IconButton->GetNode()->SetActive(status != MISSION_TASK_STATUS::MST_COMPLETED);
    }
    // A reached step calls for attention only when its product is bought, as before that there is
    // nothing to claim. A null product counts as not bought.
    m_RedDotObj->SetActive(status == MISSION_TASK_STATUS::MST_COMPLETED && product && product->BuyCount > 0);
}

void CUIPackageMissionSlot::OnClickReward() {
    if (ClickRewardAction) ClickRewardAction(m_CurrentMissionTaskData);
}

void CUIPackageMissionSlot::OnClickBuySpread() {
    if (ClickBuyAction) ClickBuyAction(m_CurrentMissionTaskData);
}

// What the level packages share

MissionTasks LevelPackage::Chain(int productID) {
    // Only the first mission row is asked for its group, so a product's missions have to share one
    // group. A product without missions gives an empty chain.
    const auto missions = MissionTables::Instance().GetPackageMissionTaskTemplets(productID);
    if (missions.empty()) return {};
    return CMissionManager::Instance().GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_PACKAGE,
                                                           missions.front()->TaskGroupID);
}

// Every step takes an equal share of the gauge, however far apart the targets lie. With targets
// 10, 20 and 40 and progress 25, two steps are full and the third is (25 - 20) / (40 - 20) = 0.25,
// so the result is 2.25 / 3 = 0.75. The tasks must come in rising order of target.
float LevelPackage::Gauge(const MissionTasks& tasks) {
    if (tasks.empty()) return 0;
    int64_t progress = 0;
    // The furthest value of any step stands for the whole chain, and starting from 0 keeps it from
    // being negative.
    for (const auto& task : tasks) progress = std::max(progress, task->CurrentValue);
    int64_t previous = 0;
    float filled = 0;
    for (const auto& task : tasks) {
        const int64_t target = task->Templet->Value;
        // Progress is at least `previous` here and below `target`, so the divisor is above zero
        // even when two targets are equal.
        if (progress < target) {
            filled += float(progress - previous) / float(target - previous);
            break;
        }
        filled += 1;
        previous = target;
    }
    return filled / float(tasks.size());
}

// A tap also collects the lower steps still unclaimed. If rank 1 is taken and ranks 2, 3 and 4 are
// claimable, touching rank 3 returns the ids of 2 and 3 and leaves 4.
std::vector<int> LevelPackage::ClaimUpTo(const MissionTasks& chain, const CMissionTaskData& touched) {
    std::vector<int> ids;
    for (const auto& task : chain) {
        if (task->CanGetReward() && task->Templet->TaskGroupRank <= touched.Templet->TaskGroupRank)
            ids.push_back(task->MissionTaskID());
    }
    return ids;
}

bool LevelPackage::RewardWouldNotFit(const CMissionTaskData& task) {
    // The inventory is asked only when the reward holds equipment; other rewards pass however full
    // it is.
    return CUtilUI::IsExistItemTypeFromReward(task.Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
           CPlayer::ItemInventory().IsInventoryFull(true);
}

namespace {

/// Claims the steps; the shop lists its page again whether or not the claim went through.
Routine CoClaimSteps(std::vector<int> taskIDs, std::function<void()> redraw) {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_PACKAGE;
    request.TaskIDList = std::move(taskIDs);
    if (const auto answer = co_await CNetwork::Request(std::move(request))) {
        // Waits until the rewards are put away, so that the redraw and the notice to the shop come
        // after the popup.
        if (const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList, true))
            co_await popup->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))->RewardResult();
        CUIManager::Instance().UpdateTopMenuProperty();
        if (redraw) redraw();
    }
    CUIManager::Instance().Notify(IEventType::UI_CUIPACKAGELEVEL_REWARD);
}

void SetSlider(const Handle<Slider>& slider, const MissionTasks& tasks) {
    if (!slider) return;
    const float fraction = LevelPackage::Gauge(tasks);
    // Maps the 0 to 1 share onto the slider's own range: from 2 to 10, a share of 0.75 gives 8.
    slider->SetValueWithoutNotify(slider->MinValue() + (slider->MaxValue() - slider->MinValue()) * fraction);
}

}  // namespace

// One level package

void CUIPackageLevel::SetData(Shared<CShopProductData> product) {
    // Has to come first: the product is moved into the banner, and all that follows reads
    // m_CurrentProductData.
    CUIPackageBanner::SetData(std::move(product));
    m_MissionTaskDataList =
        m_CurrentProductData ? LevelPackage::Chain(m_CurrentProductData->ProductID) : MissionTasks{};
    for (size_t slot = 0; slot < m_MissionSlots.size(); ++slot) {
        const auto& view = m_MissionSlots[slot];
        // Cells beyond the chain are hidden. Steps beyond the cells are not drawn but stay in the
        // list, so they still count in the gauge.
        view->GetNode()->SetActive(slot < m_MissionTaskDataList.size());
        if (slot >= m_MissionTaskDataList.size()) continue;
        view->SetSlot(m_MissionTaskDataList[slot], m_CurrentProductData);
        view->ClickRewardAction = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    }
    SetMissionSliderValue();
}

void CUIPackageLevel::SetMissionSliderValue() { SetSlider(m_MissionSlider, m_MissionTaskDataList); }

void CUIPackageLevel::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (!task || !m_CurrentProductData) return;
    // Before the purchase a tap on a reward leads to buying the package, whatever the step's
    // status.
    if (m_CurrentProductData->BuyCount < 1) {
        if (ClickBuyAction) ClickBuyAction(m_CurrentProductData);
        return;
    }
    if (task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED || LevelPackage::RewardWouldNotFit(*task)) return;
    Run(CoClaim(LevelPackage::ClaimUpTo(m_MissionTaskDataList, *task)));
}

Routine CUIPackageLevel::CoClaim(std::vector<int> taskIDs) {
    // SetData takes its product by value, so the member is copied before the banner replaces it.
    co_await CoClaimSteps(std::move(taskIDs), Guard([this] { SetData(m_CurrentProductData); }));
}

// Packages side by side

void CUIPackageLevelSpread::SetData(Shared<CShopProductData> product) {
    CUIPackageBanner::SetData(std::move(product));
    // Cleared before the early return, so that a missing product leaves no neighbours or steps of
    // the last one behind.
    m_CurrentProductDataAdditional = {};
    m_dicMisstionTaskToProduct.clear();
    m_MissionTaskDataList.clear();
    if (!m_CurrentProductData) return;

    // The first of the group is the banner's own product; the next ones stand beside it.
    const auto group = CShopManager::Instance()->GetProductListByGroup(m_CurrentProductData->Templet->ProductGroupID);
    // Entry 0 is skipped and the others move down by one: group[1] becomes additional product 0.
    for (size_t index = 1; index < group.size() && index <= AdditionalCount; ++index)
        m_CurrentProductDataAdditional[index - 1] = group[index];

    for (size_t slot = 0; slot < m_MissionSlots.size(); ++slot) {
        const auto& view = m_MissionSlots[slot];
        // Cell 0 belongs to the banner's product and cell n to additional product n - 1. A cell
        // without a product stays hidden.
        const Shared<CShopProductData> owner = slot == 0                    ? m_CurrentProductData
                                               : slot - 1 < AdditionalCount ? m_CurrentProductDataAdditional[slot - 1]
                                                                            : nullptr;
        view->GetNode()->SetActive(false);
        if (!owner) continue;
        // Set up before the chain is looked up, so a neighbour without missions still gets its buy
        // button.
        if (slot > 0 && slot - 1 < m_PurchaseButtonAdditional.size() && m_PurchaseButtonAdditional[slot - 1])
            m_PurchaseButtonAdditional[slot - 1]->Setup(owner);
        const MissionTasks chain = LevelPackage::Chain(owner->ProductID);
        if (chain.empty()) continue;
        view->GetNode()->SetActive(true);
        view->SetSlot(chain.front(), owner);
        view->ClickRewardAction = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
        view->ClickBuyAction = Guard([this](Shared<CMissionTaskData> task) { OnClickBuySpread(task); });
        // A tap brings back only the mission, and this map leads from it to the product that has
        // to be bought or claimed.
        m_dicMisstionTaskToProduct[chain.front()->MissionTaskID()] = owner;
        // The gauge here runs over the first steps of the products shown, so the group's order
        // must follow rising targets.
        m_MissionTaskDataList.push_back(chain.front());
    }
    SetMissionSliderValue();
    if (m_BuyCountText)
        m_BuyCountText->SetText(GetML("SYS_PURCHASE_LIMITCOUNT_EACH", m_CurrentProductData->Templet->MaxBuyCount));
}

void CUIPackageLevelSpread::SetMissionSliderValue() { SetSlider(m_MissionSlider, m_MissionTaskDataList); }

// Gives null for a mission that the last SetData did not put in a cell, and both tap handlers then
// do nothing.
Shared<CShopProductData> CUIPackageLevelSpread::ProductOf(const CMissionTaskData& task) const {
    const auto found = m_dicMisstionTaskToProduct.find(task.MissionTaskID());
    return found == m_dicMisstionTaskToProduct.end() ? nullptr : found->second;
}

void CUIPackageLevelSpread::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (!task) return;
    const auto owner = ProductOf(*task);
    if (!owner) return;
    if (owner->BuyCount < 1) {
        if (ClickBuyAction) ClickBuyAction(owner);
        return;
    }
    if (task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED || LevelPackage::RewardWouldNotFit(*task)) return;
    // Claims just the touched step, because its neighbours belong to other products, each bought
    // separately.
    Run(CoClaim(task->MissionTaskID()));
}

void CUIPackageLevelSpread::OnClickBuySpread(const Shared<CMissionTaskData>& task) {
    const auto owner = task ? ProductOf(*task) : nullptr;
    // A product bought once is not offered again from this button, even if its limit allows more.
    if (!owner || owner->BuyCount > 0) return;
    if (ClickBuyAction) ClickBuyAction(owner);
}

Routine CUIPackageLevelSpread::CoClaim(int taskID) {
    // The step is found again by id in the present list, so the claim rests on its current state.
    const auto found = std::ranges::find_if(m_MissionTaskDataList,
                                            [taskID](const auto& task) { return task->MissionTaskID() == taskID; });
    // A step that is no longer there or no longer claimable ends the claim without a word.
    if (found == m_MissionTaskDataList.end() || !(*found)->CanGetReward()) co_return;
    co_await CoClaimSteps({taskID}, Guard([this] { SetData(m_CurrentProductData); }));
}
