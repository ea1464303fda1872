#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

class Button;
class Text;

/// The terms and the notification consent of a first login, inside the login window.
class CUITermsPopup : public Behaviour {
public:
    REFLECT_NESTED_ENUM(TermsConsentType, int, AgeOver15, TermsOfService, PrivacyPolicy, AdReceiveConsent,
                        NightAdReceiveConsent)

    /// Hidden, with every mark off, as the title opens.
    void Reset();
    /// The marks stay as the player left them; the night row only where the platform offers it.
    void Show(bool withNight);
    void Hide();
    bool IsShown() const;
    bool IsMarked(TermsConsentType type) const;

private:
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

    void SetMark(int index, bool on);
    void Answer(bool cancel, bool noti, bool night);

    std::vector<Handle<Node>> m_TermsAgreeObjs;
    Handle<Button> m_TermsAgreeButton;
    Handle<Node> m_NightAgreeObj;
    Handle<Node> m_NotiAgreeRoot;
    Handle<Node> m_NotiNightAgreeRoot;
    Handle<Text> m_AgreeNextButtonText;

    REFLECT(CUITermsPopup, Required(m_TermsAgreeObjs), m_TermsAgreeButton, m_NightAgreeObj, m_NotiAgreeRoot,
            m_NotiNightAgreeRoot, m_AgreeNextButtonText, OnClickTermsPopupToggle, OnClickTermsDesc, OnClickTermsAgree,
            OnClickTermsAllAgree, OnClickTermsPopupClose, OnClickTermsOfService, OnClickPrivacyPolicy, OnClickAdConsent,
            OnClickNightAdPushConsent, OnClickDetailDesc)
};
