/*
 * Plays single steps of a battle by hand and checks what each leaves behind in the units, their
 * teams, the battle manager and the battle state. The fixture loads small tables and spawns the
 * scene; Unit puts characters into its teams, Hold hangs buffs on them, and RunBattle makes a
 * battle state current with a chosen turn owner. A test then sets up the skill records, rage
 * status or hit points by hand and calls one turn, return, death or skill event directly, so no
 * full battle loop runs. Buffs and skills point into rows the fixture owns, and the order matters:
 * tables first, then the dungeon, then units, then the battle state. The parameterised suite runs
 * one turn-end scenario over several buff kinds, with and without a seal.
 */
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/skill_records.h"
#include "data/characters/growth_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/random.h"
#include "features/realtime/model/match.h"
#include "player/characters/character_data.h"

#include <deque>

namespace {

// Two sides in a scene. Character 101 is a fire unit of attack 500, 102 and 103 fire units of attack 700, 104 a water
// unit that always counters, 201 a boss; HP 1,000 each.
class CharacterBattleTurnTest : public TableTest {
protected:
    // The tables are filled before anything is spawned, because Unit looks its character up by ID.
    // A test that loads a different config table repeats the rows it still needs, such as
    // MAX_ACTION_POINT.
    CharacterBattleTurnTest() {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
            <Row ID="MAX_AP" ValueString="100"/> <Row ID="CHARGE_CP" ValueString="10,12,15,20"/>)");
        // Min and Max are equal in each pair, so a stat comes out the same wherever between them
        // it is taken. Rates are in thousandths: the counter rate of 1000 makes a counter certain
        // rather than likely.
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(
            <Row ID="101" Element="CET_FIRE" HP_Min="1000" HP_Max="1000" Atk_Min="500" Atk_Max="500"/>
            <Row ID="102" Element="CET_FIRE" HP_Min="1000" HP_Max="1000" Atk_Min="700" Atk_Max="700"/>
            <Row ID="103" Element="CET_FIRE" HP_Min="1000" HP_Max="1000" Atk_Min="700" Atk_Max="700"/>
            <Row ID="104" Element="CET_WATER" HP_Min="1000" HP_Max="1000" CounterRate_Min="1000"
                 CounterRate_Max="1000"/>
            <Row ID="201" Type="CT_BOSS_MONSTER" HP_Min="1000" HP_Max="1000"/>)");
        // Unit and RunBattle both write into this scene, so it has to exist before either is
        // called.
        scene = Spawn<CDungeonScene>();
    }

    // Makes a unit that can act at once: initialised from its character data, listed in its team
    // and in the battle manager, and given a first skill record. Slots follow the order of the
    // calls, so the first user unit is GetCharacter(0). The uid must differ between units, since a
    // buff remembers its caster by it.
    CCharacterBattle& Unit(int64_t uid, int id, TEAM_TYPE team) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        // Initialize reads the scene's current dungeon, for example to settle IsNotDie, so a test
        // that depends on the dungeon mode sets scene->DungeonTemplet before it calls Unit.
        unit->Initialize(unit->CharacterData, team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        CBattleManager::Instance()->AddCharacter(unit.Get());
        // The tests write to SkillRecord() straight away, so a current record must be there from
        // the start.
        unit->AddSkillRecord(unit.Get());
        return *unit.Get();
    }

    /// A buff held by the unit, cast by itself, that acts for any skill and whose condition always holds.
    Shared<CBuff> Hold(CCharacterBattle& unit, BUFF_TYPE type, int value = 1000,
                       const std::function<void(CBuffTemplet&)>& change = {}) {
        // The buff keeps a plain pointer to this row, so the row must stay in place when later
        // calls add more.
        CBuffTemplet& row = m_Rows.emplace_back();
        // The size is read after the row is added, so the first buff gets ID 1 and BuffID
        // "buff_1", the second ID 2. Distinct IDs matter because tests look buffs up with
        // FindBuff(ID) and key a cooldown by BuffID.
        row.ID = int(m_Rows.size());
        row.BuffID = "buff_" + std::to_string(row.ID);
        row.Type = type;
        row.Value = value;
        row.StackCount = 1;
        row.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
        // The change runs after the defaults, so a test can override any of them, as those that
        // narrow CallerSkillTypeList or raise StackCount do.
        if (change) change(row);
        const auto buff = MakeShared<CBuff>();
        buff->Templet = &row;
        buff->Owner = &unit;
        buff->Caster = &unit;
        buff->CasterUID = unit.UID();
        // A test that watches the countdown sets its own number of turns on the returned buff.
        buff->RemainTurnCont = -1;
        // The buff goes straight into the list instead of being cast, so no creation chance is
        // rolled. The caller shares ownership and can still read the buff, or find it by identity
        // to erase it, after the unit has lost it.
        unit.m_BuffList.push_back(buff);
        return buff;
    }

    /// The battle state as the scene's current one, with that unit's turn.
    CStateBattle& RunBattle(CCharacterBattle* turnOwner) {
        // A fresh machine and state are made on each call, and the scene must know both before the
        // state is entered.
        machine = Spawn<CStateMachine>();
        battle = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
        // The list is indexed by the state's enum value, so it is stretched to cover the last
        // index needed; the slots other than BATTLE stay empty.
        scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
        scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = battle;
        scene->m_StateMachine = machine;
        machine->ChangeState(battle);
        // The unit is set after the state has been entered, so that nothing done on entering can
        // replace it. TurnOwnerCharacter is whose turn it is and ActiveCharacter is who acts now;
        // they part when another unit takes an extra action.
        battle->TurnOwnerCharacter = turnOwner;
        battle->ActiveCharacter = turnOwner;
        // The unit carries its own flag besides the pointer in the state, and the two have to
        // agree.
        turnOwner->IsTurnOwner = true;
        return *battle;
    }

    // Set in the constructor, so usable in each test from its first line.
    Handle<CDungeonScene> scene;
    // Set by RunBattle, as is the state below; a test that skips that call checks behaviour
    // without a current battle state.
    Handle<CStateMachine> machine;
    Shared<CStateBattle> battle;

    /// A skill of no particular kind for the unit to use.
    Shared<CSkill> SkillInUse(CCharacterBattle& unit) {
        // The new row is the last element, which is why back() finds it two lines further on.
        m_Skills.emplace_back().SkillType = SKILL_TYPE::SKT_FIRST;
        const auto skill = MakeShared<CSkill>();
        skill->SkillTemplet = &m_Skills.back();
        unit.UsingSkill = skill;
        return skill;
    }

private:
    // A deque leaves existing elements where they are when one is added at the end. The buffs and
    // skills hold pointers into these two, which a growing vector would leave dangling.
    std::deque<CBuffTemplet> m_Rows;
    std::deque<CSkillTemplet> m_Skills;
};

}  // namespace

TEST_F(CharacterBattleTurnTest, ATurnAddsTheChainPointsOfTheElementItShares) {
    // Units 101, 102 and 103 share fire and 104 is water, so the same team gives two different
    // counts.
    CCharacterBattle& first = Unit(1, 101, TEAM_TYPE::USER);
    Unit(2, 102, TEAM_TYPE::USER);
    Unit(3, 103, TEAM_TYPE::USER);
    CCharacterBattle& water = Unit(4, 104, TEAM_TYPE::USER);
    CTeam& team = scene->m_UserTeam;

    // Three members are of fire: the third entry of the table.
    first.OnTurn();
    // The count of three picks 15 out of 10,12,15,20: the entry's index is the number of members
    // sharing the element, less one.
    EXPECT_EQ(team.CP(), 15);
    EXPECT_TRUE(first.IsTurnOwner);
    EXPECT_EQ(first.TurnCount, 1);
    // Water stands alone: the first entry.
    water.OnTurn();
    // The points add up over the turns: 15 from the first turn and 10 from this one.
    EXPECT_EQ(team.CP(), 25);
    EXPECT_TRUE(water.IsTurnOwner);
    // Nothing in the test clears this flag, so starting one unit's turn must take it from the
    // previous owner.
    EXPECT_FALSE(first.IsTurnOwner);
}

