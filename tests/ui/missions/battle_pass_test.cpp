#include "ui/missions/battle_pass.h"

#include "base/format.h"
#include "data/missions/battle_pass_tables.h"
#include "data/table_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/missions/battle_pass_popups.h"

#include <gtest/gtest.h>

namespace {

TEST(BattlePassRules, PointsPastTheTrackCountRepeatRewardsAndTheirRemainder) {
    struct Case {
        int64_t points;
        int need;
        int count;
        int remain;
    };
    // Short of the track, exactly on it, one short of a repeat, two and a bit, and a repeat grade that spans nothing.
    const Case cases[] = {
        {2900, 500, 0, 0}, {3000, 500, 0, 0}, {3499, 500, 0, 499}, {4050, 500, 2, 50}, {3200, 0, 0, 200}};
    for (const auto& c : cases) {
        const auto extra = BattlePassRules::ExtraOf(c.points, 3000, c.need);
        EXPECT_EQ(extra.Count, c.count) << c.points;
        EXPECT_EQ(extra.Remain, c.remain) << c.points;
    }
}

TEST(BattlePassRules, TheFirstClaimableLevelIsReachedAndHasARewardLeftThatThePassMayTake) {
    const auto row = [](int grade, uint8_t normal, uint8_t premium) {
        return MakeShared<CBattlePassGradeRewardData>(
            CBattlePassGradeRewardData{.Grade = grade, .NormalReward = normal, .PremiumReward = premium});
    };
    const BattlePassRewards rows = {row(1, 1, 0), row(2, 1, 1), row(3, 0, 0), row(4, 0, 0)};
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, false), 2);
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, true), 0);  // the premium reward of level 1 is still there
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 2, false), -1);
    EXPECT_EQ(BattlePassRules::FirstClaimable({}, 30, true), -1);
}

}  // namespace

namespace battle_pass_window {

/// The pass of the sample season at its eleventh level, nothing taken, against a scripted service.
struct BattlePassWindowTest : LobbyUITest {
    BattlePassWindowTest() {
        CContentTaskManager::Instance().Initialize();
        Service.Answer("battlePass/info", R"({"BattlePassInfo":{"BattlePassID":7700001,"Point":1050}})");
        const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }

    /// The pass moved to that many points, as the information answer tells it.
    void SetPoints(int points, int premium = 0) {
        Service.Answer("battlePass/info",
                       Format(R"({{"BattlePassInfo":{{"BattlePassID":7700001,"Point":{0},"PremiumService":{1}}}}})",
                              points, premium));
        const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
        Play({"seconds 1"});
        ASSERT_TRUE(info.IsSucceeded());
    }

    Handle<CUIBattlePass> OpenPass() {
        const auto window = Ui().GetUI<CUIBattlePass>();
        window->Open();
        Play({"wait CUIBattlePass/LevelList", "seconds 1"});
        return window;
    }

    static std::string TextOf(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->GetComponent<Text>() ? node->GetComponent<Text>()->GetText() : std::string("(none)");
    }

