#include "presentation/character/character.h"
#include "support/engine_test.h"

#include "battle/rules/battle_manager.h"
#include "data/battle/skill_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "player/characters/character_data.h"
#include "presentation/character/face_controller.h"

#include "engine/scene/clock.h"
#include "engine/scene/node.h"

namespace {

using CharacterMovementTest = EngineTest;

TEST_F(CharacterMovementTest, GravityPressesAGroundedModelAndPullsAnAirborneOne) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->IsGrounded = true;
    character->ProcessGravity();
    EXPECT_FLOAT_EQ(character->m_fVerticalSpeed, -13.5f);
    EXPECT_FLOAT_EQ(character->m_vMovement.y, -13.5f * Time::Delta());

    character->m_vMovement = Vec3(0);
    character->Jump();
    EXPECT_FALSE(character->IsGrounded);
    character->SetGravityAttenuation(5);
    character->ProcessGravity();
    EXPECT_FLOAT_EQ(character->m_fVerticalSpeed, 15 - 40 * Time::Delta());

    const float before = character->m_fVerticalSpeed;
    character->SetNoGravity(true);
    character->ProcessGravity();
    EXPECT_EQ(character->m_fVerticalSpeed, before);
}

// A hit's push-back holds the action state's motion for its time; a character that cannot be pushed keeps what the
// step gathered meanwhile, and one that can is carried along the blow.
TEST_F(CharacterMovementTest, APushBackHoldsTheActionStatesMotionForItsTimeWhetherOrNotTheCharacterMoves) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="1"/> <Row ID="2" PushBack="true" PushUp="true"/>)");
    CStateTemplet dash;
    dash.ID = "Dash";
    dash.vSpeed = Vec3(5, 0, 0);
    Step();
    ASSERT_GT(Time::Delta(), 0);
    for (const bool pushable : {false, true}) {
        SCOPED_TRACE(pushable ? "pushable" : "fixed");
        const Handle<CCharacter> character = Spawn<CCharacter>();
        character->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = pushable ? 2 : 1});
        character->m_StateData = &dash;
        character->IsGrounded = true;
        character->SetPushBack(Vec3(1, 0, 0), 0.05f, 10, 3);
        character->m_vMovement = Vec3(0.5f, 0, 0.25f);
        character->ProcessEventState();
        EXPECT_EQ(character->m_vMovement, pushable ? Vec3(10 * Time::Delta(), 0, 0) : Vec3(0.5f, 0, 0.25f));
        EXPECT_EQ(character->m_fVerticalSpeed, pushable ? 3 : 0);
        EXPECT_EQ(character->IsGrounded, !pushable);

        // Once the push-back has run out, the action state moves the character along its facing.
        for (int step = 0; step < 10 && character->m_DamagePushBack.m_fPushBackTime > 0; ++step)
            character->ProcessEventState();
        EXPECT_EQ(character->m_DamagePushBack.m_fPushBackTime, 0);
        character->ProcessEventState();
        EXPECT_EQ(character->m_vMovement, Vec3(0, 0, 5 * Time::Delta()));
    }
}

