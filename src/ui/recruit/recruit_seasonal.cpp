/*
 * Draws a seasonal recruit banner and its draw-count tasks on three surfaces: the pick-up page,
 * the page where one hero is chosen, and a popup with the banner's tasks on one gauge. The shared
 * path starts with a banner type mapped to a mission category; the tasks of that category and
 * group are then gathered in order of target and one is picked for show. Claiming runs as a
 * routine that asks the server, shows the reward, and then calls back into the surface that
 * started it, which fetches its tasks afresh. The selection page takes one of two layouts,
 * depending on whether the recruit manager's selection has been made. Each page keeps its banner
 * so that it can redraw after a claim, and drops it on close.
 */
#include "ui/recruit/recruit_seasonal.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit.h"
#include "ui/recruit/recruit_festival.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

using enum MISSION_CATEGORY_TYPE;
using enum MISSION_TASK_STATUS;

// The result feeds `Tasks`, which answers MCT_NONE with an empty list, so a banner of another type
// ends up with no task to show and an empty popup list rather than an error.
MISSION_CATEGORY_TYPE SeasonalMissions::CategoryOf(RECRUIT_TYPE type) {
    if (type == RECRUIT_TYPE::SEASONAL_SELECTION) return MCT_SEASONAL_SELECTION;
    if (type == RECRUIT_TYPE::SEASONAL) return MCT_SEASONAL_PICKUP;
    return MCT_NONE;
}

// Filters the category's whole task list down to one group, since a category can hold tasks of
// several banners. The order of the result matters: `Current` takes the first open task and
// `GaugeValue` walks the targets upwards.
MissionTasks SeasonalMissions::Tasks(MISSION_CATEGORY_TYPE category, int groupID) {
    MissionTasks tasks;
    if (category == MCT_NONE) return tasks;
    const auto data = CMissionManager::Instance().GetMissionData(category);
    if (!data) return tasks;
    for (const auto& task : data->MissionTaskList)
        if (task && task->Templet && task->Templet->GroupID == groupID) tasks.push_back(task);
    // The filter above has dropped null tasks and null templets, so the sort key can be read
    // directly. Being stable, the sort leaves tasks with equal targets in the order of the mission
    // data.
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->Value; });
    return tasks;
}

// Anything but MST_DONE counts as open, so a finished but unclaimed task is offered before a later
// one in progress: with DONE, COMPLETED, PROGRESS the second is returned. Null comes back only for
// an empty list.
Shared<CMissionTaskData> SeasonalMissions::Current(const MissionTasks& tasks) {
    if (tasks.empty()) return nullptr;
    const auto open = std::ranges::find_if(tasks, [](const auto& task) { return task->TaskStatus != MST_DONE; });
    return open != tasks.end() ? *open : tasks.back();
}

// Counts the leading tasks whose target has been reached, then adds the fraction of the way to the
// next one. With three tasks at 10, 20 and 30 the targets sit at 0.5, 1.75 and 3; if the first two
// are reached and the third counts 25, then `f` is 0.5 and the result is 1.75 + 1.25 * 0.5 =
// 2.375.
float SeasonalMissions::GaugeValue(const MissionTasks& tasks) {
    const int n = int(tasks.size());
    int passed = 0;
    int64_t previous = 0;
    for (const auto& task : tasks) {
        // Completed and claimed tasks both count as passed, so taking a reward does not move the
        // gauge. The walk stops at the first unreached task, which relies on the rising order from
        // `Tasks`.
        if (task->TaskStatus == MST_NONE || task->TaskStatus == MST_PROGRESS) break;
        previous = task->Templet->Value;
        ++passed;
    }
    // Leaving here when all are passed keeps the index below within the list; it also covers an
    // empty list, which gives 0.
    if (passed >= n) return float(n);
    const CMissionTaskData& next = *tasks[size_t(passed)];
    // A target shared with the task before leaves no span: the task is not reached yet, so it adds nothing.
    const int64_t span = next.Templet->Value - previous;
    // The clamp holds the value inside the current stretch: a counter below the previous target
    // adds nothing, and one beyond the next target, while its status still says unreached, stops
    // at that target.
    const double f = span > 0 ? std::clamp(double(next.CurrentValue - previous) / double(span), 0.0, 1.0) : 0.0;
    // The first stretch is only half a unit long and starts at 0. The general formula below would
    // start below zero for `passed` 0, so it needs its own case.
    if (passed == 0) return float(0.5 * f);
    // With one task the first target is also the last; the steps between do not arise.
    const double between = n > 1 ? 0.5 / double(n - 1) : 0.0;
    // The half unit saved on the first stretch is spread over the other n - 1, making each 1 +
    // `between` long. With `f` at 0 this gives 0.5 for one passed task, and it would reach exactly
    // n for n of them.
    return float((passed - 0.5) + between * (passed - 1) + (1.0 + between) * f);
}

