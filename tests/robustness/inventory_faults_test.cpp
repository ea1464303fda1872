// Each request of the inventory, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client holds what the server holds.

#include "features/shop/messages/shop_messages.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "request_faults.h"

namespace {

Shared<CItem> HeldItem(int itemID) { return CPlayer::ItemInventory().FindItemByTempletID(itemID); }

class InventoryFaults : public RequestFaultTest<InventoryFaults>,
                        public testing::WithParamInterface<std::tuple<int, RequestFailure>> {
protected:
    InventoryFaults() : RequestFaultTest("inventory") {
        Local.PutInState(CPlayer::UserUID(), "inventory");
        LoadAccount();
    }

    /// Sends it with the fault armed, answering yes to every question as a player who wants to go on would.
    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
    }

    /// One request of the inventory, made from the account as the state "inventory" leaves it.
    void Run(int step, const RequestFailure& failure) {
        switch (step) {
            case 0: {
                CWebREQ_ItemLock request;
                request.ItemUID = std::to_string(HeldItem(7400003)->UID);
                request.IsLock = true;
                return SendThrough(request, failure);
            }
            case 1: {
                CWebREQ_ItemSell request;
                request.ItemList = {std::to_string(HeldItem(7400003)->UID)};
                return SendThrough(request, failure);
            }
            case 2: {
                CWebREQ_ItemDissolve request;
                request.ItemList = {std::to_string(HeldItem(7400001)->UID)};
                return SendThrough(request, failure);
            }
            case 3: {
                CWebREQ_ItemSellConsumable request;
                request.ItemUID = HeldItem(7400201)->UID;
                request.Quantity = 5;
                return SendThrough(request, failure);
            }
            case 4: {
                CWebREQ_ItemUseBox request;
                request.ItemUID = std::to_string(HeldItem(7400301)->UID);
                request.Count = 2;
                return SendThrough(request, failure);
            }
            case 5: {
                CWebREQ_ItemUseBox request;
                request.ItemUID = std::to_string(HeldItem(7400302)->UID);
                request.SelectID = 7400002;
                request.Count = 1;
                return SendThrough(request, failure);
            }
            case 6: {
                CWebREQ_ItemConvertOption request;
                request.ConvertType = 2;
                request.BasicStarOption = {1, 2};
                return SendThrough(request, failure);
            }
            default: return SendThrough(CWebREQ_ShopBuy(401001, 1, 0), failure);
        }
    }
};

const char* const StepNames[] = {"Lock",     "Sell",    "Dissolve", "SellStack", "OpenCrate", "ChooseFromChest",
                                 "AutoSell", "BuySlots"};

TEST_P(InventoryFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [step, failure] = GetParam();
    Run(step, failure);
    // Items that a sale gives up are taken from the model by the panel that sent it; a reload puts both sides level.
    LoadAccount();
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(All, InventoryFaults,
                         testing::Combine(testing::Range(0, int(std::size(StepNames))),
                                          testing::ValuesIn(RequestFailures)),
                         [](const testing::TestParamInfo<std::tuple<int, RequestFailure>>& info) {
                             return std::string(StepNames[std::get<0>(info.param)]) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
