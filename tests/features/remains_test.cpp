/*
 * Runs CPveRemainsDataManager against small tables and scripted server answers. A test usually
 * calls Refresh to load a play through "remains/info", then sends a request or sets state
 * directly, and reads the result from the answer object or from the manager. The manager is a
 * single instance that outlives each test, so state set in one test can reach the next unless it
 * is loaded anew or put back. Requests finish through callbacks, which is why the tests keep
 * running the service until a flag or a pointer is set.
 */
#include "data/modes/remains_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/arena/pvp_manager.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"

namespace {

// The common ground for the tests: two floors played once, two levels of one loop group, and a
// first floor with a laser, a rock, three mirrors and a door. Tests that need other nodes add rows
// with ids above 7.
struct RemainsTest : WithService<TableTest> {
    RemainsTest() {
        // The value works as a percentage: 500 means five times a dungeon's recommended power when
        // a skip is weighed.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="REMAINS_SKIP_EFFECT_RATE" ValueString="500"/>)");
        // Floor 2 depends on floor 1 through ClearRemainsID. Floors 3 and 4 are levels 1 and 2 of
        // the same loop group, so 4 stays shut until the group reaches level 2.
        LoadRows(TEMPLET_TYPE::RemainsFloorTemplet, R"(
            <Row ID="1" FloorType="FT_ONCE"/>
            <Row ID="2" FloorType="FT_ONCE" ClearRemainsID="1"/>
            <Row ID="3" FloorType="FT_LOOP" GroupID="1" GroupLevel="1" ResetValue="2"/>
            <Row ID="4" FloorType="FT_LOOP" GroupID="1" GroupLevel="2"/>)");
        // For mirrors and the door, Value_1 and Value_2 name where light comes from when the
        // sender faces 1 or 2. Mirror 4 is lit by mirror 6 facing 1, or by laser 2 facing 2 with
        // node 3 in between; the door is lit by mirror 6 facing 1 or laser 2 facing 2.
        LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, R"(
            <Row ID="1" FloorID="1" NodeID="1" NodeType="NT_RARE_BOX"/>
            <Row ID="2" FloorID="1" NodeID="2" NodeType="NT_LASER"/>
            <Row ID="3" FloorID="1" NodeID="3" NodeType="NT_ROCK"/>
            <Row ID="4" FloorID="1" NodeID="4" NodeType="NT_MIRROR" Value_1="6" Value_2="2,3"/>
            <Row ID="5" FloorID="1" NodeID="5" NodeType="NT_MIRROR" Value_1="4"/>
            <Row ID="6" FloorID="1" NodeID="6" NodeType="NT_MIRROR" Value_1="5"/>
            <Row ID="7" FloorID="1" NodeID="7" NodeType="NT_LASER_DOOR" Value_1="6" Value_2="2"/>)");
        std::vector<Handle<Node>> rooms;
        Remains.LoadMap(1, rooms);
    }