TEST_F(CharacterBattleTurnTest, ThePlayersTurnsRunDownTheBreakOfTheStrongEnemy) {
    CCharacterBattle& user = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& boss = Unit(100, 201, TEAM_TYPE::ENEMY);
    // The status is written straight into the field, so the effects of entering a break, which
    // ChangeRageStatus brings, do not come into play here.
    boss.m_RageManager->RageStatus = RAGE_STATUS::BREAK;
    boss.m_RageManager->BreakDuration = 2;
    user.OnTurn();
    EXPECT_EQ(boss.m_RageManager->BreakDuration, 1);
    // Outside a break the same call must leave the counter alone: it went from 2 to 1 above and
    // stays at 1.
    boss.m_RageManager->RageStatus = RAGE_STATUS::NORMAL;
    user.OnTurn();
    EXPECT_EQ(boss.m_RageManager->BreakDuration, 1);
}

TEST_F(CharacterBattleTurnTest, AnEnemyOfAnExperienceDungeonEscapesWhenItsLastTurnComes) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="500" DungeonMode="DM_EXP"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/> <Row ID="CHARGE_CP" ValueString="10,12,15,20"/>
        <Row ID="EXP_DUNGEON_MONSTER_TURN_COUNT" ValueString="3"/>)");
    // The dungeon is set before the units are made and before their turns start, since the
    // countdown to an escape belongs to this mode.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(500);
    CCharacterBattle& user = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& leaving = Unit(100, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& staying = Unit(101, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& boss = Unit(102, 201, TEAM_TYPE::ENEMY);
    // An escape shows as a sub state of the battle, so the turns need a current battle state to
    // report to.
    CStateBattle& state = RunBattle(&user);
    // The counts are set by hand over the configured 3, to place each unit exactly at or before
    // its last turn.
    leaving.SetRemainTurnCount(1);
    staying.SetRemainTurnCount(2);
    boss.SetRemainTurnCount(1);

    // The unit that escapes goes last: the sub state belongs to the battle and not to a unit, so
    // an earlier escape would spoil the checks that the others did not cause one. Here 2 drops to
    // 1 and the unit stays.
    staying.OnTurn();
    EXPECT_EQ(staying.RemainTurnCount(), 1);
    EXPECT_NE(state.CurSubState, CStateBattle::SUB_STATE::PLAY_ESCAPE);
    boss.OnTurn();  // a boss stays whatever its count
    EXPECT_EQ(boss.RemainTurnCount(), 1);
    EXPECT_NE(state.CurSubState, CStateBattle::SUB_STATE::PLAY_ESCAPE);
    // At a count of 1 this turn is the last, and the unit leaves in place of acting.
    leaving.OnTurn();
    EXPECT_EQ(state.CurSubState, CStateBattle::SUB_STATE::PLAY_ESCAPE);
}

TEST_F(CharacterBattleTurnTest, AnExtraTurnGoesToTheFrontUnlessItIsSealed) {
    CCharacterBattle& user = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& other = Unit(2, 102, TEAM_TYPE::USER);
    CCharacterBattle& boss = Unit(100, 201, TEAM_TYPE::ENEMY);
    CBattleManager& manager = *CBattleManager::Instance().Get();
    // The boss is in a break so that the test can see how an extra turn affects its duration.
    boss.m_RageManager->RageStatus = RAGE_STATUS::BREAK;
    boss.m_RageManager->BreakDuration = 2;
    Hold(user, BUFF_TYPE::BT_ADDITIVE_TURN);
    // Both buffs are held at once; the seal has to win over the extra turn.
    const Shared<CBuff> seal = Hold(user, BUFF_TYPE::BT_SEAL_ADDITIVE_TURN);

    // The flag is set by hand because this test runs no battle state.
    user.IsTurnOwner = true;
    user.OnReturnFinishTurnOwner();
    EXPECT_FALSE(manager.IsTurnReady());
    // A refused extra turn must not lengthen the break either.
    EXPECT_EQ(boss.m_RageManager->BreakDuration, 2);
    EXPECT_EQ(user.m_BuffEffectDataQueue.size(), 1u);  // the seal's notice

    // Once a turn: a new turn's records run the check again.
    user.m_BuffList.erase(std::ranges::find(user.m_BuffList, seal));
    user.ResetSkillRecordList();
    user.AddSkillRecord(&user);
    // Another unit waits in the queue already; without it the test could not tell the front from
    // the back.
    manager.InsertTurnQueue(&other, false);
    user.OnReturnFinishTurnOwner();
    EXPECT_EQ(manager.GetCharacterTurnQueue(), &user);  // ahead of the unit queued before it
    // It rises from 2 to 3 because a player unit's turn takes one off when it starts. Adding one
    // now and losing one then leaves the break as long as it was.
    EXPECT_EQ(boss.m_RageManager->BreakDuration, 3);    // the extra turn does not shorten the break
}

TEST_F(CharacterBattleTurnTest, AHitDefenderCountersWithItsFirstSkillAgainstTheTurnOwner) {
    CCharacterBattle& attacker = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& defender = Unit(100, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& bystander = Unit(101, 104, TEAM_TYPE::ENEMY);
    CBattleManager& manager = *CBattleManager::Instance().Get();
    RunBattle(&attacker);
    // HitAttacker is what marks a unit as hit in this action. The bystander has the same certain
    // counter rate but no attacker on record, so the record alone makes the difference.
    defender.SkillRecord().HitAttacker = &attacker;

    // The match's random source is seeded for the two calls and emptied again afterwards. It is
    // static, so a value left in it would reach the tests that run later.
    CPvpRealtimeMatch::m_BattleRandom.emplace(0);
    bystander.OnReturnFinishDefenderTeam();
    EXPECT_FALSE(manager.IsCounterReady());  // not hit: no counter
    defender.OnReturnFinishDefenderTeam();
    CPvpRealtimeMatch::m_BattleRandom.reset();
    ASSERT_TRUE(manager.IsCounterReady());
    // The outputs start at values that differ from the expected ones, so the checks below prove
    // that the call filled them.
    CCharacterBattle* counter = nullptr;
    CCharacterBattle* target = nullptr;
    SKILL_TYPE type = SKILL_TYPE::SKT_NONE;
    Shared<CBuff> buff;
    manager.GetCharacterCounterTurnQueue(counter, type, target, buff);
    EXPECT_EQ(counter, &defender);
    EXPECT_EQ(type, SKILL_TYPE::SKT_FIRST);
    EXPECT_EQ(target, &attacker);
    // The counter came from the unit's own rate, so no buff is handed over with it.
    EXPECT_FALSE(buff);
}

TEST_F(CharacterBattleTurnTest, ADefenderCountersNeitherASealingAttackerNorWhileBroken) {
    CCharacterBattle& attacker = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& defender = Unit(100, 104, TEAM_TYPE::ENEMY);
    RunBattle(&attacker);
    defender.SkillRecord().HitAttacker = &attacker;
    // The seal stands on the attacker's record, while the counter is decided by a call on the
    // defender. At a rate of 1000 a missing counter cannot be put down to chance.
    attacker.SkillRecord().IsSealCounter = true;
    defender.OnReturnFinishDefenderTeam();
    EXPECT_FALSE(CBattleManager::Instance()->IsCounterReady());

    // The seal is lifted before the break is set, so each reason is shown to be enough by itself.
    attacker.SkillRecord().IsSealCounter = false;
    defender.m_RageManager->RageStatus = RAGE_STATUS::BREAK;
    defender.OnReturnFinishDefenderTeam();
    EXPECT_FALSE(CBattleManager::Instance()->IsCounterReady());
}

TEST_F(CharacterBattleTurnTest, AKillOfTheTeamAddsAStackToTheKillCountBuff) {
    CCharacterBattle& killer = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, 102, TEAM_TYPE::USER);
    const Shared<CBuff> stack =
        Hold(mate, BUFF_TYPE::BT_DMG_KILL_COUNT_STACK, 50, [](CBuffTemplet& row) { row.StackCount = 3; });
    // Hold leaves the buff's own count alone, so the test sets its starting point; the row's 3 is
    // a separate number from the count held.
    stack->StackCount = 0;
    // The flag goes in as true so that a false afterwards shows the call wrote it.
    bool started = true;
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_FALSE(started);
    EXPECT_EQ(stack->StackCount, 0);

    // The kill is on the killer's record and the buff is on its mate, so the call on the mate has
    // to look beyond its own record.
    killer.SkillRecord().KillCount = 1;
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_EQ(stack->StackCount, 1);
    // One stack of 50 gives 50; gaining the stack also raises the buff from having no effect.
    EXPECT_EQ(stack->Value(), 50);
}

// A team member's action-gauge boost waits for its item cooldown: while it runs the member gains nothing and says why;
// once it is over the member gains a fifth of the gauge and the cooldown starts again.
TEST_F(CharacterBattleTurnTest, AnActionGaugeBoostWaitsForItsItemCooldown) {
    Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, 102, TEAM_TYPE::USER);
    Unit(100, 201, TEAM_TYPE::ENEMY);
    // As a rate, 200 means 200 thousandths of the full gauge: 1000 * 200 / 1000 = 200 points.
    const Shared<CBuff> boost = Hold(mate, BUFF_TYPE::BT_ACTION_GAUGE_ON_TURN_END_TEAM, 200, [](CBuffTemplet& row) {
        row.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE;
        row.BuffCool = 2;
    });
    // The cooldown is kept per BuffID in the skill manager's list for equipped items. The entry is
    // put there by hand since the buff did not come from an item, and the reference lets the test
    // move the cooldown on.
    CSkillManager& skills = *mate.SkillManager();
    CCustomBuffCool& cool =
        skills.m_EquipItemBuffCoolList.try_emplace(boost->Templet->BuffID, *boost->Templet).first->second;
    const int before = mate.ActionPoint();

    bool started = true;
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_EQ(mate.ActionPoint(), before);
    // The refusal is reported as a warning, once for the one call made so far.
    EXPECT_EQ(CountWarnings("BT_ACTION_GAUGE_ON_TURN_END_TEAM cool time"), 1);

    // The cooldown counts up: it is over when it reaches the row's BuffCool of 2, and using the
    // boost sets it back to 0.
    cool.CurrentCool = 2;
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_EQ(mate.ActionPoint(), before + 200);
    EXPECT_EQ(cool.CurrentCool, 0);
    // Filling a gauge is not an action, so the flag that an extra action has begun stays false.
    EXPECT_FALSE(started);
}

