/*
 * Drives the push manager through its singleton handle with a simulated clock and a local
 * notification service, then looks at its public queue, the service's schedule and the saved file.
 * A reminder sits in the queue while the game has focus. Losing focus hands it to the device and
 * writes notifications.bin, and regaining focus brings the saved ones back. Nothing may be queued
 * or cancelled before Initialize has registered the channels, so the tests decide for themselves
 * when to call Start. The last test leaves the queue out and feeds raw bytes to the file reader.
 */
#include "account/local_push_manager.h"
#include "data/table_test.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/scene/clock.h"
#include "foundation/option.h"
#include "player/player.h"
#include "player/ticket_manager.h"

#include <gmock/gmock.h>

namespace {

class LocalPushTest : public TableTest {
protected:
    LocalPushTest() { LoadSampleTables(); }

    // Kept out of the constructor because one test sets the mode first and another checks how the
    // manager behaves with no channels yet.
    void Start() { Push->Initialize(CLocalPushManager::GameChannels()); }

    // Delivery times are local times, so the UTC clock is converted before the span is added. A
    // negative span gives a reminder that is already due.
    static DateTime In(TimeSpan span) { return Time::UtcNow().ToLocalTime() + span; }

    LocalNotificationService& Device() { return GetSystem<LocalNotificationService>(); }

    /// When the reminder waits for, or none.
    std::optional<DateTime> Due(LOCAL_PUSH_TYPE type) const {
        // Matches on the id, which is the enum value of the reminder's type, and answers with the
        // first match. An empty result means that no such reminder is queued.
        for (const PendingNotification& pending : Push->PendingNotifications)
            if (pending.Notification.id == int(type)) return pending.Notification.deliveryTime;
        return std::nullopt;
    }

    Handle<CLocalPushManager> Push = CLocalPushManager::Instance();
};

TEST_F(LocalPushTest, NotificationsWaitWhileTheGameIsInFrontAndGoToTheDeviceWhenItLeaves) {
    Start();
    EXPECT_THAT(Device().Calls(), testing::Contains("RegisterChannel Telvaran"));
    Push->SetNotification(LOCAL_PUSH_TYPE::DETACHMENT, In(TimeSpan::FromHours(3)));
    Push->SetNotification(LOCAL_PUSH_TYPE::STAMINA, In(TimeSpan::FromHours(1)));
    Push->SetNotification(LOCAL_PUSH_TYPE::PVP, In(TimeSpan::FromHours(2)));
    Push->SetNotification(LOCAL_PUSH_TYPE::AETHER, In(TimeSpan::FromSeconds(-1)));
    EXPECT_TRUE(Device().Scheduled().empty());

    GetEngine().SetFocused(false);
    Step();
    // The one already due is dropped; the others are numbered in time order for the badge.
    ASSERT_EQ(Device().Scheduled().size(), 3u);
    // The schedule is keyed by id, while badges follow delivery time and not the order of the
    // calls: id 1 is due in one hour and gets badge 1, id 2 in two hours gets 2, and id 4, though
    // set first, is due in three hours and gets 3.
    EXPECT_EQ(Device().Scheduled().at(1).badgeNumber, 1);
    EXPECT_EQ(Device().Scheduled().at(2).badgeNumber, 2);
    EXPECT_EQ(Device().Scheduled().at(4).badgeNumber, 3);
    const auto saved = CLocalPushManager::ReadFile(Folders::Data() / "notifications.bin");
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].id, 1);
    EXPECT_EQ(saved[0].title, "Stamina is full");
    // The badge number given at departure belongs to the device's copy. The saved record has none,
    // so numbering can start afresh at the next departure.
    EXPECT_FALSE(saved[0].badgeNumber);

    GetEngine().SetFocused(true);
    Step();
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_EQ(Push->PendingNotifications.size(), 3u);

    // Signing out forgets them all, and the next departure saves none.
    Push->CancelAllNotifications();
    GetEngine().SetFocused(false);
    Step();
    EXPECT_TRUE(CLocalPushManager::ReadFile(Folders::Data() / "notifications.bin").empty());
}

TEST_F(LocalPushTest, WithoutClearingTheDeviceKeepsItsOnesAndTheSavedOnesWaitAgainAsTheManagersOwn) {
    // Set before Start. In this mode coming back to the front does not clear the device's
    // schedule, so the same reminder is on the device and in the queue, marked Reschedule.
    Push->mode = CLocalPushManager::Queue;
    Start();
    Push->SetNotification(LOCAL_PUSH_TYPE::STAMINA, In(TimeSpan::FromHours(1)));
    GetEngine().SetFocused(false);
    Step();
    GetEngine().SetFocused(true);
    Step();
    EXPECT_EQ(Device().Scheduled().size(), 1u);
    ASSERT_EQ(Push->PendingNotifications.size(), 1u);
    EXPECT_TRUE(Push->PendingNotifications[0].Reschedule);
}

