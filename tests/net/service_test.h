#pragma once

#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "support/engine_test.h"

/// The real connection, signed in to a scripted service, with no windows. `Base` is `EngineTest` or derives from it.
/// A refusal that no answer class handles logs an error, which the test has to claim.
template <class Base>
class WithService : public Base {
protected:
    WithService() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
    }

    /// Sends a request and steps until it is done.
    template <class R>
    NetworkRequest<typename R::Answer> Send(R request) {
        const auto sent = CNetwork::Request(std::move(request));
        EXPECT_TRUE(this->RunUntil([&] { return sent.IsDone(); })) << R::Path << " did not end";
        return sent;
    }

    /// The same, with `json` as the answer.
    template <class R>
    NetworkRequest<typename R::Answer> Send(R request, const ServiceReply& json) {
        Service.AnswerNext(std::string(R::Path), json);
        return Send(std::move(request));
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

using ServiceTest = WithService<EngineTest>;
