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
#include "ui/controls/tween_group.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// Seconds that one step of the reveal takes, and the pause before the confirm button wakes.
constexpr float SweepStepSeconds = 0.35f;
constexpr float SweepEndSeconds = 1.1f;
constexpr float SweepConvertSeconds = 0.4f;

bool IsEquipmentID(int itemID) {
    const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(itemID);
    return templet && templet->ItemType == ITEM_TYPE::IT_EQUIP;
}

const WSRewardData* EntryOf(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    return found == rewards.end() ? nullptr : &*found;
}

Shared<CUIRewardInfo> CopyLine(const CUIRewardInfo& line, int64_t value) {
    auto copy = MakeShared<CUIRewardInfo>(line);
    copy->m_nValue = value;
    copy->m_bChangeReward = false;
    return copy;
}

std::optional<ITEM_CONVERT_TYPE> ConvertOption() {
    const auto& option = CPlayer::ItemInventory().ItemConvertOption;
    if (!option || option->ConvertType == 0) return std::nullopt;
    return ITEM_CONVERT_TYPE(option->ConvertType);
}

}  // namespace

namespace SweepSteps {

std::vector<int> RunsPerStep(int runs, int steps) {
    std::vector<int> counts;
    if (steps < 1) return counts;
    for (int i = 0; i < steps; ++i) counts.push_back(runs / steps + (i < runs % steps ? 1 : 0));
    return counts;
}

RewardInfoList LinesOfAnswer(const std::vector<WSRewardData>& rewards, const OrderedMap<int, int>& previousPieces) {
    RewardInfoList lines;
    const WSRewardData* total = EntryOf(rewards, REWARD_TYPE::RT_TOTAL);
    const WSRewardData* normal = EntryOf(rewards, REWARD_TYPE::RT_NORMAL);
    if (!total || !normal) return lines;

    // The normal items take the UIDs that the total gives their ids, in turn, the last one repeating.
    WSRewardData named = *normal;
    std::map<int, std::vector<int64_t>> uids;
    for (const WSItemData& item : total->ItemList) uids[item.ItemID].push_back(item.ItemUID);
    std::map<int, size_t> used;
    for (WSItemData& item : named.ItemList) {
        const auto group = uids.find(item.ItemID);
        if (group == uids.end() || group->second.empty()) continue;
        const size_t index = std::min(used[item.ItemID]++, group->second.size() - 1);
        item.ItemUID = group->second[index];
    }

    lines.push_back(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_ACC_EXP, normal->UserExp));
    lines.push_back(CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, normal->CharExp));
    CUtilUI::CreateRewardInfo(named, *total, false, lines, previousPieces);

    if (const WSRewardData* daily = EntryOf(rewards, REWARD_TYPE::RT_DAILY_BONUS)) {
        RewardInfoList bonus;
        WSRewardData plain = *daily;
        plain.GuildMedal.clear();
        plain.EventGamePointList.clear();
        CUtilUI::CreateRewardInfo(plain, *total, false, bonus, previousPieces);
        for (const auto& line : bonus) line->m_bBonus = true;
        lines.insert(lines.end(), bonus.begin(), bonus.end());
    }
    if (const WSRewardData* pieces = EntryOf(rewards, REWARD_TYPE::RT_CHAR_PIECE_BONUS)) {
        WSRewardData plain = *pieces;
        plain.GuildMedal.clear();
        plain.EventGamePointList.clear();
        CUtilUI::CreateRewardInfo(plain, *total, false, lines, previousPieces);
    }
    // Experience that the sweep did not give is no line.
    std::erase_if(lines, [](const Shared<CUIRewardInfo>& line) {
        return (line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ACC_EXP ||
                line->m_eType == UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP) &&
               line->m_nValue == 0;
    });
    return lines;
}

std::vector<RewardInfoList> Deal(const RewardInfoList& lines, int steps, int& converted) {
    converted = 0;
    std::vector<RewardInfoList> dealt(size_t(std::max(steps, 0)));
    if (steps < 1) return dealt;
    size_t cursor = 0;
    const auto give = [&](Shared<CUIRewardInfo> line) {
        dealt[cursor].push_back(std::move(line));
        cursor = (cursor + 1) % dealt.size();
    };
    for (const Shared<CUIRewardInfo>& line : lines) {
        const bool item = line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM;
        if (item && line->m_nItemUId != 0) {
            const auto owned = CPlayer::ItemInventory().GetItem(line->m_nItemUId);
            if (owned && owned->ItemType() == ITEM_TYPE::IT_EQUIP) {
                give(CopyLine(*line, line->m_nValue));
                continue;
            }
        }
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
            const int64_t value = share + (i < rest ? 1 : 0);
            if (value == 0) break;
            dealt[size_t(i)].push_back(CopyLine(*line, value));
        }
    }
    return dealt;
}

void Reveal(const RewardInfoList& step, RewardInfoList& shown) {
    for (const Shared<CUIRewardInfo>& line : step) {
        const bool equipment = line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM && IsEquipmentID(line->m_nItemID);
        const auto same = equipment ? shown.end() : std::ranges::find_if(shown, [&](const Shared<CUIRewardInfo>& held) {
            return held->m_eType == line->m_eType && held->m_eRewardType == line->m_eRewardType &&
                   held->m_nItemUId == line->m_nItemUId && held->m_nItemID == line->m_nItemID &&
                   held->m_bBonus == line->m_bBonus;
        });
        if (same != shown.end()) {
            (*same)->m_nValue += line->m_nValue;
            continue;
        }
        auto copy = CopyLine(*line, line->m_nValue);
        copy->m_bChangeReward = line->m_bChangeReward;
        shown.push_back(std::move(copy));
    }
}

}  // namespace SweepSteps

