#include "scenes/intro_scene.h"

#include "account/ads_manager.h"
#include "account/help_desk_manager.h"
#include "account/local_push_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "account/title/intro_logo.h"
#include "account/title/login_window.h"
#include "assets/patch/download_manager.h"
#include "assets/patch/patch_window.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/rules/formula.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "engine/scene/jobs.h"
#include "engine/services/device.h"
#include "engine/services/reporting.h"
#include "engine/ui/input_field.h"
#include "engine/world/camera.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/option.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace {

constexpr std::string_view LastServerGroupKey = "LastServerGroupUID";
constexpr float LoginDelay = 1;

/// The first three parts of a version such as "1.1.28"; a missing part is 0.
WSVersionData ClientVersion() {
    WSVersionData version;
    version.MarketType = CProjectSetting::MARKET;
    std::istringstream parts(CProjectSetting::VERSION());
    std::string part;
    int* const fields[] = {&version.MajorVersion, &version.MinorVersion, &version.BuildVersion};
    for (int* field : fields) {
        if (!std::getline(parts, part, '.')) break;
        *field = CExtension::ParseInt(part);
    }
    return version;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ShowNotify(const std::string& message, std::function<void(bool)> answer) {
    CUIManager::Instance().MessageBox("", message, std::move(answer));
}

}  // namespace

void CIntroScene::OnCreated() {
    s_Instance = Handle<CIntroScene>(this);
    // Numbers and dates are read and written the same way whatever the player's language.
    std::locale::global(std::locale::classic());
    CTempletManager::Instance().Initialize();
    m_CUIPatchDownload->Hide();
    CEventLogManager::Event("Open_CI");
    Pending("CPostBloom and CPostEffect on the main camera: threshold and intensity 0.9, the effect reset");
}

void CIntroScene::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void CIntroScene::Start() { Run(CoStart()); }

Routine CIntroScene::CoStart() {
    COption::Load();
    co_await EndOfFrame();

    m_CUIIntroLogo->Init();
    m_CUIIntroLogo->GetNode()->SetActive(true);
    co_await EndOfFrame();
    co_await m_CUIIntroLogo->PlaySequence();
    m_CUIIntroLogo->GetNode()->SetActive(false);

    OpenStartImage();
    // Desktops show notifications without asking, and there is no attribution service to start here.

    m_bDataLoadresult = false;
    m_bDataLoadException = false;
    if (m_LoginWindow) m_LoginWindow->GetNode()->SetActive(false);
    m_CUIPatchDownload->SetProgressDataLoading(0, "");
    CUIPatchDownload::dtStart = DateTime::Now();

    CNetwork::Initialize();
    co_await Init();
    co_await LoadTables();

    if (m_bDataLoadresult) {
        co_await WaitSeconds(LoginDelay);
        co_await Login();
        CEventLogManager::Event("Intro_Login_Done");
        co_return;
    }

    const Handle<CIntroScene> self(this);
    if (m_bDataLoadException) {
        const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
            "", "Failed to load data.\nDo you want to restart?\n" + m_ExceptionMsg, [](bool restart) {
                if (restart)
                    CSceneManager::Instance().Restart();
                else
                    Engine::Current().Quit();
            });
        if (box) box->SetYesText(GetML("SYS_RESTART"))->SetNoText(GetML("SYS_EXIT"));
        co_return;
    }
    ShowNotify("Failed to load data.\nA restart is required.", [self](bool) {
        if (self) self->Run(self->CoStart());
    });
}

Routine CIntroScene::Init() {
    CFormula::InitRandomSeed();
    CResourceManager::Instance()->Initialize();
    Pending("CRedDotManager::Initialize");
    co_await CAccountServiceManager::Instance()->CoInitialize();

    CAdsManager::Instance()->Initialize();
    CrashReports::Get().SetKey("Revision", CProjectSetting::GetFormattedRevision());
    CVoiceManager::Instance();
    // A restart during a scene change leaves the loading scene up.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);

    co_await Until([this] { return m_bStartProcess; });

    if (CExtension::IsSuperWorldWideResoultion()) {
        if (const Handle<Camera> camera = Camera::Main()) {
            camera->SetClearFlags(CameraClearFlags::SolidColor);
            co_await EndOfFrame();
            CExtension::CheckSuperWorldWideResoultion(camera);
            co_await EndOfFrame();
            if (camera) camera->SetClearFlags(CameraClearFlags::Skybox);
        }
    }

    co_await CPlatformManager::StartInitialize();
    co_await ChooseServer();

    if (const Handle<CQNManager> phone = CPlatformManager::Platform().As<CQNManager>())
        co_await phone->CoVersionCheck();

    IsUserInfoCompleted = false;
    CLocalPushManager::Instance()->Initialize({{"Telvaran", "Telvaran", "Telvaran"},
                                               {"BackgroundDownload", "BackgroundDownload", "BackgroundDownload"}});
    Run(CBundleDownloadManager::Instance()->Initialize());
    // The patch window asks, reports and retries meanwhile.
    co_await Until([] { return CBundleDownloadManager::Instance()->IsPreDownloadComplete(); });
}

