/*
 * Drives the lobby camera: a switch of mode picks the framing, lens and screen effects, and
 * LateUpdate then brings the camera towards that pose frame by frame. SetCameraMode first clears
 * what the last mode left behind, then ModeWork applies the new look and may replace the setting
 * or the target, and only after that can the camera be placed at once. Update turns touches into
 * the figure's rotation, Height and Zoom, which the close views use. Timed moves run on a pair of
 * counters, lens and blur changes on tweens that are stopped before a new one starts, and shakes
 * on a coroutine.
 */
#include "presentation/camera/lobby_camera_controller.h"

#include "presentation/remains/remains_manager.h"

#include "data/items/item_records.h"
#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/character/cel_light.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"
#include "presentation/posteffect/blur.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/remains/remains_camera.h"
#include "scenes/agit_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/special_lobby.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>
#include <cmath>

namespace {

using Mode = CLobbyCameraController::CAMERA_MODE;

/// The bars that frame a very wide screen; a root that is gone with the quitting game has none to switch.
void SetLetterBox(bool on) {
    if (!CUIRoot::IsNull()) CUIRoot::Instance()->TurnOnOffLetterBox(on);
}

// Both tests are ranges, so they rest on the order of the enum: a mode declared between the first
// and last of either group is included too. ModeWork uses the answer to decide whether the field
// of view gets the tablet correction.
bool IsMonadGateOrSingularity(Mode mode) {
    return (mode >= Mode::MONADGATE_MONAD && mode <= Mode::MONADGATE_ENTER) ||
           (mode >= Mode::SINGULARITY_MAIN && mode <= Mode::SINGULARITY_ENTER);
}

Vec3 LobbyShakePoint() {
    RandomStream& random = Random::Presentation();
    while (true) {
        const Vec3 point(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        // Points in the corners of the cube are drawn again, which keeps the directions even.
        // About 52 of 100 draws fit, so two tries are usual.
        if (SqrLength(point) <= 1) return point;
    }
}

// Steps back from the look-at point along the view direction. With no rotation, a look-at point of
// (0, 1, 0) and a distance of 5 give (0, 1, -5).
Vec3 Framed(Vec3 lookAt, Quat rotation, float distance) { return lookAt + rotation * Vec3(0, 0, -distance); }

}  // namespace

void CLobbyCameraController::OnCreated() {
    m_Camera = GetComponent<Camera>();
    Bloom = GetComponent<CPostBloom>();
    Blur = GetComponent<CBlur>();
    PostEffect = GetComponent<CPostEffect>();
    DepthOfField = GetComponent<CDepthOfField>();
    // The first entry serves until a mode is chosen. With an empty list there is no current
    // setting, and Follow leaves the camera where it is.
    if (!m_CameraSettingList.empty()) m_CurrentCameraSetting = m_CameraSettingList.front();
}

// The first entry wins if a mode is listed twice, and null means the mode has none. The pointer
// goes into the list itself, so copy the entry if it has to outlast a change to the list.
const CLobbyCameraController::CameraSetting* CLobbyCameraController::FindSetting(CAMERA_MODE mode) const {
    const auto found = std::ranges::find_if(m_CameraSettingList,
                                            [mode](const CameraSetting& setting) { return setting.m_eMode == mode; });
    return found == m_CameraSettingList.end() ? nullptr : &*found;
}

bool CLobbyCameraController::IsSpecialLobby() const {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // A missing scene counts as not special, which is why other methods ask this before they use
    // the scene without a test of their own.
    return lobby && lobby->IsSpecialLobby();
}

// Uses the scene without testing it, so ask IsSpecialLobby first; SetCameraMode does so through
// the order of its condition.
bool CLobbyCameraController::IsCircledSpecialLobby() const {
    const CSpecialLobbyData::CSpecialLobbySettings* special = CLobbyScene::Instance()->GetCurrentSpecialLobbySetting();
    return special && special->IsCircledTouch;
}

bool CLobbyCameraController::IsBellLobby() const { return CLobbyScene::IsBell(); }

// Switching

void CLobbyCameraController::SetCameraMode(CAMERA_MODE mode, Handle<Node> target, bool moveImmediately,
                                           Vec3 targetOffset) {
    SetLetterBox(true);
    // The old mode, setting and target are copied before they are overwritten, because the gift
    // modes start their flight from what the camera was looking at before.
    const CAMERA_MODE previousMode = m_eCameraMode;
    const std::optional<CameraSetting> previousSetting = m_CurrentCameraSetting;
    const Handle<Node> previousTarget = m_TargetTransform;
    m_eCameraMode = mode;
    // The character animation mode hangs the camera under its target, so a switch has to take it
    // off before the new mode places it.
    GetNode()->SetParent(nullptr, true);

    // An offset moves the target held at that moment, and the next switch takes it back.
    m_LastOffSet = Vec3(0);
    // The limit applies to a squared length, so an offset shorter than 0.00001 counts as none.
    if (SqrLength(m_TargetTransformOffset) >= 1e-10f && m_TargetTransform)
        m_TargetTransform->SetPosition(m_TargetTransform->Position() - m_TargetTransformOffset);
    m_TargetTransformOffset = Vec3(0);
    if (SqrLength(targetOffset) >= 1e-10f && m_TargetTransform) {
        m_TargetTransform->SetPosition(m_TargetTransform->Position() + targetOffset);
        m_TargetTransformOffset = targetOffset;
    }

    m_TargetTransform = target;
    m_CloseLookAtOffset = Vec3(0);
    const CameraSetting* setting = FindSetting(mode);
    // This is a copy, so the special lobby can put its own values in it without touching the list.
    // A mode without an entry leaves it empty, and then neither Follow nor the immediate placement
    // moves the camera.
    m_CurrentCameraSetting = setting ? std::optional<CameraSetting>(*setting) : std::nullopt;
    // A board camera carried by this camera steers it only on the remains map.
    if (const Handle<CPveRemainsCamera> board = GetComponent<CPveRemainsCamera>()) board->SetEnabled(false);
    // A circled special lobby plays its touch animations through its own regions and keeps them going here.
    if (previousMode == CAMERA_MODE::CHARACTER_ANIMATION && mode != CAMERA_MODE::MAIN_LOBBY && IsSpecialLobby() &&
        !IsCircledSpecialLobby())
        ForceResetSpecialLobbyAnimation(false);
    // A chosen background may have pinned the light. It is released before ModeWork, which pins it
    // again if the new mode calls for that.
    if (const Handle<CCelLightController> light = CCelLightController::Instance()) light->m_bDontMove = false;
    // A tween still running from the last mode would overwrite the field of view that ModeWork is
    // about to set.
    if (m_FovTweener) m_FovTweener.Kill();
    m_FovTweener = {};
    m_bZoomMode = false;

    ModeWork(mode, previousMode, previousTarget, previousSetting);
    // This has to follow ModeWork, because the main lobby of a special lobby swaps in another
    // setting and target there.
    if (moveImmediately) SetPositionImmediately();
}

// Stores the present pose and restarts the clock before switching, since the switch itself may
// move the camera. Follow then covers the way in the given time in the main lobby and character
// animation modes; a duration of 0 or less places the camera at once.
void CLobbyCameraController::SetCameraMode(CAMERA_MODE mode, Handle<Node> target, float duration, Vec3) {
    m_transformPositionLinearInterpolation = GetNode()->Position();
    m_transformRotationLinearInterpolation = GetNode()->Rotation();
    m_currentLinearInterpolationTimeSpecialLobby = 0;
    m_totalLinearInterpolationTimeSpecialLobby = duration;
    SetCameraMode(mode, std::move(target), duration <= 0, Vec3(0));
}

// The looks that the modes share

void CLobbyCameraController::PlainLook() {
    if (DepthOfField) DepthOfField->SetDOF(false, nullptr, 0);
    if (PostEffect) PostEffect->SetVignette(false, 0);
}

// Also takes away the bars that SetCameraMode has just switched on; modes that do not come through
// here keep them unless they switch them off themselves.
void CLobbyCameraController::NormalView() {
    SetFOV(CCommonDefine::FOV_NORMAL());
    SetLetterBox(false);
}

void CLobbyCameraController::AnimationView() {
    if (DepthOfField) DepthOfField->SetDOF(false, nullptr, 0);
    if (PostEffect) {
        PostEffect->SetVignette(true, 0, 0.1f);
        PostEffect->m_fVignetteIntensity = 0.1f;
    }
    SetFOV(CCommonDefine::FOV_ANIMATION());
}

// Reads the current target, so it must run after the switch has stored the new one.
void CLobbyCameraController::DepthOfFieldOnTarget() {
    if (DepthOfField) DepthOfField->SetDOF(true, m_TargetTransform, 0);
}

void CLobbyCameraController::VignetteOn(float fade) {
    if (PostEffect) PostEffect->SetVignette(true, fade);
}

/// Each background may bring its own lens, light and vignette; what its record leaves at 0 stays plain.
void CLobbyCameraController::ChosenBackgroundLook() {
    const Row<CLobbyCustomResourceTemplet> record = CPlayer::LobbyCustom().SelectedBackground();
    if (!record) return;
    // These effects are only added here, not cleared, so PlainLook has to run first to remove
    // those of the previous background.
    if (record->DOF != 0 && DepthOfField) {
        DepthOfField->SetDOF(true, nullptr, record->DOF);
        DepthOfField->SetFocusDistance(record->DOFFocusDistance);
    }
    const Vec3 lightAngles = record->CellLightRotationVector3();
    const Handle<CCelLightController> light = CCelLightController::Instance();
    if (light && SqrLength(lightAngles) >= 1e-10f) {
        light->m_bDontMove = true;
        light->SetRotation(nullptr, lightAngles, 0, false);
    }
    if (record->Vignette != 0 && PostEffect) PostEffect->SetVignette(true, 0, record->Vignette);
}

void CLobbyCameraController::ApplySettingFov(bool adjust) {
    if (!m_CurrentCameraSetting) return;
    const float fov = m_CurrentCameraSetting->m_fFOV;
    // A field of view of 0 in a setting means that none was given, and the normal one is used
    // without the tablet correction.
    if (fov == 0) {
        SetFOV(CCommonDefine::FOV_NORMAL());
        return;
    }
    SetFOV(adjust ? GetAdjustFov(fov) : fov);
}

void CLobbyCameraController::ApplySettingSpeed() {
    if (!m_CurrentCameraSetting) return;
    // A speed of 0 falls back to the default. Modes that do not call this keep the speed of the
    // mode before them.
    m_fSpeed = m_CurrentCameraSetting->m_fSpeed != 0 ? m_CurrentCameraSetting->m_fSpeed : m_fDefaultSpeed;
}

void CLobbyCameraController::ResetDetailViewRotation() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (lobby && lobby->DetailViewCharacter()) lobby->DetailViewCharacter()->ResetRotation();
}

