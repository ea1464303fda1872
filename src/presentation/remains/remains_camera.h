#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/ui/pointer.h"

#include <functional>

class Collider;
class CPveRemainsManager;

/// The remains board's camera: it looks down at a point of the board from the board's angles and zoom. A drag on the
/// board pans that point, a pinch or the wheel zooms, the point follows the walker when asked and springs back into the
/// board's touch area; the board's flows fly it to a cell and back. The lobby's camera takes its place and turn.
class CPveRemainsCamera : public Behaviour {
public:
    static Handle<CPveRemainsCamera> Instance() { return s_Instance; }

    /// With `bPlace` the camera stands over the walker at once and follows it no more until asked.
    void Initialize(Handle<CPveRemainsManager> board, bool bPlace);
    void SetCharacterFollow(bool bFollow) { IsFollowCharacter = bFollow; }
    void SetPositionImmediately(Handle<Node> target);
    /// The eye position for the object at the current zoom; without an object, the point looked at.
    Vec3 GetPositionImmediately(Handle<Node> target);
    void SetMoveTargetCell(Handle<Node> cell);
    void Shake(float magnitude, float duration);
    /// A back time below 0 leaves the camera on the target, still in move mode, for the caller to end.
    void StartMoveCamMode(Handle<Node> target, float moveTime, float focusTime, float backTime,
                          std::function<void()> onArrive, std::function<void()> onEnd);

    /// Where the camera stands to look at a point: the board's rotation turns (0, 0, -distance).
    static Vec3 EyePosition(Vec3 point, Vec3 lookAtOffset, Vec2 rotation, float distance);
    /// Pulls the target back into the box, inset by the margins, at the rate of the frame time.
    static Vec3 SoftBound(Vec3 target, const Bounds& box, float limitX, float limitZ, float frameTime);
    /// A step of following: twice as fast beyond a unit away.
    static Vec3 FollowStep(Vec3 target, Vec3 pivot, float frameTime, float speed);

    float m_fDragSpeed = 0.25f;
    float m_fFollwCharacterSpeed = 1;
    float m_fTouchZoomSpeed = 1;
    Vec3 m_CurrentPosition{0};
    Vec3 m_TargetPosition{0};
    bool IsShake = false;
    bool IsFieldDrag = false;
    bool IsFollowCharacter = false;
    bool IsMoveCamMode = false;

    bool IsInitialized() const { return m_bInit; }

    // Frame steps, public so that the board's tests can drive them.
    void Update() override;
    void LateUpdate() override;

private:
    void OnCreated() override;
    void OnDestroy() override;
    void TakeInput(CPveRemainsManager& board);
    Handle<Node> Pivot() const;
    Routine CoMoveCam(Handle<Node> target, float moveTime, float focusTime, float backTime,
                      std::function<void()> onArrive, std::function<void()> onEnd);
    Routine CoShake(float magnitude, float duration);

    static inline Handle<CPveRemainsCamera> s_Instance;

    bool m_bInit = false;
    float m_fTouchDist = 0;
    Handle<Collider> m_CurrentCollider;
    RoutineHandle m_ShakeCoroutine;
    Vec3 m_vShake{0};

    REFLECT(CPveRemainsCamera, m_fDragSpeed, m_fFollwCharacterSpeed, m_fTouchZoomSpeed)
};

/// The board's ground behind the cells: a drag on it pans the camera.
class CPveRemainsBackground : public Behaviour, public DragHandler {
public:
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    REFLECT(CPveRemainsBackground)
};
