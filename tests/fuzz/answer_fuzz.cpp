#include "engine/scene/engine.h"
#include "features/chat/chatting_manager.h"
#include "foundation/singleton.h"
#include "fuzz/fuzz_target.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scrambling.h"
#include "net/web_manager.h"

/// The input is a body as it arrives, or the JSON inside one. Every answer class reads it and is applied, and the chat
/// takes it as a frame.
FUZZ_TARGET(answers) {
    static const std::vector<WebMessagePair> pairs = AllWebMessages();
    const Engine engine({.virtualClock = true, .seed = 1});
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
    ResetSingletons();
}
