// Each request of an arena battle, failed in each way a network or a server fails: the player is told or the request
// is sent again, and afterwards the client's tickets, crystals and record are the server's.

#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class ArenaFaults : public RequestFaultTest<ArenaFaults> {
public:
    ArenaFaults() : RequestFaultTest("arena") {
        CPVPManager::ResetInstance();
        Local.PutInState(CPlayer::UserUID(), "pvp-arena");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PVPInfo()));
    }

    template <class R>
    bool SendOnce(R request) {
        return bool(Send(std::move(request)));
    }

    static CWebREQ_PVPStart FirstOpponent() {
        const auto& opponents = CPVPManager::Instance().GetPlayerMatchList();
        CWebREQ_PVPStart start;
        start.DefenderUserUID = opponents.at(0)->UserUID;
        start.MatchNum = std::to_string(opponents.at(0)->DataIndex);
        start.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
        return start;
    }

    template <class R>
    void SendThrough(R request, const RequestFailure& failure) {
        SendFailing(std::move(request), failure);
    }

    /// What the arena reads when it opens again, and then the comparison with the server.
    void ExpectArenaAgreement() {
        const int played = CPVPManager::Instance().Win() + CPVPManager::Instance().Lose();
        ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
        LoadAccount();
        EXPECT_GE(CPVPManager::Instance().Win() + CPVPManager::Instance().Lose(), played);
        ExpectAgreement();
    }
};

using ArenaWalk = void (*)(ArenaFaults&, const RequestFailure&);

struct ArenaRequest {
    const char* name;
    ArenaWalk walk;
};

class ArenaFault : public ArenaFaults, public testing::WithParamInterface<std::tuple<ArenaRequest, RequestFailure>> {};

struct ArenaWalks {
    static void Refresh(ArenaFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_PVPRefreshMatchInfo(), failure);
    }
    static void Start(ArenaFaults& test, const RequestFailure& failure) {
        test.SendThrough(ArenaFaults::FirstOpponent(), failure);
    }
    static void Finish(ArenaFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.SendOnce(ArenaFaults::FirstOpponent()));
        test.SendThrough(CWebREQ_PVPFinish(), failure);
    }
    static void StartNpc(ArenaFaults& test, const RequestFailure& failure) {
        CWebREQ_PVPStartArena start;
        start.ArenaID = 8200201;
        start.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
        test.SendThrough(start, failure);
    }
    static void Sweep(ArenaFaults& test, const RequestFailure& failure) {
        CWebREQ_PVPSkipArena sweep;
        sweep.ArenaIDList = {8200201, 8200202};
        test.SendThrough(sweep, failure);
    }
    static void Revenge(ArenaFaults& test, const RequestFailure& failure) {
        CWebREQ_PVPStart revenge = ArenaFaults::FirstOpponent();
        revenge.DefenderUserUID = "3";  // the log of the defence still owed a revenge
        revenge.Revenge = 1;
        revenge.MatchNum.clear();
        test.SendThrough(revenge, failure);
    }
    static void Logs(ArenaFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_PVPLogInfo(), failure);
    }
    static void Ranking(ArenaFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_PVPRankingList(), failure);
    }
};

const ArenaRequest ArenaRequests[] = {
    {"Sweep", ArenaWalks::Sweep},     {"Revenge", ArenaWalks::Revenge},   {"Logs", ArenaWalks::Logs},
    {"Ranking", ArenaWalks::Ranking}, {"Refresh", ArenaWalks::Refresh},   {"Start", ArenaWalks::Start},
    {"Finish", ArenaWalks::Finish},   {"StartNpc", ArenaWalks::StartNpc},
};

TEST_P(ArenaFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectArenaAgreement();
}

INSTANTIATE_TEST_SUITE_P(Arena, ArenaFault,
                         testing::Combine(testing::ValuesIn(ArenaRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
