#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "data/battle/battle_enums.h"
#include "data/table.h"

#include <cstdint>
#include <vector>

class CCharacterData;
class CSpawnPack;
struct CDungeonTemplet;

/// One slot of a spawn pack. The battle modes derive their own kinds, which make the character data their way.
class CSpawnData {
public:
    virtual ~CSpawnData() = default;

    virtual Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon);
    virtual void Release();

    Shared<CCharacterData> m_CharacterData;  ///< Data given in advance, or null.
    int m_ID = 0;                            ///< 0 is an empty slot.
    Vec2 m_Offset{0};                        ///< Along x and z.
    float m_Scale = 1;
    uint8_t m_Level = 1;
    int m_OriginIndex = 0;  ///< The slot's index in the spawn row.
};

/// A rule that may change a pack when it spawns.
class IChangeSpawnPack {
public:
    virtual ~IChangeSpawnPack() = default;

    virtual int SpawnID() const = 0;
    virtual void SetSpawnID(int id) = 0;
    virtual void CheckSpawnData(CSpawnPack& pack) = 0;
    virtual uint8_t GetKillPos(CSpawnPack& pack, int teamPosition) = 0;
};

/// The enemies of one battle of a dungeon, slot by slot, with the formation they are laid out in.
class CSpawnPack {
public:
    int SpawnID() const { return m_IChangeSpawnPack ? m_IChangeSpawnPack->SpawnID() : m_nSpawnID; }

    std::vector<Shared<CSpawnData>> m_SpawnDataList;  ///< In slot order.
    BATTLE_FORMATION_TYPE m_BattleFormationType = BATTLE_FORMATION_TYPE::BFT_SIDE;
    int m_nHPLineCount = 1;  ///< Bars of the boss gauge.
    int m_nArchiveCompleteCount = 0;
    Shared<IChangeSpawnPack> m_IChangeSpawnPack;
    int m_nSpawnID = 0;  ///< 0 for a deck.
};
