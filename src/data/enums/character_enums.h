#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// CET_NONE is no index into per-element tables.
REFLECT_ENUM(CHARACTER_ELEMENT_TYPE, int,
    CET_NONE = -1, CET_EARTH = 0, CET_WATER = 1, CET_FIRE = 2, CET_LIGHT = 3, CET_DARK = 4, CET_MAX = 5);

/// A character's class, or the class that something is limited to.
REFLECT_ENUM(CHARACTER_CLASS_TYPE, int,
    CCT_NONE = 0, CCT_DEFENDER = 1, CCT_ATTACKER = 2, CCT_RANGER = 3, CCT_MAGE = 4, CCT_PRIEST = 5, CCT_MAX = 6);

/// The rates, the caps, and the vampiric, hit-recovery, boost and reduction stats are per mille.
REFLECT_ENUM(STAT_TYPE, int,
    ST_NONE = 0, ST_HP = 1, ST_WG = 2, ST_SPEED = 3, ST_ATK = 4, ST_DEF = 5, ST_DMG_REDUCE_RATE = 6,
    ST_CRITICAL_RATE = 7, ST_CRITICAL_DMG_RATE = 8, ST_PIERCE_POWER = 9, ST_PIERCE_POWER_RATE = 10, ST_VAMPIRIC = 11,
    ST_HIT_HP_RECOVERY = 12, ST_ACCURACY = 13, ST_AVOID = 14, ST_BUFF_CHANCE = 15, ST_BUFF_RESIST = 16, ST_HIT_AP = 17,
    ST_ENTER_AP = 18, ST_KILL_AP = 19, ST_GET_GOLD_RATE = 20, ST_GET_CHARACTER_EXP_RATE = 21, ST_COUNTER_RATE = 22,
    ST_AVOID_ADD_CAP = 23, ST_AVOID_SUBTRACT_CAP = 24, ST_DMG_BOOST = 25, ST_E_CRI_DMG_REDUCE = 26);

/// A flat amount, or a rate in per mille.
REFLECT_ENUM(OPTION_APPLYING_TYPE, int,
    OAT_NONE = 0, OAT_ADD = 1, OAT_RATE = 2);

// clang-format on

// clang-format off

/// Where a character stands between life and removal.
REFLECT_ENUM(CHARACTER_LIVE_TYPE, int,
    ALIVE = 0, DYING = 1, DEAD = 2, GHOST = 3);

/// The tag of an animation state. The controller assets use these numbers.
REFLECT_ENUM(STATE_TYPE, int,
    ST_INVALID = 0, ST_START = 1, ST_STAND = 2, ST_STAND_BLINK = 3, ST_MOVE = 4, ST_ATTACK = 5, ST_SKILL = 6,
    ST_DAMAGE = 7, ST_DOWN = 8, ST_DIE = 9);

/// What a caller asks a character's animation for; each sets one parameter of the controller.
REFLECT_ENUM(ANIMATION_TYPE, int,
    LOBBY_STAND = 0, LOBBY_SIT = 1, LOBBY_ENTRY = 2, LOBBY_GACHA_ENTRY = 3, LOBBY_LVUP = 4, LOBBY_TOUCH_01 = 5,
    LOBBY_TOUCH_02 = 6, BATTLE_ENTRY = 7, BATTLE_TURN = 8, BATTLE_BACK_VIEW = 9, BATTLE_CHAIN_READY = 10,
    BATTLE_RESULT_WIN = 11, BATTLE_APPROACH = 12, BATTLE_RETURN = 13, BATTLE_STUN = 14, BATTLE_BREAK = 15,
    BATTLE_BREAK_ENTRY = 16, DIALOG_STAND = 17, LOBBY_STORE_LVUP = 18, SPECIAL_LOBBY_STAND = 19,
    SPECIAL_LOBBY_TOUCH_01 = 20, SPECIAL_LOBBY_TOUCH_02 = 21, SPECIAL_LOBBY_TOUCH_03 = 22,
    SPECIAL_LOBBY_TOUCH_01_1 = 23, SPECIAL_LOBBY_TOUCH_02_1 = 24, SPECIAL_LOBBY_TOUCH_03_1 = 25, DIALOG_LVUP = 26,
    LOBBY_BEAT_ENTRY = 27, LOBBY_BEAT_ATTACK_NORMAL = 28, LOBBY_BEAT_ATTACK_READY = 29, LOBBY_BEAT_ATTACK_HOLD = 30,
    LOBBY_BEAT_ATTACK_HOLD_RELEASE = 31, LOBBY_BEAT_RESULT_FAIL = 32, LOBBY_BEAT_RESULT_SUCCESS = 33,
    LOBBY_BEAT_RESULT_PERFECT = 34);

// clang-format on
