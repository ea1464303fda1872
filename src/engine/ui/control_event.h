#pragma once

#include "base/event.h"
#include "engine/template/handler_list.h"

/// An event that templates can bind too. Their handlers come first, go into clones, and stay when code calls `Clear`.
template <class... Args>
class ControlEvent : public Event<Args...> {
public:
    void Invoke(Args... args) const {
        if constexpr (sizeof...(Args) == 1)
            Bound.Invoke(&args...);
        else
            Bound.Invoke();
        Event<Args...>::Invoke(args...);
    }

    void operator()(Args... args) const { Invoke(args...); }

    HandlerList Bound;
};

template <class... Args>
void DescribeType(TypeInfo& type, TypeTag<ControlEvent<Args...>>) {
    constexpr TypeGetter value = []() -> TypeGetter {
        if constexpr (sizeof...(Args) == 1) return &TypeOf<std::remove_cvref_t<Args>...>;
        return nullptr;
    }();
    static constexpr EventFieldType field{
        value, [](void* event) -> HandlerList& { return static_cast<ControlEvent<Args...>*>(event)->Bound; }};
    DescribeEvent(type, field);
}
