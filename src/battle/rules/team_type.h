#pragma once

#include "base/reflect.h"

/// The two sides of a battle.
REFLECT_ENUM(TEAM_TYPE, int, USER = 0, ENEMY = 1)
