#include "features/realtime/realtime_manager.h"

#include "base/json.h"
#include "engine/net/http_log.h"
#include "engine/net/web_socket.h"
#include "engine/services/device.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/model/tactics.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/message.h"
#include "net/network.h"
#include "net/network_screen.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "scenes/loading_scene.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr double PingSeconds = 30;
constexpr double ConnectTimeoutSeconds = 10;
constexpr float FirstReconnectDelay = 5;
constexpr int LastReconnectAttempt = CPVPRealTimeManager::TotalReconnectCount - 1;
constexpr int MaxResends = 5;
constexpr float RequestIndicatorDelay = 3;
/// The longest that the virtual clock waits for an answer that the battle server may never send.
constexpr std::chrono::milliseconds LongestAnswerWait{3000};

NetworkScreen* Screen() {
    const auto& screen = CNetwork::Instance()->Screen;
    return screen ? &*screen : nullptr;
}

void AskOnScreen(NetworkPrompt prompt) {
    if (NetworkScreen* screen = Screen()) screen->Ask(std::move(prompt));
}

const ResetHook s_ReleaseRealtime([] {
    if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::PRMInstance().Restart();
});

}  // namespace

CPVPRealTimeManager::CPVPRealTimeManager() = default;

CPvpRealtimeMatch& CPVPRealTimeManager::PvpRealtimeMatch() {
    if (!m_PvpRealtimeMatch) {
        m_PvpRealtimeMatch = GetNode()->GetComponent<CPvpRealtimeMatch>();
        if (!m_PvpRealtimeMatch) m_PvpRealtimeMatch = GetNode()->AddComponent<CPvpRealtimeMatch>();
    }
    return *m_PvpRealtimeMatch;
}

CPvpRealtimeRoom& CPVPRealTimeManager::PvpRealtimeRoom() {
    if (!m_PvpRealtimeRoom) {
        m_PvpRealtimeRoom = GetNode()->GetComponent<CPvpRealtimeRoom>();
        if (!m_PvpRealtimeRoom) m_PvpRealtimeRoom = GetNode()->AddComponent<CPvpRealtimeRoom>();
    }
    return *m_PvpRealtimeRoom;
}

CPvPRealtimeTactics& CPVPRealTimeManager::PvPRealtimeTactics() {
    if (!m_PvPRealtimeTactics) {
        m_PvPRealtimeTactics = GetNode()->GetComponent<CPvPRealtimeTactics>();
        if (!m_PvPRealtimeTactics) m_PvPRealtimeTactics = GetNode()->AddComponent<CPvPRealtimeTactics>();
    }
    return *m_PvPRealtimeTactics;
}

// The connection

bool CPVPRealTimeManager::IsConnected() const { return m_WebSocket && m_WebSocket->State() == WebSocketState::Open; }

int CPVPRealTimeManager::Latency() const { return m_WebSocket ? m_WebSocket->Latency().value_or(0) : 300; }

void CPVPRealTimeManager::Connect() {
    if (IsConnected()) return;

    IsDisconnect = false;
    ++m_Connections;
    WebSocketOptions options;
    options.Url = CProjectSetting::PVP_SERVER_URL();
    options.PingInterval = PingSeconds;
    options.ConnectTimeout = ConnectTimeoutSeconds;
    options.OnOpen = Guard([this] {
        CDebug::Log("Connected to the pvp server.");
        ConnectEnd();
    });
    options.OnMessage = Guard([this](const std::string& frame) { OnMessageReceived(frame); });
    options.OnError = Guard([this](const std::string& error) {
        CDebug::Log("The pvp server's socket failed: " + error);
        m_IsWebsocketError = true;
    });
    // It follows every error too.
    options.OnClosed = Guard([this](int, const std::string&) { OnClosed(); });
    m_WebSocket = MakeShared<WebSocket>(std::move(options));
    CPvpHandler::SetHandler();
}

