/*
 * Drives the client's view of realtime rooms the way server messages would, by calling the room
 * model directly or by running OnNotify and OnError on hand-made answers. The fixture registers
 * itself with the shared manager and records the type of each event it receives, so tests can
 * check both the state of the room and what listeners were told. Most tests with a current room
 * start from MakeRoom, which seats the local player and one guest.
 */
#include "features/realtime/model/room.h"
#include "data/table_test.h"
#include "features/chat/chatting_manager.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "net/network.h"
#include "net/recording_screen.h"

namespace {

constexpr int64_t RoomMe = 11;
constexpr int64_t RoomGuest = 22;

struct RealtimeRoomTest : TableTest, IEventHandler {
    RealtimeRoomTest() {
        // Set before any user is added, since MakeRoom relies on GetMyUserData finding the local
        // player by this id.
        Manager().MyMatchUserUID = RoomMe;
        Manager().AttachEvent(this);
    }
    ~RealtimeRoomTest() override {
        // The manager was given a pointer to this fixture, so it has to drop it before the fixture
        // is gone. IsNull is asked first because the manager may already have been torn down.
        if (!CPVPRealTimeManager::IsNull()) Manager().DetachEvent(this);
    }

    void HandleEvent(IEventType type, const EventArgs&) override { Events.push_back(type); }

    CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    CPvpRealtimeRoom& Rooms() { return Manager().PvpRealtimeRoom(); }

    static WSPvpRoomData Room(int64_t uid, std::string created = "2026-12-28T10:00:00", std::string password = {}) {
        WSPvpRoomData room;
        room.MatchUID = uid;
        // Names travel as Base64 and the model decodes them, which is why the tests expect plain
        // text such as "Room 1".
        room.Name = CExtension::EncodeBase64("Room " + std::to_string(uid));
        room.Password = std::move(password);
        room.CreateTime = std::move(created);
        return room;
    }

    static WSPvpRealtimeUserData User(int64_t uid) {
        WSPvpRealtimeUserData user;
        user.MatchUserUID = uid;
        user.HeroName = CExtension::EncodeBase64("Hero " + std::to_string(uid));
        // Any value other than 1 would do here: the leaving test expects the frame to fall back to
        // 1, which would not show if it started there.
        user.FrameID = 3;
        return user;
    }

    /// The player made a room and a guest came in.
    Shared<CPvpRoomData> MakeRoom() {
        WSPvpUserBaseData me = User(RoomMe);
        Manager().AddUserData(me);
        Rooms().CreateRoom(Room(5), Manager().GetMyUserData());
        Rooms().AddRoomUser(User(RoomGuest));
        return Rooms().CurrentRoomData;
    }

    // In order of arrival and not cleared during a test, so counts include the events raised by
    // MakeRoom.
    std::vector<IEventType> Events;
};

}  // namespace

TEST_F(RealtimeRoomTest, TheListKeepsTheFirstOfEachRoomOldestFirst) {
    Rooms().SetRoomList({Room(1, "2026-12-28T10:05:00"), Room(2, "2026-12-28T10:01:00"), Room(3, "2026-12-28T10:03:00"),
                         Room(1, "2026-12-28T09:00:00")});
    std::vector<int64_t> order;
    for (const auto& room : Rooms().OrderedRoomList()) order.push_back(room->MatchUID);
    // Room 1 keeps its first time, 10:05, and so comes after 10:01 and 10:03. Had the later
    // duplicate from 09:00 replaced it, the order would be 1, 2, 3.
    EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 1}));
    EXPECT_EQ(Rooms().GetRoom(1)->RoomName, "Room 1");

    EXPECT_FALSE(Rooms().AddRoom(Room(2)));
    Rooms().RemoveRoom(2);
    Rooms().RemoveRoom(2);
    EXPECT_FALSE(Rooms().GetRoom(2));
    // One refresh for the whole test: removing room 2 a second time finds nothing and stays
    // silent, as does the refused AddRoom.
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_ROOM_REFRESH), 1);
}

TEST_F(RealtimeRoomTest, UsersComeOnceGoForGoodAndFreeTheirSlots) {
    const auto room = MakeRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->IsMaster(RoomMe));
    EXPECT_TRUE(room->GetRoomUser(RoomMe)->IsMaster());
    EXPECT_EQ(room->GetRoomUser(RoomGuest)->UserName, "Hero 22");

    // The guest is already inside, so the count of members stays at 2, yet listeners are told
    // again.
    Rooms().AddRoomUser(User(RoomGuest));
    EXPECT_EQ(room->MemberCount, 2);
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_NOTI_ROOM_ENTER), 3) << "each arrival is told";

    Rooms().SetBattleUserList({{RoomMe, true}, {RoomGuest, true}});
    EXPECT_TRUE(room->CanStart());
    Rooms().SetBattleUserList({{RoomMe, true}, {RoomGuest, false}});
    EXPECT_FALSE(room->CanStart());
    // The new list replaces the old one instead of being merged: the guest moves to slot 0, slot 1
    // reads as user 0, meaning empty, and a single ready user is not enough to start.
    Rooms().SetBattleUserList({{RoomGuest, true}});
    EXPECT_EQ(room->GetBattleUserIndex(RoomGuest), 0);
    EXPECT_EQ(room->GetBattleUserUID(1), 0);
    EXPECT_FALSE(room->CanStart());

    // Both are made ready again so that MatchEnd has flags to clear.
    Rooms().SetBattleUserList({{RoomMe, true}, {RoomGuest, true}});
    room->MatchEnd();
    EXPECT_FALSE(room->GetRoomUser(RoomMe)->IsReady);
    EXPECT_FALSE(room->GetRoomUser(RoomGuest)->IsReady);

    // Taken before the removal, so that the same object can be examined after the room has let the
    // user go.
    const auto leaving = room->GetRoomUser(RoomGuest);
    Rooms().RemoveRoomUser(RoomGuest, RoomGuest);
    EXPECT_FALSE(room->GetRoomUser(RoomGuest));
    // The total list still finds the departed user under the old id, although the object's own
    // MatchUserUID has been reset to 0.
    EXPECT_EQ(room->GetTotalRoomUser(RoomGuest), leaving);
    EXPECT_EQ(leaving->MatchUserUID, 0);
    EXPECT_EQ(leaving->FrameID, 1);
    EXPECT_EQ(room->GetBattleUserIndex(RoomGuest), -1);
    EXPECT_EQ(room->MemberCount, 1);
    // The master is taken over as given, without a check that this user is still in the room.
    EXPECT_EQ(room->MasterUID, RoomGuest) << "the server named a new master";
}

