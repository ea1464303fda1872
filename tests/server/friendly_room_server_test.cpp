#include "data/pvp/pvp_tables.h"
#include "data/text/text_tables.h"
#include "engine/io/crypto.h"
#include "engine/net/web_socket.h"
#include "engine/scene/clock.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "net/project_setting.h"
#include "net/web_socket_manager.h"
#include "player/player.h"
#include "server/population.h"
#include "server/server_test.h"
#include "support/network_test.h"
#include "support/realtime_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_friendly.h"
#include "ui/pvp/pvp_room_create.h"

#include <deque>

namespace {

/// A friendly room that the player opens; the house's player comes in and fights there.
struct FriendlyRoomServerTest : ServerTest {
    explicit FriendlyRoomServerTest(const char* state = "pvp-realtime") {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
        Manager().SetPvpRealtimeEnterData({MATCH_TYPE::FRIENDLY, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(
                                                                     CPVPRealTimeManager::PVP_REALTIME_FRIEND_ID)});
        Manager().Run(Manager().StartPvpLogin());
        EXPECT_TRUE(StepUntilReally([&] { return Manager().IsLogin; }));
    }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeRoom& Rooms() { return Manager().PvpRealtimeRoom(); }
    Shared<CPvpRoomData> Room() { return Rooms().CurrentRoomData; }

    template <class R>
    bool Ask(R request) {
        const auto sent = Manager().Request(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return sent->IsDone; }));
        return sent->IsSucceeded;
    }

    void Until(const std::function<bool()>& done) { ASSERT_TRUE(StepUntilReally(done)); }

    void Open(const std::string& name, const std::string& password) {
        CPvpWebRequest_RoomCreate create;
        create.Name = Crypto::ToBase64(name);
        create.Password = password;
        ASSERT_TRUE(Ask(create));
        Until([&] { return Room() && Room()->GetRoomUserList().size() == 2; });
    }

    int64_t Me() const { return CPVPRealTimeManager::PRMInstance().MyMatchUserUID; }
    int64_t House() {
        for (const auto& user : Room()->GetRoomUserList())
            if (user->MatchUserUID != Me()) return user->MatchUserUID;
        return 0;
    }

    void Pick(std::vector<int64_t> users) {
        CPvpWebRequest_RoomPickUser pick;
        for (const int64_t uid : users) pick.BattleUserList.push_back({uid, true});  // the flags are not the client's
        ASSERT_TRUE(Ask(pick));
    }

    void Claim(const std::string& what) {
        ASSERT_FALSE(Screen->Prompts.empty()) << what;
        Screen->Prompts.clear();
    }
};

}  // namespace

TEST_F(FriendlyRoomServerTest, TheHouseJoinsAndTheMasterStartsOnlyWhenBothPickedSidesAreReady) {
    Open("Sunday sparring", "owl");
    const int64_t house = House();
    ASSERT_NE(house, 0);

    // The list shows the room as private, and never its password.
    CPvpWebRequest_RoomList list;
    list.Name = Crypto::ToBase64("sparring");
    ASSERT_TRUE(Ask(list));
    const auto listed = Rooms().GetRoom(Room()->MatchUID);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->IsPrivate);
    EXPECT_EQ(Rooms().OrderedRoomList().size(), 1u);

    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    EXPECT_FALSE(Ask(ready)) << "nobody is picked yet";
    CPvpWebRequest_RoomPickUser stranger;
    stranger.BattleUserList = {{Me(), false}, {Me() + 77, false}};
    EXPECT_FALSE(Ask(stranger)) << "only members fight";
    CPvpWebRequest_RoomPickUser twice;
    twice.BattleUserList = {{Me(), false}, {Me(), false}};
    EXPECT_FALSE(Ask(twice));
    Claim("the refusals were shown");

    // Picked, the house is ready at once and the player is not, whatever the pick claimed.
    Pick({Me(), house});
    Until([&] { return Room()->GetBattleUserUID(1) == house; });
    EXPECT_TRUE(Room()->GetRoomUser(house)->IsReady);
    EXPECT_FALSE(Room()->GetRoomUser(Me())->IsReady);
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomStart())) << "the player is not ready";
    Claim("the early start was refused");

    ASSERT_TRUE(Ask(ready));
    Until([&] { return Room()->CanStart(); });
    // Whoever changes places is no longer ready, whatever the pick claims; an empty slot keeps its place.
    Pick({house, Me()});
    Until([&] { return Room()->GetBattleUserUID(0) == house; });
    EXPECT_FALSE(Room()->GetRoomUser(Me())->IsReady);
    EXPECT_FALSE(Room()->CanStart());
    Pick({0, Me()});
    Until([&] { return Room()->GetBattleUserUID(0) == 0; });
    EXPECT_EQ(Room()->GetBattleUserUID(1), Me());
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomStart())) << "a slot is empty";
    Claim("the start with an empty slot was refused");
    Pick({Me(), house});
    Until([&] { return Room()->GetBattleUserUID(0) == Me(); });
    ASSERT_TRUE(Ask(ready));
    Until([&] { return Room()->CanStart(); });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomStart()));
    Until([&] { return Manager().PvpRealtimeMatch().IsMatchStarted; });
    EXPECT_FALSE(Ask(ready)) << "the room is playing";

    // A friendly defeat leaves the standing as it was.
    ASSERT_TRUE(Ask(CPvpWebRequest_GameEnter()));
    ASSERT_TRUE(Ask(CPvpWebRequest_GiveUp()));
    Until([&] { return Manager().PvpRealtimeMatch().WinnerUID == house; });
    ASSERT_TRUE(Ask(CPvpWebRequest_PvpUserInfo()));
    ASSERT_TRUE(Manager().GetMyUserData());
    EXPECT_EQ(Manager().GetMyUserData()->RankDataMaster.Lose, 3);
    EXPECT_EQ(Manager().GetMyUserData()->RankDataMaster.TierPoint, 280);
    Screen->Prompts.clear();
}

