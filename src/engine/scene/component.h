#pragma once

#include "base/handle.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class Node;

/// A part of a node. Made with `Node::AddComponent`, owned by the node. Derive from `Behaviour` for per-frame
/// hooks and routines. A constructor only sets fields: the node is not known until `OnCreated`.
class Component : public Object {
public:
    /// Never null.
    Node* GetNode() const { return m_Node; }

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Whether `OnCreated` has run (or is running).
    bool IsCreated() const { return m_Created; }

    /// Removes this component, not its node, at the end of the frame.
    void DestroyComponent();

    /// Removes it at once. Its memory lasts until the end of the frame, so a running member function is safe.
    void DestroyComponentNow();

    /// The class and the node's path, for logs.
    std::string Describe() const;

    // The searches of the node; defined in node.h.
    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const;

    /// Wraps a callback so that it does nothing (and gives a default result) once this component is gone.
    template <class F>
    auto Guard(F callback) const {
        return [self = HandleBase(this), callback = std::move(callback)]<class... Args>(
                   Args&&... args) -> std::invoke_result_t<const F&, Args...> {
            if (self) return callback(std::forward<Args>(args)...);
            return std::invoke_result_t<const F&, Args...>();
        };
    }

protected:
    /// Runs once, when the node is first active in the tree, whether or not the component is enabled.
    virtual void OnCreated() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    /// Runs after the last `OnDisable`, and only if `OnCreated` ran. Handles are still good.
    virtual void OnDestroy() {}

    // The hooks below also reach disabled components, inactive nodes and components not yet created.

    /// The component has just been put on its node; a template has not yet set its fields.
    virtual void OnAttached() {}

    /// This node's local position, rotation or scale changed. To notice an ancestor's move, compare
    /// `Node::TransformVersion`.
    virtual void OnTransformChanged() {}

    /// This node is about to leave its parent.
    virtual void OnParentChanging() {}

    /// This node has a new parent. With `keptPlace` its local transform has been adjusted already.
    virtual void OnParentChanged([[maybe_unused]] bool keptPlace) {}

    /// This node or one of its ancestors has a new parent. Parents hear before their children.
    virtual void OnAncestryChanged() {}

    /// A child was added, removed or reordered, or its own active flag changed.
    virtual void OnChildrenChanged() {}

private:
    friend class Node;
    friend class Behaviour;

    /// Calls whichever of the creation, enable and disable hooks are due.
    void Refresh();
    void CallHook(void (Component::*hook)());
    void BeginDestruction();
    virtual void SetScheduled(bool) {}
    virtual void StopHostedRoutines() {}

    Node* m_Node = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Running = false;  ///< Between `OnEnable` and `OnDisable`.
    bool m_Dying = false;
};
