/*
 * Runs the final chain of full-screen passes: tonemapping, then each effect whose switch is on, in
 * a fixed order. The Set methods turn the switches on and let Fade move a strength over time, and
 * RenderImage reads both every frame. Fading out keeps the switch on until the strength has come
 * down. Space distortion is driven by registered objects instead: they move to a layer of their
 * own, which a second camera draws into a texture. Motion blur is the one pass that carries a
 * picture over from frame to frame.
 */
#include "presentation/posteffect/post_effect.h"

#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/mesh.h"
#include "foundation/option.h"

#include <algorithm>
#include <array>
#include <cmath>

float CPostEffect::VignetteParameter(float intensity) {
    // Maps 0 to 0, 0.3 to about 0.43 and 0.5 to 1, rising ever faster. Holding the input at 0.999
    // caps the result near 999, where an intensity of 1 would divide by zero.
    const float held = std::min(intensity, 0.999f);
    return 1 / (1 - held) - 1;
}

void CPostEffect::OnCreated() {
    CPostEffectBase::OnCreated();
    // Pairs each shader member with its name. The array's size must match its rows: a missing row
    // would be filled with a null pointer, which the loop dereferences.
    const std::array<std::pair<Shared<Shader>*, std::string_view>, 15> shaders = {{
        {&m_TonemapShader, "Hidden/S_Tonemap"},
        {&m_DistortionAlphaMaskShader, "Hidden/S_DistortionAlphaMask"},
        {&m_ChromaticAberrationShader, "Hidden/S_ChromaticAberration"},
        {&m_MonochromeShader, "Hidden/S_Monochrome"},
        {&m_BlackNWhiteShader, "Hidden/S_BlackNWhite"},
        {&m_SepiaShader, "Hidden/S_Sepia"},
        {&m_NegativeShader, "Hidden/S_Negative"},
        {&m_ThermalShader, "Hidden/S_Thermal"},
        {&m_ColorFadeShader, "Hidden/S_ColorFade"},
        {&m_SpaceDistortionShader, "Hidden/S_SpaceDistortion"},
        {&m_RadialBlurShader, "Hidden/S_RadialBlur"},
        {&m_MotionBlurShader, "Hidden/S_MotionBlur"},
        {&m_MosaicShader, "Hidden/S_Mosaic"},
        {&m_NoiseShader, "Hidden/S_Noise"},
        {&m_VignetteShader, "Hidden/S_Vignette"},
    }};
    for (const auto& [shader, name] : shaders) {
        // Only empty members are looked up, so a shader that is already set is kept.
        if (!*shader) *shader = FindPostEffectShader(name);
    }
    IsAwaked = true;
}

bool CPostEffect::CheckShaderAndCreateMaterial() {
    // Follows the same pairing for materials, so a new effect needs a row here as well as in
    // OnCreated.
    const std::array<std::pair<const Shared<Shader>*, Shared<Material>*>, 15> passes = {{
        {&m_TonemapShader, &m_TonemapMaterial},
        {&m_DistortionAlphaMaskShader, &m_DistortionAlphaMaskMaterial},
        {&m_ChromaticAberrationShader, &m_ChromaticAberrationMaterial},
        {&m_MonochromeShader, &m_MonochromeMaterial},
        {&m_BlackNWhiteShader, &m_BlackNWhiteMaterial},
        {&m_SepiaShader, &m_SepiaMaterial},
        {&m_NegativeShader, &m_NegativeMaterial},
        {&m_ThermalShader, &m_ThermalMaterial},
        {&m_ColorFadeShader, &m_ColorFadeMaterial},
        {&m_SpaceDistortionShader, &m_SpaceDistortionMaterial},
        {&m_RadialBlurShader, &m_RadialBlurMaterial},
        {&m_MotionBlurShader, &m_MotionBlurMaterial},
        {&m_MosaicShader, &m_MosaicMaterial},
        {&m_NoiseShader, &m_NoiseMaterial},
        {&m_VignetteShader, &m_VignetteMaterial},
    }};
    for (const auto& [shader, material] : passes) *material = CheckShaderAndCreateMaterialSub(*shader, *material);
    // Only tonemapping is required, because RenderImage uses its material without a check. An
    // effect whose material could not be made is simply left out of the chain.
    return m_TonemapMaterial != nullptr;
}

