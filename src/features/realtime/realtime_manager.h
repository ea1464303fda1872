#pragma once

#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "data/characters/character_records.h"
#include "data/pvp/realtime_records.h"
#include "engine/scene/main_thread.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/messages/protocol.h"
#include "features/realtime/messages/standing_records.h"
#include "foundation/observer.h"
#include "foundation/singleton.h"

#include <deque>

class CPvPRealtimeTactics;
class CPvpRealtimeMatch;
class CPvpRealtimeRoom;
class CPvpRealtimeUserData;
class CUIIllust;
class WebSocket;
struct CCharacterTemplet;
struct CPvpWebRequest_RoomCreate;

/// What the player enters the real-time battle for.
struct CPVPRealTimeEnterData {
    MATCH_TYPE m_MatchType{};
    Row<CPVPRealTimeScheduleTemplet> m_RealTimeScheduleTemplet = nullptr;
};

/// The session with the battle server: its socket, requests and notices, and what it has told of the season.
class Json;
struct TypeInfo;

class CPVPRealTimeManager : public CSingletonBehaviour<CPVPRealTimeManager> {
public:
    using Action = std::function<void()>;

    static constexpr int TotalReconnectCount = 4;  ///< The attempt that is no longer made.
    static constexpr float ReconnectDelay = 10;
    static constexpr int MAX_RANKING_POINT = 2000000000;
    static constexpr int PVP_REALTIME_DUNGEON_ID = 9999991;
    static constexpr int PVP_REALTIME_PRESEASON_ID = 99999;
    static constexpr int PVP_REALTIME_FRIEND_ID = CPVPRealTimeScheduleTemplet::FriendlyMatchID;
    static constexpr float PVP_REALTIME_GAME_ENTER_TIMEOUT_SEC = 120;
    static constexpr float PVP_REALTIME_GAME_READY_TIMEOUT_SEC = 120;
    static constexpr int PVP_REALTIME_DISSONANCE_3BUFF = 3;
    static constexpr int PVP_REALTIME_DISSONANCE_4BUFF = 4;

    CPVPRealTimeManager();

    /// How requests write their 64-bit numbers: the battle server reads one whose path names a "UID" as a text of
    /// digits, and every other one as a number. Answers are read without it.
    struct UIDConverter {
        static bool CanConvert(const TypeInfo& type);
        /// `path` holds the enclosing members and list places, so `BattleUserList[0].MatchUserUID` is one.
        static Json WriteJson(const TypeInfo& type, const Json& value, const std::string& path);
        /// A text of decimal digits is that number; any other token leaves `existing`.
        static int64_t ReadJson(const Json& token, int64_t existing);
    };

    static CPVPRealTimeManager& PRMInstance() { return *Instance(); }

    CPvpRealtimeMatch& PvpRealtimeMatch();
    CPvpRealtimeMatch& CurrentMatchInfo() { return PvpRealtimeMatch(); }
    CPvpRealtimeRoom& PvpRealtimeRoom();
    CPvPRealtimeTactics& PvPRealtimeTactics();

    // The connection

    bool IsConnected() const;
    /// In milliseconds.
    int Latency() const;
    void Connect();
    /// Ends once the socket is open or has failed.
    Routine StartConnect();
    /// Closes after that many seconds, and then clears.
    void Disconnect(float seconds);
    void StartReconnect();
    void StopReconnect();

    /// `IsLogin` tells how it went.
    Routine StartPvpLogin();
    void PvpLogout();

    /// The requests that were waiting for an answer are sent again.
    void RequestClear() { m_PvpResultDic.clear(); }
    void NetworkClear();
    /// Forgets the session. The entry, the favourites, the rankings and the rewards stay.
    void Clear();
    void Release();
    /// Forgets everything, the entry and the rewards too: the game is starting again.
    void Restart();

    // Requests

    /// It goes out once the player is logged in, and again after a reconnection.
    template <class R>
    Shared<PvpResult<typename R::Answer>> Request(R request) {
        const auto result = MakeShared<PvpResult<typename R::Answer>>();
        LogRequest(request.Command);
        Run(CoRequest(MakeShared<R>(std::move(request)), result));
        return result;
    }

    /// Opens a room of the player's, and says whether the player is in it. A create whose answer the connection lost
    /// has made the room all the same: the server refuses the create sent again, and holds the player in that room,
    /// which the login on the new connection named and which is then asked for.
    RoutineOf<bool> CoCreateRoom(CPvpWebRequest_RoomCreate request);

    /// Null, or with a negative `code`, for a frame that ends the session.
    static Shared<CPvpWebResponseBase> CheckResponse(std::string_view frame);
    void BlockerRequest(bool block);
    void SetForceBlock(bool block);

    static void HandleMatchError(MATCH_ERROR_LOG code, const CPvpWebResponseBase* answer = nullptr);
    void ShowErrorPopup(MATCH_ERROR_LOG code, const CPvpWebResponseBase* answer = nullptr);
    static void NetworkOutPopup(const std::string& text, Action onClose = {});

    // Events go to the latest handler first. Attaching or detaching does not change who gets the present one.

