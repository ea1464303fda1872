/*
 * Holds an event's listeners and lets a `Subscription` take its own off again. `Add` and `Remove`
 * copy the list and swap the copy in, so a call in progress keeps walking the old one. The
 * `connected` flag is what stops a removed listener there. A `Subscription` has only weak pointers
 * and keeps neither side alive.
 */
#include "base/event.h"

namespace detail {

void ListenerList::Add(std::shared_ptr<Listener> listener) {
    auto next = current ? std::make_shared<Snapshot>(*current) : std::make_shared<Snapshot>();
    next->push_back(std::move(listener));
    current = std::move(next);
}

void ListenerList::Remove(const Listener* listener) {
    if (!current) return;
    auto next = std::make_shared<Snapshot>(*current);
    std::erase_if(*next, [listener](const auto& entry) { return entry.get() == listener; });
    current = std::move(next);
}

void ListenerList::Clear() {
    // Taken out first: a listener's captures may hold subscriptions to this same list.
    const auto listeners = std::exchange(current, nullptr);
    if (!listeners) return;
    for (const auto& listener : *listeners) listener->connected = false;
}

}  // namespace detail

Subscription::Subscription(std::weak_ptr<detail::ListenerList> list, std::weak_ptr<detail::Listener> listener)
    : m_List(std::move(list)), m_Listener(std::move(listener)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    // The present listener comes off first; once the pointers are overwritten, nothing here could
    // reach it.
    Reset();
    m_List = std::move(other.m_List);
    m_Listener = std::move(other.m_Listener);
    return *this;
}

void Subscription::Reset() {
    const auto list = std::exchange(m_List, {}).lock();
    const auto listener = std::exchange(m_Listener, {}).lock();
    if (!listener) return;
    listener->connected = false;
    if (list) list->Remove(listener.get());
}

Subscription::operator bool() const {
    const auto listener = m_Listener.lock();
    return listener && listener->connected;
}
