/*
 * Draws three settlement pages (the demiurge contract, the heritage equipment and the new players'
 * missions) and sends their contracts, purchases and claims to the server. Each page's Open
 * rebuilds its widgets from the player's settlement record and the mission managers, so an action
 * changes that shared state first and then calls Open again. On the demiurge page the stored
 * character ID and the sign flag together decide which view appears. Signing and claiming run as
 * routines that hold the page's busy flag while the request is out, and the click handlers test
 * that flag before starting another.
 */
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/events/event_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "foundation/bundle_readiness.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/user/attendance_messages.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/icons.h"
#include "ui/display/reward_info.h"
#include "ui/events/attendance_popups.h"
#include "ui/events/settlement.h"
#include "ui/events/zivodo_pages.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/missions/mission_main.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_seasonal.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

using enum MISSION_TASK_STATUS;

namespace {

// Handed out by reference, so the ID and the demiurge record that the page writes through it land
// in the player's own state and are there for the next Open.
CRureziSettlement& SettlementOf() { return CPlayer::RureziSettlement(); }
CRureziSettlementMissionManager& SettlementMissions() { return CRureziSettlementMissionManager::Instance(); }

// A place in this list also picks the widget: the ID at index 2 fills the third slot and is drawn
// on the third figure image.
const std::vector<int>& DemiurgeList() {
    return GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::RUREZI_SETTLEMENT_DEMI_CHARACTER_ID_LIST);
}

/// The tasks of the missions that the demiurge's record names, in their group order.
MissionTasks DemiurgeTasks(const Shared<CMissionData>& data, int groupID) {
    MissionTasks tasks;
    // Missing mission data gives an empty list, so callers treat it like a demiurge without tasks.
    if (!data) return tasks;
    for (const auto& task : data->GetAvailablelMissionTaskList())
        if (task->Templet && task->Templet->GroupID == groupID) tasks.push_back(task);
    // The sort is stable, so tasks that share a group ID keep the order in which the mission data
    // listed them.
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->TaskGroupID; });
    return tasks;
}

MissionTasks NewUserTasks() { return CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_NEW_USER); }

// Looked up afresh on each call. A null result hides the progress widgets in Open and makes
// OnClickReward return at once, so callers may pass it on unchecked.
Shared<CMissionTaskData> FinalTask() {
    return RureziSettlementRules::SingleTaskOfType(NewUserTasks(),
                                                   CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_ALL_COMPLETE);
}

/// After a claim: the package offers that the claim may have opened, one after the other.
Routine CoPackageOffers() {
    // Waits in steps of 0.1 real seconds until registration has finished, so that the popups are
    // asked for only after the manager holds its new offers.
    auto& packages = CPopupPackageManager::Instance();
    while (packages.IsRegistering()) co_await WaitRealSeconds(0.1f);
    co_await packages.OpenPackagePopup();
    // The lobby's own check runs only when a lobby window is open; without one the chain goes
    // straight on to the special packages.
    if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>()) co_await lobby->RunCheckIntelligencePackage();
    co_await packages.OpenSpecialPackagePopup();
}

}  // namespace

// ---- The demiurge page ----

void CUIRureziSettlementDemiurge::SetRemainTime(DateTime end) {
    ShowRemainTime(m_RemainTimeText, end);
    // The second label shows the same end time and is skipped when it is not bound.
    if (m_RemainTimeText2) m_RemainTimeText2->SetText(RureziSettlementRules::RemainTimeText(end));
}

