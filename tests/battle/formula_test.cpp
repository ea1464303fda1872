/*
 * Pins the battle arithmetic to exact numbers: random draws, element and hit rates, damage sums
 * and shares, battle power, and the levels, cooldowns and buff lists of skills. Tests load small
 * rows into the templet tables and then build characters and skills from them, so the rows have to
 * be in place first. Random outcomes are drawn from the static CPvpRealtimeMatch::m_BattleRandom;
 * tests that depend on a draw seed it with 0 and reset it at the end, and a further draw shows how
 * many values the code under test has taken. The last tests need a scene with two teams, since the
 * hit calculations keep outcomes and running sums in the units' skill records.
 */
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "features/realtime/model/match.h"

#include "base/format.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/buff_records.h"
#include "data/battle/skill_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

#include <deque>
#include <limits>

using FormulaTest = TableTest;

// The same seed has to give the same values in the same order, and a check whose answer is certain
// from its arguments may or may not take a draw. Both are pinned here, because one draw too many
// or too few shifts every later result of a seeded battle.
TEST_F(FormulaTest, TheBattleGeneratorKeepsItsSequenceAndIsDrawnFromOnlyWhenInDoubt) {
    BattleRandom random(0);
    for (const int expected : {726, 817, 768, 558, 206}) EXPECT_EQ(random.Range(0, 1000), expected);
    // A range wider than the largest int stays within itself and takes one raw value a draw, like any other: the
    // draw counter replays the other side's draws one raw value each.
    BattleRandom wide(0);
    // The first draw lies about 0.7262 of the way along its range, which gave 726 of 1000 above.
    // Over the full span of 4,294,967,295 that is about 3,119,191,092 above the lowest int, or
    // 971,707,444. The span itself does not fit an int, so it has to be computed in a wider type.
    for (const int expected : {971707444, 1362902040})
        EXPECT_EQ(wide.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), expected);
    // The third draw again, 768 of 1000 above: about 0.768 of a span of 4,000,000,000, counted
    // from -2,000,000,000.
    EXPECT_EQ(wide.Range(-2'000'000'000, 2'000'000'000), 1072090757);
    // The fourth value of the sequence, so the three wide draws took exactly one value apiece.
    EXPECT_EQ(wide.Range(0, 1000), 558);

    // From here the checks go through CFormula, which draws from this generator while it is set.
    // Seeding it again starts the sequence over at 726.
    CPvpRealtimeMatch::m_BattleRandom.emplace(0);
    // A chance of 0 fails without a draw, and so does the resist check below, where the first
    // value exceeds the second. The check after them still meets 726, the first value of the
    // sequence.
    EXPECT_FALSE(CFormula::CheckProbabilityPermille(0));
    EXPECT_FALSE(CFormula::CheckResist(301, 300));
    // The bound is inclusive: a draw of 726 passes a chance of 726.
    EXPECT_TRUE(CFormula::CheckProbabilityPermille(726));
    EXPECT_FALSE(CFormula::CheckResist(0, 400));  // 817 against 800
    // The third draw, 768, is within the 800 that 817 missed.
    EXPECT_TRUE(CFormula::CheckResist(0, 400));

    // A sure check still takes its draw, and an empty range gives its one value.
    CPvpRealtimeMatch::m_BattleRandom.emplace(0);
    // This takes 726 although it cannot fail, and the empty range below takes 817, so the next
    // real range gives 768. Skipping either draw would make it 817 or 726.
    EXPECT_TRUE(CFormula::CheckProbabilityPermille(1000));
    EXPECT_EQ(CFormula::GetBattleRandomRange(5, 5), 5);
    EXPECT_EQ(CFormula::GetBattleRandomRange(0, 1000), 768);
    CPvpRealtimeMatch::m_BattleRandom.reset();
    // Without a seeded generator the range still works, and its one value does not depend on where
    // the draw comes from.
    EXPECT_EQ(CFormula::GetBattleRandomRange(5, 5), 5);

    // The lowest seed has no magnitude of its own and is taken as the highest.
    BattleRandom lowest(std::numeric_limits<int>::min());
    BattleRandom highest(std::numeric_limits<int>::max());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lowest.Sample(), highest.Sample());
}

// In the cycle the two directions differ: fire on earth deals 1200 per mille, earth on fire 800.
// In the pair of light and dark both directions are strong at 1200. Elements without a relation,
// and an element against itself, stay at 1000.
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
    // A hit without any attack still deals 1, the floor of the hit formula.
    EXPECT_EQ(CFormula::CalcHit({.AttackStat = 0}, 1000), 1);
}

