#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <functional>
#include <optional>
#include <vector>

class CBlur;
class CDepthOfField;
class CPostBloom;
class CPostEffect;
class Camera;

/// The camera of the lobby and the other lobby-type scenes: each screen puts it into a mode with a target, the mode
/// picks an authored setting and the screen effects, and every frame the camera eases towards where the mode wants
/// it. In the detail view the player turns the character, shifts the height and zooms.
class CLobbyCameraController : public Behaviour {
public:
    REFLECT_NESTED_ENUM(CAMERA_MODE, int, MAIN_LOBBY = 0, CHARACTER_INFO = 1, CHARACTER_INFO_VIEW = 2,
                        CHARACTER_ENHANCE = 3, WORLD_MAP = 4, WORLD_RAID = 5, AGIT = 6, AGIT_FACILITY = 7,
                        AGIT_ANTIMATTER = 8, AGIT_DISPATCH = 9, AGIT_SHOP = 10, AGIT_CRAFT_DOOR = 11,
                        PVE_REMAINS_INFO = 12, PVE_REMAINS_MAP = 13, GACHA_SHOW = 14, ARCHIVE_SHOW = 15,
                        SCENARIO_DIALOG = 16, PVE_REMAINS_SCENARIO_DIALOG = 17, GUILD_AGIT = 18,
                        GUILD_AGIT_MANAGEMENT = 19, GUILD_AGIT_DUNGEON = 20, GUILD_AGIT_SHOP = 21,
                        GUILD_AGIT_MONOLITH_DOOR = 22, GUILD_AGIT_MONOLITH = 23, AGIT_CRAFT = 24,
                        CHARACTER_ANIMATION = 25, AGIT_CRAFT_ANIMATION = 26, ADVENTURE = 27, GACHA_SHOW_CLOSE = 28,
                        GACHA_SHOW_ITEM = 29, GUILD_AGIT_TOP_RANKER = 30, GUILD_AGIT_RAID = 31,
                        GUILD_AGIT_TOP_RANKER_DOOR = 32, BATTLE_PASS = 33, WORLD_BOSS = 34, AGIT_2 = 35,
                        CHARACTER_GIFT = 36, CHARACTER_GIFT_UPGRADE = 37, AGIT_CUSTOM_CRAFT = 38, RUIN_ISLAND = 39,
                        RUIN_ISLAND_SPOT = 40, AGIT_GIFT = 41, AGIT_SYNCRO = 42, EVENT_BOSS = 43, SPECIAL_LOBBY = 44,
                        CHASE_BOSS = 45, EVENT_DRAW_LOTS = 46, CHARRACTER_TRANSCENDENT = 47, MONADGATE_MONAD = 48,
                        MONADGATE_LEVEL = 49, MONADGATE_BUFF = 50, MONADGATE_GATE = 51, MONADGATE_REPORT = 52,
                        MONADGATE_ENTER = 53, MONADGATE_NONE = 54, UI = 55, SINGULARITY_MAIN = 56,
                        SINGULARITY_EQUIPMENT = 57, SINGULARITY_LEADER_SKILL = 58, SINGULARITY_BOSS_GATE = 59,
                        SINGULARITY_REPORT = 60, SINGULARITY_ENTER = 61)

    /// The framing of one mode, authored on the camera.
    struct CameraSetting {
        CAMERA_MODE m_eMode = CAMERA_MODE::MAIN_LOBBY;
        Vec3 m_Rotation{0};  ///< Euler angles.
        float m_fDistance = 0;
        Vec3 m_LookAtOffset{0};
        float m_fFOV = 0;    ///< 0: the normal field of view.
        float m_fSpeed = 0;  ///< 0: the default follow speed.
        REFLECT(CameraSetting, m_eMode, m_Rotation, m_fDistance, m_LookAtOffset, m_fFOV, m_fSpeed)
    };

    static constexpr float MOVING_DURATION = 0.5f;
    static constexpr Ease MOVING_EASE = Ease::OutSine;
    static constexpr float BLUR_DURATION = 0.15f;  ///< Seconds of blur change a unit of blur size.

