#pragma once

#include "engine/ui/canvas_behaviour.h"

/// A marker that stays over one unit, such as the mark of the automatic target.
class CHudTargetFollower : public CanvasBehaviour {
public:
    /// Follows `target` from now on; a null one leaves the marker where it is.
    void Initialize(Handle<Node> target);

protected:
    void LateUpdate() override;

private:
    /// Its own rectangle; the template may leave it to the object itself.
    Handle<RectTransform> m_Transform;
    Vec2 m_PositionOffset{};
    Handle<Node> m_TargetTransform;

    REFLECT(CHudTargetFollower, Optional(m_Transform), m_PositionOffset)
};
