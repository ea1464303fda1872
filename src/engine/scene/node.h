#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "engine/scene/component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class RectTransform;

namespace detail {
/// Gives the component as a pointer to the class searched for, or null.
using ComponentCast = void* (*)(Component*);

/// The component as a `T`, or null: a `dynamic_cast` that asks it once for each class of component. The part of a
/// component that is its `T` lies at the same offset in every component of one class, while `dynamic_cast` walks the
/// class tree, comparing names, every time; searches for components run many times a frame.
template <class T>
T* ComponentAs(Component* component) {
    if (!component) return nullptr;
    constexpr ptrdiff_t NotOne = PTRDIFF_MIN;
    struct Answer {
        const std::type_info* Class = nullptr;
        ptrdiff_t Offset = NotOne;
    };
    // Each thread keeps its own, as tables and pictures are read on worker threads. A search asks about the same
    // few classes over and over, so the latest answers are kept in a small table before the map of all of them.
    thread_local std::unordered_map<const std::type_info*, ptrdiff_t> offsets;
    thread_local std::array<Answer, 16> latest;
    const std::type_info* type = &typeid(*component);
    Answer& answer = latest[(reinterpret_cast<uintptr_t>(type) >> 3) % latest.size()];
    if (answer.Class != type) [[unlikely]] {
        const auto [entry, isNew] = offsets.try_emplace(type, NotOne);
        if (isNew) {
            if (T* match = dynamic_cast<T*>(component))
                entry->second = reinterpret_cast<char*>(match) - reinterpret_cast<char*>(component);
        }
        answer = {type, entry->second};
    }
    return answer.Offset == NotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + answer.Offset);
}

template <class T>
void* CastComponent(Component* component) {
    return ComponentAs<T>(component);
}

/// Writes to the transforms of some nodes that are put off until something reads or writes one of those transforms,
/// as an animator's pose that nobody looks at in a frame needs no working out. A node has at most one.
class DeferredPose {
public:
    /// Whether writes are waiting.
    bool IsDue = false;
    /// Makes the waiting writes, and clears `IsDue` before the first.
    virtual void Settle() = 0;

protected:
    ~DeferredPose() = default;
};

}  // namespace detail

/// A named element of the scene tree, with a transform and components. The engine owns every node.
class Node final : public Object {
public:
    /// A new last child of `parent`, or a new root. It has the identity transform and its parent's layer.
    static Handle<Node> Create(std::string name = {}, Handle<Node> parent = nullptr, bool active = true);

    /// The nodes without a parent, oldest first.
    static std::vector<Handle<Node>> Roots();

    /// Destroys the node and all below it at the end of this frame, or of the frame in which `delay` scaled
    /// seconds have passed.
    void Destroy(float delay = 0);

    /// Destroys it at once. Its memory lasts until the end of the frame, so a running member function is safe.
    void DestroyNow();

    /// Whether it goes at the end of this frame, or is going now.
    bool IsBeingDestroyed() const;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    /// The names from the root down to this node, joined by '/'.
    std::string Path() const;

    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    void SetLayerRecursively(int layer);

    // Activation

    /// The node's own flag.
    bool IsActive() const { return m_Active; }
    bool IsActiveInTree() const { return m_ActiveInTree; }
    void SetActive(bool active);

    // Scenes: a tree belongs to the scene of its root.

    int SceneId() const;
    void SetSceneId(int scene);

    /// The scene that new roots join; set by the scene loader.
    static void SetSceneOfNewRoots(int scene);

    /// Marks the root of this node's tree to survive scene loads.
    void KeepAcrossScenes();
    bool IsKeptAcrossScenes() const;

    // Tree

    Handle<Node> Parent() const { return m_Parent; }
    Handle<Node> Root() const;

    /// Becomes the last child of `parent` (a root when null). With `keepPlace` the world transform stays, otherwise
    /// the local one. A parent inside this node's own subtree is logged and refused.
    void SetParent(Handle<Node> parent, bool keepPlace = true);

    /// True for the node itself too.
    bool IsChildOf(Handle<Node> ancestor) const;

    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Handle<Node> Child(int index) const { return m_Children.at(static_cast<size_t>(index)); }

    /// A copy, safe to walk while the tree changes.
    std::vector<Handle<Node>> Children() const { return {m_Children.begin(), m_Children.end()}; }

    /// The live list, for walks that call nothing that could change the tree.
    const std::vector<Node*>& ChildList() const { return m_Children; }

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Searches: depth first, a node before its children, this node included.

    Handle<Node> FindByName(std::string_view name, bool includeInactive = true) const;

    /// Follows child names separated by '/', through inactive nodes too.
    Handle<Node> FindByPath(std::string_view path) const;

    /// The first node, in tree order, at the end of a path as a script writes it (`engine/scene/node_path.h`): each
    /// name anywhere below the one before, `Name[N]` for the N+1th such node. A lone name is found anywhere.
    static Handle<Node> FindAnywhere(std::string_view path, bool includeInactive = false);

    // Components. `T` is a class, a base class or an interface.