TEST_F(FriendlyRoomServerTest, OnlyOneRoomAtATimeAndItIsGoneOnceClosed) {
    Open("Practice", "");
    CPvpWebRequest_RoomCreate another;
    another.Name = Crypto::ToBase64("Second");
    EXPECT_FALSE(Ask(another));
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Me();
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    ASSERT_TRUE(Ask(wait));
    EXPECT_FALSE(Manager().PvpRealtimeMatch().IsMatchStarted) << "no ranked match is caught from a room";

    const int64_t closed = Room()->MatchUID;
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomDestroy()));
    Until([&] { return !Room(); });
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomStart())) << "there is no room left";
    CPvpWebRequest_RoomList list;
    ASSERT_TRUE(Ask(list));
    EXPECT_FALSE(Rooms().GetRoom(closed));
    EXPECT_FALSE(Rooms().OrderedRoomList().empty()) << "the house's rooms stay open";
    Screen->Prompts.clear();
}

// The game dies in its room and starts afresh: the server still holds the player there, and the friendly entry asks
// for the room again, so that it shows with its name and members and can be left; asked for again, a room answers as it
// stands.
TEST_F(FriendlyRoomServerTest, AGameThatStartsAfreshInItsRoomFindsTheRoomAgain) {
    const CPVPRealTimeEnterData entry{MATCH_TYPE::FRIENDLY, PvpTables::Instance().GetPvpRealtimeScheduleTemplet(
                                                                CPVPRealTimeManager::PVP_REALTIME_FRIEND_ID)};
    Open("Kept room", "");
    const int64_t held = Room()->MatchUID;
    Manager().Restart();
    ASSERT_FALSE(Room());

    Manager().EnterPvpRealtime(entry);
    Until([&] { return Room() != nullptr; });
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->MatchUID, held);
    EXPECT_EQ(Room()->RoomName, "Kept room");
    EXPECT_EQ(Room()->MasterUID, Me());
    EXPECT_EQ(Room()->GetRoomUserList().size(), 2u) << "the player and the house";
    EXPECT_EQ(Manager().PvpRealtimeMatch().MatchUID, held);
    CPvpWebRequest_RoomEnter again;
    again.MatchUID = held;
    EXPECT_TRUE(Ask(again));
    EXPECT_EQ(Room()->GetRoomUserList().size(), 2u);
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomExit()));
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Next room");
    EXPECT_TRUE(Ask(create)) << "out of the room, the player may open another";
    Screen->Prompts.clear();
}

