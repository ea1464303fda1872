/*
 * Sends adventure licence requests to the test server and checks which are granted, what they cost
 * or pay, and what the client's licence holds afterwards. The fixture loads one prepared account
 * for each test, and two tests put another state in its place and load again. Small builders fill
 * in the requests: Send carries those that should pass, ExpectRefused those that must not. A
 * battle is a pair of requests, a start and then its result, so their order matters. Where an
 * answer brings a new licence and boss list, the tests pass both to Init before reading them.
 */
#include "features/progression/missions/mission_messages.h"
#include "player/characters/character_inventory.h"
#include "player/contents/adventure_license.h"
#include "player/messages/adventure_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

// The licence's first week as the "adventure-license" state leaves it: bosses 7987101 (entries used, 1,200 HP left),
// 7987102 (beaten) and 7987103 (untouched); titles 7987301 and 7987302 (seven days) owned; the level rewards of
// levels 2 and 3 (tasks 7987501, 7987502) reached, that of level 4 (7987503) not.
constexpr int WornBoss = 7987101;
constexpr int BeatenBoss = 7987102;
constexpr int FreshBoss = 7987103;

struct LicenseServerTest : ServerTest {
    LicenseServerTest() {
        // The state has to be in place before the account is loaded, and the licence is asked for
        // last, so that each test begins with the bosses already known to the client.
        Local.PutInState(CPlayer::UserUID(), "adventure-license");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_AdventureInfo{}));
    }

    // Counts free crystals alone, so the exact sums in the tests hold only while prices and
    // rewards both move this one asset.
    static int64_t Crystals() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE); }

    // Gives -1 for a boss the licence does not list, which keeps a missing boss apart from a
    // beaten one at 0.
    static int RemainHP(int boss) {
        const auto state = CPlayer::AdventureLicense().GetDungeonInfo(boss);
        return state ? state->m_nRemainHP : -1;
    }

    /// Sends a request that must be refused, answers what the player is told, and checks that nothing was paid.
    template <class R>
    void ExpectRefused(R request) {
        // Both balances are read before the request goes out, since they are what the checks after
        // the refusal compare with.
        const int64_t crystals = Crystals();
        const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        const auto answer = CNetwork::Request(std::move(request));
        // A failed ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // Prompts have to be answered here: one left standing would end the next call's wait for a
        // prompt at once.
        Screen->PressAll(true);
        TakeError("");
        EXPECT_EQ(Crystals(), crystals) << R::Path;
        EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold) << R::Path;
        ExpectAgreement();
    }

    static CWebREQ_AdventureDungeonSubjugation Subdue(int boss) {
        CWebREQ_AdventureDungeonSubjugation request;
        request.AdventureDungeonID = boss;
        return request;
    }

    // Boss and dungeon are separate arguments so that a test can also pair a boss with a dungeon
    // that is not its own.
    static CWebREQ_DungeonStart Battle(int boss, int dungeonID) {
        CWebREQ_DungeonStart request;
        request.Deck = Team();
        request.DungeonID = dungeonID;
        request.AdventureDungeonID = boss;
        return request;
    }

    // remainHP is what the boss has left, not the damage dealt, and the clear flag follows from
    // it: 0 gives IsClear 1, 2000 gives IsClear 0. TotalDamage stays at 20000 either way unless
    // the test overwrites it.
    static CWebREQ_DungeonComplete Result(int dungeonID, int remainHP) {
        CWebREQ_DungeonComplete request;
        request.PlayTime = WonPlayTime;
        request.DungeonID = dungeonID;
        request.IsClear = remainHP == 0 ? 1 : 0;
        request.RemainHP = remainHP;
        request.TotalDamage = 20000;  // what the team dealt, more than any boss here has
        return request;
    }

    static CWebREQ_MissionTaskReward LevelReward(std::vector<int> tasks) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL;
        request.TaskIDList = std::move(tasks);
        return request;
    }

    static CWebREQ_UserChangeTitle Wear(int title) {
        CWebREQ_UserChangeTitle request;
        request.TitleID = title;
        return request;
    }
};

}  // namespace

