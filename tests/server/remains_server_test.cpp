#include "features/remains/remains_messages.h"
#include "features/remains/remains_play_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

namespace {

// Cells of the sample floor: the start, the straight run after it, the first hall's way round to the key, the key
// door at the hall's near corner and the cell behind it, and in the hall of lasers the door of two beams and the portal
// behind it.
constexpr int RemainsFloor = 3701;
constexpr int StartCell = 1001;
constexpr int BeforeKeyDoor = 1049;
constexpr int KeyCell = 1062;
constexpr int KeyDoor = 1065;
constexpr int BehindKeyDoor = 1066;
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
        Screen->PressAll(true);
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

    /// The run's party as the game's team window names it, slot by slot.
    WSDeckData Party() {
        WSDeckData deck;
        for (const int64_t uid : Play().CharList) deck.CharList.push_back(std::to_string(uid));
        return deck;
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
        Screen->PressAll(true);
        TakeError("");
    }
    EXPECT_EQ(Play().CharList, play.CharList);

    // The team is sent slot by slot: an empty slot is 0, and stays an empty slot of the party, without health.
    const std::vector<std::string> heroes = Heroes(2);
    start.CharList = {heroes[0], "0", heroes[1], "0"};
    ASSERT_TRUE(Send(start).IsSucceeded());
    EXPECT_EQ(Play().CharList, (std::vector<int64_t>{ReadUID(heroes[0]), 0, ReadUID(heroes[1]), 0}));
    EXPECT_EQ(Play().HPList, (std::vector<int>{CRemainsPlayData::FullHp, 0, CRemainsPlayData::FullHp, 0}));
    // A team of empty slots only is no party.
    start.CharList = {"0", "0"};
    const auto empty = CNetwork::Request(start);
    ASSERT_TRUE(RunUntil([&] { return empty.IsDone(); }));
    EXPECT_FALSE(empty.IsSucceeded());
    Screen->PressAll(true);
    TakeError("");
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
    ASSERT_TRUE(Move({1017, 1033, BeforeKeyDoor}));

    // Without the key the door is shut, whether the walk ends at it or goes through.
    ExpectRefused({}, KeyDoor);
    ExpectRefused({KeyDoor, BehindKeyDoor});

    ASSERT_TRUE(Move({1033, 1017, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}));
    const auto key = Move({1010, 1011, 1012, 1013, 1014, 1015, 1031, 1046}, KeyCell);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Key, 1);
    // A key cell is not passed again as if it were new, and the walk back ends at the door.
    ASSERT_TRUE(Move({1046, 1031, 1015, 1014, 1013, 1012, 1011, 1010, 1009, 1008}));
    const auto door = Move({1007, 1006, 1005, 1004, 1003, 1002, 1017, 1033, BeforeKeyDoor}, KeyDoor);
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
        Screen->PressAll(true);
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
    EXPECT_TRUE(turn(1102, 1));         // away from it, but still beside a cell walked
    EXPECT_FALSE(open(LaserDoorCell));  // one beam of two

    ASSERT_TRUE(Move({1100, 1101, 1113, 1114, 1115}));
    EXPECT_TRUE(turn(1116, 6));
    ASSERT_TRUE(Move({1127, 1128, 1129, 1130, 1131, 1132}));
    EXPECT_TRUE(turn(1121, 5));
    EXPECT_TRUE(open(LaserDoorCell));
    EXPECT_FALSE(open(LaserDoorCell));  // once
    EXPECT_TRUE(turn(1121, 6));
    EXPECT_FALSE(open(FourBeamDoor));

    // Through the open door, the portal takes the party down to the other room.
    const auto down = Move({1131, 1130, 1129, 1128, 1127, LaserDoorCell}, PortalCell);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->MoveNode, 2001);
    EXPECT_EQ(Play().NodeID, 2001);
    EXPECT_TRUE(Move({2002}));
}

