// The event boss as the server takes it: a battle's points are reckoned by the server from the health taken and the
// bonuses, within the day's entries; the world's total is the sample players' points and the player's own, and the
// personal rewards are paid once each, to a player who has scored, while the boss is open.

#include "data/dungeons/event_dungeon_tables.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int64_t OtherPlayers = 3200000;
// The tide colossus's difficulties and their health.
constexpr int Normal = 9130101;
constexpr int Hard = 9130102;
constexpr int HardHP = 1500000;
constexpr int BonusHero = 2000001;

struct EventBossServerTest : ServerTest {
    EventBossServerTest() { Local.SetTime(DateTime{2025, 1, 10, 12}); }

    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    CWebRES_EventBossInfo Info() {
        CWebREQ_EventBossInfo request;
        request.IsGetRanking = true;
        const auto answer = Send(request);
        return answer ? *answer.Result() : CWebRES_EventBossInfo{};
    }

    bool Fight(int dungeon, int damage, std::vector<std::string> team = {}) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeon;
        if (!team.empty()) start.Deck.CharList = std::move(team);
        if (!Try(start)) return false;
        CWebREQ_DungeonComplete complete;
        complete.PlayTime = WonPlayTime;
        complete.ClearTurn = 20;  // the boss's limit
        complete.DungeonID = dungeon;
        complete.IsClear = 1;
        complete.TotalDamage = damage;
        return Try(complete);
    }

    bool Sweep(int dungeon, int count) {
        CWebREQ_DungeonUseSweepTicket sweep;
        sweep.DungeonID = dungeon;
        sweep.Count = count;
        sweep.DungeonMode = int(DUNGEON_MODE::DM_EVENT_BOSS);
        return Try(sweep);
    }

    template <class R>
    bool Try(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    }

    bool Claim() {
        const auto answer = CNetwork::Request(CWebREQ_EventBossReward{});
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        if (answer.IsSucceeded()) return true;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return false;
    }
};

// A curse takes a share of the boss's own health on each of its ticks: a curser alone may take much of the boss over
// its turns, where a hero without one may not.
TEST_F(EventBossServerTest, ACurserAloneMayTakeWhatItsCursesTakeOfTheBoss) {
    StartAs("road");
    const auto heroWith = [](int id) {
        const auto hero = CPlayer::CharacterInventory().GetCharacterByID(id);
        return std::vector<std::string>{hero ? std::to_string(hero->UID) : ""};
    };
    EXPECT_FALSE(Fight(Normal, 300000, heroWith(2000001)));
    EXPECT_TRUE(Fight(Normal, 300000, heroWith(2000005)));
}

TEST_F(EventBossServerTest, APlayerWhoHasScoredClaimsTheReachedRewardsOnce) {
    StartAs("events-boss");
    const auto before = Info();
    ASSERT_TRUE(before.EventBossInfo);
    EXPECT_EQ(before.EventBossInfo->TotalPoint, 500000);
    EXPECT_EQ(before.TotalPoint, OtherPlayers + 500000);
    EXPECT_EQ(before.MyRanking, 4) << "below the three sample players";
    EXPECT_EQ(before.RankingList.size(), before.CharPlayDeckList.size());

    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Claim());
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 50 + 150)
        << "the rewards at 1,000,000 and 3,000,000, not the later ones";
    EXPECT_EQ(Info().EventBossRewardList, (std::vector<int>{9130301, 9130302}));

    EXPECT_FALSE(Claim()) << "nothing more is due";
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 200);
}

TEST_F(EventBossServerTest, AClaimWithoutPointsOrOutsideThePeriodIsRefusedAndPaysNothing) {
    EXPECT_FALSE(Claim()) << "the player has not scored";
    StartAs("events-boss");
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    Local.SetTime(DateTime{2025, 4, 1, 0});
    EXPECT_FALSE(Claim()) << "the boss has left";
    EXPECT_FALSE(Info().EventBossInfo);
    LoadAccount();
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
}