void CLobbyCameraController::ModeWork(CAMERA_MODE mode, CAMERA_MODE, const Handle<Node>& previousTarget,
                                      const std::optional<CameraSetting>& previousSetting) {
    // Looks in the list and not at the current setting, because a zoom range needs the distances
    // of two modes. A mode without an entry gives 0.
    const auto distanceOf = [this](CAMERA_MODE of) {
        const CameraSetting* setting = FindSetting(of);
        return setting ? setting->m_fDistance : 0.0f;
    };
    switch (mode) {
        case CAMERA_MODE::MAIN_LOBBY:
            NormalView();
            GetNode()->SetLocalScale(Vec3(1));
            // Must come after NormalView, since it sets the special lobby's own field of view over
            // the normal one.
            SetSpecialCameraSettings();
            PlainLook();
            if (CLobbyScene::Instance()) ChosenBackgroundLook();
            return;
        case CAMERA_MODE::CHARACTER_INFO:
            ResetDetailViewRotation();
            PlainLook();
            NormalView();
            return;
        case CAMERA_MODE::CHARACTER_INFO_VIEW:
        case CAMERA_MODE::CHARACTER_ENHANCE:
        case CAMERA_MODE::CHARRACTER_TRANSCENDENT:
            ResetDetailViewRotation();
            // In the bell lobby the figure stands aside for the open window, so the lens blur and
            // vignette of the other lobbies are left off.
            if (IsBellLobby()) {
                SetttingOffsetBell();
                if (PostEffect) PostEffect->SetVignette(false, 0);
            } else {
                DepthOfFieldOnTarget();
                VignetteOn(0.5f);
            }
            NormalView();
            // The enhance and transcendent views share the look but stop here; only the info view
            // can be turned and zoomed by touch.
            if (mode != CAMERA_MODE::CHARACTER_INFO_VIEW) return;
            IsTouchAble = true;
            Height = 1;
            // Zoom runs from 0 at the near distance to 1 at the far one. If ZoomIn were 2 and
            // ZoomOut 6, a Zoom of 0.85 would give about 5.4.
            Zoom = 0.85f;
            ZoomOut = distanceOf(CAMERA_MODE::CHARACTER_INFO);
            ZoomIn = distanceOf(CAMERA_MODE::CHARACTER_INFO_VIEW);
            return;
        case CAMERA_MODE::AGIT:
        case CAMERA_MODE::AGIT_2:
            PlainLook();
            // The tests come before the helpers because those would replace a 0 with a default;
            // here a 0 keeps the field of view or speed already in use.
            if (m_CurrentCameraSetting && m_CurrentCameraSetting->m_fFOV != 0) ApplySettingFov(true);
            if (m_CurrentCameraSetting && m_CurrentCameraSetting->m_fSpeed != 0) ApplySettingSpeed();
            if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->SetAgitCameraMode(mode);
            return;
        case CAMERA_MODE::PVE_REMAINS_MAP:
            PlainLook();
            NormalView();
            if (const Handle<CPveRemainsCamera> board = GetComponent<CPveRemainsCamera>()) board->SetEnabled(true);
            return;
        case CAMERA_MODE::GACHA_SHOW:
            PlainLook();
            NormalView();
            Height = 1;
            return;
        case CAMERA_MODE::ARCHIVE_SHOW:
            PlainLook();
            NormalView();
            ResetDetailViewRotation();
            return;
        case CAMERA_MODE::CHARACTER_ANIMATION:
            PlainLook();
            SetFOV(CCommonDefine::FOV_ANIMATION());
            // The parent is set before the local pose, so the values below are measured from the
            // target: the camera sits at its origin, turned half round.
            if (m_TargetTransform) GetNode()->SetParent(m_TargetTransform, true);
            GetNode()->SetLocalScale(Vec3(1));
            GetNode()->SetLocalPosition(Vec3(0));
            GetNode()->SetLocalEulerAngles(Vec3(0, 180, 0));
            return;
        case CAMERA_MODE::ADVENTURE:
        case CAMERA_MODE::WORLD_BOSS:
        case CAMERA_MODE::EVENT_BOSS:
        case CAMERA_MODE::CHASE_BOSS: AnimationView(); return;
        case CAMERA_MODE::BATTLE_PASS:
            AnimationView();
            SetLetterBox(false);
            return;
        case CAMERA_MODE::GACHA_SHOW_CLOSE:
        case CAMERA_MODE::GACHA_SHOW_ITEM:
            DepthOfFieldOnTarget();
            VignetteOn(0.5f);
            NormalView();
            Zoom = 0;
            Height = 0.8f;
            ZoomOut = distanceOf(CAMERA_MODE::GACHA_SHOW);
            ZoomIn = distanceOf(CAMERA_MODE::GACHA_SHOW_CLOSE);
            return;
        case CAMERA_MODE::CHARACTER_GIFT:
        case CAMERA_MODE::CHARACTER_GIFT_UPGRADE:
            // Records where the curved flight in Follow begins: time 0, the present pose and the
            // point looked at so far. Without a previous target that point is measured from the
            // world's origin.
            m_FixedMoveTime = 0;
            m_FixedStartPosition = GetNode()->Position();
            m_FixedStartRotation = GetNode()->Rotation();
            m_FixedPrevLookPosition = (previousTarget ? previousTarget->Position() : Vec3(0)) +
                                      (previousSetting ? previousSetting->m_LookAtOffset : Vec3(0));
            m_PrevDistance = previousSetting ? previousSetting->m_fDistance : 0.0f;
            if (DepthOfField) {
                if (mode == CAMERA_MODE::CHARACTER_GIFT) {
                    DepthOfField->SetDOF(false, nullptr, 0);
                } else {
                    DepthOfField->SetDOF(true, nullptr, 0);
                    DepthOfField->SetFocusDistance(1.5f);
                }
            }
            if (PostEffect) PostEffect->SetVignette(false, 0);
            SetLetterBox(false);
            return;
        case CAMERA_MODE::EVENT_DRAW_LOTS:
            PlainLook();
            NormalView();
            GetNode()->SetLocalScale(Vec3(1));
            return;
        default:
            PlainLook();
            ApplySettingFov(IsMonadGateOrSingularity(mode));
            ApplySettingSpeed();
            return;
    }
}