TEST_F(RemainsServerTest, ANewRunBeginsAfreshButTheOpenedBoxesStayOpenedAndPaid) {
    StartAs("remains-floors");
    CWebREQ_RemainsStart start;
    start.FloorID = RemainsFloor;
    start.New = 1;
    start.CharList = Heroes(2);
    const auto begun = Send(start);
    ASSERT_TRUE(begun.IsSucceeded());
    std::vector<int> kept;
    for (const WSRemainsNodeData& node : begun->NodeList)
        if (node.ActionType != 0) kept.push_back(node.NodeID);
    // The start cell is the new run's own; the two boxes opened in the old run stay opened.
    EXPECT_EQ(kept, (std::vector<int>{1020, 1060, StartCell}));
    EXPECT_EQ(Play().NodeID, StartCell);

    // Walking onto an opened box again pays nothing.
    const auto box = Move({1017, 1018, 1019}, 1020);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->RewardList.empty());
}

// In the hall of weights: the party stands between the weights of 2 and 3, beside the cannon.
constexpr int LightWeight = 1068;
constexpr int HeavyWeight = 1070;
constexpr int BesideBalance = 1071;
constexpr int Balance = 1072;
constexpr int BalanceBlock = 1095;
constexpr int Cannon = 1083;
constexpr int Rock = 1086;
constexpr int Brazier = 1076;
constexpr int Bomb = 1079;
constexpr int SecondBomb = 1093;

CWebREQ_RemainsAction ActOn(std::vector<int> cells) {
    CWebREQ_RemainsAction request;
    request.NodeID = std::move(cells);
    return request;
}

template <class R>
R At(int cell) {
    R request;
    request.NodeID = cell;
    return request;
}

CWebREQ_RemainsActionRotation Turn(int cell, int rotation) {
    auto request = At<CWebREQ_RemainsActionRotation>(cell);
    request.Rotation = uint8_t(rotation);
    return request;
}

CWebREQ_RemainsSelectArtifact Pick(int artifactID, std::string discardUID = "0") {
    CWebREQ_RemainsSelectArtifact request;
    request.PickArtifactID = artifactID;
    request.DiscardUID = std::move(discardUID);
    return request;
}

class RemainsActionTest : public RemainsServerTest {
protected:
    template <class R>
    Shared<typename R::Answer> Act(R request) {
        request.FloorID = RemainsFloor;
        const auto answer = Send(std::move(request));
        return answer.IsSucceeded() ? answer.operator->() : nullptr;
    }

    template <class R>
    void ExpectActRefused(R request) {
        request.FloorID = RemainsFloor;
        const WSRemainsPlayData before = Play();
        ServerTest::ExpectRefused(std::move(request));
        const WSRemainsPlayData after = Play();
        EXPECT_EQ(after.Weight, before.Weight) << R::Path;
        EXPECT_EQ(after.BrazierTurn, before.BrazierTurn) << R::Path;
    }

    static CWebREQ_RemainsActionBeamBalance ToBalance() { return At<CWebREQ_RemainsActionBeamBalance>(Balance); }

    const WSRemainsNodeData* Record(int nodeID) {
        m_Info = Send(CWebREQ_RemainsInfo{}).operator->();
        for (const WSRemainsData& floor : m_Info->RemainsList)
            for (const WSRemainsNodeData& node : floor.NodeList)
                if (node.NodeID == nodeID) return &node;
        return nullptr;
    }

private:
    Shared<CWebRES_RemainsInfo> m_Info;
};

