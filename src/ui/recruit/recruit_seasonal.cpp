#include "ui/recruit/recruit_seasonal.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/recruit_records.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

using enum MISSION_CATEGORY_TYPE;
using enum MISSION_TASK_STATUS;

MISSION_CATEGORY_TYPE SeasonalMissions::CategoryOf(RECRUIT_TYPE type) {
    if (type == RECRUIT_TYPE::SEASONAL_SELECTION) return MCT_SEASONAL_SELECTION;
    if (type == RECRUIT_TYPE::SEASONAL) return MCT_SEASONAL_PICKUP;
    return MCT_NONE;
}

MissionTasks SeasonalMissions::Tasks(MISSION_CATEGORY_TYPE category, int groupID) {
    MissionTasks tasks;
    if (category == MCT_NONE) return tasks;
    const auto data = CMissionManager::Instance().GetMissionData(category);
    if (!data) return tasks;
    for (const auto& task : data->MissionTaskList)
        if (task && task->Templet && task->Templet->GroupID == groupID) tasks.push_back(task);
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->Value; });
    return tasks;
}

Shared<CMissionTaskData> SeasonalMissions::Current(const MissionTasks& tasks) {
    if (tasks.empty()) return nullptr;
    const auto open = std::ranges::find_if(tasks, [](const auto& task) { return task->TaskStatus != MST_DONE; });
    return open != tasks.end() ? *open : tasks.back();
}

float SeasonalMissions::GaugeValue(const MissionTasks& tasks) {
    const int n = int(tasks.size());
    int passed = 0;
    int64_t previous = 0;
    for (const auto& task : tasks) {
        if (task->TaskStatus == MST_NONE || task->TaskStatus == MST_PROGRESS) break;
        previous = task->Templet->Value;
        ++passed;
    }
    if (passed >= n) return float(n);
    const CMissionTaskData& next = *tasks[size_t(passed)];
    // A target shared with the task before leaves no span: the task is not reached yet, so it adds nothing.
    const int64_t span = next.Templet->Value - previous;
    const double f = span > 0 ? std::clamp(double(next.CurrentValue - previous) / double(span), 0.0, 1.0) : 0.0;
    if (passed == 0) return float(0.5 * f);
    // With one task the first target is also the last; the steps between do not arise.
    const double between = n > 1 ? 0.5 / double(n - 1) : 0.0;
    return float((passed - 0.5) + between * (passed - 1) + (1.0 + between) * f);
}

