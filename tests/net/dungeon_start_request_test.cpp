/*
 * Starts two dungeons against the scripted service and reads back what was sent, to check how the
 * level follows from the table rows and the dungeon's mode.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "net/service_test.h"
#include "player/characters/deck.h"
#include "player/player.h"

namespace {

struct DungeonStartRequestTest : WithService<TableTest> {
    DungeonStartRequestTest() {
        CPlayer::Deck().CreateDeckList();
        CPlayer::Deck().CurrentCharacterDeckIndex = 0;
        // A standing answer serves both turns of the loop; without one the path would be refused
        // with `UnknownPath`.
        Service.Answer("dungeon/start", "{}");
    }
};

}  // namespace

// The level goes out as one byte, and only a mode that has levels sends its own.
TEST_F(DungeonStartRequestTest, TheLevelIsThePveGroupsAsOneByteAndOneElsewhere) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="51" DungeonMode="DM_GOLD"/>
        <Row ID="52" DungeonMode="DM_NORMAL"/>)");
    // 300 does not fit in a byte, so 300 - 256 = 44 goes out for the gold dungeon. The normal one
    // sends 1, not its row's 7.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_GOLD" Level="300" DungeonID="51"/>
        <Row ID="2" DungeonMode="DM_NORMAL" Level="7" DungeonID="52"/>)");
    for (const auto& [dungeon, level] : {std::pair{51, 44}, std::pair{52, 1}}) {
        // Earlier requests stay recorded, so the wait is for growth; otherwise the second turn
        // could read the first one's request.
        const size_t before = Service.Requests("dungeon/start").size();
        CNetwork::ReqDungeonStart(dungeon, nullptr, true);
        ASSERT_TRUE(RunUntil([&] { return Service.Requests("dungeon/start").size() > before; }));
        const Json sent = Service.Last("dungeon/start");
        EXPECT_EQ(sent["DungeonID"].AsInt64(), dungeon);
        EXPECT_EQ(sent["DungeonLevel"].AsInt64(), level) << dungeon;
        EXPECT_EQ(sent["SupporterCharUID"].AsString(), "0");
    }
}