TEST_F(LicenseServerTest, ABossIsSubduedForItsHitPointsOnlyOnceItsEntriesAreUsed) {
    ASSERT_EQ(RemainHP(WornBoss), 1200);
    ExpectRefused(Subdue(FreshBoss));   // entries left
    ExpectRefused(Subdue(BeatenBoss));  // nothing left to subdue
    ExpectRefused(Subdue(7987111));     // a boss of another dungeon level

    // 1,200 HP at 500 a crystal: two whole shares and one more; the boss's reward brings 10.
    const int64_t before = Crystals();
    const auto answer = Send(Subdue(WornBoss));
    ASSERT_TRUE(answer.Result());
    // The net change is +7: 1,200 / 500 leaves 200 over, which costs a third crystal, and 10 come
    // back as the reward.
    EXPECT_EQ(Crystals(), before - 3 + 10);
    // Read without a call to Init, so this also checks that the client's licence follows the
    // subjugation's answer by itself.
    EXPECT_EQ(RemainHP(WornBoss), 0);
    EXPECT_FALSE(answer->ResultInfoList.empty()) << "the boss's reward is shown";
    // The boss now stands at 0 HP, so it is refused just as the beaten one was.
    ExpectRefused(Subdue(WornBoss));
}

TEST_F(LicenseServerTest, ARenewalIsPaidForEachUnbeatenBoss) {
    const int64_t before = Crystals();
    const auto answer = Send(CWebREQ_AdventureDungeonRefresh{});
    ASSERT_TRUE(answer.Result());
    // Two of the three bosses are unbeaten, the worn one and the untouched one, so the price is
    // 100; the untouched boss is charged for although it has lost nothing.
    EXPECT_EQ(Crystals(), before - 2 * 50);
    // RemainHP and GetDungeonInfo read the client's licence, so the answer's data goes in there
    // before the checks.
    CPlayer::AdventureLicense().Init(answer->AdventureInfo, answer->AdventureDungeonList);
    EXPECT_EQ(RemainHP(WornBoss), 3000) << "the worn boss stands again at full strength";
    EXPECT_EQ(RemainHP(BeatenBoss), 0) << "a beaten boss stays beaten";
    EXPECT_EQ(CPlayer::AdventureLicense().GetDungeonInfo(WornBoss)->m_nEnterCount, 0) << "and may be entered again";
}

TEST_F(LicenseServerTest, ABattleWearsTheBossDownAndTheNextSetComesOnceAllAreBeaten) {
    // Opening while bosses stand is answered as a success, not as a refusal; only the dungeon
    // level shows that nothing has moved on.
    ASSERT_TRUE(Send(CWebREQ_AdventureDungeonOpen{}).Result());
    EXPECT_EQ(CPlayer::AdventureLicense().m_nDungeonLevel, 1) << "bosses still stand";
    ExpectRefused(Battle(WornBoss, 7987001));   // no entries left
    ExpectRefused(Battle(FreshBoss, 7987001));  // fought in another boss's dungeon

    ASSERT_TRUE(Send(Battle(FreshBoss, 7987003)).Result());
    // Forges a win: Result with 0 HP left sets the clear flag, and the damage is then set to 0 to
    // contradict it.
    CWebREQ_DungeonComplete nothingDealt = Result(7987003, 0);
    nothingDealt.TotalDamage = 0;
    ExpectRefused(nothingDealt);  // the boss's whole health from a battle that dealt nothing
    // No new start is sent here, so the refused result must have left the battle open for an
    // honest one.
    ASSERT_TRUE(Send(Result(7987003, 2000)).Result());
    // The licence is asked for again so that the boss's HP and the experience below are the
    // server's.
    ASSERT_TRUE(Send(CWebREQ_AdventureInfo{}).Result());
    EXPECT_EQ(RemainHP(FreshBoss), 2000);
    EXPECT_GT(CPlayer::AdventureLicense().m_nEXP, 260) << "a battle brings licence experience";

    ASSERT_TRUE(Send(Battle(FreshBoss, 7987003)).Result());
    ASSERT_TRUE(Send(Result(7987003, 0)).Result());
    // This was the last boss standing: 7987102 was beaten from the outset and 7987103 has just
    // been fought down to 0. A renewal then has nothing to charge for, and the next open can move
    // on.
    ASSERT_TRUE(Send(Subdue(WornBoss)).Result());
    ExpectRefused(CWebREQ_AdventureDungeonRefresh{});  // nothing left to renew

    const auto next = Send(CWebREQ_AdventureDungeonOpen{});
    ASSERT_TRUE(next.Result());
    CPlayer::AdventureLicense().Init(next->AdventureInfo, next->AdventureDungeonList);
    EXPECT_EQ(CPlayer::AdventureLicense().m_nDungeonLevel, 2);
    // This is the boss that the first test may not subdue, because there the licence is still on
    // the level below.
    EXPECT_EQ(RemainHP(7987111), 6000) << "the next level's bosses stand at full strength";
}