void CPostEffect::OnDisable() {
    // The objects still on the distortion layer stay there; they find it as their old layer if they come back.
    if (m_DistortionCameraInfo && m_DistortionCameraInfo->m_CameraObject)
        m_DistortionCameraInfo->m_CameraObject->Destroy();
    // With the record gone, the next RegisterObject builds a new camera.
    m_DistortionCameraInfo.reset();
    // The old picture is dropped so that it does not trail into the first frame after the effect
    // comes back; RenderImage starts a new one.
    m_MotionAccumTexture = nullptr;
    CPostEffectBase::OnDisable();
}

// Space distortion

int CPostEffect::DistortionLayer() {
    // The game's own layers begin at 8; the players' and enemies' units are 10 and 11.
    constexpr int Fallback = 12;
    // The layer is looked up by name first. If it has none, the fallback slot is given the name,
    // and later calls find it here.
    int layer = Layers::Find(LAYER_DISTORTION);
    if (layer < 0) {
        Layers::SetName(Fallback, std::string(LAYER_DISTORTION));
        layer = Fallback;
    }
    return layer;
}

void CPostEffect::CreateSpaceDistortionCamera() {
    // There is at most one distortion camera, so repeated calls are harmless. Without a main
    // camera nothing is made, and RegisterObject then leaves its object alone.
    if (m_DistortionCameraInfo) return;
    const Handle<Camera> main = Camera::Main();
    if (!main) return;
    const Handle<Node> object = Node::Create("SpaceDistortionCamera", main->GetNode(), false);
    const Handle<Camera> camera = object->AddComponent<Camera>();
    // The copy must come before the settings below, which it would otherwise overwrite.
    camera->CopyFrom(*main);
    camera->Clear = CameraClear::Color;
    camera->Background = Color(0.5f, 0.5f, 0, 1);
    // Limits the camera to the distortion layer, so that only registered objects reach its
    // texture.
    camera->CullingMask = Layers::Mask(DistortionLayer());
    camera->Order = main->Order + 1;
    camera->FieldOfView = main->FieldOfView;
    const glm::ivec2 size(int(float(main->PixelWidth()) * DISTORTION_RENDER_TEX_SCALE),
                          int(float(main->PixelHeight()) * DISTORTION_RENDER_TEX_SCALE));
    // The scaled size is held at one pixel or more, in case scaling rounds it down to zero.
    const Shared<RenderTarget> texture = MakeShared<RenderTarget>(glm::max(size, glm::ivec2(1)));
    texture->Repeat = false;
    camera->Target = texture;
    if (m_SpaceDistortionMaterial) {
        // The texture is bound here once; RenderImage sets only the power and the mask switch on
        // each frame.
        m_SpaceDistortionMaterial->SetTexture("_DistortionTex", texture);
        m_SpaceDistortionMaterial->SetFloat("_DistortionPower", m_fDistortionPower);
    }
    m_DistortionCameraInfo = CDistortionCameraInfo{object, texture, {}};
}

void CPostEffect::RegisterObject(const Handle<Node>& object) {
    if (!object) return;
    CreateSpaceDistortionCamera();
    if (!m_DistortionCameraInfo) return;
    m_bSpaceDistortion = true;
    // The camera may be left over from earlier and asleep, since DeregisterObject only deactivates
    // it.
    m_DistortionCameraInfo->m_CameraObject->SetActive(true);
    // The current layer is recorded before the next line changes it; DeregisterObject puts it back
    // from this record.
    m_DistortionCameraInfo->m_DistortionObjectList.push_back({object, object->Layer()});
    object->SetLayer(DistortionLayer());
}

void CPostEffect::DeregisterObject(const Handle<Node>& object) {
    if (!object || !m_DistortionCameraInfo) return;
    auto& list = m_DistortionCameraInfo->m_DistortionObjectList;
    const auto found =
        std::ranges::find_if(list, [&](const CDistortionObjectInfo& info) { return info.m_Object == object; });
    // An object that was never registered is left untouched.
    if (found == list.end()) return;
    // The old layer has to be read before the entry is erased, as the iterator is no longer valid
    // after that.
    object->SetLayer(found->m_OldLayer);
    list.erase(found);
    if (!list.empty()) return;
    // The last object to leave switches off the pass and puts the camera to sleep. The camera and
    // its texture are kept for the next registration.
    m_bSpaceDistortion = false;
    if (m_DistortionCameraInfo->m_CameraObject) m_DistortionCameraInfo->m_CameraObject->SetActive(false);
}