TEST_F(RemainsActionTest, WeightsOnTheBalanceLowerItsBlockOnceTheyMakeItsWeight) {
    StartAs("remains-weights");
    ExpectActRefused(ToBalance());  // not beside it
    const auto heavy = Move({}, HeavyWeight);
    ASSERT_TRUE(heavy);
    EXPECT_EQ(heavy->Weight, 3);
    ExpectRefused({HeavyWeight - 1}, LightWeight);  // a second weight while one is carried
    ASSERT_TRUE(Move({BesideBalance}));
    ExpectRefused({Balance, BesideBalance + 2});  // the balance ends a walk

    const auto first = Act(ToBalance());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->NodeList.size(), 1u);
    EXPECT_EQ(first->NodeList[0].Value, 3);
    EXPECT_EQ(first->NodeList[0].ActionType, 0);
    EXPECT_EQ(first->PlayInfo->Weight, 0);
    ExpectActRefused(ToBalance());  // with no weight carried

    ASSERT_TRUE(Move({HeavyWeight, HeavyWeight - 1}, LightWeight));
    ASSERT_TRUE(Move({HeavyWeight - 1, HeavyWeight, BesideBalance}));
    const auto full = Act(ToBalance());
    ASSERT_TRUE(full);
    ASSERT_EQ(full->NodeList.size(), 2u);
    EXPECT_EQ(full->NodeList[0].Value, 5);
    EXPECT_NE(full->NodeList[0].ActionType, 0);
    EXPECT_EQ(full->NodeList[1].NodeID, BalanceBlock);
    ASSERT_TRUE(Record(BalanceBlock));
    EXPECT_NE(Record(BalanceBlock)->ActionType, 0);
}

TEST_F(RemainsActionTest, TheCannonBreaksTheFirstRockOnItsWayAndNothingOnAWayNotWalked) {
    StartAs("remains-weights");
    const auto fire = [] { return ActOn({Cannon}); };
    // Facing its first way, over cells never walked, the ball meets nothing.
    ExpectActRefused(fire());
    ASSERT_TRUE(Act(Turn(Cannon, 2)));
    ExpectActRefused(fire());  // the cells before the rock are not walked yet
    ASSERT_TRUE(Move({1084, 1085}));
    ASSERT_TRUE(Move({1084}));
    const auto shot = Act(fire());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->NodeList.size(), 1u);
    EXPECT_EQ(shot->NodeList[0].NodeID, Rock);
    EXPECT_EQ(shot->NodeList[0].ActionType, 3);
    ExpectActRefused(ActOn({Cannon, Rock}));
}

TEST_F(RemainsActionTest, TheBraziersFireSetsOffTheBombsBesideThePartyAndTheirNeighbours) {
    StartAs("remains-braziers");
    const auto light = [] { return ActOn({Bomb}); };
    ExpectActRefused(light());  // out of reach, and without fire
    const auto fire = Act(At<CWebREQ_RemainsActionBrazier>(Brazier));
    ASSERT_TRUE(fire);
    ASSERT_TRUE(fire->PlayInfo);
    EXPECT_EQ(fire->PlayInfo->BrazierTurn, 5);
    ExpectActRefused(At<CWebREQ_RemainsActionBrazier>(Brazier));  // taken, and not lit again yet

    ASSERT_TRUE(Move({}, Brazier));
    ASSERT_TRUE(Move({1077, 1078}));
    EXPECT_EQ(Play().BrazierTurn, 2);
    ExpectActRefused(ActOn({Bomb, Bomb}));
    const auto blast = Act(light());
    ASSERT_TRUE(blast);
    ASSERT_FALSE(blast->NodeList.empty());
    EXPECT_EQ(blast->NodeList[0].NodeID, Bomb);
    const auto second = std::ranges::find(blast->NodeList, SecondBomb, &WSRemainsNodeData::NodeID);
    ASSERT_NE(second, blast->NodeList.end());
    EXPECT_EQ(second->ActionType, 3);  // set off by the first
    EXPECT_EQ(Play().BrazierTurn, 0);
    ASSERT_TRUE(Record(Brazier));
    EXPECT_EQ(Record(Brazier)->ActionType, 0);  // the spent fire lights the brazier again
    ExpectActRefused(ActOn({SecondBomb}));
}

TEST_F(RemainsActionTest, OnlyAnArtifactOnOfferIsTaken) {
    StartAs("remains-run");
    ExpectActRefused(Pick(3701002));  // nothing on offer
    ASSERT_TRUE(Move({1002, 1003, 1004, 1005, 1006, 1007, 1023}));
    const auto offered = Move({}, 1039);
    ASSERT_TRUE(offered);
    ASSERT_TRUE(offered->SelectArtifactList);
    EXPECT_EQ(*offered->SelectArtifactList, (std::vector<int>{3701002, 3701003, 3701004}));
    ExpectActRefused(Pick(3701005));
    ExpectActRefused(Pick(3701002, "77"));
    const auto taken = Act(Pick(3701003));
    ASSERT_TRUE(taken);
    ASSERT_TRUE(taken->ArtifactList);
    ASSERT_EQ(taken->ArtifactList->size(), 1u);
    EXPECT_EQ(taken->ArtifactList->front().ArtifactID, 3701003);
    ExpectActRefused(Pick(3701002));  // the offer is over
}

