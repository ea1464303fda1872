/*
 * Checks how automatic play picks a skill and a target, by setting up a small battle and asking
 * CAIManager for its choice. The first tests need no battle and work on the manager's buff lookup,
 * automatic target and scripted rules alone. The rest share a fixture that loads its own rows and
 * builds a scene with two units a side; a test then changes health, buffs, rage or options before
 * it asks. Skill and target are separate questions, so a test sets the skill on the unit, as
 * current or reserved, before it calls FindTargetCharacter.
 */
#include "battle/rules/ai_manager.h"

#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/buff_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "player/characters/character_data.h"

using AIManagerTest = TableTest;

// DEBUFF and ATTACK give BT_NONE, so from these two a caller gets no particular buff to look for.
TEST_F(AIManagerTest, TheDamageOverTimeAndControlTypesLookForTheirBuff) {
    for (const auto& [ai, buff] : {std::pair{AI_TYPE::BURN, BUFF_TYPE::BT_DOT_BURN},
                                   {AI_TYPE::CURSE, BUFF_TYPE::BT_DOT_CURSE},
                                   {AI_TYPE::STUN, BUFF_TYPE::BT_STUN},
                                   {AI_TYPE::DOT_2000092, BUFF_TYPE::BT_DOT_2000092},
                                   {AI_TYPE::DEBUFF, BUFF_TYPE::BT_NONE},
                                   {AI_TYPE::ATTACK, BUFF_TYPE::BT_NONE}}) {
        EXPECT_EQ(CAIManager::AITypeToBuffType(ai), buff);
    }
}

TEST_F(AIManagerTest, OnlyTheMarkedEnemyClearsTheAutomaticTarget) {
    CAIManager& ai = *CAIManager::Instance();
    const Handle<CCharacterBattle> first = Spawn<CCharacterBattle>(), second = Spawn<CCharacterBattle>();
    ai.SetAutoTarget(first.Get());
    EXPECT_EQ(ai.AutoTarget, first);
    // Removing a unit that is not the current target must change nothing, so the call compares
    // before it clears.
    ai.RemoveAutoTarget(second.Get());
    EXPECT_EQ(ai.AutoTarget, first);
    ai.SetAutoTarget(second.Get());
    EXPECT_EQ(ai.AutoTarget, second);
    ai.RemoveAutoTarget(second.Get());
    EXPECT_FALSE(ai.AutoTarget);

    // The target is empty at this point, so the check below shows that a dead unit is not taken
    // up.
    second->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    ai.SetAutoTarget(second.Get());
    EXPECT_FALSE(ai.AutoTarget);
}

TEST_F(AIManagerTest, AScriptedRuleOfAnEnemyIsReplacedAndRunsOutAfterItsTurns) {
    CAIManager& ai = *CAIManager::Instance();
    ai.AddEnemyCustomTargetPlay(7, 100, 1);
    // A second rule for 7 takes the place of the first, target and turns alike. Three calls
    // therefore leave two rules, and the front one aims at 200 for two turns.
    ai.AddEnemyCustomTargetPlay(7, 200, 2);
    ai.AddEnemyCustomTargetPlay(8, 300, 1);
    ASSERT_EQ(ai.CustomTargetDataList->size(), 2u);
    // This refers to a rule held by the list, so it must not be used after Release below.
    CAIManager::CEnemyCustomTargetPlay& rule = *ai.CustomTargetDataList->front();
    EXPECT_EQ(rule.Target, 200);
    rule.CheckTarget();
    EXPECT_FALSE(rule.IsEnd());
    rule.CheckTarget();
    EXPECT_TRUE(rule.IsEnd());
    // One call more than the rule has turns: the count goes 2, 1, 0 and stays at 0 instead of
    // falling to -1.
    rule.CheckTarget();
    EXPECT_EQ(rule.UseTurnCount, 0);

    // Release drops the list itself, so the pointer to it turns empty; code that reads the list
    // has to test the pointer first.
    ai.Release();
    EXPECT_FALSE(ai.CustomTargetDataList);
}

