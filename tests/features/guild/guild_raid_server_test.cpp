/*
 * Plays a guild raid through the server over the course of a season: the sub bosses first, then
 * the main boss, then the counting of the rewards and the gap between seasons. Local.SetTime moves
 * the server's clock from one to the next, and the account is loaded again afterwards. The checks
 * mostly read the client's raid info, so LoadRaid has to run again after a battle or a claim.
 * ExpectRefused sends a request that must be turned down and compares the holdings from before and
 * after it.
 */
#include "features/event_buffs/buff_system_manager.h"
#include "features/friends/friend_messages.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "foundation/conversions.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "server/server_test.h"

#include <fmt/format.h>

namespace {

constexpr int FirstPointReward = 8400561;  // 5,000 guild points
// Sent as the ID of a sub boss, where it matches none that stands.
constexpr int UnknownGrade = 8400599;

class GuildRaidServerTest : public ServerTest {
protected:
    GuildRaidServerTest() {
        Local.PutInState(CPlayer::UserUID(), "guild-member");
        LoadAccount();
    }

    // Read from the player at each call and not stored, so a test sees what the latest LoadRaid
    // left.
    static Shared<CGuildRaidInfo> Raid() { return CPlayer::Guild().m_RaidInfo; }

    // ASSERT_TRUE needs a function without a return value, so the raid is not handed back here;
    // the tests get it from Raid().
    void LoadRaid() {
        ASSERT_TRUE(Send(CWebREQ_GuildRaidInfo()));
        ASSERT_TRUE(Send(CWebREQ_GuildRaidGeis()));
        ASSERT_TRUE(Raid() && Raid()->m_CurrentGuildRaidTemplet);
    }

    /// What the client holds of the raid's currencies and the raid's own state.
    static std::string Holdings() {
        // There may be no raid info yet. The attacks and points then read -1, which no loaded raid
        // is expected to show, and the lists read 0.
        const auto raid = Raid();
        return fmt::format("tickets {} coins {} crystals {} attacks {} daily {} points {} taken {}",
                           CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_RAID),
                           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN),
                           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE),
                           raid ? raid->m_nDailyAttackCount : -1, raid ? raid->m_nAlreadyDailyRewardList.size() : 0,
                           raid ? raid->m_nMyPoint : -1, raid ? raid->m_AlreayGetPointRewardIDList.size() : 0);
    }

    template <class R>
    void ExpectRefused(R request, std::string_view why) {
        // Needs a LoadRaid before it. Without the raid info this text would have -1 for the
        // attacks and points and could not equal the one taken after the reload.
        const std::string before = Holdings();
        // The request is the function's own copy, so moving it leaves the caller's whole. That is
        // how a test can send the same claim again.
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        // Tells one refusal from another, so a request that fails on an earlier check than the one
        // meant does not pass.
        EXPECT_EQ(answer.resData().ErrMessage, why) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
        // Both the account and the raid are fetched anew, so the second text shows what the server
        // holds. The test goes on from that state.
        LoadAccount();
        LoadRaid();
        EXPECT_EQ(Holdings(), before) << R::Path << " changed something";
    }

    static WSDeckData OwnTeam(size_t skip = 0) {
        WSDeckData deck;
        for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
            if (skip > 0) {
                --skip;
                continue;
            }
            // Four heroes at most, in the order of the inventory, so two calls on the same
            // inventory pick the same team.
            if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
        }
        return deck;
    }

    static Shared<CGuildRaidBossInfo> LivingSubBoss() {
        for (const auto& boss : Raid()->GetSubBossList())
            if (boss->m_nRemainHP > 0) return boss;
        // Null once no sub boss has health left.
        return nullptr;
    }

    /// One battle against a standing sub boss, dealing that much.
    void AttackSubBoss(int damage, size_t skip = 0) {
        const auto boss = LivingSubBoss();
        ASSERT_TRUE(boss);
        CWebREQ_GuildRaidSubStart start;
        start.Deck = OwnTeam(skip);
        start.ID = boss->ID();
        start.Grade = boss->Grade;
        ASSERT_TRUE(Send(start));
        CWebREQ_GuildRaidSubComplete complete;
        complete.ID = boss->ID();
        // The dungeon and the turn limit both come from the boss's grade, so the completion fits
        // the battle that was just started. ClearTurn is the full limit, the longest battle that
        // the grade allows.
        complete.DungeonID = boss->m_GradeTemplet->BossDungeonID;
        complete.TotalDamage = damage;
        complete.ClearTurn = boss->m_GradeTemplet->BossTurnLimit;
        ASSERT_TRUE(Send(complete));
    }
};