Routine CPVPRealTimeManager::StartConnect() {
    while (IsDisconnect) co_await NextFrame();
    m_IsWebsocketError = false;
    Connect();
    while (!IsConnected()) {
        if (m_IsWebsocketError || !m_WebSocket) {
            m_IsWebsocketError = false;
            co_return;
        }
        co_await NextFrame();
    }
}

void CPVPRealTimeManager::OnMessageReceived(const std::string& frame) {
    if (!m_AnswerWaits.empty())
        if (const auto header = TryFromJson<CPvpWebResponseError>(frame)) m_AnswerWaits.erase(header->Command);
    m_ReceivedMessageQ.push_back(frame);
    if (!m_CoReceiveMessage) m_CoReceiveMessage = Run(CoResponseMessage());
}

void CPVPRealTimeManager::OnClosed() {
    m_AnswerWaits.clear();
    IsLogin = false;
    if (!IsDisconnect) return StartReconnect();
    CDebug::Log("Disconnected pvp server.");
    Clear();
}

void CPVPRealTimeManager::Disconnect(float seconds) {
    if (!m_WebSocket) return;
    IsDisconnect = true;
    m_CoDisconnect.Stop();
    m_CoDisconnect = Run(CoDisconnect(seconds));
}

Routine CPVPRealTimeManager::CoDisconnect(float seconds) {
    if (seconds > 0) co_await WaitRealSeconds(seconds);
    // The server may have hung up meanwhile, and its close has already cleared the session.
    if (!m_WebSocket) co_return;
    // Letting go of the socket closes it without a word, so the close is handled here.
    m_WebSocket->Close();
    m_WebSocket = nullptr;
    OnClosed();
}

void CPVPRealTimeManager::StartReconnect() {
    if (m_ReconnectCount >= 1) return;
    m_CoReconnect.Stop();
    m_CoReconnect = Run(CoReconnect());
}

void CPVPRealTimeManager::StopReconnect() {
    if (!m_CoReconnect) return;
    m_CoReconnect.Stop();
    SetForceBlock(false);
}

Routine CPVPRealTimeManager::CoReconnect() {
    CDebug::LogFormat("Network reachability : {0}", int(Device::Get().Network()));
    SetForceBlock(true);
    co_await WaitRealSeconds(FirstReconnectDelay);
    RequestClear();
    for (m_ReconnectCount = 1;; ++m_ReconnectCount) {
        if (IsConnected() || m_ReconnectCount > LastReconnectAttempt) co_return ConnectEnd();
        CDebug::LogFormat("Reconnecting... Try : {0}", m_ReconnectCount);
        Connect();
        // A socket that opens meanwhile ends this at once, through `ConnectEnd`.
        co_await WaitRealSeconds(ReconnectDelay);
    }
}

void CPVPRealTimeManager::ConnectEnd() {
    if (m_ReconnectCount < 1) return;

    const bool connected = IsConnected();
    CDebug::LogFormat("[{0}] Reconnect End : {1}", connected ? "Success" : "Failed", m_ReconnectCount);
    m_ReconnectCount = 0;
    // Stopping the routine may be stopping the caller: everything else is done first.
    if (connected) {
        m_CoPvpLogin.Stop();
        m_CoPvpLogin = Run(CoLoginAgain());
    } else {
        ShowErrorPopup(MATCH_ERROR_LOG::MEL_ERROR);
    }
    StopReconnect();
}

Routine CPVPRealTimeManager::CoLoginAgain() {
    co_await StartPvpLogin();
    // The room's notices carry no packet number, so the new login cannot ask for those that the lost connection took
    // (a pick of the battle users, a ready): the room is asked for again, and the server tells it as it stands. A
    // match that has begun, or whose notices are already waiting, is the match's own to catch up with.
    const auto room = PvpRealtimeRoom().CurrentRoomData;
    if (!IsLogin || !room || PvpRealtimeMatch().IsMatchStarted) co_return;
    if (std::ranges::any_of(m_ReceivedNotiQ, [](const auto& notice) { return notice->Num > 0; })) co_return;
    CPvpWebRequest_RoomEnter again;
    again.MatchUID = room->MatchUID;
    again.Password = room->Password;
    co_await Request(std::move(again));
}

