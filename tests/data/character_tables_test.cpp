#include "data/characters/character_tables.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_type_enums.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/characters/voice_enums.h"
#include "data/config/game_config_tables.h"
#include "data/enums/character_enums.h"
#include "data/enums/event_enums.h"
#include "data/enums/game_config_enum.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/stat_value.h"

#include <gmock/gmock.h>

using CharacterTablesTest = TableTest;

TEST_F(CharacterTablesTest, OnlyListedPlayerCharactersInTheirIdRangeArePlayable) {
    // The first and last rows of the ID range, 2000000 and 3000000, are outside it, and 2000001
    // and 2999999 are just inside. Row 2000002 is in range but not shown on the main page. The
    // monster 2000003 is both in range and shown, and is left out for being a monster.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
        <Row ID="2000000" ShowMainPage="True"/> <Row ID="2000001" ShowMainPage="True" Skill_1="7" Skill_23="9"/>
        <Row ID="2999999" ShowMainPage="True"/> <Row ID="3000000" ShowMainPage="True"/> <Row ID="2000002"/>)");
    LoadRows(TEMPLET_TYPE::MonsterTemplet, R"(<Row ID="2000003" Type="CT_SEASON_BOSS_MONSTER" ShowMainPage="True"/>)");

    const auto playable = CharacterTables::Instance().GetPlayerableCharacters();
    ASSERT_EQ(playable.size(), 2u);
    // The first and the last numbered skill column land at the two ends of the list.
    EXPECT_EQ(playable[0]->SkillIDs.front(), 7);
    EXPECT_EQ(playable[0]->SkillIDs.back(), 9);
    EXPECT_EQ(playable[1]->ID, 2999999);
    EXPECT_TRUE(CharacterTables::Instance().GetCharacterTemplet(2000003)->IsBoss());

    // A hero whose recruitment waits for a dungeon that is not cleared yet is left out, but only of that list.
    LoadRows(TEMPLET_TYPE::RecruitConditionTemplet, R"(<Row ID="1" ConditionLevel="2" DungeonID="900"/>)");
    LoadRows(TEMPLET_TYPE::RecruitRecipeTemplet, R"(<Row ID="1" CharacterID="2999999" ConditionLevel="2"/>
        <Row ID="2" CharacterID="2000001" ConditionLevel="0"/>)");
    EXPECT_EQ(RowIDs(CharacterTables::Instance().GetPlayerableCharacters()), std::vector{2000001});
    EXPECT_EQ(CharacterTables::Instance().GetPlayerableCharacterCount(), 1);
    EXPECT_EQ(RowIDs(CharacterTables::Instance().GetAllPlayerableCharacters()), (std::vector{2000001, 2999999}));
}

// Key and list columns read back as the table writes them: a key that the row leaves out is "undefined", an empty
// list "0".
TEST_F(CharacterTablesTest, KeyAndListColumnsReadBackAsWritten) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
        <Row ID="2000001" NameID="CHAR_NAME_1" CVNameID="cv_1" BuffImmune="BT_STUN,BT_SILENCE" StatBuffImmune="ST_ATK"
             BuffImmuneToolTip="4,5" RecommandSetOptionID="12"/>
        <Row ID="2000002"/>)");
    const auto full = CharacterTables::Instance().GetCharacterTemplet(2000001);
    EXPECT_EQ(full->NameID(), "CHAR_NAME_1");
    EXPECT_EQ(full->CVNameID(), "cv_1");
    // Enum lists are written by name and read back as numbers joined by commas, so ST_ATK comes
    // out as 4. Lists of plain IDs keep their digits.
    EXPECT_EQ(full->BuffImmune(), Format("{0},{1}", int(BUFF_TYPE::BT_STUN), int(BUFF_TYPE::BT_SILENCE)));
    EXPECT_EQ(full->StatBuffImmune(), "4");
    EXPECT_EQ(full->BuffImmuneToolTip(), "4,5");
    EXPECT_EQ(full->RecommandSetOptionID(), "12");

    const auto bare = CharacterTables::Instance().GetCharacterTemplet(2000002);
    for (const std::string_view key :
         {bare->NameID(), bare->NickNameID(), bare->GachaCommentID(), bare->FirstMeetID(), bare->CVNameID()})
        EXPECT_EQ(key, "undefined");
    for (const std::string& list :
         {bare->BuffImmune(), bare->StatBuffImmune(), bare->BuffImmuneToolTip(), bare->RecommandSetOptionID()})
        EXPECT_EQ(list, "0");
    EXPECT_EQ(CModelGroupTemplet().MonsterID(), "0");

    LoadRows(TEMPLET_TYPE::CharacterEvolutionTemplet, R"(<Row ID="1" RequireItemID="7,8" RequireItemQuantity="3,4"/>)");
    const auto step = TableLoader::GetTemplet<CCharacterEvolutionTemplet>(1);
    EXPECT_EQ(step->RequireItemID() + "/" + step->RequireItemQuantity(), "7,8/3,4");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(<Row ID="1" BuffID="B_1,B_2"/>)");
    const auto level = GrowthTables::Instance().GetAwakeningLevelTemplet(0, 0);
    EXPECT_EQ(level->BuffID() + "/" + level->RequireItemID(), "B_1,B_2/0");
    EXPECT_EQ(CCharacterAwakeningTemplet().ResetPrice(), "0");

    // The monsters share the heroes' keys, so a monster under a hero's id ends its file.
    const TableFile* monsters = Tables.Registry().Find(TEMPLET_TYPE::MonsterTemplet);
    // The heroes loaded above are still in the container that the monsters share, so ID 2000001 is
    // taken. Reading straight into that container hands the error back for the check.
    const TableReadResult result = ReadTable(R"(<Table><CCharacterTemplet ID="2000001"/></Table>)", TableForm::Xml,
                                             *monsters->Records, *monsters->Container);
    EXPECT_THAT(result.Error.value_or(""), testing::HasSubstr("same key"));
}

