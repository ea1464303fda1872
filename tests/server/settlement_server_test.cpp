/*
 * Plays the settlement event against the server: who has it, the contract with a demiurge, its
 * missions, the heritage picks and the demiurge's gift. Each test puts the account into a named
 * state with `StartAs`, then sends requests made by `Select`, `Claim` and `Heritage`. Refused
 * requests are followed by checks that balances or counts stayed as they were, where something
 * could have been paid or charged. Those checks read `CPlayer`, so they show what the client holds
 * after the answers.
 */
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/attendance_messages.h"
#include "server/server_test.h"

#include <gmock/gmock.h>

#include <set>

namespace {

constexpr int Signed = 2400015;     ///< The settlement-signed state's demiurge.
constexpr int OwnTask = 9700211;    ///< Its first mission: account level 5.
constexpr int FarTask = 9700213;    ///< Its third: account level 60, out of the road's reach.
constexpr int OtherTask = 9700201;  ///< Another demiurge's first mission.
constexpr int AllClear = 9700232;   ///< Its all-clear: three of its missions paid.
constexpr int HeritageChain = 9700301;

// Its `ExpectRefused` hides the one of `ServerTest`, and differs in returning the text of the
// answer, so that a test can tell one refusal from another.
class SettlementServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        // The state is changed on the server alone, so the account is loaded before the event's
        // own information is asked for. A test may call this several times to move the same player
        // from state to state. A failed assertion leaves only this function, not the test that
        // called it.
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        ASSERT_TRUE(Send(CWebREQ_EventUIInfo{}));
        CWebREQ_EventSupportInit init;
        init.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        ASSERT_TRUE(Send(init));
    }

    /// Gives the refusal's answer, which carries the server's reason.
    template <class Request>
    std::string ExpectRefused(const Request& request) {
        // The request is taken by const reference, so the caller can send the same one again
        // later, as the check-in test does with `early`.
        const auto answer = CNetwork::Request(request);
        EXPECT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        return answer.resData().Content;
    }

    // Builds the request to sign the contract with that character. It checks nothing, so tests can
    // also pass characters that the server must refuse.
    static CWebREQ_EventSupportDemiurgeSelect Select(int characterID) {
        CWebREQ_EventSupportDemiurgeSelect request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.CharID = characterID;
        return request;
    }

    // The list goes out as given, even empty or with unknown numbers, which is how the forged
    // claims are made.
    static CWebREQ_EventSupportDemiurgeReward Claim(std::vector<int> chains) {
        CWebREQ_EventSupportDemiurgeReward request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.TaskGroupIDList = std::move(chains);
        return request;
    }

    static CWebREQ_EventSupportGetHeritage Heritage() {
        CWebREQ_EventSupportGetHeritage request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.TaskGroupID = HeritageChain;
        return request;
    }

    static int64_t Credits() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD); }
};

}  // namespace

TEST_F(SettlementServerTest, OnlyThePlayersWhoTakePartHaveItAndItEndsWithTheirOwnPeriod) {
    StartAs("road");
    // An account outside the event still gets an answer to the requests in `StartAs`; only the
    // period is closed to it, and both the contract and the heritage are refused.
    EXPECT_FALSE(CPlayer::RureziSettlement().IsEnableTime());
    ExpectRefused(Select(Signed));
    ExpectRefused(Heritage());

    StartAs("settlement");
    const CRureziSettlement& settlement = CPlayer::RureziSettlement();
    ASSERT_TRUE(settlement.IsEnableTime());
    // Made two days ago, with thirty days to run: the 28th day from today.
    const double left = (settlement.GetEndDateTime() - CPlayer::ServerTime_RealTime()).TotalDays();
    // `TotalDays` gives fractions, so the remaining time is checked as a range, above 27 and up to
    // 28, and not as one exact number.
    EXPECT_GT(left, 27.0);
    EXPECT_LE(left, 28.0);
    // Zero stands for no contract yet.
    EXPECT_EQ(settlement.m_nSelectDemiCharacterID, 0);

    StartAs("settlement-over");
    CWebREQ_EventSupportInit init;
    init.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    const auto over = Send(init);
    // Asking for the event after its period succeeds with an empty list, while signing is refused.
    ASSERT_TRUE(over.Result());
    EXPECT_TRUE(over->EventSupportInfo.empty());
    ExpectRefused(Select(Signed));
}

TEST_F(SettlementServerTest, TheContractIsSignedOnceAndOpensTheDemiurgesCheckIn) {
    StartAs("settlement");
    // Built once and sent twice: refused before the contract and accepted after it, so the first
    // refusal must not use up the day.
    CWebREQ_AttendanceReward early;
    early.AttendanceType = ATTENDANCE_TYPE::ATT_RUREZI_SETTLEMENT_DEMIURGE;
    early.Day = 1;
    ExpectRefused(early);
    ExpectRefused(Select(2000001));  // a hero that is no demiurge of the settlement

    const auto answer = Send(Select(Signed));
    ASSERT_TRUE(answer.Result());
    // The demiurge's missions come with the contract, and its all-clear with them.
    std::set<MISSION_CATEGORY_TYPE> categories;
    // A set, so that only the kinds of missions matter and not how many chains each kind has.
    for (const auto& chain : answer->DemiurgeMissionList) categories.insert(chain.Type);
    EXPECT_EQ(categories, (std::set{MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE,
                                    MISSION_CATEGORY_TYPE::MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR}));
    EXPECT_TRUE(CPlayer::CharacterInventory().GetCharacterByID(Signed));
    // The contract already stands, so a second choice is refused.
    ExpectRefused(Select(2000005));
    ASSERT_TRUE(Send(early));
}

