// Each request of the guild raid's window, failed in each way a network or a server fails: the player is told or the
// request is sent again, no reward is paid twice, and afterwards the client holds what the server holds.

#include "data/guild/guild_tables.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "player/characters/character_inventory.h"
#include "player/player_queries.h"
#include "request_faults.h"
#include "ui/guild/guild_raid_history.h"

#include <algorithm>
#include <span>

namespace {

/// The main boss stands alone after the fourth day of the season, and the rankings are paid after the eleventh.
const DateTime MainBossDay = DateTime(2025, 1, 5, 12), RankingDay = DateTime(2025, 1, 12, 12);

std::string ListedIDs(const std::vector<int>& values) {
    std::string joined;
    for (const int value : values) joined += fmt::format(" {}", value);
    return joined;
}

class GuildRaidFaults;

/// One request of the raid's window.
struct GuildRaidRequest {
    const char* name;
    void (*walk)(GuildRaidFaults& test, const RequestFailure& failure);
    /// Else it begins on the server's first day, when the sub bosses stand.
    bool onMainBossDay = false;
    /// The guild coins that it may pay, once at most whatever fails; none for a request that pays nothing.
    std::span<const int64_t> coinsOnce = {};
    /// The coins are paid for each kill owed.
    bool perKill = false;
    /// What else holds once the client agrees with the server, with the day's attacks before the walk and the coins
    /// gained.
    void (*expect)(GuildRaidFaults& test, int attacks, int64_t gained) = nullptr;
};

class GuildRaidFaults : public RequestFaultTest<GuildRaidFaults>,
                        public testing::WithParamInterface<std::tuple<GuildRaidRequest, RequestFailure>> {
protected:
    GuildRaidFaults() : RequestFaultTest("guild raid") {
        Local.SetTime(std::get<0>(GetParam()).onMainBossDay ? MainBossDay : LocalServer::StartTime());
        Local.PutInState(CPlayer::UserUID(), "guild-raid-attacked");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        EXPECT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    }

public:
    using RequestFaultTest::CallFailing;
    using ServerTest::LoadAccount, ServerTest::Local, ServerTest::Send;

    template <class R, class Apply = std::nullptr_t>
    void SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const auto [sent, told] = SendFailing(std::move(request), failure, apply);
        if (!sent) EXPECT_TRUE(told) << R::Path << " failed in silence";
        Sent = sent;
    }

    /// The team of a raid battle, as the team window sends it: the first heroes who have not fought today.
    static WSDeckData RaidTeam() {
        WSDeckData deck;
        const auto& played = CPlayer::Guild().m_RaidInfo->m_AlreadyBattleCharacterUIDList;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
            if (deck.CharList.size() < 4 && !std::ranges::count(played, uid))
                deck.CharList.push_back(std::to_string(uid));
        return deck;
    }

    /// The sub boss still standing, as the raid window selects it.
    static Shared<CGuildRaidBossInfo> StandingSubBoss() {
        const auto raid = CPlayer::Guild().m_RaidInfo;
        for (const auto& boss : {raid->m_SubBoss1, raid->m_SubBoss2})
            if (boss && boss->m_nRemainHP > 0) return boss;
        return nullptr;
    }

    CWebREQ_GuildRaidSubStart SubBossStart() {
        const auto boss = StandingSubBoss();
        EXPECT_TRUE(boss) << "no sub boss stands";
        CWebREQ_GuildRaidSubStart request;
        request.Deck = RaidTeam();
        request.ID = boss ? boss->ID() : 0;
        request.Grade = boss && boss->m_GradeTemplet ? boss->m_GradeTemplet->Grade : 0;
        return request;
    }

    /// The battle scene's completion of a sub boss battle that leaves the boss standing.
    static CWebREQ_GuildRaidSubComplete SubBossCompletion(int gradeID) {
        CWebREQ_GuildRaidSubComplete request;
        request.ID = gradeID;
        request.ClearTurn = 9;
        request.TotalDamage = 1000;
        return request;
    }

