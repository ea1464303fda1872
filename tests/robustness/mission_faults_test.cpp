// Each request of the missions, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's points, boxes, chains and currencies are the server's.

#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "server/server_test.h"

#include <fmt/format.h>

namespace {

using enum MISSION_CATEGORY_TYPE;

struct MissionFailure {
    const char* name;
    FaultKind kind;
    int value;
};

constexpr MissionFailure MissionFailures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

struct MissionRequest;
class MissionFault;

class MissionFaults : public ServerTest {
protected:
    /// The cases share one server, each as a new guest of its own, put where the daily tasks are done.
    MissionFaults() : ServerTest(SharedServer(), fmt::format("mission guest {}", ++Guests)) {
        CContentTaskManager::Instance().Initialize();
        Local.PutInState(CPlayer::UserUID(), "missions-ready");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    static void TearDownTestSuite() { SharedServer().reset(); }

    static std::shared_ptr<ServerProcess>& SharedServer() {
        static std::shared_ptr<ServerProcess> server;
        if (!server) server = std::make_shared<ServerProcess>();
        return server;
    }

    static inline int Guests = 0;

    /// Sends it with the fault armed and answers as a player who wants to go on would. False if the session ended.
    template <class R>
    bool SendThrough(R request, const MissionFailure& failure) {
        const std::string path(R::Path);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto sent = CNetwork::Request(request);
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            while (!Screen->Prompts.empty()) {
                told = true;
                Screen->Press(true);
            }
            return sent.IsDone();
        })) << path
            << " did not end";
        EXPECT_TRUE(told || Local.Count(path) - before > 1) << "the player heard nothing of the failure";
        Local.ClearFaults();
        TakeError("");
        if (!sent && Screen->Restarts == restarts) {
            // What the mission window does after a lost answer, and the account that the lobby reads on return.
            EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
            LoadAccount();
        }
        return Screen->Restarts == restarts;
    }

    /// The points, taken boxes and chain ranks that the client holds.
    static std::string Held() {
        std::string held;
        for (const MISSION_CATEGORY_TYPE category : {MCT_DAILY, MCT_WEEKLY, MCT_ACHIEVE}) {
            const auto data = CMissionManager::Instance().GetMissionData(category);
            if (!data) continue;
            held += fmt::format("{}: {} points, boxes", int(category), data->CurrentPoint);
            for (const bool taken : data->RewardStatus) held += taken ? " 1" : " 0";
            for (const auto& task : data->MissionTaskList)
                held += fmt::format(", {} rank {}", task->MissionTaskID(), task->CurrentRank);
            held += "\n";
        }
        return held;
    }

    void ExpectMissionAgreement() {
        const std::string held = Held();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    static CWebREQ_MissionComplete Settle() {
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(MCT_DAILY);
        request.TaskGroupIDList = {101, 102};
        return request;
    }

    friend class MissionFault;
};

struct MissionRequest {
    const char* name;
    void (*walk)(MissionFaults& test, const MissionFailure& failure);
};

class MissionFault : public MissionFaults,
                     public testing::WithParamInterface<std::tuple<MissionRequest, MissionFailure>> {
public:
    static void Complete(MissionFaults& test, const MissionFailure& failure) {
        if (!test.SendThrough(MissionFaults::Settle(), failure)) test.SignIn();
    }

    static void Reward(MissionFaults& test, const MissionFailure& failure) {
        EXPECT_TRUE(test.Send(MissionFaults::Settle()));
        CWebREQ_MissionReward request;
        request.Type = uint8_t(MCT_DAILY);
        request.RewardNumList = {0, 1};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void TaskReward(MissionFaults& test, const MissionFailure& failure) {
        CWebREQ_MissionTaskReward request;
        request.Type = MCT_ACHIEVE;
        request.TaskIDList = {311, 321};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }
};

const MissionRequest MissionRequests[] = {
    {"Complete", MissionFault::Complete},
    {"Reward", MissionFault::Reward},
    {"TaskReward", MissionFault::TaskReward},
};

TEST_P(MissionFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectMissionAgreement();
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionFault,
                         testing::Combine(testing::ValuesIn(MissionRequests), testing::ValuesIn(MissionFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
