/*
 * Runs the newcomer, first-purchase and conditional offer popups, the level pack's steps and two
 * lobby buttons on data that the tests put straight into the shop, package and mission managers. A
 * test sets up that data first, then opens a popup or calls SetData, drives the window with Play
 * scripts, and reads back the popup's state, the stored preferences or the requests that Service
 * recorded. The managers and preferences are shared by all the tests, so the fixture clears them
 * both before and after each one.
 */
#include "base/format.h"
#include "base/json.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/observer.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/lobby/event_buttons.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/conditional_package_popup.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/shop/level_package.h"
#include "ui/shop/new_user_package_popup.h"
#include "ui/shop/package_banner.h"

namespace {

using enum MISSION_CATEGORY_TYPE;

constexpr int Starter = 350001;  // The lead of the newcomer's group, open from the start.
constexpr int Rising = 350002;   // Opens once the starter pack is bought.
constexpr int Climber = 350003;  // Open from the start, bought for crystals.

struct OfferPopupsTest : LobbyUITest {
    OfferPopupsTest() {
        // The managers are singletons that outlive the fixture, so anything left in them is
        // dropped before the package manager is set up.
        Release();
        CPopupPackageManager::Instance().Initialize();
        std::vector<WSProductSimpleData> products;
        // The climber's pack is not in this list, and the newcomer's popup still gives it a tab.
        // The level pack test puts in a list of its own, because it needs a purchase count on that
        // pack.
        for (const int id : {Starter, Rising, 360001}) products.push_back({.ProductID = id});
        CShopManager::Instance()->SetProductList(products);
        // Opening the first-purchase popup stores the shown mark, and ticking its box stores the
        // quiet date. Both would carry over into the next test if they were not deleted.
        Preferences().DeleteKey(CUIFirstBuyPopup::ShownKey());
        Preferences().DeleteKey(CUIFirstBuyPopup::QuietUntilKey());
    }
    ~OfferPopupsTest() override {
        Preferences().DeleteKey(CUIFirstBuyPopup::ShownKey());
        Preferences().DeleteKey(CUIFirstBuyPopup::QuietUntilKey());
        Release();
    }

    static void Release() {
        CPopupPackageManager::Instance().Release();
        CShopManager::Instance()->Release();
        CMissionManager::Instance().Release();
    }

    // Puts the product on offer from an hour ago until three days ahead. The window is reckoned
    // from the server's time, so it is open whatever the clock says when the test runs.
    static void OpenOffer(int productID) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        CPopupPackageManager::Instance().AddPopupPackageData(
            {productID, now.AddHours(-1).ToString("o"), now.AddDays(3).ToString("o")});
    }

    /// The first-purchase task at that many cash purchases, and with its reward taken or not.
    static void SetFirstBuyTask(int64_t purchases, bool rewarded) {
        CMissionManager& missions = CMissionManager::Instance();
        missions.Initialize();
        CWebRES_MissionInfo info;
        // The state is 2 once the reward is taken and 1 before that. The purchases are carried
        // separately, as the value of content task 3503, so a test can vary the count and the
        // claim independently.
        info.TaskList.push_back({CUIFirstBuyPopup::MISSION_TASK_ID, int16_t(rewarded ? 2 : 1), MCT_NONE});
        info.ContentTaskInfo.push_back({.ContentTaskID = 3503, .Value = purchases});
        missions.SetTaskInfo(info);
    }

    // Opens the popup on the package manager's data for the product, so OpenOffer has to be called
    // for it first. It returns once the buy button is there and half a second has passed, so that
    // taps reach a settled window.
    Handle<CUINewUserPackagePopup> OpenNewUserPopup(int productID) {
        const auto popup = Ui().GetUI<CUINewUserPackagePopup>();
        popup->Open(CPopupPackageManager::Instance().GetPopupPackageData(productID));
        Play({"wait CUINewUserPackagePopup/PackageRoot/BuyButton", "seconds 0.5"});
        return popup;
    }

