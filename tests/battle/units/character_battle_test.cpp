/*
 * Drives a battle unit through its gauges, hit points, buffs, movement, events and turns by
 * calling its methods directly, mostly without a full battle around it. Each test makes units from
 * one character row and, where needed, puts buffs straight into their lists, then reads the unit's
 * state back. Much of what a unit does during a skill goes through its newest skill record, so
 * tests set fields there before they call the method that uses them. Some tests also change static
 * state, such as the match's random source or the current scene, and put it back afterwards.
 */
#include "battle/units/character_battle.h"
#include "features/realtime/model/match.h"

#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_record.h"
#include "battle/units/pass.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "player/characters/character_data.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween.h"

#include <deque>

namespace {

// A unit of 1,000 HP and speed 100, on a gauge of 1,000 action points and 100 AP.
class CharacterBattleTest : public TableTest {
protected:
    CharacterBattleTest() {
        // The gauge size of 1000 and the AP maximum of 100 are the limits that the numbers below
        // run into; the rate of 500 per mille gives back half the action points on a revival.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
            <Row ID="MAX_AP" ValueString="100"/> <Row ID="RESURRECTION_ACTION_POINT_RATE_PVE" ValueString="500"/>)");
        LoadRows(TEMPLET_TYPE::CharacterTemplet,
                 R"(<Row ID="2000001" HP_Min="1000" HP_Max="1000" Speed_Min="100" Speed_Max="100"/>)");
    }

    // The unit is initialised but not registered with the battle manager or added to a team. Tests
    // that need either do it themselves.
    CCharacterBattle& Unit(int64_t uid = 1, TEAM_TYPE team = TEAM_TYPE::USER) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 2000001});
        unit->Initialize(unit->CharacterData, team, 1, true);
        return *unit.Get();
    }

    /// A buff of that row on the unit, as the buff list holds it, with that many turns left.
    Shared<CBuff> Hold(CCharacterBattle& unit, BUFF_TYPE type, int turns, int value = 0,
                       OPTION_APPLYING_TYPE applying = OPTION_APPLYING_TYPE::OAT_ADD) {
        // The row lives in a deque because the buff keeps a plain pointer to it, and adding
        // further rows at the end must not move it. IDs start at 1, since the size is read after
        // the row was added.
        CBuffTemplet& row = m_Rows.emplace_back();
        row.ID = int(m_Rows.size());
        row.BuffID = "buff_" + std::to_string(row.ID);
        row.Type = type;
        row.Value = value;
        row.ApplyingType = applying;
        const auto buff = MakeShared<CBuff>();
        CBuff& b = *buff.Get();
        b.Templet = &row;
        b.Owner = &unit;
        b.RemainTurnCont = turns;
        // Pushed directly into the list, past whatever normally adds a buff, so the test alone
        // decides the order of the buffs and their remaining turns.
        unit.m_BuffList.push_back(buff);
        return buff;
    }

    /// The row of the buff held last, to give it what the defaults leave out.
    CBuffTemplet& LastRow() { return m_Rows.back(); }

    static Handle<Node> NodeAt(Vec3 position) {
        Handle<Node> node = Node::Create("Place");
        node->SetPosition(position);
        return node;
    }

private:
    std::deque<CBuffTemplet> m_Rows;
};

}  // namespace

TEST_F(CharacterBattleTest, InitialisationFillsTheHitPointsAndEmptiesTheGauges) {
    CCharacterBattle& unit = Unit();
    EXPECT_EQ(unit.HP(), 1000);
    EXPECT_TRUE(unit.IsFullHP());
    EXPECT_EQ(unit.ActionPoint(), 0);
    EXPECT_EQ(unit.AP(), 0);
    EXPECT_EQ(unit.ReservedSkillType(), SKILL_TYPE::SKT_NONE);

    // 1000 x 0.3335 is 333.5 in single precision, and the half goes to the even neighbour.
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 0.3335f);
    EXPECT_EQ(unit.HP(), 334);
    // HP, maximum and shield given as numbers win over the row: 250 of 800 with a shield of 40,
    // where the row says 1000.
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 1, 250, 800, false, 40);
    EXPECT_EQ(unit.HP(), 250);
    EXPECT_EQ(unit.CharacterData->MaxHP(), 800);
    EXPECT_EQ(unit.ShieldHP(), 40);
}

TEST_F(CharacterBattleTest, TheActionPointOverflowsOnGainsAndLosesFromAFullGauge) {
    CCharacterBattle& unit = Unit();
    CBattleManager& manager = *CBattleManager::Instance().Get();

    // A gain that crosses the maximum is kept in full, 0 + 1200, but from 1200 on a further gain
    // is dropped.
    unit.AddActionPoint(1200, false);
    EXPECT_EQ(unit.ActionPoint(), 1200);  // no upper clamp on a gain
    unit.AddActionPoint(50, false);
    EXPECT_EQ(unit.ActionPoint(), 1200);  // nothing more once above the maximum

    // The unit is queued first to show that losing points also takes it out of the turn queue:
    // once it is down to 900, no turn is ready.
    manager.InsertTurnQueue(&unit, false);
    unit.SetActionPoint(1100);  // the loss of 100 is taken from 1,000
    EXPECT_EQ(unit.ActionPoint(), 900);
    EXPECT_FALSE(manager.IsTurnReady());

    unit.SetActionPoint(-50);
    EXPECT_EQ(unit.ActionPoint(), 0);

    unit.SetPassTurn(true);
    // One tick adds the speed, 100. The next gain of 900 fills the gauge to 1000, and because the
    // turn is to be passed it empties at once.
    unit.UpdateTick(false);
    EXPECT_EQ(unit.ActionPoint(), 100);
    unit.AddActionPoint(900, false);
    EXPECT_EQ(unit.ActionPoint(), 0);  // a passed turn

    unit.LiveType = CHARACTER_LIVE_TYPE::DYING;
    unit.AddActionPoint(300, false);
    EXPECT_EQ(unit.ActionPoint(), 0);
    // The direct setter works on a dying unit, whose ordinary gains are ignored.
    unit.SetActionPointDirect(700);
    EXPECT_EQ(unit.ActionPoint(), 700);
    unit.ZeroActionPoint();
    EXPECT_EQ(unit.ActionPoint(), 0);
}

