#include "engine/services/notifications.h"

#include "engine/io/crypto.h"
#include "engine/scene/main_thread.h"

PushService& PushService::Get() { return GetSystem<LocalPushService>(); }

void LocalPushService::GetToken(ServiceCallback done) {
    Answer("GetToken", {}, std::move(done), [&] {
        if (m_Token.empty()) {
            m_Token = Crypto::ToHex(Crypto::RandomBytes(16));
            OutstandingIo::Begin().Finish([this, token = m_Token] { TokenReceived(token); });
        }
        return ServiceResult::Success(m_Token);
    });
}

void LocalPushService::DeleteToken(ServiceCallback done) {
    Answer("DeleteToken", {}, std::move(done), [&] {
        m_Token.clear();
        return ServiceResult::Success();
    });
}

NotificationService& NotificationService::Get() { return GetSystem<LocalNotificationService>(); }

void LocalNotificationService::Schedule(Notification& notification, const std::string& channelId) {
    if (!notification.id) notification.id = m_NextId--;
    notification.scheduled = true;
    m_Scheduled[*notification.id] = notification;
    Record("Schedule", std::to_string(*notification.id) + " " + channelId);
}

void LocalNotificationService::Cancel(int id) {
    Record("Cancel", std::to_string(id));
    m_Scheduled.erase(id);
}

void LocalNotificationService::CancelAll() {
    Record("CancelAll");
    m_Scheduled.clear();
}
