#pragma once

#include "foundation/singleton.h"
#include "net/http_game.h"
#include "net/request_builders.h"

class CClientErrorManager;
class NetworkScreen;
struct WSMaintenanceData;

/// The front door of every request to the game and identity services. See docs/requests.md.
class CNetwork : public CSingletonBehaviour<CNetwork>, public RequestBuilders {
public:
    enum class SERVER_TYPE { ST_NONE, ST_GAME, ST_CHAT, ST_PVP };

    /// Makes the gate afresh. Start-up calls it before the first request.
    static void Initialize();

    /// The awaitable form. The request is on its way whether or not anybody waits for it.
    template <class R>
    static NetworkRequest<typename R::Answer> Request(NetworkServiceType service, R request) {
        return NetworkRequest<typename R::Answer>(Send(service, MakeShared<R>(std::move(request))));
    }

    template <class R>
    static NetworkRequest<typename R::Answer> Request(R request) {
        return Request(NetworkServiceType::GameService, std::move(request));
    }

    /// The callback form. The callback, which may be null, runs only on success.
    template <class R>
    static void Request(NetworkServiceType service, R request, OnAnswer<typename R::Answer> callback) {
        Send(service, MakeShared<R>(std::move(request)), [callback](const Shared<CWebResponseBase>& answer) {
            if (callback) callback(answer.As<typename R::Answer>());
        });
    }

    template <class R>
    static void Request(R request, OnAnswer<typename R::Answer> callback) {
        Request(NetworkServiceType::GameService, std::move(request), std::move(callback));
    }

    // The session

    void SetLogin(std::string sessionID, int nonce);
    const std::string& SessionID() const { return m_SessionID; }

    /// Every call uses one up.
    int Nonce();
    void SetNonce(int nonce) { m_CurrentNonce = nonce; }

    bool IsConnected() const { return m_HttpGame.IsConnected(); }
    CHttpGame& HttpGame() { return m_HttpGame; }
    void SetDirectSend() { m_HttpGame.SetDirectSend(); }

    /// Cutting the game connection ends every request in flight. None of them is applied, done or called back.
    void DisconnectServer(SERVER_TYPE server);
    void DisconnectGame() { DisconnectServer(SERVER_TYPE::ST_GAME); }
    void DisconnectServerAll();
    void Logout();

    // Loading the account

    /// Waits out any maintenance, fills the player model, and calls back if all of it arrived.
    void RequestUserInfo(std::function<void()> callback);
    void RequestMaintenance(std::function<void()> callback);
    /// Writes the notice of a maintenance with the time that it has left to run.
    static void SetMessage(const WSMaintenanceData& maintenance, NetworkScreen& box, TimeSpan remaining);

    /// Whether the server's day is no longer `LoginDay`. The last second of a day counts as the next.
    bool IsDayChange() const;

    /// The server's day of the month when the user information was last applied; 0 before that.
    int LoginDay = 0;

    /// The account is being reloaded for a new day.
    bool IsChangingDay = false;

    Handle<CClientErrorManager> ClientErrorMgr;

    /// The game's windows, unless a test puts something else here.
    Shared<NetworkScreen> Screen;

protected:
    void OnCreated() override;

private:
    friend class RequestBuilders;

    static Shared<NetworkRequestState> Send(NetworkServiceType service, Shared<CWebRequestBase> request);
    static void Send(NetworkServiceType service, Shared<CWebRequestBase> request, OnAnswer<CWebResponseBase> callback);

    /// Stamps the request, unless the day has changed.
    bool Admit(CWebRequestBase& request);

    /// When true, the reload for the new day has been started and the request must not go out.
    bool IsChangedDay(const WebCommandInfo& command);

    Routine AutoCloseIndicator();
    Routine CoChangeDay();
    RoutineOf<bool> CoMaintenance();
    RoutineOf<bool> CoUserInfo();
    RoutineOf<bool> UserInfoStep();
    Routine CoResponseUserInfo();

    CHttpGame m_HttpGame;
    std::string m_SessionID;
    int m_CurrentNonce = 0;
    RoutineHandle m_DayChange;
    OnAnswer<CWebRES_UserTutorialStep> CWebRES_UserTutorialStep_CallBack;
};
