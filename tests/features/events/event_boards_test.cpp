/*
 * Checks the records of two board games, bingo and the global node board, against answers fed
 * through a test service. An info answer builds the records, and later answers change the same
 * objects, so a pointer fetched once shows each update. Page, line and node tables supply the
 * rules, while the answers supply step, numbers, claimed rewards and points. Tests that need a
 * record must therefore send the info before fetching it; a few build one directly from an event
 * id instead.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/global_board.h"
#include "net/service_test.h"
#include "player/player.h"

namespace {

using enum EVENT_GAME_TYPE;

// Both games run from 1 to 10 May, with the clock at 3 May inside that span. Their row ids, 3 and
// 4, are what the bingo tables name as EventGameID and the node tables as GroupID.
struct EventBoardTest : WithService<TableTest> {
    EventBoardTest() {
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        LoadRows(TEMPLET_TYPE::EventGameTemplet, R"(<Defaults StartDate="2030-05-01" EndDate="2030-05-10"/>
            <Row ID="3" EventGameType="EGT_BINGO"/>
            <Row ID="4" EventGameType="EGT_GLOBAL"/>)");
    }

    // A failed assertion here leaves only this helper, and the test goes on; hence some tests also
    // assert the fetched record before using it.
    void SendInfo(const std::string& json) { ASSERT_TRUE(Send(CWebREQ_EventInfo(), json)); }

    // Null until an info answer has created the record.
    Shared<CEventGameData_Bingo> Bingo() const {
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_Bingo>(EGT_BINGO);
    }
    Shared<CEventGameData_Global> Board() const {
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_Global>(EGT_GLOBAL);
    }
};

struct BingoTest : EventBoardTest {
    BingoTest() {
        // Pages 1 to 3 by number; page ids are ten times that. Board 3 has no lines.
        LoadRows(TEMPLET_TYPE::BingoPageTemplet, R"(<Defaults EventGameID="3" Number="1,2,3,4" UseDice="2"/>
            <Row ID="10" Page="1"/><Row ID="20" Page="2"/><Row ID="30" Page="3"/>)");
        LoadRows(TEMPLET_TYPE::BingoLineRewardTemplet, R"(<Defaults EventGameID="3"/>
            <Row ID="101" BingoPageID="10" NeedNumber="1,2"/>
            <Row ID="102" BingoPageID="10" NeedNumber="3,4"/>
            <Row ID="201" BingoPageID="20" NeedNumber="1,2"/>)");
    }
};

}  // namespace

TEST_F(BingoTest, BoardsOpenOneAfterTheOther) {
    SendInfo(R"({"EventMiniGameList":[{"Type":1,"Step":1}],"EventBingoNumberList":[1,2]})");
    const auto bingo = Bingo();
    ASSERT_TRUE(bingo);
    EXPECT_TRUE(bingo->IsPlayable);
    EXPECT_TRUE(bingo->IsBingoPlaying(10));
    EXPECT_FALSE(bingo->IsBingoPlaying(20));
    EXPECT_TRUE(bingo->IsBingoLineCompleted(101));
    EXPECT_FALSE(bingo->IsBingoLineCompleted(102));
    EXPECT_TRUE(bingo->CanAnyGetReward());
    EXPECT_FALSE(bingo->IsCompleteNode(20, 1));  // Locked.

    // Two coins match the page's UseDice of 2 exactly, and that is enough for a draw.
    CPlayer::SetAsset(ASSET_TYPE::AT_EVENT_MINI_GAME, 2);
    EXPECT_TRUE(bingo->IsUseBingoCoin(1));

    // Three clears lead past the last of the three boards. The coin balance was set to 2 just
    // above, so the refusal to draw comes from having no board left.
    for (int board = 0; board < 3; ++board) bingo->SetBingoClear();
    EXPECT_TRUE(bingo->IsUnNoti());
    EXPECT_FALSE(bingo->CanAnyGetReward());
    EXPECT_FALSE(bingo->IsUseBingoCoin(bingo->CurrentStep));
    EXPECT_FALSE(bingo->IsNotice());
}

TEST_F(BingoTest, ACompletedBoardCountsAllItsNumbersButNoneOfItsLines) {
    // At step 2 board 10 is behind the player. Its number 4 counts although the answer lists no
    // numbers, but lines are not derived from that: 102 stays incomplete and cannot be claimed
    // afterwards.
    SendInfo(R"({"EventMiniGameList":[{"Type":1,"Step":2}],"EventBingoRewardList":[101]})");
    const auto bingo = Bingo();
    EXPECT_TRUE(bingo->IsCompleteNode(10, 4));
    EXPECT_FALSE(bingo->IsBingoLineCompleted(102));
    EXPECT_FALSE(bingo->CanGetLineReward(102));
    EXPECT_FALSE(bingo->CanGetCompleteReward(10));
}

TEST_F(BingoTest, TheBoardRewardNeedsEveryLineRewardAndNotEveryNumber) {
    // No numbers are sent at all, so the board reward below depends on the received line rewards
    // alone: 101 is not enough, 101 with 102 is.
    SendInfo(R"({"EventMiniGameList":[{"Type":1,"Step":1}],"EventBingoRewardList":[101]})");
    const auto bingo = Bingo();
    EXPECT_FALSE(bingo->CanGetCompleteReward(10));

    ASSERT_TRUE(Send(CWebREQ_EventBingoReward(), R"({"EventBingoRewardList":[101,102]})"));
    EXPECT_TRUE(bingo->CanGetCompleteReward(10));

    // The server's list replaces the held one.
    ASSERT_TRUE(Send(CWebREQ_EventBingoReward(), R"({"EventBingoRewardList":[102]})"));
    EXPECT_FALSE(bingo->IsGetLineReward(101));

    // Step 3 makes board 30 current. Having no lines must not pass for having every line reward
    // received.
    bingo->CurrentStep = 3;
    EXPECT_FALSE(bingo->CanGetCompleteReward(30));  // It has no lines.
}

TEST_F(BingoTest, DrawsReplaceTheNumbersAndACompletionAdvancesWithoutAReward) {
    SendInfo(R"({"EventMiniGameList":[{"Type":1,"Step":1}],"EventBingoNumberList":[4],"EventBingoRewardList":[101]})");
    const auto bingo = Bingo();
    ASSERT_TRUE(Send(CWebREQ_EventBingoStart(), R"({"EventBingoNumberList":[4,1,3]})"));
    EXPECT_EQ(bingo->BingoNumberList, (std::vector{4, 1, 3}));

    // The empty answer still moves the step from 1 to 2 and clears the drawn numbers, which belong
    // to the finished board. The received line rewards are kept, as they are held for all boards
    // together.
    ASSERT_TRUE(Send(CWebREQ_EventBingoComplete(), "{}"));
    EXPECT_EQ(bingo->CurrentStep, 2);
    EXPECT_TRUE(bingo->BingoNumberList.empty());
    EXPECT_EQ(bingo->BingoRewardList, std::vector{101});
}

TEST_F(BingoTest, WithoutItsEventGameTheBingoIsEmpty) {
    // No event row has id 99, and the record is built directly, without any info answer. It must
    // still answer queries, as an empty game.
    const CEventGameData_Bingo bingo(99, {});
    EXPECT_FALSE(bingo.IsPlayable);
    EXPECT_TRUE(bingo.BingoNumberList.empty());
    EXPECT_FALSE(bingo.IsNotice());
}

namespace {

// The two ways from node 1 to node 4 differ clearly in price, 20 through node 2 against 3 through
// node 3, so a wrong choice of route shows in the totals.
struct GlobalBoardTest : EventBoardTest {
    GlobalBoardTest() {
        // A (1) leads to B (2) and C (3), both lead to D (4). Node 9 belongs to another board.
        LoadRows(TEMPLET_TYPE::EventGlobalNodeTemplet, R"(<Defaults GroupID="4"/>
            <Row ID="1" NextID="2,3" NeedPoint="10"/>
            <Row ID="2" NextID="4" NeedPoint="20"/>
            <Row ID="3" NextID="4" NeedPoint="3"/>
            <Row ID="4" NeedPoint="5"/>
            <Row ID="9" GroupID="5" NeedPoint="1"/>)");
        LoadRows(TEMPLET_TYPE::EventGlobalTemplet, R"(<Defaults GroupID="4"/>
            <Row ID="1" Column="1" Row1="1"/>
            <Row ID="2" Column="2" Row1="2" Row2="3"/>
            <Row ID="3" Column="3" Row1="4"/>)");
    }

    // Lists what nodes 1 to 4 still cost, in that order. A node without a price becomes -1, which
    // cannot be mistaken for the 0 of a node already taken. The board must exist, since it is used
    // unchecked.
    std::vector<int> Needs() const {
        std::vector<int> needs;
        for (int node = 1; node <= 4; ++node) needs.push_back(Board()->NeedPoint(node).value_or(-1));
        return needs;
    }
};

}  // namespace

TEST_F(GlobalBoardTest, ANodeCostsItsPriceAndTheCheapestRouteBeforeIt) {
    SendInfo(R"({"EventMiniGameList":[{"Type":3,"Point":12}]})");
    const auto board = Board();
    ASSERT_TRUE(board);
    // Node 2 costs 10 + 20 = 30 and node 3 costs 10 + 3 = 13. Node 4 adds its 5 to the cheaper of
    // the two, giving 18. With 12 points node 1 is within reach and node 3 is one point short.
    EXPECT_EQ(Needs(), (std::vector{10, 30, 13, 18}));
    EXPECT_FALSE(board->NeedPoint(9));
    EXPECT_TRUE(board->IsPurchasable(1));
    EXPECT_FALSE(board->IsPurchasable(3));

    // A taken node costs nothing any more, and the saving carries through the routes: node 4 falls
    // to 5 + 3 = 8.
    board->SetRewardNodeList({1});
    EXPECT_EQ(Needs(), (std::vector{0, 20, 3, 8}));
}

TEST_F(GlobalBoardTest, ANodeOpensOnceAPredecessorIsTaken) {
    // With node 1 taken, nodes 2 and 3 are open, and 4 waits for either of them. The 3 points
    // exactly cover node 3; with 2 points neither open node is affordable.
    SendInfo(R"({"EventMiniGameList":[{"Type":3,"Point":3}],"EventGlobalNodeIDList":[1]})");
    const auto board = Board();
    EXPECT_FALSE(board->IsNodeLocked(1));
    EXPECT_FALSE(board->IsNodeLocked(3));
    EXPECT_TRUE(board->IsNodeLocked(4));
    EXPECT_TRUE(board->IsNodeLocked(9));  // Not on this board.
    // Node 3 is open and its own price is covered.
    EXPECT_TRUE(board->IsNotice());

    // Node 4 costs 8 with node 3, but the red dot asks only for open nodes.
    board->SetEventGamePoint(2);
    EXPECT_FALSE(board->IsNotice());
}

TEST_F(GlobalBoardTest, TakingNodesAddsOnlyNewOnesAndThenThePoints) {
    SendInfo(R"({"EventMiniGameList":[{"Type":3,"Point":30}],"EventGlobalNodeIDList":[1]})");
    const auto board = Board();
    // Node 1 is already held from the info answer, so giving it again must not list it twice.
    board->SetRewardNodeList({1});
    EXPECT_EQ(board->GlobalRewardNodeList, std::vector{1});

    CWebREQ_EventGlobalGetNode request;
    // The answer names no nodes, so the ones taken come from the request: 3 is appended and the
    // held 1 is skipped. The points come from the answer's entry of type 3, and the entry of type
    // 7 leaves them alone.
    request.NodeIDList = {3, 1};
    ASSERT_TRUE(Send(request, R"({"EventMiniGameList":[{"Type":3,"Point":27},{"Type":7,"Point":1}]})"));
    EXPECT_EQ(board->GlobalRewardNodeList, (std::vector{1, 3}));
    EXPECT_EQ(board->CurrentPoint, 27);
    // With node 3 taken, node 4 has a free way in and costs only its own 5.
    EXPECT_EQ(Needs(), (std::vector{0, 20, 0, 5}));
}

// A node listed in a second column keeps the first, and its need follows that place. Without its event game the
// board stays unplayable and prices nothing.
TEST_F(GlobalBoardTest, ANodeListedTwiceKeepsItsFirstColumnAndABoardWithoutItsGameIsNotPlayable) {
    LoadRows(TEMPLET_TYPE::EventGlobalTemplet, R"(<Defaults GroupID="4"/>
        <Row ID="1" Column="1" Row1="1"/>
        <Row ID="2" Column="2" Row1="2" Row2="3"/>
        <Row ID="3" Column="3" Row1="4" Row2="2"/>)");
    const CEventGameData_Global board(4, {});
    EXPECT_TRUE(board.IsPlayable);
    EXPECT_EQ(board.NodeColumn(2), 2);
    // Still 5 + 13 through node 3; the second listing of node 2, beside node 4, does not disturb
    // the price.
    EXPECT_EQ(board.NeedPoint(4), 18);

    const CEventGameData_Global missing(99, {});
    EXPECT_FALSE(missing.IsPlayable);
    EXPECT_FALSE(missing.NeedPoint(1));
    EXPECT_FALSE(missing.IsNotice());
}

TEST_F(BingoTest, TheAnswersTakeTheServersListsWholeAndACompletionAdvancesWithoutAReward) {
    SendInfo(
        R"({"EventMiniGameList":[{"Type":1,"Step":1}],"EventBingoNumberList":[1,2],"EventBingoRewardList":[101]})");
    const auto bingo = Bingo();
    ASSERT_TRUE(bingo);

    const auto drawn = Send(CWebREQ_EventBingoStart{}, R"({"EventBingoNumberList":[2,1,4]})");
    ASSERT_TRUE(drawn.Result());
    EXPECT_EQ(bingo->BingoNumberList, (std::vector<int>{2, 1, 4}));
    EXPECT_TRUE(drawn.Result()->ResultInfoList.empty()) << "a draw without its total shows no lines";

    ASSERT_TRUE(Send(CWebREQ_EventBingoReward{}, R"({"EventBingoRewardList":[102]})"));
    EXPECT_EQ(bingo->BingoRewardList, std::vector<int>{102}) << "a line the server leaves out is not received";

    ASSERT_TRUE(Send(CWebREQ_EventBingoComplete{}, "{}"));
    EXPECT_EQ(bingo->CurrentStep, 2);
    EXPECT_TRUE(bingo->BingoNumberList.empty());
}

TEST_F(BingoTest, ARewardAppliesWithoutABingoRecordAndOnlyItsTotalCounts) {
    // Starting from 10 gold tells a total from a gain: the entry of type 0 sets the balance to 60,
    // where adding would give 70. The 999 of the type 2 entry is not applied, and one result is
    // left to show.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 10);
    const auto claimed = Send(CWebREQ_EventBingoReward{}, R"({"EventBingoRewardList":[101],"RewardList":[
        {"RewardType":2,"AssetList":[{"AssetType":0,"Quantity":999}]},
        {"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":60}]}]})");
    ASSERT_TRUE(claimed.Result());
    EXPECT_FALSE(Bingo());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 60);
    EXPECT_EQ(claimed.Result()->ResultInfoList.size(), 1u);
}
