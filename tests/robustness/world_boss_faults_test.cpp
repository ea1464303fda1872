// The world boss's requests, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client's best, grade, entries of the day, rewards taken, line-up, recorded team, ranks and
// wallet are the server's.

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/messages/world_boss_messages.h"
#include "request_faults.h"
#include "ui/battle/result_window.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/world_boss_main.h"
#include "ui/raids/world_boss_team_info.h"

#include <fmt/format.h>

namespace {

/// A day of the reward phase of the season that runs on the server's first day.
const DateTime RewardDay = DateTime(2025, 1, 10, 12);
/// A day of the season after it, when the league reward of the one before is owed to a player who fought in it.
const DateTime NextSeasonDay = DateTime(2025, 1, 20, 12);

class WorldBossFaults : public RequestFaultTest<WorldBossFaults> {
protected:
    WorldBossFaults() : RequestFaultTest("world boss") { StartAs(LocalServer::StartTime()); }

public:
    using ServerTest::SignIn;

    static CWorldBoss& Boss() { return CPlayer::WorldBoss(); }

    /// A player of the season who has fought it once, on that day.
    void StartAs(DateTime day) {
        Local.SetTime(day);
        Local.PutInState(CPlayer::UserUID(), "raids-worldboss-played");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_WorldBossInfo()));
    }

    /// Sends it through the fault; a restart signs in again. True when it went through in the end.
    template <class R, class Apply = std::nullptr_t>
    bool SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure, apply).sent;
        if (Screen->Restarts != restarts) SignIn();
        return sent;
    }

    /// The calls of the game's own, which may open the world boss window: it has ended once its opening has.
    void CallFailing(std::string_view request, const std::function<void()>& call, const RequestFailure& failure) {
        RequestFaultTest::CallFailing(request, call, failure, [] {
            const auto main = CUIManager::Instance().FindOpen<CUIWorldBossMain>();
            return !main || main->RunningOpenings() == 0;
        });
    }

    /// The world boss window, opening: its opening sends what it needs.
    static Handle<CUIWorldBossMain> OpenWindow() {
        const auto window = CUIManager::Instance().GetUI<CUIWorldBossMain>();
        window->Open();
        return window;
    }

    /// The line-up the deck window sends: the first `count` characters after `skip`.
    static WSDeckData LineUp(size_t skip = 0, size_t count = 4) {
        WSDeckData deck;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
            if (skip > 0) {
                --skip;
                continue;
            }
            if (deck.CharList.size() < count) deck.CharList.push_back(std::to_string(uid));
        }
        deck.CharList.resize(12, "0");
        return deck;
    }

    /// The result window's "worldBoss/complete" for a battle that dealt `damage`, as the battle scene leaves it.
    static CWebREQ_WorldBossComplete Completion(int damage) {
        CWorldBoss& boss = Boss();
        boss.m_nBossTempTotalDamage = damage;
        boss.m_nClearTurn = 12;
        CWebREQ_WorldBossComplete request;
        for (const int64_t uid : boss.m_CharacterUIDList) request.Deck.CharList.push_back(std::to_string(uid));
        request.TotalDamage = damage;
        request.ClearTurn = boss.m_nClearTurn;
        return request;
    }

    /// A battle entered with the stored line-up and saved on the result screen.
    bool Fought(int damage) {
        CWebREQ_WorldBossStart start;
        start.Deck.CharList = WorldBossLineUp();
        return Send(start) && Send(Completion(damage));
    }

    static std::vector<std::string> WorldBossLineUp() {
        std::vector<std::string> list;
        for (const int64_t uid : Boss().m_CharacterUIDList) list.push_back(std::to_string(uid));
        return list;
    }

    /// What the world boss's windows show of the account.
    static std::string Held() {
        const CWorldBoss& boss = Boss();
        std::string held = fmt::format(
            "league {} best {} grade {} plays {} daily {} ranks {}/{} of {}/{} taken {}{} league reward owed {} "
            "line-up",
            boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->ID : 0, boss.ChallengeMaxDamage,
            boss.MyChallengeGrade, boss.m_nDailyPlayCount, boss.m_GetDailyRewardCurrentCount, boss.m_nServerRanking,
            boss.m_nGlobalRanking, boss.m_nServerTotalCount, boss.m_nGlobalTotalCount,
            boss.m_AlreadyGetServerRankingReward, boss.m_AlreadyGetGlobalRankingReward, boss.m_bLastLeagueRewardEnable);
        for (const int64_t uid : boss.m_CharacterUIDList) held += fmt::format(" {}", uid);
        for (const auto& saved : boss.m_WorldBossSaveDeckList) {
            held += fmt::format(" recorded {}:{}", saved->DungeonID, saved->Damage);
            for (const auto& character : saved->CharacterDataList)
                held += fmt::format(" {}", character ? character->UID : 0);
        }
        return held;
    }

    /// What the client holds after the walk is what a fresh read of the account and the world boss gives.
    void ExpectWorldBossAgreement() {
        const std::string held = Held();
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_WorldBossInfo()));
        EXPECT_EQ(held, Held()) << "the client's world boss differs from the server's";
        ExpectAgreement();
    }

    // --- The walks: each sends its request as the game does, and applies the answer where the sender does.

    /// The deck window's entry: on success the battle is fought and saved on the result screen.
    static void Start(WorldBossFaults& test, const RequestFailure& failure) {
        CWebREQ_WorldBossStart start;
        start.Deck.CharList = WorldBossLineUp();
        if (test.SendThrough(start, failure)) EXPECT_TRUE(test.Send(Completion(45000)));
    }

    /// A new best that reaches a grade whose reward has not been paid.
    static void Complete(WorldBossFaults& test, const RequestFailure& failure) {
        CWebREQ_WorldBossStart start;
        start.Deck.CharList = WorldBossLineUp();
        ASSERT_TRUE(test.Send(start));
        test.SendThrough(Completion(90000), failure);
    }

    /// The window's claim of the day's reward of the grade reached.
    static void DailyReward(WorldBossFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(Boss().IsEnableGetDailyReward());
        const auto window = OpenWindow();
        ASSERT_TRUE(test.RunUntil([&] { return window->IsOpen && window->RunningOpenings() == 0; }));
        test.CallFailing(CWebREQ_WorldBossDailyReward::Path, [&] { window->OnClickGetDilayReward(); }, failure);
    }

    /// The opening of the window in the reward phase asks for the rewards of both rankings.
    static void RankingReward(WorldBossFaults& test, const RequestFailure& failure) {
        test.StartAs(RewardDay);
        ASSERT_TRUE(Boss().IsEnableRankingReward(REWARD_WORLD_TYPE::MY_WORLD));
        test.CallFailing(CWebREQ_WorldBossRankingReward::Path, [] { OpenWindow(); }, failure);
    }

    /// The opening of the window in the next season asks for the league reward of the season before.
    static void LastLeagueReward(WorldBossFaults& test, const RequestFailure& failure) {
        test.StartAs(NextSeasonDay);
        ASSERT_TRUE(Boss().m_bLastLeagueRewardEnable);
        test.CallFailing(CWebREQ_WorldBossLastLeagueReward::Path, [] { OpenWindow(); }, failure);
    }

    /// A ranker's team copied with the player's own characters: once the server has it, the line-up is the player's.
    static void DeckUpdate(WorldBossFaults& test, const RequestFailure& failure) {
        const auto info = CUIManager::Instance().GetUI<CUIWorldBossTeamInfo>();
        ASSERT_TRUE(test.ShowRankerTeam(*info));
        test.CallFailing(
            CWebREQ_WorldBossDeckUpdate::Path,
            [&] {
                info->OnClickApplyDeck();
                CUIManager::Instance().GetUI<CUIWorldBossDeckConfirmPopup>()->OnClickConfirm();
            },
            failure);
    }

    /// The result screen's recording of the run just saved: on success the client records the team itself.
    static void SaveDeck(WorldBossFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Fought(70000));
        test.CallFailing(
            CWebREQ_WorldBossSaveDeck::Path,
            [] { CUIManager::Instance().GetUI<CUIResultWindow>()->WorldBossSaveDeck(); }, failure);
    }

    /// The recorded team loaded from its popup: its first hero puts on again the weapon they wore when it was
    /// recorded.
    static void LoadDeck(WorldBossFaults& test, const RequestFailure& failure) {
        const auto popup = CUIManager::Instance().GetUI<CUIWorldBossTeamSavePopup>();
        popup->Open(false, {});
        test.CallFailing(CWebREQ_WorldBossLoadDeck::Path, [&] { popup->OnCkickLoad(); }, failure);
    }

    // Read-only: the ranks, the lists and a ranker's team.

    static void MyRanking(WorldBossFaults& test, const RequestFailure& failure) {
        test.SendThrough(CWebREQ_WorldBossMyRankingInfo(), failure);
    }

    static void RankingList(WorldBossFaults& test, const RequestFailure& failure) {
        CWebREQ_WorldBossRankingList request;
        request.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
        test.SendThrough(request, failure);
    }

    static CWebREQ_WorldBossGetUserDeck RankerTeamOf(const CWorldBossRankingData& row) {
        CWebREQ_WorldBossGetUserDeck request;
        request.SelectUserUID = std::to_string(row.m_UserUID);
        request.SelectServerGroupUID = row.m_ServerGroupUID;
        request.LeagueID = row.m_nLeageID;
        return request;
    }

    /// The first of the global ranking, whose row the ranking popup lists.
    Shared<CWorldBossRankingData> FirstRanker() {
        const int league = Boss().m_CurrentLeagueTemplet->ID;
        CWebREQ_WorldBossRankingList list;
        list.LeagueID = league;
        EXPECT_TRUE(Send(list));
        const auto rows = Boss().m_GlobalRankingDic.ValueOr(league);
        return rows.empty() ? nullptr : rows.front();
    }

    /// The first ranker's team, shown as the ranking popup shows it when its row is tapped.
    bool ShowRankerTeam(CUIWorldBossTeamInfo& info) {
        const auto row = FirstRanker();
        if (!row) return false;
        const auto deck = Send(RankerTeamOf(*row));
        if (!deck) return false;
        info.Open(true, row->m_nLeageID, *deck.Result(), row);
        return true;
    }

    static void RankerTeam(WorldBossFaults& test, const RequestFailure& failure) {
        const auto row = test.FirstRanker();
        ASSERT_TRUE(row);
        test.SendThrough(RankerTeamOf(*row), failure);
    }
};

struct WorldBossWalk {
    const char* name;
    void (*walk)(WorldBossFaults& test, const RequestFailure& failure);
};

const WorldBossWalk WorldBossRequests[] = {
    {"Start", WorldBossFaults::Start},
    {"Complete", WorldBossFaults::Complete},
    {"DailyReward", WorldBossFaults::DailyReward},
    {"RankingReward", WorldBossFaults::RankingReward},
    {"LastLeagueReward", WorldBossFaults::LastLeagueReward},
    {"DeckUpdate", WorldBossFaults::DeckUpdate},
    {"SaveDeck", WorldBossFaults::SaveDeck},
    {"LoadDeck", WorldBossFaults::LoadDeck},
    {"MyRanking", WorldBossFaults::MyRanking},
    {"RankingList", WorldBossFaults::RankingList},
    {"RankerTeam", WorldBossFaults::RankerTeam},
};

class WorldBossFault : public WorldBossFaults,
                       public testing::WithParamInterface<std::tuple<WorldBossWalk, RequestFailure>> {};

TEST_P(WorldBossFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectWorldBossAgreement();
}

INSTANTIATE_TEST_SUITE_P(WorldBoss, WorldBossFault,
                         testing::Combine(testing::ValuesIn(WorldBossRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
