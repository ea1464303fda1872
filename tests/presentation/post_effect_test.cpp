/*
 * Drives the screen effects in two ways. The PostEffectTest cases check the static size and
 * parameter formulas, or spawn a component, let Step start it and call OnRenderImage by hand on
 * targets of their own. The EffectPictureTest cases open a 64 x 64 offscreen display, load real
 * shader sources and read pixels back from FrameRenderer::Capture. Shaders are assigned before the
 * first Step, because an effect that starts without one switches itself off; where the picture
 * does not matter, the built-in Copy shader stands in.
 */
#include "presentation/posteffect/post_effect.h"
#include "foundation/option.h"
#include "presentation/posteffect/blur.h"
#include "presentation/posteffect/depth_of_field.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "engine/world/shader.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using PostEffectTest = EngineTest;
using Sizes = std::vector<glm::ivec2>;

// The first level is the source divided by 4, and each later one halves the one before in whole
// numbers: 1080 gives 270, 135, 67 and 33. In the last case 7 / 4 leaves a width of 1, and the
// list is empty rather than holding that one level.
TEST_F(PostEffectTest, BlurLevelsHalveFromAQuarterAndStopAtFour) {
    struct Case {
        glm::ivec2 source;
        int iterations;
        Sizes levels;
    };
    const Case cases[] = {
        {{1920, 1080}, 4, {{480, 270}, {240, 135}, {120, 67}, {60, 33}}},
        {{1920, 1080}, 9, {{480, 270}, {240, 135}, {120, 67}, {60, 33}}},  // only four levels exist
        {{1920, 1080}, 1, {{480, 270}}},
        {{1920, 1080}, 0, {}},
        {{40, 40}, 4, {{10, 10}, {5, 5}, {2, 2}}},  // a level under 4 pixels is the last
        {{7, 100}, 4, {}},                          // too small to blur
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBlur::LevelSizes(c.source, c.iterations), c.levels)
            << c.source.x << "x" << c.source.y << " " << c.iterations;
    }
}

TEST_F(PostEffectTest, BloomLevelsFollowTheHalfSizeFilterAndStopAtFour) {
    // The half-size level is there even with no iterations, so four iterations give five sizes,
    // one more than the blur's list. The 16 x 16 source ends early at 2 x 2, the first level under
    // 4 pixels.
    EXPECT_EQ(CPostBloom::LevelSizes({1920, 1080}, 0), (Sizes{{960, 540}}));
    const Sizes four{{960, 540}, {480, 270}, {240, 135}, {120, 67}, {60, 33}};
    EXPECT_EQ(CPostBloom::LevelSizes({1920, 1080}, 4), four);
    EXPECT_EQ(CPostBloom::LevelSizes({1920, 1080}, 12), four);
    EXPECT_EQ(CPostBloom::LevelSizes({16, 16}, 4), (Sizes{{8, 8}, {4, 4}, {2, 2}}));
}

TEST_F(PostEffectTest, EffectsAskedForTooManyLevelsRunAndLetEveryLevelGo) {
    const auto source = MakeShared<RenderTarget>(glm::ivec2(1920, 1080));
    const auto destination = MakeShared<RenderTarget>(glm::ivec2(1920, 1080));

    const Handle<CBlur> blur = Spawn<CBlur>();
    blur->m_Shader = Shader::Builtin("Copy");
    blur->m_nBlurIterations = 9;
    const Handle<CPostBloom> bloom = blur->GetNode()->AddComponent<CPostBloom>();
    bloom->m_Shader = Shader::Builtin("Copy");
    bloom->m_nBlurIterations = 9;
    // The shaders must be in place by now, since a missing one disables the effect during this
    // step.
    Step();

    for (CPostEffectBase* effect :
         {static_cast<CPostEffectBase*>(blur.Get()), static_cast<CPostEffectBase*>(bloom.Get())}) {
        // Cleared again for each effect; otherwise the bloom would pass on the flag that the blur
        // had set.
        source->Smooth = false;
        effect->OnRenderImage(source, destination);
        EXPECT_TRUE(effect->IsEnabled());
        EXPECT_TRUE(source->Smooth);  // the source is always read bilinearly
    }
    // Nine iterations were asked for and only four levels exist, so this also covers the slots at
    // the end of the array. A level still held here would keep its render target alive between
    // frames.
    for (const auto& level : blur->m_TempRTs) EXPECT_EQ(level, nullptr);
    for (const auto& level : bloom->m_TempRTs) EXPECT_EQ(level, nullptr);
    // The test sets only the bloom's shader and iteration count, so these numbers rest on the
    // component's other defaults and change with them.
    EXPECT_EQ(bloom->m_Material->GetVector("_Parameter"), Vec4(1, 0, 0.9f, 0.9f));
}

