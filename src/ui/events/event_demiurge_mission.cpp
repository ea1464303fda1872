/*
 * Fills the demiurge mission page and carries out what the player taps there. InitSlots reads the
 * task list from CDemiurgeMissionManager, gives each used slot its task and callbacks, and sets up
 * the all-clear slot last. A tap travels from the slot back to the page, which checks
 * m_bRequesting and then runs a coroutine that sends one request. After a good answer the
 * coroutine updates the manager first and redraws through InitSlots afterwards, because the slots
 * show what the manager holds. Changing a mission and buying the completion also go through a
 * confirmation box before anything is sent.
 */
#include "ui/events/event_demiurge_mission.h"

#include "base/format.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/events/event_pages.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <cmath>

using enum MISSION_TASK_STATUS;

namespace {

// Shared by the all-clear lookup and both purchase requests, so that they name the same category.
constexpr MISSION_CATEGORY_TYPE DemiurgeCategory = MISSION_CATEGORY_TYPE::MCT_DEMIURGE;

// The row may be null, so a caller has to test it before reading the reward.
Row<CMissionTemplet> DemiurgeAllClearMission() {
    return MissionTables::Instance().GetMissionTemplet(DemiurgeCategory, 1);
}

// Only the first reward of the list counts. A missing mission or an empty list gives 0, which goes
// on to both the reward slot and the inventory check.
int DemiurgeAllClearRewardID() {
    const auto mission = DemiurgeAllClearMission();
    return mission && !mission->RewardID.empty() ? mission->RewardID.front() : 0;
}

/// Equipment coming into a full inventory: the inventory says so, and nothing is sent.
bool IsDemiurgeRewardBlocked(int rewardID) {
    // The inventory is asked only when the reward holds equipment, so a full inventory does not
    // hold up a reward of another kind.
    return CUtilUI::IsExistItemTypeFromReward(rewardID, ITEM_TYPE::IT_EQUIP) &&
           CPlayer::ItemInventory().IsInventoryFull();
}

// Shared by the single claim, the all-clear claim and the bought completion, so all three show
// their rewards under the same title.
void ShowDemiurgeReward(const RewardInfoList& lines) {
    CUIManager::Instance().OpenReward(lines)->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"));
}

}  // namespace

int64_t DemiurgeMissionPage::CompletePrice(int64_t price, int cleared, int total) {
    if (total <= 0) return price;
    return price - int64_t(std::floor(float(cleared) / float(total) * float(price)));
}

// Crystal goes through the player's own check, and other currencies compare the quantity held with
// the price, where holding exactly the price is enough. A null product counts as not affordable.
bool DemiurgeMissionPage::IsAffordable(Row<CProductTemplet> product, int64_t price) {
    if (!product) return false;
    if (product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL) return CPlayer::IsEnoughCrystal(int(price));
    return CUtilUI::GetQuantityWithProductBuyType(product) >= price;
}

// ---- A slot ----

void CUIEventDemiMissionSlotItem::SetData(Shared<CMissionTaskData> task, int index) {
    m_CurrentData = task;
    m_nIndex = index;
    // The click handlers try these two callbacks first, so they must be empty for the slot to act
    // as a single mission.
    m_OnClickTotalComplete = nullptr;
    m_OnClickBuyComplete = nullptr;
    // Without a task the earlier look stays, but m_CurrentData is already null, so a tap does not
    // reach the mission callbacks.
    if (!task) return;
    const auto& row = *task->Templet;
    // Progress is capped at the goal: a count of 13 towards 10 reads 10/10.
    m_TitleText->SetText(
        Format("{0} ({1}/{2})", task->MissionName(), std::min<int64_t>(row.Value, task->CurrentValue), row.Value));
    // Completed means the reward can still be claimed, and done means the mission is closed. The
    // claim button with its red dot and the complete mark therefore exclude each other.
    const bool claimable = task->TaskStatus == MST_COMPLETED;
    const bool done = task->TaskStatus == MST_DONE;
    m_RewardButtonObject->SetActive(claimable);
    m_RedDot->SetActive(claimable);
    m_CompleteObject->SetActive(done);
    const bool moves = !task->IsGetReward() && task->TaskStatus == MST_PROGRESS;
    m_MoveButtonObject->GetNode()->SetActive(moves);
    // A mission in progress that has no shortcut menu still shows its move button, but the button
    // cannot be pressed.
    m_MoveButtonObject->SetInteractable(row.ShortcutMenu != MENU_STATE::NONE);
    // Used only by the all-clear slot, which turns it on in SetTotalComplete.
    m_NotClearButtonObject->SetActive(false);
    // A mission under way may be changed for another.
    m_ChangeButtonObject->SetActive(moves);
    EventPageDraw::ShowFirstReward(m_RewardItemSlot, row.RewardID);
    m_RewardItemSlot->SetCheck(done);
}

