#pragma once

#include "base/event.h"
#include "base/reflect.h"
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
    REFLECT_NESTED_ENUM(TermsConsentType, int, AgeOver15, TermsOfService, PrivacyPolicy, AdReceiveConsent,
                        NightAdReceiveConsent)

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

    /// The terms of a first login; the marks stay as the player left them, and the night row is there only where the
    /// platform offers night notices.
    void ShowTermsPopup(bool withNight);
    void HideTermsPopup();
    bool IsTermsMarked(TermsConsentType type) const;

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

    // The terms popup
    void ResetTermsPopup();
    void SetTermsMark(int index, bool on);
    void AnswerTerms(bool cancel, bool noti, bool night);
    void OnClickTermsPopupToggle(int index);
    void OnClickTermsDesc(int index);
    void OnClickTermsAgree();
    void OnClickTermsAllAgree();
    void OnClickTermsPopupClose();
    void OnClickTermsOfService();
    void OnClickPrivacyPolicy();
    void OnClickAdConsent();
    void OnClickNightAdPushConsent();
    void OnClickDetailDesc(int index);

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
    Handle<Node> m_TermsPopup;
    std::vector<Handle<Node>> m_TermsAgreeObjs;
    Handle<Button> m_TermsAgreeButton;
    Handle<Node> m_NightAgreeObj;
    Handle<Node> m_NotiAgreeRoot;
    Handle<Node> m_NotiNightAgreeRoot;
    Handle<Text> m_AgreeNextButtonText;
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
            Required(m_TermsAgreeObjs), m_TermsAgreeButton, m_NightAgreeObj, m_NotiAgreeRoot, m_NotiNightAgreeRoot,
            m_AgreeNextButtonText, m_ColorControlList, Required(m_ControlColors), m_ControlColorLogin, OnBtnStart,
            OnBtnJoin, OnBtnLogin, OnGuestLogin, OnToggleLumoraLogin, OnToggleTutorial, OnTogglePrologue,
            OnToggleContentLock, OnClickSignIn, OnClickLogout, OnClickServerSelect, OnClickSettingWindow,
            OnClickLumoraButton, OnClickSocialLoginClose, OnClickExecuteServiceMigration, OnClickTermsPopupToggle,
            OnClickTermsDesc, OnClickTermsAgree, OnClickTermsAllAgree, OnClickTermsPopupClose, OnClickTermsOfService,
            OnClickPrivacyPolicy, OnClickAdConsent, OnClickNightAdPushConsent, OnClickDetailDesc)
};
