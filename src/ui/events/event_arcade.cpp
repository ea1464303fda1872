/*
 * Runs the arcade event's pages: three coin games (a roulette, rock-paper-scissors and a capsule
 * draw), two mission pages with a progress bar, and a coin shop. Each game follows one road: test
 * the coins, ask the server, act out the result that came back, then hand the rewards to
 * ShowRewards, which opens the popup and redraws. The animations never decide anything; the answer
 * is known before they start. Mission pages share FillArcadeBar, whose markers claim rewards and
 * then call back into their page. Shop cells buy one product at a time, while the shop page can
 * also buy in a loop until nothing more is purchasable. Coins and remaining time are read anew on
 * each redraw.
 */
#include "ui/events/event_arcade.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/events/event_game_tables.h"
#include "data/events/event_records.h"
#include "data/items/item_tables.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_tables.h"
#include "engine/net/http.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/events/event_game_data.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/events/event_bingo.h"
#include "ui/events/event_pages.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>

namespace {

std::string ArcadeTimeLeft() {
    return Format("{0} {1}", GetML("SYS_SHOP_DAY_LEFT"), CTotalEventManager::Instance().ArcadeRemainTime());
}

int64_t ArcadeCoins() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN); }

// May be null when there is no data of that type; UpdateCountUI is written for that case.
Shared<CEventGameData_Arcade> ArcadeGame(EVENT_GAME_TYPE type) {
    return CEventGameManager::Instance().GetEventGameData<CEventGameData_Arcade>(type);
}

// Accepts an empty handle, so a template may leave such a node out.
void ShowArcadeNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

/// Which markers a page shows its tasks on: the coin-use page their places on the bar, the daily page the markers.
enum class ArcadeMarkers { Place, Whole };

/// Shows the category's tasks on the markers, lays the page out so that their places are current, and fills the bar,
/// which is as wide as `along`; returns the task that the bar stands at (the first still in progress, else the last),
/// or none without tasks.
Shared<CMissionTaskData> FillArcadeBar(MISSION_CATEGORY_TYPE category,
                                       const std::vector<Handle<CUIArcadeMissionUI>>& markers, ArcadeMarkers shown,
                                       Slider& bar, const Handle<RectTransform>& page,
                                       const Handle<RectTransform>& along, float fullValue,
                                       const std::function<void()>& onReward) {
    // Tasks and markers are paired by index. Surplus tasks get no marker, but the bar's task is
    // still chosen from the whole list.
    const auto tasks = CMissionManager::Instance().GetArcadeMission(category);
    if (tasks.empty()) return nullptr;
    const size_t count = std::min(markers.size(), tasks.size());
    for (size_t i = 0; i < count; ++i) {
        // Place switches only the part that stands on the bar, Whole the marker's own node. The
        // two differ when the template names a separate part for the position.
        if (shown == ArcadeMarkers::Place)
            markers[i]->SetActive(true);
        else
            markers[i]->GetNode()->SetActive(true);
        markers[i]->SetData(tasks[i], onReward);
    }
    // The markers stand where the layout puts them, which is only known once it has run (twice: the row's width
    // follows its markers').
    RebuildLayoutNow(page);
    RebuildLayoutNow(page);
    // Marker positions become shares of this width, so a marker at 150 on a row 600 wide stands at
    // 0.25. A missing or unlaid row counts as 1 to avoid dividing by zero.
    const float width = along && along->Width() > 0 ? along->Width() : 1.0f;
    std::vector<float> positions;
    std::vector<int64_t> goals;
    for (size_t i = 0; i < count; ++i) {
        positions.push_back(markers[i]->GetArcadeMissionUIPosX() / width);
        goals.push_back(tasks[i]->Templet->Value);
    }
    // Completed but unclaimed tasks are passed over here, so the bar moves on to the next goal
    // without waiting for the claim.
    auto current = std::ranges::find_if(
        tasks, [](const auto& task) { return task->TaskStatus == MISSION_TASK_STATUS::MST_PROGRESS; });
    const auto& task = current != tasks.end() ? *current : tasks.back();
    const size_t at = current != tasks.end() ? size_t(current - tasks.begin()) : tasks.size() - 1;
    // Full means that nothing is in progress and the last task has been claimed. If it is merely
    // completed, the fill is still worked out from its value.
    const bool allDone = at == tasks.size() - 1 && task->TaskStatus == MISSION_TASK_STATUS::MST_DONE;
    // With a positive fullValue a finished bar jumps to that value; with 0 it ends at the last
    // marker's position instead.
    bar.SetValue(allDone && fullValue > 0
                     ? fullValue
                     : ArcadeRules::DailyBarFill(positions, goals, at, task->CurrentValue, allDone));
    return task;
}

}  // namespace

// ---- Rules ----