Routine CIntroScene::ChooseServer() {
    const int lastGroup = CPlayerPrefs::GetDeviceInt(LastServerGroupKey, -1);
    if (lastGroup != -1) {
        if (const auto server = CProjectSetting::GetServerDataFromServerGroupUID(SERVER_GROUP_UID(lastGroup))) {
            CProjectSetting::SetServerData(server->Key);
            CPlatformManager::Platform()->SetCurrentServer(server);
        }
    }

    if (!CProjectSetting::CurrentServerData()) {
        auto& servers = CProjectSetting::ServerDataList();
        if (CProjectSetting::SettingData() && !servers.empty()) {
            Shared<ServerDataV2> chosen = servers.Values().front();
            const std::string named = ReadWholeFile(SelectedServerPath);
            if (const auto listed = CProjectSetting::GetServerData(named)) chosen = listed;
            CProjectSetting::SetServerData(chosen->Key);
            CDebug::Log("[Japan] devServer.Key = " + chosen->Key);
        } else if (servers.empty()) {
            CDebug::LogError("ServerDataList is Empty");
            ShowNotify("Server not found", [](bool) { CSceneManager::Instance().Restart(); });
        } else {
            const auto recommended = CProjectSetting::GetRecommendServerData(CProjectSetting::NATION());
            CProjectSetting::SetServerData((recommended ? recommended : servers.Values().front())->Key);
        }
    }
    co_await Until([] { return CProjectSetting::CurrentServerData() != nullptr; });
}

Routine CIntroScene::LoadTables() {
    CTempletManager& tables = CTempletManager::Instance();
    if (!UseTask) {
        const Handle<CIntroScene> self(this);
        co_await tables.LoadAllAsync([self](bool result) {
            if (self) self->DataLoadResultHandler(result);
        });
        co_return;
    }

    // Stopped with the scene, the load ends and its workers with it.
    try {
        DataLoadResultHandler(co_await tables.LoadAsyncAllDataUniTask());
    } catch (const std::exception& error) {
        DataLoadExceptionHandler(error);
    }
}

void CIntroScene::DataLoadResultHandler(bool result) {
    m_bDataLoadresult = result;
    CDebug::Log(Format("DataLoadResultHandler - {0}", result));
}

void CIntroScene::DataLoadExceptionHandler(const std::exception& error) {
    m_bDataLoadException = true;
    m_ExceptionMsg = error.what();
    CDebug::LogError(m_ExceptionMsg);
}

Routine CIntroScene::Login() {
    Handle<CUILoginWindow> window;
    co_await Until([&window] {
        window = CUIManager::Instance().GetResultUI<CUILoginWindow>();
        return window != nullptr;
    });
    m_LoginWindow = window;
    m_LoginWindow->OpenUI();
    m_CUIPatchDownload->CloseStartImg();

    Pending("CTutorialManager::Initialize");
    CPlayerPrefs::SetDeviceInt("IsLobbyEntry", 1);
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    dungeons.IsInitGeneral = false;
    dungeons.IsInitPve = false;
    dungeons.IsInitSideStory = false;
    CPveRemainsDataManager::Instance().IsInit = false;

    co_await WaitRealSeconds(LoginDelay);
    co_await CPlatformManager::Platform()->StartLogin();
}

void CIntroScene::OpenStartImage() {
    m_CUIPatchDownload->OpenStartImage();
    m_bStartProcess = true;
}

void CIntroScene::RequestLogin(bool join) {
    m_bJoin = join;
    OnConnectGameServer(true);
}

