/*
 * Calls the component handlers that a template bound to an event, and describes event classes to
 * the reflection so that templates can bind them.
 */
#include "engine/template/handler_list.h"

#include "engine/scene/caught.h"
#include "engine/scene/component.h"

void HandlerCall::Invoke(const void* value) const {
    const Component* target = Target.Get();
    if (!target) return;
    CallCaught(target, [&] { Handler->Call(ReflectObject(*target).Object, Constant ? Constant->Get() : value); });
}

void HandlerList::Invoke(const void* value) const {
    // Works on a copy, because a handler may add calls or destroy the list while the loop runs.
    for (const HandlerCall& call : std::vector(Calls)) call.Invoke(value);
}

void DescribeEvent(TypeInfo& type, const EventFieldType& field) {
    type.Kind = TypeKind::Custom;
    type.Extension = &field;
    type.ExtensionType = &typeid(EventFieldType);
}

void DescribeType(TypeInfo& type, TypeTag<HandlerList>) {
    // Static, since the type keeps a pointer to it.
    static constexpr EventFieldType field{nullptr,
                                          [](void* list) -> HandlerList& { return *static_cast<HandlerList*>(list); }};
    DescribeEvent(type, field);
}