namespace {

/// A healer of the user's side whose ultimate heals, two allies, and two enemies of which the second is a boss.
class AutoPlayTest : public TableTest {
protected:
    AutoPlayTest() {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
            <Row ID="MAX_AP" ValueString="100"/>)");
        // Health is 1000 throughout, so points lost read directly as per mille. Units 2 and 3 have
        // only a first skill, and unit 5 has a first and an ultimate but no second.
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="1" Type="CT_MONSTER" AIType="HEAL" HP_Min="1000" HP_Max="1000" Skill_1="10" Skill_2="11"
                         Skill_3="12"/>
                    <Row ID="2" Type="CT_MONSTER" HP_Min="1000" HP_Max="1000" Skill_1="10"/>
                    <Row ID="3" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000" Skill_1="10"/>
                    <Row ID="5" Type="CT_PC" HP_Min="1000" HP_Max="1000" Skill_1="10" Skill_3="12"/>
                    <Row ID="6" Type="CT_MONSTER" AIType="BURN" HP_Min="1000" HP_Max="1000" Skill_1="10" Skill_2="11"
                         Skill_3="13"/>
                    <Row ID="7" Type="CT_MONSTER" AIType="RESURRECTION" HP_Min="1000" HP_Max="1000" Skill_1="10"
                         Skill_2="11" Skill_3="14"/>)");
        // The target team matters as much as the type: ultimates 12 and 14 are aimed at the own
        // team, 13 at the enemies.
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY"/>
            <Row ID="11" SkillType="SKT_SECOND" TargetTeamType="ENEMY"/>
            <Row ID="12" SkillType="SKT_ULTIMATE" TargetTeamType="TEAM" AIType="HEAL"/>
            <Row ID="13" SkillType="SKT_ULTIMATE" TargetTeamType="ENEMY" AIType="BURN"/>
            <Row ID="14" SkillType="SKT_ULTIMATE" TargetTeamType="TEAM" AIType="RESURRECTION"/>)");
        LoadRows(TEMPLET_TYPE::MonsterSkillLevelTemplet, R"(<Row ID="1" SkillID="10" SkillLevel="1"/>
            <Row ID="2" SkillID="11" SkillLevel="1"/> <Row ID="3" SkillID="12" SkillLevel="1"/>
            <Row ID="4" SkillID="13" SkillLevel="1"/> <Row ID="5" SkillID="14" SkillLevel="1"/>)");
        // The scene comes before the units, because Unit adds each one to a team of this scene.
        scene = Spawn<CDungeonScene>();
        healer = Unit(1, 1, TEAM_TYPE::USER, Vec3(0));
        ally = Unit(2, 2, TEAM_TYPE::USER, Vec3(0));
        // The plain enemy stands at 5 and the boss at 9, with the user's side at 0, so the nearest
        // enemy is never the boss.
        enemy = Unit(3, 2, TEAM_TYPE::ENEMY, Vec3(5, 0, 0));
        boss = Unit(4, 3, TEAM_TYPE::ENEMY, Vec3(9, 0, 0));
    }

    // Builds a unit from the loaded row of the given id and enters it in its side's team, where
    // the target searches find it. The uid tells apart units that share a row, as ally and enemy
    // do.
    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE team, Vec3 at) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->Initialize(unit->CharacterData, team, 1, true);
        unit->GetNode()->SetPosition(at);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        return unit.Get();
    }

    // SelectSkill answers through its second argument, which starts as SKT_NONE so that a missing
    // choice shows. Asking can change the unit: in the rage test the same call also ends the rage.
    SKILL_TYPE Choice(CCharacterBattle* unit) {
        SKILL_TYPE type = SKILL_TYPE::SKT_NONE;
        CAIManager::Instance()->SelectSkill(unit, type);
        return type;
    }

    Handle<CDungeonScene> scene;
    CCharacterBattle* healer = nullptr;
    CCharacterBattle* ally = nullptr;
    CCharacterBattle* enemy = nullptr;
    CCharacterBattle* boss = nullptr;
};

}  // namespace

