#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

REFLECT_ENUM(CHARACTER_TYPE, int,
    CT_PC = 0, CT_NPC = 1, CT_MONSTER = 2, CT_NAMED_MONSTER = 3, CT_BOSS_MONSTER = 4, CT_AREA_BOSS_MONSTER = 5,
    CT_SEASON_BOSS_MONSTER = 6, CT_FIGURE = 7);

/// The last three all count as demiurges.
REFLECT_ENUM(CHARACTER_RACE_TYPE, int,
    CRT_HUMAN = 0, CRT_ELF = 1, CRT_DEMON = 2, CRT_ALIEN = 3, CRT_AUTOMATON = 4, CRT_DEMIURGE = 5, CRT_MONAD = 6,
    CRT_GNOSIS = 7);

REFLECT_ENUM(CHARACTER_SUB_CLASS_TYPE, int,
    NONE = 0, ATTACKER = 1, BRUISER = 2, WIZARD = 3, ENCHANTER = 4, VANGUARD = 5, TACTICIAN = 6, SWEEPER = 7,
    PHALANX = 8, RELIEVER = 9, SAGE = 10);

REFLECT_ENUM(CHARACTER_STAR_COLOR, int,
    YELLOW = 0, ORANGE = 1, RED = 2, VIOLET = 3);

/// When a unit turns into its partner in battle.
REFLECT_ENUM(CHARACTER_CHANGE_TYPE, int,
    NONE = 0, ON_ACTIVE_SKILL_2 = 1, ON_DIE = 2);

REFLECT_ENUM(AWAKENING_TYPE, int,
    ELEMENTAL = 0, JOB = 1, UTILITY = 2, PVE = 3, PVP = 4, ADVENTURE_LICENSE = 5);

REFLECT_ENUM(AWAKENING_NODE_TYPE, int,
    ANT_MAIN = 0, ANT_NORMAL = 1);

/// Which characters an awakening node reaches.
REFLECT_ENUM(AWAKENING_APPLYING_TYPE, int,
    AAT_NONE = 0, AAT_ELEMENTAL = 1, AAT_CLASS = 2, AAT_SUBCLASS = 3, AAT_ADVENTUR_LICENSE = 4);

/// Where a costume is obtained.
namespace CEnums {
REFLECT_ENUM(CostumePurchaseType, int,
    NONE = 0, CPT_SHOP = 1, CPT_EVENT_SHOP = 2, CPT_BATTLEPASS = 3, CPT_WORLD_BOSS_SHOP = 4, CPT_SHOP_ASSET_NORMAL = 5,
    CPT_PACKAGE_SHOP = 6, CPT_EVENT_MISSION = 7, CPT_EVENT_ATTENDENCE = 8);

}  // namespace CEnums

// clang-format on
