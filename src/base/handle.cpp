#include "base/handle.h"

#include "base/pointers.h"

#include <algorithm>

namespace {
// Plain values that are never destroyed, so objects and handles with static storage work at any time.
constinit detail::ObjectSlot s_NullSlot{};
constinit uint32_t s_SlotCount = 1;
constinit uint32_t s_SlotCapacity = 1;
constinit uint32_t s_FirstFreeSlot = 0;

uint32_t TakeSlot() {
    if (const uint32_t slot = s_FirstFreeSlot) {
        s_FirstFreeSlot = detail::ObjectSlots[slot].nextFree;
        return slot;
    }
    if (s_SlotCount == s_SlotCapacity) {
        s_SlotCapacity = std::max(1024u, s_SlotCapacity * 2);
        auto* grown = new detail::ObjectSlot[s_SlotCapacity]();
        std::copy_n(detail::ObjectSlots, s_SlotCount, grown);
        if (detail::ObjectSlots != &s_NullSlot) delete[] detail::ObjectSlots;
        detail::ObjectSlots = grown;
    }
    return s_SlotCount++;
}
}  // namespace

constinit detail::ObjectSlot* detail::ObjectSlots = &s_NullSlot;

void detail::ThrowNullHandle(const std::type_info& pointerType) { ThrowNullPointer(pointerType); }

Object::Object() {
    m_Self.m_Slot = TakeSlot();
    detail::ObjectSlot& slot = detail::ObjectSlots[m_Self.m_Slot];
    slot.object = this;
    m_Self.m_Generation = slot.generation;
}

Object::~Object() { RetireHandles(); }

void Object::RetireHandles() {
    if (!m_Self) return;
    detail::ObjectSlot& slot = detail::ObjectSlots[m_Self.m_Slot];
    slot.object = nullptr;

    // A slot that has used up its generations is left empty, so no old handle can ever come back to life.
    if (++slot.generation == 0) return;
    slot.nextFree = s_FirstFreeSlot;
    s_FirstFreeSlot = m_Self.m_Slot;
}
