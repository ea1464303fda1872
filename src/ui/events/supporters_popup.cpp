/*
 * Runs the event popup in two stages: a choice between the light and dark side, then a main view
 * with pages for buffs, step missions and step packages. OnOpen picks the stage from
 * IsSelectedType, and a confirmed choice calls the popup's Open again so that the same test leads
 * to the main view. Drawing reads the shared player state through Supporters(), whose
 * ClearMissionGroupID gives the step that the mission and package pages open on. The mission page
 * calls back into the main view for the side picture and the notice marks, so it must be given
 * that view when it is opened.
 */
#include "ui/events/supporters_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_messages.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/dialogs/content_schedulers.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_slots.h"
#include "ui/events/event_pages.h"
#include "ui/events/settlement.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/lobby/lobby.h"
#include "ui/missions/mission_main.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/shop/package_pages.h"

#include <algorithm>

namespace SupportersRules {

// Steps count from 1 and are not clamped here. With four steps, light step 2 stays 2 and dark step
// 2 becomes 6.
int PictureNumber(bool dark, int step, int maxStep) { return dark ? step + maxStep : step; }

const char* PictureCaption(int pictureNumber, int maxStep) {
    // The remainder finds the last step of either side: 4 % 4 and 8 % 4 are both 0, while 6 % 4 is
    // 2 and gets the common caption. Testing maxStep first keeps a zero from reaching the
    // division.
    return maxStep > 0 && pictureNumber % maxStep == 0 ? "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR_04"
                                                       : "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR";
}

// Days are folded into the hours, so 1 day, 2 hours, 3 minutes and 4 seconds reads 26:03:04. Zero
// and negative spans both read as zero, so a passed opening time does not print minus signs.
std::string Countdown(TimeSpan left) {
    if (left <= TimeSpan::Zero()) return "00:00:00";
    const int64_t hours = int64_t(left.TotalHours());
    return Format("{0:D2}:{1:D2}:{2:D2}", hours, left.Minutes(), left.Seconds());
}

}  // namespace SupportersRules

namespace {

using enum MISSION_CATEGORY_TYPE;

CRureziSupporters& Supporters() { return CPlayer::RureziSupportors(); }
bool IsDark() { return Supporters().Type == CHARACTER_ELEMENT_TYPE::CET_DARK; }

// This tests for dark and falls back to light, while CompleteCategory tests for light and falls
// back to dark. The two name the same side once the type is one of those two, which is why the
// pages that use them belong after the choice.
MISSION_CATEGORY_TYPE StepCategory() { return IsDark() ? MCT_RUREZI_SUPPORTERS_DARK : MCT_RUREZI_SUPPORTERS_LIGHT; }
MISSION_CATEGORY_TYPE CompleteCategory() {
    return Supporters().Type == CHARACTER_ELEMENT_TYPE::CET_LIGHT ? MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE
                                                                  : MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
}

// A step is matched by the GroupID in the mission's templet. The filtering works on a local list
// and keeps the manager's order, which FirstOfStep relies on when it takes the front entry.
MissionTasks TasksOfStep(MISSION_CATEGORY_TYPE category, int step) {
    MissionTasks tasks = CMissionManager::Instance().TasksOf(category);
    std::erase_if(tasks, [step](const auto& task) { return task->Templet->GroupID != step; });
    return tasks;
}

// Gives null when the step has no mission in the category, so callers test the result before they
// use it.
Shared<CMissionTaskData> FirstOfStep(MISSION_CATEGORY_TYPE category, int step) {
    const MissionTasks tasks = TasksOfStep(category, step);
    return tasks.empty() ? nullptr : tasks.front();
}

void ShowLocks(const std::vector<Handle<Node>>& locks, int current) {
    // With current at 2, entries 0 and 1 are hidden and entries 2 and up are shown. A current of 0
    // shows every lock.
    for (size_t k = 0; k < locks.size(); ++k) CExtension::SetActive(locks[k], int(k) >= current);
}

// Reads what the data scheduler holds for the general shop at this moment and requests nothing, so
// the package page calls it from inside the scheduler's answer.
std::vector<Shared<CShopProductData>> SideProducts() {
    std::vector<Shared<CShopProductData>> products;
    for (const auto& product : CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        if (product && product->Templet && product->Templet->ProductCategory == Supporters().CurrentProductCategory())
            products.push_back(product);
    return products;
}

}  // namespace

// ---- The side choice ----

void CUIRureziSupprotersSelectPopup::UpdateUI() {
    // An earlier countdown ends before a new one can start, so a redraw does not leave two
    // routines writing the same text.
    m_CoCountdown.Stop();
    if (Supporters().IsEnableSelect()) {
        CExtension::SetActive(m_TimeInfo, false);
        m_LightRewardButton->SetInteractable(true);
        m_DarkRewardButton->SetInteractable(true);
        CExtension::SetActive(m_Desc1, true);
        m_Desc2->SetText(GetML("SYS_RUREZI_SUPPORTERS_DESC_01"));
        return;
    }
    CExtension::SetActive(m_TimeInfo, true);
    m_LightRewardButton->SetInteractable(false);
    m_DarkRewardButton->SetInteractable(false);
    CExtension::SetActive(m_Desc1, false);

    // The new players' final mission, finished, opens the choice before the day count does.
    const Shared<CMissionTaskData> final = RureziSettlementRules::SingleTaskOfType(
        CMissionManager::Instance().TasksOf(MCT_NEW_USER), CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_ALL_COMPLETE);
    // The line shows progress as current and needed value. Without such a mission it is cleared,
    // so text from an earlier draw does not stay.
    m_Desc2->SetText(final ? Format(GetML("SYS_SUPPORTERS_PRE_01"), final->CurrentValue, final->Templet->Value)
                           : std::string());
    // This time feeds the countdown text alone; whether a side may be chosen is decided by
    // IsEnableSelect. If the config held 3, an account made on day 1 at 10:00 would count down to
    // day 4 at 10:00.
    m_OpenDataTime = CPlayer::CreateTime().AddDays(
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS));
    m_CoCountdown = Run(CoCountdown());
}

