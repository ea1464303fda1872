/*
 * Drives the festival's demiurge page, its heritage page and the popup that spends heritage picks,
 * and holds the contract steps gathered in DemiurgeContract. The demiurge page is redrawn as a
 * whole by Open, which chooses between the slot choice, the contract sheet and the signed view
 * from two values: the character ID kept in CPlayer::Zivodo() and the page's own
 * m_bShowSignObject. Signing, buying and claiming run as coroutines that send a request, record
 * the answer in shared state and then call Open again, with m_bBusy turning away a second start
 * while the request waits. The heritage page claims earned picks before it draws, and gives the
 * popup its own Open as a callback so the counts are redrawn after a spend.
 */
#include "ui/events/zivodo_pages.h"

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
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "foundation/bundle_readiness.h"
#include "foundation/graphic_helpers.h"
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
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/events/attendance_popups.h"
#include "ui/events/zivodo.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/missions/mission_main.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_seasonal.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

using enum MISSION_TASK_STATUS;

namespace {

// The pages write through this reference, so a change to the picked character or its templet lands
// in the player's state and outlives the page's widgets.
CZivodo& ZivodoState() { return CPlayer::Zivodo(); }

// Does nothing when the festival's main window is not open, so the pages may call it at any point
// of a redraw.
void RefreshFestivalDots() {
    if (const auto window = CUIManager::Instance().FindOpen<CUIZivodoMain>()) window->NotiUpdate();
}

// The order of this list matters: place k in it is both the k-th choice slot and the k-th figure
// image.
const std::vector<int>& DemiurgeList() {
    return GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::ZIVODO_DEMI_CHARACTER_ID_LIST);
}

}  // namespace

// Day counts the days already taken, so the strip starts at the week of the next one. Day 3 gives
// FirstDay 1 with days 1 to 3 taken; day 7 gives 7 / 7 * 7 + 1 = 8 with nothing taken yet; day 9
// gives 8 with days 8 and 9 taken. A complete track of 28 days gives 22 with all seven taken. For
// a complete track, maxDay has to be at least 7 to keep FirstDay from falling below 1.
DemiAttendanceWeek DemiAttendanceWeek::Of(int day, int maxDay, bool complete) {
    DemiAttendanceWeek week;
    week.FirstDay = complete ? maxDay - 6 : day / 7 * 7 + 1;
    for (int i = 0; i < 7; ++i) week.Taken[i] = complete || week.FirstDay + i <= day;
    return week;
}

// ---- The demiurge page ----

void CUIZivodoDemiMission::OnCreated() {
    Behaviour::OnCreated();
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
}