// Login and logout

Routine CPVPRealTimeManager::StartPvpLogin() {
    if (IsLogin) co_return;
    co_await StartConnect();
    if (!IsConnected()) co_return;

    CPvpRealtimeMatch& match = PvpRealtimeMatch();
    CPvpWebRequest_PvpLogin login;
    login.ServerGroupUID = CPlayer::ServerGroupUID;
    login.UserUID = CPlayer::UserUID();
    login.SessionID = CNetwork::Instance()->SessionID();
    login.MatchSessionID = LastMatchSessionID;
    login.MatchUID = match.MatchUID;
    // The server tells again what followed the last notice of the match that came, applied or still waiting.
    int heard = match.MatchNum;
    if (match.MatchUID >= 1)
        for (const auto& notice : m_ReceivedNotiQ) heard = std::max(heard, notice->Num);
    login.Num = heard + 1;
    if (!co_await Request(std::move(login))) co_return;

    if (co_await Request(CPvpWebRequest_PvpUserInfo())) PvpRealtimeMatch().CheckMatchFinished();
}

void CPVPRealTimeManager::PvpLogout() {
    if (!IsConnected()) return Clear();

    if (!m_PvpRealtimeEnterData || m_PvpRealtimeEnterData->m_MatchType == MATCH_TYPE::NORMAL) {
        PvpRealtimeMatch().MatchFinished();
        PvpRealtimeRoom().ExitRoomWithoutNotify();
    }

    float delay = 0;
    if (IsLogin) {
        IsLogin = false;
        SendDirect(CPvpWebRequest_PvpLogout());
        delay = 0.5f;
    }
    Disconnect(delay);
}

void CPVPRealTimeManager::SendDirect(const CPvpWebRequestBase& request) {
    if (!IsConnected()) {
        CDebug::LogFormat("State : {0}", m_WebSocket ? int(m_WebSocket->State()) : -1);
        return;
    }
    m_WebSocket->Send(request.ToFrame());
}

// Requests

void CPVPRealTimeManager::LogRequest(PVP_COMMAND command) { CDebug::LogFormat("Request : [{0}]", command); }

Routine CPVPRealTimeManager::CoRequest(Shared<CPvpWebRequestBase> request, Shared<IResult> result) {
    const PVP_COMMAND command = request->Command;
    while (m_IsLock && !m_ReceivedNotiQ.empty()) {
        if (!m_WebSocket) co_return result->Done();
        co_await NextFrame();
    }

    ++m_IsNotiLockCount;
    const std::string frame = request->ToFrame();
    const int connection = m_Connections;
    for (bool resend = true; resend;) {
        resend = false;
        CDebug::LogFormat("Step 1: [{0}] {1}", command, result->ResendCount);

        while (!IsConnected()) {
            // The teardown has put the lock count back to 0.
            if (!m_WebSocket) co_return result->Done();
            co_await NextFrame();
        }
        CDebug::LogFormat("Step 2: [{0}] {1}", command, result->ResendCount);

        // The user information completes the login that has just been answered on its connection. On another one,
        // whether it goes out again or goes out at last because that connection went before it could, it would come
        // before the new connection's login and be refused, so it then waits for that login like any other request.
        const bool partOfLogin =
            command == PVP_COMMAND::PVP_LOGIN || (command == PVP_COMMAND::PVP_USER_INFO && connection == m_Connections);
        if (!partOfLogin) {
            while (!IsLogin) {
                if (!m_WebSocket) co_return result->Done();
                co_await NextFrame();
            }
        }
        CDebug::LogFormat("Step 3: [{0}] {1}", command, result->ResendCount);

        if (!request->CanSend()) {
            CDebug::LogWarning(Format("[{0}] ({1}) Cannot send.", command, result->ResendCount));
            break;
        }

        if (CDebug::IsDebug()) CDebug::Log(Format("[{0}] ({1}) ", command, result->ResendCount) + Redacted(frame));
        BlockerRequest(true);
        m_PvpResultDic.insert_or_assign(command, result);
        if (IsConnected()) {
            m_AnswerWaits.insert_or_assign(command, OutstandingIo::BeginAtMost(LongestAnswerWait));
            m_WebSocket->Send(frame);
        }

        // A later request of the same command takes over the entry; this one waits on until the command is
        // answered, and then, having no answer of its own, goes out again.
        while (m_PvpResultDic.contains(command)) co_await NextFrame();
        BlockerRequest(false);

        if (!result->ResData) {
            CDebug::LogWarning(Format("not found ResData : {0}", command));
            resend = result->ResendCount++ < MaxResends;
            continue;
        }
        try {
            if (result->IsError())
                result->ResData->OnError(*request);
            else
                result->ResData->OnApply(*request);
        } catch (const std::exception& failure) {
            if (HttpLogger* const log = GetHttpLogger())
                log->Exception("CHttpGame", "Client Response", &failure);
            else
                CDebug::LogError(Format("CHttpGame Client Response [{0}]: {1}", command, failure.what()));
        }
    }

    if (result->ResendCount > MaxResends - 1) CDebug::LogWarning(Format("[{0}] was sent too often.", command));
    result->Done();
    co_await NextFrame();
    m_IsNotiLockCount = std::max(0, m_IsNotiLockCount - 1);
}

