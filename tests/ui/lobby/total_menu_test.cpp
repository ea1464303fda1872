/*
 * Tests the full menu behind the top bar: what its entries open and close, their locks and red
 * dots, and the banner strips that roll by themselves. The way in is the same for each test:
 * TopBar opens the mailbox to get the bar, then a tap on AllMenu brings up the grid. From there a
 * test calls OnClickMenuState, taps an entry or lets time pass with Play, and checks the state
 * that results. The mailbox stays open behind the menu, so there is a screen underneath from the
 * start.
 */
#include "ui/lobby/total_menu.h"

#include "account/help_desk_manager.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/table_test.h"
#include "features/progression/unlock/content_manager.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/events/attendance_popups.h"
#include "ui/framework/top_menu.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/lobby/mailbox.h"
#include "ui/lobby/rolling_banner.h"

namespace {

struct TotalMenuTest : LobbyUITest {
    /// The top bar comes with a full screen.
    Handle<CUITopMenu> TopBar() {
        // The reply is set before Open so that the mailbox finds it when it asks for its mail.
        Service.Answer("mail/info", "{}");
        Ui().GetUI<CUIMailbox>()->Open();
        Play({"wait CUIMailbox/MailCount", "seconds 1"});
        return Ui().m_UITopMenu;
    }
};

TEST_F(TotalMenuTest, ALockedDestinationShowsItsLockAndNoRedDot) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    for (const auto& button : Node::FindAnywhere("MenuGrid")->GetComponentsInChildren<CUIMenuButton>()) {
        const Handle<Node> lock = button->GetNode()->FindByName("Lock");
        const Handle<Node> dot = button->GetNode()->FindByName("RedDot");
        // Only locked entries are checked. An entry without a Lock node, or with an inactive one,
        // may show its dot or not.
        if (lock && lock->IsActive()) EXPECT_FALSE(dot->IsActive()) << EnumName(button->State());
    }
}

TEST_F(TotalMenuTest, TheGuideStripHasABannerForEachOpenGuideLine) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<Node> strip = Node::FindAnywhere("GuideStrip", true);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->IsActive());
    // Five of the six lines are open; the hard origin line waits for its first hard dungeon.
    Play({"expect CUIMenu/GuideStrip/BannerTitle \"Main Story\""});
    int shown = 0;
    // A dot can be there but inactive, so the active ones are counted rather than the children.
    for (const auto& dot : strip->FindByName("GuideDots")->Children()) shown += dot->IsActive() ? 1 : 0;
    EXPECT_EQ(shown, 5);
}

TEST_F(TotalMenuTest, TheGuideStripWaitsFiveSecondsAndAHalfThenMovesEveryFiveAndAHalf) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const auto strip = Node::FindAnywhere("GuideStrip", true)->GetComponent<CUIMenuGuideRollingBanner>();
    ASSERT_TRUE(strip);
    ASSERT_GE(strip->Entries().size(), 3u);
    EXPECT_TRUE(strip->IsRolling());
    const int start = strip->CurrentIndex();
    // The waits add up: 5.3 s is before the first move at 5.5 s, 5.7 s is after it, and 11.2 s is
    // just after the second at 11 s.
    Play({"seconds 5.3"});
    EXPECT_EQ(strip->CurrentIndex(), start) << "nothing moves before 5.5 s";
    Play({"seconds 0.4"});
    EXPECT_EQ(strip->CurrentIndex(), start + 1);
    // The selected page is one less than the index: start against start + 1 after the first move,
    // start + 1 against start + 2 after the second.
    EXPECT_EQ(strip->SelectedPage(), start);
    Play({"seconds 5.5"});
    EXPECT_EQ(strip->CurrentIndex(), start + 2);
    EXPECT_EQ(strip->SelectedPage(), start + 1);

    Play({"tap CUIMenu/CloseMenu", "gone CUIMenu/MenuGrid"});
    EXPECT_FALSE(strip->IsRolling()) << "a closed strip rolls no more";
}

