/*
 * Drives the popup that announces a newly opened area and that also tells the result of a cleared
 * floor. A test opens it through Ui().GetUI, scripts waits, taps and expected texts with Play, and
 * then reads what the popup left behind. The target of the automatic move depends on two static
 * places, the list of newly opened areas and CPlayer::NewAreaAutoMove, so a test fills one of
 * these before it asks for the target.
 */
#include "ui/lobby/open_area_popup.h"

#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// The list and the flag are static and outlive a test. Both are reset at the end, and the list at
// the start too, so that no test gets a target left by another.
class OpenAreaPopupTest : public LobbyUITest {
protected:
    OpenAreaPopupTest() { CDungeonDataManager::ClearNewOpenedAreaList(); }
    ~OpenAreaPopupTest() override {
        CDungeonDataManager::ClearNewOpenedAreaList();
        CPlayer::NewAreaAutoMove = false;
    }
};

TEST_F(OpenAreaPopupTest, ANewAreaIsAnnouncedWithItsNameAndTheScreenWaitsForTheAnimation) {
    CDungeonDataManager::SaveNewOpenedArea(1002);
    Ui().GetUI<CUIOpenAreaPopup>()->OpenArea(1002);
    Step(2);
    EXPECT_FALSE(CanReach("CUIOpenAreaPopup/TouchScreen")) << "nothing answers while the announcement comes in";
    Play({"wait CUIOpenAreaPopup/Title", "expect CUIOpenAreaPopup/Title A New Area Opens",
          "expect CUIOpenAreaPopup/Message1 The Hollow Citadel is now open!", "gone CUIOpenAreaPopup/Buttons",
          "gone CUIOpenAreaPopup/LeagueIcon", "seconds 1"});
    EXPECT_TRUE(CanReach("CUIOpenAreaPopup/TouchScreen"));

    const Handle<CUIOpenAreaPopup> popup = Ui().GetUI<CUIOpenAreaPopup>();
    // The flag is not set here, so the target comes from the list saved above. Taking it uses it
    // up: the second call gives 0.
    EXPECT_EQ(popup->TakeAutoMoveTarget(), 1002) << "closing leads to the first area that is newly open";
    EXPECT_EQ(popup->TakeAutoMoveTarget(), 0) << "once";
    Play({"tap CUIOpenAreaPopup/TouchScreen", "gone CUIOpenAreaPopup"});
    EXPECT_FALSE(Ui().IsBlocked());
}

TEST_F(OpenAreaPopupTest, TheAutomaticMoveSkipsTheFirstAreaAndTheTutorialOnes) {
    std::vector<int> exceptions = StoryTables::Instance().GetTutorialEnterWorldMapArea();
    exceptions.push_back(1);
    for (const int area : exceptions) {
        const Handle<CUIOpenAreaPopup> popup = Ui().GetUI<CUIOpenAreaPopup>();
        popup->OpenArea(area);
        CPlayer::NewAreaAutoMove = true;
        // A refused area still uses up the flag, so each pass has to set it again.
        EXPECT_EQ(popup->TakeAutoMoveTarget(), 0) << area;
        EXPECT_FALSE(CPlayer::NewAreaAutoMove) << area;
        popup->CloseUI();
    }
    const Handle<CUIOpenAreaPopup> popup = Ui().GetUI<CUIOpenAreaPopup>();
    popup->OpenArea(1002);
    CPlayer::NewAreaAutoMove = true;
    // The fixture emptied the list and this test saved nothing to it, so 1002 comes from the
    // popup's own area by way of the flag.
    EXPECT_EQ(popup->TakeAutoMoveTarget(), 1002) << "the flag moves to the area announced, listed or not";
    EXPECT_FALSE(CPlayer::NewAreaAutoMove);
    popup->CloseUI();
    Step(60);
}

TEST_F(OpenAreaPopupTest, TheLeagueSeasonReadsFromItsFirstToItsLastDay) {
    const DateTime start(2024, 5, 1), end(2024, 5, 31, 23, 59, 59);
    // The clock time of the end is dropped, and month and day are padded to two digits: 5 and 1
    // read 05.01.
    EXPECT_EQ(CUIOpenAreaPopup::LeaguePeriodText(start, end), "Season: 2024.05.01 ~ 2024.05.31");
}

// A cleared floor is told with its name; a floor that comes round again has nothing to explore again.
TEST_F(OpenAreaPopupTest, AClearedFloorOffersToExploreAgainUnlessItComesRoundAgain) {
    const struct {
        int floor;
        const char* title;
        const char* message;
        bool replay;
    } cases[] = {
        {3702, "\"The Tide Archive Cleared\"",
         "\"The floor is cleared. Explore it again from the start, or head back.\"", true},
        {3711, "\"Undertow I Cleared\"", "\"The floor is cleared. It opens again for the next round.\"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor);
        Ui().GetUI<CUIOpenAreaPopup>()->OpenRemainResult(c.floor);
        Play({"wait CUIOpenAreaPopup/Buttons", "seconds 1", std::string("expect CUIOpenAreaPopup/Title ") + c.title,
              std::string("expect CUIOpenAreaPopup/Message1 ") + c.message, "gone CUIOpenAreaPopup/TouchScreen",
              "gone CUIOpenAreaPopup/Message2", "gone CUIOpenAreaPopup/LeagueIcon"});
        // The second of waiting above has let the entrance pass, so an unreachable Replay means
        // that it is not offered, not that input is still held back.
        EXPECT_EQ(CanReach("CUIOpenAreaPopup/Replay"), c.replay);
        Play({"tap CUIOpenAreaPopup/Close", "gone CUIOpenAreaPopup"});
        EXPECT_FALSE(Ui().IsBlocked());
    }
}

// Closing the announcement leads to the newly opened area, a frame after the popup has gone.
TEST_F(OpenAreaPopupTest, ClosingTheAnnouncementLeadsToTheNewArea) {
    const auto stages = StageTables::Instance().GetDungeonTemplets(1002);
    // front() below needs at least one stage.
    ASSERT_FALSE(stages.empty());
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = stages.front()->ID});
    CDungeonDataManager::SaveNewOpenedArea(1002);
    Ui().GetUI<CUIOpenAreaPopup>()->OpenArea(1002);
    Play({"wait CUIOpenAreaPopup/Title", "seconds 1", "tap CUIOpenAreaPopup/TouchScreen"});
    EXPECT_FALSE(Ui().IsOpen("CUIStory")) << "not while the popup closes";
    Play({"gone CUIOpenAreaPopup"});
    std::vector<std::string> logged;
    EXPECT_TRUE(StepUntil([&] { return Ui().IsOpen("CUIStory"); }, &logged));
}

}  // namespace
