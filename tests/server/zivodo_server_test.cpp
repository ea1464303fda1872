/*
 * Checks the festival's contract, its heritage rewards and its dungeon against the test server.
 * Most tests begin with StartAs, which loads a prepared account and asks for the event and support
 * information before anything is read from CPlayer::Zivodo(). Forged or early requests are sent
 * first and must change nothing; the accepted request follows, so that the difference in the
 * player's state is its work alone.
 */
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/attendance_messages.h"
#include "server/server_test.h"

namespace {

constexpr int Owned = 2000005;
constexpr int NotOwned = 2400015;
// Stands for a hero the server does not accept for the contract.
constexpr int NotADemiurge = 2000001;

class ZivodoServerTest : public ServerTest {
protected:
    // The order matters: the state has to be in place before the account is loaded, and the
    // support request comes after the event list. A failed ASSERT ends this helper but not the
    // test that called it.
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_EventUIInfo{}));
        CWebREQ_EventSupportInit init;
        init.EventType = int(EVENT_TYPE::ET_ZIVODO);
        ASSERT_TRUE(Send(init));
    }

    // Checks only that the request fails, not the reason given, so each caller has to send a
    // request with a single thing wrong for the refusal to prove its rule.
    template <class Request>
    void ExpectRefused(const Request& request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    // The event type can be changed so that a test may send a valid hero under the wrong event.
    static CWebREQ_EventSupportDemiurgeSelect Select(int characterID, int type = int(EVENT_TYPE::ET_ZIVODO)) {
        CWebREQ_EventSupportDemiurgeSelect request;
        request.EventType = type;
        request.CharID = characterID;
        return request;
    }

    static CWebREQ_EventSupportUseHeritage Spend(std::vector<int> rewards) {
        CWebREQ_EventSupportUseHeritage request;
        request.EventType = int(EVENT_TYPE::ET_ZIVODO);
        request.RewardIDList = std::move(rewards);
        return request;
    }
};

}  // namespace

TEST_F(ZivodoServerTest, AContractIsSignedOnceWithAConfiguredDemiurgeAndGivesTheHero) {
    StartAs("road");
    ExpectRefused(Select(NotADemiurge));
    ExpectRefused(Select(NotOwned, int(EVENT_TYPE::ET_RUREZI_SETTLEMENT)));
    // The demiurge's attendance waits for the contract.
    CWebREQ_AttendanceReward early;
    // The same request is sent twice: refused here, and accepted at the end of the test once the
    // contract is signed.
    early.AttendanceType = ATTENDANCE_TYPE::ATT_ZIVODO_DEMIURGE;
    early.Day = 1;
    ExpectRefused(early);
    EXPECT_EQ(CPlayer::Zivodo().m_nSelectDemiCharacterID, 0);

    // Makes sure the hero is really missing, so that finding it after the contract shows that the
    // contract gave it.
    ASSERT_FALSE(CPlayer::CharacterInventory().GetCharacterByID(NotOwned));
    ASSERT_TRUE(Send(Select(NotOwned)));
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacterByID(NotOwned));
    // A second contract is refused even with another hero.
    ExpectRefused(Select(Owned));

    CWebREQ_EventSupportInit init;
    init.EventType = int(EVENT_TYPE::ET_ZIVODO);
    // Asks the server again, so the chosen hero is checked as the server reports it.
    ASSERT_TRUE(Send(init));
    EXPECT_EQ(CPlayer::Zivodo().m_nSelectDemiCharacterID, NotOwned);
    EXPECT_TRUE(CPlayer::Zivodo().m_DemiurgeTemplet);
    ASSERT_TRUE(Send(early));
}

TEST_F(ZivodoServerTest, HeritageBuysEachRewardOnceWithinThePicksHeld) {
    StartAs("zivodo-heritage");
    EXPECT_EQ(CPlayer::Zivodo().m_nHaveHeritageCount, 2);
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    // In turn: an empty list, a reward already taken, one reward listed twice, an ID that is not
    // accepted, and three rewards while only two picks are held.
    for (const auto& forged :
         {Spend({}), Spend({9600034}), Spend({9600031, 9600031}), Spend({9600021}), Spend({9600031, 9600032, 9600033})})
        ExpectRefused(forged);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals);

    ASSERT_TRUE(Send(Spend({9600031, 9600033})));
    // The two rewards bring 300 crystals together and use both picks: 2 held become 0, and the 1
    // used before becomes 3.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 300);
    EXPECT_EQ(CPlayer::Zivodo().m_nHaveHeritageCount, 0);
    EXPECT_EQ(CPlayer::Zivodo().m_nUsedHeritageCount, 3);
    EXPECT_EQ(CPlayer::Zivodo().m_AlreadyGetRewardItemID.size(), 3u);
    // This reward has not been taken yet, but no pick is left to pay for it.
    ExpectRefused(Spend({9600032}));
}

TEST_F(ZivodoServerTest, TheEventInformationCarriesThePlayersPartInTheFestival) {
    // StartAs is not used here, because it also asks for the support information, and the test is
    // about what the event information brings by itself.
    Local.PutInState(CPlayer::UserUID(), "zivodo-heritage");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_EventUIInfo{}));
    // Clears what the client holds, so that the values checked below have to come from the answer
    // to the next request.
    CPlayer::Zivodo().Release();
    ASSERT_TRUE(Send(CWebREQ_EventInfo{}));
    EXPECT_EQ(CPlayer::Zivodo().m_nHaveHeritageCount, 2);
    EXPECT_EQ(CPlayer::Zivodo().m_nUsedHeritageCount, 1);
    EXPECT_EQ(CPlayer::Zivodo().m_AlreadyGetRewardItemID, std::vector<int>{9600034});
}

namespace {

/// The festival dungeon's levels in order, the only way in; outside the festival none opens, and nothing is paid.
TEST_F(ZivodoServerTest, TheFestivalDungeonOpensItsLevelsInOrderWhileTheFestivalRuns) {
    StartAs("zivodo-signed");
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo{}));
    const auto start = [](int dungeonID) {
        CWebREQ_DungeonStart request;
        request.Deck = Team();
        request.DungeonID = dungeonID;
        return request;
    };
    const auto win = [](int dungeonID) {
        CWebREQ_DungeonComplete request;
        request.PlayTime = WonPlayTime;
        request.DungeonID = dungeonID;
        request.IsClear = 1;
        return request;
    };
    const int64_t stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    ExpectRefused(start(8191002));
    // Loads the account again, so the stamina compared is the server's count and not one the
    // client kept.
    LoadAccount();
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina) << "a refused level costs nothing";

    // The first level costs its stamina and pays its clear once, with the day's bonus beside it.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ASSERT_TRUE(Send(start(8191001)));
    ASSERT_TRUE(Send(win(8191001)));
    // The run was completed just before and no new one started, so a second completion is refused
    // and pays nothing.
    ExpectRefused(win(8191001));
    LoadAccount();
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 10);
    // The gold rises by 11500 in all, which also shows that the refused second completion added
    // none.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 1500 + 10000);
    EXPECT_TRUE(Send(start(8191002))) << "the second level opens once the first is cleared";
    // The second level has been started but not completed, so the third stays closed.
    ExpectRefused(start(8191003));

    // The first level was open and has been cleared, so only the move of 400 days can explain its
    // refusal now.
    Local.SetTime(Local.Now().AddDays(400));
    ExpectRefused(start(8191001));
}

}  // namespace
