/*
 * Works out what rows, columns and grids ask for, and places their children. The width gather
 * collects the children into `m_Children`, and the later passes reuse that list, so it has to run
 * first. Lines add up wishes along their main axis and take the largest across it, then divide the
 * real length by those totals. Grids ignore the children's wishes: they set the cell size in the
 * width pass and the positions in the height pass.
 */
#include "engine/ui/layout_groups.h"

#include <algorithm>
#include <climits>

namespace {

// True only for an explicit flexible width or height of 0; the default of -1 leaves the child free
// to stretch.
bool IsRigid(const RectTransform& child, int axis) {
    const Handle<LayoutElement> wishes = child.GetComponent<LayoutElement>();
    return wishes && wishes->GetLayoutSizes(axis).Flexible == 0;
}

bool IsOutOfLayout(const Node& node) {
    return std::ranges::any_of(node.ComponentList(), [](const Component* component) {
        const auto* element = dynamic_cast<const LayoutElement*>(component);
        return element && element->IsEnabled() && element->IgnoreLayout();
    });
}

// Rounds up: 7 cells at 3 per line make 3 lines, and no cells make none. The remainder is tested
// rather than `cellsPerLine - 1` added, which would overflow when `CellCount` returns `INT_MAX`.
// `cellsPerLine` must not be 0.
int LinesFor(int cells, int cellsPerLine) { return cells / cellsPerLine + (cells % cellsPerLine != 0 ? 1 : 0); }

}  // namespace

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_Children.clear();
    for (const Node* child : GetNode()->ChildList()) {
        if (child->IsActiveInTree() && child->GetRect() && !IsOutOfLayout(*child))
            m_Children.push_back(child->GetRect());
    }
}

void LayoutGroup::OnSettingChanged() { MarkOwnLayoutDirty(); }

float LayoutGroup::StartOffset(int axis, float requiredLength) const {
    // With a size of 200, margins of 10 and 10 and a length of 100, 80 is spare; an alignment
    // fraction of 0.5 then starts at 10 + 40 = 50. Content that is too long makes this negative
    // and moves the start back by the same fraction.
    const float spare = GetRect()->Size()[axis] - requiredLength - float(m_Padding.Total(axis));
    return float(m_Padding.Leading(axis)) + spare * AlignmentFraction(m_ChildAlignment, axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, std::optional<float> length, float scale) {
    Vec2 size = child.SizeDelta();
    if (length) size[axis] = *length;

    Vec2 place = child.AnchoredPosition();
    // The anchored position is that of the pivot, and y grows upwards from the top edge. At
    // position 10, a child 40 high with pivot 0.5 and scale 1 gets y = -10 - 20 = -30. The other
    // axis keeps its place.
    place[axis] =
        axis == 0 ? position + size.x * child.Pivot().x * scale : -position - size.y * (1 - child.Pivot().y) * scale;
    child.Place({0, 1}, {0, 1}, place, size);
}

void LineLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0);
}

LayoutSizes LineLayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    const float own = child.SizeDelta()[axis];
    // A child that the group doesn't size asks for exactly its present size.
    LayoutSizes sizes = Controls(axis) ? QueryLayoutSizes(child, axis) : LayoutSizes{own, own, 0};
    if (axis == 0 ? m_ForceExpandWidth : m_ForceExpandHeight) sizes.Flexible = std::max(sizes.Flexible, 1.0f);
    return sizes;
}

float LineLayoutGroup::ChildScale(const RectTransform& child, int axis) const {
    return (axis == 0 ? m_UseChildScaleWidth : m_UseChildScaleHeight) ? child.GetNode()->LocalScale()[axis] : 1;
}