    void AttachEvent(IEventHandler* handler);
    /// It is taken off before the next event.
    void DetachEvent(IEventHandler* handler);
    void ClearEvents() {
        m_Events.clear();
        m_RemoveEvents.clear();
    }
    static void Notify(IEventType type, const EventArgs& args = {});
    /// Attachments, a handler attached twice counted twice.
    size_t ListenerCount() const { return m_Events.size(); }

    // Entering, and a game's start and end

    /// `room` is one to go straight into; `autoMatch` opens the rematch window.
    void EnterPvpRealtime(CPVPRealTimeEnterData entry, std::optional<WSPvpRoomData> room = {}, bool autoMatch = false,
                          bool reEnter = false);
    void ReEnterPvpRealtime(bool autoMatch);
    bool IsOpenPvpRealtime(MATCH_TYPE type, PVP_REALTIME_LEAGUE_TYPE league, bool showMessage);
    /// Without a login the callback is not called: an entry is made, on the friendly rooms' schedule or the week of
    /// `league`, which ends in its own window (the tactics league's in its team window, or with `autoMatch` in the
    /// matching) or tells the player why not.
    void PvpLoginWithCallback(MATCH_TYPE type, const Action& callback,
                              PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE,
                              bool autoMatch = false);
    void SetPvpRealtimeEnterData(CPVPRealTimeEnterData entry) { m_PvpRealtimeEnterData = entry; }
    bool IsEntering() const { return bool(m_CoPvpEnter); }
    void StartGameEnter();
    void StopGameEnter() { m_CoStartGame.Stop(); }
    void StartBattlePvpRealTime();
    /// Sends the result of this side's battle, which is over. When the server refuses it and does not end the match
    /// itself soon after, the match ends without a result, so that the battle can be left.
    void RequestGameResult(int64_t winnerUID) { Run(CoRequestGameResult(winnerUID)); }
    /// 0 is a draw.
    void SetGameResult(int64_t winnerUID);
    void HandleGameEnterTimeout() { AbandonGame("Realtime PVP GameEnter timeout."); }
    void HandleGameReadyTimeout() { AbandonGame("Realtime PVP GameReady timeout."); }

    // The season that was entered

    Row<CPVPRealTimeScheduleTemplet> PVPRealTimeScheduleTemplet() const;
    PVP_REALTIME_LEAGUE_TYPE LeagueType() const { return Season().LeagueType; }
    int SeasonID() const { return Season().ID; }
    MATCH_TYPE MatchType() const { return m_PvpRealtimeEnterData.value_or(CPVPRealTimeEnterData()).m_MatchType; }
    /// The week of the entered league, or of the master league before one is entered, that runs now.
    Row<CPVPRealTimeScheduleTemplet> CurrentWeekSchedule() const;
    bool IsSeasonPlaying() const;
    int PLACEMENT_COUNT() const;

    /// Runs on in whole seconds; `DateTime::Min()` until a login has told it.
    DateTime PvpServerTime() const;
    void SetPvpServerTime(DateTime time);

    // Users

    Shared<CPvpRealtimeUserData> GetUserData(int64_t uid) const { return m_PvpRealtimeUserInfoDic.ValueOr(uid); }
    Shared<CPvpRealtimeUserData> GetMyUserData() const { return GetUserData(MyMatchUserUID); }
    Shared<CPvpRealtimeUserData> AddUserData(const WSPvpUserBaseData& data);
    void SetUserDataList(const std::vector<WSPvpRealtimeUserData>& users);
    void SetMyUserInfo(const WSPvpMatchUserData& data);
    const std::vector<int>& PvpRealTimeFavoriteCharacterIDList() const { return m_PvpRealTimeFavoriteCharacterIDList; }
    void SetFavoriteCharacterIDList(std::vector<int> ids) { m_PvpRealTimeFavoriteCharacterIDList = std::move(ids); }

    // Bans, and the characters to choose from

    void SetGlobalBanInfo(std::vector<CPVPRealtimeBanInfo> bans);
    const std::vector<int>& SeasonBanCharacterList() const { return Season().GlobalBanCharacterList; }
    const std::vector<CHARACTER_ELEMENT_TYPE>& BanElementList() const { return Season().GlobalBanElementList; }
    const std::vector<CHARACTER_CLASS_TYPE>& BanClassList() const { return Season().GlobalBanClassList; }
    OrderedSet<int> GetTotalBan() const;
    bool IsElementOrClassBanned(int characterID) const;
    std::vector<Row<CCharacterTemplet>> GetPVPRealTimeCharacterList(DRAFT_STATE state) const;
    static Handle<CUIIllust> GetPVPIllust(Handle<CUIIllust> illust, Handle<Node> parent, int characterID,
                                          bool draftPlacement, bool draftScale);

    // Rankings and rewards

