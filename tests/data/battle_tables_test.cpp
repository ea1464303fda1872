/*
 * Loads a few rows into a table by its TEMPLET_TYPE and asks the singletons over the tables which
 * row they pick, mostly at the edges of a band, a date range or a level. Loading a table again
 * replaces its rows, and the singletons answer from the new ones, so one test can run through
 * several small tables. Lookups that depend on the date read the server time, so those tests set
 * it through CPlayer first. Logged errors and warnings are counted as part of the expected result.
 */
#include "data/battle/battle_tables.h"
#include "content/table_writer.h"
#include "data/battle/battle_enums.h"
#include "data/battle/level_indexes.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/guild/guild_tables.h"
#include "data/loader/record_type.h"
#include "data/loader/table_reader.h"
#include "data/pvp/pvp_tables.h"
#include "data/pvp/realtime_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/text.h"
#include "player/player.h"

using BattleTablesTest = TableTest;

// A skill's level is the position of its row among the rows of the same SkillID, counted from 1:
// skill 5 at level 2 is its second row, ID 2. Character and monster rows answer through the same
// index.
TEST_F(BattleTablesTest, SkillLevelsGoByPositionAndFollowAReload) {
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="5"/> <Row ID="2" SkillID="5"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="3" SkillID="6"/>)");

    const auto& index = CSkillLevelTempletContainer::Instance();
    EXPECT_EQ(index.GetSkillLevelTemplet(5, 2)->ID, 2);
    EXPECT_EQ(index.GetSkillLevelTemplet(6, 1)->ID, 3);
    EXPECT_FALSE(index.GetSkillLevelTemplet(5, 3));
    // A level of 0 has no position: no row, and nothing logged, as for any level without a row.
    EXPECT_FALSE(index.GetSkillLevelTemplet(5, 0));
    EXPECT_EQ(CountWarnings("Level[0]"), 0);

    // The new load drops both old rows of skill 5, so the list holds 1 row and not 3. The index
    // reference was taken before the load and must still see the change.
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="9" SkillID="5"/>)");
    EXPECT_EQ(index.GetAllSkillLevelData(5).size(), 1u);
}

TEST_F(BattleTablesTest, ABuffIsFoundAtItsHighestLevelReachedAndConvertsToADebuff) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="haste" Level="1"/>
        <Row ID="2" BuffID="haste" Level="3" Value="50" BuffDebuffType="BUFF"/>)");

    const auto& index = CBuffTempletContainer::Instance();
    // Level 2 lies between the rows for levels 1 and 3 and falls back to level 1. Level 0 is below
    // both, so nothing is found and, unlike a missing skill level, the miss is logged as an error.
    EXPECT_EQ(index.GetBuffTemplet("haste", 2)->ID, 1);
    EXPECT_FALSE(index.GetBuffTemplet("haste", 0));
    EXPECT_EQ(TakeError("Buff Templet not Found!! ID[haste] Level[0]"), 1);

    const auto buff = index.GetBuffTemplet("haste", 5);
    // The conversion works on a copy and flips the sign of the value, 50 to -50, while the table's
    // own row keeps 50. The copy ignores resistance but still respects immunity.
    const auto debuff = buff->CopyForChangeDebuff(8);
    EXPECT_EQ(buff->Value, 50);
    EXPECT_EQ(debuff->Value, -50);
    EXPECT_TRUE(debuff->IsIgnoreResist());
    EXPECT_FALSE(debuff->IsIgnoreImmune());
}

TEST_F(BattleTablesTest, NumberedAndPerTriggerColumnsReachTheirPlaces) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" TriggerName="a,b,c" UseJiggleBone="False,True"/>)");
    const auto skill = BattleTables::Instance().GetSkillTemplet(1);
    // The values pair with the trigger names by position: a takes False and b takes True. Trigger
    // c has no value at its position and d is no trigger at all, and both read as false instead of
    // failing.
    for (const std::string_view trigger : {"a", "b", "c", "d"})
        EXPECT_EQ(skill->GetValueByTriggerName(skill->UseJiggleBoneList, trigger), trigger == "b") << trigger;

    // Numbered columns count from 1 and the list from 0, so Child10_BID lands at index 9. The same
    // shift puts TriggerValue1 in Datas[0] and ServiceChargeCp2 in Datas[1] below.
    LoadRows(TEMPLET_TYPE::BuffGroupTemplet, R"(<Row ID="1" Child10_BID="x" Child1_Rate="5"/>)");
    EXPECT_EQ(BattleTables::Instance().GetBuffGroupTemplet(1)->Child_BIDs[9], "x");

    LoadRows(TEMPLET_TYPE::RageTemplet, R"(<Row ID="1" TriggerValue1="700" ServiceChargeCp2="40"/>)");
    EXPECT_EQ(BattleTables::Instance().GetRageTemplet(1)->Datas[0].TriggerValue, 700);
    EXPECT_EQ(BattleTables::Instance().GetRageTemplet(1)->Datas[1].ServiceChargeCP, 40);

    // BT_NAP does not reach the list, while BT_STUN beside it does: one bad name costs neither the
    // row nor the rest of the list.
    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet, R"(<Row CharacterID="4" IgnoreBuffType="BT_NAP,BT_STUN"/>)");
    EXPECT_EQ(BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(4)->IgnoreBuffTypeList,
              std::vector{BUFF_TYPE::BT_STUN});
}