TEST_F(TotalMenuTest, TheHelpDeskEntryOpensItsConversationAndLeavesTheMenuOpen) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<CUIMenuGroup> menu = Node::FindAnywhere("CUIMenu")->GetComponentInChildren<CUIMenuGroup>();
    ASSERT_TRUE(menu);
    // The manager is installed before the click, and LocalHelpDesk records the calls that reach
    // it.
    CHelpDeskManager::Instance()->Install();
    menu->OnClickMenuState(MENU_STATE::CHAT_BOT);
    const auto& calls = GetSystem<LocalHelpDesk>().Calls();
    // Other calls may be recorded too, so one that begins with this name is enough, whatever
    // follows it.
    EXPECT_TRUE(
        std::ranges::any_of(calls, [](const std::string& call) { return call.starts_with("ShowConversation"); }));
    EXPECT_TRUE(Ui().IsOpen("CUIMenu"));
}

TEST_F(TotalMenuTest, AMenuDestinationClosesTheScreensBehindIt) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<CUIMenuGroup> menu = Node::FindAnywhere("CUIMenu")->GetComponentInChildren<CUIMenuGroup>();
    ASSERT_TRUE(menu);
    // The mailbox opened by TopBar is still there, so this one click has to close both the menu
    // and the screen below it.
    menu->OnClickMenuState(MENU_STATE::INVENTORY);
    Play({"wait CUIInventory", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen("CUIMailbox")) << "the back step leads to the lobby, not to the mailbox";
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(TotalMenuTest, TheChatEntryOpensChatOverTheMenuAndAgainMakesTheMenuWay) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<CUIMenuGroup> menu = Node::FindAnywhere("CUIMenu")->GetComponentInChildren<CUIMenuGroup>();
    ASSERT_TRUE(menu);
    menu->OnClickMenuState(MENU_STATE::CHAT);
    Play({"wait CUIChatPopup", "seconds 1"});
    EXPECT_TRUE(menu->IsOpen());
    // The same click now finds chat open already: instead of opening it, it closes the menu and
    // leaves chat standing.
    menu->OnClickMenuState(MENU_STATE::CHAT);
    Step(5);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Ui().IsOpen("CUIChatPopup"));
}

TEST_F(TotalMenuTest, TheAttendanceEntryShowsOnlyTheDailyBoardInItsNewLook) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<CUIMenuGroup> menu = Node::FindAnywhere("CUIMenu")->GetComponentInChildren<CUIMenuGroup>();
    ASSERT_TRUE(menu);
    auto& tracks = CPlayer::Attendance().SortedAttendanceDataList;
    tracks[ATTENDANCE_TYPE::ATT_NORMAL] = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_NORMAL);
    // The event track is filled too, so that its board would have something to show if the menu
    // asked for it.
    tracks[ATTENDANCE_TYPE::ATT_EVENT_1] = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_EVENT_1);
    menu->OnClickMenuState(MENU_STATE::ATTENDANCE);
    Play({"wait CUIAttendanceNewPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen("CUIAttendancePopup"));
    EXPECT_TRUE(menu->IsOpen());
    Ui().GetUI<CUIAttendanceNewPopup>()->Close();
    // The extra second gives a following board time to come up before the checks.
    Play({"gone CUIAttendanceNewPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen("CUIAttendancePopup"));
    EXPECT_FALSE(Ui().IsOpen("CUIEventAttendancePopup")) << "the event's board is not the menu's to show";
}

// Each opening of the menu runs its set-up, but each entry hears a tap once: the board opens once for one tap.
TEST_F(TotalMenuTest, ReopeningTheMenuLeavesEachEntryOneListener) {
    ASSERT_TRUE(TopBar());
    CPlayer::Attendance().SortedAttendanceDataList[ATTENDANCE_TYPE::ATT_NORMAL] =
        MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_NORMAL);
    // Opening, closing and opening again runs the set-up twice before the single tap, so listeners
    // would pile up if the set-up merely added them.
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid", "tap CUIMenu/CloseMenu", "gone CUIMenu/MenuGrid", "tap AllMenu",
          "wait CUIMenu/MenuGrid", "tap CUIMenu/MenuAttendance", "wait CUIAttendanceNewPopup", "seconds 1"});
    Ui().GetUI<CUIAttendanceNewPopup>()->Close();
    Play({"gone CUIAttendanceNewPopup", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen("CUIAttendanceNewPopup")) << "a second listener would open it again";
    EXPECT_TRUE(Ui().IsOpen("CUIMenu"));
}

// The sweep leaves the menu open, and its entry's red dot is read again at once.
TEST_F(TotalMenuTest, TheSweepEntryLeavesTheMenuOpenAndReadsItsRedDotAgain) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    const Handle<Node> dot = Node::FindAnywhere("CUIMenu/MenuSweep")->FindByName("RedDot");
    ASSERT_TRUE(dot);
    // The dot is turned to the opposite of what it showed. If it was right before, it can match
    // the rule below only when the click has read it again.
    dot->SetActive(!dot->IsActive());
    const bool stale = dot->IsActive();
    const Handle<CUIMenuGroup> menu = Node::FindAnywhere("CUIMenu")->GetComponentInChildren<CUIMenuGroup>();
    ASSERT_TRUE(menu);
    menu->OnClickMenuState(MENU_STATE::CHALLENGE_SWEEP);
    Play({"seconds 1"});
    EXPECT_TRUE(Ui().IsOpen("CUIMenu"));
    // The dot needs both an unlocked entry and something to notify. The rule is worked out after
    // the click, from the state that the click left.
    const bool rule =
        CUIContentManager::IsUnLock(MENU_STATE::CHALLENGE_SWEEP) && CPlayer::IsNotice(MENU_STATE::CHALLENGE_SWEEP, 0);
    EXPECT_EQ(dot->IsActive(), rule) << "stale: " << stale;
}

