#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "account/platform/qn_manager.h"
#include "base/json.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/services/device.h"
#include "engine/services/notifications.h"
#include "engine/services/social_sign_in.h"
#include "engine/ui/text.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/system_log.h"
#include "player/player.h"
#include "server/server_test.h"
#include "support/network_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

namespace {

constexpr const char* Address = "mira@example.com";
constexpr const char* Password = "lantern-in-the-fog-42";

/// The platform's sign-in against the local server, with the login window's part played by the test.
class SignInRoadTest : public SignedOutServerTest {
protected:
    SignInRoadTest() {
        CUIManager::Install();
        CUIRoot::Instance();
        COption::Load();
        EXPECT_TRUE(RunToEnd(CAccountServiceManager::Instance().CoInitialize()));
        Platform = CPlatformManager::Platform().As<CQNManager>();
        Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    }

    void StartRoad() {
        Said.clear();
        Road = Platform->Run(Platform->StartLogin());
    }

    /// Steps until the platform has said `message` since the last call; later messages stay for the next.
    [[nodiscard]] bool Hears(const std::string& message) {
        const bool heard = RunUntil([&] { return std::ranges::find(Said, message) != Said.end(); });
        if (heard) Said.erase(Said.begin(), std::ranges::find(Said, message) + 1);
        return heard;
    }

    [[nodiscard]] bool RoadEnds() {
        return RunUntil([&] { return !Road; });
    }

    void Answer(std::vector<std::string> action) { Platform->ReciveAction(action); }

    void AgreeToTerms(bool notifications) {
        ASSERT_TRUE(Hears("NotiSetting"));
        Answer({"NotiSetting", "Cancle False", notifications ? "Noti True" : "Noti False", "NightNoti False"});
    }

    static bool Shows(std::string_view part) {
        for (const auto& text : Node::FindComponentsAnywhere<Text>())
            if (text->GetText().find(part) != std::string::npos) return true;
        return false;
    }

    /// True when some text on screen reads `whole` and nothing more.
    static bool ShowsExactly(std::string_view whole) {
        for (const auto& text : Node::FindComponentsAnywhere<Text>())
            if (text->GetText() == whole) return true;
        return false;
    }

    static void CloseMessages() {
        for (const auto& box : Node::FindComponentsAnywhere<CUIMessageBox>()) box->Close();
    }

    Handle<CQNManager> Platform;
    std::vector<std::string> Said;
    RoutineHandle Road;
};

TEST_F(SignInRoadTest, AGuestSignsInOnceAgreesAndIsRememberedAsAGuest) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(true);
    ASSERT_TRUE(RoadEnds());

    EXPECT_NE(CPlayer::UserUID(), 0);
    EXPECT_TRUE(Platform->IsGuest());
    EXPECT_EQ(Platform->GetAccountTypeString(), "Guest");
    EXPECT_EQ(CQNManager::GetLastLoginType(), int(CQNManager::LoginType::Guest));
    ASSERT_TRUE(Platform->AccountInfo);
    EXPECT_EQ(Platform->AccountInfo->UserUID, std::to_string(CPlayer::UserUID()));
    EXPECT_EQ(Platform->AccountInfo->ServerName(), "Local server");
    EXPECT_EQ(Preferences().GetInt(CPlatformBase::LastServerKey), int(SERVER_GROUP_UID::REGION_GLB));
    // The consent went to the server, and with it the language's push topic.
    ASSERT_TRUE(RunUntil([] { return COption::RealPushDay(); }));
    const auto& pushCalls = GetSystem<LocalPushService>().Calls();
    EXPECT_NE(std::ranges::find(pushCalls, "Subscribe AOS_ENGLISH"), pushCalls.end());
    EXPECT_FALSE(Platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::LOGOUT));
}