TEST_F(SettlementServerTest, TheDemiurgesMissionsPayOnceWhenDoneAndOnlyTheSignedOnes) {
    StartAs("settlement-signed");
    const int64_t before = Credits();
    // In turn: no mission at all, another demiurge's, one not reached, the all-clear before three
    // missions are paid, and a number that names no mission. The balance is compared after all
    // five, so a payment by any of them would show.
    for (const auto& forged : {Claim({}), Claim({OtherTask}), Claim({FarTask}), Claim({AllClear}), Claim({12345})})
        ExpectRefused(forged);
    EXPECT_EQ(Credits(), before);

    ASSERT_TRUE(Send(Claim({OwnTask})));
    EXPECT_EQ(Credits(), before + 5000);
    // The same claim again: the balance must stay at 5000 above the start, not rise to 10000.
    ExpectRefused(Claim({OwnTask}));
    EXPECT_EQ(Credits(), before + 5000);
}

TEST_F(SettlementServerTest, HeritagePicksComeFromTheStaminaTheServerCounted) {
    StartAs("settlement-signed");
    EXPECT_EQ(CPlayer::RureziSettlement().m_nHaveHeritageCount, 2);
    // Seventy stamina spent: the 30 and 60 steps, not the 90 one.
    const auto answer = Send(Heritage());
    ASSERT_TRUE(answer.Result());
    ASSERT_TRUE(answer->HeritageMissionTaskInfo);
    EXPECT_EQ(answer->HeritageMissionTaskInfo->TaskRank, 3);
    // Two picks were held and two steps are newly reached, so 2 + 2 = 4. Asking again without more
    // stamina spent is refused and must not count the same steps twice.
    EXPECT_EQ(CPlayer::RureziSettlement().m_nHaveHeritageCount, 4);
    ExpectRefused(Heritage());
    EXPECT_EQ(CPlayer::RureziSettlement().m_nHaveHeritageCount, 4);

    CWebREQ_EventSupportUseHeritage spend;
    spend.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
    spend.RewardIDList = {9700031};  // taken already
    ExpectRefused(spend);
    // The same request with another list: the refused spend has cost no pick, so both of these can
    // still be paid from the four held.
    spend.RewardIDList = {9700032, 9700034};
    const int64_t before = Credits();
    ASSERT_TRUE(Send(spend));
    EXPECT_EQ(Credits(), before + 90000);
    EXPECT_EQ(CPlayer::RureziSettlement().m_nHaveHeritageCount, 2);
    // Two of the four picks are spent, which leaves 2. The used count ends at 3 because one was
    // used before the test began, the reward that was refused above as taken.
    EXPECT_EQ(CPlayer::RureziSettlement().m_nUsedHeritageCount, 3);
}

// The gift beside the contract is the signed demiurge's own: before the contract, another's, or the festival's without
// a contract there, it is refused and costs nothing.
TEST_F(SettlementServerTest, ADemiurgesGiftSellsOnlyToThePlayerSignedWithIt) {
    StartAs("settlement");
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    // The reason is compared as well as the refusal, since a purchase refused for some other cause
    // would otherwise pass the test.
    EXPECT_THAT(ExpectRefused(CWebREQ_ShopBuy(9140202, 1)), testing::HasSubstr("no demiurge has been signed with"));
    ASSERT_TRUE(Send(Select(Signed)));
    // Measured anew after the contract, so that the refusals below are compared with the balance
    // they started from. The last check only asks that signing has not added crystals.
    const int64_t signedCrystals = CPlayer::GetCrystalAssetQuantity();
    for (const int forged : {9140203, 9140201})
        EXPECT_THAT(ExpectRefused(CWebREQ_ShopBuy(forged, 1)), testing::HasSubstr("another demiurge's gift"));
    EXPECT_THAT(ExpectRefused(CWebREQ_ShopBuy(9140102, 1)), testing::Not(testing::HasSubstr("another demiurge's gift")))
        << "the festival's own contract is asked for first";
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), signedCrystals);
    EXPECT_LE(signedCrystals, crystals);

    // The signed demiurge's own gift sells, five pieces a purchase, twice.
    const int64_t piecesBefore = CPlayer::CharacterInventory().GetPieceCount(2400015);
    // Each purchase brings five pieces, so two bring 10. The third goes past the limit and is
    // refused for that reason.
    for (int purchase = 0; purchase < 2; ++purchase) ASSERT_TRUE(Send(CWebREQ_ShopBuy(9140202, 1)));
    EXPECT_EQ(CPlayer::CharacterInventory().GetPieceCount(2400015), piecesBefore + 10);
    EXPECT_THAT(ExpectRefused(CWebREQ_ShopBuy(9140202, 1)), testing::HasSubstr("that is more than may be bought"));
}
