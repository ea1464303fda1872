/*
 * Turns the weighted clips of timeline tracks into changes on characters, post effects, shadows
 * and the sky. Each track creates a mixer, whose ProcessFrame finds its target, combines the
 * frame's inputs and writes the result. Some mixers sum values by weight, others follow the
 * strongest input, and flags kept between frames let several of them act only when a clip begins
 * or ends. Where a mixer has an OnDestroy, it takes the effect off the target of the last
 * processed frame. The shadow distance and sky mixers use no binding: they work on a global option
 * and the current atmosphere.
 */
#include "scenes/directed/timeline_tracks.h"

#include "engine/scene/clock.h"
#include "engine/world/lighting.h"
#include "engine/world/material.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "foundation/option.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"

#include <cmath>

namespace {

// The frame's bound object when it is of the family's type; null otherwise, and the frame then does nothing.
template <class T>
Handle<T> BindingOf(const TimelineFrame& frame) {
    return frame.Binding ? frame.Binding->GetComponent<T>() : Handle<T>();
}

// Gives null when the input's clip is not of the wanted type, so callers check the result before
// reading its settings.
template <class Clip>
const Clip* ClipOf(const TimelineInput& input) {
    return input.Clip.As<Clip>().Get();
}

// An empty list is taken as not gathered yet. Mixers call this every frame, and the test keeps the
// gathering from being repeated once it has found materials.
void GatherMaterialsOnce(CCharacterRender& render) {
    if (render.m_MaterialList.empty()) render.GatherMaterials();
}

// Whole part toward zero, as the sample counts and focal lengths are summed.
int WholePart(float value) { return int(std::trunc(value)); }

}  // namespace

// Cel light

std::unique_ptr<TimelineMixer> CCelLightPlayableTrack::CreateMixer(int) {
    // The caller owns the new mixer. State such as flags and the last binding lives in the mixer,
    // not in the track.
    return std::make_unique<CCelLightPlayableMixerBehaviour>();
}

void CCelLightPlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    // Kept in a member so that OnDestroy, which receives no frame, can still reach the light. A
    // frame without a binding clears it.
    m_TrackBinding = BindingOf<CCelLightController>(frame);
    if (!m_TrackBinding) return;
    Vec3 rotation{0, 0, 0};
    for (const TimelineInput& input : frame.Inputs)
        if (const auto* clip = ClipOf<CCelLightPlayableClip>(input))
            rotation += input.Weight * clip->Behavior.m_Rotation;
    // No rotation at all hands the light back to the camera's yaw.
    if (glm::dot(rotation, rotation) < 9.9999994e-11f) {
        // The test compares the squared length of the sum, so clips whose rotations cancel out
        // release the light just as an empty stretch of the track does.
        m_TrackBinding->m_bDontMove = false;
        return;
    }
    m_TrackBinding->m_bDontMove = true;
    // The sum is not divided by the total weight: a single clip of 40 degrees at weight 0.5 turns
    // the light to 20.
    m_TrackBinding->GetNode()->SetEulerAngles(rotation);
}

void CCelLightPlayableMixerBehaviour::OnDestroy() {
    // Releases the light if the timeline ends or is removed in the middle of a clip.
    if (m_TrackBinding) m_TrackBinding->m_bDontMove = false;
}

// Character dissolve

std::unique_ptr<TimelineMixer> CCharacterDissolvePlayableTrack::CreateMixer(int) {
    return std::make_unique<CCharacterDissolvePlayableMixerBehaviour>();
}

void CCharacterDissolvePlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CCharacterRender>(frame);
    if (!m_TrackBinding) return;
    CCharacterRender& render = *m_TrackBinding;
    GatherMaterialsOnce(render);

    const TimelineInput* strongest = frame.Strongest();
    const auto* clip = strongest ? ClipOf<CCharacterDissolvePlayableClip>(*strongest) : nullptr;
    // Only the strongest input acts; dissolves are not mixed with each other during a cross-fade.
    if (clip && strongest->Weight > 0) {
        IsDissolveOn = true;
        // The clip's weight is the progress of the dissolve, so its fade-in and fade-out curves
        // shape the effect: weight 0.3 passes 0.3 to the renderer.
        const float w = strongest->Weight;
        const CCharacterDissolvePlayableBehaviour& b = clip->Behavior;
        switch (b.m_eType) {
            case DISSOLVE_TYPE::DEATH: render.Dissolve(w, b.m_DeathColor, DISSOLVE_TYPE::DEATH); break;
            case DISSOLVE_TYPE::SPAWN: render.Dissolve(w, b.m_SpawnColor, DISSOLVE_TYPE::SPAWN); break;
            case DISSOLVE_TYPE::WEAPON: render.DissolveWeapon(w, b.m_nWeaponIndex); break;
            case DISSOLVE_TYPE::BRIGHTNESS: render.SetBrightnessValue(w * b.m_fBrightnessValue); break;
            default: break;
        }
        return;
    }
    // The reset runs once, on the first frame without an active clip. Later idle frames leave the
    // renderer to whoever else changes it.
    if (!IsDissolveOn) return;
    OnDestroy();
    IsDissolveOn = false;
}

// Also used by ProcessFrame as its reset. It undoes every kind the mixer can start, because the
// kind that ran is not remembered; brightness goes back to 1.
void CCharacterDissolvePlayableMixerBehaviour::OnDestroy() {
    if (!m_TrackBinding) return;
    m_TrackBinding->DissolveOff();
    m_TrackBinding->DissolveWeaponOff();
    m_TrackBinding->SetBrightnessValue(1);
}

// Character face

std::unique_ptr<TimelineMixer> CCharacterFacePlayableTrack::CreateMixer(int) {
    return std::make_unique<CCharacterFacePlayableMixerBehaviour>();
}

void CCharacterFacePlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    const Handle<CFaceController> face = BindingOf<CFaceController>(frame);
    if (!face || frame.Inputs.empty()) return;

    // A cross-fade blends the earlier clip's expression into the later one's by the later one's weight.
    EXPRESSION_TYPE prevEye = EXPRESSION_TYPE::NORMAL, prevMouth = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE eye = EXPRESSION_TYPE::NORMAL, mouth = EXPRESSION_TYPE::NORMAL;
    float weight = 0, interval = 0.1f;
    bool speaking = false;
    double time = 0;
    for (const TimelineInput& input : frame.Inputs) {
        const auto* clip = ClipOf<CCharacterFacePlayableClip>(input);
        // Inputs without weight are passed over, so only clips that play now move the current
        // expression to the previous one.
        if (!clip || input.Weight == 0) continue;
        // With clip A at 0.3 followed by clip B at 0.7, A ends up as the previous expression, B as
        // the current one, and the weight is 0.7. A lone clip blends from NORMAL.
        prevEye = eye;
        prevMouth = mouth;
        eye = clip->Behavior.m_eEyeType;
        mouth = clip->Behavior.m_eMouthType;
        weight = input.Weight;
        interval = clip->Behavior.m_fSpeakingInterval;
        speaking = clip->Behavior.m_bSpeaking;
        // The talking clock is the clip's own local time, so the mouth pattern is the same each
        // time the timeline is played or scrubbed.
        if (speaking) time = input.LocalTime;
    }
    // With no active clip the face keeps the shapes it was last given.
    if (weight <= 0) return;
    SetFace(*face, prevEye, prevMouth, eye, mouth, weight, speaking);
    if (speaking) Speak(*face, time, interval);
}