TEST_F(PostEffectTest, AnEffectWithoutItsShaderTurnsItselfOffAndPassesThePictureOn) {
    const Handle<CBlur> blur = Spawn<CBlur>();
    blur->m_Shader = nullptr;
    blur->GetNode()->SetName("Blurry");
    Step();
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_EQ(CountWarnings("Missing shader in Blurry"), 1);
    EXPECT_EQ(CountWarnings("ActiveScene "), 1);
    EXPECT_EQ(CountWarnings("The post effect Blurry has been disabled"), 1);

    const auto source = MakeShared<RenderTarget>(glm::ivec2(64, 64));
    const auto destination = MakeShared<RenderTarget>(glm::ivec2(64, 64));
    // Called directly although the effect is disabled: the call has to get through without
    // building a material from the null shader.
    blur->OnRenderImage(source, destination);
    EXPECT_EQ(blur->m_Material, nullptr);
}

TEST_F(PostEffectTest, TheLensClosesNearTheCameraAndTheBlurIsCapped) {
    // The aperture is 20 up to a distance of 0.5 and 3 from 1.5 on. Halfway between, at 1, it is
    // the mean of the two: (20 + 3) / 2 = 11.5.
    const std::pair<float, float> apertures[] = {{1.0f, 11.5f}, {0.4f, 20}, {0.5f, 20}, {1.5f, 3}, {10, 3}};
    for (const auto& [distance, aperture] : apertures) EXPECT_FLOAT_EQ(CDepthOfField::ApertureFor(distance), aperture);
    // The radius is 10 pixels as a share of the picture's height. At a height of 120 that would be
    // 10 / 120 = 0.083, so the cap of 0.05 applies.
    EXPECT_FLOAT_EQ(CDepthOfField::MaxCoC(1, 1080), 10.0f / 1080);
    EXPECT_FLOAT_EQ(CDepthOfField::MaxCoC(1, 120), 0.05f);

    const Handle<CDepthOfField> focus = Spawn<CDepthOfField>();
    focus->m_Shader = Shader::Builtin("Copy");
    const Handle<Node> target = Node::Create("Target");
    // This z gives the focus distance of 1 expected below, and from it follows the aperture of
    // 11.5, as in the table above.
    target->SetPosition({0, 0, 1});
    focus->m_TargetTransform = target;
    Step();
    focus->OnRenderImage(MakeShared<RenderTarget>(glm::ivec2(1920, 1080)),
                         MakeShared<RenderTarget>(glm::ivec2(1920, 1080)));
    EXPECT_FLOAT_EQ(focus->m_fFocusDistance, 1);
    EXPECT_FLOAT_EQ(focus->m_fAperture, 11.5f);
    EXPECT_TRUE(focus->m_Material->IsKeywordEnabled("_KERNEL_SIZE_BIG"));
}

/// Pictures of 64 x 64 drawn offscreen through the screen effects.
class EffectPictureTest : public EngineTest {
protected:
    // With drawing on every frame turned off, the tests ask for each picture through Capture once
    // the scene is set up.
    EffectPictureTest() {
        Display::Open({DisplayMode::Offscreen, {64, 64}});
        FrameRenderer::SetDrawEveryFrame(false);
    }
    ~EffectPictureTest() override {
        // The engine stops while the display is still open; the other way round, its teardown
        // would run with no display behind it.
        StopEngine();
        Display::Close();
    }

    static Shared<Shader> LensShader() { return EffectShader("S_DepthOfField"); }

    // Builds the shader from the source in the content folder, so the pictures test the shader as
    // written there. A file that does not open leaves the text empty and raises no error at this
    // point.
    static Shared<Shader> EffectShader(const std::string& name) {
        std::ifstream file(SourcePath("content/shader/posteffect/" + name + ".shader"));
        std::stringstream text;
        text << file.rdbuf();
        return MakeShared<Shader>(name, text.str());
    }
};

