// The stages of an event as the server takes them: only while their chapter runs, in their order, a hard area a few
// times a day, and the rank challenge within its period and a few times a day, its best damage kept by the server and
// bounded by the boss.

#include "data/config/game_config_tables.h"
#include "features/events/event_game_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

#include <optional>
#include <utility>

namespace {

// The frost harbour festival: its first chapter runs through 2025-12-20 with the river road (three stages) and the
// hard crossing; the second opens on 2025-06-01; the rank challenge opens on 2024-12-15.
constexpr int Group = 7850201;
constexpr int Road1 = 78502111;
constexpr int Road2 = 78502112;
constexpr int Road3 = 78502113;
constexpr int Crossing = 78502121;
constexpr int Harbour = 78502131;
constexpr int Challenge = 78502901;
constexpr int BossHP = 200000;

struct EventDungeonServerTest : ServerTest {
    EventDungeonServerTest() {
        Local.SetTime(DateTime{2025, 1, 5, 12});
        Grant(REWARD_ITEM_TYPE::RIT_TICKET, int(TICKET_TYPE::TICKET_STAMINA), 500);
    }

    bool Start(int dungeon) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeon;
        const auto answer = CNetwork::Request(start);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    }

    void Win(int dungeon, int damage = 0) {
        ASSERT_TRUE(Start(dungeon)) << dungeon;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.DungeonID = dungeon;
        complete.IsClear = 1;
        complete.TotalDamage = damage;
        ASSERT_TRUE(Send(complete));
    }

    // The line of first-rank rewards that a challenge run brought, if any; each run on a day of its own, as the
    // challenge takes a few runs a day.
    std::optional<WSRewardData> RankBonus(int damage) {
        Local.SetTime(DateTime{2025, 1, ++m_Day, 12});
        CDungeonDataManager::Instance().m_ChallengeRewardData.reset();
        Win(Challenge, damage);
        return std::exchange(CDungeonDataManager::Instance().m_ChallengeRewardData, std::nullopt);
    }

    WSDungeonEventData Progress() {
        const auto info = Send(CWebREQ_EventInfo{});
        if (!info || !info->DungeonEventInfo) return {};
        for (const auto& event : *info->DungeonEventInfo)
            if (event.GroupID == Group) return event;
        return {};
    }

    int m_Day = 5;
};

TEST_F(EventDungeonServerTest, StagesOpenInOrderAndOnlyWhileTheirChapterRuns) {
    EXPECT_FALSE(Start(Road2)) << "its stage before is not cleared";
    EXPECT_FALSE(Start(Harbour)) << "the second chapter has not begun";
    Win(Road1);
    EXPECT_TRUE(Start(Road2));

    Local.SetTime(DateTime{2025, 12, 21, 0});
    EXPECT_FALSE(Start(Road1)) << "the first chapter has ended";
    Local.SetTime(DateTime{2025, 6, 1, 0});
    EXPECT_TRUE(Start(Harbour)) << "a chapter runs from its very start";
}

TEST_F(EventDungeonServerTest, TheHardAreaTakesTheDaysRunsAndANewDayGivesThemBack) {
    Win(Road1);
    Win(Road2);
    EXPECT_FALSE(Start(Crossing)) << "the road's last stage opens the crossing";
    Win(Road3);
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_EVENT_DUNGEON_HARD);
    ASSERT_GT(limit, 0);
    for (int run = 0; run < limit; ++run) Win(Crossing);
    EXPECT_EQ(Progress().HardDailyPlayCount, limit);
    EXPECT_FALSE(Start(Crossing));

    Local.SetTime(DateTime{2025, 1, 6, 0});
    EXPECT_EQ(Progress().HardDailyPlayCount, 0);
    EXPECT_TRUE(Start(Crossing));
}

TEST_F(EventDungeonServerTest, TheChallengeKeepsItsBestDamageBoundedByTheBossWithinItsPeriod) {
    Win(Challenge, 3000);
    Win(Challenge, 1000);
    EXPECT_EQ(Progress().ChallengeMaxDamage, 3000) << "a weaker run keeps the best";
    EXPECT_EQ(Progress().ChallengeDailyPlayCount, 2);
    Win(Challenge, BossHP);
    EXPECT_EQ(Progress().ChallengeMaxDamage, BossHP) << "the boss's whole health";
    EXPECT_FALSE(Start(Challenge)) << "the day's three runs are spent";
    Local.SetTime(DateTime{2025, 1, 6, 0});
    EXPECT_TRUE(Start(Challenge)) << "a new day gives them back";

    Local.SetTime(DateTime{2024, 12, 14, 23});
    EXPECT_FALSE(Start(Challenge)) << "before the challenge opens";
}

TEST_F(EventDungeonServerTest, EachRankOfTheChallengePaysItsRewardOnceWhenABestFirstReachesIt) {
    EXPECT_FALSE(RankBonus(15000)) << "the lowest rank rewards nothing";
    const auto climb = RankBonus(70000);  // ranks 2 and 3 at once
    ASSERT_TRUE(climb);
    EXPECT_FALSE(climb->AssetList.empty()) << "rank 2's credits";
    EXPECT_FALSE(climb->TicketList.empty()) << "rank 3's stamina";
    EXPECT_FALSE(RankBonus(110000)) << "a better run within a rank already paid";
    EXPECT_FALSE(RankBonus(50000)) << "a weaker run";
    const auto top = RankBonus(BossHP);  // ranks 4 and 5
    ASSERT_TRUE(top);
    int64_t crystals = 0;
    for (const WSAssetData& asset : top->AssetList) crystals += asset.Quantity;
    EXPECT_EQ(crystals, 50 + 150);
    EXPECT_FALSE(RankBonus(BossHP));
}

TEST_F(EventDungeonServerTest, AnEventMissionPaysForTheClearsTheServerSawInItsChainsOrderAndWhileTheEventRuns) {
    const auto claim = [](std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON;
        request.TaskIDList = std::move(ids);
        return request;
    };
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    ExpectRefused(claim({9120071}));  // The first river stage is not cleared yet.
    Win(Road1);
    Win(Road1);
    // Two clears: the chain's first step pays, its second (three clears) is neither reached nor done.
    ExpectRefused(claim({9120072}));
    ASSERT_TRUE(Send(claim({9120071})));
    ExpectRefused(claim({9120071}));
    ExpectRefused(claim({9120072}));
    Win(Road1);
    ASSERT_TRUE(Send(claim({9120072})));
    // Two of the four missions paid: the completion waits for all four.
    ExpectRefused(claim({9120079}));
    ExpectAgreement();

    // After the event nothing more is paid.
    Win(Road2);
    Local.SetTime(DateTime{2026, 2, 1, 12});
    LoadAccount();
    ExpectRefused(claim({9120073}));
    ExpectAgreement();
}

}  // namespace
