/*
 * Draws the mission pages of the event window and claims their rewards from the server. A mission
 * page's opening method reads the current tasks from CMissionManager and hands them to its slots
 * or rows along with callbacks. A tap comes back through such a callback and starts a routine that
 * sends the claim and waits. If an answer comes, the routine redraws from the manager and notifies
 * the page's listeners, so the shown state comes from the manager and is not patched by hand. What
 * a page stores on opening (entry, category, group ID) is what its later claims use, so it must be
 * opened before it is tapped. The rule functions at the top keep the daily and raid choices apart
 * from the drawing.
 */
#include "ui/events/event_mission_pages.h"
#include "ui/events/event_raid_mission.h"

#include "account/url_opener.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/events/event_records.h"
#include "data/events/event_tables.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "features/events/total_event_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_lines.h"
#include "ui/events/event_pages.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum MISSION_TASK_STATUS;

using namespace EventPageDraw;

}  // namespace

// ---- Rules ----

float EventMissionRules::DailyGauge(int progress, int lastGoal) {
    // DailyProgress gives -1 when no task is in progress, and the bar is then drawn full.
    if (progress == -1) return 1.0f;
    // The bar has two scales that meet at 0.13 for a count of 3, so it does not jump there. With a
    // last goal of 10, a count of 2 gives about 0.087, a count of 3 gives 0.13, and a count of 5
    // gives 2/7 * 0.87 + 0.13, about 0.38.
    if (progress >= 3) {
        // Keeps the division below from having a zero or negative divisor: with a last goal of 3
        // or less, a count of 3 has already filled the bar.
        if (lastGoal <= 3) return 1.0f;
        return std::min(1.0f, float(progress - 3) / float(lastGoal - 3) * 0.87f + 0.13f);
    }
    // Other negative counts are raised to 0, so the bar starts empty.
    return float(std::max(progress, 0)) * 0.13f / 3.0f;
}

// One tap claims the tapped rank and the finished, unclaimed ranks below it. If rank 1 is already
// done and ranks 2, 3 and 4 are completed, tapping rank 3 returns the IDs of 2 and 3, and rank 4
// stays for a later tap. The result is empty when nothing up to that rank is claimable.
std::vector<int> EventMissionRules::ClearCountClaim(const MissionTasks& group, const CMissionTaskData& tapped) {
    std::vector<int> ids;
    for (const auto& task : group)
        if (task && task->TaskStatus == MST_COMPLETED && task->Templet->TaskGroupRank <= tapped.Templet->TaskGroupRank)
            ids.push_back(task->MissionTaskID());
    return ids;
}

// The loop does not stop at the first match, so with several tasks in progress the count of the
// last one in the list is used.
int EventMissionRules::DailyProgress(const MissionTasks& tasks) {
    int progress = -1;
    for (const auto& task : tasks)
        if (task && task->TaskStatus == MST_PROGRESS) progress = int32_t(task->CurrentValue);
    return progress;
}

MISSION_CATEGORY_TYPE RaidMissionRules::CompleteCategory(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    // A category that is not one of the two raid 2 values falls to raid 1. A category that already
    // is a complete one maps to itself, so callers may pass either kind.
    return category == MCT_EVENT_RAID_2 || category == MCT_EVENT_RAID_2_COMPLETE ? MCT_EVENT_RAID_2_COMPLETE
                                                                                 : MCT_EVENT_RAID_1_COMPLETE;
}

CONTENT_TASK_TYPE RaidMissionRules::CompleteTaskType(MISSION_CATEGORY_TYPE category) {
    // Goes through CompleteCategory so that the category and the task type cannot disagree about
    // which raid is meant.
    return CompleteCategory(category) == MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_2_COMPLETE
               ? CONTENT_TASK_TYPE::CTT_RAID2_EVENT_COMPLETE
               : CONTENT_TASK_TYPE::CTT_RAID1_EVENT_COMPLETE;
}

// The step is compared with the template's GroupID, and the sub type with the slot's own type. The
// first task that matches all three wins; null means there is none, and the hub slot's UpdateUI
// accepts that.
Shared<CMissionTaskData> RaidMissionRules::StepCompleteTask(const MissionTasks& tasks, int subType,
                                                            CONTENT_TASK_TYPE completeType, int step) {
    for (const auto& task : tasks)
        if (task && int(task->Templet->MissionCategorySubType) == subType && task->MissionTaskType() == completeType &&
            task->Templet->GroupID == step)
            return task;
    return nullptr;
}

