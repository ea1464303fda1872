/*
 * Runs two popups: one clears the interface from the screen, the other plays out an account
 * level-up. The first has two modes, fixed by the flag given to its Open: after a result it sets
 * the manager's hide mode on and off, and elsewhere it flips the top bar's switch and lets arrows
 * step through the lobby presets. The second fills three lines from the growth tables, plays its
 * reveal under a locked window and hands its opener a result to wait on. In both, Open stores what
 * the OnOpen step reads before it calls OpenUI.
 */
#include "ui/lobby/small_popups.h"
#include "ui/lobby/lobby_custom.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/system_text.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/chat_popup.h"

namespace {

constexpr float HintSeconds = 2;

// Takes no wanted state, so calls have to pair up: OnOpen makes one, and OnClickBack or
// OnClickLobbySetting makes the other on the way out. Without a top bar it does nothing.
void ToggleHideMode() {
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->OnClickChangeHideUIMode();
}

}  // namespace

// Hiding the interface

int CUIHideUIPopup::StepPreset(int from, int step, int count) {
    // An empty ring has no valid step, and the remainder below would divide by zero.
    if (count <= 0) return 0;
    // The remainder in C++ keeps the sign of the dividend, hence the second round. With five
    // presets, a step of -1 from 0 gives -1, then 4; a step of +1 from 4 gives 0.
    return ((from + step) % count + count) % count;
}

void CUIHideUIPopup::Open(bool fromResult, std::function<void()> onClose) {
    m_ResultWindow = fromResult;
    m_Result = std::move(onClose);
    OpenUI();
}

void CUIHideUIPopup::OnOpen() {
    CUIManager& ui = CUIManager::Instance();
    ui.AttachEvent(this);
    ui.RegisterBackBlockWindow(Handle<Object>(GetNode()));
    // An earlier opening may have left the hint faded and its button group switched off by
    // CoFadeHint, so both are brought back before the fade starts again.
    if (m_DescText) m_DescText->SetAlpha(1);
    if (m_LobbyButtonCanvasGroup) {
        m_LobbyButtonCanvasGroup->GetNode()->SetActive(true);
        m_LobbyButtonCanvasGroup->SetAlpha(1);
    }
    Run(CoFadeHint());
    // The result mode ends here, so the preset index and count below are read only in the other
    // mode, where the setting object is shown.
    if (m_ResultWindow) {
        ui.ChangeHideUIMode(true);
        if (m_RobbySettingObject) m_RobbySettingObject->SetActive(false);
        return;
    }
    ToggleHideMode();
    if (m_RobbySettingObject) m_RobbySettingObject->SetActive(true);
    const CLobbyCustom& custom = CPlayer::LobbyCustom();
    // A negative index from the player's data becomes 0, so the arrows start from a real place in
    // the ring.
    m_nSelectPresetIndex = m_nBaseSelectPresetIndex = std::max(0, custom.GetNowLobbyPresetIndex());
    m_MaxLobbyCustomCount = int(custom.m_LobbyCustomDataPresets.size());
}

// Leaves the hint up for two seconds, plays the fade and waits for it to end before switching the
// button group off. With no tween player or no "Off" group, the group goes off straight after the
// two seconds.
Routine CUIHideUIPopup::CoFadeHint() {
    co_await WaitRealSeconds(HintSeconds);
    if (m_TweenGroupPlayer) {
        const auto fade = m_TweenGroupPlayer->Play("Off");
        if (fade) co_await Until([fade] { return !fade->IsPlaying; });
    }
    if (m_LobbyButtonCanvasGroup) m_LobbyButtonCanvasGroup->GetNode()->SetActive(false);
}

void CUIHideUIPopup::ChangeHideUIMode(bool hide) {
    CUIWindow::ChangeHideUIMode(false);  // The popup itself stays in view, or nothing could bring the interface back.
    (void)hide;
    if (!m_ResultWindow) {
        if (const auto bar = CUIManager::Instance().m_UITopMenu; bar && bar->m_HideObject)
            bar->m_HideObject->SetActive(false);
    }
}

void CUIHideUIPopup::HandleEvent(IEventType type, const EventArgs&) {
    if (type == IEventType::UI_ESC_BACK) OnClickBack();
}

void CUIHideUIPopup::OnClickBack() {
    if (m_ResultWindow) {
        CUIManager::Instance().ChangeHideUIMode(false);
        CloseUI();
        return;
    }
    // Undoes the flip made in OnOpen. The window is then closed only if it is still open after
    // that.
    ToggleHideMode();
    if (IsOpen) CloseUI();
}

void CUIHideUIPopup::OnClose() {
    CUIManager& ui = CUIManager::Instance();
    // The member is emptied before the callback runs, so one opening's callback cannot run twice,
    // even if it leads back here.
    if (auto callback = std::exchange(m_Result, nullptr)) callback();
    ui.DetachEvent(this);
    ui.ReleaseBackBlockWindow(Handle<Object>(GetNode()));
}

