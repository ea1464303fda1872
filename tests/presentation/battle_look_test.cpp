/*
 * Exercises how a battle looks on screen: effects, afterimages, the dark scene, the battle camera
 * and summoned objects. The tests build small node trees by hand, set public fields on the
 * components, call the entry point, then step simulated time and read the resulting positions,
 * render queues, modes and lists. Effects, summons, resources and the scene are reached through
 * shared managers, so several tests put objects straight into a manager's list or table before
 * calling it. Camera tests share a second fixture that adds a ready camera to the character
 * helpers. Order matters throughout: fields are set before Initialize or activation, and time is
 * stepped before timed results are read.
 */
#include "assets/resource_manager.h"
#include "foundation/option.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/character/jiggle_bone.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/after_image.h"
#include "presentation/effects/dark_scene_effect.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"
#include "scenes/scene_manager.h"
#include "support/engine_test.h"

#include "data/battle/battle_records.h"
#include "engine/particles/particle_system.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"

#include <gtest/gtest.h>

namespace {

// Base fixture for these tests; it supplies characters that can be rendered and a vector
// comparison, and the camera fixture below inherits both.
class BattleLookTest : public EngineTest {
protected:
    /// A character model with one mesh of one material, so that it can be shown, hidden and moved in the order.
    Handle<CCharacter> MakeCharacter(const char* name, TEAM_TYPE team) {
        const Handle<Node> model = Node::Create(name);
        const Handle<Node> mesh = Node::Create("Body", model);
        const Handle<MeshRenderer> renderer = mesh->AddComponent<MeshRenderer>();
        // The material is given to the renderer before the mesh goes to AddObject. Tests then use
        // m_MaterialList[0] of the render component straight away, so the entry has to exist by
        // the time this helper returns.
        renderer->SetMaterials({Material::Create("Cel")});
        const Handle<CCharacterRender> render = model->AddComponent<CCharacterRender>();
        render->AddObject(mesh);
        const Handle<CCharacter> character = model->AddComponent<CCharacter>();
        // The first argument stays null because these tests need no character record. The team
        // matters: a character made as ENEMY reports itself mirrored, which the effect and summon
        // tests depend on.
        character->Initialize(nullptr, team);
        return character;
    }