TEST_F(CharacterTablesTest, ExtraRowsAndModelGroupsQualifyACharacter) {
    // Character 7 has two rows that disagree: the first leaves IsExtraCharacter out and so counts
    // as extra, the second says False. The first one decides. Character 9 has no row and gets
    // false or an empty string from each of the lookups.
    LoadRows(TEMPLET_TYPE::CharacterExtraTemplet, R"(
        <Row ID="1" CharacterID="7" ShowNickName="True" ThumbnailEffect="FX_Card"/>
        <Row ID="2" CharacterID="7" IsExtraCharacter="False"/> <Row ID="3" CharacterID="8" IsExtraCharacter="False"/>)");
    const CharacterTables& tables = CharacterTables::Instance();
    EXPECT_EQ(tables.GetCharacterExtraTempletByCharacterID(7)->ID, 1) << "the first in table order";
    EXPECT_TRUE(tables.GetIsExtraCharacterByID(7)) << "extra unless the row says otherwise";
    EXPECT_FALSE(tables.GetIsExtraCharacterByID(8));
    EXPECT_TRUE(tables.GetCharacterVisibleNickNameByID(7));
    EXPECT_EQ(tables.GetCharacterCardEffectByID(7), "FX_Card");
    EXPECT_FALSE(tables.GetIsExtraCharacterByID(9));
    EXPECT_FALSE(tables.GetCharacterVisibleNickNameByID(9));
    EXPECT_EQ(tables.GetCharacterCardEffectByID(9), "");

    LoadRows(TEMPLET_TYPE::ModelGroupTemplet, R"(<Row ID="1" BundleName="none"/>
        <Row ID="2" MonsterID="31,32" BundleName="beasts"/> <Row ID="3" MonsterID="32" BundleName="later"/>)");
    // Model 32 is in two groups and takes the earlier one. A model in no group, numeric or not, is
    // its own bundle name. Row 1 has no MonsterID and must not catch the unlisted models.
    const std::pair<const char*, const char*> bundles[] = {
        {"32", "beasts"}, {"31", "beasts"}, {"33", "33"}, {"M_Wolf", "M_Wolf"}, {"", ""}};
    for (const auto& [model, bundle] : bundles) EXPECT_EQ(tables.GetModelGroupBundleName(model), bundle) << model;
}

