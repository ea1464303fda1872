#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

#include <optional>
#include <span>
#include <vector>

struct RaycastHit {
    Handle<::Collider> Collider;
    Vec3 Point{0};
    Vec3 Normal{0};
    float Distance = 0;
};

enum class Triggers { Hit, Ignore };

/// Casts. Hits come nearest first, and those equally near in the order in which their colliders were made.
namespace Physics {

/// A ray does not hit a collider that it starts in.
std::optional<RaycastHit> Raycast(const Ray& ray, float distance = Infinity, LayerMask layers = Layers::DefaultCast,
                                  Triggers triggers = Triggers::Hit);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float distance = Infinity, LayerMask layers = Layers::DefaultCast,
                                   Triggers triggers = Triggers::Hit);

/// Sweeps a sphere, fills `hits` with as many of the nearest as fit and gives their number; it allocates nothing.
/// A collider that the sphere starts in is hit at distance 0, with the zero vector as the point.
int SphereCast(const Ray& ray, float radius, float distance, std::span<RaycastHit> hits,
               LayerMask layers = Layers::DefaultCast, Triggers triggers = Triggers::Hit);

/// Whether colliders of the two layers pass each other unnoticed. Casts are not affected.
void IgnoreLayerCollision(int first, int second, bool ignore = true);

}  // namespace Physics