    static CWebREQ_GuildRaidMainStart MainBossStart() {
        CWebREQ_GuildRaidMainStart request;
        request.Deck = RaidTeam();
        const auto boss = CPlayer::Guild().m_RaidInfo->m_MainBoss;
        request.Grade = boss ? boss->Grade : 0;
        return request;
    }

    static CWebREQ_GuildRaidMainComplete MainBossCompletion() {
        CWebREQ_GuildRaidMainComplete request;
        const auto boss = CPlayer::Guild().m_RaidInfo->m_MainBoss;
        request.Grade = boss ? boss->Grade : 0;
        request.ClearTurn = 11;
        request.TotalDamage = 2000;
        return request;
    }

    /// The team of the player's own attack saved, as the result window's record popup keeps it.
    std::optional<WSGuildRaidSaveDeckData> SavedTeam() {
        CWebREQ_GuildRaidSaveDeck save;
        save.RaidHistoryUID = AttackUID(true);
        save.DeckCharList = {std::to_string(CPlayer::CharacterInventory().Datas.begin()->first)};
        EXPECT_TRUE(Send(save).IsSucceeded());
        EXPECT_TRUE(Send(CWebREQ_GuildRaidSaveDeckInfo()).IsSucceeded());
        const auto saved =
            CPlayer::Guild().m_RaidInfo->m_RaidSaveDeckDataList.value_or(std::vector<WSGuildRaidSaveDeckData>{});
        EXPECT_FALSE(saved.empty());
        return saved.empty() ? std::nullopt : std::optional(saved.front());
    }

    bool Sent = false;

    /// Whether the server kept a failed take or not, the client reads it as the server has it: a blessing still offered
    /// is taken at once, and one taken is refused.
    void ExpectBlessingAsTheServerHasIt() {
        ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        const auto guild = CPlayer::Guild().m_MyGuildInfo;
        ASSERT_TRUE(guild);
        const bool offered = guild->GetIsEnableGuildRaidBuff();
        const auto again = Send(CWebREQ_GuildRaidBuff());
        EXPECT_EQ(again.IsSucceeded(), offered);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); }, 0.5);
        Screen->PressAll(true);
        TakeError("");
    }

    /// The rewards and the blessing taken and the geis chosen, as the client holds them.
    static std::string Taken() {
        const auto raid = CPlayer::Guild().m_RaidInfo;
        const auto guild = CPlayer::Guild().m_MyGuildInfo;
        if (!raid || !guild) return "no raid";
        std::string geis;
        for (const auto& [deck, chosen] : raid->m_SelectGeisDic)
            if (!chosen.empty()) geis += fmt::format(" team {}:{}", deck, ListedIDs(chosen));
        return fmt::format("daily {}, points {}, kills owed {}, blessing taken {}, ranking reward owed {}, geis{}",
                           ListedIDs(raid->m_nAlreadyDailyRewardList), ListedIDs(raid->m_AlreayGetPointRewardIDList),
                           raid->m_SubBossKillRewardList.size(), !guild->GetIsEnableGuildRaidBuff(),
                           CPlayer::Guild().m_bCheckSeasonRankingReward, geis);
    }

    /// The latest attack in the guild's history by the player, or by another member.
    int64_t AttackUID(bool mine) {
        EXPECT_TRUE(Send(CWebREQ_GuildRaidHistory()).IsSucceeded());
        for (const auto& [uid, row] : CPlayer::Guild().m_RaidInfo->BattleHistoryDic)
            if ((row->UserUID == CPlayer::UserUID()) == mine) return row->GuildRaidHistoryUID;
        ADD_FAILURE() << "no such attack in the history";
        return 0;
    }
};

constexpr int64_t DailyCoins[] = {50}, PointCoins[] = {100}, KillCoins[] = {80};
/// The ranking reward pays the one band that holds the guild's rank, which the other guests' guilds move.
constexpr int64_t RankingBands[] = {1000, 700, 500, 200};

/// A battle is counted once at most, and only a completion that went through counts it.
void ExpectAttackCounted(GuildRaidFaults& test, int attacks, int64_t) {
    EXPECT_EQ(CPlayer::Guild().m_RaidInfo->m_nDailyAttackCount, attacks + int(test.Sent));
}