// Puts the camera straight into the pose that Follow would otherwise ease towards. It does nothing
// without a target or a setting.
void CLobbyCameraController::SetPositionImmediately() {
    if (!m_TargetTransform || !m_CurrentCameraSetting) return;
    // Marks the gift flight as finished; ModeWork has just set the time to 0, and Follow would
    // otherwise fly in from the old place.
    m_FixedMoveTime = 1;
    const Quat rotation = Euler(m_CurrentCameraSetting->m_Rotation);
    GetNode()->SetRotation(rotation);
    GetNode()->SetPosition(Framed(m_TargetTransform->Position() + m_CurrentCameraSetting->m_LookAtOffset, rotation,
                                  m_CurrentCameraSetting->m_fDistance));
}

// Field of view

float CLobbyCameraController::GetAdjustFov(float fov) {
    // Only tablets are corrected, by how much taller their screen is than 16:9. On a 4:3 tablet
    // the factor is 1.7777778 * 0.75, about 1.33, so 30 becomes 40; on a 16:9 one it is 1.
    if (!COption::IsTablet()) return fov;
    const glm::ivec2 size = Display::Size();
    return fov * 1.7777778f * (size.x > 0 ? float(size.y) / float(size.x) : 1.0f);
}

// Does not stop a running tween, which would write over this value on its next step; SetCameraMode
// stops it beforehand.
void CLobbyCameraController::SetFOV(float fov) {
    if (m_Camera) m_Camera->FieldOfView = fov;
}

