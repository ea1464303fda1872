#pragma once

#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/loader/table_registry.h"

/// Areas, dungeons and their spawns, towers, scenarios and tutorials. A base of CTempletManager.
class DungeonTables : public StageTables,
                      public DungeonGroupTables,
                      public EventDungeonTables,
                      public ChallengeTables,
                      public StoryTables {
public:
    /// The game's one, which CTempletManager holds.
    static DungeonTables& Instance();

protected:
    void RegisterTables(TableRegistry& tables);
};
