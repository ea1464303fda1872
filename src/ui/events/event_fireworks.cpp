/*
 * Drives the fireworks event's screens: the hub page with its daily missions, the score reward
 * track, the random play popup and the main window with its tap launches and timed shows. A launch
 * goes to the server first. Only an accepted answer takes items from the inventory, and
 * InitFromResponse then carries it into the shared record, the score missions and the anchors of
 * the rate clock. A random play prepares a queue of show steps in that record and hands the answer
 * over when its popup hides; the window plays the queue and applies the answer at the end or on a
 * skip. Between launches a per-frame routine shows the score rate falling back to x1.0.
 */
#include "ui/events/event_fireworks.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/fireworks.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/fireworks_scene.h"
#include "scenes/scene_manager.h"
#include "ui/dialogs/check_box_popup.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

Shared<CEventGameData_FireWorks> FireworksRecord() {
    return CEventGameManager::Instance().GetEventGameData<CEventGameData_FireWorks>(EVENT_GAME_TYPE::EGT_FIREWORKS);
}

Shared<CMissionData> FireworksMissions(MISSION_CATEGORY_TYPE category) {
    return CMissionManager::Instance().GetMissionData(category);
}

// The rate arrives here as a plain factor, so callers holding thousandths scale first: 1500 *
// 0.001 gives "x1.5".
std::string RateText(double rate) { return Format("x{0}", Format("{0:N1}", rate)); }

}  // namespace

// ---- Rules ----

std::string CUIEventFireWorksMain::GetPointColorString(int64_t value) {
    // Splits the number into groups of four decimal digits, highest first: 123456789 becomes 1,
    // 2345 and 6789, each group with its own colour.
    const int64_t groups[] = {value / 100000000, value / 10000 % 10000, value % 10000};
    const char* plain[] = {"<color=#fdd236>{0}</color>", "<color=#12d434>{0}</color>", "{0}"};
    const char* padded[] = {"<color=#fdd236>{0:D4}</color>", "<color=#12d434>{0:D4}</color>", "{0:D4}"};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        // Once a higher group has been written, the lower ones are padded to four digits and
        // written even when zero, or the number would shrink: 50012 gives 5 and 0012, not 5 and
        // 12. Leading zero groups are left out.
        if (!text.empty())
            text += Format(padded[i], groups[i]);
        else if (groups[i] > 0)
            text += Format(plain[i], groups[i]);
    }
    // Zero leaves no group written, and so does a negative value, since no group is then above
    // zero; both show as "0".
    return text.empty() ? "0" : text;
}

// Takes off one decrease for each full period gone by. With rate 500, period 10, decrease 100 and
// 25 seconds elapsed, two periods are full and 300 is left. The result can fall below zero;
// RefreshRate clamps only the text, and ScoreRateSetter stops its loop on anything under 1. A
// period of zero or less means no decay and also keeps the division from running.
int FireworksRules::DecayedRate(int rate, double elapsed, double period, int decrease) {
    if (period <= 0 || elapsed <= period) return rate;
    return rate - decrease * int(std::floor(elapsed / period));
}

// Builds the show order by putting a -1 marker right after each launch that earned a bonus. The
// indexes refer to the list without markers and are expected in ascending order.
std::vector<int64_t> FireworksRules::WithBonuses(std::vector<int64_t> uids, const std::vector<int>& bonusIndexes) {
    for (size_t k = 0; k < bonusIndexes.size(); ++k) {
        // The k markers already inserted have pushed later launches back, hence + k, and + 1
        // places the marker behind its launch. For {a, b, c} with indexes 0 and 2 the positions
        // are 1 and 4, giving {a, -1, b, c, -1}. A negative index counts as 0, and one past the
        // end is cut to the end so that the insert stays in range.
        const size_t at = std::min(uids.size(), size_t(std::max(0, bonusIndexes[k])) + k + 1);
        uids.insert(uids.begin() + std::ptrdiff_t(at), -1);
    }
    return uids;
}

// Turns the score missions into a slider value between 0 and the number of thresholds: the count
// of those reached fixes the base, and the share of the one being climbed is added to it.
float FireworksRules::ScoreGauge(const MissionTasks& tasks) {
    using enum MISSION_TASK_STATUS;
    int reached = 0;
    Shared<CMissionTaskData> current;
    for (const auto& task : tasks) {
        if (task->TaskStatus == MST_COMPLETED || task->TaskStatus == MST_DONE) ++reached;
        // The task being climbed is the one in progress with the lowest threshold, whatever the
        // order of the list.
        if (task->TaskStatus == MST_PROGRESS && (!current || task->Templet->Value < current->Templet->Value))
            current = task;
    }
    if (!current) {
        // With nothing in progress, the first threshold stands in, so that a share can still be
        // worked out.
        const auto first =
            std::ranges::find_if(tasks, [](const auto& task) { return task->Templet->TaskGroupRank == 0; });
        if (first != tasks.end()) current = *first;
    }
    const int count = int(tasks.size());
    // With all thresholds reached the gauge is simply full; the count test keeps an empty list
    // from passing as complete.
    if (count > 0 && reached == count) return float(count);

    // The share of the step now being climbed, from the threshold below it.
    double target = 0, progress = 0;
    if (current) {
        const int rank = current->Templet->TaskGroupRank;
        const auto below = std::ranges::find_if(
            tasks, [rank](const auto& task) { return rank > 0 && task->Templet->TaskGroupRank == rank - 1; });
        // Thresholds are totals, so the one a rank lower is subtracted from both sides. Between
        // 1000 and 3000, a score of 2000 gives 1000 of 2000, a share of 0.5. The first rank has
        // nothing below it and starts from 0.
        const int64_t floor = below != tasks.end() ? (*below)->Templet->Value : 0;
        target = double(current->Templet->Value - floor);
        progress = double(current->CurrentValue - floor);
    }
    // Two equal thresholds, or no task at all, would make the target 0; the share is then 0
    // instead of a division by zero.
    const double share = target > 0 ? progress / target : 0;
    // The first threshold lies at 0.5 on the slider, so the climb towards it covers just half a
    // unit.
    if (reached == 0) return float(share * 0.5);
    // At least one threshold is reached here, so count cannot be 0. With five thresholds a step is
    // 1.1; with two reached and half of the next climbed, the value is 1.1 * 1 + 0.5 + 0.55 =
    // 2.15.
    const double step = 0.5 / count + 1;
    return float(step * (reached - 1) + 0.5 + step * share);
}

