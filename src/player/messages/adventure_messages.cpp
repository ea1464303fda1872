/*
 * Applies the adventure answers to the player's state: the licence is initialised anew from the
 * records of the answer, while assets, rewards and mission progress go to their own owners.
 */
#include "player/messages/adventure_messages.h"

#include "data/templet_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"

void CWebRES_AdventureInfo::OnApply(const CWebRequestBase&) {
    CPlayer::AdventureLicense().Init(AdventureInfo, AdventureDungeonList);
}

void CWebRES_AdventureDungeonRefresh::OnApply(const CWebRequestBase&) { CPlayer::SetAssetList(AssetList); }

void CWebRES_AdventureDungeonSubjugation::OnApply(const CWebRequestBase&) {
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Init(AdventureInfo, AdventureDungeonList);

    // The level is read after Init, so the mission check works with the licence as this answer
    // left it. Without a level record only the check is skipped; the rewards are still received.
    if (license.m_LevelTemplet) {
        CTaskContents tasks;
        tasks.AdventureLicenseLevelID = license.m_LevelTemplet->ID;
        CMissionManager::Instance().CheckMission(CONTENT_TASK_TYPE::CTT_ADVENTURE_LEVEL, tasks);
    }
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_AdventureDungeonChallengeFail::OnApply(const CWebRequestBase&) {
    CAdventureLicenseMissionManager::Instance().Init(MissionTaskAdventureInfo, ContentTaskAdventureInfo);
}