// Chooses the view and redraws it. ID 0 without the sign flag shows the choice, an ID with the
// flag shows the contract to sign, and an ID without the flag shows the signed demiurge's view. It
// runs again after each change, so each step here has to bear repeating.
void CUIRureziSettlementDemiurge::Open() {
    // The handlers are bound on the first opening only; a set OnClickMove stands for all three
    // being set.
    if (!m_MissionScrollView->OnClickMove) {
        m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
        m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
        m_MissionAllReward->OnClickAllRewardAction =
            Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    }
    GetNode()->SetActive(true);
    NotifyChange();
    // The highlight is taken off before the handle is dropped, since afterwards nothing here would
    // know which slot to clear.
    if (m_SelectSlotItem) m_SelectSlotItem->SetSelect(false);
    m_SelectSlotItem = {};
    const int id = SettlementOf().m_nSelectDemiCharacterID;
    m_NotSelectObject->SetActive(id == 0 && !m_bShowSignObject);
    m_SignObject->SetActive(m_bShowSignObject);
    m_SelectedObject->SetActive(id != 0 && !m_bShowSignObject);
    m_DemiInfoRoot->SetActive(id != 0);

    const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
    if (id != 0 && character) {
        m_DemiInfoNickNameText->SetText(GetML(character->NickNameIDSymbol));
        m_DemiInfoNameText->SetText(GetML(character->NameIDSymbol));
        m_DemiInfoElementImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
        m_DemiInfoClassImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
        // A character the player owns shows its present stars; one not owned yet shows its basic
        // stars.
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id);
        CUtilUI::SetStarImage(m_StarImage, character->BasicStar, owned ? owned->Star() : character->BasicStar,
                              character->Type);
    }
    // All figures are hidden first, because an earlier choice may have left another one showing.
    for (const auto& image : m_CharactgerImages) image->SetActive(false);
    const auto& list = DemiurgeList();
    if (id != 0 || m_bShowSignObject) {
        const auto at = std::ranges::find(list, id);
        // With the list {11, 12, 13} and ID 12, k is 1, so the second image gets the sprite
        // "Figure_12". An ID that is not in the list leaves every figure hidden.
        const size_t k = size_t(at - list.begin());
        if (at != list.end() && k < m_CharactgerImages.size()) {
            CExtension::SetSpriteNamed(m_CharactgerImages[k]->GetComponent<Image>(), Format("Figure_{0}", *at));
            m_CharactgerImages[k]->SetActive(true);
        }
    }

    // The contract is only being offered here. The return keeps SetSelectedView from running,
    // which would ask for the attendance reward before anything was signed.
    if (id != 0 && m_bShowSignObject) {
        m_SignedObject->SetActive(false);
        const std::string name = character ? GetML(character->NameIDSymbol) : std::string("-");
        m_DemiNameText->SetText("[" + name + "]");
        m_DemiDescText->SetText(GetML("SYS_DEMIURGE_CONTRACT_COMPLETE", name));
        m_PlayerNameText->SetText(CPlayer::HeroName());
        return;
    }
    if (id != 0) return SetSelectedView(id);
    for (size_t i = 0; i < m_DemiSlotItems.size(); ++i) {
        // Slots beyond the configured list are hidden, and configured IDs beyond the last slot are
        // not shown.
        m_DemiSlotItems[i]->GetNode()->SetActive(i < list.size());
        if (i < list.size()) m_DemiSlotItems[i]->SetData(list[i]);
    }
}