void CCharacterFacePlayableMixerBehaviour::SetFace(CFaceController& face, EXPRESSION_TYPE prevEye,
                                                   EXPRESSION_TYPE prevMouth, EXPRESSION_TYPE eye,
                                                   EXPRESSION_TYPE mouth, float weight, bool speaking) {
    if (!face.m_Face) return;
    weight = Clamp01(weight);
    const auto blend = [&](const std::vector<CFaceController::CBlendShapeWeights>& table, EXPRESSION_TYPE from,
                           EXPRESSION_TYPE to, int firstShape) {
        // Expressions index the table directly, and at() throws for one that has no row. The
        // previous row must also be at least as long as the current one.
        const std::vector<float>& current = table.at(size_t(to)).m_fWeights;
        const std::vector<float>& previous = table.at(size_t(from)).m_fWeights;
        for (size_t i = 0; i < current.size(); ++i) {
            const float before = previous.at(i);
            // Plain interpolation: from 20 to 100 at weight 0.25 sets 20 + 0.25 * 80 = 40.
            face.m_Face->SetBlendShapeWeight(firstShape + int(i), before + weight * (current[i] - before));
        }
    };
    blend(face.m_BlendShapeEye, prevEye, eye, 0);
    // While speaking, the mouth shapes belong to Speak; blending the expression here as well would
    // overwrite its movement every frame.
    if (!speaking) blend(face.m_BlendShapeMouth, prevMouth, mouth, face.m_nMouthIndexStart);
}

void CCharacterFacePlayableMixerBehaviour::Speak(CFaceController& face, double time, float interval) {
    // The interval divides the time below, so zero or less is turned away, as is an empty shape
    // list, whose size is the divisor of the remainder.
    if (!face.m_Face || face.m_SpeakingShapes.empty() || interval <= 0) return;
    // At time 0.25 with interval 0.1 the step is 2 and the fraction about 0.5; with two speaking
    // shapes, step 2 wraps round to the first.
    const int step = int(std::trunc(time / interval));
    const CFaceController::CSpeakingValue& shape = face.m_SpeakingShapes[size_t(step) % face.m_SpeakingShapes.size()];
    const float fraction = Clamp01(float((time - step * double(interval)) / interval));
    const int first = face.m_nMouthIndexStart;
    // Visits the whole mouth range, so the shape of the previous step sinks toward 0 while the
    // current one rises to its value.
    for (int k = first; k < first + int(face.m_BlendShapeMouth.size()); ++k) {
        const float target = k == shape.m_nIndex ? shape.m_fValue : 0.0f;
        const float present = face.m_Face->GetBlendShapeWeight(k);
        // The move starts from the present weight, not from the one at the start of the step, so
        // repeated frames close in on the target. Equal weights are not written again.
        if (target != present) face.m_Face->SetBlendShapeWeight(k, present + fraction * (target - present));
    }
}

// Receive shadow

std::unique_ptr<TimelineMixer> CCharacterReceiveShadowTrack::CreateMixer(int) {
    return std::make_unique<CCharacterReceiveShadowMixerBehaviour>();
}

void CCharacterReceiveShadowMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CCharacterRender>(frame);
    if (!m_TrackBinding) return;
    GatherMaterialsOnce(*m_TrackBinding);
    const TimelineInput* strongest = frame.Strongest();
    // Any input with weight switches the shadow on; the clip's type and settings play no part.
    const bool on = strongest && strongest->Weight > 0;
    // The renderer is called only when the state changes, not on every frame.
    if (on == m_IsReceiveShadow) return;
    m_TrackBinding->EnableReceiveShadow(on);
    m_IsReceiveShadow = on;
}

void CCharacterReceiveShadowMixerBehaviour::OnDestroy() {
    // Leaves shadow receiving off, whatever the last frame had set.
    if (m_TrackBinding) m_TrackBinding->EnableReceiveShadow(false);
}

// Shader effect

std::unique_ptr<TimelineMixer> CCharacterShaderEffectTrack::CreateMixer(int) {
    return std::make_unique<CCharacterShaderEffectMixerBehaviour>();
}

void CCharacterShaderEffectMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CCharacterRender>(frame);
    if (!m_TrackBinding) return;
    CCharacterRender& render = *m_TrackBinding;
    GatherMaterialsOnce(render);
    const TimelineInput* strongest = frame.Strongest();
    const auto* clip = strongest ? ClipOf<CCharacterShaderEffectClip>(*strongest) : nullptr;
    if (clip && strongest->Weight > 0) {
        // Once per activation: a clip that follows without a gap keeps the first one's look.
        if (m_IsShaderEffect) return;
        const CCharacterShaderEffectBehaviour& b = clip->templet;
        render.SetColorEffect(b.m_Color, b.m_fRimRange, b.m_fRimThreshold, b.m_RimColor);
        render.SetBrightnessValue(b.m_fBrightness);
        m_IsShaderEffect = true;
        return;
    }
    // Resets only a look this mixer applied itself, so idle frames do not wipe colour effects set
    // by other code.
    if (!m_IsShaderEffect) return;
    render.ResetColorEffect();
    render.SetBrightnessValue(1);
    m_IsShaderEffect = false;
}

