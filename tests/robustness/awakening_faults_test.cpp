// The awakening requests, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client holds the nodes and the wallet that the server holds.

#include "foundation/data_manager.h"
#include "player/characters/awakening.h"
#include "player/messages/gift_messages.h"
#include "request_faults.h"

#include <algorithm>

namespace {

constexpr int AwakeningCore = 7200301;

// Each test starts from the account put in the "growth" state and then loaded, in that order, so
// that the client reads the new state. The helpers are public because the lambdas in
// AwakeningRequests call them from outside the class.
class AwakeningFaults : public RequestFaultTest<AwakeningFaults> {
protected:
    AwakeningFaults() : RequestFaultTest("awakening") {
        Local.PutInState(CPlayer::UserUID(), "growth");
        LoadAccount();
    }

public:
    static int CoreLevel() {
        // A core without node data counts as level 0, so the first enchant asks for level 1.
        const auto node = CDataManager::AwakeningData()->GetNodeData(AwakeningCore);
        return node ? node->UpgradeLevel : 0;
    }

    static std::vector<std::pair<int, int>> HeldNodes() {
        std::vector<std::pair<int, int>> held;
        for (const auto& node : CDataManager::AwakeningData()->UserAwakeningNodeDataList())
            held.emplace_back(node->NodeID(), node->UpgradeLevel);
        // Sorted by node and then by level, so that the same nodes held in another order still
        // compare equal.
        std::ranges::sort(held);
        return held;
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        // The condition is never true, so this runs to its limit of 2 and gives late work time to
        // happen before the restart count is read.
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        if (Screen->Restarts > 0) SignIn();
    }

    // Restore needs a node that has been raised, so this enchant goes out with no failure armed
    // and must succeed.
    void RaiseCore() {
        CWebREQ_GiftEnchant request;
        request.GiftID = AwakeningCore;
        request.Level = uint8_t(CoreLevel() + 1);
        ASSERT_TRUE(Send(request));
    }
};

struct AwakeningRequest {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing and get
    // the fixture as an argument.
    void (*send)(AwakeningFaults& test, const RequestFailure& failure);
};

const AwakeningRequest AwakeningRequests[] = {
    {"Enchant",
     [](AwakeningFaults& test, const RequestFailure& failure) {
         CWebREQ_GiftEnchant request;
         request.GiftID = AwakeningCore;
         request.Level = uint8_t(AwakeningFaults::CoreLevel() + 1);
         test.SendThrough(request, failure);
     }},
    {"Restore",
     [](AwakeningFaults& test, const RequestFailure& failure) {
         test.RaiseCore();
         test.SendThrough(CWebREQ_GiftRestore(), failure);
     }},
};

class AwakeningFault : public AwakeningFaults,
                       public testing::WithParamInterface<std::tuple<AwakeningRequest, RequestFailure>> {};

TEST_P(AwakeningFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    // Copied before ExpectAgreement and compared with a second reading after it, so nodes that the
    // check changes on the client show up as a difference.
    const auto held = HeldNodes();
    ExpectAgreement();
    EXPECT_EQ(held, HeldNodes()) << "the client's nodes differ from the server's";
}

INSTANTIATE_TEST_SUITE_P(Awakening, AwakeningFault,
                         testing::Combine(testing::ValuesIn(AwakeningRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

// The same test body runs over a second table of failures. It needs its own prefix, because two
// instantiations of one fixture can't share a name.
INSTANTIATE_TEST_SUITE_P(AwakeningSpoiled, AwakeningFault,
                         testing::Combine(testing::ValuesIn(AwakeningRequests),
                                          testing::ValuesIn(AnswersSpoiledForGood)),
                         FaultCaseName);

}  // namespace
