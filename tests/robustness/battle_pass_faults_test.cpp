// Each request of the battle pass, failed in each way a network or a server fails: the player is told or the request
// is sent again, and afterwards the client's points, premium, reward flags and mission states are the server's.

#include "engine/services/store.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class BattlePassFault;

class BattlePassFaults : public RequestFaultTest<BattlePassFaults> {
protected:
    /// The cases share one server, each as a new guest of its own, put where the pass is some way along.
    BattlePassFaults() : RequestFaultTest("pass") {
        CContentTaskManager::Instance().Initialize();
        Local.PutInState(CPlayer::UserUID(), "pass-ready");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_BattlePassInfo{}));
    }

    /// Sends it with the fault armed and answers as a player who wants to go on would. False if the session ended.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const auto [sent, told] = SendFailing(std::move(request), failure);
        // What the pass window does after a lost answer: it reads the pass again.
        if (!sent && Screen->Restarts == restarts) EXPECT_TRUE(Send(CWebREQ_BattlePassInfo{}));
        if (!sent && Screen->Restarts == restarts) LoadAccount();
        return Screen->Restarts == restarts;
    }

    /// The pass as the client holds it.
    static std::string Held() {
        const CBattlePassMissionManager& pass = CBattlePassMissionManager::Instance();
        std::string held = fmt::format("{} points, premium {}, level {}\n", pass.CurrentPoint, int(pass.PremiumService),
                                       pass.GetCurrentLevel());
        for (const auto& reward : pass.GetRewardList())
            held += fmt::format("{}:{}{} ", reward->Grade, int(reward->NormalReward), int(reward->PremiumReward));
        for (const auto& task : pass.MissionTaskList)
            held += fmt::format("\n{} {}", task->MissionTaskID(), int(task->TaskStatus));
        return held;
    }

    void ExpectPassAgreement() {
        const std::string held = Held();
        EXPECT_TRUE(Send(CWebREQ_BattlePassInfo{}));
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    friend class BattlePassFault;
};

struct BattlePassRequest {
    const char* name;
    void (*walk)(BattlePassFaults& test, const RequestFailure& failure);
};

class BattlePassFault : public BattlePassFaults,
                        public testing::WithParamInterface<std::tuple<BattlePassRequest, RequestFailure>> {
public:
    static void Reward(BattlePassFaults& test, const RequestFailure& failure) {
        CWebREQ_BattlePassReward request;
        request.BattlePassID = CBattlePassMissionManager::Instance().CurrentBattlePassID;
        request.GradeList = {1, 2, 3};
        request.Normal = 1;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void TaskReward(BattlePassFaults& test, const RequestFailure& failure) {
        CWebREQ_BattlePassTaskReward request;
        request.TaskIDList = {7700201, 7700203};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    // The pass taken to its last level with premium, every reward of its track taken and two repeat rewards due.
    static void RepeatReward(BattlePassFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "pass-maxed");
        test.LoadAccount();
        ASSERT_TRUE(test.Send(CWebREQ_BattlePassInfo{}));
        // The reward page leaves the points that stay once the two are taken; each is worth 500.
        CBattlePassMissionManager& pass = CBattlePassMissionManager::Instance();
        pass.m_PointAfterRepeatReward = pass.CurrentPoint - 2 * 500;
        if (!test.SendThrough(CWebREQ_BattlePassRepeatReward{}, failure)) test.SignIn();
    }

    static void BuyPoints(BattlePassFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_ShopBuy(1402, 2), failure)) test.SignIn();
    }

    // The premium pass paid at the store: the server grants it on the store's receipt, once. The receipt's answer
    // carries no pass, so the pass window reads the pass again once the purchase has ended.
    static void BuyPremium(BattlePassFaults& test, const RequestFailure& failure) {
        const std::string receipt = test.StoreReceipt(7700501);
        if (!test.SendThrough(CWebREQ_ShopPackageBuy(7700501, 1, receipt), failure)) return test.SignIn();
        EXPECT_TRUE(test.Send(CWebREQ_BattlePassInfo{}));
    }

    static void Info(BattlePassFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_BattlePassInfo{}, failure)) test.SignIn();
    }
};

const BattlePassRequest BattlePassRequests[] = {
    {"Reward", BattlePassFault::Reward},
    {"TaskReward", BattlePassFault::TaskReward},
    {"RepeatReward", BattlePassFault::RepeatReward},
    {"BuyPoints", BattlePassFault::BuyPoints},
    {"BuyPremium", BattlePassFault::BuyPremium},
    {"Info", BattlePassFault::Info},
};

TEST_P(BattlePassFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectPassAgreement();
}

INSTANTIATE_TEST_SUITE_P(BattlePass, BattlePassFault,
                         testing::Combine(testing::ValuesIn(BattlePassRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
