/*
 * Compiles shader passes into programs by keyword set, fills their uniforms and sets the GL state
 * of each draw. The PassDrawer constructor stores the view's values and Place those of the model,
 * so Place comes before the draws that it is meant for. DrawPass then goes through UseProgram and
 * ApplyState to the mesh. Programs are kept on the shader pass itself, so different drawers share
 * them. The GL state is global, which is why the destructor puts back what the draws have changed.
 */
#include "engine/world/pass_drawing.h"

#include "engine/scene/clock.h"
#include "engine/world/builtin_shaders.h"
#include "engine/world/graphics.h"

#include <glm/matrix.hpp>
#include <map>

namespace detail {

/// The programs of one pass, by the set of keywords that they were compiled with.
struct ShaderPrograms {
    struct Uniform {
        ShaderId Name;
        GLint Location;
        GLenum Type;
    };

    struct Variant {
        Gl::Program Program;
        std::vector<Uniform> Uniforms;
        // The context in which Uniforms was read. When the current one has another id, UseProgram
        // reads the locations again.
        int Context = 0;
    };

    // Bit i of the key stands for the shader's keyword i: with keywords 0 and 2 on, the key is 5.
    std::map<uint64_t, Variant> Variants;
};

namespace {

Gl::Program AssembleProgram(const Shader& shader, const ShaderPass& pass, uint64_t keywords) {
    std::string defines;
    for (size_t i = 0; i < shader.Keywords().size(); ++i) {
        if (keywords >> i & 1) defines += "#define " + shader.Keywords()[i].Name() + " 1\n";
    }
    // The stage and keyword defines come first, so that the preludes and the shader's code can
    // test them. The pass's own code comes last and can use all that is declared above it.
    const auto stage = [&](std::string_view name, std::string_view prelude, std::string_view code) {
        return fmt::format("#define {} 1\n{}{}{}{}{}", name, defines, ShaderCommonPrelude, prelude, shader.CommonCode(),
                           code);
    };
    return {shader.Name(),
            stage("VERTEX", ShaderVertexPrelude, pass.Vertex.empty() ? ShaderDefaultVertex : pass.Vertex),
            stage("FRAGMENT", ShaderFragmentPrelude, pass.Fragment)};
}

// Asks about the program in use, so Use() must have succeeded just before.
std::vector<ShaderPrograms::Uniform> UniformsOfCurrentProgram() {
    GLint program = 0;
    GLint count = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetProgramiv(GLuint(program), GL_ACTIVE_UNIFORMS, &count);

    std::vector<ShaderPrograms::Uniform> uniforms;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(GLuint(program), GLuint(i), sizeof name, nullptr, &size, &type, name);
        uniforms.push_back({name, glGetUniformLocation(GLuint(program), name), type});
    }
    return uniforms;
}

// Binds something for every sampler, even when the parameter is missing, holds no texture or is of
// another type. `value` may be null, for which std::get_if gives null too.
void BindSampler(const ShaderPrograms::Uniform& uniform, const ShaderParameters::Value* value, int unit) {
    const auto* texture = std::get_if<Shared<Texture>>(value);
    if (texture && *texture) {
        (*texture)->Bind(unit);
    } else if (uniform.Type == GL_SAMPLER_2D_SHADOW) {
        // A shadow sampler gives undefined results on a texture without depth comparison, so the
        // white texture can't serve here. This one is made at the first need and then kept.
        static DepthTexture unused({1, 1}, true);
        unused.Bind(unit);
    } else {
        Texture::White()->Bind(unit);
    }
    glUniform1i(uniform.Location, unit);
}

// Uploads as many floats as the uniform's type takes. A missing value or a texture leaves zeros,
// which have to be sent, because a program keeps the uniforms of its previous draw. A matrix given
// to a smaller uniform supplies the start of its first column.
void SetNumbers(const ShaderPrograms::Uniform& uniform, const ShaderParameters::Value* value) {
    // Sixteen zeros, enough for the largest type below.
    static const Mat4 Nothing(0);
    const float* numbers = &Nothing[0].x;
    if (const Mat4* matrix = std::get_if<Mat4>(value)) numbers = &(*matrix)[0].x;
    // A Vec4 has only four floats, and a matrix upload would read twelve more past its end, so
    // such a uniform gets zeros.
    if (const Vec4* vector = std::get_if<Vec4>(value); vector && uniform.Type != GL_FLOAT_MAT4) numbers = &vector->x;

    switch (uniform.Type) {
        case GL_INT: glUniform1i(uniform.Location, RoundToInt(numbers[0])); break;
        case GL_FLOAT: glUniform1fv(uniform.Location, 1, numbers); break;
        case GL_FLOAT_VEC2: glUniform2fv(uniform.Location, 1, numbers); break;
        case GL_FLOAT_VEC3: glUniform3fv(uniform.Location, 1, numbers); break;
        case GL_FLOAT_VEC4: glUniform4fv(uniform.Location, 1, numbers); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(uniform.Location, 1, GL_FALSE, numbers); break;
        default: break;
    }
}

// The table follows the order of BlendFactor and of the names in the shader parser's Factor(), so
// the three must change together. Numbers out of range are clamped: 5 gives GL_SRC_ALPHA, and 12
// becomes 10, GL_ONE_MINUS_SRC_ALPHA.
GLenum GlBlendFactor(int factor) {
    static constexpr GLenum Factors[] = {GL_ZERO,
                                         GL_ONE,
                                         GL_DST_COLOR,
                                         GL_SRC_COLOR,
                                         GL_ONE_MINUS_DST_COLOR,
                                         GL_SRC_ALPHA,
                                         GL_ONE_MINUS_SRC_COLOR,
                                         GL_DST_ALPHA,
                                         GL_ONE_MINUS_DST_ALPHA,
                                         GL_SRC_ALPHA_SATURATE,
                                         GL_ONE_MINUS_SRC_ALPHA};
    return Factors[Clamp(factor, 0, int(std::size(Factors)) - 1)];
}

void SetCapability(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

}  // namespace

void DepthTexture::Bind(int unit) {
    // Asked before the object is bound, so that only the first bind allocates. Storage from
    // glTexStorage2D is immutable, and a second call for the same texture would be an error.
    const bool exists = m_Object->Exists();
    Smooth = m_Compares;
    BindObject(unit, false);
    if (exists) return;

    // The format of a render target's own depth, which can be copied only into its like.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, Width(), Height());
    if (m_Compares) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
}

void DepthTexture::Activate() {
    const bool exists = m_Framebuffer.Exists();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer.Id());
    glViewport(0, 0, Width(), Height());
    if (exists) return;