// A white wall in focus whose right edge is the middle of the picture, before an empty far distance.
TEST_F(EffectPictureTest, WhatStandsAtTheFocusStaysSharpAndTheDistanceBlurs) {
    const Handle<Camera> camera = Spawn<Camera>();
    camera->GetNode()->SetPosition({0, 0, -10});
    camera->FieldOfView = 60;
    const Handle<CDepthOfField> lens = camera->GetNode()->AddComponent<CDepthOfField>();
    lens->m_Shader = LensShader();
    lens->SetDOF(true, nullptr, 200);
    // The camera stands at z = -10 and the wall at z = 0, so a distance of 10 puts the wall
    // exactly in focus. No target node is given that could supply the distance instead.
    lens->SetFocusDistance(10);

    const Handle<Node> wall = CreatePrimitive("Quad");
    // Twenty wide and centred on x = -10, the wall ends at x = 0, which is the middle of the
    // picture. At this distance a 60 degree view is about 11.5 high, so a height of 20 fills the
    // left half from top to bottom.
    wall->SetPosition({-10, 0, 0});
    wall->SetLocalScale({20, 20, 1});
    const Shared<Material> white = Material::Create("Unlit");
    white->SetColor("_Color", Color::White);
    wall->GetComponent<Renderer>()->SetMaterial(white);
    Step();
    ASSERT_TRUE(lens->IsEnabled());

    // Two pixels either side of the edge: the wall keeps its white, the empty distance catches the blur.
    const Bitmap picture = FrameRenderer::Capture();
    EXPECT_EQ(glm::u8vec3(picture.At(30, 32)), glm::u8vec3(255, 255, 255));
    EXPECT_GT(picture.At(34, 32).r, 20);
}

// The stack's passes run in a fixed order: a sepia tone over a grey picture keeps its warmth, where a grey pass after
// the sepia would leave plain grey.
TEST_F(EffectPictureTest, TheMonochromePassComesBeforeTheSepia) {
    const Handle<Camera> camera = Spawn<Camera>();
    camera->Clear = CameraClear::Color;
    // Blue outweighs red here, so a picture with more red than blue can only have got it from the
    // sepia pass.
    camera->Background = Color(0.2f, 0.4f, 0.8f, 1);
    const Handle<CPostEffect> stack = camera->GetNode()->AddComponent<CPostEffect>();
    // Every pass is given a shader to keep the stack enabled; the two passes under test get their
    // real ones afterwards.
    for (Shared<Shader>* shader :
         {&stack->m_TonemapShader, &stack->m_DistortionAlphaMaskShader, &stack->m_ChromaticAberrationShader,
          &stack->m_BlackNWhiteShader, &stack->m_NegativeShader, &stack->m_ThermalShader, &stack->m_ColorFadeShader,
          &stack->m_SpaceDistortionShader, &stack->m_RadialBlurShader, &stack->m_MotionBlurShader,
          &stack->m_MosaicShader, &stack->m_NoiseShader, &stack->m_VignetteShader}) {
        *shader = Shader::Builtin("Copy");
    }
    stack->m_MonochromeShader = EffectShader("S_Monochrome");
    stack->m_SepiaShader = EffectShader("S_Sepia");
    stack->m_bMonochrome = stack->m_bSepia = true;
    stack->m_fMonochromeStrength = stack->m_fSepiaStrength = 1;
    Step();
    ASSERT_TRUE(stack->IsEnabled());

    const glm::u8vec4 toned = FrameRenderer::Capture().At(32, 32);
    EXPECT_GT(int(toned.r) - int(toned.b), 30) << "the sepia came last";

    // With the sepia off, near equal red and blue show that the monochrome pass really ran.
    // Without this, the first check would also hold for a sepia working alone. The flag takes
    // effect at the next capture, with no Step between.
    stack->m_bSepia = false;
    const glm::u8vec4 grey = FrameRenderer::Capture().At(32, 32);
    EXPECT_NEAR(grey.r, grey.b, 2);
}

TEST_F(PostEffectTest, TheVignetteStaysFiniteUpToFullIntensity) {
    // The formula is 1 / (1 - intensity) - 1, so 0.3 gives about 0.43 and a negative intensity
    // gives a negative parameter.
    EXPECT_NEAR(CPostEffect::VignetteParameter(0.3f), 1 / 0.7f - 1, 1e-6f);
    EXPECT_EQ(CPostEffect::VignetteParameter(0), 0);
    EXPECT_NEAR(CPostEffect::VignetteParameter(-0.5f), 1 / 1.5f - 1, 1e-6f);
    // At 1 the plain formula divides by zero, and at 1.5 it gives 1 / -0.5 - 1 = -3, which is
    // finite but wrong in sign. Asking for more than 100 catches the second case.
    for (const float intensity : {1.0f, 1.5f}) {
        const float parameter = CPostEffect::VignetteParameter(intensity);
        EXPECT_TRUE(std::isfinite(parameter)) << intensity;
        EXPECT_GT(parameter, 100) << intensity;
    }
}