TEST_F(RemainsActionTest, ABattleOfAFloorPlayedOnceIsFoughtAndNeverPassedBy) {
    const auto skip = [](int cell, int dungeon) {
        CWebREQ_RemainsSkipDungeon request;
        request.NodeID = cell;
        request.DungeonID = dungeon;
        return request;
    };
    StartAs("remains-run");
    ExpectActRefused(skip(1045, 3701101));  // not there yet
    ASSERT_TRUE(Move(RemainsRun(1002, 10)));
    ASSERT_TRUE(Move({1012, 1013, 1029}, 1045));
    ExpectActRefused(skip(1045, 3701101));
    EXPECT_FALSE(Record(1045) && Record(1045)->ActionType != 0);
}

TEST_F(RemainsActionTest, TheBoardsDungeonsStartFromTheirCellAndTheServerKeepsTheWounds) {
    StartAs("remains-braziers");
    ASSERT_TRUE(Move({}, 1090));  // the named foe beside the brazier
    const auto start = [party = Party()](int cell, int dungeon) {
        CWebREQ_DungeonStart request;
        request.Deck = party;
        request.DungeonID = dungeon;
        request.FloorID = RemainsFloor;
        request.NodeID = cell;
        return request;
    };
    ServerTest::ExpectRefused(start(1076, 3701102));  // a cell the party is not on
    ServerTest::ExpectRefused(start(1090, 3701101));  // another cell's dungeon
    ASSERT_TRUE(Send(start(1090, 3701102)).IsSucceeded());

    CWebREQ_DungeonComplete complete;

    complete.PlayTime = WonPlayTime;
    complete.DungeonID = 3701102;
    complete.IsClear = 1;
    complete.HPList = {250000, 40000};  // the first hero claims to have come out stronger than whole
    const auto won = Send(complete);
    ASSERT_TRUE(won.IsSucceeded());
    EXPECT_EQ(won->SelectArtifactList.size(), 3u);
    EXPECT_EQ(Play().HPList, (std::vector<int>{100000, 40000}));
    ASSERT_TRUE(Record(1090));
    EXPECT_NE(Record(1090)->ActionType, 0);
    ServerTest::ExpectRefused(start(1090, 3701102));  // done with
}

TEST_F(RemainsActionTest, ABattleIsFoughtFromBesideItsCellAndItsWinPutsThePartyOnIt) {
    StartAs("remains-battle");  // the party stands beside the first foe, far from the named one
    const auto start = [party = Party()](int cell, int dungeon) {
        CWebREQ_DungeonStart request;
        request.Deck = party;
        request.DungeonID = dungeon;
        request.FloorID = RemainsFloor;
        request.NodeID = cell;
        return request;
    };
    ServerTest::ExpectRefused(start(1090, 3701102));  // a foe across the hall
    ASSERT_TRUE(Send(start(1045, 3701101)).IsSucceeded());
    CWebREQ_DungeonComplete complete;
    complete.PlayTime = WonPlayTime;
    complete.DungeonID = 3701101;
    complete.IsClear = 1;
    complete.HPList = Play().HPList;
    ASSERT_TRUE(Send(complete).IsSucceeded());
    EXPECT_EQ(Play().NodeID, 1045);
}

