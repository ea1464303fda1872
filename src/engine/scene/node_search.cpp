/*
 * Finds nodes by name or path, and components by a cast, by walking the node tree. VisitDown
 * carries most searches: it stops as soon as the visitor gives true and, unless inactive nodes are
 * included, leaves out an inactive child with all that lies below it. It visits the node it starts
 * from whether active or not, so VisitEverywhere tests the roots itself.
 */
#include "engine/scene/node.h"

#include "engine/scene/node_path.h"

#include <algorithm>

namespace {
/// Visits in pre-order until `visit` gives true.
template <class F>
bool VisitDown(const Node& node, bool includeInactive, const F& visit) {
    if (visit(node)) return true;
    for (const Node* child : node.ChildList()) {
        if ((includeInactive || child->IsActive()) && VisitDown(*child, includeInactive, visit)) return true;
    }
    return false;
}

template <class F>
void VisitEverywhere(bool includeInactive, const F& visit) {
    for (const Handle<Node>& root : Node::Roots()) {
        if ((includeInactive || root->IsActive()) && VisitDown(*root, includeInactive, visit)) return;
    }
}
}  // namespace

Handle<Node> Node::FindByName(std::string_view name, bool includeInactive) const {
    Handle<Node> found;
    VisitDown(*this, includeInactive, [&](const Node& node) {
        if (node.m_Name == name) found = const_cast<Node*>(&node);
        return bool(found);
    });
    return found;
}

Handle<Node> Node::FindByPath(std::string_view path) const {
    if (path.empty()) return const_cast<Node*>(this);
    const std::string_view name = path.substr(0, path.find('/'));
    // For "A/B" the name is "A" and the rest "B". At "B" the clamp makes the rest empty, and the
    // recursion then returns the matching child itself.
    const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
    for (const Node* child : m_Children) {
        if (child->m_Name != name) continue;
        // Siblings may share a name, so a dead end below one goes on to the next.
        if (const Handle<Node> found = child->FindByPath(rest)) return found;
    }
    return nullptr;
}

Handle<Node> Node::FindAnywhere(std::string_view path, bool includeInactive) {
    const std::vector<Handle<Node>> found = NodePath::Find(path, [&](const auto& visit) {
        VisitEverywhere(includeInactive, [&](const Node& node) {
            visit(node);
            return false;
        });
    });
    return found.empty() ? nullptr : found.front();
}

// Without `all` the first match ends the search and is returned. With it, each match is appended,
// the walk runs to its end and the result is null.
void* Node::Search(const Node* from, Reach reach, bool includeInactive, detail::ComponentCast cast,
                   std::vector<void*>* all) {
    void* first = nullptr;
    const auto visit = [&](const Node& node) {
        for (Component* component : node.m_Components) {
            void* match = cast(component);
            if (!match) continue;
            if (!all) {
                first = match;
                return true;
            }
            all->push_back(match);
        }
        return false;
    };

    switch (reach) {
        case Reach::Self: visit(*from); break;
        case Reach::Down: VisitDown(*from, includeInactive, visit); break;
        case Reach::Everywhere: VisitEverywhere(includeInactive, visit); break;
        case Reach::Up:
            // An inactive ancestor is passed over but does not end the climb.
            for (const Node* node = from; node; node = node->m_Parent) {
                if ((includeInactive || node == from || node->m_ActiveInTree) && visit(*node)) break;
            }
            break;
    }
    return first;
}