TEST_F(CharacterBattleTest, TheHeadStartIsAShareOfTheSpeedUntilTheGaugeIsFull) {
    CCharacterBattle& unit = Unit();
    // The random source is a static optional of the realtime match. It is filled only for this
    // call and emptied right after, so that no other test runs as if a match were on.
    CPvpRealtimeMatch::m_BattleRandom.emplace(0);
    unit.InitializeActionPoint();
    CPvpRealtimeMatch::m_BattleRandom.reset();
    const int bonus = unit.RandomAdditiveActionSpeed;
    // At speed 100 the head start lies between 0 and 5 points.
    EXPECT_GE(bonus, 0);
    EXPECT_LE(bonus, 5);
    unit.UpdateTick(false);
    EXPECT_EQ(unit.ActionPoint(), 100 + bonus);
    // The bonus applies until the gauge has been filled once, then it is cleared.
    unit.AddActionPoint(1000, false);
    EXPECT_EQ(unit.RandomAdditiveActionSpeed, 0);
}

TEST_F(CharacterBattleTest, APStaysWithinItsMaximum) {
    CCharacterBattle& unit = Unit();
    unit.SetAP(150);
    EXPECT_EQ(unit.AP(), 100);
    unit.SetAP(-10);
    EXPECT_EQ(unit.AP(), 0);
}

TEST_F(CharacterBattleTest, TheShieldTakesDamageBeforeTheHitPoints) {
    CCharacterBattle& unit = Unit();
    // The buff is held so that its end can be seen: it stays while the shield has points left and
    // goes when the shield breaks.
    Hold(unit, BUFF_TYPE::BT_SHIELD_BASED_TARGET, 2);
    unit.SetShieldHP(500);
    EXPECT_EQ(unit.m_nShieldMax, 500);

    // The return value is the part that got past the shield: 300 against 500 gives 0 and leaves
    // 200 on the shield.
    EXPECT_EQ(unit.AddHP(-300), 0);
    EXPECT_EQ(unit.ShieldHP(), 200);
    EXPECT_EQ(unit.HP(), 1000);
    EXPECT_TRUE(unit.FindBuffShield());

    unit.SetShieldHP(500);
    // The shield is back at 500, so of 800 damage 300 reach the hit points: 1000 - 300 = 700, and
    // -300 is returned.
    EXPECT_EQ(unit.AddHP(-800), -300);
    EXPECT_EQ(unit.ShieldHP(), 0);
    EXPECT_EQ(unit.HP(), 700);
    EXPECT_FALSE(unit.FindBuffShield()) << "a broken shield takes its buff with it";

    // Damage beyond the hit points stops at 0, and a heal at the maximum; both report what was asked.
    EXPECT_EQ(unit.AddHP(-5000), -5000);
    EXPECT_EQ(unit.HP(), 0);
    EXPECT_TRUE(unit.IsAlive());  // dying is the caller's decision
    EXPECT_EQ(unit.AddHP(500), 500);
    EXPECT_EQ(unit.AddHP(900), 900);
    EXPECT_EQ(unit.HP(), 1000);
}

TEST_F(CharacterBattleTest, HitPointRatesAreTakenInWideIntegers) {
    CCharacterBattle& unit = Unit();
    unit.CharacterData->SetMaxHP(3);
    // One hit point of 3 is 3333 in ten-thousandths, rounded down. Two thirds are lost, so 300
    // gives 200.
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 1, 1, 3);
    EXPECT_EQ(unit.HPRateInt(), 3333);
    EXPECT_EQ(unit.GetLostHPRateValue(300), 200);

    // 2,000,000,000 x 10,000 does not fit in 32 bits, so these values would give a wrong rate if
    // the product were taken in int.
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 1, 2000000000, 2000000000);
    EXPECT_EQ(unit.HPRateInt(), 10000);
    EXPECT_EQ(unit.GetLostHPRateValue(1000000000, 2000000000), 1000000000);

    // A maximum of 0 must give a rate of 0 and not a division by zero.
    unit.CharacterData->SetMaxHP(0);
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 1, 0, 0);
    EXPECT_EQ(unit.HPRateInt(), 0);
    EXPECT_EQ(unit.GetLostHPRateValue(500), 0);
}

