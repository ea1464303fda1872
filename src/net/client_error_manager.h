#pragma once

#include "engine/scene/behaviour.h"

#include <string>

/// Shows the connection's messages, and judges the server's codes for answers that do not know better.
class CClientErrorManager : public Behaviour {
public:
    /// True if the code has been dealt with.
    bool OnError(int code);

    /// A toast.
    void SendErrorMsg(const std::string& message);
    void SendErrorMsg(const std::string& title, const std::string& message, bool restart);

    /// With the address of a request, this asks whether to send it again, and gives true for yes. With `restart`, any
    /// other answer restarts the client.
    Awaited<bool> SendErrorMsgResult(const std::string& title, const std::string& message, bool restart,
                                     const std::string& requestAddress);

    static void GameOut();
    static bool IsRestart(int code) { return (code >= 3 && code <= 6) || code == 108 || code == 109; }
    static bool IsQuit(int code) { return code == 111; }
};