// Collects the ids to claim with one tap: completed but unclaimed tasks whose rank is no higher
// than the tapped one. With rank 0 done and ranks 1 to 3 completed, a tap on rank 2 claims 1 and
// 2. The list stays empty if the tapped task itself is not ready, and the caller then sends
// nothing.
std::vector<int> FireworksRules::ScoreClaim(const MissionTasks& tasks, const CMissionTaskData& tapped) {
    std::vector<int> ids;
    if (tapped.TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED) return ids;
    for (const auto& task : tasks)
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED &&
            task->Templet->TaskGroupRank <= tapped.Templet->TaskGroupRank)
            ids.push_back(task->MissionTaskID());
    return ids;
}

// ---- The hub's page ----

void CUIEventFireWorksDailyMissionItem::SetData(Shared<CMissionTaskData> task,
                                                std::function<void(Shared<CMissionTaskData>)> onClick) {
    m_CurrentData = std::move(task);
    m_OnClickReward = std::move(onClick);
    // A null task hides the row, and nothing below may run then, since it all reads the task.
    GetNode()->SetActive(bool(m_CurrentData));
    if (!m_CurrentData) return;
    const int64_t target = m_CurrentData->Templet->Value;
    // Progress is capped for display, so 7 out of 5 reads (5/5).
    m_TitleText->SetText(
        Format("{0} ({1}/{2})", m_CurrentData->MissionName(), std::min(m_CurrentData->CurrentValue, target), target));
    // Completed means the reward is waiting, done means it has been taken. The two states exclude
    // each other, so the button and the finished mark never show together.
    const bool claimable = m_CurrentData->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    const bool done = m_CurrentData->TaskStatus == MISSION_TASK_STATUS::MST_DONE;
    m_RewardButtonObject->SetActive(claimable);
    m_RedDot->SetActive(claimable);
    m_CompleteObject->SetActive(done);
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(m_CurrentData->Templet->RewardID);
    m_RewardItemSlot->GetNode()->SetActive(!items.empty());
    if (items.empty()) return;
    // The row has a single slot, so only the first item of the reward is shown.
    m_RewardItemSlot->SetDataV2(items.front());
    m_RewardItemSlot->SetCheck(done);
}

void CUIEventFireWorksDailyMissionItem::Release() { m_RewardItemSlot->Release(); }

void CUIEventFireWorksDailyMissionItem::OnClickGetReward() {
    // The callback is called through a local copy, which keeps it alive even if the call ends up
    // in SetData and replaces the member.
    if (const auto click = m_OnClickReward; click && m_CurrentData) click(m_CurrentData);
}

void CUIEventFireWorksItemsToolTip::Open(const CEventGameData_FireWorks& game) {
    // All slots are hidden first, because a list shorter than the last one would leave old items
    // standing.
    for (const auto& slot : m_ItemSlots) slot->GetNode()->SetActive(false);
    // The random firework (0) is no item of its own: a slot for it would show an item that does not exist.
    std::vector<int> items;
    if (game.m_CurrentFireWorksTemplet)
        for (const int id : game.m_CurrentFireWorksTemplet->UseItemIDList)
            if (id > 0) items.push_back(id);
    // Stops at the shorter of the two lists: items beyond the number of slots are not shown.
    for (size_t i = 0; i < m_ItemSlots.size() && i < items.size(); ++i) {
        m_ItemSlots[i]->GetNode()->SetActive(true);
        m_ItemSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, items[i], game.GetUseItemCount(items[i]));
    }
    GetNode()->SetActive(true);
}

void CUIEventFireWorksEventPopupItem::Open() {
    // The badge goes off before the record is looked up, so that a missing or closed game does not
    // leave an old one lit.
    m_NotiObject->SetActive(false);
    Show();
    m_TitleText->SetText(GetML("SYS_FIREWORKS_MISSION_DESC"));
    // The text is laid out before its parent, because the parent's layout depends on the size the
    // new text takes.
    RebuildLayoutNow(RectTransform::Of(m_TitleText->GetNode()));
    RebuildLayoutNow(RectTransform::Of(m_TitleText->GetNode()->Parent()));

    m_EventGameData = FireworksRecord();
    if (!m_EventGameData || !m_EventGameData->IsOpenGame()) return;
    m_NotiObject->SetActive(m_EventGameData->IsNoticePoint());
    // Rows without a task stay hidden; tasks beyond the number of rows are not shown.
    for (const auto& row : m_DailyMissionItems) row->GetNode()->SetActive(false);
    const auto missions = FireworksMissions(MISSION_CATEGORY_TYPE::MCT_FIREWORKS);
    const MissionTasks tasks = missions ? missions->GetAvailablelMissionTaskList() : MissionTasks{};
    for (size_t i = 0; i < m_DailyMissionItems.size() && i < tasks.size(); ++i)
        m_DailyMissionItems[i]->SetData(tasks[i],
                                        Guard([this](Shared<CMissionTaskData> task) { OnClickGetReward(task); }));
    // Open also runs again after a claim and when the time runs out, so the previous countdown is
    // stopped before a new one starts, or two would write the same text.
    m_CoRemainTime.Stop();
    m_CoRemainTime = Run(CoRemainTime());
}

Routine CUIEventFireWorksEventPopupItem::CoRemainTime() {
    // At the very end instant the game still counts as open while no time is left: the page is opened again only
    // when the time runs out while it counts, so that the opening and the count cannot restart each other.
    for (bool first = true; m_EventGameData; first = false) {
        // The time left is worked out anew from the server's clock on each pass instead of being
        // counted down, so late ticks do not add up to an error.
        const TimeSpan remaining = m_EventGameData->Period().second - CPlayer::ServerTime_RealTime();
        if (remaining <= TimeSpan{}) {
            if (!first) Open();
            co_return;
        }
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(remaining));
        co_await WaitSeconds(1);
    }
}

void CUIEventFireWorksEventPopupItem::Close() {
    m_CoRemainTime.Stop();
    m_ItemToolTip->GetNode()->SetActive(false);
    CTotalEventPage::Close();
}

void CUIEventFireWorksEventPopupItem::Release() {
    for (const auto& row : m_DailyMissionItems) row->Release();
}

void CUIEventFireWorksEventPopupItem::OnClickGetReward(Shared<CMissionTaskData> task) {
    // The request flag turns away a second tap while a claim is still waiting for its answer, so
    // the same reward is not asked for twice.
    if (!task || m_bRequesting || task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED) return;
    Run(CoReward(std::move(task)));
}

// The task is taken by value because the routine outlives the call: it is suspended at the request
// while the row may be given other data.
Routine CUIEventFireWorksEventPopupItem::CoReward(Shared<CMissionTaskData> task) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_FIREWORKS;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is checked, so that a failed request does not block later claims.
    m_bRequesting = false;
    if (!answer) co_return;
    CUITopMenu::UpdateProperties();
    // The page is drawn anew under the reward popup, so that the claimed row has lost its button when it closes.
    Open();
    CUIManager::Instance().OpenReward(answer->ResultInfoList);
    NotifyChange();
}

