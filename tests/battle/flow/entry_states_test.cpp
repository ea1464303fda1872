#include "battle/flow/states/state_entry.h"
#include "battle/flow/states/state_move.h"

#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"

#include <algorithm>

namespace {

/// A scene with every battle state and one user member, as the battle is about to open.
class EntryStatesTest : public TableTest {
protected:
    EntryStatesTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" EnterBP_Min="30" EnterBP_Max="30"/>
            <Row ID="201" Type="CT_BOSS_MONSTER" EntryAnimation="true" EnterBP_Min="20" EnterBP_Max="20"/>
            <Row ID="202" Type="CT_BOSS_MONSTER"/>
            <Row ID="203" Type="CT_NAMED_MONSTER"/>)");
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="MAX_ACTION_POINT" ValueString="1000"/>
            <Row ID="MAX_AP" ValueString="100"/>)");
        scene = Spawn<CDungeonScene>();
        scene->CreateStateMachine();
        user = Unit(1, 101, TEAM_TYPE::USER);
    }

    ~EntryStatesTest() override { CPlayer::BossEntryPlayOnceList.clear(); }

    CCharacterBattle* Unit(int64_t uid, int id, TEAM_TYPE team) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        unit->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = id}), team, 1, true);
        (team == TEAM_TYPE::USER ? scene->m_UserTeam : scene->m_EnemyTeam).Add(unit.Get());
        CBattleManager::Instance()->AddCharacter(unit.Get());
        return unit.Get();
    }

    template <class T>
    T& State(BATTLE_STATE type) {
        for (const Shared<CState>& state : scene->StateList())
            if (state->StateType() == type) return static_cast<T&>(*state);
        throw std::logic_error("no such state");
    }

    Handle<CDungeonScene> scene;
    CCharacterBattle* user = nullptr;
};

}  // namespace

// A boss met for the first time with an entry animation waits for that animation; one met before, or one without
// an animation, holds the camera on it for the warning time; a named enemy goes straight to the battle.
TEST_F(EntryStatesTest, ABossEntryWaitsForItsFirstAnimationOrTheWarningTimeAndANamedEnemyForNothing) {
    struct Case {
        const char* name;
        int id;
        bool metBefore;
        double waits;  // seconds before the battle; negative for the animation's end
    };
    int64_t uid = 100;
    for (const Case c : {Case{"first meeting", 201, false, -1}, Case{"met before", 201, true, 2},
                         Case{"no animation", 202, false, 2}, Case{"named", 203, false, 0}}) {
        SCOPED_TRACE(c.name);
        for (const Handle<CCharacterBattle>& old : std::vector(scene->m_EnemyTeam.MemberList()))
            scene->m_EnemyTeam.Remove(old.Get());
        CPlayer::BossEntryPlayOnceList = c.metBefore ? std::vector<int>{c.id} : std::vector<int>{};
        CCharacterBattle* boss = Unit(++uid, c.id, TEAM_TYPE::ENEMY);

        scene->ChangeState(BATTLE_STATE::ENTRY_BOSS);
        EXPECT_EQ(State<CStateEntryBoss>(BATTLE_STATE::ENTRY_BOSS).Boss.Get(), boss);
        if (c.waits == 0) {
            EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::BATTLE);
            EXPECT_TRUE(CPlayer::BossEntryPlayOnceList.empty()) << "only a boss is remembered";
            continue;
        }
        EXPECT_EQ(std::ranges::count(CPlayer::BossEntryPlayOnceList, c.id), 1);
        EXPECT_EQ(scene->GetActiveCharacter(), boss) << "the one who plays the entry acts";
        StepSeconds(1.5);
        EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::ENTRY_BOSS);
        if (c.waits < 0) {
            StepSeconds(1);
            EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::ENTRY_BOSS) << "the animation's end is awaited";
            State<CStateEntryBoss>(BATTLE_STATE::ENTRY_BOSS).EntryFinish();
        } else {
            StepSeconds(1);
        }
        EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::BATTLE);
    }
}

// The arena's entry hands over to the battle after its two holds, unless the battle has already ended meanwhile;
// both sides gain their entry points once.
TEST_F(EntryStatesTest, TheArenaEntryStartsTheBattleAfterItsHoldsUnlessItEndedMeanwhile) {
    scene->ChangeState(BATTLE_STATE::ENTRY_PVP);
    // The enemy comes with the spawn that the entry starts.
    CCharacterBattle* enemy = Unit(2, 101, TEAM_TYPE::ENEMY);
    const int userAP = user->AP(), enemyAP = enemy->AP();
    StepSeconds(CStateEntryPvp::PVP_ENTRY_TIME + 1);
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::ENTRY_PVP);
    StepSeconds(CStateEntryPvp::PVP_UI_TIME);
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::BATTLE);
    EXPECT_EQ(user->AP(), userAP + 30);
    EXPECT_EQ(enemy->AP(), enemyAP + 30);

    scene->ChangeState(BATTLE_STATE::ENTRY_PVP);
    StepSeconds(1);
    scene->ChangeState(BATTLE_STATE::RESULT_PVP);
    StepSeconds(CStateEntryPvp::PVP_ENTRY_TIME + CStateEntryPvp::PVP_UI_TIME);
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::RESULT_PVP);
    // The sample scene has neither music nor waves.
    TakeError("AudioClip not found!!");
    TakeError("No wave to spawn");
}

