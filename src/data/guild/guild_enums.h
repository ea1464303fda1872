#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(GUILD_MONOLITH_TYPE, int,
    MEMBER = 0, MARKET = 1, GOLD = 2, EXP = 3, FACILITY_DISCOUNT = 4);

REFLECT_ENUM(GUILD_MONOLITH_EFFECT_TYPE, int,
    NONE = 0, MAX_GUILD_MEMBER = 1, SUB_MASTER = 2, GUILD_SHOP_LEVEL = 3, GUILD_GOLD_BUFF = 4, GUILD_EXP_BUFF = 5,
    GUILD_DISCOUNT_BUFF = 6);

REFLECT_ENUM(GUILD_DUNGEON_OPEN_DAY_OF_WEEK, int,
    DOW_ALL = 0, DOW_SUN = 1, DOW_MON = 2, DOW_TUE = 3, DOW_WED = 4, DOW_THU = 5, DOW_FRI = 6, DOW_SAT = 7);

REFLECT_ENUM(GuildRaidBossType, int,
    MainBoss = 1, SubBoss1 = 2, SubBoss2 = 3);

/// What a handicap does, and so how its values are read.
REFLECT_ENUM(GUILD_RAID_GEIS_TYPE, int,
    BUFF = 0, SEALED_ELEMENT = 1, SEALED_CLASS = 2, BOSS_CHANGE = 3, BUFF_CHARACTER = 98, BUFF_BOSS = 99);

// clang-format on
