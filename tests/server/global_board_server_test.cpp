#include "features/events/event_game_messages.h"
#include "server/server_test.h"

#include <algorithm>

namespace {

class GlobalBoardServerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        Local.PutInState(CPlayer::UserUID(), "events-board");
        LoadAccount();
    }

    /// The board points and the nodes taken, as the server tells them.
    std::pair<int, std::vector<int>> Board() {
        const auto info = Send(CWebREQ_EventInfo{});
        EXPECT_TRUE(info);
        if (!info) return {};
        const auto board = std::ranges::find(info->EventMiniGameList, EVENT_GAME_TYPE::EGT_GLOBAL, &WSEventGame::Type);
        return {board == info->EventMiniGameList.end() ? -1 : board->Point, info->EventGlobalNodeIDList};
    }

    void ExpectRefused(std::vector<int> nodes) {
        CWebREQ_EventGlobalGetNode request;
        request.NodeIDList = std::move(nodes);
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_EventGlobalGetNode Take(std::vector<int> nodes) {
        CWebREQ_EventGlobalGetNode request;
        request.NodeIDList = std::move(nodes);
        return request;
    }
};

TEST_F(GlobalBoardServerTest, AChainIsTakenOnlyWhenEveryNodeIsOpenNewAndPaidFor) {
    const auto before = Board();
    ASSERT_EQ(before, std::pair(600, std::vector<int>{9060101}));

    // No node, one that is on no board, one taken, one behind an untaken node, the same node twice, and a chain worth
    // more than the points held: refused, and nothing is paid or taken.
    for (const auto& forged : std::vector<std::vector<int>>{
             {}, {9999999}, {9060101}, {9060106}, {9060103, 9060103}, {9060103, 9060106, 9060108, 9060109}})
        ExpectRefused(forged);
    EXPECT_EQ(Board(), before);
    ExpectAgreement();

    // A node behind another of the same chain is open.
    const auto taken = Send(Take({9060103, 9060106}));
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->ResultInfoList.empty());
    EXPECT_EQ(Board(), std::pair(250, std::vector<int>{9060101, 9060103, 9060106}));
    ExpectRefused({9060106});
    ExpectAgreement();
}

TEST_F(GlobalBoardServerTest, TheBoardIsGoneOnceItsPeriodEnds) {
    Local.SetTime(DateTime(2027, 7, 1, 9));
    LoadAccount();
    EXPECT_EQ(Board().first, -1);
    ExpectRefused({9060102});
}

}  // namespace
