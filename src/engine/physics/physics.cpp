/*
 * Answers ray and sphere casts by sweeping a sphere against the world shape of one enabled
 * collider after another. The casts share CastSphere, which filters by layer and trigger, then
 * inserts hits into the caller's span, sorted by distance. Raycast passes a span of one and so
 * keeps just the nearest hit, while RaycastAll passes one slot per collider, as a collider gives
 * at most one hit.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace {

/// A ray is swept as a very thin sphere, whose touch has a normal.
constexpr float RayThickness = 1e-3f;

enum class StartingInside { Hits, Misses };

int CastSphere(const Ray& ray, float radius, float distance, std::span<RaycastHit> hits, LayerMask layers,
               Triggers triggers, StartingInside inside) {
    const detail::PhysicsShape sphere{.Center = ray.origin, .Radius = radius};
    const Vec3 direction = Normalized(ray.direction);
    size_t count = 0;
    for (Collider* collider : GetSystem<detail::PhysicsWorld>().Colliders()) {
        if (!(layers & Layers::Mask(collider->GetNode()->Layer()))) continue;
        if (collider->IsTrigger && triggers == Triggers::Ignore) continue;

        RaycastHit hit;
        const detail::PhysicsShape& obstacle = collider->WorldShape();
        if (detail::ShapesOverlap(sphere, obstacle)) {
            if (inside == StartingInside::Misses) continue;
            hit = {collider, Vec3(0), -direction, 0};
        } else if (const auto contact = detail::SweepShape(sphere, direction, distance, obstacle)) {
            hit = {collider, contact->Point, contact->Normal, contact->Distance};
        } else {
            continue;
        }

        // upper_bound puts a hit after equally near ones, which keeps those in collider order. In
        // a full span the farthest hit falls out: with 1, 2 and 4 in three slots, another hit at 2
        // replaces the 4. A place at the end of the span means that there is no room for so
        // distant a hit.
        const auto place = std::ranges::upper_bound(hits.first(count), hit.Distance, {}, &RaycastHit::Distance);
        if (place == hits.end()) continue;
        count = std::min(count + 1, hits.size());
        std::move_backward(place, hits.begin() + count - 1, hits.begin() + count);
        *place = hit;
    }
    return static_cast<int>(count);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float distance, LayerMask layers, Triggers triggers) {
    RaycastHit hit;
    if (!CastSphere(ray, RayThickness, distance, {&hit, 1}, layers, triggers, StartingInside::Misses)) return {};
    return hit;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float distance, LayerMask layers, Triggers triggers) {
    std::vector<RaycastHit> hits(GetSystem<detail::PhysicsWorld>().Colliders().size());
    hits.resize(CastSphere(ray, RayThickness, distance, hits, layers, triggers, StartingInside::Misses));
    return hits;
}

int Physics::SphereCast(const Ray& ray, float radius, float distance, std::span<RaycastHit> hits, LayerMask layers,
                        Triggers triggers) {
    // A smaller or negative radius is raised to that of a ray, so the sphere never shrinks to a
    // point.
    return CastSphere(ray, std::max(radius, RayThickness), distance, hits, layers, triggers, StartingInside::Hits);
}

void Physics::IgnoreLayerCollision(int first, int second, bool ignore) {
    GetSystem<detail::PhysicsWorld>().IgnoreLayers(first, second, ignore);
}