// Only the first item of the reward's first static group counts as the character. Both emptiness
// checks come before a front() call, which must not be made on an empty list; in either case, or
// with no such reward, a default value is returned.
RaidMissionRules::RewardCharacter RaidMissionRules::RewardCharacterOf(int rewardID) {
    const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward || reward->StaticGroupIDList.empty()) return {};
    const auto& items = CRewardGroupData::Instance().GetAllRewardItems(reward->StaticGroupIDList.front());
    if (items.empty()) return {};
    return {items.front()->TypeID, items.front()->MaxCount};
}

// ---- Daily slots ----

void CUIEventDailyMissionSlotItem::SetData(Shared<CMissionTaskData> task,
                                           std::function<void(Shared<CMissionTaskData>)> onClick) {
    // Without a task there is no template to read the goal from, so the label is empty.
    Bind(task, std::move(onClick), task ? GetML("SYS_CHECK_COUNT", task->Templet->Value) : std::string());
}

void CUIEventDailyMissionClearCountSlotItem::SetData(Shared<CMissionTaskData> task, int index,
                                                     std::function<void(Shared<CMissionTaskData>, int)> onClick) {
    // Stored before the null check, so a slot that is hidden for lack of a task also forgets its
    // old one and a click on it does nothing.
    m_Data = task;
    m_nIndex = index;
    m_OnClickReward = std::move(onClick);
    GetNode()->SetActive(task != nullptr);
    if (!task) return;
    m_CountText->SetText(GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", task->Templet->Value));
    ShowFirstReward(m_ItemThumbnailSlot, task->Templet->RewardID);
    // MST_COMPLETED means the goal is reached and the reward is still waiting, while MST_DONE
    // means it has been taken. The two exclude each other, so the red dot and the check mark never
    // show together.
    const bool claimable = task->TaskStatus == MST_COMPLETED;
    const bool done = task->TaskStatus == MST_DONE;
    m_RedDotObject->SetActive(claimable);
    m_RewardButtonObject->SetActive(claimable);
    m_ItemThumbnailSlot->SetDim(done);
    m_ItemThumbnailSlot->SetCheck(done);
}

void CUIEventDailyMissionClearCountSlotItem::OnClickRewardButton() {
    // Calls a local copy, since the callback leads to a claim that redraws the page, and SetData
    // then replaces m_OnClickReward. The copy outlives that replacement.
    if (const auto click = m_OnClickReward; click && m_Data) click(m_Data, m_nIndex);
}

void CUIEventDailyMissionClearCountSlotItem::Release() { m_ItemThumbnailSlot->Release(); }

void CUIEventDailyMissionAllMissionSlotItem::SetData(Shared<CMissionData> data,
                                                     std::function<void(Shared<CMissionData>)> onClick) {
    m_Data = data;
    m_OnClickReward = std::move(onClick);
    const auto track = data ? data->Templet() : nullptr;
    GetNode()->SetActive(track != nullptr);
    if (!track) return;
    // This slot stands for reward 0 of the whole daily mission: the picture, the claimable check,
    // the taken flag and the index sent by CoAllReward all have to name the same position.
    ShowFirstReward(m_ItemThumbnailSlot, track->RewardID[0]);
    // On mission data IsGetReward(0) is used as "ready to claim", whereas IsGetReward() on a
    // single task is used in this code as "already claimed". Do not swap one for the other.
    const bool claimable = data->IsGetReward(0);
    // An empty status list counts as not taken, which also keeps front() from being called on it.
    const bool done = !data->RewardStatus.empty() && data->RewardStatus.front();
    m_RedDotObject->SetActive(claimable);
    m_RewardButtonObject->SetActive(claimable);
    m_CompleteObject->SetActive(done);
    m_ItemThumbnailSlot->SetCheck(done);
}

void CUIEventDailyMissionAllMissionSlotItem::OnClickRewardButton() {
    if (const auto click = m_OnClickReward; click && m_Data) click(m_Data);
}

void CUIEventDailyMissionAllMissionSlotItem::Release() { m_ItemThumbnailSlot->Release(); }

// ---- Daily page ----

void CUIEventDailyMissionItem::Open(const TotalEventEntry& entry, Handle<CUITotalEventDetailInfoPopup> popup) {
    // AfterClaim calls this again with the stored values to redraw, so it must work on a page that
    // is already shown.
    m_DetailInfoPopup = popup;
    m_Data = entry;
    Show();

    auto& missions = CMissionManager::Instance();
    const auto daily = missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
    const MissionTasks tasks = daily ? daily->MissionTaskList : MissionTasks{};
    // The bar's end is the goal of the last task, so the list is relied on to have its highest
    // goal at the end.
    const int lastGoal = tasks.empty() ? 0 : tasks.back()->Templet->Value;
    m_DailyCountGauge->SetValue(EventMissionRules::DailyGauge(EventMissionRules::DailyProgress(tasks), lastGoal));

    // Each slot is set on every opening, with null past the end of the list, so that none keeps a
    // task from an earlier draw.
    for (size_t i = 0; i < m_MissionSlotItems.size(); ++i)
        m_MissionSlotItems[i]->SetData(i < tasks.size() ? tasks[i] : nullptr,
                                       Guard([this](Shared<CMissionTaskData> task) { OnClickRewardButton(task); }));
    // Tasks beyond the number of slots are not drawn, and the warning is the only sign of it.
    if (tasks.size() > m_MissionSlotItems.size())
        CDebug::LogWarning(Format("The daily page shows {0} of {1} missions", m_MissionSlotItems.size(), tasks.size()));
    m_AllMissionSlotItem->SetData(daily, Guard([this](Shared<CMissionData> data) { OnClickRewardButton(data); }));

    const auto row = entry ? EventTables::Instance().GetEventUITemplet(entry->m_nID) : nullptr;
    if (row) {
        // Turns the event's GroupID into the TaskGroupID under which its clear-count rewards are
        // stored. The first matching template is enough, as only its group is wanted. The ID is
        // kept in a member because a later tap on a clear-count slot looks the group up again;
        // with no row or no match it stays as it was.
        for (const auto& task :
             MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE))
            if (task->GroupID == row->GroupID) {
                m_nEventCompleteGroupID = task->TaskGroupID;
                break;
            }
    }
    const MissionTasks group =
        missions.GetMissionTaskDatas(MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE, m_nEventCompleteGroupID);
    for (size_t i = 0; i < m_CelarCountMissionSlotItem.size(); ++i)
        m_CelarCountMissionSlotItem[i]->SetData(
            i < group.size() ? group[i] : nullptr, int(i),
            Guard([this](Shared<CMissionTaskData> task, int index) { OnClickRewardButton(task, index); }));

    // The running count is read from the group's last task; an empty group shows 0.
    m_DailyMissionClearCountText->SetText(
        GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", group.empty() ? int64_t(0) : group.back()->CurrentValue));
    m_RemainTimeText->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", entry ? entry->GetRemainTimeText() : std::string()));
    m_DetailInfoButtonText->SetText(Format("[{0}]", GetML("SYS_EVENT_INFO_POPUP_BTN")));
}

void CUIEventDailyMissionItem::Release() {
    for (const auto& slot : m_MissionSlotItems) slot->Release();
    for (const auto& slot : m_CelarCountMissionSlotItem) slot->Release();
    m_AllMissionSlotItem->Release();
}

void CUIEventDailyMissionItem::OnClickDetailInfo() {
    if (m_DetailInfoPopup) m_DetailInfoPopup->Open(GetML("SYS_EVENT_DAILY_TOOLTIP_001"));
}

void CUIEventDailyMissionItem::OnClickRewardButton(Shared<CMissionTaskData> task) {
    // The overloads are told apart by their arguments: a task alone is a daily mission, a task
    // with an index is a clear-count reward, and mission data is the reward for the whole day.
    // They share m_bRequesting, so while one claim waits for its answer the others are ignored.
    if (task && !m_bRequesting) Run(CoComplete(task->Templet->TaskGroupID));
}

void CUIEventDailyMissionItem::OnClickRewardButton(Shared<CMissionTaskData> task, int) {
    if (!task || m_bRequesting) return;
    // The group is fetched again at the tap instead of being kept from the drawing, so the claim
    // goes by the present statuses. The slot index is not needed, as the rank decides what is
    // taken.
    const MissionTasks group = CMissionManager::Instance().GetMissionTaskDatas(
        MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE, m_nEventCompleteGroupID);
    auto ids = EventMissionRules::ClearCountClaim(group, *task);
    if (!ids.empty()) Run(CoClearCountReward(std::move(ids)));
}

void CUIEventDailyMissionItem::OnClickRewardButton(Shared<CMissionData> data) {
    if (data && !m_bRequesting) Run(CoAllReward());
}

Routine CUIEventDailyMissionItem::CoComplete(int taskGroupID) {
    m_bRequesting = true;
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
    request.TaskGroupIDList = {taskGroupID};
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is checked, so a failed request does not leave the buttons dead.
    // The page is then not redrawn.
    m_bRequesting = false;
    if (!answer) co_return;
    CEventLogManager::Event("Daily_mission_event");
    AfterClaim(answer->ResultInfoList);
}

Routine CUIEventDailyMissionItem::CoAllReward() {
    m_bRequesting = true;
    CWebREQ_MissionReward request;
    request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
    // The whole-day reward is asked for by its position in the mission's reward list, not by a
    // task or group ID.
    request.RewardNumList = {0};
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    AfterClaim(answer->ResultInfoList);
}

// The IDs are taken by value because the routine goes on after its caller has returned; a
// reference to the caller's list would dangle across the wait.
Routine CUIEventDailyMissionItem::CoClearCountReward(std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_EVENT_COMPLETE;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    AfterClaim(answer->ResultInfoList);
}

// The page is reopened with its own stored entry and popup, which reads the new statuses and so
// turns off the buttons just used. Listeners are told last, when this page is already up to date.
void CUIEventDailyMissionItem::AfterClaim(const RewardInfoList& lines) {
    CUIManager::Instance().OpenReward(lines);
    Open(m_Data, m_DetailInfoPopup);
    RefreshTopBar();
    NotifyChange();
}

// ---- Story-clear rows ----

namespace {

/// A story-clear row's reward slots and buttons, for the task's state.
void DrawAreaClearTask(const CMissionTaskData& task, const std::vector<Handle<CUIItemThumbnailSlot>>& slots,
                       const Handle<CUIButton>& reward, const Handle<CUIButton>& shortcut,
                       const Handle<Node>& completeButton, const Handle<Node>& completeMark) {
    const bool rewarded = task.IsGetReward();
    // A reward ID of 0 or less means no reward, and the empty list then hides all the slots.
    const auto items = task.Templet->RewardID > 0 ? CUtilUI::GetDisplayItemListFromRewardID(task.Templet->RewardID)
                                                  : std::vector<Shared<CUIDisplayItem>>{};
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        // With two items and four slots, the first two are filled and the last two hidden. Items
        // beyond the number of slots are not shown. Rows are drawn repeatedly, so slots must be
        // switched on again as well as off.
        slot->GetNode()->SetActive(i < items.size());
        if (i >= items.size()) continue;
        slot->SetData(items[i]);
        slot->SetCheck(rewarded);
    }

    // At most one of the three states holds: taken, claimable or still running. A task marked
    // MST_DONE whose IsGetReward() is false shows none of the buttons.
    const bool claimable = !rewarded && task.TaskStatus == MST_COMPLETED;
    const bool running = !rewarded && task.TaskStatus != MST_COMPLETED && task.TaskStatus != MST_DONE;
    completeButton->SetActive(rewarded);
    completeMark->SetActive(rewarded);
    reward->GetNode()->SetActive(claimable);
    reward->SetInteractable(true);
    shortcut->GetNode()->SetActive(running);
    // A running task with nowhere to go keeps its shortcut button in view, but it cannot be
    // pressed.
    shortcut->SetInteractable(task.Templet->ShortcutMenu != MENU_STATE::NONE);
}

}  // namespace

