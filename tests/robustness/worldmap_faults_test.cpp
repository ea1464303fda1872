// The requests of the world map, the side stories and the challenges, failed in each way a network or a server fails:
// the player is told or the request is sent again, and afterwards the client's stages, tickets and challenge levels are
// the server's.

#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/tower_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player_queries.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class WorldFaults : public RequestFaultTest<WorldFaults> {
protected:
    /// The cases share one server, each as a new guest of its own, put where the chronicle's hard stage is open.
    WorldFaults() : RequestFaultTest("world") {
        Local.PutInState(CPlayer::UserUID(), "worldmap");
        LoadAccount();
    }

public:
    using ServerTest::SignIn;

    /// Two floors of the tower behind the player this month, ten at best.
    void IntoTheTower() {
        Local.PutInState(CPlayer::UserUID(), "worldmap-towers");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PveInfo{}));
    }

    /// The first side story played to its end, its reward not yet taken.
    void IntoAClearedSideStory() {
        Local.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
        LoadAccount();
    }

    /// Sends it with the fault armed and answers as a player who wants to go on would. False if the session ended.
    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (!sent && Screen->Restarts == restarts) LoadAccount();
        return Screen->Restarts == restarts;
    }

    /// The day's clears of the hard stage and the challenge levels that the client holds.
    static std::string Held() {
        auto& dungeons = CDungeonDataManager::Instance();
        const auto hard = dungeons.GetDungeonData(7901101);
        std::string held =
            fmt::format("hard {} today {}\n", hard ? hard->ClearCount : -1, hard ? hard->ClearCountDaily : -1);
        for (const DUNGEON_MODE mode : {DUNGEON_MODE::DM_GOLD, DUNGEON_MODE::DM_EXP, DUNGEON_MODE::DM_TOWER}) {
            const WSPveInfo* info = dungeons.GetDungeonPveData(mode, 0);
            held += fmt::format("{}: {}\n", int(mode), info ? info->DungeonLevel : -1);
        }
        return held;
    }

    void ExpectWorldAgreement() {
        EXPECT_TRUE(Send(CWebREQ_PveInfo{}));
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_PveInfo{}));
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }
};

struct WorldRequest {
    const char* name;
    void (*walk)(WorldFaults& test, const RequestFailure& failure);
};

class WorldFault : public WorldFaults, public testing::WithParamInterface<std::tuple<WorldRequest, RequestFailure>> {
public:
    static void StartHardStage(WorldFaults& test, const RequestFailure& failure) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 7901101;
        if (!test.SendThrough(start, failure)) test.SignIn();
    }

    static void ChallengeInfo(WorldFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_PveInfo{}, failure)) test.SignIn();
    }

    static void ClimbTower(WorldFaults& test, const RequestFailure& failure) {
        test.IntoTheTower();
        CWebREQ_DungeonTowerSkip climb;
        climb.DungeonMode = int(DUNGEON_MODE::DM_TOWER);
        climb.DungeonLevel = 5;
        if (!test.SendThrough(climb, failure)) test.SignIn();
    }

    static void StartTowerFloor(WorldFaults& test, const RequestFailure& failure) {
        test.IntoTheTower();
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 7950103;
        if (!test.SendThrough(start, failure)) test.SignIn();
    }

    static void TowerEnemies(WorldFaults& test, const RequestFailure& failure) {
        test.IntoTheTower();
        if (!test.SendThrough(CWebREQ_TowerSpawnInfo{}, failure)) test.SignIn();
    }

    static void StartSideStory(WorldFaults& test, const RequestFailure& failure) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = 7990011;
        if (!test.SendThrough(start, failure)) test.SignIn();
    }

    static void SideStoryReward(WorldFaults& test, const RequestFailure& failure) {
        test.IntoAClearedSideStory();
        CWebREQ_SideStoryReward claim;
        claim.SideStoryID = 7990001;
        claim.RewardNumList = {2000002};
        if (!test.SendThrough(claim, failure)) test.SignIn();
    }
};

const WorldRequest WorldRequests[] = {
    {"StartHardStage", WorldFault::StartHardStage},   {"ChallengeInfo", WorldFault::ChallengeInfo},
    {"ClimbTower", WorldFault::ClimbTower},           {"StartTowerFloor", WorldFault::StartTowerFloor},
    {"TowerEnemies", WorldFault::TowerEnemies},       {"StartSideStory", WorldFault::StartSideStory},
    {"SideStoryReward", WorldFault::SideStoryReward},
};

TEST_P(WorldFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectWorldAgreement();
}

INSTANTIATE_TEST_SUITE_P(WorldMap, WorldFault,
                         testing::Combine(testing::ValuesIn(WorldRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
