/*
 * Fills the pages of the event hub and carries out their claims. An Open method reads the event
 * entry, the mission tasks or the game data, writes texts, slots and buttons, and hands its slots
 * guarded callbacks where they need them. A tap on a slot goes through its stored callback to the
 * page, which runs a coroutine that sends a request and waits for the answer. A successful claim
 * shows its rewards, calls Open again on the same data, refreshes the top bar and notifies the
 * change; a failed one ends with the page as it was. The lucky box instead blocks the window and
 * plays its animation before the rewards are shown.
 */
#include "ui/events/event_pages.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/events/event_game_tables.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_records.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/event_dungeons/event_dungeon_info.h"
#include "ui/events/event_mission_pages.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/world_boss_main.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// The slot has room for one item, so a reward that expands to several shows its first. A reward
// with no displayable item hides the slot, whose old data then stays in it unseen.
void EventPageDraw::ShowFirstReward(const Handle<CUIItemThumbnailSlot>& slot, int rewardID) {
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    slot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) slot->SetData(items.front());
}

void EventPageDraw::RefreshTopBar() {
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
}

// Three looks come from one status: completed lights the red dot and the claim button, done shows
// the complete mark and the slot's check, and any other status shows none of these. Each part is
// set both ways, so a slot can be redrawn after a claim without a reset.
void EventPageDraw::DrawMilestone(const CMissionTaskData& task, const Handle<CUIItemThumbnailSlot>& slot,
                                  const Handle<Node>& redDot, const Handle<Node>& rewardButton,
                                  const Handle<Node>& complete) {
    ShowFirstReward(slot, task.Templet->RewardID);
    const bool claimable = task.TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
    const bool done = task.TaskStatus == MISSION_TASK_STATUS::MST_DONE;
    redDot->SetActive(claimable);
    rewardButton->SetActive(claimable);
    complete->SetActive(done);
    slot->SetCheck(done);
}

void CEventMilestoneSlot::Bind(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick,
                               const std::string& goal) {
    // Task and callback are stored before the null test, so a slot bound to nothing also forgets
    // its former task and Claim finds nothing to pass on.
    m_Data = task;
    m_OnClickReward = std::move(onClick);
    GetNode()->SetActive(task != nullptr);
    if (!task) return;
    m_CountText->SetText(goal);
    EventPageDraw::DrawMilestone(*task, m_ItemThumbnailSlot, m_RedDotObject, m_RewardButtonObject, m_CompleteObject);
}

void CEventMilestoneSlot::Claim() {
    // The callback is copied before the call because a redraw through Bind may replace
    // m_OnClickReward; the copy keeps the running function alive until it returns.
    if (const auto click = m_OnClickReward; click && m_Data) click(m_Data);
}

void CEventMilestoneSlot::Release() { m_ItemThumbnailSlot->Release(); }

namespace {

using enum MISSION_TASK_STATUS;
using namespace EventPageDraw;

std::string EndDateText(DateTime end) { return end.ToString("yyyy.MM.dd"); }

/// The text's parent holds its label too; both go together.
void ShowWithParent(const Handle<Text>& text, bool shown) {
    const Handle<Node> parent = text->GetNode()->Parent();
    // A text without a parent is switched by its own node instead.
    CExtension::SetActive(parent ? parent : text->GetNode(), shown);
}

/// Whole hours of the device zone's base offset from UTC, summer time aside.
int DeviceOffsetHours() { return int(Time::UtcNow().BaseZoneOffset().TotalHours()); }

// The raw category number is cast to the mission enumeration unchecked, so callers must pass a
// number that the mission manager knows.
MissionTasks TasksOfCategory(int category) {
    return CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE(category));
}

/// The claim's lines in the shared reward popup, which a touch closes.
void ShowRewardLines(const RewardInfoList& lines) { CUIManager::Instance().OpenReward(lines); }

}  // namespace

// ---- Event dungeon ----

