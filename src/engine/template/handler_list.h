#pragma once

#include "base/handle.h"
#include "base/reflect.h"

class Component;

/// A handler that a template named: `click="OnClickTab(2)"`.
struct HandlerCall {
    Handle<Component> Target;
    const Member* Handler = nullptr;
    /// Without one, a handler that takes an argument gets the event's value.
    std::shared_ptr<AnyValue> Constant;

    /// Does nothing once the target is gone. An exception from the handler is logged.
    void Invoke(const void* value = nullptr) const;
};

/// The listeners that a template gave an event. As a reflected field it is an event without a value.
struct HandlerList {
    std::vector<HandlerCall> Calls;

    /// `value` points at the event's value, if it has one. A handler may destroy the list.
    void Invoke(const void* value = nullptr) const;
};

/// The `Extension` of an event's type.
struct EventFieldType {
    /// Null for an event without a value.
    TypeGetter Value;
    HandlerList& (*Listeners)(void* event);
};

/// Lets templates bind, and clones keep, the listeners of an event class:
///
///     template <class T>
///     void DescribeType(TypeInfo& type, TypeTag<MyEvent<T>>) {
///         static constexpr EventFieldType field{&TypeOf<T>, [](void* event) -> HandlerList& { ... }};
///         DescribeEvent(type, field);
///     }
void DescribeEvent(TypeInfo& type, const EventFieldType& field);

void DescribeType(TypeInfo& type, TypeTag<HandlerList>);
