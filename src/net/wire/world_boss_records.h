/*
 * Carries the world boss state, rankings, rewards and recorded decks as plain data, with no logic
 * of its own. Each record names its members again in `REFLECT`, and those names are the JSON keys,
 * so renaming a member changes what is sent and read. A new member has to be added to that list as
 * well. The decks are built from the shared deck and gift records, so a change to those reaches
 * this data too.
 */
#pragma once

#include "base/ordered_map.h"
#include "data/battle/battle_enums.h"
#include "net/wire/deck_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// The player's world boss state.
struct WSWorldBossData {
    int WorldBossID = 0;
    int TotalDamage = 0;
    uint8_t Grade = 0;
    int LeagueID = 0;
    uint8_t DailyPlayCount = 0;
    // A number used as a flag, so 1 means true, unlike the real `bool` in `IsWorldBossPlayed`.
    int IsLeaguePlayed = 0;
    int LastLeagueReward = 0;
    bool IsWorldBossPlayed = false;
    REFLECT(WSWorldBossData, WorldBossID, TotalDamage, Grade, LeagueID, DailyPlayCount, IsLeaguePlayed,
            LastLeagueReward, IsWorldBossPlayed)
};

/// A world boss ranking reward to take.
struct WSWorldBossRankingRewardData {
    int WorldBossID = 0;
    REWARD_WORLD_TYPE RewardWorldType{};
    REFLECT(WSWorldBossRankingRewardData, WorldBossID, RewardWorldType)
};

/// A player of the world boss ranking.
struct WSWorldBossUserData {
    SERVER_GROUP_UID ServerGroupUID{};
    std::string HeroName;  ///< Base64
    int Exp = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int TitleID = 0;
    int Ranking = 0;
    int TotalDamage = 0;
    int LeagueID = 0;
    // A number here, whereas `WSSingularityUserData` holds its account UID as decimal text, so one
    // must be converted before the two are compared.
    int64_t UserUID = 0;
    REFLECT(WSWorldBossUserData, ServerGroupUID, HeroName, Exp, FrameID, FavoriteCharID, CostumeID, FusionCharID,
            TitleID, Ranking, TotalDamage, LeagueID, UserUID)
};

/// The player's recorded world boss deck.
struct WSWorldBossSaveDeckData {
    int DungeonID = 0;
    int Damage = 0;
    OrderedMap<int, int> ChainList;
    // The entries are not optional, unlike those of `DeckData` in `WSSingularityRecordData`, so a
    // place cannot be null here.
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSWorldBossSaveDeckData, DungeonID, Damage, ChainList, CharAndItemList)
};

/// A ranked player's world boss deck.
struct WSWorldBossRankingSaveDeckData {
    // This record has neither a dungeon id nor a player UID, so its holder must remember whose
    // deck it is and for which boss.
    std::vector<WSGiftData> GiftList;
    int ArchiveCompleteCount = 0;
    int Damage = 0;
    int TotalStarCount = 0;
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSWorldBossRankingSaveDeckData, GiftList, ArchiveCompleteCount, Damage, TotalStarCount, CharAndItemList)
};

/// The player's ranking in the previous world boss.
struct WSWorldBossPreviousMyRankingData {
    int LeagueID = 0;
    int Ranking = 0;
    int GlobalRanking = 0;
    REFLECT(WSWorldBossPreviousMyRankingData, LeagueID, Ranking, GlobalRanking)
};
