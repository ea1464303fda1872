#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "data/battle/battle_enums.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/modes/monad_gate_records.h"
#include "data/table.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CCharacterBattle;
class CCharacterData;
class CCharacterDeck;
class CGuildRaidBossInfo;
class CSpawnPack;
struct CDungeonSpawnTemplet;
struct CDungeonTemplet;
struct CCustomBossLevelTemplet;
struct CMonadGateNodeTemplet;
struct WSGiftData;
struct WSItemData;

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

/// A slot of a story team: the characters use every skill at level 5.
class CStoryTeamSpwanData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;
    void Release() override;

    std::optional<std::vector<uint8_t>> m_SkillLevel;
};

/// A practice target of the skill dungeon, at level 99.
class CSkillDungeonSpwanData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;
};

/// A guild raid slot; its boss takes the raid's hit points and grows past the highest grade.
class CGuildRaidSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    int m_nBossMaxHP = 0;
    int m_nOverGrade = 0;
};

/// A slot whose named monsters and bosses are levelled bosses on the level row at `m_nLevelStep`.
class CLevelledBossSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    int m_nLevelStep = 0;

protected:
    virtual RowList<CCustomBossLevelTemplet> LevelRows() const = 0;
};

class CGuildDungeonSpawnData : public CLevelledBossSpawnData {
public:
    int m_nDungeonGroupId = 0;

protected:
    RowList<CCustomBossLevelTemplet> LevelRows() const override;
};

class CEventChallengeSpawnData : public CLevelledBossSpawnData {
public:
    int m_nDungeonGroupId = 0;

protected:
    RowList<CCustomBossLevelTemplet> LevelRows() const override;
};

class CWorldBossSpawnData : public CLevelledBossSpawnData {
public:
    int m_nWorldBossLeageID = 0;

protected:
    RowList<CCustomBossLevelTemplet> LevelRows() const override;
};

/// The singularity's boss is a levelled boss on its season's grade rows; it takes the grade's rates but not its HP.
class CSingularitySpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    int m_nSingularityID = 0;
    int m_nLevelStep = 0;
};

/// An opponent's character in the arena or the real-time battle. The deck's own character is always given.
class CPvpSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    int64_t m_CharUID = 0;
    int m_Exp = 0;
    uint8_t m_TransStar = 0;
    uint8_t m_Evolution = 0;
    std::vector<uint8_t> m_SkillLevel;
    std::vector<WSItemData> m_ItemList;
    std::optional<std::vector<WSGiftData>> m_GiftNodeList;
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    int FusionCharID = 0;
    int FusionLevel = 0;

private:
    void SetAwakeningNodes(CCharacterData& data) const;
};

/// A battle on a ruin island's stage, at the stage's level and rates.
class CRuinIslandNormalBattleSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    int m_ExplorationStageTempletID = 0;
};

/// A battle on a node of the monad gate, at the node's level and rates.
class CMonadGateBattleSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;

    Row<CMonadGateNodeTemplet> m_MonadGateNodeTemplet;
};

/// The adventure licence's monsters stand at the level of the dungeon the player chose.
class CAdventureLicenseSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;
};

/// The infiltrate board's monsters take the board's rates.
class CInfiltrateSpawnData : public CSpawnData {
public:
    Shared<CCharacterData> GetCharacterData(int64_t uid, Row<CDungeonTemplet> dungeon) override;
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

/// The last wave of a gold or experience dungeon has a single monster: the row's first after a clean sweep, its
/// second otherwise.
class CPveExpChangeSpawnPack : public IChangeSpawnPack {
public:
    explicit CPveExpChangeSpawnPack(int spawnID) : m_nSpawnID(spawnID) {}

    int SpawnID() const override { return m_nBackUpSpawnID != 0 ? m_nBackUpSpawnID : m_nSpawnID; }
    void SetSpawnID(int id) override { m_nSpawnID = id; }
    void CheckSpawnData(CSpawnPack& pack) override;
    uint8_t GetKillPos(CSpawnPack& pack, int teamPosition) override;

