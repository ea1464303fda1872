/*
 * Runs the battle pass window: a level header with a point gauge, a reward tab and a mission tab,
 * all drawn from the state in the shared pass manager. The window opens one tab at a time and
 * hands it the header plus a callback that redraws the red dots. A claim or purchase goes out as a
 * request, and the page and header are redrawn from the manager afterwards. Where points are
 * gained, the total is noted before the request so that the header can run its gauge from the old
 * total to the new one. When that run ends, the header calls back into the window, which refreshes
 * the open tab. BattlePassRules holds the calculations that work from their arguments alone.
 */
#include "ui/missions/battle_pass.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/missions/battle_pass_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_lists.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/missions/battle_pass_popups.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <numeric>

namespace {

using enum MISSION_TASK_STATUS;
using Pass = CBattlePassMissionManager;

Pass& ThePass() { return Pass::Instance(); }

// Accepts a null handle, so callers can pass nodes that a layout leaves out without testing them
// first.
void ShowPassNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the component's whole node, so everything else on that node is shown or hidden with it.
template <class T>
void ShowPassNode(const Handle<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

// The extra reward's grades are filed under the season's own id, as the pass counts them.

int64_t PassTrackTotal() {
    // The repeat grade is left out of the sum, so points above this total are the ones that count
    // towards the repeat reward.
    const auto needs =
        BattlePassTables::Instance().GetBattlePassGradeGroupNeedPointsWithoutRepeat(ThePass().CurrentBattlePassID);
    // The int64_t start value makes the sum run in 64 bits; a plain 0 would add in int.
    return std::accumulate(needs.begin(), needs.end(), int64_t(0));
}

/// The repeat grade of the season, or null.
Row<CBattlePassGradeTemplet> RepeatGrade() {
    for (const auto grade : BattlePassTables::Instance().GetBattlePassGradeTemplets(ThePass().CurrentBattlePassID)) {
        if (grade->RewardType == BATTLE_PASS_REWARD_TYPE::Repeat) return grade;
    }
    return nullptr;
}

/// The repeat rewards count only with premium, at the last level, once the whole track has been taken.
bool RepeatIsOpen() {
    const Pass& pass = ThePass();
    return pass.HasPremium() && pass.GetCurrentLevel() == pass.MAXLV && !pass.HasUnclaimedItem();
}

BattlePassRules::Extra CurrentExtra(int points) {
    const auto repeat = RepeatGrade();
    // With no repeat grade the need passed is 0, and ExtraOf then reports a count of 0 with the
    // whole surplus as the remainder.
    return BattlePassRules::ExtraOf(points, PassTrackTotal(), repeat ? repeat->NeedPoint : 0);
}

Shared<CUIDisplayItem> FirstDisplayItem(int rewardID) {
    // A slot shows one item, so only the first of a reward is used. Null means the reward has
    // nothing to show, and the level cells hide the slot on it.
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    return items.empty() ? nullptr : items.front();
}

std::string RemainOrDash(DateTime end) {
    return CExtension::IsRemainTime(end) ? CUtilUI::GetRemainTimeText(end) : std::string("-");
}

}  // namespace

// The rules

BattlePassRules::Extra BattlePassRules::ExtraOf(int64_t points, int64_t trackTotal, int needPoint) {
    // Splits the points beyond the track into full repeat rewards and a rest. With 1250 points, a
    // track of 1000 and a need of 100, the surplus is 250, which gives a count of 2 and a rest of
    // 50. Exactly 1000 points give an empty result.
    const int64_t surplus = points - trackTotal;
    if (surplus < 1) return {};
    // Keeps the division below from running with a need of zero.
    if (needPoint <= 0) return {0, int(surplus)};
    return {int(surplus / needPoint), int(surplus % needPoint)};
}

// Returns an index into rows, not a grade, or -1 when nothing is open. A field value of 0 means
// not yet taken. At level 3 without premium, rows for grades 1 to 5 with NormalReward 1, 1, 0, 0,
// 0 give index 2; with premium and the first PremiumReward still 0 the answer is index 0.
int BattlePassRules::FirstClaimable(const BattlePassRewards& rows, int level, bool premium) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row->Grade <= level && (row->NormalReward == 0 || (premium && row->PremiumReward == 0))) return int(i);
    }
    return -1;
}

std::vector<Shared<CBattlePassMissionTaskData>> BattlePassRules::SortedMissions(
    std::vector<Shared<CBattlePassMissionTaskData>> tasks) {
    const auto category = [](const Shared<CBattlePassMissionTaskData>& task) {
        switch (task->BattlePassMissionCategoryType()) {
            case MISSION_CATEGORY_TYPE::MCT_DAILY: return 0;
            case MISSION_CATEGORY_TYPE::MCT_WEEKLY: return 1;
            case MISSION_CATEGORY_TYPE::MCT_NONE: return 2;
            default: return 3;
        }
    };
    // Finished missions whose reward is waiting come first, then running ones, then those already
    // claimed.
    const auto status = [](const Shared<CBattlePassMissionTaskData>& task) {
        switch (task->TaskStatus) {
            case MST_COMPLETED: return 0;
            case MST_PROGRESS: return 1;
            case MST_DONE: return 2;
            default: return 3;
        }
    };
    // The later sort decides the main order, and being stable it keeps the category order among
    // equal states. A completed weekly mission therefore stands above a daily one in progress,
    // while two completed ones stand daily first. Swapping the two sorts would make the category
    // the main key.
    std::ranges::stable_sort(tasks, {}, category);
    std::ranges::stable_sort(tasks, {}, status);
    return tasks;
}

// The level header

void CUIBattlePassLevelInfoItem::Init(std::function<void()> onSettled) {
    // Kept for the end of RefreshPage. RefreshLevel must not call it: the window's callback itself
    // calls RefreshLevel on the reward tab, and the two would call each other without end.
    m_UpdateAction = std::move(onSettled);
    RefreshLevel();
}