void CIntroScene::OnConnectGameServer(bool success) {
    if (!success || !m_LoginWindow) return;
    COption::SetID(m_LoginWindow->ID());

    if (m_bJoin) {
        CWebREQ_Join request;
        request.ID = m_LoginWindow->ID();
        request.Password = m_LoginWindow->Password();
        CNetwork::Request(request, [](const Shared<CWebRES_Join>&) {
            CUIManager::Instance().MessageBox("", GetML("SYS_REGISTER_SUCCESS"));
            CUIManager::Instance().SetInteractable(true);
            CNetwork::Instance()->DisconnectAll();
        });
        return;
    }

    CWebREQ_LoginLogical request;
    request.ID = m_LoginWindow->ID();
    request.Password = m_LoginWindow->Password();
    request.Version = ClientVersion();
    const Handle<CIntroScene> self(this);
    CNetwork::Request(request, [self](const Shared<CWebRES_Login>& answer) {
        if (answer->code != 0) return;
        if (answer->IsNewVersion) return CNetwork::ShowMarketUpdate(answer->URL);
        CNetwork::Instance()->HttpGame().SetConnect();
        CNetwork::Instance()->RequestUserInfo([self] {
            if (self) self->OnResponseUserInfo();
        });
    });
}

void CIntroScene::OnResponseUserInfo() {
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_Login");
    Run(CoResponseUserInfo());
    CHelpDeskManager::Instance()->Login();
}

Routine CIntroScene::CoResponseUserInfo() {
    if (m_LoginWindow) m_LoginWindow->HideSocialLogin();

    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    if (!dungeons.IsInitPve) {
        dungeons.InitializePve();
        while (!CDungeonDataManager::Instance().IsInitPve) co_await EndOfFrame();
    }
    if (!CDungeonDataManager::Instance().IsInitGeneral) {
        CNetwork::ReqDungeonInfo();
        while (!CDungeonDataManager::Instance().IsInitGeneral) co_await EndOfFrame();
    }
    co_await CFacilityManager::Instance()->CoCheckFacilities();
    co_await CRuinIslandData::CoRequestInfo();
    Pending("CTutorialManager::CheckAutoSkip");
    co_await CDataManager::Instance().CoCheckDatas();

    IsUserInfoCompleted = true;
    if (m_LoginWindow) co_await m_LoginWindow->OnLoginComplete();

    CPlayerPrefs::SetDeviceInt("LobbyGreetVoice", 1);
    COption::SetPushDormancyUser();
}

void CIntroScene::OnBtnStart() {
    if (CUIPatchDownload::Instance()) CUIPatchDownload::Instance()->SetBackGroundDownloadStart();
    CBundleDownloadManager::Instance()->PauseDownloading();
    Pending("CPostBloom and CPostEffect: the bloom swells over 1 s and the screen fades to white over 0.2 s");
    EnterFirstScene();
}

void CIntroScene::EnterFirstScene() {
    if (m_LoginWindow) m_LoginWindow->Close();
    Pending("CTutorialManager::IsClearFirstDungeonTutorial, MakeTutorialDungeonDeck: the first battle for a new player");
    CPlayerPrefs::SetDeviceInt(Format("AreaClearPopup{0}", CPlayer::UserUID()), 0);
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

Handle<Node> CIntroScene::GetDefaultObject(const std::string& fileName) const {
    for (const Handle<Node>& candidate : m_DefualtObjectList)
        if (candidate && candidate->Name() == fileName) return candidate;
    return nullptr;
}

void CIntroScene::OnClickLogOut() {
    CPlatformManager::Platform()->Logout(true);
    m_TestLoginType = 0;
}

Routine CIntroScene::CoDeleteUser() {
    const std::string token = co_await CAccountServiceManager::Instance()->CoGetIdToken();
    CWebREQ_AccountUnregister request;
    request.AccessToken = token;
    CDebug::Log("CWebREQ_AccountUnregister Req!!!");
    CNetwork::Request(request, [](const Shared<CWebRES_AccountUnregister>&) {});
}

void CIntroScene::OnClickUnlinkAccount() { Run(CAccountServiceManager::Instance()->CoUnlink()); }

void CIntroScene::OnClickSubscribeTopic() {
    const Handle<CQNManager> phone = CPlatformManager::Platform().As<CQNManager>();
    if (!phone) return CDebug::LogWarning("manager is null.");
    phone->SubscribeTopic(EnumName(COption::LanguageType()));
}

void CIntroScene::ShowDeviceInfo() { CDebug::Log(Format("graphicsDeviceID = {0}", Device::Get().GraphicsDeviceId())); }