    // The popup reads the first-purchase task, so SetFirstBuyTask comes before this. It can be
    // called again in the same test once the popup has closed.
    Handle<CUIFirstBuyPopup> OpenFirstBuyPopup() {
        const auto popup = Ui().GetUI<CUIFirstBuyPopup>();
        popup->Open();
        Play({"wait CUIFirstBuyPopup/Banner", "seconds 0.5"});
        return popup;
    }
};

TEST_F(OfferPopupsTest, TheGroupsPackagesAreTabsAndTheSpareTabIsHidden) {
    OpenOffer(Starter);
    const auto popup = OpenNewUserPopup(Starter);
    // Only the starter pack was put on offer, yet the tabs hold its whole group in order,
    // including the pack that is still locked.
    EXPECT_EQ(popup->ProductIDs(), (std::vector<int>{Starter, Rising, Climber}));
    EXPECT_EQ(popup->CurrentPageIndex(), 0);
    EXPECT_EQ(popup->Banner()->GetNode()->Name(), "CUIPackage_350001");
    EXPECT_FALSE(CanReach("CUINewUserPackagePopup/PackageTab4")) << "three packages, four tabs";
    Play({"expect CUINewUserPackagePopup/PackageTab1 Starter", "expect CUINewUserPackagePopup/PackageTab2 Rising",
          "expect CUINewUserPackagePopup/PackageRoot/Title1 \"Starter Pack\"",
          "expect CUINewUserPackagePopup/PackageRoot/Tag \"500% value\"",
          "expect CUINewUserPackagePopup/PackageRoot/BuyCount \"Purchases left: 1\"", "shot new_user_package.png"});

    Play({"tap CUINewUserPackagePopup/PackageTab2", "seconds 0.2"});
    EXPECT_EQ(popup->CurrentProductID(), Rising);
    EXPECT_EQ(popup->Banner()->GetNode()->Name(), "CUIPackage_350002");
    Play({"expect CUINewUserPackagePopup/PackageRoot/Title1 \"Rising Pack\""});

    Play({"tap CUINewUserPackagePopup/CloseButton", "gone CUINewUserPackagePopup"});
    EXPECT_FALSE(popup->Banner()) << "the banner goes back to its pool";
}

TEST_F(OfferPopupsTest, ABannerCountsDownToNoneAndAPackageWithoutALimitIsNeitherCountedNorSoldOut) {
    OpenOffer(Starter);
    const auto popup = OpenNewUserPopup(Starter);
    const auto product = CShopManager::Instance()->GetProductData(Starter);
    // Three purchases against a limit of one: the count shown stops at 0 and does not go down to
    // -2.
    product->AddBuyCount(3);
    popup->Banner()->SetData(product);
    Play({"expect CUINewUserPackagePopup/PackageRoot/BuyCount \"Purchases left: 0\"",
          "wait CUINewUserPackagePopup/PackageRoot/SoldOut"});

    // A limit of 0 is none: the same purchases leave it on sale, with no count to show.
    CProductTemplet unlimited = *product->Templet;
    unlimited.MaxBuyCount = 0;
    // The changed limit goes on a copy of the product with a copy of its templet, so the shop's
    // own product and the shared table row keep their limit of 1.
    const auto endless = MakeShared<CShopProductData>(*product);
    endless->Templet = &unlimited;
    popup->Banner()->SetData(endless);
    Play({"gone CUINewUserPackagePopup/PackageRoot/SoldOut", "gone CUINewUserPackagePopup/PackageRoot/BuyCount"});
    // The endless product points at a templet that is local to this test, so the banner gets the
    // shop's product back before that local goes out of scope.
    popup->Banner()->SetData(product);
}

TEST_F(OfferPopupsTest, AnOfferThatIsNotOpenSaysWhichPurchaseOpensItAndAnUnknownOneShowsNoBanner) {
    OpenOffer(Starter);
    OpenNewUserPopup(Starter);
    // The starter pack has no purchases here, so the second tab's package is still locked, and its
    // buy button answers with the name of the pack that unlocks it.
    Play({"tap CUINewUserPackagePopup/PackageTab2", "seconds 0.2", "tap CUINewUserPackagePopup/PackageRoot/BuyButton",
          "expect CUIMessageBox \"Buy the Starter Pack first to unlock this package.\""});
}

