#pragma once

#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// The content that a dungeon belongs to. In a list of modes, DM_ALL stands for every one.
REFLECT_ENUM(DUNGEON_MODE, int,
    DM_NORMAL = 0, DM_SIDESTORY = 1, DM_GOLD = 2, DM_EXP = 3, DM_DAYOFWEEK = 4, DM_RAID_1 = 5, DM_RAID_2 = 6,
    DM_TOWER = 7, DM_REMAINS = 8, DM_GUILD_DUNGEON = 9, DM_GUILD_RAID_SUB_BOSS = 10, DM_GUILD_RAID_MAIN_BOSS = 11,
    DM_EVENT = 12, DM_TUTORIAL = 13, DM_EVENT_CHALLENGE = 14, DM_TOWER_HARD = 15, DM_TOWER_ELEMENT = 16,
    DM_CHAR_PIECE = 17, DM_EVENT_BOSS = 18, DM_TOWER_VERY_HARD = 19, DM_WORLD_BOSS = 21, DM_EXPLORATION_NORMAL = 22,
    DM_EXPLORATION_SPOT_BOSS = 23, DM_EXPLORATION_MAIN_BOSS = 24, DM_ADVENTURE_MISSION = 25,
    DM_ADVENTURE_CHALLENGE = 26, DM_IRREGULAR_CHASE = 27, DM_IRREGULAR_INFILTRATE = 28, DM_ZIVODO_DUNGEON = 29,
    DM_PVP_REALTIME = 31, DM_MONAD_BATTLE_1 = 32, DM_MONAD_BATTLE_2 = 33, DM_FARMING = 34, DM_LOBBY = 35, DM_ALL = 99);

/// How a dungeon is played.
REFLECT_ENUM(DUNGEON_PLAY_MODE, int,
    DPM_NORMAL = 0, DPM_SCENARIO = 1, DPM_PVP = 2, DPM_TUTORIAL = 3);

/// A higher value is a better rank.
REFLECT_ENUM(RANK_GRADE, int,
    NONE = 0, E = 1, E_PLUS = 2, E_PLUS_PLUS = 3, D = 4, D_PLUS = 5, D_PLUS_PLUS = 6, C = 7, C_PLUS = 8,
    C_PLUS_PLUS = 9, B = 10, B_PLUS = 11, B_PLUS_PLUS = 12, A = 13, A_PLUS = 14, A_PLUS_PLUS = 15, AA = 16,
    AA_PLUS = 17, AA_PLUS_PLUS = 18, AAA = 19, AAA_PLUS = 20, AAA_PLUS_PLUS = 21, S = 22, S_PLUS = 23, S_PLUS_PLUS = 24,
    SS = 25, SS_PLUS = 26, SS_PLUS_PLUS = 27, SSS = 28, SSS_PLUS = 29, SSS_PLUS_PLUS = 30, EX = 31, EX_PLUS = 32,
    EX_PLUS_PLUS = 33, EX_PLUS_PLUS_PLUS = 34);

// clang-format on

/// The modes whose progress is kept by level, apart from the story.
constexpr bool IsPveMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    for (const DUNGEON_MODE pve :
         {DM_GOLD, DM_EXP, DM_DAYOFWEEK, DM_RAID_1, DM_RAID_2, DM_TOWER, DM_REMAINS, DM_TOWER_HARD, DM_TOWER_ELEMENT,
          DM_CHAR_PIECE, DM_TOWER_VERY_HARD, DM_ZIVODO_DUNGEON, DM_FARMING, DM_ALL}) {
        if (mode == pve) return true;
    }
    return false;
}
