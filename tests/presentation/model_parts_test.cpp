/*
 * Runs presentation components (faces, spring bones, cel light, water, lenses, animators, the
 * lobby camera) in a live engine and checks their fields as frames pass. A typical test builds its
 * node inactive, adds the components, fills in their fields and then activates it, so start-up
 * sees the finished setup. Control then alternates between calls on the component and Step,
 * StepSeconds or RunUntil, which move the engine on. What is checked before a step is the work of
 * the call itself; what is checked after it includes the per-frame update. The frame counts assume
 * a sixtieth of a second per frame, so 0.05 s is three frames. Tests that change the time scale,
 * CUIRoot::Height or the display size put them back at the end.
 */
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/camera/split_screen.h"
#include "presentation/character/animator_extras.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/face_controller.h"
#include "presentation/character/jiggle_bone.h"
#include "presentation/posteffect/blur.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/posteffect/space_distortion.h"
#include "presentation/world/world_render.h"
#include "support/engine_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window.h"

#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/layers.h"
#include "engine/render/display.h"
#include "engine/render/render_target.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"
#include "engine/world/renderer.h"
#include "engine/world/shader.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "presentation/character/character.h"

#include <gtest/gtest.h>

namespace {

class ModelPartsTest : public EngineTest {
protected:
    // Compares axis by axis, so the tolerance bounds each component and not the distance between
    // the points. A tolerance of 0 asks for exact equality, which some callers use for values that
    // are set and not computed.
    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    /// A face of four blend shapes: two of the eyes, two of the mouth, with the blink shared with the eyes.
    Handle<CFaceController> MakeFace() {
        // The node stays inactive until the renderer, both tables and the mouth index are in
        // place, because activation is when the component first sees them. HasBlendShape is
        // already expected to be true straight after this helper returns, with no step in between.
        const Handle<Node> node = Node::Create("Face", nullptr, false);
        const Shared<Mesh> mesh = MakeShared<Mesh>();
        // One vertex is enough: the tests read blend shape weights and never look at the deformed
        // geometry, which is also why the shapes carry no deltas.
        mesh->Vertices.resize(1);
        for (const char* name : {"EyeA", "EyeB", "MouthA", "MouthB"}) mesh->BlendShapes.push_back({name, {}});
        const Handle<SkinnedMeshRenderer> renderer = node->AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(mesh);
        const Handle<CFaceController> face = node->AddComponent<CFaceController>();
        face->m_Face = renderer;
        // Each row lists the weights of the eye shapes in mesh order, so SMILE puts 30 on EyeA
        // (shape 0) and 60 on EyeB (shape 1).
        face->m_BlendShapeEye = {
            {EXPRESSION_TYPE::NORMAL, {0, 0}}, {EXPRESSION_TYPE::CLOSE, {90, 0}}, {EXPRESSION_TYPE::SMILE, {30, 60}}};
        face->m_BlendShapeMouth = {
            {EXPRESSION_TYPE::NORMAL, {0, 0}}, {EXPRESSION_TYPE::CLOSE, {0, 0}}, {EXPRESSION_TYPE::SMILE, {100, 20}}};
        // Mouth rows count from this shape. With 2, the SMILE row {100, 20} lands on shapes 2 and
        // 3; a smaller value would make the mouth write over the eyes.
        face->m_nMouthIndexStart = 2;
        node->SetActive(true);
        return face;
    }
};

// The face

TEST_F(ModelPartsTest, AnExpressionIsSetAtOnceOrBlendedAndReachesTheMeshOncePerFrame) {
    const Handle<CFaceController> face = MakeFace();
    ASSERT_TRUE(face->HasBlendShape);
    // A length of 0 fills the weight cache inside the call, so the next check needs no step. The
    // cache holds eyes and mouth in one run: 30, 60 from the eye row, then 0, 0 from the mouth
    // row.
    face->SetFace(EXPRESSION_TYPE::SMILE, EXPRESSION_TYPE::NORMAL, 0);
    EXPECT_EQ(face->m_WeightsCache.m_fWeights, (std::vector<float>{30, 60, 0, 0}));
    // The renderer is brought up to date by the frame and not by SetFace, so its weight is read
    // after this step.
    Step();
    EXPECT_EQ(face->m_Face->GetBlendShapeWeight(1), 60);

    face->SetFace(EXPRESSION_TYPE::NONE, EXPRESSION_TYPE::SMILE, 0.05f);  // the eyes stay as they are
    EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::SMILE);
    // SetFace takes the first share of the blend itself: 0.05 s is three frames, so a third of 100
    // is there before any step. The half point of tolerance absorbs rounding of the frame length.
    EXPECT_NEAR(face->m_WeightsCache.GetWeight(2), 100.0f / 3, 0.5f);  // the first of three frames
    StepSeconds(0.1);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(2), 100);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(3), 20);
    // An index past the four shapes reads as 0 instead of failing, so callers need not check the
    // range.
    EXPECT_EQ(face->m_WeightsCache.GetWeight(9), 0);
}

// A face whose mesh has no blend shapes, or whose eye or mouth table is empty, is left alone by everything.
TEST_F(ModelPartsTest, AFaceWithoutShapesOrTablesIgnoresEveryCall) {
    // Each pass takes away one ingredient and keeps the other two, so a failure points at the one
    // that is missing. The printed number is the position in this list: 0 for shapes, 1 for eyes,
    // 2 for mouths.
    enum class Lacks { Shapes, Eyes, Mouths };
    for (const Lacks lacks : {Lacks::Shapes, Lacks::Eyes, Lacks::Mouths}) {
        const Handle<Node> node = Node::Create("Face", nullptr, false);
        const Shared<Mesh> mesh = MakeShared<Mesh>();
        mesh->Vertices.resize(1);
        if (lacks != Lacks::Shapes) mesh->BlendShapes = {{"EyeA", {}}, {"MouthA", {}}};
        const Handle<SkinnedMeshRenderer> renderer = node->AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(mesh);
        const Handle<CFaceController> face = node->AddComponent<CFaceController>();
        face->m_Face = renderer;
        if (lacks != Lacks::Eyes)
            face->m_BlendShapeEye = {{EXPRESSION_TYPE::NORMAL, {0}}, {EXPRESSION_TYPE::CLOSE, {90}}};
        if (lacks != Lacks::Mouths)
            face->m_BlendShapeMouth = {{EXPRESSION_TYPE::NORMAL, {0}}, {EXPRESSION_TYPE::CLOSE, {40}}};
        // There is one eye shape and one mouth shape here, so the mouth starts at shape 1.
        face->m_nMouthIndexStart = 1;
        // Speaking shapes are supplied on purpose. Without them SpeakingStart would refuse for
        // that reason, as the silent face in the talking test does, and the check below would say
        // nothing about missing shapes or tables.
        face->m_SpeakingShapes = {{1, 80}};
        node->SetActive(true);

        EXPECT_FALSE(face->HasBlendShape) << int(lacks);
        face->SetFace(EXPRESSION_TYPE::CLOSE, EXPRESSION_TYPE::CLOSE, 0);
        face->SpeakingStart();
        face->UseBlink = true;
        // Six seconds is longer than the longest pause between blinks, 5 s, so a face that did
        // blink would have had time to come due.
        StepSeconds(6);
        EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::NORMAL) << int(lacks);
        EXPECT_FALSE(face->IsSpeaking) << int(lacks);
        EXPECT_FALSE(face->IsBlink) << int(lacks);
        // The cache was never sized: no weights exist, so there is nothing that a call could have
        // changed.
        EXPECT_EQ(face->m_WeightsCache.Count(), 0) << int(lacks);
        // The node goes before the next pass, so no face from an earlier case is still being
        // updated beside the new one.
        node->Destroy();
    }
}

// A clip's last expression blends over six frames unless it names its own; the leader's look takes over once.
TEST_F(ModelPartsTest, AClipsLastExpressionBlendsOverSixFramesAndTheLeadersLookTakesOverOnce) {
    const Handle<CFaceController> face = MakeFace();
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->m_FaceController = face;
    Step();
    // The text names the eye expression, then the mouth expression, then optionally the blend
    // length. With the length left out it is 0.1 s, and as in SetFace the first of the six frames
    // is taken at once.
    character->EventExpressionLast("CLOSE, SMILE");
    EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::CLOSE);
    EXPECT_NEAR(face->m_WeightsCache.GetWeight(2), 100.0f / 6, 0.5f);  // the first of six frames
    // 0.2 s is twice the blend, so the mouth has settled at its full weight.
    StepSeconds(0.2);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(2), 100);

    // Without a record of its own the leader's look is the plain one, and it is used once.
    character->IsLeaderExpression = true;
    // The text asks for SMILE, yet the flag wins: both eyes and mouth go to NORMAL, and the flag
    // is cleared by the same call.
    character->EventExpressionLast("SMILE, SMILE, 0");
    EXPECT_FALSE(character->IsLeaderExpression);
    EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::NORMAL);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(2), 0);
    // The very same text now takes effect, which shows that the override was spent by the previous
    // event and did not stick.
    character->EventExpressionLast("SMILE, SMILE, 0");
    EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::SMILE);
}

