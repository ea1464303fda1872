#pragma once

// Private to the engine's drawing code. Nothing here may be called unless Display::IsDrawing().

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include "base/geometry.h"

namespace Gl {

/// Identifies the open context; 0 while there is none. Caches of GL objects compare it to notice a reopened display.
int ContextId();

/// Owns one GL object. It is made on first use, and made anew if the display has been reopened since.
class Object {
public:
    enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

    explicit Object(Kind kind) : m_Kind(kind) {}
    Object(Object&& other) noexcept;
    Object& operator=(Object&& other) noexcept;
    ~Object() { Reset(); }

    GLuint Id();
    bool Exists() const { return m_Id != 0 && m_Context == ContextId(); }
    void Reset();

private:
    Kind m_Kind;
    GLuint m_Id = 0;
    int m_Context = 0;
};

/// A shader program, compiled when first used. The version and precision lines are added to both sources;
/// attributes are placed with `layout(location = N)`.
class Program {
public:
    Program(std::string name, std::string vertexSource, std::string fragmentSource);

    /// False, after one logged error, if the program doesn't compile.
    bool Use();

    /// -1 for a uniform that the program lacks; setting such a one does nothing.
    GLint Location(std::string_view uniform);

    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, Vec2 value);
    void Set(std::string_view uniform, Vec3 value);
    void Set(std::string_view uniform, Vec4 value);
    void Set(std::string_view uniform, const Mat4& value);
    void Set(std::string_view uniform, const Mat4* values, std::size_t count);

private:
    bool Link();

    std::string m_Name;
    std::string m_VertexSource;
    std::string m_FragmentSource;
    Object m_Program{Object::Kind::Program};
    bool m_Linked = false;
    std::vector<std::pair<std::string, GLint>> m_Locations;
};

class Buffer {
public:
    /// GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit Buffer(GLenum target) : m_Target(target) {}

    bool Exists() const { return m_Buffer.Exists(); }
    void Bind();
    void Upload(const void* data, std::size_t bytes, GLenum usage = GL_STATIC_DRAW);
    void Update(std::size_t offset, const void* data, std::size_t bytes);

private:
    GLenum m_Target;
    Object m_Buffer{Object::Kind::Buffer};
};

class VertexArray {
public:
    bool Exists() const { return m_Array.Exists(); }
    void Bind() { glBindVertexArray(m_Array.Id()); }

private:
    Object m_Array{Object::Kind::VertexArray};
};

/// Describes and enables one attribute of the bound vertex buffer. Integer types reach the shader as floats.
void Attribute(GLuint location, int components, GLenum type, bool normalised, std::size_t stride, std::size_t offset);

/// Every draw goes through one of these three, which count it.
void DrawElements(GLenum mode, std::size_t count, GLenum indexType, std::size_t byteOffset = 0);
void DrawArrays(GLenum mode, std::size_t first, std::size_t count);
/// Covers the viewport with the program in use, whose vertex source is FullScreenVertexSource.
void DrawFullScreen();

/// Gives the fragment shader `in vec2 vUv`.
extern const char* const FullScreenVertexSource;

}  // namespace Gl

namespace detail {
void SetGlContextOpen(bool open);
int TakeDrawCallCount();
}  // namespace detail
