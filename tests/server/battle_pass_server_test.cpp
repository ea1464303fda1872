#include "data/dungeons/stage_tables.h"
#include "engine/services/store.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/messages/item_growth_messages.h"
#include "server/server_test.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

constexpr int Season = 7700001;

class BattlePassServerTest : public ServerTest {
protected:
    BattlePassServerTest() { CContentTaskManager::Instance().Initialize(); }

    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    }

    static CBattlePassMissionManager& Pass() { return CBattlePassMissionManager::Instance(); }

    static CWebREQ_BattlePassReward Claim(std::vector<int> grades, uint8_t normal, uint8_t premium,
                                          int season = Season) {
        CWebREQ_BattlePassReward claim;
        claim.BattlePassID = season;
        claim.GradeList = std::move(grades);
        claim.Normal = normal;
        claim.Premium = premium;
        return claim;
    }

    static CWebREQ_BattlePassTaskReward Tasks(std::vector<int> ids) {
        CWebREQ_BattlePassTaskReward claim;
        claim.TaskIDList = std::move(ids);
        return claim;
    }

    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    /// What the server holds, read again into a fresh model.
    WSBattlePassData ServerState() {
        const auto info = Send(CWebREQ_BattlePassInfo{});
        EXPECT_TRUE(info && info->BattlePassInfo);
        return info && info->BattlePassInfo ? *info->BattlePassInfo : WSBattlePassData{};
    }

    static int64_t Credits() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
};

TEST_F(BattlePassServerTest, ForgedRewardClaimsAreRefusedWithNothingPaid) {
    StartAs("pass-ready");
    ASSERT_EQ(Pass().GetCurrentLevel(), 11);
    const int64_t credits = Credits();
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    // A level not reached, premium not owned, a closed season, a grade that the track lacks, no kind, no grade.
    ExpectRefused(Claim({12}, 1, 0));
    ExpectRefused(Claim({1}, 0, 1));
    ExpectRefused(Claim({1}, 1, 0, Season + 1));
    ExpectRefused(Claim({31}, 1, 0));
    ExpectRefused(Claim({1}, 0, 0));
    ExpectRefused(Claim({}, 1, 0));
    // One unreachable grade spoils the whole list.
    ExpectRefused(Claim({1, 2, 12}, 1, 0));
    EXPECT_EQ(Credits(), credits);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);

    ASSERT_TRUE(Send(Claim({1}, 1, 0)));
    EXPECT_EQ(Credits(), credits + 5000);
    ExpectRefused(Claim({1}, 1, 0));  // a second claim
    EXPECT_EQ(Credits(), credits + 5000);
    ExpectAgreement();

    const auto info = Send(CWebREQ_BattlePassInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->BattlePassRewardInfo.size(), 1u);
    EXPECT_EQ(info->BattlePassRewardInfo[0].Grade, 1);
    EXPECT_EQ(info->BattlePassRewardInfo[0].NormalReward, 1);
    EXPECT_EQ(info->BattlePassRewardInfo[0].PremiumReward, 0);
}

