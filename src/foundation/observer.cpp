/*
 * Keeps a table of attached handlers and hands each event to those still alive, either at once or
 * from a first-in, first-out queue that waits for a flush. A detach empties a place without moving
 * the others, and the next attach fills it, so delivery follows table position.
 */
#include "foundation/observer.h"

#include <algorithm>
#include <utility>

IEventHandler* CBaseOpserver::Attachment::Get() const {
    const auto handler = lifetime.lock();
    return handler && !object.IsDestroyed() ? *handler : nullptr;
}

void CBaseOpserver::AttachEvent(IEventHandler* handler) {
    if (!handler) return;
    if (std::ranges::count(m_DicEvents, handler, &Attachment::Get) > 0) {
        std::erase(m_RemoveEvents, handler);
        return;
    }

    const Attachment attachment{handler->m_Lifetime, HandleBase(dynamic_cast<const Object*>(handler))};
    // Erasing dead entries shifts the later ones, so it is done only while no free index is
    // stored.
    if (m_FreePlaces.empty()) {
        std::erase_if(m_DicEvents, [](const Attachment& old) { return !old.Get(); });
        m_DicEvents.push_back(attachment);
    } else {
        m_DicEvents[m_FreePlaces.back()] = attachment;
        m_FreePlaces.pop_back();
    }
}

void CBaseOpserver::DetachEvent(IEventHandler* handler) {
    if (!handler) return;
    if (std::ranges::count(m_RemoveEvents, handler) == 0) m_RemoveEvents.push_back(handler);
    for (IEventHandler* removed : std::exchange(m_RemoveEvents, {})) {
        const auto found = std::ranges::find(m_DicEvents, removed, &Attachment::Get);
        if (found == m_DicEvents.end()) continue;
        *found = {};
        m_FreePlaces.push_back(found - m_DicEvents.begin());
    }
}

void CBaseOpserver::Notify(IEventType type, const EventArgs& args) {
    // The loop runs over a copy, so a handler may attach, detach or release without invalidating
    // it.
    for (const Attachment& attachment : std::vector(m_DicEvents)) {
        if (IEventHandler* handler = attachment.Get()) handler->HandleEvent(type, args);
    }
}

void CBaseOpserver::NotifyByQueue(IEventType type, EventArgs args) {
    m_EventActionQueue.emplace_back(type, std::move(args));
}

void CBaseOpserver::FlushEvents() {
    while (!m_EventActionQueue.empty()) {
        const auto [type, args] = std::move(m_EventActionQueue.front());
        // Taken off before delivery, because handlers may post to the queue, and an event whose
        // handler throws is not repeated.
        m_EventActionQueue.pop_front();
        Notify(type, args);
    }
}

void CBaseOpserver::Release() {
    m_DicEvents.clear();
    m_RemoveEvents.clear();
    m_FreePlaces.clear();
}

bool CBaseOpserver::HasHandlers() const {
    return std::ranges::any_of(m_DicEvents, [](const Attachment& attachment) { return attachment.Get() != nullptr; });
}
