/*
 * Sizes a node's layout element to the largest rectangle of a given ratio inside the parent, as
 * minimum sizes, preferred sizes or both, with the stored parent size and the dirty flag keeping
 * repeated layout notices from writing the same sizes again.
 */
#include "ui/filters/layout_fit_parent.h"

#include "engine/scene/node.h"

void LayoutElementFitParent::OnCreated() {
    CanvasBehaviour::OnCreated();
    Init();
}

void LayoutElementFitParent::Init() {
    if (!m_LayoutElement) m_LayoutElement = GetNode()->GetOrAddComponent<LayoutElement>();
    isDirty = true;
}

Handle<LayoutElement> LayoutElementFitParent::layoutElement() {
    if (!m_LayoutElement) m_LayoutElement = GetNode()->GetOrAddComponent<LayoutElement>();
    return m_LayoutElement;
}

Vec2 LayoutElementFitParent::GetParentSize() const {
    const Handle<Node> parent = GetNode()->Parent();
    if (!parent) return {0, 0};
    const Handle<RectTransform> rect = parent->GetComponent<RectTransform>();
    return rect ? rect->Size() : Vec2{0, 0};
}

void LayoutElementFitParent::SizeUpdate() {
    const Vec2 size = GetParentSize();
    const float dx = lastParentSize.x - size.x;
    const float dy = lastParentSize.y - size.y;
    // The square of 0.00001 in single precision.
    const bool unchanged = dx * dx + dy * dy < 9.99999944e-11f;
    // A smaller drift is not stored, so slow changes add up against the last accepted size until
    // they pass the limit.
    if (!unchanged)
        lastParentSize = size;
    else if (!isDirty)
        return;
    isDirty = false;

    const float r = aspectRatio;
    // With a ratio of 2, a 300 by 100 parent gives 200 by 100, and a 100 by 100 parent gives 100
    // by 50.
    if (size.y * r <= size.x)
        SetSizes(size.y * r, size.y);
    else
        SetSizes(size.x, size.x / r);
}

void LayoutElementFitParent::SetSizes(float width, float height) {
    if (!updateMin && !updatePreferred) return;
    const Handle<LayoutElement> element = layoutElement();
    if (updateMin) {
        element->SetMinWidth(width);
        element->SetMinHeight(height);
    }
    if (updatePreferred) {
        element->SetPreferredWidth(width);
        element->SetPreferredHeight(height);
    }
}
