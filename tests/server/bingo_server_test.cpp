#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"

#include <numeric>

namespace {

constexpr int FirstBoard = 9080101;
constexpr int SecondBoard = 9080102;
constexpr int TopRow = 9080201;
constexpr int MiddleRow = 9080202;
constexpr int Diagonal = 9080211;
constexpr int SecondBoardLine = 9080221;
constexpr int SpendOneCoin = 9085101;
constexpr int SpendFortyCoins = 9085103;
constexpr int TenPoints = 9085201;
constexpr int ThirtyPoints = 9085202;
constexpr int BingoPoints = 9085901;  // ten points for 20 crystals, five a day

class BingoServerTest : public ServerTest {
protected:
    void StartAs(bool withPoints) {
        Local.PutInState(CPlayer::UserUID(), "road");
        if (withPoints)
            Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EVENT_MINI_GAME), 30);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    }

    static Shared<CEventGameData_Bingo> Bingo() {
        return CEventGameManager::Instance().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO);
    }

    static CWebREQ_EventBingoStart Draw(int pageID, int count) {
        CWebREQ_EventBingoStart request;
        request.PageID = pageID;
        request.Count = count;
        return request;
    }

    static CWebREQ_EventBingoComplete Complete(int pageID) {
        CWebREQ_EventBingoComplete request;
        request.PageID = pageID;
        return request;
    }

    static CWebREQ_EventBingoReward Claim(std::vector<int> lines) {
        CWebREQ_EventBingoReward request;
        request.LineRewardIDList = std::move(lines);
        return request;
    }

    template <class Request>
    void ExpectRefused(const Request& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_MissionTaskReward Mission(MISSION_CATEGORY_TYPE category, std::vector<int> tasks) {
        CWebREQ_MissionTaskReward request;
        request.Type = category;
        request.TaskIDList = std::move(tasks);
        return request;
    }

    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EVENT_MINI_GAME); }
};

}  // namespace

TEST_F(BingoServerTest, TheServerDrawsForPointsAndGivesACompleteLinesRewardOnce) {
    StartAs(true);
    ASSERT_TRUE(Bingo());
    EXPECT_EQ(Bingo()->CurrentStep, 1);
    EXPECT_TRUE(Bingo()->BingoNumberList.empty());
    EXPECT_EQ(Points(), 30);

    ASSERT_TRUE(Send(Draw(FirstBoard, 1)));
    ASSERT_EQ(Bingo()->BingoNumberList.size(), 1u);
    EXPECT_GE(Bingo()->BingoNumberList[0], 1);
    EXPECT_LE(Bingo()->BingoNumberList[0], 25);
    EXPECT_EQ(Points(), 29);

    // The rest of the board at once: every number is drawn once.
    ASSERT_TRUE(Send(Draw(FirstBoard, 24)));
    auto drawn = Bingo()->BingoNumberList;
    std::ranges::sort(drawn);
    std::vector<int> all(25);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(drawn, all);
    EXPECT_EQ(Points(), 5);
    EXPECT_TRUE(Bingo()->CanGetLineReward(TopRow));

    const int64_t credits = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ASSERT_TRUE(Send(Claim({TopRow})));
    EXPECT_GT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), credits);
    EXPECT_TRUE(Bingo()->IsGetLineReward(TopRow));
    EXPECT_FALSE(Bingo()->CanGetLineReward(TopRow));
    ExpectAgreement();

    // The server's record survives a new look at the event information.
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_EQ(Bingo()->BingoNumberList.size(), 25u);
    EXPECT_EQ(Bingo()->BingoRewardList, std::vector<int>{TopRow});
}

TEST_F(BingoServerTest, AForgedDrawOrClaimIsRefusedWithNothingChanged) {
    StartAs(true);
    // A locked board, an unknown one, no numbers, more numbers than the board has, and a line not yet complete.
    ExpectRefused(Draw(SecondBoard, 1));
    ExpectRefused(Draw(12345, 1));
    ExpectRefused(Draw(FirstBoard, 0));
    ExpectRefused(Draw(FirstBoard, 26));
    ExpectRefused(Claim({TopRow}));
    ExpectRefused(Claim({}));
    EXPECT_EQ(Points(), 30);
    EXPECT_TRUE(Bingo()->BingoNumberList.empty());
    ExpectAgreement();

    ASSERT_TRUE(Send(Draw(FirstBoard, 25)));
    ASSERT_TRUE(Send(Claim({TopRow})));
    // The same reward again, a line named twice, a line of the locked board, and a draw with nothing left to draw.
    const int64_t credits = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ExpectRefused(Claim({TopRow}));
    ExpectRefused(Claim({MiddleRow, MiddleRow}));
    ExpectRefused(Claim({MiddleRow, TopRow}));
    ExpectRefused(Claim({SecondBoardLine}));
    ExpectRefused(Draw(FirstBoard, 1));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), credits);
    EXPECT_EQ(Points(), 5);
    ExpectAgreement();
}

