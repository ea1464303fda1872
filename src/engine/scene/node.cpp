/*
 * Keeps the tree of nodes and carries out creation, activation, moves and destruction. A node is
 * listed either by its parent or among the roots, and `Siblings` picks the list. Destruction goes
 * in stages: an object is doomed, its hooks run, its subtree is unlinked and its handles retired,
 * and the memory is freed by `DestroyDueObjects`. Hooks may change the tree or destroy the node
 * they are called from, so the methods finish their own changes first, walk copies of lists or
 * check again afterwards.
 */
#include "engine/scene/node.h"

#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_parts.h"

#include <algorithm>
#include <utility>

namespace {
// Holds a handle, so an object that is destroyed earlier by other means leaves an empty entry,
// which is later erased. A time of 0 means the next pass.
struct DoomedObject {
    Handle<Object> object;
    double time;
};

std::vector<Node*> s_Roots;
std::vector<DoomedObject> s_Doomed;

/// Destroyed, but not yet freed. This is why a list of plain pointers taken before a hook is safe after it.
std::vector<std::unique_ptr<Object>> s_Retired;

int s_SceneOfNewRoots = 0;
bool s_TearingDown = false;
}  // namespace

Handle<Node> Node::Create(std::string name, Handle<Node> parent, bool active) {
    auto* node = new Node;
    node->m_Name = std::move(name);
    node->m_Parent = parent.Get();
    node->m_Layer = parent ? parent->m_Layer : 0;
    // Only a root's own value is read; `SetParent` renews a child's before it can become a root.
    node->m_SceneId = s_SceneOfNewRoots;
    node->m_Active = active;
    // Set directly, without `RefreshActivation`, as there are no components to tell yet.
    node->m_ActiveInTree = active && (!parent || parent->m_ActiveInTree);
    node->Siblings().push_back(node);
    if (parent) parent->Notify(&Component::OnChildrenChanged);
    return node;
}

std::vector<Handle<Node>> Node::Roots() { return {s_Roots.begin(), s_Roots.end()}; }

std::string Node::Path() const { return m_Parent ? m_Parent->Path() + '/' + m_Name : m_Name; }

void Node::SetLayerRecursively(int layer) {
    m_Layer = layer;
    for (Node* child : m_Children) child->SetLayerRecursively(layer);
}

Handle<Component> Node::AdoptComponent(std::unique_ptr<Component> owned) {
    Component* component = owned.release();
    component->m_Node = this;
    // The node may already be destroyed while its memory lasts. The component is then retired
    // without ever being attached.
    if (!HandleBase(this)) {
        component->RetireHandles();
        detail::FreeAtFrameEnd(component);
        return nullptr;
    }
    // Listed before the hooks run, so that they can find it on the node.
    m_Components.push_back(component);
    component->CallHook(&Component::OnAttached);
    component->Refresh();
    return component;
}

void Node::Notify(void (Component::*hook)()) {
    // Goes by index, because a hook may add components and so move the vector's storage; those
    // added are told too.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        if (!m_Components[i]->m_Dying) m_Components[i]->CallHook(hook);
    }
}

void Node::CollectSubtree(std::vector<Node*>& nodes) {
    nodes.push_back(this);
    for (Node* child : m_Children) child->CollectSubtree(nodes);
}

void Node::SetActive(bool active) {
    if (m_Active == active) return;
    m_Active = active;
    RefreshActivation();
    if (m_Parent) m_Parent->Notify(&Component::OnChildrenChanged);
}

// The whole subtree changes before the first hook runs, so each hook sees a consistent tree.
void Node::RefreshActivation() {
    std::vector<Component*> affected;
    SpreadActivation(affected);
    if (!m_ActiveInTree) {
        // Every routine in the branch is stopped before the first component is refreshed.
        for (Component* component : affected) component->StopHostedRoutines();
    }
    for (Component* component : affected) component->Refresh();
}

