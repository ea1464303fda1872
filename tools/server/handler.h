#pragma once

#include "data/templet_manager.h"
#include "engine/scene/random.h"
#include "net/message.h"
#include "server/accounts.h"

// All that a file of handlers needs. docs/requests.md shows one.

/// Begins the function that answers a request of a live session. It has `account`, `request` and `answer`.
#define HANDLE(Request) SERVER_HANDLER(Request, Account, account, Answers, __COUNTER__)

/// The same, to add a feature's part to an answer that another file's `HANDLE` has filled, or to note what happened.
#define AFTER(Request) SERVER_HANDLER(Request, Account, account, Follows, __COUNTER__)

/// For a request that needs no session. It has `accounts` in place of `account`.
#define HANDLE_WITHOUT_SESSION(Request) SERVER_HANDLER(Request, Accounts, accounts, Answers, __COUNTER__)

/// `AFTER` for a request that needs no session, such as a sign-in.
#define AFTER_WITHOUT_SESSION(Request) SERVER_HANDLER(Request, Accounts, accounts, Follows, __COUNTER__)

/// The handlers of one command path.
struct Route {
    enum Role { Answers, Follows };

    /// The account is null for a route without a session.
    using Step = void (*)(Accounts&, Account*, const CWebRequestBase&, CWebResponseBase&);

    TypeGetter Request = nullptr;
    TypeGetter Answer = nullptr;
    bool NeedsSession = true;
    int Answerers = 0;  ///< More than one is a mistake, with which the server does not start.
    std::vector<Step> Steps;

    static std::map<std::string, Route, std::less<>>& All();

    template <class R, class Subject, void (*Handler)(Subject&, const R&, typename R::Answer&)>
    static bool Add(Role role) {
        constexpr bool NeedsSession = std::is_same_v<Subject, Account>;
        const Step step = [](Accounts& accounts, Account* account, const CWebRequestBase& request,
                             CWebResponseBase& answer) {
            if constexpr (NeedsSession)
                Handler(*account, static_cast<const R&>(request), static_cast<R::Answer&>(answer));
            else
                Handler(accounts, static_cast<const R&>(request), static_cast<R::Answer&>(answer));
        };
        Route& route = All()[std::string(R::Path)];
        route.Steps.insert(role == Answers ? route.Steps.begin() : route.Steps.end(), step);
        if (role == Follows) return true;

        route.Request = &TypeOf<R>;
        route.Answer = &TypeOf<typename R::Answer>;
        route.NeedsSession = NeedsSession;
        route.MakeRequest = []() -> std::unique_ptr<CWebRequestBase> { return std::make_unique<R>(); };
        route.MakeAnswer = []() -> std::unique_ptr<CWebResponseBase> { return std::make_unique<typename R::Answer>(); };
        ++route.Answerers;
        return true;
    }

    std::unique_ptr<CWebRequestBase> (*MakeRequest)() = nullptr;
    std::unique_ptr<CWebResponseBase> (*MakeAnswer)() = nullptr;
};

#define SERVER_HANDLER(R, Subject, subject, role, number) SERVER_HANDLER_NUMBERED(R, Subject, subject, role, number)
#define SERVER_HANDLER_NUMBERED(R, Subject, subject, role, number)                                               \
    static void Handler##number(Subject&, const R&, R::Answer&);                                                 \
    [[maybe_unused]] static const bool s_Handler##number = Route::Add<R, Subject, Handler##number>(Route::role); \
    static void Handler##number([[maybe_unused]] Subject& subject, [[maybe_unused]] const R& request,            \
                                [[maybe_unused]] R::Answer& answer)
