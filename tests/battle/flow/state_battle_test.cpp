#include "battle/flow/states/state_battle.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"

namespace {

/// One user unit and one enemy in a scene, with the battle state driven by hand, frame by frame.
class StateBattleTest : public TableTest {
protected:
    StateBattleTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" Speed_Min="100" Speed_Max="100"/>
            <Row ID="201" Type="CT_BOSS_MONSTER" Speed_Min="100" Speed_Max="100"/>)");
        scene = Spawn<CDungeonScene>();
        state = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, Handle<CStateMachine>());
        user = Unit(1, 101, TEAM_TYPE::USER);
        boss = Unit(100000000000, 201, TEAM_TYPE::ENEMY);
    }

    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE teamType) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id});
        unit->TeamType = teamType;
        (teamType == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        CBattleManager::Instance()->AddCharacter(unit.Get());
        return unit.Get();
    }

    Handle<CDungeonScene> scene;
    Shared<CStateBattle> state;
    CCharacterBattle* user = nullptr;
    CCharacterBattle* boss = nullptr;
};

}  // namespace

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
    EXPECT_EQ(scene->DeckChangeRemainTurnCount, 2);
    EXPECT_FLOAT_EQ(state->TurnTime, CStateBattle::TURN_TIME);

    // Only the tick takes units from the queue.
    state->OnUpdate();
    EXPECT_EQ(state->ActiveCharacter.Get(), boss);
    EXPECT_EQ(scene->TurnIndex(), 1);
}

TEST_F(StateBattleTest, AUnitThatCannotBeCommandedPassesItsTurnInsteadOfWaiting) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    COption::SetAutoMode(true);
    CBattleManager::Instance()->InsertTurnQueue(user, false);
    state->OnUpdate();
    ASSERT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TURN);

    state->ChangeSubState(CStateBattle::SUB_STATE::COMMAND);
    for (int frame = 0; frame < 3 && state->CurSubState == CStateBattle::SUB_STATE::COMMAND; ++frame) state->OnUpdate();
    COption::SetAutoMode(false);
    EXPECT_NE(state->CurSubState, CStateBattle::SUB_STATE::COMMAND);
}

TEST_F(StateBattleTest, SkillsAndTargetsAreIgnoredOutsideTheCommand) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    state->ActiveCharacter = Handle<CCharacterBattle>(user);
    state->CurSubState = CStateBattle::SUB_STATE::TICK;
    state->SelectSkill(SKILL_TYPE::SKT_FIRST);
    state->SelectTarget(boss);
    EXPECT_EQ(state->CurSubState, CStateBattle::SUB_STATE::TICK);
    EXPECT_EQ(user->TargetCharacter.Get(), nullptr);
}

TEST_F(StateBattleTest, ABattleAfterARealTimeMatchNoLongerDrawsFromThatMatch) {
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    const Shared<CStateBattle> battle = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
    CFormula::BattleGenerator.emplace(1234);

    battle->OnStart();
    EXPECT_FALSE(CFormula::BattleGenerator.has_value());
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::TICK);
    battle->OnEnd();
}