void CUIEventDungeonItem::Open(const TotalEventEntry& entry) {
    // An entry without a UI row, or a row without a dungeon, returns before Show, so the page is
    // not brought up with half its texts. m_EventID is already set by the time the dungeon is
    // looked up.
    const auto row = entry ? entry->EventUITemplet() : nullptr;
    if (!row) return;
    m_EventID = row->GroupID;
    const auto dungeon = EventDungeonTables::Instance().GetEventDungeonTemplet(m_EventID);
    if (!dungeon) return;
    if (m_TitleText) m_TitleText->SetText(dungeon->NameIDSymbol.GetText());
    // A dungeon that stays open has no end to count to: both time texts are emptied and hidden
    // together with their labels.
    const bool always = dungeon->AlwaysOpen();
    m_RemainTimeText->SetText(always ? std::string() : entry->GetRemainTimeText());
    ShowWithParent(m_RemainTimeText, !always);
    if (m_EndTimeText) {
        m_EndTimeText->SetText(always ? std::string() : EndDateText(entry->m_EndDateTime));
        ShowWithParent(m_EndTimeText, !always);
    }
    Show();
    // The info card is filled last, after the page is up. OnDisable releases what it holds, so
    // every Open has to fill it again.
    if (m_EventInfo) m_EventInfo->Open(m_EventID);
}

// The card gives back its picture and faces while another page is shown.
void CUIEventDungeonItem::OnDisable() {
    if (m_EventInfo) m_EventInfo->Release();
}

void CUIEventDungeonItem::OnClickMove() {
    CUIManager::Instance().CloseAllNotification();
    // The current event is set before the move, so it is already in place when the target window
    // starts to open.
    CPlayer::CurrentEventID = m_EventID;
    CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON);
}

// ---- Event shop ----

void CUIEventShopItem::Open(const TotalEventEntry& entry) {
    // The row is kept in a member because OnClickMove needs its shop sub-category later. A missing
    // row clears the member and leaves the page unshown.
    m_EventUITemplet = entry ? entry->EventUITemplet() : nullptr;
    if (!m_EventUITemplet) return;
    m_EventID = m_EventUITemplet->GroupID;
    m_RemainTimeText->SetText(entry->GetRemainTimeText());
    m_TitleText->SetText(m_EventUITemplet->EventName());
    m_DescText->SetText(m_EventUITemplet->EventDesc());
    Show();
}

void CUIEventShopItem::OnClickMove() {
    CUIManager::Instance().CloseAllNotification();
    CPlayer::CurrentEventID = m_EventID;
    // Without a row the move still takes place, with sub-category 0.
    CUIManager::MoveWindow(MENU_STATE::EVENT_SHOP_IDX,
                           m_EventUITemplet ? m_EventUITemplet->ShortCutShopSubCategoryID : 0, true);
}

// ---- Event game ----

void CUIEventGameItem::Open(const TotalEventEntry& entry) {
    // The notice goes off before the early returns, so a page that can't be filled doesn't keep
    // the mark of an earlier entry.
    m_MoveNotiObject->SetActive(false);
    if (!entry) return;
    // The entry's event value serves as the game type here, and picks both the game's data and the
    // points display below.
    m_EventGameData = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE(entry->m_nEventValue));
    const auto row = entry->EventUITemplet();
    if (!m_EventGameData || !row) return;
    m_TitleText->SetText(row->EventName());
    // Points are shown for the global game alone; for the other types the whole points object is
    // hidden, and its icon and count are left untouched.
    const bool board = entry->m_nEventValue == int(EVENT_GAME_TYPE::EGT_GLOBAL);
    m_PointObj->SetActive(board);
    if (board) {
        m_PointIconImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, "CM_TopMenu_WholeArea"));
        m_PointCountText->SetText(CExtension::ToCurrency(m_EventGameData->CurrentPoint));
    }
    m_RemainTimeText->SetText(entry->GetRemainTimeText());
    m_EndTimeText->SetText(EndDateText(entry->m_EndDateTime));
    ShowWithParent(m_RemainTimeText, true);
    ShowWithParent(m_EndTimeText, true);
    m_MoveNotiObject->SetActive(entry->GetIsNoti());
    Show();
}

