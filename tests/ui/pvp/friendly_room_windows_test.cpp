/*
 * Drives the create and settings popup, the room list and the room window of the friendly arena,
 * with no match server to answer them. Tests put rooms into the realtime manager, open a window,
 * tap controls found by their node path and read back labels, buttons and window results. Windows
 * and tests share that manager, so data is set before a window opens or is followed by a refresh
 * event. The slot rules are also checked without a window, through static functions of the room
 * window.
 */
#include "base/format.h"
#include "engine/io/crypto.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/pvp/pvp_friendly.h"
#include "ui/pvp/pvp_room_create.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

using CreateType = CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE;

class FriendlyRoomWindowsTest : public UITest {
protected:
    // The manager is a singleton that outlives the fixture; releasing it keeps the rooms and the
    // user id of one test out of the next.
    ~FriendlyRoomWindowsTest() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }

    // Builds the room from the wire structure, where the name is Base64: uid 41 is stored encoded
    // and shows as "Room 41". The password alone decides privacy, so an empty one gives an open
    // room.
    static Shared<CPvpRoomData> Room(int64_t uid, ROOM_STATUS status, std::string password = {}) {
        WSPvpRoomData data;
        data.MatchUID = uid;
        data.Name = Crypto::ToBase64("Room " + std::to_string(uid));
        data.Status = status;
        data.Password = password;
        data.Private = !password.empty();
        data.MatchRule = MATCH_RULE::BAN_PICK;
        data.MemberCount = 3;
        return MakeShared<CPvpRoomData>(data);
    }

    // The window's answer is handed out through result for tests that check what the opener hears;
    // others leave it null. The three frames let the popup come up before its nodes are looked up
    // by path.
    Handle<CUIPvpRoomCreatePopup> OpenPopup(CreateType type, Shared<WindowResult<bool>>* result = nullptr) {
        const Handle<CUIPvpRoomCreatePopup> popup = Ui().GetUI<CUIPvpRoomCreatePopup>();
        const auto answer = popup->Open(type);
        if (result) *result = answer;
        Step(3);
        return popup;
    }

    // Reads the button as the player sees it, not the rule behind it. The popup must be open,
    // since the found node is used without a null check.
    static bool CanCreate() {
        return Node::FindAnywhere("CUIPvpRoomCreatePopup/Create")->GetComponent<CUIButton>()->Interactable();
    }
    static std::string TextAt(std::string_view path) {
        return Node::FindAnywhere(path)->GetComponent<InputField>()->Text();
    }
    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }
    /// The password field stays in its place; while the room is open it takes nothing and shows no text.
    static bool PasswordTakesInput() {
        // The label's visibility and the field's usability must agree, so that the one flag
        // returned speaks for both.
        const auto field = Node::FindAnywhere("CUIPvpRoomCreatePopup/PasswordInput")->GetComponent<InputField>();
        const bool shown = field->Label && field->Label->GetNode()->IsActive();
        EXPECT_EQ(shown, field->Interactable());
        return field->Interactable();
    }
};

}  // namespace