void CCharacterShaderEffectMixerBehaviour::OnDestroy() {
    if (m_TrackBinding) m_TrackBinding->ResetColorEffect();
}

// Depth of field

std::unique_ptr<TimelineMixer> CDOFPlayableTrack::CreateMixer(int) {
    return std::make_unique<CDOFPlayableMixerBehaviour>();
}

void CDOFPlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CDepthOfField>(frame);
    if (!m_TrackBinding) return;
    float weights = 0, distance = 0, aperture = 0;
    int focalLength = 0;
    Handle<Node> target;
    // Distance and aperture are weighted sums, not averages: a lone clip with distance 10 at
    // weight 0.5 gives 5.
    for (const TimelineInput& input : frame.Inputs) {
        const auto* clip = ClipOf<CDOFPlayableClip>(input);
        if (!clip) continue;
        const float w = input.Weight;
        weights += w;
        distance += w * clip->Behavior.m_fDOFFocusDistance;
        aperture += w * clip->Behavior.m_fDOFAperture;
        // Each product loses its fraction before it is added: 35 and 50 at weight 0.5 each give 17
        // + 25 = 42.
        focalLength += WholePart(w * float(clip->Behavior.m_nDOFFocalLength));
        // A target cannot be averaged, so the last depth-of-field clip in input order supplies it,
        // which may also be none.
        target = clip->Behavior.m_DOFTarget;
    }
    CDepthOfField& dof = *m_TrackBinding;
    dof.SetEnabled(weights > 0);
    // When switched off, the component keeps its last values; they have no use until a clip
    // enables it again.
    if (weights <= 0) return;
    dof.m_TargetTransform = target;
    dof.m_fFocusDistance = distance;
    dof.m_nFocalLength = focalLength;
    dof.m_fAperture = aperture;
}

void CDOFPlayableMixerBehaviour::OnDestroy() {
    if (m_TrackBinding) m_TrackBinding->SetEnabled(false);
}

// Post blur

std::unique_ptr<TimelineMixer> CPostBlurPlayableTrack::CreateMixer(int) {
    return std::make_unique<CPostBlurPlayableMixerBehaviour>();
}

void CPostBlurPlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CPostEffect>(frame);
    if (!m_TrackBinding) return;
    CPostEffect& effect = *m_TrackBinding;

    Vec2 centre{0, 0};
    float size = 0, radialWeight = 0, motionAmount = 0, motionWeight = 0;
    int samples = 0;
    for (const TimelineInput& input : frame.Inputs) {
        const auto* clip = ClipOf<CPostBlurPlayableClip>(input);
        if (!clip) continue;
        const float w = input.Weight;
        const CPostBlurPlayableBehaviour& b = clip->Behaviour;
        if (b.m_eType == POST_BLUR_TYPE::RADIAL_BLUR) {
            centre += w * b.m_RadialBlurCenterPos;
            size += w * b.m_fRadialBlurSize;
            // Fractions are dropped clip by clip: two clips of 5 samples at weight 0.5 give 2 + 2
            // = 4.
            samples += WholePart(w * float(b.m_nRadialBlurSampleCount));
            radialWeight += w;
        } else if (b.m_eType == POST_BLUR_TYPE::MOTION_BLUR) {
            motionAmount += w * b.m_fMotionBlurAmount;
            motionWeight += w;
        }
    }

    if (motionWeight > 0) {
        // The switch goes through the effect, which keeps the blur off while the player's option is off.
        if (!m_IsMotionBlur) effect.SetMotionBlur(true);
        // Remembers that this mixer asked for the blur, so the request is made once at the start
        // and withdrawn once after the last clip.
        m_IsMotionBlur = true;
        effect.m_fMotionBlurAmount = motionAmount;
    } else if (m_IsMotionBlur) {
        effect.SetMotionBlur(false);
        m_IsMotionBlur = false;
    }

    // Radial blur has no remembered state: its switch is written on every frame, on or off.
    effect.m_bRadialBlur = radialWeight > 0;
    if (!effect.m_bRadialBlur) return;
    // The weight that is missing pulls the centre to the middle of the screen.
    const float rest = (1 - radialWeight) * 0.5f;
    // With a clip centre of 0.2 at weight 0.6, the sum 0.12 gains 0.2 and the centre lies at 0.32,
    // on its way from 0.5 to 0.2.
    effect.m_vRadialBlurCenterPos = centre + Vec2(rest, rest);
    effect.m_fRadialBlurSize = size;
    // Low weights can truncate the count to 0, so at least one sample is kept.
    effect.m_nRadialBlurSampleCount = std::max(samples, 1);
}

