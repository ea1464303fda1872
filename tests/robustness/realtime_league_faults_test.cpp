// Each reward request of a real-time league, failed in each way a network or a server fails: the player is told or
// the request is sent again, and afterwards the client's crystals and gold are the server's.

#include "data/pvp/pvp_enums.h"
#include "features/arena/arena_messages.h"
#include "request_faults.h"

namespace {

// Members are public because the free functions WeekReward and FirstReward call SendThrough on the
// fixture from outside the class.
class RealtimeLeagueFaults : public RequestFaultTest<RealtimeLeagueFaults> {
public:
    RealtimeLeagueFaults() : RequestFaultTest("realtime-league") {
        // The state goes in before the account is loaded, so that the client reads the prepared
        // league; the league's own information is asked for last. A constructor cannot use
        // ASSERT_TRUE, hence the EXPECT_TRUE.
        Local.PutInState(CPlayer::UserUID(), "pvp-realtime-week");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PVPInfo()));
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        // The outcome is dropped: the case goes on to compare both sides whether or not the reward
        // was granted.
        SendFailing(std::move(request), failure);
    }

    void ExpectLeagueAgreement() {
        // A failure here leaves only this helper, skipping the comparison, and still fails the
        // case.
        ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
        LoadAccount();
        ExpectAgreement();
    }
};

using LeagueWalk = void (*)(RealtimeLeagueFaults&, const RequestFailure&);

struct LeagueRequest {
    const char* name;
    LeagueWalk walk;
};

// The parameters are kept out of the base class, so the walks can take the fixture without knowing
// of them.
class RealtimeLeagueFault : public RealtimeLeagueFaults,
                            public testing::WithParamInterface<std::tuple<LeagueRequest, RequestFailure>> {};

void WeekReward(RealtimeLeagueFaults& test, const RequestFailure& failure) {
    CWebREQ_PVPMatchReward request;
    request.WeekReward = 1;
    request.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    test.SendThrough(request, failure);
}

void FirstReward(RealtimeLeagueFaults& test, const RequestFailure& failure) {
    CWebREQ_PVPMatchFirstReward request;
    request.LeagueType = int(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    request.Tier = 3;
    test.SendThrough(request, failure);
}

// A row added here runs against each entry of RequestFailures: two rows and five failures would
// make ten cases.
const LeagueRequest LeagueRequests[] = {{"WeekReward", WeekReward}, {"FirstReward", FirstReward}};

TEST_P(RealtimeLeagueFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectLeagueAgreement();
}

INSTANTIATE_TEST_SUITE_P(RealtimeLeague, RealtimeLeagueFault,
                         testing::Combine(testing::ValuesIn(LeagueRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
