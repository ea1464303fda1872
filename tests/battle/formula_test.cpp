#include "battle/rules/formula.h"

#include "data/table_test.h"
#include "player/characters/character_data.h"

using FormulaTest = TableTest;

TEST_F(FormulaTest, TheBattleGeneratorKeepsItsSequenceAndIsDrawnFromOnlyWhenInDoubt) {
    BattleRandom random(0);
    for (const int expected : {726, 817, 768, 558, 206}) EXPECT_EQ(random.Range(0, 1000), expected);

    CFormula::BattleGenerator.emplace(0);
    EXPECT_FALSE(CFormula::CheckProbabilityPermille(0));
    EXPECT_FALSE(CFormula::CheckResist(301, 300));
    EXPECT_TRUE(CFormula::CheckProbabilityPermille(726));
    EXPECT_FALSE(CFormula::CheckResist(0, 400));  // 817 against 800
    EXPECT_TRUE(CFormula::CheckResist(0, 400));
    CFormula::BattleGenerator.reset();
}

TEST_F(FormulaTest, ElementsBeatEachOtherInACycleAndInAPair) {
    using enum CHARACTER_ELEMENT_TYPE;
    for (const auto& [attacker, defender, rate] : {std::tuple{CET_FIRE, CET_EARTH, 1200},
                                                   {CET_EARTH, CET_FIRE, 800},
                                                   {CET_LIGHT, CET_DARK, 1200},
                                                   {CET_DARK, CET_LIGHT, 1200},
                                                   {CET_LIGHT, CET_FIRE, 1000},
                                                   {CET_DARK, CET_DARK, 1000}}) {
        EXPECT_EQ(CFormula::GetElementeryDamageRate(attacker, defender, {}), rate);
    }
}

TEST_F(FormulaTest, DamageIsRoundedStepByStep) {
    EXPECT_EQ(CFormula::CalcFinalStat(1000, 0, 0, 0, 0, 0, 0, 0, 30, 50, 100, 0, -200), 950);
    EXPECT_EQ(CFormula::CalcHit({.AttackStat = 1000, .PiercePowerRate = 500, .Def = 2000, .IsMarked = true}, 1000),
              575);
    EXPECT_EQ(CFormula::CalcHit({.AttackStat = 0}, 1000), 1);

    const CFormula::HitTerms terms{.AttackStat = 100};
    CFormula::AttackProgress attack;
    attack.Begin(terms, 1002);
    for (const int expected : {33, 33, 34}) EXPECT_EQ(attack.TakeHit(terms, 334), expected);

    const auto shares = CFormula::ShareDamage(1000, std::array{300, 300}, 500);
    EXPECT_EQ(shares.Multi, (std::vector{300, 300}));
    EXPECT_EQ(shares.Left, 200);
}

TEST_F(FormulaTest, BurstsFollowTheirEntrySkillAndChargesStayWithinTheCooldown) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_SECOND" RequireAPList="40,80"/>
        <Row ID="2" SkillType="SKT_BURST_1"/> <Row ID="3" SkillType="SKT_UNIQUE_PASSIVE"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1" Cool="3" StartCool="5"/>
        <Row ID="2" SkillID="1" SkillLevel="2"/> <Row ID="3" SkillID="2" SkillLevel="1"/>
        <Row ID="4" SkillID="2" SkillLevel="2"/>)");
    const CCharacterData owner;
    CSkillManager skills;
    skills.Create(std::array{0, 1, 2, 3, -5}, {}, owner);

    const auto second = skills.GetSkill(SKILL_TYPE::SKT_SECOND);
    EXPECT_EQ(second->CurrentCool(), 3);
    skills.AddCoolSecond(-1);
    EXPECT_FALSE(second->CanUse());
    skills.ReduceCoolMax(1);
    EXPECT_TRUE(second->CanUse());

    skills.UpdateSkill(SKILL_TYPE::SKT_SECOND, 2);
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_BURST_1)->Level(), 2);
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE)->Level(), 0);
}

TEST_F(FormulaTest, AShareOfABigBossesHitPointsDoesNotWrap) {
    // 700 x 5,000,000 is beyond 32 bits; wrapped, the threshold would be negative and the boss would never rage.
    EXPECT_EQ(CFormula::CalcPermilleOfHP(5'000'000, 700), 3'500'000);
    EXPECT_EQ(CFormula::CalcPermilleOfHP(1000, 333), 333);
    EXPECT_EQ(CFormula::CalcPermilleOfHP(3, 333), 0);
}
