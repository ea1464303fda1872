#include "ui/monad_gate/monad_gate_weekly.h"

#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_lobby.h"

#include <algorithm>

using enum MISSION_TASK_STATUS;

namespace {

bool IsSingularityMode() { return CPlayer::Singularity().m_eMonadGateMode == MONAD_GATE_MODE::SINGULARITY; }

}  // namespace

MISSION_CATEGORY_TYPE CUIMonadGateWeeklyMissionPopup::WeeklyCategory() {
    return IsSingularityMode() ? MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY
                               : MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY;
}

MISSION_CATEGORY_TYPE CUIMonadGateWeeklyMissionPopup::CompleteCategory() {
    return IsSingularityMode() ? MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE
                               : MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY_COMPLETE;
}

void CUIMonadGateWeeklyMissionScrollCell::UpdateContent(const Shared<CMissionTaskData>& task) {
    if (!task) return;
    CUIMissionListScrollCell::UpdateContent(task);
}

void CUIMonadGateWeeklyMissionPopup::OnAwake() {
    m_Scroll->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_Scroll->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    m_AllCompleteMission->OnClickRewardAction = Guard([this](int) { OnClickAllCompleteMission(); });
}

void CUIMonadGateWeeklyMissionPopup::OnOpen() {
    PopupWindow::OnOpen();
    UpdateUI();
}

void CUIMonadGateWeeklyMissionPopup::UpdateUI() {
    m_RemainMissionTime->SetText(CUtilUI::GetResetWeeklyRemainTimeText());
    auto& missions = CMissionManager::Instance();
    const auto tasks = missions.TasksOf(WeeklyCategory());
    m_Scroll->SetData(tasks, false, true);
    const auto complete = missions.TasksOf(CompleteCategory());
    if (!complete.empty()) m_AllCompleteMission->UpdateContent(complete.front());
    m_AllCompleteMission->GetNode()->SetActive(!complete.empty());
    m_AllReward->SetInteractable(
        std::ranges::any_of(tasks, [](const auto& task) { return task->TaskStatus == MST_COMPLETED; }));
    // The singularity's title of the battle result names a boss; here the mode alone is named.
    m_ThemeName->SetText(
        GetML(IsSingularityMode() ? "SYS_MONAD_GATE_SWITCH_SINGULARITY" : "SYS_MONAD_GATE_SWITCH_GATE"));
}

void CUIMonadGateWeeklyMissionPopup::OnClickMove(const Shared<CMissionTaskData>& task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIMonadGateWeeklyMissionPopup::OnClickReward(const Shared<CMissionTaskData>& task) {
    if (task && !m_bRequesting) Run(CoReward(WeeklyCategory(), {task->MissionTaskID()}));
}

void CUIMonadGateWeeklyMissionPopup::OnClickAllReward() {
    if (m_bRequesting) return;
    std::vector<int> ids;
    for (const auto& task : CMissionManager::Instance().TasksOf(WeeklyCategory()))
        if (task->TaskStatus == MST_COMPLETED) ids.push_back(task->MissionTaskID());
    if (!ids.empty()) Run(CoReward(WeeklyCategory(), std::move(ids)));
}

void CUIMonadGateWeeklyMissionPopup::OnClickAllCompleteMission() {
    const auto complete = CMissionManager::Instance().TasksOf(CompleteCategory());
    if (complete.empty() || m_bRequesting) return;
    Run(CoReward(CompleteCategory(), {complete.front()->MissionTaskID()}));
}

Routine CUIMonadGateWeeklyMissionPopup::CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (answer) RewardItem(answer->ResultInfoList);
}

void CUIMonadGateWeeklyMissionPopup::RewardItem(const RewardInfoList& lines) {
    UpdateUI();
    if (!lines.empty()) CUIManager::Instance().OpenReward(lines);
    CUIManager::Instance().UpdateTopMenuProperty();
    if (const auto lobby = CUIManager::Instance().FindOpen<CUIMonadGate>()) lobby->UpdateUI();
}
