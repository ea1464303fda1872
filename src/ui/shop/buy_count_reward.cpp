/*
 * Draws two kinds of purchase-count bonus: the steps of a tab's buy-count mission and the bonus
 * rows of the shop tables. For both, a static function first turns the source records into plain
 * cell data with a received flag and a claimable flag, and the cells then draw only from that
 * data. A tap reads the same flags: a claimable reward is requested from the server, and any other
 * opens a preview of its contents. After a mission claim the cell changes nothing itself; it
 * raises an event, and the redraw that follows brings new flags.
 */
#include "ui/shop/buy_count_reward.h"

#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/event_type.h"
#include "foundation/text.h"
#include "net/network.h"
#include "ui/controls/button.h"
#include "ui/controls/text.h"
#include "ui/dialogs/item_reward_popup.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Both kinds of cell take their icon from this row. It is null when the table has no such item,
// and the callers then leave the cell undrawn.
Row<CItemTemplet> GroupItemOf(const CRewardTemplet& reward) {
    return ItemTables::Instance().GetItemTemplet(reward.GroupItemID);
}

/// What a reward holds, item by item: its icon on the strip stands for all of it.
void ShowRewardPreview(int rewardID) {
    DisplayItemList items;
    for (const auto& builder : CUtilUI::GetDisplayItemListFromRewardIDByUseBuilder(rewardID))
        items.push_back(builder.Build());
    CUIManager::Instance().GetUI<CUIItemRewardPopup>()->Open(
        CUIItemRewardPopupDataBuilder().SetDisplayItems(items).Build());
}

}  // namespace

void CUIGeneralShopBuyCountRewardItem::SetData(const CUIGeneralShopBuyCountRewardItemData& data) {
    // The checks come before the first change, so a task without its records leaves the cell
    // exactly as it was.
    if (!data.MissionTaskData || !data.MissionTaskData->Templet) return;
    const CMissionTaskTemplet& row = *data.MissionTaskData->Templet;
    const auto reward = RewardTables::Instance().GetRewardTemplet(row.RewardID);
    const auto item = reward ? GroupItemOf(*reward) : nullptr;
    if (!item) return;

    // The slot is filled first and adjusted by the calls after it, so those have to stay behind
    // this one.
    m_ItemThumbnailSlot->SetDataV2(CUtilUI::GetCUIDisplayItemBuilderByItem(item->ID, 1)
                                       .SetVisibleCount(false)
                                       .SetCheckObj(data.IsReceived)
                                       .Build());
    // The whole reward stands behind one icon: its count of one would only mislead.
    m_ItemThumbnailSlot->SetShowCount(false);
    // A claimed step is dimmed rather than ticked.
    m_ItemThumbnailSlot->SetCheck(false);
    m_ItemThumbnailSlot->SetDim(data.IsReceived);

    m_Button->GetNode()->SetActive(true);
    // A cell is filled again at each redraw of the strip. Without the clearing, handlers would
    // pile up: after three redraws, one tap on a claimable step would send three claims.
    m_Button->OnClick.Clear();
    // The data is captured by value because the reference points into a list that Init drops when
    // it returns. The copy also shares ownership of the task, so it is still there when the tap
    // comes.
    m_Button->OnClick.Add(Guard([this, data] { OnClick(data); }));
    m_CountText->SetText(GetCountML("SYS_CHECK_COUNT", int(row.Value)));
    m_RadDot->SetActive(data.IsNoti);
}

// The flags are those of the last SetData, not read again from the task. Steps already taken and
// steps not yet reached both end in the preview.
void CUIGeneralShopBuyCountRewardItem::OnClick(const CUIGeneralShopBuyCountRewardItemData& data) {
    if (data.IsNoti) {
        Run(CoClaim(data.MissionTaskData));
        return;
    }
    // Otherwise the reward is only shown.
    ShowRewardPreview(data.MissionTaskData->Templet->RewardID);
}