TEST_F(LocalPushTest, AReminderWhoseTimePassesDuringPlayExpires) {
    Start();
    int expired = 0;
    const auto subscription = Push->LocalNotificationExpired.Subscribe([&](const PendingNotification&) { ++expired; });
    Push->SetNotification(LOCAL_PUSH_TYPE::STAMINA, In(TimeSpan::FromMinutes(20)));
    // The reminder is due after 20 minutes and the clock jumps 21, so it is one minute overdue
    // when stepping begins and must leave the queue through the expiry event, exactly once.
    Time::SetUtcNow(Time::UtcNow() + TimeSpan::FromMinutes(21));
    StepSeconds(11);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(Push->PendingNotifications.empty());
}

TEST_F(LocalPushTest, ADeliveryDuringPlayTakesItsOwnFromTheQueueAndASavedOneThatHasPassedIsNotQueuedAgain) {
    Start();
    int delivered = 0;
    const auto subscription =
        Push->LocalNotificationDelivered.Subscribe([&](const PendingNotification&) { ++delivered; });
    Push->SetNotification(LOCAL_PUSH_TYPE::STAMINA, In(TimeSpan::FromHours(1)));
    Push->SetNotification(LOCAL_PUSH_TYPE::PVP, In(TimeSpan::FromHours(2)));
    Notification shown;
    // Only the id is filled in, so the manager has to find its queued entry by id alone.
    shown.id = int(LOCAL_PUSH_TYPE::PVP);
    Device().Delivered.Invoke(shown);
    EXPECT_EQ(delivered, 1);
    ASSERT_EQ(Push->PendingNotifications.size(), 1u);
    EXPECT_EQ(Push->PendingNotifications[0].Notification.id, int(LOCAL_PUSH_TYPE::STAMINA));

    // While the game is away a delivery is the device's own business.
    GetEngine().SetFocused(false);
    Step();
    shown.id = int(LOCAL_PUSH_TYPE::STAMINA);
    Device().Delivered.Invoke(shown);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(CLocalPushManager::ReadFile(Folders::Data() / "notifications.bin").size(), 1u);

    // The saved reminder was due after one hour and two have passed, so on return it is neither
    // queued nor scheduled.
    Time::SetUtcNow(Time::UtcNow() + TimeSpan::FromHours(2));
    GetEngine().SetFocused(true);
    Step();
    EXPECT_TRUE(Push->PendingNotifications.empty());
    EXPECT_TRUE(Device().Scheduled().empty());
}

TEST_F(LocalPushTest, TheGameRegistersItsTwoChannelsAsHighPublicBadgedAndVibrating) {
    Start();
    const auto expected = [](const char* id) {
        return NotificationChannel{.id = id,
                                   .name = id,
                                   .description = id,
                                   .importance = 4,
                                   .lockScreenVisibility = 1,
                                   .showsBadge = true,
                                   .vibrates = true};
    };
    // Compares the whole list, so an extra channel, a missing one or a changed order fails as
    // well. Each channel uses its id as name and description.
    EXPECT_EQ(Device().Channels(), (std::vector{expected("Telvaran"), expected("BackgroundDownload")}));
}

TEST_F(LocalPushTest, NothingWorksBeforeTheChannelsButQuittingIsFine) {
    EXPECT_THROW(Push->SetNotification(LOCAL_PUSH_TYPE::STAMINA, In(TimeSpan::FromHours(1))), std::logic_error);
    EXPECT_THROW(Push->CancelAllNotifications(), std::logic_error);
    GetEngine().Quit();
    Step();
    EXPECT_TRUE(GetEngine().IsQuitting());
}