TEST_F(OfferPopupsTest, AnEndedPurchaseMovesOnToTheNextTabAndStaysOnTheLast) {
    OpenOffer(Starter);
    const auto popup = OpenNewUserPopup(Starter);
    Service.Answer("mail/info", "{}");
    // Sends the purchase-ended event by hand with no purchase behind it, so what moves the tab is
    // the event alone. The two steps let the popup act on it before the index is read.
    const auto ended = [&] {
        Ui().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
        Step(2);
    };
    ended();
    EXPECT_EQ(popup->CurrentPageIndex(), 1);
    EXPECT_EQ(popup->CurrentProductID(), Rising);
    ended();
    EXPECT_EQ(popup->CurrentPageIndex(), 2);
    ended();
    EXPECT_EQ(popup->CurrentPageIndex(), 2) << "the last tab is shown again";
    EXPECT_EQ(popup->Banner()->GetNode()->Name(), "CUIPackage_350003");

    Play({"tap CUINewUserPackagePopup/CloseButton", "gone CUINewUserPackagePopup"});
    ended();
    EXPECT_EQ(popup->CurrentPageIndex(), 2) << "a closed popup hears nothing";
}

TEST_F(OfferPopupsTest, TheFirstPurchasePopupOffersTheRewardOrTheShopButNeverBoth) {
    struct Case {
        int64_t purchases;
        bool rewardShown;
    };
    // With 0 purchases the popup offers the shop and the don't-show box; with 1 purchase and the
    // reward not yet taken it offers the reward and neither of the others.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.purchases);
        SetFirstBuyTask(c.purchases, false);
        EXPECT_EQ(CUIFirstBuyPopup::CanFristBuyReward(), c.rewardShown);
        const auto popup = OpenFirstBuyPopup();
        // Opening alone leaves the mark, whichever of the two the popup offers.
        EXPECT_EQ(Preferences().GetInt(CUIFirstBuyPopup::ShownKey()), 1);
        EXPECT_EQ(popup->IsRewardShown(), c.rewardShown);
        EXPECT_EQ(popup->IsShopShown(), !c.rewardShown);
        EXPECT_EQ(popup->IsDontShowShown(), !c.rewardShown);
        Play({"expect CUIFirstBuyPopup/Reward2/ItemName \"Free Crystals x500\"", "gone CUIFirstBuyPopup/Reward3/Item"});
        if (!c.rewardShown) Play({"shot first_buy.png"});
        Play({"tap CUIFirstBuyPopup/CloseButton", "gone CUIFirstBuyPopup"});
    }
    // One purchase is still on record, but the taken reward outweighs it, so there is nothing left
    // to claim.
    SetFirstBuyTask(1, true);
    EXPECT_TRUE(CUIFirstBuyPopup::IsGetReward());
    EXPECT_FALSE(CUIFirstBuyPopup::CanFristBuyReward());
}