// Takes one popup through names and then through the switch between open and private. Create needs
// an acceptable name and, for a private room, a password too.
TEST_F(FriendlyRoomWindowsTest, TheCreateButtonWaitsForANameAndForThePasswordOfAPrivateRoom) {
    const auto popup = OpenPopup(CreateType::CREATE);
    EXPECT_FALSE(TextAt("CUIPvpRoomCreatePopup/NameInput").empty()) << "a name is suggested";
    EXPECT_TRUE(CanCreate());
    EXPECT_FALSE(Shown("CUIPvpRoomCreatePopup/Destroy"));
    EXPECT_FALSE(PasswordTakesInput());

    // Blanks alone are no name, blanks before a word do no harm, and a forbidden word spoils the
    // whole name.
    const struct {
        const char* Name;
        bool Allowed;
    } names[] = {{"   ", false}, {"  Sparring", true}, {"admin room", false}, {"Rin", true}};
    for (const auto& name : names) {
        popup->OnRoomNameChanged(name.Name);
        // The rule and the drawn button are checked side by side, so a button that is not redrawn
        // after a name change is noticed even when the rule is right.
        EXPECT_EQ(popup->CanCreateRoom(false), name.Allowed) << '"' << name.Name << '"';
        EXPECT_EQ(CanCreate(), name.Allowed) << '"' << name.Name << '"';
    }
    // A forbidden word is told as soon as it is typed.
    popup->OnRoomNameChanged("admin room");
    Play({Format("expect Toast \"{0}\"", GetML("SYS_USER_INFO_FORBIDDEN_ERROR")), "seconds 2.5", "gone Toast"});
    // An acceptable name is put back first. Otherwise Create would stay disabled because of the
    // name, and the checks below would say nothing about the password.
    popup->OnRoomNameChanged("Rin");

    Play({"tap CUIPvpRoomCreatePopup/Private"});
    EXPECT_TRUE(PasswordTakesInput());
    EXPECT_FALSE(CanCreate()) << "a private room needs its password";
    Play({"type CUIPvpRoomCreatePopup/PasswordInput 1357"});
    EXPECT_TRUE(CanCreate());
    // Back to an open room: the password goes, field and all.
    Play({"tap CUIPvpRoomCreatePopup/Public"});
    EXPECT_TRUE(CanCreate());
    EXPECT_FALSE(PasswordTakesInput());
    Play({"tap CUIPvpRoomCreatePopup/Private"});
    EXPECT_EQ(TextAt("CUIPvpRoomCreatePopup/PasswordInput"), "");
    EXPECT_FALSE(CanCreate()) << "the old password did not come back";
}