void CUIAreaClearEventInfo::SetInfo(MISSION_CATEGORY_TYPE type, int taskID, std::function<void()> onChange) {
    GetNode()->SetActive(true);
    m_OnChangeData = std::move(onChange);
    category = type;
    // The task is looked up by ID on each call, so calling this again with the same ID is how the
    // row is brought up to date after a claim. An unknown ID hides the row.
    m_CurrentData = CMissionManager::Instance().GetMissionTaskData(category, taskID);
    const auto task = m_CurrentData;
    GetNode()->SetActive(task != nullptr);
    if (!task) return;
    m_NameText->SetText(task->MissionName());
    DrawAreaClearTask(*task, m_ItemThumbnailSlots, m_RewardButton, m_ShortcutButton, m_CompleteButton, m_CompleteObj);
}

void CUIAreaClearEventInfo::Release() {
    for (const auto& slot : m_ItemThumbnailSlots) slot->Release();
}

void CUIAreaClearEventInfo::OnClickReward() {
    if (m_CurrentData) Run(CoReward());
}

Routine CUIAreaClearEventInfo::CoReward() {
    // Holds on to the claimed task, since m_CurrentData may be replaced during the wait and is set
    // again by SetInfo below.
    const auto task = m_CurrentData;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    CEventLogManager::Event("Story_clear_event");
    // The row is redrawn and the listeners told even if the answer lists no rewards; only the
    // reward window is left out in that case.
    SetInfo(category, task->MissionTaskID(), m_OnChangeData);
    if (const auto change = m_OnChangeData) change();
    if (answer->ResultInfoList.empty()) co_return;
    CUIManager::Instance()
        .OpenReward(answer->ResultInfoList, true)
        ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
        ->OnComplete([] { CUITopMenu::UpdateProperties(); });
}