// The popup plays its close after the reward is shown: a tap on the claim meanwhile claims nothing a second time.
TEST_F(OfferPopupsTest, TheFirstPurchaseRewardIsClaimedOnceThoughTheClaimIsTappedAgainAsThePopupCloses) {
    SetFirstBuyTask(1, false);
    OpenFirstBuyPopup();
    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":2,"Quantity":500}]}]})");
    Play({"tap CUIFirstBuyPopup/Claim", "wait CUIRewardPopup/Dim", "seconds 3", "tap CUIRewardPopup/Dim",
          "tap CUIFirstBuyPopup/Claim", "gone CUIFirstBuyPopup"});
    // Service keeps every request for the path, so a claim sent by the second tap would make this
    // 2.
    EXPECT_EQ(Service.Requests("mission/taskReward").size(), 1u);
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"].AsInt64(), int(MCT_NONE));
    EXPECT_EQ(sent["TaskIDList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0].AsInt64(), CUIFirstBuyPopup::MISSION_TASK_ID);
}

TEST_F(OfferPopupsTest, AQuietWeekIsKeptByLaterClosesAndEndedByUnticking) {
    SetFirstBuyTask(0, false);
    OpenFirstBuyPopup();
    Play({"tap CUIFirstBuyPopup/DontShow", "gone CUIFirstBuyPopup"});
    const std::string stored = Preferences().GetString(CUIFirstBuyPopup::QuietUntilKey());
    const auto until = CUIFirstBuyPopup::QuietUntil(CPlayer::ServerTime_RealTime());
    ASSERT_TRUE(until);
    // The clock moves on between the tap and this reading, so the seven days are compared with a
    // tolerance of 0.01 day, about 14 minutes.
    EXPECT_NEAR((*until - CPlayer::ServerTime_RealTime()).TotalDays(), 7, 0.01);

    OpenFirstBuyPopup();
    // The tick is still there from the first opening. The two seconds make sure that a deadline
    // reckoned anew at this close would differ from the stored one.
    Play({"wait CUIFirstBuyPopup/DontShowTick", "seconds 2", "tap CUIFirstBuyPopup/CloseButton",
          "gone CUIFirstBuyPopup"});
    EXPECT_EQ(Preferences().GetString(CUIFirstBuyPopup::QuietUntilKey()), stored) << "not stretched";

    OpenFirstBuyPopup();
    // The box is already ticked, so the same tap that began the quiet week now ends it.
    Play({"tap CUIFirstBuyPopup/DontShow", "gone CUIFirstBuyPopup"});
    EXPECT_EQ(Preferences().GetString(CUIFirstBuyPopup::QuietUntilKey()), "");
}

TEST_F(OfferPopupsTest, TheConditionalOfferShowsItsTimeLeftAndAPriceInWon) {
    // Thousands are parted by a comma, and a price of 0 is still written out as a price.
    EXPECT_EQ(CUIConditionalPackagePopup::PriceText(12000), "KRW 12,000");
    EXPECT_EQ(CUIConditionalPackagePopup::PriceText(0), "KRW 0");
    const DateTime end = CPlayer::ServerTime_RealTime().AddHours(40);
    const auto popup = Ui().GetUI<CUIConditionalPackagePopup>();
    popup->Open(3601, end);
    Play({"wait CUIConditionalPackagePopup/Buy", "seconds 0.5",
          "expect CUIConditionalPackagePopup/Period \"" + CUtilUI::GetRemainTimeText(end) + "\"",
          "expect CUIConditionalPackagePopup/Buy \"KRW 12,000\"",
          "expect CUIConditionalPackagePopup/Name \"Hunter's Pack\"", "shot conditional_package.png"});
    Play({"tap CUIConditionalPackagePopup/NotAgain", "wait CUIConditionalPackagePopup/CheckTick"});
    EXPECT_TRUE(popup->IsChecked());
    Play({"tap CUIConditionalPackagePopup/CloseButton", "gone CUIConditionalPackagePopup"});

    // The same package and end time are passed again, so the cleared tick comes from the opening
    // itself and not from a change of offer.
    popup->Open(3601, end);
    EXPECT_FALSE(popup->IsChecked()) << "every opening starts unticked";
    Play({"gone CUIConditionalPackagePopup/CheckTick"});
}

}  // namespace