void CUIHideUIPopup::ChangePreset(int step) {
    m_nSelectPresetIndex = StepPreset(m_nSelectPresetIndex, step, m_MaxLobbyCustomCount);
    Run(CoLoadPreset(m_nSelectPresetIndex));
}

// Waits for the preset to load before rebuilding the background and starting its music. The
// message counts from one, so index 0 is announced as 1. Outside the lobby scene there is no
// background to rebuild and no message.
Routine CUIHideUIPopup::CoLoadPreset(int index) {
    CLobbyCustom& custom = CPlayer::LobbyCustom();
    co_await custom.LoadPreset(index);
    if (const auto scene = CLobbyScene::Instance()) {
        scene->InitBG(true, [index] {
            CUIManager::Instance().SimpleMessage(GetML("LOBBY_CUSTOM_PRESET_LOAD_MSG_FORMAT", index + 1), 2);
        });
    }
    if (custom.m_LobbyCustomDataTemp) custom.m_LobbyCustomDataTemp->PlayBGM();
}

void CUIHideUIPopup::OnClickLobbySetting() {
    ToggleHideMode();
    if (IsOpen) CloseUI();
    if (CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY)) {
        if (const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera())
            camera->ForceResetSpecialLobbyAnimation(false);
        if (const auto chat = CUIManager::Instance().FindOpen<CUIChatPopup>()) chat->Close();
        CUIManager::Instance().GetUI<CUILobbyCustom>()->Open();
        return;
    }
    // From another scene the lobby is loaded first; the customisation opens once it is up.
    CSceneManager& scenes = CSceneManager::Instance();
    scenes.LoadScene(SCENE_TYPE::LOBBY);
    scenes.AddSceneLoadAfterAction(SCENE_TYPE::LOBBY, {}, [](const std::string&) {
        if (const Handle<CUILobbyCustom> custom = CUIManager::Instance().GetUI<CUILobbyCustom>()) custom->Open();
    });
}

// The level-up

std::string CUILevelUpResult::LevelLine(int from, int to) {
    return Format("{0} > <color=#6495ed>{1}</color>", from, to);
}

// A level without a record in the table shows 0 for its limit.
std::string CUILevelUpResult::MaxStaminaLine(int from, int to) {
    const auto before = GrowthTables::Instance().GetExpAccountTemplet(from);
    const auto after = GrowthTables::Instance().GetExpAccountTemplet(to);
    return Format("{0} {1} > <color=#6495ed>{2}</color>", GetML("SYS_STAMINA_MAX_INCREASE"),
                  before ? before->MaxStamina : 0, after ? after->MaxStamina : 0);
}

std::string CUILevelUpResult::GainedStaminaLine(int from, int to) {
    int gained = 0;
    // Starts above the old level, whose stamina was granted earlier. Going from 10 to 12 adds the
    // records of 11 and 12; equal levels give +0.
    for (int level = from + 1; level <= to; ++level) {
        if (const auto record = GrowthTables::Instance().GetExpAccountTemplet(level)) gained += record->AddStamina;
    }
    return Format("{0} <color=#6495ed>+{1}</color>", GetML("SYS_STAMINA_INCREASE"), gained);
}

// Expects the player's level to be raised already and counts back from it: at level 12 with two
// levels gained, the lines read from 10 to 12. The result is renewed first, because closing
// completes whichever result is current.
Shared<WindowResult<>> CUILevelUpResult::Open(int levels, bool closeByItself) {
    NewResult();
    if (m_EffectObject) m_EffectObject->SetActive(true);
    m_bIsShowClose = closeByItself;
    OpenUI();
    const int now = CPlayer::UserLevel();
    const int before = now - levels;
    m_LevelText->SetText(LevelLine(before, now));
    m_MaxPointUpText->SetText(MaxStaminaLine(before, now));
    m_GetPointText->SetText(GainedStaminaLine(before, now));
    return m_Result;
}

void CUILevelUpResult::OnOpen() { Run(CoReveal()); }

// Holds the window locked until the reveal has finished, then unlocks it and, if the opener asked
// for that, closes it. Without an animator or a "Reveal" group it moves on at once.
Routine CUILevelUpResult::CoReveal() {
    LockWindow(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Account_LVUP");
    if (m_ResultAnimator)
        if (const Shared<CTweenGroup> reveal = m_ResultAnimator->Play("Reveal")) co_await reveal->WaitForCompletion();
    LockWindow(false);
    if (m_bIsShowClose) Close();
}

void CUILevelUpResult::Close() {
    m_Result->Done();
    CloseUI();
    if (m_EffectObject) m_EffectObject->SetActive(false);
}