float ArcadeRules::RouletteStopAngle(float start, int spinRounds, int sector, int jitter) {
    // Whole turns come first, then the way to the middle of the sector, then the jitter. The half
    // sector keeps the stop away from the border, and the jitter has to stay smaller than that
    // half, or the wheel would point at a neighbour.
    return start + float(spinRounds) * 360.0f + float(jitter) + float(sector) * SectorAngle + SectorAngle / 2;
}

// Works on hands numbered 0 to 2 in a ring: the hand one further on loses to the player's, the
// hand two further on beats it. With 2 chosen, a win gives (2 + 1) % 3 = 0 and a loss (2 + 2) % 3
// = 1.
int ArcadeRules::RpsOpponentHand(int chosen, bool win) { return (chosen + (win ? 1 : 2)) % 3; }

// Turns a share of the time into a whole number of hand changes. If the curve yields 0.57 at t and
// there are 10 steps, 5 are due. At t = 1 the curve is not asked, so the full number is reached
// whatever shape it has; an overshooting curve is cut to the range 0 to totalSteps.
int ArcadeRules::RpsStepsDone(Ease ease, float t, int totalSteps) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float eased = t >= 1.0f ? 1.0f : EvaluateEase(ease, t);
    return int(std::floor(std::clamp(eased, 0.0f, 1.0f) * float(totalSteps)));
}

// Interpolates between the marker before the current goal and the marker of that goal. With
// positions 0.2 and 0.5, goals 10 and 30, at = 1 and a value of 20, the fraction is (20 - 10) / 20
// = 0.5 and the result 0.5 - (0.3 - 0.15) = 0.35. Before the first marker, the way starts at
// position 0 and value 0.
float ArcadeRules::DailyBarFill(const std::vector<float>& positions, const std::vector<int64_t>& goals, size_t at,
                                int64_t current, bool allDone) {
    const size_t count = std::min(positions.size(), goals.size());
    if (count == 0) return 0;
    if (allDone) return positions[count - 1];
    // The task can lie beyond the last marker when there are more tasks than markers; the bar then
    // uses the last marker.
    const size_t k = std::min(at, count - 1);
    const float x = positions[k];
    const float segment = k == 0 ? x : x - positions[k - 1];
    const int64_t previous = k == 0 ? 0 : goals[k - 1];
    const int64_t span = goals[k] - previous;
    // Two missions with one goal have no way between them: the bar stands at the marker.
    const float fraction = span == 0 ? 1.0f : float(current - previous) / float(span);
    return x - (segment - segment * fraction);
}

// ---- The games' common part ----

void CUIArcadeGamePage::Open(std::function<void()> moveDailyMission) {
    m_MoveDailyMission = std::move(moveDailyMission);
    Show();
    UpdateUI();
}

void CUIArcadeGamePage::OnClickMoveDailyMission() {
    // A copy is called, not the member, so the function stays alive even if the call leads to Open
    // and the member is replaced meanwhile. The other move actions here do the same.
    if (const auto move = m_MoveDailyMission) move();
}

void CUIArcadeGamePage::UpdateCountUI(EVENT_GAME_TYPE type) {
    const auto game = ArcadeGame(type);
    // Without game data the cost is set out of reach, so the pages' coin tests fail and no play
    // can be started.
    m_PlayCost = game ? game->GetPlayCost() : std::numeric_limits<int>::max();
    m_CoinCount = ArcadeCoins();
    m_PlayCountText->SetText(std::to_string(game ? game->CurrentPoint : 0));
    m_CoinCountText->SetText(std::to_string(m_CoinCount));
    m_RemainTimeText->SetText(ArcadeTimeLeft());
}

// Compares the player's coins at this moment with the cost stored by the last UpdateCountUI, so
// the page has to be drawn once before it is asked. It shows the message itself; callers just
// return.
bool CUIArcadeGamePage::CanPay() const {
    if (ArcadeCoins() >= m_PlayCost) return true;
    CUIManager::Instance().MessageBox(GetML("SYS_NOT_ENOUGH_ARCADE_COIN"));
    return false;
}

// The common end of the three games, called once their animation is over. An empty list is valid
// and opens no popup.
void CUIArcadeGamePage::ShowRewards(const RewardInfoList& rewards) {
    // The page redraws behind the popup; the top bar's coins follow once the popup is closed, or at once when the
    // play brought nothing to show.
    if (rewards.empty())
        EventPageDraw::RefreshTopBar();
    else
        CUIManager::Instance().OpenReward(rewards)->OnComplete([] { EventPageDraw::RefreshTopBar(); });
    RefreshAfterPlay();
    NotifyChange();
}

// ---- Roulette ----

void CUIEventLuckyRouletteItem::OnCreated() {
    CUIArcadeGamePage::OnCreated();
    m_RouletettButton->m_UseDisableClick = true;
}

