/*
 * Drives the start of the game as a chain of coroutines: CoStart plays the logos and opens the
 * start image, awaits Init for the services, the server and the first part of the patch, then
 * LoadTables, then Login. Once the sign-in has been answered, OnResponseUserInfo starts a second
 * chain that fetches the player's data, and OnBtnStart leaves for the first battle or the lobby.
 * The steps tell each other their outcome through flags on the scene, so their order matters: the
 * server must be known before the patch, and the tables must be loaded before the login window
 * opens. Callbacks that may come after the scene has gone hold a Handle to it and test that first.
 */
#include "scenes/intro_scene.h"

#include "account/ads_manager.h"
#include "account/help_desk_manager.h"
#include "account/local_push_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/device_hooks.h"
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "account/title/intro_logo.h"
#include "account/url_opener.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/rules/formula.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/application.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/jobs.h"
#include "engine/services/device.h"
#include "engine/services/reporting.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/theme.h"
#include "engine/world/camera.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/common_define.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/account/transfer_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "presentation/posteffect/blur.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/event_log_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/account/login_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/patch/patch_window.h"

#include <locale>
#include <sstream>
#include "data/dungeons/stage_tables.h"
#include "features/tutorial/tutorial_manager.h"
#include "ui/framework/red_dot.h"

namespace {

// Preference with the server group of an earlier session. ChooseServer reads it with -1 as the
// sign that nothing was stored.
constexpr std::string_view LastServerGroupKey = "LastServerGroupUID";
// The notices of a start that cannot go on are written out in English, whatever the language.
constexpr std::string_view DataLoadFailedAskText = "Failed to load data.\nDo you want to restart?";
constexpr std::string_view DataLoadFailedText = "Failed to load data.\nA restart is required.";
constexpr std::string_view ServerNotFoundText = "Server not found";
// In seconds, and spent twice on the way to the sign-in: CoStart waits it in game time before
// Login, and Login waits it again in real time.
constexpr float LoginDelay = 1;
/// Below the intro's own canvases, which cover it once they are up.
constexpr int StartGroundOrder = -100;

/// The window's first frames come before the intro scene has loaded; they show the game's ground, not a black window.
Handle<Node> s_StartGround;

void ShowStartGround() {
    const Handle<Node> node = RectTransform::Create("StartGround")->GetNode();
    // The load of the intro scene is asked for right after this, and the ground has to outlast it.
    // CoStart destroys it through s_StartGround.
    node->KeepAcrossScenes();
    const Handle<Canvas> canvas = node->AddComponent<Canvas>();
    canvas->SetSortingOrder(StartGroundOrder);
    node->AddComponent<Image>()->SetColor(Theme::ColorOf("ground"));
    s_StartGround = node;
}

/// The first three parts of a version such as "1.1.28"; a missing part is 0.
WSVersionData ClientVersion() {
    WSVersionData version;
    version.MarketType = CProjectSetting::MARKET;
    std::istringstream parts(CProjectSetting::VERSION());
    std::string part;
    // The fields stand in the order of the version's parts, so one loop fills them: "1.1.28" gives
    // major 1, minor 1 and build 28. A fourth part would never be read.
    int* const fields[] = {&version.MajorVersion, &version.MinorVersion, &version.BuildVersion};
    for (int* field : fields) {
        // A short version such as "1.2" runs out here on the third round, and the build number
        // keeps the value it was made with.
        if (!std::getline(parts, part, '.')) break;
        *field = CExtension::ParseInt(part);
    }
    return version;
}

/// Keeps coming back, so that an outdated client cannot go on.
void ShowMarketUpdate(std::string storePage) {
    // The button opens the store page and then builds the same box again. The address is captured
    // by value because the box is answered long after this call has returned.
    CUIMessageBox::OpenMessage("", GetML("SYS_MARKET_UPDATE_DESC"))->SetButton([storePage](bool) {
        CUrlOpener::OpenURL(storePage);
        ShowMarketUpdate(storePage);
    });
}

/// The tables may be missing, so the button's word is one that comes with the program. Each such notice ends the
/// title's way on, so it comes above everything, as the connection's own notices do.
// The tables may not be there yet: every word of these boxes comes with the program, the title too.
void ShowNotify(const std::string& message, std::function<void(bool)> answer) {
    // The box can come back as null, and then there is no button to rename.
    if (const Handle<CUIMessageBox> box =
            CUIManager::Instance().NetWorkMessageBox(GetNetML("SYS_NET_DEFAULT_NOTIFY"), message, std::move(answer)))
        box->SetYes(GetNetML("SYS_NET_OK"));
}

}  // namespace

