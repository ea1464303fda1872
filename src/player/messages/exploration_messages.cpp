/*
 * Applies the island's answers to the account: assets, tickets, buffs and rewards. An asset list
 * is settled into task contents, which FeedTasks then passes on. Rewards become lines in the
 * answer's own result lists, and the total reward goes to the player.
 */
#include "player/messages/exploration_messages.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "player/ticket_manager.h"

void CWebRES_ExplorationOrderBuy::OnApply(const CWebRequestBase&) {
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
    CBuffSystemManager::Instance().UpdateEventBuff(AddBuffList);
}

void CWebRES_ExplorationSpotStart::OnApply(const CWebRequestBase&) {
    CTaskContents tasks;
    // What SetTicket returns goes into the task contents. Without a ticket the tasks are still
    // fed, with empty contents.
    if (TicketData) tasks.SetTicket(CPlayer::SetTicket(*TicketData));
    AnswerSteps::FeedTasks(tasks);
    if (TicketData) CTicketManager::Instance()->SetSyncTicketData(*TicketData, true);
}

void CWebRES_ExplorationSpotComplete::OnApply(const CWebRequestBase&) {
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ExplorationSweep::OnApply(const CWebRequestBase&) {
    // With no reward found, no lines are added and no reward list is set, but the assets are still
    // settled.
    const WSRewardData* reward = FindReward(RewardList);
    if (reward) AnswerSteps::AddRewardLines(ResultInfoList, *reward);
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
    if (reward) CPlayer::SetRewardList(*reward);
}

void CWebRES_ExplorationSpotBossReward::OnApply(const CWebRequestBase&) {
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ExplorationProgressComplete::OnApply(const CWebRequestBase&) {
    // First and normal rewards fill separate lists, so either may be missing without affecting the
    // other.
    if (const WSRewardData* first = FindReward(RewardList, REWARD_TYPE::RT_FIRST))
        AnswerSteps::AddRewardLines(FirstClearResultInfoList, *first, false);
    if (const WSRewardData* normal = FindReward(RewardList, REWARD_TYPE::RT_NORMAL))
        AnswerSteps::AddRewardLines(ResultInfoList, *normal, false);
    if (const WSRewardData* total = FindReward(RewardList)) CPlayer::SetRewardList(*total);
}
