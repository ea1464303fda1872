/*
 * Drives the story window with scripted taps and direct handler calls, and checks which area,
 * stage and difficulty it lands on. The fixture wires up a scripted service and records two stages
 * as open; a test then opens the window, acts on it, and compares the window's current IDs with
 * what CPlayer remembers and CDungeonDataManager computes. Those two hold shared state that
 * outlives a test, so the order of setup, opening and cleanup matters. The later tests swap in
 * their own set of played stages through Initialize and empty it when they finish.
 */
#include "ui/adventure/story_window.h"

#include "data/dungeons/stage_tables.h"
#include "drive/screen.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "ui/adventure/story_area_select.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_test.h"

namespace {

struct StoryWindowTest : UITest {
    // Screen and Service are declared further down, yet they are constructed before this body
    // runs, so both can be used here.
    StoryWindowTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("shop/info", "{}");
        // Only these two stages get a record. The tests count on 100103 and 100105 having none,
        // which is what makes them closed.
        for (const int id : {100101, 100102}) CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id});
        // The remembered stage is static, so it is set back to 0 here; a later 100102 or 100101
        // must then have been written by the window itself.
        CPlayer::SetStoryDungeonID(STORY_TYPE::MAIN, 0);
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;

    Handle<CUIStory> OpenStory(int dungeonID) {
        const auto story = Ui().GetUI<CUIStory>();
        story->Open(STORY_TYPE::MAIN, dungeonID);
        // The window is handed back only once its stage panel is there and half a second has
        // passed, so callers can tap or read it at once.
        Play({"wait CUIStory/StageInfo", "seconds 0.5"});
        return story;
    }
};

TEST_F(StoryWindowTest, ItOpensOnTheAskedStageAndRemembersIt) {
    const auto story = OpenStory(100102);
    Play({"shot story.png"});
    EXPECT_EQ(story->CurrentAreaID(), 1001);
    EXPECT_EQ(story->CurrentDungeonID(), 100102);
    EXPECT_EQ(CPlayer::GetStoryDungeonID(STORY_TYPE::MAIN), 100102);
    Play({"expect CUIStory/StageInfo/StageNumber " + GetML("DUNGEON_100102_SHORT")});
}

TEST_F(StoryWindowTest, AStageThatIsNotOpenFallsBackToTheLastPlayableOne) {
    const auto story = OpenStory(100105);
    EXPECT_EQ(story->CurrentDungeonID(), CDungeonDataManager::GetLastPlayableStoryDungeonID(STORY_TYPE::MAIN));
    // Guards the line above: if the manager itself answered 100105, the two would agree and the
    // fallback would go untested.
    EXPECT_NE(story->CurrentDungeonID(), 100105);
}

TEST_F(StoryWindowTest, TappingAnOpenStageSelectsItAndALockedOneChangesNothing) {
    const auto story = OpenStory(100102);
    // The window starts on 100102, so this tap has to make a real change before the locked stage
    // is tried.
    Play({"tap 100101", "seconds 0.6"});
    EXPECT_EQ(story->CurrentDungeonID(), 100101);
    Play({"tap 100103", "seconds 0.6"});
    EXPECT_EQ(story->CurrentDungeonID(), 100101) << "a locked stage only says what opens it";
    EXPECT_EQ(CPlayer::GetStoryDungeonID(STORY_TYPE::MAIN), 100101);
}

TEST_F(StoryWindowTest, ATripToTheInventoryComesBackToTheStageTheWindowWasAskedFor) {
    const auto story = OpenStory(100102);
    // Picking 100101 first sets the remembered stage apart from the requested 100102; otherwise
    // the return could not show which of the two is used.
    Play({"tap 100101", "seconds 0.6"});
    CUIManager::MoveWindow(MENU_STATE::INVENTORY);
    Play({"wait CUIInventory", "back", "wait CUIStory/StageInfo", "seconds 0.5"});
    EXPECT_EQ(story->CurrentDungeonID(), 100102) << "the stage the window was opened on";
}

TEST_F(StoryWindowTest, TheEnterButtonOfABattleStageOpensTheTeamWindowOnIt) {
    OpenStory(100101);
    Play({"tap CUIStory/StageInfo/Enter", "wait CUIDungeonTeam"});
}