TEST_F(GuildRaidServerTest, TheRankingHonoursTheFirstGuildsOfEndedSeasonsOnly) {
    LoadRaid();
    ASSERT_TRUE(Send(CWebREQ_GuildRaidRanking()));
    // A reference into the raid info, so nothing that loads the raid again may come before the
    // loop is done.
    const auto& honours = Raid()->m_HonorRankingDic;
    ASSERT_EQ(honours.size(), 1u) << "the ended season alone, not the running one";
    for (const auto& [season, row] : honours) {
        EXPECT_EQ(season, 8400500);
        ASSERT_FALSE(row.HonorGuildList.empty());
        EXPECT_LE(row.HonorGuildList.size(), 3u);
        for (size_t i = 0; i < row.HonorGuildList.size(); ++i) {
            // The ranks have to run 1, 2, 3 in the order of the list, without a gap or a tie.
            EXPECT_EQ(row.HonorGuildList[i].Rank, i + 1);
            EXPECT_FALSE(CExtension::DecodeBase64(row.HonorGuildList[i].GuildName).empty());
        }
    }
}

TEST_F(GuildRaidServerTest, AGuildMatesProfileNamesTheirGuild) {
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    ASSERT_TRUE(guild);
    // Ends as the UID of the last member who is not the player; 0 would mean that the player is
    // alone in the guild.
    int64_t mate = 0;
    for (const auto& member : guild->m_MyGuildMemberList)
        if (member->UserUID != CPlayer::UserUID()) mate = member->UserUID;
    ASSERT_NE(mate, 0);
    CWebREQ_FriendDetail detail;
    detail.DetailUID = std::to_string(mate);
    const auto answer = Send(detail);
    ASSERT_TRUE(answer && answer->DetailInfo);
    // The profile carries the guild's name in Base64, while the client's guild info holds it
    // decoded.
    EXPECT_EQ(CExtension::DecodeBase64(answer->DetailInfo->GuildName), guild->m_GuildName);
}

}  // namespace

TEST_F(GuildRaidServerTest, AnAttackOnASubBossCountsItsDamageOnceAndPaysTheDaysRewardOnce) {
    LoadRaid();
    EXPECT_FALSE(Raid()->IsMainBossPhase());
    const auto boss = LivingSubBoss();
    ASSERT_TRUE(boss);
    // The starter team deals no more than its blows in the boss's turns, far from the boss's health.
    const int dealt = 20000;
    // Below the boss's health, so the whole 20000 can count and the history has to show exactly
    // that.
    ASSERT_LT(dealt, boss->m_nRemainHP);
    AttackSubBoss(dealt);
    LoadRaid();
    EXPECT_EQ(Raid()->m_nDailyAttackCount, 1);
    EXPECT_GT(Raid()->m_nMyPoint, 0);
    ASSERT_TRUE(Send(CWebREQ_GuildRaidHistory()));
    // The player has fought once, so the first entry with their UID is this battle.
    const auto mine = std::ranges::find_if(
        Raid()->BattleHistoryDic, [](const auto& entry) { return entry.second->UserUID == CPlayer::UserUID(); });
    ASSERT_NE(mine, Raid()->BattleHistoryDic.end());
    EXPECT_EQ(mine->second->Damage, dealt);

    // Read after the battle, so the 50 that are added below are the daily reward alone.
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN);
    CWebREQ_GuildRaidRewardDaily daily;
    daily.RequestID = 1;
    ASSERT_TRUE(Send(daily));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GUILD_COIN), coins + 50);
    // Brings the taken reward into the client's list. Without it ExpectRefused would compare a
    // text from before the claim with one from after it.
    LoadRaid();
    ExpectRefused(daily, "today's reward has been taken");
    CWebREQ_GuildRaidRewardDaily second;
    // One attack was made today, which earns the first daily reward and not the second.
    second.RequestID = 2;
    ExpectRefused(second, "not enough attacks today");

    // This succeeds although the player's own blow felled no boss, so what is owed comes from the
    // guild's kills and not from the player's.
    ASSERT_TRUE(Send(CWebREQ_GuildRaidRewardKill()));
    LoadRaid();
    EXPECT_TRUE(Raid()->m_SubBossKillRewardList.empty());
    ExpectRefused(CWebREQ_GuildRaidRewardKill(), "no kill reward is owed");
}

