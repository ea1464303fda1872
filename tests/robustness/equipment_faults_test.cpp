// Each equipment, preset and gem request, failed in each way a network or a server fails: the player is told or the
// request is sent again, and afterwards the client holds what the server holds.

#include "foundation/conversions.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/item_messages.h"
#include "server/server_test.h"

#include <functional>

namespace {

struct EquipFailure {
    const char* name;
    FaultKind kind;
    int value;
};

constexpr EquipFailure EquipFailures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

class EquipmentFaults : public ServerTest {
protected:
    EquipmentFaults() : ServerTest(SharedServer(), fmt::format("equipment guest {}", ++Guests)) {
        Local.PutInState(CPlayer::UserUID(), "equipment");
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
    template <class R>
    bool SendPlainly(R request) {
        return bool(Send(std::move(request)));
    }

    std::string UIDOf(int itemID) const {
        return std::to_string(CPlayer::ItemInventory().FindItemByTempletID(itemID)->UID);
    }
    std::string Hero() const { return std::to_string(CPlayer::CharacterInventory().Datas.begin()->first); }

    template <class R>
    void SendThrough(R request, const EquipFailure& failure) {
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

struct EquipRequest {
    const char* name;
    void (*send)(EquipmentFaults& test, const EquipFailure& failure);
};

const EquipRequest EquipRequests[] = {
    {"Equip",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemEquip request;
         request.CharUID = test.Hero();
         request.ToEquipUID = test.UIDOf(10202);
         request.ToInvenUID = "0";
         test.SendThrough(request, failure);
     }},
    {"EquipAll",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemEquipAll request;
         request.CharUID = test.Hero();
         request.ToEquipList = {test.UIDOf(10203), "0", test.UIDOf(10401), "0", "0", "0", "0", "0"};
         request.ToInvenList = {"0", "0", "0", "0", "0", "0", "0", "0"};
         test.SendThrough(request, failure);
     }},
    {"PresetUpdate",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemPresetUpdate request;
         request.Num = 1;
         request.Name = CExtension::EncodeBase64("Kit");
         request.ItemList = std::vector<int64_t>(8, 0);
         request.IsLock = 1;
         test.SendThrough(request, failure);
     }},
    {"PresetDelete",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemPresetUpdate made;
         made.Num = 2;
         made.ItemList = std::vector<int64_t>(8, 0);
         EXPECT_TRUE(test.SendPlainly(made));
         CWebREQ_ItemPresetDelete request;
         request.Num = 2;
         test.SendThrough(request, failure);
     }},
    {"PresetOrderUpdate",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemPresetUpdate made;
         made.Num = 3;
         made.ItemList = std::vector<int64_t>(8, 0);
         EXPECT_TRUE(test.SendPlainly(made));
         CWebREQ_ItemPresetOrderUpdate request;
         request.PresetOrderList = {{.SortOrder = {{3, 7}}}};
         test.SendThrough(request, failure);
     }},
    {"GemInsert",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemGemInsert request;
         request.ItemUID = test.UIDOf(7300111);
         request.ItemUIDGem = test.UIDOf(7300001);
         test.SendThrough(request, failure);
     }},
    {"GemMerge",
     [](EquipmentFaults& test, const EquipFailure& failure) {
         CWebREQ_ItemGemMerge request;
         request.ItemUIDList = {test.UIDOf(7300001), test.UIDOf(7300001)};
         request.IsSingle = true;
         test.SendThrough(request, failure);
     }},
};

class EquipmentFault : public EquipmentFaults,
                       public testing::WithParamInterface<std::tuple<EquipRequest, EquipFailure>> {};

TEST_P(EquipmentFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Equipment, EquipmentFault,
                         testing::Combine(testing::ValuesIn(EquipRequests), testing::ValuesIn(EquipFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