Routine SeasonalMissions::Claim(Shared<CMissionTaskData> task, MISSION_CATEGORY_TYPE category,
                                std::function<void()> refresh) {
    if (!task || !task->Templet) co_return;
    const auto templet = MissionTables::Instance().GetMissionTaskTemplet(task->MissionTaskID());
    if (templet && CUtilUI::IsExistItemTypeFromReward(templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        co_return;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty())
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_RECEIVED_REWARD"))
            ->RewardResult();
    // The claim went through even when nothing shows for it: the page is drawn again so that its button goes.
    if (refresh) refresh();
    CUIManager::Instance().Notify(IEventType::UI_RECRUIT_MISSION_REWARD);
}

namespace {

/// The reward of a task in its slot, dimmed and checked once taken.
void ShowReward(const Handle<CUIItemThumbnailSlot>& slot, const CMissionTaskData& task) {
    if (!slot) return;
    slot->SetDim(false);
    slot->SetCheck(false);
    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(task.Templet->RewardID);
    slot->GetNode()->SetActive(!rewards.empty());
    if (rewards.empty()) return;
    slot->SetData(rewards.front());
    if (task.TaskStatus == MST_DONE) {
        slot->SetDim(true);
        slot->SetCheck(true);
    }
}

}  // namespace

// The page

void CUIRecruitSeasonalPage::SetData(const Shared<CUIRecruitData>& banner) {
    m_Recruitdata = banner;
    CUIRecruitPage::SetData(banner);
    if (m_DateText && m_RecruitGroupTemplet) {
        m_DateText->GetNode()->SetActive(true);
        m_DateText->SetText(Format("{0:yyyy.MM.dd}~{1:yyyy.MM.dd}", m_RecruitGroupTemplet->StartDateTime,
                                   m_RecruitGroupTemplet->EndDateTime));
    }
    RefreshMission();
}

void CUIRecruitSeasonalPage::Close() {
    m_Recruitdata = nullptr;
    m_CurrentMissionTaskData = nullptr;
    CUIRecruitPage::Close();
}

void CUIRecruitSeasonalPage::RefreshMission() {
    if (!m_RecruitGroupTemplet) return;
    const auto tasks = SeasonalMissions::Tasks(MCT_SEASONAL_PICKUP, m_RecruitGroupTemplet->ID);
    const auto current = SeasonalMissions::Current(tasks);
    if (!current) return;
    m_CurrentMissionTaskData = current;
    const CMissionTaskData& task = *current;
    ShowReward(m_MissionRewardItemThumbnailSlot, task);
    m_MissionNameText->SetText(task.MissionName());
    const int64_t target = task.Templet->Value;
    m_PointText->SetText(Format("{0}/{1}", std::min(task.CurrentValue, target), target));
    m_GaugeSlider->SetMaxValue(1);
    m_GaugeSlider->SetValueWithoutNotify(
        target < 1 ? 1.0f : float(std::clamp(double(task.CurrentValue) / double(target), 0.0, 1.0)));
    const bool ready = task.TaskStatus == MST_COMPLETED;
    m_GetRerwardButton->GetNode()->SetActive(ready);
    m_EnableGetRewardNotiObject->SetActive(ready);
}

void CUIRecruitSeasonalPage::OnClickInfoButton() {
    if (!m_RecruitGroupTemplet || m_RecruitGroupTemplet->PickupIDsList.empty()) return;
    RecruitCards::OpenFullPower(m_RecruitGroupTemplet->PickupIDsList.front());
}

void CUIRecruitSeasonalPage::OnClickGetRewardButton() {
    Run(SeasonalMissions::Claim(m_CurrentMissionTaskData, MCT_SEASONAL_PICKUP, Guard([this] {
                                    if (m_Recruitdata) SetData(m_Recruitdata);
                                })));
}

void CUIRecruitSeasonalPage::OnClickRewardInfoButton() {
    CUIManager::Instance().GetUI<CUIRecruitSeasonalMission>()->SetData(m_RecruitGroupTemplet);
}

// The list of tasks

void CUIRecruitSeasonalMissionListItem::SetData(Shared<CMissionTaskData> task, std::function<void()> onGetReward) {
    m_MissionTaskData = std::move(task);
    m_OnGetReward = std::move(onGetReward);
    if (!m_MissionTaskData || !m_MissionTaskData->Templet) return;
    const CMissionTaskData& shown = *m_MissionTaskData;
    m_PointText->SetText(Format("{0}", shown.Templet->Value));
    ShowReward(m_ExtraRewardThumbnailSlot, shown);
    m_RewardButton->GetNode()->SetActive(shown.TaskStatus == MST_COMPLETED);
    m_AlreadyRewardedIconObject->SetActive(shown.IsGetReward());
}

void CUIRecruitSeasonalMissionListItem::OnClickRewardButton() {
    if (!m_MissionTaskData || !m_MissionTaskData->Templet) return;
    Run(SeasonalMissions::Claim(m_MissionTaskData, m_MissionTaskData->MissionCategoryType(), m_OnGetReward));
}

// The popup

void CUIRecruitSeasonalMission::SetData(Row<CRecruitGroupTemplet> group) {
    m_RecruitTemplet = group;
    OpenUI();
    UpdateSlider();
}

void CUIRecruitSeasonalMission::OnOpen() {
    PopupWindow::OnOpen();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

void CUIRecruitSeasonalMission::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    m_MissionTaskDataList.clear();
}

void CUIRecruitSeasonalMission::UpdateSlider() {
    if (!m_RecruitTemplet) return;
    const auto tasks =
        SeasonalMissions::Tasks(SeasonalMissions::CategoryOf(m_RecruitTemplet->RecruitType), m_RecruitTemplet->ID);
    if (tasks.empty()) return;
    m_MissionTaskDataList = tasks;
    int64_t most = 0;
    for (const auto& task : tasks) most = std::max(most, task->CurrentValue);
    m_CurrentPointText->SetText(Format(GetML("SYS_RECRUIT_TITLE_SEASONAL_MISSION_MILEAGE"), most));
    m_Guage->SetMaxValue(float(tasks.size()));
    m_Guage->SetValueWithoutNotify(SeasonalMissions::GaugeValue(tasks));
    for (size_t i = 0; i < m_MissionListItems.size() && i < tasks.size(); ++i)
        m_MissionListItems[i]->SetData(tasks[i], Guard([this] { UpdateSlider(); }));
}