void CUIAreaClearEventInfo::OnClickMove() {
    const auto task = m_CurrentData;
    if (!task) return;
    // Unlike the scrolling cell below, this row moves at once without first checking whether the
    // destination is open.
    CUIManager::MoveWindow(task->Templet->ShortcutMenu, task->Templet->ConditionValue(), false);
}

void CUIAreaClearEventInfoCell::SetInfo(Shared<MissionIDwithFX> info, std::function<void()> onChange) {
    m_OnChangeData = std::move(onChange);
    // Without an entry the cell keeps its previous task and look; only the callback has changed.
    if (!info) return;
    category = info->m_eMissionCategoryType;
    m_CurrentData = CMissionManager::Instance().GetMissionTaskData(category, info->ID);
    const auto task = m_CurrentData;
    GetNode()->SetActive(task != nullptr);
    if (!task) return;

    // The special reward value picks the background and is held within the list: with three
    // sprites, 5 picks the last and -1 the first. The list must not be empty, or the upper bound
    // would be -1, below the lower one.
    if (!m_BGSprite.empty())
        m_BG->SetSprite(m_BGSprite.at(std::clamp(task->Templet->SpecialReward, 0, int(m_BGSprite.size()) - 1)));
    m_NameText->SetText(task->MissionName());

    DrawAreaClearTask(*task, m_ItemThumbnailSlots, m_RewardButton, m_ShortcutButton, m_CompleteButton, m_CompleteObj);

    if (!m_FxOnceObj) return;
    // The effect plays once per entry, not once per cell. The flag is cleared in the shared entry,
    // so scrolling the row out of view and back does not replay it. A task that is not yet
    // claimable leaves the flag set for a later draw.
    const bool effect = info->IsShow && task->TaskStatus == MST_COMPLETED;
    m_FxOnceObj->SetActive(effect);
    if (effect) info->IsShow = false;
}

