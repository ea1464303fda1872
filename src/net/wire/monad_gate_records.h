#pragma once

#include "data/enums/schedule_enums.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// The player's state of one monad gate theme.
struct WSMonadGateData {
    uint8_t ThemeID = 0;
    uint8_t MaxGrade = 0;
    uint8_t Grade = 0;
    uint8_t WeeklyPlay = 0;
    uint8_t DepthPlay = 0;
    REFLECT(WSMonadGateData, ThemeID, MaxGrade, Grade, WeeklyPlay, DepthPlay)
};

/// A monad gate item held.
struct WSMonadItemDataType {
    int ItemID = 0;
    int Quantity = 0;
    REFLECT(WSMonadItemDataType, ItemID, Quantity)
};

/// The archive state of one monad gate artifact.
struct WSMonadGateArtifactArchiveData {
    uint8_t ThemeID = 0;
    int ArtifactID = 0;
    uint8_t IsSave = 0;
    uint8_t IsPlay = 0;
    uint8_t IsPick = 0;
    uint8_t IsArchive = 0;
    REFLECT(WSMonadGateArtifactArchiveData, ThemeID, ArtifactID, IsSave, IsPlay, IsPick, IsArchive)
};

/// A character joined to the monad gate.
struct WSMonadGateCharacterData {
    int CharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int Exp = 0;
    uint8_t TransStar = 0;
    uint8_t IsJoin = 0;  ///< 1 = joined
    REFLECT(WSMonadGateCharacterData, CharID, CostumeID, FusionCharID, Exp, TransStar, IsJoin)

    uint8_t Level() const;
    std::vector<uint8_t> SkillLevelList() const;
};

/// A monad gate deck.
struct WSMonadGateDeckData {
    uint8_t Num = 0;
    std::vector<int> CharList;
    REFLECT(WSMonadGateDeckData, Num, CharList)
};

/// One node of a monad gate route.
struct WSMonadGateNodeData {
    int RouteID = 0;
    int NodeID = 0;
    int RowIndex = 0;
    int EventID = 0;
    uint8_t Status = 0;
    REFLECT(WSMonadGateNodeData, RouteID, NodeID, RowIndex, EventID, Status)
};

/// One monad gate route.
struct WSMonadGateRouteData {
    int RouteID = 0;
    int NodeGroupID = 0;
    int Gauge = 0;
    int ReportExp = 0;
    int JoinCount = 0;
    std::optional<WSRewardData> RewardData;
    MONAD_GATE_ROUTE_STATUS_TYPE Status{};
    /// Pairs of node key (column times 10 plus row) and the stage that the server drew for that cell when the route
    /// started; empty from a server that leaves the draw to the client.
    std::vector<int> NodeStageList;
    REFLECT(WSMonadGateRouteData, RouteID, NodeGroupID, Gauge, ReportExp, JoinCount, RewardData, Status, NodeStageList)
};

/// A monad gate cube at one position.
struct WSMonadGateCubeData {
    uint8_t PositionGroupID = 0;
    int CubeID = 0;
    uint8_t Status = 0;
    REFLECT(WSMonadGateCubeData, PositionGroupID, CubeID, Status)
};

/// A reset group of the monad gate with its update moment.
struct WSResetTemplateData {
    RESET_TYPE ResetType{};
    int GroupID = 0;
    std::string UpdateTime;  ///< a date
    REFLECT(WSResetTemplateData, ResetType, GroupID, UpdateTime)
};