void CIntroScene::MarkStep(std::string step) {
    // The list is static and nothing here empties it, so a second start adds its steps after those
    // of the first. The difference between two neighbouring marks is the time a step took: 3.0 and
    // then 4.5 means 1.5 seconds.
    s_StartupTrace.push_back({std::move(step), Time::FrameCount(), Time::UnscaledNow()});
}

void CIntroScene::OnCreated() {
    MarkStep("intro scene");
    s_Instance = Handle<CIntroScene>(this);
    // Numbers and dates are read and written the same way whatever the player's language.
    std::locale::global(std::locale::classic());
    TableLoader::Instance().Initialize();
    m_CUIPatchDownload->Hide();
    CEventLogManager::Event("Open_CI");
    // Without a main camera, or without the two effects on it, the handles stay null and
    // OnBtnStart goes to the first scene without the swell.
    if (const Handle<Camera> camera = Camera::Main()) {
        Bloom = camera->GetComponent<CPostBloom>();
        PostEffect = camera->GetComponent<CPostEffect>();
    }
    if (Bloom) {
        // These are the values from which OnBtnStart starts its tweens: the intensity climbs from
        // 0.9 to 10 while the threshold falls from 0.9 to 0.
        Bloom->m_fThreshold = 0.9f;
        Bloom->m_fIntensity = 0.9f;
    }
    if (PostEffect) PostEffect->ResetEffect();
}

void CIntroScene::OnDestroy() {
    // A newer intro scene may already have put itself here. Clearing the handle without the test
    // would lose that one.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void CIntroScene::Start() {
    // From the first screen on, so that the link the game was opened from is heard as well as later ones.
    CDeepLinkManager::Instance();
    Run(CoStart());
}

// May run more than once on the same scene, because the notice at its end starts it again. That is
// why it resets the load flags and hides a login window that may be left from before.
Routine CIntroScene::CoStart() {
    MarkStep("settings");
    COption::Load();
    co_await EndOfFrame();

    MarkStep("logos");
    m_CUIIntroLogo->Init();
    m_CUIIntroLogo->GetNode()->SetActive(true);
    co_await EndOfFrame();
    // The logo has had a frame to be drawn, so the ground can go without a black gap. On a second
    // run the handle no longer leads to a node, and the line is skipped.
    if (s_StartGround) s_StartGround->Destroy();
    co_await m_CUIIntroLogo->PlaySequence();
    m_CUIIntroLogo->GetNode()->SetActive(false);

    MarkStep("start image");
    OpenStartImage();
    co_await IOSBundleSeedCopier::OnStartup();
    Device::Get().RequestPermission("android.permission.POST_NOTIFICATIONS");
    Analytics::Get().StartAttribution();

    // The outcome of an earlier run must not be read again: an exception flag left standing would
    // bring up the restart question after a load that merely returned false.
    m_bDataLoadresult = false;
    m_bDataLoadException = false;
    if (m_LoginWindow) m_LoginWindow->GetNode()->SetActive(false);
    m_CUIPatchDownload->SetProgressDataLoading(0, "");
    CUIPatchDownload::dtStart = Time::UtcNow();

    MarkStep("connection");
    CNetwork::Initialize();
    // Has to end before the tables are loaded, since it returns only when the first part of the
    // patch is there.
    co_await Init();
    MarkStep("tables");
    co_await LoadTables();

    // LoadTables reports through two flags, which give three ways on. A loaded set leads to the
    // login, an exception asks whether to restart or quit, and a plain false shows a notice with a
    // single button.
    if (m_bDataLoadresult) {
        MarkStep("wait before the login");
        co_await WaitSeconds(LoginDelay);
        co_await Login();
        CEventLogManager::Event("Intro_Login_Done");
        co_return;
    }

    const Handle<CIntroScene> self(this);
    if (m_bDataLoadException) {
        const Handle<CUIMessageBox> box = CUIManager::Instance().MessageBoxQuestion(
            GetNetML("SYS_NET_DEFAULT_NOTIFY"), std::string(DataLoadFailedAskText) + "\n" + m_ExceptionMsg,
            [](bool restart) {
                if (restart)
                    CSceneManager::Instance().Restart();
                else
                    Engine::Current().Quit();
            });
        if (box) box->SetYes(GetNetML("SYS_RESTART"))->SetNo(GetNetML("SYS_EXIT"));
        co_return;
    }
    // Unlike the restart above, this button does not go through the scene manager: it runs the
    // whole routine again on the same scene, logos included, provided the scene is still there.
    ShowNotify(std::string(DataLoadFailedText), [self](bool) {
        if (self) self->Run(self->CoStart());
    });
}