TEST_F(CharacterBattleTest, TheNewestSkillRecordAnswersTheLastRecordQueries) {
    CCharacterBattle& unit = Unit();
    CCharacterBattle& target = Unit(2);
    EXPECT_EQ(CountWarnings("AddSkillRecord list count is 0 ??"), 0);
    // Asking for the record when there is none creates one and logs a warning. That is why the
    // count goes from 0 to 1 here, and why the later lines can write to it.
    unit.SkillRecord().SkillType = SKILL_TYPE::SKT_STRIKE_GROUND;
    EXPECT_EQ(CountWarnings("AddSkillRecord list count is 0 ??"), 1);
    unit.SkillRecord().SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::ENEMY;
    unit.SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::ALL;
    unit.SkillRecord().AddDamagedList(&target);

    // From here on SkillRecord() means this second record; the chain strike becomes the older one.
    unit.AddSkillRecord(&unit);
    unit.SkillRecord().SkillType = SKILL_TYPE::SKT_FIRST;
    unit.SkillRecord().SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::TEAM;

    EXPECT_TRUE(unit.CheckSkillUsed());
    // With false all records are searched and the strike on the enemies is found. With true only
    // the newest counts, and that one is aimed at the own team.
    EXPECT_TRUE(unit.CheckUseAttackSkill(false));
    EXPECT_FALSE(unit.CheckUseAttackSkill(true));
    EXPECT_TRUE(unit.CheckNoDamage(true));
    EXPECT_TRUE(unit.CheckUseSkillRange(false, SKILL_RANGE_TYPE::ALL));
    EXPECT_FALSE(unit.CheckSkillRangeAllWithOutChain(false));  // the all-range record was a chain strike
    // The strike record lists the target as damaged, so the chain is found for it; the unit itself
    // is not in that list.
    EXPECT_TRUE(unit.CheckUseSkillChain(&target));
    EXPECT_FALSE(unit.CheckUseSkillChain(&unit));

    // The question goes through the attacker: the target's record names who hit it, and that
    // unit's records are then searched. NONE as the range does not stand in the way of the
    // all-range strike.
    target.SkillRecord().HitAttacker = &unit;
    EXPECT_TRUE(target.IsCheckAllSkillRecordHitAttack(true, SKILL_TARGET_TEAM_TYPE::ENEMY, SKILL_RANGE_TYPE::NONE));
    EXPECT_FALSE(target.IsCheckAllSkillRecordHitAttack(true, SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::SINGLE));

    unit.ResetSkillRecordList();
    EXPECT_TRUE(unit.SkillRecordList.empty());
}

TEST_F(CharacterBattleTest, BuffNoticesWaitInTurnAndTakeTheEquipmentColour) {
    CCharacterBattle& unit = Unit();
    // A value other than 0 is set first, so that the change made by PlayBuffEffect can be seen.
    unit.m_fBuffEffectInterval = 0.3f;
    unit.PlayBuffEffect("FX_A", &unit, Symbol(), true, true, false, 3);
    EXPECT_EQ(unit.m_fBuffEffectInterval, 0);  // the first of an empty queue shows at the next step
    unit.m_fBuffEffectInterval = 0.3f;
    // The queue already holds a notice, so the running interval is left alone and this one waits
    // its turn.
    unit.PlayBuffEffect("", &unit, Symbol(), true, false, false, 1);
    EXPECT_EQ(unit.m_fBuffEffectInterval, 0.3f);

    ASSERT_EQ(unit.m_BuffEffectDataQueue.size(), 2u);
    EXPECT_EQ(unit.m_BuffEffectDataQueue[0].BuffText, "x3");
    // Both notices were passed true as the general debuff flag. The first is for equipment and
    // takes the later flag, false, instead; the second is not and keeps true.
    EXPECT_FALSE(unit.m_BuffEffectDataQueue[0].IsDebuff);  // equipment: its own debuff flag
    EXPECT_TRUE(unit.m_BuffEffectDataQueue[0].IsEquip);
    EXPECT_TRUE(unit.m_BuffEffectDataQueue[1].IsDebuff);
}

TEST_F(CharacterBattleTest, ARevivalNeedsADyingUnitAndARevivalBuff) {
    CCharacterBattle& unit = Unit();
    // Refused twice for different reasons: first the unit is alive, then it is dying but holds no
    // revival buff. The second refusal must not change its state.
    EXPECT_FALSE(unit.CheckRevival(nullptr));
    unit.LiveType = CHARACTER_LIVE_TYPE::DYING;
    EXPECT_FALSE(unit.CheckRevival(nullptr));
    EXPECT_TRUE(unit.IsDying());
}

TEST_F(CharacterBattleTest, AWalkArrivesOnTheGroundPlaneAndLandsOnItsTarget) {
    CCharacterBattle::CMovingProcess walk;
    walk.Move(Vec3(0, 5, 0), 6);
    // The arrival distance lies between 0.04 and 0.06 and is measured without the height, so a
    // target 5 units above counts as reached.
    EXPECT_TRUE(walk.CheckArrived(Vec3(0.04f, 0, 0)));  // the height does not count
    EXPECT_FALSE(walk.CheckArrived(Vec3(0.06f, 0, 0)));
    EXPECT_EQ(walk.GetDirection(Vec3(0, 5, 0)), Vec3(0));

    walk.Move(Vec3(0.1f, 0, 0), 60);  // one step of 1 unit would pass it
    // The step is cut to the 0.1 that is left. Arrival is noticed only at the following update,
    // which returns no movement, so a caller has to go on updating after the last step.
    EXPECT_EQ(walk.Update(Vec3(0)), Vec3(0.1f, 0, 0));
    EXPECT_FALSE(walk.IsArrived);
    EXPECT_EQ(walk.Update(Vec3(0.1f, 0, 0)), Vec3(0));
    EXPECT_TRUE(walk.IsArrived);

    walk.Move(Vec3(10, 0, 0), 6);
    const Vec3 step = walk.Update(Vec3(0));
    EXPECT_FLOAT_EQ(step.x, 0.1f);
}

