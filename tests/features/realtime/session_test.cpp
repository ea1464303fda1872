/*
 * Runs the real-time match client against a scripted battle server in the same process, over a
 * real web socket. The base fixture points the client at that server, records the events it
 * raises, and keeps the frames the server reads; derived fixtures override Answer to script a
 * draft, a dropped line, a broken frame, a refusal or a slow reply. Answer runs beside the test,
 * which meanwhile steps the client and polls its state, so what both sides touch is guarded by a
 * mutex or atomic. A test logs in first, sends a request, steps until a condition holds, and then
 * checks the client's state, its prompts and the recorded frames.
 */
#include "base/json.h"
#include "battle/rules/formula.h"
#include "data/table_test.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The login answer carries this UID as text, while the user lists carry it as a number, so the
// client has to match the two forms.
constexpr int64_t SessionMe = 11;
constexpr int64_t SessionRival = 22;

/// A battle server that answers by a script of its own, over a real web socket.
struct RealtimeSessionTest : TableTest, IEventHandler {
    // The members are built before this body runs, so BattleServer already has an address to give.
    // The server data has to name that address before a login opens a connection.
    RealtimeSessionTest() {
        LoadSampleTables();
        CNetwork::Instance()->Screen = Screen;
        const auto server = MakeShared<ServerDataV2>();
        server->PvpServer = BattleServer.Url("ws");
        CProjectSetting::SetCurrentServerData(server);
        Manager().AttachEvent(this);
    }

    // This body runs before the members are destroyed, so the manager is released while the event
    // list and the server still exist. The null check leaves alone a manager that is already gone.
    ~RealtimeSessionTest() override {
        if (!CPVPRealTimeManager::IsNull()) Manager().Release();
    }

    // Keeps the events in the order they were raised; tests count them, and one checks which event
    // follows directly on another.
    void HandleEvent(IEventType type, const EventArgs&) override { Events.push_back(type); }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }

    // Runs the login to its end. The client asks for the user information as part of it, which is
    // why a test can read the favourite characters straight after this returns.
    void LogIn() {
        Manager().Run(Manager().StartPvpLogin());
        ASSERT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }

    /// Steps until the client has done with what it was sent, and then a little more.
    [[nodiscard]] bool Until(const std::function<bool()>& done) { return StepUntilReally(done, 30); }

    // Copies the matching frames under the lock, so the caller can read them while the server goes
    // on recording. They come in order of arrival over all connections: after one reconnect, index
    // 1 of the logins is the second connection's.
    std::vector<Json> Received(int command) {
        const std::scoped_lock lock(m_Mutex);
        std::vector<Json> frames;
        for (const Json& frame : m_Received) {
            if (frame["Command"] == Json(command)) frames.push_back(frame);
        }
        return frames;
    }

    // Builds a successful message, with code 0. A refusal is made by parsing this text back and
    // setting another code on it.
    static std::string Frame(int command, Json::Object members = {}) {
        Json frame(std::move(members));
        frame.Set("Command", command);
        frame.Set("code", 0);
        return frame.ToString();
    }

    // Gives the characters consecutive UIDs from firstUID, in the order of the ids: {2000001,
    // 2000002} with 101 gives 101 to the first and 102 to the second. Tests that look a character
    // up by UID depend on that order.
    static Json Characters(std::initializer_list<int> ids, int64_t firstUID) {
        Json::Array characters;
        for (const int id : ids)
            characters.push_back(Json::Object{{"CharUID", firstUID++},
                                              {"CharID", id},
                                              {"First", 1},
                                              {"Second", 1},
                                              {"Ultimate", 1},
                                              {"ChainPassive", 1}});
        return characters;
    }

    /// What the server says to one frame; false hangs up.
    virtual bool Answer(PeerConnection& client, const Json& frame, int connection) {
        const int command = int(frame["Command"].AsInt64());
        // Derived scripts pass on the commands they do not handle, so the login, the user
        // information and the logout behave alike in the fixtures that leave them alone.
        switch (PVP_COMMAND(command)) {
            case PVP_COMMAND::PVP_LOGIN:
                // The session is named after the connection, session-1 for the first and session-2
                // for the second, so that a test can tell which login gave the client the session
                // it later sends.
                client.WriteFrame(Frame(command, {{"MatchSessionID", "session-" + std::to_string(connection)},
                                                  {"MatchUserUID", std::to_string(SessionMe)},
                                                  {"ServerTime", "2026-12-28T12:00:00Z"}}));
                return true;
            case PVP_COMMAND::PVP_USER_INFO:
                client.WriteFrame(Frame(
                    command, {{"MatchUserData", Json::Object{{"UserData", Json::Object{{"MatchUserUID", SessionMe}}}}},
                              {"FavoriteCharList", Json::Array{2000001}}}));
                return true;
            // A logout gets no answer frame: the server just hangs up, and the client must take
            // that as the end it asked for.
            case PVP_COMMAND::PVP_LOGOUT: return false;
            // Any other command is acknowledged with a bare success, which completes the request
            // without bringing data.
            default: client.WriteFrame(Frame(command)); return true;
        }
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    std::vector<IEventType> Events;

private:
    // Guards m_Received, which the connection handler fills while the test reads it through
    // Received.
    std::mutex m_Mutex;
    std::vector<Json> m_Received;
    // Raised before use, so the first connection is number 1; the scripts compare against that 1
    // to act on the first connection alone.
    std::atomic<int> m_Connections = 0;

protected:
    // Declared last, because its handler uses the mutex, the frame list and the counter: members
    // are built in order and destroyed in reverse, so those three exist before the server does and
    // outlive it.
    LoopbackPeer BattleServer{[this](PeerConnection& client) {
        const int connection = ++m_Connections;
        if (!client.AcceptWebSocket()) return;
        // Serves one connection, frame by frame, until the client's side ends or Answer returns
        // false.
        while (const auto text = client.ReadFrame()) {
            const Json frame = Json::Parse(*text);
            {
                // The frame is recorded before it is answered, so a request the server hangs up on
                // still counts, and a test that has seen an answer can rely on finding its
                // request. The lock ends with this block: an Answer that holds back its reply
                // would otherwise block Received in the test that is meant to release it.
                const std::scoped_lock lock(m_Mutex);
                m_Received.push_back(frame);
            }
            if (!Answer(client, frame, connection)) return;
        }
    }};
};