void LineLayoutGroup::CalculateAlongAxis(int axis) {
    const bool inLine = axis == MainAxis();
    const auto combine = [inLine](float& total, float value) {
        total = inLine ? total + value : std::max(total, value);
    };

    // Children destroyed since the width gather would otherwise still count in the gaps, and be
    // dereferenced below.
    std::erase(m_Children, nullptr);
    LayoutSizes total{0, 0, 0};
    for (const Handle<RectTransform>& child : m_Children) {
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        const float scale = ChildScale(*child, axis);
        combine(total.Min, sizes.Min * scale);
        combine(total.Preferred, sizes.Preferred * scale);
        combine(total.Flexible, sizes.Flexible * scale);
    }

    // The check for an empty list also keeps the unsigned `size() - 1` from wrapping round.
    const float gaps = inLine && !m_Children.empty() ? m_Spacing * float(m_Children.size() - 1) : 0;
    // Preferred widths of 50 and 70 with spacing 10 and margins of 5 and 5 total 140. The flexible
    // total is a number of shares, so it gets no margins.
    const float fixed = float(Padding().Total(axis)) + gaps;
    m_Totals[axis] = {total.Min + fixed, std::max(total.Min, total.Preferred) + fixed, total.Flexible};
}

void LineLayoutGroup::PlaceAlongAxis(int axis, Variation variation) {
    if (axis == MainAxis())
        PlaceInLine(axis, variation);
    else
        PlaceAcross(axis, variation.Offset);
}

void LineLayoutGroup::PlaceAcross(int axis, float offset) {
    const float length = GetRect()->Size()[axis];
    const float inner = length - float(Padding().Total(axis));
    const float alignment = AlignmentFraction(ChildAlignment(), axis);

    for (size_t i = 0; i < m_Children.size(); ++i) {
        RectTransform* child = m_Children[i].Get();
        if (!child) continue;
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        const float scale = ChildScale(*child, axis);
        const bool stretches = sizes.Flexible > 0 || (m_StretchAcross && Controls(axis) && !IsRigid(*child, axis));
        // With 80 inside the margins, a child with minimum 20 and preferred 50 gets 50, or 80 if
        // it stretches. A minimum of 90 wins over the margins.
        const float required = Clamp(inner, sizes.Min, stretches ? length : sizes.Preferred);
        const float start = offset + StartOffset(axis, required * scale);
        if (Controls(axis))
            PlaceChild(*child, axis, start, required, scale);
        else
            PlaceChild(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment, {}, scale);
    }
}

void LineLayoutGroup::PlaceInLine(int axis, Variation variation) {
    const LayoutSizes total = m_Totals[axis];
    const float length = GetRect()->Size()[axis];
    const float surplus = length - total.Preferred;
    const float alignment = variation.ExpandFit ? 0 : AlignmentFraction(ChildAlignment(), axis);
    // How far the length lies between the two totals. With 100 and 200, a length of 150 gives 0.5,
    // so a child with minimum 20 and preferred 60 gets 40.
    const float towardsPreferred = InverseLerp(total.Min, total.Preferred, length);

    float position = float(Padding().Leading(axis));
    float perFlexible = 0;
    // The total already contains the margins and `StartOffset` subtracts them itself, so they are
    // taken out here.
    if (surplus > 0 && total.Flexible == 0)
        position = variation.Offset + StartOffset(axis, total.Preferred - float(Padding().Total(axis)));
    else if (surplus > 0) {
        const float shares = total.Flexible - (variation.ExpandFit ? 1 : 0);
        // A surplus of 100 over 0.5 shares gives 200 a share, so the children take all of it; with
        // `AtLeastOneShare` it is 100 a share and they take 50.
        perFlexible = surplus / (variation.AtLeastOneShare ? std::max(shares, 1.0f) : shares);
    }

    for (size_t i = 0; i < m_Children.size(); ++i) {
        RectTransform* child = m_Children[m_ReverseArrangement ? m_Children.size() - 1 - i : i].Get();
        if (!child) continue;
        const LayoutSizes sizes = GetChildSizes(*child, axis);
        const float scale = ChildScale(*child, axis);
        const float share = Lerp(sizes.Min, sizes.Preferred, towardsPreferred) + sizes.Flexible * perFlexible;
        if (Controls(axis))
            PlaceChild(*child, axis, position, share, scale);
        else
            PlaceChild(*child, axis, position + (share - child->SizeDelta()[axis]) * alignment, {}, scale);
        // Advances by the share, not by the child's own size, so an uncontrolled child still fills
        // its room. A share of 50 at scale 2 with spacing 10 moves on by 110.
        position += share * scale + m_Spacing;
    }
}

