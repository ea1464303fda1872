#include "data/battle/battle_tables.h"
#include "data/battle/battle_enums.h"
#include "data/battle/level_indexes.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/guild/guild_tables.h"
#include "data/pvp/pvp_tables.h"
#include "data/pvp/realtime_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/player.h"

using BattleTablesTest = TableTest;

TEST_F(BattleTablesTest, SkillLevelsGoByPositionAndFollowAReload) {
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="5"/> <Row ID="2" SkillID="5"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="3" SkillID="6"/>)");

    const auto& index = CSkillLevelTempletContainer::Instance();
    EXPECT_EQ(index.GetSkillLevelTemplet(5, 2)->ID, 2);
    EXPECT_EQ(index.GetSkillLevelTemplet(6, 1)->ID, 3);
    EXPECT_FALSE(index.GetSkillLevelTemplet(5, 3));
    EXPECT_FALSE(index.GetSkillLevelTemplet(5, 0));
    EXPECT_EQ(CountWarnings("Level[0]"), 1);

    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="9" SkillID="5"/>)");
    EXPECT_EQ(index.GetAllSkillLevelData(5).size(), 1u);
}

TEST_F(BattleTablesTest, ABuffIsFoundAtItsHighestLevelReachedAndConvertsToADebuff) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="haste" Level="1"/>
        <Row ID="2" BuffID="haste" Level="3" Value="50" BuffDebuffType="BUFF"/>)");

    const auto& index = CBuffTempletContainer::Instance();
    EXPECT_EQ(index.GetBuffTemplet("haste", 2)->ID, 1);
    EXPECT_FALSE(index.GetBuffTemplet("haste", 0));
    EXPECT_EQ(TakeError("Buff Templet not Found!! ID[haste] Level[0]"), 1);

    const auto buff = index.GetBuffTemplet("haste", 5);
    const auto debuff = buff->CopyForChangeDebuff(8);
    EXPECT_EQ(buff->Value, 50);
    EXPECT_EQ(debuff->Value, -50);
    EXPECT_TRUE(debuff->IsIgnoreResist());
    EXPECT_FALSE(debuff->IsIgnoreImmune());
}

TEST_F(BattleTablesTest, NumberedAndPerTriggerColumnsReachTheirPlaces) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" TriggerName="a,b,c" UseJiggleBone="False,True"/>)");
    const auto skill = BattleTables::Instance().GetSkillTemplet(1);
    for (const std::string_view trigger : {"a", "b", "c", "d"})
        EXPECT_EQ(skill->GetValueByTriggerName(skill->UseJiggleBoneList, trigger), trigger == "b") << trigger;

    LoadRows(TEMPLET_TYPE::BuffGroupTemplet, R"(<Row ID="1" Child10_BID="x" Child1_Rate="5"/>)");
    EXPECT_EQ(BattleTables::Instance().GetBuffGroupTemplet(1)->Child_BIDs[9], "x");

    LoadRows(TEMPLET_TYPE::RageTemplet, R"(<Row ID="1" TriggerValue1="700" ServiceChargeCp2="40"/>)");
    EXPECT_EQ(BattleTables::Instance().GetRageTemplet(1)->Datas[0].TriggerValue, 700);
    EXPECT_EQ(BattleTables::Instance().GetRageTemplet(1)->Datas[1].ServiceChargeCP, 40);

    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet, R"(<Row CharacterID="4" IgnoreBuffType="BT_NAP,BT_STUN"/>)");
    EXPECT_EQ(BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(4)->IgnoreBuffTypeList,
              std::vector{BUFF_TYPE::BT_STUN});
}

TEST_F(BattleTablesTest, WorldBossSeasonsBandsAndGrades) {
    CPlayer::SetServerTime(DateTime(2030, 2, 1));
    LoadRows(TEMPLET_TYPE::WorldBossTemplet, R"(<Row ID="1" StartDate="2030-01-01" EndDate="2030-02-01"/>
        <Row ID="4" StartDate="2030-04-01" EndDate="2030-05-01"/> <Row ID="3" StartDate="2030-03-01" EndDate="2030-04-01"/>
        <Row ID="2" StartDate="2030-02-01" EndDate="2030-03-01"/>)");
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossTempletNow()->ID, 2);
    EXPECT_EQ(WorldBossTables::Instance().GetNextWorldBossTemplet()->ID, 3);

    LoadRows(TEMPLET_TYPE::WorldBossRankingTemplet, R"(<Row ID="1" RankType="RANK" Min="1" Max="1"/>
        <Row ID="2" RankType="RATE" Min="0" Max="10"/>)");
    const auto world = REWARD_WORLD_TYPE::MY_WORLD;
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 1, 0.1f)->ID, 1);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 2, 0.1f)->ID, 2);
    EXPECT_FALSE(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 2, 0));

    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet,
             R"(<Row ID="1"/> <Row ID="2" MinDamage="100" SpawnAdvantageRate_Atk="30"/>)");
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossGradeTemplet(0, 99)->ID, 1);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossGradeTemplet(0, 100)->SpawnAdvantageRate_Atk, 30);
}