Shared<WindowResult<>> CUISweepRewardPopup::OpenSweep(int sweepCount, const CWebRES_DungeonUseSweepTicket& answer,
                                                      bool showEventBossPoints) {
    const auto result = NewResult();
    m_nSweepCount = std::max(sweepCount, 1);
    m_nIndexCell = 0;
    // The sweep's own input lock, held until the reveal has ended; the caller's locks are the caller's.
    if (!m_bHoldsLock) {
        LockWindow(true);
        m_bHoldsLock = true;
    }
    m_CompleteEffectObject->SetActive(false);
    m_CompleteEffectLoopObject->SetActive(false);

    const OrderedMap<int, int> previous =
        answer.CUIDungenResultData ? answer.CUIDungenResultData->m_PrevCharacterPieces : OrderedMap<int, int>{};
    RewardInfoList summed;
    CUtilUI::GetSumRewardDataList(SweepSteps::LinesOfAnswer(answer.RewardList, previous), summed);
    const int steps = std::min(m_nSweepCount, SweepSteps::MaxSteps);
    m_RewardInfosDic = SweepSteps::Deal(summed, steps, m_nConverted);
    m_RewardInfoList.clear();

    if (const auto option = ConvertOption(); option && *option != ITEM_CONVERT_TYPE::NONE) {
        CTaskContents tasks;
        tasks.CustomTask[*option == ITEM_CONVERT_TYPE::SELL ? CONTENT_TASK_TYPE::CTT_ITEM_SELL
                                                            : CONTENT_TASK_TYPE::CTT_ITEM_DISSOLVE] = m_nConverted;
        CContentTaskManager::Instance().ProcessMission(tasks);
    }

    m_ConfirmButton->SetInteractable(false);
    OpenUI(false, false);
    m_EventBossPointObject->SetActive(showEventBossPoints);
    if (showEventBossPoints)
        m_EventBossPointText->SetText(
            GetML("SYS_SWEEP_EVENT_BOSS_POINT", CExtension::ToCurrency(CPlayer::EventBoss().m_nSweepTotalPoint)));
    return result;
}

void CUISweepRewardPopup::SetTitle(int counted) {
    m_TitleText->SetText(GetML("SYS_SWEAP") + Format("<color=#329ad5>({0}/{1})</color>", counted, m_nSweepCount));
}

void CUISweepRewardPopup::OnOpen() {
    SetTitle(1);
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);
    Run(Play(Handle<CUISweepRewardPopup>(this)));
}

Routine CUISweepRewardPopup::Play(Handle<CUISweepRewardPopup> popup) {
    if (!popup) co_return;
    const std::vector<int> runs = SweepSteps::RunsPerStep(popup->m_nSweepCount, int(popup->m_RewardInfosDic.size()));
    int counted = 0;
    for (size_t step = 0; step < runs.size(); ++step) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete_Loop");
        co_await WaitSeconds(SweepStepSeconds);
        if (!popup) co_return;
        SweepSteps::Reveal(popup->m_RewardInfosDic[step], popup->m_RewardInfoList);
        popup->m_ScrollView->SetData(RewardInfoList(popup->m_RewardInfoList), false, step == 0);
        // Only the lines that this step added play their appearance; cells taken back from an earlier sweep start
        // hidden, so each shown one is revealed.
        for (const auto& cell : popup->m_ScrollView->GetComponentsInChildren<CUIResultRewardScrollCell>())
            if (!cell->IsOpen()) cell->GetReward();
        popup->m_ScrollView->ShowEffect(popup->m_nIndexCell);
        popup->m_nIndexCell = int(popup->m_RewardInfoList.size());
        popup->m_ScrollView->GotoLast();
        counted += runs[step];
        popup->SetTitle(counted);
    }
    co_await NextFrame();
    if (!popup) co_return;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Sweep_Complete");
    popup->m_CompleteEffectObject->SetActive(true);
    popup->m_CompleteEffectLoopObject->SetActive(true);
    co_await WaitSeconds(SweepEndSeconds);
    if (!popup) co_return;
    if (const auto option = ConvertOption(); option && *option != ITEM_CONVERT_TYPE::NONE) {
        popup->m_ScrollView->ChangeItemShowEffect(*option);
        co_await WaitSeconds(SweepConvertSeconds);
        if (!popup) co_return;
        popup->m_ScrollView->ChangeItemImmediately();
    }
    popup->m_ConfirmButton->SetInteractable(true);
    popup->ReleaseOwnLock();
}

void CUISweepRewardPopup::ReleaseOwnLock() {
    if (!m_bHoldsLock) return;
    m_bHoldsLock = false;
    LockWindow(false);
}

void CUISweepRewardPopup::Close() { PopupWindow::Close(); }

void CUISweepRewardPopup::OnClose() {
    ReleaseOwnLock();
    m_Result->Done();
}

void CUISweepRewardPopup::Release() {
    ReleaseOwnLock();
    m_RewardInfosDic.clear();
    m_RewardInfoList.clear();
    m_ScrollView->ReturnCells();
}
