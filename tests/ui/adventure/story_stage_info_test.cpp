/*
 * Checks the panel that describes a chosen stage: its boss, missions, stars, rewards and enter
 * button. The fixture keeps one panel and opens it on one stage after another, so anything left
 * from the stage before would show. The panel reports an entered stage through a callback, which
 * here only collects the ID in Entered. Clear records are set in CDungeonDataManager before Open,
 * since the panel is checked right after it.
 */
#include "ui/adventure/story_stage_info.h"

#include "assets/patch/download_manager.h"
#include "data/dungeons/dungeon_tables.h"
#include "engine/scene/clock.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr int PlainStage = 100101;       // two soldiers
constexpr int MissionStage = 100103;     // three clear missions, no boss
constexpr int BossStage = 100106;        // the area's boss in its last wave
constexpr int StoryOnlyStage = 7900104;  // plays a story, with a first-clear reward

struct StoryStageInfoTest : UITest {
    StoryStageInfoTest() {
        Panel = Instantiate("CUIStoryStageInfoItem", CUIRoot::Instance()->RootRectTransform->GetNode())
                    ->GetComponent<CUIStoryStageInfoItem>();
    }

    // The callback stands in for the window that would go on to the team. The Step afterwards lets
    // the panel settle before a test looks at it.
    void Open(int dungeonID) {
        Panel->Open(
            StageTables::Instance().GetDungeonTemplet(dungeonID), [this](auto d) { Entered.push_back(d->ID); }, false);
        Step();
    }
    // Asks through the tree, so a part also counts as hidden when only a parent of it is switched
    // off.
    bool Shown(std::string_view name) const { return Panel->GetNode()->FindByName(name)->IsActiveInTree(); }

    Handle<CUIStoryStageInfoItem> Panel;
    std::vector<int> Entered;
};

TEST_F(StoryStageInfoTest, AStageWithoutABossShowsNoneRatherThanThePreviousStagesBoss) {
    const auto boss =
        CDungeonDataManager::Instance().GetDungeonMonsters(StageTables::Instance().GetDungeonTemplet(BossStage), true);
    ASSERT_FALSE(boss.empty());
    // A type above CT_NAMED_MONSTER is a boss, and the list has to begin with it. This makes sure
    // that the stage suits the checks below.
    EXPECT_GT(int(boss.front()->Type), int(CHARACTER_TYPE::CT_NAMED_MONSTER)) << "the boss heads the row";

    Open(BossStage);
    EXPECT_TRUE(Shown("Boss"));
    Open(PlainStage);
    EXPECT_FALSE(Shown("Boss"));
    // Opened once more to see that the row hidden for the plain stage comes back.
    Open(BossStage);
    EXPECT_TRUE(Shown("Boss"));
}

TEST_F(StoryStageInfoTest, EachMissionRowShowsWhetherItsMissionIsCleared) {
    // Entry n - 1 belongs to row n, so only the second row is cleared.
    CDungeonDataManager::Instance().SetDungeonData(
        {.DungeonID = MissionStage, .MissionClear = {0, 1, 0}, .ClearCount = 1});
    Open(MissionStage);
    const auto row = [this](int n) { return Panel->GetNode()->FindByName(Format("Mission{0}", n)); };
    for (const auto [n, cleared] : {std::pair{1, false}, {2, true}, {3, false}}) {
        ASSERT_TRUE(row(n)->IsActiveInTree()) << n;
        EXPECT_EQ(row(n)->FindByName("Cleared")->IsActive(), cleared) << n;
        EXPECT_EQ(row(n)->FindByName("Open")->IsActive(), !cleared) << n;
        EXPECT_FALSE(row(n)->FindByName("Text")->GetComponent<Text>()->GetText().empty()) << n;
    }
    // Stars fill from the left by the number of cleared missions, not by their place: the second
    // mission alone lights Star1.
    EXPECT_TRUE(Shown("Star1") && !Shown("Star2") && !Shown("Star3")) << "one mission cleared is one star";
}

