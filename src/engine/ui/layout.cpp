/*
 * Decides which rectangles need layout and runs their sources and controllers. Marks set a stale
 * flag on a rectangle and on each group up the chain, and the queue holds only the top of that
 * chain. A rebuild goes over the flagged tree four times: gather widths, hand out widths, gather
 * heights, hand out heights. Marks that arrive during a rebuild are held back and replayed when
 * the outermost one ends. The free functions and the components at the bottom feed this queue or
 * answer its calls.
 */
#include "engine/ui/layout.h"

#include "engine/scene/caught.h"
#include "engine/ui/canvas_system.h"

#include <algorithm>
#include <climits>

namespace {

bool IsWorking(const Component& component) { return component.IsCreated() && component.IsActiveAndEnabled(); }

/// By index, since the callee may add or remove components.
template <class T, class F>
void ForEachWorking(const RectTransform& rect, F call) {
    const std::vector<Component*>& components = rect.GetNode()->ComponentList();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i];
        T* match = component == &rect ? nullptr : detail::ComponentAs<T>(component);
        if (match && IsWorking(*component)) CallCaught(component, [&] { call(*match); });
    }
}

/// Asked for every rectangle that a mark or a rebuild passes, so it stops at the first controller that answers.
bool HasController(const RectTransform& rect, bool ofChildren) {
    for (Component* component : rect.GetNode()->ComponentList()) {
        if (component == &rect) continue;
        const LayoutController* controller = detail::ComponentAs<LayoutController>(component);
        if (controller && IsWorking(*component) && (!ofChildren || controller->ControlsChildren())) return true;
    }
    return false;
}

/// The parent, if it lays out its children.
RectTransform* HoldingGroup(const RectTransform& rect) {
    // A parent whose group is disabled doesn't count, so the chain of marks ends below it.
    RectTransform* parent = rect.ParentRect();
    return parent && HasController(*parent, true) ? parent : nullptr;
}

// Counts the node itself, so a root gives 1, its child 2, and a null handle 0.
int TreeDepth(Handle<RectTransform> rect) {
    int depth = 0;
    for (Handle<Node> node = rect ? rect->GetNode() : nullptr; node; node = node->Parent()) ++depth;
    return depth;
}

}  // namespace

/// A mark goes up through the groups that hold a rectangle and queues the topmost. A rebuild comes down again along
/// the marks, and further only into rectangles that it resizes.
class LayoutQueue : public System {
public:
    void Mark(RectTransform& rect) {
        if (m_Rebuilding) {
            m_MarkedMeanwhile.emplace_back(&rect);
            return;
        }

        RectTransform* top = &rect;
        // Each step of the chain needs the flag, since `Gather` and `HandOut` turn back at a
        // rectangle without it. For a label in a row in a column, all three are flagged but only
        // the column is queued.
        top->m_LayoutStale = true;
        while (RectTransform* group = HoldingGroup(*top)) {
            top = group;
            top->m_LayoutStale = true;
        }
        // The flags are set before this return, so a top that is already queued still leads its
        // rebuild to the new mark.
        if (top->m_LayoutQueued || !HasController(*top, false)) return;
        top->m_LayoutQueued = true;
        m_Queue.emplace_back(top);
    }

    void MarkResized(RectTransform& rect) {
        // The running rebuild comes to this rectangle through its groups, so the flag is enough; a
        // full mark would cause another round.
        if (IsReachedByRebuild(rect))
            rect.m_LayoutStale = true;
        else
            Mark(rect);
    }

    void Rebuild(RectTransform& rect, bool everything) {
        // Rebuilds can nest when a callback asks for one, so the outer root is kept and put back
        // afterwards.
        RectTransform* const outer = std::exchange(m_Rebuilding, &rect);
        const Vec2 sizeBefore = rect.Size();
        if (everything) MarkSubtree(rect);
        for (int axis = 0; axis < 2; ++axis) {
            Gather(rect, axis);
            HandOut(rect, axis);
        }
        if (rect.Size() != sizeBefore) {
            // A rectangle rebuilt on its own may end up with another size, which its group hasn't
            // taken into account yet.
            if (RectTransform* group = HoldingGroup(rect)) m_MarkedMeanwhile.emplace_back(group);
        }

        m_Rebuilding = outer;
        if (outer) return;
        // `m_Rebuilding` is null here, so `Mark` queues at once instead of appending to the list
        // that this loop walks.
        for (const Handle<RectTransform>& marked : m_MarkedMeanwhile) {
            if (marked) Mark(*marked);
        }
        m_MarkedMeanwhile.clear();
    }

    /// Layouts that keep marking each other get a few rounds a frame.
    void Flush() {
        if (m_Rebuilding) return;
        for (int round = 0; round < MaxRounds && !m_Queue.empty(); ++round) {
            std::vector<std::pair<int, Handle<RectTransform>>> outerFirst;
            // The queue is copied and emptied first, so marks made by these rebuilds wait for the
            // next round. What is left after the last round stays queued for the next flush.
            for (const Handle<RectTransform>& rect : m_Queue) outerFirst.emplace_back(TreeDepth(rect), rect);
            m_Queue.clear();
            // Outer rectangles go first because they may resize inner ones, or lay them out and
            // clear their flags, which leaves the inner entry nothing to do.
            std::ranges::stable_sort(outerFirst, {}, [](const auto& entry) { return entry.first; });

            for (const auto& [depth, rect] : outerFirst) {
                if (!rect) continue;
                // Cleared before the rebuild, or a mark replayed at its end would take the
                // rectangle for queued and be lost.
                rect->m_LayoutQueued = false;
                Rebuild(*rect, false);
            }
        }
    }