    // Compares each axis on its own within 0.0001, since rotated or accumulated positions rarely
    // come out exact. It serves for scales as well as positions.
    static void ExpectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

// Effects

TEST_F(BattleLookTest, AnEffectOnItsOwnerFollowsItsTurnAndKeepsItsFaceOnAMirroredOwner) {
    const Handle<CCharacter> enemy = MakeCharacter("Enemy", TEAM_TYPE::ENEMY);
    // An ASSERT, because the scale checks below mean nothing unless the owner really is mirrored.
    ASSERT_TRUE(enemy->IsMirrored());
    enemy->GetNode()->SetPosition(Vec3(2, 0, 0));
    enemy->GetNode()->SetEulerAngles(Vec3(0, 90, 0));

    // Hung on the world, placed by the owner: the offset turns with it.
    const Handle<CEffect> free = Spawn<CEffect>();
    free->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
    free->m_ePositionType = EFFECT_POSITION_TYPE::PIVOT;
    // Given in the owner's frame. A yaw of 90 degrees turns the forward part (0, 0, 1) into (1, 0,
    // 0) and leaves the height alone, so from the owner at (2, 0, 0) the effect lands at (3, 1,
    // 0).
    free->m_vUsePosition = Vec3(0, 1, 1);
    free->Initialize(enemy.Get(), nullptr);
    // The owner only places this effect and does not carry it, so it has no parent and its scale
    // stays 1 despite the mirrored owner.
    EXPECT_FALSE(free->GetNode()->Parent());
    ExpectNear(free->GetNode()->Position(), Vec3(3, 1, 0));
    ExpectNear(free->GetNode()->LocalScale(), Vec3(1));

    // Hung on the owner, an effect that keeps its face is flipped back against the owner's mirror.
    const Handle<CEffect> held = Spawn<CEffect>();
    // Set before Initialize, which works out the parent and the scale.
    held->m_bDontUseMirror = true;
    held->Initialize(enemy.Get(), nullptr);
    EXPECT_EQ(held->GetNode()->Parent().Get(), enemy->GetNode());
    // As a child of a mirrored owner the effect inherits a flip in x; its own x of -1 cancels
    // that, since -1 * -1 = 1, and the effect reads the right way round in the world.
    ExpectNear(held->GetNode()->LocalScale(), Vec3(-1, 1, 1));
    EXPECT_TRUE(held->m_OwnerCharacter == enemy.Get());
}

TEST_F(BattleLookTest, AProjectileFliesItsWayUntilItTouchesSomething) {
    const Handle<CEffect> arrow = Spawn<CEffect>();
    arrow->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
    arrow->m_ePositionType = EFFECT_POSITION_TYPE::WORLD;
    arrow->m_eRotationType = EFFECT_ROTATION_TYPE::WORLD;
    arrow->m_eProjectileDirectionType = PROJECTILE_DIRECTION_TYPE::FORWARD;
    arrow->m_fProjectileSpeed = 6;
    // No owner and no target: with parent, position and rotation all of type WORLD, the flight
    // needs neither.
    arrow->Initialize(nullptr, nullptr);
    StepSeconds(0.5);
    // Speed 6 for 0.5 s is 3 units along z. The tolerance of 0.15 equals 0.025 s of flight, so a
    // small difference in when the first move happens does not fail the test.
    EXPECT_NEAR(arrow->GetNode()->Position().z, 3, 0.15f);
    // The hit is set by hand, with no collider involved; the flag alone must stop the flight, so
    // another 0.5 s may not move the arrow.
    arrow->IsCollision = true;
    const Vec3 stopped = arrow->GetNode()->Position();
    StepSeconds(0.5);
    ExpectNear(arrow->GetNode()->Position(), stopped);
}

TEST_F(BattleLookTest, AnEffectReturnsItselfWhenItsParticlesDieButALoopingOneLivesOn) {
    const auto make = [&](bool loop) {
        // Created inactive so that the particle system and the effect are fully set up before
        // anything runs; SetActive(true) at the end starts them.
        const Handle<Node> node = Node::Create("FX_Test", nullptr, false);
        const Handle<ParticleSystem> particles = node->AddComponent<ParticleSystem>();
        // A burst at the start is gone after at most 0.1 + 0.2 = 0.3 s, well inside the one second
        // stepped below.
        particles->Duration = 0.1f;
        particles->Lifetime = 0.2f;
        particles->Bursts.push_back({0, 3});
        particles->Loop = loop;
        const Handle<CEffect> effect = node->AddComponent<CEffect>();
        effect->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
        effect->Initialize(nullptr, nullptr);
        // The effect is built without the manager, so it is listed by hand. Otherwise the later
        // check that a finished effect has left the list would prove nothing.
        CEffectManager::Instance()->m_EffectList.push_back(effect);
        node->SetActive(true);
        return effect;
    };
    const Handle<CEffect> once = make(false);
    const Handle<CEffect> loop = make(true);
    StepSeconds(1);
    EXPECT_FALSE(once->GetNode()->IsActiveInTree());
    EXPECT_TRUE(loop->GetNode()->IsActiveInTree());
    // Comparing the whole list shows both that the finished effect was taken out and that the
    // looping one was kept, exactly once.
    EXPECT_EQ(CEffectManager::Instance()->m_EffectList, std::vector<Handle<CEffect>>{loop});

    // Paused, a dead effect waits; resumed, it plays again.
    loop->Pause(true);
    EXPECT_TRUE(loop->IsPaused);
    StepSeconds(0.5);
    EXPECT_TRUE(loop->GetNode()->IsActiveInTree());
    CEffectManager::Instance()->Release();
    EXPECT_TRUE(CEffectManager::Instance()->m_EffectList.empty());
}

// A soul closes a share of its way to the owner's camera point each frame, and dies there, or wherever it is once its
// second is up.
TEST_F(BattleLookTest, ASoulFliesToItsOwnersCameraPointAndDiesThereOrWhenItsTimeIsUp) {
    const Handle<CCharacter> owner = MakeCharacter("Owner", TEAM_TYPE::USER);
    owner->m_CameraTarget = Node::Create("CameraTarget", owner->GetNode());
    // Ten units ahead of the owner at the origin, so the soul's z tells directly how much of the
    // way it has covered.
    owner->m_CameraTarget->SetLocalPosition(Vec3(0, 0, 10));
    struct Case {
        float speed;
        double after;
        float nearZ;  ///< Where the soul is then; below 0 once it has died.
    };
    // At speed 2 a steady share leaves about 10 * e^-1 = 3.7 units after 0.5 s, so z is near 6.3,
    // within 0.3 of 6.1. After 1.1 s about 1.1 units still remain, so only the time limit can have
    // ended that soul. At speed 30 practically nothing remains after 0.4 s, so arrival ends it
    // before the limit.
    for (const Case c : {Case{2, 0.5, 6.1f}, Case{2, 1.1, -1}, Case{30, 0.4, -1}}) {
        SCOPED_TRACE(c.speed);
        const Handle<Node> node = Node::Create("FX_Soul", nullptr, false);
        const Handle<ParticleSystem> particles = node->AddComponent<ParticleSystem>();
        // Longer than any case runs, so an empty particle list means the soul ended its particle
        // and not that the particle grew old.
        particles->Lifetime = 5;
        // The particle's position is compared with world coordinates below, so it must be
        // simulated in world space.
        particles->WorldSpace = true;
        const Handle<CEffectSoulBP> soul = node->AddComponent<CEffectSoulBP>();
        soul->m_ParticleSystem = particles;
        soul->m_eParentType = EFFECT_PARENT_TYPE::WORLD;
        soul->m_ePositionType = EFFECT_POSITION_TYPE::WORLD;
        soul->m_fSpeed = c.speed;
        soul->Initialize(owner.Get(), nullptr);
        node->SetActive(true);
        StepSeconds(c.after);
        if (c.nearZ < 0) {
            EXPECT_TRUE(particles->Particles().empty());
        } else {
            // An ASSERT, because the next line indexes the first particle.
            ASSERT_EQ(particles->Particles().size(), 1u);
            EXPECT_NEAR(particles->Particles()[0].Position.z, c.nearZ, 0.3f);
        }
        // Removes this soul before the next case builds its own.
        node->Destroy();
    }
}

TEST_F(BattleLookTest, GroundDustHasANameForEachKindOnly) {
    EXPECT_EQ(CEffectManager::GetGroundDustName(GROUND_DUST_TYPE::GDT_NORMAL), "FX_GD_NORMAL");
    EXPECT_EQ(CEffectManager::GetGroundDustName(GROUND_DUST_TYPE::GDT_JUMP_LANDING), "FX_GD_JUMP_LANDING");
    EXPECT_EQ(CEffectManager::GetGroundDustName(GROUND_DUST_TYPE::GDT_DOWN), "FX_GD_DOWN");
    // A value outside the named kinds gives an empty name.
    EXPECT_EQ(CEffectManager::GetGroundDustName(GROUND_DUST_TYPE(9)), "");
}

TEST_F(BattleLookTest, AnAfterimageFadesOutAndLeavesAfterItsTime) {
    const Handle<CAfterImageController> trail = Spawn<CAfterImageController>();
    const Shared<Material> material = Material::Create("Cel");
    // The image is put into the list by hand, because the fade can then be tested without an
    // animated character to copy.
    trail->m_AfterImageList.push_back({Node::Create("Image"), {material}, 0, false});
    StepSeconds(0.2);
    // Alpha is half gone after 0.2 s, which fits an even fade over 0.4 s. The next step brings the
    // total to 0.45 s, past that end, and the image must have left the list.
    EXPECT_NEAR(material->GetColor("_Color").a, 0.5f, 0.05f);
    StepSeconds(0.25);
    EXPECT_TRUE(trail->m_AfterImageList.empty());

    // Without an animator there is nothing to copy, and nothing is made.
    trail->Play(1, 0.1f);
    StepSeconds(0.3);
    EXPECT_TRUE(trail->m_AfterImageList.empty());
}

// The dark scene

TEST_F(BattleLookTest, TheDarkSceneDarkensHoldsAndBrightensAndPutsTheUnitsBack) {
    const Handle<CCharacter> shown = MakeCharacter("Shown", TEAM_TYPE::USER);
    const Handle<CCharacter> hidden = MakeCharacter("Hidden", TEAM_TYPE::ENEMY);
    const Shared<Material> material = shown->Render()->m_MaterialList[0].material;
    // The queue in use and the remembered default are both set to 2000, so that the value found
    // after the scene can be told from the raised one.
    material->Queue = 2000;
    shown->Render()->m_MaterialList[0].DefaultRenderQueue = 2000;

    const Handle<Node> camera = Node::Create("Camera");
    // The near plane decides where the quad goes: it is expected at 0.3 + 0.002 = 0.302 in front
    // of the camera, just far enough not to be clipped.
    camera->AddComponent<Camera>()->NearClip = 0.3f;
    const Handle<Node> quad = CreatePrimitive("Quad", camera);
    const Handle<CDarkSceneEffect> dark = quad->AddComponent<CDarkSceneEffect>();
    ASSERT_EQ(CDarkSceneEffect::Instance(), dark);
    // Adding the component hides its quad, which stays hidden until a fade starts.
    EXPECT_FALSE(quad->IsActive());

    dark->FadeOut(0.6f, {shown.Get()}, {hidden.Get()}, 0.3f);
    EXPECT_TRUE(dark->IsPlay);
    // Both unit lists take effect inside FadeOut, before a frame has passed: the shown unit is
    // raised to the darkness queue and the other one is made invisible.
    EXPECT_EQ(material->Queue, CDarkSceneEffect::DARKNESS_RENDER_QUEUE);
    EXPECT_FALSE(hidden->Render()->IsVisible);
    dark->FadeOut(1, {}, {}, 5);  // refused while it plays
    // Still the first call's value, so the refused call changed nothing.
    EXPECT_EQ(dark->m_fTargetDarkness, 0.6f);

    StepSeconds(0.1);
    EXPECT_EQ(dark->m_eFadeState, FADE_STATE::OUT);
    // Between 0.2 and 0.4 after 0.1 s means a rate of 2 to 4 a second. At even the slowest of
    // these, 0.6 is reached in 0.3 s, which is when the next check finds the scene waiting.
    EXPECT_GT(dark->m_fDarkness, 0.2f);
    EXPECT_LT(dark->m_fDarkness, 0.4f);
    ExpectNear(quad->LocalPosition(), Vec3(0, 0, 0.302f));
    StepSeconds(0.2);
    EXPECT_EQ(dark->m_eFadeState, FADE_STATE::WAIT);
    // Compared exactly, because the fade must stop on its target and not merely come close to it
    // or run past it.
    EXPECT_EQ(dark->m_fDarkness, 0.6f);
    StepSeconds(0.4);  // the hold ends by itself, then the light comes back
    EXPECT_FALSE(dark->IsPlay);
    EXPECT_FALSE(quad->IsActive());
    // Ending the scene undoes both changes to the units: the queue returns to its default and the
    // hidden unit is visible again.
    EXPECT_EQ(material->Queue, 2000);
    EXPECT_TRUE(hidden->Render()->IsVisible);
}

TEST_F(BattleLookTest, ATransparentDarkSceneShowsNoDarknessAndEndsItsFadeAtOnce) {
    const Handle<CCharacter> shown = MakeCharacter("Shown", TEAM_TYPE::USER);
    const Handle<CDarkSceneEffect> dark = CreatePrimitive("Quad")->AddComponent<CDarkSceneEffect>();
    dark->m_bTransparentDarkScene = true;
    dark->FadeOut(0.5f, {shown.Get()}, {}, 0);
    // No time has been stepped, so the fade was skipped and the scene went straight to holding.
    EXPECT_EQ(dark->m_eFadeState, FADE_STATE::WAIT);
    // The requested 0.5 is replaced by 1, and the shown unit passed in is not recorded either.
    EXPECT_EQ(dark->m_fTargetDarkness, 1.0f);
    EXPECT_TRUE(dark->m_ShowList.empty());
    StepSeconds(1);  // a duration of 0 holds until asked
    EXPECT_TRUE(dark->IsPlay);
    dark->FadeIn(false);  // transparent: at once
    EXPECT_FALSE(dark->IsPlay);
}

// The battle camera

class BattleCameraTest : public BattleLookTest {
protected:
    // googletest builds a new fixture for each test, so each one starts with its own camera. The
    // node stays inactive until the controller has its dummy, and one frame passes before the test
    // body begins.
    BattleCameraTest() {
        const Handle<Node> dummy = Node::Create("Dummy");
        const Handle<Node> node = Node::Create("BattleCamera", nullptr, false);
        node->AddComponent<Camera>()->IsMain = true;
        camera = node->AddComponent<CCameraController>();
        camera->m_CameraDummy = dummy;
        node->SetActive(true);
        Step();
    }