TEST_F(BattleTablesTest, WorldBossSeasonsBandsAndGrades) {
    // The first of February is both the end of season 1 and the start of season 2. Season 2 must
    // win, so a season includes its start and excludes its end, and two that touch never overlap.
    CPlayer::SetServerTime(DateTime(2030, 2, 1));
    LoadRows(TEMPLET_TYPE::WorldBossTemplet, R"(<Row ID="1" StartDate="2030-01-01" EndDate="2030-02-01"/>
        <Row ID="4" StartDate="2030-04-01" EndDate="2030-05-01"/> <Row ID="3" StartDate="2030-03-01" EndDate="2030-04-01"/>
        <Row ID="2" StartDate="2030-02-01" EndDate="2030-03-01"/>)");
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossTempletNow()->ID, 2);
    // Season 4 stands before season 3 in the table, so the next season has to be chosen by its
    // start date and not by row order.
    EXPECT_EQ(WorldBossTables::Instance().GetNextWorldBossTemplet()->ID, 3);

    // Rank 1 with a rate of 0.1 fits both rows and gets the RANK one. Rank 2 is outside 1 to 1 and
    // falls to the RATE row. A rate of 0 matches nothing, so the lower bound of the rate band is
    // exclusive.
    LoadRows(TEMPLET_TYPE::WorldBossRankingTemplet, R"(<Row ID="1" RankType="RANK" Min="1" Max="1"/>
        <Row ID="2" RankType="RATE" Min="0" Max="10"/>)");
    const auto world = REWARD_WORLD_TYPE::MY_WORLD;
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 1, 0.1f)->ID, 1);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 2, 0.1f)->ID, 2);
    EXPECT_FALSE(WorldBossTables::Instance().GetWorldBossRankingTemplet(0, world, 2, 0));

    // With two arguments the lookup takes the grade whose MinDamage has been reached: 99 stays on
    // row 1, which leaves the column out, and 100 reaches row 2. With one argument it goes by row
    // ID.
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet,
             R"(<Row ID="1"/> <Row ID="2" MinDamage="100" SpawnAdvantageRate_Atk="30"/>)");
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossGradeTemplet(0, 99)->ID, 1);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossGradeTemplet(0, 100)->SpawnAdvantageRate_Atk, 30);
    EXPECT_TRUE(WorldBossTables::Instance().GetWorldBossGradeTemplet(1)->BuffList.empty())
        << "a row without the column";

    // Here the lowest grade starts at 10, so damage 9 has no grade, whereas the rows above had one
    // open from 0. The OptionID column is what fills BuffList, split at the commas.
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet,
             R"(<Row ID="1" MinDamage="10" OptionID="rage,guard"/> <Row ID="2" MinDamage="20" OptionID=""/>)");
    EXPECT_FALSE(WorldBossTables::Instance().GetWorldBossGradeTemplet(0, 9)) << "below every grade";
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossGradeTemplet(1)->BuffList,
              (std::vector<std::string>{"rage", "guard"}));

    // Leagues of one boss go by recommended level, the earlier row first among equals.
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(<Row ID="7" WorldBossID="2" RecommendLevel="40"/>
        <Row ID="5" WorldBossID="2" RecommendLevel="20" IconMainColor="#FF000080"/>
        <Row ID="6" WorldBossID="2" RecommendLevel="20" Level="2"/> <Row ID="8" WorldBossID="3"/>)");
    // The recommended levels 20, 20 and 40 give the order 5, 6, 7, and the default league is the
    // first of them. The lookup with two arguments takes the boss and the league's Level, the one
    // with a single argument the row ID.
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossDefaultLeagueTemplet(2)->ID, 5);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossLeagueIDList(2), (std::vector{5, 6, 7}));
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossLeagueTemplet(2, 2)->ID, 6);
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossLeagueTemplet(6)->GetMainColor(), Color::White);
    // The last two of the eight hex digits are the alpha: 80 is 128. Row 6 has no colour and shows
    // white.
    EXPECT_EQ(WorldBossTables::Instance().GetWorldBossLeagueTemplet(5)->GetMainColor(),
              Color::FromBytes(255, 0, 0, 128));

    // At its end a season is over, and with every season past none is next.
    CPlayer::SetServerTime(DateTime(2030, 5, 1));
    EXPECT_FALSE(WorldBossTables::Instance().GetWorldBossTempletNow());
    EXPECT_FALSE(WorldBossTables::Instance().GetNextWorldBossTemplet());
}