TEST_F(BattlePassServerTest, MissionsPayTheirPointsOnceAndOnlyWhenDone) {
    StartAs("pass-ready");
    const int before = ServerState().Point;

    ExpectRefused(Tasks({7700206}));           // the season's recruits are still short
    ExpectRefused(Tasks({7700201, 7700206}));  // and spoil a list with a done one
    ExpectRefused(Tasks({999}));
    EXPECT_EQ(ServerState().Point, before);

    ASSERT_TRUE(Send(Tasks({7700201, 7700203})));
    EXPECT_EQ(Pass().CurrentPoint, before + 400);
    EXPECT_EQ(ServerState().Point, before + 400);
    ExpectRefused(Tasks({7700201}));
    EXPECT_EQ(ServerState().Point, before + 400);
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, PointsAreBoughtForCrystalsAndPremiumOnceOnItsReceipt) {
    StartAs("pass-ready");
    const int before = ServerState().Point;
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();

    const auto bought = Send(CWebREQ_ShopBuy(1402, 3));
    ASSERT_TRUE(bought);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 300);
    EXPECT_EQ(Pass().CurrentPoint, before + 300);
    EXPECT_EQ(ServerState().Point, before + 300);

    ExpectRefused(Claim({1}, 0, 1));
    ExpectRefused(CWebREQ_ShopPackageBuy(7700501, 1));  // no receipt, no premium
    EXPECT_EQ(ServerState().PremiumService, 0);
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7700501, 1, StoreReceipt(7700501))));
    ASSERT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    EXPECT_TRUE(Pass().HasPremium());
    // The bundle holds the premium pass again, which is owned: the shop closes it, the server refuses it, and nothing
    // of it is granted.
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(CShopManager::Instance()->GetProductData(7700502)->IsBuy(), CShopProductData::SHOP_BUY_CHECK::DISABLE);
    ExpectRefused(CWebREQ_ShopPackageBuy(7700502, 1, StoreReceipt(7700502)));
    // Nor does the check before the store takes the money let the bundle through, which the pass excludes.
    CWebREQ_ShopPrePurchaseCheck ask;
    ask.ProductID = 7700502;
    ask.BuyCount = 1;
    ExpectRefused(ask);
    EXPECT_EQ(ServerState().Point, before + 300);

    ASSERT_TRUE(Send(Claim({1, 2}, 0, 1)));
    ExpectRefused(Claim({2}, 0, 1));
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, ThePremiumPassIsClosedOnceTheBundleHasGivenIt) {
    StartAs("pass-ready");
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(7700502, 1, StoreReceipt(7700502))));
    ASSERT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    EXPECT_TRUE(Pass().HasPremium());
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto premium = CShopManager::Instance()->GetProductData(7700501);
    ASSERT_TRUE(premium);
    EXPECT_EQ(premium->IsBuy(), CShopProductData::SHOP_BUY_CHECK::DISABLE);
    EXPECT_FALSE(premium->IsBuyable());
    ExpectRefused(CWebREQ_ShopPackageBuy(7700501, 1, StoreReceipt(7700501)));
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, TheRepeatRewardCountsAndSpendsTheServersPoints) {
    StartAs("pass-maxed");
    ASSERT_TRUE(Pass().HasPremium());
    const int before = ServerState().Point;
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_EQ(Pass().GetExtraRewardCount(), 2);
    // What the reward page leaves for the answer: the points that stay once both are taken.
    Pass().m_PointAfterRepeatReward = before - 1000;

    const auto answer = Send(CWebREQ_BattlePassRepeatReward{});
    ASSERT_TRUE(answer);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 2 * 30);
    EXPECT_EQ(ServerState().Point, before - 1000);
    EXPECT_EQ(Pass().CurrentPoint, ServerState().Point);
    ExpectRefused(CWebREQ_BattlePassRepeatReward{});  // 50 points left over pay nothing
    EXPECT_EQ(ServerState().Point, before - 1000);
    ExpectAgreement();
}

TEST_F(BattlePassServerTest, TheRepeatRewardWaitsForTheWholeTrack) {
    StartAs("pass-ready");
    ExpectRefused(CWebREQ_BattlePassRepeatReward{});
    EXPECT_EQ(ServerState().Point, 1150);
}

// The player's wins and the stamina they spend count on the server as the client counts them: each mission that the
// client shows done is paid, and the counters read again are the client's.
TEST_F(BattlePassServerTest, MissionsDoneInPlayArePaid) {
    StartAs("road");
    const int before = ServerState().Point;
    for (int run = 0; run < 5; ++run) {  // six stamina a run
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 100101;
        ASSERT_TRUE(Send(start));
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = 100101;
        complete.IsClear = 1;
        complete.CompleteMissionList = {1, 1, 1};
        ASSERT_TRUE(Send(complete));
    }
    const auto status = [](int id) {
        const auto& tasks = Pass().MissionTaskList;
        const auto task = std::ranges::find_if(tasks, [&](const auto& each) { return each->MissionTaskID() == id; });
        return task == tasks.end() ? MISSION_TASK_STATUS::MST_NONE : (*task)->TaskStatus;
    };
    ASSERT_EQ(status(7700201), MISSION_TASK_STATUS::MST_COMPLETED);  // three wins today
    ASSERT_EQ(status(7700202), MISSION_TASK_STATUS::MST_COMPLETED);  // thirty stamina today
    ASSERT_EQ(status(7700203), MISSION_TASK_STATUS::MST_PROGRESS);   // twenty wins this week

    ASSERT_TRUE(Send(Tasks({7700201, 7700202})));
    EXPECT_EQ(ServerState().Point, before + 200);
    EXPECT_EQ(status(7700201), MISSION_TASK_STATUS::MST_DONE);
    EXPECT_EQ(status(7700203), MISSION_TASK_STATUS::MST_PROGRESS);
    ExpectRefused(Tasks({7700203}));
    ExpectAgreement();
}

