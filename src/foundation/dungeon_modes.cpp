/*
 * Answers questions about dungeon modes: which sub types a mode has, where a sub type is stored,
 * which dungeon follows a cleared one, and which lock guards a menu or a shop category. The
 * functions keep no state of their own and work from their arguments, the static tables and the
 * content manager. The sub type read from a group row also selects the list in which the next
 * level is sought, so both must follow the same rule.
 */
#include "foundation/dungeon_modes.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/progression/unlock/content_manager.h"
#include "net/wire/dungeon_records.h"

#include <set>

namespace CExtension {

bool IsTowerModes(Row<CDungeonTemplet> dungeon) { return IsTowerModes(dungeon->DungeonMode); }

bool IsStoryAutoContinueModes(Row<CDungeonTemplet> dungeon) { return IsStoryAutoContinueModes(dungeon->DungeonMode); }

std::vector<int> GetElementSubTypeValues() { return {1, 2, 3, 4, 5}; }

std::vector<int> GetTowerElementalSubTypeValues() { return {1, 2, 3, 4, 5, 0}; }

std::vector<int> GetChallengeSubTypeValues(DUNGEON_MODE mode) {
    // DM_DAYOFWEEK gives 1 to 5 and DM_FARMING 1 to 4; any other mode gives an empty list.
    return IsChallengeSubTypeMode(mode) ? GetPveInfoSubTypeValues(mode) : std::vector<int>();
}

std::vector<int> GetPveInfoSubTypeValues(DUNGEON_MODE mode) {
    // Farming and the elemental tower also satisfy UsesPveInfoSubType, so they are tested first;
    // otherwise both would get the plain 1 to 5.
    if (IsFarmingMode(mode)) return {1, 2, 3, 4};
    if (IsTowerElementalMode(mode)) return GetTowerElementalSubTypeValues();
    return UsesPveInfoSubType(mode) ? GetElementSubTypeValues() : std::vector<int>();
}

int GetPveInfoSubType(Row<CDungeonPVEGroupTemplet> group) {
    if (!group) return 0;
    return IsFarmingMode(group->DungeonMode) ? int(group->DungeonFarmingMode) : int(group->DungeonSubMode);
}

int GetPveInfoSubType(const WSPveInfo& info) {
    // A farming record whose FarmingMode is 0 falls back to the other field: FarmingMode 0 with
    // DungeonSubMode 3 gives 3.
    const bool hasFarmingKind = IsFarmingMode(DUNGEON_MODE(info.DungeonMode)) && info.FarmingMode != 0;
    return hasFarmingKind ? info.FarmingMode : info.DungeonSubMode;
}

// Fills the field that the mode uses and zeroes the other, so that no old value is left to be read
// back. The record's DungeonMode must be set before this call.
void SetPveInfoSubType(WSPveInfo& info, int subType) {
    const bool isFarming = IsFarmingMode(DUNGEON_MODE(info.DungeonMode));
    info.FarmingMode = isFarming ? subType : 0;
    info.DungeonSubMode = isFarming ? 0 : subType;
}

Row<CDungeonTemplet> GetAutoContinueNextDungeonTemplet(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return nullptr;
    // Modes that do not go by levels name their successor in the row itself.
    if (!IsLevelAutoContinueModes(dungeon->DungeonMode))
        return StageTables::Instance().GetDungeonTemplet(dungeon->NextOpenDungeonID);

    const Row<CDungeonPVEGroupTemplet> group =
        DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID);
    if (!group) return nullptr;
    for (const auto next :
         DungeonGroupTables::Instance().GetDungeonPVETemplets(group->DungeonMode, GetPveInfoSubType(group))) {
        // Sought by level within the same mode and sub type, not by ID: level 7 goes on to level
        // 8. At the highest level, or where the next number is missing, nothing matches and the
        // chain ends.
        if (next->Level == group->Level + 1) return StageTables::Instance().GetDungeonTemplet(next->DungeonID);
    }
    return nullptr;
}

int GetLevelAutoContinueBattleCount(Row<CDungeonTemplet> dungeon) {
    if (!dungeon || !IsLevelAutoContinueModes(dungeon->DungeonMode)) return 0;

    // Counts the starting dungeon too: from level 8 of 10 the set gets levels 8, 9 and 10, which
    // gives 3. An ID met twice fails to insert, so the loop ends even if the chain came back on
    // itself.
    std::set<int> visited;
    while (dungeon && visited.insert(dungeon->ID).second) dungeon = GetAutoContinueNextDungeonTemplet(dungeon);
    return int(visited.size());
}

/// The form that records an unlock met for the first time, as the menus' own checks do.
static bool IsHomeBaseUnlocked() {
    // IsUnLock needs this argument, but its value is not used here.
    bool isNew = false;
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_MAIN, isNew);
}

