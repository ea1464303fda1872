#pragma once

#include "base/reflect.h"
#include "engine/scene/node.h"

#include <unordered_map>

/// Copies a live subtree as the last child of `parent`: names, active flags, layers, local transforms, and each
/// component's reflected fields, properties and template listeners. References into the subtree point into the copy;
/// all others are kept. No creation hook runs until the copy is complete.
Handle<Node> Clone(Handle<Node> original, Handle<Node> parent = nullptr);

/// Clones the component's node and gives the component's counterpart.
template <class T>
    requires std::derived_from<T, Component>
Handle<T> Clone(Handle<T> original, Handle<Node> parent = nullptr);

/// From the objects of a subtree to their copies.
class CloneMap {
public:
    void Add(const Object* original, const Object* copy);

    /// The copy's handle, or `handle` itself if it points outside.
    HandleBase Remap(const HandleBase& handle) const;

    template <class T>
    Handle<T> operator()(Handle<T> handle) const {
        static_cast<HandleBase&>(handle) = Remap(handle);
        return handle;
    }

    /// Copies any reflected value, remapping the handles in it.
    void Copy(const TypeInfo& type, void* to, const void* from) const;

private:
    std::unordered_map<uint64_t, HandleBase> m_Copies;
};

/// For a component with state that is not reflected but that a clone needs.
class CopiesOwnState {
public:
    /// `original` is of the same class. Runs after the reflected members of the whole subtree are copied.
    virtual void CopyStateFrom(const Component& original, const CloneMap& map) = 0;

protected:
    ~CopiesOwnState() = default;
};

namespace detail {
Handle<Node> CloneTree(Handle<Node> original, Handle<Node> parent, CloneMap& map);
}

template <class T>
    requires std::derived_from<T, Component>
Handle<T> Clone(Handle<T> original, Handle<Node> parent) {
    CloneMap map;
    detail::CloneTree(original->GetNode(), parent, map);
    return map(original);
}
