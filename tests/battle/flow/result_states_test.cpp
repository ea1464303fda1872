#include "battle/flow/states/state_result.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/node.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/state_machine.h"
#include "foundation/text.h"
#include "ui/battle/result_window.h"
#include "ui/framework/message_box.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/ui_test.h"

namespace {

class RealtimeResultState : public UITest {
protected:
    RealtimeResultState() {
        machine = Node::Create("Battle")->AddComponent<CStateMachine>();
        state = MakeShared<CStateResultPvpRealtime>(BATTLE_STATE::RESULT_PVPREALTIME, machine);
        // A player still signed in to the battle server, with a normal match to go back to.
        Manager().SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL});
        Manager().IsLogin = true;
    }
    ~RealtimeResultState() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    Handle<CStateMachine> machine;
    Shared<CStateResultPvpRealtime> state;
};

}  // namespace

TEST_F(RealtimeResultState, AMatchWithoutAWinnerIsToldAndTheModeIsEnteredAgainOnceTheNoticeCloses) {
    Manager().CurrentMatchInfo().WinnerUID = 0;
    state->ShowResultUI();
    Play({"wait CUIMessageBox/Yes", "expect CUIMessageBox/Message " + GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01")});
    // Re-entering a normal match signs out of the last one first.
    EXPECT_TRUE(Manager().IsLogin);
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_FALSE(Manager().IsLogin);
}

TEST_F(RealtimeResultState, AMatchWithAWinnerShowsNoNoticeButTheResult) {
    Manager().CurrentMatchInfo().WinnerUID = 7;
    state->ShowResultUI();
    Step(10);
    EXPECT_FALSE(CanReach("CUIMessageBox/Yes"));
    EXPECT_TRUE(state->m_ResultWindow && state->m_ResultWindow->IsOpen);
    EXPECT_TRUE(Manager().IsLogin);
}

// The window tells the end that the battle took from the winner the server named.
TEST_F(RealtimeResultState, TheWindowShowsTheEndThatTheBattleTookFromTheServersWinner) {
    const Handle<CDungeonScene> scene = Node::Create("Battle")->AddComponent<CDungeonScene>();
    Manager().CurrentMatchInfo().WinnerUID = 7;
    const auto shown = [](const char* name) {
        const Handle<Node> node = Node::FindAnywhere(name);
        return node && node->IsActiveInTree();
    };
    for (const bool won : {true, false}) {
        scene->FinishType = won ? FINISH_TYPE::CLEAR : FINISH_TYPE::FAIL;
        state->ShowResultUI();
        Step(10);
        ASSERT_TRUE(state->m_ResultWindow && state->m_ResultWindow->IsOpen);
        EXPECT_EQ(shown("CUIPvpRealtimeResultWindow/ResultBG/Victory"), won);
        EXPECT_EQ(shown("CUIPvpRealtimeResultWindow/ResultBG/Defeat"), !won);
        state->m_ResultWindow->CloseUI();
        Step(30);
    }
}

// An onlooker has no result of their own: when the room closes, they go back to the real-time lobby.
TEST_F(RealtimeResultState, AnOnlookerWhoseRoomClosesGoesBackToTheRealtimeLobby) {
    const Handle<CDungeonScene> scene = Node::Create("Battle")->AddComponent<CDungeonScene>();
    ASSERT_FALSE(Manager().PvpRealtimeMatch().IsMyMatch());
    scene->HandleEvent(IEventType::PVP_REAL_TIME_ROOM_EXIT, {});
    // Re-entering the real-time lobby signs out of the room first.
    EXPECT_FALSE(Manager().IsLogin);
}

// The win pose's event and the fallback that opens the window without it may both ask for the result: whichever comes
// later, after the window opened, opens nothing again.
TEST_F(UITest, TheResultWindowOfADungeonBattleIsOpenedOnceHoweverOftenItIsAskedFor) {
    const Handle<CDungeonScene> scene = Node::Create("Battle")->AddComponent<CDungeonScene>();
    const Handle<CStateMachine> machine = scene->GetNode()->AddComponent<CStateMachine>();
    const Shared<CStateResult> state = MakeShared<CStateResult>(BATTLE_STATE::RESULT, machine);
    scene->FinishType = FINISH_TYPE::FAIL;
    state->ShowResultUI();
    Step(10);
    ASSERT_TRUE(state->ResultWindow && state->ResultWindow->IsOpen);
    state->ResultWindow->Close();
    Step(30);
    ASSERT_FALSE(state->ResultWindow->IsOpen);
    state->ShowResultUI();
    Step(10);
    EXPECT_FALSE(state->ResultWindow->IsOpen);
}
