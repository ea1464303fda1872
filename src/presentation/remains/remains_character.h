#pragma once

#include "base/geometry.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <functional>
#include <vector>

class Animator;
class AudioSource;
class CHexagonalCell;

/// The party on the remains board: it walks from cell to cell along the path it is given, and says when it enters each
/// cell and when it has reached the last one.
class CPveRemainsCharacter : public Behaviour {
public:
    using OnCell = std::function<void(Handle<CHexagonalCell>)>;
    using OnArrived = std::function<void(Handle<CHexagonalCell>, std::function<void()>)>;

    /// The first cell is the one the walker stands on. `onArrived` gets the last cell and `onEnd`.
    void SetMovePath(std::vector<Handle<CHexagonalCell>> path, OnCell onWaypoint, OnArrived onArrived,
                     std::function<void()> onEnd);
    /// Stands on the cell at once.
    void PlaceOn(const CHexagonalCell& cell);
    /// Placed at once, in the world.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    /// Euler angles in degrees.
    void SetRotation(Vec3 degrees);
    bool IsMoving() const { return m_bMoving; }
    /// The brazier's fire that the party carries.
    void SetActionBrazier(bool carried);
    void StartMoveSound();
    void StopSound();
    /// The walk under way stops where it is and never arrives; the footsteps and the carried fire go.
    void Release();
    void OnCreated() override;
    void OnDisable() override;

    Ease m_MoveEase = Ease::Linear;
    /// Runs while the walker walks, through its "IsRunning" flag.
    Handle<Animator> m_Animator;
    /// The point that the board's camera looks at and follows; the walker itself without one.
    Handle<Node> m_CameraPivot;
    /// Seconds a cell: a walk takes as many of them as it has cells, the start included.
    float m_fMoveSpeed = 0.3f;
    Handle<Node> m_FlameEffect;

private:
    void SetRunning(bool running);

    /// The walker object's own: it plays the footsteps.
    Handle<AudioSource> m_AudioSource;
    Tween m_TweenPath;
    bool m_bMoving = false;

    REFLECT(CPveRemainsCharacter, m_MoveEase, Optional(m_Animator), Optional(m_CameraPivot), m_fMoveSpeed,
            Optional(m_FlameEffect))
};

/// Keeps its node turned one way in the world while what carries it turns: the amount of the weight that the walker
/// carries faces the board's camera whichever way the walker goes.
class CPveRemainsFacing : public Behaviour {
public:
    void LateUpdate() override;

    /// Degrees about x, y and z, as the cells' amounts stand.
    Vec3 m_Degrees{0, 0, 0};

    REFLECT(CPveRemainsFacing, m_Degrees)
};