void CUIEventGameItem::OnClickMove() {
    CUIManager::Instance().CloseAllNotification();
    // The local copy holds the game's data for the length of the call, even if OpenUI leads to
    // this page being filled anew. Without data the tap just closes the notifications.
    if (const auto game = m_EventGameData) game->OpenUI();
}

// ---- Limited attendance ----

void CUIEventLimitAttendanceSlotItem::SetData(Shared<CMissionTaskData> task,
                                              std::function<void(Shared<CMissionTaskData>)> onClick) {
    m_Data = task;
    m_OnClickReward = std::move(onClick);
    // A null task leaves the slot's look as it is; hiding surplus slots is the page's work in
    // Open.
    if (!task) return;
    GetNode()->SetActive(true);
    m_DayText->SetText(GetML("SYS_ATTEND_DAY_FORMAT", task->Templet->Value));
    ShowFirstReward(m_ItemThumbnailSlot, task->Templet->RewardID);
    const auto status = task->TaskStatus;
    // The comparison relies on the order of the status values: whatever stands before
    // MST_COMPLETED counts as not yet earned. Of the three buttons, at most one is shown.
    m_NormalButtonObject->SetActive(status < MST_COMPLETED);
    m_RewardButtonObject->SetActive(status == MST_COMPLETED);
    m_CompleteButtonObject->SetActive(status == MST_DONE);
    m_CompleteObject->SetActive(status == MST_DONE);
}

void CUIEventLimitAttendanceSlotItem::OnClickRewardButton() {
    // Copied first, since a redraw through SetData may replace the stored callback while it runs.
    if (const auto click = m_OnClickReward; click && m_Data) click(m_Data);
}

void CUIEventLimitAttendanceSlotItem::Release() { m_ItemThumbnailSlot->Release(); }

// Opening this page also claims: if a shown day is completed but not yet taken, its reward is
// requested without a tap. With days 1 and 2 done and days 3 and 4 completed, `last` ends as day 4
// and is passed to OnClickRewardButton. The page must therefore not be opened merely to refresh
// its look.
void CUIEventLimitAttendanCellItem::Open(const TotalEventEntry& entry) {
    m_Data = entry;
    Show();
    m_RemainTimeText->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", entry ? entry->GetRemainTimeText() : std::string()));
    const MissionTasks tasks = TasksOfCategory(8);
    // Slots beyond the number of tasks are hidden here, before the empty return, so an empty
    // category shows no slots at all.
    for (size_t i = 0; i < m_SlotItems.size(); ++i) m_SlotItems[i]->GetNode()->SetActive(i < tasks.size());
    if (tasks.empty()) return;
    Shared<CMissionTaskData> last;
    for (size_t i = 0; i < tasks.size() && i < m_SlotItems.size(); ++i) {
        m_SlotItems[i]->SetData(tasks[i], Guard([this](Shared<CMissionTaskData> task) { OnClickRewardButton(task); }));
        if (tasks[i]->TaskStatus == MST_COMPLETED) last = tasks[i];
    }
    // The claim starts after the loop, when all the slots have been drawn, and once for the last
    // completed day instead of once for each.
    if (last) OnClickRewardButton(last);
}

void CUIEventLimitAttendanCellItem::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

bool CUIEventLimitAttendanCellItem::isReceivedAllRewards() {
    // An empty category counts as fully received, because all_of is true for an empty range.
    return std::ranges::all_of(TasksOfCategory(8), [](const auto& task) { return task->TaskStatus == MST_DONE; });
}

void CUIEventLimitAttendanCellItem::OnClickRewardButton(Shared<CMissionTaskData> task) {
    // A tap during a running request is dropped, not queued. The automatic claim from Open passes
    // through the same test.
    if (!task || m_bRequesting) return;
    // The request may cover more than the tapped task: the rule works out the ids from the whole
    // category. An empty list sends nothing.
    auto ids = EventMissionRules::ClearCountClaim(TasksOfCategory(8), *task);
    if (!ids.empty()) Run(CoReward(std::move(ids)));
}

