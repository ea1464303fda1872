#include "ui/chase/chase_boss.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/chase/chase_board.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

/// The chase entry over a scripted service that answers every request of the mode with nothing new.
struct ChaseBossTest : LobbyUITest {
    ChaseBossTest() {
        for (const char* path : {"irregular/chase/boss/list", "irregular/info", "irregular/chase/log",
                                 "irregular/chase/reward", "irregular/restoreTicket"})
            Service.Answer(path, "{}");
        CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_IRREGULAR_CHASE),
                            .Quantity = 5,
                            .ResetTime = "2030-01-01 00:00:00"});
        Irregular->m_ResetDateTime = CPlayer::ServerTime_RealTime().AddDays(3);
        Irregular->WatchChaseIntroAnimation();
    }
    ~ChaseBossTest() override { Irregular->Release(); }

    void OpenWith(int logs) {
        Irregular->SetChaseLogs(std::vector<WSIrregularChaseLogData>(size_t(logs), {.ChaseID = 1}));
        Window->Open();
        ASSERT_TRUE(StepUntil([this] { return Window->IsOpen; }));
    }
    std::string FirstAccess() const {
        return Window->GetNode()->FindByName("AccessText")->GetComponent<Text>()->GetText();
    }
    static bool Shows(const std::string& wording) {
        return std::ranges::any_of(Node::FindComponentsAnywhere<Text>(),
                                   [&](const auto& text) { return text->GetText() == wording; });
    }

    Handle<CIrregularData> Irregular = CDataManager::IrregularData();
    Handle<CUIChaseBoss> Window = Ui().GetUI<CUIChaseBoss>();
};

// The slot may be entered freely up to eight waiting results; with nine it says so but the board still opens, and
// past ten the board stays shut.
TEST_F(ChaseBossTest, TheWaitingResultsOfAGroupDecideItsAccessAndItsBoard) {
    struct Case {
        int logs;
        const char* access;
        bool opens;
    };
    for (const Case& c :
         {Case{8, "SYS_IRR_CHASE_34", true}, Case{9, "SYS_IRR_CHASE_35", true}, Case{11, "SYS_IRR_CHASE_35", false}}) {
        SCOPED_TRACE(c.logs);
        OpenWith(c.logs);
        EXPECT_EQ(FirstAccess(), GetML(c.access));
        Window->OnClickBoss(0);
        const auto board = Ui().GetUI<CUIChaseBoard>();
        if (c.opens) {
            EXPECT_TRUE(StepUntil([&] { return board->IsOpen; }));
            board->Close();
            EXPECT_TRUE(StepUntil([&] { return !board->IsOpen; }));
        } else {
            EXPECT_TRUE(StepUntil([] { return Shows(GetML("SYS_IRR_CHASE_61")); }));
            Step(10);
            EXPECT_FALSE(board->IsOpen);
        }
    }
}

// The rooms are counted once at the opening; another count within the cool time asks the server nothing.
TEST_F(ChaseBossTest, TheRoomCountWaitsItsCoolTime) {
    OpenWith(0);
    Step(30);
    const size_t asked = Service.Requests("irregular/chase/boss/list").size();
    ASSERT_GT(asked, 0u);
    Window->OnClickRoomUpdate();
    Step(30);
    EXPECT_EQ(Service.Requests("irregular/chase/boss/list").size(), asked);
}

// With no boss over and nothing given up, closing the records claims nothing but still reads the state again.
TEST_F(ChaseBossTest, ClosingTheRecordsWithNothingOverClaimsNothing) {
    OpenWith(1);
    Window->OnClickRecord();
    const auto records = Ui().GetUI<CUIChaseRecordPopUp>();
    ASSERT_TRUE(StepUntil([&] { return records->IsOpen; }));
    const size_t read = Service.Requests("irregular/info").size();
    records->Close();
    EXPECT_TRUE(StepUntil([&] { return Service.Requests("irregular/info").size() == read + 1; }));
    EXPECT_TRUE(Service.Requests("irregular/chase/reward").empty());
}

}  // namespace
