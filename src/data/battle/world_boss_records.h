/*
 * Describes the rows of a world boss season and what hangs on it. A season has leagues, which
 * point to it by WorldBossID, and each league has ranking reward bands and damage grades, which
 * point to it by WorldBossLeagueID. The rows hold ids, not pointers, so moving from one to another
 * takes a lookup in the tables.
 */
#pragma once

#include "base/color.h"
#include "data/battle/battle_enums.h"
#include "data/battle/custom_boss_records.h"
#include "data/record.h"

#include <tuple>

class Sprite;

/// A world boss season: battles, then from `RewardDateTime` the count, then from `AdjustEndTime` the rewards.
struct CWorldBossTemplet {
    int ID = 0;
    std::string Name;
    int DungeonID = 0;
    DateTime StartDateTime;
    // The phases rely on the dates standing in this order: start, reward, adjust end, end.
    DateTime RewardDateTime;
    DateTime AdjustEndTime;
    // Exclusive: the season is current while the time is before this, and no longer at this very
    // moment.
    DateTime EndDateTime;
    std::string BGName;
    int BossID = 0;
    std::string BossLocalPositionStr;
    std::string BossLocalScaleStr;
    float BossRotationY = 0;
    std::string RollingBannerImage;
    int CostumeProductID = 0;
    REFLECT(CWorldBossTemplet, ID, Name, DungeonID, StartDateTime, RewardDateTime, As("AdjustEndDate", AdjustEndTime),
            EndDateTime, BGName, BossID, BossLocalPositionStr, BossLocalScaleStr, BossRotationY, RollingBannerImage,
            CostumeProductID)

    // The dates as the table writes them.
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string RewardDate() const { return RewardDateTime.ToString("G"); }
    std::string AdjustEndDate() const { return AdjustEndTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
};

// One league of a season. RecommendLevel orders the leagues and picks the default one, while Level
// is what the lookup by season and level compares.
struct CWorldBossLeagueTemplet {
    int ID = 0;
    int WorldBossID = 0;
    std::string LeagueName;
    std::string LeagueIcon;
    std::string IconMainColor;
    std::string IconPopupColor;
    int RecommendLevel = 0;
    int DungeonID = 0;
    // This list and the next two are parallel: slot 2 takes element 2 of each. A slot that one of
    // them lacks has no bonus at all.
    std::vector<WORLD_BOSS_BATTLE_POWER_BONUS_TYPE> BonusCheckTypePosList;
    std::vector<std::string> BonusCheckValuePosList;
    std::vector<int> BonusRatePosList;  ///< Per mille of battle power, for each support slot.
    int BossID = 0;
    // One entry is a boss that stays the same; two or more make IsChangeBoss true.
    std::vector<int> BossSpawnGroupList;
    int LimitTurnCount = 0;
    int DeckChangeStartLimitCount = 0;
    int DeckChangeIntervalLimitCount = 0;
    int AttackerCharacterID = 0;
    int ChangeTargetDamage = 0;
    int ClearTargetDamage = 0;
    // At 50, four owned stars make 200 ten-thousandths, which is 2%. The slot rates above are per
    // mille, so the two cannot be added without conversion.
    int BonusStarRate = 0;  ///< Ten-thousandths for each owned star.
    bool UseSecondDeck = false;
    bool UseSupportorDeck = false;
    int SupportorDamage = 0;
    bool EnableGradeUp = false;  ///< Whether `ClearTargetDamage` counts.
    int WorldBossGroupID = 0;
    int Level = 0;
    REFLECT(CWorldBossLeagueTemplet, ID, WorldBossID, LeagueName, LeagueIcon, IconMainColor, IconPopupColor,
            RecommendLevel, DungeonID, BonusCheckTypePosList, BonusCheckValuePosList, BonusRatePosList, BossID,
            As("ChangeSpawnGroupID", BossSpawnGroupList), LimitTurnCount, DeckChangeStartLimitCount,
            DeckChangeIntervalLimitCount, AttackerCharacterID, ChangeTargetDamage, ClearTargetDamage, BonusStarRate,
            UseSecondDeck, UseSupportorDeck, SupportorDamage, EnableGradeUp, WorldBossGroupID, Level)

    /// What a support slot checks, the element or class that earns its bonus, and the rate. NONE beyond the lists.
    std::tuple<WORLD_BOSS_BATTLE_POWER_BONUS_TYPE, std::string, int> GetBonusInfo(int slot) const;

    Shared<Sprite> GetIcon() const;
    // Text that cannot be parsed gives white. Both colours are parsed again on each call, so a
    // caller that needs one often should keep it.
    Color GetMainColor() const { return Color::Parse(IconMainColor).value_or(Color::White); }
    Color GetPopupColor() const { return Color::Parse(IconPopupColor).value_or(Color::White); }
    bool IsChangeBoss() const { return BossSpawnGroupList.size() > 1; }
};

/// A reward band. Ranks include both bounds; percentages leave out `Min`.
struct CWorldBossRankingTemplet {
    int ID = 0;
    int WorldBossLeagueID = 0;
    REWARD_WORLD_TYPE RewardWorldType{};
    WORLD_BOSS_RANKING_RANK_TYPE RankType{};
    // What Min and Max mean depends on RankType. As ranks, 1 to 10 holds both 1 and 10. As
    // percentages, 10 to 20 holds 20 but not 10, so neighbouring bands can share a bound without
    // overlapping.
    int Min = 0;
    int Max = 0;
    int RewardID = 0;
    std::string MyRankText;
    REFLECT(CWorldBossRankingTemplet, ID, WorldBossLeagueID, RewardWorldType, RankType, Min, Max, RewardID, MyRankText)
};

// A grade reached by damage in one league. The damage range, reward and buffs come from the base,
// and REFLECT here names just the added fields.
struct CWorldBossGradeTemplet : CCustomBossLevelTemplet {
    int WorldBossLeagueID = 0;
    int Rank = 0;
    int DailyRewardID = 0;
    std::string RankName;
    int MaxHP = 0;
    REFLECT(CWorldBossGradeTemplet, WorldBossLeagueID, Rank, DailyRewardID, RankName, MaxHP)
};