    int m_nSpawnID = 0;
    int m_nBackUpSpawnID = 0;
};

/// The enemies of one battle of a dungeon, slot by slot, with the formation they are laid out in.
class CSpawnPack {
public:
    /// The columns of a spawn row, given one by one.
    struct SpawnColumns {
        int SpawnID = 0;
        std::array<int, 4> IDs{};
        std::array<Vec2, 4> Offsets{};
        std::array<float, 4> Scales{};
        std::array<uint8_t, 4> Levels{};
        BATTLE_FORMATION_TYPE BattleFormationType{};
        int HPLineCount = 0;
    };

    void Initialize(const CDungeonSpawnTemplet& spawn);
    void Initialize(const SpawnColumns& spawn);
    void InitializeStory(const CDungeonSpawnTemplet& spawn);
    void InitializeStory(const SpawnColumns& spawn);
    void InitializeSkillDungeon(const CDungeonSpawnTemplet& spawn);
    void InitializeSkillDungeon(const SpawnColumns& spawn);
    void InitializeGuildRaid(const CDungeonSpawnTemplet& spawn, const CGuildRaidBossInfo& boss);
    void InitializeGuildRaid(const SpawnColumns& spawn, const CGuildRaidBossInfo& boss);
    void InitializeGuildDungeon(int groupID, const CDungeonSpawnTemplet& spawn);
    void InitializeGuildDungeon(int groupID, const SpawnColumns& spawn);
    void InitializeEventChallenge(int groupID, const CDungeonSpawnTemplet& spawn);
    void InitializeWorldBoss(int leagueID, const CDungeonSpawnTemplet& spawn);
    /// Every slot at the dungeon's recommended level.
    void InitializeTowerVeryHard(const CDungeonTemplet& dungeon, const CDungeonSpawnTemplet& spawn);
    void InitializeRuinIslandNormaBattle(const CDungeonSpawnTemplet& spawn, int explorationStageID);
    void InitializeMonadGate(const CDungeonSpawnTemplet& spawn, Row<CMonadGateNodeTemplet> node);
    /// Every slot at the dungeon's recommended level.
    void InitializeAdventureLicense(const CDungeonTemplet& dungeon, const CDungeonSpawnTemplet& spawn);
    void InitializeInfiltrate(const CDungeonTemplet& dungeon, const CDungeonSpawnTemplet& spawn);
    void InitializeSingularity(int singularityID, const CDungeonSpawnTemplet& spawn);
    /// An opponent's deck, slot by slot; an empty slot stays empty.
    void InitializePvp(const CCharacterDeck& deck, BATTLE_FORMATION_TYPE formation);

    /// Gold and experience dungeons change their last wave.
    void CheckDungeonMode(DUNGEON_MODE mode, const CDungeonSpawnTemplet& spawn);
    /// As the wave spawns: the change rule first, then the spawned enemies are counted.
    void CheckSpawnData();
    /// The slots with a character.
    int GetSpwanCount() const;
    /// Where a killed unit stood in the spawn row.
    uint8_t GetPos(CCharacterBattle* unit);

    int SpawnID() const { return m_IChangeSpawnPack ? m_IChangeSpawnPack->SpawnID() : m_nSpawnID; }

    std::vector<Shared<CSpawnData>> m_SpawnDataList;  ///< In slot order.
    BATTLE_FORMATION_TYPE m_BattleFormationType = BATTLE_FORMATION_TYPE::BFT_SIDE;
    int m_nHPLineCount = 1;  ///< Bars of the boss gauge.
    int m_nArchiveCompleteCount = 0;
    Shared<IChangeSpawnPack> m_IChangeSpawnPack;
    int m_nSpawnID = 0;  ///< 0 for a deck.

private:
    /// One record per entry of the row, made by `make`, then the row's formation.
    template <class Data, class Make>
    void Fill(const CDungeonSpawnTemplet& spawn, Make make);
};