// Ticks once a second until the choice opens, the time runs out or the handle is stopped.
Routine CUIRureziSupprotersSelectPopup::CoCountdown() {
    while (true) {
        // Asked on every tick because a finished mission can open the choice while time is still
        // left. UpdateUI stops the handle that holds this routine, so nothing but the return
        // should follow it.
        if (Supporters().IsEnableSelect()) {
            UpdateUI();
            co_return;
        }
        const TimeSpan left = m_OpenDataTime - CPlayer::ServerTime_RealTime();
        m_RemainTime->SetText(SupportersRules::Countdown(left));
        // Tested after the text is set, so the player sees 00:00:00 before the ticking ends.
        if (left <= TimeSpan::Zero()) co_return;
        co_await WaitSeconds(1);
    }
}

// The preview receives the choice as a callback: its select button leads back to OnClickChoice
// with this side. Calling an empty std::function throws, hence the test first.
void CUIRureziSupprotersSelectPopup::OnClickLightRewardButton() {
    if (const auto open = m_EventRewardPopup) open(false, [this] { OnClickLightChoiceButton(); });
}

void CUIRureziSupprotersSelectPopup::OnClickDarkRewardButton() {
    if (const auto open = m_EventRewardPopup) open(true, [this] { OnClickDarkChoiceButton(); });
}

void CUIRureziSupprotersSelectPopup::OnClickChoice(bool dark) {
    // The gate is asked again at the click, because the state may differ from the one the buttons
    // were drawn with.
    if (!Supporters().IsEnableSelect()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_RUREZI_SUPOORTERS_CLEAR_CONDITION"), 2);
        return;
    }
    if (!m_bRequesting) Run(CoChoice(dark));
}

// m_bRequesting stays set from the question until the network answer, so a second click opens
// neither another question nor another request. Every way out clears it, and a new way out must do
// the same or the choice stays blocked.
Routine CUIRureziSupprotersSelectPopup::CoChoice(bool dark) {
    m_bRequesting = true;
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_RUREZI_SUPPORTERS_CHOOSE_TEAM"),
                                                    GetML("SYS_RUREZI_SUPPORTERS_DESC_04"));
    const bool yes = co_await box->ResultButton();
    if (!yes) {
        m_bRequesting = false;
        co_return;
    }
    CWebREQ_RureziSupportFactionSelect request;
    request.Type = int(dark ? CHARACTER_ELEMENT_TYPE::CET_DARK : CHARACTER_ELEMENT_TYPE::CET_LIGHT);
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Cleared before the answer is tested, so that the player can try again after a failed
    // request.
    m_bRequesting = false;
    if (!answer) co_return;
    // OnAwake sets this to the popup's own Open, so OnOpen runs again, hides the reward preview
    // and selects the view afresh.
    if (const auto open = m_Open) open();
}

