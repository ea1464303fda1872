// Each hero request, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client holds what the server holds.

#include "data/characters/character_tables.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player_queries.h"
#include "server/server_test.h"

namespace {

struct HeroFailure {
    const char* name;
    FaultKind kind;
    int value;
};

constexpr HeroFailure HeroFailures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

class HeroFaults : public ServerTest {
protected:
    HeroFaults() : ServerTest(SharedServer(), fmt::format("hero guest {}", ++Guests)) {
        Local.PutInState(CPlayer::UserUID(), "character-heroes");
        LoadAccount();
    }

    static void TearDownTestSuite() { SharedServer().reset(); }

    static std::shared_ptr<ServerProcess>& SharedServer() {
        static std::shared_ptr<ServerProcess> server;
        if (!server) server = std::make_shared<ServerProcess>();
        return server;
    }

    static inline int Guests = 0;

public:
    /// The first hero stands at its cap; the second is below it.
    static Shared<CCharacterData> Hero(int index) {
        return std::next(CPlayer::CharacterInventory().Datas.begin(), index)->second;
    }
    static int64_t Held(int itemID) { return CPlayer::ItemInventory().GetItemFromTempleteID(itemID)->UID; }
    static int Summonable() {
        for (const auto& record : CharacterTables::Instance().GetPlayerableCharacters())
            if (!CPlayer::CharacterInventory().GetCharacterByID(record->ID) && CPlayer::IsCharacterRecruit(record->ID))
                return record->ID;
        return 0;
    }

    template <class R>
    void SendThrough(R request, const HeroFailure& failure) {
        const std::string path(R::Path);
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto sent = CNetwork::Request(std::move(request));
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            while (!Screen->Prompts.empty()) {
                told = true;
                Screen->Press(true);
            }
            return sent.IsDone();
        })) << path
            << " did not end";
        EXPECT_TRUE(told || Local.Count(path) - before > 1) << "the player heard nothing, and nothing was sent again";
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        Local.ClearFaults();
        TakeError("");
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        if (Screen->Restarts > 0) SignIn();
    }
};

struct HeroRequest {
    const char* name;
    void (*send)(HeroFaults& test, const HeroFailure& failure);
};

const HeroRequest HeroRequests[] = {
    {"Summon",
     [](HeroFaults& test, const HeroFailure& failure) {
         CWebREQ_CharacterSummon request;
         request.CharID = HeroFaults::Summonable();
         ASSERT_NE(request.CharID, 0);
         test.SendThrough(request, failure);
     }},
    {"Levelup",
     [](HeroFaults& test, const HeroFailure& failure) {
         CWebREQ_CharacterLevelup request;
         request.CharUID = Format("{0}", HeroFaults::Hero(1)->UID);
         request.ItemList.emplace_back(HeroFaults::Held(21001), 2);
         test.SendThrough(request, failure);
     }},
    {"LevelExtend",
     [](HeroFaults& test, const HeroFailure& failure) {
         CWebREQ_CharacterLevelExtend request;
         request.CharUID = HeroFaults::Hero(0)->UID;
         test.SendThrough(request, failure);
     }},
    {"Recall",
     [](HeroFaults& test, const HeroFailure& failure) {
         CWebREQ_CharacterRecall request;
         request.CharUID = Format("{0}", HeroFaults::Hero(0)->UID);
         request.ExItemUID = "0";
         test.SendThrough(request, failure);
     }},
};

class HeroFault : public HeroFaults, public testing::WithParamInterface<std::tuple<HeroRequest, HeroFailure>> {};

TEST_P(HeroFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Heroes, HeroFault,
                         testing::Combine(testing::ValuesIn(HeroRequests), testing::ValuesIn(HeroFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