// Redraws the page from state alone, so it serves as the first show and as the refresh after each
// step. No ID and no sign flag shows the choice, the sign flag shows the contract sheet, and an ID
// without the flag shows the signed view.
void CUIZivodoDemiMission::Open() {
    RefreshFestivalDots();
    GetNode()->SetActive(true);
    // Each redraw drops the marked slot. A caller that needs the pick must copy its character ID
    // out first, as ReadContract does.
    if (m_SelectSlotItem) m_SelectSlotItem->SetSelect(false);
    m_SelectSlotItem = {};
    const int id = ZivodoState().m_nSelectDemiCharacterID;
    m_NotSelectObject->SetActive(id == 0 && !m_bShowSignObject);
    m_SignObject->SetActive(m_bShowSignObject);
    m_SelectedObject->SetActive(id != 0 && !m_bShowSignObject);
    m_DemiInfoRoot->SetActive(id != 0);

    const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
    // An ID whose character row is missing leaves the info texts as they were, while the info root
    // is still shown because it depends on the ID alone.
    if (id != 0 && character) {
        m_DemiInfoNickNameText->SetText(GetML(character->NickNameIDSymbol));
        m_DemiInfoNameText->SetText(GetML(character->NameIDSymbol));
        m_DemiInfoElementImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
        m_DemiInfoClassImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
    }
    // The images are all hidden first, so an ID that is not in the configured list, or that lies
    // beyond the images there are, ends with no figure shown.
    for (const auto& image : m_CharactgerImages) image->SetActive(false);
    const auto& list = DemiurgeList();
    if (id != 0 || m_bShowSignObject) {
        // When the ID is not found, k equals the list's size; the test against list.end() must
        // therefore come before the iterator is read.
        const auto at = std::ranges::find(list, id);
        const size_t k = size_t(at - list.begin());
        if (at != list.end() && k < m_CharactgerImages.size()) {
            CExtension::SetSpriteNamed(m_CharactgerImages[k]->GetComponent<Image>(), Format("Figure_{0}", *at));
            m_CharactgerImages[k]->SetActive(true);
        }
    }

    // The contract sheet is complete here and returns early, because the attendance, missions and
    // product belong to a signed demiurge. The signed mark is hidden so that CoSign can bring it
    // in once the server has agreed.
    if (id != 0 && m_bShowSignObject) {
        m_SignedObject->SetActive(false);
        const std::string name = character ? GetML(character->NameIDSymbol) : std::string("-");
        m_DemiNameText->SetText("[" + name + "]");
        m_DemiDescText->SetText(GetML("SYS_DEMIURGE_CONTRACT_COMPLETE", name));
        m_PlayerNameText->SetText(CPlayer::HeroName());
        return;
    }
    if (id != 0) return SetSelectedView();
    // Slots past the end of the list are hidden: with 6 slots and 4 configured characters, the
    // last 2 disappear.
    for (size_t i = 0; i < m_DemiSlotItems.size(); ++i) {
        m_DemiSlotItems[i]->GetNode()->SetActive(i < list.size());
        if (i < list.size()) m_DemiSlotItems[i]->SetData(list[i]);
    }
}

// Fills the attendance strip, the missions and the product, then checks in for the day if that is
// still due. It needs both the character's row and the state's m_DemiurgeTemplet, and changes
// nothing when either is missing.
void CUIZivodoDemiMission::SetSelectedView() {
    const int id = ZivodoState().m_nSelectDemiCharacterID;
    const auto demiurge = EventTables::Instance().GetEventDemiurgeCharacterTemplet(id, EVENT_TYPE::ET_ZIVODO);
    if (!demiurge || !ZivodoState().m_DemiurgeTemplet) return;
    const int group = ZivodoState().m_DemiurgeTemplet->AttendanceGroupID;
    auto& attendance = CPlayer::Attendance();
    auto track = attendance.GetAttendanceData(ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE, group);
    // A demiurge signed just now may have no track yet. One is created here because everything
    // below reads the day, the last day and the completion from it.
    if (!track) track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE, group);
    const int day = track->Day;
    m_ScheduleTemplet =
        ItemTables::Instance().GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE, group);
    const auto rewards = m_ScheduleTemplet ? ItemTables::Instance().GetAttendanceRewardTemplets(m_ScheduleTemplet->ID)
                                           : RowList<CAttendanceRewardTemplet>();

    const Vec2 position = m_AttendanceRewardContentRectTransform->AnchoredPosition();
    // Shifts the strip sideways once five or more days of the week are taken, keeping its height.
    // Day 4 leaves it at 0, while days 5 and 12 both leave a remainder of 5 and move it to -250.
    m_AttendanceRewardContentRectTransform->SetAnchoredPosition({day % 7 < 5 ? 0.0f : -250.0f, position.y});
    m_AttendWeekText->SetText(GetML("SYS_DEMIURGE_CONTRACT_ATTENDANCE", AttendWeek(day)));
    const DemiAttendanceWeek week = DemiAttendanceWeek::Of(day, track->MaxDay(), track->IsComplete());
    for (size_t i = 0; i < m_AttendanceSlots.size() && i < 7; ++i) {
        // Slots are matched to rewards by day number and not by place in the list, so the reward
        // rows may come in any order.
        const int key = week.FirstDay + int(i);
        const auto reward = std::ranges::find_if(rewards, [key](const auto& row) { return row->Day == key; });
        if (reward != rewards.end()) m_AttendanceSlots[i]->SetData(*reward, week.Taken[i]);
    }

    // Without the festival's mission data the list keeps what it showed.
    if (const auto& data = CZivodoMissionManager::Instance().m_DemiMissionData) {
        MissionTasks tasks;
        // The festival's list holds the missions of more than one group, so only those of this
        // demiurge's MissionGroupID are passed on.
        for (const auto& task : data->GetAvailablelMissionTaskList())
            if (task->Templet->GroupID == demiurge->MissionGroupID) tasks.push_back(task);
        m_MissionScrollView->SetData(tasks);
    }

    // Must come before the check-in test, which leaves the method early on a day already checked
    // in or a finished track.
    SetProduct(id);

    // By the whole date: a day of the year would match the same day of another year, or a track never checked in.
    const bool today = track->AttenTime.Date() == CPlayer::ServerTime_RealTime().Date();
    // This test is also what ends the cycle: a successful check-in calls Open, which comes back
    // here and sends another request only if the track is still neither dated today nor complete.
    if (today || track->IsComplete()) return;
    CWebREQ_AttendanceReward request;
    request.AttendanceType = ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE;
    // Asks for the day after the last one taken, so a track at day 3 asks for day 4 and a new one
    // at day 0 asks for day 1.
    request.Day = track->Day + 1;
    request.UseRequestLock = false;
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_AttendanceReward> answer) {
                          // A failed check-in does not reopen the page. Reopening would come
                          // straight back to this request and repeat it for as long as it kept
                          // failing.
                          if (!answer) return;
                          if (!answer->ResultInfoList.empty())
                              CUIManager::Instance().OpenReward(answer->ResultInfoList);
                          Open();
                      }));
}