// ---- A side's reward preview ----

void CUIRureziSupprotersSelectRewardPopup::Open(bool dark, std::function<void()> onSelect) {
    GetNode()->SetActive(true);
    m_OnClickSelect = std::move(onSelect);
    CExtension::SetActive(m_LightCharacterObject, !dark);
    CExtension::SetActive(m_DarkCharacterObject, dark);
    m_TitleText->SetText(GetML(dark ? "SYS_RUREZI_SUPPORTERS_DARK" : "SYS_RUREZI_SUPPORTERS_LIGHT"));
    const int rewardID = GameConfigTables::Instance().GetGameConfigValue(
        dark ? GAME_CONFIG::RUREZI_SUPPORTERS_DARK_REWARD_ID : GAME_CONFIG::RUREZI_SUPPORTERS_LIGHT_REWARD_ID);
    RewardSlotList slots;
    // When the reward is not found the list stays empty, and it is still handed to the view below
    // so that the other side's rewards are not left on show.
    if (const auto reward = RewardTables::Instance().GetRewardTemplet(rewardID))
        CUtilUI::GetRewardItemSlotDatas(reward, slots);
    m_RewardScrollView->SetData(slots, false, true);
    // Uses the same condition as OnClickChoice, so the button is disabled while a click would just
    // give the message.
    m_SelectButton->SetInteractable(Supporters().IsEnableSelect());
}

void CUIRureziSupprotersSelectRewardPopup::OnClickSelect() {
    if (const auto select = m_OnClickSelect) select();
}

void CUIRureziSupprotersSelectRewardPopup::OnClickClose() { GetNode()->SetActive(false); }

// An owned character opens with the player's own data; one not owned is shown from a built entry
// at level 1.
void CUIRureziSupprotersSelectRewardPopup::OnClickCharacter(int characterID) {
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(characterID))
        popup->Open(owned);
    else
        popup->Open(CUICHaracterInfoPopupDataBuilder().SetCharacterID(characterID).SetLevel(1).Build());
}

// ---- The side's buffs ----

void CUIRureziSupprotersBuffPageItem::Open() {
    GetNode()->SetActive(true);
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SUPPORTERS_USER_BUFF_GROUP);
    const std::vector<int> ids = config ? config->ValueList : std::vector<int>{};
    // The shared vector is emptied and refilled, not replaced, because after the first SetData the
    // scroll view is merely told to Reload. A new vector here would not be passed to it.
    m_BuffGroupDataList->clear();
    for (const auto& group : CBuffSystemManager::Instance().BuffGroupDatas())
        if (group && std::ranges::find(ids, group->GroupID()) != ids.end() && group->IsHotAnyTime())
            m_BuffGroupDataList->push_back(group);
    if (m_BuffGroupDataList->empty()) {
        m_ScrollView->GetNode()->SetActive(false);
        CExtension::SetActive(m_EmptyObject, true);
        return;
    }
    m_ScrollView->GetNode()->SetActive(true);
    CExtension::SetActive(m_EmptyObject, false);
    // std::exchange returns the old flag, so the first opening that has buffs calls SetData and
    // later ones call Reload. An empty opening returns above and leaves the flag unset.
    if (!std::exchange(m_bIsInit, true))
        m_ScrollView->SetData(m_BuffGroupDataList);
    else
        m_ScrollView->Reload();
}

// ---- The side's step missions ----

void CUIRureziSupprotersMissionPageItem::Start() {
    // Open calls this as well, so the handlers are ready whichever call comes first, and the flag
    // keeps them from being set up twice.
    if (std::exchange(m_bInit, true)) return;
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickToggle(index); }));
    m_ScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_ScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    m_CompleteMissionScrollCell->OnClickAllRewardAction =
        Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    // This callback and the move callback pass a number that is ignored. The task is read from the
    // cell at the click, so it matches the step the cell shows then.
    m_CompleteMissionScrollCell->OnClickRewardAction =
        Guard([this](int) { OnClickReward(m_CompleteMissionScrollCell->GetMissionTaskData()); });
    m_CompleteMissionScrollCell->OnClickMoveAction =
        Guard([this](int) { OnClickMove(m_CompleteMissionScrollCell->GetMissionTaskData()); });
}

