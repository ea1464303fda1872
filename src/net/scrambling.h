#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The form in which JSON travels to and from the game and identity services: {"msg":"<scrambled, in hexadecimal>"}.
/// It hides nothing from whoever has the client; privacy comes from HTTPS.
namespace Scrambling {

/// A character outside ASCII becomes "?", so whoever needs one to arrive escapes it in the JSON first.
std::string XORencrypt(std::string_view text, std::string_view key);

/// A lone last digit is ignored. Nothing for text that is not hexadecimal.
std::optional<std::string> XORdecrypt(std::string_view hex, std::string_view key);

/// These use the build's key. An empty text or "null" unwraps to itself, anything else that is not wrapped to nothing.
std::string Wrap(std::string_view json);
std::optional<std::string> Unwrap(std::string_view body);

}  // namespace Scrambling
