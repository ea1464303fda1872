#pragma once

#include "base/reflect.h"
#include "engine/assets/assets.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "player/contents/singularity.h"
#include "presentation/camera/lobby_camera_controller.h"

#include <functional>
#include <vector>

class AudioClip;
class CLobbyCharacterController;

/// The monad gate: the hall before the gate, with the singularity's dais beside it. The lobby window sends the camera
/// to a spot of the hall, and at the end of the move the scene opens what belongs to that spot.
class CMonadGateScene : public Behaviour {
public:
    using Mode = CLobbyCameraController::CAMERA_MODE;

    static Handle<CMonadGateScene> Instance() { return s_Instance; }

    const Handle<CLobbyCameraController>& CameraController() const { return m_CameraController; }
    /// Only the last move's arrival runs; the gate spots run `arrived`, the others open their popup.
    void MoveCamera(Mode mode, std::function<void()> arrived = {}, bool immediately = false);
    /// From the last spot back to the lobby view of the mode; the last spot stays recorded.
    void MoveMonadGateLobby(std::function<void()> arrived = {});
    Handle<Node> GetButtonTransform(int index) const;
    Handle<Node> GetSingularityTransform(int index) const;
    size_t ButtonCount() const { return m_ButtonObjects.size(); }
    size_t SingularityButtonCount() const { return m_SingularityButtonObjects.size(); }
    void SetLastCameraMode(Mode mode) { m_LastCameraMode = mode; }
    Mode GetLastCameraMode() const { return m_LastCameraMode; }
    void ShowLobbyEffects(bool singularity, bool show);
    void ShowLobbyToNodeEffect(bool singularity, bool show);
    bool IsLobbyToNodeEffectShown(bool singularity) const;
    /// Whether the camera still heads for the spot with the arrival of a move to it: a later move, of the scene or of
    /// a window's background, takes that arrival with it.
    bool IsHeadingFor(Mode mode) const;
    void Release();
    void CamEnd() {}

    Handle<CLobbyCameraController> m_CameraController;
    std::vector<Handle<CLobbyCharacterController>> m_LobbyCharacters;
    Handle<Node> m_LookAtMonadGateLobby;
    Handle<Node> m_LookAtIllusion;
    Handle<Node> m_LookAtGradeSettingObject;
    Handle<Node> m_LookAtGate;
    Handle<Node> m_LookAtBuff;
    Handle<Node> m_LookAtReport;
    Handle<Node> m_LookAtEnter;
    Handle<Node> m_LookAtRouteSelect;
    std::vector<Handle<Node>> m_ButtonObjects;
    Handle<Node> m_LobbyToNodeEffect;
    std::vector<Handle<Node>> m_LobbyEffect;
    Handle<Node> m_LookAtSingularityLobby;
    Handle<Node> m_LookAtEquipment;
    Handle<Node> m_LookAtLeaderSkill;
    Handle<Node> m_LookAtBossGate;
    Handle<Node> m_LookAtBossReport;
    Handle<Node> m_LookAtSingularityEnter;
    Handle<Node> m_LookAtSingularityBoss;
    std::vector<Handle<Node>> m_SingularityButtonObjects;
    Handle<Node> m_SingularityLobbyToNodeEffect;
    std::vector<Handle<Node>> m_SingularityLobbyEffect;
    Mode m_LastCameraMode = Mode::MONADGATE_MONAD;
    bool IsBackEnabled = false;
    /// The face shown is the singularity holder's; this one is not consulted.
    MONAD_GATE_MODE m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;

private:
    /// The music of both faces, read a frame apart: the window that opens first starts one, and reading it in that
    /// window's frame took half of it.
    std::vector<Asset<AudioClip>> m_HallMusic;

    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;
    Routine CoStart();
    /// The singularity's spots fall back on the gate's when the hall has none of its own.
    void TempSingularityLookAt();
    Handle<Node> TargetOf(Mode mode) const;
    void Arrive(Mode mode, const std::function<void()>& arrived);
    void ShowCharacter(size_t index, bool show);

    static inline Handle<CMonadGateScene> s_Instance;

    REFLECT(CMonadGateScene, Optional(m_CameraController), Optional(m_LobbyCharacters),
            Optional(m_LookAtMonadGateLobby), Optional(m_LookAtIllusion), Optional(m_LookAtGradeSettingObject),
            Optional(m_LookAtGate), Optional(m_LookAtBuff), Optional(m_LookAtReport), Optional(m_LookAtEnter),
            Optional(m_LookAtRouteSelect), Optional(m_ButtonObjects), Optional(m_LobbyToNodeEffect),
            Optional(m_LobbyEffect), Optional(m_LookAtSingularityLobby), Optional(m_LookAtEquipment),
            Optional(m_LookAtLeaderSkill), Optional(m_LookAtBossGate), Optional(m_LookAtBossReport),
            Optional(m_LookAtSingularityEnter), Optional(m_LookAtSingularityBoss), Optional(m_SingularityButtonObjects),
            Optional(m_SingularityLobbyToNodeEffect), Optional(m_SingularityLobbyEffect))
};