    // Loads the given JSON as the server's state. The answer has to be registered before
    // Initialize sends its request. A failed wait ends this helper alone, so the calling test
    // would go on with whatever state the manager has.
    void Refresh(const std::string& answer) {
        Service.Answer("remains/info", answer);
        bool done = false;
        Remains.Initialize(true, [&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }

    CPveRemainsDataManager& Remains = CPveRemainsDataManager::Instance();
};

}  // namespace

TEST_F(RemainsTest, FloorsOpenWithRareBoxesAndLoopLevels) {
    // The server lists floor 2, yet the manager holds no record of it until floor 1's rare box is
    // opened below.
    Refresh(R"({"RemainsList":[{"FloorID":1},{"FloorID":2}],"PlayInfo":{"FloorID":3,"Play":1}})");
    EXPECT_FALSE(Remains.GetRemainsData(2));
    EXPECT_TRUE(Remains.IsOpenArea(3));
    EXPECT_FALSE(Remains.IsOpenArea(4));

    // Floor 1 has one rare box, so a count of 1 meets what floor 2 waits for. The next call names
    // floor 4, which has no record, and must not create one.
    Remains.SetOpenBoxCount(1, 1, 1);
    Remains.SetOpenBoxCount(1, 4, 1);
    EXPECT_FALSE(Remains.GetRemainsData(4)) << "a box opened on a floor without a record makes none";
    // Floor 3 is the floor in play and its group's top level, so clearing it raises group 1 to
    // level 2, the level of floor 4.
    Remains.SetCheckLoopLevel(3);
    EXPECT_TRUE(Remains.IsOpenArea(4));
    EXPECT_EQ(Remains.GetClearLoopFloorCount(), 1);

    // The server knows floor 2 already, and the loop floors are not this week's, so nothing is asked.
    ASSERT_TRUE(RunToEnd(Remains.CheckNewAreaOpen(true)));
    Remains.LoadNewOpenArea();
    // Floor 4 opened as well, but by its loop level, and is not in this list.
    EXPECT_EQ(Remains.NewOpenList, std::vector{2});

    // A floor told of once is open from then on: the checks that follow each lobby and result neither ask for it
    // nor tell of it again.
    EXPECT_TRUE(Remains.GetRemainsData(2));
    // Takes floor 2 off the list of news, as when the player has been told. The checks after it
    // must not put it back.
    Remains.DeleteOpenArea(2);
    for (const bool afterResult : {false, true}) ASSERT_TRUE(RunToEnd(Remains.CheckNewAreaOpen(afterResult)));
    EXPECT_TRUE(Service.Requests("remains/open").empty());
    Remains.LoadNewOpenArea();
    EXPECT_TRUE(Remains.NewOpenList.empty());
}

// The results are differences between the play held and the answer, so they have to be worked out
// before the answer replaces what is held; afterwards both sides would be equal.
TEST_F(RemainsTest, AMoveTellsWhatChangedAndThenTakesIt) {
    LoadRows(TEMPLET_TYPE::ArtifactTemplet, R"(<Row ID="5" ArtifactType="ART_CURSE"/>)");
    // Character 11 starts dead and 12 and 13 alive, so one answer can show a revival, 0 to 500,
    // and a death, 300 to 0, side by side.
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11,12,13],"HPList":[0,300,300]}})");
    // These become the artifacts held, with UIDs 1 and 2 given in order.
    Remains.SetSkipArtifacts({5, 9});
    // Artifacts are matched by UID: 1 is held already, 3 is new and a curse, and 2, with id 9, is
    // gone. Matching by id 5 would miss the new one. The 0 in the offer is an empty place and is
    // dropped, so one choice is left.
    Service.Answer("remains/move", R"({"CharList":[11,12],"HPList":[500,0,400],"SelectArtifactList":[0,12],
        "ArtifactList":[{"ArtifactUID":1,"ArtifactID":5},{"ArtifactUID":3,"ArtifactID":5}]})");

    Shared<CWebRES_RemainsMove> move;
    Remains.ReqestMoveCell(1, {2, 3}, 0, [&](auto answer) { move = answer; });
    ASSERT_TRUE(RunUntil([&] { return bool(move); }));
    EXPECT_EQ(move->ResultRebirthCharList, std::vector<int64_t>{11});
    EXPECT_EQ(move->ResultDeathCharList, std::vector<int64_t>{12});
    EXPECT_TRUE(move->IsChangedHp);
    ASSERT_EQ(move->ResultCurseArtifactList.size(), 1u);
    EXPECT_EQ(move->ResultCurseArtifactList[0].ArtifactUID, 3);
    EXPECT_EQ(move->ResultRemoveArtifactList.at(0).ArtifactID, 9);
    EXPECT_EQ(Remains.GetCurrentNode(1), 3);
    // The third health value is taken although the answer's CharList names just two characters.
    EXPECT_EQ(Remains.PlayInfo->GetHp(2), 400);
    EXPECT_EQ(Remains.GetSelectArtifact().size(), 1u);
    EXPECT_EQ(Remains.GetActiveNodeCount(NODE_TYPE::NT_ROCK), 1);
}

// A walk's find is the bundle of all its rewards, and of it only the assets, heroes, items, pieces and tickets.
TEST_F(RemainsTest, AWalksFindIsItsWholeBundleOfAssetsHeroesItemsPiecesAndTickets) {
    // The health of 100000 is a full one. The later answers carry only rewards, so gold and league
    // points are what can change.
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11],"HPList":[100000]}})");
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    const int league = CPVPManager::Instance().LeaguePoint;
    const auto walk = [&](const std::string& rewards) {
        Service.Answer("remains/move", R"({"RewardList":)" + rewards + "}");
        Shared<CWebRES_RemainsMove> move;
        Remains.ReqestMoveCell(1, {3}, 0, [&](auto answer) { move = answer; });
        // EXPECT is used because a fatal ASSERT needs a function that returns nothing, and this
        // lambda returns the move. The callers check the pointer before they read it.
        EXPECT_TRUE(RunUntil([&] { return bool(move); }));
        return move;
    };
    // Without the bundle of all, nothing is found.
    const auto partial = walk(R"([{"RewardType":1,"AssetList":[{"AssetType":0,"Quantity":900}]}])");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->ResultInfoList.empty());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);

    // The bundle of all is the entry with RewardType 0. It is found although it stands second,
    // behind an entry of another type.
    const auto found = walk(R"([{"RewardType":1},{"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":900}],
        "PVPLeaguePoint":40}])");
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->ResultInfoList.empty());
    // The quantity told is the new total, so the check is on 900 itself and not on `gold` plus
    // 900.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 900);
    EXPECT_EQ(CPVPManager::Instance().LeaguePoint, league) << "a walk finds no league points";
}

