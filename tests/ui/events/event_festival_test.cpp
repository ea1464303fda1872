/*
 * Drives the festival window through its tabs with a player whose check-in is still due, and
 * compares what the window shows with the player's data. Opening the check-in tab for the first
 * time stamps the day and raises a reward popup, so tests that are about something else open that
 * tab first and dismiss the popup. After that they switch tabs, change the attendance data or the
 * server time directly, and step some frames before reading the result.
 */
#include "ui/events/event_festival.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "features/events/event_hub_messages.h"
#include "features/shop/model/product_data.h"
#include "features/support_events/anniversary.h"
#include "foundation/text.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/events/event_account_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/shop/general_shop.h"

namespace {

/// A player of the autumn festival who takes part in its check-in and has not checked in today.
struct FestivalCheckInTest : EventAccountTest {
    // The server state is put in place before the account is loaded, so that the load brings in
    // the festival and its unused check-in.
    FestivalCheckInTest() {
        Server.PutInState(CPlayer::UserUID(), "events-festival");
        LoadEventAccount();
    }

    // The window and the track are looked up at each call and not kept, so a check reads the state
    // of that moment.
    static Handle<CUIAnniversaryFestivalMain> Festival() { return Ui().GetUI<CUIAnniversaryFestivalMain>(); }
    static Shared<CAttendanceData> Track() {
        return CPlayer::Attendance().GetAttendanceData(ATTENDANCE_TYPE::ATT_RUREZI_FESTIVAL);
    }
    // The horizontal position of the whole row of days: 0 at rest, negative once the row has slid
    // to the left.
    static float RowOffset() {
        return RectTransform::Of(Festival()->GetNode()->FindByName("AttendanceDays"))->AnchoredPosition().x;
    }
    // A day without a slot gives false instead of failing, which the check for day 9 depends on.
    static bool MarkedToday(int day) {
        const auto slot = Festival()->GetNode()->FindByName("Day" + std::to_string(day));
        const auto mark = slot ? slot->FindByName("Today") : nullptr;
        return mark && mark->IsActiveInTree();
    }
};

TEST_F(FestivalCheckInTest, TheCheckInTabStampsTodayThenLeavesTheWindowFreeWhateverDayTheBoardIsOn) {
    // Both conditions are asserted first, because without a check-in that is due no reward popup
    // would come and the script below would wait in vain.
    ASSERT_TRUE(CPlayer::AnniversaryFestival().IsEnable());
    ASSERT_TRUE(Track() && Track()->CanAttendance());
    Festival()->Open(0);
    Play({"wait CUIAnniversaryFestivalMain/AttendPage/Day1", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim",
          "gone CUIRewardPopup", "seconds 0.5"});
    EXPECT_EQ(Track()->Day, 1);
    EXPECT_FALSE(Track()->CanAttendance());
    EXPECT_FALSE(Festival()->IsLocked());
    EXPECT_EQ(RowOffset(), 0.0f);

    // From the fourth day the row slides to show the days ahead; a day past the board has no slot of its own, and
    // the tab must not wait for a stamp that cannot land.
    for (const auto& [day, offset] : {std::pair{4, -320.0f}, std::pair{9, -320.0f}, std::pair{3, 0.0f}}) {
        SCOPED_TRACE(day);
        // The day is written straight into the player's data. Today's check-in is already used, so
        // selecting the tab again redraws the row without a new stamp or reward.
        Track()->Day = day;
        Festival()->OnToggle(0);
        Step(2);
        EXPECT_FALSE(Festival()->IsLocked());
        EXPECT_EQ(RowOffset(), offset);
        EXPECT_EQ(MarkedToday(day), day <= 7);
        EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    }
    // Leaving the tab and coming back must not leave the window locked either.
    Festival()->OnToggle(1);
    Festival()->OnToggle(0);
    Step(2);
    EXPECT_FALSE(Festival()->IsLocked());
}

TEST_F(FestivalCheckInTest, AnOpeningOnAnotherTabStartsOnTheCheckInWhileTheNewPlayersCheckInIsDue) {
    // The festival's own check-in is used up first, so that in the loop the newcomer's track alone
    // decides the starting tab.
    Festival()->Open(0);
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    using Tab = CUIAnniversaryFestivalMain::MAIN_MENU;
    for (const bool newcomerDue : {true, false}) {
        SCOPED_TRACE(newcomerDue);
        // The window has to be gone before the next opening, since the starting tab is chosen when
        // it opens.
        Festival()->Close();
        Play({"gone CUIAnniversaryFestivalMain"});
        auto& tracks = CPlayer::Attendance().SortedAttendanceDataList;
        if (newcomerDue)
            CPlayer::Attendance().CreateAttendance(ATTENDANCE_TYPE::ATT_NEW);
        else
            tracks.erase(ATTENDANCE_TYPE::ATT_NEW);
        ASSERT_EQ(CPlayer::Attendance().IsEnableAttendance(ATTENDANCE_TYPE::ATT_NEW), newcomerDue);
        // Tab 2 is the bingo. It is asked for in both rounds, and the check-in takes its place
        // only while the newcomer's track is due.
        Festival()->Open(2);
        Play({"wait CUIAnniversaryFestivalMain", "seconds 0.5"});
        EXPECT_EQ(Festival()->CurrentTab(), newcomerDue ? Tab::ATTEND : Tab::BINGO);
    }
}

TEST_F(FestivalCheckInTest, TheStallCountsItsCurrenciesWithHelpAndABuyCountsAgainstItsLimitAtOnce) {
    constexpr int Kit = 9158001;
    Festival()->Open(int(CUIAnniversaryFestivalMain::MAIN_MENU::SHOP));
    Play({"wait CUIAnniversaryFestivalMain/ShopPage/ProductList", "seconds 0.5"});
    EXPECT_TRUE(Ui().m_UITopMenu->IsEnableFlag(TOPMENU_MASKTYPE::TT_HELP)) << "the festival's page explains itself";
    EXPECT_TRUE(Ui().m_UITopMenu->IsEnableFlag(TOPMENU_MASKTYPE::TT_CREDIT)) << "gold is one of its prices";

    const auto page = Festival()->GetNode()->GetComponentInChildren<CUIGeneralShopCommonPageItem>(true);
    ASSERT_TRUE(page);
    // The product is searched by its id at each call because the page is drawn again after a
    // purchase. Null means that it is not listed, so each use is preceded by an assertion.
    const auto listed = [&]() -> Shared<CShopProductData> {
        for (const auto& product : page->Listed())
            if (product->ProductID == Kit) return product;
        return nullptr;
    };
    ASSERT_TRUE(listed());
    // Kept as a number, not as the product, whose own count may rise with the purchase.
    const int before = listed()->BuyCount;
    page->BuyProductItem(listed(), 1);
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    // The stall is drawn again from the shop's own list, which no answer has refreshed: the count was raised there.
    ASSERT_TRUE(listed());
    EXPECT_EQ(listed()->BuyCount, before + 1);
}

TEST_F(FestivalCheckInTest, EachTabSetsTheFestivalsOwnTopBarWithItsCountersAndNoneOfThePreviousTabs) {
    Festival()->Open(0);
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    using enum TOPMENU_MASKTYPE;
    using Tab = CUIAnniversaryFestivalMain::MAIN_MENU;
    struct Case {
        Tab tab;
        std::vector<TOPMENU_MASKTYPE> shown, hidden;
    };
    // The order matters: each hidden list names counters that the tab before it shows. The board
    // must drop the stamina and crystals of the check-in, the bingo drops TT_EVENT_GLOBAL of the
    // board, and the check-in drops TT_EVENT_GAME_01 of the bingo.
    for (const Case& c : {Case{Tab::BOARD, {TT_EVENT_GLOBAL, TT_HELP, TT_BG}, {TT_STAMINA, TT_ALL_CRISTAL}},
                          Case{Tab::BINGO, {TT_STAMINA, TT_ALL_CRISTAL, TT_EVENT_GAME_01}, {TT_EVENT_GLOBAL}},
                          Case{Tab::ATTEND, {TT_STAMINA, TT_ALL_CRISTAL, TT_HELP}, {TT_EVENT_GAME_01}},
                          Case{Tab::SHOP, {TT_STAMINA, TT_ALL_CRISTAL}, {}}}) {
        SCOPED_TRACE(int(c.tab));
        Festival()->OnToggle(int(c.tab));
        Step(2);
        for (const auto mask : c.shown) EXPECT_TRUE(Ui().m_UITopMenu->IsEnableFlag(mask)) << int(mask);
        for (const auto mask : c.hidden) EXPECT_FALSE(Ui().m_UITopMenu->IsEnableFlag(mask)) << int(mask);
    }
}

TEST_F(FestivalCheckInTest, TheFestivalsEndWhileTheWindowIsOpenTellsItOnceAndGoesBackToTheLobby) {
    Festival()->Open(0);
    Play({"wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.5"});
    ASSERT_TRUE(Festival()->IsOpen);
    const DateTime end = CPlayer::AnniversaryFestival().GetEndDateTime();
    // One second past the end is enough for the open window to notice by itself; no tab is
    // touched.
    CPlayer::SetServerTime(end + TimeSpan::FromSeconds(1));
    // The three further seconds give a repeated notice time to appear before the boxes are
    // counted.
    Play({"wait CUIMessageBox", "seconds 3"});
    const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
    // The search can also find boxes that are closed, so the open ones are counted.
    EXPECT_EQ(std::ranges::count_if(boxes, [](const auto& box) { return box->IsOpen; }), 1) << "the end is told once";
    Play({"expect CUIMessageBox \"" + GetML("SYS_RUREZI_SETTLEMENT_ENDDATE") + "\""});
    Play({"tap CUIMessageBox/Yes", "gone CUIAnniversaryFestivalMain", "wait CUILobby"});
}

}  // namespace
