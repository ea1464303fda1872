/*
 * Derives the hooks that are due from a component's flags and its node's state. Enabling and
 * destruction both go through `Refresh`, which compares what should be running with what is.
 */
#include "engine/scene/component.h"

#include "engine/scene/caught.h"
#include "engine/scene/frame_parts.h"
#include "engine/scene/node.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    if (m_Node && m_Created) Refresh();
}

bool Component::IsActiveAndEnabled() const { return m_Enabled && !m_Dying && m_Node && m_Node->IsActiveInTree(); }

void Component::DestroyComponent() { detail::DestroyAtFrameEnd(this, 0); }

void Component::DestroyComponentNow() {
    if (m_Dying) return;
    BeginDestruction();

    // A hook may have destroyed the whole node, and this component with it.
    if (!HandleBase(this)) return;
    // The component leaves its node before its handles go dead, and the memory is given up last.
    std::erase(m_Node->m_Components, this);
    RetireHandles();
    detail::FreeAtFrameEnd(this);
}

std::string Component::Describe() const {
    const char* mangled = typeid(*this).name();
    // The demangled name comes from `malloc`, hence `free`; if it is null, the mangled name
    // serves.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                      std::free);
    return std::string(name ? name.get() : mangled) + " on " + (m_Node ? m_Node->Path() : "no node");
}

// A hook may change the very state that called it, so each step looks at the state afresh.
void Component::Refresh() {
    if (!m_Created && !m_Dying && m_Node->IsActiveInTree() && !detail::IsTearingDown()) {
        // Set before the hook, so that a nested `Refresh` does not create it twice.
        m_Created = true;
        CallHook(&Component::OnCreated);
    }

    // Worked out after `OnCreated`, which may have disabled the component; `OnEnable` is then left
    // out.
    const bool running = m_Created && IsActiveAndEnabled();
    if (running == m_Running) return;
    m_Running = running;
    SetScheduled(running);
    CallHook(running ? &Component::OnEnable : &Component::OnDisable);
}

void Component::CallHook(void (Component::*hook)()) {
    CallCaught(this, [&] { (this->*hook)(); });
}

void Component::BeginDestruction() {
    // This makes `IsActiveAndEnabled` false, so the `Refresh` below unschedules a running
    // component and calls its `OnDisable` before `OnDestroy`.
    m_Dying = true;
    StopHostedRoutines();
    Refresh();
    if (m_Created) CallHook(&Component::OnDestroy);
}