// One way of playing, from its own account, with what the server must count of it.
struct Play {
    const char* Name;
    const char* State;
    DateTime Time;
    int64_t Clears;            ///< Counted towards the missions of wins.
    int64_t EnchantMaterials;  ///< Counted towards the mission of gear enhanced.
    std::function<void(class BattlePassPlayTest&)> Run;
    bool Forged = false;  ///< The game counts what it claims; the server only what it saw.
};

class BattlePassPlayTest : public BattlePassServerTest, public testing::WithParamInterface<Play> {
protected:
    BattlePassPlayTest() {
        Local.SetTime(GetParam().Time);
        StartAs(GetParam().State);
        Grant(REWARD_ITEM_TYPE::RIT_TICKET, int(TICKET_TYPE::TICKET_STAMINA), 300);
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    }

public:
    /// A dungeon started and ended, won or lost, with the team of the first four heroes.
    void Run(int dungeonID, bool won, int damage = 0) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (start.Deck.CharList.size() < 4) start.Deck.CharList.push_back(std::to_string(uid));
        ASSERT_TRUE(Send(start)) << dungeonID;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeonID;
        complete.IsClear = won ? 1 : 0;
        complete.FinishType = uint8_t(won ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL);
        // Every mission of the stage met, one flag each.
        if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID))
            complete.CompleteMissionList.assign(dungeon->ClearMissionIDList.size(), 1);
        complete.TotalDamage = damage;
        ASSERT_TRUE(Send(complete)) << dungeonID;
    }

    template <class R>
    void Do(R request) {
        ASSERT_TRUE(Send(std::move(request))) << R::Path;
    }

    /// The pass's missions as far as the game has counted them, each up to its target.
    static std::map<int, int64_t> GameCounts() {
        std::map<int, int64_t> counts;
        for (const auto& task : Pass().MissionTaskList)
            if (task->BattlePassID == Season)
                counts[task->MissionTaskID()] = std::min<int64_t>(task->CurrentValue, task->Templet->Value);
        return counts;
    }

    /// The same from the server's counters, and the counters of the day and week by content task.
    std::map<int, int64_t> ServerCounts(std::map<int, WSContentTaskData>& counters) {
        const auto info = Send(CWebREQ_BattlePassInfo{});
        EXPECT_TRUE(info);
        if (!info) return {};
        for (const auto& counter : info->ContentTaskBattlePassInfo) counters[counter.ContentTaskID] = counter;
        std::map<int, int64_t> counts;
        for (const auto& task : Pass().MissionTaskList) {
            if (task->BattlePassID != Season) continue;
            const WSContentTaskData& counter = counters[task->Templet->ContentTaskID];
            const int64_t value =
                task->BattlePassMissionCategoryType() == MISSION_CATEGORY_TYPE::MCT_DAILY    ? counter.DayValue
                : task->BattlePassMissionCategoryType() == MISSION_CATEGORY_TYPE::MCT_WEEKLY ? counter.WeekValue
                                                                                             : counter.Value;
            counts[task->MissionTaskID()] = std::min<int64_t>(value, task->Templet->Value);
        }
        return counts;
    }
};

constexpr int WinsContentTask = 1;
constexpr int GearContentTask = 4;