// The generator seeded with 0 draws 726, 817, 768: each case shows how many of them the roll took.
TEST_F(FormulaTest, AnOutcomeDrawsAvoidanceFirstThenTheCriticalAndItsRateNeverFallsBelow300) {
    // Minimum and maximum are equal in each stat, so the level of a unit does not affect the
    // expected numbers. Unit 1 has none of these stats and stands for the cases in which a roll
    // has nothing to decide.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1"/>
        <Row ID="2" CriticalRate_Min="900" CriticalRate_Max="900" CriticalDMGRate_Min="1500" CriticalDMGRate_Max="1500"/>
        <Row ID="3" Avoid_Min="800" Avoid_Max="800" DMGReduceRate_Min="900" DMGReduceRate_Max="900"/>
        <Row ID="4" Avoid_Min="500" Avoid_Max="500" EnemyCriticalDamageReduce_Min="200"
            EnemyCriticalDamageReduce_Max="200"/>)");
    const CCharacterData plain(CharacterSetup{.UID = 1, .ID = 1}), critical(CharacterSetup{.UID = 2, .ID = 2});
    const CCharacterData evasive(CharacterSetup{.UID = 3, .ID = 3}), guarded(CharacterSetup{.UID = 4, .ID = 4});

    struct Case {
        const CCharacterData &attacker, &defender;
        bool scripted;
        DAMAGE_RATE_TYPE type;
        // nextDraw is the value the generator gives after the roll: 726 if the roll took none, 817
        // if it took one, 768 if it took two.
        int rate, nextDraw;
    };
    using enum DAMAGE_RATE_TYPE;
    // Avoidance is drawn first, and a critical is drawn only if the attack was not avoided. A
    // chance of 0 takes no draw: against the plain defender 726 therefore goes to the critical.
    // The guarded defender's reduction of 200 lowers the critical rate from 1500 to 1300.
    for (const Case& c : {Case{plain, plain, false, NORMAL, 1000, 726},    // nothing to draw for
                          Case{plain, evasive, false, MISSED, 300, 817},   // 726 is within 800; 1000 - 900 is raised
                          Case{plain, guarded, false, NORMAL, 1000, 817},  // avoided no, and no critical chance
                          Case{critical, guarded, false, CRITICAL, 1300, 768},  // 726 > 500, then 817 <= 900
                          Case{critical, plain, false, CRITICAL, 1500, 817},
                          Case{critical, plain, true, NORMAL, 1000, 817}}) {  // a scripted attack still draws
        // Seeded again for each case, so that every roll starts at 726 and the draws of one case
        // do not move the next.
        CPvpRealtimeMatch::m_BattleRandom.emplace(0);
        const CFormula::HitOutcome outcome =
            CFormula::RollDamageRate(c.attacker, c.defender, {.IsScriptedAttack = c.scripted});
        EXPECT_EQ(outcome, (CFormula::HitOutcome{c.type, c.rate})) << c.attacker.ID() << " on " << c.defender.ID();
        EXPECT_EQ(CFormula::GetBattleRandomRange(0, 1000), c.nextDraw) << c.attacker.ID() << " on " << c.defender.ID();
    }
    // The generator is static and would otherwise stay seeded after this test.
    CPvpRealtimeMatch::m_BattleRandom.reset();
    // A reduction larger than the stat stops at 0 and does not give a negative stat.
    EXPECT_EQ(CFormula::CalcFinalStat(1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5000, 0), 0);
}

// A charge counts up toward the cooldown, and the skill is ready once the charge reaches it.
// Changing the level of an entry skill carries over to its burst, and the unique resource is kept
// between 0 and its maximum.
TEST_F(FormulaTest, BurstsFollowTheirEntrySkillAndChargesStayWithinTheCooldown) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_SECOND" RequireAPList="40,80"/>
        <Row ID="2" SkillType="SKT_BURST_1"/> <Row ID="3" SkillType="SKT_UNIQUE_PASSIVE"/>)");
    // The first row starts with a charge of 5 against a cooldown of 3, to show that the charge is
    // cut to the cooldown. Skill 3 has no level row.
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1" Cool="3" StartCool="5"/>
        <Row ID="2" SkillID="1" SkillLevel="2"/> <Row ID="3" SkillID="2" SkillLevel="1"/>
        <Row ID="4" SkillID="2" SkillLevel="2"/>)");
    const CCharacterData owner;
    CSkillManager skills;
    // The ids 0 and -5 stand for no skill and have to be passed over. The empty level list starts
    // the skills at level 1.
    skills.Create(std::array{0, 1, 2, 3, -5}, {}, owner);

    const auto second = skills.GetSkill(SKILL_TYPE::SKT_SECOND);
    EXPECT_EQ(second->CurrentCool(), 3);
    // The charge falls from 3 to 2, which is short of the cooldown of 3. Lowering the cooldown by
    // 1 then makes the same charge of 2 enough, without another turn passing.
    skills.AddCoolSecond(-1);
    EXPECT_FALSE(second->CanUse());
    skills.ReduceCoolMax(1);
    EXPECT_TRUE(second->CanUse());

    skills.UpdateSkill(SKILL_TYPE::SKT_SECOND, 2);
    // The burst was not named in the update: it takes level 2 from the second skill, its entry.
    // The passive, which has no level row, still reads 0.
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_BURST_1)->Level(), 2);
    EXPECT_EQ(skills.GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE)->Level(), 0);

    // The unique resource gathers only in a skill given a maximum, and within it.
    EXPECT_EQ(skills.AddUniqueResource(3), nullptr);
    EXPECT_FALSE(skills.CanUseUniqueResource());
    skills.SetMaxUniqueResource(SKILL_TYPE::SKT_SECOND, 4);
    // The call returns the skill that gathered the resource, or null when no skill has a maximum.
    // Of the 6 added only 4 fit.
    EXPECT_EQ(skills.AddUniqueResource(6), second);
    EXPECT_EQ(second->UniqueResource(), 4);
    EXPECT_TRUE(skills.CanUseUniqueResource());
    skills.AddUniqueResource(-10);
    EXPECT_EQ(second->UniqueResource(), 0);
}

