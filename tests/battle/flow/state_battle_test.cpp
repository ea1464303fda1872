/*
 * Checks the battle state by setting its fields directly, moving it on by a call or by stepped
 * frames, and reading back its sub-state, the units and the scene. A base fixture puts one user
 * unit and one enemy into a scene over small tables; its derivatives make the state the scene's
 * current one, open a real-time match, or add a battle position for revivals. Turns run from the
 * tick through turn, command and skill to the return, where counters, falls and results are
 * settled. The battle manager, player data, options and scene are shared globals, so values a test
 * changes there can reach the next test.
 */
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_entry.h"
#include "battle/flow/states/state_result.h"

#include "base/json.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/realtime_match_start.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/random.h"
#include "features/irregular/infiltrate.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "scenes/scene_manager.h"

namespace {

/// One user unit and one enemy in a scene, with the battle state driven by hand, frame by frame.
class StateBattleTest : public TableTest {
protected:
    // The order matters: the rows are loaded first because Unit builds characters from them by ID,
    // and the scene is spawned before the units because each is put into one of its teams. The
    // state gets its own machine here, not the scene's, so in this fixture nothing updates it
    // unless a test calls it.
    StateBattleTest() {
        // The user's character has a first skill at its first level, which it plays on an enemy.
        // Its extra and second skills are on itself.
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Speed_Min="100" Speed_Max="100" Skill_1="10"
                 Skill_2="11" Skill_3="12" HP_Min="1000" HP_Max="1000"/>
            <Row ID="201" Type="CT_BOSS_MONSTER" Speed_Min="100" Speed_Max="100" HP_Min="1000" HP_Max="1000"/>
            <Row ID="102" Atk_Min="300" Atk_Max="300" Skill_1="13" Skill_2="14"/>
            <Row ID="103" Atk_Min="500" Atk_Max="500" Skill_1="13" Skill_2="14"/>
            <Row ID="2000009" HP_Min="1000" HP_Max="1000"/>
            <Row ID="104" Skill_1="15" Skill_2="16" Skill_3="17"/>)");
        // The skills split the characters into roles that the tests rely on: 101 has no chain
        // skill, 102 and 103 can back up, and 104 alone can strike. A test that needs somebody
        // able to join a chain must pick its ID accordingly.
        LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY"/>
            <Row ID="11" SkillType="SKT_EXTRA" TargetTeamType="ME"/>
            <Row ID="12" SkillType="SKT_SECOND" TargetTeamType="ME"/>
            <Row ID="13" SkillType="SKT_BACKUP_AERIAL" TargetTeamType="ENEMY"/>
            <Row ID="14" SkillType="SKT_BACKUP_GROUND" TargetTeamType="ENEMY"/>
            <Row ID="15" SkillType="SKT_STRIKE_AERIAL" TargetTeamType="ENEMY"/>
            <Row ID="16" SkillType="SKT_STRIKE_GROUND" TargetTeamType="ENEMY"/>
            <Row ID="17" SkillType="SKT_STRIKE_FINISH" TargetTeamType="ENEMY"/>)");
        // Each skill gets a single first level without a cool-down. Tests about cool-downs or
        // higher levels load level rows of their own.
        LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="10" SkillLevel="1"/>
            <Row ID="2" SkillID="11" SkillLevel="1"/> <Row ID="3" SkillID="12" SkillLevel="1"/>
            <Row ID="4" SkillID="13" SkillLevel="1"/> <Row ID="5" SkillID="14" SkillLevel="1"/>
            <Row ID="6" SkillID="15" SkillLevel="1"/> <Row ID="7" SkillID="16" SkillLevel="1"/>
            <Row ID="8" SkillID="17" SkillLevel="1"/>)");
        // The gauge holds 1000 points, and a unit here has a speed of 100. A gain of at least its
        // speed per tick fills an empty gauge within ten ticks, which is what the frame limits
        // further down are measured against.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
                                                   <Row ID="CHARGE_CP" ValueString="10,12,15,20"/>
                                                   <Row ID="MAX_AP" ValueString="100"/>)");
        CPlayer::GameType = GAME_TYPE::QTM;
        scene = Spawn<CDungeonScene>();
        machine = Spawn<CStateMachine>();
        state = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
        user = Unit(1, 101, TEAM_TYPE::USER);
        // The enemy's UID lies far above the small ones given to user units, so tests can add
        // units from 2 upwards without meeting it. Records and logs are looked up by UID, and a
        // duplicate would mix two units.
        boss = Unit(100000000000, 201, TEAM_TYPE::ENEMY);
    }

    // Adds a unit to the battle in the next free place of its side, so the order of the calls
    // decides the slots: the fixture's own user is first, and one added later comes after it. The
    // returned pointer does not own the unit.
    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE teamType) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id}), teamType, 1, true);
        (teamType == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        // Being in a team is not enough. The manager keeps its own list, from which the battle log
        // is drawn, so a unit can leave its team and still be reported, as the tests of fallen
        // units show.
        CBattleManager::Instance()->AddCharacter(unit.Get());
        return unit.Get();
    }

    // Game type and automatic play are global and outlive the scene. Putting them back here lets a
    // test switch either one without restoring it, even when an assertion ends the test early.
    ~StateBattleTest() override {
        CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
        COption::SetAutoMode(false);
    }

    Handle<CDungeonScene> scene;
    Handle<CStateMachine> machine;
    // Held as a shared object because the derived fixture also hands it to the scene's state list
    // and the machine.
    Shared<CStateBattle> state;
    CCharacterBattle* user = nullptr;
    CCharacterBattle* boss = nullptr;
};

}  // namespace

// The boss is queued ahead of the user although their speeds are equal, so what decides the turn
// is the queue's order alone.
TEST_F(StateBattleTest, TheNextQueuedUnitStartsItsTurnAndIsCountedBySide) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CBattleManager::Instance()->InsertTurnQueue(boss, false);
    CBattleManager::Instance()->InsertTurnQueue(user, false);
    scene->DeckChangeRemainTurnCount = 3;

    state->OnUpdate();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN);
    EXPECT_EQ(state->ActiveCharacter.Get(), boss);
    EXPECT_EQ(state->TurnOwnerCharacter.Get(), boss);
    EXPECT_EQ(scene->TurnIndex(), 1);
    EXPECT_EQ(scene->BossTurnCount(), 1);
    EXPECT_EQ(scene->UserTurnCount(), 0);
    // The wait for the next deck change runs down with an enemy's turn too: 3 becomes 2 although
    // no user unit has acted.
    EXPECT_EQ(scene->DeckChangeRemainTurnCount, 2);
    EXPECT_FLOAT_EQ(state->TurnTime, CStateBattle::TURN_TIME);

    // Only the tick takes units from the queue.
    state->OnUpdate();
    // The user is still queued at this point. A second update during the boss's turn must leave it
    // there, or two units would act in one turn.
    EXPECT_EQ(state->ActiveCharacter.Get(), boss);
    EXPECT_EQ(scene->TurnIndex(), 1);
}

// The calls pass 1, 1 and 2. The first is swallowed and the count stays at 0, so the next call
// passes 1 again and is taken, and the third makes it 2.
TEST_F(StateBattleTest, TheFirstUserTurnOfABattleIsNotCountedAndAutoPlayFromTheStartIsNoted) {
    COption::SetAutoMode(true);
    std::vector<int> counts;
    for (int turn = 0; turn < 3; ++turn) {
        scene->SetUserTurnCount(scene->UserTurnCount() + 1);
        counts.push_back(scene->UserTurnCount());
    }
    EXPECT_EQ(counts, (std::vector{0, 1, 2}));
    EXPECT_TRUE(scene->AutoModeCheck);

    // Auto play switched on only once two turns have been counted is not from the start.
    scene->AutoModeCheck = false;
    // The note was cleared by hand just before, so only this call could set it again. With a count
    // of 3 it must not, even though automatic play is on.
    scene->SetUserTurnCount(3);
    EXPECT_FALSE(scene->AutoModeCheck);
}

TEST_F(StateBattleTest, AUnitThatCannotBeCommandedPassesItsTurnInsteadOfWaiting) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    COption::SetAutoMode(true);
    CBattleManager::Instance()->InsertTurnQueue(user, false);
    state->OnUpdate();
    ASSERT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN);

    state->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
    // Three frames are the allowance. The bound makes a unit stuck at its command fail the
    // expectation below instead of hanging the run.
    for (int frame = 0; frame < 3 && state->CurSubState == CStateBattle::SUB_STATE::COMMAND; ++frame) state->OnUpdate();
    EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
}

// The active unit and the target are both valid, so the sub-state is the one thing that can refuse
// the calls. Neither may move the state on or leave a target behind for a later command.
TEST_F(StateBattleTest, SkillsAndTargetsAreIgnoredOutsideTheCommand) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->CurSubState = CStateBattle::SUB_STATE::TICK;
    state->SelectSkill(SKILL_TYPE::SKT_FIRST);
    state->SelectTarget(boss);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
    EXPECT_EQ(user->TargetCharacter.Get(), nullptr);
}

// Five units are lined up for a chain of four blows, so one striker is left over to show what
// happens after the boss is dead.
TEST_F(StateBattleTest, AChainStrikesFromTheGroundThreeTimesThenFinishesAndStopsOnceItsBossHasFallen) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    std::vector<CCharacterBattle*> side;
    for (int64_t uid = 2; uid <= 6; ++uid) side.push_back(Unit(uid, 104, TEAM_TYPE::USER));
    // The chain is set up by hand instead of being started, which leaves out its cost in points
    // and the deck's order. The strikers are then called in the order of this list.
    state->ChainType = CHAIN_TYPE::SKILL_CHAIN;
    for (CCharacterBattle* striker : side) state->m_StrikerList.emplace_back(striker);
    const SKILL_TYPE expected[] = {SKILL_TYPE::SKT_STRIKE_GROUND, SKILL_TYPE::SKT_STRIKE_GROUND,
                                   SKILL_TYPE::SKT_STRIKE_GROUND, SKILL_TYPE::SKT_STRIKE_FINISH};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // Each call takes the striker at the head of the list, reserves its skill by its place in
        // the chain and raises the sequence. Calls one to three give a ground strike, and the
        // fourth gives the finish.
        state->CallChainStriker(boss);
        EXPECT_EQ(state->ActiveCharacter.Get(), side[i]);
        EXPECT_EQ(side[i]->ReservedSkillType(), expected[i]);
        EXPECT_EQ(side[i]->TargetCharacter.Get(), boss);
        EXPECT_EQ(state->ChainSequence, int(i) + 1);
    }
    boss->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    state->CallChainStriker(boss);
    // The fifth call on a dead target changes nothing: the fourth striker stays active and the
    // fifth keeps its place in the list.
    EXPECT_EQ(state->ActiveCharacter.Get(), side[3]);
    EXPECT_EQ(state->GetNextStriker(), side[4]);  // left for the next chain to clear
}

