// The demiurge missions as the server takes them: a mission in a slot pays once its goal is reached, and once only; a
// change costs its price and brings a mission not yet held; the completion costs less for each mission cleared and
// pays every mission left with the reward for clearing all. Whatever is refused changes nothing.

#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int LevelTwo = 9140001;     // slot 0: reached by the state's level
constexpr int OneDraw = 9140002;      // slot 1: already paid
constexpr int TenDraws = 9140003;     // slot 2: under way
constexpr int ThirtyDraws = 9140004;  // slot 3: under way
constexpr int Spare = 9140006;        // not in a slot
constexpr int LastSpare = 9140007;
constexpr int ChangeProduct = 9140001;
constexpr int CompleteProduct = 9140002;

struct DemiurgeMissionsServerTest : ServerTest {
    void SetUp() override {
        Local.PutInState(CPlayer::UserUID(), "events-demiurge");
        LoadAccount();
    }

    bool Claim(std::vector<int> groups, uint8_t allClear = 0) {
        CWebREQ_MissionDemiurgeReward request;
        request.TaskGroupIDList = std::move(groups);
        request.AllClear = allClear;
        return Succeeds(request);
    }

    bool Buy(int product, int group, MISSION_CATEGORY_TYPE category = MISSION_CATEGORY_TYPE::MCT_DEMIURGE) {
        CWebREQ_MissionBuy request;
        request.ProductID = product;
        request.MissionCategoryType = category;
        request.TaskGroupID = group;
        return Succeeds(request);
    }

    std::vector<int> Slots() {
        const auto answer = CNetwork::Request(CWebREQ_MissionDemiurgeInfo{});
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        std::vector<int> groups;
        if (answer.IsSucceeded())
            for (const auto& task : answer->MissionTaskList) groups.push_back(task.TaskGroupID);
        return groups;
    }

    int64_t Crystals() {
        LoadAccount();
        return CPlayer::GetCrystalAssetQuantity();
    }

    template <class Request>
    bool Succeeds(const Request& request) {
        const auto answer = CNetwork::Request(request);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    }
};

TEST_F(DemiurgeMissionsServerTest, AMissionPaysOnceItsGoalIsReachedAndOnlyOnce) {
    const int64_t crystals = Crystals();
    EXPECT_FALSE(Claim({ThirtyDraws})) << "not reached";
    EXPECT_FALSE(Claim({OneDraw})) << "paid already";
    EXPECT_FALSE(Claim({Spare})) << "not in a slot, though reached";
    EXPECT_FALSE(Claim({})) << "nothing named";
    EXPECT_FALSE(Claim({LevelTwo}, 2)) << "neither a mission nor the clearing of all";
    EXPECT_FALSE(Claim({}, 1)) << "missions are still unpaid";
    EXPECT_FALSE(Claim({LevelTwo, LevelTwo})) << "the same mission twice in one claim";
    EXPECT_EQ(Crystals(), crystals);

    EXPECT_TRUE(Claim({LevelTwo}));
    EXPECT_FALSE(Claim({LevelTwo}));
    EXPECT_EQ(Crystals(), crystals + 20);
}

TEST_F(DemiurgeMissionsServerTest, AChangeCostsItsPriceAndBringsAMissionNotHeld) {
    const int64_t crystals = Crystals();
    EXPECT_FALSE(Buy(ChangeProduct, OneDraw)) << "a paid mission stays";
    EXPECT_FALSE(Buy(ChangeProduct, Spare)) << "not in a slot";
    EXPECT_FALSE(Buy(ChangeProduct, 0)) << "a change names its mission";
    EXPECT_FALSE(Buy(ChangeProduct, TenDraws, MISSION_CATEGORY_TYPE::MCT_DAILY)) << "another category";
    EXPECT_FALSE(Buy(1402, TenDraws)) << "a product that is no mission's";
    EXPECT_EQ(Crystals(), crystals);

    EXPECT_TRUE(Buy(ChangeProduct, TenDraws));
    EXPECT_EQ(Slots()[2], Spare);
    EXPECT_EQ(Crystals(), crystals - 50);
    EXPECT_TRUE(Buy(ChangeProduct, Spare));
    EXPECT_EQ(Slots()[2], LastSpare) << "a mission changed away does not come back";
    EXPECT_FALSE(Buy(ChangeProduct, LastSpare)) << "no mission is left that has not been held";
    EXPECT_EQ(Crystals(), crystals - 100);
}

TEST_F(DemiurgeMissionsServerTest, TheCompletionCostsLessForEachMissionClearedAndPaysEverythingLeftOnce) {
    const int64_t crystals = Crystals();
    EXPECT_FALSE(Buy(CompleteProduct, TenDraws)) << "the completion names no mission";
    EXPECT_EQ(Crystals(), crystals);

    // Two of five cleared: 500 less 40 %; then the missions left and the reward for clearing all.
    EXPECT_TRUE(Buy(CompleteProduct, 0));
    EXPECT_EQ(Crystals(), crystals - 300 + 20 + 40 + 60 + 300);
    EXPECT_FALSE(Buy(CompleteProduct, 0)) << "once";
    EXPECT_FALSE(Claim({}, 1)) << "the reward for clearing all came with it";
    EXPECT_FALSE(Buy(ChangeProduct, TenDraws)) << "nothing is left to change";
    EXPECT_EQ(Crystals(), crystals + 120);
}

TEST_F(DemiurgeMissionsServerTest, NothingIsPaidOutsideTheEvent) {
    EXPECT_FALSE(Claim({ThirtyDraws}));  // the calendar starts on the day of the server's first event request
    Local.SetTime(Local.Now().AddDays(40));
    const int64_t crystals = Crystals();
    EXPECT_FALSE(Claim({LevelTwo}));
    EXPECT_FALSE(Buy(CompleteProduct, 0));
    EXPECT_EQ(Crystals(), crystals);
}

}  // namespace