// Hides the item and its notice first, since the shop's list may arrive later or be empty, and the
// previous product's item should not stand there meanwhile.
void CUIZivodoDemiMission::SetProduct(int characterID) {
    m_BuyItemThumbnailslot->GetNode()->SetActive(false);
    m_BuyNotiObject->SetActive(false);
    // The shop's list comes from the scheduler, at once when it is current and after its request otherwise.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this, characterID](const SchedulerList& shop) {
                                           if (!shop.empty()) ShowProduct(shop, characterID);
                                       }));
}

// Stores the product before testing it, so when the shop has none for this character m_ProductData
// becomes null and OnClickBuyButton ignores clicks.
void CUIZivodoDemiMission::ShowProduct(const SchedulerList& shop, int characterID) {
    m_ProductData = DemiurgeContract::ProductOf(shop, PRODUCT_CATEGORY::PC_EVENT_DEMIURGE, characterID);
    if (!m_ProductData) return;
    const auto items = m_ProductData->GetRewardItems();
    if (!items.empty()) {
        m_BuyItemThumbnailslot->GetNode()->SetActive(true);
        m_BuyItemThumbnailslot->SetData(items.front());
    }
    const int most = m_ProductData->Templet->MaxBuyCount;
    // Shows the purchases left, not those made: a limit of 3 with 1 bought reads 2/3. BuyCount is
    // raised by DemiurgeContract::Buy before the page is redrawn, which keeps this figure current.
    m_BuyLimitCountText->SetText(GetML("SYS_PRT_DAILY") + Format(" {0}/{1}", most - m_ProductData->BuyCount, most));
    m_CostText->SetText(CExtension::ToCurrency(m_ProductData->Templet->PriceValue));
    m_BuyButton->SetInteractable(m_ProductData->IsBuyable());
}

void CUIZivodoDemiMission::OnClickDemiSelectSlot(int index) {
    DemiurgeContract::SelectSlot(m_DemiSlotItems, index, m_SelectSlotItem);
}

void CUIZivodoDemiMission::OnLongClickSlot(int index) { DemiurgeContract::ShowCharacter(m_DemiSlotItems, index); }

void CUIZivodoDemiMission::OnClickSelectConfirm() {
    // The festival holds the pick at once, before the server has it; the contract sheet is drawn from it.
    if (DemiurgeContract::ReadContract(m_SelectSlotItem, m_bShowSignObject, ZivodoState().m_nSelectDemiCharacterID))
        Open();
}

