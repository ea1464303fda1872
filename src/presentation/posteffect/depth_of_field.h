#pragma once

#include "presentation/posteffect/post_effect_base.h"

/// Keeps a distance, or an object, in focus and blurs what lies before and behind it.
class CDepthOfField : public CPostEffectBase {
public:
    static constexpr int PASS_COC = 0;
    static constexpr int PASS_PRE_FILTER = 1;
    static constexpr int PASS_BOKEH = 2;
    static constexpr int PASS_POST_FILTER = 3;
    static constexpr int PASS_COMBINE = 4;
    static constexpr int FOCAL_LENGTH = 50;
    static constexpr float APERTURE = 3.0f;
    static constexpr float APERTURE_NEAR = 20.0f;
    static constexpr float FILM_HEIGHT = 0.024f;

    /// Near the camera the lens closes down, so that a close subject keeps its background soft.
    static float ApertureFor(float focusDistance);
    /// The largest circle of confusion, as a share of the picture's height.
    static float MaxCoC(int kernelSize, int height);

    bool NeedHdr() const override { return true; }
    bool NeedDepth() const override { return true; }
    bool CheckShaderAndCreateMaterial() override;
    /// Switches the effect; switching it on focuses on the target, or on the focus distance without one.
    void SetDOF(bool bEnable, Handle<Node> target, int nFocalLength);
    void SetFocusDistance(float distance) { m_fFocusDistance = distance; }
    void UnSetTarget() { m_TargetTransform = nullptr; }

    Shared<Shader> m_Shader;
    Shared<Material> m_Material;
    Handle<Node> m_TargetTransform;
    float m_fFocusDistance = 3;
    int m_nFocalLength = FOCAL_LENGTH;
    float m_fAperture = APERTURE;
    int m_nKernelSize = 1;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override;

    REFLECT(CDepthOfField, Optional(m_TargetTransform), m_fFocusDistance, m_nFocalLength, m_nKernelSize)
};
