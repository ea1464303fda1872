#pragma once

#include "engine/scene/node.h"

#include <concepts>
#include <string_view>
#include <vector>

// Each of these takes nodes and components alike, and passes over those that are missing.
namespace CExtension {

template <class T>
Handle<Node> NodeOf(Handle<T> target) {
    if constexpr (std::same_as<T, Node>)
        return target;
    else
        return target ? target->GetNode() : nullptr;
}

template <class T>
void SetActive(Handle<T> target, bool active) {
    if (const Handle<Node> node = NodeOf(target)) node->SetActive(active);
}

template <class T>
void SetActiveSafe(Handle<T> target, bool active) {
    SetActive(target, active);
}

template <class List>
void SetActiveAll(const List& targets, bool active) {
    for (const auto& target : targets) SetActive(target, active);
}

template <class List>
void SetActiveAllObj(const List& targets, bool active) {
    SetActiveAll(targets, active);
}

/// Shows only the one at `match`, or with `reverse` all but that one.
template <class List>
void SetActiveAll(const List& targets, int match, bool reverse) {
    int index = 0;
    for (const auto& target : targets) SetActive(target, (index++ == match) != reverse);
}

/// Warns of a missing target.
void SafeSetActive(Handle<Node> node, bool active);

template <std::derived_from<Component> T>
void SafeSetActive(Handle<T> component, bool active) {
    SafeSetActive(NodeOf(component), active);
}

/// The node's own flag with `self`, else whether it is active in the tree.
template <class T>
bool SafeIsActive(Handle<T> target, bool self = true) {
    const Handle<Node> node = NodeOf(target);
    return node && (self ? node->IsActive() : node->IsActiveInTree());
}

/// Whether the handle was set to a node that has since been destroyed. A handle never set is not.
inline bool IsDestroyed(Handle<Node> node) { return node.IsDestroyed(); }

inline Handle<Node> GetChildObject(Handle<Node> root, std::string_view name) { return root->FindByName(name); }

inline void SetLayerRecersively(Handle<Node> root, int layer) {
    if (root) root->SetLayerRecursively(layer);
}

/// The components on nodes of that name, from the root down.
template <class T>
std::vector<Handle<T>> GetComponents(Handle<Node> root, std::string_view name, bool includeInactive = true) {
    std::vector<Handle<T>> found = root->GetComponentsInChildren<T>(includeInactive);
    std::erase_if(found, [&](Handle<T> component) { return component->GetNode()->Name() != name; });
    return found;
}

/// The first of them. Unless `onlyChildren`, a root of that name ends the search even if it has no such component.
template <class T>
Handle<T> GetComponent(Handle<Node> root, std::string_view name, bool onlyChildren = false,
                       bool includeInactive = true) {
    if (!onlyChildren && root->Name() == name) return root->GetComponent<T>();
    const std::vector<Handle<T>> found = GetComponents<T>(root, name, includeInactive);
    return found.empty() ? nullptr : found.front();
}

/// Adds a component of the same class with the same reflected fields. Null for a class that is not reflected.
Handle<Component> CopyComponent(Handle<Component> source, Handle<Node> destination);
inline Handle<Component> CopyComponent(Handle<Node> destination, Handle<Component> source) {
    return CopyComponent(source, destination);
}

/// The copy as `T`, or null when it is not one.
template <std::derived_from<Component> T>
Handle<T> CopyComponent(Handle<Component> source, Handle<Node> destination) {
    return CopyComponent(source, destination).As<T>();
}
template <std::derived_from<Component> T>
Handle<T> CopyComponent(Handle<Node> destination, Handle<Component> source) {
    return CopyComponent(source, destination).As<T>();
}

}  // namespace CExtension
