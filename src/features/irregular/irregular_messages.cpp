/*
 * Stores what the server's answers about the boss chase and the infiltrate board bring. An
 * answer's `OnApply` hands its records to the irregular data, the player, the infiltrate state or
 * the task and ticket managers, and reads the request again where the answer does not repeat what
 * was asked. Battle and sweep share `ApplyBattles`, which gathers the ticket change and the
 * rewards in one `CTaskContents` and feeds the tasks last.
 */
#include "features/irregular/irregular_messages.h"

#include "base/numeric.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/debug.h"
#include "player/messages/answer_steps.h"
#include "player/ticket_manager.h"

namespace {

/// Gives the change.
std::optional<WSTicketData> TakeChaseTicket(const std::optional<WSTicketData>& ticket) {
    // Without a ticket nothing is stored, and the caller gets no change to count.
    if (!ticket) return std::nullopt;

    // `SetTicket` gives the change, so it is kept here and returned after the ticket manager has
    // been synced with the same record.
    const auto change = CPlayer::SetTicket(*ticket);
    CTicketManager::Instance()->SetSyncTicketData(*ticket, true);
    return change;
}

}  // namespace

void CWebRES_IrregularInfo::OnApply(const CWebRequestBase&) {
    CDataManager::IrregularData()->SetChaseDatas(ChaseInfo, ChaseGradeList, ChaseProgressBossList);
    CDataManager::IrregularData()->SetRewaredExchangedList(ChaseExchangeList);
    CPlayer::Infiltrate().Init(*this);
}

void CWebRES_IrregularRestoreTicket::OnApply(const CWebRequestBase&) {
    TakeChaseTicket(TicketData);
    if (ContentTaskData) CStandaloneTaskManager::Instance().SetTaskInfo(*ContentTaskData);
}

void CWebRES_IrregularChaseBossList::OnApply(const CWebRequestBase&) {
    CDataManager::IrregularData()->SetChaseBossDatas(ChaseBossList);
}

void CWebRES_IrregularChasePost::OnApply(const CWebRequestBase&) { TakeChaseTicket(TicketData); }

void CWebRES_IrregularChaseVisible::OnApply(const CWebRequestBase&) {
    if (ChaseBossData) CDataManager::IrregularData()->SetChaseBossData(*ChaseBossData);
}

void ChaseBattleAnswer::ApplyBattles(int count) {
    CTaskContents tasks;
    tasks.SetTicket(TakeChaseTicket(TicketData));
    if (ChaseInfo) CDataManager::IrregularData()->SetChaseData(*ChaseInfo);
    if (ChaseBossInfo) CDataManager::IrregularData()->SetChaseBossData(*ChaseBossInfo);
    // Ticket, chase and boss are already stored at this point. Without a reward list no task is
    // fed, so the ticket change is not counted either.
    if (!RewardList) return;

    // A list in which no total is found grants nothing, but the battles below still count.
    if (const WSRewardData* total = FindReward(*RewardList))
        tasks.SetAsset(ReceiveReward(*total, ResultInfoList).Assets);
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_IRREGULAR_CHASE_BATTLE_PLAY] = count;
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_IrregularChaseComplete::OnApply(const CWebRequestBase&) { ApplyBattles(1); }

void CWebRES_IrregularChaseSweep::OnApply(const CWebRequestBase& request) {
    // The answer does not say how many battles were swept, so the number comes from the request: a
    // `Count` of 5 adds 5 plays.
    ApplyBattles(int(request.As<CWebREQ_IrregularChaseSweep>().Count));
}

void CWebRES_IrregularChaseBossGiveUp::OnApply(const CWebRequestBase&) {
    if (ChaseData) CDataManager::IrregularData()->SetChaseData(*ChaseData);
}

void CWebRES_IrregularChaseBossEnd::OnApply(const CWebRequestBase& request) {
    const auto chase = CDataManager::IrregularData();
    // The answer does not name the bosses that ended, so their UIDs are taken from the request.
    chase->AddEndedBoss(request.As<CWebREQ_IrregularChaseBossEnd>().BossUIDList);
    chase->SetChaseLogs(ChaseLogList);
    chase->SetChaseGrades(ChaseGradeList);
}

void CWebRES_IrregularChaseLog::OnApply(const CWebRequestBase&) {
    CDataManager::IrregularData()->SetChaseLogs(ChaseLogList);
}

void CWebRES_IrregularChaseReward::OnApply(const CWebRequestBase&) {
    if (!RewardList) return;

    const WSRewardData* total = FindReward(*RewardList);
    if (!total) return CDebug::Log("CWebRES_IrregularChaseReward : No reward");

    CTaskContents tasks;
    tasks.SetAsset(ReceiveReward(*total, ResultInfoList).Assets);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_IrregularChaseExchange::OnApply(const CWebRequestBase& request) {
    // The exchanges are marked as collected from the request's IDs, also when the answer has no
    // reward list.
    CDataManager::IrregularData()->AddRewardedPointExchangeIDs(
        request.As<CWebREQ_IrregularChaseExchange>().ExchangeIDList);
    if (RewardList) ReceiveTotalReward(*RewardList, ResultInfoList);
}

void CWebRES_IrregularChaseSaveDeckInfo::OnApply(const CWebRequestBase&) {
    // Decks are stored by their own chase ID, so a later one for the same chase replaces the
    // earlier.
    for (const auto& deck : IrregularChaseSaveDeckList) CDataManager::IrregularData()->SetChaseDeck(deck.ChaseID, deck);
}

void CWebRES_IrregularInfiltrateGetNode::OnApply(const CWebRequestBase& request) {
    // An answer without its reward list changes nothing; a node that pays nothing still sends the list, empty.
    if (!RewardList) return;
    ReceiveTotalReward(*RewardList, ResultInfoList);

    // An ID of 0 means that nothing was placed. The null check below also covers an ID that is not
    // in `m_ItemDic`; otherwise a count of 3 becomes 2.
    const int placed = request.As<CWebREQ_IrregularInfiltrateGetNode>().InfiltrateItemID;
    const auto item = placed != 0 ? CPlayer::Infiltrate().m_ItemDic.ValueOr(placed) : nullptr;
    if (item) item->m_nCount = WrappingSub(item->m_nCount, 1);
}

void CWebRES_IrregularInfiltrateRecovery::OnApply(const CWebRequestBase& request) {
    const int itemID = request.As<CWebREQ_IrregularInfiltrateRecovery>().InfiltrateItemID;
    // One item is used up, however many characters the request lists.
    CPlayer::Infiltrate().DeleteItem({{"", itemID, 1}});
}

void CWebRES_IrregularInfiltrateReset::OnApply(const CWebRequestBase&) {
    CPlayer::SetAsset(ASSET_TYPE::AT_IRREGULAR_INFILTRATE, 0);
}

void CWebRES_IrregularInfiltrateSetNodeEvent::OnApply(const CWebRequestBase&) {
    CPlayer::Infiltrate().SetTalkEvents(InfiltrateEventList);
}