bool CPostEffect::AnyEffectOn() const {
    // Must name the switch of every optional pass in RenderImage. One left out would do nothing
    // when it is the only one on, because the picture would take the tonemap-only path.
    return m_bChromaticAberration || m_bMonochrome || m_bBlackNWhite || m_bSepia || m_bNegative || m_bThermal ||
           m_bColorFade || m_bSpaceDistortion || m_bRadialBlur || m_bMotionBlur || m_bMosaic || m_bNoise ||
           m_bVignette || m_bColorVignette;
}

// Switches

void CPostEffect::Fade(float& value, bool* clearSwitch, float end, float duration, Ease ease, Callback callback) {
    // The tween works through this pointer long after the call has returned, so value and
    // clearSwitch must be members of this object and not locals of the caller.
    float* target = &value;
    Tweens::To(
        Handle<Object>(this), [target] { return *target; }, [target](float v) { *target = v; }, end, duration)
        .SetEase(ease)
        .OnComplete([callback = std::move(callback), clearSwitch] {
            // The callback runs while the effect's switch is still on; the switch goes off
            // straight after it. Fading in passes a null switch, so the effect stays on at the
            // end.
            if (callback) callback();
            if (clearSwitch) *clearSwitch = false;
        });
}

// The pattern that most of the switches below follow. Turning on sets the switch, starts the
// strength at 0 and raises it to the given value, or to 150 here. Turning off starts from whatever
// the strength is at that moment, so an interrupted fade-in does not jump, and the strength
// argument is ignored.
void CPostEffect::SetChromaticAberration(bool onOff, float duration, std::optional<float> strength, Callback callback) {
    if (onOff) {
        m_bChromaticAberration = true;
        m_fChromaticAberrationStrength = 0;
        Fade(m_fChromaticAberrationStrength, nullptr, strength.value_or(150), duration, Ease::OutSine,
             std::move(callback));
    } else {
        Fade(m_fChromaticAberrationStrength, &m_bChromaticAberration, 0, duration, Ease::InSine, std::move(callback));
    }
}

void CPostEffect::SetMonochrome(bool onOff, float duration, std::optional<float> strength, Callback callback) {
    if (onOff) {
        m_bMonochrome = true;
        m_fMonochromeStrength = 0;
        Fade(m_fMonochromeStrength, nullptr, strength.value_or(1), duration, Ease::OutSine, std::move(callback));
    } else {
        // The pass goes on drawing during the fade-out, since the switch is cleared only when the
        // strength has reached 0.
        Fade(m_fMonochromeStrength, &m_bMonochrome, 0, duration, Ease::InSine, std::move(callback));
    }
}

void CPostEffect::SetSepia(bool onOff, float duration, std::optional<float> strength, Callback callback) {
    if (onOff) {
        m_bSepia = true;
        m_fSepiaStrength = 0;
        Fade(m_fSepiaStrength, nullptr, strength.value_or(1), duration, Ease::OutSine, std::move(callback));
    } else {
        Fade(m_fSepiaStrength, &m_bSepia, 0, duration, Ease::InSine, std::move(callback));
    }
}

void CPostEffect::SetVignette(bool onOff, float duration, std::optional<float> intensity, Callback callback) {
    if (onOff) {
        m_bVignette = true;
        m_fVignetteIntensity = 0;
        Fade(m_fVignetteIntensity, nullptr, intensity.value_or(0.3f), duration, Ease::OutSine, std::move(callback));
    } else if (duration <= 0) {
        if (callback) callback();
        m_bVignette = false;
    } else {
        Fade(m_fVignetteIntensity, &m_bVignette, 0, duration, Ease::InSine, std::move(callback));
    }
}

// Has its own switch, intensity and colour, so it can run together with the plain vignette.
// Without a colour it uses white.
void CPostEffect::SetColorVignette(bool onOff, float duration, std::optional<float> intensity,
                                   std::optional<Color> color, Callback callback) {
    if (onOff) {
        m_bColorVignette = true;
        m_ColorVignetteColor = color.value_or(Color(1, 1, 1, 1));
        m_fColorVignetteIntensity = 0;
        Fade(m_fColorVignetteIntensity, nullptr, intensity.value_or(0.3f), duration, Ease::OutSine,
             std::move(callback));
    } else {
        // The colour is not touched, so the fade-out keeps the one it was turned on with.
        Fade(m_fColorVignetteIntensity, &m_bColorVignette, 0, duration, Ease::InSine, std::move(callback));
    }
}