TEST_F(AutoPlayTest, AHealerHealsOnlyWhenAnAllyIsHurtAndOthersTakeTheirStrongestSkill) {
    // All are at full health, so the healing ultimate is held back. The healer then takes its
    // first skill although it has a second, unlike the burner in the next test.
    EXPECT_EQ(Choice(healer), SKILL_TYPE::SKT_FIRST);
    ally->AddHP(-300);  // at 700 per mille, below the mark of 800
    EXPECT_EQ(Choice(healer), SKILL_TYPE::SKT_ULTIMATE);

    // Its heal then goes to the ally who needs it most.
    healer->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_ULTIMATE;
    CCharacterBattle* target = nullptr;
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacter(healer, target));
    EXPECT_EQ(target, ally);

    // With nothing better, the default: the first skill of a unit that has no other.
    EXPECT_EQ(Choice(enemy), SKILL_TYPE::SKT_FIRST);
}

TEST_F(AutoPlayTest, ABurnerSavesItsBurningUltimateForABurningEnemyAndAReviverForTheFallen) {
    CCharacterBattle* burner = Unit(6, 6, TEAM_TYPE::USER, Vec3(0));
    EXPECT_EQ(Choice(burner), SKILL_TYPE::SKT_SECOND) << "nobody burns yet";
    // The buff goes straight into the enemy's list with nothing but its type set, which is enough
    // for the search for a burning enemy.
    CBuffTemplet burn;
    burn.Type = BUFF_TYPE::BT_DOT_BURN;
    auto buff = MakeShared<CBuff>();
    buff->Templet = &burn;
    enemy->m_BuffList.push_back(buff);
    EXPECT_EQ(Choice(burner), SKILL_TYPE::SKT_ULTIMATE);

    // With nobody fallen, a reviver keeps its reviving ultimate back for a plain second skill.
    CCharacterBattle* reviver = Unit(7, 7, TEAM_TYPE::USER, Vec3(0));
    EXPECT_EQ(Choice(reviver), SKILL_TYPE::SKT_SECOND);
}

TEST_F(AutoPlayTest, AMarkedEnemyDrawsEveryAttackAndAChainGoesForTheBoss) {
    CBuffTemplet mark;
    mark.Type = BUFF_TYPE::BT_MARKING;
    auto buff = MakeShared<CBuff>();
    buff->Templet = &mark;
    boss->m_BuffList.push_back(buff);

    CCharacterBattle* target = nullptr;
    ally->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacter(ally, target));
    EXPECT_EQ(target, boss);
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacterExtraAttack(ally, target));
    EXPECT_EQ(target, boss);

    EXPECT_EQ(CAIManager::Instance()->FindTargetCharacterSkillChain(ally), boss);
    // Leaving the team is enough to take the boss out of the chain's choice; it need not die.
    scene->m_EnemyTeam.Remove(boss);
    EXPECT_EQ(CAIManager::Instance()->FindTargetCharacterSkillChain(ally), enemy);  // the nearest without a boss
}

TEST_F(AutoPlayTest, AHeroNotToAimAtTheBossFirstPassesOverItOnlyWhenItsSkillAimsAtTheEnemies) {
    CCharacterBattle* hero = Unit(5, 5, TEAM_TYPE::USER, Vec3(0));
    hero->CharacterData->SetAutoPlayOptionBossFirst(AUTO_PLAY_TYPE::OFF);
    // The boss now has 500 of 1000 against the other enemy's 1000, so a choice by weakness would
    // fall on it.
    boss->AddHP(-500);  // the weakest, whom the choice by element takes

    CCharacterBattle* target = nullptr;
    hero->SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
    // Its own turn: the first other enemy, before any draw.
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacter(hero, target));
    EXPECT_EQ(target, enemy);

    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacterExtraAttack(hero, target));
    EXPECT_EQ(target, enemy);
    // The hero's ultimate is skill 12, aimed at its own team, so the boss option no longer applies
    // and the extra attack goes to the weakened boss.
    hero->SetReservedSkillType(SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacterExtraAttack(hero, target));
    EXPECT_EQ(target, boss);

    hero->SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
    // The dead enemy is not removed from its team here, so the search itself has to skip it.
    // Passing over the boss would then leave nobody, and the option gives way.
    enemy->SetDie();
    ASSERT_FALSE(enemy->IsAlive());
    ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacter(hero, target));
    EXPECT_EQ(target, boss) << "no other enemy left to pass to";
}