TEST_F(BattleTablesTest, RanksCountOnlyFromTheTopBandOfPoints) {
    // No rows are loaded yet, and the lookup must answer with nothing instead of failing.
    EXPECT_FALSE(PvpTables::Instance().GetPvpTemplet(0, 1));

    // In the rank row Min holds the worse end, 100, and Max the better one, 1, the reverse of the
    // point rows. Both PvP tables get the same rows because they must follow the same rule.
    const char* tiers = R"(<Row ID="1" RankMethodType="RMT_RNAK" Min="100" Max="1"/>
        <Row ID="2" RankMethodType="RMT_POINT" Min="1000" Max="1999"/> <Row ID="3" RankMethodType="RMT_POINT" Max="999"/>)";
    LoadRows(TEMPLET_TYPE::PVPRankTemplet, tiers);
    LoadRows(TEMPLET_TYPE::PVPRealTimeRankTemplet, tiers);
    // 999 points stay in row 3 even at rank 1, as the rank row opens only from 1000 points, where
    // the top point band begins. At 1500 points rank 100 still gets row 1, while rank 101 drops
    // back to the point row 2.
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
        <Row ID="3" SeasonWeekNum="2" StartDate="2030-01-02" EndDate="2030-01-07" ExchangeDate="2030-02-01"
             GlobalBanElement=" CET_FIRE ,fire,CET_DARK" GlobalBanClass="CCT_MAGE"/>)");
    // The list is made from the text with blanks trimmed and the unknown name fire left out, while
    // the text itself stays as the table wrote it.
    const auto bans = PvpTables::Instance().GetPvpRealtimeScheduleTemplet(3);
    EXPECT_EQ(bans->GlobalBanElement, " CET_FIRE ,fire,CET_DARK") << "kept as written";
    EXPECT_EQ(bans->GlobalBanElementList,
              (std::vector{CHARACTER_ELEMENT_TYPE::CET_FIRE, CHARACTER_ELEMENT_TYPE::CET_DARK}));
    EXPECT_EQ(bans->GlobalBanClass, "CCT_MAGE");

    const auto league = PVP_REALTIME_LEAGUE_TYPE::NONE;
    // The server date equals row 2's WeekEndDate, so a week still counts on its last day. Its
    // DayOfWeek is Monday and today is Tuesday, which shows that the search for the week ignores
    // the days. Row 9999 spans the date and comes first, yet is passed over, and so is row 1 with
    // its empty WeekStartDate.
    const auto week = PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, false);
    EXPECT_EQ(week->ID, 2);
    EXPECT_EQ(PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(league, true), week)
        << "without the battle server's time, the account's server time";
    // Only Dissonance4BuffID is filled. A count of 5 falls back to level 4, the nearest filled one
    // below it, and a count of 3 has none to fall back to and gives 0.
    EXPECT_EQ(week->GetDissonanceBuffLevel(3), 0);
    EXPECT_EQ(week->GetDissonanceBuffLevel(5), 4);
    // None of the rows names a season, so season 0 fits them all. The answer is row 2, whose
    // SeasonWeekNum is 1, although other rows stand before it.
    EXPECT_EQ(PvpTables::Instance().GetPvpRealtimeScheduleTempletBySeasonID(0)->ID, 2);
    // Rows 2 and 3 share an ExchangeDate that is still ahead, and the answer is row 3, the one
    // whose EndDate has passed.
    EXPECT_EQ(PvpTables::Instance().GetPvpRealtimeScheduleByExchangeDate(league, false)->ID, 3);
    // This list does respect days and end dates: row 2 is for Mondays and row 3 ended the day
    // before, which leaves row 1, open on Tuesdays. The unknown x in its DayOfWeek does no harm.
    EXPECT_EQ(PvpTables::Instance().GetCurrentPvpRealtimeScheduleTemplets(),
              RowList<CPVPRealTimeScheduleTemplet>{PvpTables::Instance().GetPvpRealtimeScheduleTemplet(1)});

    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_MONDAY" English="Mon"/>)");
    // Row 2 has a StartDate but no EndDate, so nothing follows the tilde. The day's name comes
    // from the text table, which is why SYS_MONDAY is loaded first.
    EXPECT_EQ(week->GetDisplayPeriodText("MM/dd"), "01/01~ (Mon)");
}

