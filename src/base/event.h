#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace detail {

struct Listener {
    bool connected = true;
};

/// The part of an event that does not depend on its arguments. The list is replaced, never changed, so a call in
/// progress walks a stable snapshot without allocating.
struct ListenerList {
    using Snapshot = std::vector<std::shared_ptr<Listener>>;

    std::shared_ptr<const Snapshot> current;

    ~ListenerList() { Clear(); }
    void Add(std::shared_ptr<Listener> listener);
    void Remove(const Listener* listener);
    void Clear();
};

}  // namespace detail

/// Keeps a listener on an event, and takes it off when destroyed. It may outlive the event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerList> list, std::weak_ptr<detail::Listener> listener);
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();
    /// Whether the listener is still on its event.
    explicit operator bool() const;

private:
    std::weak_ptr<detail::ListenerList> m_List;
    std::weak_ptr<detail::Listener> m_Listener;
};

/// Calls its listeners in the order they came, on one thread. A listener may do anything, even destroy the event: one
/// added during a call waits for the next, and one removed during a call is not called any more.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Listeners belong to one object, so a copy starts with none, and assigning keeps those already there.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Listens for as long as the token is kept.
    Subscription Subscribe(Callback callback) {
        auto listener = Attach(std::move(callback));
        return Subscription(m_List, listener);
    }

    /// Listens until `Clear` or the end of the event.
    void Add(Callback callback) { Attach(std::move(callback)); }

    void Clear() {
        if (const auto list = m_List) list->Clear();
    }

    size_t Count() const { return m_List && m_List->current ? m_List->current->size() : 0; }
    bool IsEmpty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (IsEmpty()) return;
        const auto snapshot = m_List->current;
        for (const auto& listener : *snapshot) {
            if (listener->connected) static_cast<const TypedListener&>(*listener).callback(args...);
        }
    }

    void operator()(Args... args) const { Invoke(args...); }

private:
    struct TypedListener : detail::Listener {
        Callback callback;
    };

    std::shared_ptr<detail::Listener> Attach(Callback callback) {
        if (!callback) return nullptr;
        if (!m_List) m_List = std::make_shared<detail::ListenerList>();
        auto listener = std::make_shared<TypedListener>();
        listener->callback = std::move(callback);
        m_List->Add(listener);
        return listener;
    }

    std::shared_ptr<detail::ListenerList> m_List;
};