TEST_F(CharacterBattleTest, AFastWalkAlongAPathReachesEveryNodeAndThenItsPlace) {
    const Handle<CPass> pass = Spawn<CPass>();
    pass->m_NodeTransforms = {NodeAt(Vec3(2.5f, 0, 0)), NodeAt(Vec3(2.5f, 0, 3.7f))};

    CCharacterBattle::CMovingProcess walk;
    // The way is 2.5 + 3.7 + 3.5 = 9.7 units long, so about ten steps of 1 unit are walked, and
    // fewer than 20 leaves room for the arrivals.
    walk.MoveToPass(pass, Vec3(-1, 0, 3.7f), 60);  // 1 unit a step: far more than the arrival distance
    EXPECT_EQ(walk.TargetPosition, Vec3(2.5f, 0, 0));
    Vec3 position(0);
    int steps = 0;
    // The limit of 100 ends the loop if the walk jumps back and forth over a node and never
    // arrives.
    for (; steps < 100 && !walk.IsArrived; ++steps) position += walk.Update(position);
    EXPECT_TRUE(walk.IsArrived);
    EXPECT_LT(steps, 20);
    EXPECT_EQ(position, Vec3(-1, 0, 3.7f));
    // The path is let go at the end, so it does not steer the next walk.
    EXPECT_FALSE(walk.Pass);

    // A path is walked once per scene: the second walk goes straight to the place.
    walk.MoveToPass(pass, Vec3(4, 0, 0), 6);
    EXPECT_EQ(walk.TargetPosition, Vec3(4, 0, 0));

    // At the move speed a node is passed slightly, within reach, and handed on at the next step.
    const Handle<CPass> near = Spawn<CPass>();
    // The node is 0.08 away and the step is 0.1, so the unit ends 0.02 beyond it. That is within
    // the arrival distance, and the next update turns to the final place instead of walking back.
    near->m_NodeTransforms = {NodeAt(Vec3(0.08f, 0, 0))};
    walk.MoveToPass(near, Vec3(0, 0, 5), 6);
    const Vec3 passing = walk.Update(Vec3(0));
    EXPECT_FLOAT_EQ(passing.x, 0.1f);
    walk.Update(passing);
    EXPECT_EQ(walk.TargetPosition, Vec3(0, 0, 5));
}

TEST_F(CharacterBattleTest, ReturnsAndRetreatsSetTheirSpeeds) {
    CCharacterBattle& unit = Unit();
    unit.BattleTransform = NodeAt(Vec3(0));

    // A return from 5 units away is made in a fixed time, so the speed follows from the distance.
    // From 2 units away the ordinary move speed is used.
    unit.GetNode()->SetPosition(Vec3(5, 0, 0));
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_DEFENDER);
    EXPECT_FLOAT_EQ(unit.m_MovingProcess.Speed, 100);  // 5 units in 0.05 s
    EXPECT_TRUE(unit.IsCollisionPassEnemy);

    unit.GetNode()->SetPosition(Vec3(2, 0, 0));
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_DEFENDER);
    EXPECT_FLOAT_EQ(unit.m_MovingProcess.Speed, unit.m_fMoveSpeed);

    unit.BuffCCType = BUFF_CC_TYPE::BLOCK_TURN_ANI;
    // The walk is reset first, so that its arrived state cannot come from the returns above. The
    // held unit still enters the state but gets no way to go, which lets whoever waits for its
    // arrival carry on.
    unit.m_MovingProcess.Initialize();
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_DEFENDER);
    EXPECT_TRUE(unit.m_MovingProcess.IsArrived);  // held where it is
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::RETURN_DEFENDER);

    // The block is lifted again, as it would also hold the deck change moves below.
    unit.BuffCCType = BUFF_CC_TYPE::NONE;
    unit.GetNode()->SetPosition(Vec3(0));
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::DECK_CHANGE_HIDE);
    const Vec3 back = -CCharacterBattle::ESCAPE_DISTANCE * unit.GetNode()->Forward();
    EXPECT_EQ(unit.m_MovingProcess.TargetPosition, back);
    EXPECT_FLOAT_EQ(unit.m_MovingProcess.Speed, 14);  // 7 units in 0.5 s

    // Showing is the reverse of hiding: the unit is put at the place where hiding ends and walks
    // from there to its battle place, the origin.
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::DECK_CHANGE_SHOW);
    EXPECT_EQ(unit.GetNode()->Position(), back);
    EXPECT_EQ(unit.m_MovingProcess.TargetPosition, Vec3(0));
}

TEST_F(CharacterBattleTest, AnEscapingEnemyBacksAwayAndIsGoneOnArrival) {
    CCharacterBattle& unit = Unit(2, TEAM_TYPE::ENEMY);
    unit.GetNode()->SetPosition(Vec3(3, 0, 0));
    // The buff is there to be removed: an escape clears the list as it starts, not when the unit
    // arrives.
    Hold(unit, BUFF_TYPE::BT_MARKING, 2);
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_ESCAPE);
    EXPECT_TRUE(unit.BuffList().empty());
    const Vec3 away = Vec3(3, 0, 0) - CCharacterBattle::ESCAPE_DISTANCE * unit.GetNode()->Forward();
    EXPECT_EQ(unit.m_MovingProcess.TargetPosition, away);
    EXPECT_FLOAT_EQ(unit.m_MovingProcess.Speed, 14);

    // On the way nothing ends; on arrival the unit is dead and gone from the battle.
    Step();
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::RETURN_ESCAPE);
    EXPECT_TRUE(unit.IsInitialized);
    // The unit is set down at its target instead of walking the 0.5 s. The next step notices the
    // arrival, ends the state and removes the unit.
    unit.GetNode()->SetPosition(away);
    Step();
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::NONE);
    EXPECT_TRUE(unit.IsDead());
    EXPECT_FALSE(unit.IsInitialized);
}

TEST_F(CharacterBattleTest, AnApproachWithoutATargetStaysPut) {
    CCharacterBattle& unit = Unit();
    ExpectError("Attacking Target not found!!");
    // The state changes even though there is no target, and the walk counts as arrived, so nothing
    // waits for a movement that cannot come.
    unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::APPROACH);
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::APPROACH);
    EXPECT_TRUE(unit.m_MovingProcess.IsArrived);
}

