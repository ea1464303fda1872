// Each request of the inventory, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client holds what the server holds.

#include "features/shop/messages/shop_messages.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "request_faults.h"

namespace {

Shared<CItem> HeldItem(int itemID) { return CPlayer::ItemInventory().FindItemByTempletID(itemID); }

class InventoryFaults;

/// One request of the inventory, made from the account as the state "inventory" leaves it.
struct InventoryRequest {
    const char* name;
    void (*walk)(InventoryFaults& test, const RequestFailure& failure);
};

class InventoryFaults : public RequestFaultTest<InventoryFaults>,
                        public testing::WithParamInterface<std::tuple<InventoryRequest, RequestFailure>> {
protected:
    InventoryFaults() : RequestFaultTest("inventory") {
        Local.PutInState(CPlayer::UserUID(), "inventory");
        LoadAccount();
    }

public:
    /// Sends it with the fault armed, answering yes to every question as a player who wants to go on would.
    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << R::Path << " failed in silence";
    }
};

const InventoryRequest InventoryRequests[] = {
    {"Lock",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemLock request;
         request.ItemUID = std::to_string(HeldItem(7400003)->UID);
         request.IsLock = true;
         test.SendThrough(request, failure);
     }},
    {"Sell",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSell request;
         request.ItemList = {std::to_string(HeldItem(7400003)->UID)};
         test.SendThrough(request, failure);
     }},
    {"Dissolve",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemDissolve request;
         request.ItemList = {std::to_string(HeldItem(7400001)->UID)};
         test.SendThrough(request, failure);
     }},
    {"SellStack",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemSellConsumable request;
         request.ItemUID = HeldItem(7400201)->UID;
         request.Quantity = 5;
         test.SendThrough(request, failure);
     }},
    {"OpenCrate",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemUseBox request;
         request.ItemUID = std::to_string(HeldItem(7400301)->UID);
         request.Count = 2;
         test.SendThrough(request, failure);
     }},
    {"ChooseFromChest",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemUseBox request;
         request.ItemUID = std::to_string(HeldItem(7400302)->UID);
         request.SelectID = 7400002;
         request.Count = 1;
         test.SendThrough(request, failure);
     }},
    {"AutoSell",
     [](InventoryFaults& test, const RequestFailure& failure) {
         CWebREQ_ItemConvertOption request;
         request.ConvertType = 2;
         request.BasicStarOption = {1, 2};
         test.SendThrough(request, failure);
     }},
    {"BuySlots", [](InventoryFaults& test,
                    const RequestFailure& failure) { test.SendThrough(CWebREQ_ShopBuy(401001, 1, 0), failure); }},
    {"BuyTeamSlot", [](InventoryFaults& test,
                       const RequestFailure& failure) { test.SendThrough(CWebREQ_ShopBuy(401021, 1, 0), failure); }},
};

TEST_P(InventoryFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    // Items that a sale gives up are taken from the model by the panel that sent it; a reload puts both sides level.
    LoadAccount();
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(All, InventoryFaults,
                         testing::Combine(testing::ValuesIn(InventoryRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
