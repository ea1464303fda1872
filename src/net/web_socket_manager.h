#pragma once

#include "base/json.h"
#include "engine/net/web_socket.h"
#include "foundation/singleton.h"
#include "net/system_log.h"

REFLECT_ENUM(CHAT_COMMAND, int, CT_LOGIN = 1, CT_LOGOUT, CT_INFO, CT_GUILD_LOG, CT_LEADER_CHANGE, CT_INFO_UPDATE,
             CT_MESSAGE = 10, CT_CHANNEL_CHANGE, CT_CHANNEL_ENTER, CT_CHANNEL_LEAVE, CT_CHANNEL_ENTER_USER,
             CT_CHANNEL_LEAVE_USER, CT_GUILD_NOTICE, CT_NOTICE_GACHA = 100, CT_NOTICE_GUILD_ENTER,
             CT_NOTICE_GUILD_LEAVE, CT_NOTICE_GUILD_LEAVE_FORCE, CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION,
             CT_INVITE_MATCH = 200, CT_PING = 1000)

REFLECT_ENUM(CHAT_TYPE, int, CT_INVALID, CT_NORMAL, CT_GUILD, CT_WHISPER, CT_SYSTEM, CT_NOTICE, CT_MAX)

/// What every frame from the chat server has.
struct CWebSocketChatResponseBase {
    CHAT_COMMAND Command{};
    SYSTEM_LOG ReturnCode{};
    CHAT_TYPE ChatType{};
    REFLECT(CWebSocketChatResponseBase, Command, ReturnCode, ChatType)
};

/// Keeps the one socket to the chat server, whose frames are plain JSON. A lost connection is opened again once a ping
/// has shown that the game session still lives.
class CWebSocketManager : public CSingletonBehaviour<CWebSocketManager> {
public:
    /// The chat server's interval for checking a live connection; the checks here go by `RECONNECT_TIME`.
    static constexpr float PING_SECOND = 600;
    static constexpr float RECONNECT_TIME = 600;

    void WebScocketConnect(std::function<void()> onOpen);

    /// While there is no connection the message is dropped, and the connection is checked.
    template <class Message>
    void Request(const Message& message) {
        Send(ToJson(message));
    }

    /// A frame exactly as written, as a game that forges its frames would send it; the driver checks with it what the
    /// server refuses.
    void SendAsWritten(std::string text) { Send(std::move(text)); }

    /// Also while it is still connecting.
    bool IsConnect() const;

    /// In milliseconds.
    int GetLatency() const;

    /// Closes for good.
    void Disconnect();
    /// Letting go of the socket closes it with the server, without any further call back here.
    void Reset() { webSocket.reset(); }

    void ConnectionCheck_Tick();
    /// After a frame that could not be read: the stream is in doubt and what the frame carried is lost, so the
    /// connection is made again at once, and its login brings back the guild's lines.
    void ConnectAgain();

    bool IsLogOut = false;

protected:
    void OnDestroy() override { Reset(); }

private:
    void Send(std::string text);
    void OnClosed(const std::string& reason);
    void OnError(const std::string& error);
    Routine CoCheckConnection();
    void OnChangeCheckState();
    void ReConnect();

    /// Run each time the socket opens.
    std::function<void()> m_OpenAction;
    std::unique_ptr<WebSocket> webSocket;
    bool m_bIsReConnect = false;
    RoutineHandle m_ReConnectTickCoroutine;
    RoutineHandle m_ReConnect;
};
