#pragma once

#include "net/wire/wire.h"

/// A floor of the weekly remains rotation.
struct WSRemainsWeekData {
    int FloorID = 0;
    int GroupID = 0;
    uint8_t GroupLevel = 0;
    int ResetCount = 0;
    std::string ResetTime;  ///< a date
    REFLECT(WSRemainsWeekData, FloorID, GroupID, GroupLevel, ResetCount, ResetTime)
};

/// One node of a remains floor.
struct WSRemainsNodeData {
    int FloorID = 0;
    int NodeID = 0;
    uint8_t ActionType = 0;
    uint8_t ResetType = 0;
    uint8_t Visible = 0;
    int Turn = 0;
    uint8_t Rotation = 0;
    int Value = 0;
    REFLECT(WSRemainsNodeData, FloorID, NodeID, ActionType, ResetType, Visible, Turn, Rotation, Value)
};

/// The player's state of one remains floor.
struct WSRemainsData {
    int FloorID = 0;
    uint8_t OpenBoxNormal = 0;
    uint8_t OpenBoxRare = 0;
    uint8_t IsAdditionReward = 0;
    std::vector<WSRemainsNodeData> NodeList;
    REFLECT(WSRemainsData, FloorID, OpenBoxNormal, OpenBoxRare, IsAdditionReward, NodeList)
};

/// A floor of the remains loop.
struct WSRemainsLoopData {
    int GroupID = 0;
    uint8_t GroupLevel = 0;
    int FloorID = 0;
    uint8_t Clear = 0;
    std::string ResetTime;  ///< a date
    REFLECT(WSRemainsLoopData, GroupID, GroupLevel, FloorID, Clear, ResetTime)
};

/// The remains run in progress.
struct WSRemainsPlayData {
    int FloorID = 0;
    uint8_t Clear = 0;
    std::vector<int64_t> CharList;
    std::vector<int> HPList;
    int NodeID = 0;
    uint8_t Play = 0;
    int Turn = 0;
    int BrazierTurn = 0;
    int Weight = 0;
    REFLECT(WSRemainsPlayData, FloorID, Clear, CharList, HPList, NodeID, Play, Turn, BrazierTurn, Weight)
};

/// An artifact of the remains.
struct WSArtifactData {
    int64_t ArtifactUID = 0;
    int ArtifactID = 0;
    uint8_t State = 0;
    REFLECT(WSArtifactData, ArtifactUID, ArtifactID, State)
};