// Draws the current state without animation and switches both effects off. It also notes the drawn
// level, and at the top level the repeat count, which RefreshPage later compares against to tell
// whether a level was gained.
void CUIBattlePassLevelInfoItem::RefreshLevel() {
    const Pass& pass = ThePass();
    ShowPassNode(m_EffectGagueObject, false);
    ShowPassNode(m_EffectGradeObject, false);
    m_PrevLv = pass.GetCurrentLevel();
    if (pass.IsMaxLevel()) {
        m_BattlePassLvText->SetText(Format("Lv.{0}", pass.MAXLV));
        m_BattlePassExpText->SetText("Max");
        m_BattlePassExpSlider->SetValueWithoutNotify(m_BattlePassExpSlider->MaxValue());
        // Runs after the "Max" texts are set, because it replaces them only when the repeat
        // rewards are open and otherwise leaves them standing.
        UpdateExtraLevel(pass.CurrentPoint);
    } else {
        // The need belongs to the next level, hence the + 1. At level 4 with 30 points of the 100
        // for level 5, the text reads "30/100" and the gauge stands at 0.3.
        const int need = pass.BattlePassTemplet ? BattlePassTables::Instance().GetBattlePassGradeGroupTempletNeedPoint(
                                                      pass.BattlePassTemplet->GradeGroupID, m_PrevLv + 1)
                                                : 0;
        const int current = pass.GetCurrentExp();
        m_BattlePassLvText->SetText(Format("Lv.{0}", m_PrevLv));
        m_BattlePassExpText->SetText(Format("{0}/{1}", current, need));
        m_BattlePassExpSlider->SetMaxValue(1);
        m_BattlePassExpSlider->SetValueWithoutNotify(need > 0 ? float(current) / float(need) : 0);
    }
    // At the top level there is no further level to buy, so the button goes dead.
    m_LvBuyButton->SetInteractable(!pass.IsMaxLevel());
}

// Overwrites level text, point text and gauge with the repeat reward's progress. While the repeat
// rewards are closed it only resets the stored count to 0, so the caller must already have written
// texts that can stay.
void CUIBattlePassLevelInfoItem::UpdateExtraLevel(int total) {
    m_PrevExtraLv = 0;
    if (!RepeatIsOpen()) return;
    const auto repeat = RepeatGrade();
    const int need = repeat ? repeat->NeedPoint : 0;
    const BattlePassRules::Extra extra = CurrentExtra(total);
    m_PrevExtraLv = extra.Count;
    m_BattlePassLvText->SetText(GetML("SYS_BATTLE_PASS_EXTRA_PASS_TITLE") + " X" + std::to_string(extra.Count));
    m_BattlePassExpText->SetText(Format("{0}/{1}", extra.Remain, need));
    m_BattlePassExpSlider->SetMaxValue(1);
    m_BattlePassExpSlider->SetValueWithoutNotify(need > 0 ? float(extra.Remain) / float(need) : 0);
}

// Plays the gauge from startPoint over gained points, then settles the header. It expects the
// manager to hold the new total already, since the final redraw and the level comparison read it
// from there.
Routine CUIBattlePassLevelInfoItem::RefreshPage(int startPoint, int gained) {
    const Pass& pass = ThePass();
    m_nEffectStartExp = startPoint;
    m_nEffectAddExp = gained;
    int remain = 0;
    int require = 0;
    // Level at the starting total. TweenExpGauge compares each step with it to notice a level
    // being crossed.
    m_nCurrentLv = pass.GetLevel(startPoint, remain, require);
    // Has to be worked out before the tween starts: each step at the top level goes through
    // UpdateExtraLevel, which overwrites m_PrevExtraLv, and the old count would be lost.
    const bool extraLevelUp = RepeatIsOpen() && m_PrevExtraLv < CurrentExtra(pass.CurrentPoint).Count;

    // The end value is added in 64 bits so that a large start plus the gain can't overflow int.
    const Tween tween = CUtilUI::TweenInt(GetNode(), startPoint, int64_t(startPoint) + gained, 1,
                                          Guard([this](int64_t value) { TweenExpGauge(int(value)); }));
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Battle_Pass_Gauge_01");
    co_await tween;

    // m_PrevLv is still the level from before the gain. The grade effect plays once however many
    // levels were gained, and the routine waits for it, because RefreshLevel below switches it
    // off.
    if (extraLevelUp || m_PrevLv < pass.Level) {
        ShowPassNode(m_EffectGradeObject, true);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Battle_Pass_Gauge_02");
        co_await CExtension::WaitForParticleCompletion(m_EffectGradeObject);
    }
    RefreshLevel();
    // Calls a copy, so the stored callback can be replaced during the call without destroying the
    // function that is running.
    if (const auto action = m_UpdateAction) action();
}

// Draws one step of the run for an intermediate total. The level is derived anew from that total
// each time, so a gain that spans several levels fills and restarts the gauge at each boundary the
// steps cross.
void CUIBattlePassLevelInfoItem::TweenExpGauge(int total) {
    const Pass& pass = ThePass();
    int remain = 0;
    int require = 0;
    const int level = pass.GetLevel(total, remain, require);
    // Switching the node off before on restarts an effect that is still showing from the last
    // level; switching it on alone would change nothing.
    const auto restartGauge = [this] {
        ShowPassNode(m_EffectGagueObject, false);
        ShowPassNode(m_EffectGagueObject, true);
    };
    if (m_nCurrentLv < level) restartGauge();
    m_BattlePassExpSlider->SetMaxValue(1);
    if (level < pass.MAXLV) {
        m_BattlePassLvText->SetText(Format("Lv.{0}", level));
        m_BattlePassExpSlider->SetValueWithoutNotify(require > 0 ? float(remain) / float(require) : 0);
        // True until the step reaches the final total. From 80 with a gain of 50, a step at 129
        // uses the running format and the one at 130 the plain format.
        const bool running = int64_t(total) < int64_t(m_nEffectStartExp) + m_nEffectAddExp;
        m_BattlePassExpText->SetText(Format(running ? m_strAddExpFormat : m_strExpFormat, remain) + "/" +
                                     std::to_string(require));
    } else {
        // Taken before the level text is rewritten. Beyond the top level the number from GetLevel
        // no longer tells the steps apart, but the label does: moving from " X1" to " X2" differs
        // from the text before and restarts the gauge effect, while steps within the same count
        // end with the same text.
        const std::string before = m_BattlePassLvText->GetText();
        m_BattlePassLvText->SetText(Format("Lv.{0}", pass.MAXLV));
        m_BattlePassExpSlider->SetValueWithoutNotify(1);
        m_BattlePassExpText->SetText("(MAX)");
        UpdateExtraLevel(total);
        if (m_BattlePassLvText->GetText() != before) restartGauge();
    }
    // Stored last, since the comparison above needs the level of the previous step.
    m_nCurrentLv = level;
}

