#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// What a growth goal measures, and its place among a character's reward flags.
REFLECT_ENUM(ARCHIVE_CHARACTER_TYPE, int,
    ACT_STAR_3 = 0, ACT_STAR_4 = 1, ACT_STAR_5 = 2, ACT_STAR_6 = 3, ACT_EVOLUTION_2 = 4, ACT_EVOLUTION_3 = 5,
    ACT_EVOLUTION_4 = 6, ACT_EVOLUTION_5 = 7, ACT_EVOLUTION_6 = 8, ACT_EVOLUTION_7 = 9, ACT_EVOLUTION_8 = 10,
    ACT_EVOLUTION_9 = 11);

namespace CUIEnums {
REFLECT_ENUM(CG_TYPE, int,
    DUNGEON = 0, EVENT = 1, EVENT_DUNGEON = 2, DUNGEON_RENEWAL = 3);

}  // namespace CUIEnums

// clang-format on
