/*
 * Runs the title screen as a set of reactions to messages. Opening it resets the controls, starts
 * either the film or the still picture as a routine, and registers `ActionResult` with the
 * platform manager; from then on plain strings decide when the sign-in panel, the server button
 * and the terms popup appear. The player's choices travel the other way, to the platform or the
 * intro scene. Once the bundles are complete, `OnLoginComplete` brings out the start button, and
 * `OnBtnStart` hands over to the intro scene. Two locks span these steps: the start button's own
 * flag, and the UI-wide `Interactable` switch that a developer login turns off.
 */
#include "ui/account/login_window.h"

#include "account/platform/device_hooks.h"
#include "account/platform/platform_manager.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "engine/scene/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/video/video_player.h"
#include "engine/world/camera.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "scenes/event_log_manager.h"
#include "scenes/intro_scene.h"
#include "scenes/scene_manager.h"
#include "ui/account/server_select_popup.h"
#include "ui/account/service_migration.h"
#include "ui/account/social_login.h"
#include "ui/account/title_option_window.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/patch/patch_window.h"

namespace {

/// The patch screen's canvas is drawn at 100, over every window of the title.
constexpr int AbovePatchScreen = 101;

// With one server there is nothing to choose, so a count of 0 or 1 keeps the server button hidden;
// it shows from 2 on.
bool HasSeveralServers() { return CProjectSetting::ServerDataList().size() > 1; }

}  // namespace

// Puts back what an earlier visit may have left: the start lock, open panels, term marks and the
// typed password. Most of what is hidden here comes back step by step through `ActionResult` and
// `OnLoginComplete`, so a control added to the title needs a place in one of those as well.
void CUILoginWindow::OnOpen() {
    m_bStartBtnLock = false;
    m_StartButton->SetInteractable(true);
    Run(m_IsPlayPV ? CoPlayVideo() : CoShowStill());

    const std::initializer_list<Handle<Node>> hidden = {m_DevLogin,
                                                        m_Login,
                                                        m_DebugText->GetNode(),
                                                        m_StartButton->GetNode(),
                                                        m_TutorialToggle->GetNode(),
                                                        m_LoginToggle->GetNode(),
                                                        m_ServerSelectButton,
                                                        m_LogoutButton,
                                                        m_ServiceMigration};
    for (const Handle<Node>& node : hidden) node->SetActive(false);
    // The handle stays set after a server choice, so being non-null doesn't mean the popup is
    // open; its node has to be asked too.
    if (m_ServerSelectPopup && m_ServerSelectPopup->GetNode()->IsActive()) m_ServerSelectPopup->Close();
    // The prologue toggle is optional in the layout, which is why it is tested here and not put in
    // the list above. It shows only while the tutorial toggle is on.
    if (m_PrologueToggle) m_PrologueToggle->GetNode()->SetActive(false);
    ResetTermsPopup();
    m_SocialLogin->InitUI();
    m_SettingButton->SetActive(true);

    // A remembered ID is filled in, while the password field is emptied on each opening. Both are
    // set without notifying, so the fields' change handlers don't take this for typing.
    if (!COption::ID().empty()) m_IDInput->SetTextWithoutNotify(COption::ID());
    m_PwInput->SetTextWithoutNotify("");

    // Releases the UI lock that `RequestDevLogin` may have left on.
    CUIManager::Instance().Interactable(true);
    CPlatformManager::SetActionResult(Guard([this](const std::string& message) { ActionResult(message); }));
    // The colours that read on the start image, or else those of the title.
    const Handle<CUIPatchDownload> patch = CUIPatchDownload::Instance();
    if (patch && patch->HasStartImage()) {
        const bool onStartImage = patch->IsStartImageShown();
        const size_t colour = onStartImage ? 0 : 1;
        // Entry 0 is for the start image and entry 1 for the title. A list that is too short falls
        // back to the login colour: with one entry and the image gone, index 1 is not below size
        // 1, so `m_ControlColorLogin` is used.
        SetControlColor(colour < m_ControlColors.size() ? m_ControlColors[colour] : m_ControlColorLogin);
        SetActiveSettingButtonBG(onStartImage);
    }
    if (patch) {
        patch->SetDimdActive(false);
        patch->MoveVersionTextPosition();
    }
}