// The callbacks do not hold a task. A click passes the slot's m_CurrentData, so the page acts on
// the mission the slot shows at that moment.
void CUIEventDemiMissionSlotItem::SetClickEvent(TaskAction onReward, TaskAction onMove, ChangeAction onChange) {
    m_OnClickReward = std::move(onReward);
    m_OnClickMove = std::move(onMove);
    m_OnClickChange = std::move(onChange);
}

// Turns the slot into the all-clear slot: the two callbacks given here take over the reward and
// change clicks, while the mission callbacks and the task are dropped.
void CUIEventDemiMissionSlotItem::SetTotalComplete(std::function<void()> onBuyComplete,
                                                   std::function<void()> onTotalReward) {
    m_OnClickTotalComplete = std::move(onTotalReward);
    m_OnClickBuyComplete = std::move(onBuyComplete);
    m_OnClickReward = nullptr;
    m_OnClickChange = nullptr;
    m_OnClickMove = nullptr;
    m_CurrentData = nullptr;

    const auto& tasks = CDemiurgeMissionManager::Instance().GetMissionTaskData();
    const int total = int(tasks.size());
    // Counts the tasks whose IsGetReward is true, not those that have merely reached their goal.
    const int done = int(std::ranges::count_if(tasks.Values(), [](const auto& task) { return task->IsGetReward(); }));
    m_TitleText->SetText(Format("{0} {1}/{2}", GetML("SYS_MISSION_ALL_CLEAR_CONDITION"), done, total));
    EventPageDraw::ShowFirstReward(m_RewardItemSlot, DemiurgeAllClearRewardID());
    // Once every task is counted, this flag picks the look: set, the slot offers the claim button
    // and red dot; unset, it shows the check and the complete mark. With 4 of 5 counted neither
    // appears, and the not-clear button is shown instead.
    const bool open = CDemiurgeMissionManager::Instance().GetMissionData().IsGetReward();
    const bool finished = done >= total;
    m_RewardItemSlot->SetCheck(finished && !open);
    m_CompleteObject->SetActive(finished && !open);
    m_RedDot->SetActive(finished && open);
    m_RewardButtonObject->SetActive(finished && open);
    m_NotClearButtonObject->SetActive(!finished);
    m_MoveButtonObject->GetNode()->SetActive(false);
    m_ChangeButtonObject->SetActive(false);
}

// The callback is copied to a local before the call, so it stays alive even if the slot's
// callbacks are replaced while it runs.
void CUIEventDemiMissionSlotItem::OnClickReward() {
    if (const auto total = m_OnClickTotalComplete) return total();
    if (const auto click = m_OnClickReward; click && m_CurrentData) click(m_CurrentData);
}

// In the all-clear slot this same handler starts the purchase of the completion. In a mission slot
// it passes the index along, which the page needs to put the new mission in the same place.
void CUIEventDemiMissionSlotItem::OnClickChange() {
    if (const auto buy = m_OnClickBuyComplete) return buy();
    if (const auto click = m_OnClickChange; click && m_CurrentData) click(m_CurrentData, m_nIndex);
}

// The all-clear slot has neither a move callback nor a task, so nothing happens there.
void CUIEventDemiMissionSlotItem::OnClickMove() {
    if (const auto click = m_OnClickMove; click && m_CurrentData) click(m_CurrentData);
}

void CUIEventDemiMissionSlotItem::Release() { m_RewardItemSlot->Release(); }

// ---- The page ----