TEST_F(CharacterBattleTest, AGroundApproachKeepsTheAttackersHeightAndAnAerialOneTakesTheTargets) {
    CCharacterBattle& unit = Unit();
    CCharacterBattle& target = Unit(2);
    unit.TargetCharacter = &target;
    const Node& enemy = *target.GetNode();
    target.GetNode()->SetPosition(Vec3(4, 2, 0));
    CSkillTemplet row;
    // The approach lists below have one entry each, to go with this single trigger name.
    row.TriggerNameList = {"Skill"};
    row.ApproachTime = 0.5f;
    const auto skill = MakeShared<CSkill>();
    skill->SkillTemplet = &row;
    unit.UsingSkill = skill;
    // A character may be without a controller; its radius then counts as 0 and the two stand
    // closer together.
    const auto radius = [](const CCharacter& c) {
        return c.m_CharacterController ? c.m_CharacterController->Radius : 0;
    };
    // The attacker stops in front of the target, along the target's own forward direction, with
    // both radii between the centres.
    const Vec3 front = enemy.Position() + (radius(unit) + radius(target)) * enemy.Forward();

    const struct {
        SKILL_APPROACH_TYPE type;
        float lift;
        float height;
    } cases[] = {{SKILL_APPROACH_TYPE::NORMAL, 0, 0}, {SKILL_APPROACH_TYPE::AERIAL, 1, 3}};
    for (const auto& c : cases) {
        skill->ReleaseTriggerName();
        row.ApproachTypeList = {c.type};
        row.ApproachYList = {c.lift};
        unit.ChangeMovingState(CCharacterBattle::MOVING_STATE::APPROACH);
        const Vec3 destination = unit.m_MovingProcess.TargetPosition;
        EXPECT_FLOAT_EQ(destination.y, c.height) << int(c.type);
        EXPECT_FLOAT_EQ(destination.x, front.x);
        // The speed is chosen so that the way takes the skill's approach time, 0.5 s, whatever its
        // length.
        EXPECT_FLOAT_EQ(unit.m_MovingProcess.Speed, glm::distance(Vec3(0), destination) / 0.5f);
    }
}

TEST_F(CharacterBattleTest, HeldEventsReplayByKindThenByArrival) {
    // The directed scenes are loaded for real; the test has no content to find them in.
    ExpectError("DirectedScene/");
    CCharacterBattle& unit = Unit();
    // While this is set, events are stored and not carried out, which is why no scene name has
    // been taken yet. Text, int and float events go into separate lists, so the order between
    // different kinds is lost and only the order within a kind remains.
    unit.PostponeEvent = true;
    unit.EventAdditiveSceneLoad("First");
    unit.EventSummonCharacter(7);
    unit.EventAdditiveSceneLoad("Second");
    unit.EventEnemyScale(2);
    EXPECT_TRUE(unit.AdditiveSceneName.empty());
    EXPECT_EQ(unit.PostponedEvents.size(), 2u);
    EXPECT_EQ(unit.PostponedEventsInt.size(), 1u);
    EXPECT_EQ(unit.PostponedEventsfloat.size(), 1u);

    // The summon is asked for once; the test has no spawn group for it.
    unit.EventFlushPostponeEvent();
    EXPECT_FALSE(unit.PostponeEvent);
    EXPECT_EQ(unit.AdditiveSceneName, "DirectedScene/Second");
    EXPECT_GT(TakeError("SpawnTemplet not Found!! [7]"), 0);
    EXPECT_TRUE(unit.PostponedEvents.empty());
    EXPECT_TRUE(unit.PostponedEventsInt.empty());
    EXPECT_TRUE(unit.PostponedEventsfloat.empty());

    // Dropped by a reset: a later flush replays nothing.
    unit.PostponeEvent = true;
    unit.EventAdditiveSceneLoad("Third");
    unit.EventSummonCharacter(8);
    // A reset drops the held events without running them, so neither the third scene nor summon 8
    // leaves a trace after the flush.
    unit.EventResetPostponeEvent();
    unit.EventFlushPostponeEvent();
    EXPECT_EQ(unit.AdditiveSceneName, "DirectedScene/Second");
    EXPECT_EQ(TakeError("SpawnTemplet not Found!! [8]"), 0);
}

TEST_F(CharacterBattleTest, EffectTargetsStartWithTheTarget) {
    CCharacterBattle& unit = Unit();
    CCharacterBattle& target = Unit(2);
    unit.TargetCharacter = &target;
    // The range says DOUBLE, but there is no second target yet, so only the main one is returned.
    // The second follows it once it is set.
    unit.SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::DOUBLE;
    EXPECT_EQ(unit.GetEffectTarget(), std::vector<CCharacterBattle*>{&target});
    unit.SubTargetCharacter = &unit;
    EXPECT_EQ(unit.GetEffectTarget(), (std::vector<CCharacterBattle*>{&target, &unit}));
    unit.TargetCharacter = {};
    unit.SkillRecord().SkillRangeType = SKILL_RANGE_TYPE::SINGLE;
    // Without a target the list is not empty but holds one null pointer, so a caller has to check
    // the entries and not only the size.
    EXPECT_EQ(unit.GetEffectTarget(), std::vector<CCharacterBattle*>{nullptr});
}