void CUILoginWindow::OnClose() {
    // The platform's callback is taken off before the window closes, so later messages don't reach
    // a closed title.
    CPlatformManager::SetActionResult(nullptr);
    CUIWindow::OnClose();
}

void CUILoginWindow::SetControlColor(Color color) {
    for (const auto& graphic : m_ColorControlList)
        if (graphic) graphic->SetColor(color);
}

std::string CUILoginWindow::ID() const { return m_IDInput->Text(); }
std::string CUILoginWindow::PW() const { return m_PwInput->Text(); }

// Turns a platform message into a change of the title. The texts are compared exactly, so they
// must stay the same as those the platform sends. An unknown message still reaches the log and the
// corner label but changes nothing else; an empty one is ignored.
void CUILoginWindow::ActionResult(const std::string& message) {
    if (message.empty()) return;
    // The platform layer's own words: the corner label keeps the last one for whoever watches the sign-in.
    CDebug::Log("[Login] " + message);
    m_DebugText->GetNode()->SetActive(true);
    m_DebugText->SetText(message);
    if (message == "NeedLogin") {
        m_Login->SetActive(true);
        m_SocialLogin->OnLogin();
    } else if (message == "GuestLogin" || message == "Login") {
        m_Login->SetActive(false);
    } else if (message == "Login Success") {
        // This may come before the patch is complete. `OnLoginComplete` hides the button again
        // while it waits, then applies the same test.
        m_ServerSelectButton->SetActive(HasSeveralServers());
    } else if (message == "Select Server") {
        // The platform's request runs the same routine as the player's click, including the
        // restart when a server was already set.
        Run(OnClickServerSelect());
    } else if (message == "NotiSetting") {
        ShowTermsPopup(CPlatformManager::Platform()->IsButtonVisible(PLATFORM_OPTION_BUTTON::PUSH_NIGHT));
    } else if (message == "EmailLoginClose") {
        m_SocialLogin->EmailLoginClose();
    }
}

// Gives up quietly without a player or a clip. Otherwise it sets up the camera, the clip, the end
// handler and the sound before preparing, and suspends until the player reports that it is
// prepared.
Routine CUILoginWindow::CoPlayVideo() {
    m_CG->SetActive(false);
    if (!m_VideoPlayer) co_return;
    const Asset<VideoClip> clip = CResourceManager::Instance()->LoadAsset<VideoClip>("pv", "pv");
    if (!clip) co_return;
    m_VideoPlayer->TargetCamera = Camera::Main();
    m_VideoPlayer->SetClip(clip);
    if (CSoundManager::Instance()->IsInitialize) CSoundManager::Instance()->StopBGM();
    m_VideoEnd = m_VideoPlayer->ReachedEnd.Subscribe(Guard([this] { WrapVideo(false); }));
    // The film's sound plays as the music does, at the music's volume.
    m_VideoPlayer->AudioOutput = CSoundManager::Instance()->GetCurrentBGMSource();
    m_VideoPlayer->GetNode()->SetActive(true);
    m_VideoPlayer->Prepare();
    co_await Until([this] { return m_VideoPlayer->IsPrepared(); });
    // The opening is logged only while no wrap has been counted, so a later opening of the window
    // after a loop doesn't log it again.
    if (VideoLoopCount == 0) CEventLogManager::Event("Start_OP");
    m_VideoPlayer->Play();
    CSoundManager::Instance()->PlayBGM(m_BgmNameIntro, m_BgmName);
}

Routine CUILoginWindow::CoShowStill() {
    m_CG->SetActive(true);
    if (m_VideoPlayer) m_VideoPlayer->GetNode()->SetActive(false);
    // The title's music waits for the files that the start needs.
    co_await Until([] { return CBundleDownloadManager::Instance()->IsPreDownloadComplete(); });
    // Both are needed before music can start: the sound manager to play it, and the loaded
    // options, which hold the player's volume and mute settings.
    co_await Until([] { return CSoundManager::Instance()->IsInitialize && COption::IsLoaded(); });
    if (!m_BgmName.empty()) CSoundManager::Instance()->PlayBGM(m_BgmNameIntro, m_BgmName);
}