TEST_F(BattleTablesTest, GuildRowsDescribeThemselvesAndHandicapsKeepTheirPlaces) {
    // All four rows hold 155, and the effect decides how it reads: the gold buff counts in tenths
    // and shows 15.5, the member limit shows the plain number. An effect of NONE or a missing one
    // shows the default text in place of the description.
    LoadRows(TEMPLET_TYPE::GuildMonolithTemplet, R"(
        <Row ID="1" DescriptionID="+{0}" EffectValue="155" EffectType="GUILD_GOLD_BUFF"/>
        <Row ID="2" DescriptionID="+{0}" EffectValue="155" EffectType="MAX_GUILD_MEMBER"/>
        <Row ID="3" DescriptionID="+{0}" EffectValue="155" EffectType="NONE"/> <Row ID="4" DescriptionID="+{0}"/>)");
    EXPECT_EQ(GuildTables::Instance().GetGuildMonolithTemplet(1)->DescString(), "+15.5");
    EXPECT_EQ(GuildTables::Instance().GetGuildMonolithTemplet(2)->DescString(), "+155");
    for (const int effectless : {3, 4})
        EXPECT_EQ(GuildTables::Instance().GetGuildMonolithTemplet(effectless)->DescString(),
                  GetML("SYS_GUILD_SKILL_DEFAULT"))
            << effectless;

    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" RankName="AA+"/>)");
    EXPECT_EQ(GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(0, 0)->RankGrade(), RANK_GRADE::AA_PLUS);
    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" RankName="Q"/>)");
    const auto unwritten = GuildTables::Instance().GetGuildDungeonLevelTempletByDamage(0, 0);
    LoadRows(TEMPLET_TYPE::SingularityGradeTemplet, R"(<Row ID="1" RankName="Q"/>)");
    const auto singularity = ChallengeTables::Instance().GetSingularityGradeTemplet(1);
    // Each row is read three times, yet the error count below is 2, one for each row. The failed
    // result has to be kept along with the good ones, or every read would log again.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(unwritten->RankGrade(), RANK_GRADE::NONE);
        EXPECT_EQ(singularity->RankGrade(), RANK_GRADE::NONE);
    }
    EXPECT_EQ(TakeError("Invalid RankName : Q"), 2) << "each read once and kept";

    LoadRows(TEMPLET_TYPE::GuildRaidGeisTemplet, R"(<Row ID="7"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="1" GroupID="SubBoss1" Grade="2" BossGeisReward="6,7"/>
        <Row ID="2" GroupID="SubBoss1" Grade="1"/> <Row ID="3" GroupID="MainBoss" Grade="9" BossGeisReward="7"/>)");
    const auto [first, second] = GuildTables::Instance().GetGuildRaidGeisTempletList(0);
    // The outer list goes by grade, not by file order: grade 1 has no rewards and grade 2 has two
    // places. Geis 6 has no row and stays as a null entry, so that 7 keeps its second place.
    // Readers must expect nulls. The MainBoss row is in neither list.
    EXPECT_EQ(first, (GeisByGrade{{}, {nullptr, GuildTables::Instance().GetGuildRaidGeisTemplet(7)}}));
    EXPECT_TRUE(second.empty());
    // The MainBoss row reaches grade 9, so an answer of 2 shows that the maximum is taken for one
    // boss only.
    EXPECT_EQ(GuildTables::Instance().GetGuildRaidMaxGrade(0, GuildRaidBossType::SubBoss1), 2);
}