void CUIAreaClearEventInfoCell::Release() {
    for (const auto& slot : m_ItemThumbnailSlots) slot->Release();
}

void CUIAreaClearEventInfoCell::OnClickReward() {
    if (m_CurrentData) Run(CoReward());
}

Routine CUIAreaClearEventInfoCell::CoReward() {
    const auto task = m_CurrentData;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    CEventLogManager::Event("Story_clear_event");
    // A fresh entry with the effect switched off is used for the redraw, so claiming cannot set
    // the effect off again.
    const auto redraw = MakeShared<MissionIDwithFX>(MissionIDwithFX{category, task->MissionTaskID(), false});
    SetInfo(redraw, m_OnChangeData);
    if (const auto change = m_OnChangeData) change();
    // Waits for the reward display to finish, so that the survey popup below does not come up over
    // it.
    if (!answer->ResultInfoList.empty())
        co_await CUtilUI::GetReward({}, GetML("SYS_MISSION_ACHIEVE_REWARD"), answer->ResultInfoList);
    // The last story-clear mission claimed ends the test's missions: the player is asked to the survey.
    if (CUIEventAreaClearItemScroll::IsReceivedAllRewards(category))
        CUIManager::Instance().GetUI<CUICBTMissionEndPopup>()->OpenUI();
}

void CUIAreaClearEventInfoCell::OnClickMove() {
    const auto task = m_CurrentData;
    if (!task) return;
    const MENU_STATE menu = task->Templet->ShortcutMenu;
    const int value = task->Templet->ConditionValue();
    // Checked before anything is closed: if the destination is barred, the event popup stays open
    // and the player keeps their place.
    if (!CanMoveShortcut(menu, value)) return;
    auto& ui = CUIManager::Instance();
    if (ui.IsOpen<CUITotalEventPopup>()) ui.GetUI<CUITotalEventPopup>()->CloseImmediately();
    CUIManager::MoveWindow(menu, value, false);
}