float GridLayoutGroup::Span(int axis, int cells) const {
    // There is one gap fewer than cells: 3 cells of 100 with spacing 10 span 320. No cells would
    // give a negative span, so callers handle that case.
    return (m_CellSize[axis] + m_Spacing[axis]) * float(cells) - m_Spacing[axis];
}

int GridLayoutGroup::CellCount(int axis) const {
    if (m_Constraint != GridConstraint::Flexible) {
        // At least 1, since `LinesFor` divides by it.
        const int fixed = std::max(m_ConstraintCount, 1);
        const int fixedAxis = m_Constraint == GridConstraint::FixedColumnCount ? 0 : 1;
        return axis == fixedAxis ? fixed : std::max(LinesFor(int(m_Children.size()), fixed), 1);
    }

    const float pitch = m_CellSize[axis] + m_Spacing[axis];
    // Cells that don't advance never fill the room, so there is no limit; callers clamp this to
    // the number of children.
    if (pitch <= 0) return INT_MAX;
    // One spacing is added because the last cell needs no gap after it: (320 + 10) / 110 gives 3.
    // The small addend below keeps rounding from losing a cell that just fits.
    const float room = GetRect()->Size()[axis] - float(Padding().Total(axis)) + m_Spacing[axis];
    return std::max(FloorToInt((room + 0.001f) / pitch), 1);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const bool flexible = m_Constraint == GridConstraint::Flexible;
    const int least = flexible ? 1 : CellCount(0);
    // Aims at a square: 7 children prefer 3 columns, though the minimum is a single one.
    const int preferred = flexible ? std::max(CeilToInt(std::sqrt(float(m_Children.size()))), 1) : least;
    const float margins = float(Padding().Total(0));
    m_Totals[0] = {margins + Span(0, least), margins + Span(0, preferred), -1};
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int rows =
        m_Constraint == GridConstraint::FixedRowCount ? CellCount(1) : LinesFor(int(m_Children.size()), CellCount(0));
    const float height = float(Padding().Total(1)) + (rows > 0 ? Span(1, rows) : 0);
    m_Totals[1] = {height, height, -1};
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (size_t i = 0; i < m_Children.size(); ++i) {
        // Both dimensions are set now, so the children have their final width before heights are
        // gathered; the positions follow in `PlaceCells`.
        if (RectTransform* child = m_Children[i].Get())
            child->Place({0, 1}, {0, 1}, child->AnchoredPosition(), m_CellSize);
    }
}

void GridLayoutGroup::PlaceCells(Vec2 offset) {
    const int count = int(m_Children.size());
    if (count == 0) return;

    const int along = int(m_StartAxis);
    const int across = 1 - along;
    const int perLine = CellCount(along);
    glm::ivec2 used;
    // The block of cells really taken up, which is what gets aligned: 2 children in a line with
    // room for 5 use 2.
    used[along] = Clamp(perLine, 1, count);
    used[across] = Clamp(CellCount(across), 1, LinesFor(count, perLine));
    // Relies on the order of `GridCorner`: odd values start at the right, and the last two at the
    // bottom.
    const bool mirrored[2] = {int(m_StartCorner) % 2 == 1, int(m_StartCorner) / 2 == 1};
    const Vec2 start = offset + Vec2(StartOffset(0, Span(0, used.x)), StartOffset(1, Span(1, used.y)));

    for (size_t i = 0; i < m_Children.size(); ++i) {
        RectTransform* child = m_Children[i].Get();
        glm::ivec2 cell;
        // With 3 per line, child 4 lands at 1 along and 1 across. A destroyed child is skipped
        // below but keeps its cell empty.
        cell[along] = int(i) % perLine;
        cell[across] = int(i) / perLine;
        for (int axis = 0; child && axis < 2; ++axis) {
            // Counts from the far side: with 3 cells used, cell 0 becomes 2.
            const int index = mirrored[axis] ? used[axis] - 1 - cell[axis] : cell[axis];
            const float position = start[axis] + (m_CellSize[axis] + m_Spacing[axis]) * float(index);
            PlaceChild(*child, axis, position, m_CellSize[axis]);
        }
    }
}
