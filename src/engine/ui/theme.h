#pragma once

#include "base/geometry.h"
#include "engine/ui/shape.h"
#include "engine/ui/sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The colours, shapes and styles of the interface, from the asset "default.theme". See docs/templates.md.
class Theme {
public:
    /// Attributes that an element gets unless it has them itself.
    using Style = std::vector<std::pair<std::string, std::string>>;

    /// Throws std::runtime_error for a faulty document.
    static std::shared_ptr<Theme> Parse(std::string_view document);

    /// An empty theme while none is mounted.
    static std::shared_ptr<const Theme> Current();

    /// Reads a theme colour's name or a "#RRGGBB", either followed by any of "+20" (per cent towards white),
    /// "-20" (towards black) and "/60" (per cent opaque).
    std::optional<Color> FindColor(std::string_view text) const;

    /// For code that colours things. An unknown name is an error, and gives white.
    static Color ColorOf(std::string_view name);

    /// The style named like a tag is what all elements of that tag start from.
    const Style* FindStyle(std::string_view name) const;

    /// A shape or drawing of the theme, or null. `tint` is what a drawing's "$tint" stands for.
    std::shared_ptr<Sprite> MakeSprite(std::string_view name, Color tint = Color::White) const;

private:
    struct Drawing {
        std::string svg;
        Vec4 border;
    };

    friend class ThemeReader;

    std::string FillInColors(std::string_view svg, Color tint) const;

    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, RoundedShape, std::less<>> m_Shapes;
    std::map<std::string, Drawing, std::less<>> m_Drawings;
    std::map<std::string, Style, std::less<>> m_Styles;
};