bool CUIAreaClearEventInfoCell::CanMoveShortcut(MENU_STATE menu, int value) {
    switch (menu) {
        case MENU_STATE::ORIGIN_STORY:
            // The content lock is tested before the dungeon, so a player without the feature gets
            // the message about the lock.
            if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)) {
                CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ORIGIN_STORY);
                return false;
            }
            return CDungeonDataManager::CanMoveStoryDungeon(value, true);
        case MENU_STATE::MAIN_STORY: return CDungeonDataManager::CanMoveStoryDungeon(value, true);
        case MENU_STATE::ADVENTURE:
            // A value of 1 or more is a dungeon to check. Otherwise the dungeon last viewed is
            // checked, if there is one and its use is switched on; with value 0 and viewed dungeon
            // 1203 in use, 1203 is tested. With neither, the move is allowed.
            if (value >= 1) return CDungeonDataManager::CanMoveStoryDungeon(value, true);
            if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID)
                return CDungeonDataManager::CanMoveStoryDungeon(CPlayer::CurrentViewDungeonID, true);
            return true;
        default: return true;
    }
}

void CUICBTMissionEndPopup::OnClickSurvay() { CUrlOpener::OpenURL(GetML("SYS_SURVEY_ADDRESS")); }

void CUICBTMissionEndPopup::OnOpen() {
    PopupWindow::OnOpen();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUICBTMissionEndPopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUIEventAreaClearItemScrollCell::UpdateContent(const Shared<MissionIDwithFX>& entry) {
    info->SetInfo(entry, onDataChange);
}

// Gives each cell a callback that reads onChangeData only when it fires, so the page may set or
// replace its handler after the cells have been made. A claim thus travels from the row through
// the cell and this view to the page's NotifyChange.
void CUIEventAreaClearItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<MissionIDwithFX>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (auto* row = dynamic_cast<CUIEventAreaClearItemScrollCell*>(cell.Get()))
        row->onDataChange = Guard([this] {
            if (const auto change = onChangeData) change();
        });
}

// ---- Story-clear page ----

void CUIEventAreaClearItemScroll::Open(MISSION_CATEGORY_TYPE type) {
    Show();
    category = type;
    // The title and description keys are built from the enumerator's name, so renaming a category
    // also changes the texts it looks up.
    const std::string name(EnumName(type));
    m_TitleText->SetText(GetML("TITLE_" + name));
    m_DescText->SetText(GetML("DESC_" + name));

    m_ScrollView->onChangeData = Guard([this] { NotifyChange(); });
    std::vector<Shared<MissionIDwithFX>> entries;
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(type);
    // New entries are made on each opening with their effect flag set, so claimable rows play
    // their effect once more each time the page is opened.
    for (const auto& task : tasks)
        entries.push_back(MakeShared<MissionIDwithFX>(MissionIDwithFX{type, task->MissionTaskID(), true}));
    m_ScrollView->SetData(entries, false, true);
    m_ScrollView->ResetPosition();
    // Goes to the first claimable row; with none, the list stays at its start. The task index
    // serves as the cell index because the entries were added one per task in the same order. This
    // has to follow ResetPosition, which would undo the jump.
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i]->TaskStatus != MST_COMPLETED) continue;
        m_ScrollView->GotoCell(int(i), JumpOffset::Last, false, 1);
        break;
    }
}

bool CUIEventAreaClearItemScroll::IsReceivedAllRewards(MISSION_CATEGORY_TYPE type) {
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(type);
    // A category without tasks counts as fully received, as all_of is true for an empty range.
    return std::ranges::all_of(tasks, [](const auto& task) { return task->IsGetReward(); });
}

void CUIEventAreaClearItem::Open() {
    Show();
    // Rows are kept and reused between openings. They are all hidden first, and SetInfo shows the
    // ones it fills: with five rows from before and three tasks now, the last two stay hidden. A
    // row is cloned only when the list is too short.
    for (const auto& row : m_InfoItemList) row->GetNode()->SetActive(false);
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(category);
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (m_InfoItemList.size() < i + 1)
            m_InfoItemList.push_back(Clone(m_AreaClearEventInfoPrefab->GetNode(), m_ListParentTransform)
                                         ->GetComponent<CUIAreaClearEventInfo>());
        m_InfoItemList[i]->SetInfo(category, tasks[i]->MissionTaskID(), Guard([this] { NotifyChange(); }));
    }
}

void CUIEventAreaClearItem::Release() {
    for (const auto& row : m_InfoItemList) row->Release();
}

bool CUIEventAreaClearItem::isReceivedAllRewards() const {
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(category);
    // Only tasks that have a row are looked at: with five tasks and three rows the first three
    // decide. With no rows the result is true.
    const size_t rows = std::min(tasks.size(), m_InfoItemList.size());
    return std::all_of(tasks.begin(), tasks.begin() + std::ptrdiff_t(rows),
                       [](const auto& task) { return task->IsGetReward(); });
}