    void SetCameraMode(CAMERA_MODE mode, Handle<Node> target, bool moveImmediately = false,
                       Vec3 targetOffset = Vec3(0));
    /// Starts a timed move from the present pose; the offset is not used.
    void SetCameraMode(CAMERA_MODE mode, Handle<Node> target, float duration, Vec3 offset);
    void SetPositionImmediately();
    void SetFOV(float fov);
    void SetFOV(float fov, float duration, Ease ease);
    /// Wider on a tablet.
    static float GetAdjustFov(float fov);
    /// A horizontal field of view as the vertical one of the screen.
    static float VerticalFov(float horizontal);
    void SetLookAtOffset(float height);
    void SetCameraSetting(bool expression, bool moveImmediately);
    void SetQuarterZTurn(bool turn);
    void SetUseAcc(bool use);
    void SetTargetRelease() { m_TargetTransform = nullptr; }
    void SetBgBlurMode(bool enable, float blurSize, int blurIterations, float durationFactor);
    void Shake(float magnitude, float duration);
    void ForceResetSpecialLobbyAnimation(bool lobby);
    void SetSpecialCameraSettings();
    /// Holds the special lobby's camera glide where it is, or lets it go on.
    void PauseSpecialLobbyGlide(bool paused);
    void SetttingOffsetBell();
    void UpdateAcceleratedSpeed();
    void InterpolateSpecialLobby(float distance, Vec3 lookAtOffset, Quat desiredRotation);

    CAMERA_MODE CameraMode() const { return m_eCameraMode; }
    const std::optional<CameraSetting>& CurrentSetting() const { return m_CurrentCameraSetting; }

    Handle<Camera> m_Camera;
    Handle<CPostBloom> Bloom;
    Handle<CBlur> Blur;
    Handle<CPostEffect> PostEffect;
    Handle<CDepthOfField> DepthOfField;
    CAMERA_MODE m_eCameraMode = CAMERA_MODE::MAIN_LOBBY;
    Handle<Node> m_TargetTransform;
    Vec3 m_TargetTransformOffset{0};
    Tween m_BgBlurTweener;
    float m_fDefaultSpeed = 8;
    float m_fSpeed = 8;
    bool IsDrag = false;
    Vec3 m_CloseLookAtOffset{0};
    bool IsTouchAble = false;
    bool IsVerticalMode = false;
    float HeightMax = 0;
    float HeightMin = -0.6f;
    float Height = 1;
    float ZoomOut = 0;
    float ZoomIn = 0;
    float Zoom = 0;
    float ZoomStartTouchDistance = 0;
    std::vector<CameraSetting> m_CameraSettingList;
    std::optional<CameraSetting> m_CurrentCameraSetting;
    RoutineHandle m_ShakeCoroutine;
    bool m_bZoomMode = false;
    bool m_bMoveZoomImmediately = false;
    float m_ZoomSpeed = 0.15f;
    float m_FixedMoveTime = 0;
    Vec3 m_FixedStartPosition{0};
    Quat m_FixedStartRotation = IdentityRotation;
    Vec3 m_FixedPrevLookPosition{0};
    float m_PrevDistance = 0;
    Tween m_FovTweener;
    float m_currentLinearInterpolationTimeSpecialLobby = 0;
    float m_totalLinearInterpolationTimeSpecialLobby = 0;
    Vec3 m_transformPositionLinearInterpolation{0};
    Quat m_transformRotationLinearInterpolation = IdentityRotation;
    float m_TempGiftFov = 30;
    Handle<Node> m_BezierPointTrans;
    Vec3 m_LastOffSet{0};
    std::function<void()> m_EndCallback;
    float fAcceleratedSpeed = 0;
    Vec3 m_vStartShake{0};

protected:
    void OnCreated() override;

private:
    void LateUpdate() override;
    void Update() override;
    void ModeWork(CAMERA_MODE mode, CAMERA_MODE previousMode, const Handle<Node>& previousTarget,
                  const std::optional<CameraSetting>& previousSetting);
    void Follow();
    void TouchControl();
    void PlainLook();
    void NormalView();
    void AnimationView();
    void DepthOfFieldOnTarget();
    void VignetteOn(float fade);
    void ChosenBackgroundLook();
    void ApplySettingFov(bool adjust);
    void ApplySettingSpeed();
    void ResetDetailViewRotation();
    const CameraSetting* FindSetting(CAMERA_MODE mode) const;
    bool IsSpecialLobby() const;
    bool IsCircledSpecialLobby() const;
    bool IsBellLobby() const;
    bool IsInputOverInterface() const;
    Routine CoShake(float magnitude, float duration);

    REFLECT(CLobbyCameraController, m_fDefaultSpeed, HeightMin, m_CameraSettingList, m_ZoomSpeed, m_TempGiftFov,
            Optional(m_BezierPointTrans))
};