// Whatever the player does, the server's counters of the pass reach the game's own count of them, so that every mission
// that the game shows done is paid; and the server counts the wins and materials that it has seen, no more.
TEST_P(BattlePassPlayTest, CountsOnTheServerAsTheGameCountsIt) {
    ASSERT_NO_FATAL_FAILURE(GetParam().Run(*this));
    const std::map<int, int64_t> game = GameCounts();
    std::map<int, WSContentTaskData> counters;
    const std::map<int, int64_t> server = ServerCounts(counters);
    // The server may count more: the stamina of a lost run is spent, though the game does not count it.
    if (!GetParam().Forged)
        for (const auto& [task, count] : game) EXPECT_GE(server.at(task), count) << "mission " << task;
    EXPECT_EQ(counters[WinsContentTask].DayValue, GetParam().Clears);
    EXPECT_EQ(counters[WinsContentTask].WeekValue, GetParam().Clears);
    EXPECT_EQ(counters[GearContentTask].WeekValue, GetParam().EnchantMaterials);
}

constexpr int StoryStage = 100101;
constexpr int TowerFloor3 = 7950103;
constexpr int EventStage = 78502111;
constexpr int EventBoss = 9130101;
constexpr int RaidBoss = 8111101;
constexpr int SweptStage = 8000011;
constexpr int SpecialRelic = 7300121;

const DateTime Opening = LocalServer::StartTime();
const DateTime EventsRun{2025, 1, 10, 12};

CWebREQ_DungeonUseSweepTicket Sweep(int dungeonID, int count, DUNGEON_MODE mode) {
    CWebREQ_DungeonUseSweepTicket sweep;
    sweep.DungeonID = dungeonID;
    sweep.Count = count;
    sweep.DungeonMode = int(mode);
    return sweep;
}

CWebREQ_DungeonTowerSkip Climb(int toLevel) {
    CWebREQ_DungeonTowerSkip climb;
    climb.DungeonMode = int(DUNGEON_MODE::DM_TOWER);
    climb.DungeonLevel = toLevel;
    return climb;
}

/// One step of a special enchant, with the stacks that its window names: the step's own materials.
CWebREQ_SpecialEnchant SpecialStep(int64_t extra = 0) {
    const auto relic = CPlayer::ItemInventory().FindItemByTempletID(SpecialRelic);
    CWebREQ_SpecialEnchant step;
    if (!relic) return step;
    step.ItemUID = std::to_string(relic->UID);
    for (const int material : {7300301, 7300302})
        if (const auto stack = CPlayer::ItemInventory().FindItemByTempletID(material))
            step.ItemList.emplace_back(stack->UID, int(material == 7300301 ? 2 + extra : 1));
    return step;
}

INSTANTIATE_TEST_SUITE_P(
    Plays, BattlePassPlayTest,
    testing::Values(Play{"AStoryStageWon", "road", Opening, 1, 0, [](auto& t) { t.Run(StoryStage, true); }},
                    Play{"AStoryStageLost", "road", Opening, 0, 0, [](auto& t) { t.Run(StoryStage, false); }},
                    Play{"AStageSwept", "dungeons-sweep", Opening, 3, 0,
                         [](auto& t) { t.Do(Sweep(SweptStage, 3, DUNGEON_MODE::DM_NORMAL)); }},
                    Play{"ATowerFloorWon", "worldmap-towers", Opening, 1, 0, [](auto& t) { t.Run(TowerFloor3, true); }},
                    Play{"ATowerClimbedThreeFloors", "worldmap-towers", Opening, 3, 0,
                         [](auto& t) {
                             t.Do(CWebREQ_PveInfo());  // as the tower's window has it
                             t.Do(Climb(5));
                         }},
                    Play{"AnEventStageWon", "road", EventsRun, 1, 0, [](auto& t) { t.Run(EventStage, true); }},
                    Play{"AnEventBossFought", "road", EventsRun, 1, 0, [](auto& t) { t.Run(EventBoss, true, 1000); }},
                    Play{"ARaidBossWon", "raids-ready", Opening, 1, 0, [](auto& t) { t.Run(RaidBoss, true); }},
                    Play{"ASpecialEnchantStep", "equipment-special", Opening, 0, 3,
                         [](auto& t) { t.Do(SpecialStep()); }},
                    // The client names more than the step takes: the server counts what it took.
                    Play{"AForgedSpecialEnchantStep", "equipment-special", Opening, 0, 3,
                         [](auto& t) { t.Do(SpecialStep(40)); }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
