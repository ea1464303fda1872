#include "features/events/event_game_messages.h"

#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/global_board.h"
#include "features/events/rhythm.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/tasks/task_contents.h"
#include "features/support_events/support_event.h"
#include "foundation/debug.h"
#include "player/messages/answer_steps.h"

namespace {

CEventGameManager& Games() { return CEventGameManager::Instance(); }

/// Stores the total reward and feeds what it cost to the missions. False without a total.
bool ReceiveTotalAndFeed(const std::vector<WSRewardData>& rewards, RewardInfoList& lines) {
    const WSRewardData* total = FindReward(rewards);
    if (!total) return false;
    CTaskContents tasks;
    tasks.SetAsset(ReceiveReward(*total, lines).Assets);
    AnswerSteps::FeedTasks(tasks);
    return true;
}

void TakeGameState(const WSEventGame& state) {
    if (const auto game = Games().GetEventGameData(state.Type)) game->SetEventGamePoint(state.Point);
}

}  // namespace

void CWebRES_EventInfo::OnApply(const CWebRequestBase&) {
    CDungeonDataManager::Instance().SetEventDungeonData(DungeonEventInfo);
    Games().SetEventGame(*this);
    ApplyEventSupportInfo(EventSupportInfo);
}

void CWebRES_EventDrawLotsReward::OnApply(const CWebRequestBase&) {
    const WSRewardData* total = FindReward(RewardList);
    if (total) ReceiveReward(*total, ResultInfoList);
}

void CWebRES_EventArcadePlay::ApplyPlay(EVENT_GAME_TYPE type) {
    // The pages that play are reachable only while their game runs; without it the play costs nothing here.
    const auto game = Games().GetEventGameData<CEventGameData_Arcade>(type);
    int cost = 0;
    if (game) {
        game->InCreasePlayCount();
        cost = game->GetPlayCost();
    } else {
        CDebug::LogWarningFormat("An arcade answer without its game {0}", int(type));
    }
    const bool heldCoins = CPlayer::Assets.contains(ASSET_TYPE::AT_ARCADE_COIN);
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN);
    CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, std::max<int64_t>(coins - cost, 0));

    CTaskContents tasks;
    if (const WSRewardData* total = FindReward(RewardList))
        tasks.SetAsset(ReceiveReward(*total, ResultInfoList).Assets);

    // The reward tells the spend when it moved the coins; otherwise the play's price is the spend.
    const bool spendReported = std::ranges::any_of(
        tasks.AssetList, [](const auto& spend) { return spend.first == ASSET_TYPE::AT_ARCADE_COIN; });
    if (!spendReported && heldCoins)
        tasks.SetAsset(std::optional(WSAssetData{ASSET_TYPE::AT_ARCADE_COIN, -int64_t(cost)}));
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_EventLuckyBox::OnApply(const CWebRequestBase&) {
    TakeGameState(EventData);
    if (ContentTaskData) CStandaloneTaskManager::Instance().SetTaskInfo(*ContentTaskData);
}

void CWebRES_EventLuckyBoxOpen::OnApply(const CWebRequestBase&) {
    TakeGameState(EventData);
    if (const WSRewardData* total = FindReward(RewardList)) ReceiveReward(*total, ResultInfoList);
}

void CWebRES_EventRhythmComplete::OnApply(const CWebRequestBase& request) {
    const auto* played = dynamic_cast<const CWebREQ_EventRhythmComplete*>(&request);
    const auto rhythm = Games().GetEventGameData<CEventGameData_Rhythm>(EVENT_GAME_TYPE::EGT_RHYTHM);
    if (played && rhythm) rhythm->UpdateBestRecord(played->Difficulty, played->Point, played->Combo);
}

void CWebRES_EventBingoStart::OnApply(const CWebRequestBase&) {
    if (const auto bingo = Games().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO))
        bingo->SetBingoNumberList(EventBingoNumberList);
    ResultInfoList.clear();
    // A draw feeds the missions with the coins it cost and the bingo points it earned: nothing else moves the bingo's
    // missions on before the next mission information, and their claims would stay hidden until then.
    const WSRewardData* total = FindReward(RewardList);
    if (!total) return;
    CTaskContents tasks;
    tasks.SetAsset(ReceiveReward(*total, ResultInfoList).Assets);
    tasks.EventGamePointList = total->EventGamePointList;
    AnswerSteps::FeedTasks(tasks);
}

// The score and the multiplier are the fireworks window's to take, once its show has counted up to them.
void CWebRES_EventFireworksStart::OnApply(const CWebRequestBase& request) {
    CTaskContents tasks;
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_CONTENTS_PLAY] =
        int(request.As<CWebREQ_EventFireworksStart>().ItemUIDList.size());
    tasks.EventGamePointList = {{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS, .Point = EventMiniGameInfo.Point}};
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_EventBingoReward::OnApply(const CWebRequestBase&) {
    if (const auto bingo = Games().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO))
        bingo->SetBingoRewardList(EventBingoRewardList);
    ResultInfoList.clear();
    ReceiveTotalAndFeed(RewardList, ResultInfoList);
}

void CWebRES_EventBingoComplete::OnApply(const CWebRequestBase&) {
    if (const auto bingo = Games().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO))
        bingo->SetBingoClear();
    ReceiveTotalAndFeed(RewardList, ResultInfoList);
}

void CWebRES_EventGlobalGetNode::OnApply(const CWebRequestBase& request) {
    const auto* taken = dynamic_cast<const CWebREQ_EventGlobalGetNode*>(&request);
    for (const auto& state : EventMiniGameList) {
        const auto game = Games().GetEventGameData(state.Type);
        if (!game) continue;
        if (const auto board = game.As<CEventGameData_Global>(); board && taken)
            board->SetRewardNodeList(taken->NodeIDList);
        game->SetEventGamePoint(state.Point);
    }
    ReceiveTotalAndFeed(RewardList, ResultInfoList);
}