// The blink is held back by the current eye expression and not by UseBlink, so it must come by
// itself as soon as the expression changes, with no new call to switch it on.
TEST_F(ModelPartsTest, NoBlinkStartsDuringAnExpressionThatForbidsIt) {
    const Handle<CFaceController> face = MakeFace();
    // CLOSE is listed as forbidden and then set on the eyes; closed eyes that blinked would
    // visibly spring open on the way back.
    face->m_BlinkIgnoreExpressions = {EXPRESSION_TYPE::CLOSE};
    face->SetFace(EXPRESSION_TYPE::CLOSE, EXPRESSION_TYPE::NORMAL, 0);
    face->UseBlink = true;
    // The state has to be OPEN after these three seconds: a blink that is forbidden does not begin
    // and leaves no half-finished phase behind.
    StepSeconds(3);
    EXPECT_FALSE(face->IsBlink);
    EXPECT_EQ(face->m_eCurrentBlinkState, CFaceController::BLINK_STATE::OPEN);

    // Open eyes blink within a few frames of being due, shut, half open, then open, and the next is 3 to 5 s away.
    face->SetFace(EXPRESSION_TYPE::NORMAL, EXPRESSION_TYPE::NORMAL, 0);
    // This stops at the first frame with a blink running, so the checks below see its shut phase.
    // The next blink time has already been drawn by then, between 3 and 5.
    ASSERT_TRUE(RunUntil([&] { return face->IsBlink; }, 1));
    EXPECT_GE(face->m_fNextBlinkTime, 3);
    EXPECT_LE(face->m_fNextBlinkTime, 5);
    // The shut weight is 85 while the CLOSE row of the eye table says 90, so a blink uses a weight
    // of its own and does not go through the expression table.
    EXPECT_EQ(face->m_WeightsCache.GetWeight(face->m_nBlinkIndex), 85);
    // 0.15 s is nine frames, enough for shut, half open and open. Afterwards the blink shape must
    // be back at 0, the weight that NORMAL gives it.
    StepSeconds(0.15);
    EXPECT_FALSE(face->IsBlink);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(face->m_nBlinkIndex), 0);
}

// Talking writes over the mouth shapes while it runs, so ending it has to hand the mouth back as
// the expression left it, here at 0.
TEST_F(ModelPartsTest, TalkingGoesThroughTheShapesAndLeavesTheMouthAsItWas) {
    const Handle<CFaceController> face = MakeFace();
    // Each entry is a shape index in the whole mesh and its weight: 80 on shape 2 and 50 on shape
    // 3. These indexes are not offset by m_nMouthIndexStart.
    face->m_SpeakingShapes = {{2, 80}, {3, 50}};
    face->SpeakingStart();
    EXPECT_TRUE(face->IsSpeaking);
    Step();
    EXPECT_GT(face->m_WeightsCache.GetWeight(3), 0);  // the second shape comes first
    EXPECT_EQ(face->m_WeightsCache.GetWeight(2), 0);
    face->SpeakingEnd();
    // SpeakingEnd alone does not promise a quiet mouth; two frames are allowed for the weight to
    // return to 0.
    Step(2);
    EXPECT_EQ(face->m_WeightsCache.GetWeight(3), 0);

    // MakeFace fills no speaking shapes, so starting to talk is refused with a single warning and
    // IsSpeaking stays false.
    const Handle<CFaceController> silent = MakeFace();
    silent->SpeakingStart();
    EXPECT_FALSE(silent->IsSpeaking);
    EXPECT_EQ(CountWarnings("m_SpeakingShapes.IsNullOrEmpty!"), 1);
}

// Spring bones

TEST_F(ModelPartsTest, ATipWithoutPullTrailsBehindAndATeleportSnapsItBack) {
    const Handle<Node> root = Node::Create("Root", nullptr, false);
    const Handle<CJiggleBoneManager> manager = root->AddComponent<CJiggleBoneManager>();
    const Handle<Node> boneNode = Node::Create("Hair", root);
    const Handle<Node> tip = Node::Create("HairTip", boneNode);
    tip->SetLocalPosition(Vec3(-1, 0, 0));
    const Handle<CJiggleBone> bone = boneNode->AddComponent<CJiggleBone>();
    bone->m_ChildBone = tip;
    // With damping 1, no stiffness and no gravity, nothing moves the tip except the rule that it
    // stays one bone length away. The expected positions then follow from plain geometry.
    bone->m_fDamping = 1;
    bone->m_fStiffness = 0;
    bone->m_vGravityForce = Vec3(0);
    manager->m_JiggleBones = {bone};
    root->SetActive(true);
    Step();
    // The length is measured from the scene and not authored: the tip sits at (-1, 0, 0) from its
    // bone, so it is 1. Later steps hold the tip at this distance.
    EXPECT_NEAR(bone->m_fTargetDistance, 1, 1e-5f);
    ExpectNear(bone->m_vCurrTipPos, Vec3(-1, 0, 0));

    // The body moves up: the tip keeps its place but for the length, so the bone leans down behind.
    root->SetPosition(Vec3(0, 0.5f, 0));
    Step();
    // The bone is now at (0, 0.5, 0) and the tip still at (-1, 0, 0), which is 1.118 away. Pulled
    // back to length 1 it comes to about (-0.894, 0.053, 0), well below the bone's own height.
    EXPECT_NEAR(glm::distance(bone->m_vCurrTipPos, boneNode->Position()), 1, 1e-4f);
    EXPECT_LT(bone->m_vCurrTipPos.y, 0.5f);

    // A jump of 30 units in one frame counts as a teleport, unlike the half unit above: the tip is
    // placed on its child and not simulated from its old place.
    root->SetPosition(Vec3(30, 0, 0));
    Step();
    ExpectNear(bone->m_vCurrTipPos, tip->Position(), 1e-3f);  // on its child again, not dragged across the map
    // The bone is at x = 30 and has length 1, so its tip cannot lie left of 29; 28.9 leaves a
    // small margin.
    EXPECT_GT(bone->m_vCurrTipPos.x, 28.9f);

    // A manager switched off and on again (a model back from the pool) starts its tips on their children, not
    // where they were left.
    manager->SetEnabled(false);
    // The body moves while the manager is off, so the stored tip positions go stale and would be 3
    // units away when it comes back on.
    root->SetPosition(Vec3(30, 3, 0));
    Step();
    manager->SetEnabled(true);
    Step();
    ExpectNear(bone->m_vCurrTipPos, tip->Position(), 1e-4f);
    // The previous position has to restart along with the current one, so that no gap between them
    // is left over from before the pause.
    ExpectNear(bone->m_vPrevTipPos, tip->Position(), 1e-4f);

    // Mirroring clears the bone axis at once, without a step, and switching it off must bring back
    // the same axis, the direction from the bone to its child. A second reading of an already
    // cleared axis would leave it at zero.
    manager->SetMirror(true);
    ExpectNear(bone->m_vBoneAxis, Vec3(0));
    manager->SetMirror(false);
    ExpectNear(bone->m_vBoneAxis, Vec3(-1, 0, 0));

    // The wind blows at most a thousandth sideways, on top of the manager's gravity.
    manager->m_bActivateWind = true;
    // The sideways part changes from frame to frame, so 120 frames (two seconds) are watched and
    // the largest is kept: it must blow at some point and never exceed its bound.
    float strongest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        strongest = std::max(strongest, std::abs(bone->m_vGravityForce.x));
        // The downward part is steady, unlike the sideways one: 0.98 x -0.001 = -0.00098 in every
        // frame. The bone was given no gravity of its own above, so this value was written by the
        // manager.
        EXPECT_NEAR(bone->m_vGravityForce.y, 0.98f * -0.001f, 1e-7f);
    }
    EXPECT_GT(strongest, 0);
    EXPECT_LE(strongest, 0.001f);
}