    static bool Shown(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    }
};

// Daily before weekly before the season's own, and within that claimable, in progress, rewarded and the rest, each
// pass keeping the order that it was given.
TEST_F(BattlePassWindowTest, TheSeasonsMissionsSortByKindThenByState) {
    using enum MISSION_TASK_STATUS;
    const std::pair<int, MISSION_TASK_STATUS> given[] = {{7700206, MST_UNABLE},    {7700205, MST_COMPLETED},
                                                         {7700204, MST_COMPLETED}, {7700203, MST_PROGRESS},
                                                         {7700202, MST_COMPLETED}, {7700201, MST_DONE}};
    std::vector<Shared<CBattlePassMissionTaskData>> tasks;
    for (const auto& [id, status] : given) {
        const auto templet = BattlePassTables::Instance().GetBattlePassTaskTemplet(id);
        ASSERT_TRUE(templet) << id;
        tasks.push_back(MakeShared<CBattlePassMissionTaskData>(templet));
        tasks.back()->TaskStatus = status;
    }
    std::vector<int> order;
    for (const auto& task : BattlePassRules::SortedMissions(tasks)) order.push_back(task->MissionTaskID());
    EXPECT_EQ(order, (std::vector<int>{7700202, 7700204, 7700205, 7700203, 7700201, 7700206}));
}

// A claimed level opens the reward popup under the pass's title, and the page under it is drawn again at once.
TEST_F(BattlePassWindowTest, AClaimedLevelShowsItsRewardsAndTheCellAsTaken) {
    OpenPass();
    Service.Answer("battlePass/reward", "{}");
    const Handle<Node> normal = Node::FindAnywhere("CUIBattlePass/Normal");
    ASSERT_TRUE(normal);
    const auto cell = normal->GetComponentInParent<CUIBattlePassScrollCell>();
    ASSERT_TRUE(Shown("CUIBattlePass/NormalClaim"));
    cell->OnClickedNormalReward();
    cell->OnClickedNormalReward();  // the second tap finds the lock taken and is dropped
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIRewardPopup>(); }));
    EXPECT_EQ(Service.Requests("battlePass/reward").size(), 1u);
    const Json sent = Service.Last("battlePass/reward");
    EXPECT_EQ(sent["BattlePassID"].AsInt64(), 7700001);
    ASSERT_EQ(sent["GradeList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["GradeList"].AsArray()[0].AsInt64(), 1);
    EXPECT_EQ(sent["Normal"].AsInt64(), 1);
    EXPECT_EQ(sent["Premium"].AsInt64(), 0);
    EXPECT_EQ(TextOf("CUIRewardPopup/Title"), GetML("SYS_BATTLE_PASS_TITLE"));
    EXPECT_EQ(CBattlePassMissionManager::Instance().GetRewardList().front()->NormalReward, 1);
    EXPECT_FALSE(cell->GetNode()->FindByName("NormalClaim")->IsActive()) << "the cell is drawn as taken";
}

TEST_F(BattlePassWindowTest, ClaimingAllWithNothingReachedSendsNothing) {
    SetPoints(50);
    const auto window = OpenPass();
    const auto page = window->GetNode()->GetComponentInChildren<CUIBattlePassRewardPage>(true);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Node::FindAnywhere("CUIBattlePass/ClaimAll")->GetComponent<CUIButton>()->IsInteractable())
        << "the button is not even offered";
    page->OnClickRecieveAll();
    Play({"seconds 1"});
    EXPECT_TRUE(Service.Requests("battlePass/reward").empty());
}

// A free pass at its last level has no missions left to earn: the page shows its closing panel, on opening and after
// every redraw.
TEST_F(BattlePassWindowTest, AFreePassAtItsLastLevelShowsTheMissionsClosingPanel) {
    SetPoints(3000);
    ASSERT_TRUE(CBattlePassMissionManager::Instance().IsMaxLevel());
    const auto window = OpenPass();
    Play({"tap CUIBattlePass/MissionTab", "wait CUIBattlePass/MissionsClosed"});
    EXPECT_FALSE(Shown("CUIBattlePass/MissionListArea"));
    window->UpdatePage();
    EXPECT_TRUE(Shown("CUIBattlePass/MissionsClosed"));
    EXPECT_FALSE(Shown("CUIBattlePass/MissionListArea"));

    SetPoints(3000, 1);  // with premium the missions go on
    window->Open();
    Play({"tap CUIBattlePass/MissionTab", "wait CUIBattlePass/MissionList"});
    EXPECT_FALSE(Shown("CUIBattlePass/MissionsClosed"));
}

// A mission's cell counts its progress up to its target, and draws the progress that the model has reached since.
TEST_F(BattlePassWindowTest, AMissionCellCountsItsProgressUpToItsTarget) {
    const auto window = OpenPass();
    Play({"tap CUIBattlePass/MissionTab", "wait CUIBattlePass/MissionCount"});
    ASSERT_EQ(TextOf("CUIBattlePass/MissionCount").substr(0, 2), "0/");
    for (const auto& task : CBattlePassMissionManager::Instance().MissionTaskList) task->CurrentValue = 1'000'000;
    window->UpdatePage();
    const std::string count = TextOf("CUIBattlePass/MissionCount");
    const size_t slash = count.find('/');
    ASSERT_NE(slash, std::string::npos) << count;
    EXPECT_EQ(count.substr(0, slash), count.substr(slash + 1)) << "a count past the target shows the target";
}