void CPostEffect::SetColorFade(bool onOff, float duration, std::optional<Color> color, float targetStrength,
                               Callback callback) {
    if (onOff) {
        m_bColorFade = true;
        m_ColorFadeColor = color.value_or(Color(0, 0, 0, 1));
        // A zero duration applies the strength at once and calls back before returning, so the
        // caller must be ready for the callback to run inside this call.
        if (duration == 0) {
            m_fColorFadeStrength = targetStrength;
            if (callback) callback();
            return;
        }
        // The strength is not reset to 0 first, so a new fade carries on from the present one: at
        // 0.4 it goes from 0.4 to the target. This lets one fade follow another without a flash of
        // the bare picture.
        Fade(m_fColorFadeStrength, nullptr, targetStrength, duration, Ease::OutSine, std::move(callback));
    } else {
        Fade(m_fColorFadeStrength, &m_bColorFade, 0, duration, Ease::InSine, std::move(callback));
    }
}

void CPostEffect::SetRadialBlur(bool onOff, float duration, Callback callback) {
    if (onOff) {
        // When the player has motion blur switched off, nothing is shown but the callback still
        // runs, so whatever waits on it goes on. Turning off is not tied to the option and works
        // even if the option changed meanwhile.
        if (!COption::MotionBlur()) {
            if (callback) callback();
            return;
        }
        m_bRadialBlur = true;
        m_fRadialBlurSize = 0;
        m_nRadialBlurSampleCount = 10;
        Fade(m_fRadialBlurSize, nullptr, 8, duration, Ease::OutCubic, std::move(callback));
    } else {
        Fade(m_fRadialBlurSize, &m_bRadialBlur, 0, duration, Ease::OutCubic, std::move(callback));
    }
}

void CPostEffect::SetMossaic(bool onOff, float duration, std::optional<float> targetMosaicSize, Callback callback) {
    if (onOff) {
        m_bMosaic = true;
        // The resting size of the mosaic is 1, not 0, so both the fade-in starts and the fade-out
        // ends there.
        m_fMosaicSize = 1;
        Fade(m_fMosaicSize, nullptr, targetMosaicSize.value_or(50), duration, Ease::OutCubic, std::move(callback));
    } else {
        Fade(m_fMosaicSize, &m_bMosaic, 1, duration, Ease::InCubic, std::move(callback));
    }
}

void CPostEffect::SetMotionBlur(bool onOff) {
    if (onOff) {
        if (COption::MotionBlur()) m_bMotionBlur = true;
    } else {
        m_bMotionBlur = false;
        // Lets go of the accumulated picture, so that the next start begins from the picture of
        // that moment.
        m_MotionAccumTexture = nullptr;
    }
}

void CPostEffect::ResetEffect() {
    // Clears these switches at once, without a fade, and leaves the strengths as they are. Space
    // distortion is not among them, as its switch follows the registered objects.
    m_bChromaticAberration = m_bMonochrome = m_bNegative = m_bColorFade = m_bRadialBlur = m_bMotionBlur = false;
    m_bMosaic = m_bNoise = m_bVignette = m_bColorVignette = m_bBlackNWhite = m_bSepia = false;
}

// The pass chain