// IsChangedHp stays false for 300 to 400, where the character neither died nor came back to life.
TEST_F(RemainsTest, AWoundHealedIsNoChangeAndTurnsWrapRoundTheSixFaces) {
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11],"HPList":[300]}})");
    Service.Answer("remains/move", R"({"CharList":[11],"HPList":[400]})");
    Shared<CWebRES_RemainsMove> move;
    Remains.ReqestMoveCell(1, {2}, 0, [&](auto answer) { move = answer; });
    ASSERT_TRUE(RunUntil([&] { return bool(move); }));
    EXPECT_FALSE(move->IsChangedHp);
    EXPECT_TRUE(move->ResultRebirthCharList.empty());

    Service.Answer("remains/actionRotation", R"({"NodeList":[]})");
    struct Case {
        int facing, step, sent;
    };
    // Faces run from 1 to 6: 1 - 1 = 0 wraps to 6, 6 + 1 = 7 wraps to 1, and 3 + 1 = 4 needs no
    // wrap. The request carries the face arrived at, not the step.
    for (const Case c : {Case{1, -1, 6}, Case{6, 1, 1}, Case{3, 1, 4}}) {
        bool done = false;
        Remains.RequestRotationCell(1, c.step, 4, c.facing, [&](auto) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        EXPECT_EQ(Service.Last("remains/actionRotation")["Rotation"].AsInt64(), c.sent) << c.facing << c.step;
    }

    CWebRES_RemainsSkipDungeon skip;
    // The same two ids in a move's answer leave one choice, because there the 0 is dropped.
    skip.SelectArtifactList = {0, 12};
    EXPECT_EQ(skip.GetSelectArtifactList().size(), 2u) << "a skipped battle keeps every offered id";
}

TEST_F(RemainsTest, AWonBattleWaitsToBeResumedAndMarksItsChoice) {
    LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, R"(<Row ID="8" FloorID="1" NodeID="8" NodeType="NT_BATTLE"/>)");
    std::vector<Handle<Node>> rooms;
    // Node 8 was added after the fixture loaded the floor, so the map is loaded once more to take
    // it in.
    Remains.LoadMap(1, rooms);
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"NodeID":3,"CharList":[11],"HPList":[300]}})");
    // The battle node starts as complete, so the checks below show whether SetBattleClear changed
    // its state.
    Remains.UpdateNodeList({{.NodeID = 8, .ActionType = NAST_ACTION_COMPLETE}});

    // Without a battle in hand the offer is only kept.
    Remains.SetBattleActionNode(0);
    Remains.SetBattleClear({{.ArtifactID = 7}});
    EXPECT_FALSE(Remains.IsRemainsBattle());
    EXPECT_EQ(Remains.GetSelectArtifact().size(), 1u);

    Remains.SetBattleActionNode(8);
    // An empty offer also clears the one kept from the step before; otherwise artifact 7 would
    // still be up for choice.
    Remains.SetBattleClear({});
    EXPECT_EQ(Remains.GetContinueNodeIdInfo(), 8);
    EXPECT_EQ(Remains.GetNodeData(8)->ActionType, NAST_ACTION_COMPLETE) << "nothing offered, nothing to choose";
    EXPECT_TRUE(Remains.GetSelectArtifact().empty());
    EXPECT_EQ(Remains.GetCurrentNode(1), 3) << "where the party stands comes with the next word of the server";

    // The battle node is set again before the second clear. This time something is offered, so the
    // node moves from complete to NAST_ACTION_2, the state in which a choice is still open.
    Remains.SetBattleActionNode(8);
    Remains.SetBattleClear({{.ArtifactID = 7}});
    EXPECT_EQ(Remains.GetNodeData(8)->ActionType, NAST_ACTION_2);
    // The manager outlives the test, so the node to resume is reset and does not leak into the
    // next one.
    Remains.ResetContinueNodeIdInfo();
}

