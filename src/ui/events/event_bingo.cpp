/*
 * Runs the bingo event window: board pages, number draws, line and page rewards, point missions
 * and the purchase of points. OnOpen picks the page that fits the player's progress, and
 * SetBingoPage rebuilds board, reward slots and buttons from the event's game data. The request
 * routines wait for an answer, play what changed and then refresh the window the same way. CoDraw
 * finds new numbers and new lines by comparing the game data with what was there before, so
 * SetBingoPage must not run between the answer and that comparison. BingoRules holds the
 * arithmetic, which depends on its arguments alone.
 */
#include "ui/events/event_bingo.h"

#include "assets/sound_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "data/events/event_game_records.h"
#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "data/shop/product_records.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/mission_main.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <cmath>

namespace {

Shared<CEventGameData_Bingo> BingoRecord() {
    return CEventGameManager::Instance().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO);
}

Shared<CMissionData> Missions(MISSION_CATEGORY_TYPE category) {
    return CMissionManager::Instance().GetMissionData(category);
}

// Takes the first product of the category, or null when it is empty, so callers check before use.
Shared<CShopProductData> BingoPointProduct() {
    const auto products = CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_EVENT_MINI_GAME_BINGO_POINT);
    return products.empty() ? nullptr : products.front();
}

// Text for the error logs: {3, 8, 12} becomes "3,8,12".
std::string JoinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

// With no player, or when Play gives no group, it ends at once, so the caller's sequence goes on
// without the animation.
Routine PlayAndWait(const Handle<CTweenGroupPlayer>& player, std::string_view name) {
    if (!player) co_return;
    if (const auto group = player->Play(name)) co_await group->WaitForCompletion();
}

}  // namespace

// ---- Rules ----

std::vector<std::vector<int>> BingoRules::FindBingoLines(const std::vector<int>& numbers, int n) {
    // A size below 1 gives one empty line, not an empty list.
    if (n < 1) return {{}};
    // A position past the end reads as 0, so a short number list gives lines padded with zeros
    // instead of an access out of range.
    const auto at = [&](int position) { return size_t(position) < numbers.size() ? numbers[size_t(position)] : 0; };
    std::vector<std::vector<int>> lines;
    // The order of the result matters: rows, then columns, then the diagonal, because SetBingoPage
    // ties line p to reward slot p. With n = 3 the second row is positions 3, 4 and 5.
    for (int r = 0; r < n; ++r) {
        std::vector<int> line;
        for (int c = 0; c < n; ++c) line.push_back(at(r * n + c));
        lines.push_back(std::move(line));
    }
    // A column steps by n: with n = 3 the second column is positions 1, 4 and 7.
    for (int c = 0; c < n; ++c) {
        std::vector<int> line;
        for (int r = 0; r < n; ++r) line.push_back(at(r * n + c));
        lines.push_back(std::move(line));
    }
    std::vector<int> diagonal;
    // Steps by n + 1, so with n = 3 it takes positions 0, 4 and 8. Only this diagonal counts,
    // which makes 2n + 1 lines: 7 for n = 3 and 11 for n = 5.
    for (int i = 0; i < n; ++i) diagonal.push_back(at(i * (n + 1)));
    lines.push_back(std::move(diagonal));
    return lines;
}

// The smallest of three limits wins. With 250 coins at a price of 100, 10 undrawn cells and 20 of
// 25 numbers drawn, they are 2, 10 and 5, so 2 draws are offered. A price of 0 or less skips the
// division and takes the coin count as the limit.
int BingoRules::LargestDrawCount(int64_t coins, int price, int undrawnCells, int maxRange, int drawn) {
    const int64_t paid = price > 0 ? coins / price : coins;
    // The minimum is taken in 64 bits and is no larger than undrawnCells, so it fits an int. A
    // negative limit ends as 0.
    return int(std::max<int64_t>(0, std::min<int64_t>({paid, undrawnCells, int64_t(maxRange) - drawn})));
}

// Each target fills an equal share of the gauge, however far apart the targets are. With targets
// 100 and 300 and 200 points, the first share is full and the second is (200 - 100) / (300 - 100)
// = 0.5, so the gauge stands at 1.5 / 2 = 0.75. The targets must rise, since the loop stops at the
// first one not reached.
float BingoRules::PointGauge(int64_t points, const std::vector<int64_t>& targets) {
    if (targets.empty()) return 0;
    double sum = 0;
    int64_t previous = 0;
    for (const int64_t target : targets) {
        if (points >= target) {
            sum += 1;
            previous = target;
            continue;
        }
        // The comparison keeps the divisor above zero.
        if (target > previous) sum += double(points - previous) / double(target - previous);
        break;
    }
    return float(sum / double(targets.size()));
}

int BingoRules::PurchasesLeft(int64_t current, int64_t top, int goodsValue, int maxBuyCount, int buyCount) {
    // Nothing is left to buy at the top, and a goods value of 0 would divide by zero below.
    if (current >= top || goodsValue <= 0) return 0;
    // Rounded up, so that a last partly used purchase counts: 250 points short at 100 each gives
    // (250 + 99) / 100 = 3.
    const int64_t needed = (top - current + goodsValue - 1) / goodsValue;
    return int(std::max<int64_t>(0, std::min<int64_t>(needed, maxBuyCount) - buyCount));
}

// ---- Cells ----

void CUIEventBingoScrollCell::Initialize() { m_BingoEffect->SetActive(false); }

void CUIEventBingoScrollCell::ShowNumberReward(bool show) {
    // Hidden first, because the cell is reused and a number without a prize would otherwise keep
    // showing the last one's.
    m_RewardItemThumbnailSlot->GetNode()->SetActive(false);
    if (!m_Data) return;
    const auto prize =
        EventGameTables::Instance().GetBingoNumberRewardTemplet(m_Data->EventGameID, m_Data->PageID, m_Data->Number);
    if (!prize) return;
    m_RewardItemThumbnailSlot->GetNode()->SetActive(show);
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(prize->RewardID);
    if (items.empty()) return;
    m_RewardItemThumbnailSlot->SetDataV2(items.front());
    // The prize is shown only on an opened number, so it carries its check mark from the start.
    m_RewardItemThumbnailSlot->SetCheck(true);
}

// An empty node blanks the cell: no number, no complete mark and no prize.
void CUIEventBingoScrollCell::UpdateContent(const BingoNode& node) {
    m_Data = node;
    GetNode()->SetName(node ? std::to_string(node->Number) : "0");
    m_BingoNumberText->SetText(node ? std::to_string(node->Number) : "");
    m_BingoCompleteImage->SetActive(node && node->IsCompleted);
    ShowNumberReward(node && node->IsCompleted);
}

