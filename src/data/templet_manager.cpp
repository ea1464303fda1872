/*
 * Builds the one manager object and hands it out under the type of each table family. The
 * constructor lets twelve families register their tables with one shared registry. The Instance
 * functions all go through CTempletManager::Instance(), which makes the object on first use, so
 * whichever family is asked first sets off the building, and they all refer to parts of the same
 * object.
 */
#include "data/templet_manager.h"

#include <mutex>

CTempletManager::CTempletManager() {
    // The base parts are complete before this body runs, so their tables exist by the time they
    // are registered. Each call names its class because several bases have a RegisterTables, and
    // the bare name would be ambiguous.
    GameConfigTables::RegisterTables(Registry());
    CharacterTables::RegisterTables(Registry());
    ArchiveTables::RegisterTables(Registry());
    BattleTables::RegisterTables(Registry());
    PvpTables::RegisterTables(Registry());
    GuildTables::RegisterTables(Registry());
    DungeonTables::RegisterTables(Registry());
    ItemTables::RegisterTables(Registry());
    MissionTables::RegisterTables(Registry());
    ShopTables::RegisterTables(Registry());
    EventTables::RegisterTables(Registry());
    ModeTables::RegisterTables(Registry());
}

// Threads that arrive together wait until the first has built the manager. If the constructor
// throws, the flag stays unset and the next call tries again. A RegisterTables must not ask for an
// Instance() during that first build: it would enter the same call_once again and hang.
CTempletManager& CTempletManager::Instance() {
    static std::once_flag made;
    std::call_once(made, [] { m_Instance = new CTempletManager; });
    return *m_Instance;
}

// Each family's part of the one manager.
TableLoader& TableLoader::Instance() { return CTempletManager::Instance(); }
// The return converts the manager to its base part, which needs the complete class. With the
// bodies here, a family's header can do without CTempletManager.
ArchiveTables& ArchiveTables::Instance() { return CTempletManager::Instance(); }
// Not a direct base of CTempletManager, like several below. The conversion compiles only while the
// manager has exactly one part of that type, so a family must not be inherited along two separate
// paths.
BattlePassTables& BattlePassTables::Instance() { return CTempletManager::Instance(); }
BattleTables& BattleTables::Instance() { return CTempletManager::Instance(); }
ChallengeTables& ChallengeTables::Instance() { return CTempletManager::Instance(); }
CharacterTables& CharacterTables::Instance() { return CTempletManager::Instance(); }
ContentLockTables& ContentLockTables::Instance() { return CTempletManager::Instance(); }
CraftTables& CraftTables::Instance() { return CTempletManager::Instance(); }
DungeonGroupTables& DungeonGroupTables::Instance() { return CTempletManager::Instance(); }
DungeonTables& DungeonTables::Instance() { return CTempletManager::Instance(); }
EventDungeonTables& EventDungeonTables::Instance() { return CTempletManager::Instance(); }
EventGameTables& EventGameTables::Instance() { return CTempletManager::Instance(); }
EventTables& EventTables::Instance() { return CTempletManager::Instance(); }
ExplorationTables& ExplorationTables::Instance() { return CTempletManager::Instance(); }
GameConfigTables& GameConfigTables::Instance() { return CTempletManager::Instance(); }
GrowthTables& GrowthTables::Instance() { return CTempletManager::Instance(); }
GuildTables& GuildTables::Instance() { return CTempletManager::Instance(); }
HomeBaseTables& HomeBaseTables::Instance() { return CTempletManager::Instance(); }
IrregularTables& IrregularTables::Instance() { return CTempletManager::Instance(); }
ItemGrowthTables& ItemGrowthTables::Instance() { return CTempletManager::Instance(); }
ItemTables& ItemTables::Instance() { return CTempletManager::Instance(); }
MissionTables& MissionTables::Instance() { return CTempletManager::Instance(); }
ModeTables& ModeTables::Instance() { return CTempletManager::Instance(); }
MonadGateTables& MonadGateTables::Instance() { return CTempletManager::Instance(); }
ProductTables& ProductTables::Instance() { return CTempletManager::Instance(); }
PvpTables& PvpTables::Instance() { return CTempletManager::Instance(); }
RecruitTables& RecruitTables::Instance() { return CTempletManager::Instance(); }
RemainsTables& RemainsTables::Instance() { return CTempletManager::Instance(); }
RewardTables& RewardTables::Instance() { return CTempletManager::Instance(); }
ShopTables& ShopTables::Instance() { return CTempletManager::Instance(); }
StageTables& StageTables::Instance() { return CTempletManager::Instance(); }
StoryTables& StoryTables::Instance() { return CTempletManager::Instance(); }
TextTables& TextTables::Instance() { return CTempletManager::Instance(); }
TrustTables& TrustTables::Instance() { return CTempletManager::Instance(); }
WorldBossTables& WorldBossTables::Instance() { return CTempletManager::Instance(); }
