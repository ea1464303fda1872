#pragma once

#include "base/event.h"
#include "engine/services/notifications.h"
#include "foundation/singleton.h"

#include <filesystem>
#include <optional>
#include <vector>

/// The kinds of reminder, whose numbers are also their notifications' ids.
enum class LOCAL_PUSH_TYPE {
    NONE,
    STAMINA,
    PVP,
    AETHER,
    DETACHMENT,
    START_DOWN_LOAD,
    DORMANCY_USER_3,
    DORMANCY_USER_7,
    DORMANCY_USER_14,
    DORMANCY_USER_30,
    LIMITED_PERSONAL_SHOP_1_1,
    LIMITED_PERSONAL_SHOP_1_2,
    LIMITED_PERSONAL_SHOP_1_3,
    LIMITED_PERSONAL_SHOP_2_1,
    LIMITED_PERSONAL_SHOP_2_2,
    LIMITED_PERSONAL_SHOP_2_3,
};

/// A notification waiting to be handed over, or handed over already.
struct PendingNotification {
    Notification Notification;
    bool Reschedule = false;
};

/// Reminders that the device shows while the game is away. While the game is in front they only wait here; when it
/// loses focus they go to the device and into "notifications.bin", and when it is back they are taken back again.
/// Every operation but `Initialize` throws before it.
class CLocalPushManager : public CSingletonBehaviour<CLocalPushManager> {
public:
    enum OperatingMode { NoQueue = 0, Queue = 1, ClearOnForegrounding = 2, RescheduleAfterClearing = 4 };

    static constexpr const char* DefaultFilename = "notifications.bin";
    /// A queued notification that is due sooner than this when the game goes away is dropped.
    static constexpr TimeSpan MinimumNotificationTime = TimeSpan::Zero();

    /// The game's own channels, in the order they are registered: reminders first, then background downloads.
    static std::vector<NotificationChannel> GameChannels();

    /// The first channel is the one that every notification is posted on. Later calls do nothing.
    void Initialize(const std::vector<NotificationChannel>& channels);

    void SetNotification(LOCAL_PUSH_TYPE type, DateTime localTime) { AddNotification(type, localTime); }
    void AddNotification(LOCAL_PUSH_TYPE type, DateTime localTime);
    void CancelNotification(LOCAL_PUSH_TYPE type);
    void CancelAllNotifications();
    void DismissNotification(int id);
    void DismissAllNotifications();
    std::optional<Notification> GetLastNotification();
    std::optional<Notification> CreateNotification();
    /// Null for a notification that cannot be kept.
    PendingNotification* ScheduleNotification(Notification notification);

    /// The saved notifications; a damaged file gives those that could be read before the damage.
    static std::vector<Notification> ReadFile(const std::filesystem::path& path);
    static bool WriteFile(const std::filesystem::path& path, const std::vector<const Notification*>& notifications);

    int mode = Queue | ClearOnForegrounding | RescheduleAfterClearing;
    bool autoBadging = true;
    Event<const PendingNotification&> LocalNotificationDelivered;
    Event<const PendingNotification&> LocalNotificationExpired;
    /// The device's notifications; none until `Initialize`.
    NotificationService* Platform = nullptr;
    std::vector<PendingNotification> PendingNotifications;
    /// Where the notifications are saved; the data folder's "notifications.bin" unless set before `Initialize`.
    std::filesystem::path Serializer;
    bool Initialized = false;

protected:
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;
    void OnDestroy() override;

private:
    void Update() override;
    void RequireInitialized() const;
    void OnForegrounding();
    void OnBackgrounding();
    void OnDelivered(const Notification& notification);

    bool inForeground = true;
    /// Seconds since the last sweep of expired notifications.
    float intervalTime = 0;
    std::string m_ChannelId;
    Subscription m_Delivered;
};