void CUIEventFireWorksEventPopupItem::OnClickMoveFireWorkScene() {
    CUIManager::Instance().CloseAllNotification();
    CUIManager::MoveWindow(MENU_STATE::FIRE_WORKS);
}

void CUIEventFireWorksEventPopupItem::OnClickItemToolTip() {
    if (m_ItemToolTip->GetNode()->IsActive()) {
        m_ItemToolTip->GetNode()->SetActive(false);
    } else if (m_EventGameData) {
        m_ItemToolTip->Open(*m_EventGameData);
    }
}

void CUIEventFireWorksEventPopupItem::OnClickBackButton() { m_ItemToolTip->GetNode()->SetActive(false); }

// ---- The score track ----

void CUIEventFireWorksPointRewardScrollCell::UpdateContent(const FireWorksPointEntry& data) {
    m_Data = data;
    // Cells are reused, so one that is handed an empty entry hides itself instead of keeping its
    // former content.
    GetNode()->SetActive(bool(data));
    if (!data || !data->m_MissionTaskData) return;
    const CMissionTaskData& task = *data->m_MissionTaskData;
    GetNode()->SetName(std::to_string(task.MissionTaskID()));
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(task.Templet->RewardID);
    m_ItemSlot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_ItemSlot->SetDataV2(items.front());
    m_TargetPointText->SetText(CExtension::ToCurrency(task.Templet->Value));
    const bool claimable = task.TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    const bool done = task.TaskStatus == MISSION_TASK_STATUS::MST_DONE;
    m_ItemSlot->SetCheck(done);
    m_NotiObject->SetActive(claimable);
    m_RewardButtonObject->SetActive(claimable);
    // The icon lights for any threshold reached, whether or not its reward has been taken; the
    // badge and the button follow the unclaimed state alone.
    m_OnIconObject->SetActive(claimable || done);
}

void CUIEventFireWorksPointRewardScrollCell::OnClickGetReward() {
    if (m_bRequesting || !m_Data || !m_Data->m_MissionTaskData || !m_Data->m_MissionData) return;
    // One tap takes every ready reward up to the threshold tapped.
    std::vector<int> ids =
        FireworksRules::ScoreClaim(m_Data->m_MissionData->MissionTaskList, *m_Data->m_MissionTaskData);
    if (!ids.empty()) Run(CoGetReward(m_Data, std::move(ids)));
}

// The entry is passed by value because the cell may be reused for another threshold while the
// request is under way; the callback then still gets the entry that was tapped.
Routine CUIEventFireWorksPointRewardScrollCell::CoGetReward(FireWorksPointEntry data, std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager::Instance().OpenReward(answer->ResultInfoList);
    // Leads back to the popup's OnGetReward, which fills the track again with the new states.
    if (const auto done = data->m_OnGetReward) done(data);
}

// Lays the gauge along the list so that one unit of its value matches one cell with its spacing.
// Fill sets the slider's maximum to the same number of entries; the two have to stay in step or
// the gauge no longer lines up with the thresholds.
void CUIEventFireWorksPointRewardScrollView::SpanGauge(const Handle<Node>& gauge, int entries) {
    const Handle<Node> content(m_ScrollRect->Content->GetNode());
    // The gauge is moved into the scrolled content only once, and from then on it scrolls with the
    // cells.
    if (gauge->Parent() != content) {
        gauge->SetParent(content, false);
        // Without this the layout group would treat the gauge as one more cell and push the real
        // ones aside.
        gauge->GetOrAddComponent<LayoutElement>()->SetIgnoreLayout(true);
        m_Gauge = gauge;
    }
    const float pitch = defaultCellSize().x + spacing();
    const float left = float(ContentLayoutGroup()->Padding().Left);
    const auto rect = RectTransform::Of(gauge);
    rect->SetPivot({0, 0.5f});
    // Anchored and pivoted at the left middle, so the width grows to the right from the padding. A
    // cell of 100 with a spacing of 10 and five entries gives 550. An empty list still gets the
    // width of one entry.
    rect->Place({0, 0.5f}, {0, 0.5f}, {left, 0}, {pitch * float(std::max(1, entries)), rect->Height()});
}

void CUIEventFireWorksPointRewardPopup::Open(std::function<void()> onClose) {
    m_OnClose = std::move(onClose);
    GetNode()->SetActive(true);
    Fill(true);
}

// Rebuilds the entries from the missions' present state. An opening passes true and may jump to
// the latest threshold; the refill after a claim passes false and makes no jump, so the player is
// not thrown elsewhere on the track.
void CUIEventFireWorksPointRewardPopup::Fill(bool reset) {
    m_Datas.clear();
    const auto missions = FireworksMissions(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT);
    const MissionTasks tasks = missions ? missions->GetAvailablelMissionTaskList() : MissionTasks{};
    int reached = 0;
    for (const auto& task : tasks) {
        auto entry = MakeShared<CFireWorksPointRewardScrollData>();
        entry->m_MissionData = missions;
        entry->m_MissionTaskData = task;
        entry->m_OnGetReward = Guard([this](FireWorksPointEntry data) { OnGetReward(std::move(data)); });
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED || task->TaskStatus == MISSION_TASK_STATUS::MST_DONE)
            ++reached;
        m_Datas.push_back(std::move(entry));
    }
    m_RewardScrollView->SpanGauge(Handle<Node>(m_Slider->GetNode()), int(tasks.size()));
    // An empty list keeps a maximum of 1, matching the smallest width in SpanGauge.
    m_Slider->SetMaxValue(float(std::max<size_t>(1, tasks.size())));
    m_Slider->SetValueWithoutNotify(FireworksRules::ScoreGauge(tasks));
    m_RewardScrollView->SetData(m_Datas, false, reset);
    // Centres the highest threshold reached: with four reached, that is cell 3. With none or one
    // reached there is no need to move from the start of the list.
    if (reset && reached - 1 > 0) m_RewardScrollView->GotoCell(reached - 1, JumpOffset::Center, false);
}

void CUIEventFireWorksPointRewardPopup::OnGetReward(FireWorksPointEntry) {
    // The answer to a claim can arrive after the popup was closed, and there is then nothing to
    // redraw.
    if (IsShown()) Fill(false);
}

void CUIEventFireWorksPointRewardPopup::Update() {
    // The gauge is drawn behind the thresholds' list.
    m_Slider->GetNode()->SetAsFirstSibling();
}

void CUIEventFireWorksPointRewardPopup::OnClickClose() {
    // The window passes InitScoreMissionText here, which works out again the badge that
    // OnClickPointReward switched off.
    if (const auto close = m_OnClose) close();
    GetNode()->SetActive(false);
}

