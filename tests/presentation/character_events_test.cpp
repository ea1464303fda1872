/*
 * Drives a character through its event methods and checks what each event changes, or that it is
 * queued while PostponeEvent is set. The clip test builds its own engine and display in PlayClip,
 * so it can repeat one run per display mode and bring the results back in a Heard. The other tests
 * run on the shared engine fixture, call the event methods directly and step time to watch fades,
 * blends and holds. The last one follows a hit from trigger to damage state.
 */
#include "battle/flow/dungeon_scene.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"

#include "engine/animation/animation_xml.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Brightness starts at 0, which matches neither expected result (1 when held, 0.4 when answered),
// so a value that was never read cannot pass for a real one.
struct Heard {
    std::vector<std::array<std::string, 2>> held;
    std::vector<std::tuple<std::string, float>> heldFloat;
    float brightness = 0;
};

/// A character plays a clip whose events are held back, or answered, and says what reached its handlers.
Heard PlayClip(DisplayMode mode, bool postpone) {
    Display::Open({.Mode = mode, .Size = {64, 48}});
    FrameRenderer::SetDrawEveryFrame(false);
    Heard heard;
    {
        // The inner block destroys the engine before Display::Close runs. Whatever the checks need
        // must therefore be copied into Heard inside the block.
        Engine engine({.virtualClock = true, .seed = 1});
        Node::Create("Camera")->AddComponent<Camera>()->GetNode()->SetPosition({0, 1, -5});
        const Handle<Node> model = Node::Create("Model");
        const Handle<Node> mesh = Node::Create("Body", model);
        mesh->AddComponent<MeshRenderer>()->SetMaterials({Material::Create("Cel"), Material::Create("Cel")});
        const Handle<CCharacterRender> render = model->AddComponent<CCharacterRender>();
        render->AddObject(mesh);
        model->AddComponent<Animator>()->SetController(ReadAnimatorController(ParseXml(R"(
            <Controller><State name="Wave" length="1">
              <Event time="0.3" call="EventBrightness" arg="0.4"/>
              <Event time="0.5" call="EventStateEnd" arg="Wave_Step"/>
            </State></Controller>)"),
                                                                              "wave"));
        const Handle<CCharacter> character = model->AddComponent<CCharacter>();
        // Set before the first step, so no clip event can fire under the default setting.
        character->PostponeEvent = postpone;
        // Every seventeenth frame is a long one of 0.09 s, so events must survive uneven steps.
        // The 8 long and 112 short frames add up to about 2.59 s, well past the one-second clip,
        // which leaves time for an event that wrongly fires twice to show up.
        for (int frame = 0; frame < 120; ++frame) {
            engine.Step(frame % 17 == 0 ? 0.09 : 1.0 / 60);
            if (Display::IsDrawing() && frame % 8 == 0) FrameRenderer::Capture();
        }
        heard.held = character->PostponedEvents;
        heard.heldFloat = character->PostponedEventsfloat;
        heard.brightness = render->m_MaterialList.front().GetBrightnessValue();
    }
    Display::Close();
    return heard;
}

TEST(CharacterEvents, ClipEventsReachTheirHandlersOnceWithDrawingOnAndOff) {
    for (const DisplayMode mode : {DisplayMode::None, DisplayMode::Offscreen}) {
        const Heard held = PlayClip(mode, true);
        // Held events are sorted by argument type: the text one lands here and the float one in
        // its own list. One entry in each also proves that neither event fired again.
        const std::vector<std::array<std::string, 2>> expected = {{"EventStateEnd", "Wave_Step"}};
        EXPECT_EQ(held.held, expected);
        const std::vector<std::tuple<std::string, float>> expectedFloat = {{"EventBrightness", 0.4f}};
        EXPECT_EQ(held.heldFloat, expectedFloat);
        EXPECT_EQ(held.brightness, 1);  // held back, not answered

        const Heard answered = PlayClip(mode, false);
        EXPECT_TRUE(answered.held.empty());
        EXPECT_TRUE(answered.heldFloat.empty());
        EXPECT_FLOAT_EQ(answered.brightness, 0.4f);
    }
}