TEST_F(StoryWindowTest, TheAreaButtonOpensTheAreaListAndTheChosenAreaTakesItsDefaultStage) {
    // Gives area 1002 a recorded stage, so that there is a second area to choose from the list.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100201});
    const auto story = OpenStory(100102);
    Play({"expect CUIStory/AreaHeader/CUIStoryAreaScrollCell_1001/Number/Episode EP1",
          "tap CUIStory/AreaHeader/CUIStoryAreaScrollCell_1001",
          "wait CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002", "seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIStory/StageObject/StageInfo/Enter")) << "the stages hide behind the list";
    Play({"tap CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002", "gone CUIStoryAreaSelectPopup", "seconds 0.5"});
    EXPECT_EQ(story->CurrentAreaID(), 1002);
    EXPECT_EQ(story->CurrentDungeonID(), CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(1002));
    // Opening the window stored 100102. Moving to area 1002 changes the current stage but leaves
    // that stored value alone, unlike a tap on a stage.
    EXPECT_EQ(CPlayer::GetStoryDungeonID(STORY_TYPE::MAIN), 100102)
        << "only choosing a stage changes the remembered one";
    // The header cell carries the area ID in its name, so its path changes from 1001 to 1002 along
    // with the area.
    Play({"expect CUIStory/AreaHeader/CUIStoryAreaScrollCell_1002/Number/Episode EP2", "wait CUIStory/StageInfo",
          "shot story-area-chosen.png"});
}

TEST_F(StoryWindowTest, EachAreaShowsItsOwnPictureAndAnEmptySlotKeepsNoLineOfTheAreaBefore) {
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100201});
    const auto story = OpenStory(100102);
    EXPECT_TRUE(story->UsesAreaBG());
    EXPECT_EQ(story->BGTextureName(), "BG_Forest");
    Play({"wait CUIStory/AreaBG", "tap CUIStory/AreaHeader/CUIStoryAreaScrollCell_1001",
          "wait CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002",
          "tap CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002", "gone CUIStoryAreaSelectPopup", "seconds 0.5"});
    EXPECT_EQ(story->BGTextureName(), "BG_Citadel");
    // The cells of the first area are reused for the second; those that now hold no stage draw no line.
    for (const char* line : {"Line1", "Line2", "Line3", "Line4", "Line5"})
        Play({"timeout 1", std::string("gone CUIStory/StageList/0/") + line});
    Play({"shot story-second-area.png"});
}

// A change of difficulty lands on the open area of the other difficulty with the same episode, else on the last open
// one of the season.
TEST_F(StoryWindowTest, AChangeOfDifficultyKeepsTheEpisodeWhereItCan) {
    const auto& stages = StageTables::Instance();
    struct Case {
        int from;
        std::vector<int> hardOpen;
        int landing;
    };
    // Areas 1 and 2 pair with hard areas 11 and 12. From 1 with both open, 11 wins although 12 is
    // the last open one; from 2 with only 11 open, the partner 12 is closed and the window falls
    // back to 11.
    for (const auto& [from, hardOpen, landing] : {Case{1, {11, 12}, 11}, Case{2, {11}, 11}, Case{2, {11, 12}, 12}}) {
        std::vector<WSDungeonData> played;
        for (const int area : {1, 2}) played.push_back({.DungeonID = stages.GetDungeonTemplets(area).front()->ID});
        for (const int area : hardOpen) played.push_back({.DungeonID = stages.GetDungeonTemplets(area).front()->ID});
        // Each case relies on this replacing the earlier record: were area 12 still open from the
        // first case, the second would land on 12 instead of 11.
        CDungeonDataManager::Instance().Initialize(played);
        const auto story = Ui().GetUI<CUIStory>();
        story->PrepareOpen(STORY_TYPE::ORIGIN, 0);
        story->OpenUI();
        Step(2);
        story->ApplyAreaSelection({.AreaID = from, .AreaTemplet = stages.GetAreaTemplet(from), .IsOpen = true});
        // Stops here if the starting area is wrong, since the landing would then prove nothing.
        ASSERT_EQ(story->CurrentAreaID(), from);
        story->OnClickDifficulty(1);
        EXPECT_EQ(story->CurrentDifficulty(), STORY_DIFFICULTY::HARD) << landing;
        EXPECT_EQ(story->CurrentAreaID(), landing) << "from " << from;
        EXPECT_EQ(story->CurrentDungeonID(), CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(landing));
        story->Close();
        Play({"gone CUIStory"});
    }
    // The fixture's constructor adds its two stages but clears none, so the record is emptied
    // here.
    CDungeonDataManager::Instance().Initialize({});
}

