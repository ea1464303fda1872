/*
 * Runs the local account, advert and device services against files in the test's own folders.
 * Requests that answer through a callback go through Keep and Await, which also check that no
 * answer arrives before the call has returned. State that must outlast a service object is tested
 * by making a second one over the same files.
 */
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/services/account_service.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

class LocalServices : public EngineTest {
protected:
    ServiceCallback Keep() {
        return [this](const ServiceResult& result) { m_Answer = result; };
    }

    // One step must be enough for the answer: with none stored, value() throws and the test fails.
    // Taking the answer also empties the slot, so that the next request can be checked in the same
    // way.
    ServiceResult Await() {
        EXPECT_FALSE(m_Answer) << "answered within the call";
        Step();
        return std::exchange(m_Answer, std::nullopt).value();
    }

    std::optional<ServiceResult> m_Answer;
};

}  // namespace

TEST_F(LocalServices, AGuestWhoLinksAnEmailKeepsTheAccount) {
    auto& accounts = AccountService::Get();
    accounts.SignInAnonymously(nullptr);
    // Signing in changes the current user within the call; only the answer to a callback waits for
    // a step.
    const std::string guest = accounts.CurrentUser().value().id;
    accounts.Link({AccountProvider::Email, "Ann@example.com", "hunter22"}, nullptr);
    // Differs from the linked address in case alone and must count as the same one. The refused
    // request leaves the guest signed in.
    accounts.CreateUser("ann@example.com", "other", Keep());
    EXPECT_EQ(Await().errorCode, AccountError::AlreadyInUse);
    EXPECT_EQ(accounts.CurrentUser().value().id, guest);
    accounts.SignOut();

    // Knows only what the first service wrote to disk, as after a restart of the program.
    LocalAccountService nextRun;
    nextRun.SignIn({AccountProvider::Email, "bob@example.com", "hunter22"}, Keep());
    EXPECT_EQ(Await().errorCode, AccountError::UserNotFound);
    nextRun.SignIn({AccountProvider::Email, "ann@example.com", "wrong"}, Keep());
    EXPECT_EQ(Await().errorCode, AccountError::WrongPassword);
    EXPECT_FALSE(nextRun.CurrentUser());
    nextRun.SignIn({AccountProvider::Email, "ann@example.com", "hunter22"}, nullptr);
    nextRun.CreateToken(Keep());
    // The token leads back to the guest's id, so linking kept the account instead of making a new
    // one.
    EXPECT_EQ(LocalAccountService::UserIdOfToken(Await().value), guest);
    EXPECT_THAT(Files::Read(Folders::Data() / "accounts.txt"), testing::Not(testing::HasSubstr("hunter22")));
}

TEST_F(LocalServices, TheTokenFileIsTheUsersAloneAndThePlayerIsToldOfItOnce) {
    auto& accounts = AccountService::Get();
    EXPECT_FALSE(accounts.TakePlainStorageNotice()) << "nobody is signed in";
    const std::filesystem::path file = Folders::Data() / "accounts.txt";
    Files::Write(file, "");
    // The file exists beforehand and is open to everyone, so the service has to narrow the
    // permissions of an existing file, not merely create a new one well.
    std::filesystem::permissions(file, std::filesystem::perms::all);
    accounts.SignInAnonymously(nullptr);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EXPECT_TRUE(accounts.TakePlainStorageNotice());
    EXPECT_FALSE(accounts.TakePlainStorageNotice());
    accounts.SignOut();
    LocalAccountService nextRun;
    nextRun.SignInAnonymously(nullptr);
    // Neither signing out nor a new service with a new guest brings the notice back, so it is
    // remembered outside the service object.
    EXPECT_FALSE(nextRun.TakePlainStorageNotice());
}

TEST_F(LocalServices, ScriptsApplyOnceAndInOrder) {
    auto& adverts = GetSystem<LocalAdvertService>();
    adverts.FailNext("Load", 7);
    // Queued behind the failure, so it applies to the second Load and not to the first.
    adverts.StallNext("Load");
    adverts.Load("video", Keep());
    EXPECT_EQ(Await().errorCode, 7);
    // The stalled load gives no answer; if one came, the callback would fail the test.
    adverts.Load("video", [](const ServiceResult&) { ADD_FAILURE(); });
    adverts.Show("video", Keep());
    // One load failed and the other stalled, so there is nothing to show yet.
    EXPECT_EQ(Await().errorCode, AdvertService::NotReady);
    adverts.Load("video", nullptr);
    // Asked for in the same frame as the load, which comes first in the queue, so a single step
    // serves both.
    adverts.Show("video", Keep());
    EXPECT_TRUE(Await().Succeeded());
    EXPECT_EQ(adverts.Calls().back(), "Show video");
}

TEST_F(LocalServices, OnlyWebAddressesAreOpened) {
    auto& device = GetSystem<LocalDevice>();
    // Besides other schemes and plain text, addresses without a host and one with a line break are
    // refused.
    for (const char* address : {"", "file:///etc/passwd", "--help", "http://", "https:///x", "http://a\nb"}) {
        EXPECT_FALSE(device.OpenUrl(address)) << address;
    }
    EXPECT_TRUE(device.OpenUrl("HTTPS://example.com/?a=$(b)"));
    // The scheme may be in capitals, and the rest is handed on unchanged, including characters
    // that a shell would interpret. The refused addresses left no entry.
    EXPECT_THAT(device.Calls(), testing::ElementsAre("OpenUrl HTTPS://example.com/?a=$(b)"));
}

TEST_F(LocalServices, TheDeviceReadsBatteryNetworkAndLanguage) {
    auto& device = GetSystem<LocalDevice>();
    // Points the device at an empty folder that the test fills with files laid out as Linux
    // reports its hardware.
    device.SystemFolder = Folders::Cache();
    // The loopback interface is up on a machine without any network, so it must not count as a
    // connection.
    Files::Write(device.SystemFolder / "net/lo/carrier", "1\n");
    EXPECT_FALSE(device.Battery().level);
    EXPECT_EQ(device.Network(), Reachability::NotReachable);

    Files::Write(device.SystemFolder / "net/wwan0/carrier", "1\n");
    Files::Write(device.SystemFolder / "power_supply/BAT0/type", "Battery\n");
    Files::Write(device.SystemFolder / "power_supply/BAT0/capacity", "50\n");
    Files::Write(device.SystemFolder / "power_supply/BAT0/status", "Not charging\n");
    EXPECT_EQ(device.Battery().level, 0.5f);
    EXPECT_EQ(device.Battery().status, BatteryStatus::NotCharging);
    EXPECT_EQ(device.Network(), Reachability::MobileData);
    EXPECT_EQ(LanguageOfLocale("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
    // Begins with the letters "ko", the code for Korean, so the whole language code has to be
    // compared and not just its first two letters.
    EXPECT_EQ(LanguageOfLocale("kok_IN"), SystemLanguage::Other);
}