// Notes level and total before the popup opens, as the manager's values will have moved once
// points are bought.
void CUIBattlePassLevelInfoItem::OnClickBuyPointPopup() {
    m_PrevLv = ThePass().Level;
    m_nEffectStartExp = ThePass().CurrentPoint;
    Run(CoBuyPoints());
}

Routine CUIBattlePassLevelInfoItem::CoBuyPoints() {
    // Held in a local because the member can be written again while the popup is awaited, for
    // instance by a RefreshPage.
    const int start = m_nEffectStartExp;
    const bool bought = co_await CUIManager::Instance().GetUI<CUIBattlePassBuyPointPopup>()->Open(
        ThePass().CurrentBattlePassID, PREMIUM_BUY_POINT_PRODUCTID);
    if (!bought) co_return;
    // Registered only after a successful purchase and released with the same handle once the gauge
    // has settled. The early return sits above it, so a cancelled purchase leaves nothing
    // registered.
    CUIManager::Instance().RegisterBlockWindow(Handle<Object>(this));
    CUITopMenu::UpdateProperties();
    // The gain is the difference of the totals: 1000 before and 1200 now run the gauge over 200
    // points.
    co_await Run(RefreshPage(start, ThePass().CurrentPoint - start));
    CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
}

// A level of the track

void CUIBattlePassScrollCell::UpdateContent(const Shared<CBattlePassGradeRewardData>& row) {
    // Cells are reused for other rows, so an unlock effect left on from an earlier row has to be
    // switched off here. For the same reason the code below sets each node both ways instead of
    // only switching things on.
    ShowPassNode(m_PremiumUnLockEffectObject, false);
    const Pass& pass = ThePass();
    // Holds the player's level, not the grade of this row; the row's own grade is row->Grade.
    m_nGrade = pass.GetCurrentLevel();
    m_BattlePassGradeRewardData = row;
    if (!row) return;
    const auto grade = BattlePassTables::Instance().GetBattlePassGradeTemplet(row->ID);
    m_BattlePassGradeData = grade;
    if (!grade) return;
    for (const auto& text : m_LevelTexts) {
        if (text) text->SetText(std::to_string(row->Grade));
    }
    const bool reached = m_nGrade >= row->Grade;
    const bool premium = pass.HasPremium();

    const auto normal = FirstDisplayItem(grade->RewardID);
    ShowPassNode(m_NormalRewardItemThumbnail, bool(normal));
    if (normal) {
        m_NormalRewardItemThumbnail->SetData(normal);
        m_NormalRewardItemThumbnail->SetDim(row->NormalReward == 1);
        m_NormalRewardItemThumbnail->SetCheck(row->NormalReward == 1);
    }
    // Open means the level is reached and the reward not yet taken, which is 0 in the row; 1 marks
    // it as taken.
    const bool normalOpen = reached && row->NormalReward == 0;
    if (normal) m_NormalRewardItemThumbnail->SetSelect(normalOpen);
    ShowPassNode(m_NormalEffectObject, normalOpen);
    ShowPassNode(m_NormalBtnObject, normalOpen);

    const auto extra = FirstDisplayItem(grade->PremiumRewardID);
    ShowPassNode(m_PremiumRewardItemThumbnail, bool(extra));
    if (extra) {
        m_PremiumRewardItemThumbnail->SetData(extra);
        // A premium reward is dimmed for two reasons, no premium or already taken, but the check
        // mark appears only for the second.
        m_PremiumRewardItemThumbnail->SetDim(!premium || row->PremiumReward == 1);
        m_PremiumRewardItemThumbnail->SetCheck(premium && row->PremiumReward == 1);
    }
    ShowPassNode(m_LockObject, !premium);
    const bool premiumOpen = premium && reached && row->PremiumReward == 0;
    if (extra) m_PremiumRewardItemThumbnail->SetSelect(premiumOpen);
    ShowPassNode(m_PremiumEffectObject, premiumOpen);
    ShowPassNode(m_PremiumBtnObject, premiumOpen);

    // Without premium the normal reward alone completes a row. Buying premium can therefore take
    // the mark away again: a row with NormalReward 1 and PremiumReward 0 is complete before the
    // purchase and open after it.
    ShowPassNode(m_CompleteObject, reached && row->NormalReward == 1 && (!premium || row->PremiumReward == 1));
}

void CUIBattlePassScrollCell::Release() {
    if (m_NormalRewardItemThumbnail) m_NormalRewardItemThumbnail->Release();
    if (m_PremiumRewardItemThumbnail) m_PremiumRewardItemThumbnail->Release();
}

void CUIBattlePassScrollCell::OnClickedNormalReward() {
    const auto& row = m_BattlePassGradeRewardData;
    // Tested again at the press, since the row is shared data and may have changed since the cell
    // was drawn.
    if (!row || !ThePass().CheckLv(row->Grade) || row->NormalReward != 0) return;
    if (const auto action = OnClickNormalAction) action(DataIndex);
}

void CUIBattlePassScrollCell::OnClickedPremiumReward() {
    const auto& row = m_BattlePassGradeRewardData;
    // The level is tested before premium, so a press on a level not yet reached does nothing, and
    // the message below appears only for a reward that premium would open.
    if (!row || !ThePass().CheckLv(row->Grade) || row->PremiumReward == 1) return;
    if (!ThePass().HasPremium()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_DUPLICATE_BUY_BATTLE_PASS"), 2);
        return;
    }
    if (const auto action = OnClickPremiumAction) action(DataIndex);
}

Routine CUIBattlePassScrollCell::ShowPremiumUnLockEffect() {
    // A redraw with premium has already hidden the lock, so it is shown again for the effect to
    // play over. After the wait the dimming and the lock go; the effect node itself stays on until
    // the next UpdateContent.
    ShowPassNode(m_LockObject, true);
    ShowPassNode(m_PremiumUnLockEffectObject, true);
    co_await WaitSeconds(1.5f);
    if (m_PremiumRewardItemThumbnail) m_PremiumRewardItemThumbnail->SetDim(false);
    ShowPassNode(m_LockObject, false);
}

