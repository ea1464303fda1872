/*
 * Draws the mission window and sends its claims to the server. A tab choice ends in
 * SetMissionMainPage, which shows the guide panel, the achievement page or a daily or weekly page
 * with its task list, reward boxes and point track. The lists draw from m_VisibleMissionList,
 * which GetMissionData must refill first. The pure rules in MissionRules decide what is shown,
 * claimed and measured, while the routines send a request, wait, and then draw the page again. A
 * failed request goes through CoReread, which fetches the mission data before the window is drawn
 * once more.
 */
#include "ui/missions/mission_main.h"

#include "ui/missions/guide_quest.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/missions/mission_tables.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/guide_quest.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum MISSION_TASK_STATUS;

// Must equal the number of entries in the table of RedDotCheck; images past it are left untouched.
constexpr size_t RedDotCount = 8;

// Only these two tabs have a point track with reward boxes. Their values are also cast straight to
// MISSION_CATEGORY_TYPE, so both enums must agree on them.
bool IsPointCategory(UI_MISSION_TAB_TYPE tab) {
    return tab == UI_MISSION_TAB_TYPE::MCT_DAILY || tab == UI_MISSION_TAB_TYPE::MCT_WEEKLY;
}

// An unset handle is skipped, so an optional part of the layout needs no check by the caller.
void Show(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the whole node of the component on or off, not just the component itself.
template <class T>
void Show(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

/// Draws the reward's items into the slots, one each, and hides the slots left over.
void FillSlots(const std::vector<Handle<CUIItemThumbnailSlot>>& slots, int rewardID, bool received) {
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // A null entry in the item list hides its slot just as a missing one does.
        const bool shown = i < items.size() && items[i];
        if (shown) {
            slots[i]->SetData(items[i]);
            slots[i]->SetRewardComplete(received);
        } else {
            slots[i]->Release();
        }
        Show(slots[i], shown);
    }
}

// The points of the steps, cut to the shorter of the claim flags and the templet's points: 5 flags
// and 4 points give 4 steps. An index below the size of the result is therefore valid for
// RewardStatus too. Without a templet the result is empty.
std::vector<int> StepPoints(const CMissionData& category) {
    std::vector<int> steps;
    if (const auto templet = category.Templet())
        for (size_t i = 0; i < category.RewardStatus.size() && i < templet->Point.size(); ++i)
            steps.push_back(templet->Point[i]);
    return steps;
}

}  // namespace

// The rules of the lists and the track

MissionTasks MissionRules::VisibleTasks(const MissionTasks& tasks) {
    // A task appears once its chain has come to its rank: with CurrentRank 2, ranks 1 and 2 are
    // kept and rank 3 stays hidden.
    MissionTasks visible = TasksWhere(tasks, [](const CMissionTaskData& task) {
        return task.Templet && task.CurrentRank >= task.Templet->TaskGroupRank;
    });
    // Claimable tasks come first, then those in progress, then the finished ones. The sort is
    // stable, so tasks of equal status keep the order in which they came.
    const auto order = [](const Shared<CMissionTaskData>& task) {
        switch (task->TaskStatus) {
            case MST_COMPLETED: return 0;
            case MST_PROGRESS: return 1;
            case MST_DONE: return 2;
            default: return 3;
        }
    };
    std::ranges::stable_sort(visible, {}, order);
    return visible;
}

// Collects the chains that have a completed task, each once and in order of first appearance.
// Completed tasks of chains 7, 7 and 9 give {7, 9}, so one request never names a chain twice.
std::vector<int> MissionRules::ChainsToSettle(const MissionTasks& tasks) {
    std::vector<int> chains;
    for (const auto& task : tasks) {
        if (task->TaskStatus != MST_COMPLETED) continue;
        const int chain = task->Templet->TaskGroupID;
        if (std::ranges::find(chains, chain) == chains.end()) chains.push_back(chain);
    }
    return chains;
}