TEST_F(SignInRoadTest, AGuestIsWarnedBeforeALogoutAndNoKeepsTheAccountAndItsServer) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    const int64_t user = CPlayer::UserUID();

    CPlatformManager::LogoutPopup();
    Step();
    EXPECT_TRUE(ShowsExactly(GetML("SYS_LUMORA_GUEST_LOGOUT_MES")));
    const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    boxes.front()->OnClickCancel();
    Step(3);
    EXPECT_TRUE(Platform->AccountInfo);
    EXPECT_TRUE(Platform->CurrentServer());
    EXPECT_EQ(CPlayer::UserUID(), user);
    EXPECT_EQ(Platform->GetAccountTypeString(), "Guest");

    // Without a current server the options name none, and the next start remembers none.
    Platform->SetCurrentServer(nullptr);
    EXPECT_EQ(Platform->AccountInfo->ServerName(), "");
    EXPECT_EQ(Preferences().GetInt(CPlatformBase::LastServerKey), -1);
    EXPECT_FALSE(Platform->IsButtonVisible(PLATFORM_OPTION_BUTTON(5)));
    EXPECT_TRUE(Platform->IsButtonVisible(PLATFORM_OPTION_BUTTON::COUPON));
}

TEST_F(SignInRoadTest, APushConsentAlwaysSendsBothKindsAndTellsAndStoresOnlyTheGivenOnes) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    ASSERT_TRUE(RunUntil([] { return !CNetwork::Instance()->HttpGame().IsLock(); }));
    COption::SetPushNight(true);
    const auto& pushCalls = GetSystem<LocalPushService>().Calls();
    const auto subscriptions = [&] { return std::ranges::count(pushCalls, "Subscribe AOS_ENGLISH"); };
    const auto before = subscriptions();

    LogCapture log;
    bool done = false;
    Platform->UpdatePushSettings(true, std::nullopt, true, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_TRUE(RunUntil([&] { return subscriptions() == before + 1; }));
    EXPECT_TRUE(log.Contains(R"("UserOptionTypeList":[{"OptionType":1,"Value":1},{"OptionType":2,"Value":0}])"));
    EXPECT_TRUE(COption::PushDay());
    EXPECT_TRUE(COption::PushNight());
    // Only the day's notice, dated by the server's clock without leading zeros.
    const DateTime now = CPlayer::ServerTime_RealTime();
    EXPECT_TRUE(
        ShowsExactly(GetML("SYS_SYSTEM_ALARM_AGREE_MES", Format("{0}.{1}.{2}", now.Year(), now.Month(), now.Day()))));
    CloseMessages();
    Step(2);

    // Quietly, as after the terms: no toast, yet the options follow and the road goes on.
    done = false;
    ASSERT_TRUE(RunUntil([] { return !CNetwork::Instance()->HttpGame().IsLock(); }));
    Platform->UpdatePushSettings(std::nullopt, false, false, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_FALSE(COption::PushNight());
    EXPECT_TRUE(COption::PushDay());
    EXPECT_TRUE(log.Contains(R"("UserOptionTypeList":[{"OptionType":1,"Value":0},{"OptionType":2,"Value":0}])"));
    EXPECT_TRUE(Node::FindComponentsAnywhere<CUIMessageBox>().empty());
    EXPECT_EQ(subscriptions(), before + 1);
}

// The consent notice names only the kinds that were given, dated by the server's clock, or by the device's while the
// server's time is not known.
TEST_F(SignInRoadTest, APushNoticeNamesOnlyTheGivenKindsOnTheDayOfTheChange) {
    struct Case {
        std::optional<bool> day, night;
        std::vector<const char*> keys;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, {"SYS_NIGHT_ALARM_DISAGREE_MES"}},
        {true, true, {"SYS_SYSTEM_ALARM_AGREE_MES", "SYS_NIGHT_ALARM_AGREE_MES"}},
        {false, std::nullopt, {"SYS_SYSTEM_ALARM_DISAGREE_MES"}},
        {std::nullopt, std::nullopt, {}},
    };
    const auto expected = [](const Case& c, const std::string& date) {
        std::string text;
        for (const char* key : c.keys) text += (text.empty() ? "" : "\n") + GetML(key, date);
        return text;
    };
    CPlayer::SetServerTime(DateTime(2031, 3, 4, 9, 0, 0));
    for (const Case& c : cases) EXPECT_EQ(CQNManager::PushConsentNotice(c.day, c.night), expected(c, "2031.3.4"));

    CPlayer::SetServerTime(DateTime(1, 1, 1));
    const DateTime device = Time::UtcNow().ToLocalTime();
    const std::string deviceDate = Format("{0}.{1}.{2}", device.Year(), device.Month(), device.Day());
    EXPECT_EQ(CQNManager::PushConsentNotice(true, false), GetML("SYS_SYSTEM_ALARM_AGREE_MES", deviceDate) + "\n" +
                                                              GetML("SYS_NIGHT_ALARM_DISAGREE_MES", deviceDate));
}