/// Plays the other side of a ranked match: the rival picks second.
struct RealtimeDraftTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        const int command = int(frame["Command"].AsInt64());
        // Sends a message the client did not ask for. Each takes the next Num from a count that
        // runs on over the whole match: the catch is 1, the game's entry 2, the ban 3, the two
        // picks 4 and 5.
        const auto notice = [&](PVP_COMMAND number, Json::Object members) {
            members.emplace_back("Num", ++m_Num);
            client.WriteFrame(Frame(int(number), std::move(members)));
        };
        using enum PVP_COMMAND;
        switch (PVP_COMMAND(command)) {
            // The catch follows directly on the user information, so a match begins as a result of
            // the login, with no request for one from the test.
            case PVP_USER_INFO:
                RealtimeSessionTest::Answer(client, frame, connection);
                notice(PVP_NOTI_MATCH_CATCH, {{"MatchUID", 900},
                                              {"UserList", Json::Array{Json::Object{{"MatchUserUID", SessionMe}},
                                                                       Json::Object{{"MatchUserUID", SessionRival}}}}});
                return true;
            case PVP_GAME_ENTER:
                client.WriteFrame(Frame(command));
                // The seed fixes the battle's random numbers, so the test can expect an exact
                // draw. The player's characters get UIDs from 101 and the rival's from 201, which
                // keeps the two sides apart in lookups by UID.
                notice(PVP_NOTI_GAME_ENTER,
                       {{"Seed", 42},
                        {"MatchUserList",
                         Json::Array{Json::Object{{"UserData", Json::Object{{"MatchUserUID", SessionMe}}},
                                                  {"CharList", Characters({2000001, 2000002}, 101)}},
                                     Json::Object{{"UserData", Json::Object{{"MatchUserUID", SessionRival}}},
                                                  {"CharList", Characters({2000003, 2000004}, 201)}}}}});
                return true;
            case PVP_BAN_CHARACTER:
                client.WriteFrame(Frame(command));
                // The lists stand in the order of the players: first what the client just sent,
                // then the rival's fixed ban. Echoing the request shows that the client's choice
                // really reached the server.
                notice(PVP_NOTI_BAN_CHARACTER, {{"BanCharList", Json::Array{frame["CharList"], Json::Array{2000005}}}});
                return true;
            case PVP_PICK_CHARACTER:
                client.WriteFrame(Frame(command));
                // One pick from the client brings three notices in a row: its own pick, the
                // rival's pick of 2000003, and the end of the picking. The draft therefore reaches
                // the last ban without a further request.
                notice(PVP_NOTI_PICK_CHARACTER,
                       {{"CharList", frame["CharList"]}, {"NextOrderUID", SessionRival}, {"NextStep", 2}});
                notice(PVP_NOTI_PICK_CHARACTER,
                       {{"CharList", Json::Array{2000003}}, {"NextOrderUID", SessionRival}, {"NextStep", 3}});
                notice(PVP_NOTI_PICK_CHARACTER_COMPLETE, {});
                return true;
            case PVP_LAST_BAN_CHARACTER:
                client.WriteFrame(Frame(command));
                // Each side bans the other's only pick: the test sends 2000003, and the rival's
                // entry is 2000001.
                notice(PVP_NOTI_LAST_BAN_CHARACTER,
                       {{"PickCharList", Json::Array{Json::Array{2000001}, Json::Array{2000003}}},
                        {"BanCharList", Json::Array{frame["CharList"], Json::Array{2000001}}}});
                return true;
            case PVP_DECK_POSITION:
                client.WriteFrame(Frame(command));
                notice(PVP_NOTI_DECK_POSITION, {{"PickCharList", Json::Array{frame["CharList"], Json::Array{2000003}}},
                                                {"AceCharList", Json::Array{frame["AceCharID"], 2000003}}});
                return true;
            // The text is no valid JSON, but the socket stays open, so the client's own logout can
            // still be seen arriving.
            case PVP_RANKING_LIST: client.WriteFrame("{ this is not a frame"); return true;
            default: return RealtimeSessionTest::Answer(client, frame, connection);
        }
    }

    // Touched by Answer alone, so it needs no lock.
    int m_Num = 0;
};

}  // namespace

