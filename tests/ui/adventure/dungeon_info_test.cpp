/*
 * Checks the panel that describes a stage before battle, together with its mission list and reward
 * list. A test stores a clear record where it needs one, opens the panel on a stage from the
 * tables, and calls the click handlers directly instead of tapping. The same panel is opened for
 * one stage after another, which brings out anything left over from the stage before. The callback
 * given to the panel only counts, so a test can tell whether battle would have been entered.
 */
#include "ui/adventure/dungeon_info.h"

#include "data/dungeons/dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "ui/adventure/story_stage_info.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

// Chosen for what their table rows hold. The tests need InfoPlainStage to have no boss but both
// first and repeat rewards, InfoMissionStage to have three missions and some reward, InfoBossStage
// to have a boss, and InfoFourRewardStage to list exactly four rewards. A change to those rows can
// fail a test without any change to the panel.
constexpr int InfoPlainStage = 100101;
constexpr int InfoMissionStage = 100103;
constexpr int InfoBossStage = 100106;
constexpr int InfoFourRewardStage = 100104;

struct DungeonInfoTest : UITest {
    DungeonInfoTest() {
        Panel = Instantiate("CUIAdventureDungeonInfoItem", CUIRoot::Instance()->RootRectTransform->GetNode())
                    ->GetComponent<CUIAdventureDungeonInfoItem>();
    }

    // The clear record has to be stored before this call, as the panel is filled here. Step then
    // lets the panel settle before it is read.
    void Open(int dungeonID) {
        Panel->Open(StageTables::Instance().GetDungeonTemplet(dungeonID), [this] { ++Entered; }, true);
        Step();
    }
    Handle<Node> Find(std::string_view name) const { return Panel->GetNode()->FindByName(name); }

    Handle<CUIAdventureDungeonInfoItem> Panel;
    int Entered = 0;
};

TEST(DungeonInfoRules, AResearchEventAddsItsShareOfThePointsCutToWholePoints) {
    // 50 per cent of 7 is 3.5, cut to 3, which makes 10 where rounding would make 11. 33 per cent
    // is 2.31, cut to 2, which makes 9.
    EXPECT_EQ(CUIStoryStageInfoItem::WithResearchRate(7, 50), 10);
    EXPECT_EQ(CUIStoryStageInfoItem::WithResearchRate(7, 0), 7);
    EXPECT_EQ(CUIStoryStageInfoItem::WithResearchRate(7, 33), 9);
    EXPECT_EQ(CUIStoryStageInfoItem::WithResearchRate(3, 10), 3) << "0.3 of a point is none";
}

TEST_F(DungeonInfoTest, ADungeonWithoutABossShowsNoneRatherThanThePreviousOnesBoss) {
    // The boss stage has to come first: on a fresh panel the plain stage alone would not show that
    // an earlier boss is cleared away.
    Open(InfoBossStage);
    EXPECT_TRUE(Find("Boss")->IsActiveInTree());
    Open(InfoPlainStage);
    EXPECT_FALSE(Find("Boss")->IsActiveInTree());
}

// The first battle has neither clear missions nor repeat rewards: no mission button, and no reward list to open.
TEST_F(DungeonInfoTest, ADungeonWithoutMissionsOrRepeatRewardsOffersNeitherList) {
    for (const auto [dungeonID, missions] : {std::pair{1, false}, {InfoMissionStage, true}}) {
        Open(dungeonID);
        EXPECT_EQ(Find("MissionInfoButton")->IsActive(), missions) << dungeonID;
        // For stage 1 the click must do nothing, while for InfoMissionStage it opens the list; the
        // back step then closes it again.
        Panel->OnClickRewardInfo();
        EXPECT_EQ(Find("RewardInfo")->IsActive(), missions) << dungeonID;
        Panel->OnTopSubMenuBackStep();
    }
    EXPECT_EQ(Entered, 0);
}

