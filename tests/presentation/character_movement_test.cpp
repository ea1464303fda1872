#include "presentation/character/character.h"
#include "support/engine_test.h"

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
