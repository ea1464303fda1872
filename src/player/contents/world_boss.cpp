/*
 * Keeps the player's world boss state: it loads the server's answer, tells which phase the season
 * is in, and decides which rewards and rank texts are due. `Init` picks the season and league
 * first, and the phase checks compare that season's dates with the server clock. Open state,
 * notices and event banners all build on those checks. The ranks, counts and claimed flags it
 * stores feed the reward checks and the rank texts.
 */
#include "player/contents/world_boss.h"

#include "base/format.h"
#include "base/strings.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/growth_tables.h"
#include "features/events/total_event_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"

namespace {

// The start is included and the end is not, so adjoining phases never overlap. At exactly
// `RewardDateTime` the battles are over and the count has begun.
bool IsWorldBossTime(DateTime from, DateTime until) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return from <= now && now < until;
}

}  // namespace

// The wire record carries experience and a Base64 name, so the level is looked up and the name
// decoded here. `m_nRate` is not filled in and stays 0.
CWorldBossRankingData::CWorldBossRankingData(int leagueID, const WSWorldBossUserData& user, REWARD_WORLD_TYPE world)
    : m_nLeageID(leagueID),
      m_nRanking(user.Ranking),
      m_nFavoriteCharacterID(user.FavoriteCharID),
      m_nFrameID(user.FrameID),
      m_nUserLevel(GrowthTables::Instance().GetAccountLevel(user.Exp, 1)),
      m_strUserName(CExtension::DecodeBase64(user.HeroName)),
      m_nDamage(user.TotalDamage),
      m_nCostumeID(user.CostumeID),
      m_nFusionCharID(user.FusionCharID),
      m_eWorldType(world),
      m_UserUID(user.UserUID),
      m_ServerGroupUID(user.ServerGroupUID) {
    if (world == REWARD_WORLD_TYPE::GLOBAL_WORLD)
        m_strServerName = GetML(Format("SYS_SERVERNAME_{0}", int(user.ServerGroupUID)));
}

void CWorldBoss::Init(const CWebRES_WorldBossInfo& info) {
    // Runs first because the season and the played flag it sets are what `IsOpen` reads when the
    // event dates are updated at the end.
    Init(info.WorldBossInfo);
    m_nCheckDay = CPlayer::ServerTime_RealTime().Day();

    // Both flags are reset because the list may lack a world, which then counts as not yet
    // claimed. A season ID other than 0 marks that world's reward as taken.
    m_AlreadyGetServerRankingReward = m_AlreadyGetGlobalRankingReward = false;
    for (const auto& [seasonID, world] : info.RankingRewardInfo) {
        if (world == REWARD_WORLD_TYPE::GLOBAL_WORLD) m_AlreadyGetGlobalRankingReward = seasonID != 0;
        if (world == REWARD_WORLD_TYPE::MY_WORLD) m_AlreadyGetServerRankingReward = seasonID != 0;
    }
    m_GetDailyRewardCurrentCount = info.DailyReward;
    m_nServerRanking = info.Ranking;
    m_nGlobalRanking = info.GlobalRanking;
    m_nServerTotalCount = info.RankingUserCount;
    m_nGlobalTotalCount = info.GlobalRankingUserCount;

    m_CharacterUIDList.clear();
    if (info.Deck) {
        // An ID that can't be parsed becomes 0 instead of being skipped, so the other characters
        // keep their positions in the deck.
        for (const std::string& uid : info.Deck->CharList) m_CharacterUIDList.push_back(ParseInt64(uid).value_or(0));
    }
    m_bInit = true;
    // `IsNeedRefresh` turns true once these five minutes have passed.
    m_RefreshTime = CPlayer::ServerTime_RealTime().AddMinutes(5);

    m_WorldBossSaveDeckList.clear();
    for (const auto& deck : info.WorldBossSaveDeckList)
        m_WorldBossSaveDeckList.push_back(MakeShared<CWorldBossSaveDeckData>(deck));
    UpdateEventDates();
}

