/*
 * Hands weighted clips to the timeline track mixers frame by frame and checks what they write to
 * the component on the bound node, or to the global graphics settings. Tests add clips to the
 * fixture's one track node, set the clips' behaviour fields and run a frame through Mix; some also
 * end the timeline with OnDestroy. Mixers remember things between frames, such as an effect being
 * on, so the frames within a test depend on their order. Where a test leaves a clip field unset,
 * the expected numbers rest on that field's default.
 */
#include "scenes/directed/timeline_tracks.h"

#include "engine/world/graphics.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"
#include "engine/world/renderer.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "foundation/option.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "support/engine_test.h"

#include <vector>

namespace {

// Mixes one frame of weighted clips, the way the timeline player hands them to a track's mixer.
class TimelineTracks : public EngineTest {
protected:
    template <class Clip>
    Handle<Clip> AddClip() {
        return m_Track->AddComponent<Clip>();
    }

    template <class Mixer>
    void Mix(Mixer& mixer, std::vector<std::pair<Handle<TimelineClip>, float>> weighted, Handle<Node> binding) {
        // Inputs keep the order of the list, which matters to mixers that prefer the earlier or
        // the later clip.
        std::vector<TimelineInput> inputs;
        // The last value is the clip's time, fixed at 0 here; a test that needs another time has
        // to build its own frame.
        for (const auto& [clip, weight] : weighted) inputs.push_back({clip, weight, 0});
        TimelineFrame frame;
        frame.Inputs = inputs;
        frame.Binding = binding;
        mixer.ProcessFrame(frame);
    }

    /// A model with one mesh of one material.
    static Handle<CCharacterRender> MakeModel() {
        const Handle<Node> model = Node::Create("Model");
        const Handle<Node> mesh = Node::Create("Mesh");
        mesh->SetParent(model);
        // The material is set before AddObject registers the mesh, so that the render has a first
        // material entry for Look to read.
        mesh->AddComponent<MeshRenderer>()->SetMaterials({Material::Create("Cel")});
        const Handle<CCharacterRender> render = model->AddComponent<CCharacterRender>();
        render->AddObject(mesh);
        return render;
    }
    static const Material& Look(const CCharacterRender& render) { return *render.m_MaterialList.at(0).material; }

