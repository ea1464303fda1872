/*
 * Switches nodes on and off with a warning for a missing one, and copies components between nodes
 * through reflection.
 */
#include "foundation/node_helpers.h"

#include "base/reflect.h"
#include "engine/template/clone.h"
#include "foundation/debug.h"

void CExtension::SafeSetActive(Handle<Node> node, bool active) {
    if (node)
        node->SetActive(active);
    else
        CDebug::LogWarning("SafeSetActive : obj is null");
}

Handle<Component> CExtension::CopyComponent(Handle<Component> source, Handle<Node> destination) {
    // `source` must not be null, as it is dereferenced unchecked.
    const ObjectRef original = ReflectObject(*source);
    std::unique_ptr<Component> made = original ? original.Type->Create<Component>() : nullptr;
    // A type that cannot be created leaves the destination untouched.
    if (!made) return nullptr;

    // The node takes ownership here; the values are copied into the adopted component afterwards.
    const Handle<Component> copy = destination->AdoptComponent(std::move(made));
    CloneMap().Copy(*original.Type, ReflectObject(*copy).Object, original.Object);
    return copy;
}