// Replaces any change still under way, and without a positive duration sets the value at once.
void CLobbyCameraController::SetFOV(float fov, float duration, Ease ease) {
    if (m_FovTweener) m_FovTweener.Kill();
    m_FovTweener = {};
    if (IsSpecialLobby() && CUIManager::Instance().GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView()) {
        const CSpecialLobbyData::CSpecialLobbySettings* special =
            CLobbyScene::Instance()->GetCurrentSpecialLobbySetting();
        // The wanted value is a horizontal angle in such a lobby, while the camera's field is
        // vertical, so it is converted before it is used as the goal.
        if (special && special->fovAxisHorizontal) fov = VerticalFov(fov);
    }
    if (!m_Camera) return;
    if (duration <= 0) {
        m_Camera->FieldOfView = fov;
        return;
    }
    Camera* camera = m_Camera.Get();
    // At a time scale of 2 a duration of 1 becomes 0.5. A scale of 0 cannot be divided by, so the
    // duration is then taken as it is.
    const float length = Time::Scale() > 0 ? duration / Time::Scale() : duration;
    m_FovTweener = Tweens::To(
                       m_Camera, [camera] { return camera->FieldOfView; },
                       [camera](float value) { camera->FieldOfView = value; }, fov, length)
                       .SetEase(ease);
}

// The detail view

void CLobbyCameraController::SetLookAtOffset(float height) {
    // The offset matters only in the two close views, and in the info view only while touch is on;
    // elsewhere the call changes nothing.
    if (m_eCameraMode != CAMERA_MODE::GACHA_SHOW_CLOSE &&
        !(m_eCameraMode == CAMERA_MODE::CHARACTER_INFO_VIEW && IsTouchAble))
        return;
    HeightMax = height;
    // Height picks a point between HeightMin and the given height. With 0.2 and 1.2 as the ends, a
    // Height of 0.5 gives 0.7.
    m_CloseLookAtOffset.y = HeightMin + (height - HeightMin) * std::clamp(Height, 0.0f, 1.0f);
}

