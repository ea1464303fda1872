#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(ITEM_TYPE, int,
    IT_EQUIP = 0, IT_MATERIAL = 1, IT_BOX = 2, IT_TICKET = 3, IT_GEM = 4, IT_PRESENT = 5);

/// From LRT_SIDESTORY on, a background switches the lobby into a presentation of its own.
REFLECT_ENUM(LobbyCustomResourceType, int,
    LRT_BACKGROUND = 0, LRT_BGM = 1, LRT_SIDESTORY = 2, LRT_SPECIAL = 3, LRT_EVENT = 4, LRT_STORY = 5);

/// A merge goes up a line of materials, a split goes down.
REFLECT_ENUM(ITEM_MERGE_TYPE, int,
    IMT_MERGE = 0, IMT_SPLIT = 1);

/// How the sub options of an item are changed.
REFLECT_ENUM(ChangeType, int,
    COT_ALL = 0, COT_SELECT = 1, COT_RESET = 2);

/// Up to 10, the lines of equipment; from 100, the kinds of material category.
REFLECT_ENUM(ITEM_CRAFT_TYPE, int,
    ICT_WEAPON_EARTH = 1, ICT_WEAPON_WATER = 2, ICT_WEAPON_FIRE = 3, ICT_ARMOR_EARTH = 4, ICT_ARMOR_WATER = 5,
    ICT_ARMOR_FIRE = 6, ICT_ARMOR_LIGHT = 7, ICT_ARMOR_DARK = 8, ICT_WEAPON_LIGHT = 9, ICT_WEAPON_DARK = 10,
    ICT_CRAFT_CONSUME = 100, ICT_RECYCLE = 101, ICT_SPECIAL_CONSUME = 102);

// clang-format on
