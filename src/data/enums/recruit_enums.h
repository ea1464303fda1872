#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(RECRUIT_TYPE, int,
    NORMAL = 0, SELECTION = 1, PICKUP = 2, DEMIURGE = 3, ELEMENTAL = 4, SEASONAL = 5, TELVA_FES = 6, CUSTOM = 7,
    TELVA_FES_SELECTION = 8, SEASONAL_SELECTION = 9, EQUIPMENT_SELECTION = 10);

REFLECT_ENUM(RECRUIT_BADGE_TYPE, int,
    NONE = 0, NEW = 1, HOT = 2, PICKUP = 3, BATTLEPASS = 4, PREMIUM = 5, SEASONAL = 6, TELVA_FES = 7);

REFLECT_ENUM(RECRUIT_RECIPE_TYPE, int,
    CHARACTER = 0, ITEM = 1);

/// Whether the id of a draw ticket names an item or an ASSET_TYPE.
REFLECT_ENUM(RTT_ASSET, int,
    RTT_ITEM = 0, RTT_ASSET = 1);

// clang-format on