void CUIEventLuckyRouletteItem::UpdateUI() {
    Row<CEventGameTemplet> game;
    // The first roulette row in the table is the one shown; without one the page is left as it is.
    for (const auto row : EventGameTables::Instance().GetEventGameTempletList()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_ROULETTE) {
            game = row;
            break;
        }
    }
    if (!game) return;
    const auto sectors = EventGameTables::Instance().GetEventRouletteTempletList(game->ID);
    for (size_t i = 0; i < m_SlotList.size() && i < sectors.size(); ++i) {
        // Slot i belongs to sector i and shows just the first item of that sector's reward, so the
        // slots in the template must follow the order of the sector list that the stop angle is
        // counted by.
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(sectors[i]->RewardID);
        if (items.empty()) {
            CDebug::LogError(Format("RewardTemplet ID : {0} = null", sectors[i]->RewardID));
            return;
        }
        m_SlotList[i]->SetData(items.front());
    }
    UpdateCountUI();
}

void CUIEventLuckyRouletteItem::UpdateCountUI() {
    CUIArcadeGamePage::UpdateCountUI(EVENT_GAME_TYPE::EGT_ROULETTE);
    m_RouletettButton->SetInteractable(m_CoinCount >= m_PlayCost);
}

void CUIEventLuckyRouletteItem::OnClickStartRouletteSpin() {
    if (!CanPay()) return;
    Run(CoSpin());
}

Routine CUIEventLuckyRouletteItem::CoSpin() {
    // A refused play applies nothing: the error road has told the player.
    const auto answer = co_await CNetwork::Request(CWebREQ_EventRoulette{});
    if (!answer) co_return;
    auto& ui = CUIManager::Instance();
    ui.RegisterBlockWindow(Handle<Object>(this));
    TurnWheel(0);
    // The sector comes from the server's answer; the wheel is turned to match it. The jitter below
    // only varies where inside the sector it stops and has no effect on the reward.
    const int sector = EventGameTables::Instance().GetRouletteNumber(answer->EventRouletteDataID);
    const int jitter = Random::Presentation().Range(-15, 15);
    const float start = 0;
    const float end = ArcadeRules::RouletteStopAngle(start, spinRounds, sector, jitter);
    for (float elapsed = 0; elapsed < totalSpinTime;) {
        elapsed += Time::Delta();
        const float t = std::clamp(elapsed / totalSpinTime, 0.0f, 1.0f);
        // The curve is held between 0 and 1, so one that overshoots cannot carry the wheel past
        // its stop or back behind its start.
        const float eased = std::clamp(EvaluateEase(easeType, t), 0.0f, 1.0f);
        TurnWheel(start + eased * (end - start));
        co_await NextFrame();
    }
    // Sets the exact stop whatever the curve gave in the last frame, and also when the spin time
    // is 0 and the loop never ran.
    TurnWheel(end);
    // Pairs with the registration above and comes before ShowRewards, so the block ends before the
    // reward popup opens.
    ui.ReleaseBlockWindow(Handle<Object>(this));
    ShowRewards(answer->ResultInfoList);
}

void CUIEventLuckyRouletteItem::TurnWheel(float degrees) { wheel->SetLocalEulerAngles({0, 0, degrees}); }

// ---- Rock-paper-scissors ----

void CUIEventRockPaperScissorsItem::OnCreated() {
    CUIArcadeGamePage::OnCreated();
    for (const auto& button : m_ResultButton) button->m_UseDisableClick = true;
}

void CUIEventRockPaperScissorsItem::Open(std::function<void()> moveDailyMission) {
    // Has to come before the base Open: that one calls UpdateUI, which lays the covers over the
    // hands when coins are short, and a later reset would take them off again.
    ResetResult();
    CUIArcadeGamePage::Open(std::move(moveDailyMission));
}

void CUIEventRockPaperScissorsItem::ResetResult() {
    UpdateResultUI(0);
    ClearResult();
}

void CUIEventRockPaperScissorsItem::ClearResult() {
    for (const auto& cover : m_ResultGrayObj) cover->SetActive(false);
    ShowArcadeNode(m_WinObj, false);
    ShowArcadeNode(m_LoseObj, false);
    // Lets Update cycle the opponent's hand again.
    m_SelectButton = false;
}

void CUIEventRockPaperScissorsItem::UpdateUI() {
    CUIArcadeGamePage::UpdateCountUI(EVENT_GAME_TYPE::EGT_RPS);
    // Covers are only put on here, never taken off; that is left to ClearResult, so a redraw does
    // not uncover hands that a play has greyed out.
    const bool short_ = m_CoinCount < m_PlayCost;
    if (short_)
        for (const auto& cover : m_ResultGrayObj) cover->SetActive(true);
    for (const auto& button : m_ResultButton) button->SetInteractable(!short_);
}

void CUIEventRockPaperScissorsItem::UpdateResultUI(int hand) {
    m_CurrentResult = hand;
    for (size_t i = 0; i < m_ResultObj.size(); ++i) m_ResultObj[i]->SetActive(int(i) == hand);
}

