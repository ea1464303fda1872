// Each request of the ruin island, sent by the island's own routines and failed in each way a network or a server
// fails: the player is told or the request is sent again, and afterwards the island that the client holds, with the
// explorers' spots, the sub-bosses, the orders and the currencies, is the server's.

#include "features/ruin_island/ruin_island_data.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/messages/exploration_messages.h"
#include "request_faults.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

#include <fmt/format.h>

namespace {

constexpr int SubBossSpot = 4, SubBossDungeon = 3810111;

class IslandFault;

class IslandFaults : public RequestFaultTest<IslandFaults> {
protected:
    /// The cases share one server, each as a new guest of its own.
    IslandFaults() : RequestFaultTest("island") {}

    static CRuinIslandData& Island() { return *CDataManager::m_RuinIsland(); }

    /// The account put in that state, and the island read as its window reads it.
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        EXPECT_TRUE(RunToEnd(Island().CoRequestInfo()));
    }

    /// Runs one of the island's routines with the fault armed on its request, answering yes to every question and
    /// closing the rewards that it shows. The player must hear of the failure, or the request must have gone out again.
    void RunFailing(std::string_view request, Routine routine, const RequestFailure& failure) {
        const std::string path(request);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, 1});
        bool told = false;
        EXPECT_TRUE(RunClosingRewards(std::move(routine), [&] { told |= Screen->PressAll(true); }))
            << path << " did not end";
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
    }

    /// Steps until the routine has ended, closing each reward popup that it waits on.
    bool RunClosingRewards(Routine routine, const std::function<void()>& each = [] {}) {
        const auto done = std::make_shared<bool>();
        RunDetached(Flagged(std::move(routine), done));
        return RunUntil([&] {
            each();
            if (CUIManager::Instance().IsOpen("CUIRewardPopup"))
                CUIManager::Instance().GetUI<CUIRewardPopup>()->Close();
            return *done;
        });
    }

    static Routine Flagged(Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }

    /// What the island's windows show of the account.
    static std::string Held() {
        const CRuinIslandData& island = Island();
        std::string held =
            fmt::format("grade {} points {} steps {} tries {} bought {} out {} weather {}", island.m_CurGrade,
                        island.m_CurPoint, island.m_CurProgress, island.m_RemainExplorationCount,
                        island.m_InfoAddEntryCount, island.m_IsPlayExploration, int(island.m_CurWeatherType));
        for (const auto& [id, spot] : island.m_SpotDataDic) {
            const auto data = spot.Build();
            held += fmt::format(" spot {}:{}:{}", id, int(data->m_SpotState), data->m_ExlporationStageTempletID);
        }
        for (const auto& [id, boss] : island.m_SpotBossDatatDic) {
            const auto data = boss.Build();
            held += fmt::format(" boss {}:{}:{}", id, data->m_RemainBossHP, data->m_RemainPlayCount);
        }
        for (const int order : island.m_ActivedOrderDataDic.Keys()) held += fmt::format(" order {}", order);
        return held + fmt::format(" gold {} crystals {}", CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD),
                                  CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE));
    }

    /// The island is shown again, which reads it from the server when it has to: what it then shows is what a fresh
    /// read of the whole account gives.
    void ExpectIslandAgreement() {
        // A request that failed for good leaves the account to be read again on the way back to the lobby.
        if (!CExtension::IsRemainTime(Island().m_DailyRefreshTime)) LoadAccount();
        EXPECT_TRUE(RunToEnd(Island().CoDailyCheckRequestInfo()));
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(RunToEnd(Island().CoRequestInfo()));
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    std::vector<int64_t> Heroes(size_t count) const {
        std::vector<int64_t> uids;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (uids.size() < count) uids.push_back(uid);
        return uids;
    }

    friend class IslandFault;
};

struct IslandRequest {
    const char* name;
    void (*walk)(IslandFaults& test, const RequestFailure& failure);
};

class IslandFault : public IslandFaults, public testing::WithParamInterface<std::tuple<IslandRequest, RequestFailure>> {
public:
    static void Start(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("road");
        test.RunFailing(CWebREQ_ExplorationSpotStart::Path, Island().CoRequestStart(test.Heroes(3)), failure);
    }

