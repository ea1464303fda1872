#include "net/http_game.h"

#include "engine/scene/caught.h"
#include "foundation/debug.h"
#include "net/game_error_code.h"
#include "net/network.h"
#include "net/network_error_manager.h"
#include "net/network_screen.h"
#include "net/web_manager.h"

namespace {

/// So that a quick request never flashes the indicator.
constexpr float IndicatorDelay = 3;

/// A request that the server carried out may have had an answer that cannot be read, so once the player has been told,
/// the account is loaded again rather than played on from what the client held before, and so is what else the request
/// changes. Not while it is being loaded.
Routine ReloadOnceTold(Awaited<bool> told, void (*also)()) {
    co_await told;
    const Handle<CNetwork> network = CNetwork::Instance();
    if (!network || !network->IsConnected() || network->HttpGame().IsForceBlock()) co_return;
    network->RequestUserInfo({});
    if (also) also();
}

/// Builds the answer from `result.resData`, runs its `OnApply` or its `OnError`, and notes how that went.
void ApplyAnswer(const CWebRequestBase& request, NetworkRequestState& result) {
    CWebResponseData& record = result.resData;
    const std::string_view name = request.CommandInfo().AnswerName;
    result.HasGameError = true;
    result.Result = record.GetData(*request.CommandInfo().Answer);

    if (!result.Result) {
        if (!record.HasError()) record.ReturnErrCode = CGameErrorCode::Unknown;
        CDebug::LogErrorFormat("[{0}] res Data null !!! - {1}", name, record);
        const bool arrived = record.StatusCode == CHttpStatusCodeWrap::OK;
        if (arrived && request.CommandInfo().ReloadWhenUnreadable)
            RunDetached(
                ReloadOnceTold(CNetworkErrorManager::Instance().OnError(record), request.CommandInfo().ReloadAlso));
        else
            CNetworkErrorManager::Instance().OnError(record);
        return;
    }

    if (record.HasError()) {
        result.Result->code = record.ReturnErrCode;
        if (result.Result->OnError(request)) return;
        CDebug::LogErrorFormat("Request {0} Error !!! - Code : {1}", name, record.ReturnErrCode);
        CNetworkErrorManager::Instance().OnError(record);
        return;
    }

    if (!CallCaught(name, [&] { result.Result->OnApply(request); })) {
        result.Result->code = record.ReturnErrCode = CGameErrorCode::Unknown;
        CNetworkErrorManager::Instance().OnError(record);
        return;
    }
    result.HasGameError = false;
    result.IsSucceeded = true;
}

}  // namespace

void CHttpGame::Init() {
    Disconnect();
    CWebManager::Instance()->Initialize(CNetworkErrorManager::Instance());
}

void CHttpGame::Disconnect() {
    const bool wasBusy = m_ForcedBlock || m_BlockRequestCount > 0;
    m_bLogin = m_IsLock = m_ForcedBlock = false;
    m_BlockRequestCount = 0;
    ++m_LockRound;
    ++m_Connection;
    if (wasBusy) RefreshBlocker();
}

void CHttpGame::SetGameError() {
    m_BlockRequestCount = 0;
    ++m_LockRound;
    RefreshBlocker();
}

void CHttpGame::SetForceBlock(bool block) {
    m_ForcedBlock = block;
    CNetwork::Instance()->Screen->Indicator(block, 0);
}

void CHttpGame::BlockerRequest(bool take) {
    m_BlockRequestCount = take ? m_BlockRequestCount + 1 : std::max(m_BlockRequestCount - 1, 0);
    m_IsLock = m_BlockRequestCount > 0;
    if (!m_ForcedBlock) RefreshBlocker();
}

void CHttpGame::RefreshBlocker() {
    m_IsLock = m_BlockRequestCount > 0;
    CNetwork::Instance()->Screen->Indicator(m_IsLock, IndicatorDelay);
}

void CHttpGame::ReleaseLock(const CWebRequestBase& request, int lockRound) {
    if (request.UseRequestLock && lockRound == m_LockRound) BlockerRequest(false);
}

void CHttpGame::Request(NetworkServiceType service, Shared<CWebRequestBase> request,
                        OnAnswer<CWebResponseBase> callback) {
    if (request->UseRequestLock) {
        if (m_IsLock)
            return CDebug::LogWarningFormat("Network request skipped. : {0}", request->CommandInfo().AnswerName);
        BlockerRequest(true);
    }
    // Hosted by the transport, so that what is sent just before signing out still reaches the server. A request
    // given up on leaves its lock to the restart or the sign-out that follows.
    const int lockRound = m_LockRound;
    CWebManager::Instance()->Request(service, request,
                                     [owner = CNetwork::Instance(), request, callback = std::move(callback),
                                      lockRound](const CWebResponseData& record) {
                                         if (!owner) return;
                                         CHttpGame& gate = owner->HttpGame();
                                         gate.ReleaseLock(*request, lockRound);
                                         NetworkRequestState result;
                                         result.resData = record;
                                         ApplyAnswer(*request, result);
                                         if (result.IsSucceeded && callback) callback(result.Result);
                                     });
}

Routine CHttpGame::CoRequest(NetworkServiceType service, Shared<CWebRequestBase> request,
                             Shared<NetworkRequestState> result) {
    if (request->UseRequestLock) {
        while (m_IsLock) co_await EndOfFrame();
        BlockerRequest(true);
    }
    const int lockRound = m_LockRound;

    auto ending =
        co_await CWebManager::Instance()->CRequestCommand(service, request, CWebManager::RequestForm::Awaitable);
    ReleaseLock(*request, lockRound);
    result->IsDone = true;
    result->resData = std::move(ending.Record);
    // A request given up on has been told of already, and the player's choice is on its way.
    if (!ending.Answered) {
        result->HasGameError = true;
        co_return;
    }
    ApplyAnswer(*request, *result);
}
