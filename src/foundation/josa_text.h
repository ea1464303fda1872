#pragma once

#include <string>
#include <string_view>

/// Korean particles depend on the syllable before them, so a text that has a name put into it writes both forms as
/// one marker, such as "(이)가".
namespace CJosaText {

/// Replaces every marker with the form that fits the character before it.
std::string ReplaceJosa(std::string_view text);

/// Whether this is a Hangul syllable with a final consonant.
bool HasJong(char32_t character);
bool HasJongExceptRieul(char32_t character);

}  // namespace CJosaText
