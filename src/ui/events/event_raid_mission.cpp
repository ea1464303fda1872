/*
 * Draws the raid event window and sends its reward claims. InitData merges the tasks of the chosen
 * raid category and of its completion category into one list, and every later redraw looks its
 * tasks up there by dungeon type and step, so it has to run before the window is drawn. UpdateUI
 * picks the step and redraws the whole window, while UpdateStepUI redraws only what hangs on the
 * chosen step. Clicks on claims meet in OnClickReward, which lets one request run at a time;
 * CoReward then shows what came and redraws, or goes through CoReread when no answer arrived.
 */
#include "ui/events/event_raid_mission.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/missions/mission_records.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/toggle_state.h"
#include "ui/display/display_lists.h"
#include "ui/events/event_mission_pages.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using enum UI_REWARD_ITEM_TYPE;

bool HasSubType(const CMissionTaskData& task, int type) { return int(task.Templet->MissionCategorySubType) == type; }

std::string CharacterPicture(int rewardID) {
    return Format("CLG_Event_Character_{0}", RaidMissionRules::RewardCharacterOf(rewardID).ID);
}

// An ID without an item row counts as no equipment, so its slot keeps showing a count.
bool IsEquipmentItem(int itemID) {
    const auto item = ItemTables::Instance().GetItemTemplet(itemID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

}  // namespace

// ---- Step mission rows ----

void CUIEventRaidMissionListScrollCell::UpdateContent(const Shared<CMissionTaskData>& task) {
    // The base class fills the reward slots first; the loop below only corrects how their counts
    // are shown, so it has to come after.
    CUIMissionListScrollCell::UpdateContent(task);
    if (!task) return;
    for (const auto& slot : RewardSlots()) {
        if (!slot || !slot->GetNode()->IsActive()) continue;
        // Equipment shows no number at all; every other active slot gets its count written out
        // again.
        if (slot->ItemType == UIT_ITEM && IsEquipmentItem(slot->ItemTempleteID)) {
            slot->SetShowCount(false);
            continue;
        }
        slot->SetCount(slot->ItemCount);
    }
}

// ---- Dungeon type buttons ----

void CUIEventRaidMissionDungeonButton::UpdateUI(const Shared<CMissionTaskData>& allClear) {
    // Without an all-clear task the button keeps the look it had.
    if (!allClear) return;
    const bool rewarded = allClear->IsGetReward();
    // The window calls SelectUI after this, and that sets the same nodes again, so a rewarded type
    // that is selected still shows its selection.
    if (rewarded)
        for (const auto& node : m_Select) node->SetActive(false);
    for (const auto& node : m_Complete) node->SetActive(rewarded);
    m_RewardCharacter->SetSprite(CResourceManager::Instance()->GetSprite(
        RESOURCE_TYPE::RT_CHALLENGE, CharacterPicture(allClear->Templet->RewardID)));
}

void CUIEventRaidMissionDungeonButton::SelectUI(bool on) {
    for (const auto& node : m_Select) node->SetActive(on);
}

// A step of -1 means that no step is being played: the complete mark takes the place of the step
// text. The two are never shown together.
void CUIEventRaidMissionDungeonButton::SetPlayingText(int step) {
    m_CompleteStep->SetActive(step == -1);
    m_PlayingStep->GetNode()->SetActive(step != -1);
    if (step != -1) m_PlayingStep->SetText(GetML("SYS_MISSION_DMRAID_EVENT_DESC_01", step));
}

void CUIEventRaidMissionDungeonButton::RedDotCheck(bool on) { m_RedDot->SetActive(on); }

void CUIEventRaidMissionDungeonButton::OnClickButton() {
    if (OnSelect) OnSelect(m_type);
}

// ---- Step toggles ----

void CUIEventRaidMissionStep::UpdateUI(const MissionTasks& tasks, int dungeonType, CONTENT_TASK_TYPE completeType) {
    m_RedDot->SetActive(false);
    // Step 1 is open from the start. A later step opens only when the reward of the step before it
    // has been taken: step 3 stays locked while step 2's completion task is done but unclaimed,
    // and also when that task is not found.
    bool unlocked = m_Step == 1;
    if (!unlocked) {
        const auto before = RaidMissionRules::StepCompleteTask(tasks, dungeonType, completeType, m_Step - 1);
        unlocked = before && before->IsGetReward();
    }
    if (unlocked)
        m_RedDot->SetActive(std::ranges::any_of(tasks, [&](const Shared<CMissionTaskData>& task) {
            // The task type is not tested, so a claimable completion task of this step lights the
            // dot as well as its ordinary missions.
            return task && HasSubType(*task, dungeonType) && task->Templet->GroupID == m_Step && task->CanGetReward();
        }));
    m_Lock->SetActive(!unlocked);
    m_Text->SetActive(unlocked);
    m_Toggle->SetInteractable(unlocked);
    // The states read the toggle's interactable flag, so they are refreshed after it has been set.
    for (const auto& state : m_ToggleState) state->OnToggle(m_Toggle->IsOn(), m_Toggle->IsInteractable());
}

// ---- The window ----

TextHash CUIEventRaidMission::GetWindowNameID() {
    return Symbol::GetCustomHashCode(Raid1() ? "SYS_EVENT_RAID1_MISSION_TITLE" : "SYS_EVENT_RAID2_MISSION_TITLE");
}

void CUIEventRaidMission::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_BG};
}

