#include "data/enums/exploration_enums.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/event_buffs/event_buff.h"
#include "player/characters/character_inventory.h"
#include "player/contents/dungeon_result.h"
#include "player/messages/exploration_messages.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"

namespace {

class RuinIslandServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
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

    CWebRES_ExplorationInfo Info() {
        const auto info = Send(CWebREQ_ExplorationInfo{});
        EXPECT_TRUE(info && info->ExplorationInfo && info->ExplorationProgressInfo);
        return info ? *info.Result() : CWebRES_ExplorationInfo{};
    }

    std::vector<int64_t> Heroes(size_t count) const {
        std::vector<int64_t> uids;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (uids.size() < count) uids.push_back(uid);
        return uids;
    }

    static CWebREQ_ExplorationSpotComplete Spot(int spotID, int eventID = 0, FINISH_TYPE finish = FINISH_TYPE::CLEAR) {
        CWebREQ_ExplorationSpotComplete request;
        request.SpotID = uint8_t(spotID);
        request.EventID = eventID;
        request.FinishType = uint8_t(finish);
        return request;
    }

    static CWebREQ_ExplorationSpotBossComplete Boss(int spotID, int64_t hp, int dungeon = 3810111) {
        CWebREQ_ExplorationSpotBossComplete request;
        request.SpotID = uint8_t(spotID);
        request.DungeonID = dungeon;
        request.BossHP = hp;
        return request;
    }

    /// A battle with the sub-boss at the spot, by the given team or the player's first four.
    static CWebREQ_ExplorationSpotBossStart Start(int spotID, std::optional<WSDeckData> team = {}) {
        CWebREQ_ExplorationSpotBossStart request;
        request.SpotID = uint8_t(spotID);
        request.DungeonID = 3810111;
        request.Deck = team.value_or(Team());
        return request;
    }

    static CWebREQ_ExplorationSpotBossReward Reward(int spotID) {
        CWebREQ_ExplorationSpotBossReward request;
        request.SpotID = uint8_t(spotID);
        return request;
    }

    static CWebREQ_ExplorationOrderBuy Orders(std::vector<int> ids, int weather = 0) {
        CWebREQ_ExplorationOrderBuy request;
        request.OrderIDList = std::move(ids);
        request.WeatherType = weather;
        return request;
    }

    static int64_t Gold() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
    static uint8_t StatusOf(const CWebRES_ExplorationInfo& info, int spotID) {
        for (const auto& spot : info.ExplorationSpotList)
            if (spot.SpotID == spotID) return spot.Status;
        return 255;
    }
};

TEST_F(RuinIslandServerTest, ExplorersComeBackOnlyByTheServersClock) {
    StartAs("road");
    const auto heroes = Heroes(3);
    ASSERT_EQ(heroes.size(), 3U);

    // Explorers not owned, named twice, or more than the island has places for are refused.
    for (const std::vector<int64_t>& forged :
         {std::vector<int64_t>{}, std::vector<int64_t>{heroes[0], heroes[0]},
          std::vector<int64_t>{heroes[0], 987654321}, std::vector<int64_t>(6, heroes[0])}) {
        CWebREQ_ExplorationSpotStart request;
        request.CharUIDList = forged;
        ExpectRefused(request);
    }
    EXPECT_EQ(Info().ExplorationInfo->Play, 0);

    CWebREQ_ExplorationSpotStart start;
    start.CharUIDList = heroes;
    const auto started = Send(start);
    ASSERT_TRUE(started && started->ExplorationInfo);
    EXPECT_EQ(started->ExplorationInfo->Play, 1);
    EXPECT_EQ(started->ExplorationInfo->DailyPlayCount, 1);
    ASSERT_EQ(started->ExplorationSpotList.size(), 3U);
    ExpectRefused(start);    // one exploration at a time
    ExpectRefused(Spot(1));  // still out
    ExpectRefused(CWebREQ_ExplorationComplete{});

    // The order that calls them back at once.
    ASSERT_TRUE(Send(Orders({3810406})));
    const auto over = Send(CWebREQ_ExplorationComplete{});
    ASSERT_TRUE(over && over->ExplorationInfo);
    EXPECT_EQ(over->ExplorationInfo->Play, 0);
    // Each explorer's place comes back empty, which tells the client to let the explorers go.
    ASSERT_EQ(over->ExplorationSpotList.size(), 3U);
    for (const auto& spot : over->ExplorationSpotList) EXPECT_EQ(spot.CharUID, 0) << int(spot.SpotID);
    EXPECT_TRUE(Info().ExplorationSpotList.empty());
}