// Fills the attendance strip, the missions and the product from what is known now, and only then
// asks for today's stamp if one is due. The answer leads back through Open, which draws the
// stamped state.
void CUIRureziSettlementDemiurge::SetSelectedView(int id) {
    const auto demiurge =
        EventTables::Instance().GetEventDemiurgeCharacterTemplet(id, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    // The attendance, missions and product all hang on the demiurge's record.
    if (!demiurge || !SettlementOf().m_DemiurgeTemplet) return;
    constexpr auto type = ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE;
    const int group = SettlementOf().m_DemiurgeTemplet->AttendanceGroupID;
    auto& attendance = CPlayer::Attendance();
    auto track = attendance.GetAttendanceData(type, group);
    // A first visit has no attendance track yet, so one is created; the code below reads its day,
    // length and date without further checks.
    if (!track) track = attendance.CreateAttendance(type, group);
    const int day = track->Day;
    m_ScheduleTemplet = ItemTables::Instance().GetAttendanceScheduleTemplet(type, group);
    const auto rewards = m_ScheduleTemplet ? ItemTables::Instance().GetAttendanceRewardTemplets(m_ScheduleTemplet->ID)
                                           : RowList<CAttendanceRewardTemplet>();

    const Vec2 position = m_AttendanceRewardContentRectTransform->AnchoredPosition();
    // Only x moves to the week in view; y is carried over from the current position.
    m_AttendanceRewardContentRectTransform->SetAnchoredPosition(
        {RureziSettlementRules::AttendanceStripX(day), position.y});
    const auto strip = RureziSettlementRules::AttendanceStrip(day, track->MaxDay(), track->IsComplete());
    for (size_t i = 0; i < m_AttendanceSlots.size() && i < strip.size(); ++i) {
        const int key = strip[i].Day;
        // Rewards are matched by day number and not by position, so a strip that starts later than
        // day 1 still finds its own rows. A day without a row leaves its slot untouched.
        const auto reward = std::ranges::find_if(rewards, [key](const auto& row) { return row->Day == key; });
        if (reward != rewards.end()) m_AttendanceSlots[i]->SetData(*reward, strip[i].Received);
    }

    const auto& missions = SettlementMissions();
    if (missions.m_DemiMissionData)
        m_MissionScrollView->SetData(DemiurgeTasks(missions.m_DemiMissionData, demiurge->MissionGroupID), false, true);
    const MissionTasks allClear = DemiurgeTasks(missions.m_DemiAllClearMissionData, demiurge->MissionGroupID);
    // The all-clear cell needs exactly one task; with none or several it is hidden.
    const Shared<CMissionTaskData> last = allClear.size() == 1 ? allClear.front() : nullptr;
    m_MissionAllReward->GetNode()->SetActive(bool(last));
    if (last) m_MissionAllReward->UpdateContent(last);
    // Shown both while the all-clear reward waits and after it was taken. OnClickReward reads this
    // object's active state to refuse claims on the ordinary missions, so it is more than
    // decoration.
    m_MissionAllClearObject->SetActive(last && (last->TaskStatus == MST_COMPLETED || last->TaskStatus == MST_DONE));

    OnProducts(id);

    // By the whole date: a day of the year would match the same day of another year.
    const bool today = track->AttenTime.Date() == CPlayer::ServerTime_RealTime().Date();
    // One request for each server date, and none once the track is complete.
    if (today || track->IsComplete()) return;
    CWebREQ_AttendanceReward request;
    request.AttendanceType = type;
    // The day asked for is the one after the last stamp: with day 3 stamped, the request names day
    // 4.
    request.Day = track->Day + 1;
    request.UseRequestLock = false;
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_AttendanceReward> answer) {
                          if (!answer) return;
                          // Open leads back into SetSelectedView, so the track must carry today's
                          // date by then; otherwise the same request would go out again.
                          if (answer->ResultInfoList.empty()) return Open();
                          // The page handle and the lines are parameters because a coroutine keeps
                          // its parameters in its own frame, while captures would end with this
                          // temporary lambda.
                          Run([](Handle<CUIRureziSettlementDemiurge> page, RewardInfoList lines) -> Routine {
                              co_await CUIManager::Instance().OpenReward(std::move(lines))->RewardResult();
                              // The player may have closed the window during the popup, so the
                              // handle is tested again after the wait.
                              if (page) page->Open();
                          }(Handle<CUIRureziSettlementDemiurge>(this), answer->ResultInfoList));
                      }));
}

void CUIRureziSettlementDemiurge::OnProducts(int id) {
    // The thumbnail and the badge are hidden before the list is asked for, so a late or empty
    // answer does not leave the previous ones on view.
    m_BuyItemThumbnailslot->GetNode()->SetActive(false);
    m_BuyNotiObject->SetActive(false);
    // The shop's list comes from the scheduler, at once when it is current and after its request otherwise.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this, id](const SchedulerList& shop) { ShowProduct(shop, id); }));
}