// Every season of the story has its tab, the archive's ninth among the old chronicle's four, and the tab of the season
// shown is the one switched on.
TEST_F(StoryWindowTest, EverySeasonOfTheStoryHasItsTab) {
    const auto& stages = StageTables::Instance();
    std::vector<WSDungeonData> played;
    for (const int area : {1, 3, 4, 5, 8000001})
        played.push_back({.DungeonID = stages.GetDungeonTemplets(area).front()->ID});
    CDungeonDataManager::Instance().Initialize(played);
    const auto story = Ui().GetUI<CUIStory>();
    // Opens on the ninth season rather than the first, so the lit tab has to follow the stage
    // asked for.
    story->PrepareOpen(STORY_TYPE::ORIGIN, stages.GetDungeonTemplets(8000001).front()->ID);
    story->OpenUI();
    Play({"wait CUIStory/Body/TabsRow/Difficulty", "seconds 0.5", "shot story_archive.png"});
    ASSERT_EQ(story->CurrentAreaID(), 8000001);
    std::vector<int> seasons;
    int on = 0;
    for (const auto& toggle : Node::FindAnywhere("CUIStory/SeasonTabs")->GetComponentsInChildren<CUIToggle>())
        if (toggle->GetNode()->IsActiveInTree()) {
            seasons.push_back(toggle->m_nIndex);
            if (toggle->IsOn()) on = toggle->m_nIndex;
        }
    // Compares order as well as content: the tabs must be found in the sequence 1, 2, 3, 4, 9.
    EXPECT_EQ(seasons, (std::vector{1, 2, 3, 4, 9}));
    EXPECT_EQ(on, 9);
    story->Close();
    Play({"gone CUIStory"});
    CDungeonDataManager::Instance().Initialize({});
}

// The hard sign of a season is locked while the season's first hard area is closed, and a tap on it says why, unless a
// check earlier in the same frame has already failed. On hard difficulty a season tab asks for that season's hard
// areas and, refused, leaves the window where it was. A story of one season shows no season tabs.
TEST_F(StoryWindowTest, TheHardSignAndTheSeasonTabsFollowWhatIsOpenOfTheHardAreas) {
    const auto& stages = StageTables::Instance();
    const auto first = [&](int area) { return stages.GetDungeonTemplets(area).front()->ID; };
    // Reads the node's own active flag, not that of its parents, and gives false when no such node
    // is found.
    const auto own = [](std::string_view name) {
        const auto node = Node::FindAnywhere("CUIStory/" + std::string(name), true);
        return node && node->IsActive();
    };
    const auto toasts = [] { return ShownNodes::Find("CUIMessageBox").size(); };
    // Areas 1 and 3 are played but hard area 11 is not, so the hard sign starts out locked.
    CDungeonDataManager::Instance().Initialize({{.DungeonID = first(1)}, {.DungeonID = first(3)}});
    const auto story = Ui().GetUI<CUIStory>();
    story->PrepareOpen(STORY_TYPE::ORIGIN, first(1));
    story->OpenUI();
    Play({"wait CUIStory/Body/TabsRow/Difficulty", "seconds 0.5"});
    EXPECT_TRUE(own("Seasons"));
    EXPECT_TRUE(own("HardLock"));
    EXPECT_FALSE(own("HardOpen"));

    story->Refresh();  // its season tab of season 3 fails its check silently
    story->OnClickHardDifficultyLock();
    // Ends the frame shared by the refresh and the first tap, so the second tap is free to show
    // its message.
    Step(1);
    EXPECT_EQ(toasts(), 0u) << "a silent failure earlier in the frame holds the message back";
    story->OnClickHardDifficultyLock();
    // Without the pause, the later wait for a message box could be met by this one.
    Play({"wait CUIMessageBox", "seconds 2.5"});

    // The record changes while the window stays open; the signs are checked only after the
    // selection below has moved it to area 11.
    CDungeonDataManager::Instance().Initialize(
        {{.DungeonID = first(1)}, {.DungeonID = first(3)}, {.DungeonID = first(11)}});
    story->ApplyAreaSelection({.AreaID = 11, .AreaTemplet = stages.GetAreaTemplet(11), .IsOpen = true});
    ASSERT_EQ(story->CurrentDifficulty(), STORY_DIFFICULTY::HARD);
    EXPECT_FALSE(own("HardLock"));
    EXPECT_TRUE(own("HardOpen"));
    // Starts a fresh frame, because a check that failed silently during the selection would hold
    // back the message expected from the season tab.
    Step(1);
    story->OnClickSeasonTab(2);
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(story->CurrentAreaID(), 11) << "season 2 has no hard area open";
    story->Close();
    Play({"gone CUIStory", "seconds 2.5"});

    CDungeonDataManager::Instance().Initialize({{.DungeonID = 100101}});
    OpenStory(100101);
    EXPECT_FALSE(own("Seasons"));
    CDungeonDataManager::Instance().Initialize({});
}

}  // namespace
