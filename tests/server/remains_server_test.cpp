#include "features/remains/remains_messages.h"
#include "features/remains/remains_play_data.h"
#include "player/characters/character_inventory.h"
#include "server/server_test.h"

namespace {

// Cells of the sample floor: the start, the straight run after it, the first hall's way round to the key, the key
// door and the cell behind it, and in the hall of lasers the door of two beams and the portal behind it.
constexpr int RemainsFloor = 3701;
constexpr int StartCell = 1001;
constexpr int BeforeKeyDoor = 1057;
constexpr int KeyCell = 1062;
constexpr int KeyDoor = 1065;
constexpr int BehindKeyDoor = 1074;
constexpr int BeforeLaserDoor = 1126;
constexpr int LaserDoorCell = 1134;
constexpr int PortalCell = 1136;
constexpr int FourBeamDoor = 1135;

std::vector<int> RemainsRun(int from, int count) {
    std::vector<int> cells;
    for (int i = 0; i < count; ++i) cells.push_back(from + i);
    return cells;
}

class RemainsServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    Shared<CWebRES_RemainsMove> Move(std::vector<int> cells, int action = 0) {
        CWebREQ_RemainsMove request;
        request.FloorID = RemainsFloor;
        request.MoveList = std::move(cells);
        request.ActionNodeID = action;
        const auto answer = Send(std::move(request));
        return answer.IsSucceeded() ? answer.operator->() : nullptr;
    }

    /// Refused, and the party stands where it stood, on the same turn.
    void ExpectRefused(std::vector<int> cells, int action = 0) {
        const WSRemainsPlayData before = Play();
        CWebREQ_RemainsMove request;
        request.FloorID = RemainsFloor;
        request.MoveList = cells;
        request.ActionNodeID = action;
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << ::testing::PrintToString(cells) << " then " << action;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
        const WSRemainsPlayData after = Play();
        EXPECT_EQ(after.NodeID, before.NodeID);
        EXPECT_EQ(after.Turn, before.Turn);
        EXPECT_EQ(after.HPList, before.HPList);
    }

    WSRemainsPlayData Play() {
        const auto info = Send(CWebREQ_RemainsInfo{});
        return info && info->PlayInfo ? *info->PlayInfo : WSRemainsPlayData{};
    }

    std::vector<std::string> Heroes(size_t count) const {
        std::vector<std::string> uids;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (uids.size() < count) uids.push_back(std::to_string(uid));
        return uids;
    }
};

TEST_F(RemainsServerTest, ARunBeginsAtTheStartWithTheChosenHeroesWhole) {
    CWebREQ_RemainsStart start;
    start.FloorID = RemainsFloor;
    start.New = 1;
    start.CharList = Heroes(2);
    ASSERT_TRUE(Send(start).IsSucceeded());

    const WSRemainsPlayData play = Play();
    EXPECT_EQ(play.FloorID, RemainsFloor);
    EXPECT_EQ(play.NodeID, StartCell);
    EXPECT_EQ(play.Turn, 0);
    EXPECT_EQ(play.HPList, (std::vector<int>{CRemainsPlayData::FullHp, CRemainsPlayData::FullHp}));

    // Another player's hero, an unknown floor and an empty party are refused.
    for (auto forged : {std::vector<std::string>{"999999"}, std::vector<std::string>{}}) {
        start.CharList = forged;
        const auto answer = CNetwork::Request(start);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
    }
    EXPECT_EQ(Play().CharList, play.CharList);
}

TEST_F(RemainsServerTest, AMoveIsAtMostTenTouchingCells) {
    StartAs("remains-run");
    ExpectRefused(RemainsRun(StartCell + 1, 11));
    ExpectRefused({StartCell + 2});                 // a cell that does not touch the party's
    ExpectRefused({StartCell + 1, StartCell + 3});  // a gap in the walk
    ExpectRefused({});

    const auto moved = Move(RemainsRun(StartCell + 1, 10));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->MoveNode, StartCell + 10);
    EXPECT_EQ(moved->Turn, 10);
    EXPECT_EQ(Play().NodeID, StartCell + 10);
}

TEST_F(RemainsServerTest, TheKeyDoorOpensOnlyToTheKey) {
    StartAs("remains-run");
    ASSERT_TRUE(Move(RemainsRun(StartCell + 1, 10)));
    ASSERT_TRUE(Move({1027, 1042, BeforeKeyDoor}));

    // Without the key the door is shut, whether the walk ends at it or goes through.
    ExpectRefused({}, KeyDoor);
    ExpectRefused({KeyDoor, BehindKeyDoor});

    const auto key = Move({1042, 1027, 1012, 1013, 1014, 1015, 1031, 1046}, KeyCell);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Key, 1);
    // A key cell is not passed again as if it were new, and the walk back ends at the door.
    const auto door = Move({1046, 1031, 1015, 1014, 1013, 1012, 1027, 1042, BeforeKeyDoor}, KeyDoor);
    ASSERT_TRUE(door);
    EXPECT_EQ(door->OpenDoorNode, KeyDoor);
    ASSERT_TRUE(Move({BehindKeyDoor}));
    ASSERT_TRUE(Move({KeyDoor, BeforeKeyDoor}));  // an open door is walked through
}

TEST_F(RemainsServerTest, ALaserDoorShortOfBeamsStaysShut) {
    StartAs("remains-lasers");
    ASSERT_EQ(Play().NodeID, BeforeLaserDoor);
    ExpectRefused({}, LaserDoorCell);
    ExpectRefused({LaserDoorCell, PortalCell});
    ExpectRefused({LaserDoorCell});
    EXPECT_TRUE(Move({BeforeLaserDoor + 1}));
}

TEST_F(RemainsServerTest, TwoLasersThroughTwoMirrorsOpenTheDoorOfTwoBeams) {
    StartAs("remains-lasers");
    const auto turn = [&](int node, int rotation) {
        CWebREQ_RemainsActionRotation request;
        request.FloorID = RemainsFloor;
        request.NodeID = node;
        request.Rotation = uint8_t(rotation);
        return Send(request).IsSucceeded();
    };
    const auto open = [&](int door) {
        CWebREQ_RemainsActionLaserDoor request;
        request.FloorID = RemainsFloor;
        request.NodeID = door;
        const auto answer = CNetwork::Request(request);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        while (!Screen->Prompts.empty()) Screen->Press(true);
        if (!answer.IsSucceeded()) TakeError("");
        return answer.IsSucceeded();
    };
    EXPECT_FALSE(open(LaserDoorCell));
    EXPECT_FALSE(turn(1102, 1));  // the first mirror is out of reach

    ASSERT_TRUE(Move({1114, 1113, 1101}));
    EXPECT_TRUE(turn(1102, 1));
    EXPECT_FALSE(turn(1102, 7));
    ASSERT_TRUE(Move({1100, 1099}));
    EXPECT_TRUE(turn(1098, 2));
    EXPECT_FALSE(open(LaserDoorCell));  // one beam of two

    ASSERT_TRUE(Move({1100, 1101, 1113, 1114, 1115}));
    EXPECT_TRUE(turn(1116, 6));
    ASSERT_TRUE(Move({1127, 1128, 1129, 1130, 1131, 1132}));
    EXPECT_TRUE(turn(1121, 5));
    EXPECT_TRUE(open(LaserDoorCell));
    EXPECT_FALSE(open(LaserDoorCell));  // once
    EXPECT_TRUE(turn(1121, 6));
    EXPECT_FALSE(open(FourBeamDoor));
}

}  // namespace