void CUIRureziSettlementDemiurge::ShowProduct(const SchedulerList& shop, int id) {
    if (shop.empty()) return;
    m_ProductData = DemiurgeContract::ProductOf(shop, PRODUCT_CATEGORY::PC_RUREZI_SETTLEMENT_DEMIURGE, id);
    if (!m_ProductData) return;
    const auto items = m_ProductData->GetRewardItems();
    // A product may hold several reward items; the slot shows the first.
    if (!items.empty()) {
        m_BuyItemThumbnailslot->GetNode()->SetActive(true);
        m_BuyItemThumbnailslot->SetData(items.front());
    }
    const int most = m_ProductData->Templet->MaxBuyCount;
    // Shows what is left over the limit: with a limit of 5 and 2 bought, the text ends in "3/5".
    m_BuyLimitCountText->SetText(GetML("SYS_PRT_NONE") + Format(" {0}/{1}", most - m_ProductData->BuyCount, most));
    m_CostText->SetText(CExtension::ToCurrency(m_ProductData->Templet->PriceValue));
    m_BuyButton->SetInteractable(m_ProductData->IsBuyable());
}

// The helper gets the same slot handle that Open clears and OnClickSelectConfirm reads.
void CUIRureziSettlementDemiurge::OnClickDemiSelectSlot(int index) {
    DemiurgeContract::SelectSlot(m_DemiSlotItems, index, m_SelectSlotItem);
}

void CUIRureziSettlementDemiurge::OnLongClickSlot(int index) {
    DemiurgeContract::ShowCharacter(m_DemiSlotItems, index);
}

// The helper receives the picked slot together with the sign flag and the stored ID, the two
// values from which Open picks its view. The page is redrawn only when it returns true.
void CUIRureziSettlementDemiurge::OnClickSelectConfirm() {
    if (DemiurgeContract::ReadContract(m_SelectSlotItem, m_bShowSignObject, SettlementOf().m_nSelectDemiCharacterID))
        Open();
}

// Sends nothing to the server. Both values are reset before Open, since an ID left behind would
// bring up the signed view and a flag left behind the signing one.
void CUIRureziSettlementDemiurge::OnClickSelectCancel() {
    m_bShowSignObject = false;
    SettlementOf().m_nSelectDemiCharacterID = 0;
    Open();
}

void CUIRureziSettlementDemiurge::OnClickSignButton() {
    const int id = SettlementOf().m_nSelectDemiCharacterID;
    // Ignored without a choice, or while this page still waits for a request.
    if (id == 0 || m_bBusy) return;
    DemiurgeContract::AskSign(id, Guard([this](int character, bool owned) { Run(CoSign(character, owned)); }));
}