void CPVPRealTimeManager::BlockerRequest(bool block) {
    m_BlockRequestCount = block ? m_BlockRequestCount + 1 : std::max(0, m_BlockRequestCount - 1);
    RefreshBlocker();
}

void CPVPRealTimeManager::RefreshBlocker() {
    m_IsLock = m_BlockRequestCount > 0;
    if (m_ForcedBlock) return;
    if (NetworkScreen* screen = Screen()) screen->Indicator(m_IsLock, RequestIndicatorDelay);
}

void CPVPRealTimeManager::SetForceBlock(bool block) {
    m_ForcedBlock = block;
    if (NetworkScreen* screen = Screen()) {
        // Held as the manager's own: a count over the windows open now would miss those that open meanwhile, and
        // an entry and a reconnect that both hold it, released once by the end of the session, would leave them
        // locked.
        screen->BlockWindows(Handle<Object>(this), block);
        screen->Indicator(block, 0);
    }
}

// The frames that arrive

Shared<CPvpWebResponseBase> CPVPRealTimeManager::CheckResponse(std::string_view frame) {
    auto fallback = MakeShared<CPvpWebResponseBase>();
    const auto header = TryFromJson<CPvpWebResponseError>(frame);
    if (!header) {
        fallback->message = std::string(frame);
        fallback->code = -1;
        CDebug::LogError("Response Exception: " + Redacted(frame));
        return fallback;
    }

    Shared<CPvpWebResponseBase> answer = CPvpHandler::CheckHandler(header->Command, frame);
    if (header->status == 200) {
        if (answer && CDebug::IsDebug())
            CDebug::Log((answer->IsError() ? "Response Error " : "Response Message ") + Redacted(frame));
        return answer;
    }
    if (!answer) return nullptr;
    if (header->status == 400 || header->status == 500) {
        if (answer->code == 0) {
            answer->message = std::string(frame);
            answer->code = -1;
        }
    } else {
        answer->code = int(MATCH_ERROR_LOG::MEL_ERROR);
    }
    return answer;
}

Routine CPVPRealTimeManager::CoResponseMessage() {
    while (!m_ReceivedMessageQ.empty()) {
        const std::string frame = std::move(m_ReceivedMessageQ.front());
        m_ReceivedMessageQ.pop_front();
        try {
            const auto answer = CheckResponse(frame);
            // An unreadable frame ends the session; the frames behind it go with the logout's clear.
            if (!answer || answer->code < 0) {
                m_CoReceiveMessage = {};
                co_return ShowErrorPopup(MATCH_ERROR_LOG::MEL_ERROR, answer.Get());
            }
            Dispatch(answer);
        } catch (const std::exception& failure) {
            CDebug::LogWarning(
                Format("A frame of the pvp server could not be handled: {0} {1}", Redacted(frame), failure.what()));
            ShowErrorPopup(MATCH_ERROR_LOG::MEL_ERROR);
        }
        co_await EndOfFrame();
    }
    m_CoReceiveMessage = {};
}