TEST_F(GuildRaidServerTest, APointRewardIsTakenOnceAndOnlyWithPointsOfOnesOwn) {
    LoadRaid();
    ASSERT_GE(Raid()->m_nGuildPoint, 5000) << "the simulated members have scored";
    CWebREQ_GuildRaidRewardPoint claim;
    claim.RequestID = FirstPointReward;
    // The guild has the 5,000 points already, so only the member's own missing score can be the
    // reason.
    ExpectRefused(claim, "the member has no points of its own");
    // A single battle is enough to have points of one's own; the amount plays no part in the
    // claim.
    AttackSubBoss(1000);
    LoadRaid();
    ASSERT_TRUE(Send(claim));
    LoadRaid();
    EXPECT_EQ(Raid()->m_AlreayGetPointRewardIDList, std::vector{FirstPointReward});
    ExpectRefused(claim, "that point reward has been taken");
    CWebREQ_GuildRaidRewardPoint beyond;
    beyond.RequestID = 8400564;  // 150,000 points, far beyond the guild's
    ExpectRefused(beyond, "the guild has not the points");
}

TEST_F(GuildRaidServerTest, AForgedBattleIsRefusedWithNothingChanged) {
    LoadRaid();
    CWebREQ_GuildRaidSubStart unknown;
    unknown.Deck = OwnTeam();
    unknown.ID = UnknownGrade;
    ExpectRefused(unknown, "that sub boss does not stand");

    CWebREQ_GuildRaidSubStart strangers;
    // The boss is one that stands, so the team is the only thing wrong with this start.
    strangers.Deck.CharList = {"987654321"};
    strangers.ID = LivingSubBoss()->ID();
    ExpectRefused(strangers, "the team holds a character of another player");

    CWebREQ_GuildRaidSubComplete unstarted;
    // No start has been accepted in this test so far, so the completion has no battle to belong
    // to.
    unstarted.ID = LivingSubBoss()->ID();
    unstarted.TotalDamage = 999999;
    ExpectRefused(unstarted, "no raid battle is under way");

    CWebREQ_GuildRaidMainStart early;
    early.Deck = OwnTeam();
    // The raid is still with its sub bosses on the first day, so the main boss is refused whatever
    // the grade.
    early.Grade = 1;
    ExpectRefused(early, "the main boss does not stand yet");

    // A team that fought today stays out for the rest of the day.
    AttackSubBoss(100);
    LoadRaid();
    CWebREQ_GuildRaidSubStart again;
    // The same heroes that AttackSubBoss has just sent, since both take the first four of the
    // inventory.
    again.Deck = OwnTeam();
    again.ID = LivingSubBoss()->ID();
    ExpectRefused(again, "that character has fought the raid today");
}

TEST_F(GuildRaidServerTest, OnlyGeisThatTheGuildOwnsGoWithTheMainBoss) {
    // On the first day only the sub bosses' first grades have fallen, so their second grades' geis are not owned.
    LoadRaid();
    // A copy and not a reference, because ExpectRefused loads the raid again while this list is
    // still in use.
    const std::vector<int> owned = Raid()->m_GeisList;
    ASSERT_FALSE(owned.empty());
    // Worked out from what the guild owns and not written down, so the test does not depend on
    // which bosses have fallen.
    std::vector<int> unowned;
    for (const int id : {8400551, 8400552, 8400553, 8400554, 8400555, 8400556, 8400557, 8400558})
        if (!std::ranges::count(owned, id)) unowned.push_back(id);
    ASSERT_FALSE(unowned.empty()) << "the guild owns every geis: the test shows nothing";

    CWebREQ_GuildRaidGeisUpdate forged;
    // One owned geis beside one that is not: a single wrong entry refuses the whole choice.
    forged.SelectGeis = {owned.front(), unowned.front()};
    ExpectRefused(forged, "the guild does not own that geis");
    CWebREQ_GuildRaidGeisUpdate twice;
    twice.SelectGeis = {owned.front(), owned.front()};
    ExpectRefused(twice, "a geis is chosen twice");
    CWebREQ_GuildRaidGeisUpdate mine;
    mine.SelectGeis = {owned.front()};
    // Chosen while the sub bosses still stand, and looked for again below once the main boss does.
    ASSERT_TRUE(Send(mine));

    Local.SetTime(DateTime(2025, 1, 5, 12));
    // Moving the server's clock does not change what the client holds, so the account and the raid
    // are loaded before the phase is read.
    LoadAccount();
    LoadRaid();
    ASSERT_TRUE(Raid()->IsMainBossPhase());
    // The choice comes back from the server after a new sign-in, so it was stored there.
    EXPECT_EQ(Raid()->m_SelectGeisDic.ValueOr(0), std::vector{owned.front()});
    CWebREQ_GuildRaidMainStart wrongGrade;
    wrongGrade.Deck = OwnTeam();
    wrongGrade.Grade = Raid()->m_MainBoss->Grade + 1;
    ExpectRefused(wrongGrade, "the main boss stands at another grade");
    CWebREQ_GuildRaidMainStart start;
    start.Deck = OwnTeam();
    start.Grade = Raid()->m_MainBoss->Grade;
    EXPECT_TRUE(Send(start));
}