    int64_t Passes = 0;

private:
    static constexpr int MaxRounds = 16;

    // An inactive rectangle is passed over with its flag still set.
    static bool IsDue(const RectTransform* rect) {
        return rect && rect->m_LayoutStale && rect->GetNode()->IsActiveInTree();
    }

    template <class F>
    static void ForEachChildRect(const RectTransform& rect, F call) {
        const std::vector<Node*>& children = rect.GetNode()->ChildList();
        for (size_t i = 0; i < children.size(); ++i) {
            if (RectTransform* child = children[i]->GetRect().Get()) call(*child);
        }
    }

    static void MarkSubtree(RectTransform& rect) {
        rect.m_LayoutStale = true;
        if (HasController(rect, false)) ForEachChildRect(rect, MarkSubtree);
    }

    bool IsReachedByRebuild(const RectTransform& rect) const {
        if (!m_Rebuilding) return false;
        const RectTransform* holder = &rect;
        while (holder && holder != m_Rebuilding) holder = HoldingGroup(*holder);
        return holder != nullptr;
    }

    // Children come before the rectangle's own sources, so a group can add up wishes that are
    // already current.
    static void Gather(RectTransform& rect, int axis) {
        if (!IsDue(&rect)) return;
        if (HasController(rect, false)) ForEachChildRect(rect, [&](RectTransform& child) { Gather(child, axis); });
        ForEachWorking<LayoutSource>(rect, [&](LayoutSource& source) {
            axis == 0 ? source.CalculateLayoutInputHorizontal() : source.CalculateLayoutInputVertical();
        });
    }

    void HandOut(RectTransform& rect, int axis) {
        if (!IsDue(&rect)) return;
        bool controls = false;
        // Controllers that size their own rectangle run before those that place children, which
        // then divide the final size.
        for (const bool children : {false, true}) {
            ForEachWorking<LayoutController>(rect, [&](LayoutController& controller) {
                if (controller.ControlsChildren() != children) return;
                controls = true;
                ++Passes;
                axis == 0 ? controller.SetLayoutHorizontal() : controller.SetLayoutVertical();
            });
        }
        // Cleared after the controllers, whose resizing may have flagged this rectangle again, and
        // only on the second axis, since the height passes need the flag too.
        if (axis == 1) rect.m_LayoutStale = false;
        if (controls) ForEachChildRect(rect, [&](RectTransform& child) { HandOut(child, axis); });
    }

    std::vector<Handle<RectTransform>> m_Queue;
    std::vector<Handle<RectTransform>> m_MarkedMeanwhile;
    // The root of the innermost rebuild under way, or null.
    RectTransform* m_Rebuilding = nullptr;
};

LayoutSizes QueryLayoutSizes(const RectTransform& rect, int axis) {
    struct Wish {
        float Value = 0;
        int Priority = INT_MIN;

        void Offer(float value, int priority) {
            // Each of the three wishes is settled separately. If a source of priority 0 offers
            // minimum 20 and preferred 80, and one of priority 1 offers -1 and 50, the result is
            // 20 and 50.
            if (value >= 0 && (priority > Priority || (priority == Priority && value > Value)))
                *this = {value, priority};
        }
    } min, preferred, flexible;

    ForEachWorking<LayoutSource>(rect, [&](LayoutSource& source) {
        const LayoutSizes sizes = source.GetLayoutSizes(axis);
        const int priority = source.LayoutPriority();
        min.Offer(sizes.Min, priority);
        preferred.Offer(sizes.Preferred, priority);
        flexible.Offer(sizes.Flexible, priority);
    });
    // A minimum of 60 lifts a preferred 50 to 60. With no source at all, each value is 0.
    return {min.Value, std::max(min.Value, preferred.Value), flexible.Value};
}

void MarkLayoutDirty(RectTransform& rect) { GetSystem<LayoutQueue>().Mark(rect); }

void RebuildLayoutNow(Handle<RectTransform> rect) {
    // The whole controlled subtree is flagged first, since a rebuild skips whatever isn't stale.
    if (rect) GetSystem<LayoutQueue>().Rebuild(*rect, true);
}

void UpdateCanvasLayouts() {
    GetSystem<CanvasSystem>().FitCanvases();
    detail::FlushLayouts();
}

int64_t LayoutPassCount() { return GetSystem<LayoutQueue>().Passes; }

void detail::MarkLayoutResized(RectTransform& rect) { GetSystem<LayoutQueue>().MarkResized(rect); }

void detail::FlushLayouts() { GetSystem<LayoutQueue>().Flush(); }

LayoutSizes LayoutElement::GetLayoutSizes(int axis) {
    if (axis == 0) return {m_MinWidth, m_PreferredWidth, m_FlexibleWidth};
    return {m_MinHeight, m_PreferredHeight, m_FlexibleHeight};
}

void LayoutElement::OnSettingChanged() { MarkOwnLayoutDirty(); }

void ContentSizeFitter::OnSettingChanged() { MarkOwnLayoutDirty(); }

// Reads what the sources worked out in the gather pass for the same axis, including those of a
// group on the same node.
void ContentSizeFitter::Fit(RectAxis axis, FitMode mode) {
    if (mode == FitMode::Unconstrained) return;
    const LayoutSizes sizes = QueryLayoutSizes(*GetRect(), int(axis));
    GetRect()->SetSize(axis, mode == FitMode::MinSize ? sizes.Min : sizes.Preferred);
}

void CanvasBehaviour::MarkOwnLayoutDirty() {
    if (RectTransform* rect = GetNode()->GetRect().Get()) MarkLayoutDirty(*rect);
}