void CPVPRealTimeManager::Dispatch(const Shared<CPvpWebResponseBase>& answer) {
    if (const auto pending = m_PvpResultDic.find(answer->Command); pending != m_PvpResultDic.end()) {
        const Shared<IResult> result = pending->second;
        m_PvpResultDic.erase(pending);
        result->Response(answer);
        return;
    }
    m_ReceivedNotiQ.push_back(answer);
    if (!m_CoReceiveNoti) m_CoReceiveNoti = Run(CoResponseNoti());
}

Routine CPVPRealTimeManager::CoResponseNoti() {
    // A run starts once the requests in progress have applied their answers; once started it goes on, one notice a
    // frame in the order they came, whatever requests its notices make.
    while (m_IsNotiLockCount > 0) co_await NextFrame();
    while (!m_ReceivedNotiQ.empty()) {
        const Shared<CPvpWebResponseBase> notice = m_ReceivedNotiQ.front();
        m_ReceivedNotiQ.pop_front();
        try {
            notice->OnNotify();
        } catch (const std::exception& failure) {
            // One bad notice spoils itself only; the ones behind it still count.
            CDebug::LogWarning(Format("[{0}] OnNotify failed: {1}", notice->Command, failure.what()));
        }
        co_await EndOfFrame();
    }
    m_CoReceiveNoti = {};
}

// Errors

void CPVPRealTimeManager::HandleMatchError(MATCH_ERROR_LOG code, const CPvpWebResponseBase* answer) {
    if (IsNull()) return;
    CPVPRealTimeManager& manager = PRMInstance();
    const auto toLobby = [] { Notify(IEventType::PVP_REAL_TIME_LOGIN_FAIL); };
    const std::string errorText = GetML(Format("MATCH_ERROR_MESSAGE_{0}", int(code)));

    using enum MATCH_ERROR_LOG;
    switch (code) {
        case MEL_LOGIN_INVALID_SESSION:
            manager.PvpLogout();
            return NetworkOutPopup(GetML("SYS_INVALID_SESSION"), toLobby);
        case MEL_NOT_MATCH: manager.PvpRealtimeMatch().MatchFinished(); return NetworkOutPopup(errorText);
        case MEL_SERVER_MAINTENANCE:
            manager.PvpLogout();
            return NetworkOutPopup(GetML("SYS_REALTIME_ARENA_SERVER_MAINTENANCE_ALERT_MES"), toLobby);
        case MEL_MATCH_NOT_OPEN: manager.PvpLogout(); return NetworkOutPopup(errorText, toLobby);
        default: manager.ShowErrorPopup(code, answer);
    }
}

void CPVPRealTimeManager::ShowErrorPopup(MATCH_ERROR_LOG code, const CPvpWebResponseBase* answer) {
    if (const auto* login = dynamic_cast<const CPvpWebResponse_PvpLogin*>(answer);
        login && !login->BanEndTime.empty()) {
        const TimeSpan left = CExtension::ParseDateTime(login->BanEndTime) - CPlayer::ServerTime_RealTime();
        PvpLogout();
        AskOnScreen({.Title = GetML("SYS_PVP_REALTIME_ENTER_PENALTY_TITLE"),
                     .Message = GetML("SYS_PVP_REALTIME_ENTER_PENALTY_DESC_1", login->BanLevel,
                                      CUtilUI::GetRemainTimeText(std::max(left, TimeSpan::Zero())))});
        return;
    }

    const int number = int(code);
    if (number > 1000) {
        const std::string key = Format("MATCH_ERROR_MESSAGE_{0}", number);
        // A refusal that the session outlives is told in the ordinary notice box, not the connection's own.
        if (const std::string text = GetML(key); text != key)
            AskOnScreen(
                {.Title = GetML("SYS_DEFAULT_NOTIFY"), .Message = text, .Yes = GetML("SYS_OK"), .Ordinary = true});
        return;
    }
    if (number == 0) return;

    PvpLogout();
    std::string text = GetML("SYS_DISCONNECTED_SERVER");
    if (CDebug::IsDebug()) text += answer ? Format("\n[{0}]\n{1}", code, answer->message) : Format("\n[{0}]", code);
    // What the session had open goes with it: a room's create popup left over the lobby would send into nothing.
    NetworkOutPopup(text, [] {
        CUIManager::Instance().CloseAllNotification();
        if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
        CUIManager::MoveToHome();
    });
}