    /// On an active node the creation and enable hooks run before this returns.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        T* component = new T(std::forward<Args>(args)...);
        Handle<T> handle = component;
        AdoptComponent(std::unique_ptr<Component>(component));
        return handle;
    }

    Handle<Component> AdoptComponent(std::unique_ptr<Component> component);

    template <class T>
    Handle<T> GetOrAddComponent() {
        Handle<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }

    /// The live list, in the order added.
    const std::vector<Component*>& ComponentList() const { return m_Components; }

    template <class T>
    Handle<T> GetComponent() const {
        return First<T>(this, Reach::Self, true);
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return All<T>(this, Reach::Self, true);
    }

    /// The node that a search starts from is looked at even when inactive; below it, the own flags count.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(this, Reach::Down, includeInactive);
    }

    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return All<T>(this, Reach::Down, includeInactive);
    }

    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(this, Reach::Up, includeInactive);
    }

    template <class T>
    std::vector<Handle<T>> GetComponentsInParent(bool includeInactive = false) const {
        return All<T>(this, Reach::Up, includeInactive);
    }

    template <class T>
    static Handle<T> FindComponentAnywhere(bool includeInactive = false) {
        return First<T>(nullptr, Reach::Everywhere, includeInactive);
    }

    template <class T>
    static std::vector<Handle<T>> FindComponentsAnywhere(bool includeInactive = false) {
        return All<T>(nullptr, Reach::Everywhere, includeInactive);
    }

    /// The canvas rectangle of this node, if it has one. The rectangle registers itself when it is attached.
    const Handle<RectTransform>& GetRect() const { return m_Rect; }
    void AttachRect(const Handle<RectTransform>& rect) { m_Rect = rect; }

    // Transform: left-handed, y up, z forward, angles in degrees.

    const Vec3& LocalPosition() const {
        Settle();
        return m_LocalPosition;
    }
    const Quat& LocalRotation() const {
        Settle();
        return m_LocalRotation;
    }
    const Vec3& LocalScale() const {
        Settle();
        return m_LocalScale;
    }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees);

    /// The product of the scales from the root down; exact unless a rotation lies under an uneven scale.
    Vec3 WorldScale() const;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void LookAt(Vec3 target, Vec3 up = {0, 1, 0});

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;

    /// Differs from its last value whenever `LocalToWorld` may.
    uint32_t TransformVersion() const;

    /// The one whose writes to this transform may be waiting; null for none.
    detail::DeferredPose* DeferredPoseOf() const { return m_DeferredPose; }
    /// Every read or write of the transform makes the owner's waiting writes first. The owner, when it holds back
    /// writes, has the world transforms below the node worked out again (`InvalidateWorld`), and takes itself off
    /// before it goes.
    void SetDeferredPose(detail::DeferredPose* owner) { m_DeferredPose = owner; }
    /// Marks the world transforms of the node and all below it as to be worked out again.
    void InvalidateWorld();

private:
    friend class Component;

    enum class Reach { Self, Down, Up, Everywhere };

    Node() = default;

    /// Gives the first match, or with `all` collects every match.
    static void* Search(const Node* from, Reach reach, bool includeInactive, detail::ComponentCast cast,
                        std::vector<void*>* all);

    template <class T>
    static Handle<T> First(const Node* from, Reach reach, bool includeInactive) {
        return static_cast<T*>(Search(from, reach, includeInactive, detail::CastComponent<T>, nullptr));
    }

    template <class T>
    static std::vector<Handle<T>> All(const Node* from, Reach reach, bool includeInactive) {
        std::vector<void*> found;
        Search(from, reach, includeInactive, detail::CastComponent<T>, &found);
        std::vector<Handle<T>> handles;
        for (void* match : found) handles.push_back(static_cast<T*>(match));
        return handles;
    }

    std::vector<Node*>& Siblings() const;
    void Unlink();
    void RefreshActivation();
    void SpreadActivation(std::vector<Component*>& affected);
    void CollectSubtree(std::vector<Node*>& nodes);
    void Notify(void (Component::*hook)());

    /// False once no component in the subtree is left to hear.
    bool RunDestroyHooks();
    void RetireSubtree();

    void PlaceInWorld(Vec3 position, Quat rotation, Vec3 scale);
    void LocalTransformChanged();
    void Settle() const {
        if (m_DeferredPose && m_DeferredPose->IsDue) [[unlikely]]
            m_DeferredPose->Settle();
    }

    std::string m_Name;
    Node* m_Parent = nullptr;
    std::vector<Node*> m_Children;
    std::vector<Component*> m_Components;
    Handle<RectTransform> m_Rect;
    Vec3 m_LocalPosition{0, 0, 0};
    Quat m_LocalRotation{1, 0, 0, 0};
    Vec3 m_LocalScale{1, 1, 1};
    mutable Mat4 m_World{1};
    /// Kept beside the matrix, as a rotation cannot be read back out of a scaled matrix exactly.
    mutable Quat m_WorldRotation{1, 0, 0, 0};
    mutable uint32_t m_WorldVersion = 0;
    mutable bool m_WorldStale = true;
    detail::DeferredPose* m_DeferredPose = nullptr;
    int m_Layer = 0;
    int m_SceneId = 0;
    bool m_Active = true;
    bool m_ActiveInTree = true;
    bool m_KeptAcrossScenes = false;
    bool m_Doomed = false;
    bool m_Dying = false;
};

template <class T>
Handle<T> Component::GetComponent() const {
    return m_Node->GetComponent<T>();
}

template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_Node->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<Handle<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_Node->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
Handle<T> Component::GetComponentInParent(bool includeInactive) const {
    return m_Node->GetComponentInParent<T>(includeInactive);
}