Routine CUIEventBingoScrollCell::OpenTile() {
    // The prize is kept out of sight until the tile has begun to open.
    ShowNumberReward(false);
    const auto group = m_BingoTweenGroupPlayer->Play("Open");
    if (!group) co_return;
    // The mark and the prize appear a tenth of a second into the tween, not at its end.
    co_await WaitSeconds(0.1f);
    m_BingoCompleteImage->SetActive(true);
    ShowNumberReward(true);
    co_await group->WaitForCompletion();
    // The effect starts after the tween and is awaited too, so a caller that opens several tiles
    // gets them one after another.
    m_BingoEffect->SetActive(true);
    co_await CExtension::WaitForParticleCompletion(m_BingoEffect);
    m_BingoEffect->SetActive(false);
}

// The delay counts tenths of a second: 3 waits 0.3 seconds. OpenBingoLine passes the place in the
// line, which makes the cells pulse in turn.
Routine CUIEventBingoScrollCell::ScaleLine(int delay) {
    co_await WaitSeconds(float(delay) * 0.1f);
    m_BingoTweenGroupPlayer->Play("Scale");
}

Routine CUIEventBingoScrollCell::TurnPanel(int delay) {
    co_await WaitSeconds(float(delay) * 0.1f);
    m_BingoTweenGroupPlayer->Play("Turn");
}

// Only cells that are active in the list are searched, so a valid index may still give none.
Handle<CUIEventBingoScrollCell> CUIEventBingoScrollView::CellAt(int index) const {
    for (const auto& cell : GetActiveScrollCells<CUIEventBingoScrollCell>())
        if (cell->DataIndex == index) return cell;
    return {};
}

Routine CUIEventBingoScrollView::OpenBingoTile(int index) {
    const auto cell = CellAt(index);
    if (!cell) {
        CDebug::LogError(Format("Not found index : {0}", index));
        co_return;
    }
    co_await cell->OpenTile();
}

Routine CUIEventBingoScrollView::OpenBingoLine(std::vector<int> indexes) {
    for (size_t k = 0; k < indexes.size(); ++k) {
        const auto cell = CellAt(indexes[k]);
        if (!cell) {
            CDebug::LogError(Format("Not found index : {0}", indexes[k]));
            co_return;
        }
        // Started on the cell and not awaited, so the pulses overlap.
        cell->Run(cell->ScaleLine(int(k)));
    }
    // A fixed wait, not tied to the tweens: in a line of five the last cell starts after 0.4
    // seconds, just inside it.
    co_await WaitSeconds(0.5f);
}

Routine CUIEventBingoScrollView::OpenBingoPanel() {
    for (const auto& cell : GetActiveScrollCells<CUIEventBingoScrollCell>()) {
        if (!cell->Data()) continue;
        const int i = cell->Data()->Index;
        // Row plus column on a board five wide, so the turn sweeps from the first corner along the
        // diagonals: index 7 gives 1 + 2 = 3 and starts after 0.3 seconds.
        cell->Run(cell->TurnPanel(i / 5 + i % 5));
    }
    // Returns while later cells are still waiting; index 24 has a delay of 8 and starts after 0.8
    // seconds.
    co_await WaitSeconds(0.3f);
}

// ---- Line reward slots ----

void CUIEventBingoRewardSlot::Hide() {
    // 0 marks an unused slot: CompleteBingoLine skips it when it counts the shown slots, and a
    // click on it does nothing.
    m_LineRewardID = 0;
    GetNode()->SetActive(false);
}

void CUIEventBingoRewardSlot::SetSlot(int lineRewardID, const CEventGameData_Bingo& game) {
    m_BingoRewardEffect->SetActive(false);
    const auto line = TableLoader::GetTemplet<CBingoLineRewardTemplet>(lineRewardID);
    if (!line) {
        CDebug::LogError(Format("Not found lineRewardID. id : {0}", lineRewardID));
        return;
    }
    GetNode()->SetActive(true);
    GetNode()->SetName(std::to_string(lineRewardID));
    m_LineRewardID = lineRewardID;
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(line->RewardID);
    m_RewardItemSlot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_RewardItemSlot->SetDataV2(items.front());
    // Two separate states: claimable lights the button and the red dot, received checks and dims
    // the item. Both are read from the game data on each refresh.
    const bool claimable = game.CanGetLineReward(lineRewardID);
    m_RewardButton->SetActive(claimable);
    m_ReddotObj->SetActive(claimable);
    const bool received = game.IsGetLineReward(lineRewardID);
    m_RewardItemSlot->SetCheck(received);
    m_RewardItemSlot->SetDim(received);
}

Routine CUIEventBingoRewardSlot::OpenLineReward() {
    m_BingoRewardEffect->SetActive(true);
    co_await CExtension::WaitForParticleCompletion(m_BingoRewardEffect);
    m_BingoRewardEffect->SetActive(false);
}

void CUIEventBingoRewardSlot::OnClickRewardButton() {
    // Calls a copy, so a handler that replaces OnClickReward does not destroy the function while
    // it runs.
    if (const auto click = OnClickReward; click && m_LineRewardID != 0) click(m_LineRewardID);
}

// ---- Draw count ----

int CUIEventBingoSelectDrawCountPopup::CountOf(float value, int minCount, int maxCount) {
    const int nearest = int(std::nearbyint(value));  // Halves go to the even neighbour.
    // The upper bound is lifted to minCount, since std::clamp needs its bounds in order. With the
    // rounding above, 2.5 gives 2 and 3.5 gives 4.
    return std::clamp(nearest, minCount, std::max(minCount, maxCount));
}

void CUIEventBingoSelectDrawCountPopup::Open(int maxCount, int price, std::function<void(int)> onConfirm) {
    // Kept at or above the minimum, which SetCount's clamp relies on.
    m_nMaxCount = std::max(maxCount, m_nMinCount);
    m_nPrice = price;
    m_OnConfirm = std::move(onConfirm);
    // The range is set before SetCount places the handle, so the new value is not held to the
    // range of the last opening. The popup starts at the largest count.
    m_Slider->SetMinValue(float(m_nMinCount));
    m_Slider->SetMaxValue(float(m_nMaxCount));
    GetNode()->SetActive(true);
    SetCount(m_nMaxCount);
}

void CUIEventBingoSelectDrawCountPopup::Hide() { GetNode()->SetActive(false); }

bool CUIEventBingoSelectDrawCountPopup::IsShown() const { return GetNode()->IsActive(); }