// Static and given its own share of the task: the routine is suspended while the request runs, and
// by then the cell may have been filled with another step or released. Nothing after the wait
// touches the cell.
Routine CUIGeneralShopBuyCountRewardItem::CoClaim(Shared<CMissionTaskData> task) {
    CWebREQ_MissionTaskReward request;
    request.Type = task->MissionCategoryType();
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer no state has changed, so the red dot stays and the step can be tapped
    // again.
    if (!answer) co_return;
    // The shop reloads its products and its page draws the strip again.
    CUIManager::Instance().Notify(IEventType::WEB_SHOP_BUY_BONUS_REWARD_RECIVED);
    // The event above goes out before this check, so an answer that lists no results still
    // refreshes the shop, just without a popup.
    if (answer->ResultInfoList.empty()) co_return;
    // The top menu's amounts are refreshed only once the reward popup completes, and the menu is
    // looked up at that moment because there may be none.
    CUIManager::Instance().OpenReward(answer->ResultInfoList)->SetTitle(GetML("SYS_RECEIVED_REWARD"))->OnComplete([] {
        if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
    });
}

void CUIGeneralShopBuyCountRewardItem::Release() { m_ItemThumbnailSlot->Release(); }

std::vector<CUIGeneralShopBuyCountRewardItemData> CUIGeneralShopBuyCountReward::ItemDatas(const MissionTasks& tasks) {
    std::vector<CUIGeneralShopBuyCountRewardItemData> datas;
    for (const auto& task : tasks) {
        // Empty entries are left out, so the result can be shorter than the task list and its
        // indexes need not match the list's.
        if (!task) continue;
        // DONE means taken and COMPLETED means reached but unclaimed, so the two flags are never
        // set together. Statuses DONE, COMPLETED, PROGRESS give (true, false), (false, true),
        // (false, false).
        datas.emplace_back(task, task->TaskStatus == MISSION_TASK_STATUS::MST_DONE,
                           task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED);
    }
    return datas;
}

int64_t CUIGeneralShopBuyCountReward::TotalBuyCount(const MissionTasks& tasks) {
    using enum MISSION_TASK_STATUS;
    // Searches from the back and passes over empty entries. "Last" therefore means last in list
    // order, not the task with the highest target.
    const auto last = [&tasks](auto&& wanted) {
        const auto found = std::ranges::find_if(tasks.rbegin(), tasks.rend(),
                                                [&](const auto& task) { return task && wanted(task->TaskStatus); });
        return found == tasks.rend() ? nullptr : *found;
    };
    // A task in progress wins over those reached, wherever it stands in the list, because its
    // counter is still moving.
    auto shown = last([](MISSION_TASK_STATUS status) { return status == MST_PROGRESS; });
    if (!shown) shown = last([](MISSION_TASK_STATUS status) { return status == MST_COMPLETED || status == MST_DONE; });
    if (!shown) return 0;
    // A reached but unclaimed task shows its target, the others their own counter. With targets 5,
    // 10 and 20, a last task in progress at 12 gives 12; if that task is completed instead, the
    // result is 20 whatever its counter says.
    return shown->TaskStatus == MST_COMPLETED ? shown->Templet->Value : shown->CurrentValue;
}

void CUIGeneralShopBuyCountReward::Init(SHOP_TAB_TYPE tab) {
    // A tab the shop manager has no categories for leaves the strip untouched, neither filled nor
    // hidden.
    if (!CShopManager::Instance()->m_ShopTabTypeProductCategoryListDic.Find(tab)) return;
    const auto mission = CMissionManager::Instance().GetProductCategoryBuyCountMission(tab);
    // A tab without a mission goes on with an empty list, which hides all the items and shows a
    // count of 0.
    const MissionTasks tasks = mission ? mission->MissionTaskList : MissionTasks();
    const auto datas = ItemDatas(tasks);
    // The number of items is fixed, so the loop runs over them and not over the tasks. With three
    // items, two tasks leave the third hidden, while five tasks show only the first three. The
    // total below still looks at the whole task list.
    for (size_t index = 0; index < m_BuyCountItems.size(); ++index) {
        const bool shown = index < datas.size();
        m_BuyCountItems[index]->GetNode()->SetActive(shown);
        if (shown) m_BuyCountItems[index]->SetData(datas[index]);
    }
    m_RecommandTotalBuyCountText->SetText(GetML("SYS_SHOP_RECOMMEND_BONUS_COUNT", TotalBuyCount(tasks)));
}

