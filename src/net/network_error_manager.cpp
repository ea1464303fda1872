#include "net/network_error_manager.h"

#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/client_error_manager.h"
#include "net/game_error_code.h"
#include "net/network.h"
#include "net/network_screen.h"

namespace {

struct ErrorWording {
    std::string Title;
    std::string Message;
    bool Restart = true;
};

/// Development builds add what the server said.
ErrorWording WordError(CWebResponseData& record) {
    const bool debug = CDebug::IsDebug();
    const int code = record.ReturnErrCode;
    const std::string content = debug ? Redacted(record.Content) : "";
    const std::string contentNote = debug ? "\n(" + content + ")" : "";
    const auto withCode = [&](const std::string& text) { return Format("{0}\n({1})", text, code); };

    if (!CNetworkErrorManager::ErrorCodeCheck(record)) {
        if (record.StatusCode != CHttpStatusCodeWrap::OK)
            return {GetML("SYS_ERROR_PROTOCOL"), GetML("SYS_DISCONNECTED_SERVER")};
        const std::string message = GetML("SYS_BADREQUEST_MSG");
        return {GetML("SYS_DEFAULT_NOTIFY"), debug ? withCode(message) : message, false};
    }
    if (code == CGameErrorCode::Unknown)
        return {GetML("SYS_HTTP_INTERNAL_ERROR"), GetML("SYS_GAME_DISCONNECT_TOOLTIP") + contentNote};
    if (record.StatusCode == CHttpStatusCodeWrap::BadRequest)
        return {GetML("SYS_HTTP_BADREQUEST"), debug ? withCode(content) : GetML("SYS_BADREQUEST_MSG"), false};
    if (record.StatusCode == CHttpStatusCodeWrap::InternalServerError)
        return {GetML("SYS_HTTP_INTERNAL_ERROR"), record.ErrMessage + contentNote};
    if (debug) return {Format("NETWORK ERROR ({0})", record.StatusCode), record.ErrMessage + contentNote};
    return {"NETWORK ERROR", withCode(GetML("SYS_DISCONNECTED_SERVER"))};
}

}  // namespace

Awaited<bool> CNetworkErrorManager::OnError(CWebResponseData record) {
    const Handle<CNetwork> network = CNetwork::Instance();
    network->HttpGame().SetGameError();
    network->Screen->UnLockAllWindows();

    if (!record.HasError()) {
        const Awaited<bool> nothingAsked;
        nothingAsked.Set(false);
        return nothingAsked;
    }
    ErrorWording wording = WordError(record);
    // Each step of the title waits for the one before it, so a request that fails there, even one whose message would
    // otherwise only close, leaves the title with no way on: the game starts again once the player has read it.
    if (network->Screen->IsInIntro()) wording.Restart = true;
    return network->ClientErrorMgr->SendErrorMsgResult(wording.Title, wording.Message, wording.Restart,
                                                       record.sendInfo);
}

bool CNetworkErrorManager::ErrorCodeCheck(CWebResponseData& record) {
    if (record.StatusCode == CGameErrorCode::ConnectTimeOut) record.ErrMessage = GetML("SYS_CONNECT_TIMEOUT");
    return record.StatusCode < 0 || record.StatusCode == CHttpStatusCodeWrap::BadRequest ||
           record.StatusCode == CHttpStatusCodeWrap::InternalServerError;
}
