#pragma once

#include "engine/scene/engine.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The game reaches each outside service through an interface, as in `AccountService::Get()`. Tests reach the local back
// end behind it, as in `GetSystem<LocalAccountService>().FailNext("CreateToken")`. All of it is for the main thread,
// and an answer always comes in a later frame than its call.

enum class ServiceStatus { Completed, Canceled, Failed };

struct ServiceResult {
    static constexpr int NoCode = -1;

    ServiceStatus status = ServiceStatus::Completed;
    /// The service's own number for a failure.
    int errorCode = NoCode;
    std::string message{};
    /// The token, for calls that ask for one.
    std::string value{};

    static ServiceResult Success(std::string value = {}) { return {.value = std::move(value)}; }
    static ServiceResult Canceled() { return {.status = ServiceStatus::Canceled}; }
    static ServiceResult Failure(int code, std::string message) {
        return {ServiceStatus::Failed, code, std::move(message)};
    }

    bool Succeeded() const { return status == ServiceStatus::Completed; }
};

/// May be empty.
using ServiceCallback = std::function<void(const ServiceResult&)>;

/// What the local back ends share. Operations are named after their functions. Passwords and tokens are not recorded.
class LocalService : public System {
public:
    /// The latest calls, oldest first, each as the operation and then a blank and its arguments if it has any.
    const std::deque<std::string>& Calls() const { return m_Calls; }

    /// The next call of that operation does nothing and answers with `result`. Scripts queue up.
    void AnswerNext(const std::string& operation, ServiceResult result);
    void FailNext(const std::string& operation, int code = ServiceResult::NoCode, std::string message = "Failed.");
    /// The next call of that operation never answers.
    void StallNext(const std::string& operation);
    /// How many scripted answers of that operation are still to come.
    size_t Scripted(const std::string& operation) const;

protected:
    using Work = std::function<ServiceResult()>;

    void Record(const std::string& operation, std::string_view arguments = {});
    /// For a call that answers at once: takes its next scripted answer, and says whether it is anything but a failure.
    bool NextSucceeds(const std::string& operation);
    /// Records the call and answers as scripted, or else with the result of `work`, or else with plain success.
    void Answer(const std::string& operation, std::string_view arguments, ServiceCallback done, const Work& work = {});

private:
    struct Script {
        ServiceResult result;
        bool stalls = false;
    };

    std::deque<std::string> m_Calls;
    std::map<std::string, std::deque<Script>> m_Scripts;
};

/// The engine's own online services, which it starts once the game asks.
class OnlineServices {
public:
    static OnlineServices& Get();
    virtual ~OnlineServices() = default;

    virtual void Initialize(ServiceCallback done) = 0;
};

class LocalOnlineServices : public OnlineServices, public LocalService {
public:
    void Initialize(ServiceCallback done) override { Answer("Initialize", {}, std::move(done)); }
};

inline OnlineServices& OnlineServices::Get() { return GetSystem<LocalOnlineServices>(); }