// The ID has to go back to 0 along with the flag. With the flag alone cleared, Open would take the
// character for a signed one and go to SetSelectedView.
void CUIZivodoDemiMission::OnClickSelectCancel() {
    m_bShowSignObject = false;
    ZivodoState().m_nSelectDemiCharacterID = 0;
    Open();
}

// The busy test here only covers the moment of the click; the request itself starts later, after
// the question is answered and the bundles are ready.
void CUIZivodoDemiMission::OnClickSignButton() {
    const int id = ZivodoState().m_nSelectDemiCharacterID;
    if (id == 0 || m_bBusy) return;
    DemiurgeContract::AskSign(id, Guard([this](int picked, bool owned) { Run(CoSign(picked, owned)); }));
}

// Sends the signature and, once it is accepted, fills the state that the signed view reads before
// redrawing. The owned flag is decided before the request, because afterwards the inventory can
// already hold the new character and would no longer tell a gain from a duplicate.
Routine CUIZivodoDemiMission::CoSign(int characterID, bool owned) {
    m_bBusy = true;
    CWebREQ_EventSupportDemiurgeSelect request;
    request.EventType = int(EVENT_TYPE::ET_ZIVODO);
    request.CharID = characterID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Released before the answer is tested, so that a failed request leaves the page usable and
    // the contract sheet still open for another try.
    m_bBusy = false;
    if (!answer) co_return;
    CZivodoMissionManager& missions = CZivodoMissionManager::Instance();
    missions.SetTaskData(answer->DemiurgeMissionList);
    const auto demiurge = EventTables::Instance().GetEventDemiurgeCharacterTemplet(characterID, EVENT_TYPE::ET_ZIVODO);
    // SetSelectedView returns early without m_DemiurgeTemplet, so the state must be complete
    // before the Open at the end.
    ZivodoState().m_nSelectDemiCharacterID = characterID;
    ZivodoState().m_DemiurgeTemplet = demiurge;
    missions.m_DemiurgeTemplet = demiurge;

    // The mark grows from nothing to full size in 0.4 seconds, and the 0.5 second wait leaves it
    // standing for a moment before the reward covers it.
    m_SignedObject->SetLocalScale({0, 0, 1});
    m_SignedObject->SetActive(true);
    Tweens::Scale(m_SignedObject, Vec3{1, 1, 1}, 0.4f).SetUnscaled();
    co_await WaitRealSeconds(0.5f);
    // Cleared before the last Open, which would otherwise draw the contract sheet again in place
    // of the signed view.
    m_bShowSignObject = false;
    co_await DemiurgeContract::PresentSigned(answer->ResultInfoList, characterID, owned);
    Open();
}

void CUIZivodoDemiMission::OnClickBuyButton() {
    // The product is checked again at the click, because it may have been null or sold out since
    // the button was drawn.
    if (!m_ProductData || !m_ProductData->IsBuyable()) return;
    m_ShopProductBuyPopup = DemiurgeContract::OpenBuy(
        m_ProductData,
        Guard([this](Shared<CShopProductData> product, int count) { BuyProductItem(std::move(product), count); }));
}

// Called by the buy popup with the chosen count. The busy test comes first, so a second press
// during a purchase is dropped without any message.
void CUIZivodoDemiMission::BuyProductItem(Shared<CShopProductData> product, int count) {
    if (!m_bBusy && DemiurgeContract::CanBuy(product, count)) Run(CoBuy(std::move(product), count));
}

Routine CUIZivodoDemiMission::CoBuy(Shared<CShopProductData> product, int count) {
    co_await DemiurgeContract::Buy(std::move(product), count, m_ShopProductBuyPopup, m_bBusy,
                                   Guard([this] { Open(); }));
}