TEST_F(RemainsTest, KeysInHandAreTheKeysTakenLessTheDoorsTheyOpened) {
    LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, R"(
        <Row ID="11" FloorID="1" NodeID="11" NodeType="NT_KEY"/>
        <Row ID="12" FloorID="1" NodeID="12" NodeType="NT_KEY"/>
        <Row ID="13" FloorID="1" NodeID="13" NodeType="NT_KEY"/>
        <Row ID="14" FloorID="1" NodeID="14" NodeType="NT_DOOR_KEY"/>)");
    std::vector<Handle<Node>> rooms;
    // Reloads the map so that the three key nodes and the key door are part of floor 1.
    Remains.LoadMap(1, rooms);
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11],"HPList":[300]}})");

    struct Case {
        std::vector<int> taken;
        int inHand;
    };
    for (const Case& c : {Case{{11, 12, 13}, 2}, Case{{11}, 0}}) {
        // The list is replaced for each case and starts with one opened door. Three keys taken
        // less one door leave 2 in hand; one key less one door leaves 0.
        Remains.NodeList = {{.FloorID = 1, .NodeID = 14, .ActionType = NAST_ACTION_COMPLETE}};
        for (const int key : c.taken) Remains.NodeList.push_back({.FloorID = 1, .NodeID = key, .ActionType = 1});
        int found = 0, onFloor = 0;
        EXPECT_EQ(Remains.GetKeyNodeInfo(1, found, onFloor), c.inHand > 0);
        EXPECT_EQ(Remains.KeyCount, c.inHand);
        // Counts the key nodes that the floor has, so it is 3 whether one or all of them were
        // taken.
        EXPECT_EQ(onFloor, 3);
        EXPECT_EQ(Remains.IsUseKey(), c.inHand > 0);
    }
}

TEST_F(RemainsTest, ARingOfMirrorsNeedsALaser) {
    // The laser (2) faces the first mirror (4) past a rock (3); the mirrors face round in a ring, 4 to 6 to 5 to 4.
    for (const int mirror : {4, 5, 6}) Remains.UpdateNodeList({{.NodeID = mirror, .Rotation = 1}});
    // The laser faces 2, which points at both mirror 4 and the door. Node 3 has no action yet, so
    // the rock still stands and cuts the way to the mirror, though not the way to the door.
    Remains.UpdateNodeList({{.NodeID = 2, .Rotation = 2}, {.NodeID = 3}});
    std::vector<int> drawn;
    const auto draw = [&](int sender) { drawn.push_back(sender); };
    // Looking for light from 6 leads to 5, then 4, then back to 6. The search has to notice the
    // ring and end with false; following senders blindly would never stop. A dark mirror draws
    // nothing, which is why the next check finds the laser alone in `drawn`.
    EXPECT_FALSE(Remains.GetMirrorOnOff(6, draw));
    EXPECT_EQ(Remains.GetLaserDoor(7, draw), 1);  // straight from the laser
    EXPECT_EQ(drawn, std::vector{2});

    drawn.clear();
    // With the rock gone the laser reaches mirror 4, and its light runs on through 5 to 6. The
    // senders are drawn from the source outward, hence 2, 4, 5.
    Remains.UpdateNodeList({{.NodeID = 3, .ActionType = NAST_ACTION_DESTORY}});
    EXPECT_TRUE(Remains.GetMirrorOnOff(6, draw));
    EXPECT_EQ(drawn, (std::vector{2, 4, 5}));
    // The door now has two sources, the laser itself and mirror 6. An empty callback is accepted
    // when just the number is wanted.
    EXPECT_EQ(Remains.GetLaserDoor(7, {}), 2);
}

