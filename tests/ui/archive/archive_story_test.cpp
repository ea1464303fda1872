#include "ui/archive/archive_story.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "features/irregular/infiltrate.h"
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