// Brings up the services, lets the platform and the server be settled, and then starts the patch.
// Nothing here reads the tables, which are loaded only afterwards.
Routine CIntroScene::Init() {
    MarkStep("init");
    if (GoogleDeviceUtilities::IsGooglePlayGames()) CDebug::Log("###### This is Googleplaygames On PC ######");
    co_await IOSBundleSeedCopier::OnStartup();
    CFormula::InitRandomSeed();
    CResourceManager::Instance()->Initialize();
    CRedDotManager::Instance().Initialize();
    co_await CAccountServiceManager::Instance().CoInitialize();

    AdsManager::Instance()->Initialize();
    CrashReports::Get().SetKey("Revision", CProjectSetting::GetFormattedRevision());
    CVoiceManager::Instance()->Initialize();
    // A restart during a scene change leaves the loading scene up.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);

    // OpenStartImage raises this flag. CoStart calls it before Init, so on that road the wait ends
    // at once; an Init run without it would stay here.
    co_await Until([this] { return m_bStartProcess; });

    // The camera clears to a plain colour for a frame before and a frame after the check, then
    // goes back to the sky. Its handle is tested again at the end because the camera can go away
    // during the waits.
    if (CExtension::IsSuperWorldWideResoultion()) {
        if (const Handle<Camera> camera = Camera::Main()) {
            camera->Clear = CameraClear::Color;
            co_await EndOfFrame();
            CExtension::CheckSuperWorldWideResoultion(camera);
            co_await EndOfFrame();
            if (camera) camera->Clear = CameraClear::Sky;
        }
    }

    MarkStep("platform and server list");
    CPlatformManager::Platform();
    co_await CPlatformManager::StartInitialize();
    MarkStep("server choice");
    // Comes after the platform has started, because a remembered server is handed on to the
    // platform too.
    co_await ChooseServer();

    // The cast gives null on a platform of another kind, and the version check is then left out.
    if (const Handle<CQNManager> phone = CPlatformManager::Platform().As<CQNManager>())
        co_await phone->CoVersionCheck();

    // Must be down before the download starts below. Left true from an earlier sign-in, it would
    // let the patch run past its first part before this player has signed in.
    IsUserInfoCompleted = false;
    CLocalPushManager::Instance()->Initialize(CLocalPushManager::GameChannels());
    MarkStep("patch up to its first part");
    // Started with Run and not awaited, because the download goes on long after Init has ended.
    // Only its first part is waited for.
    Run(CBundleDownloadManager::Instance()->Initialize());
    // The patch window asks, reports and retries meanwhile.
    co_await Until([] { return CBundleDownloadManager::Instance()->IsPreDownloadComplete(); });
}

std::filesystem::path CIntroScene::SelectedServerFile() { return Folders::Data() / SelectedServerPath; }

Routine CIntroScene::ChooseServer() {
    const int lastGroup = Preferences().GetInt(LastServerGroupKey, -1);
    if (lastGroup != -1) {
        // The group may have left the list since the last session. The lookup then gives null and
        // the choice goes on below as if nothing had been stored.
        if (const auto server = CProjectSetting::GetServerDataFromServerGroupUID(SERVER_GROUP_UID(lastGroup))) {
            CProjectSetting::SetServerData(server->Key);
            CPlatformManager::Platform()->SetCurrentServer(server);
        }
    }

    // Skipped as soon as a server is current, so the remembered one takes precedence over the file
    // and over the country.
    if (!CProjectSetting::CurrentServerData()) {
        auto& servers = CProjectSetting::ServerDataList();
        if (CProjectSetting::SettingData() && !servers.empty()) {
            // The first server of the list is the starting point. It stays chosen when the file is
            // missing or names no server that is listed.
            Shared<ServerDataV2> chosen = servers.Values().front();
            const std::string named = Files::ReadIfExists(SelectedServerFile()).value_or("");
            if (const auto listed = CProjectSetting::GetServerData(named)) chosen = listed;
            CProjectSetting::SetServerData(chosen->Key);
            CDebug::Log("[Japan] devServer.Key = " + chosen->Key);
        } else if (servers.empty()) {
            CDebug::LogError("ServerDataList is Empty");
            // No server becomes current on this branch, so the wait at the end of the routine
            // holds the start until the button restarts the game.
            ShowNotify(std::string(ServerNotFoundText), [](bool) { CSceneManager::Instance().Restart(); });
        } else {
            // Gives null when no server is recommended for the country, and the first of the list
            // is taken instead. That one exists, since the branch above has dealt with an empty
            // list.
            const auto recommended = CProjectSetting::GetRecommendServerData(CProjectSetting::NATION());
            CProjectSetting::SetServerData((recommended ? recommended : servers.Values().front())->Key);
        }
    }
    co_await Until([] { return CProjectSetting::CurrentServerData() != nullptr; });
}

