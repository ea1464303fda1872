#pragma once

#include "base/pointers.h"

#include <string>
#include <string_view>

class RawImage;

namespace SocialTexts {

/// What another player wrote, to be set in a text that understands markup: every tag shows as typed.
std::string Unmarked(std::string_view written);

}  // namespace SocialTexts

/// Puts the emoticon's picture in the image. False, and the image as it was, for an emoticon that the table or the
/// pictures lack.
bool ShowEmoticon(const Handle<RawImage>& image, int emoticonID);
