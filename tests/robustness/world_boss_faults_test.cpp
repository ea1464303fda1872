// The world boss's requests, failed in each way a network or a server fails: the player is told or the request is sent
// again, and afterwards the client's best, grade, entries of the day, rewards taken, line-up, recorded team, ranks and
// wallet are the server's.

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/items/item_inventory.h"
#include "player/messages/world_boss_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

/// A day of the reward phase of the season that runs on the server's first day.
const DateTime RewardDay = DateTime(2025, 1, 10, 12);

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
            "league {} best {} grade {} plays {} daily {} ranks {}/{} of {}/{} taken {}{} line-up",
            boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->ID : 0, boss.ChallengeMaxDamage,
            boss.MyChallengeGrade, boss.m_nDailyPlayCount, boss.m_GetDailyRewardCurrentCount, boss.m_nServerRanking,
            boss.m_nGlobalRanking, boss.m_nServerTotalCount, boss.m_nGlobalTotalCount,
            boss.m_AlreadyGetServerRankingReward, boss.m_AlreadyGetGlobalRankingReward);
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

    static void DailyReward(WorldBossFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(Boss().IsEnableGetDailyReward());
        test.SendThrough(CWebREQ_WorldBossDailyReward(), failure);
    }

    /// The opening of the window in the reward phase asks for the reward of the server's ranking.
    static void RankingReward(WorldBossFaults& test, const RequestFailure& failure) {
        test.StartAs(RewardDay);
        ASSERT_TRUE(Boss().IsEnableRankingReward(REWARD_WORLD_TYPE::MY_WORLD));
        CWebREQ_WorldBossRankingReward request;
        request.RewardWorldType = REWARD_WORLD_TYPE::MY_WORLD;
        test.SendThrough(request, failure);
    }

    /// The deck window's line-up changed: on success the client keeps it as the stored one.
    static void DeckUpdate(WorldBossFaults& test, const RequestFailure& failure) {
        CWebREQ_WorldBossDeckUpdate request;
        request.Deck = LineUp(4);
        const WSDeckData sent = request.Deck;
        test.SendThrough(request, failure, [sent](const CWebRES_WorldBossDeckUpdate&) {
            Boss().m_CharacterUIDList.clear();
            for (const std::string& uid : sent.CharList) Boss().m_CharacterUIDList.push_back(std::stoll(uid));
        });
    }

    /// The result screen's recording of the run just saved: on success the client records the team itself.
    static void SaveDeck(WorldBossFaults& test, const RequestFailure& failure) {
        ASSERT_TRUE(test.Fought(70000));
        CWebREQ_WorldBossSaveDeck request;
        request.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
        request.Damage = Boss().m_nBossTempTotalDamage;
        request.ChainList = Boss().GetChainList();
        test.SendThrough(request, failure, [](const CWebRES_WorldBossSaveDeck&) { Boss().SaveDeck(); });
    }

    /// The recorded team loaded: its first hero puts on again the weapon they wore when it was recorded.
    static void LoadDeck(WorldBossFaults& test, const RequestFailure& failure) {
        CWebREQ_WorldBossLoadDeck request;
        request.LeagueID = Boss().m_CurrentLeagueTemplet->ID;
        test.SendThrough(request, failure, [](const CWebRES_WorldBossLoadDeck& answer) {
            for (const WSItemEquipAllData& change : answer.ItemEquipAllList)
                if (change.CharUID != 0)
                    CPlayer::ItemInventory().UpdateEquipItems(change.CharUID, change.ToEquipList, change.ToInvenList,
                                                              change.UnEquipList);
            Boss().m_CharacterUIDList.clear();
            for (const std::string& uid : answer.CharList) Boss().m_CharacterUIDList.push_back(std::stoll(uid));
        });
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

    /// The team of the first of the global ranking, as its row in the ranking popup asks for it.
    static void RankerTeam(WorldBossFaults& test, const RequestFailure& failure) {
        const int league = Boss().m_CurrentLeagueTemplet->ID;
        CWebREQ_WorldBossRankingList list;
        list.LeagueID = league;
        ASSERT_TRUE(test.Send(list));
        const auto rows = Boss().m_GlobalRankingDic.ValueOr(league);
        ASSERT_FALSE(rows.empty());
        CWebREQ_WorldBossGetUserDeck request;
        request.SelectUserUID = std::to_string(rows.front()->m_UserUID);
        request.SelectServerGroupUID = rows.front()->m_ServerGroupUID;
        request.LeagueID = league;
        test.SendThrough(request, failure);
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
