/*
 * Registers colliders with the physics world while they are enabled and works out their world
 * shapes on demand. `WorldShape` keeps its result until the node's transform, the center or the
 * dimensions change; the subclasses' `Measure` fills in the sizes.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace {
uint64_t g_CollidersMade = 0;
}

Collider::Collider() : m_CreationOrder(++g_CollidersMade) {}

void Collider::OnEnable() { GetSystem<detail::PhysicsWorld>().Add(*this); }

void Collider::OnDisable() { GetSystem<detail::PhysicsWorld>().Remove(*this); }

Bounds Collider::WorldBounds() const {
    // Has to come first, as this call is what brings `m_Reach` up to date.
    const detail::PhysicsShape& shape = WorldShape();
    return {shape.Center, m_Reach};
}

const detail::PhysicsShape& Collider::WorldShape() const {
    const Node& node = *GetNode();
    const ShapeKey key{node.TransformVersion(), Center, Dimensions()};
    if (key != m_ShapeKey) {
        m_ShapeKey = key;
        m_Shape = {node.TransformPoint(Center), node.Rotation()};
        Measure(m_Shape, glm::abs(node.WorldScale()));
        m_Reach = m_Shape.Reach();
    }
    return m_Shape;
}

void BoxCollider::Measure(detail::PhysicsShape& shape, Vec3 scale) const {
    shape.HalfExtents = glm::abs(Size) * scale * 0.5f;
}

void SphereCollider::Measure(detail::PhysicsShape& shape, Vec3 scale) const {
    // A sphere cannot be stretched, so the largest scale decides.
    shape.Radius = std::abs(Radius) * std::max({scale.x, scale.y, scale.z});
}

void CapsuleCollider::Measure(detail::PhysicsShape& shape, Vec3 scale) const {
    shape.Radius = std::abs(Radius) * std::max(scale.x, scale.z);
    // Half of the straight part without the caps: height 2 and radius 0.5 give 0.5. A capsule
    // lower than it is wide becomes a sphere.
    shape.HalfExtents.y = std::max(0.0f, Height * scale.y / 2 - shape.Radius);
}