// Each step sends one request and then waits for the state its notice brings, not for the bare
// answer. Sending the next request earlier would run ahead of the draft.
TEST_F(RealtimeDraftTest, AMatchRunsFromTheCatchThroughTheDraftAndABrokenFrameEndsTheSession) {
    ExpectError("Response Exception");  // the unreadable frame
    LogIn();
    EXPECT_EQ(Manager().LastMatchSessionID, "session-1");
    EXPECT_EQ(Manager().PvpRealTimeFavoriteCharacterIDList(), std::vector{2000001});
    EXPECT_EQ(Manager().PvpServerTime(), DateTime::Parse("2026-12-28T12:00:00Z"));
    ASSERT_TRUE(Until([&] { return Match().IsMatchStarted; }));
    EXPECT_EQ(Match().MatchUID, 900);
    EXPECT_TRUE(Match().IsMyTurn()) << "the first of the catch notice picks first";

    Manager().StartGameEnter();
    ASSERT_TRUE(Until([&] { return Match().IsGameEnter(); }));
    // Taken once and read again after later notices, so those notices have to change this same
    // object and not put another in its place.
    const auto mine = Match().GetMatchInfo(TEAM_TYPE::USER);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->m_CharacterList.size(), 2u);
    // 668 is the first number drawn with the notice's seed of 42. A draw made anywhere before this
    // one would shift the sequence and change the value.
    int first = 0;
    ASSERT_TRUE(CPvpRealtimeMatch::GetRandomRange(0, 1000, first));
    EXPECT_EQ(first, 668);

    Manager().Request(CPvpWebRequest_BanCharacter(2000004));
    ASSERT_TRUE(Until([&] { return Match().CurrentDraftState == DRAFT_STATE::PICKPHASE; }));
    // A player's entry holds the ban that player made, not the one suffered: the rival's is
    // 2000005, while the test's own 2000004 shows up as a character that can no longer be
    // selected.
    EXPECT_EQ(Match().GetMatchInfo(TEAM_TYPE::ENEMY)->GetPrebanCharacterID(), 2000005);
    EXPECT_FALSE(Match().CanSelectCharacter(2000004));

    Manager().Request(CPvpWebRequest_PickCharacter(2000001));
    ASSERT_TRUE(Until([&] { return Match().CurrentDraftState == DRAFT_STATE::LASTBANPHASE; }));
    // The total list gathers both sides' picks in the order of their notices, the player's 2000001
    // before the rival's 2000003.
    EXPECT_EQ(Match().TotalCharacterList, (std::vector{2000001, 2000003}));
    EXPECT_EQ(Match().GetMatchInfo(TEAM_TYPE::ENEMY)->m_PickCharacterIDList, std::vector{2000003});
    // Finds the first of the pick events; the read event has to follow it with nothing in between.
    const auto picked = std::ranges::find(Events, IEventType::PVP_REAL_TIME_PICK_CHARACTER);
    ASSERT_NE(picked, Events.end());
    EXPECT_EQ(*std::next(picked), IEventType::PVP_REAL_TIME_PICK_CHARACTER_READ);

    Manager().Request(CPvpWebRequest_LastBanCharacter(2000003));
    ASSERT_TRUE(Until([&] { return Match().CurrentDraftState == DRAFT_STATE::DECKPOSITION; }));
    EXPECT_EQ(mine->GetLastbanCharacterID(), 2000003);

    CPvpWebRequest_DeckPosition order;
    order.CharList = {2000001};
    order.AceCharID = 2000001;
    Manager().Request(order);
    ASSERT_TRUE(Until([&] { return Match().CurrentDraftState == DRAFT_STATE::COMPLETE; }));
    ASSERT_EQ(mine->GetBattleCharacters().size(), 1u);
    // The deck names the character by its id, and the battle uses the UID from the entry notice:
    // 2000001 was the first of the list numbered from 101.
    EXPECT_EQ(mine->GetBattleCharacters()[0]->UID, 101);
    EXPECT_EQ(mine->m_nLeaderCharacterID, 2000001);
    // 201 is the first UID of the rival's list, so it has to lead back to the rival.
    EXPECT_EQ(Match().GetMatchUserByCharacterUID(201), SessionRival);
    EXPECT_EQ(Received(int(PVP_COMMAND::PVP_DECK_POSITION)).at(0)["AceCharID"], Json(2000001));

    // The answer to the next request cannot be read: the session ends, and with it the match.
    Manager().Request(CPvpWebRequest_RankingList());
    // The prompt is the sign that the client has given up the session; the login and match flags
    // checked next must be cleared by then, before the socket has closed.
    ASSERT_TRUE(Until([&] { return !Screen->Prompts.empty(); }));
    EXPECT_TRUE(Screen->Prompts[0].Message.starts_with(GetML("SYS_DISCONNECTED_SERVER")));
    EXPECT_FALSE(Manager().IsLogin);
    EXPECT_FALSE(Match().IsMatchStarted);
    // Ending the match leaves the battle's random generator in place, unlike the match state
    // itself.
    EXPECT_TRUE(CPvpRealtimeMatch::m_BattleRandom);
    ASSERT_TRUE(Until([&] { return Received(int(PVP_COMMAND::PVP_LOGOUT)).size() == 1; }));
    ASSERT_TRUE(Until([&] { return !Manager().IsConnected(); }));

    // The server's hang-up came before the client's own: it is not taken for a dropped line.
    EXPECT_FALSE(StepUntilReally([&] { return Screen->WindowsBlocked(); }, 1));
}