TEST_F(RuinIslandServerTest, ASpotPaysForWhatItHoldsAndOnlyOnce) {
    StartAs("island-returned");
    const int64_t gold = Gold();
    const auto box = Send(Spot(3));
    ASSERT_TRUE(box);
    EXPECT_GE(Gold(), gold + 600);
    ASSERT_TRUE(box->ExplorationProgressInfo);
    EXPECT_EQ(box->ExplorationProgressInfo->Point, 100);  // 90 and 20, held at the first step's 100
    ExpectRefused(Spot(3));
    ExpectRefused(Spot(9));

    // A battle spot is closed only as won, and the reward then comes on top of what the player holds.
    for (const auto finish : {FINISH_TYPE::FAIL, FINISH_TYPE::GIVE_UP, FINISH_TYPE::DRAW})
        ExpectRefused(Spot(1, 0, finish));
    EXPECT_EQ(StatusOf(Info(), 1), 0);
    const int64_t before = Gold();
    const auto won = Send(Spot(1));
    ASSERT_TRUE(won);
    EXPECT_NE(StatusOf(Info(), 1), 0);
    EXPECT_GT(Gold(), before);
    ASSERT_FALSE(won->ResultInfoList.empty());
}

TEST_F(RuinIslandServerTest, AFightIsWonOnlyByATeamUpToItAndSkippedOnlyWhereSkippingIsOpen) {
    // The explorers went out while the player had a single hero: the spot's battle and the story's fight are out of
    // reach, and skipping is not open yet.
    StartAs("island-outmatched");
    ExpectRefused(Spot(1));
    ExpectRefused(Spot(2, 3810304));
    CWebREQ_ExplorationSpotComplete skip = Spot(1);
    skip.IsSweep = true;
    ExpectRefused(skip);
    skip.SpotID = 3;  // a box is never skipped
    ExpectRefused(skip);
    auto info = Info();
    EXPECT_EQ(StatusOf(info, 1), 0);
    EXPECT_EQ(StatusOf(info, 2), 0);
    EXPECT_EQ(StatusOf(info, 3), 0);

    // Once the grade has been explored to the end, a fight may be skipped.
    StartAs("island-veteran");
    skip.SpotID = 1;
    ASSERT_TRUE(Send(skip));
    EXPECT_EQ(StatusOf(Info(), 1), 99);
}

TEST_F(RuinIslandServerTest, AStoryEndsOnlyAtAnEndOfItsChainAndChargesItsPrice) {
    StartAs("island-returned");
    // The start, the battle step in the middle, and an event of no story are not ends.
    for (const int event : {0, 3810301, 3810303, 999}) ExpectRefused(Spot(2, event));
    // The paid end: the answer's assets are what is left after paying, so the reward shows as a gain on top of them.
    const int64_t gold = Gold();
    const auto paid = Send(Spot(2, 3810302));
    ASSERT_TRUE(paid);
    EXPECT_EQ(Gold(), gold - 5000 + 9000);
    EXPECT_EQ(StatusOf(Info(), 2), 99);
    const auto gain = CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 0);
    const auto line = std::ranges::find_if(
        paid->ResultInfoList, [&](const auto& reward) { return reward && reward->m_eType == gain->m_eType; });
    ASSERT_NE(line, paid->ResultInfoList.end());
    EXPECT_EQ((*line)->m_nValue, 9000);
}