void CUILoginWindow::Update() {
    // Counted before the early return, so the cool-down also runs on while the film is stopped.
    m_SeekCooltime += Time::Delta();
    if (!m_VideoPlayer || !m_VideoPlayer->IsPlaying()) return;
    // The cool-down keeps one pass over the loop's end from counting twice. If the position still
    // read past the end in the frame after the seek, `m_SeekCooltime` would be far below 1 and no
    // second wrap would follow.
    if (m_VideoPlayer->Position() >= m_VideoLoopEndPosition && m_SeekCooltime > 1) WrapVideo(true);
}

void CUILoginWindow::WrapVideo(bool restartsCooldown) {
    // Has to come before the increment: the first wrap sees 0 and logs the end of the opening, the
    // second sees 1 and logs nothing.
    if (VideoLoopCount == 0) CEventLogManager::Event("Finish_OP");
    if (restartsCooldown) m_SeekCooltime = 0;
    m_VideoPlayer->SetPosition(m_VideoLoopStartPosition);
    ++VideoLoopCount;
}

// Leaves `VideoLoopCount` alone, so a replay after the first wrap isn't logged as a new opening.
void CUILoginWindow::PlayVideoFromStart() {
    if (!m_VideoPlayer || !m_VideoPlayer->GetNode()->IsActive()) return;
    m_VideoPlayer->SetPosition(0);
    m_VideoPlayer->Play();
}

void CUILoginWindow::RefreshPatchVersionText() {
    if (const Handle<CUIPatchDownload> patch = CUIPatchDownload::Instance()) patch->SetVersionText();
}

void CUILoginWindow::SetActiveSettingButtonBG(bool active) {
    if (m_SettingButtonBG) m_SettingButtonBG->SetActive(active);
}

// Clears the sign-in controls, waits for the bundle download to reach COMPLETED, and then shows
// what a signed-in player may use. The start button appears only after the wait, so the game can't
// be entered on partial files.
Routine CUILoginWindow::OnLoginComplete() {
    const std::initializer_list<Handle<Node>> hidden = {
        m_SettingButton, m_ServerSelectButton,        m_DevLogin,
        m_Login,         m_TutorialToggle->GetNode(), m_ContentLockToggle->GetNode()};
    for (const Handle<Node>& node : hidden) node->SetActive(false);
    co_await Until(
        [] { return CBundleDownloadManager::Instance()->DownloadState() == BUNDLE_DOWNLOAD_STATE::COMPLETED; });

    m_SettingButton->SetActive(true);
    m_ServerSelectButton->SetActive(HasSeveralServers());
    m_StartButton->GetNode()->SetActive(true);
    m_LogoutButton->SetActive(CPlatformManager::Platform()->IsButtonVisible(PLATFORM_OPTION_BUTTON::LOGOUT));
    m_ServiceMigration->SetActive(CUIServiceMigration::GetExecuteServiceMigration());
    // Ends the lock from `RequestDevLogin`; without it the start button would be visible but dead
    // after a developer login.
    CUIManager::Instance().Interactable(true);
    RefreshPatchVersionText();
    m_StartBtnText->SetKey(GoogleDeviceUtilities::IsGooglePlayGames() ? "SYS_CLICK_TO_START" : "SYS_TAB_TO_START");
}

// Lets one press through. The flag stays set until the next `OnOpen`, so a second press that
// arrives before the button looks disabled does nothing.
Routine CUILoginWindow::OnBtnStart() {
    if (m_bStartBtnLock) co_return;
    // Returns before the lock is taken, so the player can press start again after the migration
    // check.
    if (CUIServiceMigration::IsFirstExecuteServiceMigration()) {
        CUIServiceMigration::FirstCheckExecuteServiceMigration();
        co_return;
    }
    m_bStartBtnLock = true;
    m_StartButton->SetInteractable(false);
    if (const Handle<CIntroScene> intro = CIntroScene::Instance()) intro->OnBtnStart();
}

void CUILoginWindow::RequestDevLogin(bool join) {
    // Both early returns come before the UI is locked. Locking first would leave the title frozen,
    // as no request would be under way to release it.
    if (ID().empty() || PW().empty()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_CHECK_ID_PASSWORD"));
        return;
    }
    const Handle<CIntroScene> intro = CIntroScene::Instance();
    if (!intro) return;
    intro->RequestLogin(join);
    // The answers take the lock off again, with the message of a refusal or when the title is ready to start.
    CUIManager::Instance().Interactable(false);
}

