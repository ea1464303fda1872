/*
 * Opens the chat socket, hands its text frames to the chatting manager and tries to bring a lost
 * connection back until logout. A send without a connection, a socket error or an unreadable frame
 * starts a repeating check that pings before its first wait, while a close plans a single delayed
 * check. Both lead to ReConnect, which replaces the socket only after the ping is answered.
 * IsLogOut is the shared stop switch: Disconnect sets it, WebScocketConnect clears it.
 */
#include "net/web_socket_manager.h"

#include "features/chat/chatting_manager.h"
#include "foundation/debug.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"

void CWebSocketManager::WebScocketConnect(std::function<void()> onOpen) {
    IsLogOut = false;
    CDebug::Log("WebSocket WebScocketConnect!");

    WebSocketOptions options;
    options.Url = CProjectSetting::CHAT_SERVER_URL();
    m_OpenAction = std::move(onOpen);
    options.OnOpen = Guard([this] {
        m_bIsReConnect = false;
        // The action is copied to a local first, so it stays alive even if running it replaces
        // m_OpenAction.
        if (const std::function<void()> onOpen = m_OpenAction) onOpen();
    });
    options.OnMessage = Guard([this](const std::string& text) {
        if (!CChattingManager::Instance().ResponseMessage(text, 0, true)) ConnectAgain();
    });
    options.OnError = Guard([this](const std::string& error) { OnError(error); });
    options.OnClosed = Guard([this](int, const std::string& reason) { OnClosed(reason); });
    webSocket = std::make_unique<WebSocket>(std::move(options));
}

bool CWebSocketManager::IsConnect() const {
    return webSocket &&
           (webSocket->State() == WebSocketState::Open || webSocket->State() == WebSocketState::Connecting);
}

// 300 stands for no socket at all; a socket whose latency has no value gives 0.
int CWebSocketManager::GetLatency() const { return webSocket ? webSocket->Latency().value_or(0) : 300; }

void CWebSocketManager::Disconnect() {
    // Set before the close below, so that OnClosed returns early and plans no new check.
    IsLogOut = true;
    m_bIsReConnect = false;
    m_ReConnectTickCoroutine.Stop();
    m_ReConnect.Stop();
    CChattingManager::Instance().InitChat();
    if (webSocket) webSocket->Close();
}

void CWebSocketManager::Send(std::string text) {
    if (!IsConnect()) return ConnectionCheck_Tick();

    if (CDebug::IsDebug()) CDebug::Log("Message" + Redacted(text));
    webSocket->Send(std::move(text));
}

void CWebSocketManager::OnClosed(const std::string& reason) {
    CDebug::Log("WebSocket OnClosed! : " + reason);
    if (IsLogOut) return;

    m_ReConnectTickCoroutine.Stop();
    // Only a check still waiting holds back a new one. One that has run does not: when it reconnected, the socket
    // it opened may close again later, and that close needs a check of its own or the chat would stay shut.
    if (!m_ReConnect) m_ReConnect = RunAfter(RECONNECT_TIME, [this] { OnChangeCheckState(); });
    CChattingManager::Instance().ChatServerDisconnect();
}

void CWebSocketManager::OnError(const std::string& error) {
    CDebug::Log("WebSocket OnError! : " + error);
    if (!m_bIsReConnect) ConnectionCheck_Tick();
}

void CWebSocketManager::ConnectAgain() {
    if (IsLogOut) return;
    CDebug::LogWarning("A frame of the chat server could not be read: the chat connects again");
    // The socket must go first: while IsConnect still held, the check would clear its flag and not
    // ping.
    Reset();
    ConnectionCheck_Tick();
}

void CWebSocketManager::ConnectionCheck_Tick() {
    if (IsLogOut) return;

    m_bIsReConnect = true;
    m_ReConnectTickCoroutine.Stop();
    m_ReConnectTickCoroutine = Run(CoCheckConnection());
}

Routine CWebSocketManager::CoCheckConnection() {
    while (m_bIsReConnect) {
        if (IsConnect())
            m_bIsReConnect = false;
        else
            ReConnect();
        // Once connected, the loop waits here one last time and then ends; without a connection it
        // pings again after 600 seconds.
        co_await WaitSeconds(RECONNECT_TIME);
    }
}

void CWebSocketManager::OnChangeCheckState() {
    if (!IsConnect()) ReConnect();
}

void CWebSocketManager::ReConnect() {
    CWebREQ_Ping ping;
    ping.UseRequestLock = false;
    CNetwork::Request(ping, Guard([this](const Shared<CWebRES_Ping>&) {
                          // A logout can fall between the ping and its answer, and must not open
                          // the chat again.
                          if (IsLogOut) return;
                          Reset();
                          CChattingManager::Instance().ConnectChatServer();
                      }));
}