TEST_F(BattleTablesTest, DamageEventsAreFoundBySkillInTableOrderAndHitsPickTheirSounds) {
    LoadRows(TEMPLET_TYPE::CharacterDamageTemplet,
             R"(<Row ID="slash_b" SkillID="7,8"/> <Row ID="slash_a" SkillID="8"/>)");
    LoadRows(TEMPLET_TYPE::MonsterDamageTemplet, R"(<Row ID="bite" SkillID="8"/>)");
    std::vector<std::string> events;
    for (const auto row : BattleTables::Instance().GetDamageTempletBySkillID(8)) events.push_back(row->ID);
    // A SkillID column may list several skills, so slash_b is found under both 7 and 8. The result
    // keeps the order of the file, not that of the names, and puts character rows before monster
    // rows.
    EXPECT_EQ(events, (std::vector<std::string>{"slash_b", "slash_a", "bite"}));
    EXPECT_TRUE(BattleTables::Instance().GetDamageTempletBySkillID(9).empty());

    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" TriggerName="a,b" TriggerNameSkip="a_skip"/>)");
    const auto skill = BattleTables::Instance().GetSkillTemplet(1);
    EXPECT_EQ(skill->GetTriggerNameSkip(0), "a_skip");
    EXPECT_EQ(skill->GetTriggerNameSkip(1), "") << "the skip list is shorter than the triggers";

    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_CUT" SoundNameCritical="crit" ParticleName="spark"/>)");
    const auto look = BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_CUT);
    EXPECT_EQ(look->SoundName(), "") << "no sound to play";
    EXPECT_EQ(look->SoundNameCritical(), "crit");
    EXPECT_EQ(look->ParticleNameList, std::vector<std::string>{"spark"}) << "later hits have no particle";
    EXPECT_EQ(look->ParticleName(), "spark");

    LoadRows(TEMPLET_TYPE::DamageTypeTemplet, R"(<Row ID="DT_CUT" HitColor="#FF000080"/> <Row ID="DT_HIT"/>)");
    EXPECT_EQ(BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_CUT)->HitColorRGB(),
              Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_HIT)->HitColorRGB(), Color::Clear)
        << "an unreadable colour is transparent black, not the opaque black that flashes nothing";
    // A missing particle reads as "0", whereas a missing sound reads as an empty string, so
    // callers need a different test for each.
    EXPECT_EQ(BattleTables::Instance().GetDamageTypeTemplet(DAMAGE_TYPE::DT_HIT)->ParticleName(), "0");
}

TEST_F(BattleTablesTest, BuffsAnswerForTheirCallersAndKeepTheFileOrderOfTheirLevels) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="x" Level="3" CallerSkillType="SKT_FIRST,SKT_ALL"/>
        <Row ID="2" BuffID="x" Level="1" CallerSkillType="SKT_ALL" CreateText="UP" ActivateText="GO" Value="7"/>
        <Row ID="3" BuffID="y"/>)");
    const auto& index = CBuffTempletContainer::Instance();
    // Both levels of buff x lie below 5, and the search from the end meets row 2 with level 1
    // before row 1 with level 3. The highest level is therefore found only if a buff's rows stand
    // in rising order, as those of haste do above.
    EXPECT_EQ(index.GetBuffTemplet("x", 5)->ID, 2) << "searched from the last row, not for the highest level";
    EXPECT_EQ(index.GetBuffTemplet("x", 2)->ID, 2);

    using enum SKILL_TYPE;
    const auto& rows = BattleTables::Instance().GetBuffTempletDic();
    const auto both = rows.Find(1), all = rows.Find(2), none = rows.Find(3);
    // SKT_ALL on its own covers every skill asked here, but behind SKT_FIRST it does not open the
    // buff to SKT_SECOND. A row without the column refuses SKT_FIRST and accepts only the question
    // for SKT_ALL itself.
    for (const auto& [row, type, called] : {std::tuple{both, SKT_FIRST, true},
                                            {both, SKT_SECOND, false},
                                            {all, SKT_BURST_2, true},
                                            {none, SKT_FIRST, false},
                                            {none, SKT_ALL, true}})
        EXPECT_EQ(row->IsCallerSkillType(type), called) << row->ID << " " << EnumName(type);

    // The copy takes its BuffID from the row's ID, 2, and its tooltip from the argument. Its texts
    // are cleared so that the debuff does not announce itself with the buff's words.
    const auto debuff = all->CopyForChangeDebuff(40);
    EXPECT_EQ(debuff->BuffID, "clone_2");
    EXPECT_EQ(debuff->ToolTipID, 40);
    EXPECT_EQ(debuff->Value, -7);
    EXPECT_EQ(debuff->CreateText() + debuff->ActivateText(), "");
    EXPECT_EQ(all->CreateText(), "UP") << "the row itself is untouched";

    // An empty column must give an empty list and not one entry made from the empty text.
    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet, R"(<Row CharacterID="4" IgnoreBuffType=""/>)");
    EXPECT_TRUE(BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(4)->IgnoreBuffTypeList.empty());

    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet,
             R"(<Row CharacterID="4" IgnoreBuffType="BT_STUN,BT_NAPPING,BT_FREEZE"/>)");
    EXPECT_EQ(BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(4)->IgnoreBuffTypeList,
              (std::vector{BUFF_TYPE::BT_STUN, BUFF_TYPE::BT_FREEZE}));
    EXPECT_EQ(CountWarnings("invalid enum : BT_NAPPING"), 1) << "the other names of the list stand";

    LoadRows(TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet, R"(<Row CharacterID="5" IgnoreBuffTypeList="BT_SILENCE"/>)");
    EXPECT_EQ(BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(5)->IgnoreBuffTypeList,
              std::vector{BUFF_TYPE::BT_SILENCE})
        << "the list is also written whole";
}