// A level list has its entries in the order first, second, ultimate, chain passive, fusion
// passive. Strikes and backups have no entry of their own and follow the chain passive, and
// missing entries count as 1.
TEST_F(FormulaTest, AShortLevelListIsPaddedWithOnesAndTheChainLevelMovesEveryStrikeAndBackup) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_FIRST"/>
        <Row ID="2" SkillType="SKT_SECOND"/> <Row ID="3" SkillType="SKT_ULTIMATE"/>
        <Row ID="4" SkillType="SKT_CHAIN_PASSIVE"/> <Row ID="5" SkillType="SKT_STRIKE_AERIAL"/>
        <Row ID="6" SkillType="SKT_BACKUP_AERIAL"/> <Row ID="7" SkillType="SKT_FUSION_PASSIVE"/>)");
    // Every skill at levels 1 to 5; the aerial strike and backup weaken the gauge by their level and twice that.
    std::string levels;
    int row = 0;
    for (int skill = 1; skill <= 7; ++skill) {
        for (int level = 1; level <= 5; ++level) {
            // Skill 5 is the aerial strike and skill 6 the aerial backup. At level 4 their rows
            // hold 4 and 8, so the sums read through the chain passive tell both which skill and
            // which level they came from.
            const int reduce = skill == 5 ? level : skill == 6 ? 2 * level : 0;
            levels +=
                Format(R"(<Row ID="{0}" SkillID="{1}" SkillLevel="{2}" WGReduce="{3}"/>)", ++row, skill, level, reduce);
        }
    }
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, levels);
    // Gives the levels in the order of the skill list, which matches the order of the ids passed
    // to Create.
    const auto levelsOf = [](const CSkillManager& skills) {
        std::vector<int> result;
        for (const auto& skill : skills.GetSkillList()) result.push_back(skill->Level());
        return result;
    };
    const CCharacterData owner;
    CSkillManager skills;
    skills.Create(std::array{1, 2, 3, 4, 5, 6, 7}, {3, 2, 1}, owner);
    EXPECT_EQ(levelsOf(skills), (std::vector{3, 2, 1, 1, 1, 1, 1}));
    skills.Create(std::array{1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 4}, owner);
    EXPECT_EQ(levelsOf(skills), (std::vector{3, 2, 1, 4, 4, 4, 1})) << "four entries leave the fusion passive at 1";
    // The fifth entry goes to the seventh skill, the fusion passive, and not to the fifth skill in
    // the list.
    skills.Create(std::array{1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 4, 5}, owner);
    EXPECT_EQ(levelsOf(skills), (std::vector{3, 2, 1, 4, 4, 4, 5}));
    const auto chain = skills.GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    // The chain passive carries the gauge values of its strike and backup, taken from their rows
    // at level 4: 4, and twice 4.
    EXPECT_EQ(int(chain->ChainWGReduce), 4);
    EXPECT_EQ(int(chain->BackupWGReduce), 8);

    // Changing the chain level afterwards has to do the same as Create: strike and backup move to
    // level 2 and their gauge values are read again, while the fusion passive keeps its 5.
    skills.UpdateSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE, 2);
    EXPECT_EQ(levelsOf(skills), (std::vector{3, 2, 1, 2, 2, 2, 5}));
    EXPECT_EQ(int(chain->ChainWGReduce), 2);
    EXPECT_EQ(int(chain->BackupWGReduce), 4);
}

