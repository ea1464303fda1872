#pragma once

#include "engine/scene/routine.h"
#include "net/message.h"

enum class NetworkServiceType { IdentityService, GameService };

/// What has become of an awaitable request.
struct NetworkRequestState {
    CWebResponseData resData;
    Shared<CWebResponseBase> Result;
    bool IsDone = false;
    bool IsSucceeded = false;
    bool HasGameError = false;
};

/// A request on its way; copies share it. Awaiting it gives it back, done and with its answer applied:
///
///     if (const auto answer = co_await CNetwork::Request(request)) Show(answer->RewardList);
///
/// A default one stands for a request that was never sent: it is done and has not succeeded.
template <class T>
class NetworkRequest {
public:
    NetworkRequest() : m_State(MakeShared<NetworkRequestState>()) { m_State->IsDone = true; }
    explicit NetworkRequest(Shared<NetworkRequestState> state) : m_State(std::move(state)) {}

    bool IsDone() const { return m_State->IsDone; }
    bool IsSucceeded() const { return m_State->IsSucceeded; }
    bool HasGameError() const { return m_State->HasGameError; }
    /// What holds a routine that awaits the request.
    bool keepWaiting() const { return !IsDone(); }
    const CWebResponseData& resData() const { return m_State->resData; }

    /// Also there when the server refused the request; null when no readable answer came.
    Shared<T> Result() const { return m_State->Result.template As<T>(); }

    explicit operator bool() const { return IsSucceeded(); }
    Shared<T> operator->() const { return Result(); }

    auto operator co_await() const { return ::operator co_await(Wait{*this}); }

private:
    struct Wait {
        using AwaitedByCopy = void;

        bool KeepWaiting() const { return request.keepWaiting(); }
        NetworkRequest Result() const { return request; }

        NetworkRequest request;
    };

    Shared<NetworkRequestState> m_State;
};