namespace {

/// Hangs up on the first ranking request, and answers it on the next connection.
struct RealtimeReconnectTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        if (frame["Command"] != Json(int(PVP_COMMAND::PVP_RANKING_LIST)))
            return RealtimeSessionTest::Answer(client, frame, connection);
        // The request was recorded before this hang-up, so the test finds it twice: once from each
        // connection.
        if (connection == 1) return false;
        client.WriteFrame(
            Frame(int(PVP_COMMAND::PVP_RANKING_LIST),
                  {{"RankingInfo", Json::Array{Json::Object{{"MatchUserUID", SessionRival}, {"Rank", 1}}}}}));
        return true;
    }
};

}  // namespace

// The result object handed out before the drop has to survive it: the test keeps that one object
// and finds the answer in it after the request went out on the second connection.
TEST_F(RealtimeReconnectTest, ADroppedSocketIsReconnectedAndTheWaitingRequestSentAgain) {
    LogIn();
    CPvpWebRequest_RankingList ranking;
    // With a member set on the request, the comparison of the two recorded frames also shows that
    // the second sending carries its contents unchanged.
    ranking.LeagueType = 1;
    const auto sent = Manager().Request(ranking);
    ASSERT_TRUE(StepUntilReally([&] { return sent->IsDone; }, 60));

    EXPECT_TRUE(sent->IsSucceeded);
    EXPECT_EQ(sent->ResendCount, 1);
    ASSERT_TRUE(sent->Answer);
    ASSERT_TRUE(sent->Answer->RankingInfo);
    ASSERT_EQ(sent->Answer->RankingInfo->size(), 1u);
    EXPECT_EQ(sent->Answer->RankingInfo->at(0).MatchUserUID, SessionRival);

    const auto logins = Received(int(PVP_COMMAND::PVP_LOGIN));
    ASSERT_EQ(logins.size(), 2u);
    // The second connection hands out session-2, so session-1 in its login can only be what the
    // client kept from the first.
    EXPECT_EQ(logins[1]["MatchSessionID"], Json("session-1")) << "the new login carries the old session";
    const auto rankings = Received(int(PVP_COMMAND::PVP_RANKING_LIST));
    ASSERT_EQ(rankings.size(), 2u);
    EXPECT_EQ(rankings[0], rankings[1]);
    // A drop that is mended goes by without a word to the player.
    EXPECT_TRUE(Screen->Prompts.empty());
}

namespace {

/// Hangs up on the second user information of the first connection, and refuses one that comes before its
/// connection's login, as the battle server does.
struct RealtimeUserInfoAgainTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        const auto command = PVP_COMMAND(frame["Command"].AsInt64());
        // Noted as soon as the login frame arrives, so user information is accepted if it comes
        // behind the login on the same connection.
        if (command == PVP_COMMAND::PVP_LOGIN) LoggedInOn = connection;
        if (command != PVP_COMMAND::PVP_USER_INFO) return RealtimeSessionTest::Answer(client, frame, connection);
        // The first user information belongs to the login itself; the second is the test's request
        // and is cut off. The count rises on connection 1 alone, as the right side is not
        // evaluated for later ones.
        if (connection == 1 && ++m_FirstConnectionInfos == 2) return false;
        // After the reconnect this still holds 1 until the new login arrives, so user information
        // sent ahead of it on connection 2 is refused and counted.
        if (LoggedInOn != connection) {
            ++Refused;
            Json refused = Json::Parse(Frame(int(command)));
            refused.Set("code", int(MATCH_ERROR_LOG::MEL_LOGIN_INVALID_SESSION));
            client.WriteFrame(refused.ToString());
            return true;
        }
        return RealtimeSessionTest::Answer(client, frame, connection);
    }

    std::atomic<int> LoggedInOn = 0;
    std::atomic<int> Refused = 0;