Routine CIntroScene::LoadTables() {
    // The frame-stepped road hands its result to a callback, and the other returns it to the
    // coroutine. Both end in DataLoadResultHandler, so CoStart need not know which was taken.
    if (!UseTask) {
        const Handle<CIntroScene> self(this);
        co_await TableLoader::Instance().LoadAllAsync([self](bool result) {
            if (self) self->DataLoadResultHandler(result);
        });
        co_return;
    }

    // Stopped with the scene, the load ends and its workers with it.
    try {
        DataLoadResultHandler(co_await TableLoader::Instance().LoadAsyncAllDataUniTask());
    } catch (const std::exception& error) {
        // m_bDataLoadresult is still false here, as CoStart set it, because the handler in the try
        // block was never reached. CoStart therefore goes on to look at the exception flag.
        DataLoadExceptionHandler(error);
    }
}

void CIntroScene::DataLoadResultHandler(bool result) {
    m_bDataLoadresult = result;
    CDebug::Log(Format("DataLoadResultHandler - {0}", result));
}

void CIntroScene::DataLoadExceptionHandler(const std::exception& error) {
    m_bDataLoadException = true;
    // The text is copied because the exception ends with the catch block, while CoStart shows the
    // message later, beneath its question.
    m_ExceptionMsg = error.what();
    CDebug::LogError(m_ExceptionMsg);
}

// Opens the login window and starts the platform's sign-in. The player's data is not fetched here:
// that begins when the sign-in calls OnResponseUserInfo.
Routine CIntroScene::Login() {
    MarkStep("login window");
    m_LoginWindow = co_await CUIManager::Instance().GetResultUI<CUILoginWindow>();
    if (!m_LoginWindow) co_return;
    m_LoginWindow->OpenUI();
    // The login window is open by now, so the start image can go without leaving the screen bare.
    m_CUIPatchDownload->CloseStartImg();

    CTutorialManager::Instance().Initialize();
    Preferences().SetInt("IsLobbyEntry", 1);
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // Whatever was loaded for an account that signed in earlier in this process counts as stale
    // from here on. CoResponseUserInfo tests two of these flags and asks again for what they
    // cover.
    dungeons.IsInitialized = false;
    dungeons.IsPveInitialized = false;
    dungeons.IsSideStoryInitialized = false;
    CPveRemainsDataManager::Instance().IsInitialized = false;

    MarkStep("wait before the sign-in");
    // Counted in real seconds, so the game's time scale does not stretch or shorten it.
    co_await WaitRealSeconds(LoginDelay);
    MarkStep("sign-in");
    co_await CPlatformManager::Platform()->StartLogin();
}

void CIntroScene::OpenStartImage() {
    // Hidden since the scene was made: without it a returning player would wait on a black screen, and find no version
    // line on the title.
    m_CUIPatchDownload->Open();
    m_CUIPatchDownload->OpenStartImage();
    m_bStartProcess = true;
}

void CIntroScene::RequestLogin(bool join) {
    // Has to be set before the call below, which reads it to choose between the two requests.
    m_bJoin = join;
    OnConnectGameServer(true);
}

