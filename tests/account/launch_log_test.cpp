// Whole launches of the game, watched through their log and what they leave on the device.

#include "drive/driver.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/services/account_service.h"
#include "engine/services/notifications.h"
#include "foundation/ini_file.h"
#include "foundation/option.h"
#include "foundation/path_helper.h"
#include "net/network.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

constexpr const char* LaunchPassword = "ember-and-ash-77";

void PlayLines(Driver& driver, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) driver.Execute(line);
}

/// A value that the service hands out to a callback, after the frames that it takes.
std::string FetchFromService(Driver& driver, const std::function<void(ServiceCallback)>& ask) {
    std::string value;
    ask([&value](const ServiceResult& result) { value = result.value; });
    driver.Step(5);
    return value;
}

/// The proofs of the signed-in player: the game server's session, and the account and push tokens.
std::vector<std::string> SignedInSecrets(Driver& driver) {
    return {CNetwork::Instance()->SessionID(),
            FetchFromService(driver, [](ServiceCallback done) { AccountService::Get().CreateToken(std::move(done)); }),
            FetchFromService(driver, [](ServiceCallback done) { PushService::Get().GetToken(std::move(done)); })};
}

TEST(Launch, SigningUpAndInByMailLeavesNoSecretInTheLogTheSettingsOrThePreferences) {
    std::ostringstream output;
    const LogCapture log;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    PlayLines(driver, {"timeout 120", "tap EmailLogin", "wait EmailPopup", "type Email tam@example.com",
                       fmt::format("type Password {}", LaunchPassword), "tap EmailConfirm", "tap AllAgree",
                       "wait DownloadFull", "tap DownloadFull", "wait StartButton"});
    std::vector<std::string> secrets = SignedInSecrets(driver);

    // Signed out and in again: a new session.
    PlayLines(driver, {"tap LogoutButton", "tap CUIMessageBox/Yes", "gone StartButton", "wait SocialLogin/EmailLogin",
                       "tap EmailLogin", "wait EmailPopup", "type Email tam@example.com",
                       fmt::format("type Password {}", LaunchPassword), "tap EmailConfirm", "wait StartButton"});
    std::ranges::copy(SignedInSecrets(driver), std::back_inserter(secrets));

    // The next launch signs in by itself.
    PlayLines(driver, {"relaunch", "wait StartButton"});
    std::ranges::copy(SignedInSecrets(driver), std::back_inserter(secrets));
    Preferences().Save();
    COption::SaveAll();

    CIniFile settings(true);
    ASSERT_TRUE(settings.LoadFile(CPathHelper::CachePath(COption::OPTION_FILENAME)));
    const std::string settingsText = settings.PlainText();
    const std::string preferencesText = Files::Read(Folders::Config() / "preferences.txt");
    ASSERT_THAT(settingsText, testing::HasSubstr("LanguageType="));
    secrets.push_back(LaunchPassword);
    for (const std::string& secret : secrets) {
        ASSERT_GE(secret.size(), 8u);
        EXPECT_FALSE(log.Contains(secret)) << secret;
        EXPECT_THAT(settingsText, testing::Not(testing::HasSubstr(secret)));
        EXPECT_THAT(preferencesText, testing::Not(testing::HasSubstr(secret)));
    }

    // The title opens over the hidden patch window; no routine of a hidden window is asked for meanwhile.
    for (const std::string& warning : log.Warnings())
        EXPECT_THAT(warning, testing::Not(testing::HasSubstr("A routine was not started"))) << warning;
}

}  // namespace