TEST_F(SignInRoadTest, AnEmailAddressSignsUpOnceAndThenNeedsItsPassword) {
    LogCapture log;
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Email", Address, Password});
    ASSERT_TRUE(Hears("EmailLoginClose"));
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    const int64_t first = CPlayer::UserUID();
    EXPECT_NE(first, 0);
    EXPECT_FALSE(Platform->IsGuest());
    EXPECT_EQ(Platform->GetAccountTypeString(), "Email");
    EXPECT_TRUE(CAccountServiceManager::Instance().IsLinkType(CQNManager::LoginType::Email));

    // Signed out without a restart, as after a failed answer, the next start asks again.
    Platform->Logout(false);
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");
    EXPECT_FALSE(Platform->CurrentServer());
    CProjectSetting::SetServerData("global");
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Email", Address, "not-the-password"});
    ASSERT_TRUE(Hears("NeedLogin"));
    // The refusal carries no code, and its brackets stay empty.
    EXPECT_TRUE(ShowsExactly("Could not sign in with that e-mail address and password.\n()"));
    CloseMessages();

    // The account is there now, so the terms are not asked again.
    Answer({"Email", "  MIRA@example.com", Password});
    ASSERT_TRUE(RoadEnds());
    EXPECT_EQ(CPlayer::UserUID(), first);
    EXPECT_EQ(std::ranges::count(Said, "NotiSetting"), 0);

    // The password is in no log line, preference or settings file.
    EXPECT_FALSE(log.Contains(Password));
    Preferences().Save();
    COption::SaveAll();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folders::Root())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(Files::Read(entry.path()).find(Password), std::string::npos) << entry.path();
    }
}

TEST_F(SignInRoadTest, ARememberedPlayerWhoClosesTheTermsMayChooseAgain) {
    ASSERT_TRUE(
        RunToEnd([]() -> Routine { co_await CAccountServiceManager::Instance().CoSignInAnonymouslyAsync(); }()));
    StartRoad();
    ASSERT_TRUE(Hears("NotiSetting"));
    EXPECT_EQ(std::ranges::count(Said, "NeedLogin"), 0);
    Answer({"NotiSetting", "Cancle True", "Noti False", "NightNoti False"});
    ASSERT_TRUE(Hears("NeedLogin"));
    EXPECT_FALSE(Platform->AccountInfo);

    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    EXPECT_TRUE(Platform->AccountInfo);
}

TEST_F(SignInRoadTest, AServerThatIsNoLongerListedEndsInARestartAndNotInAWait) {
    Preferences().SetInt(CPlatformBase::LastServerKey, int(SERVER_GROUP_UID::REGION_JAPAN));
    Local.Inject({"account/accountList", FaultKind::Delay, 1});
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    // The stored server is not listed, and while the list is asked for the fallback goes too.
    ASSERT_TRUE(StepUntilReally([&] { return Local.Count("account/accountList") > 0; }));
    CProjectSetting::SetCurrentServerData(nullptr);
    ASSERT_TRUE(StepUntilReally([&] { return !Road; }, 20));
    EXPECT_FALSE(Platform->AccountInfo);
    EXPECT_TRUE(Shows("The game server could not be found."));
    EXPECT_EQ(std::ranges::count(Said, "Select Server"), 0);
}

