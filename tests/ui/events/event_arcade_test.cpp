#include "ui/events/event_arcade.h"

#include "data/events/event_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "features/events/event_game_data.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/events/event_bingo.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/lobby_ui_test.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(ArcadeRules, TheWheelStopsTenTurnsOnInsideItsSectorMovedByTheJitter) {
    struct Case {
        int sector, jitter;
        float angle;
    };
    // A row that is missing names sector -1, which lands a sector before the first.
    for (const Case c : {Case{0, -15, 3615}, Case{0, 14, 3644}, Case{3, 0, 3810}, Case{-1, -15, 3555},
                         Case{-1, 14, 3584}, Case{5, 14, 3944}})
        EXPECT_FLOAT_EQ(ArcadeRules::RouletteStopAngle(0, 10, c.sector, c.jitter), c.angle)
            << c.sector << " " << c.jitter;
    EXPECT_FLOAT_EQ(ArcadeRules::RouletteStopAngle(45, 2, 1, 0), 45 + 720 + 90);
}

TEST(ArcadeRules, TheOpponentShowsTheHandThatTheOutcomeNeeds) {
    // Hand i beats hand i + 1: rock beats scissors, scissors beat paper, paper beats rock.
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(2, true), 0);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(2, false), 1);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(0, true), 1);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(0, false), 2);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(1, true), 2);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(1, false), 0);
}

TEST(ArcadeRules, MostHandChangesComeEarlyAndTheLastAtTheEnd) {
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0, 20), 0);
    EXPECT_GE(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0.3f, 20), 17);
    EXPECT_LT(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0.9f, 20), 20);
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 1, 20), 20);
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 1.5f, 20), 20);
}

TEST(ArcadeRules, TheDailyBarEndsBetweenTheMarkersOfTheMissionInProgress) {
    const std::vector<float> at{0.25f, 0.5f, 1.0f};
    const std::vector<int64_t> goals{100, 300, 600};
    // The second mission is under way: a quarter of the way from the first marker to the second.
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 1, 150, false), 0.25f + 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 0, 50, false), 0.125f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 0, 0, false), 0);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 450, false), 0.75f);
    // The last goal reached and passed, its reward waiting: the bar runs on past the marker; taken, it ends there.
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 700, false), 0.5f + 0.5f * 400 / 300);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 600, true), 1);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill({0.2f, 0.8f}, goals, 1, 600, true), 0.8f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill({}, {}, 0, 10, false), 0);
}

}  // namespace

namespace {

/// A player in the arcade on the local server, with the event hub open on one of its pages.
struct ArcadeBarTest : OnlineUITest {
    ArcadeBarTest() {
        Server.PutInState(CPlayer::UserUID(), "events-arcade");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo{}));
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        CContentTaskManager::Instance().Initialize();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    Handle<Node> OpenPage(const std::string& entry, const std::string& page) {
        Ui().GetUI<CUITotalEventPopup>()->Open(0);
        Play({"wait CUITotalEventPopup/Menu", "seconds 1", "scroll Menu 40", "seconds 1", "tap Menu/" + entry,
              "wait " + page, "seconds 0.5"});
        return Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName(page);
    }

    /// Every task of the category at `done`, the first `completed` of them reached, the others under way.
    static void Progress(MISSION_CATEGORY_TYPE category, int64_t done, std::vector<MISSION_TASK_STATUS> statuses) {
        const auto tasks = CMissionManager::Instance().GetArcadeMission(category);
        ASSERT_EQ(tasks.size(), statuses.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            tasks[i]->CurrentValue = done;
            tasks[i]->TaskStatus = statuses[i];
        }
    }

    /// Where marker `n` (from 1) stands along the row of markers, as a share of its width.
    static float MarkerAt(const Handle<Node>& page, const std::string& marker, int n) {
        const auto row = RectTransform::Of(page->FindByName(marker + "1")->Parent());
        return RectTransform::Of(page->FindByName(marker + std::to_string(n)))->AnchoredPosition().x / row->Width();
    }