// The burst on offer is the highest level whose cost the AP covers and that the hero's transcendence has unlocked.
TEST_F(CharacterBattleTurnTest, TheBurstOnOfferIsTheHighestThatIsPaidForAndUnlocked) {
    // The three costs belong to the three burst levels in order: 10, 20 and 30 AP.
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST" RequireAPList="10,20,30"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="10" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="105" Skill_1="10" HP_Min="1000" HP_Max="1000"/>)");
    CCharacterBattle& unit = Unit(1, 105, TEAM_TYPE::USER);
    RunBattle(&unit);
    // Both questions asked below are about the current skill, so one has to be reserved first.
    unit.SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
    CCharacterTranscendentTemplet grade;
    // The unit holds a pointer to this row, so the changes made to grade inside the loop reach it
    // without a new set-up.
    unit.CharacterData->CharacterTranscendentTemplet = &grade;
    struct Case {
        bool second, third;
        int ap;
        SKILL_TYPE offered;
    };
    // With 100 AP the unlocks decide and with both unlocks the AP decides. At 25 AP the costs 10
    // and 20 are covered and 30 is not, which gives level 2; at 5 AP even the first is too dear.
    // Level 1 needs no unlock.
    for (const Case c :
         {Case{true, true, 100, SKILL_TYPE::SKT_BURST_3}, Case{true, false, 100, SKILL_TYPE::SKT_BURST_2},
          Case{false, false, 100, SKILL_TYPE::SKT_BURST_1}, Case{true, true, 25, SKILL_TYPE::SKT_BURST_2},
          Case{true, true, 5, SKILL_TYPE::SKT_NONE}}) {
        SCOPED_TRACE(testing::Message() << c.second << c.third << " " << c.ap);
        grade.Burst2 = c.second;
        grade.Burst3 = c.third;
        unit.SetAP(c.ap);
        EXPECT_EQ(unit.CanUseBurstCurrentSkill(), c.offered);
        // The yes-or-no question must agree with the level offered, so that no caller is told yes
        // without a level to play.
        EXPECT_EQ(unit.CanUseBurstSkill(), c.offered != SKILL_TYPE::SKT_NONE);
    }
}

// A falling unit with a revive-and-act buff gets up and plays its passive skill as an extra action of its own, before
// anyone else's return runs; that action is additive, so it chains nothing further of its kind.
TEST_F(CharacterBattleTurnTest, ARevivalPassiveRaisesTheUnitAndPlaysItsSkillAsItsOwnAction) {
    // The skill targets its own user, so the extra action needs no enemy to be chosen.
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet,
             R"(<Row ID="20" SkillType="SKT_CLASS_PASSIVE" SkillSubType="PASSIVE" TargetTeamType="ME"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="20" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="106" Skill_1="20" HP_Min="1000" HP_Max="1000"/>
        <Row ID="101" HP_Min="1000" HP_Max="1000"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/> <Row ID="RESURRECTION_ACTION_POINT_RATE_PVE" ValueString="500"/>)");
    CCharacterBattle& killer = Unit(100, 101, TEAM_TYPE::ENEMY);
    CCharacterBattle& fallen = Unit(1, 106, TEAM_TYPE::USER);
    // The killer has the turn, so the unit that rises must take over as the active one without
    // being the turn owner.
    CStateBattle& state = RunBattle(&killer);
    // This seal is on the killer's record on purpose: it is there to be wrongly picked up if the
    // new action read its seals from the turn owner.
    killer.SkillRecord().IsSealCounter = true;
    Hold(fallen, BUFF_TYPE::BT_REVIVAL_N_RUN_PASSIVE_SKILL, 500,
         [](CBuffTemplet& row) { row.TargetSkillType = SKILL_TYPE::SKT_CLASS_PASSIVE; });
    // Reaching 0 HP and dying are separate steps; SetDie makes the unit one that is dying, from
    // which the revival can still raise it.
    fallen.AddHP(-fallen.HP());
    fallen.SetDie(false);
    ASSERT_TRUE(fallen.IsDying());

    bool played = false;
    // The flag comes back true to tell the caller that an action has begun.
    fallen.OnReturn(&killer, played);
    EXPECT_TRUE(played);
    EXPECT_TRUE(fallen.IsAlive());
    EXPECT_GT(fallen.HP(), 0);
    EXPECT_EQ(state.ActiveCharacter.Get(), &fallen);
    EXPECT_EQ(state.CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    EXPECT_EQ(fallen.ReservedSkillType(), SKILL_TYPE::SKT_CLASS_PASSIVE);
    // The record is fetched after the return, because the extra action adds a new one and the
    // flags are on that.
    const CSkillRecord& record = fallen.SkillRecord();
    EXPECT_TRUE(record.IsAdditiveAction);
    EXPECT_TRUE(record.IsRunRevivalPassive);
    // The seal is read from the unit that is acting now, which is the risen one with its new record.
    EXPECT_FALSE(record.IsSealCounterMyTeam);
}