void ExpectNoAttackCounted(GuildRaidFaults&, int attacks, int64_t) {
    EXPECT_EQ(CPlayer::Guild().m_RaidInfo->m_nDailyAttackCount, attacks);
}

const GuildRaidRequest GuildRaidRequests[] = {
    {"Season",
     [](GuildRaidFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidInfo(), failure); }},
    {"DailyReward",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildRaidRewardDaily request;
         request.RequestID = 1;
         test.SendThrough(request, failure);
     },
     false, DailyCoins, false,
     [](GuildRaidFaults&, int, int64_t gained) {
         // What was paid is marked as taken on both sides.
         if (gained) EXPECT_EQ(CPlayer::Guild().m_RaidInfo->m_nAlreadyDailyRewardList, std::vector{1});
     }},
    {"PointReward",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildRaidRewardPoint request;
         request.RequestID = 8400561;
         request.UseRequestLock = false;
         test.SendThrough(request, failure);
     },
     false, PointCoins, false,
     [](GuildRaidFaults&, int, int64_t gained) {
         if (gained) EXPECT_EQ(CPlayer::Guild().m_RaidInfo->m_AlreayGetPointRewardIDList, std::vector{8400561});
     }},
    {"KillReward",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         test.SendThrough(CWebREQ_GuildRaidRewardKill(), failure);
     },
     false, KillCoins, true,
     [](GuildRaidFaults&, int, int64_t gained) {
         if (gained) EXPECT_TRUE(CPlayer::Guild().m_RaidInfo->m_SubBossKillRewardList.empty());
     }},
    {"BossCheck",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildRaidCheck request;
         const auto raid = CPlayer::Guild().m_RaidInfo;
         request.BossGradeID = raid && raid->m_MainBoss ? raid->m_MainBoss->ID() : 0;
         test.SendThrough(request, failure);
     }},
    {"Ranking", [](GuildRaidFaults& test,
                   const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidRanking(), failure); }},
    {"History", [](GuildRaidFaults& test,
                   const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidHistory(), failure); }},
    {"AttackTeam",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildRaidHistoryDeckInfo request;
         request.HistoryUID = test.AttackUID(false);
         test.SendThrough(request, failure);
     }},
    {"SavedTeams", [](GuildRaidFaults& test,
                      const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidSaveDeckInfo(), failure); }},
    {"TopRankers", [](GuildRaidFaults& test,
                      const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidRankingTop(), failure); }},
    {"Blessing",
     [](GuildRaidFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidBuff(), failure); },
     false,
     {},
     false,
     [](GuildRaidFaults& test, int, int64_t) { test.ExpectBlessingAsTheServerHasIt(); }},
    {"Geis",
     [](GuildRaidFaults& test, const RequestFailure& failure) { test.SendThrough(CWebREQ_GuildRaidGeis(), failure); }},
    {"ChooseGeis",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         // A geis that the guild has unlocked, on the first team.
         const auto geis = test.Send(CWebREQ_GuildRaidGeis());
         ASSERT_TRUE(geis.IsSucceeded());
         ASSERT_TRUE(geis->GuildGeisList && !geis->GuildGeisList->empty()) << "the guild has no geis";
         CWebREQ_GuildRaidGeisUpdate request;
         request.DeckNum = 0;
         request.SelectGeis = {geis->GuildGeisList->front()};
         test.SendThrough(request, failure);
     }},
    {"SaveTeam",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         CWebREQ_GuildRaidSaveDeck request;
         request.RaidHistoryUID = test.AttackUID(true);
         request.DeckCharList = {std::to_string(CPlayer::CharacterInventory().Datas.begin()->first)};
         test.SendThrough(request, failure);
     }},
    // The sub bosses' battles, then the main boss's.
    {"SubBossStart",
     [](GuildRaidFaults& test, const RequestFailure& failure) { test.SendThrough(test.SubBossStart(), failure); },
     false,
     {},
     false,
     ExpectNoAttackCounted},
    {"SubBossComplete",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         const auto start = test.SubBossStart();
         ASSERT_TRUE(test.Send(start).IsSucceeded());
         test.SendThrough(GuildRaidFaults::SubBossCompletion(start.ID), failure);
     },
     false,
     {},
     false,
     ExpectAttackCounted},
    {"MainBossStart",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         test.SendThrough(GuildRaidFaults::MainBossStart(), failure);
     },
     true,
     {},
     false,
     ExpectNoAttackCounted},
    {"MainBossComplete",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         ASSERT_TRUE(test.Send(GuildRaidFaults::MainBossStart()).IsSucceeded());
         test.SendThrough(GuildRaidFaults::MainBossCompletion(), failure);
     },
     true,
     {},
     false,
     ExpectAttackCounted},
    {"LoadTeam",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         // The team window's record popup, on the tab of the saved team, loads it into the current team.
         const auto saved = test.SavedTeam();
         ASSERT_TRUE(saved);
         const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(saved->GuildRaidGradeID);
         ASSERT_TRUE(grade);
         const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidDeckRecordPopup>();
         popup->Open(false, grade->GroupID);
         test.CallFailing(CWebREQ_GuildRaidLoadDeck::Path, [&] { popup->OnClickConfirm(); }, failure);
     }},
    {"RankingReward",
     [](GuildRaidFaults& test, const RequestFailure& failure) {
         // The player scores on the main boss; when the count is over, the guild's answer says that the reward
         // waits, and the guild hall asks for it. Once paid, it waits no more.
         ASSERT_TRUE(test.Send(GuildRaidFaults::MainBossStart()).IsSucceeded());
         ASSERT_TRUE(test.Send(GuildRaidFaults::MainBossCompletion()).IsSucceeded());
         test.Local.SetTime(RankingDay);
         test.LoadAccount();
         ASSERT_TRUE(test.Send(CWebREQ_GuildInfo()).IsSucceeded());
         ASSERT_TRUE(test.Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
         EXPECT_TRUE(CPlayer::Guild().m_bCheckSeasonRankingReward) << "no ranking reward waits";
         CWebREQ_GuildRaidRankingReward request;
         request.GuildUID = std::to_string(CPlayer::Guild().m_MyGuildInfo->m_nGuildUID);
         request.UseRequestLock = false;
         test.SendThrough(request, failure, [](const CWebRES_GuildRaidRankingReward&) {
             CPlayer::Guild().m_bCheckSeasonRankingReward = false;
         });
     },
     true, RankingBands, false,
     [](GuildRaidFaults&, int, int64_t gained) {
         if (gained) EXPECT_FALSE(CPlayer::Guild().m_bCheckSeasonRankingReward);
     }},
};