// ---- Use items ----

void CUIEventFireWorksUseItemScrollCell::UpdateContent(const int& itemID) {
    m_nItemID = itemID;
    Redraw();
}

// Kept apart from UpdateContent so that a change of choice or stock can be drawn without giving
// the cell a new item. Id 0 stands for the random entry, which has its own picture in place of an
// item slot.
void CUIEventFireWorksUseItemScrollCell::Redraw() {
    GetNode()->SetName(m_nItemID == 0 ? "Random" : std::to_string(m_nItemID));
    m_RandomItemObject->SetActive(m_nItemID == 0);
    const int owned = m_EventGameData ? m_EventGameData->GetUseItemCount(m_nItemID) : 0;
    // The mark follows the id in the shared record, so whoever changes the choice must set that id
    // before calling Redraw.
    m_CheckItem->SetActive(m_EventGameData && m_nItemID == m_EventGameData->m_nSelectedID);
    m_EmptyObject->SetActive(owned < 1);
    m_ItemSlot->GetNode()->SetActive(m_nItemID != 0);
    if (m_nItemID != 0) m_ItemSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_nItemID, owned);
}

void CUIEventFireWorksUseItemScrollCell::OnClickSelect() {
    if (const auto click = m_OnClickCell) click(Handle<CUIEventFireWorksUseItemScrollCell>(this));
}

void CUIEventFireWorksUseItemScrollCell::OnClickThisItem() {
    // The random entry is no real item and has no details to open.
    if (m_nItemID <= 0 || !m_EventGameData) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>())
        popup->Open(CUIDisplayItem::OfUse(m_nItemID, m_EventGameData->GetUseItemCount(m_nItemID), 0, false));
}

// Hands the record and the callback to cells already active; InitializeCell does the same for
// cells set up later. Both are needed, since a cell without the record shows a count of 0. The
// window calls this before SetData, so the cells draw with the current record.
void CUIEventFireWorksUseItemScrollView::ShareWithCells() {
    for (const auto& cell : GetActiveScrollCells<CUIEventFireWorksUseItemScrollCell>()) {
        cell->m_EventGameData = m_EventGameData;
        cell->m_OnClickCell = m_OnClickCell;
    }
}

void CUIEventFireWorksUseItemScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<CUIEventFireWorksUseItemScrollCell> item = cell.As<CUIEventFireWorksUseItemScrollCell>()) {
        item->m_EventGameData = m_EventGameData;
        item->m_OnClickCell = m_OnClickCell;
    }
}

// ---- Random play ----

void CUIEventFireWorksRandomPlayPopup::Open(Shared<CEventGameData_FireWorks> game, CloseAction onClose) {
    m_GameData = std::move(game);
    m_OnClose = std::move(onClose);
    m_nTotalMaxCount = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::FIREWORKS_RANDOM_MODE_PLAY_MAX);
    m_nHaveCount = m_GameData ? m_GameData->GetUseItemCount(0) : 0;
    // The smaller of the limit per play and the stock: a limit of 50 with 12 owned allows 12.
    m_nCurrentMaxCount = std::min(m_nTotalMaxCount, m_nHaveCount);
    // Hide reports a play only while this is set, so a popup closed without a start calls nothing
    // back.
    m_bIsShowEffect = false;
    m_CountSlider->SetMinValue(1);
    // Kept at 1 or more so that the maximum cannot fall below the minimum set above when nothing
    // is owned. OnClickStart refuses in that case.
    m_CountSlider->SetMaxValue(float(std::max(1, m_nCurrentMaxCount)));
    GetNode()->SetActive(true);
    SetCount(m_nCurrentMaxCount);
}

void CUIEventFireWorksRandomPlayPopup::SetCount(int count) {
    // The inner max matters: std::clamp needs a lower bound no greater than the upper one, which a
    // stock of 0 would break.
    m_nSelectCount = std::clamp(count, 1, std::max(1, m_nCurrentMaxCount));
    // Set without notification, or the slider would call back into OnChangeSlider and from there
    // into this method again.
    m_CountSlider->SetValueWithoutNotify(float(m_nSelectCount));
    m_CountText->SetText(Format("<color=#2de619>{0}</color>/{1}", m_nSelectCount, m_nCurrentMaxCount));
}

void CUIEventFireWorksRandomPlayPopup::OnClickMax() { SetCount(m_nCurrentMaxCount); }
void CUIEventFireWorksRandomPlayPopup::OnClickMin() { SetCount(1); }
void CUIEventFireWorksRandomPlayPopup::OnClickPlus() {
    if (m_nSelectCount + 1 <= m_nCurrentMaxCount) SetCount(m_nSelectCount + 1);
}
void CUIEventFireWorksRandomPlayPopup::OnClickMinus() {
    if (m_nSelectCount - 1 > 0) SetCount(m_nSelectCount - 1);
}
// The fraction is cut off, so 7.9 becomes 7, and SetCount writes the whole number back to the
// slider.
void CUIEventFireWorksRandomPlayPopup::OnChangeSlider(float value) { SetCount(int(value)); }

void CUIEventFireWorksRandomPlayPopup::OnClickStart() {
    if (m_GameData && m_nCurrentMaxCount > 0) Run(CoStart());
}