    Handle<Node> m_Track = Node::Create("Track");
    Handle<CPostEffect> m_Post = Spawn<CPostEffect>();
};

TEST_F(TimelineTracks, RadialBlurPullsTheMissingWeightToTheMiddleAndCountsWholeSamples) {
    CPostBlurPlayableMixerBehaviour mixer;
    const auto a = AddClip<CPostBlurPlayableClip>(), b = AddClip<CPostBlurPlayableClip>();
    a->Behaviour.m_eType = b->Behaviour.m_eType = POST_BLUR_TYPE::RADIAL_BLUR;
    a->Behaviour.m_RadialBlurCenterPos = {0, 0};
    b->Behaviour.m_RadialBlurCenterPos = {1, 1};
    // The weights add up to 1, so the centre is the plain weighted sum, 0.5 * 0 + 0.5 * 1 = 0.5 on
    // both axes, and the sample count is the full 8.
    Mix(mixer, {{a, 0.5f}, {b, 0.5f}}, m_Post->GetNode());
    EXPECT_TRUE(m_Post->m_bRadialBlur);
    EXPECT_FLOAT_EQ(m_Post->m_vRadialBlurCenterPos.x, 0.5f);
    EXPECT_FLOAT_EQ(m_Post->m_vRadialBlurCenterPos.y, 0.5f);
    EXPECT_EQ(m_Post->m_nRadialBlurSampleCount, 8);

    b->Behaviour.m_RadialBlurCenterPos = {1, 0};
    // Only half the weight is present, so the other half counts as the screen middle (0.5, 0.5): x
    // = 0.5 * 1 + 0.5 * 0.5 = 0.75 and y = 0.5 * 0 + 0.5 * 0.5 = 0.25.
    Mix(mixer, {{a, 0}, {b, 0.5f}}, m_Post->GetNode());
    EXPECT_FLOAT_EQ(m_Post->m_vRadialBlurCenterPos.x, 0.75f);
    EXPECT_FLOAT_EQ(m_Post->m_vRadialBlurCenterPos.y, 0.25f);
    EXPECT_FLOAT_EQ(m_Post->m_fRadialBlurSize, 5);

    Mix(mixer, {{a, 0.25f}, {b, 0.25f}}, m_Post->GetNode());
    EXPECT_EQ(m_Post->m_nRadialBlurSampleCount, 4);
    // A tenth of 8 samples is 0.8, and the blur still gets one whole sample.
    Mix(mixer, {{a, 0.1f}}, m_Post->GetNode());
    EXPECT_EQ(m_Post->m_nRadialBlurSampleCount, 1);

    // A frame without inputs must switch the blur off, or it would stay on screen after the last
    // clip.
    Mix(mixer, {}, m_Post->GetNode());
    EXPECT_FALSE(m_Post->m_bRadialBlur);
}

TEST_F(TimelineTracks, MotionBlurWritesItsAmountButNeverOverridesThePlayersOption) {
    // The option is static and outlives the test, so its value is kept here and put back at the
    // end. The checks between are EXPECTs, which carry on after a failure and so still reach that
    // last line.
    const bool option = COption::MotionBlur();
    COption::SetMotionBlur(false);
    CPostBlurPlayableMixerBehaviour mixer;
    const auto clip = AddClip<CPostBlurPlayableClip>();
    clip->Behaviour.m_fMotionBlurAmount = 0.6f;
    // The clip's type is left at its default, which the mixer treats as motion blur. The amount is
    // scaled by weight, 0.6 * 0.5 = 0.3, and is written even though the option keeps the effect
    // itself off.
    Mix(mixer, {{clip, 0.5f}}, m_Post->GetNode());
    EXPECT_TRUE(mixer.m_IsMotionBlur);
    EXPECT_FALSE(m_Post->m_bMotionBlur);
    EXPECT_FLOAT_EQ(m_Post->m_fMotionBlurAmount, 0.3f);
    Mix(mixer, {{clip, 0}}, m_Post->GetNode());
    EXPECT_FALSE(mixer.m_IsMotionBlur);
    COption::SetMotionBlur(option);
}

TEST_F(TimelineTracks, PostEffectSumsStartFromTheirDefaults) {
    // Raised by hand, so the later check on this flag shows that the mixer leaves it on, not that
    // the mixer raises it.
    m_Post->m_bSpaceDistortion = true;
    CPostEffectPlayableMixerBehaviour mixer;
    const auto fade = AddClip<CPostEffectPlayableClip>(), mosaic = AddClip<CPostEffectPlayableClip>(),
               warp = AddClip<CPostEffectPlayableClip>();
    fade->Behaviour.m_eType = POST_EFFECT_TYPE::COLOR_FADE;
    fade->Behaviour.m_ColorFadeColor = Color(0, 0, 0, 1);
    mosaic->Behaviour.m_eType = POST_EFFECT_TYPE::MOSAIC;
    mosaic->Behaviour.m_fMosaicSize = 20;
    warp->Behaviour.m_eType = POST_EFFECT_TYPE::SPACE_DISTORTION;
    warp->Behaviour.m_fDistortionPower = 0.5f;

    Mix(mixer, {{fade, 1}, {mosaic, 0.5f}, {warp, 0.99f}}, m_Post->GetNode());
    EXPECT_TRUE(m_Post->m_bColorFade);
    // The fade colour starts at white with alpha 1 and the clip adds (0, 0, 0, 1) at full weight.
    // The sum is not clamped, hence alpha 2.
    EXPECT_EQ(m_Post->m_ColorFadeColor, Color(1, 1, 1, 2));
    EXPECT_TRUE(m_Post->m_bMosaic);
    // The sum starts at 0.5, to which the clip adds 20 * 0.5 = 10.
    EXPECT_FLOAT_EQ(m_Post->m_fMosaicSize, 10.5f);
    // Distortion counts only a full weight: at 0.99 the clip adds nothing, while the next frame at
    // weight 1 gives its whole 0.5.
    EXPECT_FLOAT_EQ(m_Post->m_fDistortionPower, 0);
    EXPECT_FALSE(m_Post->m_bChromaticAberration);

    Mix(mixer, {{warp, 1}}, m_Post->GetNode());
    EXPECT_FLOAT_EQ(m_Post->m_fDistortionPower, 0.5f);
    EXPECT_FALSE(m_Post->m_bColorFade);
    EXPECT_TRUE(m_Post->m_bSpaceDistortion);

    // The end of the timeline puts the distortion power back to 0.02, not to the 0 that a frame
    // without full weight writes.
    mixer.OnDestroy();
    EXPECT_FLOAT_EQ(m_Post->m_fDistortionPower, 0.02f);
}

TEST_F(TimelineTracks, TheColourVignetteTakesTheLaterClipsColourWhateverItsWeight) {
    CVignettePlayableMixerBehaviour mixer;
    const auto early = AddClip<CVignettePlayableClip>(), late = AddClip<CVignettePlayableClip>();
    early->Behaviour.m_eType = late->Behaviour.m_eType = POST_VIGNETTE_TYPE::COLOR_VIGNETTE;
    early->Behaviour.m_ColorVignetteColor = Color(1, 0, 0, 1);
    late->Behaviour.m_ColorVignetteColor = Color(0, 0, 1, 1);
    // Colours are not blended: the last input wins even at weight 0, so the order of the inputs
    // decides. The plain vignette has a flag of its own, which stays off.
    Mix(mixer, {{early, 1}, {late, 0}}, m_Post->GetNode());
    EXPECT_TRUE(m_Post->m_bColorVignette);
    EXPECT_FALSE(m_Post->m_bVignette);
    EXPECT_EQ(m_Post->m_ColorVignetteColor, Color(0, 0, 1, 1));
    Mix(mixer, {}, m_Post->GetNode());
    EXPECT_FALSE(m_Post->m_bColorVignette);
}

TEST_F(TimelineTracks, DepthOfFieldSumsWholeFocalLengthsAndTakesTheLastTarget) {
    const Handle<CDepthOfField> dof = Spawn<CDepthOfField>();
    CDOFPlayableMixerBehaviour mixer;
    const auto a = AddClip<CDOFPlayableClip>(), b = AddClip<CDOFPlayableClip>();
    const Handle<Node> target = Node::Create("Target");
    b->Behavior.m_DOFTarget = target;
    // The first clip's default focal length of 50 gives 50 * 0.99 = 49.5, cut to the whole number
    // 49. The second clip adds nothing at weight 0, yet its target is the one taken.
    Mix(mixer, {{a, 0.99f}, {b, 0}}, dof->GetNode());
    EXPECT_TRUE(dof->IsEnabled());
    EXPECT_EQ(dof->m_nFocalLength, 49);
    EXPECT_EQ(dof->m_TargetTransform, target);
    // With no weight left the component itself is disabled, even though the clips are still among
    // the inputs.
    Mix(mixer, {{a, 0}, {b, 0}}, dof->GetNode());
    EXPECT_FALSE(dof->IsEnabled());
}

TEST_F(TimelineTracks, TheCelLightFollowsTheCameraOnlyWhenTheRotationIsExactlyNone) {
    const Handle<CCelLightController> light = Spawn<CCelLightController>();
    CCelLightPlayableMixerBehaviour mixer;
    const auto clip = AddClip<CCelLightPlayableClip>();
    // Even a thousandth on one axis counts as a chosen rotation and pins the light; the comparison
    // with zero has no tolerance.
    clip->Behavior.m_Rotation = {0, 0.001f, 0};
    Mix(mixer, {{clip, 1}}, light->GetNode());
    EXPECT_TRUE(light->m_bDontMove);
    clip->Behavior.m_Rotation = {0, 0, 0};
    Mix(mixer, {{clip, 1}}, light->GetNode());
    EXPECT_FALSE(light->m_bDontMove);
}

TEST_F(TimelineTracks, ShadowDistanceIsSetOnceAndRestoredWhenTheTimelineEnds) {
    CShadowDistanceMixerBehaviour mixer;
    const auto clip = AddClip<CShadowDistanceClip>();
    clip->template_.m_nShadowDistance = 60;
    // Shadow distance belongs to the global quality settings, so no node is bound. For the same
    // reason the mixer must undo it in OnDestroy, or the 60 would remain after the timeline.
    Mix(mixer, {{clip, 1}}, nullptr);
    EXPECT_TRUE(mixer.m_IsUseDistance);
    EXPECT_FLOAT_EQ(Graphics::Quality().ShadowDistance, 60);
    mixer.OnDestroy();
    EXPECT_FLOAT_EQ(Graphics::Quality().ShadowDistance, 35);
}

TEST_F(TimelineTracks, DissolveTiesTakeTheEarlierClipAndTheResetRunsOnceAfterTheLast) {
    const Handle<CCharacterRender> render = MakeModel();
    CCharacterDissolvePlayableMixerBehaviour mixer;
    const auto death = AddClip<CCharacterDissolvePlayableClip>(), bright = AddClip<CCharacterDissolvePlayableClip>();
    bright->Behavior.m_eType = DISSOLVE_TYPE::BRIGHTNESS;
    bright->Behavior.m_fBrightnessValue = 3;
    // At equal weights the first input wins, so the dissolve runs at 0.4 and the brightness clip
    // has no say. The first clip keeps its default type, which is the dissolving one.
    Mix(mixer, {{death, 0.4f}, {bright, 0.4f}}, render->GetNode());
    EXPECT_TRUE(mixer.IsDissolveOn);
    EXPECT_FLOAT_EQ(Look(*render).GetFloat("_DissolveRange"), 0.4f);
    EXPECT_TRUE(Look(*render).IsKeywordEnabled("_DISSOLVE_ON"));

    // Brightness is the clip's value times its weight, 3 * 0.5 = 1.5, and is not blended with the
    // normal brightness of 1.
    Mix(mixer, {{death, 0}, {bright, 0.5f}}, render->GetNode());
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 1.5f);