TEST_F(BattleTablesTest, RanksCountOnlyFromTheTopBandOfPoints) {
    EXPECT_FALSE(PvpTables::Instance().GetPvpTemplet(0, 1));

    const char* tiers = R"(<Row ID="1" RankMethodType="RMT_RNAK" Min="100" Max="1"/>
        <Row ID="2" RankMethodType="RMT_POINT" Min="1000" Max="1999"/> <Row ID="3" RankMethodType="RMT_POINT" Max="999"/>)";
    LoadRows(TEMPLET_TYPE::PVPRankTemplet, tiers);
    LoadRows(TEMPLET_TYPE::PVPRealTimeRankTemplet, tiers);
    for (const auto& [points, rank, tier] : {std::tuple{999, 1, 3}, {1000, 1, 1}, {1500, 100, 1}, {1500, 101, 2}}) {
        EXPECT_EQ(PvpTables::Instance().GetPvpTemplet(points, rank)->ID, tier);
        EXPECT_EQ(PvpTables::Instance().GetPvpRealtimeRankTemplet(points, rank)->ID, tier);
    }
}

TEST_F(BattleTablesTest, RealTimeWeeksGoByTheirDatesAndDays) {
    CPlayer::SetServerTime(DateTime(2030, 1, 8));  // A Tuesday.
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet, R"(
        <Row ID="9999" WeekStartDate="2030-01-01" WeekEndDate="2031-01-01"/>
        <Row ID="1" SeasonWeekNum="3" WeekStartDate="" WeekEndDate="2031-01-01" StartDate="0" DayOfWeek="DOW_TUE,x"/>
        <Row ID="2" SeasonWeekNum="1" WeekStartDate="2030-01-01" WeekEndDate="2030-01-08" StartDate="2030-01-01"
             ExchangeDate="2030-02-01" DayOfWeek="DOW_MON" Dissonance4BuffID="discord"/>
        <Row ID="3" SeasonWeekNum="2" StartDate="2030-01-02" EndDate="2030-01-07" ExchangeDate="2030-02-01"/>)");

    const auto league = PVP_REALTIME_LEAGUE_TYPE::NONE;
    const auto week = PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, false);
    EXPECT_EQ(week->ID, 2);
    EXPECT_EQ(week->GetDissonanceBuffLevel(3), 0);
    EXPECT_EQ(week->GetDissonanceBuffLevel(5), 4);
    EXPECT_EQ(PvpTables::Instance().GetPvpRealtimeScheduleTempletBySeasonID(0)->ID, 2);
    EXPECT_EQ(PvpTables::Instance().GetPvpRealtimeScheduleByExchangeDate(league, false)->ID, 3);
    EXPECT_EQ(PvpTables::Instance().GetCurrentPvpRealtimeScheduleTemplets(),
              RowList<CPVPRealTimeScheduleTemplet>{PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});

    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_MONDAY" English="Mon"/>)");
    EXPECT_EQ(week->GetDisplayPeriodText("MM/dd"), "01/01~ (Mon)");
}

TEST_F(BattleTablesTest, GuildRowsDescribeThemselvesAndHandicapsKeepTheirPlaces) {
    LoadRows(TEMPLET_TYPE::GuildMonolithTemplet, R"(
        <Row ID="1" DescriptionID="+{0}" EffectValue="155" EffectType="GUILD_GOLD_BUFF"/>
        <Row ID="2" DescriptionID="+{0}" EffectValue="155" EffectType="MAX_GUILD_MEMBER"/>)");
    EXPECT_EQ(GuildTables::Instance().GetGuildMonolithTemplet(1)->DescString(), "+15.5");
    EXPECT_EQ(GuildTables::Instance().GetGuildMonolithTemplet(2)->DescString(), "+155");

    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" RankName="AA+"/>)");
    EXPECT_EQ(GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(0, 0)->RankGrade(), RANK_GRADE::AA_PLUS);
    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" RankName="Q"/>)");
    const auto unwritten = GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(0, 0);
    LoadRows(TEMPLET_TYPE::SingularityGradeTemplet, R"(<Row ID="1" RankName="Q"/>)");
    const auto singularity = ChallengeTables::Instance().GetSingularityGradeTemplet(1);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(unwritten->RankGrade(), RANK_GRADE::NONE);
        EXPECT_EQ(singularity->RankGrade(), RANK_GRADE::NONE);
    }
    EXPECT_EQ(TakeError("Invalid RankName : Q"), 2) << "each read once and kept";

    LoadRows(TEMPLET_TYPE::GuildRaidGeisTemplet, R"(<Row ID="7"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="1" GroupID="SubBoss1" Grade="2" BossGeisReward="6,7"/>
        <Row ID="2" GroupID="SubBoss1" Grade="1"/> <Row ID="3" GroupID="MainBoss" Grade="9" BossGeisReward="7"/>)");
    const auto [first, second] = GuildTables::Instance().GetGuildRaidGeisTempletList(0);
    EXPECT_EQ(first, (GeisByGrade{{}, {nullptr, GuildTables::Instance().GetGuildRaidGeisTemplet(7)}}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(GuildTables::Instance().GetGuildRaidMaxGrade(0, GuildRaidBossType::SubBoss1), 2);
}