// The chosen step and each earlier one not yet taken. With taken = {true, false, false, false} and
// index 2 the result is {1, 2}. A negative index gives nothing, and an index past the end stops at
// the last step.
std::vector<int> MissionRules::StepsToClaim(const std::vector<bool>& taken, int index) {
    std::vector<int> steps;
    for (int i = 0; i <= index && i < int(taken.size()); ++i) {
        if (!taken[size_t(i)]) steps.push_back(i);
    }
    return steps;
}

// Maps points to a place on the track, in a straight line between neighbouring markers.
// positions[0] is the start and positions[k + 1] belongs to steps[k]. With steps {20, 40, 60},
// positions {0, 0.2, 0.6, 1} and 30 points, k is 1, the fraction is 10/20, and the result is 0.2 +
// 0.5 * 0.4 = 0.4.
float MissionRules::TrackValue(int point, const std::vector<int>& steps, const std::vector<float>& positions) {
    // positions needs one entry more than steps, because positions[k + 1] is read below for the
    // last step as well.
    if (steps.empty() || positions.size() <= steps.size()) return 0;
    const auto reached = std::ranges::find_if(steps, [point](int step) { return point < step; });
    // Points at or beyond the last step find no higher one, so the last segment is used and the
    // clamp below holds the fraction at 1: 80 points with a last step of 60 stand at the last
    // marker.
    const size_t k = reached == steps.end() ? steps.size() - 1 : size_t(reached - steps.begin());
    const int low = k == 0 ? 0 : steps[k - 1];
    const int span = steps[k] - low;
    // A step no higher than the one before it has no span to divide by and counts as fully
    // reached.
    const float fraction = span <= 0 ? 1.0f : std::clamp(float(point - low) / float(span), 0.0f, 1.0f);
    return positions[k] + fraction * (positions[k + 1] - positions[k]);
}

// Takes only the task at the rank where its chain now stands. If ranks 2 and 3 are both completed
// while CurrentRank is 2, only the task of rank 2 is claimed.
std::vector<int> MissionRules::AchievementsToClaim(const MissionTasks& tasks) {
    std::vector<int> ids;
    for (const auto& task : tasks) {
        if (task->TaskStatus == MST_COMPLETED && task->CurrentRank == task->Templet->TaskGroupRank)
            ids.push_back(task->MissionTaskID());
    }
    return ids;
}

// A cell

void CUIMissionListScrollCell::UpdateContent(const Shared<CMissionTaskData>& task) {
    if (!task) return;
    // Once IsGetReward holds, the target stands in for the count, so the gauge reads full whatever
    // the current count is.
    const int64_t count = task->IsGetReward() ? task->GetCompletValueCount() : task->GetCurrentValueCount();
    Draw(task, count, task->MissionCategoryType());
    // The settlement's demiurge tasks are over for good once all of them are cleared.
    if (task->MissionCategoryType() == MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE &&
        CRureziSettlementMissionManager::Instance().IsDemiMIssionAllClear()) {
        // This has to follow Draw, which sets the same three buttons from the task's own status.
        Show(m_MissionMoveButton, false);
        Show(m_MissionRewardButton, false);
        Show(m_MissionDoneButton, true);
    }
}

