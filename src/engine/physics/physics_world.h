#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/engine.h"

#include <array>
#include <vector>

namespace detail {

/// The enabled colliders and their trigger contacts. Scenes have a few dozen at most, so every query walks them all.
class PhysicsWorld : public System {
public:
    PhysicsWorld();

    void Add(Collider& collider);
    void Remove(Collider& collider);

    /// In the order in which they were made.
    const std::vector<Collider*>& Colliders() const { return m_Colliders; }

    void IgnoreLayers(int first, int second, bool ignore);
    bool CanMeet(const Collider& first, const Collider& second) const;

private:
    struct Contact {
        Handle<Collider> First;
        Handle<Collider> Second;

        bool operator==(const Contact&) const = default;
    };

    void ReportTriggers();

    std::vector<Collider*> m_Colliders;
    std::vector<Contact> m_Contacts;
    std::array<LayerMask, Layers::Count> m_Ignored{};
};

}  // namespace detail
