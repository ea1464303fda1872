// The trust requests, failed in each way a network or a server fails: the player is told or the request is sent again,
// and afterwards the client holds the trust, the presents and the day's talks and gift that the server holds.

#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "robustness/request_faults.h"

namespace {

constexpr int Ember = 2000001;      // trust 1, with a touch open and a question of its own
constexpr int Everbloom = 7410004;  // a present it likes
constexpr int EmberEarly = 7420101;

class TrustFaults : public RequestFaultTest<TrustFaults> {
protected:
    TrustFaults() : RequestFaultTest("trust") {
        Local.PutInState(CPlayer::UserUID(), "trust");
        LoadAccount();
    }

    static std::string Hero() { return std::to_string(CPlayer::CharacterInventory().GetCharacterByID(Ember)->UID); }

    /// What the client holds of the trust that these requests change.
    static std::string Held() {
        const auto hero = CPlayer::CharacterInventory().GetCharacterByID(Ember);
        const auto present = CPlayer::ItemInventory().FindItemByTempletID(Everbloom);
        const auto& inventory = CPlayer::CharacterInventory();
        return fmt::format("trust {} presents {} talks {} gifts {}", CTrust::GetData(hero->UID)->Exp(),
                           present ? present->Quantity : 0, inventory.DailyCommunicationCharacterUIDList.size(),
                           inventory.DailyGiftCharacterUIDList.size());
    }
};

class TrustFault;

struct TrustRequest {
    const char* name;
    void (TrustFault::*walk)(const RequestFailure& failure);
};

class TrustFault : public TrustFaults, public testing::WithParamInterface<std::tuple<TrustRequest, RequestFailure>> {
public:
    template <class R>
    void Through(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (Screen->Restarts != restarts)
            SignIn();
        else if (!sent)
            LoadAccount();
    }

    void GivePresent(const RequestFailure& failure) {
        CWebREQ_CharacterTrustEnchant request;
        request.CharUID = Hero();
        WSItemSimpleData& line = request.ItemList.emplace_back();
        line.ItemUID = std::to_string(CPlayer::ItemInventory().FindItemByTempletID(Everbloom)->UID);
        line.Quantity = 1;
        Through(std::move(request), failure);
    }

    void Talk(const RequestFailure& failure) {
        CWebREQ_CharacterInteractionTalk request;
        request.CharUID = Hero();
        request.QuestionID = EmberEarly;
        request.IsGoodAnswer = true;
        Through(std::move(request), failure);
    }

    void Gift(const RequestFailure& failure) {
        CWebREQ_CharacterInteractionGift request;
        request.CharUID = Hero();
        Through(std::move(request), failure);
    }
};

const TrustRequest TrustRequests[] = {
    {"GivePresent", &TrustFault::GivePresent},
    {"Talk", &TrustFault::Talk},
    {"Gift", &TrustFault::Gift},
};

TEST_P(TrustFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    (this->*request.walk)(failure);
    const std::string held = Held();
    LoadAccount();
    EXPECT_EQ(held, Held());
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Trust, TrustFault,
                         testing::Combine(testing::ValuesIn(TrustRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
