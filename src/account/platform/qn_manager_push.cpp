/*
 * Sets up push messages and carries the player's two consents to the game service and into the
 * local options. Waiter starts the services, subscribes the handlers and begins the dependency
 * check without waiting for its answer. UpdatePushSettings sends the consents, and the reply
 * drives the rest: the token is requested or deleted, the notice shown and the options stored. A
 * token requested there leads on to the topic for the game's language.
 */
#include "account/platform/qn_manager.h"
#include "engine/scene/clock.h"
#include "engine/services/account_service.h"
#include "engine/services/notifications.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "player/user/user_messages.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr std::string_view TopicPrefix = "AOS_";

/// The two consents that the game service keeps, in the order that it takes them.
enum PushOption { DayPush = 1, NightPush = 2 };

std::string StatusName(ServiceStatus status) {
    // The order must match the values of ServiceStatus, which serve as the index; a value past the
    // third name makes at() throw.
    constexpr std::array<std::string_view, 3> Names = {"Completed", "Canceled", "Failed"};
    return std::string(Names.at(size_t(status)));
}

std::string ConsentDate() {
    DateTime now = CPlayer::ServerTime_RealTime();
    // Until a valid server time is there, the device's clock gives the date. The parts are not
    // padded, so month 3 and day 5 read "3.5", not "03.05".
    if (!CExtension::IsValidDateTime(now)) now = Time::UtcNow().ToLocalTime();
    return Format("{0}.{1}.{2}", now.Year(), now.Month(), now.Day());
}

}  // namespace

Routine CQNManager::Waiter() {
    // The services start on their own; the set-up goes on in the next frame whatever they answer.
    OnlineServices::Get().Initialize({});
    co_await NextFrame();
    CDebug::LogWarning("Initialize");
    auto& push = PushService::Get();
    // The handlers are in place before the check below can ask for a token, so the arrival of that
    // token is not missed.
    m_PushTokens = push.TokenReceived.Subscribe([this](const std::string&) { OnTokenReceived(); });
    m_PushMessages = push.MessageReceived.Subscribe([this](const std::string& message) { OnMessageReceived(message); });

    // The check may take its time; its answer is handled whenever it comes, and the set-up does not wait for it.
    AccountService::Get().CheckDependencies(Guard([](const ServiceResult& answer) {
        if (!answer.Succeeded()) {
            CDebug::LogError("Push messages stay off, the dependency check answered " + StatusName(answer.status));
            return;
        }
        CDebug::LogWarning("The messaging service is available.");
        PushService::Get().GetToken([](const ServiceResult& result) {
            if (result.Succeeded()) CDebug::LogWarning("A push token was obtained.");
        });
    }));
    co_await NextFrame();
}

// The token is a credential of the device, so the line says only that one came.
void CQNManager::OnTokenReceived() { CDebug::Log("Received Registration Token : "); }

void CQNManager::OnMessageReceived(const std::string& message) { CDebug::Log("OnMessageReceived : " + message); }

// The topic is subscribed once the token is there; a failed request leaves the topics as they
// were.
void CQNManager::GetPushToken() {
    PushService::Get().GetToken(Guard([this](const ServiceResult& result) {
        if (!result.Succeeded()) {
            CDebug::LogWarning("No push token: " + result.message);
            return;
        }
        CDebug::Log("The push token has arrived.");
        SubcribeTopic(EnumName(COption::LanguageType()));
    }));
}

void CQNManager::DeletePushToken() {
    PushService::Get().DeleteToken([](const ServiceResult& result) {
        CDebug::Log(result.Succeeded() ? std::string("The push token was deleted.")
                                       : "Deleting the push token failed: " + StatusName(result.status));
    });
}

void CQNManager::SubcribeTopic(const std::string& topic) {
    const std::string name = std::string(TopicPrefix) + topic;
    CDebug::Log("SubcribeTopic : " + name);
    PushService::Get().Subscribe(name);
}

void CQNManager::UnsubcribeTopic(const std::string& topic) {
    CDebug::Log("UnsubcribeTopic : " + topic);
    // The prefix has to be the one that SubcribeTopic adds, so that "X" is both joined and left as
    // "AOS_X".
    PushService::Get().Unsubscribe(std::string(TopicPrefix) + topic);
}

// An empty optional adds no line. With day true and night false, the notice is the day agreement,
// a line break and the night refusal, both with the same date; with neither given it is empty, and
// no popup follows.
std::string CQNManager::PushConsentNotice(std::optional<bool> day, std::optional<bool> night) {
    const std::string date = ConsentDate();
    std::string notice;
    if (day) notice = GetML(*day ? "SYS_SYSTEM_ALARM_AGREE_MES" : "SYS_SYSTEM_ALARM_DISAGREE_MES", date);
    if (night) {
        if (!notice.empty()) notice += "\n";
        notice += GetML(*night ? "SYS_NIGHT_ALARM_AGREE_MES" : "SYS_NIGHT_ALARM_DISAGREE_MES", date);
    }
    return notice;
}

// Token, notice and options are handled in the reply's callback, not when the request is sent. The
// completion call comes last, so a caller waiting on it finds the options stored, though a new
// push token may still be on its way.
void CQNManager::UpdatePushSettings(std::optional<bool> day, std::optional<bool> night, bool showPopup,
                                    Action onComplete) {
    CWebREQ_OptionUpdate request;
    request.UserOptionTypeList = {{DayPush, day.value_or(false) ? 1 : 0}, {NightPush, night.value_or(false) ? 1 : 0}};
    CNetwork::Request(request, Guard([this, day, night, showPopup, onComplete](Shared<CWebRES_OptionUpdate>) {
                          if (day) {
                              // The day consent alone decides about the push token; a change of
                              // the night consent by itself leaves the token as it is.
                              if (*day) {
                                  GetPushToken();
                              } else {
                                  DeletePushToken();
                              }
                          }
                          const std::string notice = PushConsentNotice(day, night);
                          if (!notice.empty() && showPopup) CUIManager::Instance().SimpleMessage(notice);
                          if (day) COption::SetPushDay(*day);
                          if (night) COption::SetPushNight(*night);
                          if (onComplete) onComplete();
                      }));
}