// The single place where the count changes, so the number, the cost and the slider stay in step.
void CUIEventBingoSelectDrawCountPopup::SetCount(int count) {
    m_nCurrentCount = std::clamp(count, m_nMinCount, m_nMaxCount);
    m_CountText->SetText(std::to_string(m_nCurrentCount));
    // Multiplied in 64 bits, so a large count times a large price does not overflow an int.
    m_CostText->SetText(CExtension::ToCurrency(int64_t(m_nCurrentCount) * m_nPrice));
    // Set without notifying, or the slider would call back into OnChangeValue and from there into
    // here.
    m_Slider->SetValueWithoutNotify(float(m_nCurrentCount));
}

void CUIEventBingoSelectDrawCountPopup::OnChangeValue(float value) {
    // Dragging to 3.4 gives a count of 3, and SetCount then moves the handle to 3 as well.
    SetCount(CountOf(value, m_nMinCount, m_nMaxCount));
}

void CUIEventBingoSelectDrawCountPopup::OnClickPlus() {
    if (m_nCurrentCount + 1 <= m_nMaxCount) SetCount(m_nCurrentCount + 1);
}

void CUIEventBingoSelectDrawCountPopup::OnClickMinus() {
    if (m_nCurrentCount - 1 >= 1) SetCount(m_nCurrentCount - 1);
}

void CUIEventBingoSelectDrawCountPopup::OnClickMin() { SetCount(1); }

void CUIEventBingoSelectDrawCountPopup::OnClickMax() { SetCount(m_nMaxCount); }

void CUIEventBingoSelectDrawCountPopup::OnClickConfirm() {
    // The callback and the count are taken before the popup hides and used after it, so the draw
    // starts with the popup already closed.
    const auto confirm = m_OnConfirm;
    const int count = m_nCurrentCount;
    Hide();
    if (confirm) confirm(count);
}

// ---- The bingo machine ----

Shared<WindowResult<>> CUIEventBingoDirectingPopup::Open(std::vector<int> numbers) {
    // The result and the numbers are set before OpenUI, because OnOpen starts CoRoll, which reads
    // them.
    const auto result = NewResult();
    m_IsNumberHidden = false;
    m_IsDirecting = false;
    m_BingoNumberList = std::move(numbers);
    OpenUI();
    return result;
}

Shared<WindowResult<>> CUIEventBingoDirectingPopup::OpenNumberHidden() {
    const auto result = NewResult();
    // In this mode CoRoll rolls one ball and leaves the number text off, so no list is needed.
    m_IsNumberHidden = true;
    m_IsDirecting = false;
    m_BingoNumberList.clear();
    OpenUI();
    return result;
}

void CUIEventBingoDirectingPopup::OnOpen() {
    CUIWindow::OnOpen();
    m_TweenGroupPlayer->Play("Open");
    // Both animators stay off until CoRoll reaches their step.
    if (m_BingoMachineAnimator) m_BingoMachineAnimator->SetEnabled(false);
    if (m_BingoBallAnimator) m_BingoBallAnimator->SetEnabled(false);
    m_BingoBallEffect->SetActive(false);
    Run(CoRoll());
}

void CUIEventBingoDirectingPopup::OnClose() {
    // The character loop has no end of its own, so closing has to stop it.
    m_CoBingoChar.Stop();
    m_IsDirecting = false;
    // CoDraw waits on this result before it opens the tiles.
    if (m_Result) m_Result->Done();
}

bool CUIEventBingoDirectingPopup::OnTopSubMenuBackStep() {
    // Used up while a ball rolls, so that the key neither closes the machine nor steps back behind it.
    if (m_IsDirecting) return true;
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIEventBingoDirectingPopup::OnClickClose() {
    // Ignored while balls roll; CoRoll clears the flag after the last one.
    if (m_IsDirecting) return;
    // Closes when the tween has finished, or at once when there is none to wait for.
    if (const auto group = m_TweenGroupPlayer->Play("Close"))
        group->OnComplete(Guard([this] { Close(); }));
    else
        Close();
}

void CUIEventBingoDirectingPopup::StartCharacter(const std::vector<Shared<Sprite>>& frames) {
    // Two loops running together would both set the image, so the old one is stopped first.
    m_CoBingoChar.Stop();
    m_CoBingoChar = Run(CoCharacter(frames));
}

// The frames are taken by value because the routine lives on after StartCharacter has returned.
Routine CUIEventBingoDirectingPopup::CoCharacter(std::vector<Shared<Sprite>> frames) {
    // Also keeps the remainder below from dividing by zero.
    if (frames.empty()) co_return;
    // Wraps from the last frame to the first and goes on until m_CoBingoChar is stopped.
    for (size_t i = 0;; i = (i + 1) % frames.size()) {
        m_BingoCharImage->SetSprite(frames[i]);
        co_await WaitSeconds(0.5f);
    }
}

Routine CUIEventBingoDirectingPopup::CoRoll() {
    // Held for the whole run, not per ball, so the window cannot be closed by click or back key
    // between two balls.
    m_IsDirecting = true;
    m_ConfirmButton->SetInteractable(false);
    // One ball per number, or a single one when the number is hidden. An empty list rolls nothing
    // and unlocks the confirm button straight away.
    const size_t rolls = m_IsNumberHidden ? 1 : m_BingoNumberList.size();
    for (size_t i = 0; i < rolls; ++i) {
        m_TweenGroupPlayer->Play("Number");
        // Takes away what the previous ball left on screen, so each roll starts from the same
        // picture.
        m_BingoNumberText->GetNode()->SetActive(false);
        m_BingoBallImage->SetActive(false);
        m_BingoResultDim->SetActive(false);
        StartCharacter(m_BingoCharSprites);
        co_await WaitSeconds(0.3f);
        if (m_BingoMachineAnimator) {
            // Rebinding and switching off and on starts the machine's animation from the beginning
            // for each ball.
            m_BingoMachineAnimator->Rebind();
            m_BingoMachineAnimator->SetEnabled(false);
            m_BingoMachineAnimator->SetEnabled(true);
            co_await CExtension::WaitForAnimatorCompletion(m_BingoMachineAnimator);
        }
        co_await WaitSeconds(1.5f);
        m_BingoBallImage->SetActive(true);
        if (m_BingoBallAnimator) {
            m_BingoBallAnimator->SetEnabled(true);
            co_await CExtension::WaitForAnimatorCompletion(m_BingoBallAnimator);
        }
        m_BingoBallEffect->SetActive(true);
        m_BingoResultDim->SetActive(true);
        if (!m_IsNumberHidden) {
            co_await WaitSeconds(0.1f);
            // Within range, because outside the hidden mode the loop runs exactly over this list.
            m_BingoNumberText->SetText(std::to_string(m_BingoNumberList[i]));
            m_BingoNumberText->GetNode()->SetActive(true);
        }
        StartCharacter(m_BingoCharResultSprites);
        co_await WaitSeconds(1.5f);
    }
    m_ConfirmButton->SetInteractable(true);
    m_IsDirecting = false;
}

// ---- Point missions ----

void CUIEventBingoPointScrollCell::UpdateContent(const Shared<CMissionTaskData>& task) {
    m_Task = task;
    // Cells without a task are hidden as a whole, and the rest of the set-up is skipped.
    GetNode()->SetActive(bool(task));
    if (!task) return;
    GetNode()->SetName(std::to_string(task->MissionTaskID()));
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(task->Templet->RewardID);
    m_RewardItemSlot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_RewardItemSlot->SetDataV2(items.front());
    m_RewardItemSlot->SetCheck(task->IsGetReward());
    m_RewardItemSlot->SetDim(task->IsGetReward());
    const bool claimable = task->CanGetRewardNow();
    m_ReddotObj->SetActive(claimable);
    m_RewardButton->SetActive(claimable);
    // The target shown here is the same Value that SetBingoMission hands to the gauge.
    m_CountText->SetText(std::to_string(task->Templet->Value));
}

void CUIEventBingoPointScrollCell::Release() {
    CUIReuseCell::Release();
    // Without a task a late click on a released cell does nothing.
    m_Task = nullptr;
}

void CUIEventBingoPointScrollCell::OnClickRewardButton() {
    if (const auto click = OnClickReward; click && m_Task) click(m_Task);
}

void CUIEventBingoPointScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The cell forwards to the view, and the view's handler is read at the time of the click, so
    // it may be set after the cells were made.
    if (const Handle<CUIEventBingoPointScrollCell> point = cell.As<CUIEventBingoPointScrollCell>())
        point->OnClickReward = Guard([this](Shared<CMissionTaskData> task) {
            if (const auto click = OnClickReward) click(std::move(task));
        });
}