// A bone that the model names no child for is not stepped; the child is looked up only when asked.
TEST_F(ModelPartsTest, ABoneWithoutItsChildStandsStillUntilTheChildIsLookedUp) {
    const Handle<Node> root = Node::Create("Root", nullptr, false);
    const Handle<CJiggleBoneManager> manager = root->AddComponent<CJiggleBoneManager>();
    const Handle<Node> boneNode = Node::Create("Hair", root);
    // The child exists in the scene, but m_ChildBone is left unset. Having a child node is not
    // enough for the bone to be simulated.
    Node::Create("HairTip", boneNode)->SetLocalPosition(Vec3(-1, 0, 0));
    const Handle<CJiggleBone> bone = boneNode->AddComponent<CJiggleBone>();
    manager->m_JiggleBones = {bone};
    root->SetActive(true);
    Step();
    // No length was measured, so it stays 0, the sign that the bone was never set up.
    EXPECT_EQ(bone->m_fTargetDistance, 0);
    const Quat still = boneNode->Rotation();
    root->SetPosition(Vec3(0, 1, 0));
    Step();
    // Exact equality is meant: a bone that was stepped even once after its root moved would have
    // turned, if only slightly.
    EXPECT_EQ(boneNode->Rotation(), still);

    // The lookup takes the first child of the bone's own node. With no child there, as on the lone
    // bone below, it logs an error.
    bone->ResetChild();
    EXPECT_EQ(bone->m_ChildBone.Get(), boneNode->Child(0).Get());
    const Handle<CJiggleBone> lone = Node::Create("Lone")->AddComponent<CJiggleBone>();
    lone->ResetChild();
    EXPECT_EQ(TakeError("Child not Exist!!"), 1);
}

// A collider under the tip pushes it out of its sphere, then back to the bone's length: (-1, 0.35, 0) scaled to 1.
TEST_F(ModelPartsTest, AColliderPushesTheTipOutOfItsSphereAndKeepsTheBonesLength) {
    const Handle<Node> root = Node::Create("Root", nullptr, false);
    const Handle<CJiggleBoneManager> manager = root->AddComponent<CJiggleBoneManager>();
    const Handle<Node> body = Node::Create("Shoulder", root);
    // The centre is at (-1, -0.2, 0) and the tip starts at (-1, 0, 0), only 0.2 above it and so
    // inside the radius of 0.5. The way out is straight up, which makes the result easy to work
    // out.
    body->SetLocalPosition(Vec3(-1, -0.2f, 0));
    body->AddComponent<CJiggleBoneCollider>()->m_fRadius = 0.5f;
    const Handle<Node> boneNode = Node::Create("Hair", root);
    const Handle<Node> tip = Node::Create("HairTip", boneNode);
    tip->SetLocalPosition(Vec3(-1, 0, 0));
    const Handle<CJiggleBone> bone = boneNode->AddComponent<CJiggleBone>();
    bone->m_ChildBone = tip;
    bone->m_fDamping = 1;
    bone->m_fStiffness = 0;
    bone->m_vGravityForce = Vec3(0);
    manager->m_JiggleBones = {bone};
    root->SetActive(true);
    Step();
    // The test never hands the collider to the bone; it was collected from the nodes under the
    // manager. Without it the position check below would fail for a different reason.
    ASSERT_EQ(bone->m_Colliders.size(), 1u);
    // Pushed out, the tip is at (-1, 0.35, 0), 0.55 above the centre. Its distance from the bone
    // is then 1.0595, and scaling back to 1 gives about (-0.944, 0.330, 0). The length rule has
    // the last word, after the push.
    ExpectNear(bone->m_vCurrTipPos, Vec3(-1, 0.35f, 0) / std::sqrt(1 + 0.35f * 0.35f), 1e-4f);
}

// The cel light

TEST_F(ModelPartsTest, TheCelLightTurnsAtOnceOrOverGameTimeAndPublishesFlatDirections) {
    const Handle<Node> rig = Node::Create("Rig", nullptr, false);
    const Handle<Node> body = Node::Create("Body", rig);
    const Handle<Node> faceLight = Node::Create("Face", rig);
    const Handle<CCelLightController> light = rig->AddComponent<CCelLightController>();
    light->m_BodyLight = body;
    light->m_FaceLight = faceLight;
    // This stops the light from following a camera by itself, so the rig turns through SetRotation
    // alone.
    light->m_bDontMove = true;
    rig->SetActive(true);
    ASSERT_EQ(CCelLightController::Instance(), light);

    // A length of 0 turns the rig inside the call, so it is checked before any step. The shader
    // globals are read after a step.
    light->SetRotation(nullptr, Vec3(0, 90, 0), 0, false);
    ExpectNear(rig->EulerAngles(), Vec3(0, 90, 0));
    Step();
    const Vec4 published = Graphics::Globals().GetVector("_CellLight_BodyDir");
    // A w of 0 marks the vector as a direction, so a matrix translation would not shift it.
    EXPECT_EQ(published.w, 0);
    ExpectNear(Vec3(published), light->m_BodyLightDir);

    Time::SetScale(0.5f);
    Step();
    light->SetRotation(nullptr, Vec3(0, 0, 0), 1, false);  // a second of the game's time: two at half speed
    StepSeconds(2.5);
    EXPECT_GT(Angle(rig->Rotation(), IdentityRotation), 1.0f);
    StepSeconds(2);
    EXPECT_LT(Angle(rig->Rotation(), IdentityRotation), 0.01f);
    // The time scale is shared by the whole engine, so it goes back to normal before anything else
    // is checked.
    Time::SetScale(1);

    // Without an anchor there is nothing to compare against, and the answer is no.
    EXPECT_FALSE(CCelLightController::NeedYaw180_ByAnchorPosition(nullptr, Vec3(0), Axis::Forward));
    const Handle<Node> anchor = Node::Create("Anchor");
    anchor->SetPosition(Vec3(0, 0, 5));
    // The anchor lies 5 units along +Z from the position asked about, so it is on the side of
    // Forward and calls for the half turn. Seen along Back the same anchor is on the other side,
    // and the answer flips.
    EXPECT_TRUE(CCelLightController::NeedYaw180_ByAnchorPosition(anchor.Get(), Vec3(0), Axis::Forward));
    EXPECT_FALSE(CCelLightController::NeedYaw180_ByAnchorPosition(anchor.Get(), Vec3(0), Axis::Back));
}

TEST_F(ModelPartsTest, TheCelLightTurnsFromTheCameraMirroredInTheCharacterAndOtherwiseFollowsTheCamerasYaw) {
    const Handle<Node> camera = Node::Create("Camera");
    const Handle<Node> rig = Node::Create("Rig", nullptr, false);
    const Handle<CCelLightController> light = rig->AddComponent<CCelLightController>();
    light->m_MainCamera = camera;
    light->m_bDontMove = true;
    rig->SetActive(true);
    const Handle<Node> model = Node::Create("Model", nullptr, false);
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    model->SetActive(true);

    // One row is the camera's angles, the yaw handed to SetRotation, and the direction the rig
    // must face afterwards.
    struct Case {
        Vec3 CameraAngles;
        float Yaw;
        Vec3 Forward;
    };
    const Case cases[] = {
        // The camera's right, mirrored across the character, and turned about for a yaw between 0 and 180.
        {Vec3(0), 90, Vec3(1, 0, 0)},
        {Vec3(0), 0, Vec3(0, 0, 1)},
        {Vec3(0), 180, Vec3(0, 0, -1)},
        {Vec3(0), 270, Vec3(1, 0, 0)},
        // Looking straight down, the camera has no forward of its own.
        {Vec3(90, 90, 0), 0, Vec3(0, 0, 1)},
    };
    for (const auto& [angles, yaw, forward] : cases) {
        camera->SetEulerAngles(angles);
        // Every row starts from the same pose, so none can pass on the answer left by the row
        // before it.
        rig->SetRotation(IdentityRotation);
        light->SetRotation(character.Get(), Vec3(0, yaw, 0), -1, true);  // any length of 0 or less is at once here
        ExpectNear(rig->Forward(), forward);
    }

    // On the plain road only a length of exactly 0 is at once.
    rig->SetRotation(IdentityRotation);
    // No step runs between this call and the check, so the rig is still where it was. Here -1 is
    // not read as "at once", while the camera-relative call in the loop above did read it that
    // way.
    light->SetRotation(nullptr, Vec3(0, 90, 0), -1, false);
    EXPECT_LT(Angle(rig->Rotation(), IdentityRotation), 0.01f);

    // The camera's pitch of 20 must not reach the light. A yaw of -90 is the same turn as 270, so
    // the expected rotation has that yaw and nothing else.
    camera->SetEulerAngles(Vec3(20, -90, 0));
    light->m_bDontMove = false;
    // Following starts once m_bDontMove is cleared, and ten seconds give the light time to arrive.
    StepSeconds(10);
    EXPECT_LT(Angle(rig->Rotation(), Euler(0, 270, 0)), 0.01f);
}

