/*
 * Judges server codes and puts the connection's messages on the network screen. A code is offered
 * to the model classes first and then looked up in a small table of texts, which Initialize must
 * have filled. The message methods build prompts whose button callbacks report, restart or do
 * nothing. Those callbacks capture copies and not this object, so a box can be answered after the
 * call that opened it has returned.
 */
#include "net/client_error_manager.h"

#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/irregular/irregular_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/network_error_manager.h"
#include "net/network_screen.h"
#include "player/player.h"

#include <map>

namespace {

// The buttons of development builds.
constexpr auto SendReportLabel = "오류 보내기";
constexpr auto RequestAgainLabel = "재요청";

bool ModelTakesError(int code) {
    if (CPlayer::OnError(code)) return true;
    // In this order, up to the first that takes it.
    return CGuild::OnError(code) || CFriends::OnError(code) || CIrregularData::OnError(code);
}

}  // namespace

void CClientErrorManager::Initialize() {
    m_ErrorCodeMsgDic = {
        {SYSTEM_LOG::SL_LOGIN_INVALID_SESSION, "SYS_INVALID_SESSION"},
        {SYSTEM_LOG::SL_INVALID_SESSION_MAINTENANCE, "SYS_MAINTENANCE_ALERT_MSG"},
        {SYSTEM_LOG::SL_USER_DUPLICATE_HERO_NAME, "SYS_USER_DUPLICATE_HERO_NAME"},
    };
}

bool CClientErrorManager::OnError(int code) {
    // Code 0 is no error and counts as dealt with before the model is asked.
    if (code == 0 || ModelTakesError(code)) return true;

    const auto text = m_ErrorCodeMsgDic.find(SYSTEM_LOG(code));
    // False passes through CWebResponseBase::OnError to the caller, which then shows the general
    // message.
    if (text == m_ErrorCodeMsgDic.end()) return false;

    NetworkPrompt prompt;
    prompt.Title = GetML("SYS_DEFAULT_NOTIFY");
    prompt.Message = GetML(text->second);
    // The code decides, not the button: 4 or 108 restarts, 111 quits, and 7 would only close the
    // box.
    prompt.OnButton = [code](bool) {
        if (IsRestart(code)) GameOut();
        if (IsQuit(code)) Engine::Current().Quit();
    };
    CNetwork::Instance()->Screen->Ask(std::move(prompt));
    return true;
}

void CClientErrorManager::SendErrorMsg(const std::string& message) {
    CNetwork::Instance()->Screen->Toast("Error - " + message);
}

void CClientErrorManager::SendErrorMsg(const std::string& title, const std::string& message, bool restart) {
    CNetwork::Instance()->Screen->Ask({title, message, {}, {}, [restart](bool) {
                                           if (restart) GameOut();
                                       }});
}

void CClientErrorManager::SendErrorMsg(const std::string& title, const std::string& message,
                                       const std::string& report) {
    // The report is dropped here, and the literal true selects the overload with the restart flag,
    // so both paths end in a restart.
    if (!CDebug::IsDebug()) return SendErrorMsg(title, message, true);
    CNetwork::Instance()->Screen->Ask({title, message, SendReportLabel, GetML("SYS_RESTART"), [report](bool send) {
                                           if (send) CDebug::NotifyLogError(report, false);
                                           GameOut();
                                       }});
}

Awaited<bool> CClientErrorManager::SendErrorMsgResult(const std::string& title, const std::string& message,
                                                      bool restart, const std::string& requestAddress) {
    // Only the presence of an address matters; its text is not shown.
    const bool canRetry = !requestAddress.empty();
    const bool debug = CDebug::IsDebug();
    const std::string leave = GetML(restart ? "SYS_RESTART" : "SYS_CANCEL");

    NetworkPrompt prompt{title, message, {}, {}, {}};
    // With a retry on offer, a development build gives the second button to the report, so the
    // leave label is not shown although that button still leaves.
    if (canRetry) {
        prompt.Yes = debug ? RequestAgainLabel : GetML("SYS_RETRY_CONNECT");
        prompt.No = debug ? SendReportLabel : leave;
    } else if (debug) {
        prompt.Yes = SendReportLabel;
        prompt.No = leave;
    }
    // A yes to a retry does nothing here, since the awaiting caller sends the request again. In a
    // development build, no to a retry reports and then restarts if asked to; without a retry, yes
    // reports, no does not, and both restart if asked to.
    prompt.OnButton = [=](bool yes) {
        if (canRetry && yes) return;
        if (debug && (canRetry || yes)) CDebug::NotifyLogError(message, false);
        if (restart) GameOut();
    };
    return CNetwork::Instance()->Screen->Ask(std::move(prompt));
}

void CClientErrorManager::OnDestroy() { CNetworkErrorManager::Instance().Forget(*this); }

// Static, so the prompt callbacks need no pointer to a manager that may be gone by then.
void CClientErrorManager::GameOut() { CNetwork::Instance()->Screen->Restart(); }