// The party fights its battles as the run has left it: no hero comes in from outside it, and a party that has all
// fallen fights no more.
TEST_F(RemainsActionTest, ABattleIsFoughtByThePartyAloneAndNotOnceItHasAllFallen) {
    StartAs("remains-battle");
    CWebREQ_DungeonStart start;
    start.Deck = Party();
    start.DungeonID = 3701101;
    start.FloorID = RemainsFloor;
    start.NodeID = 1045;
    CWebREQ_DungeonStart outsiders = start;
    outsiders.Deck = Team();
    ASSERT_GT(outsiders.Deck.CharList.size(), start.Deck.CharList.size());
    ServerTest::ExpectRefused(outsiders);

    ASSERT_TRUE(Send(start).IsSucceeded());
    CWebREQ_DungeonComplete lost;
    lost.PlayTime = WonPlayTime;
    lost.DungeonID = 3701101;
    lost.HPList = {0, 0};
    ASSERT_TRUE(Send(lost).IsSucceeded());
    ASSERT_EQ(Play().HPList, (std::vector<int>{0, 0}));
    ServerTest::ExpectRefused(start);
    EXPECT_FALSE(Record(1045) && Record(1045)->ActionType != 0) << "the fallen party won nothing";
}

TEST_F(RemainsActionTest, StonesAreWalkedInTheirOrderAndAStepOffBeforeTheLastThrowsThePartyBack) {
    StartAs("remains-stones");  // beside the first of three stones, each naming the one before it
    for (const int stone : {1052, 1053}) {
        const auto step = Move({}, stone);
        ASSERT_TRUE(step) << stone;
        EXPECT_EQ(step->MoveNode, stone);
    }
    // Off the row before its last stone: the party is sent back to where the run began.
    const auto off = Move({1038});
    ASSERT_TRUE(off);
    EXPECT_EQ(off->MoveNode, 1051);
    EXPECT_EQ(Play().NodeID, 1051);
    // The stones walked stay walked: the next walk over them is a plain one.
    const auto again = Move({1052, 1053});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->MoveNode, 1053);
}

TEST_F(RemainsActionTest, ARunOfStonesWalkedToItsLastLetsThePartyStepOff) {
    StartAs("remains-stones");
    for (const int stone : {1052, 1053, 1054}) ASSERT_TRUE(Move({}, stone)) << stone;
    const auto off = Move({1055, 1056});
    ASSERT_TRUE(off);
    EXPECT_EQ(off->MoveNode, 1056);
    EXPECT_EQ(Play().NodeID, 1056);
    ASSERT_TRUE(Record(1054));
    EXPECT_NE(Record(1054)->ActionType, 0);
}

TEST_F(RemainsActionTest, AStoryCellIsDoneOnlyByItsOwnStoryAndLeavesTheWoundsAlone) {
    StartAs("remains-stones");
    CWebREQ_DungeonComplete complete;
    complete.PlayTime = WonPlayTime;
    complete.DungeonID = 3701901;
    complete.IsClear = 1;
    complete.HPList = {1, 1};
    ServerTest::ExpectRefused(complete);  // no story was started
    ASSERT_TRUE(Move({}, 1050));
    CWebREQ_DungeonStart start;
    start.Deck = Team();
    start.DungeonID = 3701901;
    start.FloorID = RemainsFloor;
    start.NodeID = 1050;
    ASSERT_TRUE(Send(start).IsSucceeded());
    const std::vector<int> before = Play().HPList;
    ASSERT_TRUE(Send(complete).IsSucceeded());
    EXPECT_EQ(Play().HPList, before);
    EXPECT_EQ(Play().NodeID, 1050);
    ASSERT_TRUE(Record(1050));
    EXPECT_NE(Record(1050)->ActionType, 0);
    ServerTest::ExpectRefused(start);  // done with
}

