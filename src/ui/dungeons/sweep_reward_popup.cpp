/*
 * Plays back the rewards of a finished sweep in timed steps and completes the caller's window
 * result when the popup closes. OpenSweep turns the answer into summed lines and deals them over
 * at most ANIPLAY_MAX_COUNT steps; each finished animation adds one step's share, until
 * EndAniAndEffect wakes the confirm button. m_CurrentPlaySweepCount indexes both m_RewardInfosDic
 * and m_rateArray, so both must be split by the same step count. The input lock taken in OpenSweep
 * is let go when the reveal ends, or by OnClose or Release if they come first.
 */
#include "ui/dungeons/sweep_reward_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/contents/dungeon_result.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// Seconds that one step of the reveal takes, and the pause before the confirm button wakes.
constexpr float SweepStepSeconds = 0.35f;
constexpr float SweepEndSeconds = 1.1f;
// Time given to the conversion effect before the converted items are swapped in the list.
constexpr float SweepConvertSeconds = 0.4f;

// An id without a table row counts as no equipment.
bool IsEquipmentID(int itemID) {
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(itemID);
    return templet && templet->ItemType == ITEM_TYPE::IT_EQUIP;
}

// Gives the first entry of that type, or null. The pointer leads into the caller's vector and
// holds only while that vector is unchanged.
const WSRewardData* EntryOf(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    return found == rewards.end() ? nullptr : &*found;
}

// Lines are shared between lists, so a changed amount needs a line of its own, or the source list
// would change with it. The conversion mark is cleared, and callers that need it set it again.
Shared<CUIRewardInfo> CopyLine(const CUIRewardInfo& line, int64_t value) {
    auto copy = MakeShared<CUIRewardInfo>(line);
    copy->m_nValue = value;
    copy->m_bChangeReward = false;
    return copy;
}

/// Shows the node and plays its position tween from the start.
void PlayFromStart(const Handle<Node>& node) {
    node->SetActive(true);
    if (const auto tween = node->GetComponent<CTweenPosition>()) {
        tween->Reset(true);
        tween->Play(true);
    }
}

void StopTween(const Handle<Node>& node) {
    if (const auto tween = node->GetComponent<CTweenPosition>()) tween->Stop(false);
}

// A missing node or tween counts as not playing, so PlayStep does not wait forever on it.
bool IsTweenPlaying(const Handle<Node>& node) {
    const auto tween = node ? node->GetComponent<CTweenPosition>() : nullptr;
    return tween && tween->IsPlaying();
}

// A missing option and a type of 0 both come back as nullopt, so callers handle them alike.
std::optional<ITEM_CONVERT_TYPE> ConvertOption() {
    const auto& option = CPlayer::ItemInventory().ItemConvertOption;
    if (!option || option->ConvertType == 0) return std::nullopt;
    return ITEM_CONVERT_TYPE(option->ConvertType);
}

}  // namespace

std::vector<int> CUISweepRewardPopup::SetSplitArray(int runs, int steps) {
    std::vector<int> counts;
    if (steps < 1) return counts;
    // The first runs % steps entries take one extra, so the parts add up to the runs: 10 runs in 4
    // steps give 3, 3, 2, 2.
    for (int i = 0; i < steps; ++i) counts.push_back(runs / steps + (i < runs % steps ? 1 : 0));
    return counts;
}

