/*
 * Plays the singularity battles against the local server and checks scores, daily entries,
 * rewards, kept teams, gear steps and reports. Each test begins with Enter, which fixes the clock
 * and the account's state, and then reads results through Holder(), the client's own record. That
 * record is refreshed with an information request wherever the server's view matters. Refusals are
 * matched by their exact message, so a request turned down for another reason fails the test.
 */
#include "data/dungeons/challenge_tables.h"
#include "player/characters/character_inventory.h"
#include "player/contents/singularity.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/user/report_messages.h"
#include "server/server_test.h"

namespace {

/// A Wednesday: the third day of a season's battles.
const DateTime SeasonWednesday = DateTime(2030, 1, 2, 10, 0, 0);

class SingularityServerTest : public ServerTest {
protected:
    // The clock is set before the state is put in and the account loaded, so that both fall on the
    // season's Wednesday. The information request comes last and brings the client's record up to
    // date for the test.
    void Enter(std::string_view state) {
        Local.SetTime(SeasonWednesday);
        Local.PutInState(CPlayer::UserUID(), std::string(state));
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    }

    CSingularity& Holder() { return CPlayer::Singularity(); }

    // Takes up to four heroes in the inventory's order, and fewer if the account owns fewer.
    WSDeckData Team() {
        WSDeckData deck;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
        return deck;
    }

