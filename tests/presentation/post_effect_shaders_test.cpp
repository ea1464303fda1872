/*
 * Looks up effect shaders by their full names, prefix included, and expects each to be found; a
 * built-in name must give the same shader that Shader::Builtin returns.
 */
#include "presentation/posteffect/post_effect_base.h"
#include "ui/ui_test.h"

#include "engine/world/shader.h"

namespace {

using PostEffectShaderTest = UITest;

TEST_F(PostEffectShaderTest, TheEffectsFindTheirShadersByTheirFullNames) {
    for (const char* name :
         {"Hidden/S_Tonemap", "Hidden/S_ColorFade", "Hidden/S_Monochrome", "Hidden/S_Vignette", "Hidden/S_Blur"})
        EXPECT_TRUE(CPostEffectBase::FindPostEffectShader(name)) << name;
    // The engine's own shaders come first.
    EXPECT_EQ(CPostEffectBase::FindPostEffectShader("Copy"), Shader::Builtin("Copy"));
}

}  // namespace