TEST_F(CharacterBattleTurnTest, SharedDamageThatKillsCountsForTheActorAndMultiSharedDamageNeverKills) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    CCharacterBattle& actor = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& boss = Unit(100, 201, TEAM_TYPE::ENEMY);
    CCharacterBattle& minion = Unit(101, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& mate = Unit(2, 102, TEAM_TYPE::USER);
    // It starts as true so that the first call is seen to clear it.
    bool passive = true;

    // The damage is five times the unit's hit points and still leaves it at 1.
    mate.SkillRecord().MultiSharedDamage = 5000;
    mate.OnReturn(&actor, passive);
    EXPECT_FALSE(passive);
    EXPECT_EQ(mate.HP(), 1);
    // Settled damage is cleared from the record, so the next return cannot apply it again.
    EXPECT_EQ(mate.SkillRecord().MultiSharedDamage, 0);
    EXPECT_EQ(actor.SkillRecord().KillCount, 0);

    // The boss falls to its share, and its fall takes the rest of its side with it.
    boss.SkillRecord().SharedDamage = 1000;
    boss.OnReturn(&actor, passive);
    EXPECT_EQ(boss.HP(), 0);
    EXPECT_FALSE(boss.IsAlive());
    EXPECT_EQ(boss.SkillRecord().SharedDamage, 0);
    // The kill goes to the actor passed in, not to the boss that carried the damage. The minion
    // that falls along with its boss is not counted, so the figure is 1 and not 2.
    EXPECT_EQ(actor.SkillRecord().KillCount, 1);
    EXPECT_FALSE(minion.IsAlive());
}

TEST_F(CharacterBattleTurnTest, LifeStealAndHitRecoveryHealAtMostAQuarterAndATenthOfTheMaximum) {
    CCharacterBattle& unit = Unit(1, 101, TEAM_TYPE::USER);
    // The unit is brought down to 100 HP to leave room for both heals below the maximum of 1000.
    unit.AddHP(-900);
    unit.SkillRecord().Vampiric = 5000;
    unit.OnReturnFinishAll();
    // Of the 5000 stolen, 250 count, a quarter of 1000: 100 + 250 = 350.
    EXPECT_EQ(unit.HP(), 350);
    EXPECT_TRUE(unit.SkillRecord().IsVampiricApplied);
    unit.OnReturnFinishAll();  // applied once only
    EXPECT_EQ(unit.HP(), 350);

    // The life steal is still on the record but marked as applied, so this call adds the hit
    // recovery alone: 350 + 100 = 450.
    unit.SkillRecord().HitRecovery = 1500;
    unit.OnReturnFinishAll();
    EXPECT_EQ(unit.HP(), 450);
    // The record is cut down to the amount that was really healed, so whatever reads it later sees
    // 100 and not 1500.
    EXPECT_EQ(unit.SkillRecord().HitRecovery, 100);
}

TEST_F(CharacterBattleTurnTest, ASkillUsingConditionBindsOnlyTheSkillsItNames) {
    CCharacterBattle& unit = Unit(1, 101, TEAM_TYPE::USER);
    // The condition is that the owner's HP rate is at or under 300 thousandths, and it is tied to
    // the second skill by overriding the list that Hold fills with all skills.
    Hold(unit, BUFF_TYPE::BT_SKILL_USING_CONDITION, 0, [](CBuffTemplet& row) {
        row.CallerSkillTypeList = {SKILL_TYPE::SKT_SECOND};
        row.BuffConditionType = BUFF_CONDITION_TYPE::OWNER_HPRATE_UNDER;
        row.BuffConditionValue = 300;
    });
    // True means the skill may be used: no condition names the first skill, so nothing holds it
    // back, while the second is refused at full HP.
    EXPECT_TRUE(unit.FindBuffSkillUsingCondition(SKILL_TYPE::SKT_FIRST));
    EXPECT_FALSE(unit.FindBuffSkillUsingCondition(SKILL_TYPE::SKT_SECOND));
    unit.AddHP(-700);
    // At 300 of 1000 HP the rate equals the limit, and the limit itself is enough.
    EXPECT_TRUE(unit.FindBuffSkillUsingCondition(SKILL_TYPE::SKT_SECOND));  // exactly 30 %
}

TEST_F(CharacterBattleTurnTest, APassiveSkillPicksTheFirstOfTheHighestByItsRule) {
    CCharacterBattle& user = Unit(1, 101, TEAM_TYPE::USER);
    Unit(2, 102, TEAM_TYPE::USER);
    Unit(3, 103, TEAM_TYPE::USER);
    CCharacterBattle& enemy = Unit(100, 104, TEAM_TYPE::ENEMY);
    const CTeam& team = scene->m_UserTeam;

    // The attacks are 500, 700 and 700. Slots 1 and 2 tie for the highest, and the earlier slot
    // wins.
    EXPECT_EQ(CPassiveSkillTargetData(&user, SKILL_TARGET_TEAM_TYPE::TEAM, "HIGHEST,ST_ATK").FindTarget(nullptr),
              team.GetCharacter(1));
    EXPECT_EQ(CPassiveSkillTargetData(&user, SKILL_TARGET_TEAM_TYPE::TEAM, "LOWEST,ST_ATK").FindTarget(nullptr), &user);
    // This unit stands at 400 of 1000 HP while the others are full, so its rate is the lowest.
    team.GetCharacter(2)->AddHP(-600);
    EXPECT_EQ(CPassiveSkillTargetData(&user, SKILL_TARGET_TEAM_TYPE::TEAM, "LOWEST,ST_HP_RATE").FindTarget(nullptr),
              team.GetCharacter(2));
    // The fallen are not passed over: at no HP left, one is the lowest of all.
    team.GetCharacter(2)->AddHP(-200);
    team.GetCharacter(1)->AddHP(-1000);
    team.GetCharacter(1)->SetDie();
    ASSERT_FALSE(team.GetCharacter(1)->IsAlive());
    EXPECT_EQ(CPassiveSkillTargetData(&user, SKILL_TARGET_TEAM_TYPE::TEAM, "LOWEST,ST_HP_RATE").FindTarget(nullptr),
              team.GetCharacter(1));
    // By default an enemy skill takes the given target, else the other side's turn owner.
    RunBattle(&enemy);
    EXPECT_EQ(CPassiveSkillTargetData(&user, SKILL_TARGET_TEAM_TYPE::ENEMY, "").FindTarget(nullptr), &enemy);
}

TEST_F(CharacterBattleTurnTest, ABurstLevelIsOpenWhenTheActingUnitsAPCoversItsBuffedCost) {
    CCharacterBattle& user = Unit(1, 101, TEAM_TYPE::USER);
    // The row is a local that the skill points at, so clearing its costs later on changes the
    // skill as well.
    CSkillTemplet entry;
    entry.SkillType = SKILL_TYPE::SKT_SECOND;
    entry.RequireAPList = {40, 80, 120};
    CSkill skill;
    skill.SkillTemplet = &entry;
    // The call must survive having no battle state and answer no, although 200 AP would cover the
    // first cost of 40.
    EXPECT_FALSE(skill.CanBurst(200, SKILL_TYPE::SKT_BURST_1)) << "nobody acts yet";

    // The cost is altered by the buffs of the unit acting now, which is why the buffed unit is
    // made the active one.
    RunBattle(&user);
    Hold(user, BUFF_TYPE::BT_AP_INCREASE, 10,
         [](CBuffTemplet& row) { row.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD; });
    // The second level reads the second cost, 80, raised to 90 by the buff.
    EXPECT_TRUE(skill.CanBurst(90, SKILL_TYPE::SKT_BURST_2));
    EXPECT_FALSE(skill.CanBurst(89, SKILL_TYPE::SKT_BURST_2));
    EXPECT_TRUE(skill.CanBurst(50, SKILL_TYPE::SKT_BURST_1));

    // An empty list must be handled before a cost is read from it, whatever the AP.
    entry.RequireAPList.clear();
    EXPECT_FALSE(skill.CanBurst(500, SKILL_TYPE::SKT_BURST_1)) << "a skill without costs opens no burst";
}