// Covers a substitution and a cool-down rule together. A finish that cannot be used falls back to
// the ground strike on a grounded target and to the aerial strike on one in the air.
TEST_F(StateBattleTest, AnUnusableStrikeFinishBecomesTheStrikeForTheTargetsFootingAndAnExtraActionKeepsItsCooldown) {
    // Both strikes get a cool-down of 2 here, while the finish has none. Under the fixture's own
    // rows the two kinds of action could not be told apart by their cool-downs.
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="6" SkillID="15" SkillLevel="1" Cool="2"/>
        <Row ID="7" SkillID="16" SkillLevel="1" Cool="2"/> <Row ID="8" SkillID="17" SkillLevel="1"/>)");
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    struct Case {
        bool grounded;
        bool extraAction;
        SKILL_TYPE used;
        int cool;
    };
    int64_t uid = 10;
    for (const Case c :
         {Case{true, false, SKILL_TYPE::SKT_STRIKE_GROUND, 0}, Case{false, true, SKILL_TYPE::SKT_STRIKE_AERIAL, 2}}) {
        SCOPED_TRACE(c.grounded);
        // A new striker for each case, with UIDs 11 and 12, so that neither the cool-downs nor the
        // record of the first case carries over.
        CCharacterBattle* striker = Unit(++uid, 104, TEAM_TYPE::USER);
        striker->AddSkillRecord(striker);
        striker->SkillRecord().IsAdditiveAction = c.extraAction;
        striker->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;  // which is what makes the finish unusable
        // Both strikes start with 2 turns left, and the fallback is played all the same. The value
        // afterwards shows what the use did: an ordinary action leaves 0, an extra action leaves
        // the 2 untouched.
        for (const SKILL_TYPE type : {SKILL_TYPE::SKT_STRIKE_AERIAL, SKILL_TYPE::SKT_STRIKE_GROUND})
            striker->SkillManager()->GetSkill(type)->SetCurrentCool(2);
        boss->IsGrounded = c.grounded;
        striker->TargetCharacter = boss;
        striker->SetReservedSkillType(SKILL_TYPE::SKT_STRIKE_FINISH);

        ASSERT_TRUE(striker->UseSkill());
        ASSERT_TRUE(striker->UsingSkill);
        EXPECT_EQ(striker->UsingSkill->Type(), c.used);
        EXPECT_EQ(striker->UsingSkill->CurrentCool(), c.cool);
        EXPECT_TRUE(striker->SkillRecord().IsPlayingSkill);
    }
}

// The simulator plays no animation: the skill's factor is summed from its damage rows, each hit of a row counted and a
// row that names no hit count counted once.
TEST_F(StateBattleTest, TheSimulatorWeighsASkillByEveryHitOfItsDamageRows) {
    // Skill 10 is named by the first two rows: 300 once, and 200 for each of 3 hits, which makes
    // 300 + 600 = 900. The third row belongs to skill 11 alone, and its 5000 would stand out at
    // once if it were summed in.
    LoadRows(TEMPLET_TYPE::CharacterDamageTemplet, R"(<Row ID="1" SkillIDList="10" DamageFactor="300"/>
        <Row ID="2" SkillIDList="10,11" DamageFactor="200" MultiHit="true" MaxHitCount="3"/>
        <Row ID="3" SkillIDList="11" DamageFactor="5000"/>)");
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    user->AddSkillRecord(user);
    user->TargetCharacter = boss;
    user->SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
    ASSERT_TRUE(user->UseSkill());
    EXPECT_EQ(user->SkillRecord().TotalSkillFactor, 900);
}

// Runs the same double skill with and without the buff. Without it the second enemy becomes the
// sub-target; with it there is no sub-target, and the record says single as well.
TEST_F(StateBattleTest, ASingleRangeBuffNarrowsADoubleSkillToItsMainTarget) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
        <Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY" RangeType="DOUBLE"/>
        <Row ID="11" SkillType="SKT_EXTRA" TargetTeamType="ME"/> <Row ID="12" SkillType="SKT_SECOND" TargetTeamType="ME"/>)");
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    // A double skill needs somebody besides its main target. Without this second enemy the
    // sub-target would be empty in both passes and the test would prove nothing.
    CCharacterBattle* other = Unit(100000000001, 201, TEAM_TYPE::ENEMY);
    // The buff refers to this record by its address, so the record is declared outside the loop
    // and stays in place while the attacker acts.
    CBuffTemplet narrowing;
    narrowing.ID = 1;
    narrowing.Type = BUFF_TYPE::BT_SKILL_RANGE_SINGLE;
    narrowing.StackCount = 1;
    narrowing.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
    for (const bool narrowed : {false, true}) {
        SCOPED_TRACE(narrowed);
        // The two passes use different attackers, with UIDs 20 and 21, so the sub-target found in
        // the first cannot be mistaken for a result of the second.
        CCharacterBattle* attacker = Unit(20 + int64_t(narrowed), 101, TEAM_TYPE::USER);
        attacker->AddSkillRecord(attacker);
        if (narrowed) {
            const auto buff = MakeShared<CBuff>();
            buff->Templet = &narrowing;
            buff->Owner = attacker;
            buff->Caster = attacker;
            buff->CasterUID = attacker->UID();
            buff->RemainTurnCont = -1;
            attacker->m_BuffList.push_back(buff);
        }
        attacker->TargetCharacter = boss;
        attacker->SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
        ASSERT_TRUE(attacker->UseSkill());
        EXPECT_EQ(attacker->SubTargetCharacter.Get(), narrowed ? nullptr : other);
        EXPECT_EQ(attacker->SkillRecord().SkillRangeType,
                  narrowed ? SKILL_RANGE_TYPE::SINGLE : SKILL_RANGE_TYPE::DOUBLE);
    }
}

// An attack on the whole enemy side hits harder the fewer they are: each of 2 enemies takes the attacker's
// enemy-team bonus twice (4 - 2), while 4 enemies take none of it.
TEST_F(StateBattleTest, AnAttackOnAllEnemiesGainsItsBonusForEachMissingEnemy) {
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(
        <Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY" RangeType="ALL"/>
        <Row ID="11" SkillType="SKT_EXTRA" TargetTeamType="ME"/> <Row ID="12" SkillType="SKT_SECOND" TargetTeamType="ME"/>)");
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    CBuffTemplet bonus;
    bonus.ID = 1;
    bonus.Type = BUFF_TYPE::BT_DMG_ENEMY_TEAM_DECREASE;
    bonus.Value = 100;
    bonus.StackCount = 1;
    bonus.CallerSkillTypeList = {SKILL_TYPE::SKT_ALL};
    CCharacterBattle* second = Unit(100000000001, 201, TEAM_TYPE::ENEMY);
    int64_t uid = 20;
    // 1000 is the plain rate. With two enemies the bonus of 100 counts 4 - 2 = 2 times and gives
    // 1200; with four it counts 0 times and the rate stays at 1000.
    for (const auto& [enemies, rate] : {std::pair{2, 1200}, std::pair{4, 1000}}) {
        SCOPED_TRACE(enemies);
        while (int(scene->m_EnemyTeam.MemberList().size()) < enemies) Unit(100000000000 + ++uid, 201, TEAM_TYPE::ENEMY);
        CCharacterBattle* attacker = Unit(++uid, 101, TEAM_TYPE::USER);
        attacker->AddSkillRecord(attacker);
        const auto buff = MakeShared<CBuff>();
        buff->Templet = &bonus;
        buff->Owner = attacker;
        buff->Caster = attacker;
        buff->CasterUID = attacker->UID();
        buff->RemainTurnCont = -1;
        attacker->m_BuffList.push_back(buff);
        // The rate is read from the record of each enemy struck, not from the attacker's. Every
        // enemy therefore gets a new record before the blow, and the second pass does not see the
        // rate of the first.
        for (const Handle<CCharacterBattle>& enemy : scene->m_EnemyTeam.MemberList())
            enemy->AddSkillRecord(enemy.Get());
        attacker->TargetCharacter = boss;
        attacker->SetReservedSkillType(SKILL_TYPE::SKT_FIRST);
        ASSERT_TRUE(attacker->UseSkill());
        // Looking at the second enemy as well as the main target shows that the bonus applies
        // across the whole side.
        for (CCharacterBattle* enemy : {boss, second}) EXPECT_EQ(enemy->SkillRecord().DamageRate, rate);
    }
}

TEST_F(StateBattleTest, ATargetOfTheWrongSideIsIgnoredAndOneOfTheRightSidePlaysTheSkill) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    // The simulator plays no animation, so the selection can be carried through to the playing
    // skill without a model or a clip.
    CPlayer::GameType = GAME_TYPE::QTM_SIMULATOR;
    user->AddSkillRecord(user);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    state->SelectSkill(SKILL_TYPE::SKT_FIRST);  // aimed at the enemy

    // A refused target leaves the unit at its command with nothing aimed, so the player can still
    // choose another. Moving on here would play the skill without a valid target.
    EXPECT_FALSE(state->SelectTarget(user));
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
    EXPECT_EQ(user->TargetCharacter.Get(), nullptr);

    EXPECT_TRUE(state->SelectTarget(boss));
    EXPECT_EQ(user->TargetCharacter.Get(), boss);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::PLAY_SKILL);
    EXPECT_TRUE(user->SkillRecord().IsPlayingSkill);
}

// The user starts the chain and is not among those called. Characters of ID 103 attack with 500
// against 300 for ID 102, and the two equals are taken in slot order.
TEST_F(StateBattleTest, ABackupChainCallsTheStrongestOthersThatCanBackUpAsFarAsThereAreAny) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* weak = Unit(2, 102, TEAM_TYPE::USER);
    CCharacterBattle* strong = Unit(3, 103, TEAM_TYPE::USER);
    CCharacterBattle* alsoStrong = Unit(4, 103, TEAM_TYPE::USER);
    // Starting the chain already sends out the first backup, which is why the sequence stands at 1
    // at once and a single further call uses up the two that were asked for.
    state->StartBackupChain(user, 2, boss);
    EXPECT_EQ(state->ActiveCharacter.Get(), strong);  // the higher attack, the first slot of equals
    EXPECT_EQ(strong->ReservedSkillType(), SKILL_TYPE::SKT_BACKUP_GROUND);
    EXPECT_EQ(state->ChainSequence, 1);
    EXPECT_EQ(state->GetNextStriker(), alsoStrong);
    state->CallBackupStriker(boss);
    EXPECT_EQ(state->ActiveCharacter.Get(), alsoStrong);
    EXPECT_EQ(state->GetNextStriker(), nullptr);

    // With one other able to back up, two asked for call that one.
    scene->m_UserTeam.Remove(strong);
    // With both stronger units gone, the weaker one is the only other member with a backup skill.
    // Asking for two must then call one and leave nobody waiting, not fail.
    scene->m_UserTeam.Remove(alsoStrong);
    state->StartBackupChain(user, 2, boss);
    EXPECT_EQ(state->ActiveCharacter.Get(), weak);
    EXPECT_EQ(state->GetNextStriker(), nullptr);
}

