#include "player/messages/archive_messages.h"

#include "engine/pending.h"
#include "features/progression/tasks/task_contents.h"
#include "player/messages/answer_steps.h"

void CWebRES_ArchiveInfo::OnApply(const CWebRequestBase&) {
    Pending("CArchiveManager::SetArchiveInfo");  // With this answer, after its Release.
}

void CWebRES_ArchiveCharacterReward::OnApply(const CWebRequestBase&) {
    // For each type of each entry of the request; then CheckArchiveRewardID for the entry's character.
    Pending("CArchiveManager::SetArchiveCharacterReward");
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveItemReward::OnApply(const CWebRequestBase&) {
    Pending("CArchiveManager::SetArchiveItemReward");  // The request's ItemSubType and RewardLevel.
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveRelationReward::OnApply(const CWebRequestBase&) {
    Pending("CArchiveManager::SetRelationReward");  // For each of the request's RelationIDList.
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveOpenEventStoryByGold::OnApply(const CWebRequestBase&) {
    Pending("CArchiveManager::AddArchiveEventDungeon");  // For each of ArchiveEventDungeonInfo.
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(Asset_0));
}