    static float Bar(const Handle<Node>& page, const std::string& gauge) {
        return page->FindByName(gauge)->GetComponent<Slider>()->Value();
    }
};

}  // namespace

// The coin-use bar ends between the markers of the mission under way, by the share of its goal reached, and is full
// once every reward is taken; the daily bar then ends at its last marker.
TEST_F(ArcadeBarTest, TheBarsEndWhereTheirMarkersStand) {
    using enum MISSION_TASK_STATUS;
    const auto coins = OpenPage("MenuEvent9120003", "ArcadeCoinUsePage");
    ASSERT_TRUE(coins);
    const auto page = coins->GetComponent<CUIArcadeCoinUseItem>();
    // Goals of 20, 100 and 300: 60 coins are half of the way from the first to the second.
    Progress(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE, 60, {MST_COMPLETED, MST_PROGRESS, MST_PROGRESS});
    page->UpdateUI();
    const float first = MarkerAt(coins, "ArcadeCoinMission", 1);
    const float second = MarkerAt(coins, "ArcadeCoinMission", 2);
    ASSERT_GT(second, first);
    EXPECT_NEAR(Bar(coins, "ArcadeCoinUseGauge"), first + (second - first) * 0.5f, 1e-4f);
    Progress(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE, 20, {MST_PROGRESS, MST_PROGRESS, MST_PROGRESS});
    page->UpdateUI();
    EXPECT_NEAR(Bar(coins, "ArcadeCoinUseGauge"), first, 1e-4f);
    Progress(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE, 300, {MST_DONE, MST_DONE, MST_DONE});
    page->UpdateUI();
    EXPECT_FLOAT_EQ(Bar(coins, "ArcadeCoinUseGauge"), 1);

    const auto daily = OpenPage("MenuEvent9120001", "ArcadeDailyPage");
    ASSERT_TRUE(daily);
    Progress(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_DAILY, 60, {MST_DONE, MST_DONE, MST_DONE});
    daily->GetComponent<CUIArcadeDailyMissionItem>()->UpdateUI();
    const float last = MarkerAt(daily, "ArcadeMission", 3);
    EXPECT_LT(last, 1);
    EXPECT_NEAR(Bar(daily, "ArcadeDailyGauge"), last, 1e-4f);
}

// A claim with nothing completed in its category says so, sends nothing and leaves the hub.
TEST_F(ArcadeBarTest, AClaimWithNothingCompletedSaysSoAndClosesTheHub) {
    using enum MISSION_TASK_STATUS;
    const auto coins = OpenPage("MenuEvent9120003", "ArcadeCoinUsePage");
    ASSERT_TRUE(coins);
    Progress(MISSION_CATEGORY_TYPE::MCT_ARCADE_EVENT_COIN_USE, 10, {MST_PROGRESS, MST_PROGRESS, MST_PROGRESS});
    const int sent = Server.Count("mission/taskReward");
    coins->FindByName("ArcadeCoinMission1")->GetComponent<CUIArcadeMissionUI>()->OnClickReward();
    Play({"expect CUIMessageBox \"" + GetML("SYS_ARCADE_MISSION_FAIL") + "\"", "gone CUITotalEventPopup"});
    EXPECT_EQ(Server.Count("mission/taskReward"), sent);
}