TEST_F(BingoServerTest, ABoardCompletesOnceEveryLineIsRewardedAndTheNextOneKeepsItsRange) {
    StartAs(true);
    ExpectRefused(Complete(FirstBoard));
    ASSERT_TRUE(Send(Draw(FirstBoard, 25)));
    std::vector<int> lines;
    for (int id = TopRow; id <= Diagonal; ++id) lines.push_back(id);
    ASSERT_TRUE(Send(Claim(std::vector<int>(lines.begin(), lines.end() - 1))));
    // One line is still unrewarded, and the locked board cannot be completed.
    ExpectRefused(Complete(FirstBoard));
    ExpectRefused(Complete(SecondBoard));
    ASSERT_TRUE(Send(Claim({Diagonal})));
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    ASSERT_TRUE(Send(Complete(FirstBoard)));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), before + 100);
    EXPECT_EQ(Bingo()->CurrentStep, 2);
    EXPECT_TRUE(Bingo()->BingoNumberList.empty());
    ExpectRefused(Complete(FirstBoard));
    ExpectRefused(Draw(FirstBoard, 1));
    // Three draws of the second board cost six of the five coins left: nothing is drawn or paid.
    EXPECT_EQ(Points(), 5);
    ExpectRefused(Draw(SecondBoard, 3));
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_EQ(Points(), 5);
    EXPECT_TRUE(Bingo()->BingoNumberList.empty());

    // The second board costs two coins a draw and allows twenty draws of its twenty-five cells.
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_EVENT_MINI_GAME), 45);
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_EQ(Points(), 50);
    ExpectRefused(Draw(SecondBoard, 21));
    ASSERT_TRUE(Send(Draw(SecondBoard, 20)));
    EXPECT_EQ(Points(), 10);
    ExpectRefused(Draw(SecondBoard, 1));
    EXPECT_EQ(Points(), 10);
    ExpectAgreement();
}

TEST_F(BingoServerTest, ADrawWithoutEnoughPointsIsRefused) {
    StartAs(false);
    ASSERT_TRUE(Bingo());
    ExpectRefused(Draw(FirstBoard, 1));
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_TRUE(Bingo()->BingoNumberList.empty());
    ExpectAgreement();
}

TEST_F(BingoServerTest, DrawsEarnBingoPointsThatTheMissionsCountAndTheShopSellsOnlyWhatTheyStillNeed) {
    StartAs(true);
    // Nothing spent yet: neither mission pays.
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO, {SpendOneCoin}));
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT, {TenPoints}));

    const auto drawn = Send(Draw(FirstBoard, 25));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(Bingo()->CurrentPoint, 25);
    // The draw's popup shows the points it earned among its rewards.
    EXPECT_TRUE(std::ranges::any_of(drawn.Result()->ResultInfoList, [](const auto& line) {
        return line && line->m_eType == UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME_POINT && line->m_nValue == 25;
    }));
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ASSERT_TRUE(Send(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO, {SpendOneCoin})));
    EXPECT_GT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    // Twice, a task not reached, a task of the other category, and a point target above the points.
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO, {SpendOneCoin}));
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO, {SpendFortyCoins}));
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO, {TenPoints}));
    ExpectRefused(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT, {ThirtyPoints}));
    ASSERT_TRUE(Send(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT, {TenPoints})));

    // 75 points short of the last target need eight purchases, but the day allows five; one made leaves four.
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 1000);
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(BingoPoints, 1)));
    EXPECT_EQ(Bingo()->CurrentPoint, 35);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 20);
    ExpectRefused(CWebREQ_ShopBuy(BingoPoints, 5));
    ExpectRefused(CWebREQ_ShopBuy(BingoPoints, 0));
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 20);
    ASSERT_TRUE(Send(Mission(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT, {ThirtyPoints})));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(BingoPoints, 4)));
    EXPECT_EQ(Bingo()->CurrentPoint, 75);
    ExpectRefused(CWebREQ_ShopBuy(BingoPoints, 1));
    ExpectAgreement();

    // The points are the server's: a new look at the event information reports them.
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_EQ(Bingo()->CurrentPoint, 75);
}
