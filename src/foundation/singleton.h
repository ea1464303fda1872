#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

#include <memory>
#include <string>

/// Drops every plain singleton, the newest first, and then runs every `ResetHook`. Each is made afresh on its next use.
void ResetSingletons();

/// Destroys the node of every component singleton at once, the newest first.
void DestroyComponentSingletons();

/// Lets `ResetSingletons` clear state that is kept outside any singleton.
///
///     const ResetHook s_ForgetDeclinedVideos([] { s_DeclinedVideos.clear(); });
class ResetHook {
public:
    explicit ResetHook(void (*reset)());
};

namespace detail {
void TrackSingleton(void (*reset)());
void TrackComponentSingleton(Handle<Node> node);
}  // namespace detail

/// The base of a plain object that exists once and is made on first use: `class CShop : public Singleton<CShop>`.
/// One that has routines also derives from `EnableShared`, so that they survive a reset. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!Slot()) {
            Slot().reset(new T());
            detail::TrackSingleton(&ResetInstance);
        }
        return *Slot();
    }

    static bool IsNull() { return !Slot(); }
    static void ResetInstance() { Slot().reset(); }

private:
    static std::shared_ptr<T>& Slot() {
        // Never destroyed: at the end of the process there is no engine for a destructor to talk to.
        static auto* const slot = new std::shared_ptr<T>;
        return *slot;
    }
};

/// The base of a manager that is a behaviour. It is made on first use, on a root node named after its class, and
/// survives scene loads. An override of `OnCreated` or `OnAppQuit` calls the one here first.
template <class T>
class CSingletonBehaviour : public Behaviour {
public:
    /// Null only when the manager is gone and the application is quitting.
    static Handle<T> Instance() {
        if (!s_Instance && !IsShuttingDown()) Create();
        return s_Instance;
    }

    static bool IsNull() { return !s_Instance; }
    static bool IsShuttingDown() { return m_IsShuttingDown && Engine::Exists() && Engine::Current().IsQuitting(); }

protected:
    void OnCreated() override { GetNode()->KeepAcrossScenes(); }
    void OnAppQuit() override { m_IsShuttingDown = true; }

private:
    // The node is awake, so `OnCreated` has kept it across scenes before the add returns; the instance is not
    // known yet while it runs.
    static void Create() {
        const std::string_view name = TypeName<T>();
        const size_t scope = name.rfind("::");
        const Handle<Node> node = Node::Create(std::string(scope == name.npos ? name : name.substr(scope + 2)));
        s_Instance = node->AddComponent<T>();
        detail::TrackComponentSingleton(node);
    }

    static inline Handle<T> s_Instance;
    static inline bool m_IsShuttingDown = false;
};