TEST(CharacterStats, AStatRunsFromItsLevelOneValueToItsLevelHundredOne) {
    struct Case {
        int Min, Max, Level, Modifier, Stat;
    };
    // From 100 to 1090 there are 99 steps of 10, so level 50 gives 100 + 49 * 10 = 590. Past level
    // 100 the steps go on: level 110 adds 100 more and gives 1190. A modifier of 500 raises that
    // part alone by half, to 150, which gives 1240. In the last case the stat falls with the
    // level: 1090 - 490 = 600.
    const Case cases[] = {{100, 1090, 1, 0, 100},  {100, 1090, 100, 0, 1090},   {100, 1090, 50, 0, 590},
                          {100, 1090, 51, 0, 600}, {100, 1090, 110, 500, 1240}, {100, 1090, 110, 0, 1190},
                          {1090, 100, 50, 0, 600}};
    for (const Case& test : cases)
        EXPECT_EQ(CStatValue::CalcPcExtendedBaseValue(test.Min, test.Max, test.Level, test.Modifier), test.Stat)
            << test.Min << "-" << test.Max << " at " << test.Level;
    CCharacterTemplet record;
    for (const auto& [star, isRare] : {std::pair{2, false}, {3, true}, {6, true}}) {
        record.BasicStar = uint8_t(star);
        EXPECT_EQ(record.IsRareRecruit(), isRare) << star;
    }
    // A named monster is not a boss. The boss types are listed one by one, so a new one has to be
    // added to IsBoss by hand if it is to count.
    for (const auto& [type, isBoss] : {std::pair{CHARACTER_TYPE::CT_NAMED_MONSTER, false},
                                       {CHARACTER_TYPE::CT_BOSS_MONSTER, true},
                                       {CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER, true},
                                       {CHARACTER_TYPE::CT_FIGURE, false}}) {
        record.Type = type;
        EXPECT_EQ(record.IsBoss(), isBoss) << int(type);
    }
}

TEST_F(CharacterTablesTest, LevelsFollowFromExperience) {
    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(<Row ID="1" Level="1" TotalExp="0"/>
        <Row ID="2" Level="2" TotalExp="100" TrustExp="5"/> <Row ID="3" Level="3" TotalExp="300" TrustExp="9"/>)");

    // A level is reached at exactly its TotalExp: 99 is still level 1 and 100 is level 2. Beyond
    // the last row the last level holds. Starting the search from level 1 must not change the
    // result.
    for (const auto& [exp, level] : {std::pair{99, 1}, {100, 2}, {299, 2}, {300, 3}, {9999, 3}}) {
        EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(exp), level) << exp;
        EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(exp, 1), level) << exp;
    }
    // Experience below the first row gives level 0. The second argument is where the search
    // starts, and the result never falls below it: no experience from level 3 stays 3.
    EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(-1), 0);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(0, 3), 3);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterTrustLevel(8, 1), 2);

    // Experience of 1000 is past every row here, so only the cap separates the two answers. The
    // rows leave TotalExp out, which puts all three levels within reach.
    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(<Row ID="99" Level="99" TrustExp="10"/>
        <Row ID="100" Level="100" TrustExp="20"/> <Row ID="101" Level="101" TrustExp="30"/>)");
    EXPECT_EQ(GrowthTables::Instance().GetCharacterTrustLevel(1000), 100) << "trust stops at 100";
    EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(1000), 101);
}

TEST_F(CharacterTablesTest, AccountLevelsAndTheRowsUpToALevel) {
    LoadRows(TEMPLET_TYPE::ExpAccountTemplet, R"(<Row ID="1" Level="1" TotalExp="10"/>
        <Row ID="2" Level="2" TotalExp="50"/> <Row ID="3" Level="3" TotalExp="90"/>)");
    const GrowthTables& tables = GrowthTables::Instance();
    // The first account level needs 10 experience, so 9 finds no row.
    EXPECT_FALSE(tables.GetExpAccountTempletFromExp(9));
    EXPECT_EQ(tables.GetExpAccountTempletFromExp(50)->Level, 2);
    EXPECT_EQ(tables.GetExpAccountTempletFromExp(1000)->Level, 3);
    // The second number is the level to start from: 49 is one short of level 2, and no experience
    // at all from level 2 stays at 2.
    for (const auto& [exp, from, level] : {std::tuple{49, 1, 1}, {50, 1, 2}, {1000, 1, 3}, {0, 2, 2}})
        EXPECT_EQ(tables.GetAccountLevel(exp, from), level) << exp << " from " << from;

    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(<Row ID="1" Level="1"/> <Row ID="2" Level="2" TotalExp="5"/>
        <Row ID="3" Level="3" TotalExp="9"/>)");
    // The list runs up to and including the given level, and level 0 is before the first row.
    EXPECT_EQ(RowIDs(tables.GetExpTempletList(2)), (std::vector{1, 2}));
    EXPECT_TRUE(tables.GetExpTempletList(0).empty());
}

