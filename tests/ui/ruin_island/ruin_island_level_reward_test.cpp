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
