// Each request of the missions, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's points, boxes, chains and currencies are the server's.

#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

using enum MISSION_CATEGORY_TYPE;

struct MissionRequest;
class MissionFault;

class MissionFaults : public RequestFaultTest<MissionFaults> {
protected:
    /// The cases share one server, each as a new guest of its own, put where the daily tasks are done.
    MissionFaults() : RequestFaultTest("mission") {
        CContentTaskManager::Instance().Initialize();
        Local.PutInState(CPlayer::UserUID(), "missions-ready");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    /// Sends it with the fault armed and answers as a player who wants to go on would. False if the session ended.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const auto [sent, told] = SendFailing(std::move(request), failure);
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
        for (const MISSION_CATEGORY_TYPE category :
             {MCT_DAILY, MCT_WEEKLY, MCT_ACHIEVE, MCT_GUIDE_QUEST, MCT_GUIDE_QUEST_COMPLETE}) {
            const auto data = CMissionManager::Instance().GetMissionData(category);
            if (!data) continue;
            held += fmt::format("{}: {} points, boxes", int(category), data->CurrentPoint);
            for (const bool taken : data->RewardStatus) held += taken ? " 1" : " 0";
            for (const auto& task : data->MissionTaskList) {
                held += fmt::format(", {} rank {}", task->MissionTaskID(), task->CurrentRank);
                // A guide chapter counts its quests paid, which the server keeps.
                if (category == MCT_GUIDE_QUEST_COMPLETE) held += fmt::format(" value {}", task->CurrentValue);
            }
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
    void (*walk)(MissionFaults& test, const RequestFailure& failure);
};

class MissionFault : public MissionFaults,
                     public testing::WithParamInterface<std::tuple<MissionRequest, RequestFailure>> {
public:
    static void Complete(MissionFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(MissionFaults::Settle(), failure)) test.SignIn();
    }

    static void Reward(MissionFaults& test, const RequestFailure& failure) {
        EXPECT_TRUE(test.Send(MissionFaults::Settle()));
        CWebREQ_MissionReward request;
        request.Type = uint8_t(MCT_DAILY);
        request.RewardNumList = {0, 1};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void TaskReward(MissionFaults& test, const RequestFailure& failure) {
        CWebREQ_MissionTaskReward request;
        request.Type = MCT_ACHIEVE;
        request.TaskIDList = {311, 321};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void GuideQuest(MissionFaults& test, const RequestFailure& failure) {
        CWebREQ_MissionTaskReward request;
        request.Type = MCT_GUIDE_QUEST;
        request.TaskIDList = {7700901};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void GuideChapter(MissionFaults& test, const RequestFailure& failure) {
        // One by one, as the guide window claims them.
        for (const int quest : {7700901, 7700902, 7700903}) {
            CWebREQ_MissionTaskReward claim;
            claim.Type = MCT_GUIDE_QUEST;
            claim.TaskIDList = {quest};
            EXPECT_TRUE(test.Send(claim));
        }
        CWebREQ_MissionTaskReward request;
        request.Type = MCT_GUIDE_QUEST_COMPLETE;
        request.TaskIDList = {7700961};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }
};

const MissionRequest MissionRequests[] = {
    {"Complete", MissionFault::Complete},         {"Reward", MissionFault::Reward},
    {"TaskReward", MissionFault::TaskReward},     {"GuideQuest", MissionFault::GuideQuest},
    {"GuideChapter", MissionFault::GuideChapter},
};

TEST_P(MissionFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectMissionAgreement();
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionFault,
                         testing::Combine(testing::ValuesIn(MissionRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
