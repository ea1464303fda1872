#pragma once

#include "engine/scene/behaviour.h"
#include "net/system_log.h"

#include <map>
#include <string>
#include <string_view>

/// What shows the connection's messages to the player, as `CNetworkErrorManager` needs it.
class ISendErrorMessage {
public:
    virtual void Initialize() = 0;
    /// A toast.
    virtual void SendErrorMsg(const std::string& message) = 0;
    /// A box; closing it restarts the client when `restart` is set.
    virtual void SendErrorMsg(const std::string& title, const std::string& message, bool restart) = 0;
    virtual void SendVerboseMsg(const std::string& title, const std::string& message, bool restart) = 0;
    virtual void SendInformationMsg(const std::string& title, const std::string& message, bool restart) = 0;
    virtual void SendWarningMsg(const std::string& title, const std::string& message, bool restart) = 0;
    /// A box that restarts the client; development builds can send `report` to the developers first.
    virtual void SendErrorMsg(const std::string& title, const std::string& message, const std::string& report) = 0;
    /// With the address of a request, this asks whether to send it again, and gives true for yes. With `restart`, any
    /// other answer restarts the client.
    virtual Awaited<bool> SendErrorMsgResult(const std::string& title, const std::string& message, bool restart,
                                             const std::string& requestAddress) = 0;
    // A text literal would take the restart flag's overload.
    void SendErrorMsg(const std::string&, const std::string&, const char*) = delete;

protected:
    ~ISendErrorMessage() = default;
};

/// Shows the connection's messages, and judges the server's codes for answers that do not know better.
class CClientErrorManager : public Behaviour, public ISendErrorMessage {
public:
    /// Fills the texts of the server's codes that the client words itself.
    void Initialize() override;

    /// True if the code has been dealt with.
    bool OnError(int code);

    using ISendErrorMessage::SendErrorMsg;
    void SendErrorMsg(const std::string& message) override;
    void SendErrorMsg(const std::string& title, const std::string& message, bool restart) override;
    // The transport's milder log levels show nothing.
    void SendVerboseMsg(const std::string&, const std::string&, bool) override {}
    void SendInformationMsg(const std::string&, const std::string&, bool) override {}
    void SendWarningMsg(const std::string&, const std::string&, bool) override {}
    void SendErrorMsg(const std::string& title, const std::string& message, const std::string& report) override;

    Awaited<bool> SendErrorMsgResult(const std::string& title, const std::string& message, bool restart,
                                     const std::string& requestAddress) override;

    static void GameOut();
    static bool IsRestart(int code) { return (code >= 3 && code <= 6) || code == 108 || code == 109; }
    static bool IsQuit(int code) { return code == 111; }

    std::map<SYSTEM_LOG, std::string_view> m_ErrorCodeMsgDic;

private:
    void OnDestroy() override;
};
