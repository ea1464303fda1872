// Each request of the missions, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's points, boxes, chains, demiurge missions and currencies are the server's.

#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

using enum MISSION_CATEGORY_TYPE;

constexpr int DemiurgeReached = 9140001;  // the first demiurge mission, which the account's level reaches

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
    template <class R, class Apply = std::nullptr_t>
    bool SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const int restarts = Screen->Restarts;
        const auto [sent, told] = SendFailing(std::move(request), failure, apply);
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
        const CDemiurgeMissionData& demiurge = CDemiurgeMissionManager::Instance().GetMissionData();
        for (const auto& [slot, task] : demiurge.MissionTaskDic)
            held += fmt::format("demiurge {}: {} rank {} status {}\n", slot, task->MissionTaskID(), task->CurrentRank,
                                int(task->TaskStatus));
        return held + fmt::format("demiurge all clear taken {}", demiurge.RewardStatus);
    }

    void ExpectMissionAgreement() {
        const std::string held = Held();
        if (CDemiurgeMissionManager::Instance().IsOpenMission) EXPECT_TRUE(Send(CWebREQ_MissionDemiurgeInfo{}));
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

    /// A player of the demiurge missions, whose first is reached and waiting.
    static void BeginDemiurge(MissionFaults& test) {
        CDemiurgeMissionManager::Instance().Release();
        test.Local.PutInState(CPlayer::UserUID(), "events-demiurge");
        test.LoadAccount();
        // Opened as the lobby opens them for a player of enough recruits, and read as it reads them as it starts.
        CDemiurgeMissionManager::Instance().OpenRecruitByAlternativeCondition();
        EXPECT_TRUE(test.Send(CWebREQ_MissionDemiurgeInfo{}));
        EXPECT_TRUE(test.Send(CWebREQ_MissionInfo{}));
        ASSERT_TRUE(CDemiurgeMissionManager::Instance().IsOpenMission);
    }

    /// The slots, read as the account's loading and the lobby read them: the missions' ranks follow.
    static void DemiurgeInfo(MissionFaults& test, const RequestFailure& failure) {
        BeginDemiurge(test);
        if (!test.SendThrough(CWebREQ_MissionDemiurgeInfo{}, failure)) test.SignIn();
        EXPECT_TRUE(test.Send(CWebREQ_MissionInfo{}));
    }

    /// The first mission's reward, claimed as the demiurge page claims it.
    static void DemiurgeReward(MissionFaults& test, const RequestFailure& failure) {
        BeginDemiurge(test);
        Shared<CMissionTaskData> reached;
        for (const auto& [slot, task] : CDemiurgeMissionManager::Instance().GetMissionTaskData())
            if (task->Templet->TaskGroupID == DemiurgeReached) reached = task;
        ASSERT_TRUE(reached);
        ASSERT_EQ(reached->TaskStatus, MISSION_TASK_STATUS::MST_COMPLETED);
        CWebREQ_MissionDemiurgeReward request;
        request.TaskGroupIDList = {DemiurgeReached};
        const auto apply = [reached](const CWebRES_MissionDemiurgeReward&) {
            CDemiurgeMissionManager::Instance().SetMissionRewardComplete(reached->MissionTaskID());
        };
        if (!test.SendThrough(request, failure, apply)) test.SignIn();
    }
};

const MissionRequest MissionRequests[] = {
    {"Complete", MissionFault::Complete},
    {"Reward", MissionFault::Reward},
    {"TaskReward", MissionFault::TaskReward},
    {"GuideQuest", MissionFault::GuideQuest},
    {"GuideChapter", MissionFault::GuideChapter},
    {"DemiurgeInfo", MissionFault::DemiurgeInfo},
    {"DemiurgeReward", MissionFault::DemiurgeReward},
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