void CUIZivodoDemiMission::OnClickMove(Shared<CMissionTaskData> task) {
    if (task && task->Templet) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIZivodoDemiMission::OnClickReward(Shared<CMissionTaskData> task) {
    if (!task || !task->Templet || m_bBusy) return;
    // When equipment is among the rewards, a full inventory ends the claim before any request is
    // sent.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull(true, 1))
        return;
    Run(CoReward(std::move(task)));
}

// Claims the rewards of the task's whole group, then moves the group's tasks on locally so the
// redraw shows the next step.
Routine CUIZivodoDemiMission::CoReward(Shared<CMissionTaskData> task) {
    m_bBusy = true;
    CWebREQ_EventSupportDemiurgeReward request;
    request.EventType = int(EVENT_TYPE::ET_ZIVODO);
    request.TaskGroupIDList = {task->Templet->TaskGroupID};
    // Copied out because the request is moved into the call, and its list cannot be relied on
    // after that.
    const std::vector<int> groups = request.TaskGroupIDList;
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bBusy = false;
    if (!answer) co_return;
    const auto& data = CZivodoMissionManager::Instance().m_DemiMissionData;
    for (const int group : groups) {
        const MissionTasks chain = data ? data->GetTaskChain(group) : MissionTasks();
        // Searches from the back for the last completed task and sets the whole chain to the rank
        // after it. If the tasks of rank 1 to 3 are completed and rank 4 is in progress, every
        // task of the chain gets rank 4. A chain with nothing completed is left alone.
        const auto last = std::ranges::find_if(chain.rbegin(), chain.rend(),
                                               [](const auto& each) { return each->TaskStatus == MST_COMPLETED; });
        if (last == chain.rend()) continue;
        const int rank = (*last)->Templet->TaskGroupRank + 1;
        for (const auto& each : chain) each->SetRank(rank);
    }
    if (answer->ResultInfoList.empty()) co_return;
    // Waits for the reward popup's result, so the page is redrawn only after the player is done
    // with it.
    co_await CUIManager::Instance()
        .OpenReward(answer->ResultInfoList)
        ->SetTitle(GetML("SYS_MISSION_ACHIEVE_REWARD"))
        ->RewardResult();
    CUIManager::Instance().UpdateTopMenuProperty();
    Open();
}

// ---- The heritage page ----

void CUIZivodoHeritageSlotItem::SetData(HeritageSlotState state) {
    m_EmptyImage->SetActive(state == HeritageSlotState::Empty);
    m_HaveImage->SetActive(state == HeritageSlotState::Have);
    m_UsedImage->SetActive(state == HeritageSlotState::Used);
}

// Held picks fill the slots first, spent ones follow and the rest stay empty: 2 held and 1 spent
// over 5 slots give Have, Have, Used, Empty, Empty. When the two exceed the slots, spent ones drop
// off first: 4 held and 3 spent over 5 slots give four Have and one Used. A negative slot count
// gives an empty list; without the max, its conversion to size_t would ask for an enormous one.
std::vector<HeritageSlotState> CUIZivodoHeritage::SlotStates(int have, int used, int slots) {
    std::vector<HeritageSlotState> states(size_t(std::max(slots, 0)), HeritageSlotState::Empty);
    for (int i = 0; i < slots; ++i) {
        if (i < have)
            states[size_t(i)] = HeritageSlotState::Have;
        else if (i < have + used)
            states[size_t(i)] = HeritageSlotState::Used;
    }
    return states;
}

// Claims first and draws after, so that the counts shown include picks earned since the last
// visit. With no mission data or nothing to claim, it draws at once.
void CUIZivodoHeritage::Open() {
    const auto& data = CZivodoMissionManager::Instance().m_HeritageMissionData;
    const bool earned = data && std::ranges::any_of(data->MissionTaskList, &CMissionTaskData::CanGetReward);
    if (!earned || data->MissionTaskList.empty()) return Fill();
    CWebREQ_EventSupportGetHeritage request;
    request.EventType = int(EVENT_TYPE::ET_ZIVODO);
    request.TaskGroupID = data->MissionTaskList.front()->Templet->TaskGroupID;
    CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_EventSupportGetHeritage> answer) {
                          if (!answer) return;
                          // Read again from the manager instead of captured, because the mission
                          // data may have changed or gone while the request was under way.
                          const auto& tasks = CZivodoMissionManager::Instance().m_HeritageMissionData;
                          if (answer->HeritageMissionTaskInfo && tasks)
                              for (const auto& task : tasks->MissionTaskList)
                                  task->SetRank(answer->HeritageMissionTaskInfo->TaskRank);
                          Fill();
                      }));
}

