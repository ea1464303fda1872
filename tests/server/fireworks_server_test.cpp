#include "data/events/event_game_records.h"
#include "engine/scene/random.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/fireworks.h"
#include "features/progression/missions/mission_messages.h"
#include "player/items/item_inventory.h"
#include "server/handlers/fireworks_rules.h"
#include "server/server_test.h"

#include <algorithm>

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

    // Three and a half periods take three steps of 0.1 from x1.6: the large one scores 500 at x1.3. Half the time a
    // bonus follows it, which scores 300 at the x1.8 the large one left, and raises the multiplier by 0.1.
    Local.SetTime(Local.Now().AddSeconds(210));
    answer = Send(Launch({large}, true));
    ASSERT_TRUE(answer);
    const bool bonus = !answer->BonusFireWorksIndexList.empty();
    EXPECT_EQ(answer->BonusFireWorksIndexList, bonus ? std::vector{0} : std::vector<int>{});
    EXPECT_EQ(answer->GetScore, bonus ? 650 + 540 : 650);
    EXPECT_EQ(State(), bonus ? std::pair(1550, 900) : std::pair(1010, 800));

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

namespace {

/// A game of a small firework (11) and a large one (12) beside the random cell, with a bonus worth 300 that raises the
/// multiplier by 0.1.
CEventFireWorksTemplet BonusRules(std::vector<int> bonusRates) {
    return {.UseItemIDList = {0, 11, 12},
            .UseItemScoreList = {0, 100, 500},
            .UseItemScoreMagnificationList = {0, 200, 500},
            .BonusRateList = std::move(bonusRates),
            .BonusItemScore = 300,
            .BonusItemScoreMagnification = 100,
            .MaxMagnification = 2000};
}

}  // namespace

// A bonus follows a firework by the rate of its item, and scores at the multiplier that firework left.
TEST(FireworksScoring, ABonusFollowsAFireworkByItsItemsRateAndScoresAtTheMultiplierItFinds) {
    struct Case {
        std::vector<int> rates;
        std::vector<int> bonuses;
        int64_t gained;
        int rate;
    };
    // Small, large, small from x1.0.
    const Case cases[] = {
        {{0, 0, 0}, {}, 100 + 600 + 170, 1900},
        {{}, {}, 100 + 600 + 170, 1900},                        // a game without rates
        {{0, 100}, {0, 2}, 100 + 360 + 650 + 180 + 600, 2100},  // the large one has no rate of its own
        {{0, 100, 100}, {0, 1, 2}, 100 + 360 + 650 + 540 + 190 + 630, 2200},
        {{0, 0, 100}, {1}, 100 + 600 + 510 + 180, 2000},
        {{100, -5, 0}, {}, 100 + 600 + 170, 1900},  // the random cell is no item, and a rate below 0 is none
    };
    RandomStream draws(7);
    for (const Case& c : cases) {
        const auto launch = FireworksScoring::Play(BonusRules(c.rates), {11, 12, 11}, 1000, draws);
        EXPECT_EQ(launch.BonusIndexes, c.bonuses) << ::testing::PrintToString(c.rates);
        EXPECT_EQ(launch.Gained, c.gained) << ::testing::PrintToString(c.rates);
        EXPECT_EQ(launch.Rate, c.rate) << ::testing::PrintToString(c.rates);
    }

    // The bonus raises the multiplier no further than the cap.
    auto capped = BonusRules({0, 100, 100});
    capped.MaxMagnification = 250;
    const auto launch = FireworksScoring::Play(capped, {11, 11}, 1000, draws);
    EXPECT_EQ(launch.Gained, 100 + 360 + 125 + 375);
    EXPECT_EQ(launch.Rate, 1250);
}

// At a rate of 30 a thousand launches bring some three hundred bonuses, at most one after each firework, in launch
// order; the same draws bring the same ones.
TEST(FireworksScoring, ARateBetweenNoneAndAllBringsABonusNowAndThen) {
    const auto rules = BonusRules({0, 30});
    const std::vector<int> small(1000, 11);
    RandomStream draws(42);
    const auto launch = FireworksScoring::Play(rules, small, 1000, draws);
    EXPECT_GT(launch.BonusIndexes.size(), 250u);
    EXPECT_LT(launch.BonusIndexes.size(), 350u);
    EXPECT_TRUE(std::ranges::is_sorted(launch.BonusIndexes));
    EXPECT_EQ(std::ranges::adjacent_find(launch.BonusIndexes), launch.BonusIndexes.end());
    EXPECT_GE(launch.BonusIndexes.front(), 0);
    EXPECT_LT(launch.BonusIndexes.back(), 1000);
    RandomStream again(42);
    EXPECT_EQ(FireworksScoring::Play(rules, small, 1000, again).BonusIndexes, launch.BonusIndexes);
}
