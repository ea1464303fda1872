/*
 * Keeps particle effects in step with the canvas they sit under, and turns effect nodes. The
 * sorter compares the canvas's state with the last one seen in every `Update` and touches the
 * renderers on a change; the rotator sets a starting rotation once, then spins by frame time.
 */
#include "ui/controls/effect_parts.h"

#include "engine/particles/particle_system.h"
#include "engine/scene/random.h"
#include "engine/world/renderer.h"

void CUIEffectSortOrder::OnCreated() {
    CanvasBehaviour::OnCreated();
    // A list filled in beforehand wins over the search through the children.
    if (!m_ParticleSystemRendererList.empty()) return;
    for (const auto& particles : GetComponentsInChildren<ParticleSystem>())
        m_ParticleSystemRendererList.push_back(particles->GetRenderer());
}

void CUIEffectSortOrder::FindCanvas() {
    ParentCanvas = GetComponentInParent<Canvas>();
    ParentCanvasGroup = GetComponentInParent<CanvasGroup>();
}

void CUIEffectSortOrder::Update() {
    if (!ParentCanvas) return;

    const bool shown = ParentCanvas->IsActiveAndEnabled() && (!ParentCanvasGroup || ParentCanvasGroup->Alpha() > 0);
    const bool switches = std::exchange(IsEnabled, shown) != shown;
    const int order = ParentCanvas->SortingOrder();
    // With the option off the stored order stays untouched, so switching it on later still applies
    // a differing order.
    const bool reorders = m_UseParentCanvasSortingOrder && std::exchange(m_CurrentSortingOrder, order) != order;
    for (const Handle<Renderer>& renderer : m_ParticleSystemRendererList) {
        if (renderer && switches) renderer->SetEnabled(shown);
        if (renderer && reorders) renderer->SortingOrder = order;
    }
}

void FX_RotationCtrl::Start() {
    m_OldRot = GetNode()->LocalRotation();
    if (vFixRotate) GetNode()->SetEulerAngles(m_FixRotation);
    if (!vRandRotate) return;

    Vec3 angles;
    // A limit of 30 gives an angle from -30 to 30, added to the fixed rotation if that is set.
    for (int axis = 0; axis < 3; ++axis)
        angles[axis] = Random::Presentation().Range(-m_RandRotation[axis], m_RandRotation[axis]);
    Turn(angles);
}

void FX_RotationCtrl::Update() {
    if (!vRotation) return;
    m_RotateVector = m_RotateSpeed;
    Turn(m_RotateVector * Time::Delta());
}

// Multiplying on the right turns the node about its own axes, not its parent's.
void FX_RotationCtrl::Turn(Vec3 angles) { GetNode()->SetLocalRotation(GetNode()->LocalRotation() * Euler(angles)); }
