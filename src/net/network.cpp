/*
 * Lets requests out to the HTTP client once they carry the session ID and a new nonce, and turns
 * them away when the server's day has moved on from the login day. Both Send forms go through
 * Admit, whose day check may start the routine that reloads the account. SetLogin supplies the
 * session and the nonce from which later requests are stamped. Disconnecting the game stops this
 * object's routines, the reload among them.
 */
#include "net/network.h"

#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "net/client_error_manager.h"
#include "net/network_error_manager.h"
#include "net/network_screen.h"
#include "net/web_socket_manager.h"
#include "player/player.h"

void CNetwork::OnCreated() {
    CSingletonBehaviour::OnCreated();
    ClientErrorMgr = GetNode()->GetOrAddComponent<CClientErrorManager>();
    CNetworkErrorManager::Instance().Initialize(*ClientErrorMgr);
    Screen = NetworkScreen::OfTheGame();
}

void CNetwork::Initialize() { Instance()->m_HttpGame.Init(); }

Shared<NetworkRequestState> CNetwork::Send(NetworkServiceType service, Shared<CWebRequestBase> request) {
    const Handle<CNetwork> network = Instance();
    const auto result = MakeShared<NetworkRequestState>();
    // A refused request comes back done but not succeeded, so a routine awaiting it goes on at
    // once.
    if (network && network->Admit(*request))
        network->Run(network->m_HttpGame.CoRequest(service, request, result));
    else
        result->IsDone = true;
    return result;
}

void CNetwork::Send(NetworkServiceType service, Shared<CWebRequestBase> request, OnAnswer<CWebResponseBase> callback) {
    const Handle<CNetwork> network = Instance();
    if (network && network->Admit(*request)) network->m_HttpGame.Request(service, request, std::move(callback));
}

bool CNetwork::Admit(CWebRequestBase& request) {
    // Checked before stamping, so a refused request uses up no nonce.
    if (IsChangedDay(request.CommandInfo())) return false;
    request.SessionID = m_SessionID;
    request.Nonce = Nonce();
    return true;
}

void CNetwork::SetLogin(std::string sessionID, int nonce) {
    m_SessionID = std::move(sessionID);
    m_CurrentNonce = nonce;
    IsChangingDay = false;
}

// Counts up before giving the number: after SetLogin with 7, the first request carries 8. The sum
// is unsigned because signed overflow is undefined, so 2147483647 wraps round to the lowest int.
int CNetwork::Nonce() { return m_CurrentNonce = int(unsigned(m_CurrentNonce) + 1); }

bool CNetwork::IsDayChange() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // With LoginDay 14, 23:59:58 on the 14th is still the same day; at 23:59:59 the second test
    // sees the 15th.
    return LoginDay != now.Day() || LoginDay != now.AddSeconds(1).Day();
}

bool CNetwork::IsChangedDay(const WebCommandInfo& command) {
    if (LoginDay == 0 || !IsDayChange() || Screen->IsInIntro()) return false;
    if (CTutorialManager::Instance().IsTutorial) return false;  // While one runs, the day never changes.

    // A remains battle cannot be completed on another day, whatever the answer's class says.
    const bool endsRemainsBattle = command.Command == "dungeon/complete" && Screen->IsInRemainsBattle();
    if (command.SkipCheckDay && !endsRemainsBattle) return false;

    // While this handle is set, further requests are refused without starting a second reload.
    if (m_DayChange) return true;
    IsChangingDay = true;
    Screen->LockWindows(true);
    Screen->Indicator(true, 0);
    m_DayChange = Run(CoChangeDay());
    Run(AutoCloseIndicator());
    return true;
}

Routine CNetwork::AutoCloseIndicator() {
    co_await WaitSeconds(3);
    Screen->Indicator(false, 0);
}

void CNetwork::DisconnectServer(SERVER_TYPE server) {
    if (server == SERVER_TYPE::ST_PVP) {
        if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::PRMInstance().PvpLogout();
    } else if (server == SERVER_TYPE::ST_CHAT) {
        if (const auto chat = CWebSocketManager::Instance()) chat->Disconnect();
    } else if (server == SERVER_TYPE::ST_GAME) {
        StopAllRoutines();
        // The stopped reload can no longer clear this itself.
        IsChangingDay = false;
        m_HttpGame.Disconnect();
    }
}

void CNetwork::DisconnectServerAll() {
    for (const auto server : {SERVER_TYPE::ST_GAME, SERVER_TYPE::ST_CHAT, SERVER_TYPE::ST_PVP})
        DisconnectServer(server);
}

void CNetwork::Logout() {
    IsChangingDay = false;
    DisconnectServerAll();
}