    /// The supply box, which pays and moves the grade's points.
    static void CompleteSpot(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-returned");
        test.RunFailing(CWebREQ_ExplorationSpotComplete::Path, Island().CoRequestCompleteSpot(3, 0, {}, false, 1, 0),
                        failure);
    }

    static void CompleteExploration(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-returned");
        test.RunFailing(CWebREQ_ExplorationComplete::Path, Island().CoRequestCompleteExploration(), failure);
    }

    /// The server's start of a battle with the sub-boss, by the player's first four heroes.
    static CWebREQ_ExplorationSpotBossStart SubBossStart() {
        CWebREQ_ExplorationSpotBossStart start;
        start.SpotID = SubBossSpot;
        start.DungeonID = SubBossDungeon;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (start.Deck.CharList.size() < 4) start.Deck.CharList.push_back(std::to_string(uid));
        return start;
    }

    /// A fight with the sub-boss that leaves it lower.
    static void SubBossFight(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-returned");
        ASSERT_TRUE(test.Send(SubBossStart()));
        const auto battle = Island().GetRuinIslandBattleData(CRuinIslandData::GetSpotBossBattleID(
            Island().m_SpotBossDatatDic.at(SubBossSpot).Build()->m_ExlporationBossTempletID, SubBossSpot));
        ASSERT_TRUE(battle);
        test.RunFailing(
            CWebREQ_ExplorationSpotBossComplete::Path,
            [](Shared<CRuinIslandBattleData> fought) -> Routine {
                co_await Island().CoRequestCompleteSpotBoss(std::move(fought), 25000, false, 1, 0);
            }(battle),
            failure);
    }

    /// The chest of a sub-boss brought down.
    static void SubBossReward(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-returned");
        ASSERT_TRUE(test.Send(SubBossStart()));
        CWebREQ_ExplorationSpotBossComplete beaten;
        beaten.SpotID = SubBossSpot;
        beaten.DungeonID = SubBossDungeon;
        beaten.BossHP = 0;
        ASSERT_TRUE(test.Send(beaten));
        EXPECT_TRUE(test.RunToEnd(Island().CoRequestInfo()));
        test.RunFailing(CWebREQ_ExplorationSpotBossReward::Path, Island().CoRequestRewardSpotBoss(SubBossSpot),
                        failure);
    }

    /// The grade's first step, reached with the supply box.
    static void ProgressComplete(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-returned");
        EXPECT_TRUE(test.RunClosingRewards(Island().CoRequestCompleteSpot(3, 0, {}, false, 1, 0)));
        test.RunFailing(
            CWebREQ_ExplorationProgressComplete::Path,
            [](CRuinIslandData& island) -> Routine { co_await island.CoRequestProgressComplete(); }(Island()), failure);
    }

    /// A move to the second grade, which starts its points and steps again.
    static void ChangeGrade(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-two-grades");
        test.RunFailing(CWebREQ_ExplorationChangeLevel::Path, Island().CoRequestChangeGrade(2, false), failure);
    }

    /// Two orders paid in gold together.
    static void OrderBuy(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("road");
        test.RunFailing(
            CWebREQ_ExplorationOrderBuy::Path,
            [](CRuinIslandData& island) -> Routine {
                co_await island.CoRequestOrderBuy({3810402, 3810403}, CEnums::EXPLORATION_WEATHER_TYPE::NONE);
            }(Island()),
            failure);
    }

    static void Sweep(IslandFaults& test, const RequestFailure& failure) {
        test.StartAs("island-veteran");
        test.RunFailing(CWebREQ_ExplorationSweep::Path, Island().CoRequestSweep(nullptr), failure);
    }
};

const IslandRequest IslandRequests[] = {
    {"Start", IslandFault::Start},
    {"CompleteSpot", IslandFault::CompleteSpot},
    {"CompleteExploration", IslandFault::CompleteExploration},
    {"SubBossFight", IslandFault::SubBossFight},
    {"SubBossReward", IslandFault::SubBossReward},
    {"ProgressComplete", IslandFault::ProgressComplete},
    {"ChangeGrade", IslandFault::ChangeGrade},
    {"OrderBuy", IslandFault::OrderBuy},
    {"Sweep", IslandFault::Sweep},
};

TEST_P(IslandFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectIslandAgreement();
}

INSTANTIATE_TEST_SUITE_P(Island, IslandFault,
                         testing::Combine(testing::ValuesIn(IslandRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