// Fills the cell from the task. pointCategory names the category whose point rewards decide
// whether the slots of a task in progress are dimmed; UpdateContent passes the task's own
// category.
void CUIMissionListScrollCell::Draw(const Shared<CMissionTaskData>& task, int64_t count,
                                    MISSION_CATEGORY_TYPE pointCategory) {
    m_CurrentData = task;
    const CMissionTaskData& data = *task;
    m_MissionNameText->SetText(data.MissionName());

    const int64_t target = data.GetCompletValueCount();
    // The text is capped at the target: a count of 12 for a target of 10 reads "10/10".
    m_MissionCountText->SetText(Format("{0}/{1}", std::min(count, target), target));
    m_MissionSlider->SetMaxValue(float(target));
    m_MissionSlider->SetValueWithoutNotify(float(count));

    // Cells are reused, and the previous task may have filled more slots than this one will, so
    // all are hidden first.
    for (const auto& slot : m_ItemThumnailSlots) Show(slot, false);
    const MISSION_CATEGORY_TYPE category = data.MissionCategoryType();
    const bool achievement = category == MISSION_CATEGORY_TYPE::MCT_ACHIEVE;
    // A daily or weekly task that is worth points shows those points in the first slot instead of
    // its reward items. With 0 points it falls back to the items like other tasks.
    const bool pointMission =
        (category == MISSION_CATEGORY_TYPE::MCT_DAILY || category == MISSION_CATEGORY_TYPE::MCT_WEEKLY) &&
        data.Templet->Point > 0;
    // Counts the slots filled below; markSlots touches no others.
    size_t shown = 0;
    if (pointMission && !m_ItemThumnailSlots.empty()) {
        const auto type = category == MISSION_CATEGORY_TYPE::MCT_DAILY ? UI_REWARD_ITEM_TYPE::UIT_MISSION_POINT
                                                                       : UI_REWARD_ITEM_TYPE::UIT_MISSION_POINT2;
        m_ItemThumnailSlots.front()->SetData(type, 0, data.Templet->Point);
        Show(m_ItemThumnailSlots.front(), true);
        shown = 1;
    } else if (!pointMission) {
        const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(data.Templet->RewardID);
        // Items beyond the number of slots are not drawn.
        for (; shown < items.size() && shown < m_ItemThumnailSlots.size(); ++shown) {
            m_ItemThumnailSlots[shown]->SetData(items[shown]);
            m_ItemThumnailSlots[shown]->SetCount(items[shown]->m_nCount);
            Show(m_ItemThumnailSlots[shown], true);
        }
    }
    // Check and dim are written in both directions, because a reused slot may still carry the
    // marks of an earlier task.
    const auto markSlots = [&](bool on) {
        for (size_t i = 0; i < shown; ++i) {
            m_ItemThumnailSlots[i]->SetCheck(on);
            m_ItemThumnailSlots[i]->SetDim(on);
        }
    };

    switch (data.TaskStatus) {
        case MST_DONE:
            Show(m_MissionMoveButton, false);
            Show(m_MissionRewardButton, false);
            Show(m_MissionDoneButton, true);
            markSlots(true);
            break;
        case MST_COMPLETED:
            Show(m_MissionRewardButton, true);
            Show(m_MissionMoveButton, false);
            Show(m_MissionDoneButton, false);
            markSlots(false);
            break;
        case MST_PROGRESS: {
            Show(m_MissionMoveButton, true);
            // A task without a shortcut keeps its move button visible, but it cannot be pressed.
            m_MissionMoveButton->SetInteractable(data.Templet->ShortcutMenu != MENU_STATE{});
            Show(m_MissionRewardButton, false);
            Show(m_MissionDoneButton, false);
            const auto categoryData = CMissionManager::Instance().GetMissionData(pointCategory);
            // Once every point reward is taken, the points of the tasks left are worth nothing.
            markSlots(!achievement && categoryData && categoryData->IsCompleteAll());
            break;
        }
        default: break;
    }
}

// Lets go of the shared task data, so that a cell out of use does not keep it alive.
void CUIMissionListScrollCell::Release() {
    m_CurrentData = nullptr;
    for (const auto& slot : m_ItemThumnailSlots) {
        if (slot) slot->Release();
    }
}

void CUIMissionListScrollCell::OnClickMove() {
    // The callback is copied to a local before the call, so it stays valid even if the call leads
    // to the cell being given another one.
    if (const auto action = OnClickMoveAction) action(DataIndex);
}

void CUIMissionListScrollCell::OnClickReward() {
    if (const auto action = OnClickRewardAction) action(DataIndex);
}

void CUIMissionListScrollCell::OnClickAllReward() {
    // Hands over the task itself, whereas the two clicks above pass the cell's index for the list
    // to look up.
    if (const auto action = OnClickAllRewardAction) action(m_CurrentData);
}

void CUIMissionListScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto missionCell = cell.As<CUIMissionListScrollCell>();
    if (!missionCell) return;
    // Looks the task up at the moment of the click, so a cell follows the list's present data and
    // not the data it was bound with. An index out of range gives null, which the window's
    // handlers ignore.
    const auto at = [this](int index) -> Shared<CMissionTaskData> {
        if (index < 0 || index >= int(CellData()->size())) return nullptr;
        return CellData()->at(size_t(index));
    };
    // OnClickMove is read only when the click comes, so the window may set it after the cells have
    // been made.
    missionCell->OnClickMoveAction = Guard([this, at](int index) {
        if (const auto action = OnClickMove) action(at(index));
    });
    missionCell->OnClickRewardAction = Guard([this, at](int index) {
        if (const auto action = OnClickReward) action(at(index));
    });
}

// A reward box

void CUIMissionReward::Set(int point, int index, const CMissionData& category) {
    // A box is set again on each redraw, so an effect still showing from an earlier claim is
    // switched off.
    Show(m_GetEffect, false);
    m_TargetPoint = point;
    m_Index = index;
    m_PointText->SetText(std::to_string(point));
    // The box starts as not completed; SetMissionMainPage then sets the red dot and the completed
    // mark.
    Show(m_NormalImage, true);
    Show(m_CompleteImage, false);
    const auto templet = category.Templet();
    const bool received = index < int(category.RewardStatus.size()) && category.RewardStatus[size_t(index)];
    // An index without a reward entry falls back to reward id 0.
    SetMissionRewardInfo(templet && index < int(templet->RewardID.size()) ? templet->RewardID[size_t(index)] : 0,
                         received);
}

void CUIMissionReward::SetRedDot(bool show) { Show(m_RedDotImage, show); }

void CUIMissionReward::SetComplete(bool complete) {
    Show(m_CompleteImage, complete);
    Show(m_NormalImage, !complete);
}

// The red dot goes at once and the effect runs as its own routine, so several boxes claimed
// together flash at the same time.
void CUIMissionReward::SetGetEffect() {
    SetRedDot(false);
    Run(ShowGetEffect());
}

// The completed mark stays on afterwards; only the effect is taken away after 0.4 seconds.
Routine CUIMissionReward::ShowGetEffect() {
    SetComplete(true);
    Show(m_GetEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_MissionReward");
    co_await WaitSeconds(0.4f);
    Show(m_GetEffect, false);
}

void CUIMissionReward::SetMissionRewardInfo(int rewardID, bool received) { FillSlots(m_Thumbs, rewardID, received); }

void CUIMissionReward::OnClickBox() {
    if (const auto action = OnClickAction) action(m_Index);
}

// The information popup

void CUIMissionRewardInfoPopup::Open(const CMissionData& category, int index) {
    const auto templet = category.Templet();
    // Both tables must have the index, since both are read below; otherwise the popup does not
    // open.
    if (!templet || index < 0 || index >= int(templet->RewardID.size()) || index >= int(templet->Point.size())) return;
    SetMissionRewardInfo(templet->RewardID[size_t(index)]);
    Show(m_RewardCompleteObj, index < int(category.RewardStatus.size()) && category.RewardStatus[size_t(index)]);
    m_MissionPointRequireText->SetText(Format(GetML("SYS_MISSION_REWARD_TOOLTIP"), templet->Point[size_t(index)]));
    OpenUI();
}

// The slots are drawn as not received even for a claimed step, because m_RewardCompleteObj marks
// the popup as a whole.
void CUIMissionRewardInfoPopup::SetMissionRewardInfo(int rewardID) { FillSlots(m_ItemThumbnails, rewardID, false); }

// The window

void CUIMissionMain::Open() {
    // The tabs are reset before OpenUI because OnOpen reads them to set the toggles, so this way
    // of opening starts on the daily page.
    m_eCurrentTabType = UI_MISSION_TAB_TYPE::MCT_DAILY;
    m_eCurrentSubTabType = MISSION_CATEGORY_SUB_TYPE::ALL;
    OpenUI(false);
}

TextHash CUIMissionMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MISSION"); }

void CUIMissionMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE};
}