TEST_F(FriendlyRoomWindowsTest, TheSettingsOfAPrivateRoomShowItsPasswordAndOnlyTheOneRule) {
    // The settings popup fills its fields from the manager's current room, so the room has to be
    // in place before the popup opens.
    Manager().PvpRealtimeRoom().CurrentRoomData = Room(41, ROOM_STATUS::ROOM_CREATE, "2468");
    OpenPopup(CreateType::EDIT);
    Play({"expect CUIPvpRoomCreatePopup/Title \"" + GetML("SYS_FRIENDSHIP_ARENA_ROOM_SETTING") + "\"",
          "expect CUIPvpRoomCreatePopup/Create \"" + GetML("SYS_FRIENDSHIP_ARENA_ROOM_CHANGE_BTN") + "\""});
    EXPECT_EQ(TextAt("CUIPvpRoomCreatePopup/NameInput"), "Room 41");
    EXPECT_EQ(TextAt("CUIPvpRoomCreatePopup/PasswordInput"), "2468");
    EXPECT_TRUE(Shown("CUIPvpRoomCreatePopup/Destroy"));
    // With a single rule to choose from, stepping back and stepping forward must both end on the
    // ban rule.
    const std::string rule = GetML("SYS_FRIENDSHIP_ARENA_ROOM_RULE_BAN");
    Play({"tap RulePrevious", "expect CUIPvpRoomCreatePopup/Rule " + rule, "tap RuleNext",
          "expect CUIPvpRoomCreatePopup/Rule " + rule});
    Play({"tap CUIPvpRoomCreatePopup/Cancel", "gone CUIPvpRoomCreatePopup"});

    // A create popup that is given up answers false, and forgets the password it was shown.
    Shared<WindowResult<bool>> result;
    OpenPopup(CreateType::CREATE, &result);
    Play({"tap CUIPvpRoomCreatePopup/Private"});
    EXPECT_EQ(TextAt("CUIPvpRoomCreatePopup/PasswordInput"), "");
    Play({"tap CUIPvpRoomCreatePopup/Cancel", "gone CUIPvpRoomCreatePopup"});
    // IsDone is checked along with the value, because a false value alone would not tell a refusal
    // from an answer still to come.
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

// Nothing answers here, so every request fails: a failed creation leaves the popup for another try, while the
// settings of a room close whatever their answer, and neither tells the opener of a new room.
TEST_F(FriendlyRoomWindowsTest, AFailedCreationStaysOpenAndFailedSettingsClose) {
    Shared<WindowResult<bool>> created;
    OpenPopup(CreateType::CREATE, &created);
    // The suggested name already makes Create usable, so this tap sends a request without any
    // typing. The second that follows leaves time for it to fail.
    Play({"tap CUIPvpRoomCreatePopup/Create", "seconds 1"});
    EXPECT_TRUE(Shown("CUIPvpRoomCreatePopup"));
    EXPECT_FALSE(created->IsDone);
    Play({"tap CUIPvpRoomCreatePopup/Cancel", "gone CUIPvpRoomCreatePopup"});
    EXPECT_FALSE(created->Value);

    Manager().PvpRealtimeRoom().CurrentRoomData = Room(42, ROOM_STATUS::ROOM_CREATE);
    Shared<WindowResult<bool>> edited;
    OpenPopup(CreateType::EDIT, &edited);
    Play({"tap CUIPvpRoomCreatePopup/Create", "seconds 1", "gone CUIPvpRoomCreatePopup"});
    EXPECT_TRUE(edited->IsDone);
    EXPECT_FALSE(edited->Value);
}

// The cases become rooms 50, 51 and 52 in rows 0 to 2, and the private room 60 comes last as row
// 3. The row index therefore picks the expected status, name and button state from the same case.
TEST_F(FriendlyRoomWindowsTest, ARoomCellShowsHowFarItsMatchIsAndOpensOnlyWhileItWaits) {
    const struct {
        ROOM_STATUS Status;
        const char* Key;
        bool CanEnter;
    } cases[] = {{ROOM_STATUS::ROOM_CREATE, "SYS_FRIENDSHIP_ARENA_STATE_WAIT", true},
                 {ROOM_STATUS::ROOM_PICK_CHARACTER, "SYS_FRIENDSHIP_ARENA_STATE_BAN", false},
                 {ROOM_STATUS::ROOM_GAME_PLAY, "SYS_FRIENDSHIP_ARENA_STATE_BATTLE", false}};
    std::vector<Shared<CPvpRoomData>> rooms;
    for (size_t i = 0; i < std::size(cases); ++i) rooms.push_back(Room(int64_t(50 + i), cases[i].Status));
    rooms.push_back(Room(60, ROOM_STATUS::ROOM_CREATE, "0000"));
    // The room list is set from wire structures, so the rooms are converted back before they are
    // handed over.
    Manager().PvpRealtimeRoom().SetRoomList([&] {
        std::vector<WSPvpRoomData> listed;
        for (const auto& room : rooms) listed.push_back(room->ToWSData());
        return listed;
    }());

    const Handle<CUIPvpFriendlySearch> list = Ui().GetUI<CUIPvpFriendlySearch>();
    list->Open();
    Step(3);
    // The event is delivered by hand because no server is there to cause it; the rows are looked
    // up after it.
    list->HandleEvent(IEventType::PVP_REAL_TIME_ROOM_REFRESH, {});
    Step(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string cell = Format("CUIPvpFriendlySearch/Room[{0}]", i);
        Play({"expect " + cell + "/Status \"" + GetML(cases[i].Key) + "\"",
              "expect " + cell + "/Name \"Room " + std::to_string(50 + i) + "\""});
        EXPECT_EQ(Node::FindAnywhere(cell + "/Enter")->GetComponent<CUIButton>()->Interactable(), cases[i].CanEnter)
            << i;
    }
    Play({"expect CUIPvpFriendlySearch/Room[3]/Private \"" +
          GetML("SYS_FRIENDSHIP_ARENA_PRIVATE", GetML("SYS_GUILD_JOIN_CONDITION_HIDE")) + "\""});

    // The toggle narrows the list; a refresh that comes while it is on lists every room again.
    Play({"tap PublicOnly"});
    EXPECT_FALSE(Shown("CUIPvpFriendlySearch/Room[3]"));
    list->HandleEvent(IEventType::PVP_REAL_TIME_ROOM_REFRESH, {});
    Step(3);
    EXPECT_TRUE(Shown("CUIPvpFriendlySearch/Room[3]"));
    // The toggle is still on here although the refresh listed the private room again. The first
    // tap therefore turns it off and the second turns it on, which hides row 3 once more.
    Play({"tap PublicOnly", "tap PublicOnly"});
    EXPECT_FALSE(Shown("CUIPvpFriendlySearch/Room[3]")) << "turned on again, the toggle narrows it again";
    Play({"tap PublicOnly"});
    EXPECT_TRUE(Shown("CUIPvpFriendlySearch/Room[3]"));
    EXPECT_FALSE(Shown("CUIPvpFriendlySearch/NoRoom"));
    EXPECT_EQ(CUIPvpFriendlySearch::ShownRooms({}, true).size(), 0u);
    list->CloseUI();
}

// An entry that fails leaves the player in the list, whose rows show what is known of the rooms now: a room whose
// match began meanwhile says so and no longer opens.
TEST_F(FriendlyRoomWindowsTest, AFailedEntryRedrawsTheRoomsAsTheyAreNow) {
    Manager().PvpRealtimeRoom().SetRoomList({Room(70, ROOM_STATUS::ROOM_CREATE)->ToWSData()});
    const Handle<CUIPvpFriendlySearch> list = Ui().GetUI<CUIPvpFriendlySearch>();
    list->Open();
    Step(3);
    list->HandleEvent(IEventType::PVP_REAL_TIME_ROOM_REFRESH, {});
    Step(3);
    Play({"expect CUIPvpFriendlySearch/Room[0]/Status \"" + GetML("SYS_FRIENDSHIP_ARENA_STATE_WAIT") + "\""});

    const auto room = Manager().PvpRealtimeRoom().GetRoom(70);
    ASSERT_TRUE(room);
    // The status changes in the manager without a refresh event, so the row still says that the
    // room waits and its Enter button can be tapped. Only the redraw after the failed entry can
    // bring the new status to the row.
    room->Status = ROOM_STATUS::ROOM_PICK_CHARACTER;
    // Nothing answers here, so the entry fails.
    Play({"tap CUIPvpFriendlySearch/Room[0]/Enter", "seconds 1",
          "expect CUIPvpFriendlySearch/Room[0]/Status \"" + GetML("SYS_FRIENDSHIP_ARENA_STATE_BAN") + "\""});
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpFriendlySearch/Room[0]/Enter")->GetComponent<CUIButton>()->Interactable());
    EXPECT_TRUE(Shown("CUIPvpFriendlySearch")) << "the player stays in the list";
    list->CloseUI();
}

TEST_F(FriendlyRoomWindowsTest, ASessionThatEndsTakesTheCreatePopupWithItToTheLobby) {
    // A frame that cannot be read ends the session while the player names a room. Once its notice is confirmed, no
    // popup of the arena is left over the lobby to send into the ended session, and the opener hears of no room.
    Shared<WindowResult<bool>> result;
    OpenPopup(CreateType::CREATE, &result);
    // Stands in for the unreadable frame: the manager is told of the error directly, and its
    // notice comes up over the popup.
    Manager().ShowErrorPopup(MATCH_ERROR_LOG::MEL_ERROR);
    Step(3);
    const Handle<Node> box = Node::FindAnywhere("CUIMessageBox");
    // The box is dereferenced next, so the test has to stop here if it did not appear.
    ASSERT_TRUE(box && Shown("CUIMessageBox/Yes"));
    box->GetComponent<CUIMessageBox>()->OnClickConfirm();
    // The lobby asks a server that this test has not for what it shows: only the windows count here.
    std::vector<std::string> logged;
    // Lines logged meanwhile are collected in logged, which nothing checks: requests that fail in
    // the lobby are not the subject here.
    EXPECT_TRUE(StepUntil([] { return !Shown("CUIPvpRoomCreatePopup"); }, &logged));
    // The lobby's questions go unanswered for a while yet.
    int frames = 0;
    // The condition just counts, and first holds on its 61st check. This lets about sixty more
    // frames pass with the log still collected, and the return value does not matter.
    StepUntil([&frames] { return ++frames > 60; }, &logged);
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

// Closing the room window must take its open question along, or a later Yes would ask a window
// that is gone to leave the room.
TEST_F(FriendlyRoomWindowsTest, TheLeaveQuestionGoesWithTheRoomWindow) {
    std::vector<std::string> warnings;
    // The sink is declared after the list it writes to, so it is destroyed first and cannot write
    // into a list that no longer exists.
    const LogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    Manager().PvpRealtimeRoom().CurrentRoomData = Room(71, ROOM_STATUS::ROOM_CREATE);
    const Handle<CUIPvpFriendly> room = Ui().GetUI<CUIPvpFriendly>();
    room->Open();
    Step(3);
    room->OnTopMenuBackStep();
    Step(3);
    ASSERT_TRUE(Shown("CUIMessageBox/Yes"));
    EXPECT_TRUE(Shown("CUIMessageBox/No")) << "the player may stay in the room";

    // The window goes while the question is up, as it does on the room's exit or a failed log-in.
    room->CloseUI();
    Step(3);
    EXPECT_FALSE(Shown("CUIMessageBox/Yes")) << "no leave is left to confirm for a room the player is out of";
    // Runs only when the check above has failed. Tapping the leftover Yes then brings out what it
    // would do, and the loop below reports a routine that could not start.
    if (Shown("CUIMessageBox/Yes")) Play({"tap CUIMessageBox/Yes", "seconds 1"});
    for (const std::string& warning : warnings)
        EXPECT_THAT(warning, testing::Not(testing::HasSubstr("A routine was not started"))) << warning;
}

// A master's tap on an empty slot marks that slot only; a pick that got no answer leaves the other slot's mark.
TEST_F(FriendlyRoomWindowsTest, AnEmptySlotTappedMarksOnlyItself) {
    const auto room = Room(72, ROOM_STATUS::ROOM_CREATE);
    for (const auto& [uid, name] : {std::pair<int64_t, const char*>{41, "Rin"}, {42, "Oska"}}) {
        WSPvpRealtimeUserData user;
        user.MatchUserUID = uid;
        user.UserUID = uid;
        user.HeroName = Crypto::ToBase64(name);
        room->AddRoomUser(user);
    }
    room->SetMaster(41);
    // User id 0 marks an empty slot: Rin holds the first slot and the second is free, while Oska
    // is in the room without a slot.
    room->SetBattleUser({{41, false}, {0, false}});
    // Makes the viewer the master, whose taps on the slots start a pick.
    Manager().MyMatchUserUID = 41;
    Manager().PvpRealtimeRoom().CurrentRoomData = room;
    const Handle<CUIPvpFriendly> window = Ui().GetUI<CUIPvpFriendly>();
    window->Open();
    Play({"wait CUIPvpFriendly/Slot1/Member"});
    const auto mark = [](int slot) {
        const auto node = Node::FindAnywhere(Format("CUIPvpFriendly/Slot{0}/Member", slot), true);
        return node->GetComponent<CUIPvpFriendlyLobbyScrollCell>()->State();
    };
    using enum MatchUserButtonState;
    // Slot 1 is held, so selecting it offers to remove its holder, and the other slot offers a
    // change.
    Play({"tap CUIPvpFriendly/Slot1"});
    EXPECT_EQ(mark(1), Remove);
    EXPECT_EQ(mark(2), Change);
    // The player moves to the other slot; no server answers, so the marks stay and the pick state is over.
    Play({"tap CUIPvpFriendly/Slot2", "seconds 1"});
    EXPECT_EQ(window->PickState(), UI_MATCH_PICK_STATE::NONE);
    // The previous pick is over, so this tap starts a new one. Slot 2 is still empty because the
    // move got no answer, hence Add where the held slot 1 got Remove.
    Play({"tap CUIPvpFriendly/Slot2"});
    EXPECT_EQ(mark(2), Add);
    EXPECT_EQ(mark(1), Remove) << "the other slot keeps its mark";
    EXPECT_EQ(window->PickState(), UI_MATCH_PICK_STATE::PICK_SLOT);
}

// Whoever holds a slot shows "Get ready" to everyone until ready, then "Cancel" to themself and "Ready" to the
// others; only the master sees the start, usable once both holders are ready, and the room's settings.
TEST_F(FriendlyRoomWindowsTest, TheReadyLabelsAndTheStartFollowWhoIsReadyAndWhoLooks) {
    const auto room = Room(73, ROOM_STATUS::ROOM_CREATE);
    for (const auto& [uid, name] : {std::pair<int64_t, const char*>{41, "Rin"}, {42, "Oska"}}) {
        WSPvpRealtimeUserData user;
        user.MatchUserUID = uid;
        user.UserUID = uid;
        user.HeroName = Crypto::ToBase64(name);
        room->AddRoomUser(user);
    }
    room->SetMaster(41);
    Manager().PvpRealtimeRoom().CurrentRoomData = room;
    const Handle<CUIPvpFriendly> window = Ui().GetUI<CUIPvpFriendly>();
    // Looks the button up again on each call, because the loop below closes and reopens the window
    // and a node kept from an earlier round could be gone.
    const auto ready = [](int slot) {
        return Node::FindAnywhere(Format("CUIPvpFriendly/Slot{0}/Ready", slot))->GetComponent<CUIButton>();
    };
    const auto label = [](int slot) {
        return Node::FindAnywhere(Format("CUIPvpFriendly/Slot{0}/Ready", slot))
            ->GetComponentInChildren<Text>()
            ->GetText();
    };
    const std::string notReady = GetML("SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_READY");
    // Member 41 is Rin, the master, and 42 is Oska. In the last row Oska looks while both are
    // ready: Rin's slot reads as ready, Oska's own slot offers the cancel, and the start is hidden
    // although both are ready.
    const struct {
        int64_t Me;
        bool RinReady, OskaReady;
        std::string Rin, Oska;
        bool StartShown, StartUsable;
    } cases[] = {
        {41, false, false, notReady, notReady, true, false},
        {41, true, false, GetML("SYS_CANCEL"), notReady, true, false},
        {41, true, true, GetML("SYS_CANCEL"), GetML("SYS_READY_COMPLETE"), true, true},
        {42, true, false, GetML("SYS_READY_COMPLETE"), notReady, false, false},
        {42, true, true, GetML("SYS_READY_COMPLETE"), GetML("SYS_CANCEL"), false, false},
    };
    for (const auto& look : cases) {
        Manager().MyMatchUserUID = look.Me;
        // The viewer and the ready flags are set before the window opens, so that it is drawn from
        // them.
        room->SetBattleUser({{41, look.RinReady}, {42, look.OskaReady}});
        window->Open();
        Play({"wait CUIPvpFriendly/Slot2/Ready"});
        const std::string what = Format("seen by {0}, ready {1} {2}", look.Me, look.RinReady, look.OskaReady);
        EXPECT_EQ(label(1), look.Rin) << what;
        EXPECT_EQ(label(2), look.Oska) << what;
        EXPECT_EQ(ready(1)->Interactable(), look.Me == 41) << what << ": only one's own ready button is usable";
        EXPECT_EQ(ready(2)->Interactable(), look.Me == 42) << what;
        const auto start = Node::FindAnywhere("CUIPvpFriendly/Start");
        EXPECT_EQ(bool(start), look.StartShown) << what;
        // For anyone but the master there is no start node, so its state is read only when it was
        // found.
        if (start) EXPECT_EQ(start->GetComponent<CUIButton>()->Interactable(), look.StartUsable) << what;
        EXPECT_EQ(Shown("CUIPvpFriendly/Settings"), look.StartShown) << what;
        // The window is closed and given two frames to go, so that the wait in the next round does
        // not find the old slots.
        window->CloseUI();
        Step(2);
    }
}

namespace {

using Slots = std::array<std::optional<WSPvpMatchReadyUser>, 2>;

// Reduces the slots to pairs of user id and ready flag in slot order, which can be compared with a
// plain list. An empty result stays empty.
std::vector<std::pair<int64_t, bool>> SidesOf(const std::vector<WSPvpMatchReadyUser>& users) {
    std::vector<std::pair<int64_t, bool>> sides;
    for (const auto& user : users) sides.emplace_back(user.MatchUserUID, user.Ready);
    return sides;
}

}  // namespace

// A pick takes the current slots, the index of the tapped slot and the chosen member, and returns
// both slots as they should become. An empty slot comes back as id 0, not ready. With 1 and 2 both
// ready, choosing member 1 for index 1 makes them change places: {2, false}, {1, false}. A holder
// who stays put keeps the flag, as member 2 does when member 1 leaves index 0.
TEST(FriendlyRoomPicks, APickMovesOneMemberAndOnlyThoseWhoMoveLoseTheirReadyFlag) {
    // Both start ready, so a flag that is lost, or wrongly kept, shows in the result.
    const WSPvpMatchReadyUser ana{1, true}, ben{2, true};
    using Sides = std::vector<std::pair<int64_t, bool>>;
    struct Case {
        const char* what;
        Slots slots;
        int index;
        int64_t uid;
        Sides expected;
    };
    const Case cases[] = {
        {"tapped onto their own slot, they leave it", {ana, ben}, 0, 1, {{0, false}, {2, true}}},
        {"from the lobby onto a held slot: the holder goes back", {ana, ben}, 1, 3, {{1, true}, {3, false}}},
        {"from the lobby onto an empty slot", {ana, std::nullopt}, 1, 3, {{1, true}, {3, false}}},
        {"two holders change places, and neither is ready", {ana, ben}, 1, 1, {{2, false}, {1, false}}},
        {"onto the other, empty slot", {ana, std::nullopt}, 1, 1, {{0, false}, {1, false}}},
        {"an empty slot chosen first empties the held one", {ana, ben}, 0, 0, {{0, false}, {2, true}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(SidesOf(CUIPvpFriendly::PickedSlots(test.slots, test.index, test.uid)), test.expected) << test.what;
    // An empty result means that there is no change to make. Index 2 lies past the two slots, and
    // id 0 chooses nobody.
    EXPECT_TRUE(CUIPvpFriendly::PickedSlots({ana, ben}, 2, 3).empty()) << "a room has two slots";
    EXPECT_TRUE(CUIPvpFriendly::PickedSlots({ana, std::nullopt}, 1, 0).empty()) << "two empty slots: nothing to do";
}

// The first argument is the mark that the member already has. Without a pick it is cleared, so
// Change becomes None. While a slot is being picked, a last argument of 1 gives Change and -1
// gives None, whatever mark was there in these cases. While a member is being picked, an existing
// Remove stays.
TEST(FriendlyRoomPicks, AMemberShowsWhatTheMastersNextTapDoesWithThem) {
    using enum MatchUserButtonState;
    using Pick = UI_MATCH_PICK_STATE;
    EXPECT_EQ(CUIPvpFriendly::UserState(Change, Pick::NONE, true, true, 0), None);
    EXPECT_EQ(CUIPvpFriendly::UserState(None, Pick::PICK_SLOT, true, true, 0), Remove) << "the selected slot's holder";
    EXPECT_EQ(CUIPvpFriendly::UserState(None, Pick::PICK_SLOT, false, false, 1), Change);
    EXPECT_EQ(CUIPvpFriendly::UserState(Change, Pick::PICK_SLOT, false, false, -1), None);
    EXPECT_EQ(CUIPvpFriendly::UserState(None, Pick::PICK_USER, true, false, -1), Change);
    EXPECT_EQ(CUIPvpFriendly::UserState(Remove, Pick::PICK_USER, false, true, -1), Remove) << "the others keep theirs";
}

// The whole list is asked for at most once in five seconds; a search by name is never held back.
TEST_F(FriendlyRoomWindowsTest, ARefreshWaitsItsTurnAndASearchByNameDoesNot) {
    // Window name and quoted text together, ready to follow "expect" in the scripted steps below.
    const std::string wait = "CUIMessageBox \"" + GetML("SYS_TRY_AGAIN_FEW_SEC") + "\"";
    const Handle<CUIPvpFriendlySearch> list = Ui().GetUI<CUIPvpFriendlySearch>();
    list->Open();
    Step(3);
    // Opening the list has already asked for the rooms, so a refresh straight after it is held
    // back and the notice appears. It goes by itself within the 2.5 seconds.
    Play({"tap CUIPvpFriendlySearch/Refresh", "expect " + wait, "seconds 2.5", "gone CUIMessageBox"});
    Play({"type CUIPvpFriendlySearch/SearchInput Room", "tap CUIPvpFriendlySearch/Search", "seconds 0.5"});
    EXPECT_FALSE(Shown("CUIMessageBox")) << "a search by name is sent at once";
    EXPECT_EQ(TextAt("CUIPvpFriendlySearch/SearchInput"), "");
    // Roughly three seconds after opening, the refresh is still too early. The wait of 5.5 seconds
    // then exceeds the five-second limit by itself, so the next refresh goes through wherever the
    // count began.
    Play({"tap CUIPvpFriendlySearch/Refresh", "expect " + wait, "seconds 5.5", "gone CUIMessageBox"});
    Play({"tap CUIPvpFriendlySearch/Refresh", "seconds 0.5"});
    EXPECT_FALSE(Shown("CUIMessageBox")) << "five seconds on, the list is asked for again";
    list->CloseUI();
}

// A private room asks for its password under its title alone; cancelling leaves the player in the list.
TEST_F(FriendlyRoomWindowsTest, APrivateRoomAsksForItsPasswordFirst) {
    // The non-empty password makes the room private, so a tap on Enter leads to the password box
    // first.
    Manager().PvpRealtimeRoom().SetRoomList({Room(80, ROOM_STATUS::ROOM_CREATE, "1234")->ToWSData()});
    const Handle<CUIPvpFriendlySearch> list = Ui().GetUI<CUIPvpFriendlySearch>();
    list->Open();
    Step(3);
    list->HandleEvent(IEventType::PVP_REAL_TIME_ROOM_REFRESH, {});
    Step(3);
    Play({"tap CUIPvpFriendlySearch/Room[0]/Enter", "wait CUIMessageBox/No", "seconds 0.5",
          "shot friendly-private-password.png",
          "expect CUIMessageBox/Title \"" + GetML("SYS_FRIENDSHIP_ARENA_ROOM_PRIVATE_ENTER") + "\"",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    // The message node may exist and merely be inactive, so its absence and its being hidden are
    // both accepted: the box shows its title without a message.
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox/Message", true) &&
                 Node::FindAnywhere("CUIMessageBox/Message", true)->IsActiveInTree());
    EXPECT_TRUE(Shown("CUIPvpFriendlySearch")) << "nothing was sent";
    list->CloseUI();
}