// ---- The window ----

void CUIEventBingo::Init() {
    // Fetched once and kept. If it is still open from before, it is closed so that the window
    // starts without it.
    if (!m_BingoDirectingPopup) m_BingoDirectingPopup = CUIManager::Instance().GetUI<CUIEventBingoDirectingPopup>();
    if (m_BingoDirectingPopup && m_BingoDirectingPopup->IsOpen) m_BingoDirectingPopup->Close();
    m_BingoSelectDrawCountPopup->Hide();
    // May be null here; OnOpen asks again and stops if there is still no record.
    m_EventGameData = BingoRecord();
}

void CUIEventBingo::Open() {
    Init();
    OpenUI();
}

void CUIEventBingo::OpenFromOtherWindow() {
    Init();
    // This way in does not go through OpenUI, so the node is switched on and OnOpen is called by
    // hand.
    GetNode()->SetActive(true);
    OnOpen();
}

void CUIEventBingo::OnAwake() {
    // The slots, both mission lists and their cells know nothing of the window; their clicks reach
    // it through these callbacks.
    for (const auto& slot : m_BingoRewardSlots)
        slot->OnClickReward = Guard([this](int lineRewardID) { OnClickBingoReward(lineRewardID); });
    m_MissionScrollView->OnClickMove = Guard([this](Shared<CMissionTaskData> task) { OnClickMove(task); });
    m_MissionScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickReward(task); });
    m_BingoPointScrollView->OnClickReward = Guard([this](Shared<CMissionTaskData> task) { OnClickPointReward(task); });
}

TextHash CUIEventBingo::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_BINGO_TITLE"); }

void CUIEventBingo::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_EVENT_GAME_01};
}

std::string CUIEventBingo::GetBgmGroupSound() { return m_EventGameData ? m_EventGameData->BgmSoundName() : ""; }

bool CUIEventBingo::OnTopMenuBackStep() {
    // The count popup takes the back step first, and the window's own step is left for the next
    // press.
    if (m_BingoSelectDrawCountPopup->IsShown()) {
        m_BingoSelectDrawCountPopup->Hide();
        return false;
    }
    return CUIWindow::OnTopMenuBackStep();
}

void CUIEventBingo::OnClose() {
    // Without a page CanDrawBingo answers false, and with the ID list empty CurrentBingoPageID
    // gives 0.
    m_BingoPageTemplet = nullptr;
    m_BingoPageIDList.clear();
    m_BingoLineIDList.clear();
    m_CurrentBingoNodeList.clear();
    // OpenBingoTile raises the speed and may be cut short by the closing, so its end value is set
    // here as well.
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(-1);
}

void CUIEventBingo::OnOpen() {
    CUIWindow::OnOpen();
    if (!m_EventGameData) m_EventGameData = BingoRecord();
    if (!m_EventGameData) return;
    const int gameID = m_EventGameData->BingoID();
    std::vector<Row<CBingoPageTemplet>> pages;
    for (const auto page : TableLoader::GetTemplets<CBingoPageTemplet>())
        if (page->EventGameID == gameID) pages.push_back(page);
    Row<CBingoPageTemplet> shown;
    // The last row in table order whose Page is not above CurrentStep wins, before the sort below:
    // pages 1, 2 and 3 at step 2 show page 2. Once the step is past the last page, that one stays.
    for (const auto& page : pages)
        if (page->Page <= m_EventGameData->CurrentStep) shown = page;
    if (!shown) {
        CDebug::LogError(Format("Not found bingo page. currentPage : {0}", m_EventGameData->CurrentStep));
        return;
    }
    // The page buttons and CoComplete move by index in the ID list, so it has to follow the page
    // numbers.
    std::ranges::stable_sort(pages, {}, [](const auto& page) { return page->Page; });
    m_BingoPageIDList.clear();
    m_nMaxBingoPageNum = 0;
    for (const auto& page : pages) {
        m_BingoPageIDList.push_back(page->ID);
        m_nMaxBingoPageNum = std::max(m_nMaxBingoPageNum, page->Page);
    }
    m_IsSkipDirecting = CUtils::GetIntPrefs(CPlayerPrefs::BINGO_SKIP_KEY, 0) == 1;
    // Set without notifying, so that showing the stored choice does not run the toggle's handler.
    m_SkipDirectingToggle->SetIsOnWithoutNotify(m_IsSkipDirecting);
    // Needs the ID list and the highest page number from above, for its index, its title and its
    // next button.
    SetBingoPage(shown->ID);
    SetBingoMission(true);
}

// Gives 0 when the index lies outside the list, as after OnClose.
int CUIEventBingo::CurrentBingoPageID() const {
    return m_nCurrnetBingoPageIndex >= 0 && size_t(m_nCurrnetBingoPageIndex) < m_BingoPageIDList.size()
               ? m_BingoPageIDList[size_t(m_nCurrnetBingoPageIndex)]
               : 0;
}