void CUIBattlePassScrollView::ShowExtraObject(bool show) {
    if (m_FixedObject) m_FixedObject->SetActive(show);
}

// Lengthens the content by the object's own size and puts the object behind the last line. Each
// call adds that size again, so the page calls it once after handing over a new set of rows.
void CUIBattlePassScrollView::AttachExtraObject() {
    if (!m_FixedObject) return;
    AddSizeDelta(m_FixedObject->GetRect()->Size());
    KeepAfterLastLine(m_FixedObject);
}

void CUIBattlePassScrollView::LateUpdate() {
    // The base update comes first because it may move the lines; the object is then placed behind
    // where they stand in this frame.
    ReuseList::LateUpdate();
    KeepAfterLastLine(m_FixedObject);
}

void CUIBattlePassScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CBattlePassGradeRewardData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto passCell = cell.As<CUIBattlePassScrollCell>();
    if (!passCell) return;
    // Turns a cell's index into its row at the moment of the press, against the data held then. An
    // index outside the data gives null, which the page's handlers ignore.
    const auto at = [this](int index) -> Shared<CBattlePassGradeRewardData> {
        if (index < 0 || index >= int(CellData()->size())) return nullptr;
        return CellData()->at(size_t(index));
    };
    passCell->OnClickNormalAction = Guard([this, at](int index) {
        if (const auto action = OnClickNormal) action(at(index));
    });
    passCell->OnClickPremiumAction = Guard([this, at](int index) {
        if (const auto action = OnClickPremium) action(at(index));
    });
}

// Sweeps the unlock effect down the track, one data index per physics step. Rows without an active
// cell still take their step, so a track of 50 rows needs 50 steps wherever the list is scrolled.
Routine CUIBattlePassScrollView::TweenItem() {
    for (m_nCurrentIndex = 0; m_nCurrentIndex < int(CellData()->size()); ++m_nCurrentIndex) {
        co_await NextPhysicsStep();
        for (const Handle<ReuseCell>& cell : m_ActiveCellList) {
            const auto passCell = cell.As<CUIBattlePassScrollCell>();
            if (passCell && passCell->DataIndex == m_nCurrentIndex) passCell->ShowEffect();
        }
    }
}

// The reward page

void CUIBattlePassRewardPage::Open(Handle<CUIBattlePassLevelInfoItem> header, std::function<void()> onUpdate) {
    // An empty callback keeps the one given earlier.
    if (onUpdate) m_UpdateAction = std::move(onUpdate);
    m_LevelInfoItem = header;
    // The list's handlers are bound on the first opening only; later openings reuse them.
    if (!m_IsInit) {
        m_IsInit = true;
        m_BattlePassScrollView->OnClickNormal =
            Guard([this](Shared<CBattlePassGradeRewardData> row) { OnClickNormal(row); });
        m_BattlePassScrollView->OnClickPremium =
            Guard([this](Shared<CBattlePassGradeRewardData> row) { OnClickPremium(row); });
    }
    ClosePremiumRepeatInfo();

    const Pass& pass = ThePass();
    BattlePassRewards rows = pass.GetRewardList();
    // Works on the page's own vector. The repeat row is dropped because UpdateExtraCell draws it
    // in the separate object at the end of the list.
    std::erase_if(rows, [](const auto& row) { return row->RewardType != BATTLE_PASS_REWARD_TYPE::Normal; });
    const int level = pass.GetCurrentLevel();
    // Both this index and the count below must be taken before the rows are moved into the list.
    const int first = BattlePassRules::FirstClaimable(rows, level, pass.HasPremium());
    const int count = int(rows.size());
    m_BattlePassScrollView->ShowExtraObject(false);
    m_BattlePassScrollView->SetData(std::move(rows));
    if (level < pass.MAXLV || first >= 0) {
        // Nothing to claim: the current level shows one cell in, with the level before it.
        const int current = std::clamp(level - 2, 0, std::max(count - 1, 0));
        // At level 10 with nothing to claim the target index is 8, and at level 1 the -1 is
        // clamped to 0. The inner max keeps the upper bound at 0 for an empty list, as clamp needs
        // its bounds in order.
        m_BattlePassScrollView->GotoCell(first >= 0 ? first : current, JumpOffset::First);
    }
    m_BattlePassScrollView->ShowExtraObject(true);
    m_BattlePassScrollView->AttachExtraObject();
    // At the top with nothing to claim the list rests at its end, on the repeating reward: the end of a vertical
    // list is its position 0, that of a row like this one its position 1.
    if (level >= pass.MAXLV && first < 0)
        m_BattlePassScrollView->GotoLast(m_BattlePassScrollView->scrollDirection() == 1 ? 1.f : 0.f);

    const auto& season = pass.BattlePassTemplet;
    m_PremiumSkinNameText->SetText(season ? GetML(season->PremiumRewardIDSymbol) : std::string());
    // The premium costume on show: its name, and whether its hero is already the player's.
    const auto costume =
        season ? CharacterTables::Instance().GetCostumeTemplet(season->CostumeID) : Row<CCostumeTemplet>{};
    const std::string costumeName = costume ? GetML(costume->CostumeNameIDSymbol) : std::string();
    m_CostumeNameText->SetText(costumeName);
    ShowPassNode(m_CostumeNameText, !costumeName.empty());
    // Without a season or costume this is false, so the page shows the hero as not owned.
    const bool owned = costume && CPlayer::CharacterInventory().GetCharacterByID(costume->CharacterID);
    ShowPassNode(m_OwnedHero, owned);
    ShowPassNode(m_NotOwnedHero, !owned);
    ShowPassNode(m_BuyPremiumButton, IsButtonShow());
    UpdatePage();
    // CoTimer loops without an end of its own once it has a season, so the earlier one is stopped
    // first; otherwise each opening would add another loop writing the same texts.
    m_Timer.Stop();
    m_Timer = Run(CoTimer());
    // The purchase button follows the shop's list, which may not have been fetched yet this session.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, false,
                                       Guard([this](const SchedulerList&) { UpdatePage(); }));
}

