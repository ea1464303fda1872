// A sweep failed in each way a network or a server fails: the player is told or the request is sent again, and
// afterwards the client's stamina, currencies and runs of the day are the server's.

#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

#include <fmt/format.h>

namespace {

struct SweepFailure {
    const char* name;
    FaultKind kind;
    int value;
};

constexpr SweepFailure SweepFailures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

class SweepFault : public ServerTest, public testing::WithParamInterface<SweepFailure> {
protected:
    /// The cases share one server, each as a new guest of its own, ready to sweep.
    SweepFault() : ServerTest(SharedServer(), fmt::format("sweep guest {}", ++Guests)) {
        Local.PutInState(CPlayer::UserUID(), "dungeons-sweep");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    }

    static void TearDownTestSuite() { SharedServer().reset(); }

    static std::shared_ptr<ServerProcess>& SharedServer() {
        static std::shared_ptr<ServerProcess> server;
        if (!server) server = std::make_shared<ServerProcess>();
        return server;
    }

    static int DailyClears() {
        const auto data = CDungeonDataManager::Instance().GetDungeonData(8000011);
        return data ? data->ClearCountDaily : -1;
    }

    static inline int Guests = 0;
};

TEST_P(SweepFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const SweepFailure& failure = GetParam();
    CWebREQ_DungeonUseSweepTicket request;
    request.DungeonID = 8000011;
    request.Count = 2;
    const std::string path(CWebREQ_DungeonUseSweepTicket::Path);
    const int before = Local.Count(path);
    const int restarts = Screen->Restarts;
    Local.Inject({path, failure.kind, failure.value, 1});
    const auto sent = CNetwork::Request(request);
    bool told = false;
    EXPECT_TRUE(RunUntil([&] {
        told |= Screen->PressAll(true);
        return sent.IsDone();
    }));
    EXPECT_TRUE(told || Local.Count(path) - before > 1) << "the player heard nothing of the failure";
    Local.ClearFaults();
    TakeError("");
    if (Screen->Restarts != restarts) SignIn();
    // What the sweep popup shows after a lost answer is what the account says when it is read again.
    const int held = DailyClears();
    LoadAccount();
    EXPECT_TRUE(Send(CWebREQ_DungeonInfo{}));
    if (sent) EXPECT_EQ(held, DailyClears());
    EXPECT_TRUE(DailyClears() == 0 || DailyClears() == 2) << "a sweep is taken whole or not at all";
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SweepFault, testing::ValuesIn(SweepFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
