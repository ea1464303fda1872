// Each equipment, preset and gem request, failed in each way a network or a server fails: the player is told or the
// request is sent again, and afterwards the client holds what the server holds.

#include "foundation/conversions.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "request_faults.h"
#include "ui/equipment/gem_main.h"

#include <functional>

namespace {

// Sends one equipment, preset or gem request with a fault armed from a prepared account, then
// checks that client and server hold the same. Rows look up the UIDs they need in the loaded
// inventory, send any preparing request through SendPlainly, and give the request under test to
// SendThrough or, where the sender itself applies the answer, to SendThroughApplying. Both let the
// game run on and sign in again after a restart, so the closing ExpectAgreement works on a live
// session.
class EquipmentFaults : public RequestFaultTest<EquipmentFaults> {
protected:
    EquipmentFaults() : RequestFaultTest("equipment") {
        Local.PutInState(CPlayer::UserUID(), "equipment");
        LoadAccount();
    }

public:
    // For a row that needs another account than "equipment". UIDs must be read after this call,
    // since they belong to the account just loaded.
    void Begin(const std::string& state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // Sends with no fault armed, for the steps that prepare a case. It is public because the
    // table's lambdas are not members, and it reduces the result to whether the request succeeded.
    template <class R>
    bool SendPlainly(R request) {
        return bool(Send(std::move(request)));
    }

    // The item must be in the loaded state, as the result is dereferenced unchecked. The UID is
    // returned as text, so rows that need a number convert it back.
    std::string UIDOf(int itemID) const {
        return std::to_string(CPlayer::ItemInventory().FindItemByTempletID(itemID)->UID);
    }
    // The key of the first entry is the hero's UID; the account must hold at least one hero.
    std::string Hero() const { return std::to_string(CPlayer::CharacterInventory().Datas.begin()->first); }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        // Being told is demanded only when the request finally failed; a repeat that succeeded
        // needs no message.
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        // Runs to its limit, because the condition is never true, so that late effects land before
        // the comparison.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        if (Screen->Restarts > 0) SignIn();
    }

    /// The same for a request whose sender applies the answer: it is applied as the sender would, when it comes.
    template <class R, class Apply>
    void SendThroughApplying(R request, const RequestFailure& failure, Apply apply) {
        // The outcome is not read here; the row is judged by the agreement checked afterwards.
        SendFailing(std::move(request), failure, apply);
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        if (Screen->Restarts > 0) SignIn();
    }
};

// Holds a plain function pointer, which only lambdas without captures convert to.
struct EquipRequest {
    const char* name;
    void (*send)(EquipmentFaults& test, const RequestFailure& failure);
};

const EquipRequest EquipRequests[] = {
    {"Equip",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemEquip request;
         request.CharUID = test.Hero();
         request.ToEquipUID = test.UIDOf(10202);
         request.ToInvenUID = "0";
         test.SendThrough(request, failure);
     }},
    {"EquipAll",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemEquipAll request;
         request.CharUID = test.Hero();
         // The list has eight places: the first takes item 10203, the third 10401, and the other
         // six carry "0". The list below has the same eight places.
         request.ToEquipList = {test.UIDOf(10203), "0", test.UIDOf(10401), "0", "0", "0", "0", "0"};
         request.ToInvenList = {"0", "0", "0", "0", "0", "0", "0", "0"};
         test.SendThrough(request, failure);
     }},
    {"PresetUpdate",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemPresetUpdate request;
         request.Num = 1;
         // The name travels as Base64, not as plain text.
         request.Name = CExtension::EncodeBase64("Kit");
         request.ItemList = std::vector<int64_t>(8, 0);
         request.IsLock = 1;
         test.SendThrough(request, failure);
     }},
    {"PresetDelete",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemPresetUpdate made;
         made.Num = 2;
         made.ItemList = std::vector<int64_t>(8, 0);
         // Preset 2 is made without a fault, so the delete has something to act on. EXPECT lets
         // the row go on even if this step fails.
         EXPECT_TRUE(test.SendPlainly(made));
         CWebREQ_ItemPresetDelete request;
         request.Num = 2;
         test.SendThrough(request, failure);
     }},
    {"PresetOrderUpdate",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemPresetUpdate made;
         made.Num = 3;
         made.ItemList = std::vector<int64_t>(8, 0);
         EXPECT_TRUE(test.SendPlainly(made));
         CWebREQ_ItemPresetOrderUpdate request;
         // Pairs 3, the preset made just above, with the sort order 7.
         request.PresetOrderList = {{.SortOrder = {{3, 7}}}};
         test.SendThrough(request, failure);
     }},
    {"GemInsert",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemGemInsert request;
         request.ItemUID = test.UIDOf(7300111);
         request.ItemUIDGem = test.UIDOf(7300001);
         test.SendThrough(request, failure);
     }},
    {"GemRemove",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemGemInsert insert;
         insert.ItemUID = test.UIDOf(7300111);
         insert.ItemUIDGem = test.UIDOf(7300001);
         // The gem is put in first without a fault; the removal then names the same item and
         // socket "0".
         EXPECT_TRUE(test.SendPlainly(insert));
         CWebREQ_ItemGemRemove request;
         request.ItemUID = test.UIDOf(7300111);
         request.SocketNum = "0";
         test.SendThrough(request, failure);
     }},
    {"SpecialEnchant",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         test.Begin("equipment-special");
         CWebREQ_SpecialEnchant request;
         request.ItemUID = test.UIDOf(7300121);
         // UIDOf gives text and this list takes numbers, hence the conversion. The request spends
         // two of item 7300301 and one of 7300302.
         request.ItemList = {{std::stoll(test.UIDOf(7300301)), 2}, {std::stoll(test.UIDOf(7300302)), 1}};
         test.SendThrough(request, failure);
     }},
    {"GemMerge",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemGemMerge request;
         // Both lookups find the same inventory entry, so one UID is sent twice and the state has
         // to hold enough of that gem for both.
         request.ItemUIDList = {test.UIDOf(7300001), test.UIDOf(7300001)};
         request.IsSingle = true;
         test.SendThrough(request, failure);
     }},
    {"GemChangeOption",
     [](EquipmentFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemGemChangeOption request;
         request.ItemUID = test.UIDOf(7300001);
         // The answer is applied by the game's own rule, as the sender would do it, so the
         // client's gem can be compared with the server's.
         test.SendThroughApplying(request, failure, [](const CWebRES_ItemGemChangeOption& answer) {
             GemMergeRules::ApplyOptionChange(answer);
         });
     }},
};

// Joins the fixture to its parameter after the table, whose lambdas need only EquipmentFaults.
class EquipmentFault : public EquipmentFaults,
                       public testing::WithParamInterface<std::tuple<EquipRequest, RequestFailure>> {};

TEST_P(EquipmentFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    // A failed check inside the row does not end the test; the comparison below still runs.
    request.send(*this, failure);
    ExpectAgreement();
}

// Pairs each of the rows with each failure, so one more row is run against the whole list.
INSTANTIATE_TEST_SUITE_P(Equipment, EquipmentFault,
                         testing::Combine(testing::ValuesIn(EquipRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// Runs the same rows against the second list, under a prefix that must differ from the one above.
INSTANTIATE_TEST_SUITE_P(EquipmentSpoiled, EquipmentFault,
                         testing::Combine(testing::ValuesIn(EquipRequests), testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