private:
    // Changed for the first connection alone, so a single handler uses it and it need not be
    // atomic.
    int m_FirstConnectionInfos = 0;
};

}  // namespace

// The request repeats a command that the login also sends, so sending it again has to keep its
// place behind the new connection's login.
TEST_F(RealtimeUserInfoAgainTest, UserInformationSentAgainAfterAReconnectWaitsForTheNewLogin) {
    LogIn();
    const auto sent = Manager().Request(CPvpWebRequest_PvpUserInfo());
    ASSERT_TRUE(StepUntilReally([&] { return sent->IsDone; }, 60));

    // The count catches an early sending even if the client recovered from the refusal and the
    // request succeeded in the end.
    EXPECT_EQ(Refused, 0);
    EXPECT_TRUE(sent->IsSucceeded);
    EXPECT_EQ(sent->ResendCount, 1);
    EXPECT_EQ(Received(int(PVP_COMMAND::PVP_LOGIN)).size(), 2u);
    EXPECT_TRUE(Manager().IsLogin);
    EXPECT_TRUE(Screen->Prompts.empty());
}

namespace {

// Serves as the UID of both the room and the match caught in it.
constexpr int64_t RoomUID = 7001;

/// Opens the player's room; the catch of the match that its start begins comes cut short.
struct RealtimeRoomCatchTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        using enum PVP_COMMAND;
        const std::string caught =
            Frame(int(PVP_NOTI_MATCH_CATCH), {{"Num", 1},
                                              {"MatchUID", RoomUID},
                                              {"UserList", Json::Array{Json::Object{{"MatchUserUID", SessionMe}},
                                                                       Json::Object{{"MatchUserUID", SessionRival}}}}});
        switch (PVP_COMMAND(frame["Command"].AsInt64())) {
            case PVP_ROOM_CREATE: client.WriteFrame(Frame(int(PVP_ROOM_CREATE), {{"MatchUID", RoomUID}})); return true;
            case PVP_ROOM_START:
                client.WriteFrame(Frame(int(PVP_ROOM_START)));
                // Half of the text lacks the closing brace of its object, so it cannot parse,
                // though it travels as a complete web socket frame. The answer to the start goes
                // out whole before it, so the failure comes from the notice and not from the
                // request.
                client.WriteFrame(caught.substr(0, caught.size() / 2));
                return true;
            default: return RealtimeSessionTest::Answer(client, frame, connection);
        }
    }
};

}  // namespace

// A frame that cannot be read ends the session, in a room as anywhere: the room and the match that it was starting go
// with it, and the player is told and sent home.
TEST_F(RealtimeRoomCatchTest, AnUnreadableFrameInARoomEndsTheSession) {
    ExpectError("Response Exception");  // the unreadable frame
    LogIn();
    CPvpWebRequest_RoomCreate create;
    create.Name = "Um9vZnRvcCBkdWVs";
    const auto opened = Manager().Request(create);
    ASSERT_TRUE(Until([&] { return opened->IsDone; }));
    // Opening the room already gives the match its UID, before any opponent is caught.
    ASSERT_EQ(Match().MatchUID, RoomUID);

    Manager().Request(CPvpWebRequest_RoomStart());
    ASSERT_TRUE(Until([&] { return !Screen->Prompts.empty(); }));
    EXPECT_TRUE(Screen->Prompts[0].Message.starts_with(GetML("SYS_DISCONNECTED_SERVER")));
    ASSERT_TRUE(Until([&] { return Received(int(PVP_COMMAND::PVP_LOGOUT)).size() == 1; }));
    ASSERT_TRUE(Until([&] { return !Manager().IsConnected(); }));
    EXPECT_FALSE(Manager().IsLogin);
    EXPECT_FALSE(Match().IsMatchStarted);
    // The room data goes together with the login and the match, so nothing is left that a later
    // connection could take for an open room.
    EXPECT_FALSE(Manager().PvpRealtimeRoom().CurrentRoomData);
    EXPECT_EQ(Received(int(PVP_COMMAND::PVP_LOGIN)).size(), 1u) << "no connection is made again";
}