// A handicap is fought with: the seal of fire chosen for the main boss keeps every fire hero out of its battle.
TEST_F(GuildRaidServerTest, ASealedElementStaysOutOfTheMainBossBattle) {
    constexpr int SealOfFire = 8400551;
    LoadRaid();
    ASSERT_TRUE(std::ranges::count(Raid()->m_GeisList, SealOfFire)) << "the first day's kills give the seal";
    CWebREQ_GuildRaidGeisUpdate seal;
    // The choice is made on the first day, before the clock moves on to the main boss.
    seal.SelectGeis = {SealOfFire};
    ASSERT_TRUE(Send(seal));
    Local.SetTime(DateTime(2025, 1, 5, 12));
    LoadAccount();
    LoadRaid();

    WSDeckData fire, others;
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas) {
        // Sorts the heroes into fire and the rest, up to four on each side.
        WSDeckData& side = hero->Element() == CHARACTER_ELEMENT_TYPE::CET_FIRE ? fire : others;
        if (side.CharList.size() < 4) side.CharList.push_back(std::to_string(uid));
    }
    ASSERT_FALSE(fire.CharList.empty() || others.CharList.empty()) << "the member owns fire heroes and others";
    CWebREQ_GuildRaidMainStart start;
    start.Grade = Raid()->m_MainBoss->Grade;
    start.Deck = others;
    // One fire hero takes the last place of an otherwise allowed team. The size stays the same, so
    // the seal is all that can refuse it.
    start.Deck.CharList.back() = fire.CharList.front();
    ExpectRefused(start, "a geis of the battle seals a member of the team");
    // The same team without the fire hero is accepted, which shows that the refusal came from that
    // one hero.
    start.Deck = others;
    EXPECT_TRUE(Send(start));
}

TEST_F(GuildRaidServerTest, OutsideItsBattlesTheRaidStartsNothing) {
    Local.SetTime(DateTime(2025, 1, 11, 12));  // the rewards are being counted
    LoadAccount();
    LoadRaid();
    // The raid info can still be loaded at this time, unlike between seasons, and only the battles
    // are closed.
    EXPECT_TRUE(Raid()->IsCalcSeason());
    CWebREQ_GuildRaidMainStart start;
    start.Deck = OwnTeam();
    start.Grade = Raid()->m_MainBoss->Grade;
    ExpectRefused(start, "the raid's battles are over");

    Local.SetTime(DateTime(2025, 1, 14, 12));  // between seasons
    LoadAccount();
    // Checked by hand, because ExpectRefused ends with LoadRaid, and that needs the very request
    // that is refused here.
    const auto answer = Send(CWebREQ_GuildRaidInfo());
    EXPECT_FALSE(answer.IsSucceeded());
    EXPECT_EQ(answer.resData().ErrMessage, "no raid season runs");
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
}