TEST_F(LicenseServerTest, ALevelRewardIsTakenOnceAndOnlyWhenTheLicenceHasReachedIt) {
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}).Result());
    ExpectRefused(LevelReward({7987503}));  // level 4 is not reached

    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // Both tasks go into one claim, and the checks below cover what they bring together: 2,000
    // gold and a title.
    ASSERT_TRUE(Send(LevelReward({7987501, 7987502})).Result());
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 2000);
    EXPECT_TRUE(CPlayer::IsHaveUserTitle(7987303)) << "the level 3 reward is a title";

    ExpectRefused(LevelReward({7987501}));  // taken already
}

TEST_F(LicenseServerTest, OnlyAnOwnedTitleThatHasNotRunOutCanBeWorn) {
    ExpectRefused(Wear(7987304));  // never earned
    ASSERT_TRUE(Send(Wear(7987302)).Result());
    // Title 0 is accepted as well, although it is not among the titles the account owns.
    ASSERT_TRUE(Send(Wear(0)).Result());

    // The festival title lasts seven days.
    Local.SetTime(Local.Now().AddDays(8));
    LoadAccount();
    ExpectRefused(Wear(7987302));
    // The other title is still accepted after the same eight days and the same reload, so the
    // refusal above comes from the festival title's own end.
    EXPECT_TRUE(Send(Wear(7987301)).Result());
}

TEST_F(LicenseServerTest, ABeatenTopStageLeadsToTheChallengeAndItsBossToTheNextGrade) {
    Local.PutInState(CPlayer::UserUID(), "adventure-license-promotion");
    LoadAccount();
    // EXPECT does not stop the lambda, so the if keeps a failed answer from being read. Init then
    // brings in the new grade, stage and bosses.
    const auto open = [this] {
        const auto answer = Send(CWebREQ_AdventureDungeonOpen{});
        EXPECT_TRUE(answer.Result());
        if (answer.Result()) CPlayer::AdventureLicense().Init(answer->AdventureInfo, answer->AdventureDungeonList);
    };
    open();
    EXPECT_EQ(CPlayer::AdventureLicense().m_nAdventureID, 2) << "the rank-up challenge";
    EXPECT_EQ(RemainHP(7987201), 15000);

    // A renewal in the challenge is paid for its boss and for the mission that the player's level has not reached
    // (level 5 is, and that mission's reward is only waiting to be taken).
    const int64_t before = Crystals();
    ASSERT_TRUE(Send(CWebREQ_AdventureDungeonRefresh{}).Result());
    EXPECT_EQ(Crystals(), before - 2 * 50);

    ExpectRefused(Battle(7987201, 7987004));  // its missions are still open
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT;
    claim.TaskIDList = {7987512};
    ExpectRefused(claim);  // account level 25 is not reached
    // The experience is granted on the server's side, so the account is loaded again before the
    // client goes on.
    Local.GrantUserExp(CPlayer::UserUID(), 10000000);
    LoadAccount();
    // The first task has been waiting since level 5 and the second is reached only now; with both
    // claimed, the battle refused above can start.
    claim.TaskIDList = {7987511, 7987512};
    ASSERT_TRUE(Send(claim).Result());

    ASSERT_TRUE(Send(Battle(7987201, 7987004)).Result());
    ASSERT_TRUE(Send(Result(7987004, 0)).Result());
    open();
    EXPECT_EQ(CPlayer::AdventureLicense().m_nAdventureID, 3);
    EXPECT_EQ(CPlayer::AdventureLicense().m_nDungeonLevel, 2) << "the new grade starts at its lowest stage";
    // Here 7987301 is a boss; the same number names a title in the test of titles, as the two are
    // numbered separately.
    EXPECT_EQ(RemainHP(7987301), 16000);
}