// Builds the lines in display order: experience, normal items, daily bonus, piece bonus. The daily
// and pieces outputs may be null; when given, they share their line objects with the returned
// list.
RewardInfoList CUISweepRewardPopup::LinesOfAnswer(const std::vector<WSRewardData>& rewards,
                                                  const OrderedMap<int, int>& previousPieces, RewardInfoList* daily,
                                                  RewardInfoList* pieces) {
    RewardInfoList lines;
    const WSRewardData* total = EntryOf(rewards, REWARD_TYPE::RT_TOTAL);
    const WSRewardData* normal = EntryOf(rewards, REWARD_TYPE::RT_NORMAL);
    // The total supplies the UIDs and the normal entry the amounts, so without either of them the
    // result is empty.
    if (!total || !normal) return lines;

    // The normal items take the UIDs that the total gives their ids, in turn, the last one repeating.
    // A sweep shows no growth lines: the answer's heroes and pieces already say what came.
    WSRewardData named = *normal;
    named.CharGrowthList.clear();
    std::map<int, std::vector<int64_t>> uids;
    for (const WSItemData& item : total->ItemList) uids[item.ItemID].push_back(item.ItemUID);
    std::map<int, size_t> used;
    for (WSItemData& item : named.ItemList) {
        const auto group = uids.find(item.ItemID);
        if (group == uids.end() || group->second.empty()) continue;
        // If the total lists item 7 with UIDs 101 and 102 and the normal entry has it three times,
        // they become 101, 102 and 102. The counter runs per item id.
        const size_t index = std::min(used[item.ItemID]++, group->second.size() - 1);
        item.ItemUID = group->second[index];
    }

    lines.push_back(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_ACC_EXP, normal->UserExp, true));
    lines.push_back(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, normal->CharExp, true));
    RewardInfoList normalLines;
    CUtilUI::CreateRewardInfo(named, *total, false, normalLines, previousPieces);
    // The line builder looks an item up by its options; a normal item keeps the UID it was given above, so that two
    // like pieces of equipment stay two pieces and one without options is not taken for a converted one.
    size_t nextItem = 0;
    // The pairing goes by position: the n-th item line takes the UID of the n-th entry in
    // named.ItemList. It therefore depends on CreateRewardInfo giving item lines in that order.
    for (const auto& line : normalLines)
        if (line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM && nextItem < named.ItemList.size())
            line->m_nItemUId = named.ItemList[nextItem++].ItemUID;
    lines.insert(lines.end(), normalLines.begin(), normalLines.end());

    // A bonus entry brings no experience, medals or event points of its own.
    const auto bonusLines = [&](const WSRewardData& entry) {
        WSRewardData plain = entry;
        plain.GuildMedal.clear();
        plain.EventGamePointList.clear();
        plain.CharGrowthList.clear();
        RewardInfoList built;
        CUtilUI::CreateRewardInfo(plain, *total, false, built, previousPieces);
        return built;
    };
    if (const WSRewardData* entry = EntryOf(rewards, REWARD_TYPE::RT_DAILY_BONUS)) {
        const RewardInfoList bonus = bonusLines(*entry);
        // The mark sits on shared lines, so it shows in both the daily list and the full one.
        // CheckList compares it, which keeps bonus amounts apart from normal ones.
        for (const auto& line : bonus) line->m_bBonus = true;
        if (daily) *daily = bonus;
        lines.insert(lines.end(), bonus.begin(), bonus.end());
    }
    if (const WSRewardData* entry = EntryOf(rewards, REWARD_TYPE::RT_CHAR_PIECE_BONUS)) {
        const RewardInfoList bonus = bonusLines(*entry);
        if (pieces) *pieces = bonus;
        lines.insert(lines.end(), bonus.begin(), bonus.end());
    }
    return lines;
}

// Deals the lines over the steps in two ways: equipment and characters go whole to one step each,
// in turn, and other lines have their value divided. The converted output counts the equipment
// lines that came without a UID, for the task report in OpenSweep.
std::vector<RewardInfoList> CUISweepRewardPopup::SplitReward(const RewardInfoList& lines, int steps, int& converted) {
    converted = 0;
    std::vector<RewardInfoList> dealt(size_t(std::max(steps, 0)));
    if (steps < 1) return dealt;
    // One cursor serves all the whole lines, so they spread evenly: four of them over three steps
    // land in steps 0, 1, 2 and 0.
    size_t cursor = 0;
    const auto give = [&](Shared<CUIRewardInfo> line) {
        dealt[cursor].push_back(std::move(line));
        cursor = (cursor + 1) % dealt.size();
    };
    for (const Shared<CUIRewardInfo>& line : lines) {
        const bool item = line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM;
        if (item && line->m_nItemUId != 0) {
            const auto owned = CPlayer::ItemInventory().GetItem(line->m_nItemUId);
            // An item with a UID that is not in the inventory, or is not equipment, falls through
            // to the division below.
            if (owned && owned->ItemType() == ITEM_TYPE::IT_EQUIP) {
                give(CopyLine(*line, line->m_nValue));
                continue;
            }
        }
        // Equipment with no UID is taken as converted on arrival. It is marked so that the list
        // can change its look at the end of the reveal.
        if (item && line->m_nItemUId == 0 && IsEquipmentID(line->m_nItemID)) {
            auto copy = CopyLine(*line, line->m_nValue);
            copy->m_bChangeReward = true;
            give(copy);
            ++converted;
            continue;
        }
        if (line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHARACTER) {
            give(CUIRewardInfo::OfCharacter(line->m_nCharacterUID));
            continue;
        }
        const int64_t share = line->m_nValue / steps;
        const int64_t rest = line->m_nValue % steps;
        for (int i = 0; i < steps; ++i) {
            // A value of 7 over 3 steps gives 3, 2, 2. A value of 2 gives 1, 1 and then 0, where
            // the loop stops, because the shares do not rise again and a zero line would show
            // nothing.
            const int64_t value = share + (i < rest ? 1 : 0);
            if (value == 0) break;
            dealt[size_t(i)].push_back(CopyLine(*line, value));
        }
    }
    return dealt;
}

