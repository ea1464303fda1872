#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(EXPLORATION_ORDER_TYPE, int,
    EOT_NONE = 0, EOT_EXPLORATION_TIME = 2, EOT_DAMAGE_TO_BOSS = 3, EOT_WEATHER_SELECT = 4, EOT_BOSS_APPEAR_RATE = 5,
    EOT_EXPLORATION_COMPLETE = 6, EOT_BUFF_SYSTEM = 7, EOT_BUY_EXPLORATION_COUNT = 8);

namespace CEnums {

REFLECT_ENUM(EXPLORATION_RESET_TYPE, int,
    NONE = 0, RT_WEEKLY = 1, RT_DAILY = 2);

REFLECT_ENUM(EXPLORATION_WEATHER_TYPE, int,
    NONE = 0, WT_EARTHQUAKE = 1, WT_TORNADO = 2, WT_HEATWAVE = 3, WT_SUNNY = 4, WT_DARK = 5);

REFLECT_ENUM(EXPLORATION_SPOT_STAGE_TYPE, int,
    NONE = 0, ST_BATTLE = 1, ST_EVENT = 2, ST_REWARD = 3, ST_FAIL = 4);

REFLECT_ENUM(EXPLORATION_EVENT_TYPE, int,
    NONE = 0, START = 1, BATTLE = 2);

/// Whose buffs a battle creates first; NONE is the team's.
REFLECT_ENUM(EXPLORATION_BUFF_PRORITY, int,
    NONE = 0, TEAM = 1, WEATHER = 2);

}  // namespace CEnums

// clang-format on
