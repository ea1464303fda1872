/*
 * Sends heroes away on timed missions, then collects them or calls them back, and checks what this
 * does to stamina, gold and the client's record of who is away. Party and Finish build the
 * requests, while Dispatch() and CPlayer show the outcome on the client's side. A mission's time
 * passes by moving the clock of the local server, not by waiting. Some tests ask for the
 * detachment info again, so that the record checked is the one the server sends.
 */
#include "data/characters/growth_tables.h"
#include "features/home_base/detachment.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

constexpr int Errand = 8210001;      // any hero, 3 stamina, 30 minutes
constexpr int Patrol = 8210201;      // an attacker
constexpr int GoldLevel2 = 8210102;  // locked until the post's second wing
constexpr int GoldLevel1 = 8210101;  // a hero of level 10

class DetachmentServerTest : public ServerTest {
protected:
    // The state is put in place before the account is loaded from it, and the ticket manager
    // starts only once the account is there.
    DetachmentServerTest() {
        Local.PutInState(CPlayer::UserUID(), "home-base-dispatch");
        LoadAccount();
        CTicketManager::Instance()->Initialize();  // as the sign-in does, so that a dispatch's stamina is kept
    }

    static CFacilityManager::CDetachment& Dispatch() { return CFacilityManager::Detachment(); }
    static int Stamina() { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA); }

    // Gives the first hero whose class is the given one, or, with wanted false, the first whose
    // class is not. CCT_NONE with false therefore means any hero that has a class. The answer is 0
    // if nobody fits, which a test should rule out where it depends on a certain class.
    static int64_t HeroOf(CHARACTER_CLASS_TYPE type, bool wanted) {
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if ((hero->Class() == type) == wanted) return uid;
        return 0;
    }

    // One mission with its heroes; the request carries the hero ids as decimal text, so each is
    // converted here.
    static CWebREQ_DetachmentStart Party(int id, std::vector<int64_t> heroes) {
        CWebREQ_DetachmentStart request;
        WSDetachmentData party;
        party.DetachmentID = id;
        for (const int64_t uid : heroes) party.CharList.push_back(std::to_string(uid));
        request.DetachmentList.push_back(party);
        return request;
    }

    // A finish of 1 collects a party that is back, with its rewards; 0 calls it back early without
    // them.
    static CWebREQ_DetachmentFinish Finish(int finish, std::vector<int> ids) {
        CWebREQ_DetachmentFinish request;
        request.Finish = finish;
        request.DetachmentIDList = std::move(ids);
        return request;
    }

    // With told false the refusal is one the client shows no prompt for, so the method returns
    // before it waits for one to press.
    template <class R>
    void ExpectRefused(const R& request, std::string_view why, bool told = true) {
        const auto answer = Send(request);
        EXPECT_FALSE(answer.IsSucceeded()) << why;
        EXPECT_EQ(answer.resData().ErrMessage, why);
        if (!told) return;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};