TEST_F(CharacterTablesTest, TheSampleGameGrowsEveryCharacterToTheTop) {
    // These checks run on the sample tables, so a change to that data can fail them without any
    // change to the code.
    LoadSampleTables();
    EXPECT_EQ(GrowthTables::Instance().GetCharacterLevel(2'000'000'000), 110);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterTrustLevel(2'100'000'000), 100);
    EXPECT_EQ(GrowthTables::Instance().GetAccountLevel(2'000'000'000, 1),
              GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_USER_LEVEL));

    const auto dark = CHARACTER_ELEMENT_TYPE::CET_DARK;
    for (int star = 1; star <= 3; ++star) {
        EXPECT_EQ(GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(dark, star, 1), 1);
        // At level 100 the evolution has to be the highest the element knows. If a step required
        // more than level 100, this would fail.
        EXPECT_EQ(GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(dark, star, 100),
                  GrowthTables::Instance().GetCharacterMaxEvolutionLevel(dark));
        EXPECT_EQ(GrowthTables::Instance().GetNextCharacterMaxLevelTemplet(star, dark, 1)->MaxLevel, 110);
        EXPECT_EQ(GrowthTables::Instance().GetCharacterBreakPieceMaxCount(star, dark, 2), 0);

        // The walk starts at the character's own star and follows the next step until there is
        // none. Its last step must agree with the maximum that is looked up separately, so a gap
        // in the chain shows up here.
        auto step = GrowthTables::Instance().GetCharacterTranscendent(star, star, 0);
        while (const auto next = GrowthTables::Instance().GetNextCharacterTranscendent(step)) step = next;
        EXPECT_EQ(step->TransStar, GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(star));
    }
}

TEST_F(CharacterTablesTest, TheEvolutionLevelIsThatOfTheLastStepReached) {
    LoadRows(TEMPLET_TYPE::CharacterEvolutionTemplet, R"(
        <Row ID="1" Element="CET_FIRE" EvolutionLevel="2" RequireLevel="10"/>
        <Row ID="2" Element="CET_FIRE" BasicStar="3" EvolutionLevel="3" RequireLevel="20"/>
        <Row ID="3" Element="CET_FIRE" BasicStar="3" EvolutionLevel="4" RequireLevel="20"/>
        <Row ID="4" Element="CET_FIRE" BasicStar="2" EvolutionLevel="5" RequireLevel="15"/>
        <Row ID="5" Element="CET_WATER" EvolutionLevel="9" RequireLevel="1"/>)");
    const auto fire = CHARACTER_ELEMENT_TYPE::CET_FIRE;
    // Row 1 has no BasicStar and applies to every star, which is why star 1 reaches evolution 2.
    // Star 3 at level 20 meets rows 2 and 3 together and takes the first, so evolution 3 and not
    // 4. Below the first requirement the evolution is 1.
    for (const auto& [star, level, evolution] :
         {std::tuple{3, 9, 1}, {3, 10, 2}, {3, 19, 2}, {3, 20, 3}, {2, 20, 5}, {1, 99, 2}})
        EXPECT_EQ(GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(fire, star, level), evolution)
            << "star " << star << " at " << level;
    // The maximum is taken over all stars of the element: 5 comes from the star 2 row. An element
    // without rows gives 0, not the 1 that a character starts from.
    EXPECT_EQ(GrowthTables::Instance().GetCharacterMaxEvolutionLevel(fire), 5);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterMaxEvolutionLevel(CHARACTER_ELEMENT_TYPE::CET_DARK), 0);
}