// The parameters are taken by value because the routine outlives the click that starts it.
// `refresh` may be empty, and it is not called on any of the early exits.
Routine SeasonalMissions::Claim(Shared<CMissionTaskData> task, MISSION_CATEGORY_TYPE category,
                                std::function<void()> refresh) {
    if (!task || !task->Templet) co_return;
    const auto templet = MissionTables::Instance().GetMissionTaskTemplet(task->MissionTaskID());
    // Only rewards that contain equipment are held back by a full inventory, and this is tested
    // before the request goes out, so the task stays claimable.
    if (templet && CUtilUI::IsExistItemTypeFromReward(templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        co_return;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer neither the redraw nor the notification happens, and the page keeps
    // showing the task as it was.
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty())
        co_await CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitle(GetML("SYS_RECEIVED_REWARD"))
            ->RewardResult();
    // The claim went through even when nothing shows for it: the page is drawn again so that its button goes.
    if (refresh) refresh();
    // Sent after the refresh and even when no callback was given, so listeners elsewhere hear of
    // every answered claim.
    CUIManager::Instance().Notify(IEventType::UI_RECRUIT_MISSION_REWARD);
}

namespace {

/// The reward of a task in its slot, dimmed and checked once taken.
void ShowReward(const Handle<CUIItemThumbnailSlot>& slot, const CMissionTaskData& task) {
    // Dim and check are cleared first because the same slot is drawn again for other tasks, and a
    // claimed one would otherwise leave its marks behind. Only the first item of the reward is
    // shown; with no items the slot's node is hidden, and a later task with a reward turns it on
    // again.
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

// Returns the task it drew, and the pages keep it as the one their claim button takes. Text and
// gauge are both capped: a count of 12 against 30 reads 12/30 with the gauge at 0.4, and 37
// against 30 reads 30/30 with the gauge full.
Shared<CMissionTaskData> SeasonalMissions::ShowCurrent(const TaskDisplay& display, MISSION_CATEGORY_TYPE category,
                                                       int groupID) {
    const auto current = Current(Tasks(category, groupID));
    if (!current) return nullptr;
    const CMissionTaskData& task = *current;
    ShowReward(display.Reward, task);
    display.Name->SetText(task.MissionName());
    const int64_t target = task.Templet->Value;
    display.Points->SetText(Format("{0}/{1}", std::min(task.CurrentValue, target), target));
    display.Gauge->SetMaxValue(1);
    // A target below 1 counts as reached, which also avoids a division by zero.
    display.Gauge->SetValueWithoutNotify(
        target < 1 ? 1.0f : float(std::clamp(double(task.CurrentValue) / double(target), 0.0, 1.0)));
    // MST_DONE is not ready: once the last task is claimed it stays on show, but without its
    // button.
    const bool ready = task.TaskStatus == MST_COMPLETED;
    display.Claim->GetNode()->SetActive(ready);
    display.Ready->SetActive(ready);
    return current;
}

namespace {

// Gives 0 for a null group or one without pick-ups, so callers can pass a row unchecked; they then
// test for 0 or for a missing character templet.
int FirstPickupOf(const Row<CRecruitGroupTemplet>& group) {
    return group && !group->PickupIDsList.empty() ? group->PickupIDsList.front() : 0;
}

}  // namespace

// The page

void CUIRecruitSeasonalPage::OnCreated() {
    CUIRecruitPage::OnCreated();
    RecruitPageVideo::AimAtMainCamera(m_PickupVideo);
}

void CUIRecruitSeasonalPage::SetData(const Shared<CUIRecruitData>& banner) {
    // Kept for the redraw after a claim. On that redraw `banner` refers to this very member, so
    // resetting it anywhere in this method would empty the argument as well.
    m_Recruitdata = banner;
    CUIRecruitPage::SetData(banner);
    if (m_RecruitGroupTemplet)
        ShowPeriod(m_DateText, m_RecruitGroupTemplet->StartDateTime, m_RecruitGroupTemplet->EndDateTime);
    if (const auto character = m_RecruitGroupTemplet ? CharacterTables::Instance().GetCharacterTemplet(
                                                           FirstPickupOf(m_RecruitGroupTemplet))
                                                     : nullptr;
        character && m_CharacterThumbnail)
        m_CharacterThumbnail->SetData(character->ID, 1, character->BasicStar, 0);
    // The braces fill `TaskDisplay` by position. Name and points are both text handles, so
    // swapping them would still compile and show each in the other's place.
    m_CurrentMissionTaskData =
        banner ? SeasonalMissions::ShowCurrent({m_MissionRewardItemThumbnailSlot, m_GaugeSlider, m_MissionNameText,
                                                m_PointText, m_GetRerwardButton, m_EnableGetRewardNotiObject},
                                               MCT_SEASONAL_PICKUP, banner->GroupID)
               : nullptr;
    if (m_RecruitGroupTemplet)
        RecruitPageVideo::Load(*this, m_PickupVideo, m_RecruitGroupTemplet->VideoFileName, m_CurrentVideoClip);
}

// With the banner gone, a claim that is answered after closing finds `m_Recruitdata` null and does
// not redraw the closed page.
void CUIRecruitSeasonalPage::Close() {
    m_Recruitdata = nullptr;
    m_CurrentMissionTaskData = nullptr;
    CUIRecruitPage::Close();
}

void CUIRecruitSeasonalPage::OnClickInfoButton() {
    if (!m_RecruitGroupTemplet || m_RecruitGroupTemplet->PickupIDsList.empty()) return;
    RecruitCards::OpenFullPower(m_RecruitGroupTemplet->PickupIDsList.front(), true);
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
    // Stored before the check, so a row given no task also loses its old one and its button does
    // nothing.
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
    // The category comes from the task, as the row is not told which kind of banner it belongs to.
    // `Claim` receives its own copy of the callback, which matters because running it leads
    // through `UpdateSlider` back to `SetData`, where `m_OnGetReward` is replaced.
    Run(SeasonalMissions::Claim(m_MissionTaskData, m_MissionTaskData->MissionCategoryType(), m_OnGetReward));
}

// The popup

void CUIRecruitSeasonalMission::SetData(Row<CRecruitGroupTemplet> group) {
    // Must be set before `UpdateSlider`, which takes no argument and reads the banner from here,
    // both now and on each redraw after a claim.
    m_RecruitTemplet = group;
    OpenUI();
    UpdateSlider();
}

void CUIRecruitSeasonalMission::OnClose() { m_MissionTaskDataList.clear(); }

void CUIRecruitSeasonalMission::UpdateSlider() {
    if (!m_RecruitTemplet) return;
    const auto tasks =
        SeasonalMissions::Tasks(SeasonalMissions::CategoryOf(m_RecruitTemplet->RecruitType), m_RecruitTemplet->ID);
    if (tasks.empty()) return;
    m_MissionTaskDataList = tasks;
    // Each task carries its own counter, so the largest stands for the banner's total: counters of
    // 10, 20 and 25 show 25.
    int64_t most = 0;
    for (const auto& task : tasks) most = std::max(most, task->CurrentValue);
    m_CurrentPointText->SetText(Format(GetML("SYS_RECRUIT_TITLE_SEASONAL_MISSION_MILEAGE"), most));
    // The maximum is the number of tasks, the same scale that `GaugeValue` returns.
    m_Guage->SetMaxValue(float(tasks.size()));
    m_Guage->SetValueWithoutNotify(SeasonalMissions::GaugeValue(tasks));
    // Rows take the tasks in order of target, up to the shorter of the two lists. A claim from one
    // row redraws them all, along with the gauge.
    for (size_t i = 0; i < m_MissionListItems.size() && i < tasks.size(); ++i)
        m_MissionListItems[i]->SetData(tasks[i], Guard([this] { UpdateSlider(); }));
}

// The heroes to choose among

void CUIZivodoDemiSlotItem::SetData(int characterID) {
    m_Cell->UpdateContent({.CharUID = 0, .ID = characterID, .State = CHARPAGE_STATE::DEFAULT});
    m_Cell->UpdateSelection();
    m_Cell->ShowAsOffer();
    // Ownership is looked up by character ID, and exactly one of the two icons is on.
    const bool owned = CPlayer::CharacterInventory().GetCharacterByID(characterID) != nullptr;
    m_HaveIconObject->SetActive(owned);
    m_NewIconObject->SetActive(!owned);
    // Drawing a slot clears its highlight, so `SetSelect` has to come after this call.
    m_SelectObject->SetActive(false);
}

void CUIZivodoDemiSlotItem::SetSelect(bool selected) { m_SelectObject->SetActive(selected); }

int CUIZivodoDemiSlotItem::CharacterID() const { return m_Cell->CharacterID(); }

// The seasonal selection

void CUIRecruitSeasonalSelectionPage::OnCreated() {
    CUIRecruitPage::OnCreated();
    RecruitPageVideo::AimAtMainCamera(m_PickupVideo);
}

void CUIRecruitSeasonalSelectionPage::SetData(const Shared<CUIRecruitData>& banner) {
    GetNode()->SetActive(true);
    m_Data = banner;
    m_RecruitSeletionData = &CRecruitManager::Instance()->RecruitSeasonalSelection;
    // Fetched before either layout is drawn: the candidates, their slots and the index passed by a
    // click all refer to positions in this list.
    m_RecruitGroupTempletList = RecruitTables::Instance().GetRecruitGroupList(RECRUIT_TYPE::SEASONAL_SELECTION);
    if (m_RecruitGroupTempletList.empty()) {
        CDebug::LogError("m_RecruitGroupTempletList == null");
        if (const auto recruit = CUIManager::Instance().FindOpen<CUIRecruit>()) recruit->Close();
        return;
    }
    // Both sets are hidden before one is shown, so a redraw after the choice leaves nothing of the
    // old layout, and a node listed in both sets still ends up visible.
    for (const auto& node : m_BeforeSelectObjectList) node->SetActive(false);
    for (const auto& node : m_AfterSelectObjectList) node->SetActive(false);
    if (m_RecruitSeletionData->IsSelected()) {
        SetAfterSelect();
    } else {
        SetBeforeSelect();
    }
}

void CUIRecruitSeasonalSelectionPage::Close() {
    m_Data = nullptr;
    m_SelectRecruit = nullptr;
    m_CurrentMissionTaskData = nullptr;
    CUIRecruitPage::Close();
}

void CUIRecruitSeasonalSelectionPage::SetBeforeSelect() {
    for (const auto& node : m_BeforeSelectObjectList) node->SetActive(true);
    m_DateText->GetNode()->SetActive(true);
    m_DateText->SetText(GetML("SYS_SEASONAL_SELECTION_PERIOD_DESC"));
    // Slots without a candidate are hidden: four slots and three candidates leave the fourth off.
    // Slot, group, portrait and large image share one index, so their lists must keep the same
    // order.
    const size_t shown = std::min(m_CharacterMainPageScrollList.size(), m_RecruitGroupTempletList.size());
    for (size_t i = 0; i < m_CharacterMainPageScrollList.size(); ++i) {
        m_CharacterMainPageScrollList[i]->GetNode()->SetActive(i < shown);
        if (i >= shown) continue;
        const int characterID = FirstPickupOf(m_RecruitGroupTempletList[i]);
        m_CharacterMainPageScrollList[i]->SetData(characterID);
        if (i < m_Portraits.size())
            if (const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID))
                m_Portraits[i]->SetData(characterID, 1, character->BasicStar, 0);
    }
    // Highlights the first candidate, so there is a selection from the start. It runs after the
    // loop because `SetData` on each slot switches its highlight off.
    OnClickSelectCharacter(0);
}

void CUIRecruitSeasonalSelectionPage::OnClickSelectCharacter(int index) {
    // An index outside the candidates leaves the previous highlight and `m_SelectRecruit`
    // untouched.
    if (index < 0 || size_t(index) >= m_RecruitGroupTempletList.size()) return;
    for (size_t i = 0; i < m_CharacterMainPageScrollList.size(); ++i)
        m_CharacterMainPageScrollList[i]->SetSelect(int(i) == index);
    for (size_t i = 0; i < m_CharacterImages.size(); ++i) m_CharacterImages[i]->SetActive(int(i) == index);
    m_SelectRecruit = m_RecruitGroupTempletList[size_t(index)];
    if (const auto character = CharacterTables::Instance().GetCharacterTemplet(FirstPickupOf(m_SelectRecruit))) {
        m_BeforeNameText->SetText(GetML(character->NameIDSymbol));
        m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
        m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
        // A hero of fewer stars after one of more: the marks beyond its stars go dark too.
        for (size_t i = 0; i < m_StarObjects.size(); ++i) m_StarObjects[i]->SetActive(int(i) < character->BasicStar);
    }
    SetRecruitGroupTemplet(m_SelectRecruit);
}

void CUIRecruitSeasonalSelectionPage::OnClickCharacterInfo() {
    const int characterID = FirstPickupOf(m_SelectRecruit);
    if (characterID == 0) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    // A hero the player has opens as the player's own character; otherwise the popup is opened
    // from the bare ID.
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(characterID)) {
        popup->Open(owned);
    } else {
        popup->Open(characterID, 1, 0);
    }
}

void CUIRecruitSeasonalSelectionPage::OnClickInfoButton() {
    const auto& selection = CRecruitManager::Instance()->RecruitSeasonalSelection;
    // Once the choice is made it takes precedence over the highlighted candidate, which counts
    // only before that.
    const int characterID = selection.IsSelected() ? selection.PickupCharID : FirstPickupOf(m_SelectRecruit);
    if (characterID > 0) RecruitCards::OpenFullPower(characterID, true);
}

void CUIRecruitSeasonalSelectionPage::OnClickSelect() {
    // The lookup may come before the null test because `FirstPickupOf` accepts a null row.
    const auto character = CharacterTables::Instance().GetCharacterTemplet(FirstPickupOf(m_SelectRecruit));
    if (!m_SelectRecruit || !character) return;
    Run(CoSelect(m_SelectRecruit, GetML(character->NickNameIDSymbol) + " " + GetML(character->NameIDSymbol)));
}

// Group and name are taken by value: closing the page clears `m_SelectRecruit` while the question
// or the request is pending, and the request must still carry the group that the question named.
Routine CUIRecruitSeasonalSelectionPage::CoSelect(Row<CRecruitGroupTemplet> group, std::string name) {
    const bool accepted =
        co_await CUIMessageBox::QuestionMessage(GetML("SYS_FES_RECRUIT_SELECTION_INFO_03"),
                                                Format(GetML("SYS_FES_RECRUIT_SELECTION_WARNNING"), name))
            ->SetYes(GetML("SYS_OK"))
            ->ResultButton();
    if (!accepted) co_return;
    CWebREQ_RecruitSelectGroup request;
    request.GroupID = group->ID;
    // A request without an answer ends here, with the page still in its layout from before the
    // choice.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The window opens again on the chosen hero's banner, which now stands in the list.
    const auto& selection = CRecruitManager::Instance()->RecruitSeasonalSelection;
    if (const auto recruit = CUIManager::Instance().FindOpen<CUIRecruit>())
        recruit->Open(FirstPickupOf(selection.Templet()));
    CUIManager::Instance().SimpleMessage(Format(GetML("SYS_SEASONAL_SELECTION_RECRUIT_DESC_03"), name), 2);
}

void CUIRecruitSeasonalSelectionPage::SetAfterSelect() {
    for (const auto& node : m_AfterSelectObjectList) node->SetActive(true);
    const auto& selection = CRecruitManager::Instance()->RecruitSeasonalSelection;
    // The banner comes from the stored selection, not from the highlighted candidate, which may be
    // null by now. The period below is likewise the selection's own rather than the group's dates.
    m_RecruitGroupTemplet = selection.Templet();
    ShowPeriod(m_DateText, selection.m_SeletionStartTime, selection.m_SelectionEndTime);
    if (m_RecruitGroupTemplet)
        RecruitPageVideo::Load(*this, m_PickupVideo, m_RecruitGroupTemplet->VideoFileName, m_CurrentVideoClip);
    if (const auto character = CharacterTables::Instance().GetCharacterTemplet(FirstPickupOf(m_RecruitGroupTemplet))) {
        m_CharacterThumbnail->SetData(character->ID, 1, character->BasicStar, 0);
        m_AfterNameText->SetText(GetML(character->NameIDSymbol));
        m_NickNameText->SetText(GetML(character->NickNameIDSymbol));
    }
    m_CurrentMissionTaskData =
        m_Data ? SeasonalMissions::ShowCurrent({m_MissionRewardItemThumbnailSlot, m_GaugeSlider, m_MissionNameText,
                                                m_PointText, m_GetRerwardButton, m_EnableGetRewardNotiObject},
                                               MCT_SEASONAL_SELECTION, m_Data->GroupID)
               : nullptr;
    RefreshPityUI();
}

void CUIRecruitSeasonalSelectionPage::OnClickGetRewardButton() {
    Run(SeasonalMissions::Claim(m_CurrentMissionTaskData, MCT_SEASONAL_SELECTION, Guard([this] {
                                    // Goes through the whole of `SetData`, so the layout is
                                    // decided again and the next open task is looked up.
                                    if (m_Data) SetData(m_Data);
                                })));
}

// Passes the chosen banner, as `SetAfterSelect` does; the popup derives the mission category from
// that row's recruit type.
void CUIRecruitSeasonalSelectionPage::OnClickRewardInfoButton() {
    CUIManager::Instance().GetUI<CUIRecruitSeasonalMission>()->SetData(
        CRecruitManager::Instance()->RecruitSeasonalSelection.Templet());
}
