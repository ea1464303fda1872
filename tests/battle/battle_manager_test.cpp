/*
 * Follows units through the battle manager: the registry by UID, the turn queue, the counter queue
 * and the ranks within a side. Most tests put units into the queues by hand and read them back,
 * since taking an entry removes it. The last one lets UpdateTick fill the turn queue from action
 * points, which needs a scene with teams and a state machine in the battle state. Deaths are
 * simulated by writing LiveType directly.
 */
#include "battle/rules/battle_manager.h"

#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/state_machine.h"
#include "player/characters/character_data.h"

namespace {

class BattleManagerTest : public TableTest {
protected:
    // Unit makes its characters from row 2000001, so the rows have to be loaded before the first
    // unit is made.
    BattleManagerTest() { LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/><Row ID="2000002"/>)"); }

    // Gives the unit character data and a side but does not run Initialize, which is enough for
    // the queue tests. The local handle ends on return, so the tests rely on the spawned unit
    // living on without it.
    CCharacterBattle* Unit(int64_t uid, TEAM_TYPE team = TEAM_TYPE::USER) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 2000001});
        unit->TeamType = team;
        return unit.Get();
    }

    CBattleManager& Manager() { return *CBattleManager::Instance(); }
};

}  // namespace

TEST_F(BattleManagerTest, TheRegistryKeepsOneCharacterForEachUID) {
    CCharacterBattle* first = Unit(1);
    EXPECT_TRUE(Manager().AddCharacter(first));
    // The error is announced before the call that raises it. The second unit with UID 1 is then
    // turned away and the first keeps the entry.
    ExpectError("Duplicate UID [1]");
    EXPECT_FALSE(Manager().AddCharacter(Unit(1)));
    EXPECT_EQ(Manager().GetCharacter(1), first);
    EXPECT_EQ(Manager().GetCharacter(2), nullptr);

    // UID 0 and a UID that nobody holds are both answered with false.
    EXPECT_FALSE(Manager().RemoveCharacterByUID(0));
    EXPECT_FALSE(Manager().RemoveCharacterByUID(2));
    EXPECT_TRUE(Manager().RemoveCharacterByUID(1));
    EXPECT_EQ(Manager().GetCharacter(1), nullptr);
}

TEST_F(BattleManagerTest, AUnitThatDiedWhileQueuedIsDroppedWhenItComesUp) {
    CCharacterBattle* dead = Unit(1);
    CCharacterBattle* alive = Unit(2);
    Manager().InsertTurnQueue(dead, false);
    Manager().InsertTurnQueue(alive, false);
    // The death comes after queuing, so the entry is still there and IsTurnReady still says yes.
    dead->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_TRUE(Manager().IsTurnReady());
    // Taking the dead unit's entry removes it and gives null, and the living unit comes with the
    // next call. A null therefore does not mean that the queue is empty; IsTurnReady tells that.
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), nullptr);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), alive);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), nullptr);
    EXPECT_FALSE(Manager().IsTurnReady());
}

TEST_F(BattleManagerTest, AUnitHasOnePendingCounterAndADeadCounterIsDropped) {
    CCharacterBattle* counter = Unit(1);
    CCharacterBattle* target = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* other = Unit(3);

    // The out parameters start with real values to show that a call on an empty queue clears them
    // instead of leaving them as they were.
    CCharacterBattle* outCounter = counter;
    CCharacterBattle* outTarget = target;
    SKILL_TYPE outType = SKILL_TYPE::SKT_FIRST;
    Shared<CBuff> outBuff;
    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, nullptr);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_NONE);
    EXPECT_EQ(outTarget, nullptr);

    Manager().InsertCounterTurnQueue(counter, SKILL_TYPE::SKT_FIRST, target, nullptr);
    // This unit already has a counter waiting, so the second one is dropped: below it comes out
    // with SKT_FIRST and the first target.
    Manager().InsertCounterTurnQueue(counter, SKILL_TYPE::SKT_SECOND, other, nullptr);
    Manager().InsertCounterTurnQueue(other, SKILL_TYPE::SKT_SECOND, target, nullptr);
    // Being the target of a counter does not block a unit; having one pending does.
    EXPECT_TRUE(Manager().GetIsEnableTurnQueue(target));
    EXPECT_FALSE(Manager().GetIsEnableTurnQueue(other));

    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, counter);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_FIRST);
    EXPECT_EQ(outTarget, target);

    // The dead unit's counter is next in line. It is used up by the call and reported like an
    // empty queue, with the out parameters cleared.
    other->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    Manager().GetCharacterCounterTurnQueue(outCounter, outType, outTarget, outBuff);
    EXPECT_EQ(outCounter, nullptr);
    EXPECT_EQ(outType, SKILL_TYPE::SKT_NONE);
    EXPECT_FALSE(Manager().IsCounterReady());
}

