/*
 * Copies a subtree of live nodes in passes. CloneStructure first makes all nodes and components,
 * recording each original with its copy in the CloneMap and each component also in a list of
 * pairs. CloneTree then goes through the pairs to copy reflected members, and again for components
 * that copy state of their own. The top of the copy stays inactive until both are done.
 */
#include "engine/template/clone.h"

#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/template/handler_list.h"

#include <algorithm>

namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

/// One that an earlier component added for itself when it was attached is used rather than made again.
Component* MakeCounterpart(const Component& original, Node& node, const ComponentPairs& pairs) {
    for (Component* existing : node.ComponentList()) {
        const auto isTaken = [&](const auto& pair) { return pair.second == existing; };
        // The type must match exactly, and a component already paired is passed over. If the
        // original has two of one class and the copy got one by itself, the first uses that one
        // and the second is made new.
        if (typeid(*existing) == typeid(original) && std::ranges::none_of(pairs, isTaken)) return existing;
    }

    const TypeInfo* type = FindClass(typeid(original));
    std::unique_ptr<Component> made = type ? type->Create<Component>() : nullptr;
    if (made) return node.AdoptComponent(std::move(made)).Get();
    Log::Error("{} cannot be cloned: it needs a REFLECT line and a default constructor", original.Describe());
    return nullptr;
}

/// `root` is the top of the copy, or null while that is being made.
Handle<Node> CloneStructure(const Node& original, Handle<Node> parent, Handle<Node> root, CloneMap& map,
                            ComponentPairs& pairs) {
    // With no root yet this is the top, which is made inactive whatever the original is; CloneTree
    // sets its real state at the end.
    const Handle<Node> copy = Node::Create(original.Name(), parent, root && original.IsActive());
    if (!root) root = copy;
    copy->SetLayer(original.Layer());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    map.Add(&original, copy.Get());

    for (const Component* component : original.ComponentList()) {
        Component* counterpart = MakeCounterpart(*component, *copy, pairs);
        // Without a map entry, handles to this component keep pointing at the original.
        if (!counterpart) continue;
        counterpart->SetEnabled(component->IsEnabled());
        map.Add(component, counterpart);
        pairs.emplace_back(component, counterpart);
    }

    // The copy may have been put inside the original.
    for (const Handle<Node>& child : original.Children())
        if (child != root) CloneStructure(*child, copy, root, map, pairs);
    return copy;
}

}  // namespace

void CloneMap::Add(const Object* original, const Object* copy) {
    m_Copies[HandleBase(original).Id()] = HandleBase(copy);
}

HandleBase CloneMap::Remap(const HandleBase& handle) const {
    const auto found = m_Copies.find(handle.Id());
    return found == m_Copies.end() ? handle : found->second;
}

void CloneMap::Copy(const TypeInfo& type, void* to, const void* from) const {
    if (type.ExtensionAs<HandleFieldType>()) {
        *static_cast<HandleBase*>(to) = Remap(*static_cast<const HandleBase*>(from));
    } else if (const auto* event = type.ExtensionAs<EventFieldType>()) {
        // The assignment copies the whole list; the loop then points each call at the copy's
        // objects. A constant is held by shared pointer, so it gets a new value here: remapping it
        // in place would change the original's listener too.
        HandlerList& listeners = event->Listeners(to) = event->Listeners(const_cast<void*>(from));
        for (HandlerCall& call : listeners.Calls) {
            call.Target = (*this)(call.Target);
            if (const std::shared_ptr<AnyValue> constant = call.Constant) {
                call.Constant = std::make_shared<AnyValue>(constant->Type());
                Copy(constant->Type(), call.Constant->Get(), constant->Get());
            }
        }
    } else if (type.Kind == TypeKind::Record) {
        // Assign comes first, and the members are then written one by one so that the handles in
        // them are remapped.
        if (type.Assign) type.Assign(to, from);
        for (const Member& member : type.Members())
            member.Read(from, [&](const void* value) {
                member.Write(to, [&](void* place) { Copy(*member.Type, place, value); });
            });
    } else if (type.Element && !type.IsShared) {
        // Cleared first, so that elements the new component started with do not mix with the
        // copied ones. Entries with a key go in by key, others by running index if the type has
        // At, and otherwise through Ensure.
        type.Clear(to);
        size_t index = 0;
        type.ForEach(from, [&](const void* key, void* element) {
            Copy(type.Element(), key ? type.AtKey(to, key) : type.At ? type.At(to, index++) : type.Ensure(to), element);
        });
    } else if (type.Assign) {
        type.Assign(to, from);
    }
}

Handle<Node> detail::CloneTree(Handle<Node> original, Handle<Node> parent, CloneMap& map) {
    ComponentPairs pairs;
    // All objects must exist before any value is copied, because a handle may point to a node or
    // component further on in the tree.
    const Handle<Node> root = CloneStructure(*original, parent, nullptr, map, pairs);

    for (const auto& [from, to] : pairs) {
        const ObjectRef source = ReflectObject(*from);
        if (source) CallCaught(to, [&] { map.Copy(*source.Type, ReflectObject(*to).Object, source.Object); });
    }
    for (const auto& [from, to] : pairs)
        if (auto* own = dynamic_cast<CopiesOwnState*>(to)) CallCaught(to, [&] { own->CopyStateFrom(*from, map); });

    root->SetActive(original->IsActive());
    return root;
}

Handle<Node> Clone(Handle<Node> original, Handle<Node> parent) {
    CloneMap map;
    return detail::CloneTree(original, parent, map);
}