void CUIZivodoHeritage::Fill() {
    GetNode()->SetActive(true);
    const auto& data = CZivodoMissionManager::Instance().m_HeritageMissionData;
    if (data) {
        // Shows the first task still in progress, for example 1200/3000, and a dash when none is.
        // Without mission data the text keeps what it had.
        const auto progress = std::ranges::find(data->MissionTaskList, MST_PROGRESS, &CMissionTaskData::TaskStatus);
        m_UseStaminaCountText->SetText(progress != data->MissionTaskList.end()
                                           ? Format("{0}/{1}", (*progress)->CurrentValue, (*progress)->Templet->Value)
                                           : std::string("-"));
    }
    const int have = ZivodoState().m_nHaveHeritageCount, used = ZivodoState().m_nUsedHeritageCount;
    const auto states = SlotStates(have, used, int(m_HeritageSlotItems.size()));
    for (size_t i = 0; i < m_HeritageSlotItems.size(); ++i) m_HeritageSlotItems[i]->SetData(states[i]);
    // Held and spent picks both count as earned, so 2 held and 1 spent over 5 slots read 3/5.
    m_HeritageSlotCountText->SetText(GetML("SYS_DEMIURGE_WEEKLY_REWARD_COUNT") +
                                     Format(" {0}/{1}", have + used, m_HeritageSlotItems.size()));
    // One reward ID can stand for several items, so they are flattened into one list before being
    // matched to the slots. Items beyond the last slot are not shown, and unused slots are hidden.
    std::vector<Shared<CUIDisplayItem>> items;
    for (const int reward : ZivodoState().HeritageRewardIDList())
        for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(reward)) items.push_back(item);
    for (size_t i = 0; i < m_RewardItemThumbnailSlots.size(); ++i) {
        m_RewardItemThumbnailSlots[i]->GetNode()->SetActive(i < items.size());
        if (i < items.size()) m_RewardItemThumbnailSlots[i]->SetData(items[i]);
    }
    RefreshFestivalDots();
}

void CUIZivodoHeritage::OnClickMoveDungeon() { CUIManager::MoveWindow(MENU_STATE::ADVENTURE); }

void CUIZivodoHeritage::OnClickOpenHeritage() {
    CUIManager::Instance().GetUI<CUIZivodoHeritageOpenWindow>()->Open(Guard([this] { Open(); }), EVENT_TYPE::ET_ZIVODO);
}

// ---- The heritage pick window ----

void CUIZivodoHeritageOpenWindow::Open(std::function<void()> onOpen, EVENT_TYPE type) {
    m_OnOpen = std::move(onOpen);
    m_eEventType = type;
    OpenUI(false);
}

void CUIZivodoHeritageOpenWindow::OnOpen() {
    m_ItemToolTip->GetNode()->SetActive(false);
    const bool festival = m_eEventType == EVENT_TYPE::ET_ZIVODO;
    // The two events have different state classes, so both sides are cast to their common base to
    // give the conditional a single type. The reward lists are read from the concrete classes.
    const SupportEventState& state = festival ? static_cast<const SupportEventState&>(CPlayer::Zivodo())
                                              : static_cast<const SupportEventState&>(CPlayer::RureziSettlement());
    const std::vector<int>& rewards =
        festival ? CPlayer::Zivodo().HeritageRewardIDList() : CPlayer::RureziSettlement().HeritageRewardIDList();
    std::vector<Shared<CUIDisplayItem>> open, taken;
    for (const int reward : rewards)
        for (const auto& item : CUtilUI::GetDisplayItemListFromRewardID(reward)) {
            item->m_nRewardID = reward;  // what the server is asked for
            item->m_bSelectDisable = std::ranges::find(state.m_AlreadyGetRewardItemID, item->m_nRewardID) !=
                                     state.m_AlreadyGetRewardItemID.end();
            (item->m_bSelectDisable ? taken : open).push_back(item);
        }
    // Rewards still to be had come first and those already taken last, each part in its configured
    // order: rewards 11, 12 and 13 with 12 taken are listed as 11, 13, 12.
    open.insert(open.end(), taken.begin(), taken.end());
    m_nSelectMaxCount = state.m_nHaveHeritageCount;
    // Picks from an earlier opening are dropped here, in the window's own list and in the scroll
    // view, so the two start out equal.
    m_SelectDisplayItems.clear();
    m_ScrollView->MultiSelect = true;
    m_ScrollView->ClearSelectItems();
    m_ScrollView->SetData(open);
    m_ScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnClickScrollCell(item); });
    SetCountText();
}

