#pragma once

#include "base/ordered_map.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/reward_records.h"

#include <optional>
#include <vector>

/// How a battle ended.
REFLECT_ENUM(FINISH_TYPE, int, FAIL, CLEAR, GIVE_UP, DRAW)

/// What a run of a dungeon changed, for the result window.
struct CUIDungenResultData {
    int m_nAddPlayerLevel = 0;
    int m_nPlayerAddExp = 0;
    // The battle scene fills the score totals and the mission lists.
    int m_nTotalDamage = 0;
    int m_nFinishPoint = 0;
    int m_nTotalPoints = 0;
    OrderedMap<int64_t, int> m_CharacterAddLevel;  ///< By character UID, as is the next.
    OrderedMap<int64_t, int> m_CharacterAddExps;
    std::vector<uint8_t> m_MissionClears;        ///< 1 for each mission cleared, in this battle or before.
    std::vector<uint8_t> m_ChangeMissionClears;  ///< 1 for each cleared in this battle.
    std::vector<int> m_KillMonsters;
    OrderedMap<int, int> m_PrevCharacterPieces;  ///< What was held before the pay-out, by character id.
    std::optional<WSAdventureData> m_AdventureLicenseData;
    CHARACTER_EXPANSION_REWARD_TYPE m_eCharacterGrowthRewardResultType{};
};