TEST_F(CharacterBattleTurnTest, ABossCountsItsLostHitPointsOnlyOutsideRage) {
    CCharacterBattle& boss = Unit(100, 201, TEAM_TYPE::ENEMY);
    // Damage goes in as negative HP, and the loss is counted as a positive number.
    boss.AddHP(-300);
    EXPECT_EQ(boss.LoseHP, 300);
    boss.m_RageManager->RageStatus = RAGE_STATUS::RAGE;
    // In rage the hit points still fall, 1000 - 300 - 200 = 500, while the counted loss stays at
    // 300.
    boss.AddHP(-200);
    EXPECT_EQ(boss.LoseHP, 300);
    EXPECT_EQ(boss.HP(), 500);
}

// The score modes measure the damage dealt to a boss, so there it stands at 0 HP; elsewhere, and for anything but a
// boss, 0 HP ends it.
TEST_F(CharacterBattleTurnTest, ABossOutlivesItsHitPointsOnlyInTheScoreModes) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_GUILD_DUNGEON"/>
        <Row ID="2" DungeonMode="DM_EVENT_CHALLENGE"/> <Row ID="3" DungeonMode="DM_WORLD_BOSS"/>
        <Row ID="4" DungeonMode="DM_MONAD_BATTLE_2"/> <Row ID="5" DungeonMode="DM_NORMAL"/>
        <Row ID="6" DungeonMode="DM_GUILD_RAID_MAIN_BOSS"/>)");
    // The number is raised for each unit, since they all join the same scene and must stay
    // distinct.
    int64_t uid = 100;
    for (const auto& [dungeon, standing] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, true},
                                            std::pair{4, true}, std::pair{5, false}, std::pair{6, false}}) {
        SCOPED_TRACE(dungeon);
        // The mode is set before the boss is made because Initialize settles whether it can fall.
        // The sixth dungeon, a guild raid, is there to show that not every boss mode counts as a
        // score mode.
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeon);
        CCharacterBattle& boss = Unit(++uid, 201, TEAM_TYPE::ENEMY);
        EXPECT_EQ(boss.IsNotDie, standing);
        // An ordinary enemy falls at 0 HP in the same dungeon, so the rule needs both the mode and
        // the boss type.
        EXPECT_FALSE(Unit(++uid, 101, TEAM_TYPE::ENEMY).IsNotDie);
    }

    // A pooled unit that stood as a boss falls at 0 HP once it comes back as anything else.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    CCharacterBattle& reused = Unit(++uid, 201, TEAM_TYPE::ENEMY);
    ASSERT_TRUE(reused.IsNotDie);
    // The dungeon is still a score mode here, so the character type alone has changed; Initialize
    // must clear the flag as well as set it.
    reused.Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = ++uid, .ID = 101}), TEAM_TYPE::ENEMY, 1, true);
    EXPECT_FALSE(reused.IsNotDie);
}

// Both sides of a real-time match draw alike only if a call for backup against a fallen side draws nothing.
TEST_F(CharacterBattleTurnTest, ACallForBackupDrawsOnlyWhileTheEnemyStandsAndNoSealHoldsIt) {
    CCharacterBattle& caller = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& enemy = Unit(100000000001, 201, TEAM_TYPE::ENEMY);
    CStateBattle& state = RunBattle(&caller);
    // The call for backup is made in the middle of a skill, so the caller needs one in use as well
    // as a target.
    SkillInUse(caller);
    caller.TargetCharacter = &enemy;
    Hold(caller, BUFF_TYPE::BT_CALL_BACKUP, 1000);

    // The enemy is marked dead directly, which leaves its slot and the rest of the scene as they
    // were.
    enemy.LiveType = CHARACTER_LIVE_TYPE::DEAD;
    // Seeding first makes the draws countable: the next value equals the first one of a fresh
    // stream with the same seed only if nothing was drawn in between.
    Random::Rules().Seed(5);
    caller.EventCallStriker();
    EXPECT_EQ(state.ChainType, CHAIN_TYPE::NONE);
    EXPECT_EQ(Random::Rules().NextBits(), RandomStream(5).NextBits());

    // A seal on the call keeps it from drawing too; without one the draw at full chance starts the chain.
    enemy.LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    // The backup buff is still held at full chance, so the seal alone explains why no chain
    // starts.
    Hold(caller, BUFF_TYPE::BT_SEAL_BT_CALL_BACKUP);
    caller.EventCallStriker();
    EXPECT_EQ(state.ChainType, CHAIN_TYPE::NONE);
    caller.RemoveBuff(BUFF_TYPE::BT_SEAL_BT_CALL_BACKUP);
    // The comparison above took a value itself, so the stream is seeded again before the next call
    // is measured.
    Random::Rules().Seed(5);
    caller.EventCallStriker();
    EXPECT_EQ(state.ChainType, CHAIN_TYPE::BACKUP_CHAIN);
    // This time the streams have moved apart: the chance is drawn even when it is certain.
    EXPECT_NE(Random::Rules().NextBits(), RandomStream(5).NextBits());
}

TEST_F(CharacterBattleTurnTest, ABreakStopsTheBossAndGivesEachPlayerUnitThatCanActATurn) {
    CCharacterBattle& ready = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& stunned = Unit(2, 102, TEAM_TYPE::USER);
    CCharacterBattle& boss = Unit(100, 201, TEAM_TYPE::ENEMY);
    RunBattle(&ready);
    // The block is set directly on the unit, without a buff behind it.
    stunned.BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;
    boss.SetActionPointDirect(700);
    // These buffs have no type of their own because the break sorts them by how they were created
    // and removed, not by what they do. The two on the boss differ in the creation type alone.
    const Shared<CBuff> guard =
        Hold(boss, BUFF_TYPE::BT_NONE, 0, [](CBuffTemplet& row) { row.BuffDebuffType = BUFF_DEBUFF_TYPE::BUFF; });
    const Shared<CBuff> passive = Hold(boss, BUFF_TYPE::BT_NONE, 0, [](CBuffTemplet& row) {
        row.BuffDebuffType = BUFF_DEBUFF_TYPE::BUFF;
        row.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
    });
    // This one is on a player unit: entering a break ends such buffs on the other side too.
    const Shared<CBuff> untilBreak = Hold(ready, BUFF_TYPE::BT_NONE, 0, [](CBuffTemplet& row) {
        row.BuffRemoveType = BUFF_REMOVE_TYPE::ON_TURN_END_OR_BREAK_ENTER;
    });

    // The change goes through the method, not the field, since what is tested is all that entering
    // the status sets off.
    boss.m_RageManager->ChangeRageStatus(RAGE_STATUS::BREAK);
    EXPECT_TRUE(boss.m_RageManager->IsBreak());
    EXPECT_EQ(boss.ActionPoint(), 0);
    // 1000 is the full gauge, so the unit is due for a turn, while the boss loses its 700 points
    // and the stunned unit gains none.
    EXPECT_GE(ready.ActionPoint(), 1000);
    EXPECT_EQ(stunned.ActionPoint(), 0);
    EXPECT_EQ(boss.m_RageManager->BreakDuration, 1);
    EXPECT_FALSE(boss.FindBuff(guard->ID()));
    EXPECT_TRUE(boss.FindBuff(passive->ID()));  // what the boss always has stays
    EXPECT_FALSE(ready.FindBuff(untilBreak->ID()));
}