// Sends the contract, stores what the server answered, plays the stamp, presents the character and
// finally redraws the page. The state is stored before the animation starts, so it is in place
// even while the presentation is still running.
Routine CUIRureziSettlementDemiurge::CoSign(int characterID, bool owned) {
    m_bBusy = true;
    CWebREQ_EventSupportDemiurgeSelect request;
    request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    request.CharID = characterID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Lowered before the answer is tested, so a failed request leaves the buttons usable.
    m_bBusy = false;
    if (!answer) co_return;
    CRureziSettlementMissionManager& missions = SettlementMissions();
    missions.SetTaskData(answer->DemiurgeMissionList);
    const auto demiurge =
        EventTables::Instance().GetEventDemiurgeCharacterTemplet(characterID, EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    SettlementOf().m_nSelectDemiCharacterID = characterID;
    // The record is kept in two places. SetSelectedView returns early without the one in the
    // settlement, and the mission manager holds its own.
    SettlementOf().m_DemiurgeTemplet = demiurge;
    missions.m_DemiurgeTemplet = demiurge;

    // The stamp grows from nothing to full size in 0.4 seconds, and the 0.5 second wait leaves it
    // standing for a moment before the presentation. Both run on real time, so the game's time
    // scale does not pull them apart.
    m_SignedObject->SetLocalScale({0, 0, 1});
    m_SignedObject->SetActive(true);
    Tweens::Scale(m_SignedObject, Vec3{1, 1, 1}, 0.4f).SetUnscaled();
    co_await WaitRealSeconds(0.5f);
    // The flag falls before Open, which would otherwise show the signing view again.
    m_bShowSignObject = false;
    co_await DemiurgeContract::PresentSigned(answer->ResultInfoList, characterID, owned);
    Open();
}

void CUIRureziSettlementDemiurge::OnClickBuyButton() {
    if (!m_ProductData || !m_ProductData->IsBuyable()) return;
    // The popup's handle is kept because CoBuy passes it on to the purchase helper.
    m_ShopProductBuyPopup = DemiurgeContract::OpenBuy(
        m_ProductData,
        Guard([this](Shared<CShopProductData> product, int count) { BuyProductItem(std::move(product), count); }));
}

// The busy flag and the purchase conditions are tested when the popup confirms, since things may
// have changed while it was open.
void CUIRureziSettlementDemiurge::BuyProductItem(Shared<CShopProductData> product, int count) {
    if (!m_bBusy && DemiurgeContract::CanBuy(product, count)) Run(CoBuy(std::move(product), count));
}

Routine CUIRureziSettlementDemiurge::CoBuy(Shared<CShopProductData> product, int count) {
    // The helper works on the page's own busy flag, the one that also holds back signing and
    // claiming, and gets Open as its redraw.
    co_await DemiurgeContract::Buy(std::move(product), count, m_ShopProductBuyPopup, m_bBusy,
                                   Guard([this] { Open(); }));
}

void CUIRureziSettlementDemiurge::OnClickMove(Shared<CMissionTaskData> task) {
    if (task && task->Templet) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIRureziSettlementDemiurge::OnClickReward(Shared<CMissionTaskData> task) {
    if (!task || !task->Templet || m_bBusy) return;
    const bool allClear =
        task->Templet->MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR;
    // Once the all-clear object shows, only the all-clear task itself may still be claimed.
    if (!allClear && m_MissionAllClearObject->IsActive()) return;
    // The inventory is checked only when the reward contains equipment; other rewards can be
    // claimed with a full one.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true, 1))
        return;
    Run(CoReward(std::move(task)));
}

// Claims one task group, then raises the local task ranks itself, because nothing in this routine
// takes new ranks from the answer. The redraw at the end depends on those ranks.
Routine CUIRureziSettlementDemiurge::CoReward(Shared<CMissionTaskData> task) {
    m_bBusy = true;
    const bool demiurgeMission =
        task->Templet->MissionCategoryType == MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE;
    CWebREQ_EventSupportDemiurgeReward request;
    request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    request.TaskGroupIDList = {task->Templet->TaskGroupID};
    // Copied out because the request is moved away below, while the groups are still needed after
    // the answer.
    const std::vector<int> groups = request.TaskGroupIDList;
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bBusy = false;
    if (!answer) co_return;
    const auto& missions = SettlementMissions();
    // The ordinary missions and the all-clear mission live in separate data, so the claimed task's
    // category decides which chain is raised.
    const auto& data = demiurgeMission ? missions.m_DemiMissionData : missions.m_DemiAllClearMissionData;
    for (const int group : groups) {
        const MissionTasks chain = data ? data->GetTaskChain(group) : MissionTasks();
        // Searched from the back, so one claim covers all completed steps up to the last of them.
        const auto last = std::ranges::find_if(chain.rbegin(), chain.rend(),
                                               [](const auto& each) { return each->TaskStatus == MST_COMPLETED; });
        if (last == chain.rend()) continue;
        // If the steps of rank 1 and 2 are completed, the last one found has rank 2 and the whole
        // chain moves to rank 3.
        const int rank = (*last)->Templet->TaskGroupRank + 1;
        for (const auto& each : chain) each->SetRank(rank);
        // Each claimed ordinary group adds one to the all-clear mission's progress. Claiming the
        // all-clear itself adds nothing, so it cannot count towards its own goal.
        if (demiurgeMission) {
            CTaskContents contents;
            contents.CustomTask[CONTENT_TASK_TYPE::CTT_RUREZI_SETTLEMENT_ALLCLEAR] = 1;
            CContentTaskManager::Instance().ProcessMission(std::move(contents));
        }
    }
    // The page is drawn again at once; the top bar follows once the reward has been seen.
    Run([](RewardInfoList lines) -> Routine {
        co_await CUIManager::Instance()
            .OpenReward(std::move(lines))
            ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
            ->RewardResult();
        CUIManager::Instance().UpdateTopMenuProperty();
    }(answer->ResultInfoList));
    Open();
}

// ---- The heritage equipment page ----

void CUIRureziSettlementEquip::Close() {
    // The content is hidden separately from the page, so the next Open shows no old figures before
    // Fill switches it on again.
    ContentObject->SetActive(false);
    GetNode()->SetActive(false);
}

// Collects earned picks without a click: if any heritage task can be claimed, the request goes out
// first and the page is filled from the answer; otherwise it is filled at once.
void CUIRureziSettlementEquip::Open() {
    GetNode()->SetActive(true);
    const auto& data = SettlementMissions().m_HeritageMissionData;
    const bool earned = data && std::ranges::any_of(data->MissionTaskList, &CMissionTaskData::CanGetReward);
    // Missing data makes `earned` false, so the test ends there and the pointer is never followed.
    if (!earned || data->MissionTaskList.empty()) return Fill();
    CWebREQ_EventSupportGetHeritage request;
    request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    request.TaskGroupID = data->MissionTaskList.front()->Templet->TaskGroupID;
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_EventSupportGetHeritage> answer) {
                          if (!answer) return;
                          const auto& tasks = SettlementMissions().m_HeritageMissionData;
                          // The answer carries a single rank, which is set on every task in the
                          // list, so Fill then finds the step now in progress.
                          if (answer->HeritageMissionTaskInfo && tasks)
                              for (const auto& task : tasks->MissionTaskList)
                                  task->SetRank(answer->HeritageMissionTaskInfo->TaskRank);
                          Fill();
                      }));
}

