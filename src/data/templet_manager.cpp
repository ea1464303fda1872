#include "data/templet_manager.h"

CTempletManager::CTempletManager() {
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

CTempletManager& CTempletManager::Instance() {
    // Never destroyed, since a Row may be read at any time up to the end of the process.
    static auto* const instance = new CTempletManager;
    return *instance;
}