void CUIEventRockPaperScissorsItem::Update() {
    // The idle cycling rests from the player's choice until ClearResult, because CoPlay drives the
    // same pictures, and also while a play cannot be paid.
    if (m_SelectButton || m_CoinCount < m_PlayCost) return;
    m_CurrentChaingeSpeed += Time::Delta();
    if (m_CurrentChaingeSpeed <= m_DefalutChangeSpeed) return;
    // The surplus time is dropped, so at most one hand changes per frame, however long the frame
    // was.
    m_CurrentChaingeSpeed = 0;
    UpdateResultUI((m_CurrentResult + 1) % 3);
}

void CUIEventRockPaperScissorsItem::OnClickSelectResult(int hand) {
    if (m_CoinCount < m_PlayCost) {
        CUIManager::Instance().MessageBox(GetML("SYS_NOT_ENOUGH_ARCADE_COIN"));
        return;
    }
    // Set before the request goes out, so that the opponent's hand already stands still while the
    // answer is awaited.
    m_SelectButton = true;
    // The hand comes from the button's parameter; it is kept within 0 to 2 because it is used as
    // an index and in the modulo 3 arithmetic.
    Run(CoPlay(std::clamp(hand, 0, 2)));
}

Routine CUIEventRockPaperScissorsItem::CoPlay(int hand) {
    // A refused play applies nothing; the opponent's hand stands still until the page is opened again.
    const auto answer = co_await CNetwork::Request(CWebREQ_EventRps{});
    if (!answer) co_return;
    auto& ui = CUIManager::Instance();
    ui.RegisterBlockWindow(Handle<Object>(this));
    // Greys out the hands that were not chosen.
    for (size_t i = 0; i < m_ResultGrayObj.size(); ++i) m_ResultGrayObj[i]->SetActive(int(i) != hand);
    const bool win = EventGameTables::Instance().GetRPSResult(answer->EventRpsDataID);
    // The server only says whether the play was won, so the opponent's hand is derived from the
    // player's to make the pictures agree with it.
    const int target = ArcadeRules::RpsOpponentHand(hand, win);

    int shown = 0;
    int step = 0;
    // The time share stays below 1 inside the loop, so the last of the steps may never be made.
    // The loop therefore need not end on the right hand; the target is set after it.
    for (float elapsed = 0; elapsed < m_TotalDuration;) {
        const int due = ArcadeRules::RpsStepsDone(m_EaseType, elapsed / m_TotalDuration, m_TotalSteps);
        // Catches up when a long frame makes several steps due at once: going from 3 to 6 makes
        // three changes, so the count follows the time and not the frame rate.
        while (step < due) {
            shown = (shown + 1) % 3;
            UpdateResultUI(shown);
            ++step;
        }
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    UpdateResultUI(target);
    co_await WaitSeconds(0.3f);
    ShowArcadeNode(win ? m_WinObj : m_LoseObj, true);
    co_await WaitSeconds(1.0f);
    ui.ReleaseBlockWindow(Handle<Object>(this));
    ShowRewards(answer->ResultInfoList);
    // The opponent's hand stays where the play left it, and the idle cycling goes on from there.
    ClearResult();
}

// ---- Capsule gacha ----

void CUIEventLuckyCapsuleItem::OnCreated() {
    CUIArcadeGamePage::OnCreated();
    m_Button->m_UseDisableClick = true;
}

void CUIEventLuckyCapsuleItem::UpdateUI() {
    CUIArcadeGamePage::UpdateCountUI(EVENT_GAME_TYPE::EGT_GACHA);
    m_ConsumeCountText->SetText(Format("-{0}", m_PlayCost));
    m_Button->SetInteractable(m_CoinCount >= m_PlayCost);
}

void CUIEventLuckyCapsuleItem::OnClickSelectCapule() {
    if (!CanPay()) return;
    Run(CoDraw());
}

Routine CUIEventLuckyCapsuleItem::CoDraw() {
    const auto answer = co_await CNetwork::Request(CWebREQ_EventGacha{});
    if (!answer) co_return;
    // The machine rolls one capsule out, without a number, and the player confirms it.
    if (!m_EventBingoDirectingPopup)
        m_EventBingoDirectingPopup = CUIManager::Instance().GetUI<CUIEventBingoDirectingPopup>();
    // The draw waits here until the popup is done. Without a popup the rewards are shown at once.
    if (m_EventBingoDirectingPopup) co_await m_EventBingoDirectingPopup->OpenNumberHidden();
    ShowRewards(answer->ResultInfoList);
}

// ---- Daily missions ----

void CUIArcadeMissionUI::SetData(Shared<CMissionTaskData> task, std::function<void()> onReward) {
    // Both members are stored before the checks, so an empty task also replaces the former one and
    // a click on the marker then does nothing.
    m_Reward = std::move(onReward);
    m_MissionTaskData = task;
    if (!task) {
        CDebug::LogError("CMissionTaskData = null");
        return;
    }
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(task->Templet->RewardID);
    if (items.empty()) {
        CDebug::LogError(Format("RewardTemplet ID : {0} = null", task->Templet->RewardID));
        return;
    }
    for (size_t j = 0; j < m_Slot.size(); ++j) {
        // Slots beyond the reward's items are hidden. The others lose their check and dim first,
        // since a marker is filled again on each redraw and may still carry them from a claimed
        // task.
        m_Slot[j]->GetNode()->SetActive(j < items.size());
        if (j >= items.size()) continue;
        m_Slot[j]->SetData(items[j]);
        m_Slot[j]->SetCheck(false);
        m_Slot[j]->SetDim(false);
    }
    m_ClearValue->SetText(std::to_string(task->Templet->Value));
    using enum MISSION_TASK_STATUS;
    const auto show = [this](bool dot, bool effect, bool button, bool passOn, bool passOff) {
        ShowArcadeNode(m_RedDot, dot);
        ShowArcadeNode(m_RewardEffectObj, effect);
        ShowArcadeNode(m_RewardButtonObj, button);
        ShowArcadeNode(m_RewardPassOnObj, passOn);
        ShowArcadeNode(m_RewardPassOffObj, passOff);
    };
    // DONE is a claimed task, with its items checked and dimmed; COMPLETED has reached its goal
    // and offers the button and red dot; PROGRESS shows neither. Other states leave the nodes as
    // they were.
    switch (task->TaskStatus) {
        case MST_DONE:
            show(false, true, false, true, false);
            for (size_t j = 0; j < m_Slot.size() && j < items.size(); ++j) {
                m_Slot[j]->SetCheck(true);
                m_Slot[j]->SetDim(true);
            }
            break;
        case MST_COMPLETED: show(true, false, true, true, false); break;
        case MST_PROGRESS: show(false, false, false, false, true); break;
        default: break;
    }
}

Handle<RectTransform> CUIArcadeMissionUI::PosRect() const {
    // The marker itself stands on the bar unless the template names a part of it; the marker may not have been
    // shown yet.
    return m_PosRect ? m_PosRect : RectTransform::Of(GetNode());
}

void CUIArcadeMissionUI::SetActive(bool on) {
    if (const auto rect = PosRect()) rect->GetNode()->SetActive(on);
}

// Measured in the units of the row's layout, so it is current only after the layout has been
// rebuilt; FillArcadeBar does that before asking.
float CUIArcadeMissionUI::GetArcadeMissionUIPosX() const {
    const auto rect = PosRect();
    return rect ? rect->AnchoredPosition().x : 0;
}

// True as soon as the goal is reached, whether or not the reward has been claimed.
bool CUIArcadeMissionUI::IsClear() const {
    using enum MISSION_TASK_STATUS;
    return m_MissionTaskData &&
           (m_MissionTaskData->TaskStatus == MST_COMPLETED || m_MissionTaskData->TaskStatus == MST_DONE);
}

void CUIArcadeMissionUI::OnClickReward() {
    if (!m_MissionTaskData || m_bRequesting) return;
    Run(CoReward());
}

// Claims every completed task of this marker's category in one request, not just its own. If tasks
// 1 and 2 are completed and 3 is in progress, a click on either sends 1 and 2.
Routine CUIArcadeMissionUI::CoReward() {
    const auto category = m_MissionTaskData->Templet->MissionCategoryType;
    std::vector<int> claimable;
    for (const auto& task : CMissionManager::Instance().GetArcadeMission(category))
        if (task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED) claimable.push_back(task->Templet->ID);
    auto& ui = CUIManager::Instance();
    // The list is built from the manager's current tasks, so it can be empty although the marker
    // still showed a button. The hub is closed then.
    if (claimable.empty()) {
        ui.MessageBox(GetML("SYS_ARCADE_MISSION_FAIL"));
        if (const auto hub = ui.FindOpen<CUITotalEventPopup>()) hub->Close();
        co_return;
    }
    // Equipment needs room in the bag before anything is sent.
    const bool equipment = std::ranges::any_of(claimable, [](int id) {
        const auto row = MissionTables::Instance().GetMissionTaskTemplet(id);
        return row && CUtilUI::IsExistItemTypeFromReward(row->RewardID, ITEM_TYPE::IT_EQUIP);
    });
    if (equipment && CPlayer::ItemInventory().IsInventoryFull()) co_return;
    // Raised only after the checks above, so their early exits cannot leave the button locked;
    // lowered before the answer is looked at, so a refused claim can be tried again.
    m_bRequesting = true;
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(claimable);
    const auto answer = co_await CNetwork::Request(request);
    m_bRequesting = false;
    if (!answer || answer->ResultInfoList.empty()) co_return;
    ui.OpenReward(answer->ResultInfoList)->SetTitle(GetML("SYS_RECEIVED_REWARD"))->OnComplete([] {
        EventPageDraw::RefreshTopBar();
    });
    // The redraw goes through FillArcadeBar back to SetData on this very marker, which replaces
    // m_Reward while it is running. The copy keeps the running function alive.
    if (const auto redraw = m_Reward) redraw();
}

void CUIArcadeDailyMissionItem::Open(std::function<void()> moveCoinShop, const TotalEventEntry& entry) {
    m_MoveCoinShop = std::move(moveCoinShop);
    m_EventData = entry;
    Show();
    UpdateUI();
}

void CUIArcadeDailyMissionItem::UpdateUI() {
    // The bar is full at the last marker, which stands short of its end.
    const auto task = FillArcadeBar(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_DAILY, m_RewardList, ArcadeMarkers::Whole,
                                    *m_Slider, RectTransform::Of(GetNode()), m_SliderRect, 0, Guard([this] {
                                        NotifyChange();
                                        UpdateUI();
                                    }));
    if (!task) return;
    // Capped at the goal: 12 plays towards a goal of 10 are shown as 10. The coin-use page shows
    // its total uncapped.
    m_PlayCountText->SetText(std::to_string(std::min<int64_t>(task->Templet->Value, task->CurrentValue)));
    if (m_EventData) m_TitleText->SetText(m_EventData->m_strTitle);
    m_CoinCountText->SetText(std::to_string(ArcadeCoins()));
    m_RemainTimeText->SetText(ArcadeTimeLeft());
    ShowArcadeNode(m_CoinShopButton, CTotalEventManager::Instance().IsArcadeShopGameOpen());
}

void CUIArcadeDailyMissionItem::OnClickMoveCoinShop() {
    if (const auto move = m_MoveCoinShop) move();
}

void CUIArcadeDailyMissionItem::OnClickDesc() {
    CUIManager::Instance().MessageBox(GetML("SYS_ARCADE_EVENT_DAILY_MISSION_INFO_TITLE"),
                                      GetML("SYS_ARCADE_EVENT_DAILY_MISSION_INFO_DESC"));
}

// ---- Coin-use missions ----

void CUIArcadeCoinUseItem::Open(std::function<void()> moveCoinShop) {
    // A tip animation cut off by the page closing leaves the flag raised, and Update would never
    // start it again.
    m_AnimPlay = false;
    m_MoveCoinShop = std::move(moveCoinShop);
    Show();
    UpdateUI();
}

void CUIArcadeCoinUseItem::UpdateUI() {
    // All markers are hidden first because FillArcadeBar only shows those that have a task, and
    // touches none when there are no tasks.
    for (const auto& marker : m_RewardList) marker->SetActive(false);
    const auto task =
        FillArcadeBar(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE, m_RewardList, ArcadeMarkers::Place, *m_Slider,
                      RectTransform::Of(GetNode()), m_ContentRect, 1, Guard([this] {
                          NotifyChange();
                          UpdateUI();
                      }));
    if (!task) return;
    m_CoinUseText->SetText(std::to_string(task->CurrentValue));
    m_CoinCountText->SetText(std::to_string(ArcadeCoins()));
    m_RemainTimeText->SetText(ArcadeTimeLeft());
    ShowArcadeNode(m_CoinShopButton, CTotalEventManager::Instance().IsArcadeShopGameOpen());
}

void CUIArcadeCoinUseItem::OnClickMoveCoinShop() {
    if (const auto move = m_MoveCoinShop) move();
}

void CUIArcadeCoinUseItem::Update() {
    // Starts the tip's animation whenever the former run has ended, so it repeats for as long as
    // the page is updated. The flag keeps a second run from starting beside it.
    if (!m_Desc || m_AnimPlay) return;
    m_AnimPlay = true;
    Run(CoDesc());
}

Routine CUIArcadeCoinUseItem::CoDesc() {
    // Calls step once a frame with the elapsed share, ending at 1. With a duration of 0 it makes
    // no call at all, which is why the end values are also set by hand after each phase.
    const auto wait = [](float seconds, auto step) -> Routine {
        for (float elapsed = 0; elapsed < seconds;) {
            elapsed += Time::Delta();
            step(std::clamp(elapsed / seconds, 0.0f, 1.0f));
            co_await NextFrame();
        }
    };
    const auto scale = [this](float value) { m_Desc->SetLocalScale({value, value, 1}); };
    const auto turn = [this](float angle) { m_Desc->SetLocalEulerAngles({0, 0, angle}); };
    turn(0);
    co_await wait(m_ScaleUpDuration, scale);
    scale(1);
    // A sine whose swing dies away as t nears 1; each count is half a wave. With a count of 4 and
    // an angle of 10, t = 0.125 gives sin(pi / 2) * 10 * 0.875 = 8.75 degrees.
    co_await wait(m_ShakeDuration,
                  [&](float t) { turn(std::sin(float(m_ShakeCount) * t * 3.14159265f) * m_ShakeAngle * (1 - t)); });
    turn(0);
    co_await WaitSeconds(m_ShowStayDuration);
    co_await wait(m_ScaleDownDuration, [&](float t) { scale(1 - t); });
    scale(0);
    turn(0);
    co_await WaitSeconds(m_LastStayDuration);
    // Lowered last, after the pause, so the next run starts only then.
    m_AnimPlay = false;
}

// ---- Shop ----

namespace {

// Tells whether buying needs room in the equipment bag. Goods that are not items, and items
// without a table row, count as no equipment.
bool IsEquipmentGoods(const CProductTemplet& row) {
    if (row.ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_ITEM) return false;
    const auto item = ItemTables::Instance().GetItemTemplet(row.ProductGoodsID);
    return item && item->ItemType == ITEM_TYPE::IT_EQUIP;
}

}  // namespace

void CUIArcadeShopCell::SetData(Shared<CShopProductData> product, std::function<void()> onBought) {
    m_UpdateAction = std::move(onBought);
    m_Data = product;
    if (!product || !product->Templet) {
        CDebug::LogError("CShopProductData Data Null!!!");
        return;
    }
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetName(Format("ArcadeProduct{0}", row.ID));
    m_NameText->SetText(product->ProductName());
    const auto goods = product->GetRewardItems();
    m_ItemSlot->GetNode()->SetActive(!goods.empty());
    if (!goods.empty()) m_ItemSlot->SetData(goods.front());
    // A MaxBuyCount of 0 means no limit: no count is shown and the button stays on. With a limit
    // of 5 and 2 bought, the text gets 3 left of 5.
    m_CountText->GetNode()->SetActive(row.MaxBuyCount > 0);
    if (row.MaxBuyCount > 0)
        m_CountText->SetText(CUtilUI::GetShopProductResetCountText(
            row.ProductResetType, row.MaxBuyCount - product->BuyCount, row.MaxBuyCount));
    m_PriceText->SetText(product->PriceText());
    m_PriceIcon->SetSprite(product->GetIcon(true));
    m_BuyButton->SetInteractable(row.MaxBuyCount == 0 || product->BuyCount < row.MaxBuyCount);
}

void CUIArcadeShopCell::OnClickProductBuy() {
    // One purchase at a time per cell; the flag is down again once the answer is in, whether it
    // was granted or refused.
    if (!m_Data || !m_Data->Templet || m_bBuying) return;
    if (!m_Data->IsPurchasable(1)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    if (IsEquipmentGoods(*m_Data->Templet) && CPlayer::ItemInventory().IsInventoryFull()) return;
    Run(CoBuy());
}

Routine CUIArcadeShopCell::CoBuy() {
    m_bBuying = true;
    // Held apart from m_Data because the cell may be given another product while the answer is
    // awaited; the name and the count below must belong to the one that was bought.
    const auto product = m_Data;
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->Templet->ID, 1));
    m_bBuying = false;
    if (!answer) co_return;
    if (!answer->ResultInfoList.empty())
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    // Counted before the page's callback runs, since that redraws the cells from this number.
    product->AddBuyCount(1);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    EventPageDraw::RefreshTopBar();
    // The callback redraws the page, which calls SetData on this cell and replaces m_UpdateAction;
    // hence the copy.
    if (const auto done = m_UpdateAction) done();
}