void CPVPRealTimeManager::NetworkOutPopup(const std::string& text, Action onClose) {
    AskOnScreen({.Title = GetML("SYS_DEFAULT_NOTIFY"), .Message = text, .OnButton = [onClose](bool) {
                     if (onClose) onClose();
                 }});
}

// Events

void CPVPRealTimeManager::AttachEvent(IEventHandler* handler) {
    if (!handler) return;
    auto observer = MakeShared<CBaseOpserver>();
    observer->AttachEvent(handler);
    m_Events.push_back({handler, std::move(observer)});
}

void CPVPRealTimeManager::DetachEvent(IEventHandler* handler) {
    if (handler) m_RemoveEvents.push_back(handler);
}

void CPVPRealTimeManager::Notify(IEventType type, const EventArgs& args) {
    if (IsNull()) return;
    CPVPRealTimeManager& manager = PRMInstance();
    for (IEventHandler* handler : std::exchange(manager.m_RemoveEvents, {})) {
        const auto found = std::ranges::find(manager.m_Events, handler, &Listener::Handler);
        if (found != manager.m_Events.end()) manager.m_Events.erase(found);
    }
    // A copy, so that who hears this one is settled before anyone answers. A handler that is gone is dropped from the
    // list instead.
    const std::vector<Listener> listeners = manager.m_Events;
    for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
        if (listener->Observer->HasHandlers()) {
            listener->Observer->Notify(type, args);
            continue;
        }
        const auto gone = std::ranges::find(manager.m_Events, listener->Observer, &Listener::Observer);
        if (gone != manager.m_Events.end()) manager.m_Events.erase(gone);
    }
}

// Resets

void CPVPRealTimeManager::NetworkClear() {
    m_WebSocket = nullptr;
    IsDisconnect = false;
    m_IsWebsocketError = false;
    RequestClear();
    m_AnswerWaits.clear();
    m_ReceivedMessageQ.clear();
    m_ReceivedNotiQ.clear();
    m_IsNotiLockCount = 0;
    m_BlockRequestCount = 0;
    RefreshBlocker();
    if (m_ForcedBlock) SetForceBlock(false);
    StopReconnect();
}

void CPVPRealTimeManager::Clear() {
    NetworkClear();
    IsLogin = false;
    LastMatchSessionID.clear();
    PvPRealtimeTactics().Release();
    PvpRealtimeMatch().Release();
    PvpRealtimeRoom().Release();
    m_PvpRealtimeUserInfoDic.clear();
    GlobalBanCharacterList.clear();
    GlobalBanInfoList.clear();
}

void CPVPRealTimeManager::Release() {
    ClearEvents();
    StopGameEnter();
    Clear();
    m_CoReceiveMessage = {};
    m_CoReceiveNoti = {};
    m_CoReconnect = {};
    StopAllRoutines();
}

void CPVPRealTimeManager::Restart() {
    Release();
    m_PvpRealtimeEnterData.reset();
    MyMatchUserUID = 0;
    m_PvpServerDate = DateTime::Min();
    m_nPvpDeltaUnscaledTime = 0;
    m_PvpRealTimeFavoriteCharacterIDList.clear();
    MatchRewardDataList.clear();
    MatchFirstRewardInfoList.clear();
    MatchSeasonFirstRewardInfoList.clear();
    MatchRankingInfo.reset();
    PvPRealtimeTactics().Reset();
    PvpRealtimeMatch().LastMatchUID = 0;
}