// The countdown names the largest part of the span that is left, and the day and hour run on without a gap.
TEST_F(RemainsTest, TheLoopResetCountdownNamesTheLargestPartLeft) {
    const CRemainsFloorTemplet floor = *RemainsTables::Instance().GetPveRemainsTemplet(3);
    const WSRemainsWeekData week{.FloorID = 3, .ResetTime = "2030-03-01 05:00:00"};
    // The reset falls ResetValue days after the week's ResetTime, which is 2 for floor 3.
    const DateTime reset = CExtension::ParseDateTime(week.ResetTime, true).AddDays(2);
    const std::string date = GetML("SYS_REMAIN_DATE") + " ";
    struct Case {
        TimeSpan left;
        // Smaller parts are cut off, not rounded: 61 minutes read as 1 hour and 150 seconds as 2
        // minutes. A day is the exception and keeps its hours, so 29 hours read as 1 day and 5
        // hours. Under a whole second the text is empty, without even the date label.
        std::string text;
    } const cases[] = {
        {TimeSpan::FromHours(29), date + GetML("SYS_TIME_DAY", 1) + GetML("SYS_HOUR", 5)},
        {TimeSpan::FromMinutes(61), date + GetML("SYS_HOUR", 1)},
        {TimeSpan::FromSeconds(150), date + GetML("SYS_MINUTE", 2)},
        {TimeSpan::FromSeconds(30), date + GetML("SYS_SECOND", 30)},
        {TimeSpan::FromMilliseconds(500), ""},
    };
    for (const Case& c : cases) {
        // Puts the clock exactly the wanted span before the reset, so that both the text and the
        // span handed back can be checked.
        CPlayer::SetServerTime(reset - c.left);
        TimeSpan left;
        EXPECT_EQ(CPveRemainsDataManager::GetLoopModeResetTime(left, floor, week), c.text) << c.text;
        EXPECT_EQ(left, c.left);
    }
}

// Two hours and thirty seconds before the reset the countdown ticks every second until the last hour begins, and ends
// there; forty minutes and ten seconds before, it waits the ten seconds before its next word.
TEST_F(RemainsTest, TheLoopResetCountdownTicksOnlyThroughItsLastHour) {
    const WSRemainsWeekData week{.FloorID = 3, .ResetTime = "2030-03-01 05:00:00"};
    const DateTime reset = CExtension::ParseDateTime(week.ResetTime, true).AddDays(2);
    int told = 0, refreshed = 0;
    const auto onText = [&told](const std::string&) { ++told; };
    const auto onRefreshed = [&refreshed] { ++refreshed; };

    CPlayer::SetServerTime(reset - TimeSpan::FromHours(2) - TimeSpan::FromSeconds(30));
    ASSERT_TRUE(RunToEnd(Remains.LoopModeUpdateResetTime(week, onText, onRefreshed), 40));
    // Thirty seconds at one word a second make about 30; the upper bound leaves room for a first
    // and a last word.
    EXPECT_GE(told, 30);
    EXPECT_LE(told, 33);
    // The reset itself was not reached, so neither the callback nor a new request for the remains
    // may have run.
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(Service.Requests("remains/info").empty());

    told = 0;
    CPlayer::SetServerTime(reset - TimeSpan::FromMinutes(40) - TimeSpan::FromSeconds(10));
    // The limit of 8 ends before the ten seconds are up and the limit of 12 below ends after them.
    // RunToEnd gives false in both cases, because the countdown is still running.
    EXPECT_FALSE(RunToEnd(Remains.LoopModeUpdateResetTime(week, onText, onRefreshed), 8));
    EXPECT_EQ(told, 1) << "the first word, and nothing until the ten seconds are up";
    told = 0;
    // Sets the same moment again, so the longer run starts from where the shorter one did.
    CPlayer::SetServerTime(reset - TimeSpan::FromMinutes(40) - TimeSpan::FromSeconds(10));
    EXPECT_FALSE(RunToEnd(Remains.LoopModeUpdateResetTime(week, onText, onRefreshed), 12));
    EXPECT_GT(told, 1) << "the word again once the minute turns";
    EXPECT_EQ(refreshed, 0);
}

