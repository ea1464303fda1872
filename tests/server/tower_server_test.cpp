#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

// The tower of trials: twelve floors from 7950101, the fourth a story; the elemental ladders start at 7951101 (earth)
// and 7951201 (water).
constexpr int TowerFloor(int level) { return 7950100 + level; }
constexpr int EarthFloor(int level) { return 7951100 + level; }
constexpr int WaterFloor(int level) { return 7951200 + level; }
constexpr int TowerMode = int(DUNGEON_MODE::DM_TOWER);

struct TowerServerTest : ServerTest {
    TowerServerTest() {
        // Two floors behind this month, ten at best: a climb may reach floor 8.
        Local.PutInState(CPlayer::UserUID(), "worldmap-towers");
        LoadAccount();
    }

    /// The month's floor and best record of the tower of trials, as the server reports them.
    std::pair<int, int> Tower() {
        const auto info = Send(CWebREQ_PveInfo());
        EXPECT_TRUE(info.Result());
        if (!info.Result()) return {-1, -1};
        const auto tower = std::ranges::find(info->List, TowerMode, &WSPveInfo::DungeonMode);
        EXPECT_NE(tower, info->List.end());
        return tower == info->List.end() ? std::pair{-1, -1} : std::pair{tower->DungeonLevel, tower->MaxLevel};
    }

    /// Sends a request that must be refused, answers what the player is told, and checks that nothing was paid.
    template <class R>
    void ExpectRefused(R request) {
        const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
        const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
        EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
        ExpectAgreement();
    }

    static CWebREQ_DungeonTowerSkip Climb(int mode, int toLevel) {
        CWebREQ_DungeonTowerSkip skip;
        skip.DungeonMode = mode;
        skip.DungeonLevel = toLevel;
        return skip;
    }

    static CWebREQ_DungeonStart Start(int dungeonID) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        return start;
    }

    bool Win(int dungeonID) {
        if (!Send(Start(dungeonID))) return false;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeonID;
        complete.IsClear = 1;
        return bool(Send(complete));
    }
};

}  // namespace

TEST_F(TowerServerTest, AClimbPastTheReachIsRefusedWholeWithNothingPaid) {
    ASSERT_EQ(Tower(), std::pair(2, 10));
    ExpectRefused(Climb(TowerMode, 9));   // one floor past 800 thousandths of the best record
    ExpectRefused(Climb(TowerMode, 2));   // no new floor
    ExpectRefused(Climb(TowerMode, 13));  // past the top
    ExpectRefused(Climb(int(DUNGEON_MODE::DM_TOWER_VERY_HARD), 1));
    EXPECT_EQ(Tower(), std::pair(2, 10)) << "no floor was granted in part";
}

TEST_F(TowerServerTest, AClimbWithinTheReachPaysClearsTheFloorsAndLeadsOn) {
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const auto climbed = Send(Climb(TowerMode, 5));
    ASSERT_TRUE(climbed.Result());
    // Floors 3 and 5 cost 6 stamina each and the story floor none; half of it is paid.
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 6);
    EXPECT_EQ(Tower(), std::pair(5, 10));
    ExpectAgreement();

    ExpectRefused(Start(TowerFloor(7)));  // two above the month's climb
    EXPECT_TRUE(Win(TowerFloor(6)));
    EXPECT_TRUE(Win(TowerFloor(3))) << "a floor climbed this month may be played again";
    EXPECT_EQ(Tower(), std::pair(6, 10));
}

TEST_F(TowerServerTest, TheElementalLaddersShareTheRunsOfTheDay) {
    for (const int floor : {EarthFloor(1), EarthFloor(2), EarthFloor(3), WaterFloor(1), WaterFloor(2)})
        ASSERT_TRUE(Win(floor)) << floor;
    ExpectRefused(Start(WaterFloor(3)));
    ExpectRefused(Start(EarthFloor(4)));

    Local.SetTime(Local.Now().AddDays(1));
    LoadAccount();
    EXPECT_TRUE(Win(EarthFloor(4))) << "the next day brings new runs";
}
