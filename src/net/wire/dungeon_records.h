#pragma once

#include "base/ordered_map.h"
#include "net/wire/wire.h"

/// The player's progress in one dungeon mode.
struct WSPveInfo {
    int DungeonMode = 0;  ///< `DUNGEON_MODE` value
    int DungeonSubMode = 0;
    int FarmingMode = 0;
    int DungeonLevel = 0;
    int DailyBonusCount = 0;
    int DailyClearCount = 0;
    int MaxLevel = 0;
    REFLECT(WSPveInfo, DungeonMode, DungeonSubMode, FarmingMode, DungeonLevel, DailyBonusCount, DailyClearCount,
            MaxLevel)
};

/// The player's record of one dungeon.
struct WSDungeonData {
    int DungeonID = 0;
    std::vector<uint8_t> MissionClear;
    int ClearCount = 0;
    int ClearCountDaily = 0;
    REFLECT(WSDungeonData, DungeonID, MissionClear, ClearCount, ClearCountDaily)
};

/// The spawn layout of one tower dungeon.
struct WSTowerSpawnData {
    int DungeonID = 0;
    std::vector<OrderedMap<uint8_t, std::vector<int>>> SpawnList;
    REFLECT(WSTowerSpawnData, DungeonID, SpawnList)
};

/// Rewards taken in one area.
struct WSAreaRewardData {
    int AreaID = 0;
    std::vector<int16_t> RewardList;
    REFLECT(WSAreaRewardData, AreaID, RewardList)
};

/// The clear reward state of one side story.
struct WSSideStoryRewardData {
    int SideStoryID = 0;
    int ClearReward = 0;
    REFLECT(WSSideStoryRewardData, SideStoryID, ClearReward)
};

/// The player's state of one event dungeon group.
struct WSDungeonEventData {
    int GroupID = 0;
    int ChallengeMaxDamage = 0;
    int ChallengeDailyPlayCount = 0;
    int HardDailyPlayCount = 0;
    REFLECT(WSDungeonEventData, GroupID, ChallengeMaxDamage, ChallengeDailyPlayCount, HardDailyPlayCount)
};

/// Team conditions set by the server for one dungeon.
struct WSTempletDungeonTeamConditionData {
    int64_t DungeonID = 0;
    std::vector<int> ConditionID;
    uint8_t DungeonMode = 0;
    REFLECT(WSTempletDungeonTeamConditionData, DungeonID, ConditionID, DungeonMode)
};

/// The player's state of one adventure.
struct WSAdventureData {
    uint8_t AdventureID = 0;
    int Exp = 0;
    uint8_t DungeonLevel = 0;
    uint8_t WeeklyPlay = 0;
    REFLECT(WSAdventureData, AdventureID, Exp, DungeonLevel, WeeklyPlay)
};

/// The player's state of one adventure dungeon.
struct WSAdventureDungeonData {
    int AdventureDungeonID = 0;
    int HP = 0;
    uint8_t PlayCount = 0;
    uint8_t IsClear = 0;  ///< 1 = cleared
    REFLECT(WSAdventureDungeonData, AdventureDungeonID, HP, PlayCount, IsClear)
};
