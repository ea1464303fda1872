// Each hero request, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client holds what the server holds.

#include "data/characters/character_tables.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/messages/synchro_messages.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "request_faults.h"

#include <algorithm>

namespace {

// Puts a guest account into a prepared state, sends one hero request with a fault armed, and then
// checks that client and server still agree on the heroes. The rows of the table build the
// requests, some after loading another state or sending a first request without a fault, and pass
// them to SendThrough. That method checks the outcome, lets the game run on and signs in again
// after a restart. The test body then compares the heroes' looks from before and after
// ExpectAgreement, so a row has to leave the client signed in and loaded.
class HeroFaults : public RequestFaultTest<HeroFaults> {
protected:
    HeroFaults() : RequestFaultTest("hero") {
        // The state is set on the server's side first and loaded afterwards; in the other order
        // the client would go on with the account as it was before.
        Local.PutInState(CPlayer::UserUID(), "character-heroes");
        LoadAccount();
    }

public:
    using RequestFaultTest::Send;

    /// The first hero stands at its cap; the second is below it.
    static Shared<CCharacterData> Hero(int index) {
        // The index counts in the container's own order and is not checked, so the loaded state
        // must hold more heroes than the index: Hero(1) needs at least two.
        return std::next(CPlayer::CharacterInventory().Datas.begin(), index)->second;
    }
    // Replaces the state the constructor loaded. Rows call it before they look up a hero or an
    // item, because the UIDs they send must come from the account the request will run against.
    void UseState(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }
    // The item found is dereferenced at once, so the loaded state must contain it.
    static int64_t Held(int itemID) { return CPlayer::ItemInventory().GetItemFromTempleteID(itemID)->UID; }
    // Takes the first playable character in table order that the account does not own and that may
    // be recruited. Since it depends on the account, it has to run after the state is loaded.
    static int Summonable() {
        for (const auto& record : CharacterTables::Instance().GetPlayerableCharacters())
            if (!CPlayer::CharacterInventory().GetCharacterByID(record->ID) && CPlayer::IsCharacterRecruit(record->ID))
                return record->ID;
        // Zero stands for no candidate; the Summon row stops on it before sending anything.
        return 0;
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        // The request is passed by value and moved on, so a row's own copy stays as it was.
        const auto [sent, told] = SendFailing(std::move(request), failure);
        // The player has to be told only if the request did not get through in the end; one that
        // succeeded on being sent again may stay quiet.
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        // The condition never holds, so this runs to its limit of 2 and returns false as expected.
        // It gives anything still under way time to arrive before the two sides are compared.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        // After a restart the session is gone, and the comparison that follows needs a signed-in
        // account.
        if (Screen->Restarts > 0) SignIn();
    }
};

// The sender is a plain function pointer, so the lambdas in the table cannot capture anything; all
// they need comes through the fixture and the failure.
struct HeroRequest {
    const char* name;
    void (*send)(HeroFaults& test, const RequestFailure& failure);
};

// GoogleTest builds a new fixture for every case, so a row that does not call UseState starts from
// "character-heroes", and no row can count on what another one did.
const HeroRequest HeroRequests[] = {
    {"Summon",
     [](HeroFaults& test, const RequestFailure& failure) {
         CWebREQ_CharacterSummon request;
         request.CharID = HeroFaults::Summonable();
         // ASSERT leaves only this lambda. The test body still goes on to its comparison, with the
         // case already marked as failed.
         ASSERT_NE(request.CharID, 0);
         test.SendThrough(request, failure);
     }},
    {"Levelup",
     [](HeroFaults& test, const RequestFailure& failure) {
         CWebREQ_CharacterLevelup request;
         // Hero(1) is used because Hero(0) stands at its cap and has no level to gain. The UID
         // goes out as text here, while LevelExtend takes it as a number.
         request.CharUID = Format("{0}", HeroFaults::Hero(1)->UID);
         request.ItemList.emplace_back(HeroFaults::Held(21001), 2);
         test.SendThrough(request, failure);
     }},
    {"LevelExtend",
     [](HeroFaults& test, const RequestFailure& failure) {
         CWebREQ_CharacterLevelExtend request;
         // The hero at its cap, the opposite choice to Levelup.
         request.CharUID = HeroFaults::Hero(0)->UID;
         test.SendThrough(request, failure);
     }},
    {"PieceTransform",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("character-pieces");
         CWebREQ_CharacterPieceTransform request;
         request.PieceList = {{2000001, 20}};
         test.SendThrough(request, failure);
     }},
    {"SkillEnchant",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth");
         CWebREQ_CharacterSkillEnchant request;
         request.CharUID = Format("{0}", HeroFaults::Hero(0)->UID);
         request.SkillType = 0;
         request.SkillLevel = 3;
         test.SendThrough(request, failure);
     }},
    {"Fusion",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("character-fusion");
         CWebREQ_CharacterFusion request;
         request.CharUID = Format("{0}", CPlayer::CharacterInventory().GetCharacterByID(2000001)->UID);
         request.Count = 1;
         test.SendThrough(request, failure);
     }},
    {"FusionChange",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("character-fusion");
         // Read once and used for both requests, so the change is asked for the very hero that was
         // just fused.
         const int64_t uid = CPlayer::CharacterInventory().GetCharacterByID(2000001)->UID;
         CWebREQ_CharacterFusion fuse;
         fuse.CharUID = Format("{0}", uid);
         fuse.Count = 1;
         // The fusion is sent without a fault and must succeed, as the failure under test belongs
         // to the change alone.
         ASSERT_TRUE(test.Send(fuse));
         CWebREQ_CharacterFusionChange request;
         request.CharUID = Format("{0}", uid);
         test.SendThrough(request, failure);
     }},
    {"Evolution",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth-evolution");
         const auto hero = CPlayer::CharacterInventory().GetCharacterByID(2000001);
         CWebREQ_CharacterEvolution request;
         request.CharUID = Format("{0}", hero->UID);
         // Asks for the level after the one the hero has: at evolution 2 it sends 3. Reading it
         // from the loaded hero keeps the row right if the state's level changes.
         request.Evolution = hero->EvolutionLevel() + 1;
         test.SendThrough(request, failure);
     }},
    {"EvolutionSpecial",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth");
         CWebREQ_CharacterEvolutionSpecial request;
         request.CharUID = Format("{0}", CPlayer::CharacterInventory().GetCharacterByID(2000002)->UID);
         request.ItemUID = Format("{0}", HeroFaults::Held(7200003));
         test.SendThrough(request, failure);
     }},
    {"SynchroEnchant",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth");
         CWebREQ_SynchroEnchant request;
         request.ID = 1;
         request.CharUID = Format("{0}", CPlayer::CharacterInventory().GetCharacterByID(2000002)->UID);
         test.SendThrough(request, failure);
     }},
    {"SynchroRemove",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth");
         CWebREQ_SynchroEnchant seat;
         seat.ID = 1;
         seat.CharUID = Format("{0}", CPlayer::CharacterInventory().GetCharacterByID(2000002)->UID);
         // The seat is filled without a fault first, so that the removal below, which names the
         // same ID 1, has something to remove.
         ASSERT_TRUE(test.Send(seat));
         CWebREQ_SynchroRemove request;
         request.ID = 1;
         test.SendThrough(request, failure);
     }},
    {"LevelItem",
     [](HeroFaults& test, const RequestFailure& failure) {
         // The same request type as Levelup, paid with one piece of a different item.
         CWebREQ_CharacterLevelup request;
         request.CharUID = Format("{0}", HeroFaults::Hero(1)->UID);
         request.ItemList.emplace_back(HeroFaults::Held(7100002), 1);
         test.SendThrough(request, failure);
     }},
    {"Leader",
     [](HeroFaults& test, const RequestFailure& failure) {
         CWebREQ_FavoriteCharacterUpdate request;
         // This request names the hero by its character ID, not by the UID most rows send.
         request.CharID = Format("{0}", HeroFaults::Hero(1)->ID());
         test.SendThrough(request, failure);
     }},
    {"Costume",
     [](HeroFaults& test, const RequestFailure& failure) {
         test.UseState("growth");
         CWebREQ_CharacterCostume request;
         request.CharUID = Format("{0}", CPlayer::CharacterInventory().GetCharacterByID(2000001)->UID);
         // The costume worn is part of Looks, so a client that missed or wrongly kept the change
         // shows up in the final comparison.
         request.CostumeID = 7200101;
         test.SendThrough(request, failure);
     }},
    {"Transcend",
     [](HeroFaults& test, const RequestFailure& failure) {
         // The keeper's sixth star, whose gift is paid with it.
         test.UseState("growth-seasonal");
         CWebREQ_CharacterTranscendent request;
         request.CharUID = CPlayer::CharacterInventory().GetCharacterByID(2000052)->UID;
         test.SendThrough(request, failure);
     }},
    {"Recall",
     [](HeroFaults& test, const RequestFailure& failure) {
         CWebREQ_CharacterRecall request;
         request.CharUID = Format("{0}", HeroFaults::Hero(0)->UID);
         request.ExItemUID = "0";
         test.SendThrough(request, failure);
     }},
};

