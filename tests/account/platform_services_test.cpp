/*
 * Runs the account, advert, help desk, push and device code against local services that write each
 * call down as text and can be told to fail, stall or answer the next one. A test scripts the
 * service, starts a routine, steps the engine until the result shows, then compares the recorded
 * calls, logged errors and callbacks. In the Google sign-in tests the login routine speaks through
 * SendAction and waits for ReciveAction, so the test plays the login window. Scripting has to come
 * before the action that triggers the call.
 */
#include "account/ads_manager.h"
#include "account/help_desk_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/device_hooks.h"
#include "account/platform/platform_manager.h"
#include "account/url_opener.h"
#include "assets/content_test.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "engine/services/device.h"
#include "engine/services/notifications.h"
#include "engine/services/reporting.h"
#include "engine/services/social_sign_in.h"
#include "engine/ui/text.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "support/engine_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::Not;

// Returns a reference and not a copy, so a test may take it once and still see the calls recorded
// later.
const std::deque<std::string>& Calls(const LocalService& service) { return service.Calls(); }

using PlatformServicesTest = EngineTest;

TEST_F(PlatformServicesTest, AnyAddressMayBeOpenedAndAPageIsHandedToTheDevice) {
    for (const std::string address : {"https://www.telvaran.example/coupon", "market://details?id=7", "", "https"})
        EXPECT_TRUE(CUrlOpener::CanOpen(address)) << address;
    // The address must reach the device exactly as given, with the upper-case scheme kept, and
    // only once.
    for (const std::string address : {"https://www.telvaran.example/coupon", "HTTP://example.com/a?b=c"}) {
        EXPECT_TRUE(CUrlOpener::Open(address)) << address;
        EXPECT_EQ(std::ranges::count(Calls(GetSystem<LocalDevice>()), "OpenUrl " + address), 1) << address;
    }
}

TEST_F(PlatformServicesTest, ADeepLinkIsKeptWithOrWithoutAQuery) {
    // The launch address is set before the manager is first asked for, so it can find it on
    // starting. A link activated later replaces the stored one.
    Device::Get().LaunchUrl = "telvaran://open?event=7";
    const auto links = CDeepLinkManager::Instance();
    Step();
    EXPECT_EQ(links->deeplinkURL, "telvaran://open?event=7");
    Device::Get().LinkActivated.Invoke("telvaran://lobby");
    EXPECT_EQ(links->deeplinkURL, "telvaran://lobby");
}

TEST_F(PlatformServicesTest, TheHelpDeskSpeaksThreeLanguagesAndKeepsItsFirstSettings) {
    using enum COption::LANGUAGE_TYPE;
    // Korean and Japanese have codes of their own. The other languages listed, both kinds of
    // Chinese included, fall back to English.
    const std::pair<COption::LANGUAGE_TYPE, const char*> codes[] = {
        {KOREAN, "ko"},   {ENGLISH, "en"}, {CHINESE_S, "en"}, {CHINESE_T, "en"},
        {JAPANESE, "ja"}, {SPANISH, "en"}, {FRENCH, "en"}};
    for (const auto& [language, code] : codes) EXPECT_EQ(CHelpDeskManager::LanguageCode(language), code);

    std::string notices;
    const Subscription listening = PendingNotice().Subscribe([&](std::string_view what) { notices += what; });
    const auto desk = CHelpDeskManager::Instance();
    CProjectSetting::AddServerData("global", {.Key = "global", .ServerGroupUID = SERVER_GROUP_UID::REGION_GLB});
    CProjectSetting::AddServerData("japan", {.Key = "japan", .ServerGroupUID = SERVER_GROUP_UID::REGION_JAPAN});
    CProjectSetting::SetServerData("global");
    desk->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_SECRET_SHOP_PROB);
    // The current server changes between the two openings, yet both calls must carry server_id=4:
    // the settings made at the first opening stay in force.
    CProjectSetting::SetServerData("japan");
    desk->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_EQP_UPGRADE_PROB);
    const auto& calls = Calls(GetSystem<LocalHelpDesk>());
    // The kit is told to keep a question asked before signing in, before it is installed.
    const auto keep = std::ranges::find(calls, "SetClearAnonymousUserOnLogin false");
    const auto install =
        std::ranges::find_if(calls, [](const std::string& call) { return call.starts_with("Install"); });
    ASSERT_NE(install, calls.end());
    // The iterators are compared by position. Had the setting never been sent, keep would be the
    // end iterator and the check would fail too.
    EXPECT_LT(keep, install);
    const std::string article = "ShowArticle 36 app_version=" + CProjectSetting::VERSION() + " server_id=4";
    EXPECT_EQ(std::ranges::count(calls, article), 2);
    // The stand-in opens nothing, so the player hears each time that the help desk is not there.
    EXPECT_EQ(notices, "the help deskthe help desk");
    EXPECT_EQ(CHelpDeskManager::GetSingleFaqUrl("36"),
              "https://support.telvaran.example/hc/faq/36-reforge-and-enhancement-probabilities/");
    // An article without a known title yields the bare FAQ address, where article 36 gets its
    // number and title appended.
    EXPECT_EQ(CHelpDeskManager::GetSingleFaqUrl("99"), "https://support.telvaran.example/hc/faq/");
}