// Runs once although OnOpen calls it each time, so the toggle groups are set up a single time.
void CUIMissionMain::Init() {
    if (m_isInit) return;
    m_isInit = true;
    // The toggle's index is cast directly to the tab type, so the order of the toggles has to
    // match the enum's values. The same holds for the sub tabs below.
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { SetMissionMainPage(UI_MISSION_TAB_TYPE(index)); }));
    m_FoldToggleGroup->InitToggleGroup(
        Guard([this](int index) { SetAchieveSubPage(MISSION_CATEGORY_SUB_TYPE(index)); }));
    // Every tab of each bar, the hidden ones too: the sub tabs sit on a page that is not shown yet.
    m_TabToggles = m_ToggleGroup->GetComponentsInChildren<CUIToggle>(true);
    m_FoldTabToggles = m_FoldToggleGroup->GetComponentsInChildren<CUIToggle>(true);
    for (const auto& list : {m_MissionScrollView, m_AchieveScrollView}) {
        list->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(std::move(task)); });
        list->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(std::move(task)); });
    }
    for (const auto& box : m_MissionRewards) {
        if (box) box->OnClickAction = Guard([this](int index) { OnClickMissionReward(index); });
    }
    // A claim inside the guide panel changes what is left to collect, so the window's red dots are
    // checked again.
    if (m_GuideQuestPanel) m_GuideQuestPanel->OnQuestsChanged = Guard([this] { RedDotCheck(); });
}

void CUIMissionMain::OnOpen() {
    Init();
    // The toggles are set without notifying, which leaves the drawing to Refresh below.
    m_ToggleGroup->SetIsOnWithoutNotify(int(m_eCurrentTabType));
    m_FoldToggleGroup->SetIsOnWithoutNotify(int(m_eCurrentSubTabType));
    Refresh();
}

// Besides returning the category, this refills m_VisibleMissionList, from which both kinds of page
// draw their lists. A category without data leaves that list empty.
Shared<CMissionData> CUIMissionMain::GetMissionData(MISSION_CATEGORY_TYPE category) {
    const auto data = CMissionManager::Instance().GetMissionData(category);
    m_VisibleMissionList = data ? MissionRules::VisibleTasks(data->MissionTaskList) : MissionTasks{};
    return data;
}

void CUIMissionMain::SetMissionMainPage(UI_MISSION_TAB_TYPE type) {
    // Without a guide panel the guide tab is not treated as one, and the function returns at the
    // point category check.
    const bool guide = type == UI_MISSION_TAB_TYPE::GUIDE_QUEST && m_GuideQuestPanel;
    Show(m_MissionRootObject, !guide);
    Show(m_AchieveRootObject, false);
    if (m_GuideQuestPanel) Show(m_GuideQuestPanel, guide);
    RedDotCheck();
    m_eCurrentTabType = type;
    if (guide) {
        m_GuideQuestPanel->Open(CMissionManager::Instance().GetCurrentGuideQuestSeason());
        return;
    }

    if (type == UI_MISSION_TAB_TYPE::MCT_ACHIEVE) {
        Show(m_AchieveFoldRoot, true);
        // Called for its effect on m_VisibleMissionList: SetAchieveSubPage filters that list and
        // would otherwise show the tasks of the previous page.
        GetMissionData(MISSION_CATEGORY_TYPE::MCT_ACHIEVE);
        SetAchieveSubPage(m_eCurrentSubTabType == MISSION_CATEGORY_SUB_TYPE::NONE ? MISSION_CATEGORY_SUB_TYPE::ALL
                                                                                  : m_eCurrentSubTabType);
        return;
    }
    if (!IsPointCategory(type)) return;

    Show(m_AchieveFoldRoot, false);
    const auto category = MISSION_CATEGORY_TYPE(int(type));
    const auto data = GetMissionData(category);
    if (!data) {
        m_MissionScrollView->SetData(MissionTasks{});
        return;
    }
    // all_of is also true for an empty list, so a category without reward flags counts as all
    // received.
    const bool allReceived = std::ranges::all_of(data->RewardStatus, [](bool taken) { return taken; });
    Show(m_CompleteAllObj, allReceived);
    m_MissionNoticeText->SetText(
        GetML(type == UI_MISSION_TAB_TYPE::MCT_DAILY ? "SYS_MISSION_DAILY_TOOLTIP" : "SYS_MISSION_WEEKLY_TOOLTIP"));

    const std::vector<int> steps = StepPoints(*data);
    for (size_t k = 0; k < m_MissionRewards.size(); ++k) {
        const Handle<CUIMissionReward>& box = m_MissionRewards[k];
        if (!box) continue;
        // Boxes beyond the number of steps are hidden. StepPoints limits that number to the claim
        // flags, which keeps RewardStatus[k] in range.
        Show(box, k < steps.size());
        if (k >= steps.size()) continue;
        box->Set(steps[k], int(k), *data);
        box->SetRedDot(data->IsGetReward(int(k)));
        box->SetComplete(data->RewardStatus[k]);
    }
    // Once all point rewards are taken the list is emptied, and m_CompleteAllObj shows in its
    // place.
    m_MissionScrollView->SetData(allReceived ? MissionTasks{} : m_VisibleMissionList, false, true);
    for (size_t i = 0; i < m_PointImage.size(); ++i)
        Show(m_PointImage[i], int(i) == (type == UI_MISSION_TAB_TYPE::MCT_DAILY ? 0 : 1));
    SetMissionSliderValue(*data);

    // Completed daily and weekly tasks are handed in without a click. The page is drawn as it
    // stands first, and CoSettle draws it again with the new points. That redraw comes through
    // here too, so settling goes on until no task is completed or a request fails.
    const std::vector<int> chains = MissionRules::ChainsToSettle(data->MissionTaskList);
    if (!chains.empty() && !m_bHoldSettle) Run(CoSettle(type, chains));
}