TEST_F(StateBattleTest, TheAttackingSideIsThatOfTheActiveUnitEvenWhenItActsFromAFall) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    // Without an active unit there is no attacking side, and the answer is null. Callers have to
    // allow for that between turns.
    EXPECT_EQ(state->GetAttackTeam(), nullptr);
    state->ActiveCharacter = Handle<CCharacterBattle>(boss);
    boss->AddSkillRecord(boss);
    for (const bool fromAFall : {false, true}) {
        // Both values of the flag are tried because the side must follow the unit alone. Were it
        // swapped by the flag, the boss would strike its own team.
        boss->SkillRecord().IsUseDemiAsteRevive = fromAFall;
        EXPECT_EQ(state->GetAttackTeam(), &scene->m_EnemyTeam);
        EXPECT_EQ(state->GetDefenceTeam(), &scene->m_UserTeam);
    }
}

TEST_F(StateBattleTest, ARevivedUnitsSecondSkillWaitsForTheCounterThatItsArrivalSetOff) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* revived = Unit(2, 101, TEAM_TYPE::USER);
    revived->AddSkillRecord(revived);
    // A counter is already waiting when the revived unit wants to play its second skill. The two
    // cannot act at once, and the counter goes first.
    CBattleManager::Instance()->InsertCounterTurnQueue(user, SKILL_TYPE::SKT_FIRST, boss, nullptr);

    // True means that the counter has taken over. The revived unit is then remembered as pending,
    // because its skill would otherwise be lost when the counter becomes the active action.
    ASSERT_TRUE(state->TryRunReviveChangeCounterBeforeSecondSkill(revived));
    EXPECT_EQ(state->ActiveCharacter.Get(), user);  // the counter first
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    EXPECT_EQ(state->m_PendingReviveChangeSecondSkillCharacter.Get(), revived);

    // The counter's end of turn then brings the second skill, once.
    ASSERT_TRUE(state->TryRunPendingReviveChangeSecondSkill());
    EXPECT_EQ(state->ActiveCharacter.Get(), revived);
    // The second skill is played as a turn of the revived unit's own, so it replaces the turn
    // owner as well as the active unit.
    EXPECT_EQ(state->TurnOwnerCharacter.Get(), revived);
    EXPECT_EQ(revived->ReservedSkillType(), SKILL_TYPE::SKT_SECOND);
    // The pending unit is forgotten as soon as its skill starts, so asking again finds nothing.
    // Kept, it would play the skill at each later end of a turn.
    EXPECT_FALSE(state->TryRunPendingReviveChangeSecondSkill());

    // Without a counter waiting, nothing holds the second skill back.
    EXPECT_FALSE(state->TryRunReviveChangeCounterBeforeSecondSkill(revived));
}

TEST_F(StateBattleTest, ABattleAfterARealTimeMatchGoesOnDrawingFromThatMatch) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    // The generator is a static member of the match and so outlasts it. Filling it by hand puts
    // the battle in the position of one that follows such a match.
    CPvpRealtimeMatch::m_BattleRandom.emplace(1234);

    state->OnStart();
    EXPECT_TRUE(CPvpRealtimeMatch::m_BattleRandom.has_value());
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
    state->OnEnd();
}

// The two hooks are treated differently. The start hook is called and then emptied, so that
// entering the state again does not repeat it, while leaving the state does not call the end hook
// at all.
TEST_F(StateBattleTest, ItsStartRunsTheOneShotStartHookAndItsEndLeavesTheEndHookAlone) {
    int started = 0;
    int ended = 0;
    state->OnStartActionEvent = [&](CState&) { ++started; };
    state->OnEndActionEvent = [&](CState&) { ++ended; };
    state->OnStart();
    state->OnEnd();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(state->OnStartActionEvent);
    EXPECT_EQ(ended, 0);
}

TEST_F(StateBattleTest, TheMissionsStartInTheLastWaveAndInTheOnlyWaveOfASingleWaveStage) {
    LoadRows(TEMPLET_TYPE::DungeonMissionTemplet, R"(<Row ID="4" Type="DMT_USED_HEAL" TypeValue="1"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7" DungeonMode="DM_NORMAL" ClearMissionID="4"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(7);
    ASSERT_TRUE(scene->DungeonTemplet);
    struct Case {
        int waves;
        int wave;  ///< the current one, from 0
        bool missions;
    };
    // The cases are a single wave, the first of two and the second of two. Missions are expected
    // exactly where the current wave is the last one.
    for (const Case c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave + 1 << " of " << c.waves);
        // All cases share one manager and one scene. Emptying the mission list and resetting the
        // indexes by hand keeps the first case, which does start missions, from answering for the
        // second.
        CBattleManager::Instance()->BattleMissionLogInfoList.reset();
        scene->m_BattlePositons.clear();
        const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
        // Each spawn pack on the position stands for one wave. Empty packs are enough, since it is
        // the number of waves that matters here and not who appears in them.
        for (int i = 0; i < c.waves; ++i) position->m_SpawnPackList.push_back(MakeShared<CSpawnPack>());
        scene->m_BattlePositons.push_back(position);
        scene->BattlePositionIndex = 0;
        scene->BattleSequenceIndex = 0;
        scene->IsLastBattle = false;
        // The later wave is reached through the scene's own advance rather than by setting an
        // index, so whatever it notes about the last battle is brought up to date too.
        for (int i = 0; i < c.wave; ++i) ASSERT_TRUE(scene->NextBattle());

        state->OnStart();
        EXPECT_EQ(CBattleManager::Instance()->IsBattleMission(), c.missions);
        state->OnEnd();
    }
}

namespace {

/// The battle state as the scene's current state, so that units queue themselves when they become due.
class StateBattleRunningTest : public StateBattleTest {
protected:
    // The list is indexed by the state's enum value, so it is sized to hold the real-time result.
    // Every slot but the battle's stays empty: a test that goes on to a result must first put a
    // state there. Changing the machine's state enters the battle, and from then on stepped frames
    // drive it.
    StateBattleRunningTest() {
        scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
        scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = state;
        scene->m_StateMachine = machine;
        machine->ChangeState(state);
    }
};

}  // namespace

// The sub-state is assigned directly in both halves, so nothing that entering it would set off can
// account for the outcome. A pass during the skill is ignored because the action is already under
// way; at the command it leads to the end of the turn.
TEST_F(StateBattleRunningTest, PassingTheTurnEndsItOnlyWhileTheUnitHasNotStartedItsSkill) {
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->CurSubState = CStateBattle::SUB_STATE::PLAY_SKILL;
    scene->PassTurn();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::PLAY_SKILL);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    scene->PassTurn();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::RETURN);
}

// Automatic play that has chosen a skill but finds nobody to aim it at gives the turn up; left at its command, the
// unit would hold the battle there for good.
TEST_F(StateBattleRunningTest, AnAutomaticTurnWithoutATargetPassesInsteadOfWaitingAtItsCommand) {
    COption::SetAutoMode(true);
    CBuffTemplet silence;
    silence.Type = BUFF_TYPE::BT_SILENCE;  // leaves only the first skill, which aims at the enemies
    auto buff = MakeShared<CBuff>();
    buff->Templet = &silence;
    user->m_BuffList.push_back(buff);
    // The silence leaves the first skill, which aims at enemies, and the last enemy is now gone.
    // So a skill can be chosen but no target can.
    scene->m_EnemyTeam.Remove(boss);

    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
    state->OnUpdate();
    // One update has to be enough: the failure is logged once and the turn is given up in the same
    // frame. A count above one would mean that the unit tried again.
    EXPECT_EQ(TakeError("Failed to select Target!!"), 1);
    EXPECT_EQ(CountWarnings("no target to choose"), 1);
    EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
}

// A strike in the player's command uses one up, starts the cool-down and holds the turn with the acting unit due again;
// the selected node's buffs land on each side and on the boss only after the strike's flight.
TEST_F(StateBattleRunningTest, ASatelliteStrikeUsesOneAndLandsTheNodesBuffsOnEachSideAfterItsFlight) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/> <Row ID="IRREGULAR_SATELLITE_COOLTIME" ValueString="3"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_IRREGULAR_INFILTRATE"/>)");
    // A pattern for three buffs that differ only in row ID and name. Whichever name is later found
    // on a unit tells which of the node's lists reached it.
    constexpr auto buff = R"(<Row ID="{0}" BuffID="{1}" Level="1" Type="BT_NONE" TargetType="ME" CreateRate="1000"
        IsTypeOverlap="true" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="9"
        BuffRemoveType="ON_TURN_END"/>)";
    LoadRows(TEMPLET_TYPE::BuffTemplet,
             fmt::format(buff, 1, "sat_user") + fmt::format(buff, 2, "sat_enemy") + fmt::format(buff, 3, "sat_boss"));
    // The user's list also names a buff that does not exist. It must be logged and passed over
    // without costing the rest of the strike its buffs.
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(<Row ID="1" SatelliteUserBuffIDList="sat_user,no_such"
        SatelliteEnemyBuffIDList="sat_enemy" SatelliteCounterBossBuffIDList="sat_boss"/>)");
    CPlayer::Infiltrate().m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    scene->SatelliteDungeonData = MakeShared<CInfiltrateSatelliteDungeonData>();
    scene->SatelliteDungeonData->HaveCount = 2;
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The gauge is emptied first so that the full 1000 read after the strike can have come only
    // from the strike itself.
    user->SetActionPointDirect(0);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;

    scene->InfiltrateSatelliteAttack();
    EXPECT_EQ(scene->SatelliteDungeonData->UseCount, 1);
    EXPECT_EQ(scene->SatelliteDungeonData->RemainCoolTime, 3);
    // Holding keeps the acting unit from choosing a skill while the strike is in flight. Its full
    // gauge is what brings its turn back afterwards.
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_EQ(user->ActionPoint(), 1000);
    // The buffs land 6 seconds after the strike. Nothing may be there at 5.8, and the further 0.2
    // reaches the moment; the expected error is announced between the two because the unknown name
    // is looked up only on landing.
    StepSeconds(5.8f);
    EXPECT_FALSE(user->FindBuff("sat_user")) << "still in flight";
    ExpectError("Buff Templet not Found!! ID[no_such] Level[1]");  // skipped
    StepSeconds(0.2f);
    EXPECT_TRUE(user->FindBuff("sat_user"));
    EXPECT_FALSE(user->FindBuff("sat_enemy"));
    // The boss carries both names, one as a member of the enemy side and one as the boss, while
    // the user has neither. That shows the three lists are kept apart.
    EXPECT_TRUE(boss->FindBuff("sat_enemy"));
    EXPECT_TRUE(boss->FindBuff("sat_boss"));
    EXPECT_FALSE(user->FindBuff("sat_boss"));
}

