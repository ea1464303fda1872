#pragma once

#include "base/reflect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The form in which JSON travels to and from the game and identity services: {"msg":"<scrambled, in hexadecimal>"}.
/// It hides nothing from whoever has the client; privacy comes from HTTPS.
namespace Scrambling {

/// The wrapper itself; its JSON is the one member "msg", without spaces.
struct EncryptMsgData {
    std::optional<std::string> msg;
    REFLECT(EncryptMsgData, msg)
};

/// Two upper-case digits for each byte ("X2"), without separators.
std::string ToHexString(std::span<const uint8_t> bytes);

/// A byte from each pair of digits, read back as ASCII (a byte above 127 becomes "?"); a lone last digit is ignored.
/// Nothing for text that is not hexadecimal.
std::optional<std::string> FromHexString(std::string_view hex);

/// A character outside ASCII becomes "?", so whoever needs one to arrive escapes it in the JSON first.
std::string XORencrypt(std::string_view text, std::string_view key);

/// A lone last digit is ignored. Nothing for text that is not hexadecimal.
std::optional<std::string> XORdecrypt(std::string_view hex, std::string_view key);

/// These use the build's key. An empty text or "null" (spaces around it allowed) unwraps to itself, anything else that
/// is not wrapped to nothing.
std::string Wrap(std::string_view json);
std::optional<std::string> Unwrap(std::string_view body);

}  // namespace Scrambling