Routine CUIMissionMain::CoSettle(UI_MISSION_TAB_TYPE tab, std::vector<int> chains) {
    CWebREQ_MissionComplete request;
    request.Type = uint8_t(tab);
    request.TaskGroupIDList = chains;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        // The page drawn from the server's word does not ask again for what the server has just refused.
        Run(CoReread(false));
        co_return;
    }
    const char* event = tab == UI_MISSION_TAB_TYPE::MCT_DAILY ? "Daily_mission" : "Weekly_mission";
    // One event is logged for each chain, and only after the server has accepted the request.
    for (size_t i = 0; i < chains.size(); ++i) CEventLogManager::Event(event);
    // The points are the daily or weekly page's: that page is drawn again with them.
    SetMissionMainPage(tab);
}

void CUIMissionMain::SetAchieveSubPage(MISSION_CATEGORY_SUB_TYPE subType) {
    Show(m_MissionRootObject, false);
    Show(m_AchieveRootObject, true);
    // Works on a copy, so the full list remains for the next sub tab to filter.
    MissionTasks shown = m_VisibleMissionList;
    if (subType != MISSION_CATEGORY_SUB_TYPE::ALL)
        shown = TasksWhere(
            shown, [subType](const CMissionTaskData& task) { return task.Templet->MissionCategorySubType == subType; });
    m_AchieveScrollView->SetData(std::move(shown), false, true);
    // The button depends on the whole category and not on the open sub tab, just as
    // OnClickReceiveAllReward claims from all achievements.
    const auto all = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_ACHIEVE);
    const bool any = all && std::ranges::any_of(all->MissionTaskList, [](const Shared<CMissionTaskData>& task) {
                         return task->TaskStatus == MST_COMPLETED;
                     });
    m_ReceiveAllButton->SetInteractable(any);
    m_eCurrentSubTabType = subType;
}