TEST_F(EventBossServerTest, ABattleEarnsTheServersReckoningOfItsPointsAndASweepRepeatsTheBestWithinTheDaysEntries) {
    StartAs("road");
    Grant(REWARD_ITEM_TYPE::RIT_TICKET, int(TICKET_TYPE::TICKET_STAMINA), 200);
    const Shared<CCharacterData> hero = CPlayer::CharacterInventory().GetCharacterByID(BonusHero);
    ASSERT_TRUE(hero) << "a new player owns the first bonus hero";
    int heroRate = 0;
    for (const auto row : EventDungeonTables::Instance().GetEventBossBonusTypeTemplets())
        if (row->ConditionType == CEnums::EventBossBonusConditionType::DBT_BONUS_CHARACTER_STAR &&
            row->ConditionValue1 == hero->Star() && heroRate == 0)
            heroRate = row->BonusRate;

    // The first difficulty adds nothing to the health taken by heroes that bring no bonus; the second adds its own
    // bonus and the bonus hero's.
    std::vector<std::string> plain;
    for (const int id : {2000005, 2000009})
        if (const auto other = CPlayer::CharacterInventory().GetCharacterByID(id))
            plain.push_back(std::to_string(other->UID));
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_TRUE(Fight(Normal, 100000, plain));
    ASSERT_TRUE(Fight(Hard, 30000, {std::to_string(hero->UID)}));
    const int hard = int(int64_t(30000) * (100 + 20 + heroRate) / 100);
    auto info = Info();
    ASSERT_TRUE(info.EventBossInfo);
    EXPECT_EQ(info.EventBossInfo->PointList, (std::vector<int>{100000, hard}));
    EXPECT_EQ(info.EventBossInfo->TotalPoint, 100000 + hard);
    EXPECT_EQ(info.EventBossInfo->DailyPlayCount, 2);
    EXPECT_EQ(info.TotalPoint, OtherPlayers + 100000 + hard);

    // A worse battle keeps the best; a sweep repeats it and takes an entry a run.
    EXPECT_FALSE(Sweep(Normal, 2)) << "two runs are more than the day's last entry";
    ASSERT_TRUE(Sweep(Hard, 1));
    info = Info();
    EXPECT_EQ(info.EventBossInfo->TotalPoint, 100000 + 2 * int64_t(hard));
    EXPECT_EQ(info.EventBossInfo->DailyPlayCount, 3);
    EXPECT_FALSE(Fight(Normal, 100000)) << "the day's entries are used up";
    EXPECT_EQ(Info().EventBossInfo->TotalPoint, 100000 + 2 * int64_t(hard));

    // The next day the entries are back; a boss gone while the battle ran takes nothing.
    Local.SetTime(DateTime{2025, 1, 11, 12});
    CWebREQ_DungeonStart start;
    start.Deck = Team();
    start.DungeonID = Normal;
    ASSERT_TRUE(Try(start));
    Local.SetTime(DateTime{2025, 4, 1, 0});
    CWebREQ_DungeonComplete late;
    late.PlayTime = WonPlayTime;
    late.DungeonID = Normal;
    late.IsClear = 1;
    late.TotalDamage = 400000;
    EXPECT_FALSE(Try(late));
    Local.SetTime(DateTime{2025, 1, 11, 12});
    EXPECT_EQ(Info().EventBossInfo->PointList, (std::vector<int>{100000, hard}));
}

TEST_F(EventBossServerTest, TheBossMissionsPayForTheBattlesTheServerSawAndTheirCompletionForTheOthers) {
    StartAs("road");
    Grant(REWARD_ITEM_TYPE::RIT_TICKET, int(TICKET_TYPE::TICKET_STAMINA), 200);
    const auto claim = [](std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS;
        request.TaskIDList = std::move(ids);
        return request;
    };
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    EXPECT_FALSE(Try(claim({9130501}))) << "no battle yet";
    ASSERT_TRUE(Fight(Normal, 200000));
    ASSERT_TRUE(Send(claim({9130501})));
    EXPECT_FALSE(Try(claim({9130502}))) << "one battle of three";
    ASSERT_TRUE(Fight(Normal, 200000));
    ASSERT_TRUE(Sweep(Normal, 1));
    ASSERT_TRUE(Send(claim({9130502})));
    EXPECT_FALSE(Try(claim({9130509}))) << "two of the three other missions paid";
    EXPECT_FALSE(Try(claim({9130503}))) << "three battles of ten";
    ExpectAgreement();
}

}  // namespace