TEST_F(DetachmentServerTest, APartyComesBackWithItsRewardsOnlyOnceItsTimeHasPassed) {
    const int64_t hero = HeroOf(CHARACTER_CLASS_TYPE::CCT_NONE, false);
    const int stamina = Stamina();
    // The state starts with full stamina, not past the level's cap.
    EXPECT_EQ(stamina, GrowthTables::Instance().GetExpAccountTemplet(CPlayer::UserLevel())->MaxStamina);
    ASSERT_TRUE(Send(Party(Errand, {hero})));
    EXPECT_EQ(Stamina(), stamina - 3);
    ASSERT_TRUE(Dispatch().GetDetachmentData(Errand));
    EXPECT_TRUE(Dispatch().DetachedCharacterUIDs.contains(hero));
    EXPECT_EQ(Dispatch().CurrentProgressCount(), 1);
    // Thirty minutes are 1800 seconds; the check expects 1795 give or take 2, so 1793 to 1797
    // pass.
    EXPECT_NEAR(Dispatch().GetDetachmentData(Errand)->RemainTime().TotalSeconds(), 30 * 60 - 5, 2);

    // Asked for early, the collection is refused with a code the client keeps to itself, and the party stays away.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ExpectRefused(Finish(1, {Errand}), "that party is not back yet", false);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    // Asks the server for its list, so that the hero still being away is not just the client's
    // unchanged record.
    ASSERT_TRUE(Send(CWebREQ_DetachmentInfo()));
    EXPECT_TRUE(Dispatch().DetachedCharacterUIDs.contains(hero));

    // One minute more than the errand's thirty, so the same request that was refused above now
    // succeeds.
    Local.SetTime(Local.Now().AddMinutes(31));
    const auto answer = Send(Finish(1, {Errand}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 2000);
    EXPECT_FALSE(Dispatch().DetachedCharacterUIDs.contains(hero));
    EXPECT_EQ(Dispatch().CurrentProgressCount(), 0);
    // The party left the list when it was collected, so a second collection cannot pay again. This
    // refusal is also one without a prompt.
    ExpectRefused(Finish(1, {Errand}), "that party is not away", false);
    // The half hour refilled the stamina that the errand took, which the game asks for when its own timer rings.
    CWebREQ_UserTicketRestore restore;
    restore.TicketType = int(TICKET_TYPE::TICKET_STAMINA);
    const auto restored = Send(restore);
    ASSERT_TRUE(restored && restored->TicketData);
    // The test sent the restore itself, so it also puts the answer into the client's tickets, at
    // the index of the ticket type, before the two sides are compared.
    CPlayer::Tickets.at(size_t(TICKET_TYPE::TICKET_STAMINA)) = *restored->TicketData;
    ExpectAgreement();
}

TEST_F(DetachmentServerTest, AForgedPartyChangesNothing) {
    const int64_t priest = HeroOf(CHARACTER_CLASS_TYPE::CCT_PRIEST, true);
    const int64_t other = HeroOf(CHARACTER_CLASS_TYPE::CCT_ATTACKER, false);
    // HeroOf gives 0 when the state has no priest, and the refusals below would then come for
    // another reason.
    ASSERT_NE(priest, 0);
    const int stamina = Stamina();
    // Each request breaks a different rule: class, ownership, party size, unlocked level and a
    // known mission. The stamina is read once after all five, as none of them may take any.
    ExpectRefused(Party(Patrol, {priest}), "the hero is of another class");
    ExpectRefused(Party(Errand, {123456789}), "that hero is not owned");
    ExpectRefused(Party(Errand, {priest, other}), "the party does not fill the mission");
    ExpectRefused(Party(GoldLevel2, {priest, other}), "that level is not unlocked yet");
    ExpectRefused(Party(999, {priest}), "there is no such mission");
    EXPECT_EQ(Stamina(), stamina);

    ASSERT_TRUE(Send(Party(Errand, {priest})));
    // With the priest on the errand, a second party for that category is refused, and so is the
    // priest for another mission. Only the one accepted start has cost its 3 stamina.
    ExpectRefused(Party(Errand, {other}), "that category is away already");
    ExpectRefused(Party(Patrol, {priest}), "that hero is away already");
    EXPECT_EQ(Stamina(), stamina - 3);
    ExpectAgreement();
}

// A finished category whose parties were none of them full is sent out again with no party: the start is answered,
// and nothing leaves or is paid.
TEST_F(DetachmentServerTest, AStartWithNoPartySendsNobodyAndCostsNothing) {
    const int stamina = Stamina();
    // A request built with no party in its list, which still has to succeed.
    const auto answer = Send(CWebREQ_DetachmentStart());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->DetachmentList.empty());
    EXPECT_EQ(Stamina(), stamina);
    EXPECT_EQ(Dispatch().CurrentProgressCount(), 0);
    ExpectAgreement();
}

TEST_F(DetachmentServerTest, EveryHeroOfTheStateIsHighEnoughForALevelledMission) {
    // Without a hero the loop below would check nothing and pass.
    ASSERT_FALSE(CPlayer::CharacterInventory().Datas.empty());
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas) EXPECT_GE(int(hero->Level()), 10) << uid;
    // HeroOf may return whichever hero comes first, so this start relies on all of them having
    // reached level 10.
    ASSERT_TRUE(Send(Party(GoldLevel1, {HeroOf(CHARACTER_CLASS_TYPE::CCT_NONE, false)})));
    ExpectAgreement();
}

TEST_F(DetachmentServerTest, CallingAPartyBackFreesItWithNoReward) {
    const int64_t hero = HeroOf(CHARACTER_CLASS_TYPE::CCT_NONE, false);
    ASSERT_TRUE(Send(Party(Errand, {hero})));
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // The clock has not moved since the start, so the party is called back while still on its way.
    ASSERT_TRUE(Send(Finish(0, {Errand})));
    EXPECT_FALSE(Dispatch().DetachedCharacterUIDs.contains(hero));
    EXPECT_FALSE(Dispatch().GetDetachmentData(Errand));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    ASSERT_TRUE(Send(CWebREQ_DetachmentInfo()));
    EXPECT_EQ(Dispatch().CurrentProgressCount(), 0);
    ExpectAgreement();
}

}  // namespace