Routine CUIEventLimitAttendanCellItem::CoReward(std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_ATTENDANCE;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is tested, so a failed request doesn't lock the page, and before
    // Open, whose automatic claim would otherwise be dropped if a completed day remains.
    m_bRequesting = false;
    if (!answer) co_return;
    CEventLogManager::Event("Daily_event_1");
    ShowRewardLines(answer->ResultInfoList);
    Open(m_Data);
    RefreshTopBar();
    NotifyChange();
}

// ---- Time rewards ----

int TimeRewardRules::ShownHour(int serverHour, int offsetHours) {
    // Moves an hour of the day by the device's offset and wraps it past midnight: 18 with an
    // offset of 9 gives 27, shown as 3. Exactly 24 is kept, so 15 with the same offset is shown as
    // 24, not 0.
    const int hour = serverHour + offsetHours;
    return hour > 24 ? hour - 24 : hour;
}

// The row's hours are counted from midnight of the day of `now`: "12" and "14" give today 12:00 to
// today 14:00. The callers treat the start as inside the window and the end as outside.
std::pair<DateTime, DateTime> TimeRewardRules::TodaysWindow(const CEventTimeRewardTemplet& row, DateTime now) {
    const DateTime today = now.Date();
    return {today.AddHours(CExtension::ParseInt(row.StartTime)), today.AddHours(CExtension::ParseInt(row.EndTime))};
}

void CUIEventTimeRewardSlotItem::SetData(Row<CEventTimeRewardTemplet> row, bool alreadyTaken,
                                         std::function<void(int)> onClick) {
    m_Templet = row;
    m_bAlreadyGetReward = alreadyTaken;
    m_OnClickItem = std::move(onClick);
    if (!row) return;
    // The offset changes the shown text alone. Whether the reward can be taken is measured in
    // server time, with the row's own hours.
    const int offset = DeviceOffsetHours();
    m_TimeText->SetText(GetML("SYS_EVENT_HOTTIME_INFO",
                              TimeRewardRules::ShownHour(CExtension::ParseInt(row->StartTime), offset),
                              TimeRewardRules::ShownHour(CExtension::ParseInt(row->EndTime), offset)));
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The window is worked out when the slot is drawn and kept; a later tap compares the current
    // server time with these stored bounds.
    std::tie(m_StartDateTime, m_EndDateTime) = TimeRewardRules::TodaysWindow(*row, now);
    ShowFirstReward(m_RewardItemSlot, row->RewardID);
    m_RewardItemSlot->SetCheck(alreadyTaken);
    m_CompleteObject->SetActive(alreadyTaken);
    // The canvas group is fetched or added at the first fill and reused afterwards.
    if (!m_ThisCanvasGroup) m_ThisCanvasGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
    m_ThisCanvasGroup->SetAlpha(1);
    // The dot is set when the slot is drawn and doesn't follow the clock: a slot drawn at 11:59
    // for a 12:00 start stays dark until the next SetData, though a tap at 12:00 is already
    // accepted.
    m_RedDotObject->SetActive(m_StartDateTime <= now && now < m_EndDateTime && !alreadyTaken);
}

void CUIEventTimeRewardSlotItem::OnClickThisSlot() {
    if (!m_Templet) return;
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The taken reward is tested first, so a second tap inside the window says that it was earned
    // and sends no request. Outside the window the player gets a message too.
    if (m_bAlreadyGetReward) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EARNED_REWARD"), 2);
    } else if (m_StartDateTime <= now && now < m_EndDateTime) {
        if (const auto click = m_OnClickItem) click(m_Templet->ID);
    } else {
        CUIManager::Instance().SimpleMessage(GetML("SYS_EVENT_HOTTIME_TOOLTIP_001"), 2);
    }
}

void CUIEventTimeRewardSlotItem::Release() { m_RewardItemSlot->Release(); }