    // The first frame without weight after an active one does the reset: the keyword goes off and
    // brightness returns to 1.
    Mix(mixer, {{death, 0}, {bright, 0}}, render->GetNode());
    EXPECT_FALSE(mixer.IsDissolveOn);
    EXPECT_FALSE(Look(*render).IsKeywordEnabled("_DISSOLVE_ON"));
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 1);
    // Nothing more is reset on later empty frames.
    render->SetBrightnessValue(2);
    Mix(mixer, {{death, 0}, {bright, 0}}, render->GetNode());
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 2);
}

TEST_F(TimelineTracks, TheShaderEffectAppliesOncePerActivationAndItsEndKeepsTheBrightness) {
    const Handle<CCharacterRender> render = MakeModel();
    CCharacterShaderEffectMixerBehaviour mixer;
    const auto first = AddClip<CCharacterShaderEffectClip>(), second = AddClip<CCharacterShaderEffectClip>();
    first->templet.m_fBrightness = 2;
    second->templet.m_fBrightness = 4;
    Mix(mixer, {{first, 1}, {second, 0}}, render->GetNode());
    EXPECT_TRUE(mixer.m_IsShaderEffect);
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 2);
    // The effect is already on, so moving the full weight to the second clip does not apply its 4.
    // The values come from the clip that started the effect.
    Mix(mixer, {{first, 0}, {second, 1}}, render->GetNode());
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 2);

    mixer.OnDestroy();
    EXPECT_FLOAT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 2);
}

}  // namespace