// Redraws in place: it neither sets new rows nor jumps as Open does. The callback it runs redraws
// the window's red dots and doesn't come back here.
void CUIBattlePassRewardPage::UpdatePage() {
    const Pass& pass = ThePass();
    ShowPassNode(m_BuyPremiumButton, IsButtonShow());
    m_BattlePassScrollView->UpdateCells();
    if (const auto action = m_UpdateAction) action();
    m_GetAllButton->SetInteractable(pass.IsAvailableGetReward());
    UpdateExtraCell();
}

// A grade of -1 claims everything available, any other value just that grade. normal and premium
// are 1 or 0 and say which of the two tracks is asked for.
void CUIBattlePassRewardPage::RecieveReward(int grade, uint8_t normal, uint8_t premium) {
    CWebREQ_BattlePassReward request;
    request.BattlePassID = ThePass().CurrentBattlePassID;
    request.Normal = normal;
    request.Premium = premium;
    if (grade == -1) {
        for (const auto& row : ThePass().GetAvailableRewardList()) request.GradeList.push_back(row->Grade);
        // Nothing to claim means no request at all.
        if (request.GradeList.empty()) return;
    } else {
        request.GradeList = {grade};
    }
    // A second tap while the claim is on its way is dropped by the request lock rather than sent after it.
    CNetwork::Request(std::move(request),
                      Guard([this](Shared<CWebRES_BattlePassReward> answer) { ShowClaimed(answer->ResultInfoList); }));
}

// Common end of the single, claim-all and repeat claims.
void CUIBattlePassRewardPage::ShowClaimed(const RewardInfoList& rewards) {
    // The page is drawn again at once, under the popup, and the top bar once the popup is closed.
    if (const auto popup = CUIManager::Instance().OpenReward(rewards)) {
        popup->SetTitle(GetML("SYS_BATTLE_PASS_TITLE"))->OnComplete([] { CUITopMenu::UpdateProperties(); });
    }
    UpdatePage();
    // The header needs it too: taking the last open reward can open the repeat rewards, and its
    // text then changes from "Max" to the repeat count.
    if (m_LevelInfoItem) m_LevelInfoItem->RefreshLevel();
}

void CUIBattlePassRewardPage::OnClickNormal(const Shared<CBattlePassGradeRewardData>& row) {
    if (row) RecieveReward(row->Grade, 1, 0);
}

void CUIBattlePassRewardPage::OnClickPremium(const Shared<CBattlePassGradeRewardData>& row) {
    if (row) RecieveReward(row->Grade, 0, 1);
}

// The premium track is asked for only by a player who has it.
void CUIBattlePassRewardPage::OnClickRecieveAll() { RecieveReward(-1, 1, ThePass().HasPremium() ? 1 : 0); }

void CUIBattlePassRewardPage::OnClickPremiumRepeat() {
    CNetwork::Request(CWebREQ_BattlePassRepeatReward{}, Guard([this](Shared<CWebRES_BattlePassRepeatReward> answer) {
                          ShowClaimed(answer->ResultInfoList);
                      }));
}

void CUIBattlePassRewardPage::OnClickPremiumRepeatInfo() {
    CDebug::Log("OnClickPremiumRepeatInfo()");
    ShowPassNode(PremiumRepeatInfoPopup, true);
}

void CUIBattlePassRewardPage::ClosePremiumRepeatInfo() {
    CDebug::Log("ClosePremiumRepeatInfo()");
    ShowPassNode(PremiumRepeatInfoPopup, false);
}

void CUIBattlePassRewardPage::OnClickRecruit() {
    // The recruit opens on the banner of the costume's hero, when one is running.
    const auto& season = ThePass().BattlePassTemplet;
    const auto costume =
        season ? CharacterTables::Instance().GetCostumeTemplet(season->CostumeID) : Row<CCostumeTemplet>{};
    CUIManager::MoveWindow(MENU_STATE::RECRUIT, costume ? costume->CharacterID : 0, false);
}

void CUIBattlePassRewardPage::OnClickBuyPremium() { Run(CoBuyPremium()); }

// Buys premium and brings the page up to date in steps that depend on each other: purchase, pass
// state, shop list, redraw, unlock effect. A result below 1 ends it before anything is fetched.
Routine CUIBattlePassRewardPage::CoBuyPremium() {
    const int bought =
        co_await CUIManager::Instance().GetUI<CUIBattlePassPremiumBuyPopup>()->Open(ThePass().CurrentBattlePassID);
    if (bought < 1) co_return;
    // Awaited because HasPremium, read by the redraw below, comes from the manager's state.
    co_await CNetwork::Request(CWebREQ_BattlePassInfo{});
    // The shop's list is asked for again so that the bought product no longer shows as on sale; a failed fetch still
    // calls back, with the old list.
    Awaited<bool> fetched;
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                       [fetched](const SchedulerList&) { fetched.Set(true); });
    // The redraw decides about the purchase button from the shop list, so it waits for the fetch
    // to call back.
    co_await fetched;
    UpdatePage();
    if (m_LevelInfoItem) m_LevelInfoItem->RefreshLevel();
    // Played after the redraw, since UpdateContent switches the unlock effect off and would cut it
    // short.
    if (ThePass().HasPremium()) PlayUnlock();
}

void CUIBattlePassRewardPage::PlayUnlock() { m_BattlePassScrollView->Run(m_BattlePassScrollView->TweenItem()); }

// Shows the button as soon as one product of the season's group is reported as ENABLE. A product
// absent from the shop list is passed over, so before the list has been fetched the answer is
// false and the later UpdatePage brings the button in.
bool CUIBattlePassRewardPage::IsButtonShow() const {
    const auto& season = ThePass().BattlePassTemplet;
    if (!season) return false;
    const auto group = ProductTables::Instance().GetProductTempletGroups(season->PremiumProductID);
    if (group.empty()) {
        CDebug::LogFormat("{0} 그룹 id가 존재하지 않음.", season->PremiumProductID);
        return false;
    }
    const auto products = CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    for (const auto product : group) {
        const auto found = std::ranges::find_if(
            products, [&](const Shared<CShopProductData>& entry) { return entry && entry->ProductID == product->ID; });
        if (found == products.end()) {
            CDebug::LogFormat("서버에서 주는 상품리스트에 [{0}] 상품이 존재하지 않음.", product->ID);
            continue;
        }
        const auto check = (*found)->IsBuy();
        // Tested before the end date, so the date matters only for a product that can't be bought.
        if (check == CShopProductData::SHOP_BUY_CHECK::ENABLE) return true;
        if (CExtension::IsValidDateTime(product->EndDateTime) && !CExtension::IsRemainTime(product->EndDateTime)) {
            CDebug::Log("상품 구매기간 만료");
            return false;
        }
        CDebug::LogFormat("{0} : {1}", product->ID, int(check));
    }
    return false;
}

