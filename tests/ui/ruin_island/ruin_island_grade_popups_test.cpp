#include "ui/ruin_island/ruin_island_grade_popups.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/text.h"
#include "ui/ui_test.h"

namespace {

using RuinIslandCompletePopupTest = UITest;

// Below the last grade the popup names the power that the next grade's last boss asks for and offers to go on; at
// the last grade it states the grade alone. Each grade ends on another lord here, so that the next grade's is told
// from the grade's own.
TEST_F(RuinIslandCompletePopupTest, OnlyAGradeBelowTheLastOffersTheNextWithItsBossPower) {
    LoadRows(TEMPLET_TYPE::ExplorationTemplet, R"(
        <Row ID="1" BossDungeonIDList="3810121,3810122"/>
        <Row ID="2" BossDungeonIDList="3810122,3810121"/>
        <Row ID="3" BossDungeonIDList="3810121,3810122"/>)");
    CRuinIslandData& island = *CDataManager::m_RuinIsland();
    const int kept = island.m_CurGrade;
    const auto popup = Ui().GetUI<CUIRuinIslandExplorationCompletePopup>();
    const auto shown = [&](const char* name) { return popup->GetNode()->FindByName(name)->IsActiveInTree(); };
    const auto text = [&](const char* name) {
        return popup->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    for (const int grade : {1, 2, 3}) {
        SCOPED_TRACE(grade);
        island.m_CurGrade = grade;
        popup->Open();
        Play({"wait CUIRuinIslandExplorationCompletePopup/GradeInfo", "seconds 0.5"});
        EXPECT_EQ(text("GradeInfo"), GetML("SYS_EXPLORATION_COMPLETE_POPUP_GRADE", grade));
        const bool more = grade < 3;
        EXPECT_EQ(shown("Next"), more);
        EXPECT_EQ(shown("BattlePower"), more);
        if (more)
            EXPECT_EQ(text("BattlePower"),
                      GetML("SYS_EXPLORATION_COMPLETE_POPUP_BATTLEPOWER", grade == 1 ? 4500 : 9000));
        popup->CloseUI();
        Play({"gone CUIRuinIslandExplorationCompletePopup/GradeInfo"});
    }
    island.m_CurGrade = kept;
}

}  // namespace