// The parameter is added in a class of its own, so the table's lambdas can take the plain
// HeroFaults, which is defined before the table.
class HeroFault : public HeroFaults, public testing::WithParamInterface<std::tuple<HeroRequest, RequestFailure>> {};

/// What the hero windows show of each hero beyond its level: its stars and the costume it wears.
std::vector<std::string> Looks() {
    std::vector<std::string> looks;
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
        looks.push_back(Format("{0}: star {1} costume {2}", uid, int(hero->Star()), hero->CostumeID));
    // Sorting removes the container's order from the result, so two loads of the same heroes give
    // equal lists.
    std::ranges::sort(looks);
    return looks;
}

TEST_P(HeroFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    // Must be taken before ExpectAgreement: it records what the client made of the request by
    // itself, to be held against the heroes found afterwards.
    const auto looks = Looks();
    ExpectAgreement();
    EXPECT_EQ(looks, Looks()) << "the client's heroes look otherwise than the server's";
}

// Every row meets every failure, so a new row adds one case for each entry of RequestFailures.
INSTANTIATE_TEST_SUITE_P(Heroes, HeroFault,
                         testing::Combine(testing::ValuesIn(HeroRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The same rows and checks against a second list of failures. GoogleTest needs a prefix of its own
// for each instantiation of one fixture.
INSTANTIATE_TEST_SUITE_P(HeroesSpoiled, HeroFault,
                         testing::Combine(testing::ValuesIn(HeroRequests), testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
