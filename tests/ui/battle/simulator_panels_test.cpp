/*
 * Drives the simulator board through its public calls and reads back the labels they write, found
 * by node name. The fixture instantiates a board for each test, so counts start at zero and then
 * build up from call to call.
 */
#include <gtest/gtest.h>

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "ui/battle/simulator_panels.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class SimulatorBoard : public UITest {
protected:
    std::string TextOf(std::string_view name) const {
        return m_Board->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    Handle<CUIHudSimulator> m_Board = Instantiate("CUIHudSimulator", CUIRoot::Instance()->RootRectTransform->GetNode())
                                          ->GetComponent<CUIHudSimulator>();
};

TEST_F(SimulatorBoard, CountsWinsAndTurnsPerSideAndAResetClearsOnlyTheTurnsAndTheLog) {
    m_Board->SetScore(TEAM_TYPE::USER, 1001, 2002);
    m_Board->SetScore(TEAM_TYPE::USER, 1003, 2004);
    m_Board->SetScore(TEAM_TYPE::ENEMY, 1005, 2006);
    // The first argument names the winner, so two user calls and one enemy call read 2:1. The ids
    // are not tallied: the last call's 1005 and 2006 replace the earlier pairs.
    EXPECT_EQ(TextOf("Score"), "Score 2:1");
    EXPECT_EQ(TextOf("MVP"), "MVP: UserTeam[1005] EnemyTeam[2006]");

    m_Board->SetTurnCount(TEAM_TYPE::USER);
    m_Board->SetTurnCount(TEAM_TYPE::ENEMY);
    m_Board->SetTurnCount(TEAM_TYPE::ENEMY);
    EXPECT_EQ(TextOf("Turns"), "Turn Count 1:2");

    m_Board->Log(TEAM_TYPE::USER, "Play Skill [{0}]", 7);
    m_Board->Reset();
    EXPECT_EQ(TextOf("Turns"), "Turn Count 0:0");
    EXPECT_EQ(TextOf("Log"), "");
    EXPECT_EQ(m_Board->WinCountUser, 2);
    EXPECT_EQ(m_Board->WinCountEnemy, 1);
}

TEST_F(SimulatorBoard, TheLogColoursEachSidesLinesAndItsToggleShowsOrHidesIt) {
    m_Board->Log(TEAM_TYPE::USER, "Play Skill [{0}] Target[{1}]", 7, "");
    m_Board->Log(TEAM_TYPE::ENEMY, "Play Skill [{0}]", 8);
    m_Board->Log(TEAM_TYPE(5), "Play Skill [{0}]", 9);
    // A team that is neither side adds no text but still its line break, hence two breaks at the
    // end.
    EXPECT_EQ(TextOf("Log"), "<color=white>Play Skill [7] Target[]</color>\n<color=red>Play Skill [8]</color>\n\n");

    m_Board->OnTglLog(false);
    EXPECT_FALSE(m_Board->GetNode()->FindByName("LogBox")->IsActive());
    m_Board->OnTglLog(true);
    EXPECT_TRUE(m_Board->GetNode()->FindByName("LogBox")->IsActive());
}