TEST_F(CharacterTablesTest, OwnTranscendenceRowsReplaceTheGeneralOnes) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" BasicStar="3"/> <Row ID="8" BasicStar="3"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet, R"(
        <Row ID="1" BasicStar="3" UseTransStar="True" TransStar="3"/>
        <Row ID="3" BasicStar="3" UseTransStar="True" TransStar="5" SkillLevel="1" MaterialCount="30"/>
        <Row ID="2" BasicStar="3" UseTransStar="True" TransStar="4" SkillLevel="1" MaterialCount="20"/>
        <Row ID="4" BasicStar="3" UseTransStar="True" TransStar="4" CharacterID="7" MaterialCount="5"/>)");

    // Row 4 belongs to character 7 alone and hides the general rows from it entirely. At star 5,
    // where 7 has no row of its own, nothing is found, although row 3 would fit.
    EXPECT_EQ(GrowthTables::Instance().GetCharacterTranscendent(3, 4, 7)->ID, 4);
    EXPECT_FALSE(GrowthTables::Instance().GetCharacterTranscendent(3, 5, 7));
    // The count adds up the material of the steps still ahead. Character 7 has its own step of 5,
    // and character 8 has 20 + 30 = 50. A third argument of 12 brings that 50 down to 12.
    // Character 9 is in no table and needs none.
    EXPECT_EQ(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(7, 3, 0), 5);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(8, 3, 0), 50);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(8, 3, 12), 12);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(9, 3, 0), 0);
    EXPECT_EQ(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(8, 5, 0), 0) << "at the top star";
    // Stars 4 and 5 both have SkillLevel 1, but only star 4 unlocks something, because the level
    // before it was 0. The check compares a step with the one before it and not with zero. The row
    // for star 5 stands before that for star 4, so the steps must be matched by star.
    for (const int star : {3, 4, 5})
        EXPECT_EQ(GrowthTables::Instance().IsSkillUnlockedAtLevel(
                      GrowthTables::Instance().GetCharacterTranscendent(3, star, 8)),
                  star == 4)
            << star;
}

TEST_F(CharacterTablesTest, TheArchiveNamesItsNextLevelAndOneGain) {
    LoadRows(TEMPLET_TYPE::CharacterArchiveStatTemplet, R"(<Row ID="1" HP_Rate="4"/>
        <Row ID="2" HP_Rate="9" Atk_Rate="2" Def_Rate="3"/>)");
    // An ID without a row, 77, gets the first row's gain. From row 1 the next row raises several
    // stats, and only one is named: attack comes before HP and defence. From the last row there is
    // no gain, which reads as ST_NONE and 0.
    EXPECT_EQ(GrowthTables::Instance().GetNextChangeArchiveStat(77), std::pair(STAT_TYPE::ST_HP, 4));
    EXPECT_EQ(GrowthTables::Instance().GetNextChangeArchiveStat(1), std::pair(STAT_TYPE::ST_ATK, 2));
    EXPECT_EQ(GrowthTables::Instance().GetNextChangeArchiveStat(2), std::pair(STAT_TYPE::ST_NONE, 0));

    LoadRows(TEMPLET_TYPE::ArchiveBonusTemplet, R"(<Row ID="1" Level="1" CompleteCount="1"/>
        <Row ID="2" Level="2" CompleteCount="5"/>)");
    // The next level is the first whose count is still ahead. A count of 5 has already reached
    // level 2, so nothing follows. The current level is the other half: nothing at 0, and the last
    // one from there on.
    EXPECT_EQ(ArchiveTables::Instance().GetNextArchiveBonusTempletByCount(0)->ID, 1);
    EXPECT_EQ(ArchiveTables::Instance().GetNextArchiveBonusTempletByCount(4)->ID, 2);
    EXPECT_FALSE(ArchiveTables::Instance().GetNextArchiveBonusTempletByCount(5));
    EXPECT_FALSE(ArchiveTables::Instance().GetArchiveBonusTempletByCount(0)) << "no level before the first";
    EXPECT_EQ(ArchiveTables::Instance().GetArchiveBonusTempletByCount(9)->ID, 2) << "past the last, the last";

    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_MONTH_DAY" English="{0}/{1}"/>)");
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet, R"(<Row ID="1" CharacterID="7" Birth="20010305"/>)");
    // The month and day are put into the SYS_MONTH_DAY text as plain numbers, so 0305 shows as 3/5
    // without leading zeros.
    EXPECT_EQ(ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(7)->Birth(), "3/5");
}

