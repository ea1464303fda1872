#include "assets/content_test.h"
#include "data/battle/world_boss_tables.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "ui/raids/world_boss_main.h"
#include "ui/raids/world_boss_team.h"

namespace {

using WorldBossRulesTest = ContentTest;

TEST_F(WorldBossRulesTest, EachPhaseBeginsAtItsOwnDateAndTheSeasonEndsAtItsLast) {
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    const std::pair<DateTime, WorldBossState> cases[] = {
        {season->StartDateTime.AddSeconds(-1), WorldBossState::NONE},
        {season->StartDateTime, WorldBossState::Batte},
        {season->RewardDateTime, WorldBossState::Calculate},
        {season->AdjustEndTime, WorldBossState::Reward},
        {season->EndDateTime, WorldBossState::NONE},
    };
    for (const auto& [at, phase] : cases) EXPECT_EQ(WorldBossRules::PhaseOf(*season, at), phase) << at.ToString();
    EXPECT_EQ(WorldBossRules::PhaseEnd(*season, WorldBossState::Calculate), season->AdjustEndTime);
}

TEST_F(WorldBossRulesTest, TheHallOfFameOpensOnLastSeasonsLeagueOfTheSameName) {
    const auto second = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(second);
    EXPECT_EQ(WorldBossRules::FameLeague(8100001, *second)->ID, 8100002);
    // A season of which no league bears the name opens on its first league.
    CWorldBossLeagueTemplet unnamed = *second;
    unnamed.LeagueName = "SYS_NO_SUCH_LEAGUE";
    EXPECT_EQ(WorldBossRules::FameLeague(8100001, unnamed)->ID, 8100001);
    EXPECT_FALSE(WorldBossRules::FameLeague(8100999, unnamed));
}

TEST_F(WorldBossRulesTest, BrowsingAnOldLeagueOfThisSeasonKeepsLastSeasonsRanks) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    boss.m_nServerPreviousRanking = 7;

    // The league climbed out of this season: its list is kept, last season's rank is not touched.
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = 8100011;
    CWebRES_WorldBossRankingList answer;
    answer.MyRanking = 3;
    answer.MyTotalDamage = 450000;
    answer.OnApply(request);
    EXPECT_EQ(boss.m_nServerPreviousRanking, 7);
    EXPECT_EQ(boss.m_MyTotalDamage.ValueOr(8100011), 450000);

    // Last season's league of the same name sets it.
    request.LeagueID = 8100002;
    answer.OnApply(request);
    EXPECT_EQ(boss.m_nServerPreviousRanking, 3);
    boss.Clear();
    boss.m_CurrentLeagueTemplet = nullptr;
}

TEST_F(WorldBossRulesTest, ACompletionKeepsTheRanksLeftAtZeroAndOnlyABetterRunIsARecord) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    boss.ChallengeMaxDamage = 1000;
    boss.InitRanking(5, 9, 50, 90);

    CWebREQ_WorldBossComplete request;
    CWebRES_WorldBossComplete answer;
    answer.GlobalRanking = 4;
    for (const auto [damage, record, best] : {std::tuple{800, false, 1000}, {1500, true, 1500}}) {
        request.TotalDamage = damage;
        answer.WorldBossInfo = WSWorldBossData{.WorldBossID = 8100002, .TotalDamage = damage, .LeagueID = 8100012};
        answer.OnApply(request);
        EXPECT_EQ(boss.m_bIsNewRecord, record) << damage;
        EXPECT_EQ(boss.ChallengeMaxDamage, best) << damage;
    }
    EXPECT_EQ(boss.m_nServerRanking, 5);
    EXPECT_EQ(boss.m_nGlobalRanking, 4);
    EXPECT_EQ(boss.m_nServerTotalCount, 50);
    EXPECT_EQ(boss.m_nGlobalTotalCount, 90);
    boss.Clear();
    boss.m_CurrentLeagueTemplet = nullptr;
}

TEST_F(WorldBossRulesTest, TheOtherTeamIsLookedAtWithoutSwitchingUnlessItIsTakenIntoAction) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_DeckData1 = MakeShared<CWorldBossDeckData>();
    boss.m_DeckData2 = MakeShared<CWorldBossDeckData>();
    boss.m_CurrentSelectDeckIndex = 0;
    EXPECT_EQ(boss.GetDeck(true, false), boss.m_DeckData1);
    EXPECT_EQ(boss.GetDeck(false, false), boss.m_DeckData2);
    EXPECT_EQ(boss.m_CurrentSelectDeckIndex, 0);
    EXPECT_EQ(boss.GetDeck(false, true), boss.m_DeckData2);
    EXPECT_EQ(boss.m_CurrentSelectDeckIndex, 1);
    EXPECT_EQ(boss.GetDeck(false, false), boss.m_DeckData1);
    boss.m_DeckData1 = boss.m_DeckData2 = nullptr;
    boss.m_CurrentSelectDeckIndex = 0;
}