// Before the server tells of any loop group, asking about one starts it at level 1; a clear raises the group only when
// the floor played is its top level, and two cleared groups still count as the one loop play of the period.
TEST_F(RemainsTest, LoopGroupsStartAtLevelOneAndAClearRaisesOnlyTheTopLevel) {
    Remains.RemainsLoopList.clear();
    // This question has a side effect: for an unknown group it adds a record at level 1 with no
    // clears. Level 2 is therefore locked, and floor 3 is open while floor 4 is not.
    EXPECT_TRUE(Remains.IsLockLoopRemain(1, 2));
    ASSERT_EQ(Remains.RemainsLoopList.size(), 1u);
    EXPECT_EQ(Remains.RemainsLoopList[0].GroupLevel, 1);
    EXPECT_EQ(Remains.RemainsLoopList[0].Clear, 0);
    EXPECT_TRUE(Remains.IsOpenArea(3));
    EXPECT_FALSE(Remains.IsOpenArea(4));

    Refresh(R"({"PlayInfo":{"FloorID":4,"Play":1}})");
    struct Case {
        uint8_t groupLevel;
        int levelAfter;
    };
    // Floor 4 is level 2. With the group at 2 it is the top level and the clear raises it to 3;
    // with the group at 3 it lies below the top, so the level stays, but the clear is still
    // marked.
    for (const Case& c : {Case{2, 3}, Case{3, 3}}) {
        Remains.RemainsLoopList = {{.GroupID = 1, .GroupLevel = c.groupLevel, .FloorID = 4}};
        // Floor 4 is in play, so a clear reported for floor 3 must change nothing.
        Remains.SetCheckLoopLevel(3);  // not the floor in progress
        EXPECT_FALSE(Remains.IsClearLoopFloor(1));
        Remains.SetCheckLoopLevel(4);
        // The level is a uint8_t, which a stream would print as a character; the cast makes the
        // failure text show a number.
        EXPECT_EQ(Remains.GetRemainLoopLevel(1), c.levelAfter) << int(c.groupLevel);
        EXPECT_TRUE(Remains.IsClearLoopFloor(1));
        EXPECT_TRUE(Remains.IsClearLoopFloor(1, c.levelAfter));
    }

    Remains.RemainsLoopList = {{.GroupID = 1, .GroupLevel = 2, .FloorID = 4, .Clear = 1},
                               {.GroupID = 2, .GroupLevel = 1, .FloorID = 9, .Clear = 1}};
    EXPECT_EQ(Remains.GetClearLoopFloorCount(), 1);
    int cleared = 0;
    // This form also hands back the cleared floor, here the first record's floor 4 and not floor 9
    // of the second.
    EXPECT_TRUE(Remains.IsClearLoopFloor(&cleared));
    EXPECT_EQ(cleared, 4);
    Remains.RemainsLoopList.clear();
    // With nothing cleared the out value is set to 0, so the 4 from the call before does not
    // linger.
    EXPECT_FALSE(Remains.IsClearLoopFloor(&cleared));
    EXPECT_EQ(cleared, 0);
}

TEST_F(RemainsTest, APartyWhoseHealthIsNotToldIsWhole) {
    struct Case {
        const char* play;
        std::vector<int> hp;
        bool allDie;
    };
    // Without an HPList every named character gets 100000, while the empty places, id 0, stay at 0
    // and do not count as survivors. Health told as 0 is kept as it is. A party with no characters
    // counts as all dead.
    for (const Case& c : {Case{R"({"FloorID":1,"Play":1,"CharList":[101,0,205,0]})", {100000, 0, 100000, 0}, false},
                          Case{R"({"FloorID":1,"Play":1,"CharList":[101,205],"HPList":[0,0]})", {0, 0}, true},
                          Case{R"({"FloorID":1,"Play":1})", {}, true}}) {
        Refresh(std::string(R"({"PlayInfo":)") + c.play + "}");
        EXPECT_EQ(Remains.IsCharacterAllDie(), c.allDie) << c.play;
        EXPECT_EQ(Remains.PlayInfo->HPList(), c.hp) << c.play;
    }
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[101,205],"HPList":[100000,0]}})");
    // The rate is health over the full 100000, and the argument is the place in the party, not the
    // character's id.
    EXPECT_EQ(Remains.GetCharacterHpRate(0), 1.0f);
    EXPECT_EQ(Remains.GetCharacterHpRate(1), 0.0f);
}

