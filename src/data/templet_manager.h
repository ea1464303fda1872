#pragma once

#include "data/archive/archive_tables.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_tables.h"
#include "data/events/event_tables.h"
#include "data/guild/guild_tables.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "data/missions/mission_tables.h"
#include "data/modes/mode_tables.h"
#include "data/pvp/pvp_tables.h"
#include "data/shop/shop_tables.h"
#include "data/text/text_tables.h"

/// The data manager: every static table of the game, with its lookups. Each family of tables is a base of its own,
/// and TableLoader fills them all. See docs/tables.md. Code that reads tables asks a family for its part,
/// `StageTables::Instance()`, and includes only that family's header; this one is for what loads them all.
class CTempletManager final : public TableLoader,
                              public GameConfigTables,
                              public CharacterTables,
                              public ArchiveTables,
                              public BattleTables,
                              public PvpTables,
                              public GuildTables,
                              public DungeonTables,
                              public ItemTables,
                              public MissionTables,
                              public ShopTables,
                              public EventTables,
                              public ModeTables {
public:
    /// The game has only `Instance()`, which some lookups and index steps reach for; others are for the tools.
    CTempletManager();

    static CTempletManager& Instance();
    static CTempletManager& TMI() { return Instance(); }

private:
    // Never destroyed, since a Row may be read at any time up to the end of the process.
    static inline CTempletManager* m_Instance = nullptr;
};