// The game dies in its room and starts afresh, and the player goes to the master league rather than back to the room:
// asking for a ranked match, they leave the room that the server still held for them, and are matched.
TEST_F(FriendlyRoomServerTest, AGameStartedAfreshThatLooksForARankedMatchHasLeftItsRoom) {
    Open("Left behind", "");
    const int64_t held = Room()->MatchUID;
    RestartIntoMasterLeague(Local);
    CPvpWebRequest_RegisterMatchWait wait;
    wait.MatchUserUID = Me();
    wait.LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    ASSERT_TRUE(Ask(wait));
    Until([&] { return Manager().PvpRealtimeMatch().IsMatchStarted; });
    EXPECT_NE(Manager().PvpRealtimeMatch().MatchUID, held);
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomList()));
    EXPECT_FALSE(Rooms().GetRoom(held)) << "its master has left the room, which is closed";
    Screen->Prompts.clear();
}

// The connection goes with the answer to the room's create, which the server has carried out: the create sent again on
// the new connection is refused, as the player has a room already, and the game asks for the room that the server
// holds the player in, which shows as it stands, the house in it.
TEST_F(FriendlyRoomServerTest, ACreateWhoseAnswerIsLostFindsTheRoomItMade) {
    Local.Inject({"Pvp/" + std::to_string(int(PVP_COMMAND::PVP_ROOM_CREATE)), FaultKind::Drop});
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64("Lost answer");
    std::optional<bool> created;
    Manager().Run([](CPvpWebRequest_RoomCreate request, std::optional<bool>& into) -> Routine {
        into = co_await CPVPRealTimeManager::PRMInstance().CoCreateRoom(std::move(request));
    }(create, created));
    Until([&] { return created.has_value(); });
    ASSERT_TRUE(*created);
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->RoomName, "Lost answer");
    EXPECT_EQ(Room()->MasterUID, Me());
    Until([&] { return Room()->GetRoomUserList().size() == 2; });
    EXPECT_EQ(Manager().PvpRealtimeMatch().MatchUID, Room()->MatchUID);
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomExit()));
    EXPECT_TRUE(Ask(create)) << "the room was the player's one room, and out of it they may open another";
    Screen->Prompts.clear();
}

// The connection of a master waiting in their room fails: the game connects again by itself, and the room and its
// match number are as they were, with nothing to tell the player.
TEST_F(FriendlyRoomServerTest, AConnectionLostWhileWaitingInTheRoomLeavesTheRoomAsItWas) {
    Open("Steady room", "");
    const int64_t held = Room()->MatchUID;
    Local.Inject({"Pvp/" + std::to_string(int(PVP_COMMAND::PVP_ROOM_CHAT)), FaultKind::HangUp});
    CPvpWebRequest_RoomChat chat;
    chat.Chat = Crypto::ToBase64("Still here");
    EXPECT_TRUE(Ask(chat)) << "sent again on the new connection";
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->MatchUID, held);
    EXPECT_EQ(Manager().PvpRealtimeMatch().MatchUID, held);
    EXPECT_TRUE(Screen->Prompts.empty()) << "nothing went wrong that the player must hear of";
    Screen->Prompts.clear();
}

TEST_F(FriendlyRoomServerTest, TheHousesRoomsLetInOnlyWhileWaitingAndBehindTheirPassword) {
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomList()));
    const auto rooms = Rooms().OrderedRoomList();
    ASSERT_EQ(rooms.size(), 4u);
    for (const auto& room : rooms) EXPECT_EQ(room->Password, "") << room->RoomName;
    const auto find = [&](ROOM_STATUS status, bool isPrivate) -> int64_t {
        for (const auto& room : rooms)
            if (room->Status == status && room->IsPrivate == isPrivate) return room->MatchUID;
        return 0;
    };
    const int64_t locked = find(ROOM_STATUS::ROOM_CREATE, true);
    const int64_t drafting = find(ROOM_STATUS::ROOM_PICK_CHARACTER, false);
    ASSERT_NE(locked, 0);
    ASSERT_NE(drafting, 0);

    const struct {
        int64_t MatchUID;
        const char* Password;
        const char* Why;
    } refusals[] = {{locked, "", "no password"},
                    {locked, "0000", "a wrong password"},
                    {drafting, "", "a room whose match is under way"},
                    {424242, "", "a room that does not exist"}};
    for (const auto& refusal : refusals) {
        CPvpWebRequest_RoomEnter enter;
        enter.MatchUID = refusal.MatchUID;
        enter.Password = refusal.Password;
        EXPECT_FALSE(Ask(enter)) << refusal.Why;
        EXPECT_FALSE(Room()) << refusal.Why;
    }
    Screen->Prompts.clear();

    // With the password the player is a guest: the house is master, has picked both sides and is ready.
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = locked;
    enter.Password = "1357";
    ASSERT_TRUE(Ask(enter));
    ASSERT_TRUE(Room());
    const int64_t house = House();
    EXPECT_TRUE(Room()->IsMaster(house));
    EXPECT_EQ(Room()->GetBattleUserUID(0), house);
    EXPECT_EQ(Room()->GetBattleUserUID(1), Me());
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomStart())) << "a guest does not start";
    EXPECT_FALSE(Ask(CPvpWebRequest_RoomDestroy())) << "nor close the room";
    Claim("the guest's refusals were shown");

    // The guest's own ready is what the house waits for.
    CPvpWebRequest_RoomReady ready;
    ready.Ready = true;
    ASSERT_TRUE(Ask(ready));
    Until([&] { return Manager().PvpRealtimeMatch().IsMatchStarted; });
    Screen->Prompts.clear();
}