TEST_F(CharacterBattleTest, TheVisibilityListsPlaceEveryUnitOfTheBattleByItsSideAndTheSkillsRange) {
    CCharacterBattle& me = Unit(1);
    CCharacterBattle& mate = Unit(2);
    CCharacterBattle& target = Unit(3, TEAM_TYPE::ENEMY);
    CCharacterBattle& other = Unit(4, TEAM_TYPE::ENEMY);
    CBattleManager& manager = *CBattleManager::Instance();
    // The lists are made from the units registered with the manager, and they keep the order of
    // registration in which the expected lists are written.
    for (CCharacterBattle* unit : {&me, &mate, &target, &other}) ASSERT_TRUE(manager.AddCharacter(unit));
    me.TargetCharacter = &target;

    using List = std::vector<CCharacterBattle*>;
    struct Case {
        VISIBILITY_TYPE type;
        SKILL_RANGE_TYPE range;
        List show, hide;
    };
    using enum VISIBILITY_TYPE;
    const SKILL_RANGE_TYPE single = SKILL_RANGE_TYPE::SINGLE, all = SKILL_RANGE_TYPE::ALL;
    // Each unit goes into exactly one of the two lists. ENEMY shows the acting unit along with its
    // target, ENEMY_ONLY hides it, and the range decides whether the other enemy is shown as well.
    for (const Case& c : {
             Case{ENEMY, single, {&me, &target}, {&mate, &other}},
             Case{ENEMY, all, {&me, &target, &other}, {&mate}},
             Case{ENEMY_ONLY, single, {&target}, {&me, &mate, &other}},
             Case{ENEMY_ONLY, all, {&target, &other}, {&me, &mate}},
             Case{TEAM, single, {&me, &mate}, {&target, &other}},
             Case{ALL, single, {&me, &mate, &target, &other}, {}},
             Case{ME, single, {&me}, {&mate, &target, &other}},
             Case{OTHERS, single, {&mate, &target, &other}, {&me}},
             Case{NONE, single, {}, {&me, &mate, &target, &other}},
         }) {
        SCOPED_TRACE(EnumName(c.type) + " " + EnumName(c.range));
        // The range is read from the newest skill record, so it has to be set before the lists are
        // made.
        me.SkillRecord().SkillRangeType = c.range;
        List show, hide;
        me.MakeVisiblityList(c.type, show, hide);
        EXPECT_EQ(show, c.show);
        EXPECT_EQ(hide, c.hide);
    }

    // In the lobby only the unit itself is placed, whoever else is about.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    for (const Case& c : {Case{NONE, single, {}, {&me}}, Case{ME, single, {&me}, {}}, Case{OTHERS, single, {}, {}}}) {
        SCOPED_TRACE(EnumName(c.type));
        List show, hide;
        me.MakeVisiblityList(c.type, show, hide);
        EXPECT_EQ(show, c.show);
        EXPECT_EQ(hide, c.hide);
    }
    // The scene type belongs to a singleton, so the lobby must not remain set for the next test.
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::INTRO;
}

// The team focuses frame a side of the battle position and need no target; the target's own focuses need one.
TEST_F(CharacterBattleTest, TheTeamFocusesFrameTheirSideWithoutATargetButTheTargetsOwnNeedOne) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    position->m_CameraLookAtLeft = Node::Create("Left");
    position->m_CameraLookAtRight = Node::Create("Right");
    scene->m_BattlePositons.push_back(position);
    // The node starts inactive so that the camera and the dummy are in place before the controller
    // begins to run. The step after the activation gives it its first update.
    const Handle<Node> node = Node::Create("BattleCamera", nullptr, false);
    node->AddComponent<Camera>()->IsMain = true;
    const Handle<CCameraController> camera = node->AddComponent<CCameraController>();
    camera->m_CameraDummy = Node::Create("Dummy");
    node->SetActive(true);
    Step();

    CCharacterBattle& unit = Unit();
    struct Case {
        SKILL_FOCUS_TYPE focus;
        CAMERA_MODE mode;
    };
    using enum SKILL_FOCUS_TYPE;
    // The order matters, because a focus that cannot be used leaves the mode as it was. TARGET_FAR
    // has no target and keeps the FOCUS of the case before it; TARGET in the same way keeps
    // MID_FOCUS.
    for (const Case c : {Case{TARGET_TEAM_FAR, CAMERA_MODE::MID_FOCUS}, Case{TARGET_TEAM, CAMERA_MODE::FOCUS},
                         Case{TARGET_FAR, CAMERA_MODE::FOCUS}, Case{CHARACTER_TEAM_FAR, CAMERA_MODE::MID_FOCUS},
                         Case{TARGET, CAMERA_MODE::MID_FOCUS}}) {
        SCOPED_TRACE(EnumName(c.focus));
        unit.EventCameraByType(c.focus, 0, Vec3(0));
        EXPECT_EQ(camera->Mode(), c.mode);
    }

    // The clip's text names the focus among spaces; a name that is no focus moves nothing.
    unit.EventCamera("CHARACTER_FRONT,30,0,1,2");
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::FOCUS);
    unit.EventCamera(" CHARACTER_FAR , 30");
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::MID_FOCUS);
    // A known name sets FOCUS first, so the unknown one after it can be seen to leave the mode
    // alone.
    unit.EventCamera("CHARACTER,30");
    unit.EventCamera("CENTRE,30");
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::FOCUS);
}

TEST_F(CharacterBattleTest, AnApproachEventWalksToTheTargetInItsOwnTime) {
    CCharacterBattle& unit = Unit();
    ExpectError("UID[1] ID[2000001]");
    CCharacterBattle& target = Unit(2);
    unit.TargetCharacter = &target;
    // The text is parsed despite the space in front of each number. The unit has a target but no
    // skill, and the expected error names it by UID and ID.
    unit.EventApproach(" 0.4, 0.2");
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::APPROACH);
    EXPECT_TRUE(unit.IsNoGravity);  // set before the missing skill stops it
}

TEST_F(CharacterBattleTest, LifeStealAndHitRecoveryAreCappedByTheMaximum) {
    CCharacterBattle& unit = Unit();
    unit.CharacterData->SetMaxHP(10000);
    unit.Initialize(unit.CharacterData, TEAM_TYPE::USER, 1, true, 1, 1000, 10000);
    // The amounts are chosen above the limits: life steal is cut from 5000 to 2500, a quarter of
    // the maximum, and hit recovery from 1500 to 1000, a tenth of it.
    unit.SkillRecord().Vampiric = 5000;
    unit.AddSkillRecord(&unit);
    unit.SkillRecord().HitRecovery = 1500;
    unit.TargetCharacter = &unit;

    unit.OnReturnFinishAll();
    EXPECT_EQ(unit.HP(), 1000 + 2500 + 1000);
    // The records are rewritten with what was allowed, so a later reader sees the capped amounts.
    // The two heals come from different records, so all of them are gone through, not only the
    // newest.
    EXPECT_EQ(unit.SkillRecordList[0]->Vampiric, 2500);
    EXPECT_EQ(unit.SkillRecordList[1]->HitRecovery, 1000);
    EXPECT_FALSE(unit.TargetCharacter);
    unit.OnReturnFinishAll();  // healed once
    EXPECT_EQ(unit.HP(), 4500);
}