void CUISweepRewardPopup::CheckList(const RewardInfoList& step, RewardInfoList& shown) {
    for (const Shared<CUIRewardInfo>& line : step) {
        const bool equipment = line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM && IsEquipmentID(line->m_nItemID);
        // Equipment is not looked up, so each piece keeps a line of its own. Other lines merge
        // when type, reward type, UID, item id and bonus mark all agree: a shown 3 and a new 2
        // become a single 5.
        const auto same = equipment ? shown.end() : std::ranges::find_if(shown, [&](const Shared<CUIRewardInfo>& held) {
            return held->m_eType == line->m_eType && held->m_eRewardType == line->m_eRewardType &&
                   held->m_nItemUId == line->m_nItemUId && held->m_nItemID == line->m_nItemID &&
                   held->m_bBonus == line->m_bBonus;
        });
        if (same != shown.end()) {
            (*same)->m_nValue += line->m_nValue;
            continue;
        }
        // A copy goes into the shown list, because later steps add to its value and the dealt
        // lines must stay as they were.
        auto copy = CopyLine(*line, line->m_nValue);
        // CopyLine clears the mark, so it is carried over by hand.
        copy->m_bChangeReward = line->m_bChangeReward;
        shown.push_back(std::move(copy));
    }
}

void CUISweepRewardPopup::SetListData(const CWebRES_DungeonUseSweepTicket& answer) {
    // A single sweep's answer knows the piece counts from before it; a merged one its first answer's.
    m_PrevCharacterPieces =
        answer.CUIDungenResultData ? answer.CUIDungenResultData->m_PrevCharacterPieces : OrderedMap<int, int>{};
    // Both bonus lists are emptied first because LinesOfAnswer writes to them only when the answer
    // has such an entry. Without this, the bonus of an earlier sweep would remain.
    m_DailyRewardInfoList.clear();
    m_SideStoryRewardInfoList.clear();
    m_TotalSumRewardInfoList =
        LinesOfAnswer(answer.RewardList, m_PrevCharacterPieces, &m_DailyRewardInfoList, &m_SideStoryRewardInfoList);
    m_TotalRewardInfoList.clear();
    CUtilUI::GetSumRewardDataList(m_TotalSumRewardInfoList, m_TotalRewardInfoList);
}

