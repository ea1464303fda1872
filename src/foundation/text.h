#pragma once

#include "base/format.h"
#include "foundation/symbol.h"

#include <span>
#include <string>
#include <string_view>

// The texts that the player reads, in the current language.

/// A key without a text shows as itself.
std::string GetML(std::string_view key);
std::string GetML(const Symbol& key);

/// A hash without a text gives the empty text.
std::string GetML(TextHash key);

/// The same for the network error texts, which are there before any table is.
std::string GetNetML(std::string_view key);

/// Fills the placeholders of a text from the tables. If they do not fit the arguments, it logs and gives the text raw.
std::string FillText(std::string_view text, std::span<const FormatArg> args);

template <class Key, class... Args>
    requires(sizeof...(Args) > 0)
std::string GetML(const Key& key, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)...};
    return FillText(GetML(key), list);
}

/// A text with a count in it: for a count of one, the key's "_ONE" text where the tables have one.
std::string GetCountML(std::string_view key, int count);

namespace CSystemString {

/// Shows every text's key in place of its words.
inline bool IsDebugString = false;

}  // namespace CSystemString