namespace {

/// The room's match is caught whole; the next notice comes cut short and the one after it whole, behind it.
struct RealtimeNoticeGapTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        using enum PVP_COMMAND;
        const std::string caught =
            Frame(int(PVP_NOTI_MATCH_CATCH), {{"Num", 1},
                                              {"MatchUID", RoomUID},
                                              {"UserList", Json::Array{Json::Object{{"MatchUserUID", SessionMe}},
                                                                       Json::Object{{"MatchUserUID", SessionRival}}}}});
        const std::string turn =
            Frame(int(PVP_NOTI_SKILL_TURN), {{"Num", 2}, {"MatchUserUID", SessionMe}, {"TurnIndex", 1}});
        const std::string result = Frame(int(PVP_NOTI_SKILL_RESULT), {{"Num", 3}});
        switch (PVP_COMMAND(frame["Command"].AsInt64())) {
            case PVP_ROOM_CREATE: client.WriteFrame(Frame(int(PVP_ROOM_CREATE), {{"MatchUID", RoomUID}})); return true;
            case PVP_ROOM_START:
                client.WriteFrame(Frame(int(PVP_ROOM_START)));
                client.WriteFrame(caught);
                // The frames are written without a pause, so the whole result can already lie
                // behind the broken turn when the client fails to read it.
                client.WriteFrame(turn.substr(0, turn.size() / 2));
                client.WriteFrame(result);
                return true;
            default: return RealtimeSessionTest::Answer(client, frame, connection);
        }
    }
};

}  // namespace

// The frames behind an unreadable one wait in their queue, and the logout's clear takes them: the notice before it is
// applied, the one after it never is.
TEST_F(RealtimeNoticeGapTest, TheFramesBehindAnUnreadableOneAreNotHeard) {
    ExpectError("Response Exception");  // the unreadable frame
    LogIn();
    CPvpWebRequest_RoomCreate create;
    create.Name = "Um9vZnRvcCBkdWVs";
    const auto opened = Manager().Request(create);
    ASSERT_TRUE(Until([&] { return opened->IsDone; }));

    Manager().Request(CPvpWebRequest_RoomStart());
    ASSERT_TRUE(Until([&] { return !Screen->Prompts.empty(); }));
    EXPECT_TRUE(Screen->Prompts[0].Message.starts_with(GetML("SYS_DISCONNECTED_SERVER")));
    ASSERT_TRUE(Until([&] { return !Manager().IsConnected(); }));
    // Counted after the connection is gone, when no further frame can arrive to raise the event
    // late.
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_SKILLRESULT), 0)
        << "the skill result behind the broken turn is dropped";
    EXPECT_EQ(Received(int(PVP_COMMAND::PVP_LOGIN)).size(), 1u);
}

namespace {

/// Opens the player's room; the rival comes in and both are picked and ready while the first connection is cut (its
/// notices lost with it), and the room asked for on the next connection tells them.
struct RealtimeRoomAgainTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        using enum PVP_COMMAND;
        switch (PVP_COMMAND(frame["Command"].AsInt64())) {
            case PVP_ROOM_CREATE: client.WriteFrame(Frame(int(PVP_ROOM_CREATE), {{"MatchUID", RoomUID}})); return true;
            case PVP_RANKING_LIST:
                // The ranking request serves as the cue to cut the line: it is unrelated to the
                // room, so whatever the room learns afterwards comes from its being asked for
                // again.
                if (connection == 1) return false;
                return RealtimeSessionTest::Answer(client, frame, connection);
            case PVP_LOGIN:
                if (connection == 1) return RealtimeSessionTest::Answer(client, frame, connection);
                // Differs from the usual login answer by its MatchUID, which tells the client that
                // it still belongs to a room.
                client.WriteFrame(Frame(int(PVP_LOGIN), {{"MatchSessionID", "session-2"},
                                                         {"MatchUserUID", std::to_string(SessionMe)},
                                                         {"MatchUID", RoomUID}}));
                return true;
            case PVP_ROOM_ENTER:
                // The client has to send the room's UID as text; a number or another room would
                // end the connection.
                if (frame["MatchUID"] != Json(std::to_string(RoomUID))) return false;
                // Gives the room's whole present state, the members and the two ready players, in
                // place of the notices lost with the first connection.
                client.WriteFrame(Frame(
                    int(PVP_ROOM_ENTER),
                    {{"MasterUID", SessionMe},
                     {"UserList", Json::Array{Json::Object{{"MatchUserUID", SessionMe}},
                                              Json::Object{{"MatchUserUID", SessionRival}}}},
                     {"BattleUserList", Json::Array{Json::Object{{"MatchUserUID", SessionMe}, {"Ready", true}},
                                                    Json::Object{{"MatchUserUID", SessionRival}, {"Ready", true}}}}}));
                return true;
            default: return RealtimeSessionTest::Answer(client, frame, connection);
        }
    }
};

}  // namespace