TEST_F(SignInRoadTest, AFirstLoginWaitsOutAMaintenanceWindowThatHasBegun) {
    const DateTime now(2030, 1, 10, 12, 0, 0);
    Local.SetTime(now);
    WSMaintenanceData window{.StartDate = (now - TimeSpan::FromHours(1)).ToString(),
                             .EndDate = (now + TimeSpan::FromSeconds(6)).ToString()};
    window.Title = {{"ENGLISH", Crypto::ToBase64("Harbour works")}};
    window.Message = {{"ENGLISH", Crypto::ToBase64("The coast road is being mended.")}};
    Local.AnnounceMaintenance(window);

    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    ASSERT_TRUE(RunUntil([] { return Shows("The coast road is being mended."); }));
    EXPECT_TRUE(Shows("0:00:0"));
    EXPECT_TRUE(Said.empty());
    // Closed while the window lasts, the box comes back a second after the countdown sees it closed.
    const auto boxOpen = [] {
        return std::ranges::any_of(Node::FindComponentsAnywhere<CUIMessageBox>(),
                                   [](const auto& box) { return box->IsOpen; });
    };
    CloseMessages();
    Step();
    EXPECT_FALSE(boxOpen());
    EXPECT_TRUE(RunUntil(boxOpen, 2.5));
    EXPECT_TRUE(Said.empty());
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());

    // One that has not begun yet shows nothing.
    window.StartDate = (now + TimeSpan::FromHours(1)).ToString();
    window.EndDate = (now + TimeSpan::FromHours(2)).ToString();
    Local.AnnounceMaintenance(window);
    Platform->Logout(false);
    CProjectSetting::SetServerData("global");
    CloseMessages();
    Step(2);
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    EXPECT_FALSE(Shows("The coast road is being mended."));
}

TEST_F(SignInRoadTest, AnUnreachableServerListLeavesItEmptyAndTheLiveServiceDropsTheReviewServer) {
    // Nothing answers at the build's own address here: the list stays empty, and nothing asks the player yet.
    ExpectError("not found game_config");
    ExpectError("Error downloading JSON: ");
    ASSERT_TRUE(RunToEnd(CPlatformManager::StartInitialize()));
    EXPECT_TRUE(Screen->Prompts.empty());
    EXPECT_TRUE(CProjectSetting::ServerDataList().empty());
    for (const auto& [key, server] : FromJson<std::map<std::string, ServerDataV2>>(Local.Fetch("ServerList.json").Body))
        CProjectSetting::AddServerData(key, server);
    CProjectSetting::SetServerData("global");

    // Before the check the coupon page is the development one; the live service has its own.
    Platform->Coupon();
    CProjectSetting::AddServerData("REVIEW", {.Key = "REVIEW", .ServerGroupUID = SERVER_GROUP_UID::REGION_MATCH});
    ASSERT_TRUE(RunToEnd(Platform->CoVersionCheck()));
    EXPECT_FALSE(CProjectSetting::GetServerData("REVIEW"));
    EXPECT_TRUE(CProjectSetting::GetServerData("global"));
    Platform->Coupon();
    const auto& opened = GetSystem<LocalDevice>().Calls();
    EXPECT_NE(std::ranges::find(opened, "OpenUrl https://dev.telvaran.example/coupon"), opened.end());
    EXPECT_NE(std::ranges::find(opened, "OpenUrl https://www.telvaran.example/coupon"), opened.end());
}

TEST_F(SignInRoadTest, AGuestLinkedToGoogleIsRegisteredBeforeItIsToldAndSignsOutOfGoogleOnLogout) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    const int registrations = Local.Count("account/registAccount");

    Platform->Initialize();
    GetSystem<LocalSocialSignIn>().AnswerNext("Start", ServiceResult::Success("google-id-token"));
    std::optional<std::string> typeWhenTold;
    const RoutineHandle link = Platform->Run(Platform->StartLinkAccount(
        {CQNManager::LoginType::Google}, [&](auto&&) { typeWhenTold = Platform->GetAccountTypeString(); }));
    ASSERT_TRUE(RunUntil([&] { return !link; }));
    EXPECT_EQ(typeWhenTold, "Google");
    EXPECT_EQ(Local.Count("account/registAccount"), registrations + 1);
    EXPECT_EQ(CQNManager::GetLastLoginType(), int(CQNManager::LoginType::Google));

    Platform->Logout(false);
    EXPECT_NE(std::ranges::find(GetSystem<LocalSocialSignIn>().Calls(), "SignOut"),
              GetSystem<LocalSocialSignIn>().Calls().end());
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");
    EXPECT_EQ(CQNManager::GetLastLoginType(), int(CQNManager::LoginType::Google));
    EXPECT_FALSE(Platform->CurrentServer());
    EXPECT_FALSE(CAccountServiceManager::Instance().IsUserLoggedIn());
}