void CUIBattlePassRewardPage::UpdateExtraCell() {
    const auto repeat = RepeatGrade();
    const auto item = repeat ? FirstDisplayItem(repeat->PremiumRewardID) : nullptr;
    // The item is drawn before the lock test, so the player sees what the repeat reward is while
    // it is still closed.
    if (item) m_RepeatRewardItemThumbnail->SetData(item);
    Pass& pass = ThePass();
    if (!RepeatIsOpen()) {
        m_RepeatRewardCountText->SetText("X 0");
        ShowPassNode(m_RepeatRewardArea, false);
        ShowPassNode(m_RepeatRewardLocked, true);
        return;
    }
    const int need = repeat ? repeat->NeedPoint : 0;
    const BattlePassRules::Extra extra = CurrentExtra(pass.CurrentPoint);
    m_RepeatRewardProgressText->SetText(Format("{0}/{1}", extra.Remain, need));
    // This gauge runs in points from 0 to the need, unlike the header's, which runs from 0 to 1.
    m_RepeatRewardProgressSlider->SetMaxValue(float(need));
    m_RepeatRewardProgressSlider->SetValueWithoutNotify(float(extra.Remain));
    m_RepeatRewardCountText->SetText(Format("X {0}", extra.Count));
    m_RepeatRewardButton->SetInteractable(extra.Count > 0);
    ShowPassNode(m_RedDotRepeatReward, extra.Count > 0);
    ShowPassNode(m_RepeatRewardArea, true);
    ShowPassNode(m_RepeatRewardLocked, false);
    // The total that remains once the open repeat rewards are taken off. With 1250 points, a count
    // of 2 and a need of 100 it is 1050, the track's 1000 plus the rest of 50. It is written to
    // the shared manager, and only while the repeat rewards are open.
    pass.m_PointAfterRepeatReward = pass.CurrentPoint - extra.Count * need;
}

Routine CUIBattlePassRewardPage::CoTimer() {
    const auto& season = ThePass().BattlePassTemplet;
    if (!season) co_return;
    const auto premium = ProductTables::Instance().GetProductTemplet(season->PremiumProductID);
    // A premium product without an end of its own is on sale for as long as the season runs.
    const DateTime premiumEnd = !premium                                            ? DateTime::Min()
                                : CExtension::IsValidDateTime(premium->EndDateTime) ? premium->EndDateTime
                                                                                    : season->EndDateTime;
    // Both ends are copied before the loop, so it doesn't touch the season reference after a wait.
    // A changed season is picked up when Open starts the timer again.
    const DateTime seasonEnd = season->EndDateTime;
    while (true) {
        // A missing product has DateTime::Min as its end and so takes the same path as an expired
        // sale: a dash and no button.
        if (CExtension::IsRemainTime(premiumEnd)) {
            m_PremiumBuyReaminTimeText->SetText(CUtilUI::GetRemainTimeText(premiumEnd));
        } else {
            m_PremiumBuyReaminTimeText->SetText("-");
            ShowPassNode(m_BuyPremiumButton, false);
        }
        m_SeasonRemainTimeText->SetText(RemainOrDash(seasonEnd));
        co_await WaitRealSeconds(1);
    }
}

// A mission

void CUIBattlePassMissionScrollCell::UpdateContent(const Shared<CBattlePassMissionTaskData>& task) {
    // Stored even when null, so the cell doesn't go on holding the task it showed before.
    m_CurrentTaskData = task;
    if (!task) return;
    // The task's record is read again by its id.
    const auto templet = BattlePassTables::Instance().GetBattlePassTaskTemplet(task->MissionTaskID());
    m_CurrentTaskTempletData = templet;
    if (!templet) return;
    switch (task->BattlePassMissionCategoryType()) {
        case MISSION_CATEGORY_TYPE::MCT_WEEKLY:
            m_MissionTypeText->SetText(GetML("SYS_MISSION_WEEKLY"));
            m_MissionTimeText->SetText(CUtilUI::GetResetWeeklyRemainTimeText());
            break;
        case MISSION_CATEGORY_TYPE::MCT_DAILY:
            m_MissionTypeText->SetText(GetML("SYS_MISSION_DAILY"));
            m_MissionTimeText->SetText(CUtilUI::GetResetDailyRemainTimeText());
            break;
        case MISSION_CATEGORY_TYPE::MCT_NONE:
            m_MissionTypeText->SetText(GetML("SYS_MISSION_NONE"));
            // Missions without a daily or weekly reset count down to the end of the pass.
            m_MissionTimeText->SetText(ThePass().GetBattlePassEndRemainTime());
            break;
        default: break;
    }
    m_MissionNameText->SetText(task->MissionName());
    const int64_t target = templet->Value;
    // The text is capped at the target, so 12 of 10 reads "10/10".
    m_MissionCountText->SetText(Format("{0}/{1}", std::min(task->CurrentValue, target), target));
    m_MissionSlider->SetMaxValue(float(target));
    m_MissionSlider->SetValueWithoutNotify(float(task->CurrentValue));
    m_ItemThumnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_BATTLEPASS_COIN, 0, templet->RewardPoint);

    // Keeps the three buttons exclusive: each state below shows one and hides the other two, which
    // also clears what a reused cell showed before.
    const auto showButtons = [this](bool move, bool reward, bool done) {
        ShowPassNode(m_MissionMoveButton, move);
        ShowPassNode(m_MissionRewardButton, reward);
        ShowPassNode(m_MissionDoneButton, done);
    };
    switch (task->TaskStatus) {
        case MST_PROGRESS:
            showButtons(true, false, false);
            // A mission without a shortcut keeps its button in view, but it can't be pressed.
            m_MissionMoveButton->SetInteractable(templet->ShortcutMenu != MENU_STATE::NONE);
            m_ItemThumnailSlot->SetDim(false);
            m_ItemThumnailSlot->SetCheck(false);
            break;
        case MST_COMPLETED:
            showButtons(false, true, false);
            m_ItemThumnailSlot->SetDim(false);
            m_ItemThumnailSlot->SetCheck(false);
            break;
        case MST_DONE:
            showButtons(false, false, true);
            m_ItemThumnailSlot->SetDim(true);
            m_ItemThumnailSlot->SetCheck(true);
            break;
        default: break;
    }
}