// One stack goes through all the sections in turn, and later ones rely on what earlier ones left:
// the colour fade switched on midway is still on when ResetEffect has to clear it.
TEST_F(PostEffectTest, SwitchesFadeInAndOutAndResetLeavesThermalAndDistortion) {
    const Handle<CPostEffect> stack = Spawn<CPostEffect>();
    for (Shared<Shader>* shader :
         {&stack->m_TonemapShader, &stack->m_DistortionAlphaMaskShader, &stack->m_ChromaticAberrationShader,
          &stack->m_MonochromeShader, &stack->m_BlackNWhiteShader, &stack->m_SepiaShader, &stack->m_NegativeShader,
          &stack->m_ThermalShader, &stack->m_ColorFadeShader, &stack->m_SpaceDistortionShader,
          &stack->m_RadialBlurShader, &stack->m_MotionBlurShader, &stack->m_MosaicShader, &stack->m_NoiseShader,
          &stack->m_VignetteShader}) {
        *shader = Shader::Builtin("Copy");
    }
    Step();
    ASSERT_TRUE(stack->IsEnabled());

    // Counts over the whole test, so each expected value is one more than the last and also shows
    // that no earlier callback ran twice.
    int calls = 0;
    stack->SetVignette(true, 0.5f, 1.0f, [&] { ++calls; });
    // Slightly longer than the fade of 0.5 seconds, so the end value is reached exactly and the
    // callback has run.
    StepSeconds(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stack->m_fVignetteIntensity, 1);
    const auto source = MakeShared<RenderTarget>(glm::ivec2(32, 32));
    const auto destination = MakeShared<RenderTarget>(glm::ivec2(32, 32));
    stack->OnRenderImage(source, destination);
    EXPECT_TRUE(std::isfinite(stack->m_VignetteMaterial->GetFloat("_VignetteIntensity")));

    // A duration of 0 finishes inside the call: the callback has run and the flag is cleared
    // before it returns, with no Step needed.
    stack->SetVignette(false, 0, {}, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(stack->m_bVignette);

    // No colour is given here, and opaque black is expected in its place.
    stack->SetColorFade(true, 0, std::nullopt, 0.7f, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(stack->m_fColorFadeStrength, 0.7f);
    EXPECT_EQ(stack->m_ColorFadeColor, Color(0, 0, 0, 1));

    // An off fade keeps its pass running until it has faded.
    stack->SetSepia(true, 0.2f);
    StepSeconds(0.3);
    stack->SetSepia(false, 0.2f);
    // Halfway through the fade of 0.2 seconds the pass must still be on, or the tone would vanish
    // at once. The next 0.2 seconds go past the end, where flag and strength both drop.
    StepSeconds(0.1);
    EXPECT_TRUE(stack->m_bSepia);
    StepSeconds(0.2);
    EXPECT_FALSE(stack->m_bSepia);
    EXPECT_EQ(stack->m_fSepiaStrength, 0);

    // The radial blur goes with the motion blur option; without it only the callback runs.
    COption::SetMotionBlur(false);
    stack->SetRadialBlur(true, 0.5f, [&] { ++calls; });
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(stack->m_bRadialBlur);
    // The option is set through a static call and not on the stack, so it is switched back on for
    // what follows.
    COption::SetMotionBlur(true);

    // The motion blur's history starts again from the current picture when the picture changes size.
    stack->SetMotionBlur(true);
    stack->OnRenderImage(source, destination);
    // Held to compare identity: a second picture of the same size must reuse this very target,
    // since a new one each frame would lose the accumulated trail.
    const Shared<RenderTarget> history = stack->m_MotionAccumTexture;
    ASSERT_TRUE(history);
    stack->OnRenderImage(source, destination);
    EXPECT_EQ(stack->m_MotionAccumTexture, history);
    const auto larger = MakeShared<RenderTarget>(glm::ivec2(64, 48));
    stack->OnRenderImage(larger, MakeShared<RenderTarget>(glm::ivec2(64, 48)));
    ASSERT_TRUE(stack->m_MotionAccumTexture);
    EXPECT_EQ(stack->m_MotionAccumTexture->Size(), glm::ivec2(64, 48));
    // Switching off drops the history at once, so a later start cannot blend in an old picture.
    stack->SetMotionBlur(false);
    EXPECT_FALSE(stack->m_MotionAccumTexture);

    stack->m_bThermal = true;
    stack->m_bSpaceDistortion = true;
    // Switched on with no fade, so the pass is fully on when the reset comes.
    stack->SetMonochrome(true, 0);
    stack->ResetEffect();
    EXPECT_FALSE(stack->m_bMonochrome);
    EXPECT_FALSE(stack->m_bColorFade);
    EXPECT_TRUE(stack->m_bThermal);
    EXPECT_TRUE(stack->m_bSpaceDistortion);
    // Draws once more with the thermal and distortion passes left on, to run the stack in the
    // state that the reset leaves.
    stack->OnRenderImage(source, destination);
}

}  // namespace