    // Gives the texture its storage if it has none yet, which the attachment needs. The
    // framebuffer remembers the attachment, so later calls return before this.
    Bind();
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_Object->Id(), 0);
}

PassDrawer::PassDrawer(const Mat4& view, const Mat4& projection, glm::ivec2 pixels, ShaderParameters values)
    : Values(std::move(values)), m_ViewMirrored(glm::determinant(view) < 0) {
    Values.Set("u_View", view);
    Values.Set("u_Projection", projection);
    // The last column of the inverse view is the camera's place in the world: a view that only
    // moves by (0, 0, -5) gives (0, 0, 5, 1).
    Values.SetVector("u_CameraPosition", glm::inverse(view)[3]);
    // Size and reciprocal size: 800 by 400 pixels give (800, 400, 0.00125, 0.0025).
    Values.SetVector("u_Screen", {Vec2(pixels), 1.0f / Vec2(pixels)});
    Values.SetFloat("u_Time", float(Time::Now()));
    // Gives draws that come before any other Place an identity matrix and a matching winding.
    Place(Mat4(1), false);
}

PassDrawer::~PassDrawer() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A pass may have turned depth writes off, and glClear would then leave the depth buffer as it
    // is.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
}

void PassDrawer::Place(const Mat4& model, bool mirrored) {
    static const ShaderId ModelId("u_Model");
    static const ShaderId NormalMatrixId("u_NormalMatrix");

    // Cofactors turn normals as the inverse transpose does, and exist for a flattened model too.
    const Vec3 x(model[0]), y(model[1]), z(model[2]);
    // For a scale of (2, 1, 1) the columns have lengths 1, 2 and 2, so `size` is 5 and the factor
    // below 3 / 5, giving 0.6, 1.2 and 1.2. This keeps the mean length at 1 whatever the model's
    // scale.
    const glm::mat3 cofactors(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    const float size = glm::length(cofactors[0]) + glm::length(cofactors[1]) + glm::length(cofactors[2]);
    // The dot product is the determinant. Cofactors of a mirrored model point the normals the
    // wrong way, and the sign turns them back.
    const float sign = glm::dot(x, cofactors[0]) < 0 ? -1.0f : 1.0f;
    Values.Set(ModelId, model);
    // With two axes flattened all cofactors are zero, and so is the matrix, instead of a division
    // by zero.
    Values.Set(NormalMatrixId, Mat4(cofactors * (size > 0 ? sign * 3 / size : 0)));
    // Mirroring by both the model and the view cancels out; only one of them alone reverses the
    // winding.
    glFrontFace(mirrored == m_ViewMirrored ? GL_CCW : GL_CW);
}

void PassDrawer::Draw(const Mesh& mesh, size_t subMesh, const Material& material) {
    for (const ShaderPass& pass : material.GetShader()->Passes()) DrawPass(mesh, subMesh, material, pass);
}

void PassDrawer::DrawPass(const Mesh& mesh, size_t subMesh, const Material& material, const ShaderPass& pass) {
    // The condition is asked of the material alone, while uniforms may also come from Values and
    // the globals.
    if (pass.Condition && material.GetFloat(*pass.Condition) == 0) return;
    if (!UseProgram(material, pass)) return;
    ApplyState(material, pass);
    mesh.Draw(subMesh);
}

bool PassDrawer::UseProgram(const Material& material, const ShaderPass& pass) {
    const Shader& shader = *material.GetShader();
    const ShaderParameters& globals = Graphics::Globals();
    uint64_t keywords = 0;
    for (size_t i = 0; i < shader.Keywords().size(); ++i) {
        const ShaderId keyword = shader.Keywords()[i];
        // The parser refuses more than 64 keywords, which keeps this shift within the mask.
        if (material.IsKeywordEnabled(keyword) || globals.IsKeywordEnabled(keyword)) keywords |= uint64_t{1} << i;
    }

    // `Programs` is mutable, so that it can be filled in at the first draw through a const pass.
    if (!pass.Programs) pass.Programs = std::make_shared<ShaderPrograms>();
    auto& variants = pass.Programs->Variants;
    if (!variants.contains(keywords))
        variants.emplace(keywords, ShaderPrograms::Variant{AssembleProgram(shader, pass, keywords)});
    ShaderPrograms::Variant& variant = variants.at(keywords);
    if (!variant.Program.Use()) return false;
    if (variant.Context != Gl::ContextId()) {
        variant.Context = Gl::ContextId();
        variant.Uniforms = UniformsOfCurrentProgram();
    }

    int unit = 0;
    for (const ShaderPrograms::Uniform& uniform : variant.Uniforms) {
        // The drawer's values win over the material's, and those over the globals. If none has the
        // name, `value` stays null, which both setters below accept.
        const ShaderParameters::Value* value = Values.Find(uniform.Name);
        if (!value) value = material.Find(uniform.Name);
        if (!value) value = globals.Find(uniform.Name);
        if (uniform.Type == GL_SAMPLER_2D || uniform.Type == GL_SAMPLER_2D_SHADOW) {
            // Only samplers use up a texture unit, numbered from 0 in the order of the uniforms.
            BindSampler(uniform, value, unit++);
        } else {
            SetNumbers(uniform, value);
        }
    }
    return true;
}

// Sets all of the state on each call, so that a draw doesn't depend on the one before it.
void PassDrawer::ApplyState(const Material& material, const ShaderPass& pass) const {
    const GLenum source = GlBlendFactor(pass.Source.For(material));
    const GLenum destination = GlBlendFactor(pass.Destination.For(material));
    // Source times one plus destination times zero is a plain overwrite, which needs no blending.
    SetCapability(GL_BLEND, source != GL_ONE || destination != GL_ZERO);
    // Coverage adds up whatever the colours do, so that a picture on a clear ground can be laid over another.
    glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const auto cull = Flat ? CullMode::Off : CullMode(pass.Cull.For(material));
    SetCapability(GL_CULL_FACE, cull != CullMode::Off);
    glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);

    // Without the depth test GL writes no depth either, whatever the mask. That suits flat work,
    // but a pass that merely doesn't test may still want to write, so it keeps the test on with
    // GL_ALWAYS.
    SetCapability(GL_DEPTH_TEST, !Flat);
    glDepthFunc(pass.TestsDepth.For(material) ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(pass.WritesDepth.For(material) != 0);
}

}  // namespace detail