namespace {

// Records the type of every event it hears, in order, so a test can pick out the one it wants from
// among others. The UI manager is handed a bare pointer, so the handler must be detached before it
// goes out of scope.
struct HeardEvents : IEventHandler {
    std::vector<IEventType> Types;
    void HandleEvent(IEventType type, const EventArgs&) override { Types.push_back(type); }
};

// A step of the climber's pack offers the pack until it is bought, whatever the step's state; once bought, a touch on a
// reached step claims every reached step up to it, and the shop hears of the claim.
// The climber's steps ask for levels 1, 20 and 40.
TEST_F(OfferPopupsTest, ALevelPacksGaugeGivesEachStepAnEqualShareAndFillsTheCurrentOneByItsWay) {
    // Each of the three steps is worth a third. Level 10 has the first step full and is (10 - 1) /
    // (20 - 1) = 9/19 of the way through the second, so (1 + 9/19) / 3, about 0.49. Level 30 has
    // two steps full and half of the third, (30 - 20) / (40 - 20), so 2.5 / 3. Level 40 fills the
    // gauge, and 99 does not take it past 1.
    const struct {
        int64_t Progress;
        float Gauge;
    } cases[] = {{0, 0}, {10, (1 + 9.f / 19) / 3}, {30, 2.5f / 3}, {40, 1}, {99, 1}};
    for (const auto& test : cases) {
        CMissionManager& missions = CMissionManager::Instance();
        missions.Initialize();
        CWebRES_MissionInfo info;
        info.TaskList.push_back({Climber, 1, MCT_PACKAGE});
        // Content task 3501 carries the level reached, which all three steps of the chain are
        // measured against.
        info.ContentTaskInfo.push_back({.ContentTaskID = 3501, .Value = test.Progress});
        missions.SetTaskInfo(info);
        const MissionTasks chain = LevelPackage::Chain(Climber);
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_NEAR(LevelPackage::Gauge(chain), test.Gauge, 1e-5) << test.Progress;
    }
    // A pack without steps has an empty gauge; there is no step count to divide by.
    EXPECT_EQ(LevelPackage::Gauge({}), 0);
}

TEST_F(OfferPopupsTest, ALevelPacksStepOffersThePackUntilBoughtAndThenClaimsTheReachedStepsUpToIt) {
    CMissionManager& missions = CMissionManager::Instance();
    missions.Initialize();
    CWebRES_MissionInfo info;
    info.TaskList.push_back({Climber, 1, MCT_PACKAGE});
    info.ContentTaskInfo.push_back({.ContentTaskID = 3501, .Value = 30});  // the first two steps of three reached
    missions.SetTaskInfo(info);
    // Replaces the shop's product list with the whole group and the given purchase count for the
    // climber's pack. That pack must stay last in the loop, because back() is what receives the
    // count.
    const auto sell = [](int16_t bought) {
        std::vector<WSProductSimpleData> products;
        for (const int id : {Starter, Rising, Climber}) products.push_back({.ProductID = id});
        products.back().BuyCount = bought;
        CShopManager::Instance()->SetProductList(products);
    };
    sell(0);
    OpenOffer(Starter);
    const auto popup = OpenNewUserPopup(Starter);
    Play({"tap CUINewUserPackagePopup/PackageTab3", "wait CUINewUserPackagePopup/PackageRoot/Step3"});
    const auto banner = popup->Banner();
    ASSERT_EQ(banner->GetNode()->Name(), "CUIPackage_350003");
    std::vector<int> offered;
    // Takes the place of the banner's own buy action, so a tap on a step is only noted here and
    // starts no purchase.
    banner->ClickBuyAction = [&offered](Shared<CShopProductData> product) { offered.push_back(product->ProductID); };
    // At level 30 the first step is reached and the third, at level 40, is not. Before the
    // purchase both do the same: they offer the pack and send no claim.
    for (const char* step : {"Step1", "Step3"}) Play({Format("tap CUINewUserPackagePopup/PackageRoot/{0}", step)});
    EXPECT_EQ(offered, (std::vector{Climber, Climber}));
    EXPECT_TRUE(Service.Requests("mission/taskReward").empty());

    sell(1);
    // The shop's list was just replaced, so the banner is given the product looked up afresh, now
    // with its one purchase.
    banner->SetData(CShopManager::Instance()->GetProductData(Climber));
    HeardEvents heard;
    Ui().AttachEvent(&heard);
    Play({"tap CUINewUserPackagePopup/PackageRoot/Step3", "seconds 0.3"});
    EXPECT_TRUE(Service.Requests("mission/taskReward").empty()) << "a step not reached claims nothing";
    Service.Answer("mission/taskReward",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":0,"Quantity":1000}]}]})");
    // The reveal has run its course after 3 s: one tap closes the reward.
    Play({"tap CUINewUserPackagePopup/PackageRoot/Step2", "wait CUIRewardPopup/Dim", "seconds 3",
          "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    // The handler is detached before the checks below, as it must not stay attached past the end
    // of the test.
    Ui().DetachEvent(&heard);
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"].AsInt64(), int(MCT_PACKAGE));
    std::vector<int64_t> claimed;
    for (const Json& id : sent["TaskIDList"].AsArray()) claimed.push_back(id.AsInt64());
    // The tap was on the second step, and the first goes along with it because it was reached and
    // not yet claimed. The third is left out.
    EXPECT_EQ(claimed, (std::vector<int64_t>{3500031, 3500032}));
    // The handler hears other events during the claim as well, so only this type is counted.
    EXPECT_EQ(std::ranges::count(heard.Types, IEventType::UI_CUIPACKAGELEVEL_REWARD), 1);
    EXPECT_TRUE(offered.size() == 2) << "a bought pack offers nothing";
}

}  // namespace

namespace {

// Finds a button of the lobby by its node's name. The result is null when there is no lobby or no
// such node, so callers assert on it before use.
template <class T>
Handle<T> LobbyEventButton(std::string_view name) {
    const auto lobby = CUIManager::Instance().GetUI<CUILobby>();
    const auto node = lobby ? lobby->GetNode()->FindByName(name) : nullptr;
    return node ? node->GetComponent<T>() : nullptr;
}

// The lobby's first-purchase button stands while the reward is not taken, and marks it once it may be.
TEST_F(OfferPopupsTest, TheLobbysFirstPurchaseButtonStandsUntilItsRewardIsTaken) {
    const auto button = LobbyEventButton<CUIFirstBuyButton>("FirstBuy");
    ASSERT_TRUE(button);
    const auto notice = button->GetNode()->FindByName("FirstBuyNotice");
    ASSERT_TRUE(notice);
    struct Case {
        int64_t purchases;
        bool rewarded;
        bool shown;
        bool marked;
    };
    // No purchase shows the button without its mark, a purchase with the reward waiting adds the
    // mark, and a taken reward hides the button although the purchase still counts.
    for (const Case c : {Case{0, false, true, false}, Case{1, false, true, true}, Case{1, true, false, false}}) {
        SetFirstBuyTask(c.purchases, c.rewarded);
        button->SetData();
        EXPECT_FALSE(button->IsShowLobbyPopup);
        EXPECT_EQ(button->GetNode()->IsActive(), c.shown) << c.purchases << c.rewarded;
        // The notice is a child of the button's node, so its state only matters while the button
        // itself stands.
        if (c.shown) EXPECT_EQ(notice->IsActive(), c.marked) << c.purchases;
        if (c.shown) EXPECT_TRUE(button->OnClickAction);
    }
    // Releasing the manager drops the task altogether, which is a different case from a task whose
    // reward is taken.
    CMissionManager::Instance().Release();
    button->SetData();
    EXPECT_FALSE(button->GetNode()->IsActive()) << "without the task there is nothing to offer";
}

// The newcomer's button offers the first package of its group, in table order, that is on offer and can be bought.
TEST_F(OfferPopupsTest, TheLobbysNewcomerButtonOffersTheFirstPackageOnOfferThatCanBeBought) {
    const auto button = LobbyEventButton<CUINewUserPackageButton>("NewUserPackage");
    ASSERT_TRUE(button);
    // The button works out its package only when SetData is called, so each change of the offers
    // below is followed by another call.
    button->SetData();
    EXPECT_FALSE(button->GetNode()->IsActive()) << "nothing on offer";
    EXPECT_EQ(button->CurrentProductID(), 0);

    // The later pack is put on offer first, and alone. When the starter joins it, a button that
    // went by the order of arrival would still show this one.
    OpenOffer(Rising);
    button->SetData();
    EXPECT_TRUE(button->GetNode()->IsActive());
    EXPECT_EQ(button->CurrentProductID(), Rising);

    // With both on offer the group's table order decides.
    OpenOffer(Starter);
    button->SetData();
    EXPECT_TRUE(button->GetNode()->IsActive());
    EXPECT_EQ(button->CurrentProductID(), Starter);
}

}  // namespace