// What happened in the room while the connection was away is not told again by the login: without the room asked for
// again, the master would never see the rival picked and ready, and could not start.
TEST_F(RealtimeRoomAgainTest, TheRoomIsAskedForAgainAfterANewConnection) {
    LogIn();
    CPvpWebRequest_RoomCreate create;
    create.Name = "Um9vZnRvcCBkdWVs";
    // The client has to keep the password the room was opened with, as entering the room again
    // asks for it.
    create.Password = "1234";
    const auto opened = Manager().Request(create);
    ASSERT_TRUE(Until([&] { return opened->IsDone; }));

    const auto ranking = Manager().Request(CPvpWebRequest_RankingList());
    ASSERT_TRUE(StepUntilReally([&] { return ranking->IsDone; }, 60));
    // Bound by reference, so the condition below sees the room data as it stands at each step,
    // even if entering the room puts new data in its place.
    const auto& room = Manager().PvpRealtimeRoom().CurrentRoomData;
    ASSERT_TRUE(room);
    ASSERT_TRUE(Until([&] { return room->CanStart(); }));
    // The index counts from 0 in the order of the battle list: 0 is the player and 1 the rival.
    EXPECT_EQ(room->GetBattleUserUID(1), SessionRival);
    EXPECT_TRUE(room->GetRoomUser(SessionRival));
    const auto asked = Received(int(PVP_COMMAND::PVP_ROOM_ENTER));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["Password"], Json("1234"));
    EXPECT_EQ(Match().MatchUID, RoomUID);
    EXPECT_TRUE(Screen->Prompts.empty());
}

namespace {

/// Refuses the ranking with a code of its own, and then ends the session with a logout notice.
struct RealtimeRefusalTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        if (frame["Command"] != Json(int(PVP_COMMAND::PVP_RANKING_LIST)))
            return RealtimeSessionTest::Answer(client, frame, connection);
        Json refused = Json::Parse(Frame(int(PVP_COMMAND::PVP_RANKING_LIST)));
        refused.Set("code", 1500);
        // The refusal and the logout leave together, but each has its own effect: the first fails
        // the one request, the second ends the session.
        client.WriteFrame(refused.ToString());
        Json logout = Json::Parse(Frame(int(PVP_COMMAND::PVP_LOGOUT)));
        logout.Set("code", int(MATCH_ERROR_LOG::MEL_LOGIN_INVALID_SESSION));
        client.WriteFrame(logout.ToString());
        return true;
    }
};

/// Holds its answers to a ranking list and to a battle turn until the test lets them go.
struct RealtimeBusyTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        const auto command = PVP_COMMAND(frame["Command"].AsInt64());
        // The wait blocks this connection's handler, so no later frame is read or recorded until
        // the test sets the flag.
        if (command == PVP_COMMAND::PVP_RANKING_LIST || command == PVP_COMMAND::PVP_SKILL_TURN) {
            while (!Released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return RealtimeSessionTest::Answer(client, frame, connection);
    }

    /// Sends the request, sees whether the busy indicator stands, dimming after 3 s, while the server holds the answer,
    /// and lets it go.
    template <class R>
    bool IsBusyWhileUnanswered(R request) {
        // Cleared before the request goes out; otherwise the server might answer before the
        // indicator could be looked at.
        Released = false;
        const int command = int(request.Command);
        // The same command may have been sent by an earlier call, so the wait is for one frame
        // more than before and not for the first.
        const size_t before = Received(command).size();
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return Received(command).size() > before; }));
        // The condition turns true on its sixth call, which gives the client a few steps with the
        // request unanswered before the indicator is read.
        int frames = 0;
        (void)StepUntilReally([&] { return ++frames > 5; });
        const bool busy = Screen->IndicatorDelay && *Screen->IndicatorDelay == 3;
        // Let go before waiting for the result, which cannot come while the server holds the
        // answer.
        Released = true;
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        EXPECT_FALSE(Screen->IndicatorDelay.has_value());
        return busy;
    }

    // Starts as true, so nothing is held back outside IsBusyWhileUnanswered.
    std::atomic<bool> Released = true;
};

}  // namespace

// Every request that waits for its answer holds the busy indicator, a battle turn's as much as a list's, and lets it
// go once answered, leaving no count behind for the next.
TEST_F(RealtimeBusyTest, EveryRequestInFlightHoldsTheBusyIndicatorUntilAnswered) {
    LogIn();
    EXPECT_TRUE(IsBusyWhileUnanswered(CPvpWebRequest_RankingList()));
    EXPECT_TRUE(IsBusyWhileUnanswered(CPvpWebRequest_SkillTurn()));
    EXPECT_TRUE(IsBusyWhileUnanswered(CPvpWebRequest_RankingList()));
}

TEST_F(RealtimeRefusalTest, ARefusedRequestKeepsTheSessionUntilTheServerEndsIt) {
    LogIn();
    const auto sent = Manager().Request(CPvpWebRequest_RankingList());
    ASSERT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
    // A refusal completes the request as failed; it is not a drop, so there is nothing to send
    // again.
    EXPECT_FALSE(sent->IsSucceeded);
    EXPECT_TRUE(sent->IsError());
    // Looked at before stepping on, because the logout notice is close behind and brings a prompt
    // of its own.
    EXPECT_TRUE(Screen->Prompts.empty()) << "a code above 1000 without a text of its own shows nothing";

    ASSERT_TRUE(Until([&] { return !Screen->Prompts.empty(); }));
    EXPECT_EQ(Screen->Prompts[0].Message, GetML("SYS_INVALID_SESSION"));
    EXPECT_FALSE(Manager().IsLogin);
    Screen->Press(true);
    // By the time the prompt is answered, the lost session must have been reported as a failed
    // login once and not twice.
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_LOGIN_FAIL), 1);
    ASSERT_TRUE(Until([&] { return !Manager().IsConnected(); }));
}