TEST_F(RemainsActionTest, ALoopFloorsWeeklyRewardIsOneOfItsLinesOnceAWeekAndRaisesTheLoopLevel) {
    StartAs("remains-loop-clear");
    const auto choose = [](int floorID, std::string line) {
        CWebREQ_RemainsSelectReward request;
        request.FloorID = floorID;
        request.SelectID = std::move(line);
        return request;
    };
    const auto level = [&] {
        const auto info = Send(CWebREQ_RemainsInfo{});
        const auto loop = std::ranges::find(info->RemainsLoopList, 3711, &WSRemainsLoopData::GroupID);
        return loop == info->RemainsLoopList.end() ? 0 : int(loop->GroupLevel);
    };
    ASSERT_EQ(level(), 1);
    ServerTest::ExpectRefused(choose(3711, "1000099"));  // not a line of the reward
    ServerTest::ExpectRefused(choose(3701, "1000007"));  // no run there, and no weekly reward
    const auto taken = Send(choose(3711, "1000007"));
    ASSERT_TRUE(taken.IsSucceeded());
    ASSERT_FALSE(taken->RewardList.empty());
    EXPECT_EQ(level(), 2);
    ServerTest::ExpectRefused(choose(3711, "1000002"));  // once a week
    const auto info = Send(CWebREQ_RemainsInfo{});
    const auto floor = std::ranges::find(info->RemainsList, 3711, &WSRemainsData::FloorID);
    ASSERT_NE(floor, info->RemainsList.end());
    EXPECT_EQ(floor->IsAdditionReward, 1);
}

TEST_F(RemainsActionTest, OnlyALoopFloorIsSkippedToItsEnd) {
    StartAs("remains-run");
    CWebREQ_RemainsSkipNode request;
    request.BattlePower = 999999999;
    ExpectActRefused(request);
    EXPECT_EQ(Play().NodeID, StartCell);
}

TEST_F(RemainsActionTest, ALoopFloorIsSkippedForATicketToTheCellBeforeItsRareBox) {
    StartAs("remains-loop-skip");
    CWebREQ_RemainsStart start;
    start.FloorID = 3711;
    start.New = 1;
    start.CharList = Heroes(2);
    ASSERT_TRUE(Send(start).IsSucceeded());
    CWebREQ_RemainsSkipNode request;
    request.FloorID = 3711;
    request.BattlePower = 1;  // the server weighs the party itself
    const auto skipped = Send(request);
    ASSERT_TRUE(skipped.IsSucceeded());
    EXPECT_EQ(Play().NodeID, 1013);
    ASSERT_TRUE(skipped->ItemData);
    EXPECT_EQ(skipped->ItemData->ItemID, 1000000);
    EXPECT_EQ(skipped->ItemData->Quantity, 1);
    ASSERT_TRUE(Send(request).IsSucceeded());
    // The tickets are spent.
    ServerTest::ExpectRefused(request);
    EXPECT_EQ(Play().NodeID, 1013);
}

}  // namespace

TEST_F(RemainsActionTest, ALoopFloorsFoeIsPassedByOnlyByAPartyStrongEnoughAndThePartyWalksOnFromItsCell) {
    StartAs("remains-loop-skip");
    const auto begin = [this](int floorID) {
        CWebREQ_RemainsStart start;
        start.FloorID = floorID;
        start.New = 1;
        start.CharList = Heroes(2);
        ASSERT_TRUE(Send(start).IsSucceeded());
    };
    const auto skip = [](int floorID, int dungeonID) {
        CWebREQ_RemainsSkipDungeon request;
        request.FloorID = floorID;
        request.NodeID = 1008;
        request.DungeonID = dungeonID;
        return request;
    };
    // The second floor's guard is far beyond the party: it is fought.
    begin(3712);
    ServerTest::ExpectRefused(skip(3712, 3711102));
    EXPECT_EQ(Play().NodeID, 1001);

    begin(3711);
    ServerTest::ExpectRefused(skip(3711, 3711102));  // not this cell's foe
    const auto passed = Send(skip(3711, 3711101));
    ASSERT_TRUE(passed.IsSucceeded());
    EXPECT_EQ(passed->SelectArtifactList.size(), 3u);
    EXPECT_EQ(Play().NodeID, 1008);
    ServerTest::ExpectRefused(skip(3711, 3711101));  // done with

    // From the foe's cell the walk goes on.
    CWebREQ_RemainsMove on;
    on.FloorID = 3711;
    on.MoveList = {1009, 1010};
    ASSERT_TRUE(Send(on).IsSucceeded());
    EXPECT_EQ(Play().NodeID, 1010);
}
