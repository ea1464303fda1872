/*
 * Applies the world boss answers to the one CWorldBoss object that the player holds. A battle
 * touches it twice: the start adds a play, and the completion brings the server's count, record,
 * ranks and rewards. Ranking lists are kept per league, while the player's own current ranks
 * belong to one league and are changed only for that one. Completion is order-sensitive, since the
 * new-record test needs the old best damage and the task needs the league that holds after the
 * update.
 */
#include "player/messages/world_boss_messages.h"

#include "data/battle/world_boss_tables.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/contents/world_boss.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"
#include "scenes/scene_manager.h"

#include <algorithm>

namespace {

/// A 0 from the server says that it has nothing new.
void TakeIfKnown(int& held, int received) {
    if (received != 0) held = received;
}

// Builds new rows in the order the server sent them, marked with the world whose ranking they
// belong to. No users gives an empty list.
std::vector<Shared<CWorldBossRankingData>> WorldBossRows(int leagueID, const std::vector<WSWorldBossUserData>& users,
                                                         REWARD_WORLD_TYPE world) {
    std::vector<Shared<CWorldBossRankingData>> rows;
    for (const WSWorldBossUserData& user : users)
        rows.push_back(MakeShared<CWorldBossRankingData>(leagueID, user, world));
    return rows;
}

}  // namespace

void CWebRES_WorldBossInfo::OnApply(const CWebRequestBase&) { CPlayer::WorldBoss().Init(*this); }

void CWebRES_WorldBossChangeLeague::OnApply(const CWebRequestBase&) { CPlayer::WorldBoss().Init(WorldBossInfo); }

// Adds one because the answer carries no count to set.
void CWebRES_WorldBossStart::OnApply(const CWebRequestBase&) { ++CPlayer::WorldBoss().m_nDailyPlayCount; }

void CWebRES_WorldBossComplete::OnApply(const CWebRequestBase& request) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    // The entry was counted when the battle started; the server's own count settles it.
    if (WorldBossInfo) boss.m_nDailyPlayCount = WorldBossInfo->DailyPlayCount;
    // Puts the refresh time one minute behind the server's clock, so it already lies in the past.
    boss.SetRefreshTime(CPlayer::ServerTime_RealTime().AddMinutes(-1));

    // Has to come before the best damage is raised, or it could not be true. With 900 held, an
    // answer of 1200 is a record and 900 again is not. Without WorldBossInfo the flag is cleared.
    boss.m_bIsNewRecord = WorldBossInfo && boss.ChallengeMaxDamage < WorldBossInfo->TotalDamage;
    if (WorldBossInfo) {
        boss.ChallengeMaxDamage = std::max(boss.ChallengeMaxDamage, WorldBossInfo->TotalDamage);
        // Comparing as int gives std::max one type for both sides. The grade can only rise here.
        boss.MyChallengeGrade = std::max<int>(boss.MyChallengeGrade, WorldBossInfo->Grade);
    }
    TakeIfKnown(boss.m_nServerRanking, Ranking);
    TakeIfKnown(boss.m_nGlobalRanking, GlobalRanking);
    TakeIfKnown(boss.m_nServerTotalCount, RankingUserCount);
    TakeIfKnown(boss.m_nGlobalTotalCount, GlobalRankingUserCount);
    // Another league than the held one means that the state above no longer fits, so it is
    // initialised again from the answer.
    if (WorldBossInfo && !boss.GetIsMyLeague(WorldBossInfo->LeagueID)) boss.Init(WorldBossInfo);

    // The held list is replaced only when the rewards were received; otherwise the earlier one
    // stays.
    if (ReceiveTotalReward(GradeRewardList, GradeResultInfoList)) boss.m_RankRewardDataList = GradeResultInfoList;
    if (ReceiveTotalReward(ClearRewardList, ClearResultInfoList)) boss.m_ClearRewardDataList = ClearResultInfoList;

    // Read after the possible Init above, so the grade is looked up in the league that holds now.
    const auto league = boss.m_CurrentLeagueTemplet;
    // This run's damage and not the best one, so a weaker run reports its own lower grade to the
    // task.
    const int damage = request.As<CWebREQ_WorldBossComplete>().TotalDamage;
    const auto grade = league ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, damage) : nullptr;

    CTaskContents tasks;
    // The play counts even when no league or grade is found; the rank is then 0.
    tasks.CustomTask = {{CONTENT_TASK_TYPE::CTT_WORLD_BOSS_PLAY, 1},
                        {CONTENT_TASK_TYPE::CTT_WORLD_BOSS_RANK, grade ? grade->Rank : 0}};
    AnswerSteps::FeedTasks(tasks);
}

