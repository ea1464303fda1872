#pragma once

#include "data/enums/character_enums.h"

#include <optional>

/// All that the characters and teams ask of the battle that is running. Outside a battle nothing applies.
namespace BattleContext {

std::optional<int> StatCap(STAT_TYPE stat);

/// In a world boss battle, the maximum that the boss gauge shows.
std::optional<int> WorldBossMaxHP();

bool IsRealtimePvp();

/// What the field skill of a started real-time match adds.
int FieldSkillBuffChance();

/// In a dungeon, but not against another player.
bool AllowsDailyGiftBuffs();

}  // namespace BattleContext