void CUIZivodoHeritageOpenWindow::SetCountText() {
    m_SelectCountText->SetText(GetML("SYS_DEMIURGE_SELECTED_REWARD") +
                               Format(" {0}/{1}", m_SelectDisplayItems.size(), m_nSelectMaxCount));
}

// Toggles a cell. The tooltip opens before the limit is looked at, so an item can be inspected
// with the picks used up; a further item is then not added, but a picked one can still be taken
// back. Rewards already taken do not respond at all.
void CUIZivodoHeritageOpenWindow::OnClickScrollCell(Shared<CUIDisplayItem> item) {
    if (!item || item->m_bSelectDisable) return;
    item->m_bSimpleEquipItem = true;
    m_ItemToolTip->Open(item, false, false);
    const auto picked = std::ranges::find(m_SelectDisplayItems, item);
    if (picked != m_SelectDisplayItems.end())
        m_SelectDisplayItems.erase(picked);
    else if (int(m_SelectDisplayItems.size()) < m_nSelectMaxCount)
        m_SelectDisplayItems.push_back(item);
    // The scroll view is given the whole list after each change, so its marks follow
    // m_SelectDisplayItems even when a click was refused.
    m_ScrollView->SelectItems(m_SelectDisplayItems);
    SetCountText();
}

void CUIZivodoHeritageOpenWindow::OnClickConfirm() {
    if (m_nSelectMaxCount == 0 || m_SelectDisplayItems.empty() || m_bBusy) return;
    Run(CoConfirm());
}

Routine CUIZivodoHeritageOpenWindow::CoConfirm() {
    m_bBusy = true;
    CWebREQ_EventSupportUseHeritage request;
    request.EventType = int(m_eEventType);
    // The request carries reward IDs and not items; OnOpen put them on each item for this purpose.
    for (const auto& item : m_SelectDisplayItems) request.RewardIDList.push_back(item->m_nRewardID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    m_bBusy = false;
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty()) CUIManager::Instance().OpenReward(answer->ResultInfoList);
    // The page's callback runs only after an accepted spend, so closing the window or a failed
    // request leaves the page as it was.
    if (m_OnOpen) m_OnOpen();
    Close();
}

// The demiurge's contract

namespace DemiurgeContract {

// The old slot is unmarked before the new one is marked. Choosing the same slot twice therefore
// leaves it marked; in the opposite order it would end up unmarked.
void SelectSlot(const std::vector<Handle<CUIZivodoDemiSlotItem>>& slots, int index,
                Handle<CUIZivodoDemiSlotItem>& selected) {
    if (index < 0 || size_t(index) >= slots.size()) return;
    if (selected) selected->SetSelect(false);
    selected = slots[size_t(index)];
    selected->SetSelect(true);
}

void ShowCharacter(const std::vector<Handle<CUIZivodoDemiSlotItem>>& slots, int index) {
    if (index < 0 || size_t(index) >= slots.size()) return;
    const int id = slots[size_t(index)]->CharacterID();
    if (id == 0) return;
    const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id))
        popup->Open(owned);
    else
        popup->Open(id, 1, 0);
}

// Showing the contract takes both outputs, so they are written together or not at all.
bool ReadContract(const Handle<CUIZivodoDemiSlotItem>& selected, bool& showSign, int& picked) {
    if (!selected) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_DEMIURGE_CONTRACT_SELECT"), 2);
        return false;
    }
    showSign = true;
    picked = selected->CharacterID();
    return true;
}

