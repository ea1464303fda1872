#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_state_test.h"

namespace {

/// A new player's island at grade 1, with grade 2 open to move to, and the main window over it.
struct RuinIslandGradesTest : RuinIslandStateTest {
    RuinIslandGradesTest() : RuinIslandStateTest("island-two-grades") {
        Ui().GetUI<CUIRuinIsland>()->Open();
        Play({"wait CUIRuinIsland/ChangeGrade", "seconds 0.5"});
    }
};

TEST_F(RuinIslandGradesTest, ThePickerStaysWithinTheOpenGradesAndMovesOnlyToAnother) {
    Play({"tap CUIRuinIsland/ChangeGrade", "wait GradeToolTip/SelectedGrade",
          "expect GradeToolTip/SelectedGrade \"Grade 1\"", "tap GradeToolTip/Front", "tap GradeToolTip/Front",
          "expect GradeToolTip/SelectedGrade \"Grade 2\"", "tap GradeToolTip/Back", "tap GradeToolTip/Back",
          "tap GradeToolTip/Back", "expect GradeToolTip/SelectedGrade \"Grade 1\"",
          "tap GradeToolTip/ChangeGradeButton"});
    ExpectToast("The island is at that grade already.");

    Play({"tap GradeToolTip/Front", "tap GradeToolTip/ChangeGradeButton", "wait GradeConfirm/GradeTitle",
          "expect GradeConfirm/GradeTitle \"Move the island to grade 2?\"",
          "expect GradeConfirm/GradeCount \"Changes left today: 3/3\"", "tap GradeConfirm/ConfirmChange"});
    ExpectToast("The island is now at grade 2.");
    EXPECT_EQ(Island().m_CurGrade, 2);
    EXPECT_EQ(Island().m_RemainChangeGradeCount, 2);
    Play({"expect CUIRuinIsland/Grade \"Grade 2\""});
}

}  // namespace