Shared<WindowResult<>> CUISweepRewardPopup::OpenSweep(int sweepCount, const CWebRES_DungeonUseSweepTicket& answer,
                                                      bool showEventBossPoints) {
    const auto result = NewResult();
    // The sweep's own input lock, held until the reveal has ended.
    if (!m_bHoldsLock) {
        LockWindow(true);
        // The flag records that the lock is held, so opening again during a reveal does not take
        // it a second time.
        m_bHoldsLock = true;
    }
    m_nIndexCell = 0;
    m_CompleteEffectObject->SetActive(false);
    m_CompleteEffectLoopObject->SetActive(false);
    // A count of zero or less is treated as one sweep, so the title reads 1/1.
    m_nSweepCount = std::max(sweepCount, 1);
    SetListData(answer);

    m_CurrentPlaySweepCount = 0;
    m_nSweepPlayCount = 0;
    // Up to ANIPLAY_MAX_COUNT sweeps get a step each. Beyond that a step stands for several, and
    // m_rateArray holds how many.
    m_MaxPlaySweepCount = std::min(m_nSweepCount, ANIPLAY_MAX_COUNT);
    // The array has a fixed size, so entries from an earlier, longer reveal are zeroed before the
    // new rates are copied in.
    m_rateArray.fill(0);
    const std::vector<int> rates = SetSplitArray(m_nSweepCount, m_MaxPlaySweepCount);
    std::ranges::copy(rates, m_rateArray.begin());
    // Must come before the task report below, since this call fills m_nConverted.
    m_RewardInfosDic = SplitReward(m_TotalRewardInfoList, m_MaxPlaySweepCount, m_nConverted);
    m_RewardInfoList.clear();

    if (const auto option = ConvertOption();
        option && (*option == ITEM_CONVERT_TYPE::SELL || *option == ITEM_CONVERT_TYPE::DISSOLVE)) {
        CTaskContents tasks;
        tasks.CustomTask[*option == ITEM_CONVERT_TYPE::SELL ? CONTENT_TASK_TYPE::CTT_ITEM_SELL
                                                            : CONTENT_TASK_TYPE::CTT_ITEM_DISSOLVE] = m_nConverted;
        CContentTaskManager::Instance().ProcessMission(tasks);
    }

    m_ConfirmButton->SetInteractable(false);
    // Opened only once the step data is ready, because OnOpen starts the first step from it.
    OpenUI(false, false);
    m_EventBossPointObject->SetActive(showEventBossPoints);
    if (showEventBossPoints)
        m_EventBossPointText->SetText(
            GetML("SYS_EVENT_BOSS_POINT_GET", CExtension::ToCurrency(CPlayer::EventBoss().m_nSweepTotalPoint)));
    return result;
}

void CUISweepRewardPopup::SetTitle(int counted) {
    m_TitleText->SetText(GetML("SYS_SWEAP") + Format("<color=#329ad5>({0}/{1})</color>", counted, m_nSweepCount));
}

void CUISweepRewardPopup::OnOpen() {
    m_AniVictoryStartTween->SetActive(false);
    m_AniVictoryNextTween->SetActive(false);
    // Shows 1 until the first step finishes and sets the real number.
    SetTitle(1);
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);
    StartSweepAni();
}

void CUISweepRewardPopup::StartSweepAni() {
    PlayFromStart(m_TweenSweepAni);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete_Loop");
    // The routine is kept so that Release can stop it in the middle of a step.
    m_Playing = Run(PlayStep(Handle<CUISweepRewardPopup>(this)));
}

Routine CUISweepRewardPopup::PlayStep(Handle<CUISweepRewardPopup> popup) {
    // The step lasts as long as its animation, and never less than a moment.
    co_await WaitSeconds(SweepStepSeconds);
    // The wait also ends when the popup has gone, so the handle is tested once more before it is
    // used.
    co_await Until([popup] { return !popup || !IsTweenPlaying(popup->m_TweenSweepAni); });
    if (popup) popup->OnFinishedSweepAni();
}

void CUISweepRewardPopup::OnFinishedSweepAni() {
    // Keeps the index inside the step arrays if this is called after the last step.
    if (m_CurrentPlaySweepCount >= m_MaxPlaySweepCount) return;
    SetAddRewardListScrollView(m_CurrentPlaySweepCount);
    // With rates of 3, 3, 2 and 2, the title counts 3, 6, 8 and 10 of 10.
    m_nSweepPlayCount += m_rateArray[size_t(m_CurrentPlaySweepCount)];
    SetTitle(m_nSweepPlayCount);
    ++m_CurrentPlaySweepCount;
    if (m_CurrentPlaySweepCount < m_MaxPlaySweepCount) return StartSweepAni();
    m_Playing = Run(EndAniAndEffect(Handle<CUISweepRewardPopup>(this)));
}