// Draws the fireworks on the client, sends them as one request and, once accepted, prepares the
// show and takes the items from the inventory. A refusal returns early, with the popup still open
// and the stock unchanged.
Routine CUIEventFireWorksRandomPlayPopup::CoStart() {
    const auto& rules = m_GameData->m_CurrentFireWorksTemplet;
    if (!rules) co_return;
    std::map<int64_t, int> remaining;
    std::map<int64_t, int> used;
    std::vector<int64_t> candidates;
    for (const int id : rules->UseItemIDList) {
        const auto item = id > 0 ? CPlayer::ItemInventory().GetItemFromTempleteID(id) : nullptr;
        // Skips the random entry, items not owned and stacks already listed. A stack listed twice
        // would be drawn twice as often and could remain a candidate after it had run out.
        if (!item || item->Quantity <= 0 || remaining.contains(item->UID)) continue;
        remaining[item->UID] = item->Quantity;
        used[item->UID] = 0;
        candidates.push_back(item->UID);
    }
    CWebREQ_EventFireworksStart request;
    request.IsRandom = true;
    // Ends early if all stacks are used up before the chosen count is reached.
    for (int i = 0; i < m_nSelectCount && !candidates.empty(); ++i) {
        // Each stack has the same chance, however many it holds. With one of A and five of B, the
        // first draw is even between them; once A is drawn it drops out and the rest come from B.
        const int at = Random::Rules().Range(0, int(candidates.size()));
        const int64_t uid = candidates[size_t(at)];
        request.ItemUIDList.push_back(uid);
        ++used[uid];
        if (--remaining[uid] <= 0) candidates.erase(candidates.begin() + at);
    }
    if (request.ItemUIDList.empty()) co_return;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    m_ResponseData = *answer.Result();
    m_bIsShowEffect = true;

    // The show, step by step: each firework scores at the rate before it; the last step holds the server's values.
    const std::vector<int64_t> order =
        FireworksRules::WithBonuses(request.ItemUIDList, answer->BonusFireWorksIndexList);
    const int total = int(request.ItemUIDList.size());
    int64_t point = m_GameData->CurrentPoint;
    const Handle<CUIEventFireWorksMain> main = CUIManager::Instance().FindOpen<CUIEventFireWorksMain>();
    int rate = main ? std::max(1000, main->CurrentRate()) : 1000;
    // The rates here are in thousandths with the base included, 1000 being x1.0, while
    // MaxMagnification holds just the part above the base.
    const int cap = rules->MaxMagnification + 1000;
    std::vector<CEventFireWorksQueData> steps;
    int progress = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto* entry = m_GameData->GetFireWorksItemData(order[i]);
        // Bonus steps do not move the counter: three launches with a bonus after the first read 1,
        // 1, 2, 3 out of 3.
        if (order[i] != -1) ++progress;
        CEventFireWorksQueData step;
        step.m_strProcessCount = GetML("SYS_FIREWORKS_PLAYING", progress, total);
        if (entry)
            std::tie(step.m_strEffectName, step.m_strSoundName) =
                EventGameTables::Instance().GetFireWorkdsEffectName(entry->m_nEffectID);
        if (i + 1 < order.size()) {
            // An unknown entry adds neither score nor rate. The points below still use the old
            // rate: at 1200 with a score of 100 and an added rate of 50, the step brings 120
            // points, and the next one runs at 1250 if the cap allows.
            const int next = std::min(rate + (entry ? entry->m_nAddScoreRate : 0), cap);
            point += int64_t(double(rate) * 0.001 * (entry ? entry->m_nScore : 0));
            step.m_nRate = next;
            step.m_nScore = int(point);
            rate = next;
        } else {
            // The server's magnification leaves out the base, so 1000 is added to match the other
            // steps; 500 is shown as x1.5. A missing info block counts as 0.
            step.m_nRate = (answer->EventFireWorksInfo ? answer->EventFireWorksInfo->Magnification : 0) + 1000;
            step.m_nScore = answer->EventMiniGameInfo.Point;
        }
        steps.push_back(std::move(step));
    }
    // The queue must be in the record before Hide runs, because the callback started there makes
    // the window read it.
    m_GameData->m_FireWorksItemQueDataList = std::move(steps);
    for (const auto& [uid, count] : used) {
        if (count <= 0) continue;
        // Looked up again by its id, since the inventory may have changed while the request was
        // waiting; a stack that has gone is passed over.
        const auto item = CPlayer::ItemInventory().GetItem(uid);
        if (!item) continue;
        // A stack used up is removed outright instead of staying behind with a quantity of 0.
        if (count >= item->Quantity)
            CPlayer::ItemInventory().RemoveItem(uid);
        else
            item->UpdateQuantity(item->Quantity - count);
    }
    Hide();
}

void CUIEventFireWorksRandomPlayPopup::Hide() {
    GetNode()->SetActive(false);
    if (!m_bIsShowEffect) return;
    // Cleared before the callback, so that a further Hide cannot start the same show a second
    // time.
    m_bIsShowEffect = false;
    if (const auto close = m_OnClose) close(int(m_CountSlider->Value()), m_ResponseData);
}

// ---- The window ----

void CUIEventFireWorksMain::Open() { OpenUI(); }

std::string CUIEventFireWorksMain::GetBgmGroupSound() { return m_EventGameData ? m_EventGameData->BgmSoundName() : ""; }

void CUIEventFireWorksMain::OnOpen() {
    CUIWindow::OnOpen();
    // The window has its own back button, so the shared top menu is hidden while it is open;
    // OnClose brings it back.
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->GetNode()->SetActive(false);
    ShowProcessCount("");
    m_bSelectMode = false;
    m_bPlay = false;
    m_bAllHide = false;
    m_bIntervalLimit = false;
    // Forms a pair with m_fRealtimeSinceStartup set further down: the server's time and the local
    // clock at about the same moment, from which RefreshRate works out how long ago the last
    // launch was.
    m_LastShootServerTime = CPlayer::ServerTime_RealTime();
    m_PointRewardPopup->GetNode()->SetActive(false);
    m_RandomPlayPopup->GetNode()->SetActive(false);
    m_EventGameData = FireworksRecord();
    if (!m_EventGameData || !m_EventGameData->IsOpenGame() || !m_EventGameData->m_CurrentFireWorksTemplet) {
        // Dropping the record marks the window as having no game; choosing an item, launching and
        // random play test it and do nothing.
        m_EventGameData = nullptr;
        return;
    }
    // The window's music is the record's, which is known only now: the first opening has no record to ask before.
    if (const std::string music = m_EventGameData->BgmSoundName(); !music.empty())
        CSoundManager::Instance()->PlayBGM(music);
    m_EventGameData->InitFireWorksItemDic();
    // -1 means nothing chosen. 0 cannot serve for that, since it is the id of the random entry.
    m_EventGameData->m_nSelectedID = -1;
    m_SelectCell = {};
    const auto& rules = *m_EventGameData->m_CurrentFireWorksTemplet;
    m_fDecreasementRateLimitSec = float(rules.MagnificationMaintain);
    m_nDecreasementRateValue = rules.MagnificationDecrease;
    m_RateDecreaseTimeLimitSlider->SetMaxValue(std::max(1.0f, m_fDecreasementRateLimitSec));
    m_fRealtimeSinceStartup = Time::RealNow();

    m_SelectItemRectTransform->GetNode()->SetActive(true);
    m_UseItemScrollView->m_EventGameData = m_EventGameData;
    m_UseItemScrollView->m_OnClickCell =
        Guard([this](Handle<CUIEventFireWorksUseItemScrollCell> cell) { OnClickUseItemSelect(cell); });
    m_UseItemScrollView->ShareWithCells();
    m_UseItemScrollView->SetData(rules.UseItemIDList, false, true);
    m_UseItemScrollView->CancelDragIfFits();
    // The call below toggles, so starting from closed makes each opening of the window slide the
    // tray out.
    m_bOpenSelectItem = false;
    OnClickOpenSelectItem();
    InitAllHideUI(false);
    InitScoreMissionText();
    InitModeUI();
    // A negative old score sets the text at once, without counting up.
    InitScoreUI(-1, m_EventGameData->CurrentPoint);
    SetScoreRate();
    m_BackButtonObject->SetActive(true);
    m_SkipButtonObject->SetActive(false);
}