// Several menus may share one lock, as the guild pages do. The result is the lock to check, not
// whether it is open, except for the home base's facilities below.
CONTENT_LOCK_TYPE ConvertContentLockType(MENU_STATE menu) {
    using Lock = CONTENT_LOCK_TYPE;
    switch (menu) {
        case MENU_STATE::PVP: return Lock::PVP;
        case MENU_STATE::PVE: return Lock::MAIN_MENU_PVE;
        case MENU_STATE::SIDESTORY: return Lock::MAIN_MENU_SIDESTORY;
        case MENU_STATE::INVENTORY: return Lock::MAIN_MENU_INVENTORY;
        case MENU_STATE::RECRUIT: return Lock::MAIN_MENU_RECRUIT;
        case MENU_STATE::FRIENDS: return Lock::MAIN_MENU_FRIEND;
        case MENU_STATE::GUILD: return Lock::GUILD;
        case MENU_STATE::AGIT: return Lock::AGIT_MAIN;
        case MENU_STATE::CHALLENGE_SWEEP: return Lock::MAIN_MENU_PVE;
        case MENU_STATE::DMGOLD: return Lock::MAIN_MENU_PVE;
        case MENU_STATE::DMEXP: return Lock::PVE_EXP_DUNGEON;
        case MENU_STATE::DMDAYOFWEEK: return Lock::PVE_FARMING_DUNGEON;
        case MENU_STATE::DMRAID1: return Lock::PVE_RAID_A;
        case MENU_STATE::DMRAID2: return Lock::PVE_RAID_B;
        case MENU_STATE::DMTOWER: return Lock::PVE_TOWER;
        case MENU_STATE::DMREMAINS:
        case MENU_STATE::DMREMAINS_MAP: return Lock::PVE_REMAINS;
        case MENU_STATE::GUILD_DUNGEON:
        case MENU_STATE::GUILD_RAID:
        case MENU_STATE::GUILD_AGIT:
        case MENU_STATE::GUILD_SHOP:
        case MENU_STATE::GUILD_JOINED: return Lock::GUILD;
        case MENU_STATE::DMREMAINS_LOOP: return Lock::PVE_REMAINS_LOOP;
        case MENU_STATE::WORLD_BOSS: return Lock::WORLD_BOSS;
        case MENU_STATE::TOWER_ELEMENTAL: return Lock::PVE_TOWER_ELEMENTAL;
        case MENU_STATE::PVP_LOBBY: return Lock::MAIN_MENU_PVP;
        case MENU_STATE::PVP_REALTIME: return Lock::PVP_REAL_TIME;
        case MENU_STATE::PVP_FRIENDLY:
        case MENU_STATE::PVP_FRIENDLYLIST: return Lock::PVP_REAL_TIME_FRIENDLY;
        case MENU_STATE::ADVENTURE_LICENSE: return Lock::ADVENTURE_LICENSE;
        case MENU_STATE::IRREGULAR: return Lock::IRREGULAR_INFILTRATE;
        case MENU_STATE::DM_FARMING: return Lock::PVE_FARMING_DUNGEON;
        case MENU_STATE::FACILITY:
        case MENU_STATE::AETHER:
        case MENU_STATE::DETACH:
        case MENU_STATE::PERSONALSHOP:
        // Depends on the player's current progress: the lock is named only while it is closed, and
        // NONE is given after that. AGIT itself names the lock in both cases.
        case MENU_STATE::CRAFTING: return IsHomeBaseUnlocked() ? Lock::NONE : Lock::AGIT_MAIN;
        case MENU_STATE::CHASE: return Lock::IRREGULAR_CHASE;
        case MENU_STATE::MONADGATE_MAINLOBBY: return Lock::MONADGATE;
        case MENU_STATE::MONADGATE_SINGULARITY_LOBBY: return Lock::SINGULARITY;
        // A menu state without a case counts as unguarded, so a new guarded menu needs its own
        // line above.
        default: return Lock::NONE;
    }
}

bool IsProductCategoryResearch(PRODUCT_CATEGORY category) {
    return IsAnyOf(category, PRODUCT_CATEGORY::PC_RESEARCH, PRODUCT_CATEGORY::PC_RESEARCH_2);
}

// Covers the same two categories as IsProductCategoryResearch; a category added to one has to be
// added to the other, or it gets NONE here.
CONTENT_LOCK_TYPE ProductCategoryResearchToContentLock(PRODUCT_CATEGORY category) {
    if (category == PRODUCT_CATEGORY::PC_RESEARCH) return CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP;
    if (category == PRODUCT_CATEGORY::PC_RESEARCH_2) return CONTENT_LOCK_TYPE::SUPPORT_SURVEY_SHOP_SEASON_2;
    return CONTENT_LOCK_TYPE::NONE;
}

}  // namespace CExtension
