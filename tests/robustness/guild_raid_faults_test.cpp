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

namespace {

/// The steps that fight: the sub bosses' battles, then the main boss's, and the season's ranking reward.
enum GuildRaidBattleStep { SubStart = 14, SubComplete, MainStart, MainComplete, LoadTeam, RankingReward };

/// The main boss stands alone after the fourth day of the season, and the rankings are paid after the eleventh.
const DateTime MainBossDay = DateTime(2025, 1, 5, 12), RankingDay = DateTime(2025, 1, 12, 12);

/// The day each step begins on: the sub bosses stand on the server's first day.
DateTime DayOf(int step) {
    if (step == MainStart || step == MainComplete || step == RankingReward) return MainBossDay;
    return LocalServer::StartTime();
}

std::string ListedIDs(const std::vector<int>& values) {
    std::string joined;
    for (const int value : values) joined += fmt::format(" {}", value);
    return joined;
}

class GuildRaidFaults : public RequestFaultTest<GuildRaidFaults>,
                        public testing::WithParamInterface<std::tuple<int, RequestFailure>> {
protected:
    GuildRaidFaults() : RequestFaultTest("guild raid") {
        Local.SetTime(DayOf(std::get<0>(GetParam())));
        Local.PutInState(CPlayer::UserUID(), "guild-raid-attacked");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
        EXPECT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    }

    template <class R, class Apply = std::nullptr_t>
    void SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const auto [sent, told] = SendFailing(std::move(request), failure, apply);
        if (!sent) EXPECT_TRUE(told) << "a request that failed in silence";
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

    void Run(int step, const RequestFailure& failure) {
        switch (step) {
            case 0: return SendThrough(CWebREQ_GuildRaidInfo(), failure);
            case 1: {
                CWebREQ_GuildRaidRewardDaily request;
                request.RequestID = 1;
                return SendThrough(request, failure);
            }
            case 2: {
                CWebREQ_GuildRaidRewardPoint request;
                request.RequestID = 8400561;
                request.UseRequestLock = false;
                return SendThrough(request, failure);
            }
            case 3: return SendThrough(CWebREQ_GuildRaidRewardKill(), failure);
            case 4: {
                CWebREQ_GuildRaidCheck request;
                const auto raid = CPlayer::Guild().m_RaidInfo;
                request.BossGradeID = raid && raid->m_MainBoss ? raid->m_MainBoss->ID() : 0;
                return SendThrough(request, failure);
            }
            case 5: return SendThrough(CWebREQ_GuildRaidRanking(), failure);
            case 6: return SendThrough(CWebREQ_GuildRaidHistory(), failure);
            case 7: {
                CWebREQ_GuildRaidHistoryDeckInfo request;
                request.HistoryUID = AttackUID(false);
                return SendThrough(request, failure);
            }
            case 8: return SendThrough(CWebREQ_GuildRaidSaveDeckInfo(), failure);
            case 9: return SendThrough(CWebREQ_GuildRaidRankingTop(), failure);
            case 10: return SendThrough(CWebREQ_GuildRaidBuff(), failure);
            case 11: return SendThrough(CWebREQ_GuildRaidGeis(), failure);
            case 12: {
                // A geis that the guild has unlocked, on the first team.
                const auto geis = Send(CWebREQ_GuildRaidGeis());
                ASSERT_TRUE(geis.IsSucceeded());
                ASSERT_TRUE(geis->GuildGeisList && !geis->GuildGeisList->empty()) << "the guild has no geis";
                CWebREQ_GuildRaidGeisUpdate request;
                request.DeckNum = 0;
                request.SelectGeis = {geis->GuildGeisList->front()};
                return SendThrough(request, failure);
            }
            case 13: {
                CWebREQ_GuildRaidSaveDeck request;
                request.RaidHistoryUID = AttackUID(true);
                request.DeckCharList = {std::to_string(CPlayer::CharacterInventory().Datas.begin()->first)};
                return SendThrough(request, failure);
            }
            case SubStart: return SendThrough(SubBossStart(), failure);
            case SubComplete: {
                const auto start = SubBossStart();
                ASSERT_TRUE(Send(start).IsSucceeded());
                return SendThrough(SubBossCompletion(start.ID), failure);
            }
            case MainStart: return SendThrough(MainBossStart(), failure);
            case MainComplete:
                ASSERT_TRUE(Send(MainBossStart()).IsSucceeded());
                return SendThrough(MainBossCompletion(), failure);
            case LoadTeam: {
                // The team window's record popup, on the tab of the saved team, loads it into the current team.
                const auto saved = SavedTeam();
                ASSERT_TRUE(saved);
                const auto grade = GuildTables::Instance().GetGuildRaidGradeTemplet(saved->GuildRaidGradeID);
                ASSERT_TRUE(grade);
                const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidDeckRecordPopup>();
                popup->Open(false, grade->GroupID);
                return CallFailing(CWebREQ_GuildRaidLoadDeck::Path, [&] { popup->OnClickConfirm(); }, failure);
            }
            default: {
                // The player scores on the main boss; when the count is over, the guild's answer says that the
                // reward waits, and the guild hall asks for it. Once paid, it waits no more.
                ASSERT_TRUE(Send(MainBossStart()).IsSucceeded());
                ASSERT_TRUE(Send(MainBossCompletion()).IsSucceeded());
                Local.SetTime(RankingDay);
                LoadAccount();
                ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
                ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
                EXPECT_TRUE(CPlayer::Guild().m_bCheckSeasonRankingReward) << "no ranking reward waits";
                CWebREQ_GuildRaidRankingReward request;
                request.GuildUID = std::to_string(CPlayer::Guild().m_MyGuildInfo->m_nGuildUID);
                request.UseRequestLock = false;
                return SendThrough(request, failure, [](const CWebRES_GuildRaidRankingReward&) {
                    CPlayer::Guild().m_bCheckSeasonRankingReward = false;
                });
            }
        }
    }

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

const char* const GuildRaidSteps[] = {
    "Season",       "DailyReward",     "PointReward",   "KillReward",       "BossCheck", "Ranking",      "History",
    "AttackTeam",   "SavedTeams",      "TopRankers",    "Blessing",         "Geis",      "ChooseGeis",   "SaveTeam",
    "SubBossStart", "SubBossComplete", "MainBossStart", "MainBossComplete", "LoadTeam",  "RankingReward"};

TEST_P(GuildRaidFaults, TheClientAgreesWithTheServerAfterwards) {
    const auto& [step, failure] = GetParam();
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    const auto before = CPlayer::Guild().m_RaidInfo;
    ASSERT_TRUE(before);
    const int64_t kills = int64_t(before->m_SubBossKillRewardList.size());
    ASSERT_GT(kills, 0) << "no kill is owed: the kill reward shows nothing";
    const int attacks = before->m_nDailyAttackCount;
    Run(step, failure);
    // What the last answer set off comes back; then the client's account and raid are the server's.
    EXPECT_FALSE(RunUntil([] { return false; }, 2));
    const std::string taken = Taken();
    ExpectAgreement();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    ASSERT_TRUE(Send(CWebREQ_GuildRaidGeis()).IsSucceeded());
    EXPECT_EQ(taken, Taken());
    // Whatever failed, a reward is paid once at most: the day's first, the first point step, the kills owed.
    const int64_t coinsOnce[] = {0, 50, 100, 80 * kills, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int64_t gained = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN) - coins;
    // The ranking reward pays the one band that holds the guild's rank, which the other guests' guilds move.
    const bool oneBand = step == RankingReward && std::ranges::count(std::array{1000, 700, 500, 200}, gained);
    EXPECT_TRUE(gained == 0 || gained == coinsOnce[step] || oneBand) << gained;
    if (step == 10) ExpectBlessingAsTheServerHasIt();
    ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()).IsSucceeded());
    const auto raid = CPlayer::Guild().m_RaidInfo;
    ASSERT_TRUE(raid);
    // A battle is counted once at most, and only a completion that went through counts it.
    if (step == SubComplete || step == MainComplete) EXPECT_EQ(raid->m_nDailyAttackCount, attacks + int(Sent));
    if (step == SubStart || step == MainStart) EXPECT_EQ(raid->m_nDailyAttackCount, attacks);
    if (gained == 0) return;
    // What was paid is marked as taken on both sides.
    if (step == 1) EXPECT_EQ(raid->m_nAlreadyDailyRewardList, std::vector{1});
    if (step == 2) EXPECT_EQ(raid->m_AlreayGetPointRewardIDList, std::vector{8400561});
    if (step == 3) EXPECT_TRUE(raid->m_SubBossKillRewardList.empty());
    if (step == RankingReward) EXPECT_FALSE(CPlayer::Guild().m_bCheckSeasonRankingReward);
}

INSTANTIATE_TEST_SUITE_P(All, GuildRaidFaults,
                         testing::Combine(testing::Range(0, int(std::size(GuildRaidSteps))),
                                          testing::ValuesIn(RequestFailures)),
                         [](const testing::TestParamInfo<std::tuple<int, RequestFailure>>& info) {
                             return std::string(GuildRaidSteps[std::get<0>(info.param)]) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