// The real-time entry starts nothing while the match names a side that the scene does not hold; its end plays the
// battle at the fastest speed, and both sides gain their entry points.
TEST_F(EntryStatesTest, TheRealtimeEntryWaitsForBothSidesAndEndsAtTheFastestSpeed) {
    scene->ChangeState(BATTLE_STATE::ENTRY_PVPREALTIME);
    StepSeconds(3);
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::ENTRY_PVPREALTIME);

    CCharacterBattle* enemy = Unit(2, 101, TEAM_TYPE::ENEMY);
    const int userAP = user->AP(), enemyAP = enemy->AP();
    State<CStateEntryPvpRealtime>(BATTLE_STATE::ENTRY_PVPREALTIME).EntryFinish();
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::BATTLE);
    EXPECT_EQ(COption::GameSpeedType(), COption::GAME_SPEED_TYPE::GST_4X);
    EXPECT_EQ(user->AP(), userAP + 30);
    EXPECT_EQ(enemy->AP(), enemyAP + 30);
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC);
    TakeError("AudioClip not found!!");
    TakeError("No wave to spawn");
}

// The player's entry is played by the first tutorial dungeon's own lead, or by the hero that a lesson is about, or by
// anyone when the lesson's hero is not in the team; its end moves on and gives the user side its entry points once.
TEST_F(EntryStatesTest, TheTeamsEntryIsPlayedByTheLessonsHeroOrTheFirstDungeonsLeadOrAnyone) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" EnterBP_Min="30" EnterBP_Max="30"/>
        <Row ID="2000009" EnterBP_Min="10" EnterBP_Max="10"/>)");
    CCharacterBattle* lead = Unit(200000000003, 101, TEAM_TYPE::USER);
    CCharacterBattle* lessonHero = Unit(3, 2000009, TEAM_TYPE::USER);
    CCharacterBattle* enemy = Unit(4, 101, TEAM_TYPE::ENEMY);
    const int oldDungeon = CPlayer::CurrentDungeonID;
    const auto actor = [&] { return State<CStateEntry>(BATTLE_STATE::ENTRY).EntryActor.Get(); };

    struct Case {
        int dungeon;
        CCharacterBattle* expected;  // null for any member
    };
    for (const Case c : {Case{1, lead}, Case{100101, lessonHero}, Case{100103, nullptr}}) {
        SCOPED_TRACE(c.dungeon);
        CPlayer::CurrentDungeonID = c.dungeon;
        scene->ChangeState(BATTLE_STATE::ENTRY);
        if (c.expected) {
            EXPECT_EQ(actor(), c.expected);
        } else {
            EXPECT_TRUE(actor() == user || actor() == lead || actor() == lessonHero);
        }
        const int userAP = user->AP(), heroAP = lessonHero->AP(), enemyAP = enemy->AP();
        State<CStateEntry>(BATTLE_STATE::ENTRY).EntryFinish(nullptr);
        EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::MOVE);
        EXPECT_FALSE(State<CStateEntry>(BATTLE_STATE::ENTRY).EntryActor);
        EXPECT_EQ(user->AP(), userAP + 30);
        EXPECT_EQ(lessonHero->AP(), heroAP + 10);
        EXPECT_EQ(enemy->AP(), enemyAP) << "enemies gain nothing on the team's entry";
        // A late animation event of a finished entry changes nothing.
        State<CStateEntry>(BATTLE_STATE::ENTRY).EntryFinish(nullptr);
        EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::MOVE);
    }
    CPlayer::CurrentDungeonID = oldDungeon;
    TakeError("AudioClip not found!!");
    TakeError("No wave to spawn");
}

