#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// How the Min and Max of a tier are read. In a band of ranks, Min is the worst rank and Max the best.
REFLECT_ENUM(RANK_METHOD_TYPE, int,
    RMT_RNAK = 0, RMT_POINT = 1, RMT_LEAGUE_RNAK = 2, RMT_LEAGUE_POINT = 3);

/// The tactics league fights with preset builds in place of the players' own characters.
REFLECT_ENUM(PVP_REALTIME_LEAGUE_TYPE, int,
    NONE = 0, MASTER_LEAGUE = 1, TACTICS_LEAGUE = 2);

REFLECT_ENUM(PRESET_EQUIP_TYPE, int,
    PET_NONE = 0, PET_WEAPON = 1, PET_ACCESSARY = 2, PET_ARMOR_SET = 3, PET_TALISMAN = 4, PET_EXCLUSIVE = 5);

// clang-format on
