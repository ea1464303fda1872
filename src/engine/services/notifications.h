#pragma once

#include "base/date_time.h"
#include "base/event.h"
#include "engine/services/service.h"

#include <optional>
#include <vector>

/// Messages that a server sends to this device.
class PushService {
public:
    static PushService& Get();
    virtual ~PushService() = default;

    virtual void GetToken(ServiceCallback done) = 0;
    virtual void DeleteToken(ServiceCallback done) = 0;
    virtual void Subscribe(const std::string& topic) = 0;
    virtual void Unsubscribe(const std::string& topic) = 0;

    Event<const std::string&> TokenReceived;
    Event<const std::string&> MessageReceived;
};

class LocalPushService : public PushService, public LocalService {
public:
    void GetToken(ServiceCallback done) override;
    void DeleteToken(ServiceCallback done) override;
    void Subscribe(const std::string& topic) override { Record("Subscribe", topic); }
    void Unsubscribe(const std::string& topic) override { Record("Unsubscribe", topic); }

private:
    std::string m_Token;
};

struct NotificationChannel {
    std::string id, name, description;
    int importance = 0;
    int lockScreenVisibility = 0;
    bool showsBadge = false;
    bool showsLights = false;
    bool vibrates = false;
    bool bypassesDoNotDisturb = false;
    std::vector<int64_t> vibrationPattern;

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

struct Notification {
    std::optional<int> id;
    std::string title, body, subtitle, data, group, smallIcon, largeIcon;
    std::optional<int> badgeNumber;
    /// Local time; none means at once.
    std::optional<DateTime> deliveryTime;
    bool autoCancel = false;
    bool scheduled = false;
};

/// Reminders that the device shows while the game is away.
class NotificationService {
public:
    static NotificationService& Get();
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Replaces one of the same id. Gives the notification an id if it has none, and marks it scheduled.
    virtual void Schedule(Notification& notification, const std::string& channelId) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual void Dismiss(int id) = 0;
    virtual void DismissAll() = 0;
    /// The game came to the front, or went away. Only a device that must know does anything with these.
    virtual void OnForeground() {}
    virtual void OnBackground() {}
    /// The game has stopped using the service.
    virtual void Release() {}

    /// The one that the game was opened from.
    std::optional<Notification> OpenedFrom;
    /// Raised for one that falls due while the game runs.
    Event<const Notification&> Delivered;
};

/// Keeps the schedule and shows nothing.
class LocalNotificationService : public NotificationService, public LocalService {
public:
    void RegisterChannel(const NotificationChannel& channel) override {
        Record("RegisterChannel", channel.id);
        m_Channels.push_back(channel);
    }
    void Schedule(Notification& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelAll() override;
    void Dismiss(int id) override { Record("Dismiss", std::to_string(id)); }
    void DismissAll() override { Record("DismissAll"); }

    const std::map<int, Notification>& Scheduled() const { return m_Scheduled; }
    const std::vector<NotificationChannel>& Channels() const { return m_Channels; }

private:
    std::vector<NotificationChannel> m_Channels;
    std::map<int, Notification> m_Scheduled;
    /// Counts down, away from the ids that callers choose.
    int m_NextId = std::numeric_limits<int>::max();
};
