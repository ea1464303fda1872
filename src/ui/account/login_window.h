#pragma once

#include "base/event.h"
#include "ui/account/terms_popup.h"
#include "ui/framework/window.h"

class Button;
class CUIServerSelectPopup;
class CUISocialLogin;
class CUITitleOptionWindow;
class Graphic;
class InputField;
class Text;
class Toggle;
class VideoPlayer;

/// The title screen. It doesn't sign in by itself: the platform says what to show (`ActionResult`), and gets the
/// player's choices. Start-up opens it, runs the platform's `StartLogin`, and then `OnLoginComplete`.
class CUILoginWindow : public CUIWindow {
public:
    /// The marks of the terms popup, by index.
    using TermsConsentType = CUITermsPopup::TermsConsentType;

    /// Shows the start button once the patch is complete.
    Routine OnLoginComplete();
    void ActionResult(const std::string& message);
    void SetTextColorChangeAtLogin() { SetControlColor(m_ControlColorLogin); }
    /// The opening video from its first frame; nothing without one.
    void PlayVideoFromStart();
    /// The picture behind the settings button, which reads only over the patch window's start image.
    void SetActiveSettingButtonBG(bool active);
    void RefreshPatchVersionText();
    /// Hides the sign-in panel.
    void OnClickSocialLoginClose();
    /// The line at the foot of the title, which the patch's banners cover while they download.
    void SetFooterTextActive(bool active);
    bool OnTopSubMenuBackStep() override;

    // What the developers' login holds.
    std::string ID() const;
    std::string PW() const;

    /// Plays the opening video in place of the still picture.
    bool m_IsPlayPV = false;
    /// For the patch window, when its start image closes.
    bool m_ShowBI = false;
    int VideoLoopCount = 0;
    /// The banners that the patch window shows while it downloads, after the video: names in "prefabs/ui/downloading".
    std::vector<std::string> m_DownloadingPrefabNames;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Update() override;
    Routine CoPlayVideo();
    Routine CoShowStill();
    /// Back to the loop's start. Only a wrap at the loop's end starts the cool-down again.
    void WrapVideo(bool restartsCooldown);
    void SetControlColor(Color color);
    void RequestDevLogin(bool join);

    Routine OnBtnStart();
    void OnBtnJoin() { RequestDevLogin(true); }
    void OnBtnLogin() { RequestDevLogin(false); }
    Routine OnGuestLogin();
    void OnToggleLumoraLogin(bool on);
    void OnToggleTutorial(bool on);
    void OnTogglePrologue(bool on);
    void OnToggleContentLock(bool on);
    void OnClickSignIn();
    void OnClickLogout();
    Routine OnClickServerSelect();
    void OnClickSettingWindow();
    void OnClickLumoraButton();
    void OnClickExecuteServiceMigration();

    Handle<VideoPlayer> m_VideoPlayer;
    double m_VideoLoopStartPosition = 0;
    double m_VideoLoopEndPosition = 0;
    float m_SeekCooltime = 0;
    Subscription m_VideoEnd;
    Handle<Node> m_CG;
    std::string m_BgmNameIntro;
    std::string m_BgmName;

    Handle<Node> m_DevLogin;
    Handle<InputField> m_IDInput;
    Handle<InputField> m_PwInput;
    Handle<Toggle> m_TutorialToggle;
    Handle<Toggle> m_PrologueToggle;
    Handle<Toggle> m_ContentLockToggle;
    Handle<Toggle> m_LoginToggle;
    Handle<Text> m_DebugText;
    Handle<Node> m_FooterText;

    Handle<Button> m_StartButton;
    Handle<Text> m_StartBtnText;
    bool m_bStartBtnLock = false;
    Handle<Node> m_Login;
    Handle<Node> m_ServiceMigration;
    Handle<Node> m_SettingButton;
    Handle<Node> m_SettingButtonBG;
    Handle<Node> m_ServerSelectButton;
    Handle<Node> m_LogoutButton;
    Handle<CUISocialLogin> m_SocialLogin;
    Handle<CUITermsPopup> m_TermsPopup;
    Handle<CUIServerSelectPopup> m_ServerSelectPopup;
    Handle<CUITitleOptionWindow> m_OptionPopup;

    /// Recoloured together: with the first colour over the patch window's start image, else with the second.
    std::vector<Handle<Graphic>> m_ColorControlList;
    std::vector<Color> m_ControlColors;
    Color m_ControlColorLogin;

    REFLECT(CUILoginWindow, m_IsPlayPV, m_ShowBI, Optional(m_DownloadingPrefabNames), Optional(m_VideoPlayer),
            m_VideoLoopStartPosition, m_VideoLoopEndPosition, m_CG, m_BgmNameIntro, m_BgmName, m_DevLogin, m_IDInput,
            m_PwInput, m_TutorialToggle, Optional(m_PrologueToggle), m_ContentLockToggle, m_LoginToggle, m_DebugText,
            Optional(m_FooterText), m_StartButton, m_StartBtnText, m_Login, m_ServiceMigration, m_SettingButton,
            Optional(m_SettingButtonBG), m_ServerSelectButton, m_LogoutButton, m_SocialLogin, m_TermsPopup,
            m_ColorControlList, Required(m_ControlColors), m_ControlColorLogin, OnBtnStart, OnBtnJoin, OnBtnLogin,
            OnGuestLogin, OnToggleLumoraLogin, OnToggleTutorial, OnTogglePrologue, OnToggleContentLock, OnClickSignIn,
            OnClickLogout, OnClickServerSelect, OnClickSettingWindow, OnClickLumoraButton, OnClickSocialLoginClose,
            OnClickExecuteServiceMigration)
};