// Buffs given at a turn come from the passives, without repeats, followed by those of the
// equipment. Buffs given at the start of a skill come from the skill in use, if their caller type
// allows it.
TEST_F(FormulaTest, PassiveSkillsGiveTheirRecordsOnceAndActiveSkillsOnlyForTheirOwnType) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_FIRST" SkillSubType="ACTIVE"/>
        <Row ID="2" SkillType="SKT_SECOND" SkillSubType="ACTIVE"/>
        <Row ID="3" SkillType="SKT_CHAIN_PASSIVE" SkillSubType="PASSIVE"/>
        <Row ID="4" SkillType="SKT_UNIQUE_PASSIVE" SkillSubType="ACTIVE"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1"/>
        <Row ID="2" SkillID="2" SkillLevel="1"/> <Row ID="3" SkillID="3" SkillLevel="1"/>)");
    const auto row = [](BUFF_CREATE_TYPE create, SKILL_TYPE caller) {
        CBuffTemplet r;
        r.BuffCreateType = create;
        r.CallerSkillTypeList = {caller};
        return r;
    };
    // These three records have the same content and differ only in address. The lists hold
    // pointers, so a repeat is the same record met twice, not an equal one. The records also have
    // to outlive the lists that point at them.
    const CBuffTemplet passiveTurn = row(BUFF_CREATE_TYPE::ON_TURN, SKILL_TYPE::SKT_ALL);
    const CBuffTemplet activeTurn = row(BUFF_CREATE_TYPE::ON_TURN, SKILL_TYPE::SKT_ALL);
    const CBuffTemplet uniqueTurn = row(BUFF_CREATE_TYPE::ON_TURN, SKILL_TYPE::SKT_ALL);
    const CBuffTemplet anyStart = row(BUFF_CREATE_TYPE::SKILL_START, SKILL_TYPE::SKT_ALL);
    const CBuffTemplet firstStart = row(BUFF_CREATE_TYPE::SKILL_START, SKILL_TYPE::SKT_FIRST);
    const CCharacterData owner;
    CSkillManager skills;
    skills.Create(std::array{1, 2, 3, 4}, {}, owner);
    // The first skill is active, so its record must not appear at a turn although its caller type
    // is SKT_ALL.
    skills.GetSkill(SKILL_TYPE::SKT_FIRST)->m_BuffTempletList = {&activeTurn};
    skills.GetSkill(SKILL_TYPE::SKT_SECOND)->m_BuffTempletList = {&anyStart, &firstStart};
    skills.GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE)->m_BuffTempletList = {&passiveTurn, &uniqueTurn, &passiveTurn};
    // The unique passive counts as passive whatever its kind, and what the passives gave is not given twice...
    skills.GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE)->m_BuffTempletList = {&uniqueTurn};
    // ...but the equipment after them is appended as it stands.
    skills.m_ItemBuffTempletList = {&passiveTurn};

    // The chain passive gives passiveTurn and uniqueTurn, and its second passiveTurn is dropped,
    // as is the uniqueTurn of the unique passive. The last passiveTurn is the equipment's, which
    // is added without looking for repeats.
    EXPECT_EQ(skills.GetBuffListOnTurn(), (CSkillManager::Buffs{&passiveTurn, &uniqueTurn, &passiveTurn}));
    // With the second skill in use, anyStart passes through SKT_ALL, while firstStart is refused
    // because it names SKT_FIRST as its caller.
    skills.CurrentSkillType = SKILL_TYPE::SKT_SECOND;
    EXPECT_EQ(skills.GetBuffListOnSkillStart(), (CSkillManager::Buffs{&anyStart}));
}

// Equipment buffs keep a charge under their BuffID. CheckItemBuffCool spends the charge when it is
// full, CanUseItemBuffCool only asks, and AddItemBuffCool adds one to each for a turn.
TEST_F(FormulaTest, AnEquipmentBuffFiresOncePerCooldownAndAReplacementTakesOverOnlyTheChargesItShares) {
    CBuffTemplet ring, cloak, plain;
    ring.BuffID = "ring";
    // The ring starts fully charged and can fire at once. The cloak has no starting charge and
    // needs three turns.
    ring.BuffCool = ring.BuffStartCool = 2;
    cloak.BuffID = "cloak";
    cloak.BuffCool = 3;
    plain.BuffID = "plain";
    CSkillManager skills;
    skills.m_EquipItemBuffCoolList.try_emplace("ring", ring);
    skills.m_EquipItemBuffCoolList.try_emplace("cloak", cloak);

    // The plain buff has no entry in the cooldown list, so nothing holds it back.
    EXPECT_TRUE(skills.CheckItemBuffCool(&plain));
    EXPECT_TRUE(skills.CheckItemBuffCool(&ring));
    EXPECT_FALSE(skills.CheckItemBuffCool(&ring));
    EXPECT_FALSE(skills.CanUseItemBuffCool(&cloak));
    // After three turns the ring, spent above, has gone 1, 2 and stayed at 2, its cooldown. The
    // cloak has just reached its 3.
    for (int turn = 0; turn < 3; ++turn) skills.AddItemBuffCool();
    // Asking without taking leaves the use; the charge stops at the cooldown.
    EXPECT_TRUE(skills.CanUseItemBuffCool(&ring));
    EXPECT_TRUE(skills.CanUseItemBuffCool(&ring));
    EXPECT_EQ(skills.m_EquipItemBuffCoolList.Find("ring")->CurrentCool, 2);
    EXPECT_TRUE(skills.CheckItemBuffCool(&cloak));

    CSkillManager replacement;
    replacement.m_EquipItemBuffCoolList.try_emplace("ring", ring);
    // Spends the ring in the old manager, so that the charge handed over is 0 and differs from the
    // full one the replacement starts with.
    EXPECT_TRUE(skills.CheckItemBuffCool(&ring));
    replacement.InitItemBuffCool(&skills);
    EXPECT_FALSE(replacement.CanUseItemBuffCool(&ring));
    // The cloak was known to the old manager alone, and taking over its charges must not add an
    // entry for equipment the replacement does not have.
    EXPECT_EQ(replacement.m_EquipItemBuffCoolList.size(), 1u);
    replacement.ResetItemBuffCool();
    EXPECT_TRUE(replacement.CanUseItemBuffCool(&ring));
}

