/*
 * Checks the anniversary event at three levels: the plain rules for its title and thumbnail, its
 * page and mission popup run in a UI fixture, and the collection counts read through the player's
 * data. The page is taken out of the hub popup and opened directly with an entry, so no menu tap
 * is involved. Callbacks that raise a counter show whether a click or a close got through. The
 * last test empties the hub's data, feeds the mission manager a reply built by hand, and reads the
 * outcome back through CPlayer.
 */
#include "ui/events/event_anniversary.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/anniversary.h"
#include "player/player.h"
#include "ui/events/total_event_popup.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

TEST(AnniversaryRules, TheTitleSplitsAtItsFirstLineBreakWithoutTheBlanksBesideIt) {
    struct Case {
        const char* Title;
        const char* Top;
        const char* Bottom;
    };
    // Only the first break splits, so a third line stays in the bottom part with its own break. A
    // title without a break goes wholly to the bottom and leaves the top empty.
    for (const Case& c :
         {Case{"First anniversary  \n  Costume collection", "First anniversary", "Costume collection"},
          Case{"One\nTwo\nThree", "One", "Two\nThree"}, Case{"No break here", "", "No break here"}, Case{"", "", ""}}) {
        const auto lines = AnniversaryRules::SplitTitle(c.Title);
        EXPECT_EQ(lines.Top, c.Top) << c.Title;
        EXPECT_EQ(lines.Bottom, c.Bottom) << c.Title;
    }
}

TEST(AnniversaryRules, TheThumbnailClearsWithTheCostumesCollectedAndIsClearOnceTheLobbyCanBeClaimed) {
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(3, 5, false, false), 0.6f);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 4, false, false), 0);
    // More collected than needed is capped: 7 of 4 gives 1, not 1.75.
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(7, 4, false, false), 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(4, 4, true, false), 1);
    // Either flag alone makes the picture clear, whatever the count: here 0 of 4 still gives 1.
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 4, false, true), 1);
    // Nothing needed counts as complete, so a goal of zero gives 1 instead of a division by zero.
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailRatio(0, 0, false, false), 1);
    // Three of five: each channel 0.35 + 0.65 x 0.6.
    const Color tint = AnniversaryRules::ThumbnailTint(0.6f);
    EXPECT_NEAR(tint.r, 0.74f, 1e-6f);
    EXPECT_FLOAT_EQ(tint.a, 1);
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailTint(0).g, 0.35f);
    // A ratio above 1 is held at 1, since 0.35 + 0.65 x 2 would overshoot the channel.
    EXPECT_FLOAT_EQ(AnniversaryRules::ThumbnailTint(2).b, 1);
}

struct AnniversaryPageTest : UITest {
    // Gives an empty handle when the hub holds no such page, so callers assert on it before use.
    Handle<CUIEventAnniversaryItem> Page() {
        const auto hub = Ui().GetUI<CUITotalEventPopup>();
        const auto pages = hub->GetNode()->GetComponentsInChildren<CUIEventAnniversaryItem>(true);
        return pages.empty() ? Handle<CUIEventAnniversaryItem>() : pages.front();
    }
};

TEST_F(AnniversaryPageTest, AnEventWithoutItsRowLeavesThePageHiddenAndItsButtonsWithoutActions) {
    const auto page = Page();
    ASSERT_TRUE(page);
    int collects = 0;
    const auto entry = MakeShared<CTotalEventData>();
    entry->m_nID = 1;  // No such event row.
    page->Open(entry, [&] { ++collects; }, nullptr, nullptr);
    EXPECT_FALSE(page->GetNode()->IsActive());
    // Called directly because the page is hidden; the callback handed to the failed Open must not
    // run.
    page->OnClickLobbyCollect();
    EXPECT_EQ(collects, 0);

    // The same page and entry are used again, so an Open that failed must not keep a later one
    // from showing the page.
    entry->m_nID = 9000010;
    page->Open(entry, [&] { ++collects; }, nullptr, nullptr);
    EXPECT_TRUE(page->GetNode()->IsActive());
    const auto top = page->GetNode()->FindByName("AnniversaryTitleTop");
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->IsActive());
    EXPECT_EQ(top->GetComponent<Text>()->GetText(), "First anniversary");
    // Without a rhythm game running, neither the game nor its missions are offered.
    EXPECT_FALSE(page->GetNode()->FindByName("AnniversaryMiniGame")->IsActive());
    EXPECT_FALSE(page->GetNode()->FindByName("AnniversaryMission")->IsActive());
    // Of these two clicks only the first may raise the count, which therefore ends at 1.
    page->OnClickLobbyCollect();
    page->OnClickMiniGame();
    EXPECT_EQ(collects, 1);
}

TEST_F(AnniversaryPageTest, WithoutARhythmGameItsMissionPopupListsNothingAndClaimsNothing) {
    const auto popup = Ui().GetUI<CUIAnniversaryMiniGameMissionPopup>();
    ASSERT_TRUE(popup);
    int changes = 0;
    popup->Open([&] { ++changes; });
    Step(30);
    EXPECT_FALSE(popup->GetNode()->FindByName("AllComplete")->IsActive());
    EXPECT_FALSE(CanReach("CUIAnniversaryMiniGameMissionPopup/ReceiveAll"));
    // With the button out of reach the handlers are called directly: they must themselves find
    // nothing to claim and leave the change callback alone.
    popup->OnClickAllReward();
    popup->OnClickAllCompleteMission();
    Step(30);
    EXPECT_EQ(changes, 0);
    popup->Close();
    // A single frame is too short for the tween to finish; the 60 further on are enough.
    Step();
    EXPECT_TRUE(popup->IsOpen) << "the closing tween plays first";
    popup->Close();  // a second close while the tween plays does nothing
    Step(60);
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_EQ(changes, 1);  // Closing tells the page to redraw its red dot.
    popup->Open([&] { ++changes; });
    Step(30);
    EXPECT_TRUE(popup->IsOpen) << "opened again after a tweened close";
    popup->CloseUI();
}

TEST_F(AnniversaryPageTest, TheCollectionCountsFromTheCategoryEvenWithoutTheEventInTheHub) {
    CTotalEventManager::Instance().m_Datas.clear();
    CPlayer::AnniversaryEvent().Clear();
    CMissionManager& missions = CMissionManager::Instance();
    missions.Initialize();
    CWebRES_MissionInfo info;
    // Its group has gone past it: the reward has been taken.
    info.TaskList.push_back({9000306, int16_t(2), MISSION_CATEGORY_TYPE::MCT_ANNIVERSARY_COMPLETE});
    missions.SetTaskInfo(info);
    const auto lobby = CPlayer::AnniversaryEvent().GetLobbyRewardMissionData();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->MissionTaskID(), 9000306);
    // Taken while its count still reads 3 of 4: the collection is whole.
    lobby->CurrentValue = 3;
    EXPECT_EQ(CPlayer::AnniversaryEvent().GetNeedCount(), 4);
    // The current value alone would give 3; a reward already taken raises the count to the 4
    // needed.
    EXPECT_EQ(CPlayer::AnniversaryEvent().GetCollectedCount(), 4);
    EXPECT_TRUE(CPlayer::AnniversaryEvent().IsCollectComplete());
    EXPECT_FALSE(CPlayer::AnniversaryEvent().IsNoti()) << "outside the event's time";
}

}  // namespace