void CUIRureziSupprotersMissionPageItem::Open(CUIRureziSupprotersMainPopup* main) {
    Start();
    m_MainPopup = main;
    GetNode()->SetActive(true);
    // With no completing missions for the side there is no step to draw, so the page is left as it
    // was.
    if (CMissionManager::Instance().TasksOf(CompleteCategory()).empty()) return;
    const int current = Supporters().ClearMissionGroupID();
    m_CompleteMissionTaskData = FirstOfStep(CompleteCategory(), current);
    if (!m_CompleteMissionTaskData) return;
    ShowLocks(m_LockObjects, current);
    InitUI(current);
    // InitUI has already drawn the step. A notifying change would reach OnClickToggle and draw it
    // a second time.
    m_ToggleGroup->SetIsOnWithoutNotify(current);
}

// Draws any step, the current one from Open or another from a tab, and passes the step to the main
// view so that the picture follows the tab. The completing mission's cell is hidden when the step
// has none.
void CUIRureziSupprotersMissionPageItem::InitUI(int step) {
    m_nGroupID = step;
    const auto complete = FirstOfStep(CompleteCategory(), step);
    m_CompleteMissionScrollCell->GetNode()->SetActive(bool(complete));
    if (complete) m_CompleteMissionScrollCell->UpdateContent(complete);
    m_ScrollView->SetData(TasksOfStep(StepCategory(), step), false, true);
    if (m_MainPopup) m_MainPopup->UpdateLeftRawImageCharacter(step);
}

void CUIRureziSupprotersMissionPageItem::OnClickMove(Shared<CMissionTaskData> task) {
    if (!task) return;
    CUIManager::MoveWindow(task->Templet->ShortcutMenu);
    if (const auto popup = CUIManager::Instance().FindOpen<CUIRureziSupprotersPopup>()) popup->Close();
}

void CUIRureziSupprotersMissionPageItem::OnClickReward(Shared<CMissionTaskData> task) {
    if (!task || m_bRequesting) return;
    // A reward with equipment needs room in the inventory, so a full one ends the claim before
    // anything is sent.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true))
        return;
    Run(CoReward(task));
}

// Claims one mission, then hands the rewards to CoPresent. The flag covers the network wait alone,
// so another claim can start while rewards are still being shown.
Routine CUIRureziSupprotersMissionPageItem::CoReward(Shared<CMissionTaskData> task) {
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = task->Templet->MissionCategoryType;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bRequesting = false;
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty()) {
        int64_t uid = 0;
        // Takes the first character found in the reward lines; a uid left at 0 tells CoPresent
        // that no character was gained.
        for (const auto& line : answer->ResultInfoList)
            if (line && line->m_nCharacterUID != 0) {
                uid = line->m_nCharacterUID;
                break;
            }
        // Started without being awaited, so the package check below runs alongside the
        // presentation. CoPresent waits on IsRegistering before it opens any package popup.
        Run(CoPresent(task, answer->ResultInfoList, uid));
        std::vector<WSProductSimpleData> products;
        for (const auto& product : CShopManager::Instance()->GetProductList(Supporters().CurrentProductCategory()))
            products.push_back(WSProductSimpleData{.ProductID = product->Templet->ID});
        CPopupPackageManager::Instance().CheckUnregistedPopup(products);
    }
    if (m_MainPopup) m_MainPopup->InitNoti();
}

// Shows a claim in a fixed order: the character scene, the reward popup or top bar, the redrawn
// page, then the package offers. Each offer is awaited, so the next one does not open over it.
Routine CUIRureziSupprotersMissionPageItem::CoPresent(Shared<CMissionTaskData> task, RewardInfoList lines,
                                                      int64_t uid) {
    if (uid != 0) {
        if (const auto directing = CUIManager::Instance().GetUI<CUIRecruitDirecting>())
            co_await directing->Open(uid, false);
        // A hero gained counts toward the missions that ask for heroes.
        if (const auto gained = CPlayer::CharacterInventory().GetCharacter(uid)) {
            CTaskContents contents;
            contents.GetCharacterList.push_back(gained);
            CContentTaskManager::Instance().ProcessMission(std::move(contents));
        }
    }
    // A reward of one character has just been shown by the directing scene, so no reward popup
    // follows and the top bar is refreshed at once. A character among three lines still gets the
    // popup, with all three lines.
    const bool onlyCharacter = uid != 0 && lines.size() == 1;
    if (onlyCharacter) {
        EventPageDraw::RefreshTopBar();
    } else {
        // The top bar counts the gain once the player has seen it, when the reward popup closes.
        CUIManager::Instance().OpenReward(lines, true)->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))->OnComplete([] {
            EventPageDraw::RefreshTopBar();
        });
    }
    const auto category = task->Templet->MissionCategoryType;
    // Claiming a completing mission can change the current step, so the login check runs first and
    // Open then reads the step again for the locks, tab and list. Other claims just refresh the
    // cells in place.
    if (category == MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE || category == MCT_RUREZI_SUPPORTERS_DARK_COMPLETE) {
        Supporters().CheckLogin();
        Open(m_MainPopup);
    } else {
        m_ScrollView->UpdateCells();
        if (m_CompleteMissionTaskData) m_CompleteMissionScrollCell->UpdateContent(m_CompleteMissionTaskData);
    }
    auto& packages = CPopupPackageManager::Instance();
    while (packages.IsRegistering()) co_await WaitRealSeconds(0.1f);
    co_await packages.OpenPackagePopup();
    if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>()) co_await lobby->RunCheckIntelligencePackage();
    co_await packages.OpenSpecialPackagePopup();
}

