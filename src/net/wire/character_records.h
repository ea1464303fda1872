#pragma once

#include "net/wire/wire.h"

/// One owned character.
struct WSCharacterData {
    int64_t CharUID = 0;
    int CharID = 0;
    int CostumeID = 0;  ///< worn costume; 0 = none
    int Exp = 0;
    uint8_t TransStar = 0;
    uint8_t Evolution = 0;
    int Quantity = 0;
    int TrustExp = 0;
    int ResetTrustLevel = 0;
    int LimitDailyTrustCount = 0;
    uint8_t IsLock = 0;  ///< 1 = locked
    uint8_t AdventurePlayCount = 0;
    uint8_t IrregularAntiBody = 0;
    int First = 0;
    int Second = 0;
    int Ultimate = 0;
    int ChainPassive = 0;
    std::string CreateTime;  ///< a date
    int64_t UserUID = 0;
    int LevelMaxStep = 0;
    int Fusionlevel = 0;
    int FusionCharID = 0;  ///< fused form; 0 = not fused
    REFLECT(WSCharacterData, CharUID, CharID, CostumeID, Exp, TransStar, Evolution, Quantity, TrustExp, ResetTrustLevel,
            LimitDailyTrustCount, IsLock, AdventurePlayCount, IrregularAntiBody, First, Second, Ultimate, ChainPassive,
            CreateTime, UserUID, LevelMaxStep, Fusionlevel, FusionCharID)

    /// The levels of the first, second, ultimate and chain passive skill; none for a fused form without a record.
    /// The list read first is kept, and later reads give it again.
    std::optional<std::vector<uint8_t>> SkillLevel() const;
    /// Sets the four members. A list already read is kept as it was.
    void SetSkillLevel(const std::vector<uint8_t>& levels);

    /// Not on the wire: the list that `SkillLevel` gave.
    mutable std::optional<std::vector<uint8_t>> m_SkillLevel;
};

/// Character pieces (shards) held for one character.
struct WSCharacterPieceData {
    int CharID = 0;
    int Quantity = 0;
    REFLECT(WSCharacterPieceData, CharID, Quantity)
};

/// One synchro slot.
struct WSSynchroData {
    uint8_t ID = 0;
    int64_t CharUID = 0;
    std::string coolTime;  ///< a date
    REFLECT(WSSynchroData, ID, CharUID, coolTime)
};
