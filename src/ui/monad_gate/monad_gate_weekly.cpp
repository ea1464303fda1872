/*
 * Fills a popup with the weekly missions and claims their rewards from the server. UpdateUI
 * redraws it from the mission manager, and a click on one reward, on all reached rewards or on the
 * last one ends in CoReward, which sends the task ids with their category and waits for the
 * answer. The three ways share m_bRequesting, so a claim made while another is out is dropped and
 * not queued. An answer that arrives goes to RewardItem, which redraws the popup and the lobby.
 */
#include "ui/monad_gate/monad_gate_weekly.h"

#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"

#include <algorithm>

using enum MISSION_TASK_STATUS;

namespace {

// The popup holds the singularity's weekly missions in either face of the hall.
constexpr auto WeeklyCategory = MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY;
// The last reward must be claimed under this category, since the request carries the category
// beside the ids.
constexpr auto CompleteCategory = MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE;

}  // namespace

// A weekly task reads its own progress even once taken, and its rewards read as taken once the week's rewards are.
void CUIMonadGateWeeklyMissionScrollCell::UpdateContent(const Shared<CMissionTaskData>& task) {
    // A null task leaves the cell as it was drawn before.
    if (task) Draw(task, task->GetCurrentValueCount(), WeeklyCategory);
}

void CUIMonadGateWeeklyMissionPopup::OnAwake() {
    m_Scroll->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_Scroll->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    // The number passed in is dropped, as the handler looks the task up again when it is clicked.
    m_AllCompleteMission->OnClickRewardAction = Guard([this](int) { OnClickAllCompleteMission(); });
}

void CUIMonadGateWeeklyMissionPopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateUI();
}

void CUIMonadGateWeeklyMissionPopup::UpdateUI() {
    m_RemainMissionTime->SetText(CUtilUI::GetResetWeeklyRemainTimeText());
    auto& missions = CMissionManager::Instance();
    const auto tasks = missions.TasksOf(WeeklyCategory);
    m_Scroll->SetData(tasks, false, true);
    const auto complete = missions.TasksOf(CompleteCategory);
    // With no such task the cell keeps its content. The click handler takes the same first task,
    // so what is shown is what gets claimed.
    if (!complete.empty()) m_AllCompleteMission->UpdateContent(complete.front());
    // Uses the same test as OnClickAllReward: with two of five tasks at MST_COMPLETED the button
    // is live, and a click sends those two ids.
    m_AllReward->SetInteractable(
        std::ranges::any_of(tasks, [](const auto& task) { return task->TaskStatus == MST_COMPLETED; }));
    m_ThemeName->SetText(GetML("SYS_SINGULARITY_MAIN_TITLE"));
}

void CUIMonadGateWeeklyMissionPopup::OnClickMove(const Shared<CMissionTaskData>& task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIMonadGateWeeklyMissionPopup::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (task && !m_bRequesting) Run(CoReward(WeeklyCategory, {task->MissionTaskID()}));
}

void CUIMonadGateWeeklyMissionPopup::OnClickAllReward() {
    if (m_bRequesting) return;
    std::vector<int> ids;
    for (const auto& task : CMissionManager::Instance().TasksOf(WeeklyCategory))
        if (task->TaskStatus == MST_COMPLETED) ids.push_back(task->MissionTaskID());
    // With nothing to claim, no request goes out.
    if (!ids.empty()) Run(CoReward(WeeklyCategory, std::move(ids)));
}

void CUIMonadGateWeeklyMissionPopup::OnClickAllCompleteMission() {
    const auto complete = CMissionManager::Instance().TasksOf(CompleteCategory);
    if (complete.empty() || m_bRequesting) return;
    Run(CoReward(CompleteCategory, {complete.front()->MissionTaskID()}));
}

Routine CUIMonadGateWeeklyMissionPopup::CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    // Lowered before the answer is looked at, so a failed request does not block the next claim.
    m_bRequesting = false;
    if (answer) RewardItem(answer->ResultInfoList);
}

void CUIMonadGateWeeklyMissionPopup::RewardItem(const RewardInfoList& lines) {
    UpdateUI();
    // An empty reward list opens no popup, but the top menu and the lobby are still refreshed.
    if (!lines.empty()) CUIManager::Instance().OpenReward(lines);
    CUIManager::Instance().UpdateTopMenuProperty();
    if (const auto lobby = CUIManager::Instance().FindOpen<CUIMonadGate>()) lobby->UpdateUI();
}