void CUIEventRaidMission::OnAwake() {
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(std::move(task)); });
    m_MissionScrollView->OnClickReward =
        Guard([this](Shared<CMissionTaskData> task) { OnClickReward(std::move(task)); });
    // These two ignore the number they are given and look the completion task up at the moment of
    // the click, so they follow the type and step selected then.
    m_StepMission->OnClickMoveAction = Guard([this](int) { OnClickMove(CompleteTaskOf(m_dungeonType, m_step)); });
    m_StepMission->OnClickRewardAction = Guard([this](int) { OnClickReward(CompleteTaskOf(m_dungeonType, m_step)); });
    m_UIToggleGroup->InitToggleGroup(Guard([this](int step) { OnClickStep(step); }));
    BindButtons();
}

void CUIEventRaidMission::BindButtons() {
    // The buttons of both raids are bound once here, because OnClickOtherRaid swaps the raid
    // within the same window.
    for (const auto* buttons : {&m_Type1Button, &m_Type2Button})
        for (const auto& button : *buttons) button->OnSelect = Guard([this](int type) { OnClickDungeonType(type); });
}

void CUIEventRaidMission::Open(MISSION_CATEGORY_TYPE category) {
    // The data comes first, since OnOpen draws from the task list and the chosen dungeon type.
    InitData(category);
    OpenUI();
}

CONTENT_TASK_TYPE CUIEventRaidMission::CompleteType() const {
    return RaidMissionRules::CompleteTaskType(m_CategoryType);
}

// Step 0 asks for the all-clear task of the type, steps 1 to 5 for the completion task of that
// step. The result can be null, and callers check it.
Shared<CMissionTaskData> CUIEventRaidMission::CompleteTaskOf(int type, int step) const {
    return RaidMissionRules::StepCompleteTask(m_MissionTaskList, type, CompleteType(), step);
}

void CUIEventRaidMission::InitData(MISSION_CATEGORY_TYPE category) {
    m_CategoryType = category;
    m_MissionTaskList.clear();
    auto& missions = CMissionManager::Instance();
    // A category without mission data is skipped, which may leave the list shorter or empty; the
    // drawing code copes with tasks that are not found.
    for (const auto part : {category, RaidMissionRules::CompleteCategory(category)})
        if (const auto data = missions.GetMissionData(part))
            m_MissionTaskList.insert(m_MissionTaskList.end(), data->MissionTaskList.begin(),
                                     data->MissionTaskList.end());
    // Both raids carry the same dungeon types in the same order, so the first raid's buttons choose for both.
    m_dungeonType = m_Type1Button.empty() ? 0 : m_Type1Button.front()->Type();
    // The window starts on the first type whose all-clear reward is still to be taken: with 301
    // taken and 302 not, it starts on 302. When all are taken, the first button's type set above
    // remains.
    for (const auto& button : m_Type1Button) {
        const auto allClear = CompleteTaskOf(button->Type(), 0);
        if (allClear && !allClear->IsGetReward()) {
            m_dungeonType = button->Type();
            break;
        }
    }
}

void CUIEventRaidMission::OnOpen() {
    CUIWindow::OnOpen();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML(GetWindowNameID()));
    UpdateUI();
}

// A claim whose answer was lost may have been kept by the server all the same: the window draws again from what the
// server holds.
Routine CUIEventRaidMission::CoReread() {
    if (!co_await CNetwork::Request(CWebREQ_MissionInfo{})) co_return;
    // The window may have been closed while the request was under way.
    if (!IsOpen) co_return;
    // InitData chooses a dungeon type of its own, so the player's choice is kept aside and put
    // back before drawing.
    const int type = m_dungeonType;
    InitData(m_CategoryType);
    m_dungeonType = type;
    UpdateUI();
}