std::vector<std::vector<int>> CUIEventBingo::FindBingoLines(int n) const {
    return BingoRules::FindBingoLines(m_BingoPageTemplet ? m_BingoPageTemplet->NumberList : std::vector<int>{}, n);
}

int CUIEventBingo::GetBingoLineID(const std::vector<int>& numbers) const {
    if (m_BingoLineRewardTempletList.empty()) return 0;
    // Both sides are sorted before they are compared, so {5, 1, 3} matches a reward row written as
    // {1, 3, 5}. The answer is 0 for no match and -1 for two, and the caller tells them apart by
    // sign.
    auto wanted = numbers;
    std::ranges::sort(wanted);
    int found = 0;
    for (const auto& line : m_BingoLineRewardTempletList) {
        auto need = line->NeedNumberList;
        std::ranges::sort(need);
        if (need != wanted) continue;
        if (found != 0) return -1;  // Two rewards for one line.
        found = line->ID;
    }
    return found;
}

// Builds the whole page from the table rows and the game data, and serves as the refresh after
// draws and claims too. Nothing is patched piece by piece, so a changed state shows once this has
// run.
void CUIEventBingo::SetBingoPage(int pageID) {
    if (!m_EventGameData) return;
    const auto page = TableLoader::GetTemplet<CBingoPageTemplet>(pageID);
    if (!page) {
        CDebug::LogError(Format("Not found templet. bingo page id : {0}", pageID));
        return;
    }
    m_BingoPageTemplet = page;
    const int count = int(page->NumberList.size());
    // Only square boards pass: 25 numbers give n = 5, while 24 give 4 and 4 * 4 is not 24.
    const int n = int(std::sqrt(double(count)));
    if (n * n != count) {
        CDebug::LogError(Format("Bingo size error! bingo count : {0}", count));
        return;
    }
    CEventGameData_Bingo& game = *m_EventGameData;
    m_BingoTitleText->SetText(GetML("SYS_BINGO_BOARD_TITLE", page->Page, m_nMaxBingoPageNum));
    m_PrevPageButton->SetActive(page->Page > 1);
    m_NextPageButton->SetActive(page->Page < m_nMaxBingoPageNum);

    m_CurrentBingoNodeList.clear();
    // Index is the place on the board and Number is what is printed there. Lines and animations
    // need the first, the game data asks for the second.
    for (int i = 0; i < count; ++i) {
        auto node = MakeShared<CBingoNodeData>();
        node->Index = i;
        node->EventGameID = page->EventGameID;
        node->PageID = page->ID;
        node->Number = page->NumberList[size_t(i)];
        node->IsCompleted = game.IsCompleteNode(page->ID, node->Number);
        m_CurrentBingoNodeList.push_back(node);
    }
    m_ScrollView->SetData(m_CurrentBingoNodeList, false, true);
    m_ScrollView->CancelDragIfFits();
    // Pages below the current step count as done: at step 3, pages 1 and 2 carry the mark.
    m_BingoCompleteImage->SetActive(page->Page < game.CurrentStep);

    m_BingoLineRewardTempletList.clear();
    for (const auto line : TableLoader::GetTemplets<CBingoLineRewardTemplet>())
        if (line->EventGameID == game.BingoID() && line->BingoPageID == pageID)
            m_BingoLineRewardTempletList.push_back(line);
    const auto lines = FindBingoLines(n);
    // Each line needs its own reward row, so a board of five by five expects 11.
    if (lines.size() != m_BingoLineRewardTempletList.size()) {
        CDebug::LogError(Format("Not matched bingo count. lines : {0}, rewards : {1}", lines.size(),
                                m_BingoLineRewardTempletList.size()));
        return;
    }
    m_BingoLineIDList.clear();
    // CoDraw compares against this list to find the lines a draw has just completed; once it is
    // refilled, those lines are no longer new.
    m_BingoCompletedLineIDList.clear();
    for (const auto& effect : m_BingoLineEffects) effect->SetActive(false);
    // Slot p belongs to line p in the order of FindBingoLines. Slots past the last line get ID 0
    // and are hidden.
    for (size_t p = 0; p < m_BingoRewardSlots.size(); ++p) {
        const int id = p < lines.size() ? GetBingoLineID(lines[p]) : 0;
        if (p < m_BingoLineCompleted.size()) m_BingoLineCompleted[p]->SetActive(false);
        // A negative ID comes only from the lookup, so p is within lines here.
        if (id < 0) {
            CDebug::LogError(Format("Not found bingo line. numbers : {0}", JoinNumbers(lines[p])));
            return;
        }
        if (id == 0) {
            m_BingoRewardSlots[p]->Hide();
            // A slot past the last line is meant to be empty; only a real line without a reward is
            // logged.
            if (p < lines.size())
                CDebug::LogError(Format("Not found bingo line. numbers : {0}", JoinNumbers(lines[p])));
            continue;
        }
        const bool complete = game.IsBingoLineCompleted(id);
        if (complete && p < m_BingoLineCompleted.size()) m_BingoLineCompleted[p]->SetActive(true);
        m_BingoRewardSlots[p]->SetSlot(id, game);
        // Holds the shown slots only, so an index in this list can be smaller than p.
        // CompleteBingoLine turns it back into a position.
        m_BingoLineIDList.push_back(id);
        if (complete) m_BingoCompletedLineIDList.push_back(id);
    }

    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(page->CompleteRewardID);
    m_CompleteRewardItemSlot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_CompleteRewardItemSlot->SetDataV2(items.front());
    const bool claimable = game.CanGetCompleteReward(pageID);
    m_CompleteRewardButton->SetActive(claimable);
    m_CompleteReddotObj->SetActive(claimable);
    const bool completed = game.IsBingoCompletedByPageID(pageID);
    m_CompleteRewardItemSlot->SetCheck(completed);
    m_CompleteRewardItemSlot->SetDim(completed);

    m_UseDiceText->SetText(Format("-{0}", page->UseDice));
    SetDrawButton();
    const auto at = std::ranges::find(m_BingoPageIDList, pageID);
    // From here on CurrentBingoPageID names this page, and the previous and next buttons step from
    // it.
    m_nCurrnetBingoPageIndex = at == m_BingoPageIDList.end() ? 0 : int(at - m_BingoPageIDList.begin());
    SetPurchaseState();
}

void CUIEventBingo::SetDrawButton() {
    // Asked without messages, because this runs on each refresh and not on a click.
    const bool can = CanDrawBingo(false);
    m_DrawButton->SetInteractable(can);
    m_DrawReddotObj->SetActive(can);
}