namespace {

/// A face of two eye shapes (0, 1) and two mouth shapes (2, 3), with the weights of each expression.
Handle<CFaceController> MakeFace() {
    const Handle<Node> head = Node::Create("Head");
    const Handle<SkinnedMeshRenderer> mesh = head->AddComponent<SkinnedMeshRenderer>();
    const auto shapes = MakeShared<Mesh>();
    shapes->BlendShapes.resize(4);
    mesh->SetMesh(shapes);
    const Handle<CFaceController> face = head->AddComponent<CFaceController>();
    face->m_Face = mesh;
    // Mouth tables count from this index: the first column of a mouth row drives mesh shape 2, the
    // second shape 3.
    face->m_nMouthIndexStart = 2;
    const auto table = [](std::vector<std::vector<float>> rows) {
        std::vector<CFaceController::CBlendShapeWeights> weights;
        // A row's position becomes its expression type, so the rows must be listed in enum order.
        for (size_t type = 0; type < rows.size(); ++type)
            weights.push_back({EXPRESSION_TYPE(type), std::move(rows[type])});
        return weights;
    };
    // NORMAL, CLOSE, SMILE.
    face->m_BlendShapeEye = table({{0, 0}, {100, 0}, {0, 100}});
    face->m_BlendShapeMouth = table({{0, 0}, {40, 0}, {0, 80}});
    // Pairs of shape and weight. Unlike the mouth tables, these use the mesh's own shape indices.
    face->m_SpeakingShapes = {{2, 60}, {3, 30}};
    return face;
}

}  // namespace