using CharacterEventTest = EngineTest;

TEST_F(CharacterEventTest, TheAnimatorSpeedJumpsOrFadesOverFrames) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->EventAnimatorSpeed("0.5, 0");
    EXPECT_EQ(character->AnimatorSpeed, 0.5f);
    // The second number is the fade length in frames. The fade must be unfinished after 0.5 s and
    // done by 1.1 s, which fits 30 frames at 30 a second but not at 60, where it would already end
    // at 0.5 s.
    character->EventAnimatorSpeed("2,30");
    StepSeconds(0.5);
    EXPECT_GT(character->AnimatorSpeed, 0.5f);
    EXPECT_LT(character->AnimatorSpeed, 2);
    StepSeconds(0.6);
    EXPECT_EQ(character->AnimatorSpeed, 2);
    character->EventAnimatorSpeed("x");  // a malformed speed reads as 0
    EXPECT_EQ(character->AnimatorSpeed, 0);
    character->EventAnimatorSpeed("1.5, 2.5");  // so does a count of frames that is not whole: at once
    EXPECT_EQ(character->AnimatorSpeed, 1.5f);

    // A model taken up again starts at the plain speed, whatever fade its last use left running.
    character->EventAnimatorSpeed("3,30");
    StepSeconds(0.2);
    character->Initialize(nullptr, TEAM_TYPE::USER);
    // Long enough for the abandoned fade to have reached 3 if Initialize had left it running.
    StepSeconds(1.2);
    EXPECT_EQ(character->AnimatorSpeed, 1);
}

// Away from a battle and the lobby a clip's field of view reaches the main camera at once; in a battle it is the
// battle camera's alone, so a battle without one leaves the main camera as it is.
TEST_F(CharacterEventTest, AClipsFieldOfViewTurnsTheMainCameraOnlyOutsideABattle) {
    const Handle<Camera> main = Spawn<Camera>();
    main->IsMain = true;
    main->FieldOfView = 30;
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->EventCameraFOV("45, 10");
    EXPECT_EQ(main->FieldOfView, 45);

    // From here on the character is in a battle that has no battle camera.
    ASSERT_TRUE(Spawn<CDungeonScene>());
    character->EventCameraFOV("60, 10");
    // Gives a delayed or gradual change time to show; the camera must still hold the earlier 45,
    // not 60.
    StepSeconds(0.5);
    EXPECT_EQ(main->FieldOfView, 45);
}

TEST_F(CharacterEventTest, ABoneScaleGoesDepthFirstAndEndsEachLevelAtItsFirstMatch) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    // The search enters Arm first and scales the tip inside it, which ends only that inner level.
    // Back among the character's own children it scales the first Bone_Tip and stops, so the
    // second is never reached, nor is the one below the first.
    const Handle<Node> arm = Node::Create("Arm", character->GetNode());
    const Handle<Node> inArm = Node::Create("Bone_Tip", arm);
    const Handle<Node> first = Node::Create("Bone_Tip", character->GetNode());
    const Handle<Node> second = Node::Create("Bone_Tip", character->GetNode());
    const Handle<Node> below = Node::Create("Bone_Tip", first);
    character->EventBoneObjectScale("Bone_Tip, 2, 3, 4");
    EXPECT_EQ(inArm->LocalScale(), Vec3(2, 3, 4));
    EXPECT_EQ(first->LocalScale(), Vec3(2, 3, 4));
    EXPECT_EQ(second->LocalScale(), Vec3(1));
    EXPECT_EQ(below->LocalScale(), Vec3(1));
}