// The board's erosion reaches a unit only in an infiltrate battle at a chosen node, and each side takes its own list.
TEST_F(StateBattleTest, TheBoardsErosionReachesAUnitOnlyInAnInfiltrateBattleAtAChosenNode) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Defaults Level="1"/> <Row ID="2" BuffID="ero_enemy"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_IRREGULAR_INFILTRATE"/>
        <Row ID="10" DungeonMode="DM_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(<Row ID="1" NodeErosionBuffEnemy="ero_enemy"/>)");
    CInfiltrate& board = CPlayer::Infiltrate();
    // The node is chosen before the first check, so the ordinary dungeon is the only reason for
    // the empty list there. The last check reverses this: the right dungeon, but no node.
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    const auto names = [&](const CCharacterBattle* unit) {
        std::vector<std::string> ids;
        for (const auto buff : board.GetApplyBuffByCharacter(unit)) ids.push_back(buff->BuffID);
        return ids;
    };
    using Names = std::vector<std::string>;

    // The enemy side only: the player's, hunters and all, is the board's own test.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(10);
    EXPECT_EQ(names(boss), Names{}) << "not an infiltrate battle";
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    EXPECT_EQ(names(boss), Names{"ero_enemy"});
    // Asking for no unit at all gives an empty list rather than an error, even in the right battle
    // with a node chosen.
    EXPECT_EQ(names(nullptr), Names{});
    board.m_SelectNodeTemplet = nullptr;
    EXPECT_EQ(names(boss), Names{}) << "no node chosen";
}

// Every enemy falls at once, its buffs gone, and the turn goes to its end; the user's side is left alone.
TEST_F(StateBattleRunningTest, KillingTheWholeEnemySideEmptiesItsHealthAndEndsTheTurn) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="guard" Level="1" Type="BT_NONE" TargetType="ME"
        CreateRate="1000" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="9"
        BuffRemoveType="ON_TURN_END"/>)");
    CBuffManager::Instance().CreateBuff(CBuffTempletContainer::Instance().GetBuffTemplet("guard", 1), boss, boss,
                                        false);
    ASSERT_TRUE(boss->FindBuff("guard"));
    // Both units are given health first. The zero read from the boss afterwards is then known to
    // come from the kill, and the user's remaining health shows that it was spared.
    boss->AddHP(boss->CharacterData->MaxHP());
    user->AddHP(user->CharacterData->MaxHP());
    ASSERT_GT(boss->HP(), 0);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    scene->AllKill();
    EXPECT_EQ(boss->HP(), 0);
    EXPECT_FALSE(boss->IsAlive());
    // The buff has 9 turns left and would not run out here by itself, so its absence shows that
    // the fall removed it.
    EXPECT_FALSE(boss->FindBuff("guard"));
    EXPECT_TRUE(user->IsAlive());
    EXPECT_GT(user->HP(), 0);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::RETURN);
}

// A call-backup buff calls its backup at the strike's event only while an enemy still stands, and draws nothing
// once the enemy side has fallen.
TEST_F(StateBattleRunningTest, ACallForBackupAnswersOnlyWhileTheEnemySideStands) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="call" Level="1" Type="BT_CALL_BACKUP" Value="1000"
        TargetType="ME" CreateRate="1000" BuffDebuffType="BUFF" CallerSkillTypeList="SKT_ALL" TurnDuration="9"
        BuffRemoveType="ON_TURN_END"/>)");
    CCharacterBattle* striker = Unit(2, 102, TEAM_TYPE::USER);
    CBuffManager::Instance().CreateBuff(CBuffTempletContainer::Instance().GetBuffTemplet("call", 1), user, user, false);
    ASSERT_TRUE(user->FindBuff("call"));
    // The event belongs to the middle of a skill. Setting the skill in use and its target by hand
    // gives it that setting without playing anything.
    user->UsingSkill = user->SkillManager()->GetSkill(SKILL_TYPE::SKT_FIRST);
    user->TargetCharacter = Handle<CCharacterBattle>(boss);

    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    user->EventCallStriker();
    EXPECT_EQ(state->ActiveCharacter.Get(), striker) << "the backup strikes";

    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The active unit is put back to the user before this second call, so a backup that answered
    // wrongly would show as a change of the active unit.
    boss->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    ASSERT_TRUE(scene->m_EnemyTeam.IsAnnihilation());
    // A copy of the shared stream, taken before the event. If the next bits of both agree
    // afterwards, no number was drawn in between. A needless draw would shift every later chance
    // of a battle that has to repeat from its seed.
    RandomStream untouched = Random::Rules();
    user->EventCallStriker();
    EXPECT_EQ(state->ActiveCharacter.Get(), user);
    EXPECT_EQ(state->ChainType, CHAIN_TYPE::NONE);
    EXPECT_EQ(Random::Rules().NextBits(), untouched.NextBits()) << "no chance was drawn";
}

TEST_F(StateBattleRunningTest, ActionPointsTickEveryFrameUntilAUnitIsDueAndThenItTakesItsTurn) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    user->SetActionPointDirect(0);
    boss->SetActionPointDirect(0);

    Step();
    const int afterOne = user->ActionPoint();
    EXPECT_GE(afterOne, 100);  // its speed, and at most its random extra
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);

    // At 100 or more a tick a gauge is full after at most ten ticks, so 30 frames leave room to
    // spare. The random extra may put either unit first, and the checks below do not depend on
    // which one it is.
    for (int frame = 0; frame < 30 && state->CurSubState == CStateBattle::SUB_STATE::TICK; ++frame) Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN);
    ASSERT_NE(state->ActiveCharacter.Get(), nullptr);
    EXPECT_EQ(state->ActiveCharacter->ActionPoint(), 0);  // the turn it takes empties its gauge
    EXPECT_EQ(scene->TurnIndex(), 1);
}

// Checks both halves of the stop: ten frames add nothing to the gauge while it is set, and one
// frame after it is cleared is enough for a gain.
TEST_F(StateBattleRunningTest, AStoppedBattleGainsNoActionPointsAndTicksAgainTheFrameAfterItIsFreed) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    user->SetActionPointDirect(0);
    state->IsStopBattleStart = true;
    for (int frame = 0; frame < 10; ++frame) Step();
    EXPECT_EQ(user->ActionPoint(), 0);

    // Watched at every end of frame, not at the tenth of a second of a busy loop.
    state->IsStopBattleStart = false;
    Step();
    EXPECT_GE(user->ActionPoint(), 100);
}
TEST_F(StateBattleRunningTest, AUnitDueOnceTheTurnLimitIsReachedDoesNotActAndTheResultFollows) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    // A plain state is enough as the result. The scene needs something in that slot to change to,
    // and the real result state would bring its window and pose along.
    scene->m_StateList[size_t(BATTLE_STATE::RESULT)] = MakeShared<CState>(BATTLE_STATE::RESULT, machine);
    scene->TurnLimitCount = 2;
    // With the skip left on, the first count of a battle is swallowed and the limit would not be
    // reached in this step. Off, the count starts at 1 and the queued turn takes it to the limit
    // of 2.
    scene->m_bFirstTurnSkip = false;
    scene->SetUserTurnCount(1);
    CBattleManager::Instance()->InsertTurnQueue(user, false);
    Step();
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::RESULT);
    EXPECT_EQ(scene->UserTurnCount(), 2);  // the turn that was not played still counts
    EXPECT_EQ(scene->TurnIndex(), 1);
    // The limit is checked before the unit becomes active, so it never gets to act, although both
    // its turn and the turn index have been counted.
    EXPECT_EQ(state->ActiveCharacter.Get(), nullptr);
}

TEST_F(StateBattleRunningTest, InSkillPracticeEveryUnitIsHealedAtEachTurnAndTheActingOneIsReady) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    scene->IsSkillPracticeMode = true;
    // The two units lose different amounts, 600 and 300, and both stand at 1000 afterwards. So the
    // healing fills up to the maximum and is not a fixed sum, and it reaches the side that is not
    // acting too.
    user->AddHP(-600);
    boss->AddHP(-300);
    CBattleManager::Instance()->InsertTurnQueue(user, false);
    Step();
    EXPECT_EQ(state->ActiveCharacter.Get(), user);
    EXPECT_EQ(user->HP(), 1000);
    EXPECT_EQ(boss->HP(), 1000);
    EXPECT_EQ(user->AP(), CCommonDefine::MAX_AP());
}

TEST_F(StateBattleRunningTest, AnExtraAttackWithoutATargetIsAimedByItsSkill) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    struct Case {
        SKILL_TYPE type;
        CCharacterBattle* target;
    };
    for (const Case test : {Case{SKILL_TYPE::SKT_FIRST, boss}, Case{SKILL_TYPE::SKT_EXTRA, user}}) {
        SCOPED_TRACE(EnumName(test.type));
        // The target is emptied in each pass, so the one found afterwards was chosen by the skill:
        // the first skill aims at enemies and picks the boss, the extra skill aims at its own
        // user.
        user->TargetCharacter = {};
        state->OnExtraAttack(user, test.type);
        EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
        EXPECT_EQ(state->ActiveCharacter.Get(), user);
        EXPECT_EQ(user->ReservedSkillType(), test.type);
        EXPECT_EQ(user->TargetCharacter.Get(), test.target);
    }
}

TEST_F(StateBattleRunningTest, AnExtraAttackWaitsItsShortPauseThenPlaysAndReturnsToTheTick) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    state->OnExtraAttack(user, SKILL_TYPE::SKT_FIRST);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);

    // At 0.3 seconds the pause is still running. Playing at once would run the extra attack
    // straight into the action that set it off.
    StepSeconds(0.3);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    // Its skill has no clip to play, so it finishes at once, and the end of the turn finds nothing more to do.
    for (int frame = 0; frame < 60 && state->CurSubState != CStateBattle::SUB_STATE::TICK; ++frame) Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
    // The previous sub-state shows that the extra attack went through the ordinary end of a turn,
    // where further counters and falls are looked at, and did not jump straight back to the tick.
    EXPECT_EQ(state->PrvSubState, CStateBattle::SUB_STATE::RETURN);
}

TEST_F(StateBattleRunningTest, CountersWhoseTargetsHaveFallenAreDroppedAndTheFirstRunnableOneActs) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* fallen = Unit(2, 101, TEAM_TYPE::USER);
    fallen->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    CBattleManager& manager = *CBattleManager::Instance().Get();
    // This counter stands first in the queue, but its target is already dead. It must be thrown
    // away and the next one tried in the same call, or it would block the queue.
    manager.InsertCounterTurnQueue(boss, SKILL_TYPE::SKT_FIRST, fallen, nullptr);
    manager.InsertCounterTurnQueue(user, SKILL_TYPE::SKT_FIRST, boss, nullptr);

    ASSERT_TRUE(state->TryRunCounterTurnQueue());
    // Both entries are gone after one call: the first was dropped, the second is being played.
    EXPECT_FALSE(manager.IsCounterReady());
    EXPECT_EQ(state->ActiveCharacter.Get(), user);
    EXPECT_EQ(user->TargetCharacter.Get(), boss);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN_EXTRA);
    EXPECT_TRUE(user->SkillRecord().IsCounter);
    EXPECT_FALSE(state->TryRunCounterTurnQueue());  // one counter a turn end; none is left
}