// A hidden leader is no target: whichever way the draws go, the pick falls on an enemy that can be hit.
TEST_F(AutoPlayTest, AHiddenOverNamedEnemyIsPassedOverForOneThatCanBeHit) {
    CBuffTemplet stealth;
    stealth.Type = BUFF_TYPE::BT_STEALTHED;
    auto buff = MakeShared<CBuff>();
    buff->Templet = &stealth;
    boss->m_BuffList.push_back(buff);
    ASSERT_TRUE(boss->CheckStealth());
    ally->SkillManager()->CurrentSkillType = SKILL_TYPE::SKT_FIRST;
    // One lucky draw would prove nothing. If the boss had an even chance each time, missing it 100
    // times running would happen once in 2^100 tries. The target starts empty on each turn, so an
    // earlier answer cannot pass for a new one.
    for (int turn = 0; turn < 100; ++turn) {
        CCharacterBattle* target = nullptr;
        ASSERT_TRUE(CAIManager::Instance()->FindTargetCharacter(ally, target));
        ASSERT_EQ(target, enemy) << "turn " << turn;
    }
}

TEST_F(AutoPlayTest, AScriptedTargetLeadsAnEnemyForItsTurnsAndThenEnds) {
    CAIManager& ai = *CAIManager::Instance();
    ai.AddEnemyCustomTargetPlay(2, 1, 2);  // the enemy of id 2 aims at the healer for two turns
    // Each call uses up one of the two turns. The second argument is the target to fall back on,
    // so getting the healer and not the ally shows that the rule decided.
    for (int turn = 0; turn < 2; ++turn) EXPECT_EQ(ai.GetCustomTargetPlay(enemy, ally), healer);
    ASSERT_TRUE(ai.CustomTargetDataList);
    // A rule that has run out stays in the list, marked as ended, until Release drops it.
    EXPECT_TRUE(ai.CustomTargetDataList->front()->IsEnd());
    ai.Release();
    EXPECT_EQ(ai.GetCustomTargetPlay(enemy, ally), ally);
}

TEST_F(AutoPlayTest, ABossEntersAndLeavesItsRageWithItsRageSkillsWhateverElseIsReady) {
    CRageManager& rage = *boss->m_RageManager;
    rage.IsRageReady = true;
    // The boss's row names only a first skill, so this answer comes from its rage state and not
    // from its skills.
    EXPECT_EQ(Choice(boss), SKILL_TYPE::SKT_RAGE_ENTER1);

    rage.IsRageReady = false;
    rage.RageStatus = RAGE_STATUS::RAGE;
    // With a duration of 1 the next choice is the one that ends the rage: it gives the finishing
    // skill and returns the state to normal in the same call.
    rage.RageDuration = 1;
    EXPECT_EQ(Choice(boss), SKILL_TYPE::SKT_RAGE_FINISH1);
    EXPECT_TRUE(rage.IsNormal());
}

TEST_F(AutoPlayTest, AHeroWhoseSkillsAreNotLeftToAutomaticPlayUsesOnlyItsFirstSkill) {
    CCharacterBattle* hero = Unit(5, 5, TEAM_TYPE::USER, Vec3(0));
    // The ultimate is the healing skill 12 and nobody is hurt, yet the hero takes it: its row has
    // no AIType, so it does not hold back as the healer does.
    EXPECT_EQ(Choice(hero), SKILL_TYPE::SKT_ULTIMATE);
    hero->CharacterData->SetAutoPlayOptionUseSkill(AUTO_PLAY_TYPE::OFF);
    EXPECT_EQ(Choice(hero), SKILL_TYPE::SKT_FIRST);
    hero->CharacterData->SetAutoPlayOptionUseSkill(AUTO_PLAY_TYPE::BOSS_ONLY);
    EXPECT_EQ(Choice(hero), SKILL_TYPE::SKT_ULTIMATE) << "the other side has a boss";
    hero->CharacterData->SetAutoPlayOptionUseSkill(AUTO_PLAY_TYPE::ON);
}