TEST_F(DungeonInfoTest, TheMissionListShowsEachMissionInTheLookOfItsStateAndEntersOnce) {
    CDungeonDataManager::Instance().SetDungeonData(
        {.DungeonID = InfoMissionStage, .MissionClear = {1, 0, 1}, .ClearCount = 1});
    Open(InfoMissionStage);
    Panel->OnClickMissionInfo();
    Step();
    const auto popup = Find("MissionInfo");
    ASSERT_TRUE(popup->IsActiveInTree());
    // Rows are named from 1 while the flags in MissionClear count from 0, so {1, 0, 1} leaves only
    // Mission2 open.
    for (const auto [n, cleared] : {std::pair{1, true}, {2, false}, {3, true}}) {
        const auto row = popup->FindByName(Format("Mission{0}", n));
        EXPECT_EQ(row->FindByName("Cleared")->IsActive(), cleared) << n;
        EXPECT_EQ(row->FindByName("Open")->IsActive(), !cleared) << n;
        const auto text = row->FindByName(cleared ? "ClearedText" : "OpenText");
        EXPECT_TRUE(text->IsActive()) << n;
        EXPECT_FALSE(text->GetComponent<Text>()->GetText().empty()) << n;
    }
    // Choosing the team must run the callback a single time and close the list as well.
    popup->GetComponent<CUIAdventureMissionInfoPopup>()->OnClickSelectTeam();
    EXPECT_EQ(Entered, 1);
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(DungeonInfoTest, TheBackKeyClosesTheRewardListFirstThenTheMissionList) {
    Open(InfoMissionStage);
    Panel->OnClickMissionInfo();
    Panel->OnClickRewardInfo();
    Step();
    ASSERT_TRUE(Find("RewardInfo")->IsActive());
    EXPECT_FALSE(Find("RewardInfo")->GetComponent<CUIAdventureDungeonRewardInfoPopup>()->Shown().empty());
    // The return value tells whether a list was closed: true for the reward list on top, true for
    // the mission list beneath it, and false once none is left.
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(Find("RewardInfo")->IsActive());
    EXPECT_TRUE(Find("MissionInfo")->IsActive());
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(Find("MissionInfo")->IsActive());
    EXPECT_FALSE(Panel->OnTopSubMenuBackStep());
    EXPECT_EQ(Entered, 0);
}

// Once the stage is cleared, its first rewards come first, marked as received rather than as first rewards, and the
// repeat rewards follow them unmarked; before the clear the first rewards carry the first-reward mark.
TEST_F(DungeonInfoTest, TheRewardListPutsTheFirstRewardsMarkedByTheClearBeforeTheRepeatOnes) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(InfoPlainStage);
    ASSERT_TRUE(dungeon);
    RewardSlotList first;
    RewardSlotList repeat;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->FirstRewardID), first);
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(dungeon->RewardID), repeat);
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(repeat.empty());

    // MissionClear is the same in both rounds, so the marks can only follow ClearCount.
    for (const bool cleared : {false, true}) {
        CDungeonDataManager::Instance().SetDungeonData(
            {.DungeonID = InfoPlainStage, .MissionClear = {1, 1, 1}, .ClearCount = cleared ? 1 : 0});
        Open(InfoPlainStage);
        Panel->OnClickRewardInfo();
        const auto& shown = Find("RewardInfo")->GetComponent<CUIAdventureDungeonRewardInfoPopup>()->Shown();
        // The list may hold more lines after these, but not fewer. The assert also keeps the
        // indices below in range: with two first rewards, the repeat ones start at shown[2].
        ASSERT_GE(shown.size(), first.size() + repeat.size()) << cleared;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(shown[i]->ItemId, first[i]->ItemId) << cleared << " " << i;
            EXPECT_EQ(shown[i]->IsFirst, !cleared) << cleared << " " << i;
            EXPECT_EQ(shown[i]->IsRewarded, cleared) << cleared << " " << i;
        }
        for (size_t i = 0; i < repeat.size(); ++i) {
            const auto& line = shown[first.size() + i];
            EXPECT_EQ(line->ItemId, repeat[i]->ItemId) << cleared << " " << i;
            EXPECT_FALSE(line->IsFirst || line->IsRewarded) << cleared << " " << i;
        }
        Panel->OnTopSubMenuBackStep();
    }
}

// In a stage's panel, as narrow as the story's, the list wraps its rewards into rows instead of cutting the last.
TEST_F(DungeonInfoTest, TheRewardListShowsEveryRewardWholeInANarrowPanel) {
    const Handle<Node> panel = Instantiate("CUIAdventureDungeonRewardInfoPopup", Panel->GetNode());
    const Handle<RectTransform> rect = panel->GetRect();
    // Both anchors lie on one point, so the box keeps the size given next instead of stretching
    // with its parent.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSize({416, 440});
    const auto popup = panel->GetComponent<CUIAdventureDungeonRewardInfoPopup>();
    popup->Open(StageTables::Instance().GetDungeonTemplet(InfoFourRewardStage), {});
    Step();
    Step();
    ASSERT_EQ(popup->Shown().size(), 4u);
    const Rect view = panel->FindByName("Viewport")->GetRect()->ScreenRect();
    size_t whole = 0;
    for (const Handle<Node>& cell : panel->FindByName("Content")->Children()) {
        if (!cell->IsActiveInTree()) continue;
        const Rect place = cell->GetRect()->ScreenRect();
        EXPECT_TRUE(place.x >= view.x && place.y >= view.y && place.XMax() <= view.XMax() &&
                    place.YMax() <= view.YMax())
            << "a reward at " << place.x << "," << place.y << " leaves the view " << view.x << "," << view.y << " "
            << view.width << "x" << view.height;
        // Counts the active cells, whichever way the check above went. The comparison with 4
        // catches a reward that got no cell, which the loop alone would pass over.
        ++whole;
    }
    EXPECT_EQ(whole, 4u);
}

}  // namespace