// Lets a plain test body read what a coroutine returns: the routine is moved into this one,
// awaited, and its result stored through the pointer. The target must outlive the run. If the
// routine does not finish, the target keeps its earlier value, so callers check RunToEnd before
// reading it.
template <class T>
Routine Keep(RoutineOf<T> routine, std::optional<T>* out) {
    *out = co_await std::move(routine);
}

TEST_F(PlatformServicesTest, TheAccountServiceAnswersForNobodyAndCodesEachFailedOperation) {
    using Type = CQNManager::LoginType;
    using Kind = CQNManager::ThirdPartyAuthResultType;
    using Result = CAccountServiceManager::Result;
    auto& accounts = CAccountServiceManager::Instance();
    auto& service = GetSystem<LocalAccountService>();
    ASSERT_TRUE(RunToEnd(accounts.CoInitialize()));
    // Initializing again must succeed without repeating the dependency check, as the count of one
    // below shows.
    ASSERT_TRUE(RunToEnd(accounts.CoInitialize()));
    EXPECT_EQ(std::ranges::count(Calls(service), "CheckDependencies"), 1);

    // From then on an engine error is a crash report, and a warning is not.
    const auto& reports = GetSystem<LocalCrashReports>();
    Log::Warning("a slow frame");
    Log::Error("a broken row");
    Step();
    EXPECT_THAT(Calls(reports), Not(Contains(testing::HasSubstr("a slow frame"))));
    EXPECT_THAT(Calls(reports), Contains("ReportNonFatal a broken row\n"));
    EXPECT_EQ(TakeError("a broken row"), 1);
    // The reports name the player as soon as the account is known.
    CPlayer::SetUserAuthLevelAndUID(AUTH_LEVEL::AL_NORMAL, 9007199254740993);
    EXPECT_THAT(Calls(reports), Contains("SetUserId 9007199254740993"));

    // Nobody signed in.
    EXPECT_FALSE(accounts.IsLoginTypeGuest());
    EXPECT_EQ(accounts.GetAccountUserUID(), "");
    EXPECT_FALSE(accounts.IsLinkType(Type::Email));
    std::optional<std::string> token;
    ASSERT_TRUE(RunToEnd(Keep(accounts.CoCreateToken(), &token)));
    EXPECT_EQ(token, "");
    std::optional<Result> result;
    ASSERT_TRUE(RunToEnd(Keep(accounts.CoLinkWithProviderAsync(), &result)));
    EXPECT_EQ(result->m_ThirdPartyAuthResultType, Kind::Failed);
    // The code has two parts, the service's error and a number for the operation that failed. With
    // nobody signed in there is no service error, so the first part is -1, and 7 marks linking
    // with a provider.
    EXPECT_EQ(result->ShowErrorLog, "-1_7");
    // Without a user, both requests are answered before the service is asked, so neither call is
    // in its record.
    EXPECT_THAT(Calls(service), Not(Contains(testing::StartsWith("CreateToken"))));
    EXPECT_THAT(Calls(service), Not(Contains(testing::StartsWith("LinkWithProvider"))));

    ASSERT_TRUE(RunToEnd(Keep(accounts.CoSignInAnonymouslyAsync(), &result)));
    EXPECT_TRUE(result->Succeeded());
    EXPECT_TRUE(accounts.IsLoginTypeGuest());
    // A guest is signed in but linked to nothing, so asking about the guest kind itself is also
    // answered with false.
    EXPECT_FALSE(accounts.IsLinkType(Type::Guest));
    EXPECT_FALSE(accounts.IsLinkType(Type::None));
    // Signs the guest out, so the e-mail cases below start without a user.
    accounts.LogOut();

    // A refused e-mail sign-in makes an account only for an unknown address, and tells its code only then.
    const struct {
        int signInError;
        Kind kind;
        const char* shown;
        bool createsAccount;
    } cases[] = {{AccountError::WrongPassword, Kind::EmailLoginFailed, "", false},
                 {AccountError::UserNotFound, Kind::TooManyRequests, "13_2", true}};
    for (const auto& [signInError, kind, shown, createsAccount] : cases) {
        service.FailNext("SignIn", signInError);
        if (createsAccount) service.FailNext("CreateUser", AccountError::TooManyRequests);
        // The record grows over both cases, so only the difference from this count belongs to the
        // current one.
        const auto before = std::ranges::count(Calls(service), "CreateUser");
        ASSERT_TRUE(RunToEnd(Keep(accounts.CoSignInOrSignUpWithEmailAsync("ida@example.com", "pw-123456"), &result)));
        EXPECT_EQ(result->m_ThirdPartyAuthResultType, kind);
        EXPECT_EQ(result->ShowErrorLog, shown);
        EXPECT_EQ(std::ranges::count(Calls(service), "CreateUser") - before, createsAccount ? 1 : 0);
    }
}