TEST_F(WorldBossRulesTest, ARankReadsAsItsBandOfTheLeagueAndNoRankAsADash) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    using enum REWARD_WORLD_TYPE;
    const struct {
        REWARD_WORLD_TYPE world;
        int rank;
        float rate;
        std::string text;
    } cases[] = {
        {MY_WORLD, 0, 0.5f, "-"},
        {MY_WORLD, 1, 0.01f, GetML("SYS_PVP_RANK", 1)},
        {GLOBAL_WORLD, 7, 0.07f, GetML("SYS_PVP_RANK", 7)},
        // Past the ranks that are named, the share of all who are ranked.
        {MY_WORLD, 20, 0.2f, GetML("SYS_WORLD_BOSS_RATE_TEXT_30")},
        {GLOBAL_WORLD, 50, 0.5f, GetML("SYS_WORLD_BOSS_RATE_TEXT_100")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWorldBoss::GetMyServerRankingText(c.world, c.rank, c.rate), c.text) << c.rank;

    boss.InitRanking(5, 9, 0, 90);
    EXPECT_EQ(boss.ServerRankingRate(), 0) << "nobody ranked on the server";
    EXPECT_FLOAT_EQ(boss.GlobalRankingRate(), 0.1f);
    boss.m_CurrentLeagueTemplet = nullptr;
    EXPECT_EQ(CWorldBoss::GetMyServerRankingText(MY_WORLD, 1, 0.01f), "-") << "no league, no band";
    boss.Clear();
}

TEST_F(WorldBossRulesTest,
       TheInformationWithoutARecordStartsTheRunningSeasonAndTheGradeBeforeIsTheOneALeagueClearRewards) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.ChallengeMaxDamage = 450000;
    boss.MyChallengeGrade = 3;
    boss.m_nDailyPlayCount = 2;
    boss.m_bWorldBossPlayedNowSeason = true;
    boss.Init(CWebRES_WorldBossInfo());
    const auto running = WorldBossTables::Instance().GetWorldBossTempletNow();
    EXPECT_EQ(boss.m_CurrentWorldBossTemplet, running);
    EXPECT_EQ(boss.m_CurrentLeagueTemplet,
              running ? WorldBossTables::Instance().GetWorldBossDefaultLeagueTemplet(running->ID) : nullptr);
    EXPECT_EQ(boss.ChallengeMaxDamage, 0);
    EXPECT_EQ(boss.MyChallengeGrade, 0);
    EXPECT_EQ(boss.m_nDailyPlayCount, 0);
    EXPECT_FALSE(boss.m_bWorldBossPlayedNowSeason);
    EXPECT_FALSE(boss.m_bLastLeagueRewardEnable);
    EXPECT_TRUE(boss.m_bInit);

    // 450,000 is the third grade of the second league; clearing the league rewards the grade before it.
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    boss.ChallengeMaxDamage = 450000;
    EXPECT_EQ(boss.CheckGradeRewardTemplet(false), 3);
    EXPECT_EQ(boss.CheckGradeRewardTemplet(true), 2);
    EXPECT_EQ(boss.m_nGradeRewardedTemplet->ID, 8100306);

    // A daily reward counts as taken even when the answer pays nothing.
    boss.m_GetDailyRewardCurrentCount = 0;
    CWebRES_WorldBossDailyReward().OnApply(CWebREQ_WorldBossDailyReward());
    EXPECT_EQ(boss.m_GetDailyRewardCurrentCount, 1);
    boss.Clear();
    boss.m_CurrentLeagueTemplet = nullptr;
}

// The guest pair may not share team 1 or team 2; every character stands once in the whole line-up.
constexpr int GuestA = 2000097;
constexpr int GuestB = 2000121;

struct WorldBossTeamRulesTest : ContentTest {
    ~WorldBossTeamRulesTest() override { CPlayer::CharacterInventory().RemoveAll(); }

    /// Owns the guest pair, stronger than everyone else, and the other characters; keeps the UIDs strongest first.
    void Own(int others) {
        CPlayer::CharacterInventory().RemoveAll();
        int uid = 0;
        for (const int id : {GuestA, GuestB})
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = ++uid, .ID = id, .Level = 80});
        for (int i = 0; i < others; ++i)
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = ++uid, .ID = 2000001 + i, .Level = 40});
        m_Strongest.clear();
        for (const auto& character : WorldBossTeamRules::ByBattlePower()) m_Strongest.push_back(character->UID);
        ASSERT_EQ(m_Strongest.size(), size_t(2 + others));
        ASSERT_LE(m_Strongest[0], 2);
        ASSERT_LE(m_Strongest[1], 2) << "the guests are the two strongest";
    }

    /// The expected places, by strength: 0 is the strongest, -1 an empty place.
    std::vector<int64_t> ByStrength(const std::vector<int>& ranks) const {
        std::vector<int64_t> uids;
        for (const int rank : ranks) uids.push_back(rank < 0 ? 0 : m_Strongest.at(size_t(rank)));
        return uids;
    }

    static std::vector<int64_t> Places(const WorldBossLineUp& lineUp) { return WorldBossTeamRules::UIDs(lineUp); }

    static CWorldBossLeagueTemplet League(bool second, bool support) {
        CWorldBossLeagueTemplet league = *WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
        league.UseSecondDeck = second;
        league.UseSupportorDeck = support;
        return league;
    }

    std::vector<int64_t> m_Strongest;
};