void CUIBattlePassMissionScrollCell::OnClickMove() {
    if (const auto action = OnClickMoveAction) action(DataIndex);
}

void CUIBattlePassMissionScrollCell::OnClickReward() {
    if (const auto action = OnClickRewardAction) action(DataIndex);
}

void CUIBattlePassMissionScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CBattlePassMissionTaskData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto missionCell = cell.As<CUIBattlePassMissionScrollCell>();
    if (!missionCell) return;
    // Looks the task up when the button is pressed, not when the cell is set up, because the cell
    // may show another row by then. Null reaches the page for an index out of range and is ignored
    // there.
    const auto at = [this](int index) -> Shared<CBattlePassMissionTaskData> {
        if (index < 0 || index >= int(CellData()->size())) return nullptr;
        return CellData()->at(size_t(index));
    };
    missionCell->OnClickMoveAction = Guard([this, at](int index) {
        if (const auto action = OnClickMove) action(at(index));
    });
    missionCell->OnClickRewardAction = Guard([this, at](int index) {
        if (const auto action = OnClickReward) action(at(index));
    });
}

// The mission page

bool CUIBattlePassMissionPage::ShowsClosingPanel() const { return !ThePass().HasPremium() && ThePass().IsMaxLevel(); }

void CUIBattlePassMissionPage::Open(Handle<CUIBattlePassLevelInfoItem> header, std::function<void()> onUpdate) {
    if (onUpdate) m_UpdateAction = std::move(onUpdate);
    m_LevelInfoItem = header;
    m_BattlePassMissionScrollView->OnClickMove =
        Guard([this](Shared<CBattlePassMissionTaskData> task) { OnClickMove(task); });
    m_BattlePassMissionScrollView->OnClickReward =
        Guard([this](Shared<CBattlePassMissionTaskData> task) { OnClickReward(task); });
    // Switched off first, so that it stays off when the closing panel takes the place of the list.
    m_GetAllButton->SetInteractable(false);
    // At the top level without premium further points would fill nothing, as the repeat rewards
    // need premium; the panel replaces the missions then.
    const bool closed = ShowsClosingPanel();
    ShowPassNode(m_MissionPageListObject, !closed);
    ShowPassNode(m_MissionPageAllObject, closed);
    if (!closed) {
        const auto& season = ThePass().BattlePassTemplet;
        auto tasks =
            BattlePassRules::SortedMissions(season ? ThePass().GetBattlePassMissionTaskData(season->TaskGroupID)
                                                   : std::vector<Shared<CBattlePassMissionTaskData>>());
        // Read before the tasks are moved into the list.
        const bool any = std::ranges::any_of(tasks, [](const auto& task) { return task->TaskStatus == MST_COMPLETED; });
        if (!tasks.empty()) m_BattlePassMissionScrollView->SetData(std::move(tasks));
        m_GetAllButton->SetInteractable(any);
    }
    m_Timer.Stop();
    m_Timer = Run(CoTimer());
}

// Redraws the cells without sorting again, so a mission just claimed keeps its place until the tab
// is next opened.
void CUIBattlePassMissionPage::UpdatePage() {
    m_BattlePassMissionScrollView->UpdateCells();
    if (const auto action = m_UpdateAction) action();
    m_GetAllButton->SetInteractable(ThePass().IsCompleteMission());
    // A claim can bring the player to the top level while the page is open, so the change to the
    // closing panel is made here too. The way back to the list goes through Open.
    if (ShowsClosingPanel()) {
        ShowPassNode(m_MissionPageListObject, false);
        ShowPassNode(m_MissionPageAllObject, true);
    }
}

void CUIBattlePassMissionPage::OnClickMove(const Shared<CBattlePassMissionTaskData>& task) {
    if (task) CUIManager::MoveWindow(task->Templet->ShortcutMenu);
}

void CUIBattlePassMissionPage::OnClickReward(const Shared<CBattlePassMissionTaskData>& task) {
    if (task) Run(CoClaim({task->MissionTaskID()}));
}

void CUIBattlePassMissionPage::OnClickAllReward() {
    const auto& season = ThePass().BattlePassTemplet;
    if (!season) return;
    std::vector<int> ids;
    for (const auto& task : ThePass().GetBattlePassMissionTaskData(season->TaskGroupID)) {
        // Only completed missions are sent; running ones and those already claimed are left out,
        // and an empty list sends no request.
        if (task->TaskStatus == MST_COMPLETED) ids.push_back(task->MissionTaskID());
    }
    if (!ids.empty()) Run(CoClaim(std::move(ids)));
}

// Claims one or several missions, redraws the page and then runs the header's gauge. The total is
// read before the request: 80 before and 130 after give a run from 80 over 50 points.
Routine CUIBattlePassMissionPage::CoClaim(std::vector<int> taskIDs) {
    const int before = ThePass().CurrentPoint;
    CWebREQ_BattlePassTaskReward request;
    request.TaskIDList = std::move(taskIDs);
    // A failed request ends here, before the page or the window lock has been touched.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    UpdatePage();
    if (!m_LevelInfoItem) co_return;
    // The windows stay locked while the gauge runs. Both early returns lie above this line, so the
    // lock is taken only where the unlock below follows.
    CUIManager::Instance().LockWindows(true);
    co_await Run(m_LevelInfoItem->RefreshPage(before, ThePass().CurrentPoint - before));
    CUIManager::Instance().LockWindows(false);
}

