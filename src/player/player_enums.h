#pragma once

#include "base/reflect.h"

/// Chooses the reward icons that differ by region.
REFLECT_ENUM(REGION_TYPE, int, COMMON, JPN)

/// How the battle scene is driven: all by the AI, by hand from the developer panel, or as in normal play.
REFLECT_ENUM(GAME_TYPE, int, QTM_SIMULATOR, QTM_DEV, QTM)

REFLECT_ENUM(STORY_TYPE, int, MAIN, ORIGIN)

/// The kinds of extra daily entry that can be bought.
REFLECT_ENUM(ADDITIONAL_ENTRIES_TYPE, int, AET_NONE, AET_DUNGEON_PIECE)
