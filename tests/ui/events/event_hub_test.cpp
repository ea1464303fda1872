/*
 * Exercises the event hub window, its attendance boards and the small rule functions behind them.
 * The rule tests call plain functions with tables of values; the attendance tests put a board
 * under the hub's node and watch the result that its Open returns; the window tests give
 * CTotalEventManager a catalogue, open the hub and drive it with scripted taps and waits. Much of
 * the state lives in objects that outlast a test, such as the event manager, CPlayer and the
 * device's call log. The catalogue is therefore set before the hub opens, and the tests that fill
 * links or swap the world boss season put them back at their end.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/format.h"
#include "base/json.h"
#include "data/battle/world_boss_records.h"
#include "data/events/event_records.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/services/device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "foundation/option.h"
#include "player/attendance.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "support/loopback_peer.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/events/event_pages.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window_part.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The shown hour is the server's hour plus the offset, less 24 once the sum goes past 24: 22 + 9 =
// 31 shows as 7 and 16 + 9 = 25 as 1. There is no matching wrap below zero, so 2 - 5 shows as -3.
TEST(EventHubRules, HotTimeHoursShowInTheDevicesZoneWithinADay) {
    struct Case {
        int server, offset, shown;
    };
    // 24 is the next midnight and shows as 24; west of the server an hour below 0 shows as it is.
    for (const Case c : {Case{22, 0, 22}, Case{24, 0, 24}, Case{22, 9, 7}, Case{24, 9, 9}, Case{16, 9, 1},
                         Case{2, -5, -3}, Case{0, -8, -8}, Case{12, -5, 7}}) {
        EXPECT_EQ(TimeRewardRules::ShownHour(c.server, c.offset), c.shown) << c.server << " " << c.offset;
    }
}

// The row holds its hours as text, and an end of "24" has to carry into the next date: the window
// runs from 22:00 on 4 March to 00:00 on 5 March. At 23:30 the clock is inside it, so the start
// stays on the same day.
TEST(EventHubRules, TodaysWindowEndsAtTheNextMidnightForAnEndOf24) {
    CEventTimeRewardTemplet row{.ID = 1, .StartTime = "22", .EndTime = "24"};
    const DateTime now(2025, 3, 4, 23, 30, 0);
    const auto [start, end] = TimeRewardRules::TodaysWindow(row, now);
    EXPECT_EQ(start, DateTime(2025, 3, 4, 22, 0, 0));
    EXPECT_EQ(end, DateTime(2025, 3, 5, 0, 0, 0));
}

// Three and nine are the inclusive ends. With 2 boxes the count is 10, more than the player holds,
// so the count alone does not tell whether the button may be used.
TEST(EventHubRules, TheMultiBoxButtonOpensWhatIsHeldBetweenThreeAndNineElseTen) {
    for (const auto [boxes, count] : {std::pair{0, 10}, {2, 10}, {3, 3}, {5, 5}, {9, 9}, {10, 10}, {14, 10}})
        EXPECT_EQ(LuckyBoxRules::MultiCount(boxes), count) << boxes;
}

// None and Nowhere must stay apart: None is a link without the mark, which the hub opens in the
// browser, while Nowhere carries the mark but names no known screen, and a tap on it does nothing.
TEST(EventHubRules, ABannerLinkMovesInsideTheGameOnlyWithItsLocationMark) {
    using enum TotalEventRules::BannerShortcut;
    EXPECT_EQ(TotalEventRules::BannerToShortcut("https://telvaran.example/shop"), None);
    EXPECT_EQ(TotalEventRules::BannerToShortcut("Location:Shop"), Shop);
    // The text holds two known names, and Recruit has to win over Shop.
    EXPECT_EQ(TotalEventRules::BannerToShortcut("Location:Recruit/Shop"), Recruit);
    EXPECT_EQ(TotalEventRules::BannerToShortcut("Location:Mail"), Nowhere);
}

// A downloaded picture is kept under the file name its address ends in, so that two addresses of one picture share
// it; a name that is no plain file name is replaced by a digest, and the file stays in the pictures' own folder.
TEST(EventHubRules, APictureIsCachedUnderItsFileNameAndAnUnsafeNameUnderADigest) {
    const std::filesystem::path a = TotalEventRules::PictureCacheFile("https://cdn.example/a/banner.png");
    // Neither the folder nor the query is part of the cached name, so this address gives the same
    // file as the one before. A changed query alone therefore does not lead to a new cache file.
    const std::filesystem::path b = TotalEventRules::PictureCacheFile("https://cdn.example/b/banner.png?v=2");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.filename(), "banner.png");
    // An escaped separator is no separator: the name stays one file of the folder.
    const std::filesystem::path escaped = TotalEventRules::PictureCacheFile("https://cdn.example/a/b%2F..%2Fc");
    // The parent folder stays the same because "%2F" is kept as text and not decoded before the
    // path is built.
    EXPECT_EQ(escaped.parent_path(), a.parent_path());
    EXPECT_EQ(escaped.filename(), "b%2F..%2Fc");
    // Three names that cannot be used as they are: the parent folder, an empty name after a
    // closing slash, and one with backslashes, which some platforms read as separators.
    for (const char* unsafe :
         {"https://cdn.example/a/..", "https://cdn.example/a/", "https://cdn.example/a/b\\..\\c"}) {
        const std::filesystem::path file = TotalEventRules::PictureCacheFile(unsafe);
        EXPECT_EQ(file.parent_path(), a.parent_path()) << unsafe;
        EXPECT_EQ(file.filename().string().find(".."), std::string::npos) << unsafe;
        // The address that ends in a slash has an empty last part, and without a replacement the
        // cache path would name the folder itself.
        EXPECT_NE(file.filename(), "") << unsafe;
    }
    // A banner's picture value can be an address to download or the plain name of a picture; this
    // check tells the two apart, and the banner tests below use both kinds.
    EXPECT_TRUE(TotalEventRules::IsWebAddress("https://cdn.example/a.png"));
    EXPECT_FALSE(TotalEventRules::IsWebAddress("T_Event_Harvest"));
}

// Puts a single attendance board under the hub's node without opening the hub, so a test can call
// Open on the board itself and read the result it returns.
struct EventAttendancePageTest : UITest {
    // The hub makes each board from its own template the first time it shows it.
    Handle<CUIEventAttendanceItem> Page(std::string_view templateName = "CUIEventAttendanceItem") {
        Handle<CUIEventAttendanceItem> page;
        MakePart(page, templateName, Ui().GetUI<CUITotalEventPopup>()->GetNode());
        return page;
    }
};

// Open hands back a result whose IsDone tells the caller when it may go on. The cases differ in
// whether a stamp can be played: a day beyond the slots, today's slot with the stamp asked for,
// and the same day without it.
TEST_F(EventAttendancePageTest, AStampThatCannotLandNeverKeepsTheHubWaiting) {
    const auto page = Page();
    ASSERT_TRUE(page);
    auto track = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_EVENT_1);
    const auto entry = MakeShared<CTotalEventData>();
    // Day 9 of a seven-day board: no slot is today's.
    track->Day = 9;
    // The stamp is asked for here too, but with no slot to land on the result must already be done
    // when Open returns; otherwise a caller waiting on it would never go on.
    EXPECT_TRUE(page->Open(track, entry, true)->IsDone);
    // Today's slot with the stamp: done only once it has landed and its reward has shown.
    track->Day = 2;
    track->IsShowRewardPopup = true;
    const auto stamped = page->Open(track, entry, true);
    // No frame runs between Open and this check, so it sees the result as it was returned, before
    // the stamp could move.
    EXPECT_FALSE(stamped->IsDone);
    // Without the stamp: done at once.
    EXPECT_TRUE(page->Open(track, entry, false)->IsDone);
}

TEST_F(EventAttendancePageTest, ABoardIsFinishedOnlyWhenEveryOneOfItsSlotsIsReceived) {
    const auto page = Page();
    ASSERT_TRUE(page);
    CAttendanceData track(ATTENDANCE_TYPE::ATT_EVENT_1);  // Seven days on a page of ten slots.
    track.Day = 7;
    // The answer goes by the page's slots and not by the length of the track: day 7 completes the
    // seven days, yet three of the ten slots are left over. The page has not been opened yet, so
    // nothing from an earlier Open can play a part.
    EXPECT_FALSE(page->isReceivedAllRewards(track));
    // Open takes a shared track, so it gets a copy of the local one.
    EXPECT_TRUE(page->Open(MakeShared<CAttendanceData>(track), MakeShared<CTotalEventData>(), false)->IsDone);
    // The slots for days 8 to 10 still exist on the page and are merely inactive, which is why the
    // lookup can be followed without a check.
    for (int day = 1; day <= 10; ++day)
        EXPECT_EQ(page->GetNode()->FindByName(Format("Day{0}", day))->IsActive(), day <= 7) << day;
    CAttendanceData lanterns(ATTENDANCE_TYPE::ATT_EVENT_2);  // Ten days.
    lanterns.Day = 9;
    EXPECT_FALSE(page->isReceivedAllRewards(lanterns));
    lanterns.Day = 10;
    EXPECT_TRUE(page->isReceivedAllRewards(lanterns));
}

// The same day is opened twice, first without and then with the stamp. The track says day 6 both
// times, so the difference in the cell comes from the stamp alone.
TEST_F(EventAttendancePageTest, TheLongBoardMarksTodayReceivedAtOnceOrOnlyOnceItsStampHasLanded) {
    Handle<CUIEventAttendanceScrollItem> page;
    // Shown on the canvas itself, so that its cells are live as they are in the open hub.
    MakePart(page, "CUIEventAttendanceScrollItem", Ui().GetUI<CUITotalEventPopup>()->GetNode()->Parent());
    ASSERT_TRUE(page);
    const auto entry = MakeShared<CTotalEventData>();
    auto track = MakeShared<CAttendanceData>(ATTENDANCE_TYPE::ATT_EVENT_2);  // Ten days.
    track->Day = 6;
    struct Shown {
        bool received, today;
    };
    // Gives no value when no live cell shows the day, which keeps "not in view" apart from "in
    // view with both marks off". Hidden cells are passed over, since one may still carry a day
    // number. The cell is looked up again on each call, so a redrawn list is read correctly.
    const auto cellOf = [&page](int day) -> std::optional<Shown> {
        for (const auto& cell : page->GetNode()->GetComponentsInChildren<CUIEventAttendanceScrollCell>()) {
            if (!cell->GetNode()->IsActiveInTree() || cell->Day() != day) continue;
            const Handle<Node> slot = cell->Slot()->GetNode();
            return Shown{slot->FindByName("Stamp")->IsActive(), slot->FindByName("Today")->IsActive()};
        }
        return std::nullopt;
    };

    // Without the stamp: every day up to today is received, and today is marked.
    EXPECT_TRUE(page->Open(track, entry, false)->IsDone);
    // IsDone speaks for the stamp and not for the list, so two frames run before the cells are
    // looked up.
    Step(2);
    // The days on both sides of today show the border: 5 is received without the today mark, 6 has
    // both, and 7 has neither.
    for (const int day : {5, 6, 7}) {
        SCOPED_TRACE(day);
        const auto shown = cellOf(day);
        ASSERT_TRUE(shown) << "the list is scrolled to today";
        EXPECT_EQ(shown->received, day <= 6);
        EXPECT_EQ(shown->today, day == 6);
    }

    // With the stamp: today is neither received nor marked until the stamp has landed, then its reward shows.
    track->ResultInfoList = {CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 500)};
    const auto stamped = page->Open(track, entry, true);
    Step(2);
    ASSERT_TRUE(cellOf(6));
    EXPECT_FALSE(cellOf(6)->received);
    EXPECT_FALSE(cellOf(6)->today);
    // Only today's marks are held back; the day before it stays received while the stamp is on its
    // way.
    EXPECT_TRUE(cellOf(5)->received);
    // The reward popup follows the landing, so waiting for it tells the test that today's marks
    // are due.
    Play({"wait CUIRewardPopup", "seconds 0.5"});
    EXPECT_TRUE(cellOf(6)->received);
    EXPECT_TRUE(cellOf(6)->today);
    // The glow follows the stamp onto today's cell.
    const auto glow = page->GetNode()->FindByName("LongGlow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->IsActive());
    // The glow is moved in the tree under the cell it lights, so its owner is found by walking up
    // from it.
    const auto glowCell = glow->GetComponentInParent<CUIEventAttendanceScrollCell>();
    ASSERT_TRUE(glowCell);
    EXPECT_EQ(glowCell->Day(), 6);
    EXPECT_FALSE(stamped->IsDone) << "the reward is still on screen";
    // Closing the popup is the last thing the result waits for: landing the stamp alone did not
    // complete it.
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "seconds 0.2"});
    EXPECT_TRUE(stamped->IsDone);
}

TEST_F(EventAttendancePageTest, TheNewPlayersBoardShowsItsNoteAndTheReturningPlayersBoardDoesNot) {
    const auto entry = MakeShared<CTotalEventData>();
    for (const auto& [name, type, note] :
         {std::tuple{"CUIEventNewUserAttendanceItem", ATTENDANCE_TYPE::ATT_NEW, true},
          std::tuple{"CUIEventReturnUserAttendanceItem", ATTENDANCE_TYPE::ATT_RETURN, false}}) {
        SCOPED_TRACE(name);
        const auto page = Page(name);
        ASSERT_TRUE(page);
        auto track = MakeShared<CAttendanceData>(type);
        // Seven days fill both boards, so the stamp is not involved and the note is the one
        // difference looked at.
        track->Day = 7;
        EXPECT_TRUE(page->Open(track, entry, false)->IsDone);
        const auto text = page->GetNode()->FindByName("NewUserNote");
        // A board without the note's node and a board that hides it both count as not showing the
        // note.
        EXPECT_EQ(text && text->IsActive(), note);
        EXPECT_TRUE(page->isReceivedAllRewards(*track));  // Seven days on a board of seven.
    }
}

}  // namespace

namespace {

/// The hub over a catalogue of two shop events that share one event id, the first ending in a day, the second in five.
struct EventHubWindowTest : UITest {
    // Both entries use event 101 and so the same shop row. They differ in their end, which is what
    // lets a test tell which of the two is open.
    EventHubWindowTest() {
        // From noon on 3 May the first entry has exactly one day left and the second five days and
        // 30 seconds. The spare seconds keep the second at five whole days while a test plays for
        // a second or two.
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12, 0, 0));
        LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="101" EventType="ET_SHOP"/>)");
        CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({
            "MainCategoryList":[{"MainCategoryUID":1,"Sort":1}],
            "SubCategoryList":[
                {"SubCategoryUID":11,"MainCategoryUID":1,"EventID":101,"Sort":1,
                 "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-04 12:00:00"},
                {"SubCategoryUID":12,"MainCategoryUID":1,"EventID":101,"Sort":2,
                 "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08 12:00:30"}]})"));
    }
    // The manager outlives the test, so its catalogue is emptied for the next one.
    ~EventHubWindowTest() override { CTotalEventManager::Instance().Init({}); }

    // Asks for activity through the whole tree, so a page that is active inside a closed window
    // counts as not shown. The name has to exist in the hub, because the lookup is followed
    // without a check.
    static bool Shown(std::string_view page) {
        return Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName(page)->IsActiveInTree();
    }
};

}  // namespace

TEST_F(EventHubWindowTest, OpeningForWaitingRewardsWithNoneLeavesTheGeneralPageShownAndUnlocked) {
    // Starts the key at 0, so that the 1 found later can only come from this opening.
    Preferences().SetInt("IsNewEvent0", 0);
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    const auto result = hub->OpenResult(0);
    Play({"wait CUITotalEventPopup/BannerPage", "seconds 1"});
    EXPECT_FALSE(hub->IsLocked());
    EXPECT_FALSE(Shown("ShopPage"));
    EXPECT_EQ(CTotalEventManager::Instance().m_SelectEventID, 0);
    EXPECT_EQ(Preferences().GetInt("IsNewEvent0"), 1) << "the general page marks its key formed with 0";
    EXPECT_FALSE(result->IsDone);
    // The result belongs to the whole visit: it stays open while the hub is on screen, and
    // completes once the hub is closed and a frame has run.
    hub->CloseImmediately();
    Step();
    EXPECT_TRUE(result->IsDone);
}

TEST_F(EventHubWindowTest, TwoEntriesOfTheTargetEventAreOpenedInTurnAndTheSecondStays) {
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    hub->Open(101);
    Play({"wait CUITotalEventPopup/ShopPage", "seconds 1"});
    EXPECT_FALSE(Shown("BannerPage"));
    const auto time = hub->GetNode()->FindByName("ShopTime")->GetComponent<Text>()->GetText();
    // Five days are left on the second entry; had the hub stayed on the first, the text would be
    // that of one day.
    EXPECT_EQ(time, CUtilUI::GetRemainTimeText(TimeSpan::FromDays(5))) << "the second entry's end";
}

TEST_F(EventHubWindowTest, AnEventDungeonPageNeedsItsDungeon) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="102" EventType="ET_DUNGEON" GroupID="1"/>
        <Row ID="103" EventType="ET_DUNGEON" GroupID="7850201"/>)");
    // Replaces the fixture's catalogue. The two entries differ only in their event, whose rows
    // name different dungeon groups.
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({"SubCategoryList":[
        {"SubCategoryUID":21,"MainCategoryUID":1,"EventID":102,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08"},
        {"SubCategoryUID":22,"MainCategoryUID":1,"EventID":103,"StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08"}]})"));
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    hub->Open(102);
    // The wait is on the menu, since the page is not expected to come; the second after it gives
    // the page time to appear wrongly.
    Play({"wait CUITotalEventPopup/Menu", "seconds 1"});
    EXPECT_FALSE(Shown("DungeonPage")) << "no dungeon of its group: the page stays hidden";
    hub->Open(103);
    Play({"wait CUITotalEventPopup/DungeonPage"});
}

// Event 104 is the only one of the second category and gets no menu entry. The header must come
// from the category itself and not from the entries under it.
TEST_F(EventHubWindowTest, ACategoryWhoseEventsAreAllHiddenStillShowsItsHeader) {
    LoadRows(TEMPLET_TYPE::EventUITemplet,
             R"(<Row ID="101" EventType="ET_SHOP"/><Row ID="104" EventType="ET_ZIVODO"/>)");
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({
        "MainCategoryList":[{"MainCategoryUID":1,"Sort":1},{"MainCategoryUID":2,"Sort":2}],
        "SubCategoryList":[
            {"SubCategoryUID":11,"MainCategoryUID":1,"EventID":101,"StartTime":"2030-05-01","EndTime":"2030-05-08"},
            {"SubCategoryUID":31,"MainCategoryUID":2,"EventID":104,"StartTime":"2030-05-01","EndTime":"2030-05-08"}]})"));
    Ui().GetUI<CUITotalEventPopup>()->Open(0);
    Play({"wait CUITotalEventPopup/BannerPage", "wait MenuHeader2", "wait MenuEvent101"});
    // The lookup finds nothing at all, so the entry was not made, as opposed to being made and
    // hidden.
    EXPECT_FALSE(Ui().GetUI<CUITotalEventPopup>()->GetNode()->FindByName("MenuEvent104"));
}

TEST_F(EventHubWindowTest, WithoutALinkEventTheRewardStaysHiddenAndTheButtonOpensTheCommunityAddress) {
    // The list belongs to the manager and not to the window, and a link left in it would change
    // where the button leads.
    ASSERT_TRUE(CTotalEventManager::Instance().m_LinkRedDotEventDatas.empty());
    Ui().GetUI<CUITotalEventPopup>()->Open(0);
    Play({"wait CUITotalEventPopup/BannerPage", "tap CUITotalEventPopup/LinkButton"});
    EXPECT_FALSE(Shown("LinkRewardShown"));
    EXPECT_THAT(GetSystem<LocalDevice>().Calls(), testing::Contains("OpenUrl " + GetML("SYS_DISCORD_ADDRESS")));
}

// The button shows the first link whose reward waits, by its order; once every reward is taken it leads to the first
// link still open, with no reward shown.
TEST_F(EventHubWindowTest, TheLinkButtonTakesTheFirstLinkWhoseRewardWaitsElseTheFirstOpenOne) {
    // Builds a link that is open from 1 to 8 May, around the fixture's date. The quantity differs
    // from link to link, so the number on screen tells which one was picked.
    const auto link = [](int64_t uid, int16_t sort, int quantity) {
        CLinkRedDotEventData event;
        event.RedDotUID = uid;
        event.Sort = sort;
        event.Status = 1;
        event.StartTime = DateTime(2030, 5, 1);
        event.EndTime = DateTime(2030, 5, 8);
        event.LinkURL.emplace(int(COption::LanguageType()), Format("https://example.org/link{0}", uid));
        event.Items.push_back({.AttachType = 1, .AttachValue = 0, .AttachQuantity = quantity});
        return event;
    };
    auto& links = CTotalEventManager::Instance().m_LinkRedDotEventDatas;
    // The order in the list differs from the order by Sort, which is 2, 3, 1 by id. With link 2
    // already taken the next is link 3, and its 20 is expected; going by list order would give
    // link 1 and 10.
    links = {link(1, 3, 10), link(2, 1, 30), link(3, 2, 20)};
    CPlayer::LinkRedDotRewardList = {2};
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    hub->Open(0);
    Play({"wait CUITotalEventPopup/LinkRewardShown"});
    EXPECT_EQ(hub->GetNode()->FindByName("LinkRewardCount")->GetComponent<Text>()->GetText(), "20");

    CPlayer::LinkRedDotRewardList = {1, 2, 3};
    // The hub is closed and opened again so that it picks its link from the changed list of taken
    // rewards.
    hub->CloseImmediately();
    Step();
    hub->Open(0);
    Play({"wait CUITotalEventPopup/BannerPage", "tap CUITotalEventPopup/LinkButton", "seconds 0.2"});
    EXPECT_FALSE(Shown("LinkRewardShown"));
    EXPECT_THAT(GetSystem<LocalDevice>().Calls(), testing::Contains("OpenUrl https://example.org/link2"));
    // The links and the taken rewards are kept outside the hub, so both are emptied here.
    links.clear();
    CPlayer::LinkRedDotRewardList.clear();
}

// A banner's menu move wins over its link; a "Location:" link stays inside the game, and a plain one opens the browser.
TEST_F(EventHubWindowTest, ABannerMovesToItsMenuOrFollowsItsLink) {
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({"BannerCategoryList":[
        {"BannerCategoryUID":70,"BannerURL":{"1":"T_Event_Harvest"},"LinkURL":{"1":"https://example.org/moved"},
         "Content":"CHAT","StartTime":"2030-05-01","EndTime":"2030-05-08"},
        {"BannerCategoryUID":71,"BannerURL":{"1":"T_Event_Shop"},"LinkURL":{"1":"Location:Mail"},
         "StartTime":"2030-05-01","EndTime":"2030-05-08"},
        {"BannerCategoryUID":72,"BannerURL":{"1":"T_Event_HotTime"},"LinkURL":{"1":"https://example.org/read"},
         "StartTime":"2030-05-01","EndTime":"2030-05-08"}]})"));
    Ui().GetUI<CUITotalEventPopup>()->Open(0);
    // Keeps just the browser openings from the device's log, so other calls do not disturb the
    // counts.
    const auto urls = [] {
        std::vector<std::string> opened;
        for (const auto& call : GetSystem<LocalDevice>().Calls())
            if (call.starts_with("OpenUrl ")) opened.push_back(call);
        return opened;
    };
    Play({"wait CUITotalEventPopup/BannerPage", "tap Banner71", "seconds 0.2"});
    EXPECT_TRUE(urls().empty()) << "a location that names no screen does nothing";
    Play({"tap Banner72", "seconds 0.2"});
    // Comparing the whole list also shows that the tap on banner 71 added nothing to it.
    EXPECT_EQ(urls(), std::vector<std::string>{"OpenUrl https://example.org/read"});
    // This banner is tapped last because its move brings up another window.
    Play({"tap Banner70", "wait CUIChatPopup"});
    EXPECT_EQ(urls().size(), 1u) << "the move is taken instead of the link";
}

// A banner's picture is fetched once and kept on the device: showing it again makes no request. A picture that
// cannot be fetched leaves the banner's picture shown as it was, and is asked for again the next time.
TEST_F(EventHubWindowTest, ABannerPictureIsFetchedOnceAndKeptAndAFailedOneLeavesThePicture) {
    // The count is raised from the peer's handler while the test polls it, hence the atomic.
    std::atomic<int> requests = 0;
    const LoopbackPeer peer([&](PeerConnection& client) {
        const auto request = client.ReadHttpRequest();
        ++requests;
        if (request && request->find("/missing.svg") != std::string::npos)
            client.WriteHttpResponse("404 Not Found", "");
        else
            client.WriteHttpResponse("200 OK", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"/>)");
    });
    // The address is known only once the peer is running, so the banner's text is put together
    // here.
    const auto banner = [&](int uid, std::string_view file) {
        return R"({"BannerCategoryUID":)" + std::to_string(uid) + R"(,"BannerURL":{"1":")" + peer.Url() + "/" +
               std::string(file) + R"("},"StartTime":"2030-05-01","EndTime":"2030-05-08"})";
    };
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(
        R"({"BannerCategoryList":[)" + banner(80, "harvest.svg") + "," + banner(81, "missing.svg") + "]}"));
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    // An empty handle stands for a banner that has not been made yet, so the function can be
    // polled from the moment the hub opens.
    const auto picture = [&](std::string_view banner) {
        const auto cell = hub->GetNode()->FindByName(banner);
        return cell ? cell->FindByName("BannerPicture")->GetComponent<RawImage>() : Handle<RawImage>();
    };
    // The missing picture logs its error, which is its due; the fetches take real time.
    std::vector<std::string> logged;
    // Alternates between stepping frames and sleeping 20 ms, because frames alone could run out
    // before a real fetch has answered. Logged errors are gathered for the test to check. The last
    // call to done lets a success in the final round count.
    const auto until = [&](const std::function<bool()>& done) {
        for (int tries = 0; tries < 100 && !done(); ++tries) {
            (void)StepUntil(done, &logged);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    };
    hub->Open(0);
    ASSERT_TRUE(until([&] { return requests == 2 && picture("Banner81") && picture("Banner80")->GetTexture(); }));
    // The request is counted before its answer is sent, so the error may come later than the
    // second request and needs a wait of its own.
    ASSERT_TRUE(until([&] { return !logged.empty(); }));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("The event picture could not be fetched: 404")));
    EXPECT_TRUE(picture("Banner80")->GetNode()->IsActiveInTree());
    EXPECT_TRUE(picture("Banner81")->GetNode()->IsActiveInTree()) << "a failed fetch leaves the picture as it was";
    EXPECT_FALSE(picture("Banner81")->GetTexture());

    hub->CloseImmediately();
    Step();
    hub->Open(0);
    // Two fetches from the first opening and one repeat make three. Waiting for the second error
    // as well makes sure the repeat has ended before the final count is checked.
    ASSERT_TRUE(until([&] { return requests == 3 && logged.size() == 2 && picture("Banner80"); }));
    EXPECT_TRUE(picture("Banner80")->GetTexture());
    EXPECT_EQ(requests, 3) << "only the picture that never came is asked for again";
    hub->CloseImmediately();
    Step();
}

// The world boss's missions count down to the season's reward date, and once it has passed the hub closes by itself.
TEST_F(EventHubWindowTest, TheWorldBossMissionPageClosesTheHubWhenTheSeasonsRewardDatePasses) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Row ID="102" EventType="ET_MISSION" EventValue="32"/>)");
    CTotalEventManager::Instance().Init(FromJson<CWebRES_EventUIInfo>(R"({
        "MainCategoryList":[{"MainCategoryUID":1,"Sort":1}],
        "SubCategoryList":[{"SubCategoryUID":21,"MainCategoryUID":1,"EventID":102,"Sort":1,
                            "StartTime":"2030-05-01 00:00:00","EndTime":"2030-05-08 00:00:00"}]})"));
    CWorldBossTemplet season;
    // The date falls between the two waits: after 2 seconds the page must still be there, and
    // after 3 more the 3.5 seconds are over.
    season.RewardDateTime = CPlayer::ServerTime_RealTime().AddSeconds(3.5);
    auto& worldBoss = CPlayer::WorldBoss();
    // The season is a local object, so the earlier pointer has to be put back before the test
    // returns.
    const auto was = worldBoss.m_CurrentWorldBossTemplet;
    worldBoss.m_CurrentWorldBossTemplet = &season;

    Ui().GetUI<CUITotalEventPopup>()->Open(102);
    Play({"wait CUITotalEventPopup/WorldBossMissionPage", "seconds 2"});
    const std::string left = Ui().GetUI<CUITotalEventPopup>()
                                 ->GetNode()
                                 ->FindByName("WorldBossMissionPage")
                                 ->FindByName("WorldBossMissionTime")
                                 ->GetComponent<Text>()
                                 ->GetText();
    EXPECT_FALSE(left.empty()) << "the time left is shown";
    // Nothing here closes the hub. The event itself runs until 8 May, so it is the season's date
    // that ends the visit.
    Play({"seconds 3", "gone CUITotalEventPopup"});
    worldBoss.m_CurrentWorldBossTemplet = was;
}