TEST_F(LicenseServerTest, ABattleThatPaysTheLicenceCountsAsWonAsTheGameCountsIt) {
    constexpr int BattlesWon = 1;  // the content task of the "win battles" missions
    // Asks the server anew at each call, so the counts before and after the battle are both its
    // own. A task missing from the list counts as 0.
    const auto won = [&] {
        const auto info = Send(CWebREQ_MissionInfo{});
        EXPECT_TRUE(info);
        const auto task = std::ranges::find(info->ContentTaskInfo, BattlesWon, &WSContentTaskData::ContentTaskID);
        return task == info->ContentTaskInfo.end() ? 0 : task->DayValue;
    };
    const int64_t before = won();
    ASSERT_TRUE(Send(Battle(FreshBoss, 7987003)).Result());
    // With 2,500 HP left the request carries IsClear 0, and the battle must still raise the count
    // of wins by one.
    ASSERT_TRUE(Send(Result(7987003, 2500)).Result());  // the boss still stands, and the licence has grown
    EXPECT_EQ(won(), before + 1);
}

TEST_F(LicenseServerTest, AHerosLicenceEntriesAreTheWeeksAndANewWeekShowsThemFresh) {
    const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;
    // Looks the hero up by id at each call, so it reads the inventory as the latest load left it.
    const auto entriesUsed = [hero] { return CPlayer::CharacterInventory().GetCharacter(hero)->AdventurePlayCount; };
    CWebREQ_DungeonStart start = Battle(FreshBoss, 7987003);
    // The hero fights alone, with "0" in the other three places, so the entry is certain to be
    // charged to this hero.
    start.Deck.CharList = {std::to_string(hero), "0", "0", "0"};
    ASSERT_TRUE(Send(start).Result());
    ASSERT_TRUE(Send(Result(7987003, 2500)).Result());
    LoadAccount();
    EXPECT_EQ(entriesUsed(), 1);

    // Eight days are longer than a week, so a new week has begun whichever day the clock started
    // on.
    Local.SetTime(Local.Now().AddDays(8));
    LoadAccount();
    EXPECT_EQ(entriesUsed(), 0) << "last week's battles no longer count against the hero";
}

TEST_F(LicenseServerTest, TheLastBossOfTheTopStageLeadsToTheChallengeWhichStartsOverWhenItsBossOutlastsItsEntries) {
    Local.PutInState(CPlayer::UserUID(), "adventure-license-top-stage");
    LoadAccount();
    const auto subdued = Send(Subdue(7987121));
    ASSERT_TRUE(subdued.Result());
    // The answer's licence may be absent, so this stops the test before the next line reads
    // through it.
    ASSERT_TRUE(subdued->AdventureInfo);
    EXPECT_EQ(subdued->AdventureInfo->AdventureID, 2) << "the answer carries the challenge for its announcement";
    EXPECT_TRUE(subdued->AdventureDungeonList.empty()) << "its boss comes with the next open";

    ASSERT_TRUE(Send(CWebREQ_AdventureDungeonOpen{}).Result());
    ExpectRefused(CWebREQ_AdventureDungeonChallengeFail{});  // the boss has both entries left
    Local.GrantUserExp(CPlayer::UserUID(), 10000000);
    LoadAccount();
    CWebREQ_MissionTaskReward claim;
    claim.Type = MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT;
    claim.TaskIDList = {7987511, 7987512};
    ASSERT_TRUE(Send(claim).Result());
    // Each pass uses one of the boss's two entries and leaves it standing, from 15,000 HP to 9,000
    // and then 4,000, which is the condition for a failed challenge.
    for (const int left : {9000, 4000}) {
        ASSERT_TRUE(Send(Battle(7987201, 7987004)).Result());
        ASSERT_TRUE(Send(Result(7987004, left)).Result());
    }
    ExpectRefused(Battle(7987201, 7987004));  // no entries left
    const auto failed = Send(CWebREQ_AdventureDungeonChallengeFail{});
    ASSERT_TRUE(failed.Result());
    CPlayer::AdventureLicense().Init(failed->AdventureInfo, failed->AdventureDungeonList);
    EXPECT_EQ(CPlayer::AdventureLicense().m_nAdventureID, 2);
    EXPECT_EQ(RemainHP(7987201), 15000) << "the boss stands again at full strength";
    EXPECT_EQ(CPlayer::AdventureLicense().GetDungeonInfo(7987201)->m_nEnterCount, 0);
    // The restart has set the entries used back to 0, so the condition for failing no longer
    // holds.
    ExpectRefused(CWebREQ_AdventureDungeonChallengeFail{});  // it has started over
    ExpectRefused(Battle(7987201, 7987004));                 // its missions are to be done again
    // The very claim paid earlier passes again, because the restart reopened the missions while
    // the account kept its level. A level reward, by contrast, is refused the second time.
    EXPECT_TRUE(Send(claim).Result());
}