TEST_F(RemainsTest, AStartAndAMovePlaceThePartyAndTakeTheOfferAsTheirAnswersSay) {
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"NodeID":3}})");
    // The second argument true goes on with the play in progress. The helper returns once the
    // callback has run, by which time the answer has been taken in.
    const auto start = [&](const std::string& answer) {
        Service.Answer("remains/start", answer);
        bool done = false;
        Remains.RequestRemainsStart(1, true, [&] { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
    };
    // An offer without the artifact list is not read.
    start(R"({"SelectArtifactList":[5,6],"Turn":4})");
    EXPECT_TRUE(Remains.GetSelectArtifact().empty());
    EXPECT_TRUE(Remains.ArtifactList.empty());
    // The turn count is taken from the same answer, so leaving out the artifact list holds back
    // the offer alone.
    EXPECT_EQ(Remains.ResultTurnCount, 4);
    // With the artifact list present the offer is read, and its 0 is dropped, which leaves
    // artifact 6.
    start(R"({"ArtifactList":[{"ArtifactUID":1,"ArtifactID":5,"State":1}],"SelectArtifactList":[0,6]})");
    ASSERT_EQ(Remains.GetSelectArtifact().size(), 1u);
    EXPECT_EQ(Remains.GetSelectArtifact()[0].ArtifactID, 6);
    EXPECT_EQ(Remains.ArtifactList.size(), 1u);
    EXPECT_EQ(Remains.GetCurrentNode(1), 3) << "a play gone on with keeps its place";
    EXPECT_EQ(Remains.GetCurrentNode(2), 1) << "a floor not in progress starts at its start";

    // The party stands where the server moved it, else on the cell acted on, else at the walk's end.
    struct Case {
        const char* answer;
        std::vector<int> walked;
        int action;
        int at;
    };
    // The cases build on one another: the first expects 3 because that is where the refresh put
    // the party, so it has to run first. The last has a walk, an action cell and a MoveNode at
    // once, and the server's node 7 wins over both.
    for (const Case& c : {Case{"{}", {}, 0, 3}, Case{"{}", {}, 12, 12}, Case{"{}", {2, 4}, 0, 4},
                          Case{R"({"MoveNode":7})", {2}, 12, 7}}) {
        Service.Answer("remains/move", c.answer);
        Shared<CWebRES_RemainsMove> move;
        Remains.ReqestMoveCell(1, c.walked, c.action, [&](auto answer) { move = answer; });
        ASSERT_TRUE(RunUntil([&] { return bool(move); }));
        EXPECT_EQ(Remains.GetCurrentNode(1), c.at) << c.answer << " " << c.action;
    }
}

TEST_F(RemainsTest, ABattleIsPassedByOnlyBelowThePartysPowerAndAScenarioPlaysOncePerDevice) {
    LoadRows(TEMPLET_TYPE::ArtifactTemplet, R"(<Row ID="5" ArtifactType="ART_NORMAL" AddBattlePower="500"/>)");
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11],"HPList":[300]}})");
    Remains.SetSkipArtifacts({5, 9});
    ASSERT_EQ(Remains.ArtifactList.size(), 2u);
    // The artifacts are given UIDs by their place in the list, starting from 1, so the second gets
    // 2.
    EXPECT_EQ(Remains.ArtifactList[1].ArtifactUID, 2);
    // Id 5 adds its 500. Id 9 has no row loaded here and adds nothing, without failing the sum.
    EXPECT_EQ(Remains.GetArtifactPower(), 500);
    // The rate is five times the recommended power.
    CDungeonTemplet dungeon;
    // 100 asks for 100 x 5 = 500, which the party's 500 merely equals; 99 asks for 495 and can be
    // skipped. The comparison is strict.
    dungeon.RecommendBattlePower = 100;
    EXPECT_FALSE(Remains.IsEnableSikp(dungeon)) << "an equal power is not enough";
    dungeon.RecommendBattlePower = 99;
    EXPECT_TRUE(Remains.IsEnableSikp(dungeon));

    // Asking is also what records the scenario: the first call gives true and notes it, so the
    // second gives false.
    EXPECT_TRUE(Remains.GetStartScenario(7701));
    EXPECT_FALSE(Remains.GetStartScenario(7701));
    Remains.LoadStartScenario();  // as after a restart
    EXPECT_FALSE(Remains.GetStartScenario(7701));
}

// A new run of the floor in play begins where the server puts every new run, with the whole team, whatever the run
// before it had come to.
TEST_F(RemainsTest, ANewRunOfTheFloorInPlayBeginsAtItsStartWithTheWholeTeam) {
    // A row of type NT_START marks where new runs begin; node 9 is used so that it cannot be
    // confused with node 3, where the old run stands.
    LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, R"(<Row ID="9" FloorID="1" NodeID="9" NodeType="NT_START"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1"/>)");
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"NodeID":3,"CharList":[11,12],"HPList":[0,300]}})");
    const auto deck = MakeShared<CCharacterDeck>();
    // The two heroes of the old run take places 0 and 1, found as uid - 11, and form the deck that
    // the new run starts with.
    for (const int64_t uid : {11, 12})
        deck->AddCharactrer(int(uid - 11), uid, MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 1}));
    CPlayer::Deck().SetRemainDeck(deck);

    // The answer tells neither a place nor any health, so what is checked below comes from the
    // manager itself and not from the server's words.
    Service.Answer("remains/start", R"({"Turn":0})");
    bool done = false;
    // False asks for a new run, which the request carries as "New" = 1.
    Remains.RequestRemainsStart(1, false, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(Service.Last("remains/start")["New"].AsInt64(), 1);
    EXPECT_EQ(Remains.GetCurrentNode(1), 9);
    // Character 11 had 0 and 12 had 300; both must be back at full, or the new run would begin
    // with a dead hero.
    EXPECT_EQ(Remains.PlayInfo->GetHp(0), CRemainsPlayData::FullHp);
    EXPECT_EQ(Remains.PlayInfo->GetHp(1), CRemainsPlayData::FullHp);
    EXPECT_FALSE(Remains.IsCharacterAllDie());
    // The deck belongs to the shared player, so it is taken away again for the tests that follow.
    CPlayer::Deck().SetRemainDeck(nullptr);
}

