#pragma once

#include "base/handle.h"
#include "foundation/event_type.h"

#include <any>
#include <deque>
#include <memory>
#include <vector>

/// What goes with an event, as in `Notify(type, {id, name})`. The feature that posts it says which types.
using EventArgs = std::vector<std::any>;

/// Throws when the argument is missing or of another type.
template <class T>
T EventArg(const EventArgs& args, size_t index) {
    return std::any_cast<T>(args.at(index));
}

class CBaseOpserver;

namespace Interfaces {

/// One that is destroyed hears nothing more, whether or not it was detached.
class IEventHandler {
public:
    IEventHandler() = default;
    IEventHandler(const IEventHandler&) {}
    IEventHandler& operator=(const IEventHandler&) { return *this; }
    virtual ~IEventHandler() = default;

    virtual void HandleEvent(IEventType type, const EventArgs& args) = 0;

private:
    friend class ::CBaseOpserver;

    std::shared_ptr<IEventHandler*> m_Lifetime = std::make_shared<IEventHandler*>(this);
};

}  // namespace Interfaces

using Interfaces::IEventHandler;

/// Gives every event to all of its handlers: at once, or when its owner flushes the queue.
class CBaseOpserver {
public:
    /// A handler is attached once however often it asks. It takes the place of the one detached last, if any.
    void AttachEvent(IEventHandler* handler);
    void DetachEvent(IEventHandler* handler);

    /// Attaching or detaching during the delivery does not change who gets this event.
    void Notify(IEventType type, const EventArgs& args = {});
    void NotifyByQueue(IEventType type, EventArgs args = {});

    /// Also delivers what the handlers post meanwhile. If one throws, the later events wait for the next flush.
    void FlushEvents();

    /// Drops the handlers and keeps the queue.
    void Release();
    /// Whether any handler is attached and not yet destroyed.
    bool HasHandlers() const;

private:
    struct Attachment {
        std::weak_ptr<IEventHandler*> lifetime;
        /// Set for a component, whose memory outlasts its destruction.
        HandleBase object;

        IEventHandler* Get() const;
    };

    std::deque<std::pair<IEventType, EventArgs>> m_EventActionQueue;
    std::vector<Attachment> m_DicEvents;
    /// The handlers that a detach is taking out; empty between calls.
    std::vector<IEventHandler*> m_RemoveEvents;
    std::vector<size_t> m_FreePlaces;
};