TEST_F(StateBattleRunningTest, AChainPaysItsPointsAndStrikesInTheDecksChainOrderTheStarterAmongThem) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* second = Unit(2, 104, TEAM_TYPE::USER);
    CCharacterBattle* third = Unit(3, 104, TEAM_TYPE::USER);
    // The decks belong to the player and outlive the battle. They and the current index are kept
    // here and put back at the end of the test.
    const CDeck::Decks before = CPlayer::Deck().CharacterDeckList;
    const int index = CPlayer::Deck().CurrentCharacterDeckIndex;
    const auto deck = MakeShared<CCharacterDeck>();
    // The list holds slot numbers in the order of striking: slot 2 is the third unit, slot 0 the
    // starter, slot 3 is empty and slot 1 is the second unit. Leaving out the empty slot gives
    // third, user, second.
    deck->SetChainSequenceList({2, 0, 3, 1}, false);  // slot 3 holds nobody
    CPlayer::Deck().SaveDeck({deck});
    CPlayer::Deck().CurrentCharacterDeckIndex = 0;

    scene->m_UserTeam.SetCP(150);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->StartSkillChain();
    // A chain costs 100 points, and 150 - 100 leaves 50.
    EXPECT_EQ(scene->m_UserTeam.CP(), 50);
    // Without a display to play the cut-in, the first striker is called at once; the rest wait in chain order.
    EXPECT_EQ(third->ReservedSkillType(), SKILL_TYPE::SKT_STRIKE_GROUND);
    EXPECT_EQ(third->TargetCharacter.Get(), boss);
    EXPECT_EQ(state->ChainSequence, 1);
    ASSERT_EQ(state->m_StrikerList.size(), 2);
    // The starter keeps its place in the deck's order and is not moved to the front. It is listed
    // although its character has no strike skill.
    EXPECT_EQ(state->m_StrikerList[0].Get(), user);
    EXPECT_EQ(state->m_StrikerList[1].Get(), second);

    CPlayer::Deck().SaveDeck(before);
    CPlayer::Deck().CurrentCharacterDeckIndex = index;
}

// The fixture's own hero has no strike, so it never counts.
TEST_F(StateBattleRunningTest, ASkillChainNeedsAHundredPointsAndFourMembersAbleToStrike) {
    // Together with the fixture's user these make four members but only three strikers, so having
    // four in the team is not enough. The points are already at 100, which leaves the missing
    // striker as the only reason for the refusal.
    for (const int64_t uid : {2, 3, 4}) Unit(uid, 104, TEAM_TYPE::USER);
    CTeam& team = scene->m_UserTeam;
    team.SetCP(100);
    EXPECT_FALSE(team.CanUseSkillChain()) << "three strikers";
    Unit(5, 104, TEAM_TYPE::USER);
    EXPECT_TRUE(team.CanUseSkillChain());
    team.SetCP(99);
    EXPECT_FALSE(team.CanUseSkillChain());
}

TEST_F(StateBattleRunningTest, BothSidesFallenAtTheEndOfATurnIsAWinExceptInTheArenaWhereItIsADraw) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8"/> <Row ID="9" DungeonPlayMode="DPM_PVP"/>)");
    struct Case {
        int dungeon;
        BATTLE_STATE result;
    };
    // The same double fall is played in an ordinary dungeon and in an arena one, and the state
    // that follows tells them apart: the arena goes to its own result, which settles the draw by
    // health.
    for (const Case c : {Case{8, BATTLE_STATE::RESULT}, Case{9, BATTLE_STATE::RESULT_PVP}}) {
        SCOPED_TRACE(c.dungeon);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        // Moves the arena's turn penalty far beyond the turns of this test, so that it cannot step
        // in before the fall is noticed.
        scene->PvpPenaltyTurnCount = 100;
        scene->m_StateList[size_t(c.result)] = MakeShared<CState>(c.result, machine);
        // The first case has left the machine in a result, so the battle has to be entered again
        // before the second.
        machine->ChangeState(state);
        state->ActiveCharacter = Handle<CCharacterBattle>(user);
        user->LiveType = boss->LiveType = CHARACTER_LIVE_TYPE::DEAD;
        // Falls are judged at the end of a turn. The units are marked dead first and then the
        // state is sent there, since a death by itself moves nothing on.
        state->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
        for (int frame = 0; frame < 120 && scene->GetCurrentState() == BATTLE_STATE::BATTLE; ++frame) Step();
        EXPECT_EQ(scene->GetCurrentState(), c.result);
    }
}

TEST_F(StateBattleRunningTest, AWorldBossFinishAttackEndsTheBattleWithBothSidesStanding) {
    scene->m_StateList[size_t(BATTLE_STATE::RESULT)] = MakeShared<CState>(BATTLE_STATE::RESULT, machine);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The flag alone must end the battle at the next end of turn. Nobody is hurt, so an ending
    // that looked only for a fallen side would never come.
    scene->IsUseWorldBossFinishAttack = true;
    state->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
    for (int frame = 0; frame < 120 && scene->GetCurrentState() == BATTLE_STATE::BATTLE; ++frame) Step();
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::RESULT);
    EXPECT_TRUE(user->IsAlive() && boss->IsAlive());
}

// A scripted attacker acts from the user side's first place on the target it is given, out of the turn order, and the
// scene's completion comes once its clip is over; without a completion the routine only waits.
TEST_F(StateBattleRunningTest, AScriptedAttackStrikesFromTheFirstUserPlaceAndThenCallsItsCompletion) {
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    CBattlePosition::Slots left, right;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = Node::Create("Left");
        right[i] = Node::Create("Right");
    }
    // The first place is given a position of its own. The attacker is sent back to the origin
    // before each pass, so finding it here proves that the routine moved it.
    left[0]->SetPosition(Vec3(7, 0, 3));
    position->m_LeftTransform = left;
    position->m_RightTransform = right;
    scene->m_BattlePositons = {position};
    scene->BattlePositionIndex = 0;
    // The world boss's attacker plays a strike, the satellite an extra skill.
    using Call = Routine (CStateBattle::*)(CCharacterBattle*, CCharacterBattle*, std::function<void()>);
    // Both routines have the same signature and make the same promises, so one loop covers them.
    // The attackers differ because each has to own the skill that its routine plays.
    const std::pair<Call, CCharacterBattle*> attacks[] = {
        {&CStateBattle::CallWorldBossSpecialAttack, Unit(5, 104, TEAM_TYPE::USER)},
        {&CStateBattle::CallInfiltrateSateliteAttack, Unit(6, 101, TEAM_TYPE::USER)}};
    for (const auto& [call, attacker] : attacks) {
        for (const bool withCompletion : {true, false}) {
            state->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
            attacker->GetNode()->SetPosition(Vec3(0));
            int completed = 0;
            std::function<void()> completion;
            // Without a completion the function stays empty, and calling an empty std::function
            // throws. The second pass therefore checks that the routine tests it first.
            if (withCompletion) completion = [&] { ++completed; };
            state->StartCoroutine((state.Get()->*call)(attacker, boss, completion));
            // Read before any frame is stepped: the routine sets the attacker, the target and the
            // place as soon as it is started, ahead of its first wait.
            EXPECT_EQ(state->ActiveCharacter.Get(), attacker);
            EXPECT_EQ(attacker->TargetCharacter.Get(), boss);
            EXPECT_EQ(attacker->GetNode()->Position(), Vec3(7, 0, 3));
            EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::HOLD);
            // A fixed number of frames instead of a wait for the completion. The pass without one
            // has nothing to wait for, and the extra frames would show a completion that was
            // called twice.
            for (int frame = 0; frame < 120; ++frame) Step();
            EXPECT_EQ(completed, withCompletion ? 1 : 0);
        }
    }
}

// A tutorial skip in a tutorial battle gives what the skipped steps would have: the battle's end is let go, and the
// chain battle's team has its chain points while the burst battle's user units have full burst gauges.
TEST_F(StateBattleRunningTest, ATutorialSkipInATutorialBattleFillsTheGaugesItsStepsWouldHave) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="200210"/><Row ID="100104"/>)");
    CSceneManager& scenes = CSceneManager::Instance();
    // The skip is meant for a player inside a dungeon, so the current scene is set to that for the
    // test. The manager is global, hence the old value is kept and restored on the last line.
    const SCENE_TYPE before = std::exchange(scenes.CurrentScene, SCENE_TYPE::DUNGEON);
    CTutorialManager& tutorial = CTutorialManager::Instance();
    tutorial.SetTutorialList({});
    tutorial.CurrentTutorialStep = CTutorialManager::MAX_STEP;  // no step row: nothing to save

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(CTutorialManager::TUTORIAL_STEP_DUNGEON_1_10);
    // A hook that ends at once stands for the lesson that holds back the end of the battle. The
    // skip must remove it as well as the pause flag, or the battle would go on waiting for steps
    // that no longer come.
    state->OnStopBattleEnd = []() -> Routine { co_return; };
    tutorial.IsDungeonBattleEndPause = true;
    user->SetAP(0);
    tutorial.Skip();
    EXPECT_FALSE(state->OnStopBattleEnd);
    EXPECT_FALSE(tutorial.IsDungeonBattleEndPause);
    EXPECT_EQ(scene->m_UserTeam.CP(), 100);
    // Each lesson fills its own gauge only. The chain lesson gives the team 100 chain points and
    // leaves the burst gauge at 0; the burst lesson below does the reverse, and for the user's
    // side alone.
    EXPECT_EQ(user->AP(), 0);

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(CTutorialManager::TUTORIAL_STEP_DUNGEON_1_4);
    scene->m_UserTeam.SetCP(0);
    boss->SetAP(0);
    tutorial.Skip();
    EXPECT_EQ(user->AP(), CCommonDefine::MAX_AP());
    EXPECT_EQ(boss->AP(), 0);
    EXPECT_EQ(scene->m_UserTeam.CP(), 0);
    scenes.CurrentScene = before;
}

TEST_F(StateBattleRunningTest, TheTurnPenaltyOfAnArenaBattleStrikesBothSidesAndThenTheTurnEnds) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonPlayMode="DPM_PVP"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="CHARGE_CP" ValueString="10,12,15,20"/> <Row ID="MAX_AP" ValueString="100"/>
        <Row ID="PVP_ATK_PENALTY_LOOP_TURN" ValueString="5"/> <Row ID="PVP_ATK_PENALTY_DMG_ADD_RATE" ValueString="50"/>
        <Row ID="PVP_HEAL_PENALTY_REDUCE_RATE" ValueString="100"/>)");
    ExpectError("[CUIMessageBox]");   // the notice has no window here
    ExpectError("[FX_PVP_Penalty]");  // nor the effect any bundle
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    // Health is set to exactly 1000, so that a rate of 250 in a thousand takes a round 250 and
    // leaves 750.
    for (CCharacterBattle* unit : {user, boss}) unit->AddHP(1000 - unit->HP());
    scene->m_bFirstTurnSkip = false;
    scene->SetUserTurnCount(3);
    // The penalty falls due when the count of user turns reaches this number, and both are 3 here.
    // Entering the tick therefore turns straight into a hold, and no unit gains action points
    // until the blow is over.
    scene->PvpPenaltyTurnCount = 3;
    scene->PvpPenaltyDmgRate = 250;

    state->ChangeSubState(CStateBattle::SUB_STATE::TICK);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::HOLD);
    for (int frame = 0; frame < 600 && state->CurSubState == CStateBattle::SUB_STATE::HOLD; ++frame) Step();
    EXPECT_TRUE(state->m_ShowPenalty);
    EXPECT_EQ(user->HP(), 750);  // a quarter of the maximum
    EXPECT_EQ(boss->HP(), 750);
    // The loop length of 5 is added to the turn just reached, 3 + 5 = 8, and the rate grows by its
    // step, 250 + 50 = 300.
    EXPECT_EQ(scene->PvpPenaltyTurnCount, 8);  // the next one comes five turns later, and strikes harder
    EXPECT_EQ(scene->PvpPenaltyDmgRate, 300);
    for (int frame = 0; frame < 60 && state->CurSubState != CStateBattle::SUB_STATE::TICK; ++frame) Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
}