void CUIEventTimeRewardItem::Open(const TotalEventEntry& entry) {
    m_Data = entry;
    Show();
    auto rows = EventTables::Instance().GetTimeRewardEventTemplets();
    // Slots are filled by position, so the sort ties the first slot to the lowest ID whatever the
    // order of the table.
    std::ranges::stable_sort(rows, {}, [](const auto& row) { return row->ID; });
    const auto& events = CTotalEventManager::Instance();
    for (size_t i = 0; i < m_SlotItems.size(); ++i) {
        m_SlotItems[i]->GetNode()->SetActive(i < rows.size());
        // Surplus slots are hidden but still visited, so slots left from a longer list don't stay
        // visible.
        if (i >= rows.size()) continue;
        m_SlotItems[i]->SetData(rows[i], events.GetIsAlreadyGetRewardHotTimeReward(rows[i]->ID),
                                Guard([this](int id) { OnClickSlotItem(id); }));
    }
    m_RemainTimeText->SetText(GetML("SYS_EVENT_TIME_COUNT_INFO", entry ? entry->GetRemainTimeText() : std::string()));
}

void CUIEventTimeRewardItem::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

void CUIEventTimeRewardItem::OnClickSlotItem(int id) { Run(CoReward(id)); }

Routine CUIEventTimeRewardItem::CoReward(int id) {
    CWebREQ_HotTimeReward request;
    request.EventTimeRewardID = id;
    const auto answer = co_await CNetwork::Request(request);
    // On failure the slots keep their state, so the player can tap the same reward again.
    if (!answer) co_return;
    ShowRewardLines(answer->ResultInfoList);
    Open(m_Data);
    NotifyChange();
    RefreshTopBar();
}

// ---- Count rewards ----

void CUIEventUseAssetSlotItem::SetData(Shared<CMissionTaskData> task,
                                       std::function<void(Shared<CMissionTaskData>)> onClick) {
    // The goal text is built before Bind can test the task, so the null case has to be caught here
    // as well.
    Bind(task, std::move(onClick),
         task ? GetML(task->Templet->MissionDescriptionText, task->Templet->Value) : std::string());
}

// Picks the one number shown for a row of tiers: the value of the last tier still in progress,
// searched from the back. With goals 10, 20 and 30, the first done and the others running at 12,
// it gives 12. When none is in progress it gives the last tier's goal, 30, and an empty list gives
// 0.
int64_t CUIEventUseAsset::CurrentCount(const MissionTasks& tasks) {
    if (tasks.empty()) return 0;
    const auto running =
        std::find_if(tasks.rbegin(), tasks.rend(), [](const auto& task) { return task->TaskStatus == MST_PROGRESS; });
    if (running != tasks.rend()) return int32_t((*running)->CurrentValue);
    return tasks.back()->Templet->Value;
}

void CUIEventUseAsset::Open(const TotalEventEntry& entry) {
    m_Data = entry;
    Show();
    const MissionTasks tasks = TasksOfCategory(13);
    // Every slot is passed through SetData, with null beyond the tasks, which makes Bind hide it.
    for (size_t i = 0; i < m_SlotItems.size(); ++i)
        m_SlotItems[i]->SetData(i < tasks.size() ? tasks[i] : nullptr,
                                Guard([this](Shared<CMissionTaskData> task) { OnClickRewardButton(task); }));
    m_RemainTimeText->SetText(GetML("SYS_EVENT_TIME_COUNT_INFO", entry ? entry->GetRemainTimeText() : std::string()));
    m_CurrentCountText->SetText(GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", CurrentCount(tasks)));
}

void CUIEventUseAsset::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

void CUIEventUseAsset::OnClickRewardButton(Shared<CMissionTaskData> task) {
    // The claim names the task's group, not the single task, unlike the attendance and world boss
    // claims.
    if (task) Run(CoReward(task->Templet->TaskGroupID));
}

Routine CUIEventUseAsset::CoReward(int taskGroupID) {
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_PVP_DAILY);
    request.TaskGroupIDList = {taskGroupID};
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    ShowRewardLines(answer->ResultInfoList);
    RefreshTopBar();
    Open(m_Data);
    NotifyChange();
}