TEST_F(CharacterTablesTest, FusionLookupsTakeTheFirstRowAndAnEmptyTableHasNoList) {
    const CharacterTables& tables = CharacterTables::Instance();
    // Without rows the result is empty in itself, so callers must test it before they go through
    // the list.
    EXPECT_FALSE(tables.GetAllCharacterFusionTemplets()) << "no fusion at all is not an empty list";

    LoadRows(TEMPLET_TYPE::CharacterFusionTemplet, R"(<Row ID="1" CharacterID="7" ChangeCharID="70" FusionGroupID="3"/>
        <Row ID="2" CharacterID="7" ChangeCharID="71"/> <Row ID="3" CharacterID="8" ChangeCharID="70"/>)");
    ASSERT_TRUE(tables.GetAllCharacterFusionTemplets());
    EXPECT_EQ(tables.GetAllCharacterFusionTemplets()->size(), 3u);
    EXPECT_EQ(tables.GetCharacterFusionTempletByOriginalCharID(7)->ID, 1);
    EXPECT_EQ(tables.GetCharacterFusionTempletByFusionCharID(70)->ID, 1);
    // 70 is only ever the result of a fusion. The two lookups each search their own column, so it
    // is not found as an original.
    EXPECT_FALSE(tables.GetCharacterFusionTempletByOriginalCharID(70));

    LoadRows(TEMPLET_TYPE::CharacterFusionLevelTemplet, R"(
        <Row ID="1" FusionGroupID="3" FusionLevel="1" Skill_1_Level="1"/>
        <Row ID="2" FusionGroupID="3" FusionLevel="2" Skill_1_Level="2" Skill_2_Level="3" Skill_4_Level="4"
             Skill_23_Level="5"/>
        <Row ID="3" FusionGroupID="4" FusionLevel="2"/> <Row ID="4" FusionGroupID="3" FusionLevel="2"/>)");
    // Rows 1, 2 and 4 belong to group 3. Rows 2 and 4 share fusion level 2, and the earlier one is
    // used.
    EXPECT_EQ(tables.GetCharacterFusionLevelTemplets(3).size(), 3u);
    EXPECT_EQ(tables.GetCharacterFusionLevelTemplet(3, 2)->ID, 2);
    EXPECT_FALSE(tables.GetCharacterFusionLevelTemplet(3, 3));
    // The list has a fixed place for each skill column. Skill 3 is not in the row and keeps its
    // place as 0, so that the 4 and the 5 stay with Skill_4 and Skill_23.
    EXPECT_EQ(tables.GetCharacterFusionLevelTemplet(3, 2)->GetSkillLevelList(), (std::vector<uint8_t>{2, 3, 0, 4, 5}));
}

TEST_F(CharacterTablesTest, ChangePairsAndSharedCostumesWorkFromBothSides) {
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
             R"(<Row ID="1" ChangeCharacterID="2" CharacterChangeType="ON_DIE"/>)");
    // The pair is stored once, as 1 changing into 2, and asking for 2 finds its partner from the
    // other side. With the flag false only a row whose own ID is 2 would do, and there is none, so
    // the answer is 0.
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(2), 1);
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(2, CHARACTER_CHANGE_TYPE::ON_DIE, true), 1);
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(2, CHARACTER_CHANGE_TYPE::ON_DIE, false), 0);
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(1, CHARACTER_CHANGE_TYPE::ON_ACTIVE_SKILL_2, true),
              0);

    // Character 6 is the target of row 5 and has a row of its own. With the flag true the partner
    // is 5, where it came from, and with false it is 7, what it turns into.
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet, R"(<Row ID="5" ChangeCharacterID="6" CharacterChangeType="ON_DIE"/>
        <Row ID="6" ChangeCharacterID="7" CharacterChangeType="ON_DIE"/>)");
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(6), 5) << "the first row that holds it";
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(6, CHARACTER_CHANGE_TYPE::ON_DIE, true), 5);
    EXPECT_EQ(CharacterTables::Instance().GetCharacterChangeTargetID(6, CHARACTER_CHANGE_TYPE::ON_DIE, false), 7);

    LoadRows(TEMPLET_TYPE::CostumeTemplet, R"(<Row ID="1" CharacterID="2"/> <Row ID="2" CharacterID="2" Sort="1"/>
        <Row ID="3" CharacterID="1" ShareCharacterID="2" ModelNameID="10" ShareModelNameID="20" CostumeName="X"/>)");
    // Costume 2 comes first for its Sort of 1, then 1 and 3 in table order. Costume 3 belongs to
    // character 1 and is listed for 2 because it is shared.
    EXPECT_EQ(CharacterTables::Instance().GetCharCostumeTempletIDList(2), (std::vector{2, 1, 3}));
    // A shared costume has two models. It is found by its owner's model, 10, but character 2 wears
    // model 20.
    EXPECT_EQ(CharacterTables::Instance().GetCostumeTempletByModelID(10)->GetModelNameID(2), 20);
    EXPECT_FALSE(CharacterTables::Instance().IsExistCharCustome(9));
    EXPECT_TRUE(CharacterTables::Instance().GetCharCostumeTempletIDList(9).empty());
    EXPECT_EQ(CharacterTables::Instance().GetCostumeTemplet(3)->CostumeName(), "X");
    EXPECT_EQ(CharacterTables::Instance().GetCostumeTemplet(1)->CostumeName(), "undefined");

    LoadRows(TEMPLET_TYPE::CostumeTemplet,
             R"(<Row ID="4" CharacterID="5" ShareCharacterID="5" ModelNameID="50" ShareModelNameID="51"/>)");
    // When the owner and the sharing character are the same, the shared model 51 takes the place
    // of 50, which then finds nothing.
    EXPECT_FALSE(CharacterTables::Instance().GetCostumeTempletByModelID(50));
    EXPECT_EQ(CharacterTables::Instance().GetCostumeTempletByModelID(51)->ID, 4) << "sharing with itself";
}