    Handle<CCameraController> camera;
};

TEST_F(BattleCameraTest, ATargetOffsetMovesTheTargetItselfUntilTheNextChange) {
    const Handle<Node> first = Node::Create("First");
    const Handle<Node> second = Node::Create("Second");
    // The offset is written into the target node's own position, not into the camera's. A second
    // target is used for the next change so that the first can be seen returning to its place.
    camera->SetCameraMode(CAMERA_MODE::CENTER, first, TEAM_TYPE::USER, 0, false, Vec3(0, 1, 0));
    ExpectNear(first->Position(), Vec3(0, 1, 0));
    camera->SetCameraMode(CAMERA_MODE::FOCUS, second);
    ExpectNear(first->Position(), Vec3(0));
    // In the ordinary modes the camera hangs on the dummy, and moving the dummy frames the shot; a
    // skill shot hangs it on a bone instead.
    EXPECT_EQ(camera->GetNode()->Parent(), camera->m_CameraDummy);
}

TEST_F(BattleCameraTest, FromAStoryShotTheDummyJumpsAndFromAFocusItGlides) {
    const Handle<Node> target = Node::Create("Target");
    target->SetPosition(Vec3(1, 0, 2));
    // The expected place of the dummy: step back along the view direction, turn that by pitch and
    // yaw, and add the target. With no rotation and a distance of 3, the target at (1, 0, 2) gives
    // (1, 0, -1).
    const auto framed = [&](Vec2 rotation, float distance) {
        return target->Position() + Euler(rotation.x, rotation.y, 0) * Vec3(0, 0, -distance);
    };
    camera->SetCameraMode(CAMERA_MODE::SCENARIO, target);
    ExpectNear(camera->m_CameraDummy->Position(), framed(CCameraController::SCENARIO_CAM_ROTATION(), 3));
    camera->SetCameraMode(CAMERA_MODE::CENTER, target);
    ExpectNear(camera->m_CameraDummy->Position(), framed(camera->CENTER_CAM_ROTATION, camera->CENTER_CAM_DISTANCE));

    camera->SetCameraMode(CAMERA_MODE::FOCUS, target);
    // Entering the focus may glide, so it gets two seconds to settle; the pose is then checked and
    // kept as the start of the next glide.
    StepSeconds(2);
    const Vec3 before = camera->m_CameraDummy->Position();
    ExpectNear(before, framed(camera->FOCUS_CAM_ROTATION, camera->FOCUS_CAM_DISTANCE));
    camera->SetCameraMode(CAMERA_MODE::CENTER, target);
    ExpectNear(camera->m_CameraDummy->Position(), before);  // not placed at once
    Step();
    const Vec3 goal = framed(camera->CENTER_CAM_ROTATION, camera->CENTER_CAM_DISTANCE);
    // After one frame the dummy only has to be nearer to the goal than it was, which proves
    // movement without fixing its speed.
    EXPECT_LT(glm::distance(camera->m_CameraDummy->Position(), goal), glm::distance(before, goal));
    StepSeconds(2);
    EXPECT_LT(glm::distance(camera->m_CameraDummy->Position(), goal), 0.01f);
}

TEST_F(BattleCameraTest, TheLastKillIsNotCutButRemembersASkillShotToEndIn) {
    const Handle<CCharacter> attacker = MakeCharacter("Attacker", TEAM_TYPE::USER);
    const Handle<CCharacter> defender = MakeCharacter("Defender", TEAM_TYPE::ENEMY);
    defender->GetNode()->SetPosition(Vec3(10, 0, 0));
    const Handle<Node> bone = Node::Create("Bone");
    camera->SetCameraMode(CAMERA_MODE::CENTER, attacker->GetNode());
    camera->LastKill(attacker->GetNode(), attacker.Get(), defender.Get());
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::LAST_KILL);