void CUIArcadeShopItem::Open(const CEventUITemplet* row, const TotalEventEntry& entry,
                             std::function<void()> moveDailyMission) {
    m_Data = row;
    m_EventData = entry;
    m_MoveDailyMission = std::move(moveDailyMission);
    m_bAllBuying = false;
    m_ProductTempletList.clear();
    // Without a row the product list stays empty, and all cells are hidden.
    if (row) m_ProductTempletList = ProductTables::Instance().GetProductTempletGroups(row->GroupID);
    Show();
    UpdateUI();
}

void CUIArcadeShopItem::Release() { m_ProductTempletList.clear(); }

void CUIArcadeShopItem::UpdateUI() {
    std::vector<Shared<CShopProductData>> products;
    // Products that the shop manager does not know are left out here, so the cells fill from the
    // front without gaps.
    if (const auto shop = CShopManager::Instance())
        for (const auto row : m_ProductTempletList)
            if (auto product = shop->GetProductData(row->ID)) products.push_back(std::move(product));
    for (size_t i = 0; i < m_ArcadeShopCellList.size(); ++i) {
        m_ArcadeShopCellList[i]->GetNode()->SetActive(i < products.size());
        if (i < products.size())
            m_ArcadeShopCellList[i]->SetData(products[i], Guard([this] { OnProductBuyComplete(); }));
    }
    if (m_EventData) m_TitleText->SetText(m_EventData->m_strTitle);
    m_RemainTimeText->SetText(ArcadeTimeLeft());
    m_CoinCountText->SetText(std::to_string(ArcadeCoins()));
}

