#include "data/table_test.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "player/messages/exploration_messages.h"
#include "ui/ruin_island/ruin_island_entry_popups.h"
#include "ui/ruin_island/ruin_island_order_popup.h"
#include "ui/ruin_island/ruin_island_state_test.h"
#include "ui/thumbnails/item_slot.h"

#include <gmock/gmock.h>

namespace {

/// Explorers out for another half hour; the headquarters lists its orders in table order: Quick Return, Sharpened
/// Blades, Weather Forecast, Boss Lure, Recall and Field Rations, each in a group of its own but for Quick Return and
/// Recall, which share one.
struct RuinIslandOrderPopupTest : RuinIslandStateTest {
    RuinIslandOrderPopupTest() : RuinIslandStateTest("island-exploring") {
        Ui().GetUI<CUIRuinIslandExplorationOrderPopup>()->Open();
        Play({"wait CUIRuinIslandExplorationOrderPopup/Order[5]", "seconds 0.5"});
    }
};

TEST_F(RuinIslandOrderPopupTest, OrdersArePickedOnePerGroupAndCheckedOneByOneBeforeTheNotice) {
    Play({"tap Buy"});
    ExpectToast("Pick an order first.");

    // The second of a group is refused with both names, and only the first stays picked.
    Play({"tap Order[0]", "tap Order[4]"});
    ExpectToast("These orders exclude each other: Recall,Quick Return");
    EXPECT_FALSE(CanReach("Order[4]/Selected"));
    EXPECT_TRUE(CanReach("Order[0]/Selected"));

    // The weather cannot be chosen while the explorers are out; no sub-boss stands for the blades.
    Play({"tap Order[2]", "tap Buy"});
    ExpectToast("Weather Forecast: the weather cannot change during an exploration.");
    Play({"tap Order[2]", "tap Order[1]", "tap Buy"});
    ExpectToast("Sharpened Blades: no sub-boss can be hit now.");

    // Orders of two groups pass together and are listed in the notice; cancelled, the list comes back with the picks
    // as they were.
    Play({"tap Order[1]", "scroll Orders 5", "seconds 1", "tap Order[5]", "tap Buy", "wait ConfirmNotice",
          "expect OrderCount \"Orders to give: 2\"",
          "expect NoticeDesc \"Explorers come back 30 minutes sooner.\\nIsland battles: maximum HP +10%.\\n\"",
          "tap CancelNotice", "gone ConfirmNotice", "wait Buy"});
    EXPECT_TRUE(CanReach("Order[5]/Selected"));
}

// Each order is held up to the coins on its own; the notice adds them up by kind, in the order the kinds come.
TEST_F(RuinIslandOrderPopupTest, EachPriceIsCheckedAloneAndTheNoticeSumsThemByKind) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 16000);
    Play({"tap Order[4]", "tap Order[3]", "scroll Orders 5", "seconds 1", "tap Order[5]", "tap Buy",
          "wait ConfirmNotice", "expect OrderCount \"Orders to give: 3\""});
    const auto popup = Ui().GetUI<CUIRuinIslandExplorationOrderPopup>();
    const auto price = [&](const char* name) {
        return popup->GetNode()->FindByName(name)->GetComponent<CUIItemThumbnailSlot>();
    };
    // Recall's 30 free crystals first, then Boss Lure's and Field Rations' 15,000 and 5,000 gold, more than is held.
    EXPECT_EQ(price("Price1")->ItemCount, 30);
    EXPECT_EQ(price("Price2")->ItemCount, 20000);
    EXPECT_FALSE(price("Price3")->GetNode()->IsActive());
}

// A cool-down of a day and an hour reads the hour alone; one that runs out frees its row without a new opening.
TEST_F(RuinIslandOrderPopupTest, ARowInCoolDownCountsDownWithoutItsDaysAndCannotBePickedUntilItEnds) {
    const auto popup = Ui().GetUI<CUIRuinIslandExplorationOrderPopup>();
    popup->Close();
    const DateTime now = CPlayer::ServerTime_RealTime();
    Island().m_ActivedOrderDataDic[3810402] = {3810402, now, now.AddHours(25)};
    Island().m_ActivedOrderDataDic[3810403] = {3810403, now, now.AddSeconds(3)};
    popup->Open();
    Play({"wait Order[1]/Time", "tap Order[0]", "tap Order[1]"});
    EXPECT_FALSE(CanReach("Order[0]/Selected"));
    EXPECT_FALSE(CanReach("Order[1]/Selected"));

    // The hour of a day and an hour runs down second by second, and meanwhile the short one ends.
    Play({"expect Order[0]/CoolTime \"Ready in 00:59:55\"", "gone Order[1]/Time", "tap Order[1]",
          "wait Order[1]/Selected"});
    EXPECT_TRUE(CanReach("Order[0]/Time"));
}

