/*
 * Hands the server's battle pass answers to the one CBattlePassMissionManager, reading the claimed
 * grades, reward kinds and task ids back from the request that each answer belongs to.
 */
#include "features/progression/battle_pass/battle_pass_messages.h"

#include "features/progression/battle_pass/battle_pass.h"

void CWebRES_BattlePassInfo::OnApply(const CWebRequestBase&) {
    CBattlePassMissionManager::Instance().SetBattlePassInfo(*this);
}

void CWebRES_BattlePassReward::OnApply(const CWebRequestBase& request) {
    const auto& claim = request.As<CWebREQ_BattlePassReward>();
    CBattlePassMissionManager::Instance().UpdateReward(claim.GradeList, claim.Normal, claim.Premium);
    ReceiveRewards();
}

void CWebRES_BattlePassRepeatReward::OnApply(const CWebRequestBase&) {
    // The reward page has left the points that stay once the extra rewards are taken.
    if (ReceiveRewards()) CBattlePassMissionManager::Instance().SetBattlePassPointAfterRepeatReward();
}

void CWebRES_BattlePassTaskReward::OnApply(const CWebRequestBase& request) {
    CBattlePassMissionManager& pass = CBattlePassMissionManager::Instance();
    // The answer may come without pass data; the requested tasks are still handed to CompleteTask,
    // after any new pass data.
    if (BattlePassInfo) pass.UpdateInfo(*BattlePassInfo);
    pass.CompleteTask(request.As<CWebREQ_BattlePassTaskReward>().TaskIDList);
}