void CIntroScene::OnConnectGameServer(bool success) {
    if (!success || !m_LoginWindow) return;
    // Stored before any answer has come, so the ID is kept even when the server turns the request
    // down.
    COption::SetID(m_LoginWindow->ID());

    // Registering does not sign the player in. Its answer shows a message, frees the interface and
    // drops the connections, and the player then signs in with a second request.
    if (m_bJoin) {
        CWebREQ_Join request;
        request.ID = m_LoginWindow->ID();
        request.Password = m_LoginWindow->PW();
        CNetwork::Request(NetworkServiceType::IdentityService, request, [](const Shared<CWebRES_Join>&) {
            CUIManager::Instance().MessageBox("", GetML("SYS_REGISTER_SUCCESS"));
            CUIManager::Instance().Interactable(true);
            CNetwork::Instance()->DisconnectServerAll();
        });
        return;
    }

    CWebREQ_LoginLogical request;
    request.ID = m_LoginWindow->ID();
    request.Password = m_LoginWindow->PW();
    request.Version = ClientVersion();
    const Handle<CIntroScene> self(this);
    CNetwork::Request(NetworkServiceType::IdentityService, request, [self](const Shared<CWebRES_Login>& answer) {
        // Any code but 0 ends the sign-in here: the game server is not marked as connected and no
        // user information is asked for.
        if (answer->code != 0) return;
        // Comes before SetConnect, so an outdated client gets the store notice and goes no
        // further.
        if (answer->IsNewVersion) return ShowMarketUpdate(answer->URL);
        CNetwork::Instance()->HttpGame().SetConnect();
        CNetwork::Instance()->RequestUserInfo([self] {
            if (self) self->OnResponseUserInfo();
        });
    });
}

void CIntroScene::OnResponseUserInfo() {
    MarkStep("user information");
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_Login");
    // Runs on its own and is not awaited, so the help desk is signed in while the player's data is
    // still arriving.
    Run(CoResponseUserInfo());
    CHelpDeskManager::Instance()->Login();
}

Routine CIntroScene::CoResponseUserInfo() {
    if (m_LoginWindow) m_LoginWindow->OnClickSocialLoginClose();

    // Answered or not: a load that failed has told the player, and the lobby asks for what is missing again.
    if (!CDungeonDataManager::Instance().IsPveInitialized) {
        // Turns a callback into something the coroutine can wait for: InitializePve calls the
        // lambda when it is through, and Set releases the co_await below.
        const Awaited<> levels;
        CDungeonDataManager::Instance().InitializePve(false, [levels] { levels.Set(); });
        co_await levels;
    }
    // The requests from here on run one after another, each awaited before the next begins, so
    // their waiting times add up.
    if (!CDungeonDataManager::Instance().IsInitialized) co_await CNetwork::Request(CWebREQ_DungeonInfo());
    co_await CFacilityManager::Instance().CoCheckFacilities();
    co_await CDataManager::m_RuinIsland()->CoRequestInfo();
    co_await CTutorialManager::Instance().CheckAutoSkip();
    co_await CDataManager::Instance()->CoCheckDatas();

    // Raised only when the requests above are over, and before OnLoginComplete is awaited. In the
    // other order the window could wait for a patch that is not yet allowed to go on.
    IsUserInfoCompleted = true;
    MarkStep("rest of the patch");
    if (m_LoginWindow) co_await m_LoginWindow->OnLoginComplete();
    MarkStep("start button");
    CQNManager::TellOfPlainStorage();

    Preferences().SetInt("LobbyGreetVoice", 1);
    COption::SetPushDormancyUser();
}

void CIntroScene::OnBtnStart() {
    if (CUIPatchDownload::Instance()) CUIPatchDownload::Instance()->SetBackGroundDownloadStart();
    CBundleDownloadManager::Instance()->PauseDownloading();
    // The bloom swells, the screen whitens, and the first scene loads behind the white.
    const Handle<CPostBloom> bloom = Bloom;
    const Handle<CPostEffect> effect = PostEffect;
    if (!bloom || !effect) return EnterFirstScene();

    bloom->SetEnabled(true);
    effect->SetEnabled(true);
    const Handle<CIntroScene> self(this);
    // Both tweens take one second and run side by side. A falling threshold lets darker and darker
    // parts of the picture glow while the intensity rises. Only the second tween carries the
    // follow-up, so the first scene is entered once and not twice.
    Tweens::Value(bloom, bloom->m_fIntensity, 10, 1, [bloom](float value) {
        bloom->m_fIntensity = value;
    }).SetEase(Ease::OutSine);
    Tweens::Value(bloom, bloom->m_fThreshold, 0, 1, [bloom](float value) { bloom->m_fThreshold = value; })
        .SetEase(Ease::OutSine)
        .OnComplete([self, effect] {
            if (!effect) return;
            effect->SetColorFade(true, 0.2f, Color(1, 1, 1, 1), 1, [self] {
                if (self) self->EnterFirstScene();
            });
        });
}