// The camera rides behind the walking leader at the leader's heading, all the way round, and the walk's end turns it
// to the stage's own.
TEST_F(EntryStatesTest, TheWalkFramesTheLeadersWholeHeadingAndEndsFacingTheStage) {
    const Handle<CCameraController> camera = Spawn<CCameraController>();
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    for (Handle<Node>& slot : position->m_LeftTransform) slot = Node::Create("Slot", position->GetNode());
    position->m_LeftTransform[0]->SetPosition(Vec3(5, 0, 0));
    position->m_CameraLookAt = Node::Create("LookAt", position->GetNode());
    position->m_CameraLookAt->SetEulerAngles(Vec3(0, 135, 0));
    const auto pack = MakeShared<CSpawnPack>();
    pack->m_BattleFormationType = BATTLE_FORMATION_TYPE::BFT_BACK;
    position->m_SpawnPackList.push_back(pack);
    scene->m_BattlePositons = {position, position};
    scene->BattlePositionIndex = 1;
    user->GetNode()->SetEulerAngles(Vec3(0, 120, 0));

    scene->ChangeState(BATTLE_STATE::MOVE);
    EXPECT_NEAR(camera->StageRotation, 30, 1e-3f);
    State<CStateMove>(BATTLE_STATE::MOVE).OnEnd();
    EXPECT_NEAR(camera->StageRotation, 135, 1e-3f);
}

// A new wave at the same position puts the team on its places at once, with no walk and no camera ride, and goes on
// to the spawn. Nobody walks held: the hold is lifted for the move and given back when it ends.
TEST_F(EntryStatesTest, ANewWaveAtTheSamePositionSkipsTheWalkAndAHoldIsLiftedOnlyForTheMove) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(<Row ID="1" BuffID="held" Level="1" Type="BT_NONE" TargetType="ME"
        CreateRate="1000" BuffDebuffType="BUFF" BuffCCType="BLOCK_TURN" CallerSkillTypeList="SKT_ALL" TurnDuration="9"
        BuffRemoveType="ON_TURN_END"/>)");
    const Handle<CCameraController> camera = Spawn<CCameraController>();
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    for (Handle<Node>& slot : position->m_LeftTransform) slot = Node::Create("Slot", position->GetNode());
    position->m_LeftTransform[0]->SetPosition(Vec3(5, 0, 0));
    for (int wave = 0; wave < 2; ++wave) position->m_SpawnPackList.push_back(MakeShared<CSpawnPack>());
    scene->m_BattlePositons = {position};
    scene->BattleSequenceIndex = 1;
    camera->StageRotation = 42;
    CBuffManager::Instance().CreateBuff(CBuffTempletContainer::Instance().GetBuffTemplet("held", 1), user, user, false);
    ASSERT_TRUE(user->FindBuff("held"));
    user->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;

    scene->ChangeState(BATTLE_STATE::MOVE);
    CStateMove& move = State<CStateMove>(BATTLE_STATE::MOVE);
    EXPECT_TRUE(move.IsSamePositionNextWave);
    EXPECT_NEAR(glm::distance(user->GetNode()->Position(), Vec3(5, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(user->MovingState, CCharacterBattle::MOVING_STATE::NONE);
    EXPECT_EQ(user->BuffCCType, BUFF_CC_TYPE::NONE);
    EXPECT_FALSE(camera->IsFixedUpdate);
    Step();
    EXPECT_NE(move.CurSubState, CStateMove::SUB_STATE::MOVE) << "nobody has a way to walk";

    move.OnEnd();
    EXPECT_EQ(user->BuffCCType, BUFF_CC_TYPE::BLOCK_TURN);
    EXPECT_EQ(camera->StageRotation, 42) << "the camera keeps its stage";
    TakeError("No wave to spawn");
}

// A practice of the battle lessons opens each wave with the chain points full and every member ready to act; any
// other battle leaves both as the last wave left them.
TEST_F(EntryStatesTest, APracticeOfTheBattleLessonsOpensEachWaveWithFullChainAndActionPoints) {
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="9" AreaGroupType="AGT_BATTLE_TUTORIAL"/> <Row ID="10"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" AreaID="9"/> <Row ID="10" AreaID="10"/>)");
    const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
    for (Handle<Node>& slot : position->m_LeftTransform) slot = Node::Create("Slot", position->GetNode());
    position->m_SpawnPackList.push_back(MakeShared<CSpawnPack>());
    scene->m_BattlePositons = {position};
    for (const bool practice : {true, false}) {
        SCOPED_TRACE(practice);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(practice ? 9 : 10);
        scene->m_UserTeam.SetCP(0);
        user->SetAP(0);
        scene->ChangeState(BATTLE_STATE::MOVE);
        CStateMove& move = State<CStateMove>(BATTLE_STATE::MOVE);
        for (int frame = 0; frame < 30 && move.CurSubState != CStateMove::SUB_STATE::FINISH; ++frame) Step();
        ASSERT_EQ(move.CurSubState, CStateMove::SUB_STATE::FINISH);
        EXPECT_EQ(scene->m_UserTeam.CP(), practice ? 1000 : 0);
        EXPECT_EQ(user->AP(), practice ? 100 : 0);
    }
}