// World, depth and distortion

TEST_F(ModelPartsTest, TheWindBlowsAlongItsTurnedDirection) {
    // The x and y of the result are the two components of the direction: at 90 degrees it is (-1,
    // 0). The default direction of a new controller, checked below, has y = -1.
    const Vec4 east = CWindController::WindDirectionVector(90);
    EXPECT_NEAR(east.x, -1, 1e-5f);
    EXPECT_NEAR(east.y, 0, 1e-5f);
    const Handle<CWindController> wind = Spawn<CWindController>();
    EXPECT_NEAR(Graphics::Globals().GetVector("_WindDirection").y, -1, 1e-5f);
    EXPECT_EQ(Graphics::Globals().GetFloat("_WindStrength"), wind->windStrength);
}

// Records focus events in order, so a test can tell "never told" (empty) from "told once that
// focus is back" ({true}).
struct FocusListener : Behaviour {
    void OnAppFocus(bool focused) override { heard.push_back(focused); }

    std::vector<bool> heard;

    REFLECT(FocusListener)
};

// A cut-scene takes the lights and the input away and gives them back with focus; a hidden map's ambient particles
// start again from nothing.
TEST_F(ModelPartsTest, AMapHiddenForACutSceneComesBackWithItsLightsFocusAndFreshParticles) {
    const Handle<Node> map = Node::Create("Map");
    const Handle<Node> light = Node::Create("Light", map);
    const Handle<FocusListener> input = Node::Create("EventSystem", map)->AddComponent<FocusListener>();
    const Handle<ParticleSystem> mist = Node::Create("Mist", map)->AddComponent<ParticleSystem>();
    // A lifetime of 5 far outlasts the half second played below. When the particles are gone after
    // SetVisible(false), they were cleared and did not simply run out.
    mist->Lifetime = 5;
    mist->Bursts.push_back({0, 4});
    mist->Loop = true;
    const Handle<CWorldRender> world = map->AddComponent<CWorldRender>();
    world->m_MainLight = light;
    world->m_EventSystem = input->GetNode();
    world->m_ParticleList = {mist};

    // Hiding for a cut-scene switches the nodes off without sending a focus event. Focus is sent
    // on the way back, after the event system is active again, and exactly once.
    world->SetActiveForCutscene(false);
    EXPECT_FALSE(light->IsActive());
    EXPECT_FALSE(input->GetNode()->IsActive());
    EXPECT_TRUE(input->heard.empty());
    world->SetActiveForCutscene(true);
    EXPECT_TRUE(light->IsActive());
    EXPECT_EQ(input->heard, std::vector<bool>{true});

    mist->Play(true);
    StepSeconds(0.5);
    ASSERT_FALSE(mist->Particles().empty());
    // Hiding both stops the system and empties it, within the call. Stopping alone would leave old
    // mist hanging in the map when it is shown again.
    world->SetVisible(false);
    EXPECT_TRUE(mist->Particles().empty());
    EXPECT_FALSE(mist->IsPlaying());
    world->SetVisible(true);
    EXPECT_TRUE(mist->IsPlaying());
}

// The look comes from what the shader's tag declares and not just from what the component asks
// for. Reflection is set up in both modes tried here, and a plain material otherwise keeps its
// state.
TEST_F(ModelPartsTest, WaterReflectsAlwaysAndTakesTheLookThatItsMaterialSupports) {
    const Handle<Camera> camera = Node::Create("Main")->AddComponent<Camera>();
    const Handle<Camera> ui = Node::Create("UICamera")->AddComponent<Camera>();
    // Builds a water surface whose shader source starts with the given tags. The renderer and its
    // material must be there before CReflectionWater is added, because the component takes hold of
    // the material when it is added: m_Material is read below before any drawing.
    const auto water = [](std::string_view tags) {
        const Handle<Node> node = Node::Create("Water");
        const auto shader = MakeShared<Shader>("Water", std::string(tags) + "@pass\n@fragment\nvoid main() {}");
        node->AddComponent<MeshRenderer>()->SetMaterial(MakeShared<Material>(shader));
        return node->AddComponent<CReflectionWater>();
    };

    // Refraction is wanted, but a reflective material gets the reflection alone, blended over what lies beneath.
    const Handle<CReflectionWater> reflective = water("@tag WATERMODE Reflective\n");
    // OnWillRender is called directly with a camera, so no real frame is needed. The interface's
    // camera comes first, while no texture exists yet, so an empty texture afterwards proves that
    // it was turned away.
    reflective->OnWillRender(*ui);
    EXPECT_FALSE(reflective->m_ReflectionTexture) << "the interface's camera draws no water";
    reflective->OnWillRender(*camera);
    const Shared<Material> material = reflective->m_Material;
    EXPECT_EQ(reflective->WaterMode(), CReflectionWater::WATER_MODE::REFLECTIVE);
    EXPECT_EQ(material->GetTexture("_ReflectionTex"), reflective->m_ReflectionTexture);
    EXPECT_FALSE(reflective->m_RefractionTexture);
    EXPECT_TRUE(material->IsKeywordEnabled("WATER_REFLECTIVE"));
    EXPECT_FALSE(material->IsKeywordEnabled("WATER_REFRACTIVE"));
    EXPECT_EQ(material->GetFloat("_SrcBlend"), 5);
    EXPECT_EQ(material->GetFloat("_DstBlend"), 10);
    EXPECT_EQ(material->Queue, 2999);

    // Keeping the old target alive matters for the comparison below: were it freed, the new one
    // could be placed at the same address and look unchanged.
    const Shared<RenderTarget> small = reflective->m_ReflectionTexture;
    // The size is looked at again on the next draw. A value different from the recorded one builds
    // a new texture and updates the record.
    reflective->m_nTextureSize = 512;
    reflective->OnWillRender(*camera);
    EXPECT_NE(reflective->m_ReflectionTexture, small);
    EXPECT_EQ(reflective->m_OldReflectionTextureSize, 512);

    // A plain water material still reflects, and keeps its own look.
    const Handle<CReflectionWater> plain = water("");
    // Taken before the first draw, so the last check shows that drawing left the queue alone,
    // unlike the reflective case.
    const int queue = plain->m_Material->Queue;
    plain->OnWillRender(*camera);
    EXPECT_EQ(plain->WaterMode(), CReflectionWater::WATER_MODE::PLANE);
    EXPECT_EQ(plain->m_Material->GetTexture("_ReflectionTex"), plain->m_ReflectionTexture);
    EXPECT_FALSE(plain->m_Material->IsKeywordEnabled("WATER_REFLECTIVE"));
    EXPECT_EQ(plain->m_Material->Queue, queue);
}

// Depth of field needs the camera's depth texture and a global shader keyword, and SetDOF switches
// both together with the effect.
TEST_F(ModelPartsTest, DepthOfFieldFocusesOnItsTargetWithTheDefaultLens) {
    const Handle<Node> node = Node::Create("Camera");
    const Handle<Camera> camera = node->AddComponent<Camera>();
    const Handle<CDepthOfField> dof = node->AddComponent<CDepthOfField>();
    // Switching off an effect that was never on is allowed and must leave the camera without a
    // depth texture.
    dof->SetDOF(false, nullptr, 0);
    EXPECT_FALSE(dof->IsEnabled());
    EXPECT_FALSE(camera->MakesDepthTexture);

    const Handle<Node> face = Node::Create("Face");
    // A focal length of 0 means "use the default lens", so FOCAL_LENGTH is what ends up stored.
    dof->SetDOF(true, face, 0);
    EXPECT_EQ(dof->m_nFocalLength, CDepthOfField::FOCAL_LENGTH);
    EXPECT_EQ(dof->m_TargetTransform, face);
    EXPECT_TRUE(camera->MakesDepthTexture);
    EXPECT_TRUE(Graphics::Globals().IsKeywordEnabled("_MAKE_DEPTH_TEXTURE"));
    dof->SetDOF(false, nullptr, 0);
    EXPECT_FALSE(Graphics::Globals().IsKeywordEnabled("_MAKE_DEPTH_TEXTURE"));
    EXPECT_FALSE(camera->MakesDepthTexture);  // no map here asks for depth
}