bool CWebRES_WorldBossComplete::OnError(const CWebRequestBase& request) {
    using enum SYSTEM_LOG;
    // These complete errors restart through the scene manager; any other code gets the base
    // class's handling.
    if (!AnswerSteps::IsBetween(ErrorCode(), SL_WORLD_BOSS_COMPLETE_5, SL_WORLD_BOSS_COMPLETE_6))
        return CWebResponseBase::OnError(request);

    CSceneManager::Instance().Restart(true);
    return true;
}

void CWebRES_WorldBossDailyReward::OnApply(const CWebRequestBase&) {
    // Counted whether or not the rewards are received, while the task below needs them received.
    ++CPlayer::WorldBoss().m_GetDailyRewardCurrentCount;
    if (ReceiveTotalReward(RewardList, ResultInfoList))
        CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_WORLD_BOSS_REWARD, 1);
}

void CWebRES_WorldBossLastLeagueReward::OnApply(const CWebRequestBase&) {
    ReceiveTotalReward(RewardList, ResultInfoList);
}

void CWebRES_WorldBossRankingReward::OnApply(const CWebRequestBase& request) {
    if (!ReceiveTotalReward(RewardList, ResultInfoList)) return;
    // Which of the rankings was rewarded stands only in the request.
    CPlayer::WorldBoss().SetGetServerRankingReward(request.As<CWebREQ_WorldBossRankingReward>().RewardWorldType);
}

void CWebRES_WorldBossMyRankingInfo::OnApply(const CWebRequestBase&) {
    CPlayer::WorldBoss().InitRanking(Ranking, GlobalRanking, RankingUserCount, GlobalRankingUserCount);
}

void CWebRES_WorldBossRankingList::OnApply(const CWebRequestBase& request) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const int leagueID = request.As<CWebREQ_WorldBossRankingList>().LeagueID;
    const bool isMine = boss.GetIsMyLeague(leagueID);
    // Looking at another league must not overwrite the player's current ranks.
    if (isMine) boss.InitRanking(MyRanking, MyGlobalRanking, RankingUserCount, GlobalRankingUserCount);

    // Only this league's entry is replaced, so lists fetched for other leagues remain.
    boss.m_ServerRankingDic[leagueID] = WorldBossRows(leagueID, RankingList, REWARD_WORLD_TYPE::MY_WORLD);
    boss.m_GlobalRankingDic[leagueID] = WorldBossRows(leagueID, GlobalRankingList, REWARD_WORLD_TYPE::GLOBAL_WORLD);
    // Without damage of their own the player has no result in this league: the lists are kept, but
    // the held damage and last season's ranks are not touched.
    if (MyTotalDamage == 0) return;

    boss.m_MyTotalDamage[leagueID] = MyTotalDamage;
    if (isMine) return;

    // Only the season before has last season's ranks: a league of this season that the player has climbed out of
    // keeps its list, and last season's ranks stay as they were.
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(leagueID);
    const auto previous = boss.GetPreWorldBoss();
    if (!league || !previous || league->WorldBossID != previous->ID) return;
    boss.m_nServerPreviousRanking = MyRanking;
    boss.m_nGlobalPreviousRanking = MyGlobalRanking;
    boss.m_nServerPreviousTotalCount = RankingUserCount;
    boss.m_nGlobalPreviousTotalCount = GlobalRankingUserCount;
}
