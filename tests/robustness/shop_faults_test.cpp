// Each request of the shop, failed in each way a network or a server fails: the player is told or the request is
// sent again, nothing is bought twice, and afterwards the client holds what the server holds.

#include "engine/services/store.h"
#include "features/home_base/personal_shop_product.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "player/messages/facility_messages.h"
#include "player/user/user_messages.h"
#include "request_faults.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/package_buy_popup.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace {

class ShopFaults;

/// One request of the shop, and what it spends at most once whatever fails: free crystals, and the research points
/// that its walk grants before it sends.
struct ShopRequest {
    const char* name;
    void (*walk)(ShopFaults& test, const RequestFailure& failure);
    int64_t crystalsOnce = 0;
    int64_t researchGranted = 0;
    int64_t researchOnce = 0;
};

class ShopFaults : public RequestFaultTest<ShopFaults>,
                   public testing::WithParamInterface<std::tuple<ShopRequest, RequestFailure>> {
protected:
    ShopFaults() : RequestFaultTest("shop") {
        Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
    }

public:
    using ServerTest::Grant, ServerTest::StoreReceipt;

    /// A package sold for money, bought from its popup as the shop buys it: the server's check, the store's question
    /// and payment, and the server's grant on the receipt. A payment that failed is told and leaves no receipt.
    void BuyForMoney(const RequestFailure& failure) {
        constexpr int product = 7800001;
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
        auto& store = GetSystem<LocalStoreService>();
        store.Confirm = [](const std::string&, const std::string&, std::function<void(bool)> answer) { answer(true); };
        CShopBuyDatas::CShopBuyDataForPackage data;
        data.m_ProductID = product;
        data.m_ProductData = CShopManager::Instance()->GetProductData(product);
        ASSERT_TRUE(data.m_ProductData);
        std::optional<bool> bought;
        data.m_PackageBuyEndCallBack = [&](bool done) { bought = done; };

        const std::string path(CWebREQ_StorePay::Path);
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, failure.times});
        CUIManager& ui = CUIManager::Instance();
        const auto choice = ui.GetUI<CUIPackageBuyPopup>();
        CShopManager::Instance()->OnClickPackageItemSlot(data);
        ASSERT_TRUE(RunUntil([&] { return choice->IsOpen; }));
        choice->OnClickBuy(product);
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            told |= Screen->PressAll(true) || CUIManager::IsOpenNotification();
            if (ui.IsOpen("CUIRewardPopup")) ui.GetUI<CUIRewardPopup>()->Close();
            return bought.has_value() && !choice->IsOpen && !ui.IsBlocked();
        })) << path
            << " did not end";
        Local.ClearFaults();
        TakeError("");
        ASSERT_TRUE(bought);
        ASSERT_GT(Local.Count(path), before) << "the purchase never reached the store";
        EXPECT_TRUE(*bought || told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        EXPECT_THAT(store.UnfinishedReceipts(), testing::IsEmpty()) << "a receipt was left to grant";
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << R::Path << " failed in silence";
    }
};

const ShopRequest ShopRequests[] = {
    {"BuyInACount",
     [](ShopFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_ShopBuy(7800021, 3), failure); },
     60},
    {"BuyDiscounted",
     [](ShopFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_ShopBuy(7800024, 1), failure); },
     100},
    {"PayWithAReceipt",
     [](ShopFaults& test, const RequestFailure& failure) {
         test.SendThrough(CWebREQ_ShopPackageBuy(7800001, 1, test.StoreReceipt(7800001)), failure);
     }},
    {"GiveABirthDate",
     [](ShopFaults& test, const RequestFailure& failure) {
         CWebREQ_ShopDateOfBirth request;
         request.BirthDay = "1990-06-01";
         test.SendThrough(request, failure);
     }},
    {"BuyForMoney", [](ShopFaults& test, const RequestFailure& failure) { test.BuyForMoney(failure); }},
    {"AskBeforePaying",
     [](ShopFaults& test, const RequestFailure& failure) {
         CWebREQ_ShopPrePurchaseCheck request;
         request.ProductID = 7800001;
         request.BuyCount = 1;
         test.SendThrough(request, failure);
     }},
    {"BuyAPackage",
     [](ShopFaults& test, const RequestFailure& failure) {
         test.SendThrough(CWebREQ_ShopPackageBuy(7860001, 1), failure);
     },
     300},
    // The transcendence pack at its voucher's price: the voucher goes with the purchase, or stays.
    {"BuyWithAVoucher",
     [](ShopFaults& test, const RequestFailure& failure) {
         test.Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7860040, 1);
         test.SendThrough(CWebREQ_ShopPackageBuy(7860042, 1), failure);
     },
     600},
    // Two of the survey's gold, 100 research points each.
    {"BuyWithResearchPoints",
     [](ShopFaults& test, const RequestFailure& failure) {
         test.Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_RESEARCH), 500);
         test.SendThrough(CWebREQ_ShopBuy(7891001, 2), failure);
     },
     0, 500, 200},
    // A choice for each line of the custom package: saved, or the one before it kept.
    {"ChooseACustomPackage",
     [](ShopFaults& test, const RequestFailure& failure) {
         CWebREQ_ShopCustomPackageUpdate request;
         request.ProductID = 7890021;
         request.RewardList = {1, 2, 1};
         test.SendThrough(request, failure);
     }},
    {"Information",
     [](ShopFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_ShopInfo(), failure); }},
};

