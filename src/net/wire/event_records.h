#pragma once

#include "data/enums/event_enums.h"
#include "net/wire/deck_records.h"
#include "net/wire/wire.h"

/// The player's event boss state.
struct WSEventBossData {
    uint8_t DailyPlayCount = 0;
    std::vector<int> PointList;
    int64_t TotalPoint = 0;
    REFLECT(WSEventBossData, DailyPlayCount, PointList, TotalPoint)
};

/// A player of the event boss ranking.
struct WSEventBossRankingData {
    int Ranking = 0;
    std::string UserUID;   ///< account UID as decimal text
    std::string HeroName;  ///< Base64
    int64_t Score = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int TitleID = 0;
    std::optional<WSCharPlayDeckData> DeckData;
    REFLECT(WSEventBossRankingData, Ranking, UserUID, HeroName, Score, FrameID, FavoriteCharID, CostumeID, FusionCharID,
            TitleID, DeckData)
};

/// The player's state of one event mini-game (base of the per-game records).
struct WSEventGame {
    EVENT_GAME_TYPE Type{};
    int Difficulty = 0;
    int Step = 0;
    int Point = 0;
    REFLECT(WSEventGame, Type, Difficulty, Step, Point)
};

/// The fireworks game state.
struct WSEventGameFireworksData {
    int Magnification = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSEventGameFireworksData, Magnification, UpdateTime)
};

/// The draw-lots game state.
struct WSEventGameDrawLotsData : WSEventGame {
    int EventGameID = 0;
    int BestPickCount = 0;
    int DrawCount = 0;
    uint8_t DailyDrawCount = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSEventGameDrawLotsData, EventGameID, BestPickCount, DrawCount, DailyDrawCount, UpdateTime)
};

/// The festival heritage state.
struct WSEventZivodoData {
    int HeritageHaveCount = 0;
    int HeritageUsedCount = 0;
    std::vector<int> HeritageItemList;
    int DemiurgeCharID = 0;
    REFLECT(WSEventZivodoData, HeritageHaveCount, HeritageUsedCount, HeritageItemList, DemiurgeCharID)
};

/// The state of one support event.
struct WSEventSupportData {
    int EventType = 0;
    int HeritageHaveCount = 0;
    int HeritageUsedCount = 0;
    std::vector<int> HeritageItemList;
    int DemiurgeCharID = 0;
    std::string ExpiryTime;  ///< a date
    REFLECT(WSEventSupportData, EventType, HeritageHaveCount, HeritageUsedCount, HeritageItemList, DemiurgeCharID,
            ExpiryTime)
};

/// The supporters event's chosen type.
struct WSRureziSupportersInfo {
    int Type = 0;
    REFLECT(WSRureziSupportersInfo, Type)
};