    // A plain mode change during the last kill is dropped. The skill shot after it does not
    // interrupt either, but it is stored as the previous mode, together with its bone.
    camera->SetCameraMode(CAMERA_MODE::FOCUS, defender->GetNode());
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::LAST_KILL);
    camera->SetCameraMode(CAMERA_MODE::CHARACTER_ANIMATION, bone);
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::LAST_KILL);
    EXPECT_EQ(camera->PreviousMode(), CAMERA_MODE::CHARACTER_ANIMATION);

    // Waits for the closing shot to finish by itself, with 8 as the limit so that a shot that
    // never ends fails the test.
    ASSERT_TRUE(RunUntil([&] { return camera->Mode() != CAMERA_MODE::LAST_KILL; }, 8));
    EXPECT_EQ(camera->Mode(), CAMERA_MODE::CHARACTER_ANIMATION);
    // The remembered shot is really entered, not just named: the camera now hangs on the bone.
    EXPECT_EQ(camera->GetNode()->Parent(), bone);
}

TEST_F(BattleCameraTest, TheClosingShotIsChosenByTheGroundDistanceOfAttackerAndVictim) {
    // Each shot starts from its own look-at offset: 0.5 or 1 across for the close ones, 1.5 or 0 for the far ones.
    const Handle<CCharacter> attacker = MakeCharacter("Attacker", TEAM_TYPE::USER);
    const Handle<CCharacter> defender = MakeCharacter("Defender", TEAM_TYPE::ENEMY);
    // Plays one whole closing shot and returns the sideways look-at offset it started with, which
    // identifies the kind of shot. The offset is read before any frame is stepped.
    const auto shotFrom = [&](Vec3 victim) {
        defender->GetNode()->SetPosition(victim);
        camera->SetCameraMode(CAMERA_MODE::CENTER, attacker->GetNode());
        camera->LastKill(attacker->GetNode(), attacker.Get(), defender.Get());
        const float across = camera->LookAtOffset().x;
        // The shot must end before the next call, since mode changes are refused while it runs.
        // EXPECT is used because googletest's ASSERT macros cannot return from a function that
        // yields a value.
        EXPECT_TRUE(RunUntil([&] { return camera->Mode() != CAMERA_MODE::LAST_KILL; }, 8));
        return across;
    };
    // Either of two offsets is accepted at each range, so the test does not depend on which one is
    // picked; repeating it gives both a chance to appear.
    for (int round = 0; round < 4; ++round) {
        // High above but close on the ground: a close shot.
        const float close = shotFrom(Vec3(2, 10, 0));
        EXPECT_TRUE(close == 0.5f || close == 1.0f) << close;
        // The ground distance is 4 here and 2 above. With height counted the first victim would be
        // about 10.2 away, farther than this one, and the two results would be swapped.
        const float far = shotFrom(Vec3(0, 0, 4));
        EXPECT_TRUE(far == 1.5f || far == 0.0f) << far;
    }
}