void CUISweepRewardPopup::SetAddRewardListScrollView(int step) {
    // With fewer lines than steps, some steps may have nothing to add. The list then stays as it
    // is, while the title still moves on.
    if (size_t(step) >= m_RewardInfosDic.size() || m_RewardInfosDic[size_t(step)].empty()) return;
    CheckList(m_RewardInfosDic[size_t(step)], m_RewardInfoList);
    SetRewards(step == 0);
}

void CUISweepRewardPopup::SetRewards(bool reset) {
    // The view gets a copy of the list, as CheckList goes on adding to the member in later steps.
    m_ScrollView->SetData(RewardInfoList(m_RewardInfoList), false, reset);
    // Only the lines that this step added play their appearance; cells taken back from an earlier sweep start
    // hidden, so each shown one is revealed.
    for (const auto& cell : m_ScrollView->GetComponentsInChildren<CUIResultRewardScrollCell>())
        if (!cell->IsOpen()) cell->GetReward();
    // m_nIndexCell still holds the number of lines from before this step. If it was 5 and there
    // are now 8, the effect starts at cell 5, the first new one; it is updated only after that.
    m_ScrollView->ShowEffect(m_nIndexCell);
    ShowLastLine();
    m_nIndexCell = int(m_RewardInfoList.size());
}

// A sweep of several bosses lists more lines than the row holds: the last one, often the day's bonus, is brought to the
// middle so that what the step added is seen.
void CUISweepRewardPopup::ShowLastLine() {
    if (!m_RewardInfoList.empty()) m_ScrollView->GotoCell(int(m_RewardInfoList.size()) - 1, JumpOffset::Center);
}

Routine CUISweepRewardPopup::EndAniAndEffect(Handle<CUISweepRewardPopup> popup) {
    co_await NextFrame();
    // The popup may go during a wait, so the handle is tested after each one in this routine.
    if (!popup) co_return;
    PlayFromStart(popup->m_AniVictoryStartTween);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete");
    popup->m_CompleteEffectObject->SetActive(true);
    popup->m_CompleteEffectLoopObject->SetActive(true);
    popup->ShowLastLine();
    co_await WaitSeconds(SweepEndSeconds);
    if (!popup) co_return;
    // The converted items change only after the full list has been seen, and the confirm button
    // stays off until the change is done.
    if (const auto option = ConvertOption(); option && *option != ITEM_CONVERT_TYPE::NONE) {
        popup->m_ScrollView->ChangeItemShowEffect(*option);
        co_await WaitSeconds(SweepConvertSeconds);
        if (!popup) co_return;
        popup->m_ScrollView->ChangeItemImmediately();
    }
    popup->m_ConfirmButton->SetInteractable(true);
    // The reveal is over: every window may be touched again, this one first of all.
    popup->m_bHoldsLock = false;
    CUIManager::Instance().LockWindows(false);
}

// Can be called more than once: OnClose and Release both do so, and only the first call while the
// flag is set releases the lock.
void CUISweepRewardPopup::ReleaseOwnLock() {
    if (!m_bHoldsLock) return;
    m_bHoldsLock = false;
    LockWindow(false);
}

void CUISweepRewardPopup::Close() {
    // The closing sound plays as the window goes, whatever closes it.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
    CUIManager::Instance().LockWindows(false);
}

void CUISweepRewardPopup::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    ReleaseOwnLock();
    // Completes the result that OpenSweep returned. A caller awaiting it, such as the raid sweep,
    // goes on to its next window from here.
    m_Result->Done();
}

void CUISweepRewardPopup::Release() {
    // The routine is stopped before the lists are cleared, so that no further step runs on emptied
    // data.
    m_Playing.Stop();
    ReleaseOwnLock();
    StopTween(m_AniVictoryStartTween);
    StopTween(m_AniVictoryNextTween);
    m_RewardInfosDic.clear();
    m_RewardInfoList.clear();
    m_TotalSumRewardInfoList.clear();
    m_TotalRewardInfoList.clear();
    m_DailyRewardInfoList.clear();
    m_SideStoryRewardInfoList.clear();
    m_PrevCharacterPieces = {};
    m_ScrollView->ReturnCells();
}