void CWorldBoss::Init(const std::optional<WSWorldBossData>& data) {
    const WSWorldBossData state = data.value_or(WSWorldBossData());

    if (!data) {
        m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTempletNow();
    } else {
        // A record with season ID 0 means no season, unlike a missing record, which takes the
        // running one. `IsOpen` may still adopt a season later.
        m_CurrentWorldBossTemplet =
            state.WorldBossID != 0 ? WorldBossTables::Instance().GetWorldBossTemplet(state.WorldBossID) : nullptr;
    }

    // A league ID of 0 falls back to the season's default league, or to null when there is no
    // season either.
    if (state.LeagueID != 0) {
        m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(state.LeagueID);
    } else {
        const auto season = m_CurrentWorldBossTemplet;
        m_CurrentLeagueTemplet =
            season ? WorldBossTables::Instance().GetWorldBossDefaultLeagueTemplet(season->ID) : nullptr;
    }

    ChallengeMaxDamage = state.TotalDamage;
    MyChallengeGrade = state.Grade;
    m_nDailyPlayCount = state.DailyPlayCount;
    // Testing `data` keeps the default values used for a missing record from enabling the reward.
    m_bLastLeagueRewardEnable = data && state.LastLeagueReward == 0;
    m_bWorldBossPlayedNowSeason = state.IsWorldBossPlayed;
}

void CWorldBoss::UpdateEventDates() {
    // Each event with `m_bWorldBoss` runs from the season's `StartDateTime` to its `RewardDateTime` while `IsOpen`, and
    // otherwise from two years ago to one year ago, which ends its banner.
    if (CTotalEventManager::Instance().m_Datas.empty()) return;
    const DateTime now = CPlayer::ServerTime_RealTime();
    // `IsOpen` has to be called before the null test, because it may itself fill in
    // `m_CurrentWorldBossTemplet`. The pointer is then known to be set wherever `open` is true.
    const bool open = IsOpen() && m_CurrentWorldBossTemplet;
    for (const auto& entry : CTotalEventManager::Instance().m_Datas) {
        if (!entry->m_bWorldBoss) continue;
        entry->m_StartDateTime = open ? m_CurrentWorldBossTemplet->StartDateTime : now.AddYears(-2);
        entry->m_EndDateTime = open ? m_CurrentWorldBossTemplet->RewardDateTime : now.AddYears(-1);
    }
}

// Replaces only ranks and counts, and puts off the next refresh by another five minutes. The lists
// of ranking rows are not touched.
void CWorldBoss::InitRanking(int serverRank, int globalRank, int serverCount, int globalCount) {
    m_nServerRanking = serverRank;
    m_nGlobalRanking = globalRank;
    m_nServerTotalCount = serverCount;
    m_nGlobalTotalCount = globalCount;
    m_RefreshTime = CPlayer::ServerTime_RealTime().AddMinutes(5);
}

// Drops the season, ranks, lists and claimed flags. The league, the daily counts, the user counts
// of the current rankings, the played flag and the refresh time keep their values.
void CWorldBoss::Clear() {
    m_bInit = false;
    m_CurrentWorldBossTemplet = nullptr;
    m_RankRewardDataList.clear();
    m_nServerRanking = m_nGlobalRanking = 0;
    ChallengeMaxDamage = MyChallengeGrade = 0;
    m_ServerRankingDic.clear();
    m_GlobalRankingDic.clear();
    m_MyTotalDamage.clear();
    m_WorldBossSaveDeckList.clear();
    m_WorldBossPrevious.reset();
    m_AlreadyGetServerRankingReward = m_AlreadyGetGlobalRankingReward = false;
    m_nServerPreviousRanking = m_nGlobalPreviousRanking = 0;
    m_nServerPreviousTotalCount = m_nGlobalPreviousTotalCount = 0;
}

bool CWorldBoss::IsOpen() {
    // A result of -1 means that no lock condition stands in the way; any other value closes the
    // content.
    if (int(CNoticeManager::Instance()->GetConditionLockCondition(CONTENT_LOCK_TYPE::WORLD_BOSS)) != -1) return false;
    if (!m_CurrentWorldBossTemplet) m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTempletNow();

    const auto season = m_CurrentWorldBossTemplet;
    const DateTime now = CPlayer::ServerTime_RealTime();
    if (!season || now < season->StartDateTime || now > season->EndDateTime) return false;
    // During the battles this is true for everyone. Once the count begins, a player without
    // `m_bWorldBossPlayedNowSeason` finds it closed, while one who fought can still come in for
    // the result and rewards.
    return m_bWorldBossPlayedNowSeason || !(GetIsCalcTime() || GetIsAdjustEndTime());
}

bool CWorldBoss::GetIsEnableBattleTime() const {
    const auto season = m_CurrentWorldBossTemplet;
    return season && IsWorldBossTime(season->StartDateTime, season->RewardDateTime);
}

bool CWorldBoss::GetIsCalcTime() const {
    const auto season = m_CurrentWorldBossTemplet;
    return season && IsWorldBossTime(season->RewardDateTime, season->AdjustEndTime);
}