void CUIEventRaidMission::UpdateUI() {
    using enum MISSION_CATEGORY_TYPE;
    // The first step whose completion reward is not yet taken is selected: with steps 1 and 2
    // taken it is 3. Step 5 stands when none is left, and steps without a completion task are
    // passed over.
    m_step = 5;
    for (int step = 1; step <= 5; ++step) {
        const auto complete = CompleteTaskOf(m_dungeonType, step);
        if (complete && !complete->IsGetReward()) {
            m_step = step;
            break;
        }
    }
    // Set without notice, so that OnClickStep does not run and draw the step a second time;
    // UpdateStepUI is called further down.
    m_UIToggleGroup->SetIsOnWithoutNotify(m_step);

    // Each boss of each raid has its own title; any other dungeon type has none.
    static constexpr const char* RaidTitles[2][3] = {
        {"SYS_POPUP_MISSION_DMRAID1_EVENT_TITLE_1", "SYS_POPUP_MISSION_DMRAID1_EVENT_TITLE_2",
         "SYS_POPUP_MISSION_DMRAID1_EVENT_TITLE_3"},
        {"SYS_POPUP_MISSION_DMRAID2_EVENT_TITLE_1", "SYS_POPUP_MISSION_DMRAID2_EVENT_TITLE_2",
         "SYS_POPUP_MISSION_DMRAID2_EVENT_TITLE_3"}};
    // Type 301 gives index 1 and so the first title of the raid's row; 304 gives 4, which is out
    // of range and leaves the title empty.
    const int typeIndex = m_dungeonType - 300;
    m_Title->SetText(typeIndex >= 1 && typeIndex <= 3 ? GetML(RaidTitles[Raid1() ? 0 : 1][typeIndex - 1])
                                                      : std::string());
    m_OtherDungeonTitle->SetText(
        GetML(Raid1() ? "SYS_MISSION_DMRAID_2_EVENT_TITLE" : "SYS_MISSION_DMRAID_1_EVENT_TITLE"));
    m_OtherDungeonButton->GetNode()->SetActive(
        CUIContentManager::IsUnLock(Raid1() ? CONTENT_LOCK_TYPE::PVE_RAID_B : CONTENT_LOCK_TYPE::PVE_RAID_A));

    const auto allClear = CompleteTaskOf(m_dungeonType, 0);
    m_AllClearCheckObj->SetActive(allClear && allClear->TaskStatus == MISSION_TASK_STATUS::MST_DONE);
    m_AllClearRewardButton->SetInteractable(allClear && allClear->CanGetReward());
    if (allClear) {
        const auto character = RaidMissionRules::RewardCharacterOf(allClear->Templet->RewardID);
        if (m_AllClearRewardItem) m_AllClearRewardItem->SetData(UIT_CHARACTER, character.ID, character.Count);
        // The hero's own thumbnail stands in the slot beneath while the art lacks the larger picture.
        const auto picture = CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_CHARACTER,
                                                                     Format("CT_{0}", character.ID), false);
        m_AllClearRewardImage->GetNode()->SetActive(picture != nullptr);
        if (picture) m_AllClearRewardImage->SetSprite(picture);
        m_AllClearRewardText->SetText(
            GetML("SYS_MISSION_DMRAID_COMPLETE_REWARD", GetML(Format("{0}_Name", character.ID)), character.Count));
        const int64_t goal = allClear->Templet->Value;
        // With 12 of 15 cleared the text reads 12/15 and the slider stands at 12 on a range from 0
        // to 15. The range is set before the value because the goal belongs to the task and can
        // change with the dungeon type.
        m_AllClearRewardCount->SetText(Format("{0}/{1}", allClear->CurrentValue, goal));
        m_AllClearRewardSlider->SetMinValue(0);
        m_AllClearRewardSlider->SetMaxValue(float(goal));
        m_AllClearRewardSlider->SetValueWithoutNotify(float(allClear->CurrentValue));
    }

    m_Type1ButtonObj->SetActive(Raid1());
    m_Type2ButtonObj->SetActive(!Raid1());
    for (const auto& button : Raid1() ? m_Type1Button : m_Type2Button) {
        const int type = button->Type();
        if (const auto task = CompleteTaskOf(type, 0)) button->UpdateUI(task);
        // Any claimable task of the type counts here: ordinary missions, step completions and the
        // all-clear.
        button->RedDotCheck(std::ranges::any_of(m_MissionTaskList, [&](const Shared<CMissionTaskData>& task) {
            return HasSubType(*task, type) && task->CanGetReward();
        }));
        button->SelectUI(type == m_dungeonType);
        int playing = -1;
        // Takes the first completion task in list order that is still being played. Group 0 is
        // left out because it is the all-clear, not a step; if nothing matches, -1 makes the
        // button show its complete mark.
        for (const auto& task : m_MissionTaskList)
            if (HasSubType(*task, type) && task->MissionTaskType() == CompleteType() && task->Templet->GroupID != 0 &&
                task->IsPlaying()) {
                playing = task->Templet->GroupID;
                break;
            }
        button->SetPlayingText(playing);
    }
    UpdateStepUI();
    // The list holds only the raid on show, so the other raid's claims are asked of the mission
    // manager.
    m_ReddotLeftDownObj->SetActive(
        CMissionManager::Instance().IsGetRewardRaidMision(Raid1() ? MCT_EVENT_RAID_2 : MCT_EVENT_RAID_1));
}

