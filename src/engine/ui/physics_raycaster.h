#pragma once

#include "engine/physics/layers.h"
#include "engine/ui/pointer.h"

/// On a camera's node: sends pointer events to the colliders that the camera sees.
class PhysicsRaycaster : public WorldRaycaster {
public:
    void Raycast(Vec2 position, std::vector<PointerHit>& hits) override;

    LayerMask EventMask = Layers::DefaultCast;

    REFLECT(PhysicsRaycaster, EventMask)
};