TEST_F(RuinIslandServerTest, ABossHitPointsOnlyGoDown) {
    StartAs("island-returned");
    // More than it has, fewer than none, another dungeon, and a boss whose hour is over are refused with nothing
    // changed; so is a result of no battle begun.
    ExpectRefused(Boss(4, 20000));
    ASSERT_TRUE(Send(Start(4)));
    for (const auto& forged : {Boss(4, 60001), Boss(4, -1), Boss(4, 100, 3810101), Boss(5, 0), Boss(1, 0)})
        ExpectRefused(forged);
    auto info = Info();
    ASSERT_EQ(info.ExplorationBossList.size(), 2U);
    EXPECT_EQ(info.ExplorationBossList[0].BossHP, 60000);
    EXPECT_EQ(info.ExplorationBossList[0].PlayCount, 1);

    ASSERT_TRUE(Send(Boss(4, 20000)));
    ExpectRefused(Boss(4, 10000));  // one result for each battle
    ASSERT_TRUE(Send(Start(4)));
    ExpectRefused(Boss(4, 30000));
    ExpectRefused(Reward(4));
    ASSERT_TRUE(Send(Boss(4, 0)));
    const int64_t gold = Gold();
    ASSERT_TRUE(Send(Reward(4)));
    EXPECT_EQ(Gold(), gold + 6000);
    ExpectRefused(Reward(4));
}

// Giving up takes a boss away unpaid, and only one that can no longer be fought: the one at spot 4 still has time
// and tries, the one at spot 5 has run out of time.
TEST_F(RuinIslandServerTest, ABossIsGivenUpOnlyOnceItCannotBeFoughtAndPaysNothing) {
    StartAs("island-returned");
    const auto giveUp = [](int spotID, int64_t hp) {
        CWebREQ_ExplorationSpotBossComplete request = Boss(spotID, hp);
        request.IsReset = 1;
        return request;
    };
    ExpectRefused(giveUp(4, 60000));
    ExpectRefused(giveUp(6, 0));
    const int64_t gold = Gold();
    const auto given = Send(giveUp(5, 100000));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->ExplorationBossList.size(), 1U);
    const auto info = Info();
    ASSERT_EQ(info.ExplorationBossList.size(), 1U);
    EXPECT_EQ(info.ExplorationBossList[0].SpotID, 4);
    EXPECT_EQ(StatusOf(info, 5), 99);
    ExpectRefused(Reward(5));
    ExpectRefused(giveUp(5, 100000));
    EXPECT_EQ(Gold(), gold);
}

TEST_F(RuinIslandServerTest, ABossBattleIsFoughtByAnOwnedTeamWithinItsTriesAndDealsNoMoreThanTheTeamCould) {
    StartAs("island-returned");
    WSDeckData lone = Team();
    lone.CharList.resize(1);
    WSDeckData twice = lone;
    twice.CharList.push_back(lone.CharList.front());
    ExpectRefused(Start(4, twice));
    ExpectRefused(Start(4, WSDeckData{.CharList = {"123456789"}}));
    ASSERT_TRUE(Send(Start(4, lone)));
    ExpectRefused(Boss(4, 0));  // the whole of its health from one hero
    ASSERT_EQ(Info().ExplorationBossList[0].BossHP, 60000);

    // The boss allows three tries, one of which was used before: after two more no battle begins.
    for (const int64_t left : {59000, 58000}) {
        ASSERT_TRUE(Send(Start(4)));
        ASSERT_TRUE(Send(Boss(4, left)));
    }
    ExpectRefused(Start(4));
}

// The guardian's squad rules turn back water heroes at the server too: a team that brings one starts no battle, so no
// damage can be reported and no try is spent; the same team without it goes in.
TEST_F(RuinIslandServerTest, ABossBattleRefusesATeamThatBreaksTheBosssSquadRules) {
    StartAs("island-returned");
    Grant(REWARD_ITEM_TYPE::RIT_CHARACTER, 2000007);
    std::string water;
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
        if (hero->Element() == CHARACTER_ELEMENT_TYPE::CET_WATER) water = std::to_string(uid);
    ASSERT_FALSE(water.empty());
    WSDeckData watered = Team();
    ASSERT_EQ(std::ranges::count(watered.CharList, water), 0) << "the first four bring no water hero";
    watered.CharList.back() = water;

    ExpectRefused(Start(4, watered));
    ExpectRefused(Boss(4, 59000));
    EXPECT_EQ(Info().ExplorationBossList.at(0).PlayCount, 1);
    ASSERT_TRUE(Send(Start(4)));
}

