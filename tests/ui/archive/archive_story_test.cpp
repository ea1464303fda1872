#include "ui/archive/archive_story.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "features/archive/archive_manager.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"

namespace {

/// Two infiltration floors, each opened by a story, and the dungeons that hold those stories.
struct ArchiveFloorStoryTest : TableTest {
    ArchiveFloorStoryTest() {
        LoadRows(TEMPLET_TYPE::IrregularInfiltrateFloorTemplet, R"(
            <Row ID="1" GroupLevel="1" StartScenarioID="500"/><Row ID="2" GroupLevel="2" StartScenarioID="600"/>)");
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="51" DungeonMode="DM_IRREGULAR_INFILTRATE" ScenarioID="500"/>
            <Row ID="61" DungeonMode="DM_IRREGULAR_INFILTRATE" ScenarioID="600"/>
            <Row ID="62" DungeonMode="DM_IRREGULAR_INFILTRATE" ScenarioID="600,601"/>
            <Row ID="71" DungeonMode="DM_NORMAL" ScenarioID="500"/>)");
        Preferences().SetInt(CInfiltrate::StartScenarioKey(600), 0);
    }

    static std::optional<bool> Reached(int dungeonID) {
        return CUIArchiveStoryScrollCell::IsReachedFloorStory(*StageTables::Instance().GetDungeonTemplet(dungeonID));
    }
};

// A floor's opening story is open below the current floor, and on the current floor once its story has been seen;
// a dungeon that is no single floor story, or a board that is no floor, is left to the clear count.
TEST_F(ArchiveFloorStoryTest, AFloorsStoryOpensWithTheFloorOnceItHasBeenSeen) {
    CPlayer::Infiltrate().m_nCurrentGroupLevel = 2;
    EXPECT_EQ(Reached(51), true);
    EXPECT_EQ(Reached(61), false);
    Preferences().SetInt(CInfiltrate::StartScenarioKey(600), 1);
    EXPECT_EQ(Reached(61), true);
    EXPECT_EQ(Reached(62), std::nullopt);
    EXPECT_EQ(Reached(71), std::nullopt);

    CPlayer::Infiltrate().m_nCurrentGroupLevel = 1;
    EXPECT_EQ(Reached(61), false);
    CPlayer::Infiltrate().m_nCurrentGroupLevel = 0;
    EXPECT_EQ(Reached(51), std::nullopt);
}

}  // namespace

namespace {

/// A story row of each kind that the archive may list: a plain stage, a monad gate battle and an event stage.
struct ArchiveStoryRowTest : TableTest {
    ArchiveStoryRowTest() {
        LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(<Row ID="1" AreaID="61"/>)");
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="81" AreaID="60" DungeonMode="DM_NORMAL" ScenarioID="700"/>
            <Row ID="82" AreaID="60" DungeonMode="DM_MONAD_BATTLE_1" ScenarioID="701"/>
            <Row ID="611" AreaID="61" DungeonMode="DM_EVENT" ScenarioID="702"/>
            <Row ID="612" AreaID="61" DungeonMode="DM_EVENT" ScenarioID="703"/>)");
    }

    static bool Reached(int dungeonID) {
        return CUIArchiveStoryScrollCell::IsReached(*StageTables::Instance().GetDungeonTemplet(dungeonID));
    }
};

// A stage's story opens with its clear and a monad gate battle's always; an event stage's clear counts for nothing,
// only the archive's opening up to it does.
TEST_F(ArchiveStoryRowTest, AStoryRowOpensWithItsClearOrWithTheArchivesEventStories) {
    EXPECT_FALSE(Reached(81));
    EXPECT_TRUE(Reached(82));
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 81, .ClearCount = 1});
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 611, .ClearCount = 1});
    EXPECT_TRUE(Reached(81));
    EXPECT_FALSE(Reached(611));

    CArchiveManager::Instance().AddArchiveEventDungeon(61, 611);
    EXPECT_TRUE(Reached(611));
    EXPECT_FALSE(Reached(612));
}

}  // namespace
