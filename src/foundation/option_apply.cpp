/*
 * Pushes the options to the display, the graphics quality, the sound and the UI. A setter that
 * takes a value stores it in `m_OptionData`, and in most cases then calls the overload without
 * arguments, which reads the option back and applies it. `OnLoad` uses the same overloads once the
 * options are read. Where the sound manager, the UI or the camera does not exist, the value stays
 * stored and the push is skipped. Nothing here writes the settings file.
 */
#include "assets/sound_manager.h"
#include "base/format.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/scene/engine.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/blur.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"

namespace COption {

namespace {

// Worked out by `ResetScreenResolution` and kept, so it is false until a screen with a height has
// been seen.
bool s_IsTablet = false;
bool s_DevLogin = false;

// Divides by the height, so callers check first that it is not zero.
float ScreenAspect() { return float(Display::Size().x) / float(Display::Size().y); }

void RefreshBackgroundSound() {
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->RefreshBackgroundSound();
}

}  // namespace

void SetNeverSleepTimeout(bool value) {
    m_OptionData.m_bNeverSleepTimeout = value;
    SetNeverSleepTimeout();
}

void SetAntiAliasing(ANTI_ALIASING value) {
    m_OptionData.m_eAntiAliasing = value;
    SetAntiAliasing();
}

void SetTargetFrameRate(TARGET_FRAME_RATE value) {
    m_OptionData.m_eTargetFrameRate = value;
    SetTargetFrameRate();
}

void SetResolutionType(RESOLUTION_TYPE value) {
    m_OptionData.m_eResolutionType = value;
    SetScreenResolution();
}

void SetPostEffect(bool value) {
    m_OptionData.m_ePostEffect = value;
    SetPostEffect();
}

void SetMotionBlur(bool value) {
    m_OptionData.m_eMotionBlur = value;
    SetMotionBlur();
}

void SetShadow(bool value) {
    m_OptionData.m_eShadow = value;
    SetShadow();
}

void SetSoundBackground(bool value) {
    m_OptionData.m_bSoundBackground = value;
    RefreshBackgroundSound();
}

void SetSoundBgm(bool value) {
    m_OptionData.m_bSoundBgm = value;
    SetSoundBgm();
}

void SetSoundBgmVolume(float value) {
    m_OptionData.m_fSoundBgmVolume = value;
    SetSoundBgm();
}

void SetVoiceLanguageType(VOICE_LANGUAGE_TYPE value) {
    m_OptionData.m_eVoiceLanguageType = value;
    SetVoiceLanguageType();
}

void SetHideLobbyUIType(HIDE_LOBBY_UI_TYPE value) {
    m_OptionData.m_eHideLobbyUIType = value;
    SetHideLobbyUIType();
}

void SetTouchEffect(bool value) {
    m_OptionData.m_bTouchEffect = value;
    SetTouchEffect();
}

void SetSkipStoryType(STORY_SKIP_TYPE value) {
    // Choosing DAILY_ONE counts as today's skip. Chosen on day 120, `DayFirstSkipStoryCheck` asks
    // 120 < 120 and gives false; on day 121 it gives true.
    if (value == STORY_SKIP_TYPE::DAILY_ONE) SetDayOfYearStorySkipDay(CPlayer::ServerTime_RealTime().DayOfYear());
    m_OptionData.m_eSkipStoryType = value;
}

bool DayFirstSkipStoryCheck() { return DayOfYearStorySkipDay() < CPlayer::ServerTime_RealTime().DayOfYear(); }

bool IsTablet() { return s_IsTablet; }

bool DevLogin() { return s_DevLogin; }

void SetDevLogin(bool on) { s_DevLogin = on; }

void OnLoad() {
    DefaultBasicSettings();
    SetNeverSleepTimeout();
    // The window opens at the low resolution, or at a size from the command line that is to stay.
    if (ResolutionType() == RESOLUTION_TYPE::LOW)
        ResetScreenResolution();
    else
        SetScreenResolution();
    SetTargetFrameRate();
    SetAntiAliasing();
    SetShadow();
    SetSoundBgm();
    RefreshBackgroundSound();
    SetVoiceLanguageType();
}

void DefaultBasicSettings() {
    if (Graphics::Quality().Level != 4) Graphics::Quality().Level = 4;
}

void SetNeverSleepTimeout() { Display::SetKeepAwake(NeverSleepTimeout()); }

void ResetScreenResolution() {
    // Only the tablet flag changes here; the screen is not resized. Without a height the earlier
    // flag stays.
    if (Display::Size().y > 0) s_IsTablet = ScreenAspect() < CCommonDefine::BASIC_SCREEN_RATIO;
}

void SetScreenResolution() {
    ResetScreenResolution();
    // These 16:9 sizes are used as they are when the display has no size yet.
    glm::ivec2 size = ResolutionType() == RESOLUTION_TYPE::HIGH ? glm::ivec2(1920, 1080) : glm::ivec2(1280, 720);
    if (Display::Size().x > 0 && Display::Size().y > 0) {
        // The shorter side of the shape stays and the other grows. A 5:4 screen at LOW keeps the
        // width 1280 and gets the height 1280 / 1.25 = 1024; a 2:1 screen at HIGH keeps the height
        // 1080 and gets the width 2160.
        if (s_IsTablet)
            size.y = TruncateToInt(float(size.x) / ScreenAspect());
        else
            size.x = TruncateToInt(float(size.y) * ScreenAspect());
    }
    Display::Resize(size);
}

void SetTargetFrameRate() {
    Engine::Current().SetTargetFrameRate(TargetFrameRate() == TARGET_FRAME_RATE::HIGH ? 60 : 30);
}

void SetAntiAliasing() {
    // Indexed by the enum's number, so the entries must keep the order of ANTI_ALIASING. An
    // undefined value is not looked up and leaves the quality as it was.
    constexpr int samples[] = {0, 2, 8};
    if (IsDefined(AntiAliasing())) Graphics::Quality().AntiAliasing = samples[int(AntiAliasing())];
}

void SetPostEffect() {
    // The bloom belongs to whichever camera is the main one now, so a camera that takes over later
    // needs another call.
    const Handle<Camera> camera = Camera::Main();
    if (const Handle<CPostBloom> bloom = camera ? camera->GetComponent<CPostBloom>() : nullptr)
        bloom->SetEnabled(PostEffect());
}

void SetMotionBlur() {
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (!camera || !camera->PostEffect) return;
    camera->PostEffect->SetMotionBlur(false);
    camera->PostEffect->SetRadialBlur(false, 0.1f);
}

void SetShadow() { Graphics::Quality().Shadows = Shadow(); }

void SetShadowDistance(int distance) { Graphics::Quality().ShadowDistance = float(distance); }

// Music that is off plays at volume 0, while the stored volume is untouched and returns when it is
// switched on again.
void SetSoundBgm() {
    // A sound manager made later reads the option itself.
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->SetVolume(SoundBgm() ? SoundBgmVolume() : 0);
}

void SetVoiceLanguageType() { Log::Warning("SetVoiceLanguageType : {}", EnumName(VoiceLanguageType())); }

void SetHideLobbyUIType() {
    Log::Warning("SetHideLobbyUIType : {}", EnumName(HideLobbyUIType()));
    if (CUIManager::IsNull()) return;
    // The idle check is restarted only when the lobby is the top menu window; over another window
    // the cast gives null.
    const Handle<CUIWindow> screen = CUIManager::Instance().GetCurrentUsedTopMenuWindow();
    if (const auto lobby = screen.As<CUILobby>()) lobby->StartCheckIdle();
}

void SetTouchEffect() {
    if (!CUITouchCanvas::IsNull()) CUITouchCanvas::Instance()->m_IsShowTouch = TouchEffect();
    Log::Warning("SetTouchEffect : {}", FormatValue(TouchEffect()));
}

}  // namespace COption
