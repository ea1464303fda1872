#pragma once

#include "base/date_time.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"

class Node;

/// `CONFIRM_EXPLORATION` has a result to open, or a sub-boss to fight.
REFLECT_ENUM(EXPLORATION_SPOT_STATE, int, NONE, EMPTY, EXPLORING, CONFIRM_EXPLORATION, FINISH, BOSS_APPEARED);

/// `NONE` is a place of the empty island.
REFLECT_ENUM(EXPLORATION_SPOT_TYPE, int, NONE, CHARACTER, BOSS);

/// A spot's `Status` on the wire.
enum class EXPLORATION_SPOT_STATUS : uint8_t { READY = 0, BOSS = 1, FINISH = 99 };

/// One place on the map. The model, the spot's battle, its scene object and its label all share it.
struct CRuinIslandSpotData {
    Shared<CRuinIslandSpotData> Clone() const { return MakeShared<CRuinIslandSpotData>(*this); }

    int m_SpotID = 0;                     ///< A sub-boss spot has the id of its plain spot.
    int m_ExlporationEventTempletID = 0;  ///< Where an event spot's story stands.
    int m_ExlporationStageTempletID = 0;
    int m_ExlporationBossTempletID = 0;
    Vec2 m_Pos{};
    EXPLORATION_SPOT_STATE m_SpotState{};
    EXPLORATION_SPOT_TYPE m_SpotType{};
    int m_SpotPosIndex = 0;  ///< Its place in the server's list.
    int64_t m_CharacterUID = 0;
    int m_MonsterTempletID = 0;
    int64_t m_SubBossDungeonTempletID = 0;
    int m_RemainPlayCount = 0;
    int m_RemainBossHP = 0;
    int m_Level = 0;                 ///< Of the explorer or the boss.
    DateTime m_EndTime;              ///< When the exploration ends, or the boss leaves.
    Handle<Node> m_TargetTransfrom;  ///< What its label follows.
};

/// Copies of a builder fill the same record.
class CRuinIslandSpotDataBuilder {
public:
    using Self = CRuinIslandSpotDataBuilder;

    Self& SetSpotID(int value) { return Set(m_RuinIslandSpotData->m_SpotID, value); }
    Self& SetExplorationEventTempletID(int value) {
        return Set(m_RuinIslandSpotData->m_ExlporationEventTempletID, value);
    }
    Self& SetExplorationStageTempletID(int value) {
        return Set(m_RuinIslandSpotData->m_ExlporationStageTempletID, value);
    }
    Self& SetExplorationBossTempletID(int value) {
        return Set(m_RuinIslandSpotData->m_ExlporationBossTempletID, value);
    }
    Self& SetPos(Vec2 value) { return Set(m_RuinIslandSpotData->m_Pos, value); }
    Self& SetSpotState(EXPLORATION_SPOT_STATE value) { return Set(m_RuinIslandSpotData->m_SpotState, value); }
    Self& SetSpotType(EXPLORATION_SPOT_TYPE value) { return Set(m_RuinIslandSpotData->m_SpotType, value); }
    Self& SetSpotPosIndex(int value) { return Set(m_RuinIslandSpotData->m_SpotPosIndex, value); }
    Self& SetCharacterUID(int64_t value) { return Set(m_RuinIslandSpotData->m_CharacterUID, value); }
    Self& SetMonsterTempletID(int value) { return Set(m_RuinIslandSpotData->m_MonsterTempletID, value); }
    Self& SetSubBossDungeonTempletID(int64_t value) {
        return Set(m_RuinIslandSpotData->m_SubBossDungeonTempletID, value);
    }
    Self& SetRemainPlayCount(int value) { return Set(m_RuinIslandSpotData->m_RemainPlayCount, value); }
    Self& SetRemainBossHP(int value) { return Set(m_RuinIslandSpotData->m_RemainBossHP, value); }
    Self& SetLevel(int value) { return Set(m_RuinIslandSpotData->m_Level, value); }
    Self& SetEndTime(DateTime value) { return Set(m_RuinIslandSpotData->m_EndTime, value); }
    Self& SetTargetTransform(Handle<Node> value) { return Set(m_RuinIslandSpotData->m_TargetTransfrom, value); }

    Shared<CRuinIslandSpotData> Build() const { return m_RuinIslandSpotData; }
    Self& Copy(const CRuinIslandSpotData& spot) { return Set(m_RuinIslandSpotData, spot.Clone()); }

    Shared<CRuinIslandSpotData> m_RuinIslandSpotData = MakeShared<CRuinIslandSpotData>();

private:
    template <class T>
    Self& Set(T& field, const T& value) {
        field = value;
        return *this;
    }
};
