#include "base/json.h"
#include "engine/scene/engine.h"
#include "engine/scene/start_over.h"
#include "features/chat/chatting_manager.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/singleton.h"
#include "fuzz/fuzz_target.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scrambling.h"
#include "net/web_manager.h"

namespace {

/// The request that an answer reads, taken from the same bytes where one fits; the plain base otherwise.
template <class... Requests>
Shared<CPvpWebRequestBase> RealtimeRequestFor(PVP_COMMAND command, std::string_view input) {
    Shared<CPvpWebRequestBase> request;
    const auto tryOne = [&]<class R>(R* /*kind*/) {
        if (request || R().Command != command) return;
        request = MakeShared<R>(TryFromJson<R>(input).value_or(R()));
    };
    (tryOne(static_cast<Requests*>(nullptr)), ...);
    return request ? request : MakeShared<CPvpWebRequestBase>();
}

/// Every class of the battle server reads the frame, and is applied as a notice, an answer and a failure.
void ApplyRealtimeFrames(std::string_view input) {
    CPVPRealTimeManager::CheckResponse(input);
    for (const PVP_COMMAND command : CPvpHandler::Commands()) {
        const auto request = RealtimeRequestFor<CPvpWebRequest_TacticsDeckUpdate, CPvpWebRequest_PresetUpdate,
                                                CPvpWebRequest_Favorite_Character_Update, CPvpWebRequest_RoomCreate,
                                                CPvpWebRequest_RoomEnter>(command, input);
        for (int slot = 0; slot < 3; ++slot) {
            const auto answer = CPvpHandler::CheckHandler(command, input);
            if (!answer) break;
            try {
                if (slot == 0) answer->OnNotify();
                if (slot == 1) answer->OnApply(*request);
                if (slot == 2) answer->OnError(*request);
            } catch (const std::exception&) {
                // The manager's drains turn this into a logged, skipped frame.
            }
        }
    }
}

constexpr EngineOptions FuzzEngineOptions{.virtualClock = true, .seed = 1};

/// Making an engine for each input took most of the time, in its systems, so one serves a whole run and starts over
/// for each input as a new one would.
Engine& FreshEngine() {
    static std::unique_ptr<Engine> kept;
    if (kept) {
        StartEngineOver(FuzzEngineOptions);
    } else {
        kept = std::make_unique<Engine>(FuzzEngineOptions);
        FuzzKeepsakes().push_back([] { kept.reset(); });
    }
    return *kept;
}

/// Ends what the input made before it returns. Nodes left for the next input's start-over look like a leak to the
/// fuzzer, which then runs the input again and may scan the whole heap.
void EndInput() {
    ResetSingletons();
    StartEngineOver(FuzzEngineOptions);
}

}  // namespace

/// The input is a body as it arrives, or the JSON inside one. Every answer class reads it and is applied, the chat
/// takes it as a frame, and so does the battle server's connection.
FUZZ_TARGET(answers) {
    static const std::vector<WebMessagePair> pairs = AllWebMessages();
    FreshEngine();
    CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();

    HttpResponse response;
    response.Status = 200;
    response.Body = Scrambling::Unwrap(input) ? std::string(input) : Scrambling::Wrap(input);
    const CWebResponseData record = CWebManager::CheckResponse(response);

    for (const WebMessagePair& pair : pairs) {
        const auto answer = record.GetData(*pair.Answer->Native);
        if (!answer || record.HasError()) continue;
        try {
            answer->OnApply(*pair.Request->Create<CWebRequestBase>());
        } catch (const std::exception&) {
            // The gate turns this into a failed request.
        }
    }
    CChattingManager::Instance().ResponseMessage(std::string(input));
    ApplyRealtimeFrames(input);
    EndInput();
}