void CLobbyCameraController::SetCameraSetting(bool expression, bool moveImmediately) {
    m_bZoomMode = false;
    // Follow uses this flag for one frame and then clears it, so only the jump to the new zoom is
    // immediate and later movement eases again.
    m_bMoveZoomImmediately = moveImmediately;
    ResetDetailViewRotation();
    Height = 1;
    Zoom = expression ? 0 : 0.85f;
}

void CLobbyCameraController::SetQuarterZTurn(bool turn) {
    m_bZoomMode = false;
    IsVerticalMode = turn;
    const Vec3 rotation = turn ? Vec3(0, 0, -90) : Vec3(0);
    // The current setting is a copy, so the list entry is changed as well; otherwise the next
    // switch to this mode would bring the old rotation back.
    if (m_CurrentCameraSetting) m_CurrentCameraSetting->m_Rotation = rotation;
    for (CameraSetting& setting : m_CameraSettingList) {
        if (setting.m_eMode == m_eCameraMode) setting.m_Rotation = rotation;
    }
    IsTouchAble = true;
    fAcceleratedSpeed = m_fSpeed;
}

// On, the camera moves at full speed at once; off, it starts from rest and Follow speeds it up
// again.
void CLobbyCameraController::SetUseAcc(bool use) { fAcceleratedSpeed = use ? m_fSpeed : 0; }

void CLobbyCameraController::UpdateAcceleratedSpeed() {
    // The speed grows by 1 each second up to the mode's own, so a mode with speed 5 needs five
    // seconds from rest to reach it.
    fAcceleratedSpeed = std::min(fAcceleratedSpeed + Time::Delta(), m_fSpeed);
}

void CLobbyCameraController::Update() {
    if (m_eCameraMode != CAMERA_MODE::CHARACTER_INFO_VIEW || !IsTouchAble || CUIManager::IsOpenNotification()) return;
    TouchControl();
}

/// A press that lands on a window's control belongs to the window, not to the turning character.
bool CLobbyCameraController::IsInputOverInterface() const {
    const Handle<Node> selected = GetSystem<PointerSystem>().Selected();
    return selected && selected->Layer() == Layers::Find("UI");
}

void CLobbyCameraController::TouchControl() {
    if (IsInputOverInterface()) return;
    // Turns pixels into interface units, so a drag has the same effect at any resolution. If the
    // interface were 720 high on a 1440 pixel screen, the scale would be 0.5.
    const float scale = CUIRoot::Height / float(std::max(1, Display::Size().y));
    float dx = 0, dy = 0, zoom = 0;
    const std::span<const Touch> touches = Input::Touches();
    if (touches.size() >= 2) {
        // This is the squared distance, and the start value is stored squared too, so the two may
        // only be compared with each other.
        const float distance = SqrLength(touches[0].Position - touches[1].Position);
        if (touches[1].Phase == TouchPhase::Began) {
            ZoomStartTouchDistance = distance;
        } else if (touches[0].Phase == TouchPhase::Moved || touches[1].Phase == TouchPhase::Moved) {
            m_bZoomMode = true;
            // Spreading the fingers gives a negative value and brings the camera nearer. From 300
            // to 400 pixels apart at scale 1 it is (90000 - 160000) * 2e-6 = -0.14, which lowers
            // Zoom by 0.014 in that frame.
            zoom = scale * (ZoomStartTouchDistance - distance) * 2e-6f;
        }
    } else if (Input::IsHeld(MouseButton::Left)) {
        const Vec2 delta = Input::MouseDelta();
        dx = scale * delta.x * 0.1f;
        dy = scale * delta.y * 0.1f;
    }
    if (Input::WentUp(MouseButton::Left)) IsDrag = false;
    // The wheel counts only when there was no pinch, and its sign is turned round so that a
    // positive wheel value moves closer.
    if (zoom == 0) zoom = -Input::Wheel().y;

    // With the view rolled by a quarter turn, the finger's up and down runs along the figure's
    // sideways axis, so the two swap roles.
    const float turn = IsVerticalMode ? dy : dx;
    const float lift = IsVerticalMode ? dx : dy;
    if (turn != 0) {
        if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance(); lobby && lobby->DetailViewCharacter())
            lobby->DetailViewCharacter()->Rotate(-2 * turn);
        IsDrag = true;
    }
    // Small movements are ignored so that a sideways turn does not also shift the height. Upright,
    // a lift of 5 lowers Height by 0.1.
    if (std::abs(lift) > 1) {
        Height = std::clamp(Height + (IsVerticalMode ? 0.02f : -0.02f) * lift, 0.0f, 1.0f);
        IsDrag = true;
    }
    if (zoom != 0) {
        Zoom = std::clamp(Zoom + 0.1f * zoom, 0.0f, 1.0f);
        IsDrag = true;
    }
}

// Following

void CLobbyCameraController::LateUpdate() { Follow(); }