// ---- The side's step packages ----

void CUIRureziSupprotersPackagePageItem::Start() {
    if (std::exchange(m_bInit, true)) return;
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickToggle(index); }));
}

// Follows the mission page's opening: the same current step, locks and silent tab change. The
// products are drawn later, from the scheduler's answer.
void CUIRureziSupprotersPackagePageItem::Open(CUIRureziSupprotersMainPopup* main) {
    Start();
    m_MainPopup = main;
    GetNode()->SetActive(true);
    if (CMissionManager::Instance().TasksOf(CompleteCategory()).empty()) return;
    const int current = Supporters().ClearMissionGroupID();
    if (!FirstOfStep(CompleteCategory(), current)) return;
    ShowLocks(m_LockObjects, current);
    m_ToggleGroup->SetIsOnWithoutNotify(current);
    // The shop's list comes from the data scheduler; until it answers a step has nothing to show.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this, current](const SchedulerList&) {
                                           // The whole side's list is kept, so changing tabs
                                           // filters it again without another request.
                                           m_CurrentProductList = SideProducts();
                                           InitUI(current);
                                       }));
}

// A product belongs to the step that equals its ProductSubCategory. The cells are a fixed set:
// with 3 products and 5 cells, cells 0 to 2 are filled and 3 and 4 are hidden.
void CUIRureziSupprotersPackagePageItem::InitUI(int step) {
    m_nInitGroupID = step;
    m_ProductDataList.clear();
    for (const auto& product : m_CurrentProductList)
        if (int(product->Templet->ProductSubCategory) == step) m_ProductDataList.push_back(product);
    for (size_t k = 0; k < m_ProductItems.size(); ++k) {
        const auto& cell = m_ProductItems[k];
        const bool shown = k < m_ProductDataList.size();
        cell->GetNode()->SetActive(shown);
        if (!shown) continue;
        const auto product = m_ProductDataList[k];
        cell->UpdateContent(product);
        // The product is captured by value because the loop's variable is gone by the time of the
        // click.
        cell->OnClickAction = Guard([this, product](int) { OnClickPackageItemSlot(product); });
    }
}

void CUIRureziSupprotersPackagePageItem::OnClickPackageItemSlot(Shared<CShopProductData> product) {
    if (!product) return;
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .SetPackageBuyEndCallBack(Guard([this] {
                                                             // Reads the step when the purchase ends, not when
                                                             // the click was made, so the tab shown at that time
                                                             // is the one redrawn.
                                                             InitUI(m_nInitGroupID);
                                                             if (m_MainPopup) m_MainPopup->InitNoti();
                                                         }))
                                                         .Build());
}

// ---- The main view ----

void CUIRureziSupprotersMainPopup::Start() {
    if (std::exchange(m_bInit, true)) return;
    m_ToggleGroup->InitToggleGroup(Guard([this](int page) { OnClickToggle(page); }));
}

void CUIRureziSupprotersMainPopup::Show() {
    Start();
    GetNode()->SetActive(true);
    ShowMissionPage();
    // Ends a redraw still waiting from an earlier Show, so at most one is pending.
    m_CoAgain.Stop();
    // The view is passed as a parameter, not captured: a coroutine copies its parameters into its
    // frame, while captures live in the lambda object, which is gone once this statement ends and
    // before the wait is over.
    m_CoAgain = Run([](CUIRureziSupprotersMainPopup* self) -> Routine {
        co_await WaitRealSeconds(0.1f);
        self->ShowMissionPage();
    }(this));
}