TEST_F(BattleCameraTest, ASideShakeNeverMovesTheCameraUpAndEndsAtRest) {
    camera->SetCameraMode(CAMERA_MODE::CENTER, Node::Create("Target"));
    camera->Shake(0.5f, 0.1f, 0.3f, CAMERA_SHAKE_TYPE::X);
    bool moved = false;
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        EXPECT_EQ(camera->ShakeOffset().y, 0);
        // The first argument of Shake bounds the offset: however it swings, it stays within 0.5.
        EXPECT_LE(glm::length(camera->ShakeOffset()), 0.5f);
        // A shake may pass through zero on some frame, so one sideways offset among the fifteen
        // frames is enough.
        moved = moved || camera->ShakeOffset().x != 0;
    }
    EXPECT_TRUE(moved);
    StepSeconds(0.3);
    EXPECT_FALSE(camera->Shaking());
    ExpectNear(camera->ShakeOffset(), Vec3(0));

    // A disabled camera does not take on a new shake at all.
    camera->SetEnabled(false);
    camera->Shake(1, 1, 1, CAMERA_SHAKE_TYPE::RANDOM);
    EXPECT_FALSE(camera->Shaking());
}

TEST_F(BattleCameraTest, AFieldOfViewChangeIsStretchedByTheBattleSpeed) {
    camera->SetFOV(40, 0);
    // A duration of 0 applies the angle at once, with no frame needed.
    EXPECT_EQ(camera->GetCurrentFOV(), 40);
    Time::SetScale(0.5f);
    Step();
    camera->SetFOV(20, 0.5f);  // a second of the game's time, which at half speed is two
    StepSeconds(1.5);
    // After 1.5 s the change must still be under way; 0.6 s more makes 2.1 s, just past the
    // expected two seconds.
    EXPECT_GT(camera->GetCurrentFOV(), 20.5f);
    StepSeconds(0.6);
    EXPECT_NEAR(camera->GetCurrentFOV(), 20, 1e-3f);
    // The scale belongs to the shared clock and not to this camera, so it is put back by hand.
    Time::SetScale(1);
    camera->ResetFOV();
    EXPECT_EQ(camera->GetCurrentFOV(), camera->m_fFOV);
}