void CLobbyCameraController::InterpolateSpecialLobby(float distance, Vec3 lookAtOffset, Quat desiredRotation) {
    // Stops when no timed move was asked for, when its time is used up or when there is no target.
    if (m_totalLinearInterpolationTimeSpecialLobby <= 0 ||
        m_currentLinearInterpolationTimeSpecialLobby >= m_totalLinearInterpolationTimeSpecialLobby ||
        !m_TargetTransform)
        return;
    CDebug::LogFormat("{0} {1}", EnumName(m_eCameraMode), m_currentLinearInterpolationTimeSpecialLobby);
    m_currentLinearInterpolationTimeSpecialLobby += Time::Delta();
    const float t = std::clamp(
        m_currentLinearInterpolationTimeSpecialLobby / m_totalLinearInterpolationTimeSpecialLobby, 0.0f, 1.0f);
    // The goal is worked out anew each frame, so a moving target is still reached, while the start
    // stays as stored; at half the time the camera is halfway between them.
    const Vec3 goal = Framed(m_TargetTransform->Position() + lookAtOffset, desiredRotation, distance);
    GetNode()->SetPosition(m_transformPositionLinearInterpolation +
                           (goal - m_transformPositionLinearInterpolation) * t);
    GetNode()->SetRotation(Slerp(m_transformRotationLinearInterpolation, desiredRotation, t));
}

void CLobbyCameraController::Follow() {
    // On the remains board the view is the board camera's, which pans, zooms and flies on its own.
    if (m_eCameraMode == CAMERA_MODE::PVE_REMAINS_MAP) {
        if (const Handle<CPveRemainsCamera> camera = CPveRemainsCamera::Instance(); camera && camera->IsInitialized()) {
            GetNode()->SetPosition(camera->GetNode()->Position());
            GetNode()->SetRotation(camera->GetNode()->Rotation());
        }
        return;
    }
    // Without a target or a setting there is nothing to frame, and the camera stays in place.
    if (!m_TargetTransform || !m_CurrentCameraSetting) return;
    const CameraSetting& setting = *m_CurrentCameraSetting;
    const Quat rotation = Euler(setting.m_Rotation);
    const Vec3 target = m_TargetTransform->Position();
    const float delta = Time::Delta();
    const bool timedMove = m_totalLinearInterpolationTimeSpecialLobby > 0 &&
                           m_currentLinearInterpolationTimeSpecialLobby < m_totalLinearInterpolationTimeSpecialLobby;
    Node* camera = GetNode();
    Vec3 desired;
    Quat desiredRotation = rotation;

    switch (m_eCameraMode) {
        case CAMERA_MODE::MAIN_LOBBY:
            if (timedMove) return InterpolateSpecialLobby(setting.m_fDistance, setting.m_LookAtOffset, rotation);
            // SetSpecialCameraSettings makes the lobby's own camera placement the target, so the
            // camera moves onto that point and does not stand off at a distance. The rotation is
            // not touched here.
            if (IsSpecialLobby()) {
                camera->SetPosition(
                    Lerp(camera->Position(), target, std::clamp(fAcceleratedSpeed * delta, 0.0f, 1.0f)));
                UpdateAcceleratedSpeed();
                return;
            }
            desired = Framed(target + setting.m_LookAtOffset + m_LastOffSet, rotation, setting.m_fDistance);
            break;
        case CAMERA_MODE::CHARACTER_ANIMATION:
            // Outside a timed move nothing is done, because the camera hangs under its target and
            // is carried along by it.
            InterpolateSpecialLobby(setting.m_fDistance, setting.m_LookAtOffset, rotation);
            return;
        case CAMERA_MODE::CHARACTER_INFO_VIEW:
        case CAMERA_MODE::GACHA_SHOW_CLOSE: {
            const Vec3 lookAt = target + setting.m_LookAtOffset + m_LastOffSet;
            // The touch height applies to the near point only, so its effect fades as the view
            // zooms out and is gone at a Zoom of 1.
            const Vec3 nearPoint = Framed(lookAt + m_CloseLookAtOffset, rotation, ZoomIn);
            const Vec3 farPoint = Framed(lookAt, rotation, ZoomOut);
            desired = nearPoint + (farPoint - nearPoint) * std::clamp(Zoom, 0.0f, 1.0f);
            break;
        }
        case CAMERA_MODE::CHARACTER_GIFT:
        case CAMERA_MODE::CHARACTER_GIFT_UPGRADE: {
            const Vec3 end = Framed(target + setting.m_LookAtOffset, rotation, setting.m_fDistance);
            // Without a control point there is no curve, and the camera eases to the end like the
            // ordinary modes.
            if (!m_BezierPointTrans) {
                desired = end;
                break;
            }
            // The time grows at a third of the current speed: at speed 3 the flight takes one
            // second. Holding it at 1 keeps the curve from running past its end.
            m_FixedMoveTime = std::min(m_FixedMoveTime + delta * fAcceleratedSpeed / 3, 1.0f);
            const float t = m_FixedMoveTime;
            const float fovGoal =
                m_eCameraMode == CAMERA_MODE::CHARACTER_GIFT ? CCommonDefine::FOV_NORMAL() : m_TempGiftFov;
            // Covers the share t of what is left each frame, so the field of view changes slowly
            // at first and meets its goal when t reaches 1.
            if (m_Camera) m_Camera->FieldOfView += (fovGoal - m_Camera->FieldOfView) * t;
            const Vec3 lookAt =
                m_FixedPrevLookPosition + (target + setting.m_LookAtOffset - m_FixedPrevLookPosition) * t;
            // The direction is taken from the end point and not from the present place, so the
            // turn finishes on the final view.
            desiredRotation = Slerp(m_FixedStartRotation, LookRotation(lookAt - end), t);
            const Vec3 control = m_BezierPointTrans->Position();
            // A quadratic curve through the start and end, pulled towards the control point; at t
            // = 0.5 the three weigh 0.25, 0.5 and 0.25.
            desired = (1 - t) * (1 - t) * m_FixedStartPosition + 2 * (1 - t) * t * control + t * t * end;
            // Set outright, so the easing below finds the camera already in place and adds no lag
            // to the curve.
            camera->SetPosition(desired);
            camera->SetRotation(desiredRotation);
            break;
        }
        default: desired = Framed(target + setting.m_LookAtOffset + m_LastOffSet, rotation, setting.m_fDistance); break;
    }

    UpdateAcceleratedSpeed();
    if (m_bMoveZoomImmediately) {
        camera->SetPosition(desired);
        m_bMoveZoomImmediately = false;
    } else {
        // Each frame closes a share of the remaining gap: at speed 4 and a frame of 0.05 seconds
        // it is a fifth. The upper limit of 1 keeps a long frame from overshooting.
        const float share =
            m_bZoomMode ? std::clamp(m_ZoomSpeed, 0.0f, 1.0f) : std::clamp(fAcceleratedSpeed * delta, 0.0f, 1.0f);
        camera->SetPosition(camera->Position() + (desired - camera->Position()) * share);
    }
    camera->SetRotation(Slerp(camera->Rotation(), desiredRotation, m_fSpeed * delta));
    // The callback is cleared before it runs, so it fires once and may itself store a new one.
    if (m_EndCallback && glm::distance(camera->Position(), desired) < 0.05f) std::exchange(m_EndCallback, nullptr)();
}