TEST_F(CharacterTablesTest, ColumnsWithAReadingOfTheirOwn) {
    // A list may open with MUTE and a number. Both are taken off and the number kept as the mute
    // value, so only a and b remain as voices.
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="1" Death="MUTE,30,a,b" SpecialLobbyTouch03="c"/>)");
    const auto voice = TrustTables::Instance().GetVoiceTemplet(1);
    EXPECT_EQ(voice->MuteValue(VOICE_TYPE::VT_DEATH), 30);
    EXPECT_EQ(*voice->VoiceList(VOICE_TYPE::VT_DEATH), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(voice->VoiceList(VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH03)->size(), 1u);
    EXPECT_EQ(voice->SpecialLobbyTouch03List, (std::vector<std::string>{"c"}));
    EXPECT_EQ(voice->DeathMuteValue, 30);
    // An occasion that has no column at all gives a null pointer, while a column the row leaves
    // out gives a list that is empty. Callers must test the pointer before they read the list.
    EXPECT_FALSE(voice->VoiceList(VOICE_TYPE::NONE));
    EXPECT_FALSE(voice->VoiceList(VOICE_TYPE::VT_ETC));
    EXPECT_TRUE(voice->VoiceList(VOICE_TYPE::VT_BATTLE_ENTRY)->empty()) << "a column that the row leaves out";

    // The burst touch keeps its chance under a name of its own; a list without "MUTE" keeps every name.
    LoadRows(TEMPLET_TYPE::VoiceTemplet, R"(<Row ID="2" SkillBurstTouch="xMUTEx,15,a" HitBig="a,b,c"/>)");
    const auto burst = TrustTables::Instance().GetVoiceTemplet(2);
    EXPECT_EQ(burst->SkillBurstMuteValue, 15);
    EXPECT_EQ(burst->MuteValue(VOICE_TYPE::VT_SKILL_BURST_TOUCH), 15);
    EXPECT_EQ(burst->MuteValue(VOICE_TYPE::VT_HIT_BIG), 0);
    EXPECT_EQ(burst->HitBigList.size(), 3u);
    EXPECT_EQ(burst->MuteValue(VOICE_TYPE::VT_LOBBY_IDLE), 0) << "an occasion that is never silent";

    LoadRows(TEMPLET_TYPE::TrustVoiceTemplet, R"(<Row ID="1" VoiceFile_1="a,b" VoiceFile_2="c" VoiceFile_4="NONE"/>)");
    // The count and the index follow different rules. The count leaves out NONE, so VoiceFile_1
    // and VoiceFile_2 give 2. The index goes by column from 0 and still returns NONE at 3, and 4
    // is past the last column. The count is therefore no bound for the index.
    EXPECT_EQ(TrustTables::Instance().GetTrustVoiceTempletVoiceFileCount(1), 2);
    EXPECT_FALSE(TrustTables::Instance().GetTrustVoiceTempletVoiceFileIndex(1, 4));
    EXPECT_EQ(*TrustTables::Instance().GetTrustVoiceTempletVoiceFileIndex(1, 1), std::vector<std::string>{"c"});
    EXPECT_EQ(*TrustTables::Instance().GetTrustVoiceTempletVoiceFileIndex(1, 3), std::vector<std::string>{"NONE"});

    // A level that unlocks no voice or face says 0; the other unlock lists keep what they are given.
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet,
             R"(<Row ID="1" CharacterID="7" RewardVoiceID="0" RewardExpressionID="0,4" RewardBuffID="0"/>)");
    const auto reward = TrustTables::Instance().GetTrustRewardTemplet(1);
    EXPECT_TRUE(reward->RewardVoiceGroupIDList.empty());
    EXPECT_EQ(reward->RewardExpressionIDList, std::vector<int>{4});
    EXPECT_EQ(reward->RewardBuffIDList, std::vector<int>{0});

    // The text holds a closing bracket followed by a quote, which would end a plain raw string
    // early, hence the x in the delimiter. The brackets around the offset are dropped. The scale
    // has only two numbers and reads as zero, without failing its row as a formation vector would.
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet,
             R"x(<Row ID="1" TouchItemOffset="(1, 2, 3)" TouchItemScale="1,2"/>)x");
    EXPECT_EQ(TrustTables::Instance().GetEmotionConnectTemplet(1)->TouchItemOffsetVector, Vec3(1, 2, 3));
    EXPECT_EQ(TrustTables::Instance().GetEmotionConnectTemplet(1)->TouchItemScaleVector, Vec3(0));

    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet,
             R"(<Row ID="1" AwakeningLevel="1" BuffType="EBT_GOLD"/> <Row ID="2" AwakeningLevel="2"/>)");
    EXPECT_EQ(GrowthTables::Instance().GetAwakeningLevelTemplet(0, 1)->EventBuffType(), EVENT_BUFF_TYPE::EBT_GOLD);
    // A level without a BuffType gives -1 and not the enum's first value, so the result must not
    // be used as an index unchecked.
    EXPECT_EQ(int(GrowthTables::Instance().GetAwakeningLevelTemplet(0, 2)->EventBuffType()), -1);
    EXPECT_EQ(GrowthTables::Instance().GetAwakeningMaxLevel(0), 2);
    EXPECT_EQ(GrowthTables::Instance().GetAwakeningMaxLevel(5), 0) << "a level group without rows";
    CCharacterAwakeningLevelTemplet amount;
    // The amount is kept as text, and text that is no number counts as 0.
    for (const auto& [text, value] : {std::pair{"25", 25}, {"x", 0}, {"", 0}}) {
        amount.BuffValue = text;
        EXPECT_EQ(amount.EventBuffValue(), value) << text;
    }
    CCharacterAwakeningNodeTemplet node;
    // Names of colours are accepted beside hex codes. Text that cannot be read falls back to
    // white, as an empty one does.
    for (const auto& [text, colour] : {std::pair{"#FF0000", Color::FromRgb(0xFF0000)},
                                       {"red", Color::FromRgb(0xFF0000)},
                                       {"#XYZ123", Color::White},
                                       {"", Color::White}}) {
        node.NodeIconBgColorHex = text;
        EXPECT_EQ(node.NodeIconBgColor(), colour) << text;
    }

    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet, R"(<Row ID="1" CharacterID="4" Birth="20010305"/>)");
    // The eight digits are read as year, month and day, and the Birth column fills the Birthday
    // date.
    EXPECT_EQ(ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(4)->Birthday, DateTime(2001, 3, 5));
}

TEST_F(CharacterTablesTest, ABirthdayReadsAsMonthAndDayAndTitlesWithoutAColourShowWhite) {
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_MONTH_DAY" English="{0}/{1}"/>)");
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet, R"(<Row ID="1" CharacterID="4" Birth="20010305"/>)");
    EXPECT_EQ(ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(4)->Birth(), "3/5");
    // The second load replaces the profile of character 4, so the 11/20 can only come from the
    // Birthday column.
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet, R"(<Row ID="1" CharacterID="4" Birthday="2001-11-20"/>)");
    EXPECT_EQ(ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(4)->Birth(), "11/20")
        << "the date may also be written whole";

    LoadRows(TEMPLET_TYPE::UserNickNameTemplet, R"(<Row ID="1" UnLockTextColorHex="#FF0000"/>)");
    const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(1);
    // The row sets only the unlocked colour. The two colours fall back separately, so the locked
    // one is white and does not borrow the red.
    EXPECT_EQ(title->LockTextColor(), Color::White);
    EXPECT_EQ(title->UnLockTextColor(), Color::Red);
    EXPECT_EQ(ArchiveTables::Instance().GetAllUserNickNameTempletList().size(), 1u);
}