// The push set-up goes on while the account service checks its dependencies; only an answer that all is there asks
// for the device's token, and any other answer is named in the log.
TEST_F(PlatformServicesTest, PushMessagingAsksForItsTokenOnlyOnceTheDependenciesAreThere) {
    auto& accounts = GetSystem<LocalAccountService>();
    const auto& push = Calls(GetSystem<LocalPushService>());
    // Counts afresh at each call, over a record that keeps growing.
    const auto tokens = [&] { return std::ranges::count(push, "GetToken"); };
    LogCapture log;
    // The check gets no answer here. The online services must be initialized all the same, while
    // no token is asked for.
    accounts.StallNext("CheckDependencies");
    const auto platform = CPlatformManager::Platform().As<CQNManager>();
    platform->Initialize();
    Step(3);
    EXPECT_TRUE(log.Contains("Initialize"));
    EXPECT_THAT(Calls(GetSystem<LocalOnlineServices>()), Contains("Initialize"));
    EXPECT_EQ(tokens(), 0);

    accounts.FailNext("CheckDependencies");
    ExpectError("the dependency check answered Failed");
    platform->Initialize();
    Step(3);
    EXPECT_EQ(tokens(), 0);

    // The third attempt has nothing scripted, so the check succeeds, and this is the first time a
    // token is requested.
    platform->Initialize();
    ASSERT_TRUE(RunUntil([&] { return tokens() == 1; }));
    EXPECT_TRUE(RunUntil([&] { return log.Contains("A push token was obtained."); }));
}