// While orders are free every row reads free and no coin is asked, yet the notice still shows what they would cost.
TEST_F(RuinIslandOrderPopupTest, FreeOrdersAskNoCoinsAndTheNoticeReadsFreeOnTheirSums) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK" DungeonModeList="DM_ALL"/>
        <Row ID="30" GroupID="30" BuffType="EBT_EXPLORATION_ORDER_FREE"/>)");
    CBuffSystemManager::Instance().SetEventBuff({{30, "2999-01-01T00:00:00Z"}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    const auto popup = Ui().GetUI<CUIRuinIslandExplorationOrderPopup>();
    popup->Close();
    popup->Open();
    Play({"wait Order[3]/Free"});
    EXPECT_FALSE(CanReach("Order[3]/Price"));

    Play({"tap Order[3]", "scroll Orders 5", "seconds 1", "tap Order[5]", "tap Buy", "wait ConfirmNotice",
          "expect OrderCount \"Orders to give: 2\""});
    const auto price = popup->GetNode()->FindByName("Price1")->GetComponent<CUIItemThumbnailSlot>();
    EXPECT_EQ(price->ItemCount, 20000);
    Play({"expect Price1/m_QuantityText FREE"});
    EXPECT_FALSE(popup->GetNode()->FindByName("Price2")->IsActive());
}

/// A new player's island with no explorers out, so that the weather may be ordered.
struct RuinIslandWeatherOrderTest : RuinIslandStateTest {
    RuinIslandWeatherOrderTest() : RuinIslandStateTest("island-last-step") {
        Ui().GetUI<CUIRuinIslandExplorationOrderPopup>()->Open();
        Play({"wait CUIRuinIslandExplorationOrderPopup/Order[5]", "seconds 0.5"});
    }
};

TEST_F(RuinIslandWeatherOrderTest, AWeatherLeftUnchosenDropsItsOrderAndTheNoticeKeepsTheOther) {
    Play({"tap Order[2]", "scroll Orders 5", "seconds 1", "tap Order[5]", "tap Buy", "wait CloseWeather",
          "tap CloseWeather", "wait ConfirmNotice", "expect OrderCount \"Orders to give: 1\"",
          "expect NoticeDesc \"Island battles: maximum HP +10%.\\n\""});
}

// The weather picked is the one the order buys; its card tells what the weather does at this grade.
TEST_F(RuinIslandWeatherOrderTest, TheWeatherPickedIsBoughtWithItsOrder) {
    using enum CEnums::EXPLORATION_WEATHER_TYPE;
    const auto wanted = Island().m_CurWeatherType == WT_DARK ? WT_EARTHQUAKE : WT_DARK;
    const std::string weather = "Weather" + std::to_string(int(wanted));
    Play({"tap Order[2]", "tap Buy", "wait PickWeather", "tap " + weather + "/About", "wait WeatherToolTip/Line",
          "expect WeatherToolTip/Title \"" +
              GetML("SYS_EXPLORATION_WEATHER_INFO",
                    GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[wanted]) + " (" +
                        GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", Island().m_CurGrade) + ")") +
              "\"",
          "tap " + weather + "/Pick", "wait " + weather + "/Mark", "tap PickWeather", "wait ConfirmNotice",
          "expect OrderCount \"Orders to give: 1\"", "tap ConfirmNotice", "gone CUIRuinIslandExplorationOrderPopup"});
    EXPECT_TRUE(StepUntilReally([&] { return Island().m_CurWeatherType == wanted; }));
}

/// The day's explorations spent; the headquarters sells one more a day, by an order that may be used twice.
struct RuinIslandBuyCountTest : RuinIslandStateTest {
    RuinIslandBuyCountTest() : RuinIslandStateTest("island-tries-spent") {}

    void TapBuy() {
        Ui().GetUI<CUIExplorationBuyCountPopup>()->Open(3810408);
        Play({"wait CUIExplorationBuyCountPopup/Buy", "seconds 0.5", "tap CUIExplorationBuyCountPopup/Buy"});
    }
};

TEST_F(RuinIslandBuyCountTest, OneMoreExplorationIsSoldOnlyOnceTheDaysAreSpentAndOnlyOnceADay) {
    TapBuy();
    ExpectToast("One more exploration for today.");
    Play({"gone CUIExplorationBuyCountPopup"});
    EXPECT_EQ(Island().m_InfoAddEntryCount, 1);
    EXPECT_EQ(Island().m_RemainExplorationCount, 1);

    TapBuy();
    ExpectToast("You still have explorations left today.");
    Play({"expect CUIExplorationBuyCountPopup/Daily \"Daily limit 1/2\"", "tap CUIExplorationBuyCountPopup/Cancel",
          "gone CUIExplorationBuyCountPopup"});

    // The bought one spent, the order's second use is still not sold.
    CWebREQ_ExplorationSpotStart start;
    start.CharUIDList = {CPlayer::CharacterInventory().Datas.begin()->first};
    ASSERT_TRUE(Send(start));
    ReadIsland();
    ASSERT_EQ(Island().m_RemainExplorationCount, 0);
    TapBuy();
    ExpectToast("Only one more exploration can be bought a day.");
    EXPECT_EQ(Island().m_InfoAddEntryCount, 1);
}

// While the extra-tries event runs, the popup shows the event's words and one button, no daily count and no price; the
// button still asks the same questions.
TEST_F(RuinIslandBuyCountTest, DuringTheExtraTriesEventOneButtonBuysAndItsTapIsCheckedAlike) {
    CBuffSystemManager::Instance().AddCustomEventBuff(EVENT_BUFF_TYPE::EBT_EXPLORATION_COUNT, 1);
    const auto popup = Ui().GetUI<CUIExplorationBuyCountPopup>();
    popup->Open(3810408);
    Play({"wait CUIExplorationBuyCountPopup/EventText", "wait CUIExplorationBuyCountPopup/EventOk"});
    for (const char* hidden : {"Daily", "Info", "Price", "Buy", "Cancel"})
        Play({std::string("gone CUIExplorationBuyCountPopup/") + hidden});
    Play({"seconds 0.5", "tap CUIExplorationBuyCountPopup/EventOk"});
    ExpectToast("One more exploration for today.");
    Play({"gone CUIExplorationBuyCountPopup"});

    popup->Open(3810408);
    Play({"wait CUIExplorationBuyCountPopup/EventOk", "seconds 0.5", "tap CUIExplorationBuyCountPopup/EventOk"});
    ExpectToast("You still have explorations left today.");
    CBuffSystemManager::Instance().SetCustomEventBuff();
}

}  // namespace