TEST_F(GuildRaidServerTest, TheBlessingOfTheGuildsRankIsTakenOnceASeason) {
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    // Fetches the guild info at each call, so the checks after a later CWebREQ_GuildInfo read that
    // answer.
    const auto guild = [] { return CPlayer::Guild().m_MyGuildInfo; };
    ASSERT_TRUE(guild());
    EXPECT_GE(guild()->m_nGuildRaidRanking, 1) << "the simulated members have ranked the guild";
    EXPECT_TRUE(guild()->GetIsEnableGuildRaidBuff());

    auto top = Send(CWebREQ_GuildRaidRankingTop());
    ASSERT_TRUE(top);
    ASSERT_EQ(top->MemberRankingList.size(), 3u);
    for (size_t i = 0; i < top->MemberRankingList.size(); ++i) {
        EXPECT_EQ(top->MemberRankingList[i].Ranking, int(i) + 1);
        // Neighbours may have equal points, but a lower place never has more than the one above
        // it.
        if (i > 0) EXPECT_GE(top->MemberRankingList[i - 1].Point, top->MemberRankingList[i].Point);
    }
    EXPECT_EQ(top->MyRank, 0) << "the player has not fought yet";
    LoadRaid();
    AttackSubBoss(1000);
    top = Send(CWebREQ_GuildRaidRankingTop());
    ASSERT_TRUE(top);
    // One battle is enough to be ranked, where 0 stood for no rank.
    EXPECT_GT(top->MyRank, 0);

    ASSERT_TRUE(Send(CWebREQ_GuildRaidBuff()));
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    EXPECT_FALSE(guild()->GetIsEnableGuildRaidBuff()) << "the server remembers the take";
    // The blessing lends the heroes health in the guild's battles alone, and lasts past a new sign-in.
    LoadAccount();
    const auto& buffs = CBuffSystemManager::Instance();
    // The value is a factor, and 1.0 means no blessing, as the normal dungeon shows two lines on.
    EXPECT_GT(buffs.CheckMaxHPEvent(DUNGEON_MODE::DM_GUILD_DUNGEON, DUNGEON_PLAY_MODE::DPM_NORMAL, 0), 1.0f);
    EXPECT_GT(buffs.CheckMaxHPEvent(DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS, DUNGEON_PLAY_MODE::DPM_NORMAL, 0), 1.0f);
    EXPECT_EQ(buffs.CheckMaxHPEvent(DUNGEON_MODE::DM_NORMAL, DUNGEON_PLAY_MODE::DPM_NORMAL, 0), 1.0f);
    // ExpectRefused compares the raid's state too, so the raid is loaded again after the sign-in
    // above.
    LoadRaid();
    ExpectRefused(CWebREQ_GuildRaidBuff(), "the season's blessing has been taken");

    Local.SetTime(DateTime(2025, 1, 14, 12));  // between seasons: no rank, no blessing
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    EXPECT_FALSE(guild()->GetIsEnableGuildRaidBuff());
    const auto between = Send(CWebREQ_GuildRaidBuff());
    EXPECT_FALSE(between.IsSucceeded());
    // The blessing has been taken already, yet the season is the reason given, so the season is
    // checked first.
    EXPECT_EQ(between.resData().ErrMessage, "no raid season runs");
    (void)RunUntil([&] { return !Screen->Prompts.empty(); });
    Screen->PressAll(true);
    TakeError("");
}

TEST_F(GuildRaidServerTest, TheSeasonsRankingRewardIsPaidOnceToAMemberWhoScoredOnceTheBattlesAreOver) {
    // Builds the request from the guild info at the time of the call, so CWebREQ_GuildInfo has to
    // be answered before the first use.
    const auto ranking = [] {
        CWebREQ_GuildRaidRankingReward request;
        request.GuildUID = std::to_string(CPlayer::Guild().m_MyGuildInfo->m_nGuildUID);
        return request;
    };
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    LoadRaid();
    // Has to happen while the battles run: only a member who scored is paid later, and the jump in
    // time below ends the fighting.
    AttackSubBoss(1000);
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    EXPECT_FALSE(CPlayer::Guild().m_bCheckSeasonRankingReward) << "the battles still run";
    LoadRaid();
    // The member has scored by now, so the refusal is due to the time alone.
    ExpectRefused(ranking(), "no season's ranking reward waits for the member");

    Local.SetTime(DateTime(2025, 1, 11, 12));
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    EXPECT_TRUE(CPlayer::Guild().m_bCheckSeasonRankingReward);
    LoadRaid();
    CWebREQ_GuildRaidRankingReward forged = ranking();
    // Adds a digit to the number, so that 12 would become 120 and name a guild that is not the
    // member's.
    forged.GuildUID += "0";
    ExpectRefused(forged, "that is not the member's guild");
    // The forged claim has not used up the reward: the right one still goes through.
    const auto answer = Send(ranking());
    ASSERT_TRUE(answer);
    EXPECT_GT(answer->Ranking, 0);
    EXPECT_FALSE(answer->ResultInfoList.empty()) << "the guild's rank band pays";
    ASSERT_TRUE(Send(CWebREQ_GuildInfo()));
    // The flag comes from a fresh guild info, so the server itself counts the reward as taken.
    EXPECT_FALSE(CPlayer::Guild().m_bCheckSeasonRankingReward);
    LoadRaid();
    // A reward already taken is refused with the same words as one that is not due yet.
    ExpectRefused(ranking(), "no season's ranking reward waits for the member");
}