TEST_F(CharacterEventTest, ADissolveOrShaderEventThatCannotBeReadChangesNothing) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    // The expected error is announced before the call that raises it.
    ExpectError("EventShaderEffectStart cannot read");
    character->EventShaderEffectStart("FF00, 0.5, 0.2, 00FF00");
    ExpectError("EventDissolve cannot read");
    character->EventDissolve("1, maybe");
    character->PostponeEvent = true;
    // A held event keeps its argument as the raw text, unsplit, while the toggle below goes to the
    // list for integers.
    character->EventDissolve("1, true, DEATH");
    character->EventToggleObject(2);
    const std::vector<std::array<std::string, 2>> held = {{"EventDissolve", "1, true, DEATH"}};
    EXPECT_EQ(character->PostponedEvents, held);
    const std::vector<std::tuple<std::string, int>> heldInt = {{"EventToggleObject", 2}};
    EXPECT_EQ(character->PostponedEventsInt, heldInt);
}

TEST_F(CharacterEventTest, PassingThroughEnemiesWaitsForTheChainLikeEveryOtherEvent) {
    const Handle<CCharacter> character = Spawn<CCharacter>();
    character->PostponeEvent = true;
    character->EventPassStart();
    EXPECT_FALSE(character->IsCollisionPassEnemy);
    // Clearing the flag neither replays nor drops what is queued: the first EventPassStart is
    // still in the list at the end, and the one answered directly is not added.
    character->PostponeEvent = false;
    character->EventPassStart();
    character->PostponeEvent = true;
    character->EventPassEnd();
    EXPECT_TRUE(character->IsCollisionPassEnemy);
    const std::vector<std::array<std::string, 2>> held = {{"EventPassStart", ""}, {"EventPassEnd", ""}};
    EXPECT_EQ(character->PostponedEvents, held);
}

}  // namespace

namespace {

// A hit blends the idle into a damage state: during the blend the character already counts as hit, and a hold that
// blocks animations keeps the hit from playing at all.
TEST_F(CharacterEventTest, AHitCountsFromTheStartOfItsBlendAndAnAnimationHoldStopsIt) {
    const Handle<Node> model = Node::Create("Model");
    model->AddComponent<Animator>()->SetController(ReadAnimatorController(ParseXml(R"(
        <Controller>
          <State name="Idle" tag="ST_STAND" length="1" loop="true"/>
          <State name="Hit" tag="ST_DAMAGE" length="1" trigger="HitSmall1" fade="0.2" next="Idle"/>
        </Controller>)"),
                                                                          "hit"));
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    character->Initialize(nullptr, TEAM_TYPE::USER);
    StepSeconds(0.1);
    EXPECT_TRUE(character->IsState(STATE_TYPE::ST_STAND));
    EXPECT_TRUE(character->IsStateCanMoving());

    // The blocked hit leaves the action state running; the one that plays ends it.
    CStateTemplet dash;
    // The character keeps a pointer to this local, so dash has to outlive its use; the hit that
    // plays later resets the pointer to null.
    dash.ID = "Dash";
    character->m_StateData = &dash;
    character->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN_ANI;
    character->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);
    StepSeconds(0.1);
    EXPECT_TRUE(character->IsState(STATE_TYPE::ST_STAND));
    EXPECT_EQ(character->m_StateData, &dash);

    // This hold still lets the hit animation play, unlike BLOCK_TURN_ANI above.
    character->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;
    character->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_SMALL, false);
    // Checked before any step: the call itself ends the action state, without waiting for the
    // animator to change state.
    EXPECT_EQ(character->m_StateData, nullptr);
    // A quarter of the 0.2 s fade, so the animator is still in Idle with Hit as its next state.
    StepSeconds(0.05);
    ASSERT_EQ(character->NextStateType(), STATE_TYPE::ST_DAMAGE);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_STAND);
    EXPECT_FALSE(character->IsState(STATE_TYPE::ST_STAND));
    EXPECT_TRUE(character->IsState(STATE_TYPE::ST_DAMAGE));
    EXPECT_FALSE(character->IsStateCanMoving());
    // Now 0.35 s after the hit: the fade is over, but the one-second Hit state has not yet run out
    // and returned to Idle.
    StepSeconds(0.3);
    EXPECT_EQ(character->CurrentStateType(), STATE_TYPE::ST_DAMAGE);
    EXPECT_TRUE(character->IsState(STATE_TYPE::ST_DAMAGE));
}

}  // namespace