// Switches both blurs off without checking which one this mixer had started.
void CPostBlurPlayableMixerBehaviour::OnDestroy() {
    if (!m_TrackBinding) return;
    m_TrackBinding->SetMotionBlur(false);
    m_TrackBinding->m_bRadialBlur = false;
}

// Post effect

std::unique_ptr<TimelineMixer> CPostEffectPlayableTrack::CreateMixer(int) {
    return std::make_unique<CPostEffectPlayableMixerBehaviour>();
}

void CPostEffectPlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CPostEffect>(frame);
    if (!m_TrackBinding) return;
    CPostEffect& effect = *m_TrackBinding;

    // Collects one effect over all its clips. The weight decides whether the effect is on, and the
    // value is its strength: 0.8 at weight 0.5 adds 0.4.
    struct Sum {
        float weight = 0, value = 0;
        void Add(float w, float v) {
            weight += w;
            value += w * v;
        }
    };
    Sum chromatic, monochrome, sepia, negative, thermal, colorFade, mosaic;
    Color fadeColor{1, 1, 1, 1};  // Starts at white, not at zero.
    bool noAlphaMask = false;
    float distortionPower = 0;
    for (const TimelineInput& input : frame.Inputs) {
        const auto* clip = ClipOf<CPostEffectPlayableClip>(input);
        if (!clip) continue;
        const float w = input.Weight;
        const CPostEffectPlayableBehaviour& b = clip->Behaviour;
        switch (b.m_eType) {
            case POST_EFFECT_TYPE::CHROMATIC: chromatic.Add(w, b.m_fChromaticBlendedStrength); break;
            case POST_EFFECT_TYPE::MONOCHROME: monochrome.Add(w, b.m_fMonoChromeStrength); break;
            case POST_EFFECT_TYPE::SEPIA: sepia.Add(w, b.m_fSepiaStrength); break;
            // The negative effect has no strength; only its weight matters, as an on or off
            // switch.
            case POST_EFFECT_TYPE::NEGATIVE: negative.Add(w, 0); break;
            case POST_EFFECT_TYPE::THERMAL: thermal.Add(w, b.m_fThermalColorShift); break;
            case POST_EFFECT_TYPE::MOSAIC: mosaic.Add(w, b.m_fMosaicSize); break;
            case POST_EFFECT_TYPE::COLOR_FADE:
                colorFade.Add(w, b.m_ColorFadeStrength);
                fadeColor = fadeColor + b.m_ColorFadeColor * w;
                break;
            case POST_EFFECT_TYPE::SPACE_DISTORTION:
                // Distortion is not blended: only a clip at exactly full weight supplies its
                // settings. During a fade the defaults above, no mask change and power 0, are what
                // gets fed.
                if (w == 1) {
                    noAlphaMask = b.m_bNoAlphaMask;
                    distortionPower = b.m_fDistortionPower;
                }
                break;
            default: break;
        }
    }

    // The switches are assigned on every frame, so a value set elsewhere lasts only until this
    // track is processed again. Strengths are written only while their effect is on.
    effect.m_bChromaticAberration = chromatic.weight > 0;
    if (effect.m_bChromaticAberration) effect.m_fChromaticAberrationStrength = chromatic.value;
    effect.m_bMonochrome = monochrome.weight > 0;
    if (effect.m_bMonochrome) effect.m_fMonochromeStrength = monochrome.value;
    effect.m_bSepia = sepia.weight > 0;
    if (effect.m_bSepia) effect.m_fSepiaStrength = sepia.value;
    effect.m_bNegative = negative.weight > 0;
    effect.m_bThermal = thermal.weight > 0;
    if (effect.m_bThermal) effect.m_fThermalColorShift = thermal.value;
    effect.m_bColorFade = colorFade.weight > 0;
    if (effect.m_bColorFade) {
        const float rest = 1 - colorFade.weight;
        effect.m_ColorFadeColor = Color(fadeColor.r + rest, fadeColor.g + rest, fadeColor.b + rest, fadeColor.a + rest);
        effect.m_fColorFadeStrength = colorFade.value;
    }
    effect.m_bMosaic = mosaic.weight > 0;
    // Missing weight counts as a mosaic size of 1: size 9 at weight 0.25 gives 2.25 + 0.75 = 3, so
    // the blocks grow from 1 rather than from 0.
    if (effect.m_bMosaic) effect.m_fMosaicSize = mosaic.value + (1 - mosaic.weight);
    // The distortion itself is switched elsewhere; the track only feeds it while it is on.
    if (effect.m_bSpaceDistortion) {
        effect.m_bNoAlphaMask = noAlphaMask;
        effect.m_fDistortionPower = distortionPower;
    }
}