TEST_F(CharacterBattleTest, SharedDamageAtTheReturnKillsButSharingAmongManyNeverDoes) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    CCharacterBattle& actor = Unit();
    CCharacterBattle& unit = Unit(2);
    unit.BattleTransform = NodeAt(Vec3(0));
    bool passive = true;

    // Damage shared among many stops at 1 hit point: 4000 against 1000 HP leaves 1.
    unit.SkillRecord().MultiSharedDamage = 4000;
    unit.OnReturn(&actor, passive);
    EXPECT_FALSE(passive);
    EXPECT_EQ(unit.HP(), 1);
    EXPECT_EQ(unit.SkillRecord().MultiSharedDamage, 0);
    EXPECT_EQ(unit.MovingState, CCharacterBattle::MOVING_STATE::RETURN_DEFENDER);

    // The kill is credited to the actor's newest record, so the actor needs one before the unit
    // returns.
    actor.AddSkillRecord(&actor);
    // Plain shared damage has no such floor: 5 against the remaining 1 brings the unit to 0 and
    // starts its death. Both amounts are cleared when applied, so another return does not take
    // them again.
    unit.SkillRecord().SharedDamage = 5;
    unit.OnReturn(&actor, passive);
    EXPECT_EQ(unit.HP(), 0);
    EXPECT_EQ(unit.SkillRecord().SharedDamage, 0);
    EXPECT_EQ(actor.SkillRecord().KillCount, 1);
    EXPECT_NE(unit.LiveType, CHARACTER_LIVE_TYPE::ALIVE);
}

TEST_F(CharacterBattleTest, ATurnCountsAndEmptiesTheGaugeAndItsFinishCallbackRunsOnce) {
    CCharacterBattle& unit = Unit();
    unit.BattleTransform = NodeAt(Vec3(0));
    unit.AddActionPoint(1000, false);
    unit.OnTurn();
    EXPECT_TRUE(unit.IsTurnOwner);
    EXPECT_EQ(unit.TurnCount, 1);
    EXPECT_EQ(unit.ActionPoint(), 0);

    int calls = 0;
    unit.SetCallBackTurnFinish([&calls](CCharacterBattle&) { ++calls; });
    unit.AddSkillRecord(&unit);
    unit.OnTurnFinish();
    // The second call finds no callback any more: it is dropped when it has run, so each turn must
    // set its own.
    unit.OnTurnFinish();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(unit.SkillRecordList.empty());

    EXPECT_TRUE(unit.OnCommand());
    unit.LiveType = CHARACTER_LIVE_TYPE::DYING;
    // A dying unit refuses the command and leaves no skill reserved.
    EXPECT_FALSE(unit.OnCommand());
    EXPECT_EQ(unit.ReservedSkillType(), SKILL_TYPE::SKT_NONE);
}

TEST_F(CharacterBattleTest, ASkillWithoutATargetOrASkillDoesNotStart) {
    CCharacterBattle& unit = Unit();
    // Without a target the call returns false and marks no skill as playing. With one it gets as
    // far as the skill lookup, which fails with an error, since the character row lists no skill.
    EXPECT_FALSE(unit.UseSkill());
    EXPECT_FALSE(unit.SkillRecord().IsPlayingSkill);

    unit.TargetCharacter = &Unit(2);
    ExpectError("Skill not Found!!");
    EXPECT_FALSE(unit.UseSkill());
    EXPECT_FALSE(unit.UsingSkill);
    EXPECT_FALSE(unit.CanUseBurstSkill());
    EXPECT_EQ(unit.CanUseBurstCurrentSkill(), SKILL_TYPE::SKT_NONE);
}

TEST_F(CharacterBattleTest, ADoorOpensOnlyForThePlayersTeamOnTheMove) {
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    // The door asks the scene for its state, so the state machine must exist before MOVE can be
    // entered.
    scene->CreateStateMachine();
    CCharacterBattle& member = Unit();
    CCharacterBattle& enemy = Unit(2, TEAM_TYPE::ENEMY);
    const Handle<CapsuleCollider> memberBody = member.GetNode()->AddComponent<CapsuleCollider>();
    const Handle<CapsuleCollider> enemyBody = enemy.GetNode()->AddComponent<CapsuleCollider>();
    const Handle<CDoor> door = Spawn<CDoor>();
    // The tween sits on a child of the door's node, so opening has to look for it below the door
    // and start it.
    const Handle<CTween> swing = Node::Create("Leaf", door->GetNode())->AddComponent<CTweenScale>();

    door->OnTriggerEnter(memberBody);  // not on the move yet
    EXPECT_FALSE(door->isOpen);
    scene->ChangeState(BATTLE_STATE::MOVE);
    // The enemy is tried while the team is already moving, so that its side alone can be the
    // reason for the refusal.
    door->OnTriggerEnter(enemyBody);
    EXPECT_FALSE(door->isOpen);
    door->OnTriggerEnter(memberBody);
    EXPECT_TRUE(door->isOpen);
    EXPECT_TRUE(swing->IsPlaying());
    TakeError("");
}