// Apple's link goes through the provider's own pages and leaves the stored kinds as they were.
TEST_F(SignInRoadTest, AnAppleLinkTellsTheCallerAndKeepsTheStoredKinds) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    const int registrations = Local.Count("account/registAccount");

    GetSystem<LocalAccountService>().AnswerNext("LinkWithProvider", ServiceResult::Success());
    bool linked = false;
    const RoutineHandle link =
        Platform->Run(Platform->StartLinkAccount({CQNManager::LoginType::Apple}, [&](auto&&) { linked = true; }));
    ASSERT_TRUE(RunUntil([&] { return !link; }));
    EXPECT_TRUE(linked);
    EXPECT_EQ(Platform->GetAccountTypeString(), "Guest");
    EXPECT_EQ(CQNManager::GetLastLoginType(), int(CQNManager::LoginType::Guest));
    EXPECT_EQ(Local.Count("account/registAccount"), registrations);

    for (const int kind : {0, 5}) {
        CQNManager::SetLoginType(CQNManager::LoginType(kind));
        EXPECT_EQ(Platform->GetAccountTypeString(), "None") << kind;
    }
}

TEST_F(SignInRoadTest, AFailedLinkShowsItsCodeInBracketsEvenWhenItHasNone) {
    using enum CQNManager::LoginType;
    // The device's Google picker fails without a code; the account service refuses a link with one, and says so
    // apart when the sign-in belongs to another player.
    const struct {
        CQNManager::LoginData choice;
        int code;
        const char* refusal;
        const char* shown;
    } cases[] = {{{Google}, 0, "", "The account could not be linked.\n()"},
                 {{Email, Address, Password}, 17, "Failed.", "The account could not be linked.\n(17_4)"},
                 {{Email, Address, Password},
                  18,
                  "The credential is already associated with a different user account.",
                  "That account is already linked to another player.\n(18_4)"}};
    for (const auto& [choice, code, refusal, shown] : cases) {
        if (code != 0) GetSystem<LocalAccountService>().FailNext("Link", code, refusal);
        bool linked = false;
        const RoutineHandle link = Platform->Run(Platform->StartLinkAccount(choice, [&](auto&&) { linked = true; }));
        ASSERT_TRUE(RunUntil([&] { return !link; })) << shown;
        EXPECT_TRUE(ShowsExactly(shown)) << shown;
        EXPECT_FALSE(linked) << shown;
        CloseMessages();
        Step(2);
    }
    EXPECT_EQ(TakeError("[GS]"), 1);
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");
}

TEST_F(SignInRoadTest, AFailedSignInSaysWhyAndAsksAgain) {
    GetSystem<LocalAccountService>().FailNext("SignInAnonymously", AccountError::TooManyRequests);
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    ASSERT_TRUE(Hears("NeedLogin"));
    EXPECT_TRUE(Shows("Sign-in failed. Please try again.\n(13_3)"));
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");

    Answer({});
    Answer({"Nothing"});
    Step(5);
    EXPECT_TRUE(Road);
}

