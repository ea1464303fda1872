/*
 * Casts a ray from its own camera through a screen position and appends what it meets, on layers
 * that both the camera's culling mask and `EventMask` contain.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/physics/physics.h"
#include "engine/world/camera.h"

void PhysicsRaycaster::Raycast(Vec2 position, std::vector<PointerHit>& hits) {
    const Handle<Camera> camera = GetComponent<Camera>();
    if (!camera || !camera->IsEnabled() || !camera->PixelRect().Contains(position)) return;

    const Ray ray = camera->ScreenPointToRay(position);
    for (const RaycastHit& hit : Physics::RaycastAll(ray, camera->FarClip, camera->CullingMask & EventMask))
        hits.push_back({hit.Collider->GetNode(), hit.Point, hit.Distance});
}
