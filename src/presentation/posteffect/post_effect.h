#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "engine/tween/ease.h"
#include "presentation/posteffect/post_effect_base.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

REFLECT_ENUM(FilterMode, int, Point, Bilinear, Trilinear)

/// The main stack on the game camera: a tone map that always runs, then the screen effects that are switched on, each
/// with a strength that the setters fade in and out.
class CPostEffect : public CPostEffectBase {
public:
    using Callback = std::function<void()>;

    /// An object that bends the picture, with the layer it had before it moved to the distortion layer.
    struct CDistortionObjectInfo {
        Handle<Node> m_Object;
        int m_OldLayer = 0;
    };

    /// The second camera that draws the distorting objects into a half-size texture.
    struct CDistortionCameraInfo {
        Handle<Node> m_CameraObject;
        Shared<RenderTarget> m_Texture;
        std::vector<CDistortionObjectInfo> m_DistortionObjectList;
    };

    static constexpr float DISTORTION_RENDER_TEX_SCALE = 0.5f;
    static constexpr std::string_view LAYER_DISTORTION = "SpaceDistortion";

    /// "_VignetteIntensity" for an intensity from 0 to 1. An intensity of 1 or more would divide by zero, so it is
    /// held just below 1.
    static float VignetteParameter(float intensity);
    /// The layer of the distorting objects, named on first use.
    static int DistortionLayer();

    bool NeedHdr() const override { return true; }

    bool CheckShaderAndCreateMaterial() override;
    /// True when any screen effect is switched on.
    bool AnyEffectOn() const;

    void SetChromaticAberration(bool onOff, float duration, std::optional<float> strength = {}, Callback callback = {});
    void SetMonochrome(bool onOff, float duration, std::optional<float> strength = {}, Callback callback = {});
    void SetSepia(bool onOff, float duration, std::optional<float> strength = {}, Callback callback = {});
    void SetVignette(bool onOff, float duration, std::optional<float> intensity = {}, Callback callback = {});
    void SetColorVignette(bool onOff, float duration, std::optional<float> intensity = {},
                          std::optional<Color> color = {}, Callback callback = {});
    void SetColorFade(bool onOff, float duration, std::optional<Color> color, float targetStrength,
                      Callback callback = {});
    void SetRadialBlur(bool onOff, float duration, Callback callback = {});
    void SetMossaic(bool onOff, float duration, std::optional<float> targetMosaicSize = {}, Callback callback = {});
    void SetMotionBlur(bool onOff);
    void SetBlackNWhite(bool onOff) { m_bBlackNWhite = onOff; }
    void SetNegative(bool onOff) { m_bNegative = onOff; }
    void SetNoise(bool onOff) { m_bNoise = onOff; }
    void SetDistortionPower(float power) { m_fDistortionPower = power; }
    void ResetEffect();
    void CreateSpaceDistortionCamera();
    void RegisterObject(const Handle<Node>& object);
    void DeregisterObject(const Handle<Node>& object);
    const Shared<Material>& MaterialAlphaMask() const { return m_DistortionAlphaMaskMaterial; }

    Shared<Shader> m_TonemapShader, m_DistortionAlphaMaskShader, m_ChromaticAberrationShader, m_MonochromeShader,
        m_BlackNWhiteShader, m_SepiaShader, m_NegativeShader, m_ThermalShader, m_ColorFadeShader,
        m_SpaceDistortionShader, m_RadialBlurShader, m_MotionBlurShader, m_MosaicShader, m_NoiseShader,
        m_VignetteShader;
    Shared<Material> m_TonemapMaterial, m_DistortionAlphaMaskMaterial, m_ChromaticAberrationMaterial,
        m_MonochromeMaterial, m_BlackNWhiteMaterial, m_SepiaMaterial, m_NegativeMaterial, m_ThermalMaterial,
        m_ColorFadeMaterial, m_SpaceDistortionMaterial, m_RadialBlurMaterial, m_MotionBlurMaterial, m_MosaicMaterial,
        m_NoiseMaterial, m_VignetteMaterial;

    float m_fLinearSectionStart = 0.22f;
    float m_fLinearSectionLength = 0.4f;
    bool m_bChromaticAberration = false;
    float m_fChromaticAberrationStrength = 0;
    bool m_bMonochrome = false;
    float m_fMonochromeStrength = 0;
    bool m_bBlackNWhite = false;
    bool m_bSepia = false;
    float m_fSepiaStrength = 0;
    bool m_bNegative = false;
    bool m_bThermal = false;
    float m_fThermalColorShift = 1;
    bool m_bColorFade = false;
    float m_fColorFadeStrength = 0;
    Color m_ColorFadeColor{0, 0, 0, 1};
    bool m_bSpaceDistortion = false;
    std::optional<CDistortionCameraInfo> m_DistortionCameraInfo;
    bool m_bNoAlphaMask = false;
    float m_fDistortionPower = 0.02f;
    bool m_bRadialBlur = false;
    Vec2 m_vRadialBlurCenterPos{0.5f, 0.5f};
    float m_fRadialBlurSize = 0;
    int m_nRadialBlurSampleCount = 5;
    bool m_bMotionBlur = false;
    float m_fMotionBlurAmount = 0.8f;
    Shared<RenderTarget> m_MotionAccumTexture;
    bool m_bMosaic = false;
    float m_fMosaicSize = 1;
    bool m_bNoise = false;
    Shared<Texture> m_NoiseTexture;
    float m_fIntensityMultiplier = 4;
    float m_fGeneralIntensity = 0.5f;
    float m_fBlackIntensity = 1;
    float m_fWhiteIntensity = 1;
    float m_fMidGrey = 0.2f;
    float m_fNoiseTiling = 50;
    FilterMode m_eFilterMode = FilterMode::Bilinear;
    bool m_bVignette = false;
    float m_fVignetteIntensity = 0.3f;
    bool m_bColorVignette = false;
    float m_fColorVignetteIntensity = 0.3f;
    Color m_ColorVignetteColor{1, 1, 1, 1};
    bool IsAwaked = false;

protected:
    void OnCreated() override;
    void OnDisable() override;
    void RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override;

private:
    /// The film grain: a grid of quads, each with its own random window on the noise texture.
    void DrawNoise(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination);
    /// Fades one value towards `end`; an off fade clears its switch after the callback.
    void Fade(float& value, bool* clearSwitch, float end, float duration, Ease ease, Callback callback);

    REFLECT(CPostEffect, m_fLinearSectionStart, m_fLinearSectionLength, m_bChromaticAberration,
            m_fChromaticAberrationStrength, m_bMonochrome, m_fMonochromeStrength, m_bBlackNWhite, m_bSepia,
            m_fSepiaStrength, m_bNegative, m_bThermal, m_fThermalColorShift, m_bColorFade, m_fColorFadeStrength,
            m_ColorFadeColor, m_fDistortionPower, m_bRadialBlur, m_fRadialBlurSize, m_fMotionBlurAmount, m_bMosaic,
            m_fMosaicSize, m_NoiseTexture, m_fIntensityMultiplier, m_fGeneralIntensity, m_fBlackIntensity,
            m_fWhiteIntensity, m_fMidGrey, m_fNoiseTiling, m_eFilterMode, m_bVignette, m_fVignetteIntensity,
            m_bColorVignette, m_fColorVignetteIntensity, m_ColorVignetteColor)
};