void CUIEventDemiMissionItem::Open(const TotalEventEntry&) {
    // Worked out once per opening against server time. InitSlots does not touch this text, so a
    // redraw after a claim leaves it as it was.
    m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(CDemiurgeMissionManager::Instance().GetEndDateTime() -
                                                         CPlayer::ServerTime_RealTime()));
    InitSlots();
    Show();
}

void CUIEventDemiMissionItem::Release() {
    for (const auto& slot : m_MissionSlotItems) slot->Release();
}

// Runs on opening and again after a successful action, so it must be able to refill slots already
// in use.
void CUIEventDemiMissionItem::InitSlots() {
    const auto& tasks = CDemiurgeMissionManager::Instance().GetMissionTaskData();
    for (size_t i = 0; i < m_MissionSlotItems.size(); ++i) {
        const auto& slot = m_MissionSlotItems[i];
        const Shared<CMissionTaskData> task = tasks.ValueOr(int(i));
        // The page has a fixed set of slots: with 7 slots and 5 tasks the last two are hidden and
        // skipped.
        slot->GetNode()->SetActive(i < tasks.size() && task);
        if (!slot->GetNode()->IsActive()) continue;
        slot->SetData(task, int(i));
        slot->SetClickEvent(
            Guard([this](Shared<CMissionTaskData> claimed) { OnClickReward(claimed); }),
            Guard([this](Shared<CMissionTaskData> moved) { OnClickMove(moved); }),
            Guard([this](Shared<CMissionTaskData> changed, int index) { OnClickChange(changed, index); }));
    }
    // The all-clear slot is refreshed on every pass, since its count depends on the same tasks.
    m_TotalMissionSlotItem->SetTotalComplete(Guard([this] { OnClickBuyComplete(); }),
                                             Guard([this] { OnClickTotalReward(); }));
}

void CUIEventDemiMissionItem::OnClickReward(Shared<CMissionTaskData> task) {
    // A tap is dropped while a request is under way, so a double tap does not send the claim
    // twice.
    if (!task || m_bRequesting || IsDemiurgeRewardBlocked(task->Templet->RewardID)) return;
    Run(CoReward(task));
}

Routine CUIEventDemiMissionItem::CoReward(Shared<CMissionTaskData> task) {
    m_bRequesting = true;
    CWebREQ_MissionDemiurgeReward request;
    request.TaskGroupIDList = {task->Templet->TaskGroupID};
    request.AllClear = 0;
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is looked at, so a failed request leaves the page usable.
    m_bRequesting = false;
    if (!answer) co_return;
    // Must come before InitSlots, which would otherwise draw the mission as still claimable.
    CDemiurgeMissionManager::Instance().SetMissionRewardComplete(task->MissionTaskID());
    if (!answer->ResultInfoList.empty()) ShowDemiurgeReward(answer->ResultInfoList);
    InitSlots();
    NotifyChange();
    // What the claim paid shows in the top bar at once, not at the next screen.
    EventPageDraw::RefreshTopBar();
}

void CUIEventDemiMissionItem::OnClickTotalReward() {
    if (m_bRequesting || IsDemiurgeRewardBlocked(DemiurgeAllClearRewardID())) return;
    Run(CoTotalReward());
}

Routine CUIEventDemiMissionItem::CoTotalReward() {
    m_bRequesting = true;
    CWebREQ_MissionDemiurgeReward request;
    // The all-clear claim is marked by this value alone and names no task group, whereas CoReward
    // names one group and sends 0.
    request.AllClear = 1;
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    // Recorded before the slots are redrawn, because the all-clear slot reads its state from the
    // manager.
    CDemiurgeMissionManager::Instance().SetAllClearReward();
    if (answer->ResultInfoList.empty()) co_return;
    EventPageDraw::RefreshTopBar();
    ShowDemiurgeReward(answer->ResultInfoList);
    InitSlots();
    NotifyChange();
}

