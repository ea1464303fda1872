#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/tween/tween.h"

/// Where in the view a cell ends up.
REFLECT_ENUM(JumpOffset, int, First, Center, Last)

/// How the tutorial brings a named cell into view.
class ICellControl {
public:
    virtual ~ICellControl() = default;

    virtual Handle<Node> ScrollViewObject() const = 0;
    /// The cell's place among those now shown, not its data index; -1 when none has that name.
    virtual int GetIndexByName(std::string_view name) const = 0;
    /// A tween moves at `speed` list lengths a second.
    virtual Tween GotoCell(int index, JumpOffset jumpOffset = JumpOffset::Center, bool tween = false,
                           float speed = 1) = 0;

protected:
    static int IndexOfName(const auto& cells, std::string_view name) {
        const auto found =
            std::ranges::find_if(cells, [&](const auto& cell) { return cell->GetNode()->Name() == name; });
        return found == cells.end() ? -1 : int(found - cells.begin());
    }
};

/// Holds pooled things, such as thumbnails, and can give them back.
class IUIRelease {
public:
    virtual ~IUIRelease() = default;

    virtual void Release() = 0;
};

/// Marks the cell of either kind of recycling list.
class IReuseCellBase {
public:
    virtual ~IReuseCellBase() = default;
};

/// The first line whose far edge reaches `position`, or else the last one.
inline int GetCellIndexAtPosition(std::span<const float> farEdges, float position, float leadingMargin) {
    if (farEdges.empty()) return 0;
    const float wanted = position + (leadingMargin == 0 ? 0 : 1.00001f) - leadingMargin;
    return int(std::lower_bound(farEdges.begin(), farEdges.end() - 1, wanted) - farEdges.begin());
}