namespace {

/// The battle of a real-time match that this player fights against one other.
class StateBattleRealtimeTest : public StateBattleRunningTest {
protected:
    // The dungeon's mode is what makes the scene count as a real-time battle, and the match
    // supplies the two players. The base class has already entered the battle state by then, so
    // the tests move it to the sub-state they need themselves.
    StateBattleRealtimeTest() {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_PVP_REALTIME"/>)");
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
        StartMatchAgainstOneRival();
    }
    // The manager is a single shared instance. Without the release the match would stay open for
    // the next test.
    ~StateBattleRealtimeTest() override { CPVPRealTimeManager::PRMInstance().Release(); }
};

}  // namespace

TEST_F(StateBattleRealtimeTest, AnActionWaitsForTheServersSkillResultAndThenTheTickGoesOn) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    ASSERT_TRUE(scene->IsPvpRealtime());
    // The end of an action raises the wait flag a few frames later. From then on the turn cannot
    // finish by itself: a whole second passes below without any change.
    state->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
    for (int frame = 0; frame < 30 && !state->m_bSkillResultWait; ++frame) Step();
    ASSERT_TRUE(state->m_bSkillResultWait);
    StepSeconds(1);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::RETURN);

    // Clearing the flag by hand does what an arriving answer does, and two frames then lead back
    // to the tick.
    state->m_bSkillResultWait = false;  // the server's answer came
    Step();
    Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
}

TEST_F(StateBattleRealtimeTest, WhatTheServerSentIsPlayedOutBeforeTheMatchsEndIsHeeded) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    state->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The result carries the current turn index and this player's user ID, 11, so it is due at
    // once. It is queued twice to see that one wait takes one result and no more.
    const CPvpRealtimeMatch::SkillTurnElement result{
        .SubStausType = ROOM_STATUS_SUB::SUB_SKILLRESULT, .TurnMatchUserUID = 11, .TurnIndex = scene->TurnIndex()};
    match.IngameSkillQueue = {result, result};
    // Called once: the queue is then worked off over the following frames as elements become due,
    // so more calls are not needed.
    scene->ProcessSkillQueue();
    Step();
    // The end is announced while both results are still queued. If it were heeded at once, the
    // last blows of the match would never be shown.
    match.SetGameEnd(11);  // the last turn's results are still on their way in

    for (int taken = 0; taken < 2; ++taken) {
        // Each pass raises the flag as a finished skill does, and the next queued result takes it
        // down again. After two passes the queue has to be empty.
        state->m_bSkillResultWait = true;  // the local skill has finished
        for (int frame = 0; frame < 10 && state->m_bSkillResultWait; ++frame) Step();
        EXPECT_FALSE(state->m_bSkillResultWait) << "result " << taken;
    }
    EXPECT_TRUE(match.IngameSkillQueue.empty());
}

TEST_F(StateBattleRealtimeTest, AGameNotReadyWithinTwoMinutesOfRealTimeEndsTheMatchAndOneReadyInTimeDoesNot) {
    CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    // The time-out tells the player in a message box, which this fixture has no template for.
    ExpectError("Not Found Prefab from CResourceManager ..[CUIMessageBox]");
    for (const bool readyInTime : {true, false}) {
        SCOPED_TRACE(readyInTime);
        // The first case has marked its match ready, so the second needs a new one, or the
        // time-out would not be put to the test.
        if (!readyInTime) StartMatchAgainstOneRival();
        scene->InitPVPRealtimeWaitTime();
        scene->Run(scene->CoPVPRealTimeOut());
        // The limit is 120 seconds. At 119 the match must still be running, and the 2 seconds
        // after that carry the time past the limit; only the match that was made ready in between
        // survives.
        StepSeconds(119);
        ASSERT_TRUE(match.IsMatchStarted);
        if (readyInTime) match.SetGameReady();
        StepSeconds(2);
        EXPECT_EQ(match.IsMatchStarted, readyInTime);
        EXPECT_EQ(TakeError("Realtime PVP GameReady timeout."), readyInTime ? 0 : 1);
    }
}

TEST_F(StateBattleRealtimeTest, AnElementOfALaterTurnHoldsTheQueueAndAnotherUsersTurnIsLoggedAndApplied) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="CHARGE_CP" ValueString="10,12,15,20"/> <Row ID="MAX_AP" ValueString="100"/>
        <Row ID="REALTIME_ARENA_BATTLE_TURN_COOL" ValueString="20"/>)");
    CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    state->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The element is for one turn ahead of the scene. It must wait at the head of the queue, since
    // applying it now would play the coming turn inside the present one.
    match.IngameSkillQueue = {
        {.SubStausType = ROOM_STATUS_SUB::SUB_SKILLTURN, .TurnMatchUserUID = 22, .TurnIndex = scene->TurnIndex() + 1}};
    scene->ProcessSkillQueue();
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_EQ(match.IngameSkillQueue.size(), 1u);

    // The message says that the turn's user differs, 11 here and 22 on the server. It is logged,
    // but the server's turn is applied all the same and brings the command.
    ExpectError("턴 유저가 일치하지 않습니다. 클라 : 11, 서버 : 22");
    // Raising the index by hand makes the held element due, with nothing queued anew.
    ++scene->m_nTurnIndex;
    for (int frame = 0; frame < 3 && !match.IngameSkillQueue.empty(); ++frame) Step();
    EXPECT_TRUE(match.IngameSkillQueue.empty());
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
}

// The server's skill for the turn waits for the command and is then played, also when the server names another unit
// than the one acting here: the mismatch is logged and the server's decision stands.
TEST_F(StateBattleRealtimeTest, TheServersSkillWaitsForTheCommandAndIsPlayedEvenForAnotherUnit) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="CHARGE_CP" ValueString="10,12,15,20"/> <Row ID="MAX_AP" ValueString="100"/>
        <Row ID="REALTIME_ARENA_BATTLE_TURN_COOL" ValueString="20"/>)");
    CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    state->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    // The skill names unit 7, while the unit acting here has the UID 1. The element is of the
    // current turn, so what holds it back below is the sub-state and not the index.
    match.IngameSkillQueue = {{.SubStausType = ROOM_STATUS_SUB::SUB_USESKILL,
                               .TurnMatchUserUID = 11,
                               .SrcCharUID = 7,
                               .SkillType = SKILL_TYPE::SKT_FIRST,
                               .TgtCharUID = boss->UID(),
                               .TurnIndex = scene->TurnIndex()}};
    // The message says that the skill's user differs, 1 here and 7 on the server. The acting unit
    // then plays the skill on the target the server named.
    ExpectError("스킬 유저가 일치하지 않습니다. 클라 : 1, 서버 : 7");
    scene->ProcessSkillQueue();
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::HOLD);
    EXPECT_EQ(match.IngameSkillQueue.size(), 1u) << "held until the command";

    state->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
    for (int frame = 0; frame < 3 && !match.IngameSkillQueue.empty(); ++frame) Step();
    EXPECT_TRUE(match.IngameSkillQueue.empty());
    EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
    EXPECT_EQ(user->TargetCharacter.Get(), boss);
    // The played skill is followed until it waits for its result, and the flag is then cleared so
    // that the test does not leave the state in the middle of a turn.
    for (int frame = 0; frame < 60 && !state->m_bSkillResultWait; ++frame) Step();
    state->m_bSkillResultWait = false;
    Step();
}

TEST_F(StateBattleRealtimeTest, ASideThatFallsEndsTheMatchWithoutWaitingForTheSkillResult) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    struct Case {
        bool enemyFalls;
        FINISH_TYPE finish;
    };
    for (const Case test : {Case{true, FINISH_TYPE::CLEAR}, Case{false, FINISH_TYPE::FAIL}}) {
        SCOPED_TRACE(test.enemyFalls);
        CTeam& fallen = test.enemyFalls ? scene->m_EnemyTeam : scene->m_UserTeam;
        CCharacterBattle* unit = test.enemyFalls ? boss : user;
        // Taking the unit out of its team leaves that side empty, which counts as a fallen side.
        // The unit itself is unharmed and is put back for the next case.
        fallen.Remove(unit);
        // A draw is the value that neither case expects, so the loop can wait for it to change,
        // and a result left by the first case cannot pass for that of the second.
        scene->FinishType = scene->RequestFinishType = FINISH_TYPE::DRAW;  // neither outcome yet
        // The wait flag is not cleared inside the loop. The result must come without any answer
        // from the server, because after a fall there may be no next turn to ask for.
        state->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
        for (int frame = 0; frame < 30 && scene->FinishType == FINISH_TYPE::DRAW; ++frame) Step();
        EXPECT_EQ(scene->FinishType, test.finish);
        EXPECT_EQ(scene->RequestFinishType, test.finish);
        fallen.Add(unit);
        state->m_bSkillResultWait = false;
    }
}

TEST_F(StateBattleRealtimeTest, ATurnOwnerFelledByACounterIsReportedFallenInTheTurnsResult) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CBattleManager& manager = *CBattleManager::Instance();
    // The user's unit struck in its own turn, the boss countered, and the counter felled it: the turn ends with the
    // counter's action, and the user's unit is no longer its team's turn owner.
    state->TurnOwnerCharacter = Handle<CCharacterBattle>(user);
    // The log is first written while the user still has 1000 health. The 0 expected at the end
    // therefore proves that it was brought up to date when the turn ended.
    manager.CreateBattleLog(user);
    ASSERT_EQ(manager.BattleLog.HpListAtkTeam.at(user->UID()), 1000);
    user->AddHP(-user->HP());
    user->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    // The unit leaves its team but stays with the manager. The log is made from the manager's
    // units, so the fallen owner can still be reported.
    scene->m_UserTeam.Remove(user);
    state->ActiveCharacter = Handle<CCharacterBattle>(boss);
    scene->FinishType = scene->RequestFinishType = FINISH_TYPE::DRAW;
    state->ChangeSubState(CStateBattle::SUB_STATE::RETURN);
    for (int frame = 0; frame < 30 && scene->FinishType == FINISH_TYPE::DRAW; ++frame) Step();
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL);
    // The turn's result, which the server judges the match by, shows the fall.
    const auto& reported = manager.BattleLog.HpListAtkTeam;
    EXPECT_EQ(reported.at(user->UID()), 0);
    // The boss stays listed as the defender although it acted last: the sides of the log follow
    // the owner of the turn and not the active unit.
    EXPECT_EQ(manager.BattleLog.HpListDefTeam.at(boss->UID()), 1000);
    state->m_bSkillResultWait = false;
}