TEST_P(ShopFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [request, failure] = GetParam();
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int64_t researchPoints = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH);
    request.walk(*this, failure);
    LoadAccount();
    ExpectAgreement();
    // Whatever failed, a purchase is paid for once at most.
    const int64_t spent = crystals - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    EXPECT_TRUE(spent == 0 || spent == request.crystalsOnce) << spent;
    if (request.researchGranted == 0) return;
    const int64_t gained = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH) - researchPoints;
    EXPECT_TRUE(gained == request.researchGranted || gained == request.researchGranted - request.researchOnce)
        << "what was granted, less one purchase at most: " << gained;
}

INSTANTIATE_TEST_SUITE_P(All, ShopFaults,
                         testing::Combine(testing::ValuesIn(ShopRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The shop's other counters: the home base's two shops, the demiurge missions bought, the bonus for a count of
// purchases, the rewarded advert. Each case is told or sent again, and then holds what the server holds.
class CounterFaults : public RequestFaultTest<CounterFaults> {
protected:
    CounterFaults() : RequestFaultTest("shop counter") {}

public:
    using ServerTest::ExpectAgreement, ServerTest::Grant, ServerTest::LoadAccount, ServerTest::Local, ServerTest::Send;

    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    template <class R, class Apply = std::nullptr_t>
    void SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const auto [sent, told] = SendFailing(std::move(request), failure, apply);
        if (!sent) EXPECT_TRUE(told) << R::Path << " failed in silence";
    }

    /// The two shops of the home base as the client holds them.
    static std::string Shops() {
        const auto& personal = CFacilityManager::PersonalShop();
        std::string held = fmt::format("personal {} redraws:", personal.RefreshCount);
        for (const auto& product : personal.ProductList)
            held += fmt::format(" {}x{}@{}", product->ProductID, product->BuyCount,
                                product->ProductID ? product->Price() : 0);
        const auto& limited = CFacilityManager::LimitedPersonalShop();
        held += fmt::format("; limited {} redraws:", limited.m_RefreshCount);
        for (const auto& product : limited.ProductList)
            held += fmt::format(" {}x{}@{}", product->ProductID, product->BuyCount,
                                product->ProductID ? product->Price() : 0);
        return held;
    }

    void ExpectShopsAgreement() {
        const std::string held = Shops();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
        EXPECT_TRUE(Send(CWebREQ_PersonalShopInfo()));
        EXPECT_TRUE(Send(CWebREQ_PersonalLimitShopInfo()));
        EXPECT_EQ(held, Shops()) << "the client's shops differ from the server's";
    }

    /// The demiurge missions held, and whether all are cleared, as the client holds them. A read from the server
    /// puts them in its own order, so the slots are not compared.
    static std::string Demiurge() {
        const auto& missions = CDemiurgeMissionManager::Instance();
        std::vector<int> groups;
        for (const auto& [slot, task] : missions.GetMissionTaskData())
            groups.push_back(task ? task->Templet->TaskGroupID : 0);
        std::ranges::sort(groups);
        return fmt::format("all cleared {}: {}", missions.IsAllClear(), fmt::join(groups, " "));
    }

    /// The loading of the account reads the missions, then their progress.
    void ExpectDemiurgeAgreement() {
        const std::string held = Demiurge();
        LoadAccount();
        EXPECT_EQ(held, Demiurge()) << "the client's demiurge missions differ from the server's";
    }

    static std::string Adverts() {
        std::string held;
        for (const WSAdMobData& views : CPlayer::UserAdMobDataList)
            held += fmt::format("{}: {} at {}; ", views.AdID, views.Count, views.UpdateTime);
        return held;
    }
};

struct CounterRequest {
    const char* name;
    void (*walk)(CounterFaults& test, const RequestFailure& failure);
};

constexpr int TenDraws = 9140003;  // a demiurge mission under way, in the third slot
constexpr int ChangeAMission = 9140001, CompleteTheMissions = 9140002;

/// The demiurge page's own request, answered as the page applies it.
void BuyForTheDemiurge(CounterFaults& test, const RequestFailure& failure, int product, int group) {
    test.StartAs("events-demiurge");
    // The page is open to a player who has earned the demiurge's recruitment.
    CDemiurgeMissionManager::Instance().OpenRecruitByAlternativeCondition();
    ASSERT_TRUE(test.Send(CWebREQ_MissionDemiurgeInfo()));
    ASSERT_FALSE(CDemiurgeMissionManager::Instance().GetMissionTaskData().empty());
    int slot = -1, taskID = 0;
    for (const auto& [index, task] : CDemiurgeMissionManager::Instance().GetMissionTaskData())
        if (task && task->Templet->TaskGroupID == group) slot = index, taskID = task->MissionTaskID();
    ASSERT_TRUE(group == 0 || slot >= 0);
    CWebREQ_MissionBuy request;
    request.ProductID = product;
    request.MissionCategoryType = MISSION_CATEGORY_TYPE::MCT_DEMIURGE;
    request.TaskGroupID = group;
    test.SendThrough(request, failure, [slot, taskID](const CWebRES_MissionBuy& answer) {
        if (answer.DemiurgeMissionTaskInfo)
            CDemiurgeMissionManager::Instance().ChangeMission(slot, taskID, *answer.DemiurgeMissionTaskInfo);
        else
            CDemiurgeMissionManager::Instance().SetAllClear();
    });
    test.ExpectDemiurgeAgreement();
}

const CounterRequest CounterRequests[] = {
    {"RedrawThePersonalShop",
     [](CounterFaults& test, const RequestFailure& failure) {
         test.StartAs("home-base-shop");
         ASSERT_TRUE(test.Send(CWebREQ_FacilityInfo()));
         ASSERT_TRUE(test.Send(CWebREQ_PersonalShopInfo()));
         ASSERT_TRUE(test.Send(CWebREQ_PersonalLimitShopInfo()));
         test.SendThrough(CWebREQ_PersonalShopRefresh(), failure);
         test.ExpectShopsAgreement();
     }},
    {"RedrawTheLimitedShop",
     [](CounterFaults& test, const RequestFailure& failure) {
         test.StartAs("home-base-shop");
         ASSERT_TRUE(test.Send(CWebREQ_FacilityInfo()));
         ASSERT_TRUE(test.Send(CWebREQ_PersonalShopInfo()));
         ASSERT_TRUE(test.Send(CWebREQ_PersonalLimitShopInfo()));
         test.SendThrough(CWebREQ_PersonalLimitShopRefresh(), failure);
         test.ExpectShopsAgreement();
     }},
    {"ChangeADemiurgeMission",
     [](CounterFaults& test, const RequestFailure& failure) {
         BuyForTheDemiurge(test, failure, ChangeAMission, TenDraws);
     }},
    {"CompleteTheDemiurgeMissions",
     [](CounterFaults& test, const RequestFailure& failure) {
         BuyForTheDemiurge(test, failure, CompleteTheMissions, 0);
     }},
    {"TakeABonusForPurchases",
     [](CounterFaults& test, const RequestFailure& failure) {
         test.Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 5000);
         ASSERT_TRUE(test.Send(CWebREQ_ShopPackageBuy(7870003, 1)));
         CWebREQ_ShopRecommendBuyReward claim;
         claim.BonusID = 7898001;
         const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
         test.SendThrough(claim, failure);
         test.LoadAccount();
         const auto shop = test.Send(CWebREQ_ShopInfo());
         ASSERT_TRUE(shop);
         const auto& received = shop->ReceivedBonusRewardIDList;
         const int64_t gained = CPlayer::GetCrystalAssetQuantity() - crystals;
         EXPECT_EQ(gained, 100 * std::ranges::count(received, claim.BonusID)) << "the bonus is paid once, or not";
         EXPECT_LE(std::ranges::count(received, claim.BonusID), 1);
     }},
    {"WatchAnAdvert",
     [](CounterFaults& test, const RequestFailure& failure) {
         CWebREQ_UserAdMobReward watched;
         watched.AdID = CUIBuyTicketPopup::STAMINA_ADMOB_ID;
         watched.Count = 1;
         test.SendThrough(watched, failure);
         const std::string held = CounterFaults::Adverts();
         test.LoadAccount();
         EXPECT_EQ(held, CounterFaults::Adverts()) << "the client's advert views differ from the server's";
     }},
    // Read-only, or only a note to the server: told or sent again is all there is to see.
    {"LookAtThePersonalShop",
     [](CounterFaults& test, const RequestFailure& failure) {
         test.StartAs("home-base-shop");
         test.SendThrough(CWebREQ_PersonalShopInfo(), failure);
     }},
    {"LookAtTheLimitedShop",
     [](CounterFaults& test, const RequestFailure& failure) {
         test.StartAs("home-base-shop");
         test.SendThrough(CWebREQ_PersonalLimitShopInfo(), failure);
     }},
    {"ConfirmTheShopsNotice",
     [](CounterFaults& test, const RequestFailure& failure) {
         // As the lobby sends it on entry, in the background.
         CWebREQ_ShopNotiConfirm confirm;
         confirm.UseRequestLock = false;
         test.SendThrough(confirm, failure);
     }},
    {"RestoreATicket",
     [](CounterFaults& test, const RequestFailure& failure) {
         CWebREQ_UserTicketRestore restore;
         restore.TicketType = int(TICKET_TYPE::TICKET_STAMINA);
         restore.UseRequestLock = false;  // as the ticket's clock sends it, in the background
         test.SendThrough(restore, failure);
     }},
};

class CounterFault : public CounterFaults,
                     public testing::WithParamInterface<std::tuple<CounterRequest, RequestFailure>> {};

TEST_P(CounterFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Shop, CounterFault,
                         testing::Combine(testing::ValuesIn(CounterRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
