// The attributes that size and place any element of the interface.

#include "base/strings.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vocabulary.h"

#include <fmt/core.h>
#include <algorithm>
#include <charconv>

namespace {

// The whole text must be a number: "12.5" gives 12.5, while "12px", "+5" and an empty text give
// nothing, as from_chars stops early or fails on them.
std::optional<float> ParseLength(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

/// Empty if the attribute is absent or wrong.
std::vector<float> TakeNumbers(TemplateElement& element, std::string_view attribute, std::vector<size_t> counts) {
    const std::optional<std::string> text = element.Take(attribute);
    if (!text) return {};

    const std::vector<std::string> words = SplitAny(*text, " ,", EmptyParts::Skip);
    std::vector<float> numbers;
    for (const std::string& word : words) {
        if (const std::optional<float> number = ParseLength(word)) numbers.push_back(*number);
    }
    // A word that is no number was not added, so a shorter list shows a faulty word. With counts
    // 1, 2 and 4, "4, 8" passes, while "4 8 2" and "4 x" are errors.
    if (numbers.size() == words.size() && std::ranges::count(counts, numbers.size()) > 0) return numbers;

    element.Error(fmt::format("'{}' doesn't fit {}", *text, attribute));
    return {};
}

/// What an element says about its width or its height.
struct Extent {
    enum class Kind { Unsaid, Fixed, Fill, Fit };

    Kind kind = Kind::Unsaid;
    float length = 0;
};

// The attribute goes before its half of size: size="100 50" with width="fill" fills across and is
// 50 high. Even "auto" puts size aside and leaves the extent unsaid.
Extent TakeExtent(TemplateElement& element, std::string_view attribute, std::optional<float> fromSize) {
    const std::optional<std::string> text = element.Take(attribute);
    if (!text && fromSize) return {Extent::Kind::Fixed, *fromSize};
    if (!text || *text == "auto") return {};
    if (*text == "fill") return {Extent::Kind::Fill};
    if (*text == "fit") return {Extent::Kind::Fit};
    if (const std::optional<float> length = ParseLength(*text)) return {Extent::Kind::Fixed, *length};

    element.Error(fmt::format("{} is a number, 'fill', 'fit' or 'auto', not '{}'", attribute, *text));
    return {};
}

class Placer {
public:
    explicit Placer(TemplateElement& element)
        : m_Element(element), m_Node(*element.GetNode()), m_Rect(*RectTransform::Of(element.GetNode())) {
        // Index 0 is the width and 1 the height, the same order as the axes that Anchor walks.
        // Both are read before Apply runs, because FitScrollView checks maxHeight against the
        // height.
        const std::optional<Vec2> size = Vocabulary::TakePair(element, "size");
        m_Extents[0] = TakeExtent(element, "width", size ? std::optional(size->x) : std::nullopt);
        m_Extents[1] = TakeExtent(element, "height", size ? std::optional(size->y) : std::nullopt);
    }

    void Apply() {
        const std::optional<std::string> anchor = m_Element.Take("anchor");
        const Handle<LayoutGroup> group = m_Node.Parent() ? m_Node.Parent()->GetComponent<LayoutGroup>() : nullptr;
        // An anchor takes the element out of its parent's layout group. Without one the group
        // places the element, and margin and offset are not read.
        if (group && anchor) Wishes().SetIgnoreLayout(true);

        StateWishes();
        if (!group || anchor) Anchor(anchor);
        // Comes last, as Anchor sets a pivot of its own that this replaces.
        if (const std::optional<Vec2> pivot = Vocabulary::TakePair(m_Element, "pivot")) MovePivot(*pivot);
    }

private:
    LayoutElement& Wishes() { return *m_Node.GetOrAddComponent<LayoutElement>(); }

    /// Stated even outside a row or a column: the root of a template may be put into one later.
    void StateWishes() {
        if (const auto least = m_Element.Take<float>("minWidth")) Wishes().SetMinWidth(*least);
        if (const auto least = m_Element.Take<float>("minHeight")) Wishes().SetMinHeight(*least);
        if (const auto most = m_Element.Take<float>("maxHeight")) FitScrollView(*most);

        const auto [width, height] = m_Extents;
        // Equal minimum and preferred widths, with the flexible width of 0 set below, hold the
        // element at its length in a group; SetSize gives the rectangle that length where no group
        // lays it out. A minWidth is overwritten: width="100" with minWidth="50" ends at a minimum
        // of 100.
        if (width.kind == Extent::Kind::Fixed) {
            Wishes().SetMinWidth(width.length);
            Wishes().SetPreferredWidth(width.length);
            m_Rect.SetSize(RectAxis::Horizontal, width.length);
        }
        if (height.kind == Extent::Kind::Fixed) {
            Wishes().SetMinHeight(height.length);
            Wishes().SetPreferredHeight(height.length);
            m_Rect.SetSize(RectAxis::Vertical, height.length);
        }

        // What fills starts from nothing, so that two of them side by side come out equal.
        if (width.kind == Extent::Kind::Fill) {
            // A minWidth given above stays, as max(80, 0) is 80; a negative minimum becomes 0.
            Wishes().SetMinWidth(std::max(Wishes().MinWidth(), 0.0f));
            Wishes().SetPreferredWidth(0);
        }
        // Too much content must not push what follows, such as the footer's buttons, off the screen.
        if (height.kind == Extent::Kind::Fill) Wishes().SetMinHeight(std::max(Wishes().MinHeight(), 0.0f));

        const float share = m_Element.Take<float>("share", 1);
        // An unsaid extent is left alone, which keeps a flexible size that the element's builder
        // may have given, such as a spacer's 1. Fixed and Fit get 0 and so claim no spare room.
        if (width.kind != Extent::Kind::Unsaid) Wishes().SetFlexibleWidth(width.kind == Extent::Kind::Fill ? share : 0);
        if (height.kind != Extent::Kind::Unsaid)
            Wishes().SetFlexibleHeight(height.kind == Extent::Kind::Fill ? share : 0);
    }

    void FitScrollView(float most) {
        if (!m_Node.GetComponent<ScrollRect>()) return m_Element.Error("maxHeight is for a scroll view");
        // A fixed height, its own or its template's, would hold the view at that height whatever it holds.
        if (m_Extents[1].kind == Extent::Kind::Fixed)
            return m_Element.Error("maxHeight fits the view's height to its content: give it none (height=\"auto\")");
        m_Node.GetOrAddComponent<ScrollFit>()->SetMaxHeight(most);
    }

    bool HasContentSize() const {
        return std::ranges::any_of(m_Node.GetComponents<LayoutSource>(),
                                   [](const auto& source) { return source->LayoutPriority() == 0; });
    }

    void Anchor(const std::optional<std::string>& anchor) {
        const std::optional<Alignment> place =
            anchor && *anchor != "fill" ? Vocabulary::TakePlace(m_Element, "anchor") : std::nullopt;
        const bool isSized = m_Extents[0].kind == Extent::Kind::Fixed || m_Extents[1].kind == Extent::Kind::Fixed;
        // Decides what an unsaid extent means: fit if there is content and either a place is named
        // or, without an anchor, the other extent is fixed; otherwise fill. So an element with
        // content and just width="200" takes its height from the content, and with neither size
        // nor anchor it fills its parent.
        const bool fitsContent = (place || (isSized && !anchor)) && HasContentSize();
        const Vocabulary::Sides margin = Vocabulary::TakeSides(m_Element, "margin");
        const Vec2 before(margin.Left, margin.Bottom);
        const Vec2 after(margin.Right, margin.Top);

        const Alignment alignment = place.value_or(Alignment::MiddleCenter);
        // Places count downwards and the rectangle's y runs upwards, hence the 1 minus:
        // "top-right" gives the pivot (1, 1). Both anchors start at that point and are pulled
        // apart on an axis that fills.
        Vec2 pivot(AlignmentFraction(alignment, 0), 1 - AlignmentFraction(alignment, 1));
        Vec2 min = pivot;
        Vec2 max = pivot;
        Vec2 size;
        for (int axis = 0; axis < 2; ++axis) {
            Extent::Kind kind = m_Extents[axis].kind;
            if (anchor == "fill") kind = Extent::Kind::Fill;
            if (kind == Extent::Kind::Unsaid) kind = fitsContent ? Extent::Kind::Fit : Extent::Kind::Fill;

            size[axis] = m_Extents[axis].length;
            if (kind == Extent::Kind::Fill) {
                min[axis] = 0;
                max[axis] = 1;
                pivot[axis] = 0.5f;
                size[axis] = -before[axis] - after[axis];
            } else if (kind == Extent::Kind::Fit) {
                ContentSizeFitter& fitter = *m_Node.GetOrAddComponent<ContentSizeFitter>();
                axis == 0 ? fitter.SetHorizontalFit(FitMode::PreferredSize)
                          : fitter.SetVerticalFit(FitMode::PreferredSize);
            }
        }

        const Vec2 offset = Vocabulary::TakePair(m_Element, "offset").value_or(Vec2());
        m_Rect.SetPivot(pivot);
        // The margin counts from the side that the pivot is on: the left margin at the left, minus
        // the right margin at the right, half their difference in the middle. Filling a parent 400
        // wide with margins 10 and 20 gives size -30 and position 10 * 0.5 - 20 * 0.5 = -5, so the
        // element runs from 10 to 380.
        m_Rect.Place(min, max, before * (1.0f - pivot) - after * pivot + offset, size);
    }

    // Reads the edges before the pivot changes and sets them again after, so that the element
    // stays where it was.
    void MovePivot(Vec2 pivot) {
        const Vec2 min = m_Rect.OffsetMin();
        const Vec2 max = m_Rect.OffsetMax();
        m_Rect.SetPivot(pivot);
        m_Rect.SetOffsets(min, max);
    }

    TemplateElement& m_Element;
    Node& m_Node;
    RectTransform& m_Rect;
    Extent m_Extents[2];
};

// Nodes of the world have sizes and heights of their own, which are left to their components.
const TemplateAttributes PlacementAttributes([](TemplateElement& element) {
    const Handle<Node> node = element.GetNode();
    if (node->GetRect() || node->GetComponent<CanvasBehaviour>() || element.Has("anchor")) Placer(element).Apply();
});

}  // namespace

namespace Vocabulary {

Sides TakeSides(TemplateElement& element, std::string_view attribute) {
    const std::vector<float> numbers = TakeNumbers(element, attribute, {1, 2, 4});
    if (numbers.empty()) return {};

    const size_t count = numbers.size();
    // The index wraps round: with "4 8", top and bottom get numbers[0] = 4, and right and left get
    // numbers[1] = 8. A single number goes to all four sides.
    return {numbers[0], numbers[1 % count], numbers[2 % count], numbers[3 % count]};
}

std::optional<Vec2> TakePair(TemplateElement& element, std::string_view attribute) {
    const std::vector<float> numbers = TakeNumbers(element, attribute, {1, 2});
    return numbers.empty() ? std::nullopt : std::optional(Vec2(numbers.front(), numbers.back()));
}

std::optional<Alignment> TakePlace(TemplateElement& element, std::string_view attribute) {
    // The order must match the numbering of Alignment, as the index is cast to it: "right" is 5,
    // the last of the middle row.
    constexpr std::string_view Places[] = {"top-left", "top",         "top-right", "left",        "center",
                                           "right",    "bottom-left", "bottom",    "bottom-right"};
    const std::optional<std::string> text = element.Take(attribute);
    if (!text) return std::nullopt;

    const auto* found = std::ranges::find(Places, *text);
    if (found != std::end(Places)) return Alignment(found - Places);
    element.Error(fmt::format("{} is a place such as 'center', 'left' or 'top-right', not '{}'", attribute, *text));
    return std::nullopt;
}

}  // namespace Vocabulary