// ---- Festival page ----

void CUIEventCommonItem::Open(const TotalEventEntry& entry) {
    m_EventData = entry;
    const auto row = entry ? EventTables::Instance().GetEventUITemplet(entry->m_nID) : nullptr;
    // An event without a table row leaves the page as it was: nothing is filled in and it is not
    // shown.
    if (!row) return;
    m_TitleText->SetText(row->EventName());
    m_RemainTimeText->SetText(entry->GetRemainTimeText());
    m_EndTimeText->SetText(entry->m_EndDateTime.ToString("yyyy.MM.dd"));
    // The labels sit inside parent nodes that may be switched off, and a label cannot be seen
    // until its parent is on.
    for (const auto& text : {m_RemainTimeText, m_EndTimeText})
        if (const Handle<Node> parent = text->GetNode()->Parent()) parent->SetActive(true);
    Show();
}

void CUIEventCommonItem::OnClickMove() {
    CUIManager::Instance().CloseAllNotification();
    // Notifications are closed for any event, but only a festival leads on to another window.
    if (m_EventData && m_EventData->m_nEventType == EVENT_TYPE::ET_FESTIVAL)
        CUIManager::MoveWindow(MENU_STATE::ANNIVERSARY_FESTIVAL);
}

// ---- Real-time battle missions ----

void CUIEventRealTimePVPSlotItem::SetData(Shared<CMissionTaskData> task,
                                          std::function<void(Shared<CMissionTaskData>)> onClick) {
    Bind(task, std::move(onClick),
         task ? GetML(task->Templet->MissionDescriptionText, task->Templet->Value) : std::string());
}

void CUIEventRealTimePVP::Open(MISSION_CATEGORY_TYPE category, const TotalEventEntry& entry) {
    // The category is kept because the claim has to name the same one, and the redraw after it
    // opens the page with it again.
    m_eMissionCategoryType = category;
    m_Data = entry;
    Show();
    const MissionTasks tasks = CMissionManager::Instance().TasksOf(category);
    for (size_t i = 0; i < m_SlotItems.size(); ++i)
        m_SlotItems[i]->SetData(i < tasks.size() ? tasks[i] : nullptr,
                                Guard([this](Shared<CMissionTaskData> task) { OnClickRewardButton(task); }));
    m_RemainTimeText->SetText(GetML("SYS_EVENT_TIME_COUNT_INFO", entry ? entry->GetRemainTimeText() : std::string()));
    m_CurrentCountText->SetText(GetML("SYS_EVENT_COMPLETE_REWARD_COUNT", CUIEventUseAsset::CurrentCount(tasks)));
}

void CUIEventRealTimePVP::Release() {
    for (const auto& slot : m_SlotItems) slot->Release();
}

void CUIEventRealTimePVP::OnClickRewardButton(Shared<CMissionTaskData> task) {
    if (task && !m_bRequesting) Run(CoReward(task->Templet->TaskGroupID));
}

Routine CUIEventRealTimePVP::CoReward(int taskGroupID) {
    m_bRequesting = true;
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(m_eMissionCategoryType);
    // Claims by the task's group ID, as the daily missions do, and not by the task ID used for the
    // story-clear and weekly claims.
    request.TaskGroupIDList = {taskGroupID};
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager::Instance().OpenReward(answer->ResultInfoList);
    RefreshTopBar();
    Open(m_eMissionCategoryType, m_Data);
    NotifyChange();
}

// ---- Singularity weekly missions ----

void CUIMonadGateWeeklyItem::OnCreated() {
    CTotalEventPage::OnCreated();
    m_Scroll->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_Scroll->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    // The number passed by the slot is ignored, since the page offers just one all-complete
    // reward, the first in its category.
    m_AllCompleteMission->OnClickRewardAction = Guard([this](int) { OnClickAllCompleteMission(); });
}

void CUIMonadGateWeeklyItem::Open() {
    Show();
    auto& missions = CMissionManager::Instance();
    const MissionTasks tasks = missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY);
    m_Scroll->SetData(tasks, false, true);
    const MissionTasks complete = missions.TasksOf(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE);
    m_AllCompleteMission->GetNode()->SetActive(!complete.empty());
    if (!complete.empty()) m_AllCompleteMission->UpdateContent(complete.front());
    // The claim-all button looks at the weekly tasks alone; a waiting all-complete reward does not
    // enable it.
    m_AllReward->SetInteractable(
        std::ranges::any_of(tasks, [](const auto& task) { return task->TaskStatus == MST_COMPLETED; }));
}