    // Plays one whole run. A refused start returns false before any finish is sent. The damage
    // becomes the score, so tests choose it to make totals easy to tell apart.
    bool Fight(int damage) {
        CWebREQ_SingularityStart start;
        start.Deck = Team();
        if (!Send(start)) return false;
        CWebREQ_SingularityFinish finish;
        finish.Deck = start.Deck;
        finish.TotalDamage = damage;
        finish.ClearTurn = 20;
        return bool(Send(finish));
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        // The message is compared and not just the failure, which shows which of the server's
        // rules turned the request down.
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(SingularityServerTest, TheDayRotatesTheBossAndTheRunsRankThePlayer) {
    Enter("singular");
    const auto today = Holder().m_CurrentSingularityDungeonGroupTemplet;
    ASSERT_TRUE(today);
    // Order counts from zero: Monday is 0, Wednesday 2, and Thursday 3 further down.
    EXPECT_EQ(today->Order, 2);  // Wednesday is the season's third day
    ASSERT_TRUE(Holder().NextDungeonTemplet());
    EXPECT_NE(Holder().NextDungeonTemplet(), Holder().DungeonTemplet());

    ASSERT_TRUE(Fight(30000));
    // Lower than the first run on purpose: the high score stays at 30000 while the total grows to
    // 40000, and the last record, with 10000, shows that records keep the order of play.
    ASSERT_TRUE(Fight(10000));
    EXPECT_EQ(Holder().m_nHighScore, 30000);
    EXPECT_EQ(Holder().m_nTotalScore, 40000);
    ASSERT_TRUE(Send(CWebREQ_SingularityRankingList()));
    EXPECT_GT(Holder().m_ServerRankingList.size(), 100u);
    EXPECT_GT(Holder().m_nServerRanking, 0);
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    ASSERT_EQ(Holder().m_RecordList.size(), 2u);
    EXPECT_EQ(Holder().m_RecordList.back().Score, 10000);

    // The next day has another boss and three fresh entries.
    Local.SetTime(SeasonWednesday.AddDays(1));
    // The account and the information are fetched again after the clock moves, so the checks do
    // not read yesterday's boss and count.
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    EXPECT_EQ(Holder().m_CurrentSingularityDungeonGroupTemplet->Order, 3);
    EXPECT_EQ(Holder().RemainPlayCount(), 3);
    ExpectAgreement();
}

TEST_F(SingularityServerTest, TheFourthEntryOfTheDayIsRefusedAndCountsNothing) {
    Enter("singular");
    // The runs deal 1000, 2000 and 3000, which gives the total of 6000 checked at the end; a
    // counted finish of 5000 would make it 11000.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Fight(1000 * (i + 1)));
    CWebREQ_SingularityStart fourth;
    fourth.Deck = Team();
    ExpectRefused(fourth, "today's entries are used up");
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    EXPECT_EQ(Holder().m_nDailyPlayCount, 3);
    // A finish with no start behind it ranks nothing either.
    CWebREQ_SingularityFinish finish;
    finish.TotalDamage = 5000;
    ExpectRefused(finish, "no run is under way");
    EXPECT_EQ(Holder().m_nTotalScore, 6000);
    ExpectAgreement();
}

TEST_F(SingularityServerTest, EachDailyRewardStepWaitsForItsEntry) {
    Enter("singular");
    ExpectRefused(CWebREQ_SingularityRewardDaily(), "no entry of today waits for its reward");
    ASSERT_TRUE(Fight(2000));
    // Read after the fight, so that only the reward step itself can account for the 10000.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ASSERT_TRUE(Send(CWebREQ_SingularityRewardDaily()));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 10000);
    // The second step needs a second entry: asking again skips nothing.
    ExpectRefused(CWebREQ_SingularityRewardDaily(), "no entry of today waits for its reward");
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 10000);
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    EXPECT_EQ(Holder().m_nDailyRewardCount, 1);
    ExpectAgreement();
}

TEST_F(SingularityServerTest, AKeptTeamTakesTheDamageOfTheServersOwnLastRun) {
    Enter("singular");
    ASSERT_TRUE(Fight(25000));
    const int group = Holder().m_CurrentSingularityDungeonGroupTemplet->SingularBossGroupID;
    CWebREQ_SingularitySaveDeck forged;
    forged.BossGroupID = group;
    forged.Damage = 1900000;
    ExpectRefused(forged, "the damage is not that of the last run");
    CWebREQ_SingularitySaveDeck other = forged;
    // Picks whichever of the two groups is not today's. With the true damage of 25000, the boss is
    // then the only thing wrong in this request.
    other.BossGroupID = group == 8900201 ? 8900202 : 8900201;
    other.Damage = 25000;
    ExpectRefused(other, "no run against that boss to keep");
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    // Asked of the server after both refusals: neither may have left a team behind.
    EXPECT_FALSE(Holder().GetSaveDeckData(group));

    // The first refused request, with only its damage put right, is now accepted.
    forged.Damage = 25000;
    ASSERT_TRUE(Send(forged));
    ASSERT_TRUE(Send(CWebREQ_SingularityInfo()));
    ASSERT_TRUE(Holder().GetSaveDeckData(group));
    EXPECT_EQ(Holder().GetSaveDeckData(group)->Damage, 25000);
    CWebREQ_SingularityLoadDeck load;
    load.BossGroupID = group;
    const auto loaded = Send(load);
    ASSERT_TRUE(loaded.IsSucceeded());
    EXPECT_EQ(loaded->CharList.size(), Team().CharList.size());

    // A run that deals more than the boss can take is no run at all.
    CWebREQ_SingularityStart start;
    start.Deck = Team();
    // A valid start comes first, so the refusal below concerns the damage and not a missing run.
    ASSERT_TRUE(Send(start));
    CWebREQ_SingularityFinish finish;
    finish.TotalDamage = 90000000;
    ExpectRefused(finish, "no run deals that much damage to this boss");
    ExpectAgreement();
}

TEST_F(SingularityServerTest, TheRankingRewardComesOnceTheDayAfterAPlay) {
    Enter("singular-played");
    // The client must offer the reward as well, not just the server pay it.
    ASSERT_TRUE(Holder().IsEnableRankingReward());
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const auto paid = Send(CWebREQ_SingularityRewardRanking());
    ASSERT_TRUE(paid.IsSucceeded());
    EXPECT_GT(paid->Ranking, 0);
    EXPECT_GT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals);
    ExpectRefused(CWebREQ_SingularityRewardRanking(), "the ranking reward of that play has been paid");
    ExpectAgreement();
}

TEST_F(SingularityServerTest, AStepUpWithoutItsMaterialsIsRefusedWithNothingPaid) {
    Enter("singular-gear-short");
    // Looks for gear that has been smelted and has no step yet. An empty result stops the test,
    // since there would be nothing to try.
    const auto ready = CPlayer::ItemInventory().Where(
        [](const CItem& item) { return item.ID() == 7500001 && item.SmeltingCount > 0 && item.SingularityStep == 0; });
    ASSERT_FALSE(ready.empty());
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_ItemSingularityStepUp stepUp;
    stepUp.ItemUID = std::to_string(ready.front()->UID);
    const auto answer = Send(stepUp);
    EXPECT_FALSE(answer.IsSucceeded());
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
    // Loaded again so that the gold and the steps compared below are those the server keeps, not
    // what the client held after the refusal.
    LoadAccount();
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    EXPECT_EQ(CPlayer::ItemInventory()
                  .Where([](const CItem& item) { return item.SingularityStep > 0 && item.ID() == 7500001; })
                  .size(),
              0u);
    ExpectAgreement();
}

TEST_F(SingularityServerTest, AReportNamesAnotherRankerWithAKeptRunOfThatBoss) {
    Enter("singular");
    const int group = Holder().m_CurrentSingularityDungeonGroupTemplet->SingularBossGroupID;
    CWebREQ_ReportRankingUser report;
    report.DungeonMode = int(DUNGEON_MODE::DM_MONAD_BATTLE_2);
    report.GroupID = group;
    report.TargetServerGroupUID = CPlayer::ServerGroupUID;
    report.ReportedUserUID = CPlayer::UserUID();
    ExpectRefused(report, "a player does not report themselves");
    report.ReportedUserUID = 8900000001;  // a ranker who kept no run
    ExpectRefused(report, "the player holds no record of that season");
    // This report is accepted after two refusals, so a refused one does not use up the hour. The
    // next names a different ranker and is still refused: the hour belongs to the reporter, not to
    // the player reported.
    report.ReportedUserUID = 8900000000;
    ASSERT_TRUE(Send(report));
    report.ReportedUserUID = 8900000002;
    ExpectRefused(report, "one report an hour");
}

}  // namespace