bool CUIEventBingo::CheckPlayBingo(int pageID) const {
    return m_EventGameData && !m_EventGameData->IsBingoCompletedByPageID(pageID);
}

bool CUIEventBingo::CanDrawBingo(bool showMessage) const {
    if (!m_EventGameData || !m_BingoPageTemplet) return false;
    // Answers false in any case, so each refusal below is a single return, with the message shown
    // only if asked for.
    const auto say = [&](Wording message) {
        if (showMessage) CUIManager::Instance().SimpleMessage(std::move(message), 2);
        return false;
    };
    const CBingoPageTemplet& page = *m_BingoPageTemplet;
    if (m_EventGameData->IsBingoCompletedByPageID(page.ID)) return say(GetML("SYS_BINGO_COMPLETE_ACTION"));
    // A page ahead of the progress can be viewed but not drawn on: page 3 at step 2 is refused.
    if (m_EventGameData->CurrentStep < page.Page)
        return say(GetML("SYS_BINGO_NOT_ACTIVATING_BOARD", m_EventGameData->CurrentStep));
    // Draws are limited by MaxRange as well as by the page's completion. The cost checked is that
    // of a single draw; OnClickBingoStart works out how many are affordable.
    if (int(m_EventGameData->BingoNumberList.size()) < page.MaxRange) {
        if (CPlayer::IsEnoughAsset(ASSET_TYPE::AT_EVENT_MINI_GAME, page.UseDice)) return true;
        return say(GetML("SYS_NOT_ENOUGH_ASSET"));
    }
    return say(GetML("SYS_BINGO_COMPLETE_ACTION"));
}

// Both ways in count: Open goes through OpenUI, while OpenFromOtherWindow only switches the node
// on.
bool CUIEventBingo::IsShown() const { return IsOpen || GetNode()->IsActiveInTree(); }

void CUIEventBingo::CallAction() {
    // Calls a copy, so the action may replace m_Action while it runs.
    if (const auto action = m_Action) action();
}

void CUIEventBingo::OnClickPrevPage() {
    if (m_nCurrnetBingoPageIndex <= 0) return;
    SetBingoPage(m_BingoPageIDList[size_t(m_nCurrnetBingoPageIndex - 1)]);
}

void CUIEventBingo::OnClickNextPage() {
    // On the last page index + 1 equals the list size, and the click does nothing.
    if (size_t(m_nCurrnetBingoPageIndex + 1) >= m_BingoPageIDList.size()) return;
    SetBingoPage(m_BingoPageIDList[size_t(m_nCurrnetBingoPageIndex + 1)]);
}

void CUIEventBingo::OnToggleDirectSkip(bool on) {
    m_IsSkipDirecting = on;
    // Stored as 1 or 0, which OnOpen reads back as the starting state of the toggle.
    CUtils::SetIntPrefs(CPlayerPrefs::BINGO_SKIP_KEY, on ? 1 : 0);
}

void CUIEventBingo::OnClickBingoStart() {
    if (!CanDrawBingo(true)) return;
    const CBingoPageTemplet& page = *m_BingoPageTemplet;
    // Cells still closed on the shown page; more draws than that are not offered.
    const int undrawn =
        int(std::ranges::count_if(m_CurrentBingoNodeList, [](const BingoNode& node) { return !node->IsCompleted; }));
    const int most =
        BingoRules::LargestDrawCount(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EVENT_MINI_GAME), page.UseDice, undrawn,
                                     page.MaxRange, int(m_EventGameData->BingoNumberList.size()));
    if (most < 1) return;
    // The draw itself starts only when the popup is confirmed with a count.
    m_BingoSelectDrawCountPopup->Open(most, page.UseDice, Guard([this](int count) { Run(CoDraw(count)); }));
}

Routine CUIEventBingo::CoShowReward(const RewardInfoList& lines, const char* title) {
    // With no lines or no popup it ends at once, so callers can await it without checking.
    // Otherwise it returns when the popup's result is done.
    if (lines.empty()) co_return;
    const auto popup = CUIManager::Instance().OpenReward(lines);
    if (!popup) co_return;
    if (title) popup->SetTitle(GetML(title));
    co_await popup->RewardResult();
}

Routine CUIEventBingo::CoDraw(int count) {
    // A real copy, because after the answer the list in the game data also holds the new numbers.
    const std::vector<int> before = m_EventGameData->BingoNumberList;
    CWebREQ_EventBingoStart request;
    request.PageID = CurrentBingoPageID();
    request.Count = count;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    const RewardInfoList drawRewards = answer->ResultInfoList;
    CUIManager::Instance().LockWindows(true);
    // The unlock and the redraw happen however the routine ends.
    struct EndStep {
        // Emptied at the normal end of the routine; an early end leaves it set, and the board is
        // then redrawn if the window is still shown.
        Handle<CUIEventBingo> window;
        ~EndStep() {
            CUIManager::Instance().LockWindows(false);
            if (!window) return;
            if (window->IsShown()) window->SetBingoPage(window->CurrentBingoPageID());
        }
    } end{Handle<CUIEventBingo>(this)};
    m_DrawButton->SetInteractable(!IsLocked());
    CUITopMenu::UpdateProperties();

    // The numbers that came with this draw, in order and without repeats: {4, 9} before and {4, 9,
    // 2, 7} after give {2, 7}.
    std::vector<int> fresh;
    for (const int number : m_EventGameData->BingoNumberList)
        if (std::ranges::count(before, number) == 0 && std::ranges::count(fresh, number) == 0) fresh.push_back(number);
    // Waits until the machine has been closed. With the skip on, the tiles open straight away.
    if (!m_IsSkipDirecting && m_BingoDirectingPopup) co_await m_BingoDirectingPopup->Open(fresh);
    co_await OpenBingoTile(fresh);

    // Complete in the game data but not yet at the last SetBingoPage, so these are the lines this
    // draw has finished.
    std::vector<int> lines;
    for (const auto& line : m_BingoLineRewardTempletList)
        if (m_EventGameData->IsBingoLineCompleted(line->ID) &&
            std::ranges::count(m_BingoCompletedLineIDList, line->ID) == 0)
            lines.push_back(line->ID);
    if (!lines.empty()) {
        // The lines are played before they are claimed, because CoLineReward rebuilds the page and
        // switches the line effects off.
        co_await CompleteBingoLine(lines);
        co_await CoLineReward(lines);
    }
    co_await CoShowReward(drawRewards, "SYS_BINGO_GET_REWARD");
    // The steps below do the redraw themselves, so the destructor is left with nothing but its
    // unlock.
    end.window = nullptr;
    CUIManager::Instance().LockWindows(false);
    m_DrawButton->SetInteractable(!IsLocked());
    SetBingoPage(CurrentBingoPageID());
    // The draw's coins and points move the missions on.
    SetBingoMission(false);
    CallAction();
}