// A snapshot lists the units that the battle still holds; one that has left the field is in none of its lists.
TEST_F(StateBattleRealtimeTest, ASnapshotListsOnlyTheUnitsStillOnTheField) {
    CBattleManager& manager = *CBattleManager::Instance();
    boss->AddHP(-boss->HP());
    // Removal from the manager is what takes a unit out of the log; a health of 0 alone would
    // leave it there with that value.
    manager.RemoveCharacter(boss);
    const WSBattleLog log = manager.CreateBattleLog(user);
    EXPECT_FALSE(log.HpListDefTeam.contains(boss->UID()));
    EXPECT_FALSE(log.HpListAtkTeam.contains(boss->UID()));
    EXPECT_FALSE(log.TurnRecordDefTeam.contains(boss->UID()));
    EXPECT_EQ(log.HpListAtkTeam.at(user->UID()), 1000);
}

TEST_F(StateBattleRealtimeTest, ATurnEndWithoutOwnerIsLoggedForTheFirstTeamWithEveryUnitUnderItsUIDText) {
    CBattleManager& manager = *CBattleManager::Instance();
    COption::SetAutoMode(true);
    const WSBattleLog log = manager.CreateBattleLog(nullptr);
    // Without an owner the three fields that describe the attacker are 0, yet the log is not
    // empty: the user's side takes the part of the attacker.
    EXPECT_EQ(log.AttackerUID, 0);
    EXPECT_EQ(log.SelectTargetUID, 0);
    EXPECT_EQ(log.AttackerSkillType, 0);
    EXPECT_EQ(log.bUsedAuto, 1);
    // The user's side acts: its unit is in all five of that side's maps, with no skill used yet.
    ASSERT_TRUE(log.TurnRecordAtkTeam.Find(user->UID()));
    // A unit that has used no skill still has its key, with an empty list. A reader can so tell it
    // from a unit that is not in the battle.
    EXPECT_TRUE(log.TurnRecordAtkTeam.at(user->UID()).empty());
    EXPECT_TRUE(log.BuffListAtkTeam.contains(user->UID()) && log.StatListAtkTeam.contains(user->UID()) &&
                log.ActionListAtkTeam.contains(user->UID()));
    EXPECT_TRUE(log.HpListDefTeam.contains(boss->UID()) && !log.HpListAtkTeam.contains(boss->UID()));
    // JSON keys are text, so the number of the UID has to come out in quotes. The search covers
    // the key together with the empty list that follows it.
    const std::string json = ToJson(log);
    EXPECT_NE(json.find("\"TurnRecordAtkTeam\":{\"" + std::to_string(user->UID()) + "\":[]"), std::string::npos)
        << json;
    COption::SetAutoMode(false);
}

TEST_F(StateBattleRealtimeTest, AnAutomaticCommandWaitsAtItsCommandForTheServersEchoAndThenPlays) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="CHARGE_CP" ValueString="10,12,15,20"/> <Row ID="MAX_AP" ValueString="100"/>
        <Row ID="REALTIME_ARENA_BATTLE_TURN_COOL" ValueString="20"/>)");
    CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch();
    COption::SetAutoMode(true);
    // The skill-turn request of the turn has gone out, and this time the automatic play sends the use-skill request;
    // or the player has sent it already, before the automatic play took the unit over.
    for (const ROOM_STATUS_SUB status : {ROOM_STATUS_SUB::SUB_USESKILL, ROOM_STATUS_SUB::SUB_SKILLRESULT}) {
        SCOPED_TRACE(EnumName(status));
        state->ActiveCharacter = Handle<CCharacterBattle>(user);
        state->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
        // Set after the command has been entered, so each pass begins its wait from its own
        // status. Half a second later both stand at the skill result: the first because the
        // request was sent, the second because none was needed.
        match.RoomStatusSub = status;
        StepSeconds(0.5);
        EXPECT_EQ(match.RoomStatusSub, ROOM_STATUS_SUB::SUB_SKILLRESULT);
        // Passed, the turn would end at once, and the echo would find no command left to play: the battle would wait
        // for good.
        EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);

        // The echo is handed over directly instead of through the queue. It is what plays the
        // skill, so until it comes the unit has neither a target nor an action.
        state->OnPlaySkill(boss->UID(), SKILL_TYPE::SKT_FIRST);  // the echo
        EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
        EXPECT_EQ(user->TargetCharacter.Get(), boss);
        for (int frame = 0; frame < 60 && !state->m_bSkillResultWait; ++frame) Step();
        EXPECT_TRUE(state->m_bSkillResultWait);
        // The first pass has to be finished completely, including the wait for its result, before
        // the second enters the command again.
        state->m_bSkillResultWait = false;
        Step();
    }
}

TEST_F(StateBattleTest, ChainPointsStayWithinTheirRangeAndDoNotMoveAgainstAnotherPlayer) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CTeam& team = scene->m_UserTeam;
    // Values outside the range are cut to its ends: 1500 becomes 1000 and -5 becomes 0.
    team.SetCP(1500);
    EXPECT_EQ(team.CP(), 1000);
    team.SetCP(-5);
    EXPECT_EQ(team.CP(), 0);
    team.SetCP(100);
    EXPECT_TRUE(team.IsEnoughCP());
    // Having the points and being able to use them are separate questions. 100 points are enough,
    // but the team lacks the strikers for a chain.
    EXPECT_FALSE(team.CanUseSkillChain());  // one member, and it has no strike

    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonPlayMode="DPM_PVP"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9);
    // In an arena dungeon the same setter does nothing, so the 100 from before stays instead of
    // becoming 700.
    team.SetCP(700);
    EXPECT_EQ(team.CP(), 100);
}

// Hits taken, healing and damage dealt all count alike towards the total. The first unit has 100 +
// 200 = 300 and the second 300 from hits alone, and one more point of healing takes the second to
// 301.
TEST_F(StateBattleTest, TheMVPIsTheGreatestTotalAndTheLowerSlotOnATie) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* second = Unit(2, 101, TEAM_TYPE::USER);
    CTeam& team = scene->m_UserTeam;
    team.AddTotalHit(2, 300);
    team.AddTotalHeal(1, 100);
    team.AddTotalDamage(1, 200);
    EXPECT_EQ(team.GetMVP(true), user);  // 300 each: the first slot
    team.AddTotalHeal(2, 1);
    EXPECT_EQ(team.GetMVP(true), second);
    EXPECT_EQ(team.GetContributionByUID(2)->Total, 301);

    team.Remove(user);
    team.Remove(second);
    // The choice is made among the members still in the team. The records outlast them, but they
    // name nobody once the team is empty.
    EXPECT_EQ(team.GetMVP(true), nullptr);
}

TEST_F(StateBattleTest, ATutorialBattleCrownsItsHeroInTheLastPlaceThatHoldsIt) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="100101"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(100101);
    CCharacterBattle* first = Unit(3, 2000009, TEAM_TYPE::USER);
    CCharacterBattle* last = Unit(4, 2000009, TEAM_TYPE::USER);
    CTeam& team = scene->m_UserTeam;
    // The other member leads by far with 900, the first hero has 100 and the last one nothing. The
    // hero is chosen all the same, so the records play no part in this lesson.
    team.AddTotalHit(1, 900);
    team.AddTotalHit(3, 100);
    EXPECT_EQ(team.GetMVP(true), last);
    team.Remove(last);
    // With the later copy gone the search falls back to the earlier one, still ahead of the member
    // with the best record.
    EXPECT_EQ(team.GetMVP(true), first);

    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="100101" DungeonMode="DM_WORLD_BOSS"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(100101);
    EXPECT_EQ(team.GetMVP(true), user) << "the world boss battle goes by the records alone";
}

// The team is empty when the battle is won, so asking it for the MVP gives null. The result state
// has to find the unit in another way and takes the best record, 400 against 100, so that its
// window has somebody to show.
TEST_F(StateBattleTest, ABattleWonAsTheLastHeroFallsStillNamesAnMVP) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* second = Unit(2, 101, TEAM_TYPE::USER);
    CTeam& team = scene->m_UserTeam;
    team.AddTotalHit(1, 100);
    team.AddTotalHit(2, 400);
    // The last blow fells the boss and, striking back, the last hero.
    scene->m_EnemyTeam.Remove(boss);
    team.Remove(user);
    team.Remove(second);
    ASSERT_TRUE(scene->m_EnemyTeam.IsAnnihilation());
    ASSERT_EQ(team.GetMVP(true), nullptr);

    scene->FinishType = FINISH_TYPE::CLEAR;
    const Shared<CStateResult> result = MakeShared<CStateResult>(BATTLE_STATE::RESULT, machine);
    result->OnResultDataReady();
    EXPECT_EQ(result->m_MVP.Get(), second);
}

// The arena's end goes by the sides' remaining health: the greater wins, a fallen side loses to a standing one,
// and equal health is a draw, even with both sides fallen; a give-up stands.
TEST_F(StateBattleTest, AnArenaBattleEndsByTheSidesHealthAndEqualHealthIsADraw) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    struct Case {
        int userLoss, bossLoss;
        FINISH_TYPE before, after;
    };
    using enum FINISH_TYPE;
    // Health left decides. 900 against 700 turns a provisional failure into a win, 700 against 900
    // stays a failure, and 800 each is a draw. A fallen boss gives a win, both fallen are equal at
    // 0 and so draw, and a give-up is kept even though its health would have won.
    for (const Case c : {Case{100, 300, FAIL, CLEAR},
                         {300, 100, FAIL, FAIL},
                         {200, 200, FAIL, DRAW},
                         {1000, 1000, FAIL, DRAW},
                         {0, 1000, FAIL, CLEAR},
                         {100, 300, GIVE_UP, GIVE_UP}}) {
        // The cases share the two units, and some of them end at 0, so both are brought back to
        // 1000 before the next loss is taken off.
        user->AddHP(1000 - user->HP(), true, true, true);
        boss->AddHP(1000 - boss->HP(), true, true, true);
        ASSERT_EQ(user->HP(), 1000);
        user->AddHP(-c.userLoss, false, true);
        boss->AddHP(-c.bossLoss, false, true);
        scene->FinishType = c.before;
        CStateResultPvp result(BATTLE_STATE::RESULT_PVP, machine);
        result.OnStart();
        EXPECT_EQ(scene->FinishType, c.after) << c.userLoss << " against " << c.bossLoss;
    }
    TakeError("AudioClip not found!!");
}

// With the option of a random winner, the pose goes to any member; the result window still names the MVP.
TEST_F(StateBattleTest, AnyMemberMayPoseForTheWinButTheMVPStaysTheTeamsChoice) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    CCharacterBattle* second = Unit(2, 101, TEAM_TYPE::USER);
    // With the option off, the pose may go to a member other than the MVP. The option is global
    // and is switched back on at the end.
    COption::SetBattleWinResultCharacter(false);
    const Shared<CStateResult> result = MakeShared<CStateResult>(BATTLE_STATE::RESULT, machine);
    // The pose is drawn at random between two members. Sixteen rounds give the other one ample
    // chance to be drawn, so a pose that overwrote the MVP would hardly go unseen.
    for (int pose = 0; pose < 16; ++pose) {
        result->m_MVP = Handle<CCharacterBattle>(second);
        result->OnColorFadeOutComplete();
        EXPECT_EQ(result->m_MVP.Get(), second) << "pose " << pose;
    }
    COption::SetBattleWinResultCharacter(true);
}