Routine CUILoginWindow::OnGuestLogin() {
    const auto box =
        CUIMessageBox::QuestionMessage(GetML("SYS_LUMORA_GUEST_LOGIN_TITLE"), GetML("SYS_LUMORA_GUEST_LOGIN_MES"));
    if (co_await box->ResultButton()) CPlatformManager::Platform()->ReciveAction({"Guest"});
}

void CUILoginWindow::OnToggleLumoraLogin(bool on) {
    m_DebugText->GetNode()->SetActive(!on);
    m_DevLogin->SetActive(on);
    m_Login->SetActive(!on);
    COption::SetDevLogin(on);
}

// The toggle means "skip": on turns the tutorials off, so `IsEnableTutorial` takes the inverse
// while the option stores the toggle as it is. The prologue toggle only matters in that state and
// appears with it.
void CUILoginWindow::OnToggleTutorial(bool on) {
    COption::SetTutorial(on);
    if (m_PrologueToggle) m_PrologueToggle->GetNode()->SetActive(on);
    CTutorialManager::IsEnableTutorial = !on;
}

void CUILoginWindow::OnTogglePrologue(bool on) { CTutorialManager::SkipPrologueTutorialOnly = on; }

// Inverted in the same way: a marked toggle switches the content locks off.
void CUILoginWindow::OnToggleContentLock(bool on) { CUIContentManager::IsEnableLock = !on; }

void CUILoginWindow::OnClickSignIn() { m_SocialLogin->OnLogin(); }

void CUILoginWindow::OnClickLogout() { CPlatformManager::LogoutPopup(); }

Routine CUILoginWindow::OnClickServerSelect() {
    m_ServerSelectPopup = CUIManager::Instance().GetUI<CUIServerSelectPopup>();
    const std::string chosen = co_await m_ServerSelectPopup->Open();
    // An empty name means no choice was made, and the current server stays.
    if (chosen.empty()) co_return;
    CProjectSetting::SetServerData(chosen);
    // Must be read before `SetCurrentServer`. Read afterwards, it would find the server just set,
    // and even a first choice would restart the game.
    const bool hadServer = bool(CPlatformManager::Platform()->CurrentServer());
    CPlatformManager::Platform()->SetCurrentServer(CProjectSetting::CurrentServerData());
    RefreshPatchVersionText();
    // Another server means other accounts, so the game starts again; the first choice needs no restart.
    if (hadServer) CSceneManager::Instance().Restart();
}

void CUILoginWindow::OnClickSettingWindow() {
    m_OptionPopup = CUIManager::Instance().GetUI<CUITitleOptionWindow>();
    m_OptionPopup->Open();
}

void CUILoginWindow::OnClickLumoraButton() { CPlatformManager::Community(); }

void CUILoginWindow::SetFooterTextActive(bool active) {
    if (m_FooterText) m_FooterText->SetActive(active);
}

void CUILoginWindow::OnClickSocialLoginClose() { m_SocialLogin->GetNode()->SetActive(false); }

void CUILoginWindow::OnClickExecuteServiceMigration() { CUIServiceMigration::ExecuteServiceMigration(); }

// Goes from the innermost layer outwards: the terms, then an open sign-in panel, then the question
// to quit. True tells the framework that the key has been dealt with.
bool CUILoginWindow::OnTopSubMenuBackStep() {
    // The terms must be answered: the popup leaves the key to the window framework.
    if (m_TermsPopup->IsActive()) return false;
    if (m_SocialLogin->CloseInnermost()) return true;
    const auto box = CUIMessageBox::QuestionMessage("", GetML("SYS_GAME_QUIT_TOOLTIP"));
    box->SetButton([](bool confirmed) {
        if (confirmed) Engine::Current().Quit();
    });
    // The patch screen lies over the title's windows, and its download question with it: the question to quit must
    // not open out of sight behind them.
    box->LeastSortingOrder = AbovePatchScreen;
    // Comes after the new minimum order is set, so that the layers are worked out with it.
    CUIManager::UpdateLayer();
    return true;
}