// Background blur and shakes

void CLobbyCameraController::SetBgBlurMode(bool enable, float blurSize, int blurIterations, float durationFactor) {
    // Both directions write the same blur size, so the running tween has to stop before another
    // starts.
    if (m_BgBlurTweener) m_BgBlurTweener.Kill();
    m_BgBlurTweener = {};
    if (!Blur) return;
    CBlur* blur = Blur.Get();
    const auto get = [blur] { return blur->m_fBlurSize; };
    const auto set = [blur](float size) { blur->m_fBlurSize = size; };
    if (enable) {
        Blur->SetEnabled(true);
        // Bloom rests while the background is blurred and comes back only when the blur has faded
        // out.
        if (Bloom) Bloom->SetEnabled(false);
        Blur->m_fBlurSize = 0;
        Blur->m_nBlurIterations = blurIterations;
        m_BgBlurTweener = Tweens::To(Blur, get, set, blurSize, blurSize * BLUR_DURATION * durationFactor)
                              .SetEase(Ease::InSine)
                              .OnComplete(Guard([this] { m_BgBlurTweener = {}; }));
        return;
    }
    // With the blur off and bloom on, the view is already plain and there is nothing to fade.
    if (!Blur->IsEnabled() && Bloom && Bloom->IsEnabled()) return;
    // The time follows the present size, so a blur that is cut short while growing also fades
    // sooner: from size 1 it takes a third of the time it takes from 3.
    m_BgBlurTweener = Tweens::To(Blur, get, set, 0, Blur->m_fBlurSize * BLUR_DURATION * durationFactor)
                          .SetEase(Ease::InSine)
                          .OnComplete(Guard([this] {
                              if (Blur) Blur->SetEnabled(false);
                              // Bloom returns only if the player's option allows it; options that
                              // are not loaded yet count as allowing it.
                              if (Bloom && (!COption::IsLoaded() || COption::PostEffect())) Bloom->SetEnabled(true);
                              m_BgBlurTweener = {};
                          }));
}

void CLobbyCameraController::Shake(float magnitude, float duration) {
    // A disabled camera ignores the call and leaves a shake already running as it is.
    if (!IsActiveAndEnabled()) return;
    m_ShakeCoroutine.Stop();
    m_vStartShake = GetNode()->LocalPosition();
    m_ShakeCoroutine = Run(CoShake(magnitude, duration));
}

Routine CLobbyCameraController::CoShake(float magnitude, float duration) {
    float remaining = duration;
    GetNode()->SetLocalPosition(m_vStartShake);
    while (remaining > 0) {
        // Each offset starts from the stored position, not from the last one, so the offsets do
        // not add up. With half the time left, the reach is half the magnitude.
        GetNode()->SetLocalPosition(m_vStartShake + LobbyShakePoint() * magnitude * remaining / duration);
        // Counts real time, so slow motion or a pause does not stretch the shake.
        remaining -= Time::UnscaledDelta();
        co_await NextFrame();
    }
    GetNode()->SetLocalPosition(m_vStartShake);
}

// The special and bell lobbies