TEST_F(ModelPartsTest, DistortingObjectsMoveToTheirLayerWhileSeenAndComeBack) {
    const Handle<Node> cameraNode = Node::Create("Main");
    const Handle<Camera> camera = cameraNode->AddComponent<Camera>();
    camera->IsMain = true;
    // The camera was already enabled when it was added, before IsMain was set. Switching it off
    // and on lets it be enabled once more with the flag in place.
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    const Handle<CPostEffect> stack = cameraNode->AddComponent<CPostEffect>();
    const Handle<Node> first = Node::Create("Wave");
    const Handle<Node> second = Node::Create("Heat");
    // A layer other than the default one: getting 3 back later proves that the old layer was
    // remembered and not merely reset.
    second->SetLayer(3);

    stack->RegisterObject(first);
    stack->RegisterObject(second);
    ASSERT_TRUE(stack->m_DistortionCameraInfo);
    EXPECT_EQ(stack->m_DistortionCameraInfo->m_DistortionObjectList.size(), 2);
    EXPECT_EQ(second->Layer(), CPostEffect::DistortionLayer());
    EXPECT_TRUE(stack->m_bSpaceDistortion);
    // Taking one object away gives it its own layer back, but the effect stays on because another
    // object is still registered.
    stack->DeregisterObject(second);
    EXPECT_EQ(second->Layer(), 3);
    EXPECT_TRUE(stack->m_bSpaceDistortion);
    stack->DeregisterObject(second);  // not recorded any more: nothing
    // The last object leaving switches the effect off and puts the helper camera's node to sleep;
    // the camera info itself stays.
    stack->DeregisterObject(first);
    EXPECT_FALSE(stack->m_bSpaceDistortion);
    EXPECT_FALSE(stack->m_DistortionCameraInfo->m_CameraObject->IsActive());
}

TEST_F(ModelPartsTest, TheScreenDistortionCoversItsCameraWhilePlayingAndIsHiddenBeforeItsCallbackRuns) {
    const Handle<Node> cameraNode = Node::Create("Lens");
    const Handle<Camera> camera = cameraNode->AddComponent<Camera>();
    camera->NearClip = 0.3f;
    camera->FieldOfView = 60;
    camera->CustomAspect = 16.0f / 9;
    const Handle<Node> quad = Node::Create("Quad", cameraNode);
    // Adding the component hides its node straight away, so the quad shows nothing until a
    // distortion is started. It can still be found through Instance().
    const Handle<CSpaceDistortionScreen> screen = quad->AddComponent<CSpaceDistortionScreen>();
    EXPECT_EQ(CSpaceDistortionScreen::Instance(), screen);
    EXPECT_FALSE(quad->IsActive());

    bool hiddenAtCallback = false;
    // The callback looks at the quad at the moment it runs. The order matters: a callback that
    // started the next distortion would have it switched off again if hiding came afterwards.
    screen->StartDistortion(0.04f, 0.2f, [&] { hiddenAtCallback = !quad->IsActive() && !screen->IsPlay; });
    EXPECT_TRUE(screen->IsPlay);
    Step();
    // The quad sits 0.001 beyond the near plane at 0.3, close enough to cover everything and just
    // far enough not to be clipped.
    ExpectNear(quad->LocalPosition(), Vec3(0, 0, 0.301f));
    // At that distance a 60 degree view is 2 x 0.301 x tan 30 = 0.348 high, so 0.4185 covers it
    // with some to spare. The width is 16/9 of the height: 0.744.
    ExpectNear(quad->LocalScale(), Vec3(0.7439f, 0.4185f, 1));
    // 0.25 s is longer than the 0.2 passed to StartDistortion, so the callback has run by now.
    StepSeconds(0.25);
    EXPECT_TRUE(hiddenAtCallback);
}

TEST_F(ModelPartsTest, ASphereMaskDissolvesWithinHalfItsScale) {
    const Handle<Node> node = Node::Create("Mask", nullptr, false);
    // The radius follows from the node's scale: half of 4 is the 2 expected below.
    node->SetLocalScale(Vec3(4));
    const Handle<CDissolveMaskSphereController> mask = node->AddComponent<CDissolveMaskSphereController>();
    const Shared<Material> material = Material::Create("Cel");
    // The list may hold empty slots; the null entry has to be skipped without stopping the update.
    mask->m_Materials = {material, nullptr};
    node->SetActive(true);
    Step();
    EXPECT_TRUE(material->IsKeywordEnabled("_DISSOLVETYPE_SPHERE"));
    // The two shape keywords exclude each other, so choosing the sphere also has to leave the
    // plane switched off.
    EXPECT_FALSE(material->IsKeywordEnabled("_DISSOLVETYPE_PLANE"));
    EXPECT_EQ(material->GetFloat("_DissolveType"), 4);
    EXPECT_EQ(material->GetFloat("_DissolveMaskRadius"), 2);
    EXPECT_EQ(material->GetFloat("_DissolveMaskInvert"), -1);
}

TEST_F(ModelPartsTest, TheSplitScreenReusesItsSplitterAndGivesTheMainCameraItsClearBack) {
    ExpectError("Material not found");  // the line and the mask are content
    const Handle<Node> node = Node::Create("Split", nullptr, false);
    const Handle<Camera> main = Node::Create("Main")->AddComponent<Camera>();
    const Handle<Camera> sub = Node::Create("Sub")->AddComponent<Camera>();
    // The sub camera is placed one below the main one: order 3 gives it 2, so it draws first. The
    // main camera then clears depth alone, because clearing colour would wipe out the sub camera's
    // picture.
    main->Order = 3;
    const Handle<CSplitScreen> split = node->AddComponent<CSplitScreen>();
    split->m_MainCamera = main;
    split->m_SubCamera = sub;
    split->m_SplitAngle = 30;
    node->SetActive(true);
    Step();
    ASSERT_TRUE(split->m_Splitter);
    // Kept to compare with later: after the sub camera has gone and come back, the same node must
    // be in use and not a second one.
    const Handle<Node> splitter = split->m_Splitter;
    EXPECT_EQ(main->Clear, CameraClear::Depth);
    EXPECT_EQ(sub->Order, 2);
    EXPECT_NEAR(splitter->LocalEulerAngles().z, 30, 1e-3f);
    // With no sub camera left, nobody paints the background before the main camera, so it has to
    // clear with the sky again and the dividing line is hidden.
    sub->SetEnabled(false);
    Step();
    EXPECT_EQ(main->Clear, CameraClear::Sky);
    EXPECT_FALSE(splitter->IsActive());
    sub->SetEnabled(true);
    Step();
    EXPECT_EQ(split->m_Splitter, splitter);
    EXPECT_TRUE(splitter->IsActive());
}

// Figures with the same position in the left and right lists start together, and the sides may
// differ in length: the longer one goes on alone.
TEST_F(ModelPartsTest, SoldiersStartPairwiseOneIntervalAfterAnother) {
    const Handle<Node> node = Node::Create("Army", nullptr, false);
    const Handle<CAnimatorController2000020> army = node->AddComponent<CAnimatorController2000020>();
    std::vector<Handle<Animator>> figures;
    for (int i = 0; i < 8; ++i) figures.push_back(Node::Create("Soldier")->AddComponent<Animator>());
    // The left side gets figures 0 to 4 and the right side 5 to 7. The pairs are 0 with 5, 1 with
    // 6 and 2 with 7; figures 3 and 4 have no partner.
    army->m_LeftSoilder = {figures.begin(), figures.begin() + 5};
    army->m_RightSoilder = {figures.begin() + 5, figures.end()};
    army->m_fInterval = 0.2f;
    node->SetActive(true);
    EXPECT_EQ(figures[0]->Speed, 0);
    // The first pair waits one interval too, so starts fall at 0.2, 0.4, 0.6, 0.8 and 1.0 s. At
    // 0.5 s pairs 0 and 1 are running and pair 2 is still frozen at speed 0.
    StepSeconds(0.5);
    EXPECT_EQ(figures[1]->Speed, 1);
    EXPECT_EQ(figures[2]->Speed, 0);
    EXPECT_EQ(figures[6]->Speed, 1);
    EXPECT_FALSE(army->m_bFinish);
    // At 1.05 s the fifth start has just passed, so the whole army is under way and marked
    // finished.
    StepSeconds(0.55);
    EXPECT_TRUE(army->m_bFinish);
    EXPECT_EQ(figures[4]->Speed, 1);
}