void CIntroScene::EnterFirstScene() {
    if (m_LoginWindow) m_LoginWindow->Close();

    // A new player fights the first battle, with a borrowed team, before the lobby is ever seen.
    int dungeon = 0;
    CTutorialManager& tutorial = CTutorialManager::Instance();
    // The call is also given dungeon to fill in with the battle to play, so it has to come before
    // the table lookup. If the table has no record for it, the player goes on to the lobby,
    // cleared or not.
    const bool cleared = tutorial.IsClearFirstDungeonTutorial(dungeon);
    const Row<CDungeonTemplet> first = StageTables::Instance().GetDungeonTemplet(dungeon);
    if (!cleared && first) {
        COption::SetAutoMode(false);
        COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_2X);
        COption::SetSkipSkillType(COption::SKILL_SKIP_TYPE::ON);
        COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::ON);
        tutorial.MakeTutorialDungeonDeck();
        CEventLogManager::Event("Start_tutorial");
        Preferences().SetInt("HasPlayedFirstTutorial", 1);
        // Has to be set before LoadScene, because the loading scene reads it as soon as it is
        // made: with 1 it shows its bare tutorial look and no picture.
        CPlayer::CurrentDungeonID = dungeon;
        CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", first->SceneID));
        return;
    }
    // The key carries the user's ID, so accounts on one device keep separate values: user 42 gets
    // "AreaClearPopup42".
    Preferences().SetInt(Format("AreaClearPopup{0}", CPlayer::UserUID()), 0);
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
}

Handle<Node> CIntroScene::GetDefaultObject(const std::string& fileName) const {
    // The name must match exactly. Empty slots are passed over, the first match wins, and null
    // means that nothing stands in for the file.
    for (const Handle<Node>& candidate : m_DefualtObjectList)
        if (candidate && candidate->Name() == fileName) return candidate;
    return nullptr;
}

void CIntroScene::OnClickLogOut() {
    CPlatformManager::Platform()->Logout(true);
    m_TestLoginType = 0;
}

Routine CIntroScene::CoDeleteUser() {
    // The request carries this token, so it cannot be built until the account service has
    // answered.
    const std::string token = co_await CAccountServiceManager::Instance().CoCreateToken();
    CWebREQ_AccountUnregister request;
    request.AccessToken = token;
    CDebug::Log("CWebREQ_AccountUnregister Req!!!");
    CNetwork::Request(NetworkServiceType::IdentityService, request, [](const Shared<CWebRES_AccountUnregister>&) {});
}

void CIntroScene::OnClickUnlinkAccount() { Run(CAccountServiceManager::Instance().CoUnlinkAccount()); }

Handle<CQNManager> CIntroScene::PhoneOrWarn() {
    // Looked up on first need and then kept. A lookup that gave null is made again on the next
    // call, so a button pressed too early does no lasting harm.
    if (!manager) manager = CPlatformManager::Platform().As<CQNManager>();
    if (!manager) CDebug::LogWarning("manager is null.");
    return manager;
}

void CIntroScene::OnClickSubscribeTopic() {
    // The topic is the name of the current language's enum value, so it follows the language
    // chosen at the moment of the press.
    if (const Handle<CQNManager> phone = PhoneOrWarn()) phone->SubcribeTopic(EnumName(COption::LanguageType()));
}

void CIntroScene::OnClickGetPushToken() {
    if (const Handle<CQNManager> phone = PhoneOrWarn()) phone->GetPushToken();
}

void CIntroScene::OnClickDeletePushToken() {
    if (const Handle<CQNManager> phone = PhoneOrWarn()) phone->DeletePushToken();
}

void CIntroScene::OnClickHelpDeskFAQ() { CHelpDeskManager::Instance()->OpenFAQ(); }
void CIntroScene::OnClickHelpDeskConversation() { CHelpDeskManager::Instance()->OpenConversation(); }
void CIntroScene::OnClickHelpDeskSingleFAQ() { CHelpDeskManager::Instance()->OpenSingleFaq("59"); }
void CIntroScene::OnClickHelpDeskFAQSection() { CHelpDeskManager::Instance()->OpenFaqSection("20"); }
void CIntroScene::OnClickHelpDeskLogin() { CHelpDeskManager::Instance()->Login(); }
void CIntroScene::OnClickHelpDeskLogout() { CHelpDeskManager::Instance()->Logout(); }

void CIntroScene::ShowDeviceInfo() { CDebug::Log(Format("graphicsDeviceID = {0}", Device::Get().UniqueId())); }

// Every launch begins with the intro; a restart comes back to it through the scene manager.
static const StartupStep s_FirstScene(100, [] {
    // The ground goes up before the load is asked for, so the frames spent on loading already have
    // something to show.
    ShowStartGround();
    CSceneManager::Instance().LoadScene(SCENE_TYPE::INTRO);
});