// Each game plays on coins exactly equal to its cost; a coin fewer tells the player and sends nothing.
TEST_F(ArcadeBarTest, AGamePlaysOnItsExactCostAndACoinShortOnlySaysSo) {
    struct Game {
        EVENT_GAME_TYPE type;
        std::string entry, page, button, path;
    };
    for (const Game& game :
         {Game{EVENT_GAME_TYPE::EGT_ROULETTE, "MenuEvent9120005", "RoulettePage", "RouletteSpin",
               "event/roulette/select"},
          Game{EVENT_GAME_TYPE::EGT_RPS, "MenuEvent9120006", "RpsPage", "RpsRock", "event/rps/select"},
          Game{EVENT_GAME_TYPE::EGT_GACHA, "MenuEvent9120007", "CapsulePage", "CapsuleDraw", "event/gacha/select"}}) {
        SCOPED_TRACE(game.page);
        const auto record = CEventGameManager::Instance().GetEventGameData<CEventGameData_Arcade>(game.type);
        ASSERT_TRUE(record);
        const int cost = record->GetPlayCost();
        ASSERT_LE(cost, 60);
        const int sent = Server.Count(game.path);
        CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, cost - 1);
        ASSERT_TRUE(OpenPage(game.entry, game.page));
        Play({"press " + game.button + " 0.1", "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ARCADE_COIN") + "\"",
              "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
        EXPECT_EQ(Server.Count(game.path), sent);
        CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, cost);
        ASSERT_TRUE(OpenPage(game.entry, game.page));
        Play({"press " + game.button + " 0.1", "seconds 0.5"});
        EXPECT_EQ(Server.Count(game.path), sent + 1);
        // The play runs to its end before the next game is tried.
        Play({"seconds 9"});
        if (game.type == EVENT_GAME_TYPE::EGT_ROULETTE) {
            // The wheel stands still 15 to 44 degrees into one of its six sectors.
            const auto wheel = Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName("RouletteWheel");
            const float into = std::fmod(std::fmod(wheel->LocalEulerAngles().z, 60.0f) + 60.0f, 60.0f);
            EXPECT_GE(into, 14.99f);
            EXPECT_LE(into, 44.01f);
        }
        if (Ui().IsOpen("CUIEventBingoDirectingPopup")) Ui().GetUI<CUIEventBingoDirectingPopup>()->CloseUI();
        Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    }
}

