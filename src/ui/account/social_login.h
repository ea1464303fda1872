#pragma once

#include "account/platform/qn_manager.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

class InputField;
class Text;

/// The login window's sign-in panel: Google, e-mail and Apple, the e-mail popup and the password-reset popup.
class CUISocialLogin : public Behaviour {
public:
    static constexpr int EMAIL_PASSWORD_RESET_MAX_COUNT = 3;

    /// Hides the panel, its popups and the marks of the last sign-in.
    void InitUI();
    /// Shows the panel with the last sign-in marked.
    void OnLogin();
    /// Closes the innermost layer that is open; false when none is.
    bool CloseInnermost();
    void EmailLoginClose() { OnClickEmailPopupClose(); }

    /// The reset mails sent on the server's day of the year, by this device.
    static int TodayResetCount();

private:
    void OnClickLoginTypeSelect(CQNManager::LoginType type);
    void OnClickEmailLogin();
    void OnClickEmailPopupClose();
    void OnClickEmailResetOpen();
    void OnClickEmailResetClose();
    Routine OnClickEmailReset();
    void OnClickEmailPassResetTest();
    void ShowResetCount(int sent);

    Handle<Node> m_EmailLoginPopup;
    Handle<InputField> m_Email;
    Handle<InputField> m_Password;
    Handle<Node> m_EmailLogin;
    Handle<Node> m_GoogleLogin;
    Handle<Node> m_AppleLogin;
    Handle<Node> m_EmailLastLoginObj;
    Handle<Node> m_GoogleLastLoginObj;
    Handle<Node> m_AppleLastLoginObj;
    Handle<Node> m_EmailPassResetPopup;
    Handle<InputField> m_PassResetEmail;
    Handle<Text> m_LimitText;

    REFLECT(CUISocialLogin, m_EmailLoginPopup, m_Email, m_Password, m_EmailLogin, m_GoogleLogin, m_AppleLogin,
            m_EmailLastLoginObj, m_GoogleLastLoginObj, m_AppleLastLoginObj, m_EmailPassResetPopup, m_PassResetEmail,
            m_LimitText, OnClickLoginTypeSelect, OnClickEmailLogin, OnClickEmailPopupClose, OnClickEmailResetOpen,
            OnClickEmailResetClose, OnClickEmailReset, OnClickEmailPassResetTest)
};