void CUIRureziSettlementEquip::Fill() {
    ContentObject->SetActive(true);
    const auto& data = SettlementMissions().m_HeritageMissionData;
    if (data) {
        // The first task in progress supplies the stamina text: 120 used towards 300 reads
        // "120/300". With no task in progress the text is a dash.
        const auto progress = std::ranges::find(data->MissionTaskList, MST_PROGRESS, &CMissionTaskData::TaskStatus);
        m_UseStaminaCountText->SetText(progress != data->MissionTaskList.end()
                                           ? Format("{0}/{1}", (*progress)->CurrentValue, (*progress)->Templet->Value)
                                           : std::string("-"));
    }
    std::vector<Shared<CUIDisplayItem>> items;
    // One reward ID can unfold into several items, so the total below counts items and not IDs.
    for (const int reward : SettlementOf().HeritageRewardIDList())
        for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(reward)) items.push_back(item);
    const int have = SettlementOf().m_nHaveHeritageCount, used = SettlementOf().m_nUsedHeritageCount;
    // Used picks still count as earned: with 2 in hand, 3 used and 10 items the text ends in
    // "5/10", while the pick count reads "x2".
    m_HeritageSlotCountText->SetText(GetML("SYS_DEMIURGE_WEEKLY_REWARD_COUNT") +
                                     Format(" {0}/{1}", have + used, items.size()));
    m_GetEqpCountText->SetText(Format("x{0}", have));
    for (size_t i = 0; i < m_RewardItemThumbnailSlots.size(); ++i) {
        m_RewardItemThumbnailSlots[i]->GetNode()->SetActive(i < items.size());
        if (i < items.size()) m_RewardItemThumbnailSlots[i]->SetData(items[i]);
    }
    // Notified last, so whoever listens sees the ranks as they stand after the claim.
    NotifyChange();
}