TEST_F(ModelPartsTest, FiguresStopAtTheirPoseOnlyOnceAllHaveStartedAndThenFireTogether) {
    const Handle<Node> node = Node::Create("Squad", nullptr, false);
    const Handle<CAnimatorController2000061> squad = node->AddComponent<CAnimatorController2000061>();
    // The state is 1 s long, so a normalized time of 0.1 is reached 0.1 s after a figure starts.
    // All three figures share this controller.
    const auto controller = ReadAnimatorController(
        ParseXml(R"(<Controller><State name="Aim" tag="ST_STAND" length="1"/></Controller>)"), "aim");
    std::vector<Handle<Animator>> figures;
    for (int i = 0; i < 3; ++i) {
        figures.push_back(Node::Create("Soldier")->AddComponent<Animator>());
        figures.back()->SetController(controller);
    }
    squad->m_Soilder = figures;
    // The starts fall at 0.2, 0.4 and 0.6 s, again with one interval before the first figure.
    squad->m_fStartInterval = 0.2f;
    squad->m_fPauseNormalizedTime = 0.1f;
    squad->m_fFireTime = 1.5f;
    node->SetActive(true);
    EXPECT_EQ(figures[0]->Speed, 0);

    // The first figure is past its pose long before the last one starts, and still plays.
    StepSeconds(0.5);
    EXPECT_EQ(figures[0]->Speed, 1);
    EXPECT_EQ(figures[2]->Speed, 0);
    EXPECT_FALSE(squad->m_bPauseComplete);

    // At 0.9 s the last figure, started at 0.6, is past its pose as well, so all three are frozen
    // together.
    StepSeconds(0.4);
    EXPECT_TRUE(squad->m_bPauseComplete);
    for (const Handle<Animator>& figure : figures) EXPECT_EQ(figure->Speed, 0);
    EXPECT_FALSE(squad->m_fFireComplete);

    // At 1.6 s they fire, so the fire time of 1.5 runs from the start of the sequence. Counted
    // from the common pause it could not come before 2.1 s.
    StepSeconds(0.7);
    EXPECT_TRUE(squad->m_fFireComplete);
    for (const Handle<Animator>& figure : figures) EXPECT_EQ(figure->Speed, 1);
}

// Playing by kind

TEST_F(ModelPartsTest, TheRhythmAttackPicksOnlyTriggersTheControllerHasAndATouchDoesNotRestartItself) {
    const Handle<Node> model = Node::Create("Model", nullptr, false);
    const Handle<Animator> animator = model->AddComponent<Animator>();
    animator->SetController(ReadAnimatorController(ParseXml(R"(
        <Controller>
          <Parameters triggers="BeatAttackNormal_2 LobbyTouch01 LobbyTouch02"/>
          <State name="Idle" tag="ST_STAND" loop="true"/>
          <State name="Lobby_Touch_01" tag="ST_STAND" length="1" trigger="LobbyTouch01" next="Idle"/>
          <State name="Lobby_Touch_02" tag="ST_STAND" length="1" trigger="LobbyTouch02" next="Idle"/>
          <State name="Beat" tag="ST_ATTACK" length="1" trigger="BeatAttackNormal_2" next="Idle"/>
        </Controller>)"),
                                                   "touch"));
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    model->SetActive(true);

    // Of the possible triggers for this kind of attack, the controller declares BeatAttackNormal_2
    // alone. A random choice among the others would set a trigger that leads nowhere, so the list
    // is narrowed to what exists.
    character->PlayAnimation(ANIMATION_TYPE::LOBBY_BEAT_ATTACK_NORMAL);
    EXPECT_EQ(character->m_AvailableBeatAttackNormalHashes, std::vector<int>{AnimatorHash("BeatAttackNormal_2")});
    // Read before any step, while the trigger is still set; a transition uses it up.
    EXPECT_TRUE(animator->GetBool("BeatAttackNormal_2"));
    Step(5);
    EXPECT_TRUE(character->IsPlayingLobbyTouch() == false);

    character->PlayAnimation(ANIMATION_TYPE::LOBBY_TOUCH_02);
    // Twenty frames are a third of a second: long enough to enter the touch and well short of its
    // 1 s length.
    Step(20);
    ASSERT_TRUE(character->IsPlayingLobbyTouch());
    character->PlayAnimation(ANIMATION_TYPE::LOBBY_TOUCH_01);  // a touch already plays: nothing
    EXPECT_FALSE(animator->GetBool("LobbyTouch01"));
}

// Each kind of motion fires the trigger that the controllers carry under its name, the old spellings included.
TEST_F(ModelPartsTest, EachMotionFiresTheTriggerOfItsNameInTheController) {
    const std::vector<std::pair<ANIMATION_TYPE, std::string>> cases = {
        {ANIMATION_TYPE::LOBBY_LVUP, "LobbyLVUP"},
        {ANIMATION_TYPE::LOBBY_STORE_LVUP, "LobbyStoreLVUP"},
        {ANIMATION_TYPE::DIALOG_LVUP, "DialogLVUP"},
        {ANIMATION_TYPE::BATTLE_RESULT_WIN, "BattleResultWin"},
        {ANIMATION_TYPE::BATTLE_APPROACH, "Approach"},
        {ANIMATION_TYPE::BATTLE_RETURN, "Return"},
        {ANIMATION_TYPE::BATTLE_BREAK_ENTRY, "BreakEntry"},
        {ANIMATION_TYPE::SPECIAL_LOBBY_STAND, "IsSpecialLobby"},
        {ANIMATION_TYPE::LOBBY_BEAT_ENTRY, "BeatEntry"},
        {ANIMATION_TYPE::LOBBY_BEAT_ATTACK_READY, "BeatAttackReady"},
        {ANIMATION_TYPE::LOBBY_BEAT_RESULT_FAIL, "ResultFail"},
        {ANIMATION_TYPE::LOBBY_BEAT_RESULT_SUCCESS, "ResultSuccess"},
        {ANIMATION_TYPE::LOBBY_BEAT_RESULT_PERFECT, "ReusltPerfect"}};
    // The controller's trigger list is put together from the table, so a new row is declared
    // automatically and the check cannot fail merely because the name is missing.
    std::string triggers;
    for (const auto& [type, name] : cases) triggers += name + " ";
    const Handle<Node> model = Node::Create("Model", nullptr, false);
    const Handle<Animator> animator = model->AddComponent<Animator>();
    animator->SetController(
        ReadAnimatorController(ParseXml("<Controller><Parameters triggers=\"" + triggers +
                                        "\"/><State name=\"Idle\" tag=\"ST_STAND\" loop=\"true\"/></Controller>"),
                               "motions"));
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    model->SetActive(true);
    for (const auto& [type, name] : cases) {
        character->PlayAnimation(type);
        EXPECT_TRUE(animator->GetBool(name)) << name;
        // The one state here has no transition to use a trigger up, so it would stay set. Each one
        // is cleared before the next row.
        animator->ResetTrigger(AnimatorHash(name));
    }
}

// A special lobby touch is not started over while one plays, nor while a touch is still fading out into the idle.
TEST_F(ModelPartsTest, ASpecialLobbyTouchWaitsWhileATouchPlaysOrFadesOut) {
    const Handle<Node> model = Node::Create("Model", nullptr, false);
    const Handle<Animator> animator = model->AddComponent<Animator>();
    animator->SetController(ReadAnimatorController(ParseXml(R"(
        <Controller>
          <Parameters triggers="SpecialLobbyTouch01 SpecialLobbyTouch02"/>
          <State name="Idle" tag="ST_STAND" loop="true" fade="0.5"/>
          <State name="Special_Lobby_Touch_01" tag="ST_STAND" length="1" trigger="SpecialLobbyTouch01" next="Idle"/>
          <State name="Special_Lobby_Touch_02" tag="ST_STAND" length="1" trigger="SpecialLobbyTouch02" next="Idle"/>
        </Controller>)"),
                                                   "special"));
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    model->SetActive(true);

    character->PlayAnimation(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_01);
    Step(5);
    ASSERT_TRUE(character->IsPlayingSpecialLobbyTouch());
    character->PlayAnimation(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_02);
    EXPECT_FALSE(animator->GetBool("SpecialLobbyTouch02"));

    // Past its end the touch fades into the idle: still no new touch.
    StepSeconds(1.1);
    ASSERT_TRUE(animator->IsInTransition());
    ASSERT_EQ(animator->CurrentState().NameHash, AnimatorHash("Special_Lobby_Touch_01"));
    character->PlayAnimation(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_02);
    EXPECT_FALSE(animator->GetBool("SpecialLobbyTouch02"));

    // By now the fade is long finished and the idle is the current state, so the same request goes
    // through.
    StepSeconds(1);
    character->PlayAnimation(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_02);
    EXPECT_TRUE(animator->GetBool("SpecialLobbyTouch02"));
}