// A starting charge is kept between 0 and the cooldown, and the cooldown itself goes no higher
// than 100. The name of a level turns into the text for the top level when the skill's own records
// hold no higher one.
TEST_F(FormulaTest, ASkillStartsItsChargeWithinItsCooldownAndNamesItsTopLevel) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_SECOND"/>
        <Row ID="2" SkillType="SKT_FUSION_PASSIVE"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1" Cool="3" StartCool="5"/>
        <Row ID="2" SkillID="1" SkillLevel="2" Cool="150"/> <Row ID="3" SkillID="1" SkillLevel="3" Cool="4" StartCool="-2"/>
        <Row ID="4" SkillID="1" SkillLevel="4"/> <Row ID="5" SkillID="1" SkillLevel="5"/>
        <Row ID="6" SkillID="2" SkillLevel="1"/> <Row ID="7" SkillID="2" SkillLevel="2"/>)");
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_SKILL_MAXLEVEL" English="MAX"/>)");
    const CCharacterData owner;
    // The id comes before Initialize, which looks up the level's record by it.
    const auto skillAt = [&](int id, int level) {
        CSkill skill;
        skill.SetID(id);
        skill.Initialize(&owner, level);
        return skill;
    };

    struct Start {
        int level, cool, charge;
    };
    // Level 1 cuts a starting charge of 5 to its cooldown of 3, level 2 cuts a cooldown of 150 to
    // 100, and level 3 raises a starting charge of -2 to 0.
    for (const auto [level, cool, charge] : {Start{1, 3, 3}, Start{2, 100, 0}, Start{3, 4, 0}}) {
        const CSkill skill = skillAt(1, level);
        EXPECT_EQ(skill.Cool(), cool) << level;
        EXPECT_EQ(skill.CurrentCool(), charge) << level;
    }

    CSkill skill = skillAt(1, 3);
    skill.SetCurrentCool(7);
    EXPECT_EQ(skill.CurrentCool(), 4);
    skill.SetCurrentCool(-1);
    EXPECT_EQ(skill.CurrentCool(), 0);
    // The reduction comes off the cooldown of 4 and leaves 2. With a reduction of 6 nothing is
    // left to wait for, so even a charge of 0 is enough.
    skill.ReduceCool = 2;
    EXPECT_EQ(skill.Cool(), 2);
    skill.ReduceCool = 6;
    EXPECT_TRUE(skill.CanUse()) << "a cooldown reduced below nothing is always ready";

    int asked = 0;
    // The callback is asked for a name only while none is held. The second call keeps "trigger1"
    // and does not run the callback, so a callback that picks a name is not run twice for one use.
    for (int use = 0; use < 2; ++use) skill.CheckUseTriggerName([&] { return "trigger" + std::to_string(++asked); });
    EXPECT_EQ(asked, 1) << "one use keeps the first trigger";
    EXPECT_EQ(skill.FocusType(), SKILL_FOCUS_TYPE{}) << "a name that the record does not list has no focus";

    // The top level depends on the skill: skill 1 has five level rows and skill 2 has two, so
    // level 2 is the top for one and would be an ordinary level for the other.
    for (const auto& [id, level, shown] : {std::tuple{1, 4, "4"}, {1, 5, "MAX"}, {2, 1, "1"}, {2, 2, "MAX"}})
        EXPECT_EQ(skillAt(id, level).SkillLevelString(), shown) << id << " at " << level;

    // A level without a row is reported as an error. The skill is made just for that report, and
    // so is the target data below, whose text has three parts.
    skillAt(1, 9);
    EXPECT_EQ(TakeError("SkillLevelTemplet not found!! ID[1] Level[9]"), 1);
    CPassiveSkillTargetData(nullptr, SKILL_TARGET_TEAM_TYPE::TEAM, "HIGHEST,ST_ATK,ST_DEF");
    EXPECT_EQ(TakeError("split str length error."), 1);
}

