/*
 * Keeps the enabled colliders sorted by creation and, at the physics step, compares the trigger
 * pairs that overlap now with those of the step before. A pair found only before gets an exit, one
 * found only now an enter, and one found both times a stay; exits are told first. The contacts are
 * gathered before a listener runs, so the walk over the colliders is finished by the time a
 * listener adds or removes one.
 */
#include "engine/physics/physics_world.h"

#include "engine/scene/caught.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace detail {
namespace {

using TriggerReport = void (TriggerListener::*)(Handle<Collider>);

void TellListeners(Handle<Collider> collider, Handle<Collider> other, TriggerReport report) {
    // Only the receiver has to be there and active; `other` is passed on without a check.
    if (!collider || !collider->GetNode()->IsActiveInTree()) return;
    for (const Handle<TriggerListener>& listener : collider->GetNode()->GetComponents<TriggerListener>()) {
        if (listener) CallCaught(listener.As<Component>().Get(), [&] { (listener.Get()->*report)(other); });
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    Hook(Phase::PhysicsStep, [this] { ReportTriggers(); });
}

void PhysicsWorld::Add(Collider& collider) {
    const auto place = std::ranges::upper_bound(m_Colliders, collider.CreationOrder(), {}, &Collider::CreationOrder);
    m_Colliders.insert(place, &collider);
}

void PhysicsWorld::Remove(Collider& collider) { std::erase(m_Colliders, &collider); }

void PhysicsWorld::IgnoreLayers(int first, int second, bool ignore) {
    for (const auto& [layer, other] : {std::pair(first, second), std::pair(second, first)}) {
        LayerMask& ignored = m_Ignored.at(layer);
        ignored = ignore ? ignored | Layers::Mask(other) : ignored & ~Layers::Mask(other);
    }
}

bool PhysicsWorld::CanMeet(const Collider& first, const Collider& second) const {
    if (first.GetNode() == second.GetNode()) return false;
    const int layer = first.GetNode()->Layer();
    // Reading one side is enough because IgnoreLayers writes both. The mask of a number that is no
    // layer is 0, which ends the test before m_Ignored is indexed with it.
    return !Layers::Mask(layer) || !(m_Ignored[layer] & Layers::Mask(second.GetNode()->Layer()));
}

void PhysicsWorld::ReportTriggers() {
    std::vector<Contact> contacts;
    for (Collider* trigger : m_Colliders) {
        if (!trigger->IsTrigger) continue;
        for (Collider* other : m_Colliders) {
            // Two triggers would find each other twice, so their pair is taken only with the
            // earlier-made one first. This also skips the trigger itself.
            if (other->IsTrigger && other->CreationOrder() <= trigger->CreationOrder()) continue;
            if (CanMeet(*trigger, *other) && ShapesOverlap(trigger->WorldShape(), other->WorldShape())) {
                contacts.push_back({trigger, other});
            }
        }
    }

    const std::vector<Contact> before = std::exchange(m_Contacts, contacts);
    const auto tellBoth = [](const Contact& contact, TriggerReport report) {
        TellListeners(contact.First, contact.Second, report);
        TellListeners(contact.Second, contact.First, report);
    };
    for (const Contact& contact : before) {
        if (std::ranges::count(contacts, contact) == 0) tellBoth(contact, &TriggerListener::OnTriggerExit);
    }
    for (const Contact& contact : contacts) {
        // A listener called earlier in this step may have destroyed either collider.
        if (!contact.First || !contact.Second) continue;
        const bool isNew = std::ranges::count(before, contact) == 0;
        tellBoth(contact, isNew ? &TriggerListener::OnTriggerEnter : &TriggerListener::OnTriggerStay);
    }
}

}  // namespace detail