TEST_F(TimelineTracks, AFaceCrossFadesFromTheEarlierClipAndASpeakingClipEasesTheMouthTowardsItsShape) {
    const Handle<CFaceController> face = MakeFace();
    const SkinnedMeshRenderer& mesh = *face->m_Face;
    CCharacterFacePlayableMixerBehaviour mixer;
    const auto closed = AddClip<CCharacterFacePlayableClip>(), smiling = AddClip<CCharacterFacePlayableClip>();
    closed->Behavior.m_eEyeType = closed->Behavior.m_eMouthType = EXPRESSION_TYPE::CLOSE;
    smiling->Behavior.m_eEyeType = smiling->Behavior.m_eMouthType = EXPRESSION_TYPE::SMILE;

    // One clip easing in blends the plain face into its own.
    Mix(mixer, {{closed, 0.5f}, {smiling, 0}}, face->GetNode());
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(0), 50);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(2), 20);

    // Across a cross-fade the later clip's weight carries the earlier clip's face into its own.
    Mix(mixer, {{closed, 0.75f}, {smiling, 0.25f}}, face->GetNode());
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(0), 75);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(1), 25);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(2), 30);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(3), 20);

    // Talking leaves the mouth to the talking shapes: at 0.25 s of 0.1 s steps the third step, halfway, eases the
    // mouth halfway towards the first shape again.
    smiling->Behavior.m_bSpeaking = true;
    // Built by hand because Mix always passes time 0. The mouth eases from the weights the mesh
    // already holds, 30 and 20 from the frame before, so this frame must follow that one.
    std::vector<TimelineInput> inputs{{closed, 0, 0}, {smiling, 1, 0.25}};
    TimelineFrame frame;
    frame.Inputs = inputs;
    frame.Binding = face->GetNode();
    mixer.ProcessFrame(frame);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(1), 100);
    // Three steps over two talking shapes come round to the first again, whose target is 60 on
    // shape 2 and 0 on shape 3. Halfway there, the mouth stands at 45 and 10.
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(2), 30 + 0.5f * (60 - 30));
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeWeight(3), 20 + 0.5f * (0 - 20));
}