// With no stored server a player of a listed account chooses one; a guest takes the current one. A server on which the
// identity has an account is marked, and the stored group still decides.
TEST_F(SignInRoadTest, NoStoredServerAsksAnAccountToChooseAndGivesAGuestTheCurrentOne) {
    for (const auto& [key, group] :
         {std::pair{"asia", SERVER_GROUP_UID::REGION_ASIA1}, std::pair{"japan", SERVER_GROUP_UID::REGION_JAPAN}}) {
        ServerDataV2 server = *CProjectSetting::GetServerData("global");
        server.Key = key;
        server.ServerGroupUID = group;
        CProjectSetting::AddServerData(key, server);
    }
    ASSERT_EQ(CProjectSetting::ServerDataList().size(), 3u);
    Preferences().DeleteKey(CPlatformBase::LastServerKey);

    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Email", Address, Password});
    ASSERT_TRUE(Hears("Select Server"));
    Step(10);
    EXPECT_TRUE(Road);
    EXPECT_EQ(std::ranges::count(Said, "NotiSetting"), 0);
    Platform->SetCurrentServer(CProjectSetting::GetServerData("global"));
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());

    // Again from a stored group without an account: the account's own server is marked, the stored one is taken.
    Platform->Logout(false);
    CProjectSetting::SetServerData("global");
    Preferences().SetInt(CPlatformBase::LastServerKey, int(SERVER_GROUP_UID::REGION_ASIA1));
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Email", Address, Password});
    ASSERT_TRUE(RoadEnds());
    EXPECT_TRUE(CProjectSetting::GetServerData("global")->IsUserExists);
    EXPECT_FALSE(CProjectSetting::GetServerData("asia")->IsUserExists);
    ASSERT_TRUE(Platform->CurrentServer());
    EXPECT_EQ(Platform->CurrentServer()->Key, "asia");

    // A guest with the same list is given the current server without a choice.
    Platform->Logout(false);
    CProjectSetting::SetServerData("global");
    ASSERT_EQ(Preferences().GetInt(CPlatformBase::LastServerKey, -1), -1);
    Said.clear();
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    EXPECT_EQ(std::ranges::count(Said, "Select Server"), 0);
    EXPECT_EQ(Platform->CurrentServer()->Key, "global");
}

// Without an identity token the game login stops at once: the player is told, the sign-in itself is still kept,
// and the road asks again behind the message whose closing restarts the game.
TEST_F(SignInRoadTest, ASignInWithoutATokenTellsItsCodeAndAsksAgain) {
    GetSystem<LocalAccountService>().FailNext("CreateToken");
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    ASSERT_TRUE(Hears("NeedLogin"));
    EXPECT_TRUE(ShowsExactly("Sign-in failed. Please try again.\n(11_9)"));
    EXPECT_EQ(Local.Count("account/accountList"), 0);
    EXPECT_EQ(Platform->GetAccountTypeString(), "Guest");
    EXPECT_FALSE(Platform->AccountInfo);
    EXPECT_TRUE(Road);
}

// A refused account list signs the platform out again, and the road stops with nothing of the sign-in kept.
TEST_F(SignInRoadTest, ARefusedAccountListKeepsNoSignIn) {
    Local.Inject({"account/accountList", FaultKind::Code, 1});
    ExpectError("Request CWebRES_AccountList Error !!! - Code : 1");
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    ASSERT_TRUE(RunUntil([&] {
        Screen->PressAll(false);
        return !Road;
    }));
    EXPECT_FALSE(CAccountServiceManager::Instance().IsUserLoggedIn());
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");
    EXPECT_FALSE(Platform->AccountInfo);
    EXPECT_EQ(std::ranges::count(Said, "NeedLogin"), 0);
}

// The model takes the code of a blocked account alone: it tells the player, and the notice's button signs out.
TEST_F(SignInRoadTest, ABlockedAccountIsToldSoAndSignedOutByTheNoticesButton) {
    StartRoad();
    ASSERT_TRUE(Hears("NeedLogin"));
    Answer({"Guest"});
    AgreeToTerms(false);
    ASSERT_TRUE(RoadEnds());
    Step(2);

    EXPECT_FALSE(CPlayer::OnError(int(SYSTEM_LOG::SL_USER_INFO_4)));
    EXPECT_FALSE(Shows(GetML("SYS_ACCOUNT_BLOCK_TOOLTIP")));
    ASSERT_TRUE(CPlayer::OnError(int(SYSTEM_LOG::SL_USER_INFO_5)));
    ASSERT_TRUE(RunUntil([] { return Shows(GetML("SYS_ACCOUNT_BLOCK_TOOLTIP")); }));
    EXPECT_TRUE(CAccountServiceManager::Instance().IsUserLoggedIn());

    const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    boxes.front()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([] { return !CAccountServiceManager::Instance().IsUserLoggedIn(); }));
    EXPECT_EQ(Platform->GetAccountTypeString(), "None");
    EXPECT_FALSE(Platform->CurrentServer());
}

}  // namespace
