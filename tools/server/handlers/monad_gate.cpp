#include "features/monad_gate/monad_gate_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_MonadGateInfo) {
    // Empty rather than absent, or the client would keep what it holds.
    answer.MonadGateList.emplace();
    answer.MonadGateCharacterList.emplace();
    answer.MonadGateDeckList.emplace();
    answer.MonadGateNodeList.emplace();
    answer.MonadGateRouteList.emplace();
    answer.MonadGateArtifactArchiveList.emplace();
    answer.MonadGateEnchantList.emplace();
    answer.MonadGateItemList.emplace();
    answer.MonadGateCubeList.emplace();
}