// ---- World boss missions ----

void CUIEventWorldBossMissionSlotItem::SetData(Shared<CMissionTaskData> task, int index) {
    m_CurrentData = task;
    m_nIndex = index;
    GetNode()->SetActive(task != nullptr);
    if (!task) return;
    const auto& row = *task->Templet;
    // The count is capped at the goal: 12 of 10 reads (10/10).
    m_TitleText->SetText(
        Format("{0} ({1}/{2})", task->MissionName(), std::min<int64_t>(row.Value, task->CurrentValue), row.Value));
    const bool claimable = task->TaskStatus == MST_COMPLETED;
    const bool done = task->TaskStatus == MST_DONE;
    m_RewardButtonObject->SetActive(claimable);
    m_RedDot->SetActive(claimable);
    m_CompleteObject->SetActive(done);
    // The move button gives way to the claim button or the complete mark once the task is no
    // longer in progress. A task without a shortcut menu still shows it, but it can't be pressed.
    const bool moves = !task->IsGetReward() && task->TaskStatus == MST_PROGRESS;
    m_MoveButtonObject->GetNode()->SetActive(moves);
    m_MoveButtonObject->SetInteractable(row.ShortcutMenu != MENU_STATE::NONE);
    ShowFirstReward(m_RewardItemSlot, row.RewardID);
    m_RewardItemSlot->SetCheck(done);
}

void CUIEventWorldBossMissionSlotItem::SetClickEvent(TaskAction onReward, TaskAction onMove) {
    m_OnClickReward = std::move(onReward);
    m_OnClickMove = std::move(onMove);
}

void CUIEventWorldBossMissionSlotItem::OnClickReward() {
    // The local copy outlives a SetClickEvent that replaces the member during the call, as happens
    // when the page is opened again.
    if (const auto click = m_OnClickReward; click && m_CurrentData) click(m_CurrentData);
}

void CUIEventWorldBossMissionSlotItem::OnClickMove() {
    if (const auto click = m_OnClickMove; click && m_CurrentData) click(m_CurrentData);
}

void CUIEventWorldBossMissionSlotItem::Release() { m_RewardItemSlot->Release(); }

void CUIEventWorldBossMissionItem::Open() {
    Show();
    m_MissionTaskDatas = CWorldBossMissionManager::Instance().GetMissionTaskDatas(-1);
    // All slots are hidden first; SetData shows again those that get a task, so a shorter list
    // leaves no old rows behind.
    for (const auto& slot : m_SlotItems) slot->GetNode()->SetActive(false);
    for (size_t i = 0; i < m_MissionTaskDatas.size() && i < m_SlotItems.size(); ++i) {
        m_SlotItems[i]->SetData(m_MissionTaskDatas[i], int(i));
        m_SlotItems[i]->SetClickEvent(Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); }),
                                      Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); }));
    }
    // Open runs again after a claim, so the former countdown has to be stopped or two would write
    // the same text.
    m_RemainTime.Stop();
    m_RemainTime = Run(SetRemainTime());
}

void CUIEventWorldBossMissionItem::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

void CUIEventWorldBossMissionItem::OnClickReward(Shared<CMissionTaskData> task) {
    // While a claim is under way, taps on any of the page's slots are ignored.
    if (task && !m_bRequesting) Run(CoReward(task->MissionTaskID()));
}

Routine CUIEventWorldBossMissionItem::CoReward(int taskID) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_WORLD_BOSS;
    request.TaskIDList = {taskID};
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    // The change is announced before the popup is awaited, so listeners don't have to wait for the
    // player to finish with it. The top bar and the page itself are refreshed after that.
    NotifyChange();
    // A claim that gave nothing still redraws the page.
    if (!answer->ResultInfoList.empty())
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_MISSION_WORLD_BOSS_COMPLETE"))
            ->RewardResult();
    RefreshTopBar();
    Open();
}