void CUIRureziSupprotersMainPopup::ShowMissionPage() {
    InitNoti();
    // The page is opened by a direct call and the tab is then set silently, so the page is not
    // opened twice.
    OnClickToggle(1);
    m_ToggleGroup->SetIsOnWithoutNotify(1);
}

// Refreshes the marks on the mission and package tabs and tells the lobby to update its own. It is
// called after claims and purchases, since both can change what is left to collect or buy.
void CUIRureziSupprotersMainPopup::InitNoti() {
    CExtension::SetActive(m_MissionNotiObject, Supporters().IsMissisionNoti());
    CExtension::SetActive(m_ShopNotiObject, Supporters().IsShopNoti());
    CUIManager::Instance().Notify(IEventType::UI_LOBBYSLIDE_REDDOT);
}

// Page 0 is buffs, 1 missions and 2 packages; another number hides all three. Each switch opens
// the page again, so it is drawn from current data.
void CUIRureziSupprotersMainPopup::OnClickToggle(int page) {
    m_nPage = page;
    m_BuffPageItem->GetNode()->SetActive(page == 0);
    CExtension::SetActive(m_BuffInfoLabelObject, page == 0);
    m_MissionPageItem->GetNode()->SetActive(page == 1);
    CExtension::SetActive(m_RewardInfoObejct, page == 1);
    m_PackagePageItem->GetNode()->SetActive(page == 2);
    switch (page) {
        case 0:
            m_LeftCharacterRawImage->GetNode()->SetActive(true);
            // Buffs have no step, so the picture of step 1 is used. The mission page sets its own
            // picture through InitUI, and the package page hides the picture.
            UpdateLeftRawImageCharacter(1);
            m_BuffPageItem->Open();
            break;
        case 1:
            m_LeftCharacterRawImage->GetNode()->SetActive(true);
            m_MissionPageItem->Open(this);
            break;
        case 2:
            m_LeftCharacterRawImage->GetNode()->SetActive(false);
            m_PackagePageItem->Open(this);
            break;
        default: break;
    }
}

void CUIRureziSupprotersMainPopup::UpdateLeftRawImageCharacter(int step) {
    // Dark step 3 of 4 gives 7, which loads T_Supporters_Reward_07. When the texture is not found
    // the previous picture stays, while the caption still changes.
    const int number = SupportersRules::PictureNumber(IsDark(), step, m_nMaxStep);
    if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage,
                                                                      Format("T_Supporters_Reward_{0:D2}", number)))
        m_LeftCharacterRawImage->SetTexture(texture);
    if (m_LeftRewardDescText) m_LeftRewardDescText->SetText(GetML(SupportersRules::PictureCaption(number, m_nMaxStep)));
}

// ---- The popup ----

Shared<WindowResult<>> CUIRureziSupprotersPopup::Open() {
    // One result object serves every opening and is reset here before the window opens; OnClose
    // marks it done. The reopening after a choice passes through here too.
    m_WindowResult->Init();
    OpenUI(false);
    return m_WindowResult;
}

// Joins the child views, which don't know each other: the choice view asks for a reopening or a
// preview through these two callbacks.
void CUIRureziSupprotersPopup::OnAwake() {
    m_UnSelectObject->m_Open = Guard([this] { Open(); });
    m_UnSelectObject->m_EventRewardPopup =
        Guard([this](bool dark, std::function<void()> onSelect) { m_RewardPopup->Open(dark, std::move(onSelect)); });
}

// Shows either the choice or the main view, and the preview starts hidden each time. The countdown
// is stopped once a side is chosen, since nothing displays it any more.
void CUIRureziSupprotersPopup::OnOpen() {
    PlayOpenTween();
    const bool chosen = Supporters().IsSelectedType();
    m_UnSelectObject->GetNode()->SetActive(!chosen);
    m_RewardPopup->GetNode()->SetActive(false);
    m_MainPopup->GetNode()->SetActive(chosen);
    if (chosen) {
        m_UnSelectObject->StopCountdown();
        m_MainPopup->Show();
    } else {
        m_UnSelectObject->UpdateUI();
    }
}

bool CUIRureziSupprotersPopup::OnTopSubMenuBackStep() {
    Close();
    return true;
}

void CUIRureziSupprotersPopup::OnClose() {
    // The countdown is stopped here as well, so that it does not run on after the popup closes
    // without a choice.
    m_UnSelectObject->StopCountdown();
    CUIManager::Instance().Notify(IEventType::UI_LOBBYSLIDE_REDDOT);
    m_WindowResult->Done();
}
