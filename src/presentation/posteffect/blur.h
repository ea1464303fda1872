#pragma once

#include "presentation/posteffect/post_effect_base.h"

#include <array>
#include <vector>

/// Blurs the whole picture: down to a quarter of its size and halving from there, then back up.
class CBlur : public CPostEffectBase {
public:
    static constexpr int MAX_LEVELS = 4;

    /// The sizes of the levels that a source of this size is blurred through; empty when it is not blurred.
    /// Levels asked for beyond the four that exist are not made.
    static std::vector<glm::ivec2> LevelSizes(glm::ivec2 source, int iterations);

    bool NeedHdr() const override { return true; }

    bool CheckShaderAndCreateMaterial() override;

    Shared<Shader> m_Shader;
    Shared<Material> m_Material;
    std::array<Shared<RenderTarget>, MAX_LEVELS> m_TempRTs;
    float m_fBlurSize = 1;
    int m_nBlurIterations = 4;  ///< Levels, 1 to 4.

protected:
    void OnCreated() override;
    void RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override;

    REFLECT(CBlur, m_fBlurSize, m_nBlurIterations)
};

/// Adds a glow of the bright parts of the picture.
class CPostBloom : public CPostEffectBase {
public:
    static constexpr int PASS_FILTER_AND_DOWNSAMPLE = 0;
    static constexpr int PASS_DOWNSAMPLE = 1;
    static constexpr int PASS_UPSAMPLE = 2;
    static constexpr int PASS_UPSAMPLE_WIHTOUT_ADD_FOR_DEBUG = 3;
    static constexpr int PASS_COMBINE = 4;
    static constexpr int PASS_ONLY_BLOOM_FOR_DEBUG = 5;
    static constexpr int MAX_LEVELS = 4;

    /// The half-size filtered image first, then the smaller levels; levels beyond the four slots are not made.
    static std::vector<glm::ivec2> LevelSizes(glm::ivec2 source, int iterations);

    bool NeedHdr() const override { return true; }

    bool CheckShaderAndCreateMaterial() override;

    Shared<Shader> m_Shader;
    Shared<Material> m_Material;
    std::array<Shared<RenderTarget>, MAX_LEVELS> m_TempRTs;
    float m_fThreshold = 0.9f;
    float m_fIntensity = 0.9f;
    float m_fBlurSize = 1;
    int m_nBlurIterations = 4;  ///< 0 to 4.

protected:
    void OnCreated() override;
    void RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override;

    REFLECT(CPostBloom, m_fThreshold, m_fIntensity, m_fBlurSize, m_nBlurIterations)
};