void CUIArcadeShopItem::OnClickMoveCoinShop() {
    // On this page the button leads to the daily missions, whatever the method's name says.
    if (const auto move = m_MoveDailyMission) move();
}

void CUIArcadeShopItem::OnProductBuyComplete() {
    UpdateUI();
    NotifyChange();
}

// Returns the first product in list order that can be bought now. The reason is written only when
// there is none: sold out if every product not skipped has reached its limit, too few assets if at
// least one failed only on its price, otherwise disabled. With one product at 5 of 5 and another
// too dear, the player reads about the assets.
Shared<CShopProductData> CUIArcadeShopItem::GetPurchasableProduct(const std::set<int>& skip,
                                                                  std::string& reason) const {
    bool soldOutOnly = !m_ProductTempletList.empty();
    bool notAffordable = false;
    const auto shop = CShopManager::Instance();
    for (const auto row : m_ProductTempletList) {
        const int id = row->ID;
        if (skip.contains(id)) continue;
        const auto product = shop ? shop->GetProductData(id) : nullptr;
        if (!product || !product->Templet) {
            // A product without data is not known to be sold out, so it rules that reason out.
            soldOutOnly = false;
            continue;
        }
        const int most = product->Templet->MaxBuyCount;
        if (most > 0 && product->BuyCount >= most) continue;
        soldOutOnly = false;
        if (product->IsBuy() != CShopProductData::SHOP_BUY_CHECK::ENABLE) continue;
        if (product->IsPurchasable(1)) return product;
        notAffordable = true;
    }
    reason = soldOutOnly     ? GetML("SYS_PRODUCT_LIMITCOUNT")
             : notAffordable ? GetML("SYS_NOT_ENOUGH_ASSET")
                             : GetML("SYS_PRODUCT_DISABLE");
    return nullptr;
}

