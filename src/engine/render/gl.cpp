/*
 * Wraps OpenGL ES objects, shader programs, buffers and draws so that they can outlive a display
 * that is closed and reopened. A handle remembers the number of the context it was made in, and
 * counts as missing once that number is no longer current. Programs compile and link on first use,
 * and draws add to a counter that is read and zeroed in one step. Uniforms and attributes act on
 * whatever GL has in use or bound, so the order of calls matters.
 */
#include "engine/render/gl.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"

namespace {

int openContext = 0;
int contextsOpened = 0;
int drawCallCount = 0;

constexpr const char* ShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

bool AttachShader(GLuint program, GLenum stage, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    // The preamble goes first because GLSL wants #version ahead of everything else.
    const char* parts[] = {ShaderPreamble, source.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) {
        glAttachShader(program, shader);
    } else {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Error("Shader {} doesn't compile: {}", name, message);
    }
    // An attached shader is only marked here, and GL frees it along with its program; one that
    // failed goes at once.
    glDeleteShader(shader);
    return compiled;
}

}  // namespace

// Numbers are not reused: the first opening is 1, closing gives 0, the next opening is 2. Handles
// made in context 1 therefore don't pass for objects of context 2.
void detail::SetGlContextOpen(bool open) { openContext = open ? ++contextsOpened : 0; }

int detail::TakeDrawCallCount() { return std::exchange(drawCallCount, 0); }

namespace Gl {

const char* const FullScreenVertexSource = R"(
out vec2 vUv;
void main() {
    vUv = vec2((gl_VertexID & 1) * 2, gl_VertexID & 2);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
})";

int ContextId() { return openContext; }

Object::Object(Object&& other) noexcept
    : m_Kind(other.m_Kind), m_Id(std::exchange(other.m_Id, 0)), m_Context(other.m_Context) {}

Object& Object::operator=(Object&& other) noexcept {
    // Swapping hands the old GL object to `other`, whose destructor deletes it, and makes
    // self-assignment harmless.
    std::swap(m_Kind, other.m_Kind);
    std::swap(m_Id, other.m_Id);
    std::swap(m_Context, other.m_Context);
    return *this;
}

GLuint Object::Id() {
    if (Exists()) return m_Id;

    m_Context = ContextId();
    switch (m_Kind) {
        case Kind::Buffer: glGenBuffers(1, &m_Id); break;
        case Kind::VertexArray: glGenVertexArrays(1, &m_Id); break;
        case Kind::Texture: glGenTextures(1, &m_Id); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &m_Id); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &m_Id); break;
        case Kind::Program: m_Id = glCreateProgram(); break;
    }
    return m_Id;
}

void Object::Reset() {
    // An id from an earlier context is just forgotten. The same number may name another object in
    // the present one, which deleting would destroy.
    if (Exists()) {
        switch (m_Kind) {
            case Kind::Buffer: glDeleteBuffers(1, &m_Id); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &m_Id); break;
            case Kind::Texture: glDeleteTextures(1, &m_Id); break;
            case Kind::Framebuffer: glDeleteFramebuffers(1, &m_Id); break;
            case Kind::Renderbuffer: glDeleteRenderbuffers(1, &m_Id); break;
            case Kind::Program: glDeleteProgram(m_Id); break;
        }
    }
    m_Id = 0;
}

Program::Program(std::string name, std::string vertexSource, std::string fragmentSource)
    : m_Name(std::move(name)), m_VertexSource(std::move(vertexSource)), m_FragmentSource(std::move(fragmentSource)) {}

bool Program::Use() {
    // Link creates the program object even when it fails, so Exists() holds afterwards and a
    // broken shader is neither recompiled nor logged again on each use.
    if (!m_Program.Exists()) m_Linked = Link();
    if (m_Linked) glUseProgram(m_Program.Id());
    return m_Linked;
}

bool Program::Link() {
    // Locations belong to one linked program, and any -1 stored before linking has to go too.
    m_Locations.clear();
    const GLuint program = m_Program.Id();
    if (!AttachShader(program, GL_VERTEX_SHADER, m_VertexSource, m_Name)) return false;
    if (!AttachShader(program, GL_FRAGMENT_SHADER, m_FragmentSource, m_Name)) return false;

    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char message[2048] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        Log::Error("Shader {} doesn't link: {}", m_Name, message);
    }
    return linked;
}

GLint Program::Location(std::string_view uniform) {
    for (const auto& [name, location] : m_Locations) {
        if (name == uniform) return location;
    }
    // A missing uniform is stored as -1 as well, so GL is asked for each name once per link.
    auto& [name, location] = m_Locations.emplace_back(uniform, -1);
    if (m_Linked) location = glGetUniformLocation(m_Program.Id(), name.c_str());
    return location;
}

// This and the other setters write to the program in use, so a successful Use() comes first.
void Program::Set(std::string_view uniform, int value) { glUniform1i(Location(uniform), value); }

void Program::Set(std::string_view uniform, float value) { glUniform1f(Location(uniform), value); }

void Program::Set(std::string_view uniform, Vec2 value) { glUniform2f(Location(uniform), value.x, value.y); }

void Program::Set(std::string_view uniform, Vec3 value) { glUniform3fv(Location(uniform), 1, glm::value_ptr(value)); }

void Program::Set(std::string_view uniform, Vec4 value) { glUniform4fv(Location(uniform), 1, glm::value_ptr(value)); }

void Program::Set(std::string_view uniform, const Mat4& value) { Set(uniform, &value, 1); }

void Program::Set(std::string_view uniform, const Mat4* values, std::size_t count) {
    // With a count of zero the pointer isn't read, so an empty array may pass null.
    if (count > 0) glUniformMatrix4fv(Location(uniform), GLsizei(count), GL_FALSE, glm::value_ptr(*values));
}

// Binding an index buffer also records it in the vertex array bound at the time, so Upload and
// Update can change that array's indices.
void Buffer::Bind() { glBindBuffer(m_Target, m_Buffer.Id()); }

void Buffer::Upload(const void* data, std::size_t bytes, GLenum usage) {
    Bind();
    glBufferData(m_Target, GLsizeiptr(bytes), data, usage);
}

void Buffer::Update(std::size_t offset, const void* data, std::size_t bytes) {
    Bind();
    // Writes into storage that Upload has made; the range must lie within it.
    glBufferSubData(m_Target, GLintptr(offset), GLsizeiptr(bytes), data);
}

void Attribute(GLuint location, int components, GLenum type, bool normalised, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // GL ties the attribute to the vertex buffer bound now, and takes the byte offset in the guise
    // of a pointer.
    glVertexAttribPointer(location, components, type, normalised, GLsizei(stride), reinterpret_cast<void*>(offset));
}

void DrawElements(GLenum mode, std::size_t count, GLenum indexType, std::size_t byteOffset) {
    ++drawCallCount;
    glDrawElements(mode, GLsizei(count), indexType, reinterpret_cast<void*>(byteOffset));
}

void DrawArrays(GLenum mode, std::size_t first, std::size_t count) {
    ++drawCallCount;
    glDrawArrays(mode, GLint(first), GLsizei(count));
}

void DrawFullScreen() {
    glBindVertexArray(0);
    // The vertex source builds corners from gl_VertexID alone: (-1, -1), (3, -1) and (-1, 3). This
    // one triangle covers the viewport, where vUv runs from 0 to 1, and needs no buffer.
    DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace Gl