// The device's kind is asked of its system services; a question that finds a step of them missing names the one who
// asked and answers false.
TEST_F(PlatformServicesTest, DeviceQueriesReadTheSystemAndAnswerFalseWhereAStepIsMissing) {
    std::optional<SystemActivity>& activity = GetSystem<LocalDevice>().Activity;
    EXPECT_FALSE(GoogleDeviceUtilities::IsGooglePlayGames());
    EXPECT_FALSE(GoogleDeviceUtilities::IsChromeOS());
    EXPECT_TRUE(GoogleDeviceUtilities::HasKeyboard());
    // Replaces the whole feature list. The ChromeOS feature alone must not make the device count
    // as Google Play Games.
    activity->packageManager->systemFeatures = {"org.chromium.arc"};
    EXPECT_TRUE(GoogleDeviceUtilities::IsChromeOS());
    EXPECT_FALSE(GoogleDeviceUtilities::IsGooglePlayGames());
    // Having no keys or only a 12-key pad does not count as having a keyboard.
    for (const int keyboard : {SystemActivity::KeyboardNoKeys, SystemActivity::Keyboard12Key}) {
        activity->resources->configuration->keyboard = keyboard;
        EXPECT_FALSE(GoogleDeviceUtilities::HasKeyboard()) << keyboard;
    }

    // Copied after the ChromeOS feature was set, so each case starts from a complete device that
    // still has it.
    const SystemActivity whole = *activity;
    const struct {
        std::function<void()> remove;
        std::function<bool()> ask;
        const char* logged;
    } cases[] = {
        {[&] { activity.reset(); }, GoogleDeviceUtilities::IsGooglePlayGames,
         "[GoogleDeviceUtilities] IsGooglePlayGames failed: currentActivity is null."},
        {[&] { activity.reset(); }, GoogleDeviceUtilities::HasKeyboard,
         "[GoogleDeviceUtilities] HasKeyboard failed: currentActivity is null."},
        {[&] { activity->packageManager.reset(); }, GoogleDeviceUtilities::IsChromeOS,
         "[GoogleDeviceUtilities] IsChromeOS failed: packageManager is null."},
        {[&] { activity->resources.reset(); }, GoogleDeviceUtilities::HasKeyboard,
         "[GoogleDeviceUtilities] HasKeyboard failed: resources is null."},
        {[&] { activity->resources->configuration.reset(); }, GoogleDeviceUtilities::HasKeyboard,
         "[GoogleDeviceUtilities] HasKeyboard failed: configuration is null."},
    };
    for (const auto& [remove, ask, logged] : cases) {
        // Restoring must come before remove(): the first case leaves the activity empty, and the
        // later removals reach through it.
        activity = whole;
        // With this feature, the ChromeOS one and a full keyboard in place, each question would be
        // answered with true. A false can then only come from the part that remove() took away.
        activity->packageManager->systemFeatures.push_back("com.google.android.play.feature.HPE_EXPERIENCE");
        activity->resources->configuration->keyboard = SystemActivity::KeyboardQwerty;
        remove();
        EXPECT_FALSE(ask()) << logged;
        EXPECT_EQ(TakeError(logged), 1);
    }
}

TEST_F(PlatformServicesTest, ARewardedVideoLoadsOnDemandAndTheLatestCallerHearsOfIt) {
    const auto ads = AdsManager::Instance();
    ads->Initialize();
    int first = 0, second = 0;
    // Both requests come before the advert has loaded. The second caller replaces the first, so
    // only its callback may run.
    ads->ShowRewardedAd({}, [&](const std::string&, ServiceStatus) { ++first; });
    ads->ShowRewardedAd({}, [&](const std::string&, ServiceStatus state) {
        if (state == ServiceStatus::Completed) ++second;
    });
    ASSERT_TRUE(RunUntil([&] { return first + second > 0; }));
    // A few more steps give a late callback to the first caller, or a second one to the latest,
    // the chance to show up.
    Step(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads->loadAds);

    // Nothing is loaded any more, and a failed load reaches the caller as "not ready".
    GetSystem<LocalAdvertService>().FailNext("Load", 7, "No fill.");
    int error = 0;
    // The load fails with code 7, but this manager passes on its own NotReady code. The callback
    // for the advert's outcome is left empty, as only the error matters here.
    ads->ShowRewardedAd([&](const std::string&, int code, const std::string&) { error = code; }, {});
    ASSERT_TRUE(RunUntil([&] { return error != 0; }));
    EXPECT_EQ(error, AdvertService::NotReady);
}

// The second advertising service keeps one advert: it loads one when it has none, and after a reward the next.
TEST_F(PlatformServicesTest, TheSecondAdvertServiceLoadsOnDemandAndAgainAfterARewardAndTellsEachFailure) {
    using Error = CAdNetworkManager::ErrorType;
    LocalAdvertService& service = GetSystem<LocalAdvertService>();
    const auto loads = [&] {
        return std::ranges::count_if(Calls(service), [](const std::string& call) { return call.starts_with("Load"); });
    };
    const auto ads = CAdNetworkManager::Instance();
    // Keeps each outcome in order, so a callback that came twice or in the wrong order would show
    // in the comparison.
    std::vector<std::pair<Error, int>> ends;
    const auto heard = [&](Error error, int code) { ends.emplace_back(error, code); };

    ads->ShowRewardedAd(heard);
    ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }));
    Step(5);
    EXPECT_THAT(ends, testing::ElementsAre(std::pair(Error::None, 0)));
    // One load was made on demand for the first request and the other followed the reward, so an
    // advert is in hand for the next request.
    EXPECT_EQ(loads(), 2) << "the next advert is loaded once the reward is given";

    // The advert in hand is shown without a load; one that fails to show, and then one that fails to load, are told.
    ends.clear();
    ExpectError("Rewarded ad failed to open full screen content with error : Not now.");
    ExpectError("Rewarded ad failed to load an ad with error : No fill.");
    service.FailNext("Show", 9, "Not now.");
    ads->ShowRewardedAd(heard);
    ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(loads(), 2);
    // The failed show used up the advert in hand without loading another, so the next request has
    // to load first. That load fails, and its code 7 reaches the caller unchanged.
    service.FailNext("Load", 7, "No fill.");
    ads->ShowRewardedAd(heard);
    ASSERT_TRUE(RunUntil([&] { return ends.size() == 2; }));
    EXPECT_THAT(ends, testing::ElementsAre(std::pair(Error::ShowFail, 9), std::pair(Error::LoadFail, 7)));
}

