#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "support/engine_test.h"

struct DungeonProgressTest : EngineTest {};

TEST_F(DungeonProgressTest, FarmingLinesShareOneLevel) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="11" DungeonMode="DM_FARMING"/><Row ID="12" DungeonMode="DM_FARMING"/>
                                              <Row ID="13" DungeonMode="DM_FARMING"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_FARMING" Level="1" DungeonID="11"/>
                                                      <Row ID="2" DungeonMode="DM_FARMING" Level="2" DungeonID="12"/>
                                                      <Row ID="3" DungeonMode="DM_FARMING" Level="3" DungeonID="13"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const auto holder = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_FARMING);
    holder->AddPveInfo(2).DungeonLevel = 1;
    dungeons.SetPveItems({holder});

    EXPECT_TRUE(dungeons.IsDungeonClear(11));
    EXPECT_TRUE(dungeons.GetDungeonData(12));
    EXPECT_FALSE(dungeons.IsDungeonClear(12));
    EXPECT_FALSE(dungeons.GetDungeonData(13));
}

TEST_F(DungeonProgressTest, DamagedPreferencesLoseOnlyWhatIsDamaged) {
    Preferences().SetString("NewOpenedAreaList", "3,x,5");
    CDungeonDataManager::SaveNewOpenedAreaList({5, 8});
    EXPECT_EQ(Preferences().GetString("NewOpenedAreaList"), "5,8,3");

    Preferences().SetString("NewSideStoryOpenList0", "[3,");
    CDungeonDataManager::Instance().LoadNewOpenSideStory();
    EXPECT_FALSE(CDungeonDataManager::Instance().IsNoticeSideStoryLobbyCheck());
}
