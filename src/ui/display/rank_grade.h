#pragma once

#include "data/enums/dungeon_enums.h"

#include <string_view>

namespace CUtilUI {

/// Reads a written grade, from "E" to "EX+++". Anything else is logged and gives NONE.
RANK_GRADE ParseRankGrade(std::string_view name);

}  // namespace CUtilUI