// A formation's framing comes with its basic field of view, which a tablet's taller screen widens to show as much.
TEST_F(BattleCameraTest, AFormationSetsTheFramingsAndATabletWidensItsFieldOfView) {
    CFormationTemplet formation;
    formation.BasicFOV = 20;
    formation.vCenterCamRotation = Vec2(14, 3);
    formation.CenterCamDistance = 16;
    formation.vMidFocusCamRotation = Vec2(9, 2);
    formation.MidFocusCamDistance = 12;
    formation.vFocusCamOffsetRight = Vec3(0, 1, 0);
    // The display is shared state; its size is kept here and restored after the loop.
    const glm::ivec2 screen = Display::Size();
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        Display::Resize(size);
        // COption is reset after each resize, before the camera reads the formation, so that the
        // field of view follows the new screen size.
        COption::ResetScreenResolution();
        camera->SetCameraParameter(formation);
        // The angle grows by the ratio of the aspects: (16/9) / (4/3) = 4/3, and 20 * 4/3 =
        // 26.6667. The degrees themselves are scaled; scaling the tangent of the half angle would
        // give about 26.46 and fail the tolerance.
        EXPECT_NEAR(camera->m_fFOV, size.x == 1024 ? 26.666666f : 20.0f, 1e-4f);
    }
    Display::Resize(screen);
    COption::ResetScreenResolution();
    EXPECT_EQ(camera->CENTER_CAM_ROTATION, Vec2(14, 3));
    EXPECT_EQ(camera->CENTER_CAM_DISTANCE, 16);
    EXPECT_EQ(camera->MOVE_CAM_ROTATION, Vec2(9, 2)) << "the walk is framed as the mid focus";
    EXPECT_EQ(camera->MOVE_CAM_DISTANCE, 12);
    EXPECT_EQ(camera->FOCUS_CAM_OFFSET_RIGHT, Vec3(0, 1, 0));
}

// Summoned objects