void CUIEventWorldBossMissionItem::OnClickMove(Shared<CMissionTaskData> task) {
    if (!task) return;
    const MENU_STATE menu = task->Templet->ShortcutMenu;
    auto& ui = CUIManager::Instance();
    // With the world boss window already open, closing the hub is enough to reach it, and no move
    // is made. For any other menu, or with that window closed, the normal move follows.
    if (menu == MENU_STATE::WORLD_BOSS && ui.IsOpen<CUIWorldBossMain>()) {
        if (const auto hub = ui.FindOpen<CUITotalEventPopup>()) hub->Close();
        return;
    }
    CUIManager::MoveWindow(menu);
}

Routine CUIEventWorldBossMissionItem::SetRemainTime() {
    const auto season = CPlayer::WorldBoss().m_CurrentWorldBossTemplet;
    // Without a season the end is the earliest date, so the loop breaks at its first check and the
    // hub closes after about a second.
    const DateTime check = season ? season->RewardDateTime : DateTime::Min();
    m_RemainTimeText->SetText(std::string());
    while (true) {
        // The wait comes before the check, so the text stays empty for the first second and the
        // hub is not closed from within the Open that started this routine.
        co_await WaitSeconds(1);
        const DateTime now = CPlayer::ServerTime_RealTime();
        if (check <= now) break;
        m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(check - now));
    }
    auto& ui = CUIManager::Instance();
    // Reached when the season's reward time has come: the whole hub closes, not just this page.
    if (const auto hub = ui.FindOpen<CUITotalEventPopup>()) hub->Close();
}

// ---- Lucky box ----

namespace {
constexpr std::string_view IdleState = "Idle";
constexpr std::string_view LuckyBoxState = "Luckybox";
}  // namespace

void CUIEventLuckyBoxItem::OnCreated() {
    CTotalEventPage::OnCreated();
    // The animation handler calls this at the moment the effect is due, so m_Grade must be set
    // before the opening state is played.
    if (m_AnimHanlder) m_AnimHanlder->m_ShowEffect = Guard([this] { ShowGrade(); });
}

void CUIEventLuckyBoxItem::ShowGrade() {
    // A grade without an effect of its own shows none.
    for (size_t i = 0; i < m_GradeEffectList.size(); ++i) m_GradeEffectList[i]->SetActive(int(i) == m_Grade - 1);
}

void CUIEventLuckyBoxItem::Open() {
    Show();
    // Both buttons start disabled and are enabled by UpdateUI alone, so a closed game or missing
    // data leaves them unusable.
    m_OneBoxOpenButton->SetInteractable(false);
    m_MultiBoxOpenButton->SetInteractable(false);
    m_EventGameData =
        CEventGameManager::Instance().GetEventGameData<CEventGameData_LuckyBox>(EVENT_GAME_TYPE::EGT_LUCKYBOX);
    const auto game = m_EventGameData;
    if (!game || !game->IsOpenGame()) return;
    // The restore's callback redraws the counts when it comes; the UpdateUI at the end of Open
    // draws those known until then.
    game->ReqLuckyBoxRestore(Guard([this] { UpdateUI(); }));
    for (const auto& object : m_ActiveObjectList) object->SetActive(true);

    Row<CEventLuckyBoxTemplet> best;
    // Picks the row of the highest grade, the first one on a tie, as the prize display of the
    // page.
    for (const auto& row : EventGameTables::Instance().GetEventLuckyBoxTempletList())
        if (!best || row->Grade > best->Grade) best = row;
    if (!best) {
        CDebug::LogError("EventLuckyBoxTemplet NULL");
        return;
    }
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(best->ShowRewardID);
    for (size_t i = 0; i < m_RewardList.size(); ++i) {
        m_RewardList[i]->GetNode()->SetActive(i < items.size());
        if (i < items.size()) m_RewardList[i]->SetData(items[i]);
    }
    m_RemainTimeText->SetText(CUtilUI::GetRemainTimeText(game->Period().second - CPlayer::ServerTime_RealTime()));
    m_OneBoxText->SetText(GetML("SYS_LUCKY_BOX_USE", LuckyBoxRules::BOX_ONE_COUNT));
    m_MultiBoxText->SetText(GetML("SYS_LUCKY_BOX_USE", LuckyBoxRules::BOX_MULTI_MAX_COUNT));
    if (m_Animator) m_Animator->Play(IdleState);
    UpdateUI();
}

