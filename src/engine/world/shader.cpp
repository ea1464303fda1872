#include "engine/world/shader.h"

#include "engine/log.h"
#include "engine/world/builtin_shaders.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

int ShaderPass::Setting::For(const ShaderParameters& material) const {
    // Parameters are floats, so the number is rounded: 1.9999 counts as 2.
    return Parameter ? RoundToInt(material.GetFloat(*Parameter)) : Fixed;
}

class Shader::Parser {
public:
    explicit Parser(Shader& shader) : m_Shader(shader), m_Code(&shader.m_Common) {}

    void Read(std::string_view text) {
        std::istringstream lines{std::string(text)};
        for (std::string line; std::getline(lines, line);) {
            ++m_Line;
            // Only an `@` in the first column makes a directive; an indented one is passed on as
            // GLSL.
            if (line.starts_with('@')) {
                m_Words = std::istringstream(line.substr(1));
                ReadDirective(Word());
                continue;
            }
            // The prefix "#if" takes in #ifdef and #ifndef as well.
            if (line.starts_with("#if") || line.starts_with("#elif")) NoteKeywords(line);
            *m_Code += line + '\n';
        }

        // These checks need the whole text, so their errors carry the number of the last line. A
        // shadow pass counts for neither of them.
        if (m_Shader.m_Passes.empty()) Fail("there is no @pass");
        const auto lacksCode = [](const ShaderPass& pass) { return pass.Fragment.empty(); };
        if (std::ranges::any_of(m_Shader.m_Passes, lacksCode)) Fail("a pass has no @fragment");
    }

private:
    [[noreturn]] void Fail(std::string_view fault) const {
        throw std::runtime_error(fmt::format("line {}: {}", m_Line, fault));
    }

    std::string Word() {
        std::string word;
        if (!(m_Words >> word)) Fail("a value is missing");
        return word;
    }

    float Number() {
        const std::optional<float> number = ParseFloat(Word());
        if (!number) Fail("a number is expected");
        return *number;
    }

    /// One of `names`, which stand for 0, 1, 2 and so on, or a parameter.
    ShaderPass::Setting Choice(std::initializer_list<std::string_view> names) {
        const std::string word = Word();
        // The position in the list is the setting's number: "front" among "off", "front", "back"
        // gives 1, which is CullMode::Front.
        if (const auto found = std::ranges::find(names, word); found != names.end())
            return {int(found - names.begin())};
        if (!m_Shader.m_Defaults.Has(word)) Fail("'" + word + "' is neither a known setting nor a parameter");
        return {0, ShaderId(word)};
    }

    ShaderPass::Setting Factor() {
        return Choice({"Zero", "One", "DstColor", "SrcColor", "OneMinusDstColor", "SrcAlpha", "OneMinusSrcColor",
                       "DstAlpha", "OneMinusDstAlpha", "SrcAlphaSaturate", "OneMinusSrcAlpha"});
    }

    // Adds the uniform's declaration to the common code, so both stages of every pass can use the
    // parameter without declaring it.
    void Declare(std::string_view type, const std::string& name, ShaderParameters::Value value) {
        m_Shader.m_Defaults.Set(name, std::move(value));
        m_Shader.m_Common += fmt::format("uniform {} {};\n", type, name);
    }

    void ReadDirective(const std::string& directive) {
        if (directive == "queue") {
            m_Shader.m_Queue = RoundToInt(Number());
        } else if (directive == "tag") {
            const std::string name = Word();
            m_Shader.m_Tags[name] = Word();
        } else if (directive == "float") {
            // Read in a statement of its own, because the order in which a call's arguments are
            // evaluated is unspecified.
            const std::string name = Word();
            Declare("float", name, Vec4(Number(), 0, 0, 0));
        } else if (directive == "vector") {
            const std::string name = Word();
            // The braces matter: they evaluate the four numbers from left to right, which
            // parentheses would not guarantee.
            Declare("vec4", name, Vec4{Number(), Number(), Number(), Number()});
        } else if (directive == "texture") {
            Declare("sampler2D", Word(), Shared<Texture>());
        } else if (directive == "pass") {
            std::string name;
            // Not read with Word(), which would fail on a bare `@pass`. Names other than "shadow"
            // make an ordinary pass.
            m_Words >> name;
            // Adding a pass may move the earlier ones in memory, so both pointers are set anew. A
            // second shadow pass replaces the first.
            m_Pass = name == "shadow" ? &m_Shader.m_ShadowPass.emplace() : &m_Shader.m_Passes.emplace_back();
            // Code between `@pass` and the next `@vertex` or `@fragment` goes to the common code,
            // which every pass gets.
            m_Code = &m_Shader.m_Common;
        } else {
            ReadPassDirective(directive);
        }
    }