namespace {

/// The player's own chat connection, beside the battle server's.
class InviteChatPeer {
public:
    InviteChatPeer()
        : m_Socket({.Url = CProjectSetting::CHAT_SERVER_URL(),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {}

    void LogIn(const std::string& session) {
        Send({{"Command", int(CHAT_COMMAND::CT_LOGIN)}, {"SessionID", session}, {"ChannelID", 1}});
        EXPECT_TRUE(StepUntilReally([&] { return !m_Frames.empty(); }));
    }

    /// Invites that user, or with 0 the whole public channel, into the match.
    void Invite(int64_t userUID, int64_t matchUID) {
        m_Frames.clear();
        Send({{"Command", int(CHAT_COMMAND::CT_INVITE_MATCH)},
              {"ChatType", int(userUID == 0 ? CHAT_TYPE::CT_NORMAL : CHAT_TYPE::CT_WHISPER)},
              {"WhisperUserUID", std::to_string(userUID)},
              {"MatchUID", std::to_string(matchUID)}});
    }

    /// The code of a refusal that has come back, or 0.
    int64_t Refused() const {
        for (const Json& frame : m_Frames)
            if (!frame["ReturnCode"].IsNull() && frame["ReturnCode"].AsInt64() != 0)
                return frame["ReturnCode"].AsInt64();
        return 0;
    }

private:
    void Send(Json::Object members) { m_Socket.Send(Json(std::move(members)).ToString()); }

    std::deque<Json> m_Frames;
    WebSocket m_Socket;
};

struct FriendlyInviteServerTest : FriendlyRoomServerTest {
    FriendlyInviteServerTest() : FriendlyRoomServerTest("pvp-realtime-friends") {
        Chat.LogIn(CNetwork::Instance()->SessionID());
    }

    static int64_t Named(const std::string& name) {
        for (const auto& player : Population::All())
            if (player.Name == name) return player.UID;
        return 0;
    }

    std::vector<std::string> Members() {
        std::vector<std::string> names;
        for (const auto& user : Room()->GetRoomUserList()) names.push_back(user->UserName);
        return names;
    }

    InviteChatPeer Chat;
};

}  // namespace

// Of the player's friends, one who is playing now takes a whispered invitation and comes in; one who was last seen
// hours ago does not, nor does a stranger, whose invitation is refused. A post in the public channel brings in one
// of the players there who is online.
TEST_F(FriendlyInviteServerTest, OnlyAnOnlineFriendOrChannelMateTakesTheInvitation) {
    Open("Invitation night", "");
    const int64_t match = Room()->MatchUID;

    Chat.Invite(Named("Dagny"), match);  // a friend, away for a day
    Chat.Invite(Named("Corvin"), match);
    Until([&] { return Members().size() == 3; });
    EXPECT_EQ(Members().back(), "Corvin");
    Chat.Invite(Named("Corvin"), match);  // in already

    Chat.Invite(Named("Kestrel"), match);  // online, but nobody the player knows
    Until([&] { return Chat.Refused() != 0; });

    Chat.Invite(0, match);
    Until([&] { return Members().size() == 4; });
    EXPECT_NE(Members().back(), "Corvin");
    EXPECT_NE(Members().back(), "Dagny");

    Chat.Invite(Named("Corvin"), match + 1);  // a match that is not the player's room
    EXPECT_FALSE(StepUntilReally([&] { return Members().size() != 4; }, 1));
}

// The server checks a room's name as the game does: a name of blanks or with a forbidden word opens no room and
// changes none.
TEST_F(FriendlyRoomServerTest, ARoomNameOfBlanksOrAForbiddenWordIsRefused) {
    for (const std::string name : {"   ", "ask an Admin"}) {
        CPvpWebRequest_RoomCreate create;
        create.Name = Crypto::ToBase64(name);
        EXPECT_FALSE(Ask(create)) << name;
        EXPECT_FALSE(Room()) << name;
        Screen->Prompts.clear();
    }
    Open("Practice", "");
    for (const std::string name : {"  ", "Admin hall"}) {
        CPvpWebRequest_RoomEdit edit;
        edit.Name = Crypto::ToBase64(name);
        edit.MatchRule = MATCH_RULE::BAN_PICK;
        EXPECT_FALSE(Ask(edit)) << name;
        Screen->Prompts.clear();
    }
    // A good name still goes through, so the refusals were the names'.
    CPvpWebRequest_RoomEdit edit;
    edit.Name = Crypto::ToBase64(" Practice two");
    edit.MatchRule = MATCH_RULE::BAN_PICK;
    ASSERT_TRUE(Ask(edit));
    Until([&] { return Room()->RoomName == " Practice two"; });
    ASSERT_TRUE(Ask(CPvpWebRequest_RoomDestroy()));
    Until([&] { return !Room(); });
}

// The settings popup sends the name as it was typed, leading blanks and all, answers true once the room is made, and
// answers false for a popup given up; the master's destroy button closes the room it shows.
TEST_F(FriendlyRoomServerTest, TheSettingsPopupMakesTheRoomAsTypedAndClosesIt) {
    using Type = CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE;
    const Handle<CUIPvpRoomCreatePopup> popup = CUIManager::Instance().GetUI<CUIPvpRoomCreatePopup>();
    auto result = popup->Open(Type::CREATE);
    Until([&] { return bool(popup->IsOpen); });
    popup->OnRoomNameChanged("  Sparring");
    popup->OnTogglePrivateSetting(1);
    popup->OnPasswordChanged("2468");
    popup->OnClickCreate();
    Until([&] { return result->IsDone; });
    EXPECT_TRUE(result->Value);
    ASSERT_TRUE(Room());
    EXPECT_EQ(Room()->RoomName, "  Sparring");
    EXPECT_TRUE(Room()->IsPrivate);

    result = popup->Open(Type::EDIT);
    Until([&] { return bool(popup->IsOpen); });
    popup->OnClickRoomDestroy();
    Until([&] { return result->IsDone; });
    EXPECT_FALSE(result->Value) << "only a room made answers true";
    Until([&] { return !Room(); });
}

namespace {

/// The emoticons of the room's chat lines, as every member's window hears them.
struct HeardEmoticons : IEventHandler {
    void HandleEvent(IEventType type, const EventArgs& args) override {
        if (type == IEventType::PVP_REAL_TIME_NOTI_ROOM_CHAT) Heard.push_back(EventArg<int>(args, 2));
    }
    std::vector<int> Heard;
};

}  // namespace

// An emoticon tapped in the room's chat goes out as that emoticon's own id, which every member's chat shows; the
// first of the list is an emoticon too, not a line without one.
TEST_F(FriendlyRoomServerTest, AnEmoticonTappedInTheRoomChatReachesEveryoneAsItself) {
    Open("Emoticon hour", "");
    HeardEmoticons heard;
    Manager().AttachEvent(&heard);
    const Handle<CUIPvpFriendly> window = CUIManager::Instance().GetUI<CUIPvpFriendly>();
    window->Open();
    Until([&] { return bool(window->IsOpen); });
    window->OnClickEmoticonPopup();
    std::vector<int> ids;
    for (const auto& row : TextTables::Instance().GetEmoticonTemplets().All()) ids.push_back(row->ID);
    ASSERT_GE(ids.size(), 2u);

    for (const int position : {1, 0}) {
        // One line a second.
        const double next = Time::RealNow() + 1.1;
        Until([&] { return Time::RealNow() > next; });
        const size_t before = heard.Heard.size();
        window->OnClickEmoticon(position);
        ASSERT_TRUE(StepUntilReally([&] { return heard.Heard.size() > before; })) << "position " << position;
        EXPECT_EQ(heard.Heard.back(), ids[size_t(position)]) << "position " << position;
    }
    Manager().DetachEvent(&heard);
    window->CloseUI();
}