void CUIEventRaidMission::UpdateStepUI() {
    MissionTasks list;
    // The step's completion task is kept out of the rows, as it has a place of its own in
    // m_StepMission.
    for (const auto& task : m_MissionTaskList)
        if (HasSubType(*task, m_dungeonType) && task->MissionTaskType() != CompleteType() &&
            task->Templet->GroupID == m_step)
            list.push_back(task);
    m_MissionScrollView->SetData(list, false, true);
    const auto complete = CompleteTaskOf(m_dungeonType, m_step);
    m_StepMission->GetNode()->SetActive(complete != nullptr);
    if (complete) m_StepMission->UpdateContent(complete);
    for (const auto& toggle : m_StepToggle) toggle->UpdateUI(m_MissionTaskList, m_dungeonType, CompleteType());
}

void CUIEventRaidMission::OnClickDungeonType(int type) {
    m_dungeonType = type;
    // The full redraw also picks the step anew for this type, so the step chosen for the former
    // type is not carried over.
    UpdateUI();
}

void CUIEventRaidMission::OnClickStep(int step) {
    m_step = step;
    // Only the step part is redrawn: UpdateUI would set m_step back to the first unclaimed step
    // and undo the click.
    UpdateStepUI();
}

void CUIEventRaidMission::OnClickOtherRaid() {
    using enum MISSION_CATEGORY_TYPE;
    InitData(Raid1() ? MCT_EVENT_RAID_2 : MCT_EVENT_RAID_1);
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML(GetWindowNameID()));
    UpdateUI();
}

void CUIEventRaidMission::OnClickAllClearReward() { OnClickReward(CompleteTaskOf(m_dungeonType, 0)); }

void CUIEventRaidMission::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIEventRaidMission::OnClickReward(Shared<CMissionTaskData> task) {
    // The task is null when a lookup by type and step found none. The flag drops further clicks
    // while a claim is waiting for its answer.
    if (!task || m_bRequesting) return;
    // A full inventory stops only rewards that contain equipment; no request is sent then.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull())
        return;
    Run(CoReward(std::move(task)));
}

Routine CUIEventRaidMission::CoReward(Shared<CMissionTaskData> task) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = task->MissionCategoryType();
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(request);
    // Cleared before the answer is looked at, so a failed request does not block later claims.
    m_bRequesting = false;
    if (!answer) {
        Run(CoReread());
        co_return;
    }
    // A claim that paid nothing is still taken: the page is drawn afresh without a popup.
    if (answer->ResultInfoList.empty()) {
        UpdateUI();
        co_return;
    }
    // Only a character line with a nonzero UID qualifies, since that UID is needed to find the
    // hero in the inventory.
    const auto hero = std::ranges::find_if(answer->ResultInfoList, [](const Shared<CUIRewardInfo>& line) {
        return line && line->m_eType == UIT_CHARACTER && line->m_nCharacterUID != 0;
    });
    // Only the first new hero of the answer is presented before the rewards are shown.
    if (hero != answer->ResultInfoList.end())
        if (const auto character = CPlayer::CharacterInventory().GetCharacter((*hero)->m_nCharacterUID)) {
            if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
                co_await directing->Open((*hero)->m_nCharacterUID, false);
            // The new hero is reported to the content tasks even if the presentation window could
            // not be had; otherwise this waits until the presentation has ended. It comes before
            // UpdateUI, so the redraw follows whatever progress it brings.
            CTaskContents contents;
            contents.GetCharacterList.push_back(character);
            CContentTaskManager::Instance().ProcessMission(std::move(contents));
        }
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(answer->ResultInfoList);
    if (popup) popup->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"));
    // The window is redrawn while the popup is open, and also when there is no popup; the top bar
    // follows once the popup has given its result.
    UpdateUI();
    if (!popup) co_return;
    co_await popup->RewardResult();
    CUITopMenu::UpdateProperties();
}