bool CWorldBoss::GetIsAdjustEndTime() const {
    const auto season = m_CurrentWorldBossTemplet;
    return season && IsWorldBossTime(season->AdjustEndTime, season->EndDateTime);
}

Row<CWorldBossTemplet> CWorldBoss::GetPreWorldBoss() const {
    if (!m_CurrentWorldBossTemplet) return nullptr;
    return WorldBossTables::Instance().GetWorldBossTemplet(m_CurrentWorldBossTemplet->ID - 1);
}

bool CWorldBoss::IsNeedRefresh() const { return m_RefreshTime < CPlayer::ServerTime_RealTime(); }

bool CWorldBoss::IsEnableGetDailyReward() const {
    // Some damage this season is required, so entering without a hit earns nothing. With the
    // default maximum of 1, a count of 0 allows the reward and a count of 1 does not.
    return GetIsEnableBattleTime() && ChallengeMaxDamage > 0 && m_GetDailyRewardCurrentCount < m_GetDailyRewardMaxCount;
}

// Looks only at the claimed flag and the rank, not at the phase, so callers must check the time
// themselves, as `IsNotice` does. Any world other than `GLOBAL_WORLD` is treated as the player's
// own server.
bool CWorldBoss::IsEnableRankingReward(REWARD_WORLD_TYPE world) const {
    if (world == REWARD_WORLD_TYPE::GLOBAL_WORLD) return !m_AlreadyGetGlobalRankingReward && m_nGlobalRanking != 0;
    return !m_AlreadyGetServerRankingReward && m_nServerRanking != 0;
}

// The conditional yields a reference to one of the two flags, so the assignment marks just that
// world's reward as claimed.
void CWorldBoss::SetGetServerRankingReward(REWARD_WORLD_TYPE world) {
    (world == REWARD_WORLD_TYPE::GLOBAL_WORLD ? m_AlreadyGetGlobalRankingReward : m_AlreadyGetServerRankingReward) =
        true;
}

bool CWorldBoss::IsNotice() const {
    // The daily reward belongs to the battle phase and the ranking reward to the last phase. An
    // unclaimed global reward alone raises no notice.
    return IsEnableGetDailyReward() || (GetIsAdjustEndTime() && IsEnableRankingReward(REWARD_WORLD_TYPE::MY_WORLD));
}

int CWorldBoss::CheckGradeRewardTemplet(bool clearLeague) {
    const auto league = m_CurrentLeagueTemplet;
    const auto grade =
        league ? WorldBossTables::Instance().GetWorldBossGradeTemplet(league->ID, ChallengeMaxDamage) : nullptr;
    // Grades are stepped by ID: if the damage falls in grade 12, clearing the league picks grade
    // 11 and returns that row's rank. Without a league or a matching grade the stored row is null
    // and the result is 0.
    m_nGradeRewardedTemplet =
        grade && clearLeague ? WorldBossTables::Instance().GetWorldBossGradeTemplet(grade->ID - 1) : grade;
    return m_nGradeRewardedTemplet ? m_nGradeRewardedTemplet->Rank : 0;
}

std::string CWorldBoss::GetMyServerRankingText() const {
    return GetMyServerRankingText(REWARD_WORLD_TYPE::MY_WORLD, m_nServerRanking, ServerRankingRate());
}

std::string CWorldBoss::GetGlobalServerRankingText() const {
    return GetMyServerRankingText(REWARD_WORLD_TYPE::GLOBAL_WORLD, m_nGlobalRanking, GlobalRankingRate());
}

std::string CWorldBoss::GetMyServerRankingText(REWARD_WORLD_TYPE world, int rank, float rate) {
    // The league is always that of the current player, even when the rank and rate passed in
    // belong to someone else.
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    if (rank == 0 || !league) return "-";

    const auto band = WorldBossTables::Instance().GetWorldBossRankingTemplet(league->ID, world, rank, rate);
    if (!band) return "-";
    // A band of type `RANK` shows the exact position, while other bands show their own fixed text.
    return band->RankType == WORLD_BOSS_RANKING_RANK_TYPE::RANK ? GetML("SYS_PVP_RANK", rank) : GetML(band->MyRankText);
}

void CWorldBoss::SetWorldBossPrevious(const std::optional<WSWorldBossPreviousMyRankingData>& data) {
    // Missing data or league 0 leaves the earlier value in place; `Clear` is what empties it.
    if (data && data->LeagueID != 0) m_WorldBossPrevious = {data->LeagueID, data->Ranking, data->GlobalRanking};
}