// With WGDMG in the owner's transcendence, strikes and backups weaken the gauge by one more, from
// 2 to 3; the second and the extra skill keep their record's value. The focus of a trigger is
// found at the same position in the focus list as its name has in the trigger list.
TEST_F(FormulaTest, AStrikeTakesTheExtraGaugeDamageAndATriggerReadsOnlyItsOwnEntry) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="1" SkillType="SKT_SECOND" TriggerNameList="Atk,AtkB"
        FocusTypeList="TARGET"/> <Row ID="2" SkillType="SKT_STRIKE_GROUND"/> <Row ID="3" SkillType="SKT_BACKUP_AERIAL"/>
        <Row ID="4" SkillType="SKT_EXTRA"/>)");
    LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="1" SkillLevel="1" WGReduce="2"/>
        <Row ID="2" SkillID="2" SkillLevel="1" WGReduce="2"/> <Row ID="3" SkillID="3" SkillLevel="1" WGReduce="2"/>
        <Row ID="4" SkillID="4" SkillLevel="1" WGReduce="2"/>)");
    CCharacterTranscendentTemplet extra;
    extra.WGDMG = true;
    CCharacterData plain, transcended;
    // The character keeps a pointer to this local record, which therefore has to outlive it.
    transcended.CharacterTranscendentTemplet = &extra;
    const auto skillOf = [](int id, const CCharacterData* owner) {
        CSkill skill;
        skill.SetID(id);
        skill.Initialize(owner, 1);
        return skill;
    };

    struct Case {
        int id, plain, transcended;
    };
    for (const auto [id, plainValue, transcendedValue] : {Case{1, 2, 2}, Case{2, 2, 3}, Case{3, 2, 3}, Case{4, 2, 2}}) {
        EXPECT_EQ(skillOf(id, &plain).WGReduce(), plainValue) << id;
        EXPECT_EQ(skillOf(id, &transcended).WGReduce(), transcendedValue) << id;
    }
    EXPECT_EQ(skillOf(2, nullptr).WGReduce(), 2) << "without its owner a skill has only its record's value";

    CSkill skill = skillOf(1, &plain);
    EXPECT_EQ(skill.FocusType(), SKILL_FOCUS_TYPE::NONE) << "no trigger chosen yet";
    skill.CheckUseTriggerName([] { return std::string("Atk"); });
    EXPECT_EQ(skill.FocusType(), SKILL_FOCUS_TYPE::TARGET);
    // Without the release the skill would hold on to "Atk" and ignore the new name. "AtkB" also
    // begins with "Atk", so matching by the beginning of a name would wrongly find TARGET.
    skill.ReleaseTriggerName();
    skill.CheckUseTriggerName([] { return std::string("AtkB"); });
    EXPECT_EQ(skill.FocusType(), SKILL_FOCUS_TYPE::NONE) << "the second trigger is past the end of the focus list";
}

// Battle power in single precision, step by step, for a unit of 1,000 attack, 500 defence and 10,000 HP: the critical
// damage factor jumps from 2 to above 2.5 past 2,000 per mille and stops growing at 4,500.
TEST_F(FormulaTest, BattlePowerCountsCriticalDamageInThreeStretches) {
    // The endpoints of growth: level 1 gives exactly the minimum and level 100 exactly the
    // maximum.
    EXPECT_EQ(CFormula::CalcStat(100, 1090, 1), 100);
    EXPECT_EQ(CFormula::CalcStat(100, 1090, 100), 1090);
    // The pairs sit on the edges of the stretches: 2000 and 2001 on both sides of the jump, then
    // 4500 and 6000, which share one result because the growth has stopped.
    for (const auto& [criticalDamage, power] :
         {std::pair{2000, 15372}, std::pair{2001, 15754}, std::pair{4500, 17277}, std::pair{6000, 17277}}) {
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 Format(R"(<Row ID="1" Atk_Min="1000" Atk_Max="1000" Def_Min="500" Def_Max="500" HP_Min="10000"
                    HP_Max="10000" Speed_Min="100" Speed_Max="100" CriticalRate_Min="200" CriticalRate_Max="200"
                    CriticalDMGRate_Min="{0}" CriticalDMGRate_Max="{0}" PiercePowerRate_Min="100"
                    PiercePowerRate_Max="100" BuffChance_Min="50" BuffChance_Max="50" BuffResist_Min="80"
                    BuffResist_Max="80" DMGReduceRate_Min="40" DMGReduceRate_Max="40"/>)",
                        criticalDamage));
        // Made after its row is loaded, in every round, so that it carries the critical damage of
        // that round.
        const CCharacterData data(CharacterSetup{.UID = 1, .ID = 1});
        EXPECT_EQ(CFormula::CalcBattlePower(data, data.SkillManager()), power) << criticalDamage;
    }
}

