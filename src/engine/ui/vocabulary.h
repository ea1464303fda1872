#pragma once

// Shared by the files that teach templates the interface's elements; docs/templates.md describes them all.

#include "engine/template/template_element.h"
#include "engine/ui/rect_transform.h"

namespace Vocabulary {

/// Top, right, bottom and left, from one number, two (vertical, horizontal) or four.
struct Sides {
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    float Left = 0;
};

Sides TakeSides(TemplateElement& element, std::string_view attribute);

/// From one number for both or from two.
std::optional<Vec2> TakePair(TemplateElement& element, std::string_view attribute);

/// "center", "left", "top-right" and so on.
std::optional<Alignment> TakePlace(TemplateElement& element, std::string_view attribute);

}  // namespace Vocabulary