void AskSign(int characterID, std::function<void(int, bool)> sign) {
    CUIMessageBox::QuestionMessage(GetML("SYS_DEMIURGE_CONTRACT_NAME"), GetML("SYS_DEMIURGE_CONTRACT_DESC"))
        ->SetYes(GetML("SYS_DEMIURGE_CONTRACT_CONFIRM"))
        ->SetButton([characterID, sign = std::move(sign)](bool yes) {
            if (!yes) return;
            // The inner callback takes its own copy of sign, so it does not depend on the message
            // box's handler still existing when the bundles are ready. Ownership is looked up at
            // that point, just before signing.
            CUtils::EnsureCharacterTestBundles(characterID, [characterID, sign] {
                sign(characterID, CPlayer::CharacterInventory().GetCharacterByID(characterID) != nullptr);
            });
        });
}

// A character already owned has only its rewards to show. A new one gets the presentation, and
// only then is it reported to the task manager, so missions about gaining characters do not count
// a duplicate. If the inventory does not hold the character, nothing is shown.
Routine PresentSigned(RewardInfoList rewards, int characterID, bool owned) {
    if (owned) {
        co_await CUIManager::Instance().OpenReward(rewards)->RewardResult();
    } else if (const auto gained = CPlayer::CharacterInventory().GetCharacterByID(characterID)) {
        co_await CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Open(gained->UID, true);
        CTaskContents contents;
        contents.GetCharacterList.push_back(gained);
        CContentTaskManager::Instance().ProcessMission(std::move(contents));
    }
}

Shared<CShopProductData> ProductOf(const SchedulerList& shop, PRODUCT_CATEGORY category, int characterID) {
    for (const auto& entry : shop) {
        // The scheduler's list is typed by its base interface; an entry that is not a shop product
        // gives null here and is passed over.
        const auto product = Shared<ISimpleSchedulerData>(entry).As<CShopProductData>();
        if (product && product->Templet && product->Templet->ProductCategory == category &&
            product->Templet->ProductGoodsID == characterID)
            return product;
    }
    return nullptr;
}

Handle<CUIShopProductBuyPopup> OpenBuy(const Shared<CShopProductData>& product,
                                       std::function<void(Shared<CShopProductData>, int)> buy) {
    const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    popup->Open(product, std::move(buy));
    // The pieces come in bundles: the face counts those of one purchase.
    const auto slot = popup->ItemSlot();
    if (product->Templet && slot && slot->PieceCountText()) {
        slot->PieceCountText()->SetText(std::to_string(product->Templet->ProductGoodsValue));
        slot->PieceCountText()->GetNode()->SetActive(true);
    }
    return popup;
}

// Tests in order: a missing product or a count of 0 or less is refused silently, then the price,
// then the infiltration rule. A product without a templet skips that last rule.
bool CanBuy(const Shared<CShopProductData>& product, int count) {
    if (!product || count <= 0) return false;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return false;
    }
    // Infiltration goods that the holder cannot take say why themselves.
    return !product->Templet ||
           product->Templet->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM ||
           CPlayer::Infiltrate().BuyEnable(product->Templet->ProductGoodsID);
}

// The product and popup are held by value, so they last across the wait. The busy flag is a
// reference that is written after the wait, so its owner must outlive the purchase.
Routine Buy(Shared<CShopProductData> product, int count, Handle<CUIShopProductBuyPopup> popup, bool& busy,
            std::function<void()> bought) {
    busy = true;
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count));
    busy = false;
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    ui.UpdateTopMenuProperty();
    // The player may have closed the popup while the request was under way, so its state is tested
    // before closing it.
    if (popup && popup->IsOpen) popup->Close();
    if (!answer->ResultInfoList.empty())
        ui.OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(
                GetML("SYS_PURCHASE_COMPLETE"),
                GetML("SYS_PRODUCT_BUY_COMPLETE", product->Templet ? product->Templet->ProductName() : ""));
    // Must come before the callback, which redraws the page and reads this count for the purchases
    // left.
    product->AddBuyCount(count);
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    if (bought) bought();
}

}  // namespace DemiurgeContract