TEST_F(BattleLookTest, ASharedSummonMovesToItsLatestSummonerAndFollowsItsOrder) {
    const Handle<CCharacter> first = MakeCharacter("First", TEAM_TYPE::USER);
    const Handle<CCharacter> second = MakeCharacter("Second", TEAM_TYPE::ENEMY);
    const Handle<Node> prop = Node::Create("Prop");
    const Handle<Node> mesh = Node::Create("Body", prop);
    mesh->AddComponent<MeshRenderer>()->SetMaterials({Material::Create("Cel")});
    const Handle<CCharacterRender> render = prop->AddComponent<CCharacterRender>();
    render->AddObject(mesh);
    render->m_MaterialList[0].DefaultRenderQueue = 2000;

    CSummonManager& summons = *CSummonManager::Instance();
    // Registering the node under its name makes it the shared instance that both summons below
    // must hand back.
    summons.m_dicSummonObjectList["Prop"] = prop;
    EXPECT_EQ(summons.SummonObject(first.Get(), "Prop", "", false, Vec3(0, 0, 1), false), prop);
    EXPECT_EQ(prop->Parent().Get(), first->GetNode());
    ExpectNear(prop->LocalPosition(), Vec3(0, 0, 1));
    // The second summoner takes the prop without it being given back first; the same node simply
    // changes parent.
    EXPECT_EQ(summons.SummonObject(second.Get(), "Prop", "", false, Vec3(0), false), prop);
    EXPECT_EQ(prop->Parent().Get(), second->GetNode());

    // Any character raised in front of the darkness raises every shared summon with it.
    first->SetRenderQueue(3020);
    // The prop hangs on the second character, yet raising the first one moved it. Likewise, the
    // second character's restore brings it back to 2000 although the first did the raising.
    EXPECT_EQ(render->m_MaterialList[0].material->Queue, 3020);
    second->RestoreRenderQueue();
    EXPECT_EQ(render->m_MaterialList[0].material->Queue, 2000);

    // A name the manager does not hold returns false.
    EXPECT_FALSE(summons.UnSummonObject(first.Get(), "Other"));
    EXPECT_FALSE(CSummonManager::IsIsolateSummon("Prop"));
    EXPECT_FALSE(CSummonManager::IsIsolateSummon("2000095_OBJ"));  // only in the lobby
}

// An enemy's summon faces its way, spring bones and all; a special object stays put while its summoner is hidden.
TEST_F(BattleLookTest, AnEnemysSummonMirrorsItsSpringBonesAndAHiddenSummonerLeavesASpecialObjectAlone) {
    const Handle<CCharacter> user = MakeCharacter("User", TEAM_TYPE::USER);
    const Handle<CCharacter> enemy = MakeCharacter("Enemy", TEAM_TYPE::ENEMY);
    const Handle<Node> prop = Node::Create("Cloak");
    const Handle<Node> boneNode = Node::Create("Bone", prop);
    Node::Create("Tip", boneNode);
    const Handle<CJiggleBone> bone = boneNode->AddComponent<CJiggleBone>();
    // The spring bones are listed in a manager component on the prop's root; the summon has no
    // other reference to them here.
    prop->AddComponent<CJiggleBoneManager>()->m_JiggleBones = {bone};
    CSummonManager& summons = *CSummonManager::Instance();
    summons.m_dicSummonObjectList["Cloak"] = prop;

    summons.SummonObject(user.Get(), "Cloak", "", false, Vec3(0), false);
    EXPECT_EQ(bone->m_vBoneAxis, Vec3(-1, 0, 0)) << "a user's summon is not mirrored";
    summons.SummonObject(enemy.Get(), "Cloak", "", false, Vec3(0), false);
    // The same bone had (-1, 0, 0) after the user's summon, so it is this second summon that
    // rewrote the axis.
    EXPECT_EQ(bone->m_vBoneAxis, Vec3(0)) << "an enemy's summon is";

    const Handle<Node> special = Node::Create("2000095_OBJ");
    summons.m_dicSummonObjectList["2000095_OBJ"] = special;
    user->SetVisible(false);
    summons.SummonObject(user.Get(), "2000095_OBJ", "", false, Vec3(0), false);
    EXPECT_FALSE(special->Parent()) << "a hidden summoner's special object is not taken";
    user->SetVisible(true);
    summons.SummonObject(user.Get(), "2000095_OBJ", "", false, Vec3(0), false);
    EXPECT_EQ(special->Parent().Get(), user->GetNode());
    summons.UnSummonAll();
}

