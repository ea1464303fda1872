#pragma once

#include "engine/ui/canvas.h"

class Renderer;

/// Keeps the particle effects at and below its node in their canvas's drawing order, and hides them with the canvas.
class CUIEffectSortOrder : public CanvasBehaviour {
    void OnCreated() override;
    void OnEnable() override { FindCanvas(); }
    void OnAncestryChanged() override { FindCanvas(); }
    void Update() override;
    void FindCanvas();

    std::vector<Handle<Renderer>> m_ParticleSystemRendererList;
    bool m_UseParentCanvasSortingOrder = true;

    Handle<Canvas> ParentCanvas;
    Handle<CanvasGroup> ParentCanvasGroup;
    /// Whether the effects are drawn; the renderers are switched only when the canvas and its group say otherwise, so
    /// an effect that starts under a hidden panel is put out in its first frame.
    bool IsEnabled = true;
    int m_CurrentSortingOrder = -1;

    REFLECT(CUIEffectSortOrder, m_ParticleSystemRendererList, m_UseParentCanvasSortingOrder)
};

/// Turns an effect at its start, by a fixed or a random angle, and spins it. Angles are in degrees.
class FX_RotationCtrl : public Behaviour {
    void Start() override;
    void Update() override;
    void Turn(Vec3 angles);

    bool vFixRotate = false;
    Vec3 m_FixRotation{0, 0, 0};
    bool vRandRotate = false;
    /// The most, either way.
    Vec3 m_RandRotation{0, 0, 0};
    bool vRotation = false;
    Vec3 m_RotateSpeed{0, 0, 0};
    /// The speed of the turn under way, and the rotation before the start's turn.
    Vec3 m_RotateVector{0, 0, 0};
    Quat m_OldRot;

    REFLECT(FX_RotationCtrl, vFixRotate, m_FixRotation, vRandRotate, m_RandRotation, vRotation, m_RotateSpeed)
};