TEST_F(LocalPushTest, TheOptionsRemindOfAFullTicketWhileTheirSwitchesAreOnAndOfAnAbsenceAfterDays) {
    using enum LOCAL_PUSH_TYPE;
    Start();
    const DateTime noon(2030, 5, 3, 12, 0, 0);
    // Device clock and server time are set to the same noon, so the expected delivery times below
    // can be compared exactly.
    Time::SetUtcNow(noon);
    CPlayer::SetServerTime(noon);
    CPlayer::SetTicketList({{0, 58, "2030-05-03T12:00:00Z"}});
    CTicketManager::Instance()->Initialize();
    const DateTime full = CTicketManager::Instance()->GetTicket(TICKET_TYPE::TICKET_STAMINA)->GetFullChargeDateTime();
    ASSERT_GT(full, noon.ToLocalTime());

    COption::SetPushAll(true);
    COption::SetPushStamina(true);
    EXPECT_EQ(Due(STAMINA), full);
    COption::SetPushPVP(true);
    EXPECT_FALSE(Due(PVP)) << "no arena ticket, no reminder";
    COption::SetPushAll(false);
    // Called without a value, this applies the switches as they stand. The stamina switch is still
    // on, so only the master switch can have removed the reminder.
    COption::SetPushStamina();
    EXPECT_FALSE(Due(STAMINA)) << "the master switch cancels it";
    COption::SetPushAll(true);

    COption::SetPushDormancyUser();
    for (const auto& [type, days] :
         {std::pair{DORMANCY_USER_3, 3}, {DORMANCY_USER_7, 7}, {DORMANCY_USER_14, 14}, {DORMANCY_USER_30, 30}})
        EXPECT_EQ(Due(type), noon.ToLocalTime().AddDays(days)) << days;

    // Queued by hand so that there is something to remove. Turning the switch on takes both away
    // and leaves the 30-day reminder alone.
    Push->SetNotification(LIMITED_PERSONAL_SHOP_1_1, noon.ToLocalTime().AddHours(1));
    Push->SetNotification(LIMITED_PERSONAL_SHOP_2_3, noon.ToLocalTime().AddHours(2));
    COption::SetPushLimitedPersonalShop(true);
    EXPECT_FALSE(Due(LIMITED_PERSONAL_SHOP_1_1) || Due(LIMITED_PERSONAL_SHOP_2_3)) << "it only ever cancels";
    EXPECT_TRUE(Due(DORMANCY_USER_30));
    CTicketManager::Instance()->Release();
}

/// Bytes of a saved file: version, count, then records.
std::string Bytes(std::initializer_list<int> bytes) {
    // Appends byte by byte, so zeros are kept and values above 127 keep their bit pattern.
    std::string text;
    for (const int byte : bytes) text += char(byte);
    return text;
}

TEST_F(LocalPushTest, ADamagedFileGivesWhatCouldBeReadAndNoMore) {
    const std::filesystem::path path = Folders::Data() / "notifications.bin";
    // The layout is a flag for the id, the id as four little-endian bytes, a length before the
    // title, four more single bytes and eight bytes of delivery time. In the cut case below, only
    // two of those eight are left.
    const std::string goodRecord =
        Bytes({1, 7, 0, 0, 0, 2, 'H', 'i', 0, 0, 0, 0}) + std::string(8, '\0');  // id 7, "Hi", no badge, year 1
    // Lengths take seven bits from each byte, and the high bit says that another follows. FF FF FF
    // 0F therefore claims 33554431 characters where one remains, and a run of 80 never finishes.
    // The count is signed: FF FF FF 7F is 2147483647 and FF FF FF FF is -1.
    const struct {
        const char* what;
        std::string bytes;
        size_t records;
    } cases[] = {
        {"a count far beyond the records", Bytes({0, 0xff, 0xff, 0xff, 0x7f}) + goodRecord, 1},
        {"a negative count", Bytes({0, 0xff, 0xff, 0xff, 0xff}) + goodRecord, 0},
        {"a text longer than the file", Bytes({0, 2, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x0f, 'x'}), 0},
        {"a length that never ends", Bytes({0, 1, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}), 0},
        {"a flag that is no flag", Bytes({0, 1, 0, 0, 0, 9}), 0},
        {"a cut delivery time", Bytes({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}), 0},
        {"nothing but a version", Bytes({0}), 0},
    };
    for (const auto& damaged : cases) {
        Files::Write(path, damaged.bytes);
        EXPECT_EQ(CLocalPushManager::ReadFile(path).size(), damaged.records) << damaged.what;
    }

    // A title of 300 characters needs a two-byte length, AC 02. Writing the record twice and
    // checking the second shows that reading the first stopped exactly at its end.
    const Notification kept{.id = 3, .title = std::string(300, 'a'), .deliveryTime = DateTime(2031, 5, 6, 7, 8, 9)};
    ASSERT_TRUE(CLocalPushManager::WriteFile(path, {&kept, &kept}));
    const auto read = CLocalPushManager::ReadFile(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].title, kept.title);
    EXPECT_EQ(read[1].deliveryTime, kept.deliveryTime);
}

}  // namespace