// Holds the login routine and what it has said. The user interface is installed and the account
// service initialized before the platform is, and the platform handle is ready by then because
// member initializers run before the constructor's body. After a failed attempt the routine asks
// again instead of ending, so the tests stop Road themselves.
class GoogleSignInTest : public ContentTest {
protected:
    GoogleSignInTest() {
        CUIManager::Install();
        CUIRoot::Instance();
        EXPECT_TRUE(RunToEnd(CAccountServiceManager::Instance().CoInitialize()));
        Platform->Initialize();
    }

    Handle<CQNManager> Platform = CPlatformManager::Platform().As<CQNManager>();
    std::vector<std::string> Said;
    RoutineHandle Road;
};

TEST_F(GoogleSignInTest, AGoogleSignInThatNeverAnswersGivesUpAndTheChoiceIsAskedAgain) {
    auto& picker = GetSystem<LocalSocialSignIn>();
    picker.StallNext("Start");
    // Listening starts before the login does; otherwise the first NeedLogin would be missed.
    Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    Road = Platform->Run(Platform->StartLogin());
    ASSERT_TRUE(RunUntil([&] { return !Said.empty(); }));
    Platform->ReciveAction({"Google"});
    ASSERT_TRUE(RunUntil([&] { return Platform->IsGoogleSignInPending(); }));
    // The picker never answers: the sign-in gives up after its time limit and the road asks again.
    Platform->timeoutSeconds = 1;
    ExpectError("[GS] Google Sign-In timed out.");
    ASSERT_TRUE(RunUntil([&] { return Said.size() > 1; }, 5));
    EXPECT_EQ(Said.back(), "NeedLogin");
    EXPECT_FALSE(Platform->IsGoogleSignInPending());
    EXPECT_THAT(Calls(picker), Contains("Start telvaran-dev.signin.client"));
    EXPECT_THAT(Calls(GetSystem<LocalAccountService>()), Not(Contains("SignIn google")));
    Road.Stop();
}

TEST_F(GoogleSignInTest, WithoutACurrentActivityThePickerIsNeverStartedAndTheChoiceIsAskedAgain) {
    // With no activity the attempt fails before the picker is called, so no Start is recorded and
    // nothing is left pending.
    GetSystem<LocalDevice>().Activity.reset();
    Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    Road = Platform->Run(Platform->StartLogin());
    ASSERT_TRUE(RunUntil([&] { return !Said.empty(); }));
    ExpectError("[GS] Failed to start bridge: There is no current activity to show the account picker.");
    Platform->ReciveAction({"Google"});
    ASSERT_TRUE(RunUntil([&] { return Said.size() > 1; }, 5));
    EXPECT_EQ(Said.back(), "NeedLogin");
    EXPECT_FALSE(Platform->IsGoogleSignInPending());
    EXPECT_THAT(Calls(GetSystem<LocalSocialSignIn>()), Not(Contains(testing::StartsWith("Start"))));
    Road.Stop();
}