// The gauge counts up over a second: its points are coloured until they reach their end, a level passed on the way
// restarts its glow, and a level gained bursts once the count is done.
TEST_F(BattlePassWindowTest, TheGaugeCountsPointsUpInColourAndBurstsOnANewLevel) {
    OpenPass();
    EXPECT_EQ(TextOf("CUIBattlePass/LevelInfo/Level"), "Lv.10");
    SetPoints(1250);
    const auto header = Node::FindAnywhere("CUIBattlePass/LevelInfo")->GetComponent<CUIBattlePassLevelInfoItem>();
    bool settled = false;
    header->m_UpdateAction = [&settled] { settled = true; };
    header->Run(header->RefreshPage(1050, 200));
    Step(20);
    EXPECT_NE(TextOf("CUIBattlePass/LevelInfo/Exp").find("<color=#28D9ED>"), std::string::npos);
    EXPECT_TRUE(StepUntil([&] { return Shown("CUIBattlePass/GaugeEffect"); })) << "a level passed";
    EXPECT_TRUE(StepUntil([&] { return Shown("CUIBattlePass/LevelUpEffect"); }));
    EXPECT_FALSE(settled) << "the burst is waited for";
    ASSERT_TRUE(StepUntil([&] { return settled; }));
    EXPECT_EQ(TextOf("CUIBattlePass/LevelInfo/Level"), "Lv.12");
    EXPECT_EQ(TextOf("CUIBattlePass/LevelInfo/Exp"), "50/100");
    EXPECT_FALSE(Shown("CUIBattlePass/GaugeEffect"));
}

// The point packs stop where the track is full, rounded up, and the last level reads "/MAX"; the price turns to the
// warning colour exactly when the crystals fall short.
TEST_F(BattlePassWindowTest, PointPacksStopAtTheTracksEndAndWarnOfTheirPrice) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 300);
    const auto popup = Ui().GetUI<CUIBattlePassBuyPointPopup>();
    popup->Open(7700001, CUIBattlePassLevelInfoItem::PREMIUM_BUY_POINT_PRODUCTID);
    Play({"wait CUIBattlePassBuyPointPopup/Buy"});
    const auto slider = Node::FindAnywhere("CUIBattlePassBuyPointPopup/Count")->GetComponent<Slider>();
    EXPECT_EQ(slider->MaxValue(), 20) << "1,950 points missing in packs of 100";

    struct Case {
        int count;
        const char* exp;
        bool warned;
    };
    const Case cases[] = {{1, "50/100", false}, {3, "50/100", false}, {4, "50/100", true}, {20, "50/MAX", true}};
    for (const Case& c : cases) {
        slider->SetValue(float(c.count));
        EXPECT_EQ(TextOf("CUIBattlePassBuyPointPopup/AfterExp"), c.exp) << c.count;
        EXPECT_EQ(TextOf("CUIBattlePassBuyPointPopup/Price").starts_with("<color=#FA5A2C>"), c.warned) << c.count;
    }
    Play({"tap CUIBattlePassBuyPointPopup/Buy", "expect Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\""});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
}

// Points cannot be bought once the season is over; before that the chosen number of packs is bought, and the popup
// answers true as it closes.
TEST_F(BattlePassWindowTest, PointPacksAreBoughtInTheChosenCountOnlyWhileTheSeasonRuns) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 1000);
    const auto popup = Ui().GetUI<CUIBattlePassBuyPointPopup>();
    const auto result = popup->Open(7700001, CUIBattlePassLevelInfoItem::PREMIUM_BUY_POINT_PRODUCTID);
    Play({"wait CUIBattlePassBuyPointPopup/Buy"});
    Play({"tap CUIBattlePassBuyPointPopup/Plus", "expect CUIBattlePassBuyPointPopup/Price 200"});

    const DateTime now = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2100, 1, 1));
    Play({"tap CUIBattlePassBuyPointPopup/Buy", "expect Toast \"" + GetML("SYS_CANT_PURCHASE_TOOLTIP") + "\"",
          "seconds 2.5"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());
    EXPECT_FALSE(result->IsDone);

    CPlayer::SetServerTime(now);
    Service.Answer("shop/buy", R"({"ProductID":1402})");
    Play({"tap CUIBattlePassBuyPointPopup/Buy", "gone CUIBattlePassBuyPointPopup"});
    const auto sent = Service.Requests("shop/buy");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ProductID"].AsInt64(), 1402);
    EXPECT_EQ(sent[0]["BuyCount"].AsInt64(), 2);
    EXPECT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);
}