TEST_F(RealtimeRoomTest, SettingsAndAnswersChangeTheRoomAsTheServerSays) {
    const auto room = MakeRoom();
    WSPvpRoomData edited = Room(5, {}, "secret");
    Rooms().ChangeRoomSetting(edited);
    EXPECT_TRUE(room->IsPrivate);
    EXPECT_EQ(room->Password, "secret");
    // The password alone decides: a notice without one makes the room public, whatever its flag says.
    WSPvpRoomData notice = Room(5);
    notice.Private = true;
    Rooms().ChangeRoomSetting(notice);
    EXPECT_FALSE(room->IsPrivate);
    EXPECT_EQ(room->Password, "");

    // Someone's own arrival is not a second user.
    CPvpWebResponse_NotiRoomEnter arrival;
    arrival.UserData = User(RoomMe);
    arrival.OnNotify();
    EXPECT_EQ(room->MemberCount, 2);

    CPvpWebResponse_RoomChat chat;
    chat.MatchUserUID = RoomGuest;
    chat.Chat = CExtension::EncodeBase64("hello");
    chat.OnNotify();
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_NOTI_ROOM_CHAT), 1);

    CPvpWebResponse_NotiRoomDestroy destroyed;
    destroyed.OnNotify();
    // The manager's current room is emptied, while the local pointer still keeps the room object
    // itself alive.
    EXPECT_FALSE(Rooms().CurrentRoomData);
    EXPECT_EQ(Events.back(), IEventType::PVP_REAL_TIME_ROOM_EXIT);
}

TEST_F(RealtimeRoomTest, AWrongPasswordMarksTheRoomAndAGoneRoomLeavesTheList) {
    Rooms().SetRoomList({Room(1), Room(2)});
    for (const auto [code, uid] : {std::pair{MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD, 1},
                                   std::pair{MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL, 2}}) {
        CPvpWebRequest_RoomEnter enter;
        enter.MatchUID = uid;
        CPvpWebResponse_RoomEnter answer;
        answer.code = int(code);
        // The refused request is passed along because it tells which room was meant; the answer
        // built here carries only a code. Room 1 was listed without a password and turns private,
        // room 2 is dropped.
        answer.OnError(enter);
    }
    EXPECT_TRUE(Rooms().GetRoom(1)->IsPrivate);
    EXPECT_FALSE(Rooms().GetRoom(2));

    // Announced before the call that raises it. Room 2 has just left the list, so entering it
    // fails and no current room is set.
    ExpectError("Not found room.");
    Rooms().EnterRoom(2, RoomGuest, {});
    EXPECT_FALSE(Rooms().CurrentRoomData);

    // A ready answer that comes after the room has moved on is dropped; any other refusal is shown.
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="MATCH_ERROR_MESSAGE_1116" English="Too late"/>
        <Row ID="MATCH_ERROR_MESSAGE_1104" English="Wrong password"/>)");
    const auto screen = MakeShared<RecordingScreen>();
    // Installed only now, so prompts from the refusals above are not among those counted.
    CNetwork::Instance()->Screen = screen;
    for (const MATCH_ERROR_LOG code :
         {MATCH_ERROR_LOG::MEL_ROOM_STATUS_6, MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD}) {
        CPvpWebResponse_RoomReady answer;
        answer.code = int(code);
        answer.OnError(CPvpWebRequest_RoomReady());
    }
    // The network object is shared beyond this test, so the screen is taken out before the ASSERT,
    // which would leave the test early on failure.
    CNetwork::Instance()->Screen = nullptr;
    // Two refusals but one prompt: the MEL_ROOM_STATUS_6 answer was dropped without being shown.
    ASSERT_EQ(screen->Prompts.size(), 1u);
    EXPECT_EQ(screen->Prompts.front().Message, "Wrong password");
}

TEST_F(RealtimeRoomTest, OneInvitationIsKeptFromEachSender) {
    for (const int64_t sender : {7, 7, 8}) {
        // Each invitation is a new object, so the repeat from sender 7 can be recognised only by
        // its UserUID. Three are added and two are announced.
        const auto invitation = MakeShared<CChatLogData>();
        invitation->UserUID = sender;
        Rooms().AddInvitedRoomLog(invitation);
    }
    EXPECT_EQ(std::ranges::count(Events, IEventType::PVP_REAL_TIME_NOTI_ROOM_INVITE), 2);
}