void CUIEventFireWorksMain::OnClose() {
    // Both routines write to the window's texts and would otherwise go on after it has closed.
    m_CoRate.Stop();
    m_ShowQueTween.Stop();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->GetNode()->SetActive(true);
}

void CUIEventFireWorksMain::GoToLobby() {
    // In the lobby the window merely has to be closed; from another scene the lobby must be
    // loaded.
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY)
        CUIManager::Instance().Back();
    else
        CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

// Deals with one layer per step: the score popup, then the random play popup, then the window
// itself. It returns true only when the window stands in the lobby and the step may go on; false
// means the step was used up here or refused because a launch or show is running.
bool CUIEventFireWorksMain::OnTopMenuBackStep() {
    if (m_bPlay) return false;
    if (m_PointRewardPopup->IsShown()) {
        m_PointRewardPopup->OnClickClose();
        return false;
    }
    if (m_RandomPlayPopup->IsShown()) {
        m_RandomPlayPopup->Hide();
        return false;
    }
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY) return true;
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
    return false;
}

void CUIEventFireWorksMain::OnClickBackButton() {
    if (m_bPlay) return;
    // With the interface hidden, the first press just brings it back; leaving takes another.
    if (m_bAllHide) return InitAllHideUI(false);
    GoToLobby();
}

void CUIEventFireWorksMain::OnClickHideUI() { InitAllHideUI(true); }

void CUIEventFireWorksMain::OnClickShowUI() { InitAllHideUI(false); }

void CUIEventFireWorksMain::InitAllHideUI(bool hide) {
    m_bAllHide = hide;
    m_AllHideUIRootObject->SetActive(!hide);
    // The button is always the opposite of the hidden root, so there is a way to get the interface
    // back.
    m_ShowUIButton->SetActive(hide);
}

void CUIEventFireWorksMain::OnClickModeChange() {
    if (m_bPlay) return;
    m_bSelectMode = !m_bSelectMode;
    InitModeUI();
}

void CUIEventFireWorksMain::InitModeUI() {
    m_ModeText->SetText(GetML(m_bSelectMode ? "SYS_FIREWORKS_SELECT_MODE" : "SYS_FIREWORKS_RANDOM_MODE"));
    m_SelectItemRectTransform->GetNode()->SetActive(true);
    // The item tray stays in both modes; only the start button belongs to random mode. In select
    // mode a tap on the sky launches instead.
    m_RandomStartObject->SetActive(!m_bSelectMode);
}

void CUIEventFireWorksMain::OnClickOpenSelectItem() {
    const bool was = m_bOpenSelectItem;
    m_bOpenSelectItem = !m_bOpenSelectItem;
    for (size_t i = 0; i < m_SelectItemArrowIcons.size(); ++i)
        m_SelectItemArrowIcons[i]->SetActive(int(i) == (was ? 1 : 0));
    const Vec2 from = m_SelectItemRectTransform->AnchoredPosition();
    const float to = m_bOpenSelectItem ? m_fSelectItemMaxX : m_fSelectItemMinX;
    const Handle<RectTransform> tray = m_SelectItemRectTransform;
    // The tray is held by a handle and tested on each step, because it may be destroyed before the
    // 0.2 seconds are over. Only x moves; y keeps its starting value.
    Tweens::Value(tray->GetNode(), from.x, to, 0.2f, [tray, from](float x) {
        if (tray) tray->SetAnchoredPosition({x, from.y});
    });
}

void CUIEventFireWorksMain::OnClickUseItemSelect(Handle<CUIEventFireWorksUseItemScrollCell> cell) {
    if (!cell || !m_EventGameData) return;
    if (m_EventGameData->GetUseItemCount(cell->ItemID()) < 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_FIREWORKS_NOT_ENOUGH_ITEM"), 2);
        return;
    }
    // The new id is set before the redraws, as both cells compare themselves with it: the old one
    // loses its mark and the new one gains it.
    m_EventGameData->m_nSelectedID = cell->ItemID();
    const auto previous = m_SelectCell;
    m_SelectCell = cell;
    if (previous) previous->Redraw();
    cell->Redraw();
}

void CUIEventFireWorksMain::OnClickPointReward() {
    // The badge goes off while the popup is open and is worked out afresh on closing, so it
    // returns if rewards are still waiting.
    m_PointRewardPopup->Open(Guard([this] { InitScoreMissionText(); }));
    m_ScroeMissionNotiObject->SetActive(false);
}

void CUIEventFireWorksMain::OnClickRandomPlay() {
    if (!m_EventGameData) return;
    if (m_EventGameData->GetUseItemCount(0) < 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_FIREWORKS_NOT_ENOUGH_ITEM"), 2);
        return;
    }
    m_RandomPlayPopup->Open(m_EventGameData, Guard([this](int count, const CWebRES_EventFireworksStart& answer) {
                                ShowQueData(count, answer);
                            }));
}

void CUIEventFireWorksMain::OnClickSkip() {
    CUIManager::Instance().MessageBoxQuestion(GetML("SYS_FIREWORKS_SKIP"), GetML("SYS_FIREWORKS_SKIP_DESC"),
                                              Guard([this](bool yes) {
                                                  // The step under way goes, and the show ends at once.
                                                  if (!yes || !m_ShowQueTween) return;
                                                  m_bSkip = true;
                                                  // The routine is stopped first so that it cannot
                                                  // reach its own EndShowQue, which would apply the
                                                  // answer and open the result a second time.
                                                  m_ShowQueTween.Stop();
                                                  m_ShowQueTween = {};
                                                  EndShowQue();
                                              }));
}

void CUIEventFireWorksMain::OnClickGuide() {
    if (const auto box = CUIManager::Instance().GetUI<CUIScrolledMessageBox>())
        box->Open(GetML("SYS_FIREWORKS_RULE_NAME"), GetML("SYS_FIREWORKS_RULE_DESC"));
}