TEST_F(FormulaTest, AShareOfABigBossesHitPointsDoesNotWrap) {
    // 700 x 5,000,000 is beyond 32 bits; wrapped, the threshold would be negative and the boss would never rage.
    EXPECT_EQ(CFormula::CalcPermilleOfHP(5'000'000, 700), 3'500'000);
    // The share is rounded down: 3 x 333 is 999, which is short of one whole point.
    EXPECT_EQ(CFormula::CalcPermilleOfHP(1000, 333), 333);
    EXPECT_EQ(CFormula::CalcPermilleOfHP(3, 333), 0);
}

namespace {

/// A fire attacker of 100 attack whose first skill deals its attack in full, against a light defender without defence,
/// both in a scene so that they have teams.
class FormulaUnitTest : public TableTest {
protected:
    // The order matters: the units read their stats from the rows, and Unit adds them to the teams
    // of the scene. Fire against light has an element rate of 1000, so the element does not change
    // the expected damage.
    FormulaUnitTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="1" Element="CET_FIRE" Atk_Min="100" Atk_Max="100" CriticalRate_Min="1000"
                         CriticalRate_Max="1000" CriticalDMGRate_Min="1500" CriticalDMGRate_Max="1500" Skill_1="10"/>
                    <Row ID="2" Element="CET_LIGHT" HP_Min="10000" HP_Max="10000"/>)");
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST"/>)");
        LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet,
                 R"(<Row ID="1" SkillID="10" SkillLevel="1" DamageFactor="1000"/>)");
        scene = Spawn<CDungeonScene>();
        attacker = Unit(1, 1, TEAM_TYPE::USER);
        defender = Unit(2, 2, TEAM_TYPE::ENEMY);
    }

    // Puts a living unit on its side's team. The team type and the team it is added to have to
    // agree, since damage sharing looks for sharers among teammates.
    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE team) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->TeamType = team;
        unit->LiveType = CHARACTER_LIVE_TYPE::ALIVE;
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        return unit.Get();
    }

    // Makes a buff record whose value is a rate per mille. The id follows from the number of
    // records so far, which keeps both ID and BuffID distinct within a test.
    Row<CBuffTemplet> Buff(BUFF_TYPE type, int value) {
        CBuffTemplet& row = rows.emplace_back();
        row.ID = int(rows.size());
        row.BuffID = "share_" + std::to_string(row.ID);
        row.Type = type;
        row.Value = value;
        row.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE;
        return &row;
    }

    // Places the buff straight into the owner's list, without the checks and chances of giving it
    // in battle. The owner carries the buff; the caster is the unit it came from.
    void Give(CCharacterBattle* owner, Row<CBuffTemplet> row, CCharacterBattle* caster) {
        auto buff = MakeShared<CBuff>();
        buff->Templet = row;
        buff->Owner = Handle<CCharacterBattle>(owner);
        buff->Caster = Handle<CCharacterBattle>(caster);
        owner->m_BuffList.push_back(buff);
    }

    Handle<CDungeonScene> scene;
    CCharacterBattle* attacker = nullptr;
    CCharacterBattle* defender = nullptr;
    // A deque, because Buff hands out pointers to its elements: adding at the end leaves them
    // valid, while a vector could move its elements.
    std::deque<CBuffTemplet> rows;
};

}  // namespace

TEST_F(FormulaUnitTest, AnOutcomeIsDrawnOnceAndAFollowUpKeepsIt) {
    CPvpRealtimeMatch::m_BattleRandom.emplace(0);  // the critical draw is 726, within a critical rate of 1000
    // The outcome is written to the defender's record, where the damage calculation and a
    // follow-up can find it. The defender has no avoidance, so the critical takes the first draw.
    CFormula::CheckDamageRate(*attacker, *defender);
    EXPECT_EQ(defender->SkillRecord().DamageRateType, DAMAGE_RATE_TYPE::CRITICAL);
    EXPECT_EQ(defender->SkillRecord().DamageRate, 1500);

    // A follow-up keeps the outcome and takes no draw; the next draw is still 817.
    attacker->SkillRecord().IsAdditiveAction = true;
    CFormula::CheckDamageRate(*attacker, *defender);
    EXPECT_EQ(defender->SkillRecord().DamageRateType, DAMAGE_RATE_TYPE::CRITICAL);
    EXPECT_EQ(CFormula::GetBattleRandomRange(0, 1000), 817);

    // Invincibility wins over everything but the world boss's finish, and is not raised to the lowest rate.
    Give(defender, Buff(BUFF_TYPE::BT_INVINCIBLE, 0), defender);
    // The attack still counts as a follow-up here, so invincibility replaces even an outcome that
    // would have been kept. Its rate of 0 lies below the 300 that ordinary outcomes are raised to.
    CFormula::CheckDamageRate(*attacker, *defender);
    EXPECT_EQ(defender->SkillRecord().DamageRateType, DAMAGE_RATE_TYPE::INVINCIBLE);
    EXPECT_EQ(defender->SkillRecord().DamageRate, 0);
    CPvpRealtimeMatch::m_BattleRandom.reset();
}

