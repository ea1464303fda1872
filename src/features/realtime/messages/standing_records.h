/*
 * Carries a player's league standing and rewards as plain data, with member lists for reflection.
 * WSMatchRankingInfo wraps one ranking record per league, while the reward records stand alone and
 * name their league in LeagueType.
 */
#pragma once

#include "base/reflect.h"

// The player's standing in the real-time leagues. It comes from the game service, with the arena's information.

struct WSMatchRankingData {
    int64_t UserUID = 0;
    int ServerGroupUID = 0;
    int Rank = 0;
    int Tier = 0;
    int TierPoint = 0;
    float MMRPoint = 0;
    int Win = 0;
    int Lose = 0;
    int WeekPlay = 0;
    int DailyPlay = 0;
    int BatchResultTier = 0;
    int WinStreak = 0;
    int LoseStreak = 0;
    int WinStreakMax = 0;
    int LoseStreakMax = 0;
    int BestTier = 0;
    int BestPoint = 0;
    int BestSeasonTier = 0;
    int BestSeasonPoint = 0;
    int LeagueType = 0;
    // Repeats the members in their declared order; a field added above must be added here too, or
    // reflection does not see it.
    REFLECT(WSMatchRankingData, UserUID, ServerGroupUID, Rank, Tier, TierPoint, MMRPoint, Win, Lose, WeekPlay,
            DailyPlay, BatchResultTier, WinStreak, LoseStreak, WinStreakMax, LoseStreakMax, BestTier, BestPoint,
            BestSeasonTier, BestSeasonPoint, LeagueType)
};

struct WSMatchRankingInfo {
    // Empty means that no record is held for that league, which differs from a record full of
    // zeros, so test before reading.
    std::optional<WSMatchRankingData> Master;
    std::optional<WSMatchRankingData> Tactics;
    REFLECT(WSMatchRankingInfo, Master, Tactics)
};

/// One league's rewards. A reward above 1 is waiting; 1 has been claimed.
struct WSMatchRewardData {
    // Both user ids are text in the reward records, while the ranking record keeps its UserUID as
    // a 64-bit number.
    std::string UserUID;
    std::string MatchUserUID;
    int LeagueType = 0;
    int WeekSeasonID = 0;
    int WeekTier = 0;
    // The default 0 is neither waiting nor claimed.
    int WeekReward = 0;
    std::string WeekRewardTime;
    std::string WeekRewardGetTime;
    int SeasonID = 0;
    int SeasonTier = 0;
    int SeasonReward = 0;
    std::string SeasonRewardTime;
    std::string SeasonRewardGetTime;
    REFLECT(WSMatchRewardData, UserUID, MatchUserUID, LeagueType, WeekSeasonID, WeekTier, WeekReward, WeekRewardTime,
            WeekRewardGetTime, SeasonID, SeasonTier, SeasonReward, SeasonRewardTime, SeasonRewardGetTime)
};

/// The reward for reaching a tier for the first time.
struct WSMatchFirstRewardData {
    std::string UserUID;
    std::string MatchUserUID;
    int LeagueType = 0;
    int FirstReward = 0;
    int FirstRewardTier = 0;
    std::string FirstRewardTime;
    std::string FirstRewardGetTime;
    REFLECT(WSMatchFirstRewardData, UserUID, MatchUserUID, LeagueType, FirstReward, FirstRewardTier, FirstRewardTime,
            FirstRewardGetTime)

    bool CanGetReward() const;
};
