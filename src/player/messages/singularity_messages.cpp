/*
 * Writes the singularity answers into the one CSingularity object that the player holds. The info
 * answer initialises it, and the later ones replace the parts they carry or advance a count.
 * Rewards are received through the shared reward code.
 */
#include "player/messages/singularity_messages.h"

#include "features/progression/tasks/content_task_manager.h"
#include "player/contents/singularity.h"
#include "player/player.h"

void CWebRES_SingularityInfo::OnApply(const CWebRequestBase&) { CPlayer::Singularity().Init(*this); }

void CWebRES_SingularityFinish::OnApply(const CWebRequestBase&) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.InitUserData(UserSingularityInfo);
    singularity.m_nServerRanking = MyRanking;
    singularity.m_bIsNewRecord = IsNewRecord;

    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_SINGULARITY_CLEAR, 1);
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_SingularityRankingList::OnApply(const CWebRequestBase&) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.InitRanking(MyRanking, RankingUserCount);

    singularity.m_ServerRankingList.clear();
    for (const WSSingularityRankingUserData& user : RankingList) {
        const auto row = MakeShared<CSingularityRankingData>(user);
        // Each row's rate is worked out from its own rank and the number of ranked users.
        row->m_nRate = RankingRate(user.Ranking, RankingUserCount);
        singularity.m_ServerRankingList.push_back(row);
    }
    // A score of 0 leaves the held total as it was.
    if (MyScore != 0) singularity.m_nTotalScore = MyScore;
}

void CWebRES_SingularityRewardDaily::OnApply(const CWebRequestBase&) {
    ReceiveTotalReward(RewardList, ResultInfoList);
    // The daily count moves only if the reward produced result lines.
    if (!ResultInfoList.empty()) ++CPlayer::Singularity().m_nDailyRewardCount;
}

void CWebRES_SingularityRewardRanking::OnApply(const CWebRequestBase&) {
    ReceiveTotalReward(RewardList, ResultInfoList);
    if (!ResultInfoList.empty()) CPlayer::Singularity().SetGetRankingReward();
}
