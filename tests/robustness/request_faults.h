// What the failed-request suites share: the ways a network or a server fails a request, one server for all the
// cases of a suite, and a send that answers as a player who wants to go on would.

#pragma once

#include <cstddef>
#include <type_traits>

#include "net/web_manager.h"
#include "server/server_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>

struct RequestFailure {
    const char* name;
    FaultKind kind;
    int value;
    int times = 1;  ///< how many answers in a row it spoils, the ones sent again included
};

inline constexpr RequestFailure RequestFailures[] = {
    {"Refused", FaultKind::HangUp, 0},
    {"DroppedAfterCommit", FaultKind::Drop, 0},
    {"ServerError", FaultKind::Status, 500},
    {"Garbage", FaultKind::Garbage, 0},
};

/// An answer that arrives spoiled each time that it is sent again, until the player is told: the server has kept what
/// the request changed, and the client must not play on from what it held before.
inline constexpr RequestFailure AnswersSpoiledForGood[] = {
    {"UnreadableForGood", FaultKind::Garbage, 0, CWebManager::ERROR_RETRY_MAX_COUNT + 2},
};

/// One request of a suite that checks the agreement itself: its name, and the walk that sends it through a
/// failure and says whether both sides agree afterwards.
template <class Fixture>
struct AgreedRequest {
    const char* name;
    bool (*walk)(Fixture& test, const RequestFailure& failure);
};

/// Names a case of a suite's requests crossed with `RequestFailures`: the request's name, then the failure's.
inline constexpr auto FaultCaseName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
};

/// Each case signs in as a new guest of its own on the one server of its suite (`Suite` keeps suites apart).
template <class Suite>
class RequestFaultTest : public ServerTest {
protected:
    explicit RequestFaultTest(std::string_view guests)
        : ServerTest(SharedServer(), fmt::format("{} guest {}", guests, ++Guests)) {}

    static void TearDownTestSuite() { SharedServer().reset(); }

    static std::shared_ptr<ServerProcess>& SharedServer() {
        static std::shared_ptr<ServerProcess> server;
        if (!server) server = std::make_shared<ServerProcess>();
        return server;
    }

    static inline int Guests = 0;

    struct Failed {
        bool sent;  ///< the request succeeded in the end (sent again past the fault)
        bool told;  ///< the player was asked or told something on the way
    };

    /// Sends it with the fault armed, answering yes to every question. The player must hear of the failure, or the
    /// request must have gone out again. For a request whose sender applies the answer, `apply` does so when it comes.
    template <class R, class Apply = std::nullptr_t>
    Failed SendFailing(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const std::string path(R::Path);
        const int before = Local.Count(path);
        Local.Inject({path, failure.kind, failure.value, failure.times});
        const auto sent = CNetwork::Request(std::move(request));
        bool told = false;
        EXPECT_TRUE(RunUntil([&] {
            told |= Screen->PressAll(true);
            return sent.IsDone();
        })) << path
            << " did not end";
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if constexpr (!std::is_null_pointer_v<Apply>) {
            if (sent) apply(*sent.Result());
        }
        return {bool(sent), told};
    }

    /// Has the game make a call of its own with the fault armed on its request, answering yes to every question,
    /// the connection's and the game's, and closing the rewards that it shows, until the request has ended and
    /// `settled` holds. The player must hear of the failure, or the request must have gone out again.
    void CallFailing(
        std::string_view request, const std::function<void()>& call, const RequestFailure& failure,
        const std::function<bool()>& settled = [] { return true; }) {
        const std::string path(request);
        const int before = Local.Count(path);
        const int restarts = Screen->Restarts;
        Local.Inject({path, failure.kind, failure.value, failure.times});
        bool told = false;
        call();
        CUIManager& ui = CUIManager::Instance();
        EXPECT_TRUE(RunUntil([&] {
            told |= Screen->PressAll(true);
            if (ui.IsOpen("CUIRewardPopup")) ui.GetUI<CUIRewardPopup>()->Close();
            for (const Handle<CUIWindow>& window : ui.GetAllNotiWindows())
                if (const auto box = window.As<CUIMessageBox>();
                    box && box->IsOpen && box->MessageBoxType() == CUIMessageBox::MESSAGEBOX_TYPE::POPUP)
                    box->OnClickConfirm();
            return Local.Count(path) > before && !CNetwork::Instance()->HttpGame().IsLock() && !ui.IsBlocked() &&
                   !ui.IsOpen("CUIRewardPopup") && settled();
        })) << path
            << " did not end";
        Step(30);
        EXPECT_TRUE(told || Local.Count(path) - before > 1)
            << path << ": the player heard nothing of the failure, and nothing was sent again";
        Local.ClearFaults();
        TakeError("");
        if (Screen->Restarts != restarts) SignIn();
    }
};