TEST_F(StoryStageInfoTest, TheEnterButtonHandsTheStageToTheWindowOnce) {
    Open(PlainStage);
    EXPECT_EQ(Panel->GetNode()->FindByName("EnterText")->GetComponent<Text>()->GetText(), GetML("SYS_SELECT_DECKINFO"));
    Panel->OnClickSelectTeam();
    // No download map is applied here, so the callback comes within the click itself. Comparing
    // the whole list also catches a second call.
    EXPECT_EQ(Entered, std::vector<int>{PlainStage});
    EXPECT_FALSE(Panel->RewardSlotDatas().empty()) << "a battle stage lists its first and repeat rewards";
}

TEST_F(StoryStageInfoTest, AStoryOnlyStageShowsItsFirstRewardAsTakenOnceCleared) {
    // The uncleared round runs first, because the record set in the second one stays in the
    // manager.
    for (const bool cleared : {false, true}) {
        if (cleared) CDungeonDataManager::Instance().SetDungeonData({.DungeonID = StoryOnlyStage, .ClearCount = 1});
        Open(StoryOnlyStage);
        EXPECT_TRUE(Shown("Scenario") && Shown("ScenarioReward")) << cleared;
        EXPECT_FALSE(Shown("Battle") || Shown("Stars") || Shown("ResearchPoints")) << cleared;
        EXPECT_EQ(Panel->GetNode()->FindByName("EnterText")->GetComponent<Text>()->GetText(),
                  GetML("SYS_DUNGEON_ENTER"));
        ASSERT_EQ(Panel->RewardSlotDatas().size(), 1u) << cleared;
        // The reward keeps its single slot in both rounds; once cleared it swaps the first-clear
        // mark for the taken mark.
        EXPECT_EQ(Panel->RewardSlotDatas().front()->IsFirst, !cleared);
        EXPECT_EQ(Panel->RewardSlotDatas().front()->IsRewarded, cleared);
    }
}

TEST_F(StoryStageInfoTest, TheBackKeyClosesTheRewardListBeforeTheMissionList) {
    Open(MissionStage);
    const auto reward = Panel->GetNode()->FindByName("RewardInfo");
    const auto mission = Panel->GetNode()->FindByName("MissionInfo");
    reward->SetActive(true);
    mission->SetActive(true);
    // True means that the key was used up by closing one list. Each press closes only one, the
    // reward list first.
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(reward->IsActive());
    EXPECT_TRUE(mission->IsActive());
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(mission->IsActive());
    EXPECT_FALSE(Panel->OnTopSubMenuBackStep()) << "the window handles the key once both are closed";
}

// With the rest of the game fetched on demand, the stage waits for its area and then for the loader to settle.
TEST_F(StoryStageInfoTest, OnDemandTheEnterButtonWaitsForTheAreaAndAFifthOfASecond) {
    // Applying a map, even one with a single name, switches the manager to fetching on demand,
    // which the ASSERT confirms.
    CBundleDownloadManager::Instance()->ApplyDownloadMap(R"({"initialNames": ["a"]})");
    ASSERT_TRUE(CBundleDownloadManager::Instance()->IsUsingLocalManifest());
    Open(PlainStage);
    // Taken before the press, so the measured time covers the whole wait for the area and the
    // pause after it.
    const double pressed = Time::Now();
    Panel->OnClickSelectTeam();
    EXPECT_TRUE(Entered.empty());
    ASSERT_TRUE(StepUntil([&] { return !Entered.empty(); }));
    // The pause is 0.2 seconds; the small allowance takes up rounding in the summed frame times.
    EXPECT_GE(Time::Now() - pressed, 0.2 - 1e-4) << "the loader had no time to settle";
    EXPECT_EQ(Entered, std::vector<int>{PlainStage});
}

}  // namespace