// Each physics step the model reads its state from the tag of the animator's state: a blend already counts as the
// state that it leads into, the idle that blinks lets the face blink until it is left (for a hit as well), and every
// change of state ends the action state that the last one started.
TEST_F(CharacterMovementTest, TheStateFollowsTheTagsAndEachChangeSwitchesTheBlinkAndEndsTheActionState) {
    const Handle<Node> model = Node::Create("Model", nullptr, false);
    const Handle<Animator> animator = model->AddComponent<Animator>();
    animator->SetController(ReadAnimatorController(ParseXml(R"(
        <Controller>
          <Parameters triggers="Blink HitSmall1" floats="StateTime"/>
          <State name="Idle" tag="ST_STAND" loop="true"/>
          <State name="Blink" tag="ST_STAND_BLINK" loop="true" trigger="Blink" fade="0.5"/>
          <State name="Hit" tag="ST_DAMAGE" length="1" trigger="HitSmall1"/>
          <State name="Untagged" tag="Other" loop="true"/>
        </Controller>)"),
                                                   "states"));
    const Handle<CFaceController> face = model->AddComponent<CFaceController>();
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    model->SetActive(true);
    CStateTemplet dash;
    dash.ID = "Dash";

    Step(3);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_STAND);
    EXPECT_TRUE(character->IsStateCanMoving());
    EXPECT_FALSE(face->UseBlink);

    // Halfway through the blend the idle is left behind already.
    character->m_StateData = &dash;
    animator->SetTrigger(AnimatorHash("Blink"));
    StepSeconds(0.25);
    EXPECT_EQ(character->NextStateType(), STATE_TYPE::ST_STAND_BLINK);
    EXPECT_TRUE(character->IsState(STATE_TYPE::ST_STAND_BLINK));
    EXPECT_FALSE(character->IsState(STATE_TYPE::ST_STAND));
    EXPECT_EQ(character->m_StateData, &dash);  // still the same animator state
    StepSeconds(0.5);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_STAND_BLINK);
    EXPECT_TRUE(face->UseBlink);
    EXPECT_EQ(character->m_StateData, nullptr);
    EXPECT_GE(animator->GetFloat("StateTime"), 0);
    EXPECT_LT(animator->GetFloat("StateTime"), 1);

    character->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);
    Step(3);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_DAMAGE);
    EXPECT_FALSE(face->UseBlink);

    animator->Play(AnimatorId("Untagged"), 0);
    Step(3);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_INVALID);
}

TEST_F(CharacterMovementTest, AFreezeWaitsOutItsReserveThenHolds) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->SetFreeze(0.05f, -1);  // a negative reserve counts as none
    EXPECT_TRUE(character->ProcessFreeze());
    EXPECT_EQ(character->m_fFreezeReserveTime, 0);

    character->SetFreeze(1, 0.5f);
    EXPECT_FALSE(character->IsFreeze());
    EXPECT_FALSE(character->ProcessFreeze());
    character->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN_ANI;
    const float reserve = character->m_fFreezeReserveTime;
    EXPECT_TRUE(character->ProcessFreeze());
    EXPECT_EQ(character->m_fFreezeReserveTime, reserve);  // nothing is counted down meanwhile
}

// A turn goes at most ten degrees a second, by the shorter way, and stops on its target.
TEST_F(CharacterMovementTest, ATurnStepsTowardItsTargetAtItsSpeedAndStopsOnIt) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    Node* node = character->GetNode();
    const float step = CCharacter::TURN_SPEED * Time::Delta();
    for (const float target : {90.0f, -90.0f}) {
        node->SetRotation(IdentityRotation);
        character->Turn(Euler(0, target, 0));
        const float yaw = node->EulerAngles().y;
        EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, target > 0 ? step : -step, 1e-3f) << target;
    }

    // Nearer than a step: it lands on the target and does not overshoot.
    node->SetRotation(Euler(0, 40.05f, 0));
    character->Turn(Euler(0, 40, 0));
    EXPECT_NEAR(node->EulerAngles().y, 40, 1e-3f);
}

TEST_F(CharacterMovementTest, MirrorFlipsEachTimeAndScaleFollowsTheBasicScale) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->SetMirror(true);
    EXPECT_EQ(character->GetNode()->LocalScale(), Vec3(-1, 1, 1));
    character->SetMirror(false);
    EXPECT_EQ(character->GetNode()->LocalScale(), Vec3(-1, 1, 1));
    character->SetMirror(true);
    EXPECT_EQ(character->GetNode()->LocalScale(), Vec3(1, 1, 1));

    character->BasicScale = Vec3(-0.8f, 0.8f, 0.8f);
    character->SetScale(2);
    EXPECT_EQ(character->GetNode()->LocalScale(), Vec3(-1.6f, 1.6f, 1.6f));
    character->SetScale(0);
    EXPECT_EQ(character->GetNode()->LocalScale(), Vec3(-1.6f, 1.6f, 1.6f));
}

TEST_F(CharacterMovementTest, EntryEffectsHideAndComeBack) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    const Handle<Node> shield = Node::Create("FX_Buff_Shield_Loop", character->GetNode());
    const Handle<Node> deep = Node::Create("FX_Buff_Undead_Loop", Node::Create("Bone", character->GetNode()));
    const Handle<Node> other = Node::Create("FX_Other", character->GetNode());
    character->HideEntryEffects();
    EXPECT_FALSE(shield->IsActive());
    EXPECT_FALSE(deep->IsActive());
    EXPECT_TRUE(other->IsActive());
    character->RestoreEntryEffects();
    EXPECT_TRUE(shield->IsActive());
    EXPECT_TRUE(deep->IsActive());
    EXPECT_TRUE(character->m_HiddenEntryEffects.empty());
}

}  // namespace