TEST_P(GuildRaidFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [request, failure] = GetParam();
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    const auto before = CPlayer::Guild().m_RaidInfo;
    ASSERT_TRUE(before);
    const int64_t kills = int64_t(before->m_SubBossKillRewardList.size());
    ASSERT_GT(kills, 0) << "no kill is owed: the kill reward shows nothing";
    const int attacks = before->m_nDailyAttackCount;
    request.walk(*this, failure);
    // What the last answer set off comes back; then the client's account and raid are the server's.
    EXPECT_FALSE(RunUntil([] { return false; }, 2));
    const std::string taken = Taken();
    ExpectAgreement();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildRaidGeis()).IsSucceeded());
    EXPECT_EQ(taken, Taken());
    // Whatever failed, a reward is paid once at most.
    const int64_t gained = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN) - coins;
    const auto paid = [&](int64_t once) { return gained == once * (request.perKill ? kills : 1); };
    EXPECT_TRUE(gained == 0 || std::ranges::any_of(request.coinsOnce, paid)) << gained;
    if (!request.expect) return;
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    ASSERT_TRUE(CPlayer::Guild().m_RaidInfo);
    request.expect(*this, attacks, gained);
}

INSTANTIATE_TEST_SUITE_P(All, GuildRaidFaults,
                         testing::Combine(testing::ValuesIn(GuildRaidRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