TEST_F(GoogleSignInTest, ThePickersAnswerTextDecidesBetweenCancelAndFailure) {
    // An OK without a token is treated like CANCELED: message 2 and no error line. The match is
    // case-sensitive, so lower-case "canceled" is an unknown payload. After ERROR: the rest of the
    // text is what gets logged.
    const struct {
        std::string payload;
        const char* shownKey;
        const char* logged;  ///< the error line, if any
    } cases[] = {{"OK:", "SYS_LOGIN_FAIL_MSG_2", nullptr},
                 {"CANCELED", "SYS_LOGIN_FAIL_MSG_2", nullptr},
                 {"canceled", "SYS_LOGIN_FAIL_MSG_1", "[GS] Exception: Unknown payload: canceled"},
                 {"ERROR:the network is down", "SYS_LOGIN_FAIL_MSG_1", "[GS] Exception: the network is down"},
                 {"", "SYS_LOGIN_FAIL_MSG_1", "[GS] Exception: Empty payload"}};
    auto& picker = GetSystem<LocalSocialSignIn>();
    Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    Road = Platform->Run(Platform->StartLogin());
    for (const auto& [payload, shownKey, logged] : cases) {
        SCOPED_TRACE(payload);
        // In the first round NeedLogin comes from starting the login, and in later rounds from the
        // failure before. Clearing the list afterwards makes the next wait react to new messages
        // only.
        ASSERT_TRUE(RunUntil([&] { return !Said.empty() && Said.back() == "NeedLogin"; }));
        Said.clear();
        // Stalled anew in every round, so the picker stays silent and the test can hand in the
        // payload itself.
        picker.StallNext("Start");
        Platform->ReciveAction({"Google"});
        ASSERT_TRUE(RunUntil([&] { return Platform->IsGoogleSignInPending(); }));
        Platform->OnGoogleIdToken(payload);
        Platform->OnGoogleIdToken("OK:too-late");  // the first answer stands
        ASSERT_TRUE(RunUntil([&] { return !Said.empty(); }));
        if (logged) EXPECT_EQ(TakeError(logged), 1);
        const auto boxes = Node::FindComponentsAnywhere<CUIMessageBox>();
        ASSERT_EQ(boxes.size(), 1u);
        const auto texts = boxes.front()->GetComponentsInChildren<Text>();
        // These failures carry no code, so the brackets under the message stay empty.
        EXPECT_TRUE(std::ranges::any_of(
            texts, [&](const Handle<Text>& text) { return text->GetText() == GetML(shownKey) + "\n()"; }));
        // Closed before the next round, which again expects exactly one box.
        boxes.front()->Close();
    }
    // Covers the late OK as well: its token must not have started a sign-in with the account
    // service.
    EXPECT_THAT(Calls(GetSystem<LocalAccountService>()), Not(Contains(testing::StartsWith("SignIn google"))));
    Road.Stop();
}

TEST_F(GoogleSignInTest, ASecondGoogleSignInFailsAtOnceAndLeavesTheFirstWaiting) {
    auto& picker = GetSystem<LocalSocialSignIn>();
    picker.StallNext("Start");
    Platform->SendAction([this](const std::string& message) { Said.push_back(message); });
    Road = Platform->Run(Platform->StartLogin());
    ASSERT_TRUE(RunUntil([&] { return !Said.empty(); }));
    Platform->ReciveAction({"Google"});
    ASSERT_TRUE(RunUntil([&] { return Platform->IsGoogleSignInPending(); }));

    bool linked = false;
    // A link to Google needs the same picker, which the login still holds. The link must end at
    // once without calling its callback or starting the picker again, and the login must go on
    // waiting.
    const RoutineHandle link =
        Platform->Run(Platform->StartLinkAccount({CQNManager::LoginType::Google}, [&](auto&&) { linked = true; }));
    ASSERT_TRUE(RunUntil([&] { return !link; }, 1));
    EXPECT_FALSE(linked);
    EXPECT_EQ(CountWarnings("[GS] Google Sign-In is already in progress."), 1);
    EXPECT_TRUE(Platform->IsGoogleSignInPending());
    EXPECT_EQ(std::ranges::count(Calls(picker), "Start telvaran-dev.signin.client"), 1);
    Road.Stop();
}

TEST(AccountErrorTest, AFailureReadsAsItsCodeAndMessage) {
    EXPECT_EQ(CAccountServiceManager::GetError(ServiceResult::Failure(17, "The address is taken."), 17),
              "[17] The address is taken.");
}

TEST(NonceTest, ANonceUsesOnlyItsAlphabet) {
    const std::string nonce = CAccountServiceManager::GenerateRandomNonce(32);
    EXPECT_EQ(nonce.size(), 32u);
    // Checks that each character is a letter or digit. The cast is needed because std::isalnum is
    // undefined for negative values, which a plain char may have.
    EXPECT_TRUE(std::ranges::all_of(nonce, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
}

}  // namespace