TEST_F(BattleTablesTest, FormationVectorsDropBlanksAndAShortOneFailsItsRow) {
    LoadRows(TEMPLET_TYPE::FormationTemplet,
             R"(<Row ID="BFT_SIDE" Left4=" -1.5, 0 ,2" Right0="3,0,1,9" FocusCamOffsetLeft="0, 1, 0"
                     CenterCamRotation="14, 35" MidFocusCamRotation="18,0,5"/>)");
    const auto formation = BattleTables::Instance().GetFormationTemplet(BATTLE_FORMATION_TYPE::BFT_SIDE);
    // Left4 has blanks around its numbers and Right0 has a fourth number. The blanks are trimmed
    // and the surplus 9 is ignored, so only too few numbers count as an error.
    EXPECT_EQ(formation->vLeftPosition[4], Vec3(-1.5f, 0, 2));
    EXPECT_EQ(formation->vRightPosition[0], Vec3(3, 0, 1));
    EXPECT_EQ(formation->vFocusCamOffsetLeft, Vec3(0, 1, 0));
    EXPECT_EQ(formation->vCenterCamRotation, Vec2(14, 35));
    EXPECT_EQ(formation->vMidFocusCamRotation, Vec2(18, 0)) << "a rotation takes the first two numbers";

    // A local table and a direct ReadTable call let the test see the error itself.
    // CenterLookAt="0,2" is one number short and stops the file at BFT_BACK, after BFT_SIDE has
    // been stored.
    Table<CFormationTemplet, BATTLE_FORMATION_TYPE> rows;
    const std::string file = WriteTable(
        {"CFormationTemplet", {{{"ID", "BFT_SIDE"}}, {{"ID", "BFT_BACK"}, {"CenterLookAt", "0,2"}}}}, TableForm::Xml);
    EXPECT_TRUE(ReadTable(file, TableForm::Xml, RecordTypeOf<CFormationTemplet>(), rows).Error);
    EXPECT_EQ(rows.All().size(), 1u) << "the rows before it stay";

    const std::string rotation =
        WriteTable({"CFormationTemplet", {{{"ID", "BFT_SIDE"}, {"FocusCamRotation", "14"}}}}, TableForm::Xml);
    EXPECT_TRUE(ReadTable(rotation, TableForm::Xml, RecordTypeOf<CFormationTemplet>(), rows).Error)
        << "a rotation needs two numbers";
}

TEST_F(BattleTablesTest, LeaguesGoByRecommendedLevelAndKeepTheFileOrderOfEquals) {
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(<Row ID="1" WorldBossID="5" RecommendLevel="60" Level="2"/>
        <Row ID="2" WorldBossID="5" RecommendLevel="30" Level="1" IconMainColor="#FF0000"/>
        <Row ID="3" WorldBossID="5" RecommendLevel="30" ChangeSpawnGroupID="7,8"/> <Row ID="4" WorldBossID="6"/>)");
    const auto& tables = WorldBossTables::Instance();
    EXPECT_EQ(tables.GetWorldBossDefaultLeagueTemplet(5)->ID, 2);
    // Row 1 stands first but recommends level 60, so it goes last. Rows 2 and 3 tie at 30 and keep
    // their file order, which makes row 2 the default, so the sort has to be stable.
    EXPECT_EQ(tables.GetWorldBossLeagueIDList(5), (std::vector{2, 3, 1}));
    EXPECT_EQ(tables.GetWorldBossLeagueTemplet(5, 2)->ID, 1);
    EXPECT_FALSE(tables.GetWorldBossDefaultLeagueTemplet(7));

    const auto league = tables.GetWorldBossLeagueTemplet(2);
    EXPECT_EQ(league->GetMainColor(), Color::Red);
    EXPECT_EQ(league->GetPopupColor(), Color::White) << "an empty colour";
    EXPECT_FALSE(league->IsChangeBoss());
    // Row 3 is the one with a ChangeSpawnGroupID, and that column alone sets it apart from row 2
    // here.
    EXPECT_TRUE(tables.GetWorldBossLeagueTemplet(3)->IsChangeBoss());

    CPlayer::SetServerTime(DateTime(2031, 1, 1));
    LoadRows(TEMPLET_TYPE::WorldBossTemplet, R"(<Row ID="1" StartDate="2030-01-01" EndDate="2030-02-01"/>)");
    EXPECT_FALSE(tables.GetWorldBossTempletNow());
    EXPECT_FALSE(tables.GetNextWorldBossTemplet()) << "every season is past";
}

