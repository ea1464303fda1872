/*
 * Backs text-key symbols with hashing beyond ASCII, text lookup and reflection.
 */
#include "foundation/symbol.h"

#include "base/unicode.h"
#include "data/text/text_tables.h"

void Symbol::SetStr(std::string_view key) {
    m_Str = key;
    m_nHashCode = GetCustomHashCode(key);
    m_IsSet = true;
}

std::string Symbol::GetText() const { return TextTables::Instance().GetText(*this); }

// Hashes the whole key afresh in upper-case UTF-16 units, wrapping at 32 bits. A step is hash * 31
// + unit - 48, so "ab" would give 17 and then 17 * 31 + 18 = 545, just as the ASCII path does.
TextHash Symbol::HashUnicodeKey(std::string_view key) {
    uint32_t hash = 0;
    for (const char16_t unit : ToUtf16(ToUpper(key))) hash = HashStep(hash, unit);
    return {static_cast<int32_t>(hash)};
}

void DescribeType(TypeInfo& type, TypeTag<Symbol>) {
    type.Kind = TypeKind::Value;
    type.Parse = [](void* value, std::string_view text) {
        // An empty text still makes the symbol a set one.
        static_cast<Symbol*>(value)->SetStr(text);
        return true;
    };
    type.Print = [](const void* value) { return static_cast<const Symbol*>(value)->ToString(); };
}
