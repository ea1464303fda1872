#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "presentation/camera/lobby_camera_controller.h"

/// The monad gate: the hall before the gate, with the singularity's dais beside it. The windows of the gate and of
/// the singularity stand in front of it, and each sends the camera to its own place.
class CMonadGateScene : public Behaviour {
public:
    static Handle<CMonadGateScene> Instance() { return s_Instance; }

    const Handle<CLobbyCameraController>& CameraController() const { return m_CameraController; }
    /// Nothing to let go: the scene's nodes go with it.
    void Release() {}

    Handle<CLobbyCameraController> m_CameraController;
    Handle<Node> m_LookAtMonadGateLobby;
    Handle<Node> m_LookAtIllusion;
    Handle<Node> m_LookAtRouteSelect;
    Handle<Node> m_LookAtSingularityLobby;
    Handle<Node> m_LookAtSingularityBoss;
    CLobbyCameraController::CAMERA_MODE m_LastCameraMode = CLobbyCameraController::CAMERA_MODE::SINGULARITY_MAIN;

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;
    Routine CoStart();

    static inline Handle<CMonadGateScene> s_Instance;

    REFLECT(CMonadGateScene, Optional(m_CameraController), Optional(m_LookAtMonadGateLobby), Optional(m_LookAtIllusion),
            Optional(m_LookAtRouteSelect), Optional(m_LookAtSingularityLobby), Optional(m_LookAtSingularityBoss))
};