    void SetMatchRankingInfo(std::optional<WSMatchRankingInfo> info) { MatchRankingInfo = info; }
    void SetMatchReward(std::vector<WSMatchRewardData> rewards) { MatchRewardDataList = std::move(rewards); }
    void SetMatchFirstRewardInfo(std::vector<WSMatchFirstRewardData> first, std::vector<WSMatchFirstRewardData> season);
    static bool CanGetReward(const WSMatchRewardData& reward, bool weekReward);
    bool CanGetReward(bool weekReward) const { return GetMatchRewardData(weekReward) != nullptr; }
    bool CanAnyGetReward() const { return CanGetReward(true) || CanGetReward(false); }
    const WSMatchRewardData* GetMatchRewardData(bool weekReward) const;
    static void ReceiveMatchReward(WSMatchRewardData& reward, bool weekReward);

    bool IsLogin = false;
    bool IsDisconnect = false;  ///< The client itself is closing the socket.
    std::string LastMatchSessionID;
    int64_t MyMatchUserUID = 0;
    int UNLOCK_ACCOUNT_LEVEL = 0;
    int UNLOCK_CHARACTER_COUNT = 0;
    int m_nDeckBattlePower = 0;  ///< Of the tactics team that matching was started with.
    OrderedSet<int> GlobalBanCharacterList;
    std::vector<CPVPRealtimeBanInfo> GlobalBanInfoList;  ///< By reason.
    std::vector<WSMatchRewardData> MatchRewardDataList;
    std::vector<WSMatchFirstRewardData> MatchFirstRewardInfoList;
    std::vector<WSMatchFirstRewardData> MatchSeasonFirstRewardInfoList;
    std::optional<WSMatchRankingInfo> MatchRankingInfo;

protected:
    void OnDestroy() override { m_WebSocket.Reset(); }

private:
    /// Each handler has an observer of its own, which knows when it is gone.
    struct Listener {
        IEventHandler* Handler;
        Shared<CBaseOpserver> Observer;
    };

    /// Sends at once, with nothing to wait for.
    void SendDirect(const CPvpWebRequestBase& request);
    void OnMessageReceived(const std::string& frame);
    void OnClosed();
    void ConnectEnd();
    Routine CoDisconnect(float seconds);
    Routine CoReconnect();
    Routine CoLoginAgain();
    static void LogRequest(PVP_COMMAND command);
    Routine CoRequest(Shared<CPvpWebRequestBase> request, Shared<IResult> result);
    Routine CoResponseMessage();
    Routine CoResponseNoti();
    void Dispatch(const Shared<CPvpWebResponseBase>& answer);
    void RefreshBlocker();

    Routine CoEnterPvp(std::optional<WSPvpRoomData> room, bool autoMatch, bool reEnter);
    RoutineOf<bool> CoLoadLeague();
    Routine CoEnterRoom(WSPvpRoomData room);
    Routine CoRejoinHeldRoom();
    void OpenFirstWindow(bool autoMatch, bool reEnter);
    Routine CoReEnter(bool autoMatch);
    Routine CoRequestGameResult(int64_t winnerUID);
    Routine CoStartGame();
    void AbandonGame(std::string_view reason);

    /// A blank one without an entry.
    const CPVPRealTimeScheduleTemplet& Season() const;

    Shared<WebSocket> m_WebSocket;  ///< Null once the session has been torn down.
    std::unordered_map<PVP_COMMAND, Shared<IResult>> m_PvpResultDic;
    /// On the virtual clock the game stands still while a request waits for its answer, as it does for any other
    /// request, so that the battle server's speed does not decide how much of a draft's or a turn's time it takes.
    /// Each ends as a frame of its command arrives, or the connection goes, or after a bound.
    std::unordered_map<PVP_COMMAND, OutstandingIo> m_AnswerWaits;
    std::deque<std::string> m_ReceivedMessageQ;
    std::deque<Shared<CPvpWebResponseBase>> m_ReceivedNotiQ;
    int m_ReconnectCount = 0;
    int m_IsNotiLockCount = 0;    ///< Requests in progress; notices wait for them.
    int m_BlockRequestCount = 0;  ///< Requests sent and not yet answered.
    bool m_IsLock = false;        ///< Whether there are any.
    bool m_ForcedBlock = false;
    bool m_IsWebsocketError = false;  ///< Since the connect wait began.
    /// Sockets made so far: the one that a request began on.
    int m_Connections = 0;
    RoutineHandle m_CoReceiveMessage;
    RoutineHandle m_CoReceiveNoti;
    RoutineHandle m_CoReconnect;
    RoutineHandle m_CoDisconnect;
    RoutineHandle m_CoPvpEnter;
    RoutineHandle m_CoPvpLogin;
    RoutineHandle m_CoStartGame;

    Handle<CPvpRealtimeMatch> m_PvpRealtimeMatch;
    Handle<CPvpRealtimeRoom> m_PvpRealtimeRoom;
    Handle<CPvPRealtimeTactics> m_PvPRealtimeTactics;
    std::vector<Listener> m_Events;
    std::vector<IEventHandler*> m_RemoveEvents;

    std::optional<CPVPRealTimeEnterData> m_PvpRealtimeEnterData;
    DateTime m_PvpServerDate;
    int64_t m_nPvpDeltaUnscaledTime = 0;
    OrderedMap<int64_t, Shared<CPvpRealtimeUserData>> m_PvpRealtimeUserInfoDic;
    std::vector<int> m_PvpRealTimeFavoriteCharacterIDList;
};
