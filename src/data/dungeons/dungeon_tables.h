#pragma once

#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"

/// Areas, dungeons and their spawns, towers, scenarios and tutorials. A base of CTempletManager.
class DungeonTables : public StageTables,
                      public DungeonGroupTables,
                      public EventDungeonTables,
                      public ChallengeTables,
                      public StoryTables {
protected:
    void RegisterTables(TableRegistry& tables);
};