TEST_F(WorldBossTeamRulesTest, AutoFillPutsTheStrongestWhoFitInEachPlaceTheLeagueUses) {
    // The two strongest are the guest pair: the second of them waits for team 2.
    Own(8);
    struct Case {
        bool second, support;
        std::vector<int> places;
    };
    const Case cases[] = {
        {true, true, {0, 2, 3, 4, 1, 5, 6, 7, 8, 9, -1, -1}},     // the candidates run out in the support team
        {false, true, {0, 2, 3, 4, -1, -1, -1, -1, 1, 5, 6, 7}},  // the support team may hold the other guest
        {false, false, {0, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const WorldBossLineUp lineUp = WorldBossTeamRules::AutoFill(League(c.second, c.support));
        EXPECT_EQ(Places(lineUp), ByStrength(c.places)) << c.second << c.support;
        EXPECT_FALSE(WorldBossTeamRules::HasIncompatibleTeam(lineUp));
    }
}

TEST_F(WorldBossTeamRulesTest, AutoFillLeavesAPlaceEmptyWhenEveryoneLeftClashesAndGoesOn) {
    // Team 1 holds the first guest; the other guest fits none of its places but still goes to the next team.
    Own(0);
    EXPECT_EQ(Places(WorldBossTeamRules::AutoFill(League(false, true))),
              ByStrength({0, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1}));
    EXPECT_EQ(Places(WorldBossTeamRules::AutoFill(League(true, false))),
              ByStrength({0, -1, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(WorldBossTeamRulesTest, TheFirstTeamIsTeamOneOfTheStrongestWhoFitAndNothingElse) {
    Own(5);
    const WorldBossLineUp full = WorldBossTeamRules::FirstTeam();
    EXPECT_EQ(Places(full), ByStrength({0, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(WorldBossTeamRules::FilledCount(full), 4);

    // Too few who fit: the team stops where no one is left who fits.
    Own(1);
    EXPECT_EQ(Places(WorldBossTeamRules::FirstTeam()), ByStrength({0, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    CPlayer::CharacterInventory().RemoveAll();
    EXPECT_EQ(WorldBossTeamRules::FilledCount(WorldBossTeamRules::FirstTeam()), 0);
}

TEST_F(WorldBossTeamRulesTest, TheSupportDeckCountsItsFirstFourPlacesWithTheirBonusesAndItsStarsRaiseItsStrike) {
    Own(3);
    const auto& inventory = CPlayer::CharacterInventory();
    std::vector<Shared<CCharacterData>> team;
    for (const int64_t uid : m_Strongest) team.push_back(inventory.GetCharacter(uid));
    // Place one rewards its own class by half again; the second place names a class that nobody there has.
    CWorldBossLeagueTemplet league = League(true, true);
    league.BonusCheckTypePosList = {WORLD_BOSS_BATTLE_POWER_BONUS_TYPE::CHARACTER_CLASS_TYPE,
                                    WORLD_BOSS_BATTLE_POWER_BONUS_TYPE::CHARACTER_CLASS_TYPE};
    league.BonusCheckValuePosList = {EnumName(team[0]->Class()), "no such class"};
    league.BonusRatePosList = {500, 500};
    league.BonusStarRate = 20;
    league.SupportorDamage = 1000;
    const CWorldBoss& boss = CPlayer::WorldBoss();

    const int expected = int(1.5f * float(team[0]->BattlePower())) + team[1]->BattlePower() + team[2]->BattlePower() +
                         team[3]->BattlePower();
    EXPECT_EQ(boss.CalcSupportTeamBattlePower(team, &league), expected) << "the fifth is never counted";
    const std::vector<Shared<CCharacterData>> gaps = {nullptr, team[1]};
    EXPECT_EQ(boss.CalcSupportTeamBattlePower(gaps, &league), team[1]->BattlePower()) << "an empty place adds nothing";

    // Ten stars at two ten-thousandths each: the strike is 1.02 times the deck and its base, never below the least.
    const auto [power, damage] = boss.InitSupportTeam(team, {}, {}, {}, 10, &league);
    EXPECT_EQ(power, expected);
    EXPECT_EQ(damage, std::max(int((0.002f * 10 + 1) * float(expected + CWorldBoss::SPECIAL_ATTACK_DEFAULT_DAMAGE)),
                               league.SupportorDamage));
    league.SupportorDamage = 100000000;
    EXPECT_EQ(boss.InitSupportTeam(team, {}, {}, {}, 10, &league).second, 100000000);

    // A league without a support deck counts none, and strikes for its least.
    league.UseSupportorDeck = false;
    EXPECT_EQ(boss.InitSupportTeam(team, {}, {}, {}, 10, &league), std::pair(0, 100000000));
}

}  // namespace
