/*
 * Two picture effects built on a chain of shrinking render targets. Each takes its sizes from
 * LevelSizes, draws down through m_TempRTs to the smallest level and then back up, clearing the
 * slots on the way so that they are empty again after the frame. CBlur puts the result in place of
 * the picture, while CPostBloom filters the picture first and combines the result with the
 * original.
 */
#include "presentation/posteffect/blur.h"

#include "engine/world/graphics.h"
#include "foundation/option.h"

#include <algorithm>

// Blur

void CBlur::OnCreated() {
    CPostEffectBase::OnCreated();
    if (!m_Shader) m_Shader = FindPostEffectShader("Hidden/S_Blur");
}

bool CBlur::CheckShaderAndCreateMaterial() {
    m_Material = CheckShaderAndCreateMaterialSub(m_Shader, m_Material);
    return m_Material != nullptr;
}

std::vector<glm::ivec2> CBlur::LevelSizes(glm::ivec2 source, int iterations) {
    std::vector<glm::ivec2> levels;
    const int wanted = std::min(iterations, MAX_LEVELS);
    if (wanted < 1 || source.x < 8 || source.y < 8) return levels;
    // A 1920x1080 source with 4 iterations gives 480x270, 240x135, 120x67 and 60x33. The check for
    // 8 above keeps the first level at 2x2 or more.
    levels.push_back(source / 4);
    while (int(levels.size()) < wanted && levels.back().x >= 4 && levels.back().y >= 4) {
        levels.push_back(levels.back() / 2);
    }
    return levels;
}

void CBlur::RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    m_Material->SetFloat("_BlurSize", m_fBlurSize);
    source->Smooth = true;
    const std::vector<glm::ivec2> sizes = LevelSizes(source->Size(), m_nBlurIterations);
    if (sizes.empty()) {
        Graphics::Blit(source, *destination);
        return;
    }
    const int n = int(sizes.size());
    for (int i = 0; i < n; ++i) {
        m_TempRTs[i] = RenderTarget::Temporary(sizes[i], source->Format());
        // Each level is drawn from the one before it, so the order must run from large to small.
        Graphics::Blit(i == 0 ? source : m_TempRTs[i - 1], *m_TempRTs[i], *m_Material);
    }
    // Going up, each level is drawn over with the smaller one below it, which is then let go. With
    // a single level the loop does not run.
    for (int i = n - 2; i >= 0; --i) {
        Graphics::Blit(m_TempRTs[i + 1], *m_TempRTs[i], *m_Material);
        m_TempRTs[i + 1] = nullptr;
    }
    Graphics::Blit(m_TempRTs[0], *destination);
    m_TempRTs[0] = nullptr;
}

// Bloom

void CPostBloom::OnCreated() {
    CPostEffectBase::OnCreated();
    // The player's setting is applied only once the options are loaded; until then the enabled
    // state stays as it was.
    if (COption::IsLoaded()) SetEnabled(COption::PostEffect());
    if (!m_Shader) m_Shader = LoadPostEffectShader("S_Bloom");
}

bool CPostBloom::CheckShaderAndCreateMaterial() {
    m_Material = CheckShaderAndCreateMaterialSub(m_Shader, m_Material);
    return m_Material != nullptr;
}

std::vector<glm::ivec2> CPostBloom::LevelSizes(glm::ivec2 source, int iterations) {
    // The half-size entry is always there, whatever the iterations, so callers may read the first
    // element. A 1920x1080 source with 4 iterations gives 960x540, then 480x270, 240x135, 120x67
    // and 60x33: five sizes for one filtered image and four slots.
    std::vector<glm::ivec2> levels{source / 2};
    const int wanted = std::clamp(iterations, 0, MAX_LEVELS);
    for (int i = 0; i < wanted && levels.back().x > 3 && levels.back().y > 3; ++i) levels.push_back(levels.back() / 2);
    return levels;
}

void CPostBloom::RenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) {
    m_Material->SetVector("_Parameter", Vec4(m_fBlurSize, 0, m_fThreshold, m_fIntensity));
    source->Smooth = true;
    const std::vector<glm::ivec2> sizes = LevelSizes(source->Size(), m_nBlurIterations);
    // A source one pixel wide or high halves to zero, and no target is made for that; the picture
    // is copied instead.
    if (sizes[0].x < 1 || sizes[0].y < 1) {
        Graphics::Blit(source, *destination);
        return;
    }
    Shared<RenderTarget> filtered = RenderTarget::Temporary(sizes[0], source->Format());
    Graphics::Blit(source, *filtered, *m_Material, PASS_FILTER_AND_DOWNSAMPLE);

    // The smaller levels sit in the slots; level 0 of the slots is the first one made from the filtered image.
    const int levels = int(sizes.size()) - 1;
    for (int i = 0; i < levels; ++i) {
        // Slot i takes size i + 1, because size 0 belongs to the filtered image.
        m_TempRTs[i] = RenderTarget::Temporary(sizes[i + 1], source->Format());
        Graphics::Blit(i == 0 ? filtered : m_TempRTs[i - 1], *m_TempRTs[i], *m_Material, PASS_DOWNSAMPLE);
    }
    for (int i = levels - 2; i >= 0; --i) {
        Graphics::Blit(m_TempRTs[i + 1], *m_TempRTs[i], *m_Material, PASS_UPSAMPLE);
        m_TempRTs[i + 1] = nullptr;
    }
    // With no smaller levels the filtered image itself is the glow.
    Shared<RenderTarget> bloom = levels > 0 ? m_TempRTs[0] : filtered;
    if (levels > 0) filtered = nullptr;
    // The glow is the input of the last pass, so the original picture has to come in as a second
    // texture. It is unbound afterwards so that the material does not hold on to it.
    m_Material->SetTexture("_Source", source);
    Graphics::Blit(bloom, *destination, *m_Material, PASS_COMBINE);
    m_Material->SetTexture("_Source", nullptr);
    m_TempRTs[0] = nullptr;
}