TEST_F(BattleManagerTest, AUnitsSequenceIsItsRankAmongItsOwnSide) {
    CCharacterBattle* user1 = Unit(1);
    CCharacterBattle* enemy = Unit(2, TEAM_TYPE::ENEMY);
    CCharacterBattle* user2 = Unit(3);
    // The enemy stands between the two user units, so user2 would rank 3 if both sides were
    // counted together.
    for (CCharacterBattle* unit : {user1, enemy, user2}) Manager().AddCharacter(unit);
    Manager().UpdateTurnSequence();
    EXPECT_EQ(Manager().GetMySequence(user1), 1);
    EXPECT_EQ(Manager().GetMySequence(enemy), 1);
    EXPECT_EQ(Manager().GetMySequence(user2), 2);
    // Ranks start at 1, which leaves 0 for a unit that was not registered.
    EXPECT_EQ(Manager().GetMySequence(Unit(4)), 0);
}

TEST_F(BattleManagerTest, AChangedCharacterTakesTheOldEntryAndActsFirst) {
    CCharacterBattle* old = Unit(1);
    CCharacterBattle* waiting = Unit(2);
    CCharacterBattle* replacement = Unit(5);
    Manager().AddCharacter(old);
    Manager().InsertTurnQueue(old, false);
    Manager().InsertTurnQueue(waiting, false);
    Manager().ChangeCharacter(old, replacement);
    // The entry stays under the old UID 1, although the replacement's own UID is 5.
    EXPECT_EQ(Manager().GetCharacter(1), replacement);
    // The replacement comes first, then the waiting unit, and then the queue is empty, so the old
    // unit's turn was not left behind.
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), replacement);
    EXPECT_EQ(Manager().GetCharacterTurnQueue(), waiting);
    EXPECT_FALSE(Manager().IsTurnReady());

    Manager().ChangeCharacter(nullptr, replacement);
    EXPECT_EQ(CountWarnings("_OldCharacter is null"), 1);
}

// Points gained outside the battle state queue nobody. In it, the units due go by their points, highest first,
// then the user's side before the enemy's, then by their place in their own side.
TEST_F(BattleManagerTest, ATickQueuesTheUnitsDueOnlyInTheBattleStateByPointsSideAndPlace) {
    // The speeds decide how many points a unit gains in a tick, and MAX_ACTION_POINT sets the 1000
    // points needed for a turn.
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000003" Speed_Min="100" Speed_Max="100"/>
        <Row ID="2000004" Speed_Min="300" Speed_Max="300"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
        <Row ID="MAX_AP" ValueString="100"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    // Unlike Unit, this runs Initialize and puts the unit in both the scene's team and the
    // manager's registry. The starting points are written last.
    const auto fielded = [&](int64_t uid, int id, TEAM_TYPE team, int points) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id}), team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        Manager().AddCharacter(unit.Get());
        unit->SetActionPointDirect(points);
        return unit.Get();
    };
    fielded(1, 2000003, TEAM_TYPE::USER, 0);
    fielded(2, 2000003, TEAM_TYPE::USER, 0);
    CCharacterBattle* hero = fielded(3, 2000003, TEAM_TYPE::USER, 900);  // third in its side
    CCharacterBattle* foe = fielded(4, 2000003, TEAM_TYPE::ENEMY, 900);  // first in its side
    CCharacterBattle* fast = fielded(5, 2000004, TEAM_TYPE::ENEMY, 850);

    // The fast unit goes from 850 by its speed of 300 to 1150, beyond the 1000 needed, and still
    // nobody is queued because no battle state is running.
    Manager().UpdateTick();
    EXPECT_FALSE(Manager().IsTurnReady());
    EXPECT_EQ(fast->ActionPoint(), 1150);

    // A stand-in for the battle state, whose own start would set everyone's points back.
    struct Battle : CState {
        using CState::CState;
    };
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    scene->m_StateMachine = machine;
    machine->ChangeState(MakeShared<Battle>(BATTLE_STATE::BATTLE, machine));
    Manager().UpdateTick();
    // The next check needs this tie; with unequal points, the side would not be what decides.
    EXPECT_EQ(hero->ActionPoint(), foe->ActionPoint());
    // The fast unit leads by points. Hero and foe are level, and hero goes first although it is
    // third in its side and foe is first in its own, so side is compared before place.
    for (CCharacterBattle* next : {fast, hero, foe}) EXPECT_EQ(Manager().GetCharacterTurnQueue(), next);
    EXPECT_FALSE(Manager().IsTurnReady()) << "the units short of the maximum wait";
}