TEST_F(FormulaUnitTest, TheHitsOfOneAttackAddUpToItsWholeFactorWithinTheTurnLimit) {
    CDamageTemplet hit;
    hit.DamageFactor = 334;
    attacker->SkillRecord().TotalSkillFactor = 1002;  // no clip: the attacker's record gives the whole factor
    // 50 are left under the limit of this turn. The dealt values below still add up to 100; the
    // limit is accounted for separately in the records.
    defender->TurnLimitMaxDamage = 250;
    defender->TurnLimitCurrentDamage = 200;

    std::vector<int> dealt;
    // Three hits of 334 reach the whole factor of 1002, which is how the third is known to be the
    // last.
    for (int i = 0; i < 3; ++i) dealt.push_back(CFormula::CalcDamage(*attacker, *defender, hit, 1000).Damage);
    // 100 x 1002 per mille is 100 in all, and 33 for each third; the last makes up the difference.
    EXPECT_EQ(dealt, (std::vector{33, 33, 34}));
    const CSkillRecord& record = defender->SkillRecord();
    // The whole is cleared after the last hit, ready for the next attack, while the sum of the
    // hits stays readable.
    EXPECT_EQ(record.ReceiveMaxDamage, 0);
    EXPECT_EQ(record.ReceiveCurrentFactorDamage, 100);
    // Only 50 of the 100 fit under the limit of the turn.
    EXPECT_EQ(record.SkillLimitMaxDamage, 50);
    EXPECT_EQ(defender->TurnLimitCurrentDamage, 250);

    // The last hit's sum is taken in 32 bits like every other value, as the other client takes it: past the largest
    // int it wraps below the whole, so the hit deals only what is left of the whole.
    CSkillRecord& last = defender->SkillRecord();
    // Sets up a last hit by hand: its factor of 334 completes the total at once. With
    // 2,147,483,637 already received, adding its 33 passes the largest int and wraps to a negative
    // sum, below the whole, so the hit deals the remaining 10.
    last.ReceiveMaxDamage = std::numeric_limits<int>::max();
    last.TotalSkillFactor = 334;
    last.CurrentSkillFactor = 0;
    last.ReceiveCurrentFactorDamage = std::numeric_limits<int>::max() - 10;
    EXPECT_EQ(CFormula::CalcDamage(*attacker, *defender, hit, 1000).Damage, 10);

    // A hit with no factor deals nothing; the floor of 1 does not apply to it.
    hit.DamageFactor = 0;
    EXPECT_EQ(CFormula::CalcDamage(*attacker, *defender, hit, 1000).Damage, 0);
}

// The sharers of BT_SHARE_DMG_MULTI are served first, and both reckon from the whole hit: 300 per
// mille of 1000 is 300 for either, where reckoning from the remainder would give the second 210.
// The single sharer then takes 500 per mille of the 400 left, and the remaining 200 is returned as
// the defender's own damage.
TEST_F(FormulaUnitTest, SharersTakeTheirPartsOfTheWholeHitAndTheSingleSharerOfTheRest) {
    CCharacterBattle* first = Unit(3, 2, TEAM_TYPE::ENEMY);
    CCharacterBattle* second = Unit(4, 2, TEAM_TYPE::ENEMY);
    CCharacterBattle* single = Unit(5, 2, TEAM_TYPE::ENEMY);
    // The multiple shares are cast by the defender, whose damage they take over. The single sharer
    // carries a buff of its own casting.
    Give(first, Buff(BUFF_TYPE::BT_SHARE_DMG_MULTI, 300), defender);
    Give(second, Buff(BUFF_TYPE::BT_SHARE_DMG_MULTI, 300), defender);
    Give(single, Buff(BUFF_TYPE::BT_SHARE_DMG, 500), single);

    EXPECT_EQ(CFormula::CalcCharacterSharedDamage(*defender, 1000), 200);
    EXPECT_EQ(first->SkillRecord().MultiSharedDamage, 300);
    EXPECT_EQ(second->SkillRecord().MultiSharedDamage, 300);
    EXPECT_EQ(single->SkillRecord().SharedDamage, 200);

    // The single sharer takes nothing of its own damage.
    EXPECT_EQ(CFormula::CalcCharacterSharedDamage(*single, 1000), 1000);
}