Routine CUIBattlePassMissionPage::CoTimer() {
    while (true) {
        // Read anew each second, so the text follows a season that changes or goes missing while
        // the page is open.
        const auto& season = ThePass().BattlePassTemplet;
        m_SeasonRemainTimeText->SetText(season ? RemainOrDash(season->EndDateTime) : std::string("-"));
        co_await WaitRealSeconds(1);
    }
}

// The window

void CUIBattlePass::Open() {
    // Set before Init, which puts the toggles on this tab, and before OnOpen, which opens its
    // page.
    m_eCurrentTabType = BATTLEPASS_TAB_TYPE::REWARD;
    Init();
    OpenUI();
}

void CUIBattlePass::Init() {
    if (!m_IsInit) {
        m_IsInit = true;
        m_TabToggleGroup->InitToggleGroup(Guard([this](int index) {
            // A toggle reporting the tab already shown is ignored, so its page isn't opened a
            // second time.
            if (BATTLEPASS_TAB_TYPE(index) != m_eCurrentTabType) OpenObject(BATTLEPASS_TAB_TYPE(index));
        }));
        m_ToggleTabs = m_TabToggleGroup->Toggles();
    }
    // Moves the toggles without running the callback above; the page itself is opened by OnOpen.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_eCurrentTabType));
}

TextHash CUIBattlePass::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_BATTLE_PASS_TITLE"); }

void CUIBattlePass::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUIBattlePass::OnOpen() {
    SetSeasonStage();
    // The header gets its callback before a page opens, because the pages are handed this header
    // and run its gauge.
    m_LevelInfoItem->Init(Guard([this] { UpdatePage(); }));
    OpenObject(m_eCurrentTabType);
    UpdateRedDot();
}

void CUIBattlePass::OnClose() {
    // Gives back the character that SetSeasonStage activated. The lobby may be absent, so it is
    // tested first.
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) lobby->ReleaseBattlePassCharacter();
}

// Prepares the lobby stage for the season. The character is activated before the season and
// costume are tested, so a missing one of these ends the setup with the character already active.
void CUIBattlePass::SetSeasonStage() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;
    lobby->ActivateBattlePassCharacter();
    const auto& season = ThePass().BattlePassTemplet;
    if (!season) return;
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(season->CostumeID);
    if (!costume) return;
    lobby->SetBattlePassBG(season->BGName);
    // The picture of the stage stands behind the character on the reward tab; one the bundle lacks leaves the last.
    if (m_RewardRawImage && !season->BGName.empty()) {
        m_CoStagePicture.Stop();
        // Set before the load starts, so that the callback clears it even if the load finishes at
        // once. Until then ShowStagePicture keeps the picture hidden.
        m_bStagePictureComing = true;
        m_CoStagePicture =
            CExtension::SetTextureOffFrame(*this, m_RewardRawImage, std::string(BundleNames::Tex_BattlePass),
                                           season->BGName, Guard([this](const Shared<Texture>&) {
                                               m_bStagePictureComing = false;
                                               // Asks for the tab again on arrival, as the player
                                               // may have changed tabs during the load.
                                               ShowStagePicture(m_eCurrentTabType == BATTLEPASS_TAB_TYPE::REWARD);
                                           }));
    }
    // The row handle is copied for the callback below, which may run later; season is only a
    // reference into the manager.
    const Row<CBattlePassTemplet> stage = season;
    CUtils::EnsureCostumeTestBundles(
        costume->ID, Guard([this, stage, costume] {
            const Handle<CLobbyScene> shown = CLobbyScene::Instance();
            // The bundles can arrive after the window has closed or the lobby has gone, so both
            // are tested again and the lobby is looked up anew.
            if (!IsOpen || !shown) return;
            shown->SetBattlePassCostume(*stage, *costume);
            shown->SetBattlePassCostumeShown(m_eCurrentTabType == BATTLEPASS_TAB_TYPE::REWARD);
        }));
}

// The picture needs both the reward tab and a finished load, so every caller goes through here
// instead of switching the node itself.
void CUIBattlePass::ShowStagePicture(bool reward) { ShowPassNode(m_RewardRawImage, reward && !m_bStagePictureComing); }

void CUIBattlePass::OnClickTab(int tab) {
    if (BATTLEPASS_TAB_TYPE(tab) != m_eCurrentTabType) OpenObject(BATTLEPASS_TAB_TYPE(tab));
}

void CUIBattlePass::OpenObject(BATTLEPASS_TAB_TYPE tab) {
    // Stored first, because the picture's callback, the costume's callback and UpdatePage decide
    // by it what to show.
    m_eCurrentTabType = tab;
    const bool reward = tab == BATTLEPASS_TAB_TYPE::REWARD;
    ShowPassNode(m_RewardPage, reward);
    ShowStagePicture(reward);
    ShowPassNode(m_MissionPage, !reward);
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) lobby->SetBattlePassCostumeShown(reward);
    // The pages get the red dots as their callback, not the window's UpdatePage, which would call
    // the page's UpdatePage again and never end.
    const auto onUpdate = Guard([this] { UpdateRedDot(); });
    if (reward) {
        m_RewardPage->Open(m_LevelInfoItem, onUpdate);
    } else {
        m_MissionPage->Open(m_LevelInfoItem, onUpdate);
    }
}

// The header calls this when its gauge has settled. On the mission tab that is enough, as the
// header has just redrawn itself; the reward branch also refreshes the header.
void CUIBattlePass::UpdatePage() {
    const bool reward = m_eCurrentTabType == BATTLEPASS_TAB_TYPE::REWARD;
    ShowStagePicture(reward);
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) lobby->SetBattlePassCostumeShown(reward);
    if (!reward) {
        m_MissionPage->UpdatePage();
        return;
    }
    m_RewardPage->UpdatePage();
    m_LevelInfoItem->RefreshLevel();
}

void CUIBattlePass::UpdateRedDot() {
    // Index 0 is the reward tab's dot and index 1 the mission tab's. The size tests allow a layout
    // with fewer dots.
    if (m_RedDotObjs.size() > 0) ShowPassNode(m_RedDotObjs[0], ThePass().IsAvailableGetReward());
    if (m_RedDotObjs.size() > 1) ShowPassNode(m_RedDotObjs[1], ThePass().IsCompleteMission());
}
