/*
 * Turns a reflected value or a Json tree into JSON text in one recursive pass. The kind of each
 * type picks the form, and the parts append to one shared string. Open, Close, NextItem and
 * NextKey share a depth and an empty flag, from which commas, line breaks and indentation follow.
 * They must therefore be called in the order of the text: Open, then NextItem or NextKey before
 * each value, then Close.
 */
#include "base/json.h"
#include "base/unicode.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace {

/// Written by hand because the library's serialiser can neither escape to ASCII nor print a float in its shortest form.
class JsonWriter {
public:
    explicit JsonWriter(JsonOptions options) : m_Options(options) {}

    // Moves the text out, so it is the last call on a writer.
    std::string Finish() { return std::move(m_Text); }

    void Write(const TypeInfo& type, const void* value) {
        switch (type.Kind) {
            case TypeKind::Float: return WriteReal(*static_cast<const float*>(value));
            case TypeKind::Double: return WriteReal(*static_cast<const double*>(value));
            case TypeKind::String: return WriteString(*static_cast<const std::string*>(value));
            case TypeKind::Value: return WriteString(PrintValue(type, value));
            case TypeKind::Nullable: return WriteNullable(type, value);
            case TypeKind::List:
            case TypeKind::Map: return WriteContainer(type, value);
            case TypeKind::Record: return WriteRecord(type, value);
            // A custom type other than Json is written as null, which the reader accepts for it.
            case TypeKind::Custom: return Write(&type == &TypeOf<Json>() ? *static_cast<const Json*>(value) : Json());
            default: m_Text += PlainText(type, value);
        }
    }

private:
    static constexpr int MaxDepth = 64;

    static std::string PlainText(const TypeInfo& type, const void* value) {
        // An enumeration is written as its number, so renaming an enumerator does not change the
        // text.
        return type.Kind == TypeKind::Enum ? std::to_string(LoadInteger(type, value)) : PrintValue(type, value);
    }

    void Write(const Json& value) {
        if (value.IsArray()) {
            Open('[');
            for (const Json& item : value.AsArray()) {
                NextItem();
                Write(item);
            }
            Close(']');
        } else if (value.IsObject()) {
            Open('{');
            for (const auto& [key, item] : value.AsObject()) {
                NextKey(key);
                Write(item);
            }
            Close('}');
        } else if (value.IsString()) {
            WriteString(value.AsString());
        } else if (value.IsInteger()) {
            // No single integer type holds both -1 and 18446744073709551615, so the sign decides
            // which accessor is used. The double serves for the sign alone.
            m_Text += value.AsDouble() < 0 ? std::to_string(value.AsInt64()) : std::to_string(value.AsUInt64());
        } else if (value.IsNumber()) {
            // Must come after the integer test, because IsNumber is true for integers too, and
            // they would gain a ".0".
            WriteReal(value.AsDouble());
        } else {
            m_Text += value.IsNull() ? "null" : value.AsBool() ? "true" : "false";
        }
    }

    void WriteNullable(const TypeInfo& type, const void* value) {
        // An element leaves at least one character, even an empty string with its two quotes. An
        // unchanged length therefore means that there was no element.
        const size_t before = m_Text.size();
        type.ForEach(value, [&](const void*, void* element) { Write(type.Element(), element); });
        if (m_Text.size() == before) m_Text += "null";
    }

    void WriteContainer(const TypeInfo& type, const void* value) {
        // A type with a Key is a map and gets braces; a list has none.
        Open(type.Key ? '{' : '[');
        type.ForEach(value, [&](const void* key, void* element) {
            key ? NextKey(PrintValue(type.Key(), key)) : NextItem();
            Write(type.Element(), element);
        });
        Close(type.Key ? '}' : ']');
    }

    void WriteRecord(const TypeInfo& type, const void* object) {
        Open('{');
        for (const Member& member : type.Members()) {
            // The key is written inside the callback, so a member that Read passes over leaves
            // neither a key nor a comma.
            member.Read(object, [&](const void* value) {
                NextKey(member.Name);
                Write(*member.Type, value);
            });
        }
        Close('}');
    }

    /// JSON has no form for infinity and NaN, and null would make the whole text unreadable to the peer.
    template <class T>
    void WriteReal(T number) {
        const std::string text = fmt::to_string(std::isfinite(number) ? number : 0);
        m_Text += text;
        // Keeps a real number recognisable as one: 3 becomes "3.0", while "1e+20" stays as it is.
        if (text.find_first_of(".e") == text.npos) m_Text += ".0";
    }

    void WriteString(std::string_view text) {
        m_Text += '"';
        // Pure ASCII needs no conversion to UTF-16 and back.
        if (std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; })) {
            for (const char c : text) WriteCharacter(static_cast<char16_t>(c));
        } else if (m_Options.escapeNonAscii) {
            for (const char16_t unit : ToUtf16(text)) WriteCharacter(unit);
        } else {
            // The round trip replaces ill-formed bytes.
            for (const char c : ToUtf8(ToUtf16(text)))
                c & 0x80 ? m_Text.push_back(c) : WriteCharacter(static_cast<char16_t>(c));
        }
        m_Text += '"';
    }

    void WriteCharacter(char16_t unit) {
        // The order must match that of the letters below: a line break stands at index 4 in both
        // and gives "\n".
        constexpr std::u16string_view special = u"\"\\\b\f\n\r\t";
        if (unit >= 0x20 && unit < 0x80 && unit != '"' && unit != '\\')
            m_Text += static_cast<char>(unit);
        else if (const size_t index = special.find(unit); index != special.npos)
            m_Text += {'\\', "\"\\bfnrt"[index]};
        else
            m_Text += fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
    }

    void Open(char bracket) {
        // The limit also ends the recursion for a value that contains itself.
        if (++m_Depth > MaxDepth) throw JsonError("The value is nested too deeply, or holds itself");
        m_Text += bracket;
        m_IsEmpty = true;
    }

    void Close(char bracket) {
        // The depth drops before the line break, so the closing bracket lines up with the line
        // that opened it. An empty container stays on one line, as [] or {}.
        --m_Depth;
        if (!m_IsEmpty) BreakLine();
        m_Text += bracket;
        // The container just closed is itself an item of its parent, so the next item there needs
        // a comma.
        m_IsEmpty = false;
    }

    void NextItem() {
        // The first item clears the flag without a comma; later ones find it cleared and write
        // one.
        if (!std::exchange(m_IsEmpty, false)) m_Text += ',';
        BreakLine();
    }

    void NextKey(std::string_view key) {
        NextItem();
        WriteString(key);
        m_Text += m_Options.indent ? ": " : ":";
    }

    void BreakLine() {
        if (m_Options.indent) m_Text.append("\n").append(static_cast<size_t>(m_Depth) * 2, ' ');
    }

    JsonOptions m_Options;
    std::string m_Text;
    int m_Depth = 0;
    bool m_IsEmpty = false;
};

}  // namespace

std::string WriteJson(const TypeInfo& type, const void* value, JsonOptions options) {
    JsonWriter writer(options);
    writer.Write(type, value);
    return writer.Finish();
}
