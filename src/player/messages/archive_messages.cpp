/*
 * Applies the archive answers. The reward answers do not say what was claimed, so the claims are
 * read back from the request and marked in the archive manager before the rewards are received.
 */
#include "player/messages/archive_messages.h"

#include "features/archive/archive_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/character_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

void CWebRES_ArchiveInfo::OnApply(const CWebRequestBase&) {
    // Clears the archive first, so that the answer replaces what was known and nothing of an
    // earlier state stays behind.
    CArchiveManager::Instance().Release();
    CArchiveManager::Instance().SetArchiveInfo(*this);
}

void CWebRES_ArchiveCharacterReward::OnApply(const CWebRequestBase& request) {
    CArchiveManager& archive = CArchiveManager::Instance();
    for (const auto& claim : request.As<CWebREQ_ArchiveCharacterReward>().RewardCharacterList) {
        for (const auto type : claim.ArchiveCharacterTypeList)
            archive.SetArchiveCharacterReward(claim.CharacterID, int(type));
        // Runs after all types of the claim are marked, so the check of the character's open
        // rewards already counts them as taken. A character that is not owned has its claims
        // marked but needs no check.
        if (const auto character = CPlayer::CharacterInventory().GetCharacterByID(claim.CharacterID)) {
            archive.CheckArchiveRewardID(*character);
        }
    }
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveItemReward::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ArchiveItemReward>();
    CArchiveManager::Instance().SetArchiveItemReward(ITEM_SUB_TYPE(asked.ItemSubType), asked.RewardLevel);
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveRelationReward::OnApply(const CWebRequestBase& request) {
    for (const int id : request.As<CWebREQ_ArchiveRelationReward>().RelationIDList) {
        CArchiveManager::Instance().SetRelationReward(id);
    }
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_ArchiveOpenEventStoryByGold::OnApply(const CWebRequestBase&) {
    for (const auto& open : ArchiveEventDungeonInfo) {
        CArchiveManager::Instance().AddArchiveEventDungeon(open.AreaID, open.DungeonID);
    }
    // Asset_0 is the gold left after paying, not the price; settling it works out the amount for
    // the tasks.
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(Asset_0));
}