void CUIMissionMain::RedDotCheck() {
    using enum MISSION_CATEGORY_TYPE;
    using Sub = MISSION_CATEGORY_SUB_TYPE;
    // The order is that of m_RedDotImages: the three main tabs first, then the five achievement
    // sub tabs. Entry and image are matched by index alone.
    const std::pair<MISSION_CATEGORY_TYPE, Sub> dots[RedDotCount] = {
        {MCT_DAILY, Sub::NONE},    {MCT_WEEKLY, Sub::NONE},     {MCT_ACHIEVE, Sub::NONE},
        {MCT_ACHIEVE, Sub::ALL},   {MCT_ACHIEVE, Sub::ACCOUNT}, {MCT_ACHIEVE, Sub::CHARACTER},
        {MCT_ACHIEVE, Sub::EQUIP}, {MCT_ACHIEVE, Sub::BATTLE},
    };
    CMissionManager& missions = CMissionManager::Instance();
    for (size_t i = 0; i < m_RedDotImages.size() && i < RedDotCount; ++i)
        Show(m_RedDotImages[i], missions.IsGetRewardMission(dots[i].first, dots[i].second));
    // The guide's tab: a quest or a chapter of the current guide is ready to claim.
    if (m_GuideQuestRedDot)
        Show(m_GuideQuestRedDot, missions.IsGuideQuestRewardAvailable(missions.GetCurrentGuideQuestSeason()));
}

// The markers' places along the track, from 0 at its start to 1 at the last box; the track is cut to end at that box.
std::vector<float> CUIMissionMain::TrackPositions(size_t steps) const {
    // Starts with a zero for the track's start and for each step. If the track cannot be found
    // these zeros are returned, and TrackValue then gives 0.
    std::vector<float> positions(steps + 1);
    const Handle<Node> parent = m_MissionPointSlider->GetNode()->Parent();
    const Handle<RectTransform> track = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!track) return positions;
    // The point total was just written, and its width moves the boxes: they are measured where they now stand.
    if (const auto page = RectTransform::Of(m_MissionRootObject)) RebuildLayoutNow(page);
    for (size_t i = 0; i < m_SliderTransforms.size() && i < positions.size(); ++i) {
        // The marker's origin goes through screen space into the track's own space, because the
        // two need not share a parent.
        const std::optional<Vec2> local = m_SliderTransforms[i]
                                              ? track->ScreenToLocal(m_SliderTransforms[i]->LocalToScreen(Vec2(0, 0)))
                                              : std::nullopt;
        positions[i] = local ? local->x : float(i) / float(m_SliderTransforms.size());
    }
    // The last marker sets the track's length. Measured places 0, 120 and 300 resize the track to
    // 300 and become 0, 0.4 and 1.
    const float width = positions.back();
    // Without markers the track has no length to measure: it keeps its size and the points stay at its start.
    if (width <= 0) return positions;
    track->SetSize(Vec2(width, track->Size().y));
    for (float& position : positions) position /= width;
    return positions;
}

void CUIMissionMain::SetMissionSliderValue(const CMissionData& category) {
    // The same steps go to both calls below, so TrackPositions returns exactly the one extra entry
    // that TrackValue needs.
    const std::vector<int> steps = StepPoints(category);
    m_MissionPointSlider->SetNormalizedValue(
        MissionRules::TrackValue(category.CurrentPoint, steps, TrackPositions(steps.size())));
    m_CurrentPointText->SetText(std::to_string(category.CurrentPoint));
}

// A box whose reward is ready is claimed; a touch on another box opens the popup that tells what
// it holds and how many points it needs.
void CUIMissionMain::OnClickMissionReward(int index) {
    if (int(m_eCurrentTabType) > 3) return;
    const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE(int(m_eCurrentTabType)));
    if (!data) return;
    if (data->IsGetReward(index)) {
        Run(CoGetReward(index));
        return;
    }
    if (const auto popup = CUIManager::Instance().GetUI<CUIMissionRewardInfoPopup>()) popup->Open(*data, index);
}

