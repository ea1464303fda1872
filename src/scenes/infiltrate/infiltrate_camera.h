#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/tween/curve.h"
#include "engine/ui/pointer.h"

#include <functional>

class Collider;
class CDepthOfField;
class CPveRemainsManager;
class CPostEffect;

/// The board's camera: it orbits a point of the map at the scene's distance, pitch and yaw. A drag on the map pans
/// that point, a pinch or the wheel changes the distance, and the point is pulled back softly into the map's box.
/// The board's flows take it over for scripted moves, for the boss's entry and for story scenes.
class CInfiltrateCamera : public Behaviour {
public:
    static Handle<CInfiltrateCamera> Instance() { return s_Instance; }

    void Initialize(Handle<Collider> dragCollider, float startHeight, bool placeAtFocus);
    /// Bounded by the remains board's touch area, starting at its farthest distance.
    void Initialize(Handle<CPveRemainsManager> remains, bool placeAtFocus);
    /// Puts the camera at once where it frames the node.
    void SetPositionImmediately(Handle<Node> target);
    Vec3 GetPositionImmediately(Handle<Node> target);
    void SetMoveTargetCell(Handle<Node> target);
    void SetFocusZoom(Handle<Node> target);
    void Shake(float magnitude, float duration);
    /// A return duration below 0 leaves the camera where the move took it, still in move mode, for the caller to end.
    void StartMoveCamMode(Handle<Node> target, float moveDuration, float pause, float returnDuration,
                          std::function<void()> onArrive, std::function<void()> onEnd);
    void EndMoveCamMode() { IsMoveCamMode = false; }
    void SetScenario(Handle<Node> lookAt);
    void ReleaseScenario();

    /// Where the camera stands to frame a point at a distance.
    static Vec3 Framing(Vec3 point, Vec3 lookAtOffset, Vec2 rotation, float distance);
    /// Pulls the target back into the box at the rate of the frame time; the box is inset by the limits.
    static Vec3 SoftBound(Vec3 target, const Bounds& box, float limitX, float limitZ, float frameTime);

    /// Kept for templates that tune the drag by speed; the board's drag moves at a constant rate.
    Curve m_MouseSensitivityCurve{{0, 0.5f, 0, 5}, {1, 2.5f, 0, 0}};
    float m_fDragSpeed = 0.25f;
    float m_fFollwCharacterSpeed = 1;
    float m_fTouchZoomSpeed = 1;
    Handle<CPostEffect> m_PostEffect;
    Handle<CDepthOfField> m_DepthOfField;
    Vec3 m_CurrentPosition{0};
    Vec3 m_TargetPosition{0};
    bool IsShake = false;
    bool IsFieldDrag = false;
    bool IsScenario = false;
    bool IsMoveCamMode = false;

private:
    void OnCreated() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void TakeInput();
    Routine CoMoveCam(Handle<Node> target, float moveDuration, float pause, float returnDuration,
                      std::function<void()> onArrive, std::function<void()> onEnd);
    Routine CoShake(float magnitude, float duration);

    static inline Handle<CInfiltrateCamera> s_Instance;

    bool m_bInit = false;
    float m_fTouchDist = 0;
    Handle<Collider> m_CurrentCollider;
    RoutineHandle m_ShakeCoroutine;
    Vec3 m_vShake{0};

    REFLECT(CInfiltrateCamera, Optional(m_MouseSensitivityCurve), m_fDragSpeed, m_fFollwCharacterSpeed,
            m_fTouchZoomSpeed, Optional(m_PostEffect), Optional(m_DepthOfField))
};

/// The ground of the board behind the nodes: a drag on it pans the camera.
class CInfiltrateBackground : public Behaviour, public DragHandler {
public:
    void OnBeginDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    REFLECT(CInfiltrateBackground)
};
