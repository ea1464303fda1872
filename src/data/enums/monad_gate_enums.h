#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(MONAD_GATE_NODE_TYPE, int,
    MGNT_START = 1, MGNT_BATTLE = 2, MGNT_SCENARIO = 3, MGNT_EVENT = 4, MGNT_ARTIFACT = 5, MGNT_CUBE = 6,
    MGNT_ENDING = 99);

REFLECT_ENUM(MONAD_NODE_COLOR, int,
    NONE = 0, GRAY = 1, RED = 2, GREEN = 3, BLUE = 4, YELLOW = 5);

REFLECT_ENUM(MONAD_GATE_EVENT_TYPE, int,
    MGET_NONE = 0, MGET_START = 1, MGET_NEXT_NODE_SELECT = 2, MGET_BATTLE = 3, MGET_CHARACTER_LEVELUP = 4,
    MGET_CHARACTER_EVOLUTION = 5, MGET_CHARACTER_JOIN = 6, MGET_THEMERULE_GAUGE = 7, MGET_END = 99);

REFLECT_ENUM(MONAD_GATE_CUBE_TYPE, int,
    MGCT_BATTLE = 1, MGCT_ARTIFACT = 2, MGCT_REWARD = 3, MGCT_CHARACTER = 4);

namespace CEnums {

/// Who receives an artifact's buffs.
REFLECT_ENUM(MONADGATE_CASTER_TYPE, int,
    NONE = 0, TEAM = 1, ENEMY_TEAM = 2, ENEMY_TEAM_RANDOM_ONE = 3, BOSS = 4);

}  // namespace CEnums

// clang-format on
