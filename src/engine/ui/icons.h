#pragma once

#include "engine/ui/sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

/// An ".icons" file: one sprite a line, as `name glyph [colour [plate]]`. The glyph is one of the Material icon
/// font's; the plate is a drawing of the theme, which takes the colour and carries the glyph in white.
class IconList {
public:
    /// Throws std::runtime_error, with the line, for an unknown glyph, colour or plate, or a name given twice.
    static std::shared_ptr<IconList> Parse(std::string_view text);

    /// Letter case doesn't matter. Null if the list has no such sprite.
    std::shared_ptr<Sprite> Find(std::string_view name) const;

    /// The bare glyph in white, or null. This is also the sprite asset "glyph:" + name.
    static std::shared_ptr<Sprite> Glyph(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<Sprite>> m_Sprites;
};
