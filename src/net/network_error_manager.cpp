/*
 * Turns failed requests and the HTTP client's log into debug log lines and messages for the
 * player. OnError takes a failed record, lets WordError choose the title, the text and whether to
 * restart, and returns the answer that the sink obtains. The log methods filter by level, format a
 * line, log it and pass it to the sink if there is one. Initialize has to run first, since it
 * supplies the formats, the level and the sink. After Forget has dropped the sink, log lines are
 * still written but no message is shown.
 */
#include "net/network_error_manager.h"

#include "foundation/debug.h"
#include "foundation/symbol.h"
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
    // Filled only in debug builds, and redacted even there; elsewhere it stays empty.
    const std::string content = debug ? Redacted(record.Content) : "";
    const std::string contentNote = debug ? "\n(" + content + ")" : "";
    const auto withCode = [&](const std::string& text) { return Format("{0}\n({1})", text, code); };
    // This notice may come before any text table is loaded: then it says nothing rather than its key.
    const auto badRequestText = [] { return GetML(Symbol::GetCustomHashCode("SYS_BADREQUEST_MSG")); };

    // Comes first because it also writes the time-out text into ErrMessage, which cases below
    // show. Inside are statuses that are neither negative, 400 nor 500: a 404 gets the protocol
    // error and a restart, while a 200 that carries an error code gets a plain notice without one.
    if (!CNetworkErrorManager::ErrorCodeCheck(record)) {
        if (record.StatusCode != CHttpStatusCodeWrap::OK)
            return {GetML("SYS_ERROR_PROTOCOL"), GetML("SYS_DISCONNECTED_SERVER")};
        const std::string message = badRequestText();
        return {GetML("SYS_DEFAULT_NOTIFY"), debug ? withCode(message) : message, false};
    }
    // Tested before the status, so a 500 with this code shows the disconnect text and not the
    // server's own message.
    if (code == CGameErrorCode::Unknown)
        return {GetML("SYS_HTTP_INTERNAL_ERROR"), GetML("SYS_GAME_DISCONNECT_TOOLTIP") + contentNote};
    if (record.StatusCode == CHttpStatusCodeWrap::BadRequest)
        return {GetML("SYS_HTTP_BADREQUEST"), debug ? withCode(content) : badRequestText(), false};
    if (record.StatusCode == CHttpStatusCodeWrap::InternalServerError)
        return {GetML("SYS_HTTP_INTERNAL_ERROR"), record.ErrMessage + contentNote};
    // What is left here is a negative status, a failure of the transport. Outside debug builds its
    // message is withheld and the error code is shown instead.
    if (debug) return {Format("NETWORK ERROR ({0})", record.StatusCode), record.ErrMessage + contentNote};
    return {"NETWORK ERROR", withCode(GetML("SYS_DISCONNECTED_SERVER"))};
}

}  // namespace

CNetworkErrorManager& CNetworkErrorManager::Instance() {
    static CNetworkErrorManager instance;
    return instance;
}

void CNetworkErrorManager::Initialize(ISendErrorMessage& sink) {
    // Set before SetHttpLogger, since from then on messages may arrive and be formatted with
    // these.
    FormatVerbose = "V [{0}]: {1}";
    FormatInfo = "I [{0}]: {1}";
    FormatWarn = "W [{0}]: {1}";
    FormatErr = "Err [{0}]: {1}";
    FormatEx = "Ex [{0}]: {1} - Message: {2}  StackTrace: {3}";
    Level = CDebug::IsDebug() ? HttpLogLevel::Warning : HttpLogLevel::Error;
    SetHttpLogger(this);
    ClientErrorMgs = &sink;
    sink.Initialize();
    isInitialize = true;
}

void CNetworkErrorManager::Forget(const ISendErrorMessage& sink) {
    // The sink isn't owned here. Comparing addresses keeps a newer sink in place when an older one
    // goes away late.
    if (ClientErrorMgs == &sink) ClientErrorMgs = nullptr;
}

Awaited<bool> CNetworkErrorManager::OnError(CWebResponseData record) {
    const Handle<CNetwork> network = CNetwork::Instance();
    // Done ahead of the early return, so a failure that shows no message still releases both.
    network->HttpGame().SetGameError();
    network->Screen->UnLockAllWindows();

    if (!record.HasError() || !ClientErrorMgs) {
        // Already answered with false, so a caller awaiting it goes on at once and is told not to
        // send again.
        const Awaited<bool> nothingAsked;
        nothingAsked.Set(false);
        return nothingAsked;
    }
    ErrorWording wording = WordError(record);
    // Each step of the title waits for the one before it, so a request that fails there, even one whose message would
    // otherwise only close, leaves the title with no way on: the game starts again once the player has read it.
    if (network->Screen->IsInIntro()) wording.Restart = true;
    return ClientErrorMgs->SendErrorMsgResult(wording.Title, wording.Message, wording.Restart, record.sendInfo);
}