// A play the server refuses applies nothing and leaves the hands free, so the next tap plays, while the opponent's
// hand stands still.
TEST_F(ArcadeBarTest, ARefusedPlayLeavesTheGameToPlayAndTheOpponentStill) {
    CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, 60);
    ASSERT_TRUE(OpenPage("MenuEvent9120006", "RpsPage"));
    const int sent = Server.Count("event/rps/select");
    Play({"press RpsRock 0.1", "seconds 0.5"});
    ASSERT_EQ(Server.Count("event/rps/select"), sent + 1);
    const auto page = Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName("RpsPage");
    Play({"seconds 9", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});

    Server.Inject({"event/rps/select", FaultKind::Code, 1});
    page->GetComponent<CUIEventRockPaperScissorsItem>()->OnClickSelectResult(0);
    bool refused = false;
    for (int frame = 0; frame < 600 && !refused; ++frame) {
        try {
            Step();
        } catch (const DriveFailure& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr("CWebRES_EventRps"));
            refused = true;
        }
    }
    ASSERT_TRUE(refused) << "the refusal is logged";
    EXPECT_EQ(Server.Count("event/rps/select"), sent + 2);
    const auto opponent = [&] {
        std::string shown;
        for (const char* hand : {"RpsOpponent1", "RpsOpponent2", "RpsOpponent3"})
            if (page->FindByName(hand)->IsActiveInTree()) shown += hand;
        return shown;
    };
    const std::string stopped = opponent();
    Play({"seconds 2.5"});
    EXPECT_EQ(opponent(), stopped) << "the opponent's hand waits for the page to open again";
    Play({"press RpsPaper 0.1", "seconds 0.5"});
    EXPECT_EQ(Server.Count("event/rps/select"), sent + 3) << "the refused play let the hands go";
    Play({"seconds 9", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

// The wheel stops inside the sector the server drew, 15 to 44 degrees into it.
TEST_F(ArcadeBarTest, TheWheelStopsInsideASector) {
    CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, 60);
    ASSERT_TRUE(OpenPage("MenuEvent9120005", "RoulettePage"));
    Play({"press RouletteSpin 0.1", "seconds 9", "wait CUIRewardPopup/Title"});
    const auto page = Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName("RoulettePage");
    // The turns themselves are not seen in a rotation.
    const float angle = std::fmod(page->FindByName("RouletteWheel")->LocalEulerAngles().z + 360.0f, 360.0f);
    EXPECT_GE(std::fmod(angle, 60.0f), 14.9f) << angle;
    EXPECT_LE(std::fmod(angle, 60.0f), 44.1f) << angle;
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

namespace {

/// The arcade shop's page over three products of its own: an equipment box, gold that costs no coins and is never
/// sold out, and crystals to be bought twice for ten coins each.
struct ArcadeShopBuyAllTest : LobbyUITest {
    ArcadeShopBuyAllTest() {
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductMainCategory="PMC_CONTENTS"
                ProductCategory="PC_ARCADE_EVENT_DAILY" ProductBuyType="PBT_ARCADE_EVENT_COIN" ProductResetType="PRT_NONE"
                ProductGroupID="7700" ProductGroupLevel="0" ProductNameID="PRODUCT_9120061_NAME"/>
            <Row ID="7700001" Order="1" ProductGoodsType="PGT_ITEM" ProductGoodsID="7100011" ProductGoodsValue="1"
                 PriceValue="5" MaxBuyCount="1"/>
            <Row ID="7700002" Order="2" ProductGoodsType="PGT_GOLD" ProductGoodsValue="100" PriceValue="0"
                 MaxBuyCount="0"/>
            <Row ID="7700003" Order="3" ProductGoodsType="PGT_CRYSTAL" ProductGoodsValue="10" PriceValue="10"
                 MaxBuyCount="2"/>)");
        Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7700001},{"ProductID":7700002},
            {"ProductID":7700003}]})");
        const auto shop = CNetwork::Request(CWebREQ_ShopInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(shop.IsSucceeded());
        CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, 30);
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
        ShopRow.GroupID = 7700;
        const auto hub = Ui().GetUI<CUITotalEventPopup>();
        hub->GetNode()->SetActive(true);
        MakePart(Page, "CUIArcadeShopItem", hub->GetNode());
        Page->Open(&ShopRow, nullptr, {});
    }

    std::vector<int64_t> Bought() const {
        std::vector<int64_t> products;
        for (const Json& request : Service.Requests("shop/buy")) products.push_back(request["ProductID"].AsInt64());
        return products;
    }

    CEventUITemplet ShopRow;
    Handle<CUIArcadeShopItem> Page;
};

}  // namespace

// Buying all passes over equipment while the bag is full, buys what costs no coins once, and buys the rest to its
// limit, with one popup for everything.
TEST_F(ArcadeShopBuyAllTest, EquipmentWithAFullBagIsPassedOverAndAFreeProductIsBoughtOnce) {
    ASSERT_TRUE(Page);
    CPlayer::SlotCountDic.clear();
    ASSERT_TRUE(CPlayer::ItemInventory().IsInventoryFull(false));
    Service.AnswerNext("shop/buy", R"({"ProductID":7700002,"AssetList":[{"AssetType":0,"Quantity":100}]})");
    Service.AnswerNext("shop/buy", R"({"ProductID":7700003,"AssetList":[{"AssetType":40,"Quantity":20}]})");
    Service.AnswerNext("shop/buy", R"({"ProductID":7700003,"AssetList":[{"AssetType":40,"Quantity":10}]})");
    Service.Answer("shop/buy", ServiceReply::Code(1));
    Page->OnClickAllBuy();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "wait CUIRewardPopup/Title", "seconds 0.5"});
    EXPECT_EQ(Bought(), (std::vector<int64_t>{7700002, 7700003, 7700003}));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN), 10);
    EXPECT_EQ(CShopManager::Instance()->GetProductData(7700003)->BuyCount, 2);
    EXPECT_EQ(CShopManager::Instance()->GetProductData(7700001)->BuyCount, 0);
}