void CUIRureziSettlementEquip::OnClickMoveDungeon() { CUIManager::MoveWindow(MENU_STATE::ADVENTURE); }

void CUIRureziSettlementEquip::OnClickOpenHeritage() {
    // The heritage window gets Open as its callback, so the pick counts here are read anew when it
    // calls back.
    CUIManager::Instance().GetUI<CUIZivodoHeritageOpenWindow>()->Open(Guard([this] { Open(); }),
                                                                      EVENT_TYPE::ET_RUREZI_SETTLEMENT);
}

// ---- The new players' mission page ----

void CUIRureziSettlementMission::Open() {
    GetNode()->SetActive(true);
    // The exchange returns the old flag and clears it in one step, so the handlers and the toggle
    // group are set up on the first opening only.
    if (std::exchange(m_bFirstOpen, false)) {
        m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
        m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
        m_MissionAllReward->OnClickAllRewardAction =
            Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
        m_MissionToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickMissionTab(index); }));
    }
    // Kept in a field because OnClickMissionTab measures its lock against the same day count that
    // drew the lock icons.
    m_CurrentDayCount = CPlayer::CreateDayCount();
    const auto final = FinalTask();
    CExtension::SetActive(m_MissionProgressSlider, bool(final));
    CExtension::SetActive(m_MissionProgressCountText, bool(final));
    if (final) {
        const int64_t goal = final->Templet->Value;
        const int64_t value = final->CurrentValue;
        // A goal of zero would divide by zero, so the bar stays empty then; 3 of 5 fills it to
        // 0.6.
        m_MissionProgressSlider->SetNormalizedValue(goal > 0 ? float(value) / float(goal) : 0.0f);
        m_MissionProgressCountText->SetText(Format("{0}/{1}", value, goal));
        // The button is visible but dead while the final task is unfinished, can be pressed once
        // it is completed, and gives way to the completion mark once the reward is taken.
        m_MissionRewardButton->GetNode()->SetActive(final->TaskStatus != MST_DONE);
        m_MissionRewardButton->SetInteractable(final->TaskStatus == MST_COMPLETED);
        m_MissionCompleteButton->SetActive(final->TaskStatus == MST_DONE);
    }
    const auto toggles = m_MissionToggleGroup->Toggles();
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (i < m_MissionTabTexts.size())
            m_MissionTabTexts[i]->SetText(GetML("SYS_RETURN_UESER_MISSION_DAY", int(i) + 1));
        if (i < m_MissionRedDotObjs.size())
            m_MissionRedDotObjs[i]->SetActive(CMissionManager::Instance().IsGetRewardMission(
                MISSION_CATEGORY_TYPE::MCT_NEW_USER, RureziSettlementRules::DaySubType(int(i))));
        // Tabs count from 0 and days from 1: on day 3 the tabs 0 to 2 are open and tab 3 is the
        // first one locked.
        if (i < m_MissionLockObjs.size()) m_MissionLockObjs[i]->SetActive(int(i) >= m_CurrentDayCount);
    }
    // The toggle is set silently and the page drawn directly, because OnClickMissionTab returns at
    // once for the tab that is already current.
    m_MissionToggleGroup->SetIsOnWithoutNotify(m_CurrentMissionTabType);
    SetMissionPage(m_CurrentMissionTabType);
}