TEST_F(CharacterBattleTest, ARevivalUsesTheBuffThatRunsOutFirstAndWipesTimedBuffs) {
    CCharacterBattle& unit = Unit();
    // 600 points are needed to see the return: half of them is 300, and the poison takes a fifth
    // of that gain, which leaves 240.
    unit.AddActionPoint(600, false);
    const auto lasting = Hold(unit, BUFF_TYPE::BT_REVIVAL, 3, 100);
    // With 1 turn left against 3 this buff is the one used, although the other comes first in the
    // list. Its value is a rate: 200 per mille of 1000 HP is 200, on top of the 1 hit point the
    // unit gets up with.
    const auto first = Hold(unit, BUFF_TYPE::BT_REVIVAL, 1, 200, OPTION_APPLYING_TYPE::OAT_RATE);
    const auto poison = Hold(unit, BUFF_TYPE::BT_DOT_POISON, 2);
    const auto endless = Hold(unit, BUFF_TYPE::BT_STAT, -1);
    unit.AddHP(-5000);
    unit.SetDie();
    ASSERT_TRUE(unit.IsDying());  // no fall: a revival waits

    EXPECT_TRUE(unit.CheckRevival(nullptr));
    EXPECT_TRUE(unit.IsAlive());
    EXPECT_EQ(unit.HP(), 1 + 200);  // 200 per mille of 1,000
    // Half the action point comes back, and the poison still takes its share of that gain.
    EXPECT_EQ(unit.ActionPoint(), 240);
    EXPECT_EQ(unit.SkillRecord().ReviveHP, 201);
    // The used buff and the poison are gone. The other revival and the buff without end survive,
    // and the unused revival has gained a turn, from 3 to 4.
    EXPECT_EQ(unit.m_BuffList, (std::vector<Shared<CBuff>>{lasting, endless}));
    EXPECT_EQ(lasting.Get()->RemainTurnCont, 4);
}

TEST_F(CharacterBattleTest, ARevivalWithoutEndFoundFirstIsTheOneUsed) {
    CCharacterBattle& unit = Unit();
    // A negative turn count means no end. Standing first in the list, this buff is used although
    // the other has a limit; its value of 50 is added as it is, 1 + 50 = 51, and the unused one
    // goes from 2 turns to 3.
    Hold(unit, BUFF_TYPE::BT_REVIVAL, -1, 50);
    const auto later = Hold(unit, BUFF_TYPE::BT_REVIVAL, 2, 70);
    unit.AddHP(-5000);
    unit.SetDie();
    EXPECT_TRUE(unit.CheckRevival(nullptr));
    EXPECT_EQ(unit.HP(), 51);
    EXPECT_EQ(later.Get()->RemainTurnCont, 3);
}

TEST_F(CharacterBattleTest, DamageOverTimeSlowsGainsAndHealBuffsShapeHeals) {
    CCharacterBattle& unit = Unit();
    Hold(unit, BUFF_TYPE::BT_DOT_POISON, 2);
    Hold(unit, BUFF_TYPE::BT_DOT_LIGHTNING, 2);
    // Poison takes a fifth of the action points gained, 1000 to 800, and lightning halves the AP,
    // 10 to 5.
    unit.AddActionPoint(1000, false);
    EXPECT_EQ(unit.ActionPoint(), 800);
    unit.SetAP(10);
    EXPECT_EQ(unit.AP(), 5);

    // Room for the heals that follow: they add 120, 60 and 100 to 500, which stays below 1000, so
    // the maximum does not distort a result.
    unit.AddHP(-500);
    Hold(unit, BUFF_TYPE::BT_INCREASE_RECEIVE_HEAL, 2, 200);
    // The buff adds 200 per mille to the heal, 100 to 120, and the return value is the raised
    // amount.
    EXPECT_EQ(unit.AddHP(100), 120);
    Hold(unit, BUFF_TYPE::BT_DOT_BLEED, 2);
    EXPECT_EQ(unit.AddHP(100), 60);                       // 120, then halved
    EXPECT_EQ(unit.AddHP(100, false, false, true), 100);  // modifiers ignored
    Hold(unit, BUFF_TYPE::BT_SEALED_RECEIVE_HEAL, 2);
    const int hp = unit.HP();
    // A sealed heal is reported as 0 and leaves the hit points as they were, whatever the other
    // heal buffs say.
    EXPECT_EQ(unit.AddHP(100), 0);
    EXPECT_EQ(unit.HP(), hp);
}

TEST_F(CharacterBattleTest, AnUndeadUnitKeepsOneHitPointAndShowsItOnce) {
    CCharacterBattle& unit = Unit();
    const auto undead = Hold(unit, BUFF_TYPE::BT_UNDEAD, 2);
    unit.AddHP(-5000);
    EXPECT_EQ(unit.HP(), 1);
    EXPECT_TRUE(undead.Get()->IsShowFirstEffect);
    // The buff saves the unit again, but its notice was already shown, so the queue still holds
    // one entry.
    unit.AddHP(-5000);
    EXPECT_EQ(unit.HP(), 1);
    EXPECT_EQ(unit.m_BuffEffectDataQueue.size(), 1u);
    // The third argument goes past the buff: the same damage now brings the unit to 0 although the
    // buff is still held.
    unit.AddHP(-5000, false, true);
    EXPECT_EQ(unit.HP(), 0);
}

TEST_F(CharacterBattleTest, AnUndeadSaveShowsItsRowsTextAndNoWordsWhereTheRowHasNone) {
    for (const char* key : {"", "BUFF_UNDEAD_SAVE"}) {
        SCOPED_TRACE(key);
        CCharacterBattle& unit = Unit();
        Hold(unit, BUFF_TYPE::BT_UNDEAD, 2);
        // Set after Hold, which creates the row, and before the damage, because the notice takes
        // its text at the moment the unit is saved.
        if (*key) LastRow().ActivateTextSymbol = Symbol(key);
        unit.AddHP(-5000);
        ASSERT_EQ(unit.m_BuffEffectDataQueue.size(), 1u);
        EXPECT_EQ(unit.m_BuffEffectDataQueue[0].BuffText, *key ? Symbol(key).GetText() : "");
    }
}
