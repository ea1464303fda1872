#include "account/ads_manager.h"
#include "account/help_desk_manager.h"
#include "account/platform/account_service_manager.h"
#include "account/platform/platform_manager.h"
#include "account/url_opener.h"
#include "assets/content_test.h"
#include "engine/pending.h"
#include "engine/services/device.h"
#include "engine/services/social_sign_in.h"
#include "foundation/option.h"
#include "net/project_setting.h"
#include "support/engine_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::Not;

const std::deque<std::string>& Calls(const LocalService& service) { return service.Calls(); }

using PlatformServicesTest = EngineTest;

TEST_F(PlatformServicesTest, OnlyWebAddressesAreOpened) {
    const struct {
        std::string address;
        bool opens;
    } cases[] = {{"https://www.telvaran.example/coupon", true},
                 {"HTTP://example.com/a?b=c", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"ftp://example.com/", false},
                 {"", false},
                 {"https", false}};
    for (const auto& [address, opens] : cases) {
        EXPECT_EQ(CUrlOpener::CanOpen(address), opens) << address;
        EXPECT_EQ(CUrlOpener::Open(address), opens) << address;
        EXPECT_EQ(std::ranges::count(Calls(GetSystem<LocalDevice>()), "OpenUrl " + address), opens ? 1 : 0) << address;
    }
}

TEST_F(PlatformServicesTest, ADeepLinkIsKeptWithOrWithoutAQuery) {
    Device::Get().LaunchUrl = "telvaran://open?event=7";
    const auto links = CDeepLinkManager::Instance();
    EXPECT_EQ(links->deeplinkURL, "telvaran://open?event=7");
    Device::Get().LinkActivated.Invoke("telvaran://lobby");
    EXPECT_EQ(links->deeplinkURL, "telvaran://lobby");
}

TEST_F(PlatformServicesTest, TheHelpDeskSpeaksThreeLanguagesAndKeepsItsFirstSettings) {
    using enum COption::LANGUAGE_TYPE;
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
    CProjectSetting::SetServerData("japan");
    desk->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_EQP_UPGRADE_PROB);
    const auto& calls = Calls(GetSystem<LocalHelpDesk>());
    const std::string article = "ShowArticle 36 app_version=" + CProjectSetting::VERSION() + " server_id=4";
    EXPECT_EQ(std::ranges::count(calls, article), 2);
    // The stand-in opens nothing, so the player hears each time that the help desk is not there.
    EXPECT_EQ(notices, "the help deskthe help desk");
    EXPECT_EQ(CHelpDeskManager::GetSingleFaqUrl("99"), "https://support.telvaran.example/hc/faq/");
}

TEST_F(PlatformServicesTest, ARewardedVideoLoadsOnDemandAndTheLatestCallerHearsOfIt) {
    const auto ads = AdsManager::Instance();
    ads->Initialize();
    int first = 0, second = 0;
    ads->ShowRewardedAd({}, [&](const std::string&, ServiceStatus) { ++first; });
    ads->ShowRewardedAd({}, [&](const std::string&, ServiceStatus state) {
        if (state == ServiceStatus::Completed) ++second;
    });
    ASSERT_TRUE(RunUntil([&] { return first + second > 0; }));
    Step(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads->loadAds);

    // Nothing is loaded any more, and a failed load reaches the caller as "not ready".
    GetSystem<LocalAdvertService>().FailNext("Load", 7, "No fill.");
    int error = 0;
    ads->ShowRewardedAd([&](const std::string&, int code, const std::string&) { error = code; }, {});
    ASSERT_TRUE(RunUntil([&] { return error != 0; }));
    EXPECT_EQ(error, AdvertService::NotReady);
}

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

TEST(AccountErrorTest, AFailureReadsAsItsCodeAndMessage) {
    EXPECT_EQ(CAccountServiceManager::GetError(ServiceResult::Failure(17, "The address is taken."), 17),
              "[17] The address is taken.");
}

TEST(NonceTest, ANonceUsesOnlyItsAlphabet) {
    const std::string nonce = CAccountServiceManager::GenerateRandomNonce(32);
    EXPECT_EQ(nonce.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(nonce, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
}

}  // namespace