void CUIGeneralShopBuyCountReward::Release() {
    // Items that are hidden at the moment are released too, since they may hold a thumbnail from
    // an earlier tab.
    for (const auto& item : m_BuyCountItems) item->Release();
}

std::vector<BuyBonusRewardCellData> CUIShopBuyBonusRewardScrollView::CellDatas(SHOP_TAB_TYPE tab,
                                                                               const std::vector<int>& received,
                                                                               int64_t totalBuyCount) {
    std::vector<BuyBonusRewardCellData> datas;
    for (const auto row : ShopTables::Instance().GetProductBuyBonusRewardTemplets(tab)) {
        // With 7 as the only received id and 10 purchases, a row 7 needing 5 is taken, a row 8
        // needing 10 is claimable because reaching the count exactly is enough, and a row 9
        // needing 15 is neither.
        const bool taken = std::ranges::count(received, row->ID) > 0;
        datas.emplace_back(row->ID, taken, !taken && totalBuyCount >= row->BuyCount);
    }
    return datas;
}

void CUIShopBuyBonusRewardScrollCell::UpdateContent(const BuyBonusRewardCellData& data) {
    const auto row = ShopTables::Instance().GetProductBuyBonusRewardTemplet(data.TempletID);
    const auto reward = row ? RewardTables::Instance().GetRewardTemplet(row->RewardID) : nullptr;
    const auto item = reward ? GroupItemOf(*reward) : nullptr;
    // The chain runs from bonus to reward to item. If a link is missing, the cell keeps its former
    // content, handler included.
    if (!item) return;
    GetNode()->SetName("BuyBonus" + std::to_string(data.TempletID));

    m_ItemThumbnailSlot->SetDataV2(CUtilUI::GetCUIDisplayItemBuilderByItem(item->ID, 1)
                                       .SetVisibleCount(false)
                                       .SetCheckObj(data.IsReceived)
                                       .Build());
    // Only the count is overridden here. Unlike the mission strip, this cell neither clears the
    // tick asked for above nor dims the slot.
    m_ItemThumbnailSlot->SetShowCount(false);
    // The mark stays on after the bonus is taken, while the red dot goes out: the mark tells that
    // the count was reached, the dot that a tap will claim.
    m_On->SetActive(data.IsNoti || data.IsReceived);
    m_Button->GetNode()->SetActive(true);
    // The list reuses its cells for other rows, so the handler of the former row has to go before
    // the new one is added.
    m_Button->OnClick.Clear();
    m_Button->OnClick.Add(Guard([this, data] { OnClick(data); }));
    m_CountText->SetText(GetCountML("SYS_CHECK_COUNT", int(row->BuyCount)));
    m_RadDot->SetActive(data.IsNoti);
}

void CUIShopBuyBonusRewardScrollCell::OnClick(const BuyBonusRewardCellData& data) {
    if (data.IsNoti) {
        // The answer pays the bonus, shows it and has the shop draw its page again.
        CWebREQ_ShopRecommendBuyReward request;
        // The bonus is named by its own row id; no mission task is involved, unlike in the strip's
        // claim.
        request.BonusID = data.TempletID;
        CNetwork::Request(std::move(request), [](Shared<CWebRES_ShopRecommendBuyReward>) {});
        return;
    }
    const auto row = ShopTables::Instance().GetProductBuyBonusRewardTemplet(data.TempletID);
    if (row) ShowRewardPreview(row->RewardID);
}