TEST_F(BattlePassWindowTest, AClaimThatFailsLeavesThePageAsItWasAndAsksForNothingMore) {
    Ui().GetUI<CUIBattlePass>()->Open();
    Play({"wait CUIBattlePass/LevelList", "seconds 1"});
    const size_t asked = Service.Requests("battlePass/info").size();
    Service.Answer("battlePass/reward", ServiceReply::Code(1));
    const Handle<Node> normal = Node::FindAnywhere("CUIBattlePass/Normal");
    ASSERT_TRUE(normal);
    normal->GetComponentInParent<CUIBattlePassScrollCell>()->OnClickedNormalReward();
    std::vector<std::string> logged;
    int frames = 0;
    EXPECT_TRUE(StepUntil([&] { return ++frames > 60; }, &logged));
    EXPECT_EQ(Service.Requests("battlePass/reward").size(), 1u);
    EXPECT_EQ(Service.Requests("battlePass/info").size(), asked) << "a refused claim is not followed by a refresh";
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
}

// A reward that the pass cannot take yet sends nothing: a level above the player's, or a premium reward without the
// premium pass, which says why.
TEST_F(BattlePassWindowTest, ARewardThatCannotBeTakenYetSendsNothing) {
    Service.Answer("battlePass/info", R"({"BattlePassInfo":{"BattlePassID":7700001,"Point":150}})");
    const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());
    const CBattlePassMissionManager& pass = CBattlePassMissionManager::Instance();
    ASSERT_FALSE(pass.HasPremium());
    const int level = pass.GetCurrentLevel();

    const auto window = Ui().GetUI<CUIBattlePass>();
    window->Open();
    Play({"wait CUIBattlePass/LevelList", "seconds 1"});
    BattlePassRewards rows = pass.GetRewardList();
    std::erase_if(rows, [](const auto& row) { return row->RewardType != BATTLE_PASS_REWARD_TYPE::Normal; });
    Handle<CUIBattlePassScrollCell> reached;
    Handle<CUIBattlePassScrollCell> above;
    for (const auto& cell : window->GetNode()->GetComponentsInChildren<CUIBattlePassScrollCell>()) {
        if (cell->DataIndex < 0 || cell->DataIndex >= int(rows.size())) continue;
        const int grade = rows[size_t(cell->DataIndex)]->Grade;
        if (!reached && grade <= level) reached = cell;
        if (!above && grade > level) above = cell;
    }
    ASSERT_TRUE(reached && above) << "level " << level;

    above->OnClickedNormalReward();
    above->OnClickedPremiumReward();
    reached->OnClickedPremiumReward();
    Play({"expect Toast \"" + GetML("SYS_DUPLICATE_BUY_BATTLE_PASS") + "\"", "seconds 1"});
    EXPECT_TRUE(Service.Requests("battlePass/reward").empty());
}

}  // namespace battle_pass_window

namespace battle_pass_window {

// The premium popup offers the season's bundle beside the pass with their combined price; once the pass can no longer
// be bought, the rest of its group takes the bundle's place and the combined price goes.
TEST_F(BattlePassWindowTest, AClosedPremiumOffersTheRestOfItsGroupWithoutTheCombinedPrice) {
    struct Case {
        const char* shop;
        std::string title;
        bool combined;
    };
    const Case cases[] = {
        {R"({"ProductList":[{"ProductID":7700501,"BuyCount":0},{"ProductID":7700503,"BuyCount":0},)"
         R"({"ProductID":7700502,"BuyCount":0}]})",
         GetML("SYS_BATTLE_PASS_SPECIAL"), true},
        {R"({"ProductList":[{"ProductID":7700501,"BuyCount":1},{"ProductID":7700503,"BuyCount":0},)"
         R"({"ProductID":7700502,"BuyCount":0}]})",
         GetML("PRODUCT_7700503_NAME"), false},
    };
    for (const Case& c : cases) {
        Service.Answer("shop/info", c.shop);
        bool delivered = false;
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                           [&delivered](const SchedulerList&) { delivered = true; });
        ASSERT_TRUE(StepUntil([&] { return delivered; }));
        const auto result = Ui().GetUI<CUIBattlePassPremiumBuyPopup>()->Open(7700001);
        Play({"wait CUIBattlePassPremiumBuyPopup/SpecialTitle"});
        EXPECT_EQ(TextOf("CUIBattlePassPremiumBuyPopup/SpecialTitle"), c.title);
        EXPECT_EQ(Shown("CUIBattlePassPremiumBuyPopup/CombinedPrice"), c.combined) << c.title;
        Play({"back", "gone CUIBattlePassPremiumBuyPopup"});
        EXPECT_TRUE(result->IsDone);
        EXPECT_EQ(result->Value, 0);
    }
}