namespace {

class CharacterCollisionTest : public EngineTest {
protected:
    Handle<CCharacter> Unit(const char* name, TEAM_TYPE team, Vec3 position, int64_t key) {
        const Handle<Node> node = Node::Create(name, nullptr, false);
        node->AddComponent<CharacterController>()->Radius = 0.5f;
        const Handle<CCharacter> unit = node->AddComponent<CCharacter>();
        node->SetActive(true);
        unit->Initialize(nullptr, team);
        unit->ColliderEnable(false);  // no floor here: the pass alone decides
        node->SetPosition(position);
        CBattleManager::Instance()->m_dicCharacterList[key] = unit;
        return unit;
    }
};

TEST_F(CharacterCollisionTest, AGroundedWalkerStopsAtTouchingDistanceButAStillOneIsNeverPushed) {
    const Handle<CCharacter> walker = Unit("Walker", TEAM_TYPE::USER, Vec3(0), 1);
    const Handle<CCharacter> enemy = Unit("Enemy", TEAM_TYPE::ENEMY, Vec3(0.1f, 0, 0.6f), 2);
    walker->IsGrounded = enemy->IsGrounded = true;

    walker->ProcessMove();  // standing still: however deep the overlap, nothing moves
    EXPECT_EQ(walker->GetNode()->Position(), Vec3(0));

    walker->m_vMovement = Vec3(0, 0, 0.1f);
    walker->ProcessMove();
    const Vec3 placed = walker->GetNode()->Position();
    EXPECT_NEAR(placed.x, 0, 1e-5f);  // on its own line of motion
    EXPECT_NEAR(glm::distance(placed, enemy->GetNode()->Position()), 1, 1e-4f);
    EXPECT_LT(placed.z, 0);  // on its own side
}

TEST_F(CharacterCollisionTest, AnAirborneOverlapPushesBackAndSidewaysOnlyWhenMovingForward) {
    const Handle<CCharacter> jumper = Unit("Jumper", TEAM_TYPE::USER, Vec3(0), 1);
    const Handle<CCharacter> enemy = Unit("Enemy", TEAM_TYPE::ENEMY, Vec3(0, 0, 0.8f), 2);
    jumper->IsGrounded = false;
    jumper->m_vMovement = Vec3(0.1f, 0, 0);
    jumper->ProcessMove();
    EXPECT_NEAR(jumper->GetNode()->Position().z, -0.2f, 1e-4f);
    EXPECT_NEAR(jumper->GetNode()->Position().x, 0, 1e-4f);

    jumper->GetNode()->SetPosition(Vec3(0));
    jumper->m_vMovement = Vec3(0, 0, 0.1f);
    jumper->ProcessMove();
    EXPECT_NEAR(jumper->GetNode()->Position().z, -0.2f, 1e-4f);
    EXPECT_NEAR(std::abs(jumper->GetNode()->Position().x), 0.2f, 1e-4f);

    // An enemy off to one side: still back along its own facing, by the overlap.
    const float overlap = 1 - std::sqrt(0.3f * 0.3f + 0.6f * 0.6f);
    enemy->GetNode()->SetPosition(Vec3(0.3f, 0, 0.6f));
    jumper->GetNode()->SetPosition(Vec3(0));
    jumper->m_vMovement = Vec3(0.1f, 0, 0);
    jumper->ProcessMove();
    EXPECT_NEAR(jumper->GetNode()->Position().z, -overlap, 1e-4f);
    EXPECT_NEAR(jumper->GetNode()->Position().x, 0, 1e-4f);
    enemy->GetNode()->SetPosition(Vec3(0, 0, 0.8f));

    // Passing through enemies, or dead, a unit is left alone.
    jumper->GetNode()->SetPosition(Vec3(0));
    jumper->EventPassStart();
    jumper->m_vMovement = Vec3(0, 0, 0.1f);
    jumper->ProcessMove();
    EXPECT_EQ(jumper->GetNode()->Position(), Vec3(0));
}

}  // namespace
