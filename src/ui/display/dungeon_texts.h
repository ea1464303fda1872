#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/event_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/mission_enums.h"
#include "data/enums/stage_enums.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CDungeonPVEGroupTemplet;
struct CDungeonTemplet;
struct CEventDungeonTemplet;

// Names of dungeon modes and the ways between modes, tickets, materials and mission tabs. Values that they do not know
// give the empty text or the none of their kind.
namespace CUtilUI {

/// The sub mode's name if there is one, else the mode's. Modes without a text are named as they are declared.
std::string GetDungeonModeName(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode);
/// The farming dungeon's sub type is its farming mode, the others' an element.
std::string GetDungeonSubTypeName(DUNGEON_MODE mode, int subType);
std::string GetDungeonSubModeName(DUNGEON_SUB_MODE subMode);
std::string GetDungeonFarmingTypeName(DUNGEON_FARMING_MODE mode);
/// The title of a mode in the lists of event bonuses.
std::string GetDungeonModeNameText(DUNGEON_MODE mode);
std::string GetDungeonModeTypeName(DUNGEON_MODE mode);
/// Line 0 or 1 of an asset dungeon's explanation.
std::string GetDungeonModeDesc(Row<CDungeonPVEGroupTemplet> group, int line);
/// What opens a side story: the clear of that dungeon.
std::string GetOpenClearDungeonText(Row<CDungeonTemplet> dungeon);

TICKET_TYPE ConvertDungeonModeTicket(DUNGEON_MODE mode);
bool IsAreaHard(int areaID);
/// The element dungeon that drops an evolution material.
DUNGEON_SUB_MODE GetDungeonSubModeByItemSubType(ITEM_SUB_TYPE subType);
DUNGEON_FARMING_MODE GetDungeonFarmingModeByItemSubType(ITEM_SUB_TYPE subType);
MISSION_CATEGORY_SUB_TYPE ConvertSubSubModeToCategory(DUNGEON_SUB_MODE subMode);

/// The banners of event dungeons and event boss dungeons.
constexpr bool IsEventDungeonBanner(EVENT_BANNER_TYPE type) {
    return type == EVENT_BANNER_TYPE::EVENT_DUNGEON || type == EVENT_BANNER_TYPE::EVENT_BOSS_DUNGEON;
}

/// One star a clear mission; dungeons without a record count none.
int GetStarCountFromDungeonList(std::span<const int> dungeonIDs);
/// Those open now, apart from the ones that are always open.
std::vector<Row<CEventDungeonTemplet>> GetOpenEventDungeonList();
/// The always-open ones that still have something to give. `currentProducts` maps product groups to the current one.
std::vector<Row<CEventDungeonTemplet>> GetOpenAlwaysEventDungeonList(std::map<int, int>* currentProducts = nullptr);
/// What the player may enter now: the open ones that are not always open, then the always-open ones with something
/// left.
std::vector<Row<CEventDungeonTemplet>> GetOfferedEventDungeonList(std::map<int, int>* currentProducts = nullptr);

/// The confirmation before a singularity score is saved.
std::string GetSingularitySaveDesc(int score, std::string_view rank);

}  // namespace CUtilUI
