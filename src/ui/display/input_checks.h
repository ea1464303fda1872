#pragma once

#include <string>
#include <string_view>

// Checks of what the player types. Forbidden words match in any case, also inside longer words.
namespace CUtilUI {

/// Puts "***" for the first occurrence of each forbidden word. Angle brackets stay as typed, never tags.
std::string ChangeBadWordChat(std::string_view text);
/// True if it holds a forbidden word.
bool CheckBadWordName(std::string_view text, bool showMessage = false);
/// True if it holds anything but letters and digits; free text, `isContent`, may also have blanks and punctuation.
bool CheckBadUnicode(std::string_view text, bool isContent = false);
bool IsValidEmail(std::string_view text);

}  // namespace CUtilUI
