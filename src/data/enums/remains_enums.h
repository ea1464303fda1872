#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(FLOOR_TYPE, int,
    FT_ONCE = 1, FT_LOOP = 2);

REFLECT_ENUM(NODE_TYPE, int,
    NT_EMPTY = 0, NT_START = 1, NT_BATTLE = 2, NT_BATTLE_BOSS = 3, NT_NORMAL_BOX = 4, NT_RARE_BOX = 5, NT_MOVE = 6,
    NT_REBIRTH = 7, NT_RECOVERY = 8, NT_TRAP = 9, NT_ARTIFACT = 10, NT_ARTIFACT_SELECT = 11, NT_ARTIFACT_CURSE = 12,
    NT_LEVER = 13, NT_DOOR_LEVER = 14, NT_KEY = 15, NT_DOOR_KEY = 16, NT_ELEMENT = 17, NT_SCENARIO = 18,
    NT_MAP_VISIBLE = 19, NT_TRAP_TURN = 20, NT_BATTLE_NAMED = 21, NT_CANNON = 22, NT_BOMB = 23, NT_ROCK = 24,
    NT_BRAZIER = 25, NT_LASER = 26, NT_MIRROR = 27, NT_LASER_DOOR = 28, NT_BLOCK = 29, NT_WEIGHT = 30,
    NT_BEAM_BALANCE = 31, NT_NOTICE = 32);

/// When a cell acts.
REFLECT_ENUM(NODE_ACTION_TYPE, int,
    NAT_NONE = 0, NAT_NOW = 1, NAT_AFTER = 2);

REFLECT_ENUM(NODE_REPEAT_TYPE, int,
    NRT_NONE = 0, NRT_ONCE = 1, NRT_ONLY_ONCE = 2, NRT_INFINITY = 3);

REFLECT_ENUM(ARTIFACT_TYPE, int,
    ART_REMAINS_CURSE = 0, ART_CURSE = 1, ART_NORMAL = 2);

/// ABT_NONE acts in battle through its buffs; ABT_REDUCE_HP softens traps.
REFLECT_ENUM(ARTIFACT_BUFF_TYPE, int,
    ABT_NONE = 0, ABT_REDUCE_HP = 1);

// clang-format on