TEST_F(CharacterBattleTurnTest, AChangedFormKeepsTheOldOnesIdentityHitPointsShieldAndPlace) {
    CCharacterBattle& old = Unit(7, 101, TEAM_TYPE::USER);
    old.AddHP(-400);
    old.SetShieldHP(50);
    old.GetNode()->SetPosition(Vec3(3, 0, 2));
    // The new form is spawned bare, without Unit, because identity, side and hit points are to
    // come from the old one.
    const Handle<CCharacterBattle> changed = Spawn<CCharacterBattle>();

    // The sample has no change row for character 101: the change is told, and goes on.
    ExpectError("invalid target character : 101");
    // The new form takes the character ID given here and keeps the UID of the old one, so what
    // refers to the unit by UID still finds it.
    changed->InitFromOldCharacter(&old, 102, 0);
    ASSERT_TRUE(changed->CharacterData);
    EXPECT_EQ(changed->ID(), 102);
    EXPECT_EQ(changed->UID(), 7);
    EXPECT_EQ(changed->TeamType, TEAM_TYPE::USER);
    // Both characters have a maximum of 1000, so 600 is the same whether it is seen as points or
    // as a share.
    EXPECT_EQ(changed->HP(), 600);
    EXPECT_EQ(changed->ShieldHP(), 50);
    EXPECT_EQ(changed->GetNode()->Position(), Vec3(3, 0, 2));
}

TEST_F(CharacterBattleTurnTest, AFinishingBuffEndsTheHitUnitsBelowItsShareExceptBosses) {
    CCharacterBattle& attacker = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& low = Unit(100, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& even = Unit(101, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& boss = Unit(102, 201, TEAM_TYPE::ENEMY);
    RunBattle(&attacker);
    SkillInUse(attacker);
    // As a rate, 200 is a fifth of the maximum, which is 200 HP for each of these units.
    Hold(attacker, BUFF_TYPE::BT_KILL_UNDER_HP_RATE, 200,
         [](CBuffTemplet& row) { row.ApplyingType = OPTION_APPLYING_TYPE::OAT_RATE; });
    // The limit itself is spared: 190 HP is below 200 and ends the unit, 200 is not. The boss, at
    // 100, is well below and lives because of its type.
    low.AddHP(-810);   // 19 %
    even.AddHP(-800);  // exactly 20 %
    boss.AddHP(-900);
    // The units must be on the attacker's list of those it damaged, which is where the finish
    // looks for them.
    for (CCharacterBattle* hit : {&low, &even, &boss}) attacker.SkillRecord().AddDamagedList(hit);

    attacker.EventSkillFinish();
    EXPECT_EQ(low.HP(), 0);
    EXPECT_TRUE(low.IsDying());
    EXPECT_EQ(even.HP(), 200);
    EXPECT_TRUE(even.IsAlive());
    EXPECT_TRUE(boss.IsAlive());
}

TEST_F(CharacterBattleTurnTest, APBuffsShiftACostByTheirValuesAndThenByTheirSummedRates) {
    CCharacterBattle& unit = Unit(1, 101, TEAM_TYPE::USER);
    const auto applying = [](OPTION_APPLYING_TYPE type) {
        return [type](CBuffTemplet& row) { row.ApplyingType = type; };
    };
    // Two buffs of the same rate show whether rates are summed or applied in turn: summed, 100
    // loses 20 % and gives 80; in turn it would give 90 and then 81.
    Hold(unit, BUFF_TYPE::BT_AP_DECREASE, 100, applying(OPTION_APPLYING_TYPE::OAT_RATE));
    Hold(unit, BUFF_TYPE::BT_AP_DECREASE, 100, applying(OPTION_APPLYING_TYPE::OAT_RATE));
    EXPECT_EQ(unit.GetAPBuffedValue(100), 80);
    Hold(unit, BUFF_TYPE::BT_AP_INCREASE, 20, applying(OPTION_APPLYING_TYPE::OAT_ADD));
    // The fixed value comes first: (100 + 20) * 0.8 = 96. Taking the rates first would give 80 +
    // 20 = 100.
    EXPECT_EQ(unit.GetAPBuffedValue(100), 96);
}

TEST_F(CharacterBattleTurnTest, ASealedSlotRefusesRevivalAndAChangeOnDeathOrTheWorldBossKeepsItsBody) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    // Character 102 turns into 103 when it dies; 101 has no such row and dies in the ordinary way.
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
             R"(<Row ID="102" ChangeCharacterID="103" CharacterChangeType="ON_DIE"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="1" DungeonMode="DM_WORLD_BOSS"/>)");
    // The two steps a death needs: hit points down to 0, then the change to dying. SetDead, called
    // apart from this, is what would finish it.
    const auto fall = [](CCharacterBattle& unit) {
        unit.AddHP(-1000);
        unit.SetDie();
    };

    CCharacterBattle& sealed = Unit(1, 101, TEAM_TYPE::USER);
    Hold(sealed, BUFF_TYPE::BT_REVIVAL);
    fall(sealed);
    // The unit holds a revival buff that would otherwise raise it, so the refusal comes from the
    // seal on its slot.
    sealed.SetSealedResurrection();
    EXPECT_FALSE(sealed.CheckRevival(nullptr));
    EXPECT_TRUE(sealed.IsDying());
    sealed.SetDead();
    EXPECT_TRUE(sealed.IsDead());

    CCharacterBattle& changer = Unit(2, 102, TEAM_TYPE::USER);
    fall(changer);
    changer.SetDead();
    // The fall has registered the unit already, so this second call must leave the list with a
    // single entry and say so in a warning.
    changer.RegisterReviveChangeCharacter();
    EXPECT_TRUE(changer.IsDying()) << "it stays until its other self takes its place";
    EXPECT_EQ(CBattleManager::Instance()->ReviveCharacterUIDList, std::vector<int64_t>{2});
    EXPECT_EQ(CountWarnings("[ReviveChange] REGISTER_ALREADY_IN_LIST UID=2"), 1);
    EXPECT_EQ(CountWarnings("[ReviveChange] SET_DEAD_SKIP_DISSOLVE UID=2"), 1);

    // The dungeon is switched after the first two cases are done and before the boss is made, so
    // the body rule applies to the boss alone.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(1);
    CCharacterBattle& boss = Unit(3, 201, TEAM_TYPE::ENEMY);
    fall(boss);
    boss.SetDead();
    EXPECT_TRUE(boss.IsDying());
    // The body stays in its dying state, yet the team's slot is already empty.
    EXPECT_FALSE(scene->m_EnemyTeam.GetCharacter(0));
    EXPECT_FALSE(CBattleManager::Instance()->IsTurnReady());
}

TEST_F(CharacterBattleTurnTest, AFallenUnitLeavesItsTeamAndTheQueueAndTakesItsBuffsFromOthers) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    CCharacterBattle& fallen = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, 102, TEAM_TYPE::USER);
    CBattleManager& manager = *CBattleManager::Instance().Get();
    // Hold makes the holder its own caster, so the caster is replaced afterwards. Pointer and UID
    // are changed together, because a buff keeps both.
    const auto cast = [&](bool endsWithCaster) {
        const Shared<CBuff> buff = Hold(mate, BUFF_TYPE::BT_NONE, 0, [endsWithCaster](CBuffTemplet& row) {
            row.RemoveOnCasterDie = endsWithCaster;
        });
        buff->Caster = &fallen;
        buff->CasterUID = fallen.UID();
        return buff;
    };
    const Shared<CBuff> bound = cast(true);
    const Shared<CBuff> kept = cast(false);
    // The unit gets a buff of its own, so that an empty list later proves something was cleared.
    Hold(fallen, BUFF_TYPE::BT_NONE);
    // These 600 points are what the team must remember for the unit after it has gone, in case it
    // is revived.
    fallen.SetActionPointDirect(600);
    manager.InsertTurnQueue(&fallen, false);

    fallen.AddHP(-1000);
    // Dying comes first and leaves the unit in place; the removal from team, queue and other
    // units' buffs is checked after SetDead.
    fallen.SetDie();
    EXPECT_TRUE(fallen.IsDying());
    fallen.SetDead();
    EXPECT_TRUE(fallen.BuffList().empty());
    EXPECT_FALSE(mate.FindBuff(bound->ID()));
    EXPECT_TRUE(mate.FindBuff(kept->ID()));
    EXPECT_FALSE(scene->m_UserTeam.GetCharacter(0));  // its slot is kept, empty
    EXPECT_EQ(scene->m_UserTeam.GetDeathActionPoint(&fallen), 600);
    EXPECT_FALSE(manager.IsTurnReady());
    EXPECT_EQ(scene->m_UserTeam.DeathCount, 1);
}