bool CNetworkErrorManager::ErrorCodeCheck(CWebResponseData& record) {
    // Alters the record as well as judging it, so ErrMessage is to be read after this call, not
    // before.
    if (record.StatusCode == CGameErrorCode::ConnectTimeOut) record.ErrMessage = GetML("SYS_CONNECT_TIMEOUT");
    return record.StatusCode < 0 || record.StatusCode == CHttpStatusCodeWrap::BadRequest ||
           record.StatusCode == CHttpStatusCodeWrap::InternalServerError;
}

void CNetworkErrorManager::Verbose(std::string_view division, std::string_view message) {
    if (!Passes(HttpLogLevel::All)) return;
    const std::string line = Format(FormatVerbose, division, message);
    CDebug::Log(line);
    if (ClientErrorMgs) ClientErrorMgs->SendVerboseMsg("HTTP Verbose", line, false);
}

void CNetworkErrorManager::Information(std::string_view division, std::string_view message) {
    if (!Passes(HttpLogLevel::Information)) return;
    const std::string line = Format(FormatInfo, division, message);
    CDebug::Log(line);
    if (ClientErrorMgs) ClientErrorMgs->SendInformationMsg("HTTP Information", line, false);
}

void CNetworkErrorManager::Warning(std::string_view division, std::string_view message) {
    if (!Passes(HttpLogLevel::Warning)) return;
    const std::string line = Format(FormatWarn, division, message);
    CDebug::LogWarning(line);
    if (ClientErrorMgs) ClientErrorMgs->SendWarningMsg("HTTP Warning", line, false);
}

void CNetworkErrorManager::Error(std::string_view division, std::string_view message) {
    if (!Passes(HttpLogLevel::Error)) return;
    const std::string line = Format(FormatErr, division, message);
    CDebug::LogError(line);
    if (ClientErrorMgs) ClientErrorMgs->SendErrorMsg("HTTP Error", line, true);
}

void CNetworkErrorManager::Exception(std::string_view division, std::string_view message, const std::exception* error) {
    if (!Passes(HttpLogLevel::Exception)) return;
    try {
        // One line for each exception from the top one inwards. C++ keeps no stack trace with an exception.
        std::string chain;
        int position = 0;
        // A lambda can't name itself, so it is handed to itself as the second argument in order to
        // recurse. An outer "load failed" holding a nested "bad file" gives "1: load failed" and
        // "2: bad file" on separate lines.
        const auto describe = [&](const std::exception& each, auto& inner) -> void {
            if (!chain.empty()) chain += '\n';
            chain += Format("{0}: {1} {2}", ++position, each.what(), "");
            try {
                // Throws the nested exception if there is one, for the catch to describe; without
                // one it returns and the chain ends. A nested object that isn't a std::exception
                // also ends the chain, undescribed.
                std::rethrow_if_nested(each);
            } catch (const std::exception& nested) {
                inner(nested, inner);
            } catch (...) {
            }
        };
        if (error) describe(*error, describe);
        const std::string line = Format(FormatEx, division, message, error ? chain : "null", "null");
        CDebug::LogError(line);
        // These two divisions are logged and no more: they neither set the game error nor show the
        // player a message.
        if (division == "OverHTTP1" || division == "OverHTTP2") return;
        if (const Handle<CNetwork> network = CNetwork::Instance()) network->HttpGame().SetGameError();
        std::string text = GetML("SYS_DISCONNECTED_SERVER");
        if (CDebug::IsDebug()) text += "\n클라이언트에서 발생한 에러입니다. 담당자에게 확인 부탁드립니다.";
        if (ClientErrorMgs) ClientErrorMgs->SendErrorMsg(GetML("SYS_ERROR_PROTOCOL"), text, line);
    } catch (...) {
        // A failure in telling of a failure is not told.
    }
}

void CNetworkErrorManager::SendErrorMsg(int status, int code, const std::string& message) {
    try {
        if (!ClientErrorMgs) return;
        if (code == CGameErrorCode::Unknown)
            return ClientErrorMgs->SendErrorMsg(GetML("SYS_HTTP_INTERNAL_ERROR"), GetML("SYS_GAME_DISCONNECT_TOOLTIP"),
                                                true);
        if (status == CHttpStatusCodeWrap::BadRequest)
            return ClientErrorMgs->SendErrorMsg(Format("{0} ({1})", GetML("SYS_BADREQUEST_MSG"), code), message, true);
        if (status == CHttpStatusCodeWrap::InternalServerError)
            return ClientErrorMgs->SendErrorMsg(GetML("SYS_HTTP_INTERNAL_ERROR"), message, true);
        ClientErrorMgs->SendErrorMsg(Format("NETWORK ERROR ({0})", status), message, true);
    } catch (const std::exception& error) {
        CDebug::LogError(Format("SendErrorMsg({0}, {1}) , Exception : {2} ", status, code, error.what()));
    }
}

void CNetworkErrorManager::SendSimpleMsg(int code) {
    try {
        if (!ClientErrorMgs) return;
        const std::string text = GetML(TextHash{code});
        ClientErrorMgs->SendErrorMsg(text.empty() ? Format("{0}", code) : text);
    } catch (const std::exception& error) {
        CDebug::LogError(Format("SendSimpleMsg({0}) , Exception : {1} ", code, error.what()));
    }
}