TEST_F(BattleTablesTest, ALeagueRunsFromItsStartUntilItsExchangeEndsAndListsItsTiersFromTheTop) {
    LoadRows(TEMPLET_TYPE::PVPLeagueScheduleTemplet, R"(
        <Row ID="1" StartDate="2030-01-01" EndDate="2030-01-08" ExchangeDate="2030-01-10"/>
        <Row ID="2" StartDate="2030-01-10" EndDate="2030-01-17" ExchangeDate="2030-01-20"/>)");
    // On the 9th league 1 is past its EndDate but not yet its ExchangeDate, so it is still the
    // current one. On the 10th its exchange ends and league 2 starts, and on the 20th nothing is
    // left. The exchange date itself is excluded.
    for (const auto& [day, league] : {std::pair{1, 1}, {9, 1}, {10, 2}, {20, 0}}) {
        const auto found = PvpTables::Instance().GetCheckPVPLeagueScheduleTemplet(DateTime(2030, 1, day));
        EXPECT_EQ(found ? found->ID : 0, league) << "on the " << day << "th";
    }

    LoadRows(TEMPLET_TYPE::PVPLeagueRankTemplet,
             R"(<Row ID="1" LeagueID="2" Tier="1"/> <Row ID="3" LeagueID="2" Tier="3"/>
        <Row ID="2" LeagueID="2" Tier="2"/> <Row ID="4" LeagueID="5" Tier="1"/>)");
    // The tiers come highest first, whatever the order of the rows, and the row of league 5 stays
    // out.
    EXPECT_EQ(RowIDs(PvpTables::Instance().GetPVPLeagueRankTemplets(2)), (std::vector{3, 2, 1}));
    EXPECT_EQ(PvpTables::Instance().GetPVPLeagueRankTemplet(5, 1)->ID, 4);
}

TEST_F(BattleTablesTest, RealTimeWeeksNameTheirLeagueAndOpenOnlyOnTheirDays) {
    CPlayer::SetServerTime(DateTime(2030, 1, 8));  // A Tuesday.
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_REALTIME_ARENA_FREE_SEASON_MES" English="Free"/>
        <Row ID="SYS_REALTIME_ARENA_LEAGUE_TITLE_01" English="Tactics"/> <Row ID="WEEK" English="Week 1"/>)");
    LoadRows(TEMPLET_TYPE::PVPRealTimeScheduleTemplet, R"(
        <Row ID="1" Name="WEEK" IsPreSeason="True" LeagueType="TACTICS_LEAGUE"/>
        <Row ID="2" Name="SYS_REALTIME_ARENA_FREE_SEASON_MES" IsPreSeason="True" DayOfWeek="DOW_MON"/>)");
    const auto& tables = PvpTables::Instance();
    // The name is put together from the pre-season tag, the league's title and the row's own text,
    // each looked up in the text table. Row 2 is named by the tag's own key, so the tag is not put
    // in front a second time.
    EXPECT_EQ(tables.GetPvpRealtimeScheduleTemplet(1)->GetDisplayName(), "[Free] [Tactics] Week 1");
    EXPECT_EQ(tables.GetPvpRealtimeScheduleTemplet(2)->GetDisplayName(), "Free") << "the name is the tag already";
    EXPECT_TRUE(tables.GetPvpRealtimeScheduleTemplet(1)->IsCurrentSchedule()) << "no dates and no days";
    EXPECT_FALSE(tables.GetPvpRealtimeScheduleTemplet(2)->IsCurrentSchedule()) << "open on Mondays only";

    LoadRows(TEMPLET_TYPE::PVPRealTimeRewardTemplet, R"(<Row ID="1" SeasonID="1" Tier="3"/>
        <Row ID="2" SeasonID="4" Tier="3"/> <Row ID="3" SeasonID="2" Tier="3"/> <Row ID="4" SeasonID="4" Tier="3"/>)");
    const auto league = PVP_REALTIME_LEAGUE_TYPE::NONE;
    // Season 0 stands for the latest season that has a row. Rows 2 and 4 both belong to season 4,
    // and the earlier one wins. A season given by number must match: 5 finds nothing and does not
    // fall back to 4.
    EXPECT_EQ(tables.GetPvpRealtimeRewardTemplet(league, 3, 0)->ID, 2) << "the latest season, first of equals";
    EXPECT_EQ(tables.GetPvpRealtimeRewardTemplet(league, 3, 2)->ID, 3);
    EXPECT_FALSE(tables.GetPvpRealtimeRewardTemplet(league, 3, 5));

    LoadRows(TEMPLET_TYPE::PVPRealTimeFieldSkillTemplet, R"(<Row ID="1" FieldSkillGroupID="7" Turn="5"/>
        <Row ID="2" FieldSkillGroupID="7" Turn="10"/> <Row ID="3" FieldSkillGroupID="8" Turn="1"/>)");
    // A stage holds from its Turn until the next stage begins, and the last one has no end. Turn 4
    // finds nothing although group 8 has a row from turn 1, so the groups must not mix.
    for (const auto& [turn, stage] : {std::pair{4, 0}, {5, 1}, {9, 1}, {10, 2}, {99, 2}}) {
        const auto found = tables.GetPVPRealTimeFieldSkillTemplet(7, turn);
        EXPECT_EQ(found ? found->ID : 0, stage) << "turn " << turn;
    }
}

