#pragma once

#include "engine/scene/behaviour.h"
#include "net/system_log.h"

#include <map>
#include <string>
#include <string_view>

/// Shows the connection's messages, and judges the server's codes for answers that do not know better.
class CClientErrorManager : public Behaviour {
public:
    /// Fills the texts of the server's codes that the client words itself.
    void Initialize();

    /// True if the code has been dealt with.
    bool OnError(int code);

    /// A toast.
    void SendErrorMsg(const std::string& message);
    void SendErrorMsg(const std::string& title, const std::string& message, bool restart);
    // The transport's milder log levels show nothing.
    void SendVerboseMsg(const std::string&, const std::string&, bool) {}
    void SendInformationMsg(const std::string&, const std::string&, bool) {}
    void SendWarningMsg(const std::string&, const std::string&, bool) {}

    /// With the address of a request, this asks whether to send it again, and gives true for yes. With `restart`, any
    /// other answer restarts the client.
    Awaited<bool> SendErrorMsgResult(const std::string& title, const std::string& message, bool restart,
                                     const std::string& requestAddress);

    static void GameOut();
    static bool IsRestart(int code) { return (code >= 3 && code <= 6) || code == 108 || code == 109; }
    static bool IsQuit(int code) { return code == 111; }

    std::map<SYSTEM_LOG, std::string_view> m_ErrorCodeMsgDic;
};
