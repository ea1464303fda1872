// Each request of an arena battle and of the arena's rewards, failed in each way a network or a server fails: the
// player is told or the request is sent again, and afterwards the client's tickets, crystals, record and rewards owed
// are the server's.

#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "request_faults.h"

#include <fmt/format.h>

#include <functional>
#include <memory>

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

    /// The account put in that state, and the arena read as its window reads it.
    void Begin(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PVPInfo()));
    }

    /// Runs one of the arena's senders with the fault armed on its request, answering yes to every question. The
    /// sender is handed what its callback must call; the player must hear of the failure, or the request must have
    /// gone out again. A sender that never called back leaves the arena to be read again, as its next opening does.
    void RunFailing(std::string_view request, const std::function<void(std::function<void()>)>& send,
                    const RequestFailure& failure) {
        const std::string path(request);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, 1});
        const auto called = std::make_shared<bool>(false);
        send([called] { *called = true; });
        bool told = false;
        (void)RunUntil([&] {
            told |= Screen->PressAll(true);
            return *called;
        });
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
        if (!*called) {
            LoadAccount();
            EXPECT_TRUE(Send(CWebREQ_PVPInfo()));
        }
    }

    /// The record and the rewards owed, as the client holds them.
    static std::string Held() {
        const CPVPManager& arena = CPVPManager::Instance();
        const WSPVPRankingData ranking = arena.RankingData.value_or(WSPVPRankingData());
        return fmt::format("won {} lost {} tier {} season tier {} paid {} league owed {}", arena.Win(), arena.Lose(),
                           ranking.Tier, ranking.PrevTier, int(ranking.PrevReward), arena.EnableRewardLeagueID);
    }

    /// What the arena reads when it opens again, and then the comparison with the server.
    void ExpectArenaAgreement() {
        const int played = CPVPManager::Instance().Win() + CPVPManager::Instance().Lose();
        const std::string held = Held();
        ASSERT_TRUE(Send(CWebREQ_PVPInfo()));
        EXPECT_EQ(held, Held()) << "the client's arena differs from the server's";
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
    /// The leaders of the leagues that have ended, which the league tab asks for.
    static void LeagueHonor(ArenaFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_PVPLeagueHonor(), failure);
    }
    /// A computer's arena won, reported as the battle's end reports it.
    static void FinishNpc(ArenaFaults& test, const RequestFailure& failure) {
        CWebREQ_PVPStartArena start;
        start.ArenaID = 8200201;
        start.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
        ASSERT_TRUE(test.SendOnce(start));
        test.RunFailing(
            CWebREQ_PVPFinishArena::Path,
            [](std::function<void()> done) {
                CNetwork::ReqPvpFinishArena(PVP_BATTLE_RESULT_TYPE::WIN,
                                            [done](Shared<CWebRES_PVPFinishArena>) { done(); });
            },
            failure);
    }
    /// Silver's first reward, which the arena asks for as it opens, without the request lock.
    static void TierReward(ArenaFaults& test, const RequestFailure& failure) {
        test.Begin("pvp-arena-climb");
        CWebREQ_PVPAchieve request;
        request.UseRequestLock = false;
        test.SendThrough(request, failure);
    }
    /// The reward of the season that ended in silver.
    static void SeasonReward(ArenaFaults& test, const RequestFailure& failure) {
        test.Begin("pvp-arena-season");
        test.RunFailing(
            CWebREQ_PVPSeasonReward::Path,
            [](std::function<void()> done) {
                CNetwork::Instance()->Run(
                    CPVPManager::Instance().SetCheckSeasonReward([done](const RewardInfoList&) { done(); }));
            },
            failure);
    }
    /// The reward of the league that the player ended first in.
    static void LeagueReward(ArenaFaults& test, const RequestFailure& failure) {
        test.Begin("pvp-arena-league");
        ASSERT_EQ(CPVPManager::Instance().EnableRewardLeagueID, 8200302);
        test.RunFailing(
            CWebREQ_PVPLeagueReward::Path,
            [](std::function<void()> done) {
                CNetwork::Instance()->Run(
                    CPVPManager::Instance().SetLeagueReward(8200302, [done](const RewardInfoList&) { done(); }));
            },
            failure);
    }
};

const ArenaRequest ArenaRequests[] = {
    {"Sweep", ArenaWalks::Sweep},
    {"Revenge", ArenaWalks::Revenge},
    {"Logs", ArenaWalks::Logs},
    {"Ranking", ArenaWalks::Ranking},
    {"Refresh", ArenaWalks::Refresh},
    {"Start", ArenaWalks::Start},
    {"Finish", ArenaWalks::Finish},
    {"StartNpc", ArenaWalks::StartNpc},
    {"FinishNpc", ArenaWalks::FinishNpc},
    {"TierReward", ArenaWalks::TierReward},
    {"SeasonReward", ArenaWalks::SeasonReward},
    {"LeagueReward", ArenaWalks::LeagueReward},
    {"LeagueHonor", ArenaWalks::LeagueHonor},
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
