#pragma once

#include "base/date_time.h"
#include "base/reflect.h"

// Table files write these by name, and the server knows them by number: change neither.
// clang-format off

/// One more than the calendar's DayOfWeek.
REFLECT_ENUM(DAY_OF_WEEK, int,
    DOW_ALL = 0, DOW_SUN = 1, DOW_MON = 2, DOW_TUE = 3, DOW_WED = 4, DOW_THU = 5, DOW_FRI = 6, DOW_SAT = 7);

/// When a counter or a content resets. From 50 on, with the content that is named.
REFLECT_ENUM(RESET_TYPE, int,
    RET_NONE = 0, RET_DAILY = 1, RET_WEEKLY = 2, RET_MONTHLY = 3, RET_PERIOD_END = 4, RET_RECRUIT = 50,
    RET_RECRUIT_DEMI = 51, RET_EVENT_MISSION = 52, RET_EVENT_DUNGEON = 53, RET_EVENT_ATTENDANCE = 54,
    RET_PVP_LEAGUE = 55, RET_DEMIURGE_MISSION = 56, RET_RECRUIT_ELEMENTAL = 57, RET_ITEM_CUSTOM = 58,
    RET_RECRUIT_SEASONAL = 59, RET_EVENT_GAME_BINGO_MISSION = 60, RET_RECRUIT_TELVA_FES = 61,
    RET_EVENT_GAME_BINGO_RESET = 62, RET_EVENT_GAME_FIREWORKS_RESET = 63, RET_RECRUIT_CUSTOM = 64, RET_WORLD_BOSS = 65,
    RET_MONAD_GATE_WEEKLY_RESET = 66, RET_MONAD_GATE_MISSION_REROLL = 67, RET_EVENT_GAME_WEB = 68,
    RET_MONAD_GATE_PLAY_COUNT = 69);

// clang-format on

constexpr DAY_OF_WEEK ToDayOfWeek(DayOfWeek day) {
    return day >= DayOfWeek::Sunday && day <= DayOfWeek::Saturday ? DAY_OF_WEEK(int(day) + 1) : DAY_OF_WEEK::DOW_ALL;
}

/// A day list that is empty or holds DOW_ALL is open every day.
inline bool IsOpenOn(std::span<const DAY_OF_WEEK> days, DayOfWeek day) {
    for (const DAY_OF_WEEK open : days) {
        if (open == DAY_OF_WEEK::DOW_ALL || open == ToDayOfWeek(day)) return true;
    }
    return days.empty();
}
