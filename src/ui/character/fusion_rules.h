#pragma once

#include "data/characters/character_records.h"
#include "data/table.h"

#include <cstdint>
#include <functional>
#include <vector>

/// What the fusion levels of a fusion group cost, read from its level records.
namespace FusionRules {

struct Cost {
    int ItemID = 0;
    int64_t Count = 0;
};

using Levels = RowList<CCharacterFusionLevelTemplet>;

/// The level records of a fusion group, from the tables.
Levels LevelsOf(int groupID);

/// The highest fusion level among the records; 0 without any.
int MaxLevel(const Levels& levels);

/// What buying the levels after `now` up to and including `chosen` takes: one total per item, in the order in which
/// the levels first ask for it. A level without a record, or one asking for no item or a count below 1, adds nothing.
std::vector<Cost> LevelCost(const Levels& levels, int now, int chosen);

/// Whether every total is held, `held` giving the owned amount of an item.
bool Affordable(const std::vector<Cost>& costs, const std::function<int64_t(int itemID)>& held);

}  // namespace FusionRules