Routine CUIMissionMain::CoGetReward(int index) {
    // The tab is remembered before the wait, since the player may change it meanwhile; the request
    // and the popup's title then speak of the same page.
    const UI_MISSION_TAB_TYPE tab = m_eCurrentTabType;
    const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE(int(tab)));
    if (!data) co_return;
    CWebREQ_MissionReward request;
    request.Type = uint8_t(tab);
    // Earlier steps not yet taken are claimed along with the touched one, so touching the third
    // box can also pay the second.
    request.RewardNumList = MissionRules::StepsToClaim(data->RewardStatus, index);
    // Copied before the request is moved away, because the steps are needed again to flash their
    // boxes.
    const std::vector<int> steps = request.RewardNumList;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    for (const int step : steps) {
        if (step < int(m_MissionRewards.size()) && m_MissionRewards[size_t(step)])
            m_MissionRewards[size_t(step)]->SetGetEffect();
    }
    const char* title =
        tab == UI_MISSION_TAB_TYPE::MCT_DAILY ? "SYS_MISSION_DAILY_REWARD" : "SYS_MISSION_WEEKLY_REWARD";
    // Waits for the popup's result before the top bar and the page are brought up to date.
    co_await CUIManager::Instance().OpenReward(answer->ResultInfoList)->SetTitle(GetML(title))->RewardResult();
    CUITopMenu::UpdateProperties();
    Refresh();
}

// A claim whose answer was lost may have been kept by the server all the same: the page is drawn again from what the
// server holds, so that it offers neither a reward already taken nor points already counted.
Routine CUIMissionMain::CoReread(bool settle) {
    if (!co_await CNetwork::Request(CWebREQ_MissionInfo{})) co_return;
    // The window may have been closed while the request was under way, and a closed window is not
    // drawn.
    if (!IsOpen) co_return;
    // The flag is up only while Refresh draws. SetMissionMainPage reads it to skip CoSettle, since
    // a refused settlement would otherwise lead to a reread, a new settlement and so on without
    // end.
    m_bHoldSettle = !settle;
    Refresh();
    m_bHoldSettle = false;
}

void CUIMissionMain::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIMissionMain::OnClickReward(Shared<CMissionTaskData> task) {
    // Only achievements are claimed one by one; completed daily and weekly tasks are handed in by
    // CoSettle.
    if (!task || int(m_eCurrentTabType) > 3 || task->MissionCategoryType() != MISSION_CATEGORY_TYPE::MCT_ACHIEVE)
        return;
    const auto templet = MissionTables::Instance().GetMissionTaskTemplet(task->MissionTaskID());
    const int rewardID = templet ? templet->RewardID : 0;
    // A reward that contains equipment is not requested while the inventory is full.
    if (CUtilUI::IsExistItemTypeFromReward(rewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoClaimAchievements({task->MissionTaskID()}, false));
}

void CUIMissionMain::OnClickReceiveAllReward() {
    if (m_eCurrentTabType != UI_MISSION_TAB_TYPE::MCT_ACHIEVE) return;
    const auto data = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_ACHIEVE);
    if (!data) return;
    // When nothing can be claimed, no request is sent.
    std::vector<int> ids = MissionRules::AchievementsToClaim(data->MissionTaskList);
    if (!ids.empty()) Run(CoClaimAchievements(std::move(ids), true));
}

// Serves both the single claim and the claim of all. The ids are copied into the request and kept
// here, as their number is needed for the events after the answer; those are logged only when all
// are claimed.
Routine CUIMissionMain::CoClaimAchievements(std::vector<int> taskIDs, bool all) {
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_ACHIEVE;
    request.TaskIDList = taskIDs;
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    if (all)
        for (size_t i = 0; i < taskIDs.size(); ++i) CEventLogManager::Event("Achievements");
    // The claim has gone through whether or not it paid anything: the list is drawn again either way, so that the
    // claimed task no longer offers its button.
    if (answer->ResultInfoList.empty()) {
        Refresh();
        co_return;
    }
    // The result is stored and not awaited yet, so that Refresh can run while the popup is open;
    // CoGetReward, by contrast, redraws only afterwards.
    const auto closed = CUIManager::Instance()
                            .OpenReward(answer->ResultInfoList)
                            ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
                            ->RewardResult();
    // The page behind the popup is drawn at once; the top bar waits for the popup to close.
    Refresh();
    co_await closed;
    CUITopMenu::UpdateProperties();
}
