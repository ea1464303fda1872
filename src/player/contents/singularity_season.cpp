/*
 * Places the weekly season on the server clock and finds the dungeons of today's and tomorrow's
 * bosses. `RefreshSeasonTime` stores three boundary times, which the open, battle and reward
 * checks and the day index then read. It must therefore run again when the current season row
 * changes or a new week begins. Until it succeeds, the time checks all answer false.
 */
#include "player/contents/singularity.h"

#include "data/dungeons/challenge_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "player/player.h"

#include <algorithm>

bool CSingularity::IsOpen() const {
    return m_CurrentSingularityTemplet && (IsEnableBattleTime() || IsCalcTime()) &&
           CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::SINGULARITY);
}

bool CSingularity::IsEnableBattleTime() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return m_HasValidSeasonTime && m_SeasonStartTime <= now && now < m_BattleEndTime;
}

bool CSingularity::IsCalcTime() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return m_HasValidSeasonTime && m_BattleEndTime <= now && now < m_RewardEndTime;
}

bool CSingularity::IsNeedRefresh() const { return m_RefreshTime < CPlayer::ServerTime_RealTime(); }

void CSingularity::ForgetSeasonTime() {
    m_HasValidSeasonTime = false;
    m_SeasonStartTime = m_BattleEndTime = m_RewardEndTime = DateTime::Min();
}

void CSingularity::RefreshSeasonTime() {
    // A failed lookup leaves its output arguments untouched, so the old times are dropped first.
    ForgetSeasonTime();
    m_HasValidSeasonTime = TryGetCurrentSeasonTime(m_SeasonStartTime, m_BattleEndTime, m_RewardEndTime);
    if (!m_HasValidSeasonTime) {
        CDebug::LogError(
            "시즌 데이터가 없어 시즌 진행 시간을 세팅할 수 없습니다.  m_CurrentSingularityTemplet == null");
    }
}

bool CSingularity::TryGetCurrentSeasonTime(DateTime& start, DateTime& battleEnd, DateTime& rewardEnd) const {
    const auto season = m_CurrentSingularityTemplet;
    if (!season) return false;

    const DateTime today = CPlayer::ServerTime_RealTime().Date();
    // Adding 7 before the remainder keeps the result in 0 to 6. With today Wednesday (3) and a
    // Friday start (5), (3 - 5 + 7) % 7 = 5, so the season began five days ago.
    const int daysRun = (int(today.DayOfWeek()) - int(ConvertDayOfWeek(season->SingularityStartDOW)) + 7) % 7;
    start = today.AddDays(-daysRun);
    battleEnd = start.AddDays(season->SingularityPeriodDate);
    rewardEnd = battleEnd.AddDays(season->SingularityRewardDate);
    return true;
}

int CSingularity::GetCurrentDayIndex() const {
    if (!m_CurrentSingularityTemplet) return 1;

    const int day = (CPlayer::ServerTime_RealTime().Date() - m_SeasonStartTime.Date()).Days() + 1;
    // With a period of 5, the third day gives 3 and the sixth, already a reward day, gives 5. The
    // outer `max` keeps the index at 1 even if the period is 0.
    return std::max(std::min(day, m_CurrentSingularityTemplet->SingularityPeriodDate), 1);
}

DayOfWeek CSingularity::ConvertDayOfWeek(DAY_OF_WEEK day) {
    // Sunday and any value outside Monday to Saturday both end up as Sunday.
    if (day < DAY_OF_WEEK::DOW_MON || day > DAY_OF_WEEK::DOW_SAT) return DayOfWeek::Sunday;
    return DayOfWeek(int(day) - int(DAY_OF_WEEK::DOW_SUN));
}

Row<CSingularityTemplet> CSingularity::GetPreSingularity() const {
    if (!m_CurrentSingularityTemplet) return nullptr;
    return ChallengeTables::Instance().GetSingularityTemplet(m_CurrentSingularityTemplet->ID - 1);
}

int CSingularity::DungeonID() const {
    const auto boss = m_CurrentSingularityDungeonGroupTemplet;
    return m_CurrentSingularityTemplet && boss ? boss->DungeonID : 0;
}

int CSingularity::NextDungeonID() const {
    auto season = m_CurrentSingularityTemplet;
    if (!season) return 0;

    int day = GetCurrentDayIndex() + 1;
    // After the last battle day comes day 1 of the season with the next ID, or of season 1 if
    // there is none. With a period of 5, day 5 gives 6 and so wraps; reward days do the same,
    // since the index stays at 5.
    if (day > season->SingularityPeriodDate) {
        day = 1;
        season = ChallengeTables::Instance().GetSingularityTemplet(season->ID + 1);
        if (!season) season = ChallengeTables::Instance().GetSingularityTemplet(1);
    }
    const auto boss =
        season ? ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(season->SingularityDungeonGroupID, day)
               : nullptr;
    return boss ? boss->DungeonID : 0;
}

std::string CSingularity::GetNowBossName() {
    // The name is looked up once and kept, so it follows a new dungeon only after `m_NowBossName`
    // has been emptied.
    if (m_NowBossName.empty() && m_DungeonTemplet)
        m_NowBossName = CDungeonDataManager::GetDungeonBossName(m_DungeonTemplet);
    if (m_NowBossName.empty()) CDebug::LogError("보스 정보가 없음!!!");
    return m_NowBossName;
}
