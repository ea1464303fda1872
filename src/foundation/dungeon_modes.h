#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/enums/shop_enums.h"
#include "foundation/collections.h"

#include <vector>

class CDungeonData;
struct CDungeonPVEGroupTemplet;
struct CDungeonTemplet;
struct WSPveInfo;

// What every screen must agree on about a dungeon and its mode.
namespace CExtension {

constexpr bool IsTowerMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_TOWER, DM_TOWER_HARD, DM_TOWER_VERY_HARD);
}

constexpr bool IsTowerModes(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_TOWER, DM_TOWER_HARD, DM_TOWER_ELEMENT, DM_TOWER_VERY_HARD);
}

constexpr bool IsTowerElementalMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_TOWER_ELEMENT; }

constexpr bool IsAdventureLicenseMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_ADVENTURE_MISSION, DM_ADVENTURE_CHALLENGE);
}

constexpr bool IsRuinIslandExplorationMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_EXPLORATION_NORMAL, DM_EXPLORATION_SPOT_BOSS, DM_EXPLORATION_MAIN_BOSS);
}

constexpr bool IsMonadGateMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_MONAD_BATTLE_1; }

constexpr bool IsSingularityMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_MONAD_BATTLE_2; }

constexpr bool IsIrregularChaseMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_IRREGULAR_CHASE; }

constexpr bool IsFarmingMode(DUNGEON_MODE mode) { return mode == DUNGEON_MODE::DM_FARMING; }

constexpr bool IsChallengeSubTypeMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_DAYOFWEEK, DM_FARMING);
}

constexpr bool UsesPveInfoSubType(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_DAYOFWEEK, DM_RAID_1, DM_RAID_2, DM_TOWER_ELEMENT, DM_FARMING);
}

constexpr bool UsesPveGroupSubType(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_DAYOFWEEK, DM_RAID_1, DM_RAID_2, DM_TOWER_ELEMENT, DM_CHAR_PIECE, DM_FARMING);
}

constexpr bool IsStoryAutoContinueModes(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_NORMAL, DM_SIDESTORY, DM_GOLD, DM_RAID_1, DM_RAID_2, DM_EVENT, DM_FARMING);
}

constexpr bool IsLevelAutoContinueModes(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return IsAnyOf(mode, DM_GOLD, DM_RAID_1, DM_RAID_2, DM_FARMING);
}

bool IsTowerModes(Row<CDungeonTemplet> dungeon);
bool IsStoryAutoContinueModes(Row<CDungeonTemplet> dungeon);

// A sub type is the kind of a farming dungeon, and the element of any other.

std::vector<int> GetElementSubTypeValues();
std::vector<int> GetTowerElementalSubTypeValues();
std::vector<int> GetChallengeSubTypeValues(DUNGEON_MODE mode);
std::vector<int> GetPveInfoSubTypeValues(DUNGEON_MODE mode);

int GetPveInfoSubType(Row<CDungeonPVEGroupTemplet> group);
int GetPveInfoSubType(const WSPveInfo& info);
void SetPveInfoSubType(WSPveInfo& info, int subType);
int GetPveInfoSubType(const Shared<CDungeonData>& dungeon);

/// The dungeon that a cleared battle goes on to, if any.
Row<CDungeonTemplet> GetAutoContinueNextDungeonTemplet(Row<CDungeonTemplet> dungeon);

/// How many different dungeons the chain has from this one on; 0 in a mode that does not go by levels.
int GetLevelAutoContinueBattleCount(Row<CDungeonTemplet> dungeon);

bool GetIsEnableRepeatBattle(const Shared<CDungeonData>& dungeon, bool showReason);

/// The lock that guards a destination, or `NONE`.
CONTENT_LOCK_TYPE ConvertContentLockType(MENU_STATE menu);

bool IsProductCategoryResearch(PRODUCT_CATEGORY category);
CONTENT_LOCK_TYPE ProductCategoryResearchToContentLock(PRODUCT_CATEGORY category);

}  // namespace CExtension