// While the store waits for the player, the offer starts no second payment; one turned down buys nothing and leaves the
// offer open.
TEST_F(BattlePassWindowTest, ASecondBuyWhileThePremiumIsPaidForStartsNoSecondPayment) {
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7700501,"BuyCount":0},{"ProductID":7700503,)"
                                R"("BuyCount":0},{"ProductID":7700502,"BuyCount":0}]})");
    bool delivered = false;
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                       [&delivered](const SchedulerList&) { delivered = true; });
    ASSERT_TRUE(StepUntil([&] { return delivered; }));
    Service.Answer("shop/prePurchaseCheck", "{}");

    const auto popup = Ui().GetUI<CUIBattlePassPremiumBuyPopup>();
    const auto result = popup->Open(7700001);
    Play({"wait CUIBattlePassPremiumBuyPopup/BuyPremium", "tap CUIBattlePassPremiumBuyPopup/BuyPremium",
          "wait CUIMessageBox/Yes", "seconds 1"});
    popup->OnClickBuy(7700501);
    Play({"seconds 0.5"});
    EXPECT_EQ(Service.Requests("shop/prePurchaseCheck").size(), 1u);

    Play({"tap CUIMessageBox/No", "gone CUIMessageBox", "seconds 0.5"});
    EXPECT_FALSE(result->IsDone);
    EXPECT_TRUE(Service.Requests("shop/packageBuy").empty());
    EXPECT_TRUE(CanReach("CUIBattlePassPremiumBuyPopup/BuyPremium"));
    Play({"back", "gone CUIBattlePassPremiumBuyPopup"});
    EXPECT_EQ(result->Value, 0);
}

// What the offer beside the pass holds: a bundle's contents, or the goods of a product that is no bundle, even when
// the number of those goods is also the number of a bundle.
TEST_F(BattlePassWindowTest, TheOfferBesideThePassShowsItsOwnGoods) {
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductCategory="PC_BATTLEPASS" ProductBuyType="PBT_CASH"
             ProductResetType="PRT_NONE" MaxBuyCount="1"/>
        <Row ID="7700501" ProductNameID="PRODUCT_7700501_NAME" ProductGroupID="7700501" ProductGroupLevel="1"
             ProductGoodsType="PGT_BATTLE_PASS_PREMIUM" ProductGoodsValue="1" PriceValue="12000"/>
        <Row ID="7700503" ProductNameID="PRODUCT_7700503_NAME" ProductGroupID="7700501" ProductGroupLevel="2"
             ProductGoodsType="PGT_CRYSTAL" ProductGoodsID="7700502" ProductGoodsValue="500" PriceValue="12000"/>
        <Row ID="7700502" ProductNameID="PRODUCT_7700502_NAME" ProductGoodsType="PGT_PACKAGE" ProductGoodsID="7700502"
             ProductGoodsValue="1" PriceValue="19000"/>)");
    for (const auto& [premiumBought, items] : {std::pair{0, 2}, {1, 1}}) {
        Service.Answer("shop/info", Format(R"({{"ProductList":[{{"ProductID":7700501,"BuyCount":{0}}},)"
                                           R"({{"ProductID":7700503,"BuyCount":0}},)"
                                           R"({{"ProductID":7700502,"BuyCount":0}}]}})",
                                           premiumBought));
        bool delivered = false;
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                           [&delivered](const SchedulerList&) { delivered = true; });
        ASSERT_TRUE(StepUntil([&] { return delivered; }));
        Ui().GetUI<CUIBattlePassPremiumBuyPopup>()->Open(7700001);
        Play({"wait CUIBattlePassPremiumBuyPopup/SpecialTitle"});
        int shown = 0;
        for (const char* slot : {"SpecialItem1", "SpecialItem2", "SpecialItem3"})
            shown += Shown(std::string("CUIBattlePassPremiumBuyPopup/") + slot);
        EXPECT_EQ(shown, items) << premiumBought;
        Play({"back", "gone CUIBattlePassPremiumBuyPopup"});
    }
}

}  // namespace battle_pass_window

