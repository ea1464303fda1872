#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CPostBloom;
class CPostEffect;
class CQNManager;
class CUIIntroLogo;
class CUILogo;
class CUILoginWindow;
class CUIPatchDownload;
class InputField;

/// The first scene, and the conductor of the start-up: settings, logos, the connection, the platform, the server,
/// the version, the patch, the tables and the sign-in, up to the start button. A restart always comes back here.
class CIntroScene : public Behaviour {
public:
    /// The live intro scene, or null.
    static Handle<CIntroScene> Instance() { return s_Instance; }

    /// The file, in the data folder, that names the server to use with development settings; the server popup
    /// keeps it.
    static constexpr const char* SelectedServerPath = "SelectedServer.txt";
    static std::filesystem::path SelectedServerFile();

    /// The user information has arrived after the sign-in; the patch goes on past its first part only then.
    bool IsUserInfoCompleted = false;
    /// The awaitable road of the table load, or else the frame-stepped one.
    bool UseTask = true;

    Handle<CUILoginWindow> LoginWindow() const { return m_LoginWindow; }

    void OpenStartImage();
    /// The identity and password road of the login window: registers a new account or signs in.
    void RequestLogin(bool join);
    /// Every sign-in road ends here.
    void OnResponseUserInfo();
    void OnBtnStart();

    void DataLoadResultHandler(bool result);
    void DataLoadExceptionHandler(const std::exception& error);

    /// The server of the last session if it is still listed; else, with development settings, the one named in
    /// `SelectedServerPath`; else the one for the device's country. Ends once a server is current.
    static Routine ChooseServer();

    /// The object that stands for a file until the first part of the patch is there.
    Handle<Node> GetDefaultObject(const std::string& fileName) const;

    /// A step of the start, with the frame and the unscaled game time at which it began.
    struct StartupMark {
        std::string Step;
        int64_t Frame = 0;
        double GameSeconds = 0;
    };
    /// The steps of every start since the process began, in order.
    static const std::vector<StartupMark>& StartupTrace() { return s_StartupTrace; }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoStart();
    Routine Init();
    Routine LoadTables();
    Routine Login();
    Routine CoResponseUserInfo();
    Routine CoDeleteUser();
    void OnConnectGameServer(bool success);
    void EnterFirstScene();

    // Developer buttons; normal play reaches none of them.
    void OnClickTestLoginTypeSelect(int loginType) { m_TestLoginType = loginType; }
    void OnClickLogOut();
    void OnClickDeleteUser() { Run(CoDeleteUser()); }
    void OnClickUnlinkAccount();
    void OnClickSubscribeTopic();
    void OnClickGetPushToken();
    void OnClickDeletePushToken();
    /// The phone platform, or a warning that there is none.
    Handle<CQNManager> PhoneOrWarn();
    void OnClickHelpDeskFAQ();
    void OnClickHelpDeskConversation();
    void OnClickHelpDeskSingleFAQ();
    void OnClickHelpDeskFAQSection();
    void OnClickHelpDeskLogin();
    void OnClickHelpDeskLogout();
    void ShowDeviceInfo();

    Handle<CUILogo> m_CUILogo;
    Handle<CUILogo> m_CUILogo_Chinese_T;
    Handle<CUIPatchDownload> m_CUIPatchDownload;
    std::vector<Handle<Node>> m_DefualtObjectList;
    Handle<CUIIntroLogo> m_CUIIntroLogo;
    /// The main camera's, taken when the scene is made; the start button swells and whitens them.
    Handle<CPostBloom> Bloom;
    Handle<CPostEffect> PostEffect;
    bool m_bJoin = false;
    Handle<CUILoginWindow> m_LoginWindow;
    bool m_bStartProcess = false;
    Handle<InputField> m_TestEmailInputField;
    Handle<InputField> m_TestPasswordInputField;
    int m_TestLoginType = 0;
    bool m_bDataLoadresult = false;
    bool m_bDataLoadException = false;
    std::string m_ExceptionMsg;
    /// The phone platform, once a developer button has needed it.
    Handle<CQNManager> manager;

    static void MarkStep(std::string step);

    static inline Handle<CIntroScene> s_Instance;
    static inline std::vector<StartupMark> s_StartupTrace;

    REFLECT(CIntroScene, Optional(m_CUILogo), Optional(m_CUILogo_Chinese_T), m_CUIPatchDownload,
            Optional(m_DefualtObjectList), m_CUIIntroLogo, Optional(m_TestEmailInputField),
            Optional(m_TestPasswordInputField), UseTask, OnClickTestLoginTypeSelect, OnClickLogOut, OnClickDeleteUser,
            OnClickUnlinkAccount, OnClickSubscribeTopic, OnClickGetPushToken, OnClickDeletePushToken,
            OnClickHelpDeskFAQ, OnClickHelpDeskConversation, OnClickHelpDeskSingleFAQ, OnClickHelpDeskFAQSection,
            OnClickHelpDeskLogin, OnClickHelpDeskLogout, ShowDeviceInfo)
};
