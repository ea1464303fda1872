// Each request of the shop, failed in each way a network or a server fails: the player is told or the request is
// sent again, nothing is bought twice, and afterwards the client holds what the server holds.

#include "engine/services/store.h"
#include "features/shop/messages/shop_messages.h"
#include "request_faults.h"

namespace {

class ShopFaults : public RequestFaultTest<ShopFaults>,
                   public testing::WithParamInterface<std::tuple<int, RequestFailure>> {
protected:
    ShopFaults() : RequestFaultTest("shop") {
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
    }

    void Run(int step, const RequestFailure& failure) {
        switch (step) {
            case 0: return SendThrough(CWebREQ_ShopBuy(7800021, 3), failure);
            case 1: return SendThrough(CWebREQ_ShopBuy(7800024, 1), failure);
            case 2:
                return SendThrough(
                    CWebREQ_ShopPackageBuy(7800001, 1, StoreReceipts::Make("7800001", fmt::format("t{}", Guests))),
                    failure);
            case 3: {
                CWebREQ_ShopDateOfBirth request;
                request.BirthDay = "1990-06-01";
                return SendThrough(request, failure);
            }
            case 4: {
                CWebREQ_ShopPrePurchaseCheck request;
                request.ProductID = 7800001;
                request.BuyCount = 1;
                return SendThrough(request, failure);
            }
            case 5: return SendThrough(CWebREQ_ShopPackageBuy(7860001, 1), failure);
            case 6:
                // The transcendence pack at its voucher's price: the voucher goes with the purchase, or stays.
                Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7860040, 1);
                return SendThrough(CWebREQ_ShopPackageBuy(7860042, 1), failure);
            case 7:
                // Two of the survey's gold, 100 research points each.
                Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_RESEARCH), 500);
                return SendThrough(CWebREQ_ShopBuy(7891001, 2), failure);
            case 8: {
                // A choice for each line of the custom package: saved, or the one before it kept.
                CWebREQ_ShopCustomPackageUpdate request;
                request.ProductID = 7890021;
                request.RewardList = {1, 2, 1};
                return SendThrough(request, failure);
            }
            default: return SendThrough(CWebREQ_ShopInfo(), failure);
        }
    }
};

const char* const StepNames[] = {"BuyInACount",          "BuyDiscounted", "PayWithAReceipt", "GiveABirthDate",
                                 "AskBeforePaying",      "BuyAPackage",   "BuyWithAVoucher", "BuyWithResearchPoints",
                                 "ChooseACustomPackage", "Information"};

TEST_P(ShopFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [step, failure] = GetParam();
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int64_t researchPoints = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH);
    Run(step, failure);
    LoadAccount();
    ExpectAgreement();
    // Whatever failed, a purchase is paid for once at most.
    const int64_t spent = crystals - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int64_t once[] = {60, 100, 0, 0, 0, 300, 600, 0, 0, 0};
    EXPECT_TRUE(spent == 0 || spent == once[step]) << spent;
    if (step == 7) {
        const int64_t gained = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH) - researchPoints;
        EXPECT_TRUE(gained == 500 || gained == 300) << "the granted 500, less one purchase at most: " << gained;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, ShopFaults, testing::Combine(testing::Range(0, int(std::size(StepNames))), testing::ValuesIn(RequestFailures)),
    [](const testing::TestParamInfo<std::tuple<int, RequestFailure>>& info) {
        return std::string(StepNames[std::get<0>(info.param)]) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