void CUIMonadGateWeeklyItem::Release() { m_Scroll->Release(); }

void CUIMonadGateWeeklyItem::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIMonadGateWeeklyItem::OnClickReward(Shared<CMissionTaskData> task) {
    if (task && !m_bRequesting) Run(CoReward(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY, {task->MissionTaskID()}));
}

void CUIMonadGateWeeklyItem::OnClickAllReward() {
    if (m_bRequesting) return;
    // Gathers every claimable weekly task into a single request. The all-complete reward belongs
    // to another category and so needs a request of its own.
    std::vector<int> ids;
    for (const auto& task : CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY))
        if (task->TaskStatus == MST_COMPLETED) ids.push_back(task->MissionTaskID());
    if (!ids.empty()) Run(CoReward(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY, std::move(ids)));
}

void CUIMonadGateWeeklyItem::OnClickAllCompleteMission() {
    const MissionTasks complete =
        CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE);
    if (complete.empty() || m_bRequesting) return;
    Run(CoReward(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE, {complete.front()->MissionTaskID()}));
}

// Shared by the single, claim-all and all-complete claims, which differ only in category and IDs.
// The one flag therefore blocks all three until the answer arrives, and is cleared on failure too.
Routine CUIMonadGateWeeklyItem::CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (answer) RewardItem(answer->ResultInfoList);
}

void CUIMonadGateWeeklyItem::RewardItem(const RewardInfoList& lines) {
    // Redraws first, so the page behind the reward window already shows the claimed state.
    Open();
    NotifyChange();
    CUIManager::Instance().OpenReward(lines);
    RefreshTopBar();
}

// ---- Raid missions' hub page ----

void CUIEventRaidMissionSlot::UpdateUI(const Shared<CMissionTaskData>& task) {
    // A step with no matching task leaves the slot's picture and marks as they are.
    if (!task) return;
    const bool rewarded = task->IsGetReward();
    m_Playing->SetActive(task->IsPlaying());
    m_Complete->SetActive(rewarded);
    m_CharacterDim->SetActive(rewarded);
    // The picture's name is built from the ID of the reward's character: ID 7 asks for
    // CLG_Event_Character_7.
    const auto character = RaidMissionRules::RewardCharacterOf(task->Templet->RewardID);
    m_Character->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_CHALLENGE,
                                                                   Format("CLG_Event_Character_{0}", character.ID)));
}

void CUIEventRaidMissionItem::Open(MISSION_CATEGORY_TYPE category) {
    m_CategoryType = category;
    Show();
    InitUI();
}

void CUIEventRaidMissionItem::InitUI() {
    using enum MISSION_CATEGORY_TYPE;
    auto& missions = CMissionManager::Instance();
    const auto complete = missions.GetMissionData(RaidMissionRules::CompleteCategory(m_CategoryType));
    // Without data for the raid's complete category nothing is switched, so the page keeps its
    // present slots and red dots.
    if (!complete) return;
    const bool raid1 = RaidMissionRules::CompleteCategory(m_CategoryType) == MCT_EVENT_RAID_1_COMPLETE;
    const auto completeType = RaidMissionRules::CompleteTaskType(m_CategoryType);
    m_Raid1->SetActive(raid1);
    m_Raid2->SetActive(!raid1);
    // Only the shown raid's slots are filled, each with the step 0 completion task whose sub type
    // equals the slot's own type.
    for (const auto& slot : raid1 ? m_Raid1Slots : m_Raid2Slots)
        slot->UpdateUI(RaidMissionRules::StepCompleteTask(complete->MissionTaskList, slot->Type(), completeType, 0));
    // Both red dots are set whichever raid is shown, so a reward waiting in the other one is seen
    // from here.
    m_ReddotRaid1->SetActive(missions.IsGetRewardRaidMision(MCT_EVENT_RAID_1));
    m_ReddotRaid2->SetActive(missions.IsGetRewardRaidMision(MCT_EVENT_RAID_2));
}

void CUIEventRaidMissionItem::OnClickRaidMissionPopupOpen() {
    auto& ui = CUIManager::Instance();
    // The hub steps aside so that the missions' window is not opened beneath it.
    if (ui.IsOpen<CUITotalEventPopup>()) ui.GetUI<CUITotalEventPopup>()->CloseImmediately();
    if (const auto window = ui.GetUI<CUIEventRaidMission>()) window->Open(m_CategoryType);
}