void Node::SpreadActivation(std::vector<Component*>& affected) {
    const bool active = m_Active && !m_Dying && (!m_Parent || m_Parent->m_ActiveInTree);
    // Descendants depend on this node only through `m_ActiveInTree`, so an unchanged value ends
    // the walk. When a root is switched off, a child that was already off is skipped with all
    // below it.
    if (active == m_ActiveInTree) return;
    m_ActiveInTree = active;
    affected.insert(affected.end(), m_Components.begin(), m_Components.end());
    for (Node* child : m_Children) child->SpreadActivation(affected);
}

int Node::SceneId() const { return m_Parent ? m_Parent->SceneId() : m_SceneId; }

void Node::SetSceneId(int scene) { Root()->m_SceneId = scene; }

void Node::SetSceneOfNewRoots(int scene) { s_SceneOfNewRoots = scene; }

void Node::KeepAcrossScenes() { Root()->m_KeptAcrossScenes = true; }

bool Node::IsKeptAcrossScenes() const { return m_Parent ? m_Parent->IsKeptAcrossScenes() : m_KeptAcrossScenes; }

Handle<Node> Node::Root() const { return m_Parent ? m_Parent->Root() : const_cast<Node*>(this); }

bool Node::IsChildOf(Handle<Node> ancestor) const {
    return ancestor == this || (m_Parent && m_Parent->IsChildOf(ancestor));
}

std::vector<Node*>& Node::Siblings() const { return m_Parent ? m_Parent->m_Children : s_Roots; }

void Node::Unlink() {
    std::vector<Node*>& siblings = Siblings();
    const auto place = std::find(siblings.rbegin(), siblings.rend(), this);
    // `base()` points one past the element found, hence the `next`: in A, B, C, with B found,
    // `place.base()` is C and `next(place).base()` is B.
    if (place != siblings.rend()) siblings.erase(std::next(place).base());
    m_Parent = nullptr;
}

void Node::SetParent(Handle<Node> parent, bool keepPlace) {
    if (m_Dying || parent == m_Parent) return;
    // Going under its own descendant would close a loop, and the walks up to the root would not
    // end.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("{} cannot go under {}, which is a part of it", Path(), parent->Path());
        return;
    }
    Notify(&Component::OnParentChanging);
    // The hook just called may have destroyed this node.
    if (m_Dying) return;

    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    Node* oldParent = m_Parent;
    // Both are read through the old parent and stored here, since only a root's own values count
    // and this node may become one.
    m_SceneId = SceneId();
    m_KeptAcrossScenes = IsKeptAcrossScenes();

    Unlink();
    m_Parent = parent.Get();
    Siblings().push_back(this);
    if (keepPlace) PlaceInWorld(position, rotation, scale);
    InvalidateWorld();

    // Walks a copy, as a hook may add or remove components.
    for (Component* component : std::vector(m_Components))
        CallCaught(component, [&] { component->OnParentChanged(keepPlace); });
    std::vector<Node*> subtree;
    CollectSubtree(subtree);
    for (Node* node : subtree) node->Notify(&Component::OnAncestryChanged);
    // The new parent may differ in activation from the old one.
    RefreshActivation();
    // If a hook has destroyed the old parent, its component list is empty and nobody is told.
    if (oldParent) oldParent->Notify(&Component::OnChildrenChanged);
    if (m_Parent) m_Parent->Notify(&Component::OnChildrenChanged);
}

int Node::SiblingIndex() const {
    const std::vector<Node*>& siblings = Siblings();
    return int(std::ranges::find(siblings, this) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (m_Dying) return;
    std::vector<Node*>& siblings = Siblings();
    const int from = SiblingIndex();
    // The index is the final place: moving A to 2 in A, B, C, D first leaves B, C, D and then
    // gives B, C, A, D.
    const int to = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == to) return;
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, this);
    if (m_Parent) m_Parent->Notify(&Component::OnChildrenChanged);
}

// The size is one past the last index, and the clamp brings it back.
void Node::SetAsLastSibling() { SetSiblingIndex(int(Siblings().size())); }