TEST_F(RuinIslandServerTest, AMainBossStepIsTakenOnlyByATeamThatCanBeatTheBoss) {
    // The player's strongest team is up to the first main boss: its step is taken, and it keeps no hit points.
    StartAs("island-main-boss");
    const auto first = Send(CWebREQ_ExplorationProgressComplete{});
    ASSERT_TRUE(first && first->ExplorationProgressInfo);
    EXPECT_EQ(first->ExplorationProgressInfo->Progress, 1);
    ExpectRefused(Boss(0, 0, 3810121));

    // The second main boss is out, but the team is far from its dungeon's recommended power: a claim of its step, or
    // of hit points taken from it, is refused with nothing changed.
    StartAs("island-second-main-boss");
    const int64_t gold = Gold();
    for (const int64_t hp : {0, 1}) ExpectRefused(Boss(0, hp, 3810122));
    ExpectRefused(CWebREQ_ExplorationProgressComplete{});
    const auto info = Info();
    EXPECT_EQ(info.ExplorationProgressInfo->Progress, 1);
    EXPECT_EQ(info.ExplorationProgressInfo->Point, 200);
    EXPECT_EQ(Gold(), gold);
    ExpectAgreement();
}

TEST_F(RuinIslandServerTest, OrdersArePaidTogetherWithinTheirLimits) {
    StartAs("road");
    // Two of one group, an order named twice, an unknown order and a weather that does not exist are refused.
    for (const auto& forged : {Orders({3810402, 3810406}), Orders({3810403, 3810403}), Orders({3810499}),
                               Orders({3810404}, 0), Orders({3810404}, 9)})
        ExpectRefused(forged);

    const int64_t gold = Gold();
    ASSERT_TRUE(Send(Orders({3810402, 3810403})));
    EXPECT_EQ(Gold(), gold - 30000);
    ExpectRefused(Orders({3810403}));  // cooling down, and used up today
    EXPECT_EQ(Info().ExplorationOrderList.size(), 2U);

    ASSERT_TRUE(Send(Orders({3810404}, int(CEnums::EXPLORATION_WEATHER_TYPE::WT_DARK))));
    EXPECT_EQ(Info().ExplorationInfo->Weather, uint8_t(CEnums::EXPLORATION_WEATHER_TYPE::WT_DARK));

    // A try is sold once the day's are spent, and it counts.
    ExpectRefused(Orders({3810408}));
    StartAs("island-tries-spent");
    ASSERT_TRUE(Send(Orders({3810408})));
    EXPECT_EQ(Info().ExplorationInfo->AddEntryCount, 1);
    ExpectRefused(Orders({3810408}));  // the bought try is still there

    // Once it is spent, a second is not sold that day, though the order allows two uses.
    CWebREQ_ExplorationSpotStart start;
    start.CharUIDList = Heroes(1);
    ASSERT_TRUE(Send(start));
    ExpectRefused(Orders({3810408}));
    EXPECT_EQ(Info().ExplorationInfo->AddEntryCount, 1);
}

// The orders act on the island as they stand: the quicker return brings the explorers out now back sooner, and the
// blades take their hit points from each sub-boss that can still be fought.
TEST_F(RuinIslandServerTest, OrdersActOnTheRunningExplorationAndTheSubBosses) {
    StartAs("island-exploring");
    const auto endOf = [&] { return *DateTime::Parse(Info().ExplorationInfo->EndTime); };
    const DateTime before = endOf();
    ASSERT_TRUE(Send(Orders({3810402})));
    const DateTime after = endOf();
    EXPECT_LE(after, before.AddMinutes(-29));
    EXPECT_GE(after, before.AddMinutes(-31));

    StartAs("island-returned");
    ASSERT_TRUE(Send(Orders({3810403})));
    const auto info = Info();
    ASSERT_EQ(info.ExplorationBossList.size(), 2U);
    EXPECT_EQ(info.ExplorationBossList[0].BossHP, 40000);   // still out, a try left
    EXPECT_EQ(info.ExplorationBossList[1].BossHP, 100000);  // its hour is over
}