namespace battle_pass_window {

// The bundle holds the premium pass and its upgrade: once the pass is bought its upgrade is offered, and once the
// bundle is, neither is, as the server sells neither then.
TEST_F(BattlePassWindowTest, TheUpgradeIsOfferedAfterThePassButNothingAfterTheBundle) {
    const struct {
        const char* shop;
        bool offered;
    } cases[] = {
        {R"({"ProductList":[{"ProductID":7700501,"BuyCount":1},{"ProductID":7700503,"BuyCount":0},)"
         R"({"ProductID":7700502,"BuyCount":0}]})",
         true},
        {R"({"ProductList":[{"ProductID":7700501,"BuyCount":0},{"ProductID":7700503,"BuyCount":0},)"
         R"({"ProductID":7700502,"BuyCount":1}]})",
         false},
    };
    for (const auto& c : cases) {
        Service.Answer("shop/info", c.shop);
        bool delivered = false;
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                           [&delivered](const SchedulerList&) { delivered = true; });
        ASSERT_TRUE(StepUntil([&] { return delivered; }));
        const auto window = OpenPass();
        EXPECT_EQ(Shown("CUIBattlePass/BuyPremium"), c.offered) << c.shop;
        window->Close();
        Play({"gone CUIBattlePass"});
    }
}

// The premium pass is offered while its product is on sale: once the sale ends the next tick of the page's timer
// takes the offer away and the time left reads "-".
TEST_F(BattlePassWindowTest, WhenThePremiumSaleEndsTheOfferGoesAtTheNextTick) {
    const DateTime now(2025, 3, 1, 12);
    CPlayer::SetServerTime(now);
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductCategory="PC_BATTLEPASS" ProductResetType="PRT_NONE"/>
        <Row ID="7700501" ProductNameID="PRODUCT_7700501_NAME" ProductGroupID="7700501" ProductGroupLevel="1"
             ProductGoodsType="PGT_BATTLE_PASS_PREMIUM" ProductGoodsValue="1" ProductBuyType="PBT_CASH" PriceValue="12000"
             MaxBuyCount="1" StartDateTime="2025-01-01 00:00:00" EndDateTime="2025-03-01 12:00:30"/>
        <Row ID="1402" ProductNameID="PRODUCT_1402_NAME" ProductBuyType="PBT_CRYSTAL" PriceValue="100"
             ProductGoodsType="PGT_BATTLE_PASS_POINT" ProductGoodsValue="100"/>)");
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7700501,"BuyCount":0}]})");
    bool delivered = false;
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true,
                                       [&delivered](const SchedulerList&) { delivered = true; });
    ASSERT_TRUE(StepUntil([&] { return delivered; }));

    OpenPass();
    ASSERT_TRUE(Shown("CUIBattlePass/BuyPremium"));
    EXPECT_NE(TextOf("CUIBattlePass/PremiumRemain"), "-");
    CPlayer::SetServerTime(now + TimeSpan::FromSeconds(40));
    Play({"seconds 1.5"});
    EXPECT_FALSE(Shown("CUIBattlePass/BuyPremium"));
    EXPECT_EQ(TextOf("CUIBattlePass/PremiumRemain"), "-");
}

}  // namespace battle_pass_window

