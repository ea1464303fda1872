/*
 * Gives a symbol's hash, or for an unset one a `std::hash` value computed once.
 */
#include "foundation/symbol_ext.h"

#include <functional>

int32_t SymbolExt::GetHashCodeSafe(const Symbol& symbol) {
    if (symbol) return symbol.HashCode().Value;
    static const auto undefined = int32_t(std::hash<std::string_view>()(Symbol::UNDEFINED_STR));
    return undefined;
}
