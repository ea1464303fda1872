#pragma once

#include "battle/flow/dungeon_scene.h"
#include "net/network_request.h"

#include <functional>
#include <type_traits>

/// Waits for the report of a finished battle and hands its answer to `apply`. A report that does not go through has
/// been told to the player by the connection; the battle then ends as not cleared (`OnCompletionFailed`), so that the
/// result offers its way out and nothing waits for an answer that will not come.
template <class Answer>
Routine AwaitCompletion(NetworkRequest<Answer> sent, std::type_identity_t<std::function<void(Shared<Answer>)>> apply) {
    co_await sent;
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) co_return;
    if (!sent) {
        scene->OnCompletionFailed();
        co_return;
    }
    if (apply) apply(sent.Result());
}