// The word on an artifact choice names what was taken, traded or left, and the choice spends the offer.
TEST_F(RemainsTest, AnArtifactChoiceTellsWhatWasTakenTradedOrLeftAndSpendsTheOffer) {
    LoadRows(TEMPLET_TYPE::ArtifactTemplet, R"(<Row ID="5" ArtifactType="ART_NORMAL" NameIDSymbol="ART_FIVE"/>
        <Row ID="6" ArtifactType="ART_NORMAL" NameIDSymbol="ART_SIX"/>)");
    // The change text takes the artifact given up first and the one picked second, which makes
    // "Lamp for Horn".
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="ART_FIVE" English="Lamp"/><Row ID="ART_SIX" English="Horn"/>
        <Row ID="SYS_REMAINS_ARTIFACT_CHANGE_MES" English="{0} for {1}"/>
        <Row ID="SYS_REMAINS_ARTIFACT_GET_MES" English="took {0}"/>
        <Row ID="SYS_REMAINS_ARTIFACT_CHANGE_JUNK_MES" English="left {0}"/>)");
    Refresh(R"({"PlayInfo":{"FloorID":1,"Play":1,"CharList":[11],"HPList":[100000]}})");
    const WSArtifactData lamp{.ArtifactUID = 1, .ArtifactID = 5, .State = ARST_INVEN};
    const WSArtifactData horn{.ArtifactID = 6};
    struct Case {
        bool change;
        // An empty `picked` means the offer was turned down; an empty `discarded` means nothing
        // had to be given up.
        std::optional<WSArtifactData> picked, discarded;
        const char* message;
        int64_t pick;
        const char* discard;
    };
    // The pick is sent by artifact id and the discard by UID: trading the lamp for the horn sends
    // 6 and "1". What is missing goes out as 0 and "0", so leaving the horn sends no pick at all.
    for (const Case& c : {Case{true, horn, lamp, "Lamp for Horn", 6, "1"}, Case{false, horn, {}, "took Horn", 6, "0"},
                          Case{false, {}, {}, "left Horn", 0, "0"}}) {
        // Each choice uses up the offer, so it is made anew for every case.
        Remains.SetBattleClear({horn});
        Service.Answer("remains/selectArtifact", R"({"ArtifactList":[{"ArtifactUID":2,"ArtifactID":6,"State":1}]})");
        std::string told;
        // The node passed here, 3, is the one that must be marked complete afterwards, even when
        // the artifact was left.
        Remains.RequsetSelectArtifact(c.change, horn, c.picked, c.discarded, 3,
                                      [&](const std::string& message) { told = message; });
        ASSERT_TRUE(RunUntil([&] { return !told.empty(); })) << c.message;
        EXPECT_EQ(told, c.message);
        const auto sent = Service.Last("remains/selectArtifact");
        EXPECT_EQ(sent["FloorID"].AsInt64(), 1);
        EXPECT_EQ(sent["PickArtifactID"].AsInt64(), c.pick) << c.message;
        EXPECT_EQ(sent["DiscardUID"].AsString(), c.discard) << c.message;
        EXPECT_FALSE(Remains.IsSelectArtifactList()) << c.message;
        ASSERT_TRUE(Remains.GetNodeData(3));
        EXPECT_EQ(Remains.GetNodeData(3)->ActionType, NAST_ACTION_COMPLETE);
        // The list is replaced by the answer's and not added to, so it holds one artifact after
        // every round.
        ASSERT_EQ(Remains.ArtifactList.size(), 1u);
        EXPECT_EQ(Remains.ArtifactList[0].ArtifactUID, 2);
    }
}
