#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/fireworks.h"
#include "features/progression/missions/mission_messages.h"
#include "player/items/item_inventory.h"
#include "server/server_test.h"

namespace {

class FireworksServerTest : public ServerTest {
protected:
    void SetUp() override {
        Local.PutInState(CPlayer::UserUID(), "fireworks");
        LoadAccount();
    }

    static int64_t UID(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? item->UID : -1;
    }

    static int Have(int itemID) {
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
        return item ? item->Quantity : 0;
    }

    static CWebREQ_EventFireworksStart Launch(std::vector<int64_t> uids, bool random = false) {
        CWebREQ_EventFireworksStart request;
        request.ItemUIDList = std::move(uids);
        request.IsRandom = random;
        return request;
    }

    /// The point and the multiplier as the event information reports them; -1 and -1 without the game.
    std::pair<int, int> State() {
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        const auto game =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_FireWorks>(EVENT_GAME_TYPE::EGT_FIREWORKS);
        return game ? std::pair(game->CurrentPoint, game->m_nScoreRate) : std::pair(-1, -1);
    }

    void ExpectRefused(const CWebREQ_EventFireworksStart& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << request.ItemUIDList.size() << " " << request.IsRandom;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

}  // namespace

TEST_F(FireworksServerTest, EachLaunchScoresAtTheMultiplierWhichRisesAndDecaysWhileThePlayerWaits) {
    EXPECT_EQ(State(), std::pair(0, 0));
    const int64_t small = UID(9090101);
    const int64_t large = UID(9090102);

    // A small one at x1.0 scores 100 and raises the multiplier by 0.2; the next, at x1.2, scores 120.
    auto answer = Send(Launch({small}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetScore, 100);
    answer = Send(Launch({small}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetScore, 120);
    EXPECT_EQ(State(), std::pair(220, 400));

    // Exactly one period of waiting keeps the multiplier: the third small one, at x1.4, scores 140.
    Local.SetTime(Local.Now().AddSeconds(60));
    answer = Send(Launch({small}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetScore, 140);
    EXPECT_EQ(State(), std::pair(360, 600));

    // Three and a half periods take three steps of 0.1 from x1.6: the large one scores 500 at x1.3.
    Local.SetTime(Local.Now().AddSeconds(210));
    answer = Send(Launch({large}, true));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetScore, 650);
    EXPECT_EQ(State(), std::pair(1010, 800));

    // What was launched is used up.
    LoadAccount();
    EXPECT_EQ(Have(9090101), 0);
    EXPECT_EQ(Have(9090102), 0);
}

TEST_F(FireworksServerTest, AForgedLaunchIsRefusedWithNothingChanged) {
    const int64_t small = UID(9090101);
    const int64_t large = UID(9090102);
    const int64_t core = UID(21001);  // A starter material, no firework.
    ASSERT_GT(small, 0);
    ASSERT_GT(core, 0);
    for (const auto& forged :
         {Launch({}), Launch({small, small}), Launch({987654321}), Launch({core}), Launch({large, large}, true),
          Launch({small, small, small, small}, true), Launch(std::vector<int64_t>(11, small), true)})
        ExpectRefused(forged);
    EXPECT_EQ(State(), std::pair(0, 0));
    LoadAccount();
    EXPECT_EQ(Have(9090101), 3);
    EXPECT_EQ(Have(9090102), 1);
    EXPECT_EQ(Have(21001), 20);

    // Once the game is over, nothing is launched.
    Local.SetTime(DateTime(2027, 7, 2, 12));
    LoadAccount();
    ExpectRefused(Launch({small}));
    LoadAccount();
    EXPECT_EQ(Have(9090101), 3);
}

TEST_F(FireworksServerTest, TheMissionsPayForTheFireworksLaunchedTodayAndTheScoreTheServerKept) {
    const auto claim = [](MISSION_CATEGORY_TYPE category, int task) {
        CWebREQ_MissionTaskReward request;
        request.Type = category;
        request.TaskIDList = {task};
        return request;
    };
    const auto refused = [&](const CWebREQ_MissionTaskReward& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << request.TaskIDList.front();
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    };
    constexpr int LaunchOne = 9095101;
    constexpr int LaunchFive = 9095102;
    constexpr int Score100 = 9095201;
    constexpr int Score1000 = 9095202;
    refused(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS, LaunchOne));
    refused(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT, Score100));

    ASSERT_TRUE(Send(Launch({UID(9090101)})));
    ASSERT_TRUE(Send(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS, LaunchOne)));
    ASSERT_TRUE(Send(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT, Score100)));
    refused(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS, LaunchOne));
    refused(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS, LaunchFive));
    refused(claim(MISSION_CATEGORY_TYPE::MCT_FIREWORKS_POINT, Score1000));
}