namespace battle_pass_window {

// The track opens on what there is to take. Nothing to take below the last level: the current level stands one cell
// in, after the level before it. At the last level with every reward taken: at its end, on the reward past the last
// level.
TEST_F(BattlePassWindowTest, TheTrackOpensOnTheFirstRewardToTakeOrWhereThePlayerStands) {
    struct Case {
        const char* what;
        int points;
        int premium;
        int takenUpTo;  ///< Grades 1 to this have both rewards taken, but for the one left open.
        int leftOpen;
        int firstInView;  ///< The data index of the leftmost cell in full view; -1 for "the last is in view".
    };
    const Case cases[] = {
        {"nothing to take", 1550, 0, 15, 0, 13},
        {"the eighth level still to take", 1550, 0, 15, 8, 7},
        {"all taken at the last level", 3000, 1, 30, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string taken;
        // The information answer sets the flags of the grades it lists, so every one is listed.
        for (int grade = 1; grade <= 30; ++grade) {
            const int flag = grade <= c.takenUpTo && grade != c.leftOpen ? 1 : 0;
            taken += Format(R"({0}{{"BattlePassID":7700001,"Grade":{1},"NormalReward":{2},"PremiumReward":{2}}})",
                            taken.empty() ? "" : ",", grade, flag);
        }
        Service.Answer("battlePass/info", Format(R"({{"BattlePassInfo":{{"BattlePassID":7700001,"Point":{0},)"
                                                 R"("PremiumService":{1}}},"BattlePassRewardInfo":[{2}]}})",
                                                 c.points, c.premium, taken));
        const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
        Play({"seconds 1"});
        ASSERT_TRUE(info.IsSucceeded());

        const auto window = OpenPass();
        const Rect view = RectTransform::Of(Node::FindAnywhere("CUIBattlePass/LevelList"))->ScreenRect();
        int first = 1000;
        int last = -1;
        for (const auto& cell : window->GetNode()->GetComponentsInChildren<CUIBattlePassScrollCell>()) {
            const Rect rect = RectTransform::Of(cell->GetNode())->ScreenRect();
            if (rect.x < view.x - 1 || rect.XMax() > view.XMax() + 1) continue;
            first = std::min(first, cell->DataIndex);
            last = std::max(last, cell->DataIndex);
        }
        if (c.firstInView >= 0) {
            EXPECT_EQ(first, c.firstInView);
        } else {
            EXPECT_EQ(last, 29) << "the last level is in view";
            EXPECT_TRUE(CanReach("CUIBattlePass/PastLastLevel"));
        }
        window->Close();
        Play({"gone CUIBattlePass"});
    }
}

// Past the last level with every reward taken, the premium pass counts the repeat rewards that its surplus pays and
// what is left towards the next one, and claims them; a free pass shows the repeat reward locked.
TEST_F(BattlePassWindowTest, PastTheTrackThePremiumPassCountsAndClaimsItsRepeatRewards) {
    struct Case {
        int premium;
        const char* count;
        bool open;
    };
    for (const auto& [premium, count, open] : {Case{1, "X 2", true}, Case{0, "X 0", false}}) {
        SCOPED_TRACE(premium);
        std::string taken;
        for (int grade = 1; grade <= 30; ++grade)
            taken += Format(R"({0}{{"BattlePassID":7700001,"Grade":{1},"NormalReward":1,"PremiumReward":1}})",
                            taken.empty() ? "" : ",", grade);
        // The track holds 3,000 points; each repeat reward takes 500 more.
        Service.Answer("battlePass/info", Format(R"({{"BattlePassInfo":{{"BattlePassID":7700001,"Point":4200,)"
                                                 R"("PremiumService":{0}}},"BattlePassRewardInfo":[{1}]}})",
                                                 premium, taken));
        const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
        Play({"seconds 1"});
        ASSERT_TRUE(info.IsSucceeded());

        const auto window = OpenPass();
        EXPECT_EQ(TextOf("CUIBattlePass/RepeatCount"), count);
        EXPECT_EQ(Shown("CUIBattlePass/RepeatArea"), open);
        EXPECT_EQ(Shown("CUIBattlePass/RepeatLocked"), !open);
        if (open) {
            EXPECT_TRUE(Shown("CUIBattlePass/RepeatDot"));
            EXPECT_TRUE(Node::FindAnywhere("CUIBattlePass/RepeatClaim")->GetComponent<CUIButton>()->IsInteractable());
            EXPECT_EQ(TextOf("CUIBattlePass/RepeatProgress"), "200/500");
            const auto gauge = Node::FindAnywhere("CUIBattlePass/RepeatGauge")->GetComponent<Slider>();
            EXPECT_FLOAT_EQ(gauge->NormalizedValue(), 0.4f);
            EXPECT_EQ(CBattlePassMissionManager::Instance().m_PointAfterRepeatReward, 3200);
            EXPECT_EQ(TextOf("CUIBattlePass/LevelInfo/Level"), GetML("SYS_BATTLE_PASS_EXTRA_PASS_TITLE") + " X2");

            Service.Answer("battlePass/repeatReward", "{}");
            Play({"tap CUIBattlePass/RepeatClaim", "wait CUIRewardPopup/Title"});
            EXPECT_EQ(Service.Requests("battlePass/repeatReward").size(), 1u);
            EXPECT_EQ(TextOf("CUIRewardPopup/Title"), GetML("SYS_BATTLE_PASS_TITLE"));
            Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
        }
        window->Close();
        Play({"gone CUIBattlePass"});
    }
}

}  // namespace battle_pass_window
