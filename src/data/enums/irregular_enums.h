#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(INFILTRATE_NODE_TYPE, int,
    INT_EMPTY = 0, INT_BATTLE = 1, INT_BOX = 2, INT_TALK = 3, INT_SANCTUM = 4, INT_RECOVERY = 5);

/// The model that the board shows for a node.
REFLECT_ENUM(INFILTRATE_NODE_PREFAB_TYPE, int,
    INT_EMPTY_1 = 0, INT_EMPTY_2 = 1, INT_EMPTY_3 = 2, INT_BATTLE_1 = 3, INT_BATTLE_2 = 4, INT_BATTLE_3 = 5,
    INT_BATTLE_4 = 6, INT_BATTLE_5 = 7, INT_BATTLE_6 = 8, INT_BOX = 9, INT_TALK = 10, INT_SANCTUM = 11,
    INT_RECOVERY = 12);

REFLECT_ENUM(INFILTRATE_ITEM_TYPE, int,
    IIT_NONE = 0, IIT_SATELLITE = 1, IIT_IMMUNE_ELEMENT = 2, IIT_RANDOM_BUFF = 3, IIT_ANTIBODY = 4, IIT_SANCTUM = 5);

// clang-format on
