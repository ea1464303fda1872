/*
 * Drives the story area popup by taps and direct calls, then checks its area list, its locks and
 * how it closes. The fixture writes the select and close callbacks into one shared log, marking
 * each entry that arrives while the popup is tweening, so a single comparison covers which
 * callbacks ran, in what order and when. The season number check at the end needs no window.
 */
#include "ui/adventure/story_area_select.h"

#include "data/dungeons/stage_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "ui/ui_test.h"

#include <string>
#include <vector>

namespace {

struct StoryAreaSelectTest : UITest {
    StoryAreaSelectTest() {
        // The records carry only their ids, with no clears set, and the list test expects area
        // 1001 open at zero stars.
        for (const int id : {100101, 100102}) CDungeonDataManager::Instance().SetDungeonData({.DungeonID = id});
    }

    Handle<CUIStoryAreaSelectPopup> OpenPopup(int areaID) {
        const auto popup = Ui().GetUI<CUIStoryAreaSelectPopup>();
        popup->Open(
            STORY_TYPE::MAIN, STORY_DIFFICULTY::NORMAL, 1, areaID,
            [this](const CUIStoryAreaData& entry) {
                Calls.push_back("select " + std::to_string(entry.AreaID) + (FadeRunning() ? " fading" : ""));
            },
            [this] { Calls.push_back(std::string("close") + (FadeRunning() ? " fading" : "")); });
        // The half second lets the opening settle: a tween still running from it would also put "
        // fading" in the log.
        Play({"wait CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002", "seconds 0.5"});
        return popup;
    }

    // True during any tween of the popup, so it cannot tell opening from closing.
    bool FadeRunning() const { return Ui().GetUI<CUIStoryAreaSelectPopup>()->IsTweening(); }

    std::vector<std::string> Calls;
};

TEST_F(StoryAreaSelectTest, ItListsTheSeasonsAreasWithTheirLocks) {
    const auto popup = OpenPopup(1001);
    Play({"shot story-area-select.png"});
    EXPECT_EQ(popup->CurrentAreaGroupType(), AREA_GROUP_TYPE::AGT_NEW_NORMAL);
    const auto& list = popup->AreaDataList();
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].AreaID, 1001);
    EXPECT_TRUE(list[0].IsOpen);
    EXPECT_TRUE(list[0].IsSelected);
    EXPECT_EQ(list[1].AreaID, 1002);
    EXPECT_FALSE(list[1].IsOpen);
    EXPECT_FALSE(list[1].IsSelected);
    Play({"expect CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1001/Number/Episode EP1",
          "expect CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1001/Number/Season " + GetML("SYS_SEASON_NAME_{0}", 1),
          "expect CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1001/Stars/StarCount 0/" +
              std::to_string(StageTables::Instance().GetDungeonTotalMissionCountFromArea(1001))});
}

TEST_F(StoryAreaSelectTest, AClosedAreaNamesTheStageThatOpensItAndStays) {
    OpenPopup(1001);
    const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(1002);
    ASSERT_TRUE(before);
    // The prerequisite's name is coloured; what shows is the message around it.
    Play({"tap CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1002", "wait CUIMessageBox/Toast",
          "expect CUIMessageBox/Toast " + GetML("SYS_AREA_LOCK_MES", before->SeasonFullName()), "seconds 0.5"});
    // Empty means neither callback ran: the tap neither selected the area nor began a close.
    EXPECT_TRUE(Calls.empty());
    EXPECT_TRUE(Ui().GetUI<CUIStoryAreaSelectPopup>()->IsOpen);
}

TEST_F(StoryAreaSelectTest, ChoosingAnAreaClosesFirstThenSelectsWhileItFadesOut) {
    OpenPopup(1002);
    Play({"tap CUIStoryAreaSelectPopup/CUIStoryAreaScrollCell_1001", "gone CUIStoryAreaSelectPopup"});
    EXPECT_EQ(Calls, (std::vector<std::string>{"close fading", "select 1001 fading"}));
}

TEST_F(StoryAreaSelectTest, TheCrossClosesOnceAndAReopeningStartsClean) {
    const auto popup = OpenPopup(1001);
    popup->Close();
    // This call comes while the first close is still fading, and must not log a second entry.
    popup->Close();
    Play({"gone CUIStoryAreaSelectPopup"});
    EXPECT_EQ(Calls, (std::vector<std::string>{"close fading"}));
    // Without this the first round's entry would stay in the log and the last comparison would see
    // two.
    Calls.clear();
    OpenPopup(1001);
    Play({"tap CUIStoryAreaSelectPopup/CloseButton", "gone CUIStoryAreaSelectPopup"});
    EXPECT_EQ(Calls, (std::vector<std::string>{"close fading"}));
}

// For example 99 stays 99, while 101 shows as 1 and 103 as 3.
TEST(StoryDisplaySeason, SeasonsAboveNinetyNineCountFromOneAgain) {
    for (const auto [season, shown] : {std::pair{103, 3}, {101, 1}, {7, 7}, {99, 99}})
        EXPECT_EQ(StoryDisplaySeason(season), shown) << season;
}

}  // namespace