// Splits the day's tasks in two: the day-completion task goes to the separate cell, the rest to
// the list. The tab is stored at the end, so an Open after a claim returns to the same day.
void CUIRureziSettlementMission::SetMissionPage(int tab) {
    const auto sub = RureziSettlementRules::DaySubType(tab);
    MissionTasks shown, dayComplete;
    for (const auto& task : NewUserTasks()) {
        if (!task->Templet || task->Templet->MissionCategorySubType != sub) continue;
        if (task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_RETURN_USER_MISSION_DAY_COMPLETE)
            dayComplete.push_back(task);
        else
            shown.push_back(task);
    }
    m_MissionScrollView->SetData(shown, false, true);
    // The cell can show one task only, so none or several hide it.
    const bool single = dayComplete.size() == 1;
    m_MissionAllReward->GetNode()->SetActive(single);
    if (single) m_MissionAllReward->UpdateContent(dayComplete.front());
    m_CurrentMissionTabType = tab;
}

void CUIRureziSettlementMission::OnClickMissionTab(int tab) {
    if (tab == m_CurrentMissionTabType) return;
    // The number of days still to wait: on day 3, tab 4 gives 4 - 3 + 1 = 2 and is refused, while
    // tab 2 gives 0 and opens.
    const int wait = tab - m_CurrentDayCount + 1;
    if (wait < 1) return SetMissionPage(tab);
    CUIManager::Instance().SimpleMessage(GetML("SYS_RETURN_UESER_MISSION_LOCK_MES", wait), 2);
    // The click has already moved the toggle, so it is put back on the current tab, silently so as
    // not to call this handler again.
    m_MissionToggleGroup->SetIsOnWithoutNotify(m_CurrentMissionTabType);
}

void CUIRureziSettlementMission::OnClickMove(Shared<CMissionTaskData> task) {
    if (task) CMissionManager::MissionMove(task);
}

void CUIRureziSettlementMission::OnClickAllReward() {
    if (CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_NEW_USER)) OnClickReward(FinalTask());
}

void CUIRureziSettlementMission::OnClickReward(Shared<CMissionTaskData> task) {
    if (!task || !task->Templet || m_bBusy) return;
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true, 1))
        return;
    Run(CoReward(std::move(task)));
}

// Claims by task ID, where the demiurge page claims by group, and does not touch the task ranks
// itself. The reward is presented first; the page, its listener and the package offers follow in
// that order.
Routine CUIRureziSettlementMission::CoReward(Shared<CMissionTaskData> task) {
    m_bBusy = true;
    CWebREQ_MissionTaskReward request;
    request.Type = MISSION_CATEGORY_TYPE::MCT_NEW_USER;
    request.TaskIDList = {task->MissionTaskID()};
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bBusy = false;
    if (!answer) co_return;
    // A claim the server took is shown as taken, whatever it paid.
    const RewardInfoList& lines = answer->ResultInfoList;
    // A line with a character UID other than 0 stands for a character, and the first such line
    // decides how the reward is presented.
    const auto hero = std::ranges::find_if(lines, [](const auto& line) { return line && line->m_nCharacterUID != 0; });
    const auto gained =
        hero != lines.end() ? CPlayer::CharacterInventory().GetCharacter((*hero)->m_nCharacterUID) : nullptr;
    if (gained) {
        // A gained character gets the recruit presentation in place of the reward popup, and is
        // then reported to the content tasks so that missions about gaining characters can
        // advance.
        co_await CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Open(gained->UID, true);
        CTaskContents contents;
        contents.GetCharacterList.push_back(gained);
        CContentTaskManager::Instance().ProcessMission(std::move(contents));
    } else if (hero == lines.end() && !lines.empty()) {
        co_await CUIManager::Instance()
            .OpenReward(lines)
            ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
            ->RewardResult();
    }
    CUIManager::Instance().UpdateTopMenuProperty();
    Open();
    // Unlike the other two pages, this one's Open does not notify, so the listener is told here,
    // after the redraw.
    NotifyChange();
    co_await CoPackageOffers();
}