void CLobbyCameraController::SetSpecialCameraSettings() {
    // Swaps the main lobby's setting for one built from the special lobby's camera placement,
    // which also becomes the target. Without a special lobby or a placement, the setting from the
    // list stands.
    if (!IsSpecialLobby()) return;
    const CSpecialLobbyData::CSpecialLobbySettings* special = CLobbyScene::Instance()->GetCurrentSpecialLobbySetting();
    if (!special || !special->Camera) return;
    CameraSetting setting;
    setting.m_eMode = CAMERA_MODE::SPECIAL_LOBBY;
    setting.m_fFOV = special->fovAxisHorizontal ? VerticalFov(special->fieldOfView) : special->fieldOfView;
    // The speed is carried over from the setting being replaced, since the special lobby's record
    // is read only for the lens and the rotation.
    setting.m_fSpeed = m_CurrentCameraSetting ? m_CurrentCameraSetting->m_fSpeed : 0;
    setting.m_Rotation = special->Camera->EulerAngles();
    m_CurrentCameraSetting = setting;
    SetFOV(setting.m_fFOV);
    m_TargetTransform = special->Camera;
    const Handle<CSpecialLobbyData> data = CLobbyScene::Instance()->SpecialLobbyData();
    if (data) data->DisableSourceColliders();

    // The placement glides from its start to its end, and the camera follows it there.
    if (!data || !special->CameraTweenStart || !special->CameraTweenEnd) return;
    // An earlier glide may still be moving the placement, so it is stopped before the placement
    // goes back to its start.
    Tweens::KillAll(special->Camera);
    special->Camera->SetPosition(special->CameraTweenStart->Position());
    // Kept with the lobby's data so that PauseSpecialLobbyGlide can find it later.
    data->m_Tween = Tweens::Move(special->Camera, special->CameraTweenEnd->Position(), special->GlideDuration());
}

void CLobbyCameraController::PauseSpecialLobbyGlide(bool paused) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    const Handle<CSpecialLobbyData> data = lobby ? lobby->SpecialLobbyData() : nullptr;
    // A finished glide is left alone, so resuming does not start it again.
    if (!data || !data->m_Tween || data->m_Tween.IsComplete()) return;
    if (paused) {
        data->m_Tween.Pause();
    } else {
        data->m_Tween.Play();
    }
}

// Converts through the tangent of half the angle, as the ratio of the sides applies to lengths and
// not to angles. On a 16:9 screen, 90 degrees across gives about 58.7 upright; a screen height of
// 0 is treated as 16:9.
float CLobbyCameraController::VerticalFov(float horizontal) {
    const glm::ivec2 size = Display::Size();
    const float aspect = size.y > 0 ? float(size.x) / float(size.y) : 16.0f / 9.0f;
    const float vertical = glm::degrees(2 * std::atan(std::tan(glm::radians(horizontal) / 2) / aspect));
    CDebug::LogFormat("FovW={0} -> FovH={1}", horizontal, vertical);
    return vertical;
}

// Puts the figures back to standing and ends the touch in progress; with the argument set, it
// first returns the camera to the main lobby. That switch does not call back into this method,
// because SetCameraMode leaves the reset out when it goes to MAIN_LOBBY.
void CLobbyCameraController::ForceResetSpecialLobbyAnimation(bool lobby) {
    if (!IsSpecialLobby()) return;
    if (lobby) {
        // The switch below does not reset this time, so it is cleared here; an unfinished timed
        // move would otherwise go on in the main lobby.
        m_totalLinearInterpolationTimeSpecialLobby = 0;
        SetCameraMode(CAMERA_MODE::MAIN_LOBBY, nullptr, true);
    }
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    if (!scene) return;
    scene->m_InProgressSpecialLobbyTouch = false;
    for (const Handle<CLobbyCharacterController>& character : scene->SpecialCharacters())
        if (character) character->PlayAnimation(ANIMATION_TYPE::SPECIAL_LOBBY_STAND);
    // The effects under the camera are handed back to their manager, so with no manager left this
    // step is skipped.
    if (CEffectManager::IsNull()) return;
    for (const Handle<CEffect>& effect : GetNode()->GetComponentsInChildren<CEffect>(true))
        CEffectManager::Instance()->Return(effect);
}

// Runs from ModeWork, after SetCameraMode has cleared the offset, and sets it anew for the window
// now open. Without a window the offset stays zero and the figure is not turned.
void CLobbyCameraController::SetttingOffsetBell() {
    m_LastOffSet = Vec3(0);
    if (DepthOfField) DepthOfField->SetDOF(false, nullptr, 0);
    const Handle<CUIWindow> window = CUIManager::Instance().BGChangeWindow;
    if (!window) return;
    // The bell figure turns a little towards the window beside it, and stands further aside from the wide ones.
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance(); lobby && lobby->DetailViewCharacter())
        lobby->DetailViewCharacter()->GetNode()->SetLocalEulerAngles(Vec3(0, 10, 0));
    // The offsets hang on the windows' exact names, so renaming one here or there drops its offset
    // without an error. A name not listed keeps an offset of zero.
    const std::string& name = window->Name();
    if (name == "CUITrustMain")
        m_LastOffSet = Vec3(-0.055f, -0.05f, -1);
    else if (name == "CUICharacterTranscendent" || name == "CUICharacterEvolution")
        m_LastOffSet += Vec3(-0.4f, -0.05f, -1);
    else if (name == "CUICharacterEnchant" || name == "CUICharacterSkillResult")
        m_LastOffSet += Vec3(-0.3f, -0.05f, -0.1f);
}