// The answer names only its command: of two requests of one command, the later holds the entry and takes the first
// answer, and the earlier goes out once more and takes the next.
TEST_F(RealtimeSessionTest, TwoRequestsOfOneCommandAreEachAnsweredAndTheFirstIsSentOnceMore) {
    LogIn();
    const auto first = Manager().Request(CPvpWebRequest_RankingList());
    const auto second = Manager().Request(CPvpWebRequest_RankingList());
    ASSERT_TRUE(StepUntilReally([&] { return first->IsDone && second->IsDone; }));

    EXPECT_TRUE(first->IsSucceeded);
    EXPECT_TRUE(second->IsSucceeded);
    EXPECT_EQ(first->ResendCount, 1);
    EXPECT_EQ(second->ResendCount, 0);
    (void)StepUntilReally([] { return false; }, 1);
    // The three are the first request, the second, and the first again. The steps just before run
    // out their limit, so that a fourth would have time to arrive.
    EXPECT_EQ(Received(int(PVP_COMMAND::PVP_RANKING_LIST)).size(), 3u)
        << "each sending beyond the three is a duplicate";
}

namespace {

/// Sends two notices of a skill's end ahead of the answer to a ranking list; a history asked meanwhile is answered
/// slowly, so that a notice handled before it is plainly not held back by it.
struct RealtimeNoticeHoldTest : RealtimeSessionTest {
    bool Answer(PeerConnection& client, const Json& frame, int connection) override {
        using enum PVP_COMMAND;
        switch (PVP_COMMAND(frame["Command"].AsInt64())) {
            case PVP_RANKING_LIST:
                // Both notices are on the wire ahead of the answer, so handling the frames
                // strictly as they arrive would raise the first event with the ranking still
                // unfinished.
                client.WriteFrame(Frame(int(PVP_NOTI_SKILL_RESULT), {{"Num", 1}}));
                client.WriteFrame(Frame(int(PVP_NOTI_SKILL_RESULT), {{"Num", 2}}));
                client.WriteFrame(Frame(int(PVP_RANKING_LIST)));
                return true;
            case PVP_MATCH_HISTORY_MASTER:
                // The delay keeps the history unanswered well past the handling of the second
                // notice; with a quick answer the test could not tell waiting from not waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                client.WriteFrame(Frame(int(PVP_MATCH_HISTORY_MASTER)));
                return true;
            default: return RealtimeSessionTest::Answer(client, frame, connection);
        }
    }

    void HandleEvent(IEventType type, const EventArgs& args) override {
        RealtimeSessionTest::HandleEvent(type, args);
        if (type != IEventType::PVP_REAL_TIME_SKILLRESULT) return;
        // An empty History marks the first notice. It notes whether the ranking was done and
        // begins a request from inside the event; the second then finds History set and notes
        // whether that request had finished.
        if (!History) {
            RankingDoneAtFirst = Ranking && Ranking->IsDone;
            History = Manager().Request(CPvpWebRequest_MatchHistoryMaster());
            return;
        }
        HistoryDoneAtSecond = History->IsDone;
    }

    Shared<PvpResult<CPvpWebResponse_RankingList>> Ranking;
    Shared<PvpResult<CPvpWebResponse_MatchHistory>> History;
    bool RankingDoneAtFirst = false;
    // Empty until the second notice is handled, so the test can wait for the notice itself and
    // read its finding afterwards.
    std::optional<bool> HistoryDoneAtSecond;
};

}  // namespace

// Notices that came while a request was on its way wait for its answer to be applied; once they are being worked
// through, a request that one of them begins holds back none of those behind it.
TEST_F(RealtimeNoticeHoldTest, ARunOfNoticesWaitsForTheRequestInProgressButNotForOneItBegins) {
    LogIn();
    Ranking = Manager().Request(CPvpWebRequest_RankingList());
    ASSERT_TRUE(Until([&] { return HistoryDoneAtSecond.has_value(); }));
    EXPECT_TRUE(RankingDoneAtFirst) << "the notices came ahead of the ranking's answer and waited for it";
    EXPECT_TRUE(Ranking->IsSucceeded);
    EXPECT_FALSE(*HistoryDoneAtSecond) << "the second notice waited for the request begun by the first";
    // The history is still on its way at this point; waiting for it shows that a request begun
    // inside an event is answered like any other.
    ASSERT_TRUE(Until([&] { return History->IsDone; }));
    EXPECT_TRUE(History->IsSucceeded);
}
