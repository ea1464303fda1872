// The home base's requests, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client holds the upgrades, the aether changer's state, the parties sent out and the wallet
// that the server holds.

#include "features/home_base/aether_changer.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/facility_messages.h"
#include "player/ticket_manager.h"
#include "request_faults.h"

#include <algorithm>

namespace {

constexpr int ItemSlots = 102;
constexpr int Errand = 8210001;  // any hero, 30 minutes
constexpr int Patrol = 8210201;  // back an hour ago when both workers are busy

class HomeBaseFaults : public RequestFaultTest<HomeBaseFaults> {
protected:
    HomeBaseFaults() : RequestFaultTest("home base") {
        Local.PutInState(CPlayer::UserUID(), "home-base-aether");
        LoadAccount();
        CTicketManager::Instance()->Initialize();  // as the sign-in does: a dispatch's stamina is kept there
        EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
        EXPECT_TRUE(Send(CWebREQ_AetherInfo()));
        EXPECT_TRUE(Send(CWebREQ_DetachmentInfo()));
    }

public:
    void Begin(const std::string& state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        CTicketManager::Instance()->Initialize();
        EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
        EXPECT_TRUE(Send(CWebREQ_DetachmentInfo()));
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        const auto [sent, told] = SendFailing(std::move(request), failure);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
        EXPECT_FALSE(RunUntil([] { return false; }, 2));
        if (Screen->Restarts > 0) SignIn();
        // A build of the changer's asks for its state again, as the facility window does; an answer that never
        // arrived is made good by the next loading of the account and the lobby, which asks for the upgrades, and by
        // the next entry of the home base, which asks for the changer.
        if (!sent) {
            LoadAccount();
            EXPECT_TRUE(Send(CWebREQ_FacilityInfo()));
        }
        EXPECT_TRUE(Send(CWebREQ_AetherInfo()));
        // The dispatch window asks for the parties each time it opens.
        EXPECT_TRUE(Send(CWebREQ_DetachmentInfo()));
    }

    /// The upgrades held, and the aether changer's clocks and takes, as the client has them.
    static std::vector<std::string> HomeBase() {
        std::vector<std::string> held;
        for (int category = 0; category <= int(FACILITY_CATEGORY_TYPE::FCT_SYNCHRO); ++category)
            for (const auto& facility : CFacilityManager::Instance().GetFacilityDatas(FACILITY_CATEGORY_TYPE(category)))
                held.push_back(std::to_string(facility->Templet->ID));
        std::ranges::sort(held);
        const auto& aether = CFacilityManager::AetherChanger();
        for (const auto& slot : aether.GetAetherRewardDatas()) held.push_back(slot->StartTime.ToString());
        held.push_back("taken " + std::to_string(aether.AetherData.m_BuySpecialRewardCount));
        for (const int64_t away : CFacilityManager::Detachment().DetachedCharacterUIDs)
            held.push_back("away " + std::to_string(away));
        return held;
    }
};

struct HomeBaseRequest {
    const char* name;
    void (*send)(HomeBaseFaults& test, const RequestFailure& failure);
};

const HomeBaseRequest HomeBaseRequests[] = {
    {"Build",
     [](HomeBaseFaults& test, const RequestFailure& failure) {
         CWebREQ_FacilityEnchant request;
         request.FacilityID = ItemSlots;
         test.SendThrough(request, failure);
     }},
    {"Collect",
     [](HomeBaseFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_AetherReward(), failure); }},
    {"Special", [](HomeBaseFaults& test,
                   const RequestFailure& failure) { test.SendThrough(CWebREQ_AetherRewardSpecial(), failure); }},
    {"Dispatch",
     [](HomeBaseFaults& test, const RequestFailure& failure) {
         test.Begin("home-base-dispatch");
         CWebREQ_DetachmentStart request;
         request.DetachmentList.push_back(
             {.DetachmentID = Errand,
              .CharList = {std::to_string(CPlayer::CharacterInventory().Datas.begin()->first)}});
         test.SendThrough(request, failure);
     }},
    {"CollectAParty",
     [](HomeBaseFaults& test, const RequestFailure& failure) {
         test.Begin("home-base-dispatch-away");
         CWebREQ_DetachmentFinish request;
         request.Finish = 1;
         request.DetachmentIDList = {Patrol};
         test.SendThrough(request, failure);
     }},
};

class HomeBaseFault : public HomeBaseFaults,
                      public testing::WithParamInterface<std::tuple<HomeBaseRequest, RequestFailure>> {};

TEST_P(HomeBaseFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.send(*this, failure);
    ExpectAgreement();
    const auto held = HomeBase();
    ASSERT_TRUE(Send(CWebREQ_FacilityInfo()));
    ASSERT_TRUE(Send(CWebREQ_AetherInfo()));
    ASSERT_TRUE(Send(CWebREQ_DetachmentInfo()));
    EXPECT_EQ(held, HomeBase()) << "the client's home base differs from the server's";
}

INSTANTIATE_TEST_SUITE_P(HomeBase, HomeBaseFault,
                         testing::Combine(testing::ValuesIn(HomeBaseRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
