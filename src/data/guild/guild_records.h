#pragma once

#include "data/battle/custom_boss_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/guild/guild_enums.h"
#include "data/record.h"

class Sprite;

struct CGuildMarkTemplet {
    int ID = 0;
    std::string IconImage;
    int Sort = 0;
    REFLECT(CGuildMarkTemplet, ID, IconImage, Sort)

    Shared<Sprite> IconSprite() const;
};

/// One level of one of a guild's buildings. The level of the MEMBER monolith is the guild's.
struct CGuildMonolithTemplet {
    int ID = 0;
    int MonolithLevel = 0;
    int NextLevelID = 0;
    int BasicMonolith = 0;  ///< 1 in the row that a new guild starts with.
    int NeedGuildLevel = 0;
    GUILD_MONOLITH_TYPE Type{};
    std::string NameID;
    std::string DescriptionID;
    std::string Image;
    int CostValue = 0;
    std::vector<GUILD_MONOLITH_EFFECT_TYPE> EffectTypeList;
    std::vector<int> EffectValueList;
    REFLECT(CGuildMonolithTemplet, ID, MonolithLevel, NextLevelID, BasicMonolith, NeedGuildLevel, Type, NameID,
            DescriptionID, Image, CostValue, EffectTypeList, EffectValueList)

    Shared<Sprite> IconSprite() const;
    std::string LevelString() const;
    std::string LevelNameString() const;
    std::string DescString() const;
};

struct CGuildDungeonTemplet {
    int ID = 0;
    std::string NameID;
    std::vector<GUILD_DUNGEON_OPEN_DAY_OF_WEEK> DayOfWeekList;
    int TurnLimit = 0;
    int GuilDungeonLevelGorupID = 0;
    CHARACTER_ELEMENT_TYPE DungeonElemetType{};
    int DungeonID = 0;
    REFLECT(CGuildDungeonTemplet, ID, NameID, DayOfWeekList, TurnLimit, GuilDungeonLevelGorupID, DungeonElemetType,
            DungeonID)
};

struct CGuildDungeonLevelTemplet : CCustomBossLevelTemplet {
    int Rank = 0;
    std::string RankName;  ///< Such as "B+" or "SS".
    REFLECT(CGuildDungeonLevelTemplet, Rank, RankName)

    /// Read from `RankName` the first time and kept. Main thread only.
    RANK_GRADE RankGrade() const;
    mutable std::optional<RANK_GRADE> m_RankGrade;
};

/// A raid season: the sub bosses until `PhaseEndDateTime`, the main boss until `RewardDateTime`.
struct CGuildRaidTemplet {
    int ID = 0;
    DateTime StartDateTime;
    DateTime RewardDateTime;
    DateTime PhaseEndDateTime;
    DateTime EndDateTime;
    DateTime RankingEndDateTime;
    std::string TitleStr;
    std::string BGName;
    std::string BannerImage;
    std::string BGMName;
    int BossModelID = 0;
    int DailyEnterReward_1 = 0;
    int DailyEnterReward_2 = 0;
    int DailyEnterReward_3 = 0;
    std::vector<int> BossIDList;  ///< The grade rows at which the bosses start.
    std::string BossLocalPositionStr;
    std::string BossLocalScaleStr;
    float BossRotationY = 0;
    std::string GuildBoardBGName;
    REFLECT(CGuildRaidTemplet, ID, StartDateTime, RewardDateTime, PhaseEndDateTime, EndDateTime, RankingEndDateTime,
            TitleStr, BGName, BannerImage, BGMName, BossModelID, DailyEnterReward_1, DailyEnterReward_2,
            DailyEnterReward_3, BossIDList, BossLocalPositionStr, BossLocalScaleStr, BossRotationY, GuildBoardBGName)

    // The dates as the table writes them.
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string RewardDate() const { return RewardDateTime.ToString("G"); }
    std::string PhaseEndDate() const { return PhaseEndDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
    std::string RankingEndDate() const { return RankingEndDateTime.ToString("G"); }
};

/// One grade of one raid boss.
struct CGuildRaidGradeTemplet {
    int ID = 0;
    int GuildRaidID = 0;
    int Grade = 0;
    int BossDungeonID = 0;
    int BossMonsterHP = 0;
    int BossTurnLimit = 0;
    std::vector<int> BossGeisRewardList;  ///< The handicaps on offer.
    int BossFinishPoint = 0;
    int NextID = 0;
    GuildRaidBossType GroupID{};
    std::string BossImage;
    REFLECT(CGuildRaidGradeTemplet, ID, GuildRaidID, Grade, BossDungeonID, BossMonsterHP, BossTurnLimit,
            BossGeisRewardList, BossFinishPoint, NextID, GroupID, BossImage)
};

/// A handicap that a guild may take on for more points.
struct CGuildRaidGeisTemplet {
    int ID = 0;
    std::string IconName;
    std::string NameID;
    std::string DescID;
    GUILD_RAID_GEIS_TYPE GeisType{};
    std::string Value;               ///< A comma list, read as `GeisType` says.
    int GuildRaidPointIncrease = 0;  ///< Per mille.
    int IsPositive = 0;
    int Grade = 0;
    REFLECT(CGuildRaidGeisTemplet, ID, IconName, NameID, DescID, GeisType, Value, GuildRaidPointIncrease, IsPositive,
            Grade)
};

struct CGuildRaidPointRewardTemplet {
    int ID = 0;
    int GuildRaidID = 0;
    int64_t NeedPointValue = 0;
    int RewardID = 0;
    REFLECT(CGuildRaidPointRewardTemplet, ID, GuildRaidID, Setter("NeedPoint", SetNeedPoint), RewardID)

    /// The points as the table writes them.
    std::string NeedPoint() const { return std::to_string(NeedPointValue); }

private:
    void SetNeedPoint(std::string_view text);
};

/// The rewards of the ranks from `Min` to `Max`.
struct CGuildRaidRankingRewardTemplet {
    int ID = 0;
    int GuildRaidID = 0;
    int Type = 0;
    int Min = 0;
    int Max = 0;
    int RewardID = 0;
    int GuildBuffReward = 0;
    REFLECT(CGuildRaidRankingRewardTemplet, ID, GuildRaidID, Type, Min, Max, RewardID, GuildBuffReward)
};

struct CGuildBuffTemplet {
    int ID = 0;
    std::vector<int> BuffGroupIDList;
    int BuffDuration = 0;
    int Level = 0;
    std::string NameID;
    std::string DescID;
    REFLECT(CGuildBuffTemplet, ID, BuffGroupIDList, BuffDuration, Level, NameID, DescID)
};