// The lobby camera

TEST_F(ModelPartsTest, TheDetailViewStartsMostOfTheWayOutAndATimedMoveHoldsItsEnd) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    // A row holds the mode, rotation, distance, offset of the point looked at, field of view and
    // speed. A 0 in either of the last two stands for the default.
    camera->m_CameraSettingList = {{Mode::MAIN_LOBBY, Vec3(10, 0, 0), 8, Vec3(0, 1, 0), 0, 0},
                                   {Mode::CHARACTER_INFO, Vec3(0, 0, 0), 6, Vec3(0, 1, 0), 0, 0},
                                   {Mode::CHARACTER_INFO_VIEW, Vec3(0, 0, 0), 2, Vec3(0, 1, 0), 0, 0}};
    node->SetActive(true);
    const Handle<Node> hero = Node::Create("Hero");

    camera->SetCameraMode(Mode::CHARACTER_INFO_VIEW, hero, true);
    EXPECT_EQ(camera->Zoom, 0.85f);
    EXPECT_EQ(camera->Height, 1);
    // The zoom range comes from two rows: the far end is the distance of CHARACTER_INFO, 6, and
    // the near end that of CHARACTER_INFO_VIEW, 2.
    EXPECT_EQ(camera->ZoomOut, 6);
    EXPECT_EQ(camera->ZoomIn, 2);
    EXPECT_TRUE(camera->IsTouchAble);
    StepSeconds(3);
    // Zoom runs from 0 at the near end to 1 at the far end: 2 + 4 x 0.85 = 5.4 units behind the
    // hero. The three seconds let the camera settle there.
    EXPECT_NEAR(node->Position().z, -(2 + (6 - 2) * 0.85f), 0.05f);

    // A timed switch moves in a straight line and holds the pose at the end.
    camera->SetCameraMode(Mode::MAIN_LOBBY, hero, 2.0f, Vec3(0));
    StepSeconds(1);
    // The goal is the point looked at, one unit above the hero, plus 8 units back along a view
    // tilted down by 10 degrees.
    const Vec3 goal = Vec3(0, 1, 0) + Euler(10, 0, 0) * Vec3(0, 0, -8);
    EXPECT_GT(glm::distance(node->Position(), goal), 0.5f);
    StepSeconds(1.1);
    ExpectNear(node->Position(), goal, 1e-3f);
    StepSeconds(0.5);
    ExpectNear(node->Position(), goal, 0.05f);
}

// A switch with an offset moves the target held at that moment, and the next switch puts it back, once.
TEST_F(ModelPartsTest, ALobbyCameraOffsetMovesItsTargetUntilTheNextSwitch) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    camera->m_CameraSettingList = {{Mode::MAIN_LOBBY, Vec3(0), 8, Vec3(0), 0, 0},
                                   {Mode::CHARACTER_INFO, Vec3(0), 6, Vec3(0), 0, 0}};
    node->SetActive(true);
    const Handle<Node> hero = Node::Create("Hero");
    hero->SetPosition(Vec3(1, 0, 0));

    // This first switch makes the hero the held target. An offset is applied to the target already
    // held when the call arrives, so without it the next line would have nothing to move.
    camera->SetCameraMode(Mode::CHARACTER_INFO, hero, true);
    camera->SetCameraMode(Mode::CHARACTER_INFO, hero, true, Vec3(0, 0.5f, 0));
    ExpectNear(hero->Position(), Vec3(1, 0.5f, 0));
    ExpectNear(camera->m_TargetTransformOffset, Vec3(0, 0.5f, 0));

    // The switch goes to another node, yet the hero is the one that must be moved back: the offset
    // is undone on the old target before the new one is taken over.
    camera->SetCameraMode(Mode::MAIN_LOBBY, Node::Create("Lobby"), true);
    ExpectNear(hero->Position(), Vec3(1, 0, 0));
    ExpectNear(camera->m_TargetTransformOffset, Vec3(0));
    // The stored offset is zero by now, so returning to the hero must not subtract it a second
    // time.
    camera->SetCameraMode(Mode::CHARACTER_INFO, hero, true);
    ExpectNear(hero->Position(), Vec3(1, 0, 0));
}

TEST_F(ModelPartsTest, TheDetailViewZoomsAndLiftsByThePointerButNotWhileAWindowControlHoldsIt) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    camera->m_CameraSettingList = {{Mode::CHARACTER_INFO, Vec3(0), 6, Vec3(0, 1, 0), 0, 0},
                                   {Mode::CHARACTER_INFO_VIEW, Vec3(0), 2, Vec3(0, 1, 0), 0, 0}};
    node->SetActive(true);
    // The canvas height is static and turns pixels into interface units, so it is matched to the
    // screen and the old value kept for the end of the test.
    const float canvasHeight = std::exchange(CUIRoot::Height, float(Display::Size().y));
    camera->SetCameraMode(Mode::CHARACTER_INFO_VIEW, Node::Create("Hero"), true);

    // One notch of the wheel moves the zoom by 0.1, from 0.85 to 0.75, and counts as a drag.
    InputFeed::Wheel(Vec2(0, 1));
    Step(2);
    EXPECT_NEAR(camera->Zoom, 0.75f, 1e-5f);
    EXPECT_TRUE(camera->IsDrag);

    // A drag of 100 pixels is 10 units at a canvas as tall as the screen, a fifth of the height range.
    InputFeed::MouseMove(Vec2(600, 300));
    Step(1);
    InputFeed::MouseButtonChange(MouseButton::Left, true);
    Step(2);
    // Set in the middle of the range so the change is not cut off at either end, whichever way the
    // drag goes; the check takes the absolute value for the same reason.
    camera->Height = 0.5f;
    InputFeed::MouseMove(Vec2(600, 400));
    Step(1);
    EXPECT_NEAR(std::abs(camera->Height - 0.5f), 0.2f, 1e-4f);
    InputFeed::MouseButtonChange(MouseButton::Left, false);
    Step(2);
    EXPECT_FALSE(camera->IsDrag);

    const Handle<Node> control = Node::Create("Button");
    control->SetLayer(Layers::Find("UI"));
    // With a control on the UI layer selected, the same wheel notch must leave the zoom where it
    // was.
    GetSystem<PointerSystem>().Select(control);
    InputFeed::Wheel(Vec2(0, 1));
    Step(2);
    EXPECT_NEAR(camera->Zoom, 0.75f, 1e-5f);
    EXPECT_FALSE(camera->IsDrag);
    GetSystem<PointerSystem>().Select(nullptr);
    CUIRoot::Height = canvasHeight;
}

// A pinch measures from where the second finger came down, so every frame it moves adds the whole pinch again: two
// fingers brought from 200 to 100 pixels apart zoom out by 0.1 x 30000 x 2e-6 each such frame.
TEST_F(ModelPartsTest, APinchKeepsZoomingFromWhereItBeganWhileItsFingersMove) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    camera->m_CameraSettingList = {{Mode::CHARACTER_INFO, Vec3(0), 6, Vec3(0, 1, 0), 0, 0},
                                   {Mode::CHARACTER_INFO_VIEW, Vec3(0), 2, Vec3(0, 1, 0), 0, 0}};
    node->SetActive(true);
    const float canvasHeight = std::exchange(CUIRoot::Height, float(Display::Size().y));
    camera->SetCameraMode(Mode::CHARACTER_INFO_VIEW, Node::Create("Hero"), true);

    InputFeed::TouchDown(1, Vec2(500, 300));
    Step(1);
    InputFeed::TouchDown(2, Vec2(700, 300));
    Step(1);
    EXPECT_NEAR(camera->Zoom, 0.85f, 1e-6f) << "a finger coming down does not zoom";
    InputFeed::TouchMove(2, Vec2(600, 300));
    Step(1);
    EXPECT_NEAR(camera->Zoom, 0.856f, 1e-5f);
    // Both fingers move by 10 pixels and stay 100 apart, so the pinch itself has not changed, yet
    // another 0.006 is added: 0.856 becomes 0.862.
    InputFeed::TouchMove(1, Vec2(510, 300));
    InputFeed::TouchMove(2, Vec2(610, 300));
    Step(1);
    EXPECT_NEAR(camera->Zoom, 0.862f, 1e-5f);
    EXPECT_TRUE(camera->IsDrag);
    // The fingers are lifted and the frames run so that no touch stays down once the test is over.
    InputFeed::TouchUp(1, Vec2(510, 300));
    InputFeed::TouchUp(2, Vec2(610, 300));
    Step(2);
    CUIRoot::Height = canvasHeight;
}

