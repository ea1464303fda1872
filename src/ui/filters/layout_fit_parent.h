#pragma once

#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/layout.h"

/// Keeps the layout sizes of its node at the largest rectangle of a fixed width-to-height ratio that fits in the
/// parent, so that a row or column sizes the node without stretching it.
class LayoutElementFitParent : public CanvasBehaviour {
public:
    float AspectRatio() const { return aspectRatio; }
    void SetAspectRatio(float value) { aspectRatio = value, isDirty = true; }
    bool UpdateMin() const { return updateMin; }
    void SetUpdateMin(bool value) { updateMin = value, isDirty = true; }
    bool UpdatePreferred() const { return updatePreferred; }
    void SetUpdatePreferred(bool value) { updatePreferred = value, isDirty = true; }

    /// Looks up the layout element and asks for a fit at the next notice; it does not fit at once.
    void Init();
    /// Fits when the parent's size changed or a setting did.
    void SizeUpdate();
    /// (0, 0) without a parent rectangle.
    Vec2 GetParentSize() const;
    void SetSizes(float width, float height);
    Handle<LayoutElement> layoutElement();

protected:
    void OnCreated() override;
    void OnEnable() override { Init(); }
    void OnRectChanged() override { SizeUpdate(); }
    void OnGroupChanged() override { SizeUpdate(); }
    void OnParentChanging() override { SizeUpdate(); }
    void OnParentChanged(bool) override { SizeUpdate(); }
    void OnAncestryChanged() override { SizeUpdate(); }

private:
    float aspectRatio = 1;
    bool updateMin = false;
    bool updatePreferred = false;
    bool isDirty = false;
    Vec2 lastParentSize{0, 0};
    Handle<LayoutElement> m_LayoutElement;

    REFLECT(LayoutElementFitParent, Property("AspectRatio", AspectRatio, SetAspectRatio),
            Property("UpdateMin", UpdateMin, SetUpdateMin),
            Property("UpdatePreferred", UpdatePreferred, SetUpdatePreferred))
};
