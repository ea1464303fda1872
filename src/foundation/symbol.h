#pragma once

#include "base/reflect.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

/// The hash of a text key, under which the text tables hold its text. The default, 0, is "no text".
struct TextHash {
    int32_t Value = 0;

    explicit constexpr operator bool() const { return Value != 0; }
    friend constexpr auto operator<=>(TextHash, TextHash) = default;
};

/// A text key with its hash. Records hold these in place of words; keys that differ only in case name the same text.
///
/// A default symbol is unset, like that of a column which the row lacks: it tests false, its key reads "undefined"
/// and its text is empty.
class Symbol {
public:
    static constexpr std::string_view UNDEFINED_STR = "undefined";

    Symbol() = default;
    explicit Symbol(std::string_view key) : m_Str(key), m_nHashCode(GetCustomHashCode(key)), m_IsSet(true) {}

    static Symbol Parse(std::string_view key) { return Symbol(key); }

    /// Works at compile time for keys in ASCII.
    static constexpr TextHash GetCustomHashCode(std::string_view key) {
        uint32_t hash = 0;
        for (const char c : key) {
            if (c & 0x80) return HashUnicodeKey(key);
            hash = HashStep(hash, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        return {static_cast<int32_t>(hash)};
    }

    void SetStr(std::string_view key);
    /// Leaves the key as it is.
    void SetHashCode(TextHash hash) { m_nHashCode = hash; }
    std::string_view Str() const { return m_IsSet ? std::string_view(m_Str) : UNDEFINED_STR; }
    std::string ToString() const { return std::string(Str()); }
    TextHash HashCode() const { return m_nHashCode; }
    explicit operator bool() const { return m_IsSet; }

    /// The text in the current language. GetML(symbol, ...) of foundation/text.h fills placeholders too.
    std::string GetText() const;

    friend bool operator==(const Symbol&, const Symbol&) = default;

private:
    static constexpr uint32_t HashStep(uint32_t hash, uint32_t utf16Unit) { return hash * 31 + utf16Unit - '0'; }
    static TextHash HashUnicodeKey(std::string_view key);

    std::string m_Str;
    TextHash m_nHashCode = GetCustomHashCode(UNDEFINED_STR);
    bool m_IsSet = false;
};

void DescribeType(TypeInfo& type, TypeTag<Symbol>);