// Launches one firework in select mode, provided the pause after the last one is over. A fixed
// choice is looked up in the inventory, while the random entry draws a stack here and records its
// id as the one fired.
void CUIEventFireWorksMain::OnClickSky() {
    if (!m_bSelectMode || m_bIntervalLimit || !m_EventGameData) return;
    if (!m_SelectCell) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_FIREWORKS_NOT_SELECTED_ITEM"), 2);
        return;
    }
    Shared<CItem> item;
    if (m_EventGameData->m_nSelectedID != 0) {
        m_EventGameData->m_nFireID = m_EventGameData->m_nSelectedID;
        item = CPlayer::ItemInventory().GetItemFromTempleteID(m_EventGameData->m_nSelectedID);
    } else {
        std::vector<Shared<CItem>> candidates;
        for (const int id : m_EventGameData->m_CurrentFireWorksTemplet->UseItemIDList)
            if (const auto owned = id > 0 ? CPlayer::ItemInventory().GetItemFromTempleteID(id) : nullptr;
                owned && owned->Quantity > 0)
                candidates.push_back(owned);
        // With nothing left to draw from, the choice is let go as when a stack runs out.
        if (candidates.empty()) {
            // The id and the cell are cleared before the list is redrawn, so that no cell keeps
            // its mark.
            m_EventGameData->m_nSelectedID = -1;
            m_SelectCell = {};
            m_UseItemScrollView->UpdateCells();
            CUIManager::Instance().SimpleMessage(GetML("SYS_FIREWORKS_NOT_ENOUGH_ITEM"), 2);
            return;
        }
        // Drawn evenly among the stacks, without regard to their quantities.
        item = candidates[size_t(Random::Rules().Range(0, int(candidates.size())))];
        m_EventGameData->m_nFireID = item->ID();
    }
    // A fixed choice may have no stack left in the inventory, in which case the lookup gives no
    // item.
    if (!item || item->Quantity < 1) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_FIREWORKS_NOT_ENOUGH_ITEM"), 2);
        return;
    }
    Run(CoTapLaunch(item));
}

Routine CUIEventFireWorksMain::CoTapLaunch(Shared<CItem> item) {
    m_BackButtonObject->SetActive(false);
    // Set before the request so that the back steps are refused until the answer is in and a bonus
    // has been shown.
    m_bPlay = true;
    CWebREQ_EventFireworksStart request;
    request.ItemUIDList = {item->UID};
    request.IsRandom = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        // A refused launch leaves the window as it was, with its way back.
        m_bPlay = false;
        m_BackButtonObject->SetActive(true);
        co_return;
    }
    m_bIntervalLimit = true;
    // The stock goes down only after the server has accepted. A stack that reaches 0 is removed
    // and the choice let go, so the next tap asks for a new one.
    item->UpdateQuantity(item->Quantity - 1);
    if (item->Quantity < 1) {
        CPlayer::ItemInventory().RemoveItem(item->UID);
        m_EventGameData->m_nSelectedID = -1;
        m_SelectCell = {};
    }
    // Read before the answer is applied, since InitScoreUI needs the old total to count up from.
    const int64_t before = m_EventGameData->CurrentPoint;
    InitFromResponse(*answer.Result());
    m_UseItemScrollView->UpdateCells();
    if (const auto scene = CFireWorksScene::Instance()) scene->ShowFireWorks();
    InitScoreUI(before, m_EventGameData->CurrentPoint);
    SetScoreRate();
    // Launches are spaced about a second apart, measured from here in unscaled time.
    const double start = Time::UnscaledNow();
    if (!answer->BonusFireWorksIndexList.empty()) {
        co_await WaitRealSeconds(1);
        // The second is already over when there is a bonus, so the next tap is allowed as the
        // bonus firework goes up.
        m_bIntervalLimit = false;
        if (const auto scene = CFireWorksScene::Instance()) {
            const auto [effect, sound] = EventGameTables::Instance().GetFireWorkdsEffectName(
                m_EventGameData->m_CurrentFireWorksTemplet->BonusItemEffectID);
            scene->ShowFireWorks(effect, sound);
        }
    }
    m_BackButtonObject->SetActive(true);
    m_bPlay = false;
    // Waits out what is left of the second: nearly all of it without a bonus, nothing after one.
    // The back button already works during this wait.
    const double left = 1 - (Time::UnscaledNow() - start);
    if (left > 0) co_await WaitRealSeconds(float(left));
    m_bIntervalLimit = false;
}

// The one place where an answer enters the window's state, for tap launches and shows alike. The
// record comes first because the missions take their score from it, and the mission text comes
// last because it counts their new states.
void CUIEventFireWorksMain::InitFromResponse(const CWebRES_EventFireworksStart& answer) {
    m_EventGameData->InitReponseData(answer);
    // Both anchors are renewed together; renewing one alone would shift the elapsed time in
    // RefreshRate.
    m_LastShootServerTime = CPlayer::ServerTime_RealTime();
    m_fRealtimeSinceStartup = Time::RealNow();
    // Only tasks in progress get the new score; completed and claimed ones keep their state.
    if (const auto missions = FireworksMissions(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT))
        for (const auto& task : missions->MissionTaskList)
            if (task->TaskStatus == MISSION_TASK_STATUS::MST_PROGRESS) task->SetValue(m_EventGameData->CurrentPoint);
    InitScoreMissionText();
}

void CUIEventFireWorksMain::InitScoreMissionText() {
    const auto missions = FireworksMissions(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT);
    const MissionTasks tasks = missions ? missions->GetAvailablelMissionTaskList() : MissionTasks{};
    // The count includes rewards already taken, while the badge below asks only for those still
    // waiting.
    const auto reached =
        std::ranges::count_if(tasks, [](const auto& task) { return task->CanGetReward() || task->IsGetReward(); });
    m_ScroeMissionNotiObject->SetActive(
        std::ranges::any_of(tasks, [](const auto& task) { return task->CanGetReward(); }));
    m_ScoreMissionCountText->SetText(
        Format("{0}({1}/{2})", GetML("SYS_FIREWORKS_RESULT_SCORE"), int64_t(reached), int64_t(tasks.size())));
}

void CUIEventFireWorksMain::InitScoreUI(int64_t oldPoint, int64_t newPoint) {
    if (oldPoint < 0) {
        m_ScoreText->SetText(GetPointColorString(newPoint));
        return;
    }
    const Handle<Text> text = m_ScoreText;
    Tweens::Value(text->GetNode(), float(oldPoint), float(newPoint), 0.2f, [text](float value) {
        if (text) text->SetText(GetPointColorString(int64_t(value)));
    }).OnComplete([text, newPoint] {
        if (text) text->SetText(GetPointColorString(newPoint));
    });
}

void CUIEventFireWorksMain::SetScoreRate() {
    // Just one routine may write the rate, so the old one is stopped before another starts.
    m_CoRate.Stop();
    m_CoRate = Run(ScoreRateSetter());
}