// The menu's event strip lists the open event dungeons in table order, without the always-open ones, the closed ones
// and the dungeon 23, which no strip shows; the menu's strip starts rolling once its wait is over.
TEST_F(TotalMenuTest, TheEventStripLeavesOutTheAlwaysOpenTheClosedAndTheHiddenDungeons) {
    ASSERT_TRUE(TopBar());
    Play({"tap AllMenu", "wait CUIMenu/MenuGrid"});
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12, 0, 0));
    // A row takes from Defaults what it does not set itself, so 40 and 42 run through 2030 and are
    // open on the 3rd of May, while 43 ended two days before.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Defaults GroupID="7850201" NameID="EVENT_DUNGEON_7850201_NAME"
            EventDiscription="EVENT_DUNGEON_7850201_DESC" StartDateTime="2030-01-01 00:00:00"
            EndDateTime="2030-12-31 00:00:00"/>
        <Row ID="23"/>
        <Row ID="40"/>
        <Row ID="41" StartDate="0" EndDateTime="0"/>
        <Row ID="42"/>
        <Row ID="43" EndDateTime="2030-05-01 00:00:00"/>)");
    // Without this check, 41 could be missing from the strip for another reason than the one
    // tested.
    ASSERT_TRUE(EventDungeonTables::Instance().GetEventDungeonTemplet(41)->AlwaysOpen());
    const Handle<Node> node = Node::FindAnywhere("CUIMenu/EventStrip", true);
    ASSERT_TRUE(node);
    const auto strip = node->GetComponent<CUIEventRollingBanner>();
    node->SetActive(true);
    // The rows and the time changed after the menu opened, so the strip is filled by hand from the
    // new ones.
    strip->SettingEventBanner();
    std::vector<int> listed;
    for (const auto& entry : strip->Entries()) {
        EXPECT_EQ(entry->m_eBannerType, EVENT_BANNER_TYPE::EVENT_DUNGEON);
        listed.push_back(entry->m_BannerEventID);
    }
    EXPECT_EQ(listed, (std::vector{40, 42}));
    EXPECT_TRUE(node->IsActive());
    const int first = strip->CurrentIndex();
    Play({"seconds 5.3"});
    EXPECT_EQ(strip->CurrentIndex(), first) << "a menu strip waits before it moves";
    Play({"seconds 0.4"});
    EXPECT_NE(strip->CurrentIndex(), first);
}

}  // namespace