TEST_F(BattleTablesTest, GuildLevelsAndRaidBandsTakeTheirFirstOrLastMatchInTableOrder) {
    const auto& guild = GuildTables::Instance();
    EXPECT_FALSE(guild.GetGuildMarkTempletDefault());
    LoadRows(TEMPLET_TYPE::GuildMarkTemplet, R"(<Row ID="5"/> <Row ID="2"/>)");
    // The default is the first row of the table, not the lowest ID.
    EXPECT_EQ(guild.GetGuildMarkTempletDefault()->ID, 5);

    LoadRows(TEMPLET_TYPE::GuildDungeonLevelTemplet, R"(<Row ID="1" GroupID="3" BaseLevel="50"/>
        <Row ID="2" GroupID="3" BaseLevel="50" MinDamage="1000"/> <Row ID="3" GroupID="4" MinDamage="10"/>)");
    // Rows 1 and 2 share the group and the base level. The search by level takes the first match,
    // while the search by damage takes the last one reached: 999 gives row 1, 1000 gives row 2.
    EXPECT_EQ(guild.GetGuildDungeonLevelTempletByGroupID(3, 50)->ID, 1);
    EXPECT_EQ(guild.GetGuildDungeonLevelTempletByDamage(3, 999)->ID, 1);
    EXPECT_EQ(guild.GetGuildDungeonLevelTempletByDamage(3, 1000)->ID, 2);
    EXPECT_FALSE(guild.GetGuildDungeonLevelTempletByDamage(4, 9));

    LoadRows(TEMPLET_TYPE::GuildBuffTemplet, R"(<Row ID="7"/> <Row ID="8"/>)");
    LoadRows(TEMPLET_TYPE::GuildRaidRankingRewardTemplet,
             R"(<Row ID="1" GuildRaidID="2" Min="1" Max="3" GuildBuffReward="7"/>
        <Row ID="2" GuildRaidID="1" Min="3" Max="10" GuildBuffReward="8"/> <Row ID="3" Min="11" Max="20" GuildBuffReward="9"/>)");
    // Ranking 3 lies in both of the first two bands and takes the earlier row. Ranking 15 has a
    // band, but its buff 9 has no row, so the answer is empty just as for 21, which has no band.
    // The lookup takes no raid ID and searches the rows of all raids.
    for (const auto& [ranking, buff] : {std::pair{1, 7}, {3, 7}, {4, 8}, {10, 8}, {15, 0}, {21, 0}}) {
        const auto found = guild.GetGuildBuffTempletByRanking(ranking);
        EXPECT_EQ(found ? found->ID : 0, buff) << "ranking " << ranking;
    }

    LoadRows(TEMPLET_TYPE::GuildRaidPointRewardTemplet, R"(<Row ID="1" GuildRaidID="1" NeedPoint="5000000000"/>
        <Row ID="2" GuildRaidID="1" NeedPoint="100"/> <Row ID="3" GuildRaidID="1" NeedPoint="100"/>)");
    // 5000000000 does not fit in 32 bits, so the points need a wider type or the order would
    // break. The two rows at 100 keep their file order.
    EXPECT_EQ(RowIDs(guild.GetGuildRaidPointRewardTempletList(1)), (std::vector{2, 3, 1}));
    EXPECT_EQ(guild.GetGuildRaidPointRewardTempletList(1).back()->NeedPoint(), "5000000000");
    EXPECT_TRUE(guild.GetGuildRaidGradeTemplets(1).empty());
}
