#pragma once

#include "foundation/text.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads of a symbol that may be unset.
namespace SymbolExt {

/// "undefined" for an unset symbol.
inline std::string_view GetStrSafe(const Symbol& symbol) { return symbol.Str(); }
/// For an unset symbol, the ordinary string hash of "undefined" rather than a key's hash.
int32_t GetHashCodeSafe(const Symbol& symbol);
inline std::string GetText(const Symbol& symbol) { return GetML(symbol); }

template <class... Args>
    requires(sizeof...(Args) > 0)
std::string GetText(const Symbol& symbol, const Args&... args) {
    return GetML(symbol, args...);
}

}  // namespace SymbolExt