void CPostEffect::RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    m_TonemapMaterial->SetFloat("_fLinearSectionStart", m_fLinearSectionStart);
    m_TonemapMaterial->SetFloat("_fLinearSectionLength", m_fLinearSectionLength);
    // With nothing switched on, tonemapping draws straight to the destination and no temporary
    // target is needed.
    if (!AnyEffectOn()) {
        Graphics::Blit(source, *destination, *m_TonemapMaterial, 0);
        return;
    }
    Shared<RenderTarget> current = RenderTarget::Temporary(source->Size(), source->Format());
    Graphics::Blit(source, *current, *m_TonemapMaterial, 0);
    // Draws the current picture into a fresh target and makes that the current one, so no pass
    // reads the target it writes. A null material leaves the picture as it was. Since each pass
    // works on the result of the last, the order of the blocks below shapes the picture: the
    // colour fade comes after monochrome and sepia, so its colour is not altered by them.
    const auto pass = [&](const Shared<Material>& material) {
        if (!material) return;
        Shared<RenderTarget> next = RenderTarget::Temporary(source->Size(), source->Format());
        Graphics::Blit(current, *next, *material);
        current = std::move(next);
    };

    if (m_bChromaticAberration && m_ChromaticAberrationMaterial) {
        m_ChromaticAberrationMaterial->SetFloat("_ChromaticAberration", m_fChromaticAberrationStrength);
        pass(m_ChromaticAberrationMaterial);
    }
    if (m_bMonochrome && m_MonochromeMaterial) {
        m_MonochromeMaterial->SetFloat("_Strength", m_fMonochromeStrength);
        pass(m_MonochromeMaterial);
    }
    // There are no values to set on this material, so the null check inside pass is enough.
    if (m_bBlackNWhite) pass(m_BlackNWhiteMaterial);
    if (m_bSepia && m_SepiaMaterial) {
        m_SepiaMaterial->SetFloat("_Strength", m_fSepiaStrength);
        pass(m_SepiaMaterial);
    }
    if (m_bNegative) pass(m_NegativeMaterial);
    if (m_bThermal && m_ThermalMaterial) {
        m_ThermalMaterial->SetFloat("_ColorShift", m_fThermalColorShift);
        pass(m_ThermalMaterial);
    }
    if (m_bColorFade && m_ColorFadeMaterial) {
        m_ColorFadeMaterial->SetFloat("_ColorFadeStrength", m_fColorFadeStrength);
        m_ColorFadeMaterial->SetColor("_ColorFadeColor", m_ColorFadeColor);
        pass(m_ColorFadeMaterial);
    }
    if (m_bSpaceDistortion && m_SpaceDistortionMaterial) {
        m_SpaceDistortionMaterial->SetFloat("_DistortionPower", m_fDistortionPower);
        m_SpaceDistortionMaterial->SetFloat("_NoAlphaMask", m_bNoAlphaMask ? 1.0f : 0.0f);
        pass(m_SpaceDistortionMaterial);
    }
    if (m_bRadialBlur && m_RadialBlurMaterial) {
        m_RadialBlurMaterial->SetVector("_BlurCenterPos", Vec4(m_vRadialBlurCenterPos, 0, 0));
        m_RadialBlurMaterial->SetFloat("_BlurSize", m_fRadialBlurSize);
        m_RadialBlurMaterial->SetFloat("_Samples", float(m_nRadialBlurSampleCount));
        pass(m_RadialBlurMaterial);
    }
    if (m_bMotionBlur && m_MotionBlurMaterial) {
        // On the first frame, or after a change of size, the accumulator is seeded with the
        // current picture. Otherwise the blend would start from undefined content or from the
        // wrong size.
        if (!m_MotionAccumTexture || m_MotionAccumTexture->Size() != source->Size()) {
            m_MotionAccumTexture = MakeShared<RenderTarget>(source->Size(), source->Format());
            Graphics::Blit(current, *m_MotionAccumTexture);
        }
        m_MotionBlurMaterial->SetTexture("_MainTex", m_MotionAccumTexture);
        // An amount of 0.8 gives 0.2 here.
        m_MotionBlurMaterial->SetFloat("_AccumOrig", 1 - m_fMotionBlurAmount);
        Graphics::Blit(current, *m_MotionAccumTexture, *m_MotionBlurMaterial);
        Shared<RenderTarget> next = RenderTarget::Temporary(source->Size(), source->Format());
        // The accumulator has to keep its picture for the next frame, so the chain goes on with a
        // copy of it.
        Graphics::Blit(m_MotionAccumTexture, *next);
        current = std::move(next);
    }
    if (m_bMosaic && m_MosaicMaterial) {
        m_MosaicMaterial->SetFloat("_MosaicSize", m_fMosaicSize);
        pass(m_MosaicMaterial);
    }
    if (m_bNoise && m_NoiseMaterial) {
        const float g = m_fMidGrey;
        const float k = m_fIntensityMultiplier;
        m_NoiseMaterial->SetTexture("_NoiseTex", m_NoiseTexture);
        m_NoiseMaterial->SetVector("_NoiseTilingPerChannel", Vec4(m_fNoiseTiling, m_fNoiseTiling, m_fNoiseTiling, 0));
        // Hands the shader the grey point with both reciprocals worked out: 0.5 gives (0.5, 2, -2)
        // and 0.2 gives (0.2, 1.25, -5). The grey point must lie strictly between 0 and 1, or one
        // of the divisions is by zero.
        m_NoiseMaterial->SetVector("_MidGrey", Vec4(g, 1 / (1 - g), -1 / g, 0));
        // The multiplier scales all three intensities alike, so it changes the overall amount and
        // keeps their balance.
        m_NoiseMaterial->SetVector("_NoiseAmount",
                                   Vec4(k * m_fGeneralIntensity, k * m_fBlackIntensity, k * m_fWhiteIntensity, 0));
        Shared<RenderTarget> next = RenderTarget::Temporary(source->Size(), source->Format());
        // The noise is drawn as a grid of quads and not as one full-screen picture, so it cannot
        // go through pass.
        DrawNoise(current, next);
        current = std::move(next);
    }
    if (m_bVignette && m_VignetteMaterial) {
        // Both vignettes share one material, so each sets the keyword and its own intensity right
        // before drawing. Without this the second would run with the settings of the first.
        m_VignetteMaterial->SetKeyword("_COLOR_VIGNETTE", false);
        m_VignetteMaterial->SetFloat("_VignetteIntensity", VignetteParameter(m_fVignetteIntensity));
        pass(m_VignetteMaterial);
    }
    if (m_bColorVignette && m_VignetteMaterial) {
        m_VignetteMaterial->SetKeyword("_COLOR_VIGNETTE", true);
        m_VignetteMaterial->SetFloat("_VignetteIntensity", VignetteParameter(m_fColorVignetteIntensity));
        m_VignetteMaterial->SetColor("_VignetteColor", m_ColorVignetteColor);
        pass(m_VignetteMaterial);
    }
    Graphics::Blit(current, *destination);
}