void CUIArcadeShopItem::OnClickAllBuy() {
    if (m_bAllBuying) return;
    std::string reason;
    // Asked with nothing skipped, purely to learn whether a run could buy anything, so the
    // question is not put to the player in vain.
    if (!GetPurchasableProduct({}, reason)) {
        CUIManager::Instance().SimpleMessage(reason);
        return;
    }
    CUIManager::Instance().MessageBoxQuestion(GetML("SYS_POPUP_WEB_EVENT_SHOP_BATCH_EXCHANGE"),
                                              GetML("SYS_POPUP_WEB_EVENT_SHOP_BATCH_EXCHANGE_DESC"),
                                              Guard([this](bool yes) {
                                                  if (yes) ActAllBuy();
                                              }));
}

void CUIArcadeShopItem::ActAllBuy() {
    // Tested again because time passes between the question and its answer, and a run may have
    // begun meanwhile.
    if (m_bAllBuying) return;
    m_bAllBuying = true;
    Run(CoAllBuy());
}

Routine CUIArcadeShopItem::CoAllBuy() {
    // A run stopped halfway, by the page closing, lets the next one start.
    struct EndOfRun {
        bool& running;
        ~EndOfRun() { running = false; }
    } const endOfRun{m_bAllBuying};
    RewardInfoList rewards;
    std::set<int> skip;
    bool purchased = false;
    // Buys one piece per turn and chooses anew after each answer, since every purchase changes the
    // counts and the coins. An earlier product is thus bought until its limit or the coins stop
    // it, before a later one gets its turn.
    for (;;) {
        std::string reason;
        const auto product = GetPurchasableProduct(skip, reason);
        if (!product) break;
        if (IsEquipmentGoods(*product->Templet) && CPlayer::ItemInventory().IsInventoryFull()) {
            // A full bag rules out this product for the rest of the run, but goods that need no
            // room are still bought.
            skip.insert(product->Templet->ID);
            continue;
        }
        const int64_t coins = ArcadeCoins();
        const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->Templet->ID, 1));
        // A refusal ends the run; what was bought before it is still counted, redrawn and shown
        // below.
        if (!answer) break;
        rewards.insert(rewards.end(), answer->ResultInfoList.begin(), answer->ResultInfoList.end());
        product->AddBuyCount(1);
        purchased = true;
        // What costs no arcade coins would be bought for ever: once a run is enough.
        if (product->Templet->MaxBuyCount == 0 && ArcadeCoins() >= coins) skip.insert(product->Templet->ID);
    }
    if (purchased) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
        EventPageDraw::RefreshTopBar();
        UpdateUI();
        NotifyChange();
    }
    // The rewards of all purchases appear together in a single popup.
    if (!rewards.empty()) CUIManager::Instance().OpenReward(rewards)->SetTitle(GetML("SYS_PURCHASE_COMPLETE"));
}
