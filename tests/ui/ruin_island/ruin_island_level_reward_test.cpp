#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/ruin_island/ruin_island_grade_popups.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_state_test.h"

namespace {

struct LevelRewardCase {
    const char* state;
    bool firstClear;   ///< The grade is the highest reached, and its first clear comes before the final reward.
    bool lastReached;  ///< The points of the grade's last step are in.
};

class RuinIslandLevelRewardTest : public testing::WithParamInterface<LevelRewardCase>, public RuinIslandStateTest {
public:
    RuinIslandLevelRewardTest() : RuinIslandStateTest(GetParam().state) {
        Ui().GetUI<CUIRuinIsland>()->Open();
        Play({"wait CUIRuinIsland/ChangeGrade", "seconds 0.5"});
    }

    static Handle<Node> Slot(int index) {
        return Node::FindAnywhere("CUIRuinIsland/LevelRewardPanel/Reward" + std::to_string(index + 1), true);
    }
};

// The panel names the grade and shows its final reward, after the first clear's only at the highest grade reached;
// the first clear's items are marked as such and the slots left over are hidden. Its OK leads on to the end of the
// exploration only once the grade's last step is reached, and closes the panel either way.
TEST_P(RuinIslandLevelRewardTest, ShowsTheFirstClearOnlyAtTheHighestGradeAndLeadsOnOnlyOnceTheLastStepIsReached) {
    const LevelRewardCase& reward = GetParam();
    Ui().GetUI<CUIRuinIsland>()->OnClickLevelReward();
    Step(2);
    const Handle<Node> panel = Node::FindAnywhere("CUIRuinIsland/LevelRewardPanel", true);
    ASSERT_TRUE(panel && panel->IsActiveInTree());
    EXPECT_EQ(panel->FindByName("RewardGrade")->GetComponent<Text>()->GetText(),
              GetML("SYS_EXPLORATION_LAST_REWARD", Island().m_CurGrade));

    const int shown = reward.firstClear ? 2 : 1;
    for (int index = 0; index < 5; ++index) EXPECT_EQ(Slot(index)->IsActive(), index < shown) << index;
    const auto firstMark = [](int index) { return Slot(index)->FindByName("m_FirstRewardObj")->IsActiveInTree(); };
    EXPECT_EQ(firstMark(0), reward.firstClear);
    EXPECT_FALSE(firstMark(shown - 1)) << "the final reward is not a first clear's";

    Play({"tap CUIRuinIsland/LevelRewardOk", "seconds 0.5"});
    EXPECT_FALSE(panel->IsActiveInTree());
    EXPECT_EQ(Ui().IsOpen<CUIRuinIslandExplorationCompletePopup>(), reward.lastReached);
}

INSTANTIATE_TEST_SUITE_P(Grades, RuinIslandLevelRewardTest,
                         testing::Values(LevelRewardCase{"island-two-grades", false, false},
                                         LevelRewardCase{"island-last-step", true, true}),
                         [](const auto& info) { return std::string(info.param.firstClear ? "Highest" : "Lower"); });

}  // namespace

namespace {

struct GradeEndCase {
    const char* button;
    int gradeAfter;
};

class RuinIslandGradeEndTest : public testing::WithParamInterface<GradeEndCase>, public RuinIslandStateTest {
public:
    RuinIslandGradeEndTest() : RuinIslandStateTest("island-last-step") {
        Ui().GetUI<CUIRuinIsland>()->Open();
        Play({"wait CUIRuinIsland/ChangeGrade", "seconds 0.5"});
    }
};

// Once the grade's last reward is taken, exploring again stays on the grade just finished and going on moves to the
// next one; either way the rewards come first and the gauge starts over.
TEST_P(RuinIslandGradeEndTest, TheRetryKeepsTheGradeAndTheNextMovesOn) {
    ASSERT_EQ(Island().m_CurGrade, 1);
    Ui().GetUI<CUIRuinIsland>()->OnClickLevelReward();
    Play({"wait CUIRuinIsland/LevelRewardOk", "tap CUIRuinIsland/LevelRewardOk",
          "wait CUIRuinIslandExplorationCompletePopup/Next", "seconds 0.5",
          std::string("tap CUIRuinIslandExplorationCompletePopup/") + GetParam().button,
          "gone CUIRuinIslandExplorationCompletePopup"});
    Play({"wait CUIRewardPopup/Title"});
    for (int left = 4; left > 0 && Node::FindAnywhere("CUIRewardPopup/Title"); --left)
        Play({"seconds 0.5", "tap CUIRewardPopup/Dim", "seconds 1"});
    Play({"gone CUIRewardPopup", "seconds 1"});
    EXPECT_EQ(Island().m_CurGrade, GetParam().gradeAfter);
    Play({"expect CUIRuinIsland/Grade \"" + GetML("SYS_EXPLORATION_GRADE", GetParam().gradeAfter) + "\"",
          "expect CUIRuinIsland/Percent \"" + GetML("SYS_EXPLORATION_PERCENT_COMPLETE", "0.00") + "\""});
}

INSTANTIATE_TEST_SUITE_P(Buttons, RuinIslandGradeEndTest,
                         testing::Values(GradeEndCase{"Retry", 1}, GradeEndCase{"Next", 2}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