Routine CUIEventBingo::CoLineReward(std::vector<int> lineRewardIDs) {
    if (!m_EventGameData || lineRewardIDs.empty()) co_return;
    // One ID that cannot be claimed stops the whole request, so the list is sent complete or not
    // at all.
    if (!std::ranges::all_of(lineRewardIDs, [&](int id) { return m_EventGameData->CanGetLineReward(id); })) co_return;
    CWebREQ_EventBingoReward request;
    request.LineRewardIDList = std::move(lineRewardIDs);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    co_await CoShowReward(answer->ResultInfoList, "SYS_BINGO_GET_REWARD");
    CUITopMenu::UpdateProperties();
    // The window may have been closed while the answer or the popup was awaited.
    if (IsShown()) SetBingoPage(CurrentBingoPageID());
}

void CUIEventBingo::OnClickBingoReward(int lineRewardID) {
    if (!m_EventGameData || !CheckPlayBingo(CurrentBingoPageID())) return;
    if (!m_EventGameData->CanGetLineReward(lineRewardID)) return;
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine, while captures would be gone with the lambda at the first wait.
    Run([](CUIEventBingo* self, int id) -> Routine {
        co_await self->CoLineReward({id});
        if (!self->IsShown()) co_return;
        self->SetBingoPage(self->CurrentBingoPageID());
        self->CallAction();
    }(this, lineRewardID));
}

void CUIEventBingo::OnClickBingoComplete() {
    if (!CheckPlayBingo(CurrentBingoPageID())) return;
    Run(CoComplete());
}

Routine CUIEventBingo::CoComplete() {
    CWebREQ_EventBingoComplete request;
    request.PageID = CurrentBingoPageID();
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    co_await CoShowReward(answer->ResultInfoList, "SYS_BINGO_GET_REWARD");
    CUITopMenu::UpdateProperties();
    LockWindow(true);
    // Unlocks the window if the routine is ended during the animations below.
    struct EndStep {
        Handle<CUIEventBingo> window;
        ~EndStep() {
            if (window) window->LockWindow(false);
        }
    } end{Handle<CUIEventBingo>(this)};
    co_await CompleteBingoPage();
    const int step = m_EventGameData->CurrentStep;
    // The step counts pages from 1 and the list from 0: with five pages, step 3 opens index 2, and
    // step 6 is held at index 4, the last page.
    if (!m_BingoPageIDList.empty())
        SetBingoPage(m_BingoPageIDList[size_t(std::clamp(step - 1, 0, int(m_BingoPageIDList.size()) - 1))]);
    // The turning animation belongs to a newly opened page. After the last one the step exceeds
    // the page count and it is left out.
    if (step <= int(m_BingoPageIDList.size())) {
        m_TweenGroupPlayer->Play("NewOpenBingo");
        co_await m_ScrollView->OpenBingoPanel();
    }
    end.window = nullptr;
    LockWindow(false);
    CallAction();
}

Routine CUIEventBingo::OpenBingoTile(std::vector<int> numbers) {
    // Tiles open one by one, so a higher speed is set for the whole series and taken back after
    // the last.
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(2);
    for (const int number : numbers) {
        const auto node = std::ranges::find_if(m_CurrentBingoNodeList,
                                               [&](const BingoNode& entry) { return entry->Number == number; });
        // A drawn number need not be on the shown board; it is logged and skipped without a pause.
        if (node == m_CurrentBingoNodeList.end()) {
            CDebug::Log(Format("숫자를 찾지 못함. Num : {0}", number));
            continue;
        }
        // The place in the node list is also the cell's data index, as SetBingoPage built the list
        // in board order.
        co_await m_ScrollView->OpenBingoTile(int(node - m_CurrentBingoNodeList.begin()));
        co_await WaitSeconds(0.15f);
    }
    CTimeScaleManager::Instance()->SetCustomBasicTimeScale(-1);
}

Routine CUIEventBingo::CompleteBingoLine(std::vector<int> lineRewardIDs) {
    for (const int id : lineRewardIDs) {
        m_TweenGroupPlayer->Play("LineClear");
        const auto line = TableLoader::GetTemplet<CBingoLineRewardTemplet>(id);
        // Collected in board order, not in the order of NeedNumberList, so the pulse runs across
        // or down the line. Without a reward row the list stays empty.
        std::vector<int> cells;
        for (const auto& node : m_CurrentBingoNodeList)
            if (line && std::ranges::count(line->NeedNumberList, node->Number) > 0) cells.push_back(node->Index);
        co_await m_ScrollView->OpenBingoLine(cells);
        const auto at = std::ranges::find(m_BingoLineIDList, id);
        if (at != m_BingoLineIDList.end()) {
            // The line positions of the slots that are shown, in order.
            size_t p = 0;
            // Counts only slots with an ID until the wanted one is reached. With slots 0 and 2
            // shown and slot 1 hidden, the second ID in the list is found at p = 2. If none fits,
            // p ends at the slot count.
            for (size_t shown = 0; p < m_BingoRewardSlots.size(); ++p) {
                if (m_BingoRewardSlots[p]->LineRewardID() == 0) continue;
                if (shown++ == size_t(at - m_BingoLineIDList.begin())) break;
            }
            // Each list has its own length, so p is checked against each of them.
            if (p < m_BingoLineCompleted.size()) m_BingoLineCompleted[p]->SetActive(true);
            if (p < m_BingoLineEffects.size()) m_BingoLineEffects[p]->SetActive(true);
            // Awaited, so several finished lines celebrate one after another.
            if (p < m_BingoRewardSlots.size()) co_await m_BingoRewardSlots[p]->OpenLineReward();
        }
        co_await WaitSeconds(0.2f);
    }
}

Routine CUIEventBingo::CompleteBingoPage() {
    m_BingoCompleteImage->SetActive(true);
    // The complete mark is already on when the tween starts, and a missing tween leaves just the
    // half-second pause.
    co_await PlayAndWait(m_TweenGroupPlayer, "Complete");
    co_await WaitSeconds(0.5f);
}

// ---- Missions, points and their purchase ----

