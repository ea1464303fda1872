#pragma once

#include "base/reflect.h"
#include "data/enums/character_enums.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(BATTLE_FORMATION_TYPE, int,
    BFT_SIDE = 0, BFT_SIDE_2 = 1, BFT_BACK = 2, BFT_BACK_2 = 3, BFT_BACK_3 = 4);

/// What makes a boss ready to rage.
REFLECT_ENUM(RAGE_TRIGGER_TYPE, int,
    NONE = 0, HP_RATE = 1, TURN_COUNT = 2, USER_TURN_COUNT = 3, LOSE_HP_VALUE = 4);

REFLECT_ENUM(Buff_Icon_Type, int,
    SINGLE_BUFF = 0, ALL_BUFF = 1, SINGLE_DUBUFF = 2, ALL_DUBUFF = 3);

/// What a support slot checks for its bonus.
REFLECT_ENUM(WORLD_BOSS_BATTLE_POWER_BONUS_TYPE, int,
    NONE = 0, CHARACTER_ELEMENT_TYPE = 1, CHARACTER_CLASS_TYPE = 2);

/// Whether a band is bounded by ranks or by percentages.
REFLECT_ENUM(WORLD_BOSS_RANKING_RANK_TYPE, int,
    NONE = 0, RANK = 1, RATE = 2);

/// A ranking on the player's own server, or across all of them.
REFLECT_ENUM(REWARD_WORLD_TYPE, int,
    MY_WORLD = 0, GLOBAL_WORLD = 1);

/// Who stays visible while a skill darkens the scene or hides units.
REFLECT_ENUM(VISIBILITY_TYPE, int,
    ENEMY = 0, ENEMY_ONLY = 1, TEAM = 2, ALL = 3, ME = 4, OTHERS = 5, NONE = 6);

/// The kind of chain that the battle is running.
REFLECT_ENUM(CHAIN_TYPE, int,
    NONE = 0, SKILL_CHAIN = 1, BACKUP_CHAIN = 2);

// clang-format on