void CPostEffectPlayableMixerBehaviour::OnDestroy() {
    if (!m_TrackBinding) return;
    CPostEffect& effect = *m_TrackBinding;
    for (bool* on : {&effect.m_bChromaticAberration, &effect.m_bMonochrome, &effect.m_bSepia, &effect.m_bNegative,
                     &effect.m_bThermal, &effect.m_bColorFade, &effect.m_bMosaic, &effect.m_bNoAlphaMask})
        *on = false;
    // The power returns to a fixed value, not to the one it had before the track ran. The
    // distortion switch is left alone, as the track never sets it.
    effect.m_fDistortionPower = 0.02f;
}

// Post noise

std::unique_ptr<TimelineMixer> CPostNoisePlayableTrack::CreateMixer(int) {
    return std::make_unique<CPostNoisePlayableMixerBehaviour>();
}

void CPostNoisePlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CPostEffect>(frame);
    if (!m_TrackBinding) return;
    float weights = 0;
    // Weights are summed without looking at the clips, since noise is merely on or off here.
    for (const TimelineInput& input : frame.Inputs) weights += input.Weight;
    const bool on = weights > 0;
    if (on && !m_IsNoise) {
        m_TrackBinding->m_bNoise = true;
        // The flag limits writes to the moments of change, so noise switched on by other code
        // survives while this track is idle.
        m_IsNoise = true;
    } else if (!on && m_IsNoise) {
        m_TrackBinding->m_bNoise = false;
        m_IsNoise = false;
    }
}

void CPostNoisePlayableMixerBehaviour::OnDestroy() {
    if (m_TrackBinding) m_TrackBinding->m_bNoise = false;
}

// Vignette

std::unique_ptr<TimelineMixer> CVignettePlayableTrack::CreateMixer(int) {
    return std::make_unique<CVignettePlayableMixerBehaviour>();
}

void CVignettePlayableMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    m_TrackBinding = BindingOf<CPostEffect>(frame);
    if (!m_TrackBinding) return;
    // The two kinds of vignette are summed apart, so both can be on in the same frame and neither
    // weakens the other.
    float vignetteWeight = 0, vignette = 0, colorWeight = 0, colorIntensity = 0;
    Color color{1, 1, 1, 1};
    for (const TimelineInput& input : frame.Inputs) {
        const auto* clip = ClipOf<CVignettePlayableClip>(input);
        if (!clip) continue;
        const float w = input.Weight;
        const CVignettePlayableBehaviour& b = clip->Behaviour;
        if (b.m_eType == POST_VIGNETTE_TYPE::VIGNETTE) {
            vignetteWeight += w;
            // Missing weight counts as no intensity: a lone clip of 0.6 at weight 0.5 gives 0.3,
            // so its fade curve fades the vignette.
            vignette += w * b.m_fVignetteIntensity;
        } else if (b.m_eType == POST_VIGNETTE_TYPE::COLOR_VIGNETTE) {
            colorWeight += w;
            colorIntensity += w * b.m_fColorVignetteIntensity;
            // Whatever its weight: the colour is the last colour clip's.
            color = b.m_ColorVignetteColor;
        }
    }
    CPostEffect& effect = *m_TrackBinding;
    effect.m_bVignette = vignetteWeight > 0;
    if (effect.m_bVignette) effect.m_fVignetteIntensity = vignette;
    effect.m_bColorVignette = colorWeight > 0;
    if (effect.m_bColorVignette) {
        effect.m_fColorVignetteIntensity = colorIntensity;
        effect.m_ColorVignetteColor = color;
    }
}

void CVignettePlayableMixerBehaviour::OnDestroy() {
    if (!m_TrackBinding) return;
    m_TrackBinding->m_bVignette = false;
    m_TrackBinding->m_bColorVignette = false;
}

// Shadow distance

std::unique_ptr<TimelineMixer> CShadowDistanceTrack::CreateMixer(int) {
    return std::make_unique<CShadowDistanceMixerBehaviour>();
}

void CShadowDistanceMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    const TimelineInput* strongest = frame.Strongest();
    const auto* clip = strongest ? ClipOf<CShadowDistanceClip>(*strongest) : nullptr;
    if (clip && strongest->Weight > 0) {
        // The distance is set once per activation and not scaled by weight. A clip that follows
        // without a gap therefore keeps the first one's distance.
        if (m_IsUseDistance) return;
        COption::SetShadowDistance(clip->template_.m_nShadowDistance);
        m_IsUseDistance = true;
        return;
    }
    if (!m_IsUseDistance) return;
    // Ends the override on the first frame without an active clip; the flag keeps later idle
    // frames from repeating it.
    COption::RestoreShadowDistance();
    m_IsUseDistance = false;
}

// Restores without asking the flag, so the call is made even if no clip ever became active.
void CShadowDistanceMixerBehaviour::OnDestroy() { COption::RestoreShadowDistance(); }

// Sky rotation

namespace {

Material* SkyWithRotation() {
    const Handle<Atmosphere> atmosphere = Atmosphere::Current();
    if (!atmosphere || !atmosphere->Sky) return nullptr;
    Material* sky = atmosphere->Sky.Get();
    // Only a sky whose material has the rotation property is returned. Callers treat null as
    // nothing to turn.
    return sky && sky->Has("_Rotation") ? sky : nullptr;
}

}  // namespace

std::unique_ptr<TimelineMixer> CSkyboxRotationTrack::CreateMixer(int) {
    return std::make_unique<CSkyboxRotationMixerBehaviour>();
}

void CSkyboxRotationMixerBehaviour::ProcessFrame(const TimelineFrame& frame) {
    if (frame.Inputs.empty()) return;
    float speed = 0, strongest = 0;
    for (const TimelineInput& input : frame.Inputs) {
        if (const auto* clip = ClipOf<CSkyboxRotationClip>(input))
            speed += input.Weight * clip->template_.m_fRotationSpeed;
        // Used only to tell whether any input is active. The speed cannot serve for that, as it
        // may rightly be zero or negative.
        strongest = std::max(strongest, input.Weight);
    }
    // With no active input the sky stays at the angle it last had; only OnDestroy sets it back to
    // 0.
    if (strongest <= 0) return;
    // The angle is speed times the clock, not a running total: speed 2 at a clock reading of 30
    // gives 60, and half the weight at that same moment gives 30.
    if (Material* sky = SkyWithRotation()) sky->SetFloat("_Rotation", speed * float(Time::Now()));
}

void CSkyboxRotationMixerBehaviour::OnDestroy() {
    // Looks the sky up afresh, so the reset goes to the atmosphere that is current now.
    if (Material* sky = SkyWithRotation()) sky->SetFloat("_Rotation", 0);
}
