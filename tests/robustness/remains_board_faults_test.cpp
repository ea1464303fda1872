// The remains board's own requests, sent from the board as a tap sends them and failed in each way a network or a
// server fails: the player is told or the request is sent again, the board takes taps again, and what it holds of the
// run (the party's cell and weight, the balance's load) is what the server holds.

#include "features/remains/remains_data_manager.h"
#include "presentation/remains/hexagonal_cell.h"
#include "presentation/remains/remains_character.h"
#include "presentation/remains/remains_manager.h"
#include "request_faults.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/remains/remain_map.h"

#include <fmt/format.h>

namespace {

constexpr int WalkedFloor = 3701;
constexpr int WeightCell = 1070, BalanceCell = 1072;

class RemainsBoardFault : public OnlineUITest,
                          public testing::WithParamInterface<std::tuple<const char*, RequestFailure>> {
protected:
    static CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }

    /// The account in that state, and the board opened on its run as the floor list opens it.
    void OpenBoard(const char* state) {
        Server.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        const auto loaded = std::make_shared<bool>();
        Remains().Initialize(true, [loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; }));
        *loaded = false;
        Remains().RequestRemainsStart(WalkedFloor, true, [loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; }));
        Ui().GetUI<CUIRemainMap>()->Open(WalkedFloor, false, 0);
        Play({"wait CUIRemainMap"});
        EXPECT_TRUE(StepUntilReally(
            [] { return CPveRemainsManager::Instance() && CPveRemainsManager::Instance()->CurrentGrid(); }));
        m_Board = CPveRemainsManager::Instance();
    }

    Handle<CHexagonalCell> Cell(int nodeID) const { return m_Board->CurrentGrid()->GetCell(nodeID); }
    bool IsIdle() const { return m_Board && !m_Board->IsCharacterMoving() && !m_Board->IsActionPlaying(); }

    /// A tap on a cell, and a yes to the question that it asks. The error that a failing request logs meanwhile is what
    /// it should log.
    void TapAndAgree(int nodeID) {
        m_Board->OnClickCellObject(Cell(nodeID), false, false);
        Play({"wait CUIMessageBox/Yes"});
        try {
            Play({"tap CUIMessageBox/Yes"});
        } catch (const DriveFailure&) {
        }
    }

    /// Frames until `done`, in real time for the server, answering yes to every question of the connection. What the
    /// failure logs on the way is what it should log.
    bool Settle(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            m_Told |= Connection().PressAll(true);
            try {
                Step();
            } catch (const DriveFailure&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static RecordingScreen& Connection() { return *CNetwork::Instance()->Screen.As<RecordingScreen>(); }

    /// Sends what `tap` sends with the fault armed, and waits for the board to come to rest.
    void Failing(std::string_view request, const RequestFailure& failure, const std::function<void()>& tap) {
        const std::string path(request);
        const int before = Server.Count(path);
        Server.Inject({path, failure.kind, failure.value, 1});
        tap();
        // A failure that starts the game again takes the board away with it.
        EXPECT_TRUE(Settle([&] { return (IsIdle() || Connection().Restarts > 0) && Server.Count(path) > before; }))
            << "the board stays busy";
        (void)Settle([] { return false; }, 2);
        EXPECT_TRUE(m_Told || Server.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Server.ClearFaults();
    }

    /// The run as the board holds it, and as the server holds it.
    std::string Held() {
        const CRemainsPlayData* play = Remains().PlayInfo.operator->();
        const WSRemainsNodeData* balance = Remains().GetNodeData(BalanceCell);
        return fmt::format("at {} weight {} balance {}", play ? play->NodeID : 0, play ? play->Weight : 0,
                           balance ? balance->Value : 0);
    }
    std::string ServerHeld() {
        const auto info = CNetwork::Request(CWebREQ_RemainsInfo{});
        EXPECT_TRUE(Settle([&] { return info.IsDone(); }));
        if (!info || !info->PlayInfo) return "no run";
        int balance = 0;
        for (const WSRemainsData& floor : info->RemainsList)
            for (const WSRemainsNodeData& node : floor.NodeList)
                if (floor.FloorID == WalkedFloor && node.NodeID == BalanceCell) balance = node.Value;
        return fmt::format("at {} weight {} balance {}", info->PlayInfo->NodeID, info->PlayInfo->Weight, balance);
    }

    /// After a failure the game either started again, which reads the run afresh, or goes on on this board, which
    /// must then agree with the server and take the next tap.
    void ExpectBoardAgreement(int nextCell) {
        if (Connection().Restarts > 0) return;
        EXPECT_EQ(Held(), ServerHeld()) << "the board's run differs from the server's";
        m_Board->OnClickCellObject(Cell(nextCell), false, false);
        EXPECT_TRUE(Settle([&] { return m_Board->CurrentNodeID() == nextCell && IsIdle(); }))
            << "the board takes no tap after the failure";
        EXPECT_EQ(Held(), ServerHeld());
    }

    Handle<CPveRemainsManager> m_Board;
    bool m_Told = false;
};

TEST_P(RemainsBoardFault, IsToldOrSentAgainAndLeavesTheBoardFreeAndAgreed) {
    const auto& [request, failure] = GetParam();
    if (std::string_view(request) == "Move") {
        OpenBoard("remains-run");
        Failing(CWebREQ_RemainsMove::Path, failure, [&] { m_Board->OnClickCellObject(Cell(1004), false, false); });
        ExpectBoardAgreement(1003);
    } else {
        OpenBoard("remains-weights");
        TapAndAgree(WeightCell);
        ASSERT_TRUE(Settle([&] { return IsIdle() && Remains().PlayInfo && Remains().PlayInfo->Weight > 0; }));
        Step(90);  // the weight's own presentation
        Failing(CWebREQ_RemainsActionBeamBalance::Path, failure, [&] { TapAndAgree(BalanceCell); });
        Step(90);
        ExpectBoardAgreement(WeightCell);
    }
}

// A walk that the server refuses outright is told, and not walked: the party stands where it stood, on the server
// too, and the next tap walks it.
TEST_F(RemainsBoardFault, AWalkThatTheServerRefusesLeavesTheBoardFree) {
    OpenBoard("remains-run");
    Server.Inject({std::string(CWebREQ_RemainsMove::Path), FaultKind::Code, 1});
    m_Board->OnClickCellObject(Cell(1004), false, false);
    EXPECT_TRUE(Settle([&] { return m_Told && IsIdle(); })) << "the board stays busy after the refusal";
    EXPECT_EQ(m_Board->CurrentNodeID(), 1001);
    EXPECT_EQ(Connection().Restarts, 0);
    ExpectBoardAgreement(1002);
}

// The carried fire that the server refuses to set off at the bombs is carried still, on the board as on the server,
// and the braziers stay dark; while its request is out the board takes no tap, and once refused the next tap on the
// party's cell sets the bombs off and spends it.
TEST_F(RemainsBoardFault, ABombFireThatTheServerRefusesIsCarriedStillAndTheNextTapSpendsIt) {
    OpenBoard("remains-braziers-open");
    TapAndAgree(1076);
    ASSERT_TRUE(Settle([&] { return IsIdle() && m_Board->BrazierEndTurn > 0; })) << "no fire was taken";
    const auto fire = [&] {
        const Handle<Node> flame = m_Board->m_CurrentCharacter ? m_Board->m_CurrentCharacter->m_FlameEffect : nullptr;
        return fmt::format("fire {} {} shown {} brazier {}", m_Board->BrazierEndTurn > 0,
                           Remains().PlayInfo->BrazierTurn, flame && flame->IsActive(),
                           Cell(1076)->State() == HEXACELL_STATE::ACTION ? "dark" : "lit");
    };
    const auto serverFire = [&] {
        const auto info = CNetwork::Request(CWebREQ_RemainsInfo{});
        EXPECT_TRUE(Settle([&] { return info.IsDone(); }));
        int taken = 0;
        for (const WSRemainsData& floor : info->RemainsList)
            for (const WSRemainsNodeData& node : floor.NodeList)
                if (floor.FloorID == WalkedFloor && node.NodeID == 1076) taken = node.ActionType;
        const int turns = info->PlayInfo ? info->PlayInfo->BrazierTurn : 0;
        return fmt::format("fire {} {} shown {} brazier {}", turns > 0, turns, turns > 0, taken != 0 ? "dark" : "lit");
    };

    const std::string action(CWebREQ_RemainsAction::Path);
    const int sent = Server.Count(action);
    Server.Inject({action, FaultKind::Code, 1});
    // Round past the beaten foe to the bombs, a cell at a time, until the fire reaches them.
    for (const int nodeID : {1090, 1091, 1092}) {
        if (Server.Count(action) > sent) break;
        m_Board->OnClickCellObject(Cell(nodeID), false, false);
        ASSERT_TRUE(Settle([&] {
            return Server.Count(action) > sent || (m_Board->CurrentNodeID() == nodeID && IsIdle());
        })) << nodeID;
    }
    ASSERT_GT(Server.Count(action), sent) << "the fire never reached the bombs";
    // Out at the server: the board waits for its word.
    m_Board->OnClickCellObject(Cell(m_Board->CurrentNodeID()), false, false);
    EXPECT_TRUE(Settle([&] { return m_Told && IsIdle(); })) << "the board stays busy after the refusal";
    EXPECT_EQ(Server.Count(action), sent + 1) << "the fire was sent to the bombs twice";
    EXPECT_EQ(Connection().Restarts, 0);
    EXPECT_EQ(fire(), serverFire());
    EXPECT_GT(m_Board->BrazierEndTurn, 0);

    Server.ClearFaults();
    m_Board->OnClickCellObject(Cell(m_Board->CurrentNodeID()), false, false);
    EXPECT_TRUE(Settle([&] { return Server.Count(action) > sent + 1 && IsIdle() && m_Board->BrazierEndTurn == 0; }))
        << "the next tap did not set the bombs off";
    EXPECT_EQ(fire(), serverFire());
}

INSTANTIATE_TEST_SUITE_P(Remains, RemainsBoardFault,
                         testing::Combine(testing::Values("Move", "BeamBalance"), testing::ValuesIn(RequestFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

}  // namespace