TEST_F(CharacterBattleTurnTest, AResurrectedGhostTakesBackAShareOfItsPointsAndTheAurasOfThoseStillStanding) {
    // The revival rate of 500 thousandths is what halves the points below.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/> <Row ID="RESURRECTION_ACTION_POINT_RATE_PVE" ValueString="500"/>)");
    CCharacterBattle& ghost = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, 102, TEAM_TYPE::USER);
    CBuffTemplet aura;
    aura.BuffID = "aura";
    aura.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
    aura.TargetType = BUFF_TARGET_TYPE::MY_TEAM;
    aura.TurnDuration = -1;
    aura.CreateRate = 1000;
    aura.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
    // The aura is on the mate's skill manager and not on the ghost, so the ghost can get it only
    // by the mate's passive buffs being handed out again. The list holds a pointer to the local
    // row.
    mate.SkillManager()->m_ItemBuffTempletList = {&aura};

    // The points are stored by hand because the ghost is made without the full death that would
    // have saved them.
    scene->m_UserTeam.SetDeathActionPoint(&ghost, 600);
    ghost.AddHP(-1000);
    ghost.SetGhost();
    // The argument is the HP to rise with. The 300 action points come from elsewhere, 600 * 500 /
    // 1000, and match it by chance.
    ghost.SetResurrection(300);
    EXPECT_TRUE(ghost.IsAlive());
    EXPECT_EQ(ghost.HP(), 300);
    EXPECT_EQ(ghost.SkillRecord().ReviveHP, 300);
    EXPECT_EQ(ghost.ActionPoint(), 300) << "half of the 600 it fell with";
    EXPECT_TRUE(ghost.FindBuff("aura")) << "the mate's aura reaches it again";
}

// Damage shared among several waits until a revival is settled; it never takes a living unit below 1 HP.
TEST_F(CharacterBattleTurnTest, PendingSharedDamageLeavesOneHitPointOrIsDroppedByInvincibility) {
    CCharacterBattle& unit = Unit(1, 101, TEAM_TYPE::USER);
    // 400 HP are left against 900 of damage, which would take the unit far below 0; it ends at 1.
    unit.AddHP(-600);
    unit.SkillRecord().MultiSharedDamage = 900;
    unit.OnRevivalMultiSharedDamage();
    EXPECT_EQ(unit.HP(), 1);
    EXPECT_EQ(unit.SkillRecord().MultiSharedDamage, 0);

    // 1 + 499 = 500 HP, so the 200 of damage would show as 300 if invincibility did not stop it.
    // The amount is dropped and not kept for later: the record is cleared in both cases.
    unit.AddHP(499);
    Hold(unit, BUFF_TYPE::BT_INVINCIBLE);
    unit.SkillRecord().MultiSharedDamage = 200;
    unit.OnRevivalMultiSharedDamage();
    EXPECT_EQ(unit.HP(), 500);
    EXPECT_EQ(unit.SkillRecord().MultiSharedDamage, 0);
}

TEST_F(CharacterBattleTurnTest, AnEnemyThatWillReviveOrEscapesFallsWithoutAKill) {
    CCharacterBattle& reviving = Unit(1, 101, TEAM_TYPE::ENEMY);
    // The buff makes this a fall and not a kill, even before any revival has run.
    Hold(reviving, BUFF_TYPE::BT_REVIVAL);
    CCharacterBattle& slain = Unit(2, 102, TEAM_TYPE::ENEMY);
    CCharacterBattle& fleeing = Unit(3, 103, TEAM_TYPE::ENEMY);
    for (CCharacterBattle* unit : {&reviving, &slain}) {
        unit->AddHP(-1000);
        unit->SetDie();
    }
    // True marks an escape: the unit goes down with its hit points untouched.
    fleeing.SetDie(true);

    for (CCharacterBattle* unit : {&reviving, &slain, &fleeing}) EXPECT_TRUE(unit->IsDying());
    // The list holds character IDs, so the entry is 102 and not the UID 2. All three falls still
    // add to the team's death count.
    EXPECT_EQ(CBattleManager::Instance()->KillEnemyList(), std::vector<int>{102});
    EXPECT_EQ(scene->m_EnemyTeam.DeathCount, 3);

    reviving.SetDie();  // not alive any more: nothing is counted twice
    EXPECT_EQ(scene->m_EnemyTeam.DeathCount, 3);
}

namespace {

// One run of the suite: the buff held, the skill it names, and whether a seal is held beside it.
struct TurnEndActionCase {
    BUFF_TYPE Buff;
    SKILL_TYPE Skill;  ///< The skill that the buff names and that the action plays.
    bool Sealed;
};

class TurnEndAction : public CharacterBattleTurnTest, public testing::WithParamInterface<TurnEndActionCase> {};

}  // namespace

// The turn owner's additive-action buff plays one more action in place of the turn's end: the extra attack at the
// current target, a passive skill at the skill's own target, an active skill at the target the battle picks or at the
// weakest enemy. That action is additive, and the turn goes on. A seal against additive attacks ends the turn instead.
TEST_P(TurnEndAction, TheTurnOwnersBuffPlaysOneMoreActionInPlaceOfTheTurnsEnd) {
    const TurnEndActionCase c = GetParam();
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
        <Row ID="20" SkillType="SKT_CLASS_PASSIVE" SkillSubType="PASSIVE" TargetTeamType="ME"/>
        <Row ID="30" SkillType="SKT_SECOND" TargetTeamType="ENEMY"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="20" SkillLevel="1"/> <Row ID="2" SkillID="30" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="107" Skill_1="20" Skill_2="30" HP_Min="1000" HP_Max="1000"/>
        <Row ID="104" Element="CET_WATER" HP_Min="1000" HP_Max="1000"/>)");
    CCharacterBattle& user = Unit(1, 107, TEAM_TYPE::USER);
    CCharacterBattle& strong = Unit(100, 104, TEAM_TYPE::ENEMY);
    CCharacterBattle& weak = Unit(101, 104, TEAM_TYPE::ENEMY);
    // At 400 of 1000 HP this is the weakest enemy, while the current target is the other one, so
    // the two rules for choosing cannot give the same unit.
    weak.AddHP(-600);
    CStateBattle& state = RunBattle(&user);
    // A sealed action must leave the sub state as it was, so the starting value is kept for
    // comparison.
    const CStateBattle::SUB_STATE before = state.CurSubState;
    user.TargetCharacter = &strong;
    Hold(user, c.Buff, 1000, [&](CBuffTemplet& row) { row.TargetSkillType = c.Skill; });
    if (c.Sealed) Hold(user, BUFF_TYPE::BT_SEAL_ADDITIVE_ATTACK);
    // This buff measures whether the turn ended: it loses a turn at a real turn's end and keeps
    // its 2 when an extra action takes that place.
    const Shared<CBuff> timed = Hold(user, BUFF_TYPE::BT_NONE, 0,
                                     [](CBuffTemplet& row) { row.BuffRemoveType = BUFF_REMOVE_TYPE::ON_TURN_END; });
    timed->RemainTurnCont = 2;

    user.OnReturnFinishTurnOwner();
    if (c.Sealed) {
        EXPECT_EQ(state.CurSubState, before);
        EXPECT_EQ(timed->RemainTurnCont, 1) << "the turn ended";
        EXPECT_EQ(CountWarnings("seal additive attack by BT_SEAL_ADDITIVE_ATTACK owner"), 1);
        return;
    }
    EXPECT_EQ(state.CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    EXPECT_EQ(state.ActiveCharacter.Get(), &user);
    EXPECT_EQ(user.ReservedSkillType(), c.Skill);
    EXPECT_TRUE(user.SkillRecord().IsAdditiveAction);
    EXPECT_EQ(timed->RemainTurnCont, 2) << "the turn goes on";
    // The switch below reads through the target, so a missing one has to stop the test here.
    ASSERT_TRUE(user.TargetCharacter);
    switch (c.Buff) {
        case BUFF_TYPE::BT_EXTRA_ATTACK_ON_TURN_END: EXPECT_EQ(user.TargetCharacter.Get(), &strong); break;
        case BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END: EXPECT_EQ(user.TargetCharacter.Get(), &user); break;
        // The battle chooses this target, so the side is checked and not the unit.
        case BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END:
            EXPECT_EQ(user.TargetCharacter->TeamType, TEAM_TYPE::ENEMY);
            break;
        default: EXPECT_EQ(user.TargetCharacter.Get(), &weak); break;
    }
}