// The field rations start their buff at once, for as long as the order cools down, and it comes back with the account;
// the order is not sold again while it runs.
TEST_F(RuinIslandServerTest, TheRationsStartTheirBuffWhichLastsItsHourAndComesBackWithTheAccount) {
    StartAs("road");
    const auto health = [] {
        return CBuffSystemManager::Instance().CheckMaxHPEvent(DUNGEON_MODE::DM_EXPLORATION_NORMAL,
                                                              DUNGEON_PLAY_MODE::DPM_NORMAL, 0);
    };
    const float before = health();
    const int64_t gold = Gold();
    const auto answer = Send(Orders({3810407}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(Gold(), gold - 5000);
    ASSERT_EQ(answer->AddBuffList.size(), 1U);
    EXPECT_EQ(answer->AddBuffList[0].GroupID, 10);
    const auto end = DateTime::Parse(answer->AddBuffList[0].ExpiryDate);
    ASSERT_TRUE(end);
    EXPECT_NEAR((*end - CPlayer::ServerTime_RealTime()).TotalMinutes(), 60, 1);
    EXPECT_NEAR(health(), before + 0.1f, 1e-4f);

    ExpectRefused(Orders({3810407}));
    EXPECT_EQ(Gold(), gold - 5000);
    LoadAccount();
    const auto group = CBuffSystemManager::Instance().GetEventBuffGroup(10);
    EXPECT_TRUE(group && group->IsHotAnyTime());
}

// The recall is priced in free crystals: with 20 of them the other 10 are paid ones, as its description says.
TEST_F(RuinIslandServerTest, AnOrderInFreeCrystalsTakesThePaidOnesForWhatTheFreeOnesLack) {
    StartAs("island-few-free-crystals");
    using enum ASSET_TYPE;
    ASSERT_EQ(CPlayer::GetAssetQuantity(AT_CRYSTAL_FREE), 20);
    const int64_t paid = CPlayer::GetAssetQuantity(AT_CRYSTAL);
    ASSERT_GE(paid, 100);
    ASSERT_TRUE(Send(Orders({3810406})));
    EXPECT_EQ(CPlayer::GetAssetQuantity(AT_CRYSTAL_FREE), 0);
    EXPECT_EQ(CPlayer::GetAssetQuantity(AT_CRYSTAL), paid - 10);
}

TEST_F(RuinIslandServerTest, TheGradeStepsAreClaimedOnlyWhenReached) {
    StartAs("island-returned");
    ExpectRefused(CWebREQ_ExplorationProgressComplete{});
    ASSERT_TRUE(Send(Spot(3)));
    const auto claimed = Send(CWebREQ_ExplorationProgressComplete{});
    ASSERT_TRUE(claimed && claimed->ExplorationProgressInfo);
    EXPECT_EQ(claimed->ExplorationProgressInfo->Progress, 1);
    // The points count on from the step claimed, short of the next step's threshold.
    EXPECT_EQ(claimed->ExplorationProgressInfo->Point, 100);
    ExpectRefused(CWebREQ_ExplorationProgressComplete{});

    // A grade not yet open, and any change while the explorers are out, are refused.
    CWebREQ_ExplorationChangeLevel change;
    change.Level = 2;
    ExpectRefused(change);
    EXPECT_EQ(Info().ExplorationProgressInfo->Grade, 1);
}

TEST_F(RuinIslandServerTest, AFinishedGradeIsPlayedAgainOrLeftForTheNextWithoutSpendingTheDaysChanges) {
    CWebREQ_ExplorationChangeLevel change;
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        StartAs("island-last-step");
        change.Level = 1;
        ExpectRefused(change);  // the grade is not finished yet
        const auto last = Send(CWebREQ_ExplorationProgressComplete{});
        ASSERT_TRUE(last && last->ExplorationProgressInfo);
        EXPECT_EQ(last->ExplorationProgressInfo->Progress, 3);
        EXPECT_EQ(Info().ExplorationInfo->MaxGrade, 2);  // the first clear opens the next grade

        change.Level = uint8_t(level);
        const auto moved = Send(change);
        ASSERT_TRUE(moved && moved->ExplorationProgressInfo && moved->ExplorationInfo);
        EXPECT_EQ(moved->ExplorationProgressInfo->Grade, level);
        EXPECT_EQ(moved->ExplorationProgressInfo->Progress, 0);
        EXPECT_EQ(moved->ExplorationProgressInfo->Point, 0);
        EXPECT_EQ(moved->ExplorationInfo->ChangeGrade, 0);
        ExpectAgreement();
    }
    // An unfinished grade is not played again, and a move from it is one of the day's changes.
    ExpectRefused(change);
    change.Level = 1;
    const auto moved = Send(change);
    ASSERT_TRUE(moved && moved->ExplorationInfo);
    EXPECT_EQ(moved->ExplorationInfo->ChangeGrade, 1);
}

}  // namespace
