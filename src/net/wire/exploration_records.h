#pragma once

#include "net/wire/wire.h"

/// The player's state of the ruin island exploration.
struct WSExplorationData {
    uint8_t Play = 0;
    uint8_t MaxGrade = 0;
    uint8_t DailyPlayCount = 0;
    uint8_t AddEntryCount = 0;
    int BossAppearRate = 0;
    uint8_t Weather = 0;
    uint8_t ChangeGrade = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    int Completion = 0;
    int MaxGradeSweepable = 0;
    REFLECT(WSExplorationData, Play, MaxGrade, DailyPlayCount, AddEntryCount, BossAppearRate, Weather, ChangeGrade,
            StartTime, EndTime, Completion, MaxGradeSweepable)
};

/// A boss at one exploration spot.
struct WSExplorationBossData {
    uint8_t SpotID = 0;
    uint8_t PlayCount = 0;
    int64_t DungeonID = 0;
    int BossID = 0;
    int BossHP = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    REFLECT(WSExplorationBossData, SpotID, PlayCount, DungeonID, BossID, BossHP, StartTime, EndTime)
};

/// An exploration order.
struct WSExplorationOrderData {
    int OrderID = 0;
    std::string StartTime;  ///< a date
    std::string ResetTime;  ///< a date
    REFLECT(WSExplorationOrderData, OrderID, StartTime, ResetTime)
};

/// Exploration progress at one grade.
struct WSExplorationProgressData {
    uint8_t Grade = 0;
    int Point = 0;
    uint8_t Progress = 0;
    REFLECT(WSExplorationProgressData, Grade, Point, Progress)
};

/// One exploration spot.
struct WSExplorationSpotData {
    uint8_t SpotID = 0;
    int64_t CharUID = 0;
    int StageID = 0;
    int EventActionGroupID = 0;
    uint8_t Status = 0;
    REFLECT(WSExplorationSpotData, SpotID, CharUID, StageID, EventActionGroupID, Status)
};