void CPostEffect::DrawNoise(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    if (m_NoiseTexture) {
        // The windows below may reach the texture's edge, where repeating lets them wrap round.
        m_NoiseTexture->Repeat = true;
        m_NoiseTexture->Smooth = m_eFilterMode != FilterMode::Point;
    }
    // The size of one texel in texture coordinates, taken from the width for both axes. At a width
    // of 256, a random 0.3 is 76.8 texels, which snaps down to 76 / 256. Without a texture it is
    // 1, and the offsets snap to 0.
    const float texel = m_NoiseTexture && m_NoiseTexture->Width() > 0 ? 1.0f / float(m_NoiseTexture->Width()) : 1.0f;
    // Each quad covers 64 by 64 pixels. A 1024x512 picture has steps of 0.0625 and 0.125, which
    // makes 16 by 8 quads. When the size is no multiple of 64, the last row or column runs past
    // the edge of the picture.
    const Vec2 step(64.0f / float(std::max(source->Width(), 1)), 64.0f / float(std::max(source->Height(), 1)));
    // Built anew on each call with new random offsets, so the grain changes from frame to frame.
    Mesh grid;
    RandomStream& random = Random::Presentation();
    for (float y = 0; y < 1; y += step.y) {
        for (float x = 0; x < 1; x += step.x) {
            // A window on the noise, snapped to its texels; the second coordinates run across the quad.
            const Vec2 offset(std::floor(random.Value() / texel) * texel, std::floor(random.Value() / texel) * texel);
            const auto first = uint32_t(grid.Vertices.size());
            const Vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Vec2& corner : corners) {
                MeshVertex vertex;
                vertex.Position = Vec3(x + corner.x * step.x, y + corner.y * step.y, 0.1f);
                vertex.Uv = offset + corner * texel;
                vertex.Tint = Color(corner.x, corner.y, 0, 1);
                grid.Vertices.push_back(vertex);
            }
            // Two triangles sharing the diagonal from corner 0 to corner 2. The indices count from
            // the quad's first vertex, which is why that was noted before the corners were added.
            for (const uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) grid.Indices.push_back(first + index);
        }
    }
    Graphics::DrawMesh(grid, source, *destination, *m_NoiseMaterial, 0);
}