void CUIEventBingo::SetBingoMission(bool reset) {
    if (!m_EventGameData) return;
    const auto missions = Missions(MISSION_CATEGORY_TYPE::MCT_BINGO);
    m_MissionScrollView->SetData(missions ? missions->GetAvailablelMissionTaskList() : MissionTasks{}, false, true);
    m_MissionScrollView->CancelDragIfFits();
    const int64_t points = m_EventGameData->CurrentPoint;
    m_BingoPointText->SetText(GetML("SYS_BINGO_POINT_ACCUMULATE", CExtension::ToCurrency(points)));
    const auto pointMissions = Missions(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    // Without point missions the daily list and the point total are still up to date; only the
    // gauge and the point list are left.
    if (!pointMissions) return;
    const MissionTasks& tasks = pointMissions->MissionTaskList;
    // Taken in list order, which has to rise for PointGauge to work.
    std::vector<int64_t> targets;
    for (const auto& task : tasks) targets.push_back(task->Templet->Value);
    m_BingoPointSlider->SetValueWithoutNotify(BingoRules::PointGauge(points, targets));
    m_BingoPointScrollView->SetData(tasks, false, reset);
    m_BingoPointScrollView->ResetPosition();
    // Finds the last completed mission and centres it. With none completed the list stays where
    // ResetPosition put it.
    int lastDone = -1;
    for (size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i]->IsCompleted()) lastDone = int(i);
    if (lastDone >= 0) m_BingoPointScrollView->GotoCell(lastDone, JumpOffset::Center, false);
}

void CUIEventBingo::SetPurchaseState() {
    // Cleared first, so that a missing product or mission record leaves buying off.
    m_IsEnableBuyPoint = false;
    const auto product = BingoPointProduct();
    const auto pointMissions = Missions(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    if (!product || !product->Templet || !pointMissions) return;
    const auto [current, top] = pointMissions->CurrentMaxPoint();
    const int limit = product->Templet->MaxBuyCount;
    const int left =
        BingoRules::PurchasesLeft(current, top, product->Templet->ProductGoodsValue, limit, product->BuyCount);
    // The same rule as in OnClickBuyPoint, so the button and the click agree on whether a purchase
    // is left.
    m_IsEnableBuyPoint = left > 0;
    // The daily-limit text takes the purchases left and the limit; as a plain label it is followed by them.
    if (m_PointBuyCountText)
        m_PointBuyCountText->SetText(CUtilUI::GetShopProductResetCountText(PRODUCT_RESET_TYPE::PRT_DAILY, left, limit));
    if (m_PointBuyButton) m_PointBuyButton->SetInteractable(m_IsEnableBuyPoint);
}

void CUIEventBingo::OnClickMove(Shared<CMissionTaskData> task) {
    if (!task) return;
    CUIManager::Instance().CloseAllNotification();
    CMissionManager::MissionMove(task);
}

void CUIEventBingo::OnClickReward(Shared<CMissionTaskData> task) {
    if (!task) return;
    // A reward that contains equipment is not claimed while the inventory is full; no request is
    // sent.
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull())
        return;
    Run(CoMissionReward(MISSION_CATEGORY_TYPE::MCT_BINGO, {task->MissionTaskID()}, "SYS_BINGO_DAILY_MISSION_COMPLETE",
                        false));
}

void CUIEventBingo::OnClickPointReward(Shared<CMissionTaskData> task) {
    if (!task) return;
    if (CUtilUI::IsExistItemTypeFromReward(task->Templet->RewardID, ITEM_TYPE::IT_EQUIP) &&
        CPlayer::ItemInventory().IsInventoryFull())
        return;
    const auto pointMissions = Missions(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    if (!pointMissions) return;
    // One click claims all point missions that are ready, not just the one clicked, in a single
    // request.
    std::vector<int> ids;
    for (const auto& each : pointMissions->MissionTaskList)
        if (each->CanGetRewardNow()) ids.push_back(each->MissionTaskID());
    if (ids.empty()) return;
    Run(CoMissionReward(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT, std::move(ids), nullptr, true));
}

// Shared by both mission kinds. A null title leaves the popup's heading alone, and drawButton asks
// for the draw button to be judged again.
Routine CUIEventBingo::CoMissionReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs, const char* title,
                                       bool drawButton) {
    CWebREQ_MissionTaskReward request;
    request.Type = category;
    request.TaskIDList = std::move(taskIDs);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    co_await CoShowReward(answer->ResultInfoList, title);
    CUITopMenu::UpdateProperties();
    // If the window was closed during the waits, neither the lists nor the caller's action are
    // touched.
    if (!IsShown()) co_return;
    SetBingoMission(false);
    // The claimed reward may have changed what the player can pay, so CanDrawBingo is asked again.
    if (drawButton) SetDrawButton();
    CallAction();
}

void CUIEventBingo::OnClickBuyPoint() {
    const auto product = BingoPointProduct();
    const auto pointMissions = Missions(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    if (!product || !product->Templet || !pointMissions) return;
    const auto [current, top] = pointMissions->CurrentMaxPoint();
    // Tested apart from the purchase count, so that reaching the top gets its own message.
    if (current >= top) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_BINGO_POINT_BUY_MAX"), 2);
        return;
    }
    if (BingoRules::PurchasesLeft(current, top, product->Templet->ProductGoodsValue, product->Templet->MaxBuyCount,
                                  product->BuyCount) <= 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_BINGO_POINT_BUY_MAX_OVER"), 2);
        return;
    }
    const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    if (!popup) return;
    // Only the count is taken from the popup; Purchase looks the product up again.
    popup->Open(product, Guard([this](Shared<CShopProductData>, int count) { Purchase(count); }));
}

void CUIEventBingo::Purchase(int count) {
    const auto product = BingoPointProduct();
    // A count of 0 or less sends no request.
    if (count <= 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    Run(CoPurchase(product, count));
}

// Holds its own reference to the product, so it stays valid across the waits.
Routine CUIEventBingo::CoPurchase(Shared<CShopProductData> product, int count) {
    CWebREQ_ShopBuy request;
    request.ProductID = product->ProductID;
    request.BuyCount = count;
    const auto answer = co_await CNetwork::RequestShopBuy(request);
    if (!answer) co_return;
    // Added before the refresh below, so that SetPurchaseState works with the new count.
    product->AddBuyCount(count);
    // A package's purchase reads the shop again before it goes on; when that fails the request road has said so.
    const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
    if (category == PRODUCT_CATEGORY::PC_PACKAGE || category == PRODUCT_CATEGORY::PC_GROWPACKAGE) {
        if (!co_await CNetwork::Request(CWebREQ_ShopInfo())) co_return;
    }
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // The buying popup is closed before the reward popup opens.
    if (const auto popup = CUIManager::Instance().FindOpen<CUIShopProductBuyPopup>()) popup->Close();
    if (!answer->ResultInfoList.empty())
        CUIManager::Instance()
            .OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    CUITopMenu::UpdateProperties();
    // A full reopening, which refreshes missions, gauge and purchase state together. It also goes
    // back to the page of the current step if another one was being viewed.
    if (IsShown()) OnOpen();
    CallAction();
}