    void ReadPassDirective(const std::string& directive) {
        if (!m_Pass) Fail("@" + directive + " is unknown outside a pass");

        if (directive == "vertex") {
            m_Code = &m_Pass->Vertex;
        } else if (directive == "fragment") {
            m_Code = &m_Pass->Fragment;
        } else if (directive == "blend") {
            m_Pass->Source = Factor();
            m_Pass->Destination = Factor();
        } else if (directive == "cull") {
            m_Pass->Cull = Choice({"off", "front", "back"});
        } else if (directive == "zwrite") {
            m_Pass->WritesDepth = Choice({"off", "on"});
        } else if (directive == "ztest") {
            m_Pass->TestsDepth = Choice({"off", "on"});
        } else if (directive == "when") {
            // With no names to choose from, only a declared parameter is accepted, so Parameter is
            // set whenever this returns.
            m_Pass->Condition = Choice({}).Parameter;
        } else {
            Fail("@" + directive + " is unknown");
        }
    }

    void NoteKeywords(std::string line) {
        // Leaves just the words: "#if defined(_A) || B2 > 1" becomes if, defined, _A, B2 and 1, of
        // which _A and B2 are keywords by their first character.
        std::ranges::replace_if(line, [](unsigned char c) { return !std::isalnum(c) && c != '_'; }, ' ');
        std::istringstream words(line);
        std::vector<ShaderId>& keywords = m_Shader.m_Keywords;
        for (std::string word; words >> word;) {
            const bool isKeyword = word[0] == '_' || std::isupper(static_cast<unsigned char>(word[0]));
            // The order of first appearance gives each keyword its bit in the key of the compiled
            // programs.
            if (isKeyword && std::ranges::find(keywords, ShaderId(word)) == keywords.end()) keywords.emplace_back(word);
        }
        // That key is a 64-bit mask.
        if (keywords.size() > 64) Fail("there are more than 64 keywords");
    }

    Shader& m_Shader;
    std::string* m_Code;
    ShaderPass* m_Pass = nullptr;
    std::istringstream m_Words;
    int m_Line = 0;
};

Shader::Shader(std::string name, std::string_view text) : m_Name(std::move(name)) { Parser(*this).Read(text); }

Shared<Shader> Shader::Decode(std::string name, std::string_view text) {
    try {
        return MakeShared<Shader>(name, text);
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the shader {}: {}", name, error.what());
    }
    const auto standIn = MakeShared<Shader>(std::move(name), detail::BuiltinShaderText("Error"));
    standIn->m_Supported = false;
    return standIn;
}

Shared<Shader> Shader::Builtin(std::string_view name) {
    // Keeps each built-in shader after its first use, so later callers share it and its compiled
    // programs. std::less<> allows a lookup by string_view without making a string.
    static std::map<std::string, Shared<Shader>, std::less<>> made;
    if (const auto found = made.find(name); found != made.end()) return found->second;

    const std::string_view text = detail::BuiltinShaderText(name);
    // Returns before the map is touched, so unknown names leave no entry behind.
    if (text.empty()) return nullptr;
    return made[std::string(name)] = MakeShared<Shader>(std::string(name), text);
}

std::string Shader::Tag(std::string_view name) const {
    const auto found = m_Tags.find(name);
    return found == m_Tags.end() ? std::string() : found->second;
}