// Only asks the question; the request goes out from CoChange after the player confirms. The
// product is the first one of the mission change type, and without one the tap does nothing.
void CUIEventDemiMissionItem::OnClickChange(Shared<CMissionTaskData> task, int index) {
    const auto product = ProductTables::Instance().GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE::PGT_MISSION_CHANGE);
    if (!product || !task || m_bRequesting) return;
    const auto box = CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_DEFAULT_NOTIFY")), Wording(GetML("SYS_MISSION_CHANGE_CONFIRM")),
        Guard([this, product, task, index](bool confirmed) {
            if (!confirmed) return;
            // Checked on confirming, not on opening, so a player who cannot pay still sees the
            // price.
            if (!DemiurgeMissionPage::IsAffordable(product, product->PriceValue)) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
                return;
            }
            Run(CoChange(product, task, index));
        }));
    if (box) box->SetItem()->SetConsumptionPrice(CUtilUI::GetProductBuyIcon(product), product->PriceValue);
}

Routine CUIEventDemiMissionItem::CoChange(Row<CProductTemplet> product, Shared<CMissionTaskData> task, int index) {
    m_bRequesting = true;
    CWebREQ_MissionBuy request;
    request.ProductID = product->ID;
    request.MissionCategoryType = DemiurgeCategory;
    request.TaskGroupID = task->Templet->TaskGroupID;
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    // The mission is swapped only when the answer brings a new one, but the slots and the top bar
    // are refreshed either way.
    if (answer->DemiurgeMissionTaskInfo)
        CDemiurgeMissionManager::Instance().ChangeMission(index, task->MissionTaskID(),
                                                          *answer->DemiurgeMissionTaskInfo);
    InitSlots();
    EventPageDraw::RefreshTopBar();
}

void CUIEventDemiMissionItem::OnClickBuyComplete() {
    const auto product = ProductTables::Instance().GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE::PGT_MISSION_COMPLETE);
    if (!product || m_bRequesting) return;
    const auto& manager = CDemiurgeMissionManager::Instance();
    // Worked out at the tap and captured, so the box shows the same amount that is checked on
    // confirming. A product at 300 with 2 of 5 cleared costs 180.
    const int64_t price = DemiurgeMissionPage::CompletePrice(product->PriceValue, manager.GetTaskClearCount(),
                                                             int(manager.GetMissionTaskData().size()));
    const auto box = CUIManager::Instance().MessageBoxQuestion(
        Wording(GetML("SYS_DEFAULT_NOTIFY")), Wording(GetML("SYS_MISSION_ALL_CLEAR_CONFIRM")),
        Guard([this, product, price](bool confirmed) {
            if (!confirmed) return;
            if (!DemiurgeMissionPage::IsAffordable(product, price)) {
                CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
                return;
            }
            Run(CoBuyComplete(product, price));
        }));
    if (box) box->SetItem()->SetConsumptionPrice(CUtilUI::GetProductBuyIcon(product), price);
}

// The price is left unnamed because the request does not carry it; only the product, the category
// and a task group of 0 are sent.
Routine CUIEventDemiMissionItem::CoBuyComplete(Row<CProductTemplet> product, int64_t) {
    m_bRequesting = true;
    CWebREQ_MissionBuy request;
    request.ProductID = product->ID;
    request.MissionCategoryType = DemiurgeCategory;
    request.TaskGroupID = 0;
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    if (answer->ResultInfoList.empty()) co_return;
    // The manager is updated before InitSlots so that the redraw shows the cleared missions.
    CDemiurgeMissionManager::Instance().SetAllClear();
    EventPageDraw::RefreshTopBar();
    ShowDemiurgeReward(answer->ResultInfoList);
    InitSlots();
}

// Sends no request, so it does not look at m_bRequesting.
void CUIEventDemiMissionItem::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu, task->Templet->ConditionValue(), false);
}

void CUIEventDemiMissionItem::OnClickMoveRecurit() {
    CUIManager::Instance().CloseAllNotification();
    const auto recruit = RecruitTables::Instance().OpenRecruitData(RECRUIT_TYPE::DEMIURGE);
    if (!recruit) return;
    // Opens on the first pickup of the list, or passes 0 when the list is empty.
    CUIManager::MoveWindow(MENU_STATE::RECRUIT, recruit->PickupIDsList.empty() ? 0 : recruit->PickupIDsList.front(),
                           false);
}