void CUIEventFireWorksMain::RefreshRate() {
    int rate = m_EventGameData->m_nScoreRate;
    // A stored rate of 1 is treated as none; otherwise ScoreRateSetter, which runs while the rate
    // is 1 or more, would keep going for it.
    if (rate == 1) m_EventGameData->m_nScoreRate = rate = 0;
    currentRate = rate;
    // Without a time for the last launch there is nothing to measure the decay from, so the base
    // rate and an empty bar are shown.
    if (m_EventGameData->m_LastTime == DateTime::Min() || m_EventGameData->m_LastTime == DateTime()) {
        m_ScoreRateText->SetText(RateText(1.0));
        m_RateDecreaseTimeLimitSlider->SetValueWithoutNotify(0);
        return;
    }
    if (m_fRealtimeSinceStartup <= 0) m_fRealtimeSinceStartup = Time::RealNow();
    // Adds the local time since the anchor to the gap the server's clock showed at the anchor.
    // Opened 12 seconds after the last launch and left open for 3, this gives 15. Local changes to
    // the system's date do not come in through the second part, which compares two stored times.
    const double elapsed = (Time::RealNow() - m_fRealtimeSinceStartup) +
                           (m_LastShootServerTime - m_EventGameData->m_LastTime).TotalSeconds();
    const double period = m_fDecreasementRateLimitSec;
    m_RateDecreaseTimeLimitSlider->SetMaxValue(float(std::max(1.0, period)));
    if (elapsed >= 0) {
        // Worked out each time from the stored rate, not from the last result, so the decrease
        // does not pile up from frame to frame.
        currentRate =
            FireworksRules::DecayedRate(m_EventGameData->m_nScoreRate, elapsed, period, m_nDecreasementRateValue);
        // The bar shows the time left until the next decrease: 15 seconds into periods of 10
        // leaves 5.
        m_RateDecreaseTimeLimitSlider->SetValueWithoutNotify(
            float(period - std::max(0.0, period > 0 ? std::fmod(elapsed, period) : 0.0)));
    } else {
        // A negative time means the last launch lies ahead of the known server time; the rate
        // stays whole and the bar full.
        m_RateDecreaseTimeLimitSlider->SetValueWithoutNotify(float(period));
    }
    // currentRate is the part above the base in thousandths, so 500 shows x1.5, and a rate decayed
    // below zero still shows x1.0.
    m_ScoreRateText->SetText(RateText(std::max(currentRate * 0.001 + 1, 1.0)));
}

Routine CUIEventFireWorksMain::ScoreRateSetter() {
    if (!m_EventGameData) co_return;
    RefreshRate();
    // Runs once a frame until the rate is used up. A new launch starts it again through
    // SetScoreRate.
    while (currentRate >= 1) {
        co_await NextFrame();
        RefreshRate();
    }
    m_RateDecreaseTimeLimitSlider->SetValueWithoutNotify(0);
}

void CUIEventFireWorksMain::ShowQueData(int count, const CWebRES_EventFireworksStart& answer) {
    m_ShowQueTween.Stop();
    m_ShowQueTween = Run(CoShowQue(count, answer));
}

// The answer is copied into the routine, because the caller's reference need not last through the
// waits.
Routine CUIEventFireWorksMain::CoShowQue(int count, CWebRES_EventFireworksStart answer) {
    m_nUseItemCount = count;
    // Kept for the result text, which shows the gain of the whole show; once the answer is applied
    // the old rate is gone. A decayed rate may be negative and counts as 0.
    m_nShowStartRate = std::max(currentRate, 0);
    m_FireWorksStartResponse = answer;
    m_AllHideUIRootObject->SetActive(false);
    // The decay routine would otherwise overwrite the rate of each step on the next frame.
    m_CoRate.Stop();
    m_bPlay = true;
    m_bSkip = false;
    m_BackButtonObject->SetActive(false);
    m_SkipButtonObject->SetActive(true);
    // The record still holds the total from before the play, so the score counts up from there
    // step by step.
    int64_t running = m_EventGameData->CurrentPoint;
    // The delay is given in milliseconds: 1500 waits 1.5 seconds.
    const float delay = float(m_EventGameData->m_CurrentFireWorksTemplet->MaintainDelay) * 0.001f;
    // Goes through a copy, so a change to the record's queue during a wait cannot invalidate the
    // loop.
    for (const CEventFireWorksQueData& step : std::vector(m_EventGameData->m_FireWorksItemQueDataList)) {
        co_await WaitRealSeconds(delay);
        if (m_bSkip) break;
        if (const auto scene = CFireWorksScene::Instance())
            scene->ShowFireWorks(step.m_strEffectName, step.m_strSoundName);
        InitScoreUI(running, step.m_nScore);
        running = step.m_nScore;
        // A step's rate already includes the base of 1000, so no 1 is added here, unlike in
        // RefreshRate.
        m_ScoreRateText->SetText(RateText(step.m_nRate * 0.001));
        ShowProcessCount(step.m_strProcessCount);
    }
    // Gives the last firework its time before the result follows.
    if (!m_bSkip) co_await WaitRealSeconds(delay);
    CUIManager::Instance().CloseAllNotification();
    EndShowQue();
}

void CUIEventFireWorksMain::ShowProcessCount(const std::string& count) {
    // The count of the show's steps stands only while a show plays.
    m_ProcessCountText->SetText(count);
    m_ProcessCountText->GetNode()->SetActive(!count.empty());
}

// Reached from the end of the show and from a skip. The answer has been held back until now so
// that the score and missions do not run ahead of the fireworks; a skip therefore ends in the same
// state as a full show.
void CUIEventFireWorksMain::EndShowQue() {
    InitFromResponse(m_FireWorksStartResponse);
    m_AllHideUIRootObject->SetActive(true);
    m_BackButtonObject->SetActive(true);
    m_SkipButtonObject->SetActive(false);
    m_bPlay = false;
    ShowProcessCount("");
    m_UseItemScrollView->UpdateCells();
    Run(CoResult());
}

Routine CUIEventFireWorksMain::CoResult() {
    co_await WaitRealSeconds(float(m_EventGameData->m_CurrentFireWorksTemplet->MaintainDelay) * 0.001f);
    // Writes the final total outright, whatever step the show was left at.
    InitScoreUI(-1, m_EventGameData->CurrentPoint);
    const CWebRES_EventFireworksStart& answer = m_FireWorksStartResponse;
    const int magnification = answer.EventFireWorksInfo ? answer.EventFireWorksInfo->Magnification : 0;
    // The gain is the difference of two rates without their base: from 200 to 700 gives 0.5. The
    // closing rate adds the base back, so 700 reads x1.7.
    const std::string text = GetML(
        "SYS_FIREWORKS_RESULT_DESC", m_nUseItemCount, Format("{0:N1}", (magnification - m_nShowStartRate) * 0.001),
        int(answer.BonusFireWorksIndexList.size()), CExtension::ToCurrency(answer.GetScore),
        CExtension::ToCurrency(m_EventGameData->CurrentPoint), RateText(magnification * 0.001 + 1));
    if (const auto popup = CUIManager::Instance().GetUI<CUIRewardTextPopup>())
        popup->Open(GetML("SYS_FIREWORKS_RESULT"), text, Guard([this] { SetScoreRate(); }));
}