void Node::Destroy(float delay) {
    // The negated test makes a NaN delay count as none, as it does in `DestroyAtFrameEnd`.
    if (!(delay > 0)) m_Doomed = true;
    detail::DestroyAtFrameEnd(this, delay);
}

bool Node::IsBeingDestroyed() const { return m_Doomed || m_Dying || (m_Parent && m_Parent->IsBeingDestroyed()); }

void Node::DestroyNow() {
    if (m_Dying) return;
    // Set before the refresh, which counts a dying node as inactive and so deactivates the subtree
    // before the destroy hooks run.
    m_Dying = true;
    RefreshActivation();
    // Repeated because a hook may add components or children, which must hear of the destruction
    // too.
    while (RunDestroyHooks()) {
    }

    // A hook may have destroyed an ancestor, and this node with it.
    if (!HandleBase(this)) return;
    Node* parent = m_Parent;
    Unlink();
    RetireSubtree();
    if (parent) parent->Notify(&Component::OnChildrenChanged);
}

// Parents go first, so that one can still hand a borrowed child back to its pool.
bool Node::RunDestroyHooks() {
    bool ranAny = false;
    m_Dying = true;
    for (Component* component : std::vector(m_Components)) {
        if (component->m_Dying) continue;
        component->BeginDestruction();
        ranAny = true;
    }
    for (Node* child : std::vector(m_Children)) {
        // A hook may have moved the child elsewhere since the copy was made, and then it survives.
        if (child->m_Parent == this) ranAny |= child->RunDestroyHooks();
    }
    return ranAny;
}

void Node::RetireSubtree() {
    // The list is emptied first, so a walk over the dead node finds nothing.
    for (Component* component : std::exchange(m_Components, {})) {
        component->RetireHandles();
        detail::FreeAtFrameEnd(component);
    }
    for (Node* child : std::exchange(m_Children, {})) child->RetireSubtree();
    m_Parent = nullptr;
    RetireHandles();
    detail::FreeAtFrameEnd(this);
}

void detail::DestroyAtFrameEnd(Object* nodeOrComponent, float delay) {
    // At time 10 a delay of 0.5 gives 10.49999, so rounding in the clock does not cost another
    // frame.
    s_Doomed.push_back({nodeOrComponent, delay > 0 ? Time::Now() + delay - ClockTolerance : 0});
}

// Takes ownership, so an object may be passed only once.
void detail::FreeAtFrameEnd(Object* retired) { s_Retired.emplace_back(retired); }

bool detail::IsTearingDown() { return s_TearingDown; }

// Hooks and destructors may doom more objects, and those go in this frame too.
void detail::DestroyDueObjects() {
    // Kept across rounds, so that each entry is looked at once per call, including those added
    // meanwhile.
    size_t next = 0;
    while (next < s_Doomed.size() || !s_Retired.empty()) {
        for (; next < s_Doomed.size(); ++next) {
            // Copied, since a hook may doom more objects and move the vector's storage.
            const DoomedObject doomed = s_Doomed[next];
            if (doomed.time > Time::Now()) continue;
            if (const auto node = doomed.object.As<Node>()) node->DestroyNow();
            if (const auto component = doomed.object.As<Component>()) component->DestroyComponentNow();
        }
        // The list is swapped out because a destructor may retire more objects, which the next
        // round frees.
        for (std::unique_ptr<Object>& retired : std::exchange(s_Retired, {})) retired.reset();
    }
    // Entries still waiting for their time keep a live handle and stay.
    std::erase_if(s_Doomed, [](const DoomedObject& doomed) { return !doomed.object; });
}

void detail::DestroyAllNodes() {
    s_TearingDown = true;
    do {
        while (!s_Roots.empty()) s_Roots.back()->DestroyNow();
        // Hooks and destructors run here may create new roots, hence the outer loop.
        DestroyDueObjects();
    } while (!s_Roots.empty());
    s_TearingDown = false;
    s_SceneOfNewRoots = 0;
}