// In the lobby a special object is each summoner's own; elsewhere the same name is one shared instance.
TEST_F(BattleLookTest, ASpecialObjectSummonedInTheLobbyIsEachSummonersOwnAndSharedElsewhere) {
    const Handle<CCharacter> first = MakeCharacter("First", TEAM_TYPE::USER);
    const Handle<CCharacter> second = MakeCharacter("Second", TEAM_TYPE::USER);
    CResourceManager& resources = *CResourceManager::Instance();
    // Stocks one object for each of the two lobby summons, so that both can be served with a node
    // of their own.
    for (int i = 0; i < 2; ++i)
        resources.ReturnObject(Node::Create("2000095_OBJ"), RESOURCE_TYPE::RT_DIRECTED_OBJECT, false);
    CSummonManager& summons = *CSummonManager::Instance();
    // A reference, so the assignments below change the scene the managers see, while the copy in
    // before keeps the old value for the end.
    SCENE_TYPE& scene = CSceneManager::Instance().CurrentScene;
    const SCENE_TYPE before = scene;

    scene = SCENE_TYPE::LOBBY;
    first->EventSummonObject("2000095_OBJ,Idle");
    second->EventSummonObject("2000095_OBJ,Idle");
    ASSERT_TRUE(first->m_SummonedObject && second->m_SummonedObject);
    EXPECT_NE(first->m_SummonedObject, second->m_SummonedObject);
    EXPECT_EQ(first->m_SummonedObject->Parent().Get(), first->GetNode());
    EXPECT_EQ(second->m_SummonedObject->Parent().Get(), second->GetNode());
    // Lobby instances are kept by their summoners in m_SummonedObject and never entered in the
    // shared table, which is why the manager cannot unsummon them.
    EXPECT_TRUE(summons.m_dicSummonObjectList.empty());
    // Neither is the manager's to take back: each summoner keeps its own.
    EXPECT_FALSE(summons.UnSummonObject(first.Get(), "2000095_OBJ"));

    scene = SCENE_TYPE::DUNGEON;
    // Both earlier objects are still held by their summoners, so another is stocked for the shared
    // case.
    resources.ReturnObject(Node::Create("2000095_OBJ"), RESOURCE_TYPE::RT_DIRECTED_OBJECT, false);
    const Handle<Node> lent = summons.SummonObject(first.Get(), "2000095_OBJ", "", false, Vec3(0), false);
    ASSERT_TRUE(lent);
    // The name is now in the table, so the second summoner receives the very node lent to the
    // first, and the manager can take it back afterwards.
    EXPECT_EQ(summons.SummonObject(second.Get(), "2000095_OBJ", "", false, Vec3(0), false), lent);
    EXPECT_EQ(lent->Parent().Get(), second->GetNode());
    EXPECT_TRUE(summons.UnSummonObject(second.Get(), "2000095_OBJ"));
    scene = before;
}

TEST_F(BattleLookTest, ASummonEventReadsTheOffsetOnlyWithAllSevenFields) {
    const Handle<CCharacter> summoner = MakeCharacter("Summoner", TEAM_TYPE::USER);
    const Handle<Node> prop = Node::Create("Lantern");
    CSummonManager::Instance()->m_dicSummonObjectList["Lantern"] = prop;

    summoner->EventSummonObject("Lantern, Glow, true, 1, 2");  // five fields: the flag, but no offset
    EXPECT_EQ(prop->Parent().Get(), summoner->GetNode());
    ExpectNear(prop->LocalPosition(), Vec3(0));
    EXPECT_TRUE(summoner->m_bIsSummon);
    EXPECT_EQ(summoner->m_SummonObjectPrefabName, "Lantern");

    // With all seven fields present, the fourth to sixth are the offset: 0, 0.5 and 1 become (0,
    // 0.5, 1). The prop is still summoned from the event before and is simply placed again.
    summoner->EventSummonObject("Lantern,Glow,false,0,0.5,1,false");
    ExpectNear(prop->LocalPosition(), Vec3(0, 0.5f, 1));

    summoner->EventUnSummonObject("Lantern");
    EXPECT_FALSE(summoner->m_bIsSummon);
    // Unsummoning clears the summoner's flag and also removes the name from the shared table.
    EXPECT_TRUE(CSummonManager::Instance()->m_dicSummonObjectList.empty());
}

TEST_F(BattleLookTest, PostponedEventsKeepTheirTextAndTheirNumbers) {
    const Handle<CCharacter> character = MakeCharacter("Hero", TEAM_TYPE::USER);
    // While this is set, events are recorded instead of carried out, in separate lists for text,
    // whole numbers and fractions.
    character->PostponeEvent = true;
    character->EventEffect("FX_Common_Hit, 1");
    character->EventToggleObject(2);
    character->EventBrightness("0.4");
    // Only the effect event belongs in the text list. The brightness also arrives as text but is
    // stored among the floats, which is why one entry is expected here and one there.
    ASSERT_EQ(character->PostponedEvents.size(), 1);
    EXPECT_EQ(character->PostponedEvents[0][0], "EventEffect");
    // The argument is kept whole, comma and space included, so nothing has been split yet.
    EXPECT_EQ(character->PostponedEvents[0][1], "FX_Common_Hit, 1");
    EXPECT_EQ(character->PostponedEventsInt, (std::vector<std::tuple<std::string, int>>{{"EventToggleObject", 2}}));
    EXPECT_EQ(character->PostponedEventsfloat.size(), 1);
    // Recording alone must not create the effect.
    EXPECT_TRUE(CEffectManager::Instance()->m_EffectList.empty());
}

}  // namespace
