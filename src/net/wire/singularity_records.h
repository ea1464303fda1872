#pragma once

#include <optional>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "net/wire/deck_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"

/// The singularity season.
struct WSSingularitySeasonData {
    int SingularityID = 0;
    bool ResetComplete = false;
    std::string ResetTime;  ///< a date
    REFLECT(WSSingularitySeasonData, SingularityID, ResetComplete, ResetTime)
};

/// The player's singularity standing.
struct WSSingularityUserData {
    std::string UserUID;  ///< account UID as decimal text
    int BossID = 0;
    int BestScore = 0;
    int TotalScore = 0;
    uint8_t DailyPlayCount = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSSingularityUserData, UserUID, BossID, BestScore, TotalScore, DailyPlayCount, UpdateTime)
};

/// A recorded singularity battle.
struct WSSingularityRecordData {
    std::string RecordID;  ///< record id as text
    std::string UserUID;   ///< account UID as decimal text
    int BossID = 0;
    int Turn = 0;
    int Score = 0;
    std::string CreateTime;  ///< a date
    /// A place the record leaves out is null; a place it keeps empty is an entry without a hero.
    std::vector<std::optional<WSDungeonClearDeckCharAndItemData>> DeckData;
    std::vector<WSGiftData> GiftList;
    int ArchiveCompleteCount = 0;
    REFLECT(WSSingularityRecordData, RecordID, UserUID, BossID, Turn, Score, CreateTime, DeckData, GiftList,
            ArchiveCompleteCount)

    DateTime CreateDateTime() const;
    DateTime CreateLocalDateTime() const;
};

/// A player of the singularity ranking.
struct WSSingularityRankingUserData {
    std::string HeroName;  ///< Base64
    int Exp = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int TitleID = 0;
    int Ranking = 0;
    int Score = 0;
    int64_t UserUID = 0;
    REFLECT(WSSingularityRankingUserData, HeroName, Exp, FrameID, FavoriteCharID, CostumeID, FusionCharID, TitleID,
            Ranking, Score, UserUID)
};

/// A received singularity ranking reward.
struct WSSingularityRankingRewardData {
    int UserUID = 0;
    std::string ReceivedTime;  ///< a date
    REFLECT(WSSingularityRankingRewardData, UserUID, ReceivedTime)
};

/// The player's recorded singularity deck.
struct WSSingularitySaveDeckData {
    int BossGroupID = 0;
    int Damage = 0;
    OrderedMap<int, int> ChainList;
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSSingularitySaveDeckData, BossGroupID, Damage, ChainList, CharAndItemList)
};