// Turned a quarter, the view swaps its axes: a sideways drag lifts the camera the other way round and an upward one
// only turns the hero.
TEST_F(ModelPartsTest, AQuarterTurnedDetailViewLiftsBySidewaysDrags) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    camera->m_CameraSettingList = {{Mode::CHARACTER_INFO, Vec3(0), 6, Vec3(0, 1, 0), 0, 0},
                                   {Mode::CHARACTER_INFO_VIEW, Vec3(0), 2, Vec3(0, 1, 0), 0, 0}};
    node->SetActive(true);
    const float canvasHeight = std::exchange(CUIRoot::Height, float(Display::Size().y));
    camera->SetCameraMode(Mode::CHARACTER_INFO_VIEW, Node::Create("Hero"), true);
    camera->SetQuarterZTurn(true);
    EXPECT_TRUE(camera->IsVerticalMode);
    // The turn is written into the settings row of the detail view itself, so it must be taken out
    // again when the mode ends, as checked further down.
    ExpectNear(camera->m_CameraSettingList[1].m_Rotation, Vec3(0, 0, -90), 0);

    InputFeed::MouseMove(Vec2(600, 300));
    Step(1);
    InputFeed::MouseButtonChange(MouseButton::Left, true);
    Step(2);
    camera->Height = 0.5f;
    InputFeed::MouseMove(Vec2(700, 300));  // 10 units to the side: up by a fifth
    Step(1);
    EXPECT_NEAR(camera->Height, 0.7f, 1e-4f);
    // The pointer now moves straight up by the same 100 pixels. The height must stay at 0.7,
    // although the drag is still going on.
    InputFeed::MouseMove(Vec2(700, 400));
    Step(1);
    EXPECT_NEAR(camera->Height, 0.7f, 1e-4f);
    EXPECT_TRUE(camera->IsDrag);
    InputFeed::MouseButtonChange(MouseButton::Left, false);
    Step(2);

    camera->SetQuarterZTurn(false);
    EXPECT_FALSE(camera->IsVerticalMode);
    ExpectNear(camera->m_CameraSettingList[1].m_Rotation, Vec3(0), 0);
    CUIRoot::Height = canvasHeight;
}

// The blur grows over its size times 0.15 s times the factor with the bloom off, and goes back the same way; asked to
// go while it is already gone, it changes nothing.
TEST_F(ModelPartsTest, TheBackgroundBlurFadesInForTheBloomAndOutAgain) {
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    node->AddComponent<Camera>();
    const Handle<CBlur> blur = node->AddComponent<CBlur>();
    const Handle<CPostBloom> bloom = node->AddComponent<CPostBloom>();
    blur->m_Shader = bloom->m_Shader = Shader::Builtin("Copy");
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    node->SetActive(true);
    blur->SetEnabled(false);
    bloom->SetEnabled(true);
    // A size that nothing below asks for: if it is still 3 after the call that follows, the blur
    // was left untouched.
    blur->m_fBlurSize = 3;

    camera->SetBgBlurMode(false, 0, 0, 1);
    Step(2);
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_TRUE(bloom->IsEnabled());
    EXPECT_EQ(blur->m_fBlurSize, 3);

    // Size 4, two iterations, factor 1: the fade takes 4 x 0.15 x 1 = 0.6 s. At 0.3 s the size is
    // in between, and at 0.7 s it is exactly 4.
    camera->SetBgBlurMode(true, 4, 2, 1);
    EXPECT_TRUE(blur->IsEnabled());
    EXPECT_FALSE(bloom->IsEnabled());
    EXPECT_EQ(blur->m_nBlurIterations, 2);
    StepSeconds(0.3);
    EXPECT_GT(blur->m_fBlurSize, 0);
    EXPECT_LT(blur->m_fBlurSize, 4);
    StepSeconds(0.4);
    EXPECT_EQ(blur->m_fBlurSize, 4);

    camera->SetBgBlurMode(false, 0, 0, 0.5f);  // 4 x 0.15 x 0.5 = 0.3 s
    StepSeconds(0.2);
    EXPECT_TRUE(blur->IsEnabled());
    // 0.4 s in all is past the 0.3 s of the fade. The blur stays enabled until its size is 0,
    // since switching it off sooner would make it vanish abruptly.
    StepSeconds(0.2);
    EXPECT_EQ(blur->m_fBlurSize, 0);
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_TRUE(bloom->IsEnabled());
}

TEST_F(ModelPartsTest, OnATabletOnlyTheMonadAndSingularityViewsWidenTheirAuthoredFieldOfView) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<Node> node = Node::Create("LobbyCamera", nullptr, false);
    const Handle<Camera> lens = node->AddComponent<Camera>();
    const Handle<CLobbyCameraController> camera = node->AddComponent<CLobbyCameraController>();
    camera->m_CameraSettingList = {{Mode::MONADGATE_MONAD, Vec3(0), 5, Vec3(0), 40, 0},
                                   {Mode::WORLD_MAP, Vec3(0), 5, Vec3(0), 40, 3},
                                   {Mode::SINGULARITY_ENTER, Vec3(0), 5, Vec3(0), 0, 0}};
    node->SetActive(true);
    const glm::ivec2 screen = Display::Size();
    // A screen of 4:3 counts as a tablet. The cached screen data has to be reset after each change
    // of size, here and at the end, or IsTablet would answer for the old one.
    Display::Resize({1024, 768});
    COption::ResetScreenResolution();
    ASSERT_TRUE(COption::IsTablet());

    camera->SetCameraMode(Mode::MONADGATE_MONAD, Node::Create("Gate"), true);
    // The field is scaled by 16:9 over the real aspect: 40 x 1.7778 / 1.3333 = 53.3. WORLD_MAP
    // below has the same authored 40 and keeps it.
    EXPECT_FLOAT_EQ(lens->FieldOfView, 40 * 1.7777778f * 768 / 1024);
    EXPECT_EQ(camera->m_fSpeed, 8) << "an authored speed of 0 is the default one";
    camera->SetCameraMode(Mode::WORLD_MAP, Node::Create("Map"), true);
    EXPECT_FLOAT_EQ(lens->FieldOfView, 40);
    EXPECT_EQ(camera->m_fSpeed, 3);
    camera->SetCameraMode(Mode::SINGULARITY_ENTER, Node::Create("Boss"), true);
    // This row authors no field of view, so the default is used.
    EXPECT_FLOAT_EQ(lens->FieldOfView, CCommonDefine::FOV_NORMAL());

    Display::Resize(screen);
    COption::ResetScreenResolution();
}

TEST_F(ModelPartsTest, TheBellViewsStandAsideByTheWindowBesideThem) {
    const Handle<CLobbyCameraController> camera = Spawn<CLobbyCameraController>();
    // Puts a window with the given name beside the camera, or none for null, and returns the
    // offset chosen. The windows are all plain CUIWindow objects, so the node's name is what makes
    // the difference.
    const auto offsetBeside = [&](const char* windowName) {
        CUIManager::Instance().BGChangeWindow =
            windowName ? Node::Create(windowName)->AddComponent<CUIWindow>() : Handle<CUIWindow>();
        camera->SetttingOffsetBell();
        return camera->m_LastOffSet;
    };
    ExpectNear(offsetBeside("CUITrustMain"), Vec3(-0.055f, -0.05f, -1), 1e-6f);
    ExpectNear(offsetBeside("CUICharacterEvolution"), Vec3(-0.4f, -0.05f, -1), 1e-6f);
    ExpectNear(offsetBeside("CUICharacterSkillResult"), Vec3(-0.3f, -0.05f, -0.1f), 1e-6f);
    // A window with no offset of its own gives zero, and so does no window at all. Following a
    // non-zero result, this also shows that the last offset is replaced and not kept.
    ExpectNear(offsetBeside("CUIInventory"), Vec3(0), 0);
    ExpectNear(offsetBeside(nullptr), Vec3(0), 0);
}

}  // namespace