namespace {

/// A user unit and an enemy whose characters come back as others when they fall, on a battle position of slots.
class ReviveChangeTest : public StateBattleTest {
protected:
    // The base class has already built the user and the boss from its own rows, so both keep the
    // skills they had although the new rows name none. These rows serve the change itself: 101
    // comes back as 102 and 201 as 202, and costume 51 leads to 52 while 53 leads nowhere.
    ReviveChangeTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Speed_Min="100" Speed_Max="100"/>
            <Row ID="102" ModelID="1020"/>
            <Row ID="201" Type="CT_BOSS_MONSTER" Speed_Min="100" Speed_Max="100"/>
            <Row ID="202" ModelID="2020"/>)");
        LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
                 R"(<Row ID="101" ChangeCharacterID="102" CharacterChangeType="ON_DIE"/>
            <Row ID="201" ChangeCharacterID="202" CharacterChangeType="ON_DIE"/>)");
        LoadRows(TEMPLET_TYPE::CostumeTemplet, R"(<Row ID="51" CharacterID="101" ChangeCharacterCostumeID="52"/>
            <Row ID="52" CharacterID="102" ModelNameID="1025"/>
            <Row ID="53" CharacterID="101"/>)");
        const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
        CBattlePosition::Slots left, right;
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = Node::Create("Left");
            right[i] = Node::Create("Right");
        }
        position->m_LeftTransform = left;
        position->m_RightTransform = right;
        auto pack = MakeShared<CSpawnPack>();
        auto entry = MakeShared<CSpawnData>();
        // The spawn entry is found by the enemy's character ID, and its scale of 1.5 differs from
        // the default of 1, so a revived enemy that lost its scale would be noticed.
        entry->m_ID = 201;
        entry->m_Scale = 1.5f;
        pack->m_SpawnDataList = {entry};
        position->m_SpawnPackList = {pack};
        scene->m_BattlePositons = {position};
    }

    /// The unit falls and leaves its slot, as a death does.
    void Fall(CCharacterBattle& unit) {
        // Both steps are needed: a dead unit that still stands in its slot cannot be rebuilt, as
        // the first test below shows with a dying one.
        unit.LiveType = CHARACTER_LIVE_TYPE::DEAD;
        unit.GetTeam()->Remove(&unit);
    }

    // A false answer has two meanings, told apart by the last parameter: true asks the caller to
    // try again later, false says that this ID cannot be revived at all.
    bool Build(int64_t uid, CStateBattle::CReviveChangeCharacterContext& context, bool& keepWaiting) {
        return state->TryBuildReviveChangeCharacterContext(uid, context, keepWaiting);
    }
};

}  // namespace

// Goes through the stages in order: alive, dying in its slot, and gone from it. Building before
// the slot is empty would put two units in one place.
TEST_F(ReviveChangeTest, AFallenUnitIsRebuiltInItsEmptySlotOnlyOnceItHasLeftIt) {
    CStateBattle::CReviveChangeCharacterContext context;
    bool keepWaiting = false;
    EXPECT_FALSE(Build(user->UID(), context, keepWaiting));  // alive: it waits
    EXPECT_TRUE(keepWaiting);

    user->LiveType = CHARACTER_LIVE_TYPE::DYING;
    EXPECT_FALSE(Build(user->UID(), context, keepWaiting));  // still in its slot
    EXPECT_TRUE(keepWaiting);

    Fall(*user);
    ASSERT_TRUE(Build(user->UID(), context, keepWaiting));
    EXPECT_EQ(context.UID, user->UID());
    EXPECT_EQ(context.ChangeTargetID, 102);
    EXPECT_EQ(context.ModelID, "1020");
    EXPECT_EQ(context.CostumeID, 0);
    EXPECT_EQ(context.Team, &scene->m_UserTeam);
    // The index is that of the slot left empty, so the new unit stands where the old one fell. The
    // transform below is taken from the same index on the battle position.
    EXPECT_EQ(context.TeamIndex, 0);
    EXPECT_EQ(context.BattleTransform, scene->m_BattlePositons[0]->UserTransform()[0]);
    EXPECT_EQ(context.Scale, 1);

    // No unit has the UID 0, so there is nothing to wait for. If this asked for another try, the
    // entry would be looked at for ever.
    EXPECT_FALSE(Build(0, context, keepWaiting));
    EXPECT_FALSE(keepWaiting);
}

TEST_F(ReviveChangeTest, AnEnemyComesBackAtItsSpawnScaleAndAChangeCostumeBringsItsOwnModel) {
    Fall(*boss);
    CStateBattle::CReviveChangeCharacterContext context;
    bool keepWaiting = false;
    ASSERT_TRUE(Build(boss->UID(), context, keepWaiting));
    EXPECT_EQ(context.ModelID, "2020");
    // The scale comes from the enemy's spawn entry. A user unit has none and comes back at 1.
    EXPECT_EQ(context.Scale, 1.5f);
    EXPECT_EQ(context.BattleTransform, scene->m_BattlePositons[0]->EnemyTransform()[0]);

    // The costume the fallen unit wore decides the new one: 51 names 52, whose own model 1025
    // replaces the character's 1020. Costume 53 names none, so the character's model is used with
    // a costume of 0.
    user->CharacterData->CostumeID = 51;
    Fall(*user);
    ASSERT_TRUE(Build(user->UID(), context, keepWaiting));
    EXPECT_EQ(context.CostumeID, 52);
    EXPECT_EQ(context.ModelID, "1025");
    user->CharacterData->CostumeID = 53;  // no change costume: the target's own model in a revival
    ASSERT_TRUE(Build(user->UID(), context, keepWaiting));
    EXPECT_EQ(context.CostumeID, 0);
    EXPECT_EQ(context.ModelID, "1020");
}

TEST_F(ReviveChangeTest, TheRevivedUnitPlaysItsSecondSkillAsTurnOwnerWhereThatSkillAims) {
    // The state is held first, so that the sub-state seen afterwards was set by the call and not
    // left over from the start.
    state->CurSubState = CStateBattle::SUB_STATE::HOLD;
    state->RunReviveChangeSecondSkill(user);
    EXPECT_EQ(state->ActiveCharacter.Get(), user);
    EXPECT_EQ(state->TurnOwnerCharacter.Get(), user);
    EXPECT_TRUE(user->IsTurnOwner);
    EXPECT_EQ(user->TargetCharacter.Get(), user);  // a skill on itself, not on the enemy
    // Marked as an extra action, which by the rule tested further up leaves the cool-down of the
    // skill as it was.
    EXPECT_TRUE(user->SkillRecord().IsAdditiveAction);

    state->CurSubState = CStateBattle::SUB_STATE::HOLD;
    state->RunReviveChangeSecondSkill(boss);  // it has none
    // A unit without a second skill sends the battle back to the tick. Staying in the hold would
    // stop it there.
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
}

TEST_F(StateBattleTest, ARevivedCharacterTakesItsSkillLevelsFromTheFallenOnesData) {
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet, R"(<Row ID="1" SkillID="10" SkillLevel="1"/>
        <Row ID="2" SkillID="10" SkillLevel="2"/> <Row ID="3" SkillID="10" SkillLevel="3"/>
        <Row ID="4" SkillID="11" SkillLevel="1"/> <Row ID="5" SkillID="12" SkillLevel="1"/>)");
    // The level of 20 and the first skill's level of 3 both differ from a new character's, so
    // finding them in the new data shows that they were copied from the old.
    const auto old = MakeShared<CCharacterData>(CharacterSetup{.UID = 7, .ID = 101, .Level = 20, .SkillLevels = {3}});
    const auto revived = CStateBattle::CreateReviveChangeCharacterData(old.Get(), 7, 101, 0);
    ASSERT_TRUE(revived);
    EXPECT_EQ(revived->UID, 7);
    EXPECT_EQ(revived->Level(), 20);
    EXPECT_EQ(revived->SkillManager().GetSkillLevelList().front(), 3) << "with no corpse to ask";
    // Without the fallen unit's data there is nothing to copy levels from, and the result is null
    // rather than a character at its defaults.
    EXPECT_FALSE(CStateBattle::CreateReviveChangeCharacterData(nullptr, 7, 101, 0));
}

TEST_F(ReviveChangeTest, AnIdThatCannotBeRevivedLeavesTheListAndOneThatWaitsStays) {
    // One living unit and one UID that nobody has. The first may still fall and is kept; the
    // second can never be revived and is taken out, so it is not looked up at every end of a turn.
    CBattleManager::Instance()->ReviveCharacterUIDList = {user->UID(), 999};
    EXPECT_FALSE(state->TryRunReviveChangeCharacter());
    EXPECT_EQ(CBattleManager::Instance()->ReviveCharacterUIDList, std::vector<int64_t>{user->UID()});
    EXPECT_FALSE(state->HasRunnableReviveChangeCharacter());
    Fall(*user);
    // The kept entry becomes runnable as soon as its unit has fallen and left its slot, without
    // being added again.
    EXPECT_TRUE(state->HasRunnableReviveChangeCharacter());
}

// The opening battle enters on its own hero, the first lessons on the hero they are about, and any other battle on
// whichever member there is.
TEST_F(StateBattleTest, TheEntryOpensOnTheLessonsHeroWhereItHasOne) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101"/> <Row ID="201" Type="CT_BOSS_MONSTER"/>
        <Row ID="2000009"/> <Row ID="2000005"/>)");
    // The opening battle finds its hero by UID and the lessons find theirs by character ID. The
    // opening hero shares ID 101 with the fixture's user, so a search by ID would meet the wrong
    // unit first.
    CCharacterBattle* opening = Unit(CTutorialManager::UID_TUTORIAL_39, 101, TEAM_TYPE::USER);
    CCharacterBattle* lesson = Unit(7, 2000009, TEAM_TYPE::USER);
    struct Case {
        int dungeon;
        CCharacterBattle* actor;
    };
    for (const Case c : {Case{1, opening}, {100101, lesson}, {100102, lesson}}) {
        CPlayer::CurrentDungeonID = c.dungeon;
        CStateEntry entry(BATTLE_STATE::ENTRY, machine);
        entry.OnStart();
        EXPECT_EQ(entry.EntryActor.Get(), c.actor) << c.dungeon;
    }
    // A lesson about a hero who is not in the team enters on a member all the same.
    CPlayer::CurrentDungeonID = 100103;
    // Nobody in the team is the hero of this lesson. The entry still needs somebody to open on, so
    // any member will do and only an empty actor would be a failure.
    CStateEntry entry(BATTLE_STATE::ENTRY, machine);
    entry.OnStart();
    EXPECT_TRUE(entry.EntryActor);
    // The current dungeon is kept with the player and not with the scene, so it is cleared here
    // for the tests that follow.
    CPlayer::CurrentDungeonID = 0;
}