// Each of the four buff kinds runs once without a seal; the sealed runs pair it with the extra
// attack and with the weakest-enemy kind.
INSTANTIATE_TEST_SUITE_P(
    Buffs, TurnEndAction,
    testing::Values(
        TurnEndActionCase{BUFF_TYPE::BT_EXTRA_ATTACK_ON_TURN_END, SKILL_TYPE::SKT_EXTRA, false},
        TurnEndActionCase{BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END, SKILL_TYPE::SKT_CLASS_PASSIVE, false},
        TurnEndActionCase{BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END, SKILL_TYPE::SKT_SECOND, false},
        TurnEndActionCase{BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END_LOWEST_HP, SKILL_TYPE::SKT_SECOND, false},
        TurnEndActionCase{BUFF_TYPE::BT_EXTRA_ATTACK_ON_TURN_END, SKILL_TYPE::SKT_EXTRA, true},
        TurnEndActionCase{BUFF_TYPE::BT_RUN_ACTIVE_SKILL_ON_TURN_END_LOWEST_HP, SKILL_TYPE::SKT_SECOND, true}));

// After the turn owner's action a team mate's turn-end team buff plays the mate's passive skill: the plain kind yields
// to a seal against additive attacks, the kind that ignores it does not. The highest-attack kind answers another
// member's turn once a turn, with the skill it names, at the enemy of the highest attack.
TEST_F(CharacterBattleTurnTest, ATeamMatesTurnEndBuffActsAfterTheTurnOwnersAction) {
    // Skill 20 is the passive aimed at its own user and skill 30 the active one aimed at an enemy;
    // the mate has both.
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
        <Row ID="20" SkillType="SKT_CLASS_PASSIVE" SkillSubType="PASSIVE" TargetTeamType="ME"/>
        <Row ID="30" SkillType="SKT_SECOND" TargetTeamType="ENEMY"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="20" SkillLevel="1"/> <Row ID="2" SkillID="30" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="107" Skill_1="20" Skill_2="30" HP_Min="1000" HP_Max="1000"/>
        <Row ID="101" HP_Min="1000" HP_Max="1000" Atk_Min="500" Atk_Max="500"/>
        <Row ID="102" HP_Min="1000" HP_Max="1000" Atk_Min="700" Atk_Max="700"/>)");
    CCharacterBattle& owner = Unit(1, 101, TEAM_TYPE::USER);
    CCharacterBattle& mate = Unit(2, 107, TEAM_TYPE::USER);
    Unit(100, 101, TEAM_TYPE::ENEMY);
    CCharacterBattle& strongest = Unit(101, 102, TEAM_TYPE::ENEMY);
    CStateBattle& state = RunBattle(&owner);
    // The seal is held through the first three steps and dropped near the end, so the same seal
    // meets each kind of buff.
    const Shared<CBuff> seal = Hold(mate, BUFF_TYPE::BT_SEAL_ADDITIVE_ATTACK);
    const auto passiveOnTurnEnd = [](CBuffTemplet& row) { row.TargetSkillType = SKILL_TYPE::SKT_CLASS_PASSIVE; };
    const auto drop = [&](const Shared<CBuff>& buff) { std::erase(mate.m_BuffList, buff); };
    // Clears the records of the turn so far and opens a new one, which takes away the marks that
    // stop a second action.
    const auto newTurn = [&] {
        mate.ResetSkillRecordList();
        mate.AddSkillRecord(&owner);
    };

    const Shared<CBuff> plain = Hold(mate, BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM, 1000, passiveOnTurnEnd);
    bool started = true;
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_FALSE(started) << "sealed";
    drop(plain);

    const Shared<CBuff> ignoring =
        Hold(mate, BUFF_TYPE::BT_RUN_PASSIVE_SKILL_ON_TURN_END_TEAM_IGNORE_SEAL_ADDITIVE, 1000, passiveOnTurnEnd);
    mate.OnReturnFinishAttackerTeam(started);
    ASSERT_TRUE(started);
    EXPECT_EQ(state.CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    EXPECT_EQ(mate.ReservedSkillType(), SKILL_TYPE::SKT_CLASS_PASSIVE);
    EXPECT_EQ(mate.TargetCharacter.Get(), &mate);
    // The mate is not the turn owner, so its extra action carries the member's mark.
    EXPECT_TRUE(mate.SkillRecord().IsMemberAdditiveAction);
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_FALSE(started) << "the additive action chains no second one";
    drop(ignoring);

    // Without a new turn the additive record of the last action would refuse the next buff before
    // the seal was even looked at.
    newTurn();
    Hold(mate, BUFF_TYPE::BT_RUN_FIRST_SKILL_TO_HIGHEST_ATK_ON_TURN_END_TEAM, 1000,
         [](CBuffTemplet& row) { row.TargetSkillType = SKILL_TYPE::SKT_SECOND; });
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_FALSE(started) << "sealed";
    drop(seal);
    mate.OnReturnFinishAttackerTeam(started);
    ASSERT_TRUE(started);
    EXPECT_EQ(mate.ReservedSkillType(), SKILL_TYPE::SKT_SECOND);
    // The attacks of the two enemies are 500 and 700, and the stronger stands second, so simply
    // taking the first enemy would fail here.
    EXPECT_EQ(mate.TargetCharacter.Get(), &strongest);
    EXPECT_TRUE(mate.SkillRecord().IsRunFirstSkillToHighestAtkOnTurnEndTeam);
    // The record is added without clearing the list. The current one is then free of marks, so the
    // once-a-turn check has to look through the earlier records of the turn.
    mate.AddSkillRecord(&mate);  // the next action of the same turn
    mate.OnReturnFinishAttackerTeam(started);
    EXPECT_FALSE(started) << "once a turn";
}

// Notices over a unit wait for the battle itself, and then come one every half second.
TEST_F(CharacterBattleTurnTest, BuffNoticesShowOneEveryHalfSecondOnlyDuringTheBattle) {
    CCharacterBattle& unit = Unit(1, 101, TEAM_TYPE::USER);
    for (int i = 0; i < 3; ++i) unit.PlayBuffEffect("", &unit, Symbol(), false, false, false, 1);
    // One second would be time enough for two notices, yet all three wait as there is no battle
    // state.
    StepSeconds(1);
    EXPECT_EQ(unit.m_BuffEffectDataQueue.size(), 3u) << "no notice before the battle state";

    RunBattle(&unit);
    Step();
    EXPECT_EQ(unit.m_BuffEffectDataQueue.size(), 2u) << "the first shows at the next step";
    StepSeconds(0.4);
    EXPECT_EQ(unit.m_BuffEffectDataQueue.size(), 2u);
    // 0.4 + 0.15 = 0.55 seconds since the first notice: past the half second, so one more shows
    // and one is left.
    StepSeconds(0.15);
    EXPECT_EQ(unit.m_BuffEffectDataQueue.size(), 1u);
}