void CUIEventLuckyBoxItem::UpdateUI() {
    const auto game = m_EventGameData;
    if (!game) return;
    const int boxes = game->CurrentPoint;
    m_SteminaCount->SetText(GetML("SYS_LUCKY_BOX_REWARD_DESC_01", CEventGameData_LuckyBox::SpentStamina(),
                                  CEventGameData_LuckyBox::MaxStamina()));
    m_BoxCount->SetText(GetML("SYS_LUCKY_BOX_REWARD_DESC_02", boxes));
    m_MultiBoxText->SetText(GetML("SYS_LUCKY_BOX_USE", LuckyBoxRules::MultiCount(boxes)));
    // A single opening needs one box, the multiple one its minimum. The label above shows how many
    // boxes the multiple opening would take with the present stock.
    m_OneBoxOpenButton->SetInteractable(boxes > 0);
    m_MultiBoxOpenButton->SetInteractable(boxes >= LuckyBoxRules::BOX_MULTI_MIN_COUNT);
    // Clearing the grade here hides the last opening's effect, so a redraw during an opening would
    // wipe a grade not yet shown.
    m_Grade = 0;
    ShowGrade();
}

void CUIEventLuckyBoxItem::OnClickOneBoxOpen() {
    if (!m_bOpening) Run(CoOpen(LuckyBoxRules::BOX_ONE_COUNT));
}

void CUIEventLuckyBoxItem::OnClickMultiBoxOpen() {
    const auto game = m_EventGameData;
    // Opens the whole stock when it is below the maximum. The lower limit is not tested here; it
    // rests on the button being disabled by UpdateUI.
    if (!m_bOpening && game) Run(CoOpen(std::min(game->CurrentPoint, LuckyBoxRules::BOX_MULTI_MAX_COUNT)));
}

Routine CUIEventLuckyBoxItem::CoOpen(int count) {
    m_bOpening = true;
    auto& ui = CUIManager::Instance();
    // The block and m_bOpening are held together from before the request until the animation ends,
    // and both ways out must release both.
    ui.RegisterBlockWindow(Handle<Object>(this));
    CWebREQ_EventLuckyBoxOpen request;
    request.OpenCount = count;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) {
        ui.ReleaseBlockWindow(Handle<Object>(this));
        m_bOpening = false;
        co_return;
    }
    m_Grade = answer->Grade;
    // The box shakes and opens; its animation shows the grade at the moment it opens.
    if (m_Animator) {
        m_Animator->Play(LuckyBoxState);
        // Play need not show in the current state at once. Without this first wait, the next one
        // could still see the idle state, take it for the end of the opening and finish
        // immediately.
        co_await Until([this] { return !m_Animator || m_Animator->CurrentState().IsName(LuckyBoxState); });
        co_await Until([this] {
            if (!m_Animator) return true;
            const AnimatorStateInfo state = m_Animator->CurrentState();
            // Ends when the state has played through once or the animator has left it. A vanished
            // animator ends both waits too, so the block is not held for good.
            return !state.IsName(LuckyBoxState) || state.NormalizedTime >= 1;
        });
    } else {
        ShowGrade();
    }
    ui.ReleaseBlockWindow(Handle<Object>(this));
    m_bOpening = false;
    // The popup is not awaited: the box returns to idle and the counts are redrawn beneath it,
    // while the top bar is refreshed when the popup completes.
    if (const auto popup = ui.OpenReward(answer->ResultInfoList)) popup->OnComplete([] { RefreshTopBar(); });
    if (m_Animator) m_Animator->Play(IdleState);
    UpdateUI();
    NotifyChange();
}
