/*
 * Keeps the state of one friendly room and turns each command into the JSON frames to send back. A
 * room begins either as a player's own, with the house as second member, or as a copy made from a
 * fixed plan of the house. Commands enter through Receive, which hands them to Answer; that checks
 * the sender's role and the room's status before it changes members, battle slots or status. The
 * status moves from waiting to entering a match, returns to waiting through MatchEnded, and ends
 * as destroyed, after which commands and joins are refused.
 */
#include "server/friendly_room.h"

#include "base/json.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "features/realtime/messages/room_messages.h"
#include "server/account.h"
#include "server/chat_server.h"
#include "server/clock.h"
#include "server/population.h"
#include "server/realtime_match.h"
#include "ui/display/input_checks.h"

#include <algorithm>

namespace {

// Thrown inside Answer and caught in Receive, which turns it into an error frame. `Why` is a bare
// pointer, so it has to point to text that outlives the throw, as string literals do.
struct RoomRefusal {
    MATCH_ERROR_LOG Code;
    const char* Why;
};

/// A refusal of one command, which keeps the session.
[[noreturn]] void RefuseRoom(const char* why, MATCH_ERROR_LOG code = MATCH_ERROR_LOG(IllegalMoveCode)) {
    throw RoomRefusal{code, why};
}

// Takes the frame by value: the command is stamped on a copy, so callers may pass a temporary or a
// const frame.
template <class Frame>
std::string FrameOf(Frame frame, PVP_COMMAND command) {
    frame.Command = command;
    return ToJson(frame);
}

/// The house's private room lets in whoever knows this; it is shown to players in the sample game's help.
constexpr const char* HousePrivatePassword = "1357";

struct HouseRoomPlan {
    int64_t MatchUID;
    const char* Name;
    ROOM_STATUS Status;
    bool IsPrivate;
    int Members;
};

// Only the rooms in ROOM_CREATE can be entered, here 9000001 and 9000002; the others are refused
// by their status. HouseInvitingRoom relies on at least one entry being both private and in
// ROOM_CREATE.
constexpr HouseRoomPlan HouseRooms[] = {
    {9000001, "Open arena", ROOM_STATUS::ROOM_CREATE, false, 1},
    {9000002, "Members only", ROOM_STATUS::ROOM_CREATE, true, 1},
    {9000003, "Draft night", ROOM_STATUS::ROOM_PICK_CHARACTER, false, 4},
    {9000004, "Finals rehearsal", ROOM_STATUS::ROOM_GAME_PLAY, true, 7},
};

// The creation time takes its last digit from the MatchUID: 9000003 % 10 is 3, so that room's time
// ends in "00:03". IDs with different last digits therefore get different times, in the order of
// the table. The password is not filled in.
WSPvpRoomData HouseListing(const HouseRoomPlan& plan) {
    return {.MatchUID = plan.MatchUID,
            .Status = plan.Status,
            .Name = Crypto::ToBase64(plan.Name),
            .Private = plan.IsPrivate,
            .MatchType = MATCH_TYPE::FRIENDLY,
            .MatchRule = MATCH_RULE::BAN_PICK,
            .MemberCount = plan.Members,
            .MaxUser = FriendlyRoom::MaxMembers,
            // Opened before anyone's own room, so that they head the list.
            .CreateTime = "2000-01-01T00:00:0" + std::to_string(plan.MatchUID % 10)};
}

}  // namespace

std::vector<WSPvpRoomData> FriendlyRoom::HouseListings() {
    std::vector<WSPvpRoomData> listings;
    for (const auto& plan : HouseRooms) listings.push_back(HouseListing(plan));
    return listings;
}

WSPvpRoomData FriendlyRoom::HouseInvitingRoom() {
    const auto plan = std::ranges::find_if(
        HouseRooms, [](const auto& room) { return room.IsPrivate && room.Status == ROOM_STATUS::ROOM_CREATE; });
    // Dereferenced without a check for the end of the table, so a change to HouseRooms must keep a
    // private room that is still waiting.
    return HouseListing(*plan);
}

std::optional<FriendlyRoom> FriendlyRoom::EnterHouseRoom(Account& guest, int64_t matchUID, const std::string& password,
                                                         MATCH_ERROR_LOG& refusal) {
    const auto plan = std::ranges::find(HouseRooms, matchUID, &HouseRoomPlan::MatchUID);
    // The refusal is set ahead of each check, so an empty result leaves the code of the check that
    // failed. After a success it still holds the last code set, so it means something only when
    // nothing is returned. Join works the same way.
    refusal = MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL;
    if (plan == std::end(HouseRooms)) return std::nullopt;
    refusal = MATCH_ERROR_LOG::MEL_ROOM_STATUS_6;
    if (plan->Status != ROOM_STATUS::ROOM_CREATE) return std::nullopt;
    // An invitation's token opens the room as its password would; either is checked here, never by the client.
    refusal = MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD;
    if (plan->IsPrivate && password != HousePrivatePassword &&
        !ChatServer::RedeemJoinToken(guest.UID, matchUID, password))
        return std::nullopt;

    // Each entry builds a separate room from the plan, so changes made in one copy do not reach
    // the table or another guest's copy. The status keeps its default, ROOM_CREATE.
    FriendlyRoom room;
    const auto house = HouseRoomUser();
    room.m_MatchUID = matchUID;
    // Making the house the master is what sets this room apart later: the guest cannot edit, pick
    // or start, the guest's ready begins the match, and the guest's exit ends the room.
    room.m_MasterUID = house.MatchUserUID;
    room.m_Name = Crypto::ToBase64(plan->Name);
    room.m_Password = plan->IsPrivate ? HousePrivatePassword : "";
    room.m_Rule = MATCH_RULE::BAN_PICK;
    room.m_CreateTime = HouseListing(*plan).CreateTime;
    room.m_Members = {house, RealtimeMatchUser(guest).UserData};
    // The house picks itself and its guest at once, and is ready; the guest's own ready starts the match.
    room.m_BattleUsers = {{house.MatchUserUID, true}, {guest.UID, false}};
    return room;
}

std::string FriendlyRoom::Entered() const {
    CPvpWebResponse_RoomEnter answer;
    answer.MasterUID = m_MasterUID;
    answer.UserList = m_Members;
    answer.BattleUserList = m_BattleUsers;
    return FrameOf(answer, PVP_COMMAND::PVP_ROOM_ENTER);
}

std::optional<std::string> FriendlyRoom::Join(Account& guest, const std::string& password, MATCH_ERROR_LOG& refusal) {
    refusal = MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL;
    if (IsClosed() || IsMember(guest.UID)) return std::nullopt;
    refusal = MATCH_ERROR_LOG::MEL_ROOM_STATUS_6;
    // The house's seat counts towards the limit: a new room holds its master and the house, so
    // with MaxMembers at 10 eight more can enter.
    if (m_Status != ROOM_STATUS::ROOM_CREATE || int(m_Members.size()) >= MaxMembers) return std::nullopt;
    refusal = MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD;
    if (!m_Password.empty() && password != m_Password && !ChatServer::RedeemJoinToken(guest.UID, m_MatchUID, password))
        return std::nullopt;
    // The newcomer becomes a member only; the battle slots stay as they are until the master picks
    // again.
    m_Members.push_back(RealtimeMatchUser(guest).UserData);
    CPvpWebResponse_NotiRoomEnter arrival;
    arrival.UserData = m_Members.back();
    return FrameOf(arrival, PVP_COMMAND::PVP_NOTI_ROOM_ENTER);
}

bool FriendlyRoom::IsBetweenPlayers() const {
    const int64_t house = HouseRoomUser().MatchUserUID;
    // An empty slot, with UID 0, counts against it just as the house does, so a master facing an
    // empty slot gives false.
    return m_BattleUsers.size() == 2 && std::ranges::none_of(m_BattleUsers, [&](const auto& user) {
               return user.MatchUserUID == 0 || user.MatchUserUID == house;
           });
}

const char* FriendlyRoom::NameFault(const std::string& encodedName) {
    // The checks run on the decoded text, because blanks and forbidden words would not show in the
    // Base64 form that the room stores and sends.
    const std::string name = Crypto::FromBase64(encodedName).value_or("");
    if (Trim(name).empty()) return "a room needs a name";
    if (CUtilUI::CheckBadWordName(name)) return "the room's name holds a forbidden word";
    return nullptr;
}

bool FriendlyRoom::HouseIsMaster() const { return m_MasterUID == HouseRoomUser().MatchUserUID; }

// The name is stored as given, without a call to NameFault. No battle slot is filled yet, so the
// master has to pick both sides before a start can succeed.
FriendlyRoom::FriendlyRoom(Account& master, int64_t matchUID, std::string name, std::string password, MATCH_RULE rule)
    : m_MatchUID(matchUID),
      m_MasterUID(master.UID),
      m_Name(std::move(name)),
      m_Password(std::move(password)),
      m_Rule(rule),
      m_CreateTime(ServerClock::NowText()) {
    m_Members.push_back(RealtimeMatchUser(master).UserData);
    // The house goes in last because Opened announces the last member as the arrival.
    m_Members.push_back(HouseRoomUser());
}

// Whether the room is private is not stored but read from the password, so an edit that changes
// the password changes this too.
WSPvpRoomData FriendlyRoom::Listing() const {
    return {.MatchUID = m_MatchUID,
            .Status = m_Status,
            .Name = m_Name,
            .Private = !m_Password.empty(),
            .MatchType = MATCH_TYPE::FRIENDLY,
            .MatchRule = m_Rule,
            .MemberCount = int(m_Members.size()),
            .MaxUser = MaxMembers,
            .CreateTime = m_CreateTime};
}

std::vector<std::string> FriendlyRoom::Opened() const {
    CPvpWebResponse_RoomCreate created;
    created.MatchUID = m_MatchUID;
    CPvpWebResponse_NotiRoomEnter arrival;
    // Takes the last member to be the house, which holds only until somebody else joins; call this
    // straight after the room is made.
    arrival.UserData = m_Members.back();
    return {FrameOf(created, PVP_COMMAND::PVP_ROOM_CREATE), FrameOf(arrival, PVP_COMMAND::PVP_NOTI_ROOM_ENTER)};
}

bool FriendlyRoom::IsMember(int64_t uid) const {
    return std::ranges::any_of(m_Members, [&](const auto& member) { return member.MatchUserUID == uid; });
}

// Has no effect when the house is in neither slot. It has to follow whatever rebuilds or clears
// the ready flags, as a pick and the end of a match do.
void FriendlyRoom::HouseReadies() {
    const int64_t house = HouseRoomUser().MatchUserUID;
    for (auto& user : m_BattleUsers)
        if (user.MatchUserUID == house) user.Ready = true;
}

std::optional<std::string> FriendlyRoom::InviteeAnswers(const SimulatedPlayer& invitee) {
    // Only somebody playing now sees a whisper; a player who never answers requests ignores this one too.
    if (invitee.HoursAway > 0 || !invitee.AcceptsRequests) return std::nullopt;
    // Only the master invites; a guest in a room of the house has nobody to bring.
    if (HouseIsMaster()) return std::nullopt;
    // The same limits as in Join, but without a password, as the master's invitation stands in for
    // it.
    if (m_Status != ROOM_STATUS::ROOM_CREATE || IsMember(invitee.UID) || int(m_Members.size()) >= MaxMembers)
        return std::nullopt;
    WSPvpRealtimeUserData user;
    // The invitee's one UID serves for both fields. MatchUserUID is the one that IsMember and the
    // battle slots compare.
    user.MatchUserUID = invitee.UID;
    user.UserUID = invitee.UID;
    user.ServerGroupUID = HouseRoomUser().ServerGroupUID;
    user.HeroName = Crypto::ToBase64(invitee.Name);
    user.FrameID = invitee.FrameID;
    user.FavoriteCharID = invitee.FavoriteCharID;
    user.BattlePower = invitee.BattlePower;
    m_Members.push_back(user);
    CPvpWebResponse_NotiRoomEnter arrival;
    arrival.UserData = user;
    return FrameOf(arrival, PVP_COMMAND::PVP_NOTI_ROOM_ENTER);
}

void FriendlyRoom::MatchEnded() {
    m_Status = ROOM_STATUS::ROOM_CREATE;
    // All flags are cleared and then the house's is set again: a ready house and a ready guest
    // become a ready house and a guest who has to get ready anew for a rematch.
    for (auto& user : m_BattleUsers) user.Ready = false;
    HouseReadies();
}

std::vector<std::string> FriendlyRoom::Receive(Account& account, PVP_COMMAND command, std::string_view text,
                                               bool& start) {
    m_Out.clear();
    start = false;
    try {
        return Answer(account, command, text, start);
    } catch (const RoomRefusal& refusal) {
        // Nothing is rolled back here except `start`, so each case of Answer must finish its
        // checks before it changes the room. Other exceptions than a RoomRefusal pass through to
        // the caller.
        start = false;
        CPvpWebResponseBase refused;
        refused.code = int(refusal.Code);
        refused.message = refusal.Why;
        return {FrameOf(refused, command)};
    }
}

std::vector<std::string> FriendlyRoom::Answer(Account& account, PVP_COMMAND command, std::string_view text,
                                              bool& start) {
    using enum PVP_COMMAND;
    const int64_t sender = account.UID;  // the socket's own user, whatever a frame names
    const bool master = sender == m_MasterUID;
    if (IsClosed()) RefuseRoom("the room is closed", MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL);
    // Whoever only watches the match may leave while it is played.
    const bool watcher = std::ranges::none_of(m_BattleUsers, [&](const auto& u) { return u.MatchUserUID == sender; });
    // During a match chat is open to everyone, and leaving only to a watcher who is not the
    // master. A master who merely watches has to wait for the end, as their exit would close the
    // room under the fighters.
    if (IsPlaying() && command != PVP_ROOM_CHAT && !(command == PVP_ROOM_EXIT && watcher && !master))
        RefuseRoom("the room is playing its match", MATCH_ERROR_LOG::MEL_ROOM_STATUS_6);
    switch (command) {
        case PVP_ROOM_EDIT: {
            if (!master) RefuseRoom("only the master edits the room");
            const auto edit = ReadFrame<CPvpWebRequest_RoomEdit>(text);
            if (const char* fault = NameFault(edit.Name)) RefuseRoom(fault);
            m_Name = edit.Name;
            // An empty password makes the room public: Listing stops marking it private and Join
            // skips the password check. Members who are already inside stay.
            m_Password = edit.Password;
            m_Rule = edit.MatchRule;
            // The members know the password already; the notice tells them the new one.
            CPvpWebResponse_NotiRoomEdit notice;
            notice.RoomData = Listing();
            notice.RoomData->Password = m_Password;
            return {FrameOf(CPvpWebResponse_RoomEdit(), command), FrameOf(notice, PVP_NOTI_ROOM_EDIT)};
        }
        case PVP_ROOM_PICK_USER: {
            if (!master) RefuseRoom("only the master picks who fights");
            const auto pick = ReadFrame<CPvpWebRequest_RoomPickUser>(text);
            // Fewer than two sides are accepted here, so the master can pick one at a time; the
            // start is what insists on two.
            if (pick.BattleUserList.size() > 2) RefuseRoom("a match has two sides");
            // Each slot keeps its place, an empty one as no one: the sides stand where the master put them.
            std::vector<WSPvpMatchReadyUser> users;
            for (size_t slot = 0; slot < pick.BattleUserList.size(); ++slot) {
                const auto& user = pick.BattleUserList[slot];
                if (user.MatchUserUID == 0) {
                    users.push_back({});
                    continue;
                }
                if (!IsMember(user.MatchUserUID)) RefuseRoom("only members of the room fight");
                // Looks only at the slots already taken over. Empty ones were passed by above, so
                // both sides may be empty at once.
                if (std::ranges::any_of(users, [&](const auto& u) { return u.MatchUserUID == user.MatchUserUID; }))
                    RefuseRoom("a member fights on one side");
                // Whoever is picked anew or moved is not ready yet; one who stays in their slot keeps their flag,
                // whatever the frame says.
                const bool stays = slot < m_BattleUsers.size() && m_BattleUsers[slot].MatchUserUID == user.MatchUserUID;
                // With A and B both ready, picking A and C keeps A ready and leaves C unready;
                // picking B and A swaps the sides and clears both flags.
                users.push_back({user.MatchUserUID, stays && m_BattleUsers[slot].Ready});
            }
            // Replaced only once the whole list has passed, so a refusal halfway leaves the
            // earlier picks standing. The house's flag is then restored before the notice copies
            // the list.
            m_BattleUsers = std::move(users);
            HouseReadies();
            CPvpWebResponse_NotiRoomPickUser notice;
            notice.BattleUserList = m_BattleUsers;
            return {FrameOf(CPvpWebResponse_RoomPickUser(), command), FrameOf(notice, PVP_NOTI_ROOM_PICK_USER)};
        }
        case PVP_ROOM_READY: {
            const auto ready = ReadFrame<CPvpWebRequest_RoomReady>(text);
            const auto own =
                std::ranges::find_if(m_BattleUsers, [&](const auto& u) { return u.MatchUserUID == sender; });
            // Looks up the sender's own slot, so nobody can set another member's flag.
            if (own == m_BattleUsers.end()) RefuseRoom("only a picked member gets ready");
            own->Ready = ready.Ready;
            CPvpWebResponse_NotiRoomReady notice;
            notice.BattleUserList = m_BattleUsers;
            // In its own room the house starts as soon as its guest is ready.
            if (HouseIsMaster() && std::ranges::all_of(m_BattleUsers, &WSPvpMatchReadyUser::Ready)) {
                // From here IsPlaying holds, and most commands are refused until MatchEnded. In a
                // player's own room the flags alone start nothing; the master has to send
                // PVP_ROOM_START.
                m_Status = ROOM_STATUS::ROOM_GAME_ENTER;
                start = true;
            }
            return {FrameOf(CPvpWebResponse_RoomReady(), command), FrameOf(notice, PVP_NOTI_ROOM_READY)};
        }
        case PVP_ROOM_START: {
            if (!master) RefuseRoom("only the master starts the match");
            // The count is checked separately because all_of also holds for an empty list, and one
            // ready side alone would pass it too.
            if (m_BattleUsers.size() != 2 || !std::ranges::all_of(m_BattleUsers, &WSPvpMatchReadyUser::Ready))
                RefuseRoom("both sides have to be ready");
            // With the house in a slot, the master must hold the other: house against master
            // starts, house against a guest is refused. Two guests may fight while the master
            // watches.
            if (!IsBetweenPlayers() &&
                std::ranges::none_of(m_BattleUsers, [&](const auto& u) { return u.MatchUserUID == sender; }))
                RefuseRoom("the house plays only against the master");
            m_Status = ROOM_STATUS::ROOM_GAME_ENTER;
            start = true;
            return {FrameOf(CPvpWebResponse_RoomStart(), command)};
        }
        case PVP_ROOM_CHAT: {
            const auto chat = ReadFrame<CPvpWebRequest_RoomChat>(text);
            // An emoticon without text is enough, and so is text without an emoticon.
            if (chat.Chat.empty() && chat.EmoticonNum == 0) RefuseRoom("nothing to say");
            CPvpWebResponse_RoomChat line;
            line.MatchUserUID = sender;
            line.Chat = chat.Chat;
            line.EmoticonNum = chat.EmoticonNum;
            // Sender and time come from the server rather than from the frame, so a client cannot
            // speak as another member or date its own line.
            line.Time = ServerClock::Now();
            return {FrameOf(line, command)};
        }
        case PVP_ROOM_EXIT:
        case PVP_ROOM_DESTROY: {
            if (command == PVP_ROOM_DESTROY && !master) RefuseRoom("only the master closes the room");
            // Only a guest in a player's room leaves it standing. A master's exit or closing, and
            // a guest's exit from a room of the house, go on to destroy it below.
            if (!master && !HouseIsMaster()) {
                // A guest who leaves a player's room leaves it to the others, and their battle slot empty.
                std::erase_if(m_Members, [&](const auto& member) { return member.MatchUserUID == sender; });
                // The slot is emptied rather than removed, so the other side keeps its index,
                // which the next pick compares to decide whether a ready flag stays.
                for (auto& user : m_BattleUsers)
                    if (user.MatchUserUID == sender) user = {};
                CPvpWebResponse_NotiRoomExit notice;
                notice.MatchUID = m_MatchUID;
                notice.MatchUserUID = sender;
                notice.MasterUID = m_MasterUID;
                return {FrameOf(CPvpWebResponse_RoomExit(), command), FrameOf(notice, PVP_NOTI_ROOM_EXIT)};
            }
            // The house does not keep a room of its own: when the master goes, the room goes with them.
            m_Status = ROOM_STATUS::ROOM_DESTROY;
            // The members are left in the list; it is the destroyed status that turns away later
            // joins and commands.
            m_BattleUsers.clear();
            if (command == PVP_ROOM_DESTROY)
                return {FrameOf(CPvpWebResponse_RoomDestroy(), command),
                        FrameOf(CPvpWebResponse_NotiRoomDestroy(), PVP_NOTI_ROOM_DESTROY)};
            // The others of a player's room are told that it is gone.
            if (!HouseIsMaster())
                return {FrameOf(CPvpWebResponse_RoomExit(), command),
                        FrameOf(CPvpWebResponse_NotiRoomDestroy(), PVP_NOTI_ROOM_DESTROY)};
            // Reached when the guest leaves a room of the house: the answer alone is sent, with no
            // notice.
            return {FrameOf(CPvpWebResponse_RoomExit(), command)};
        }
        // RefuseRoom does not return, so no path runs off the end of the function. The refusal
        // carries the default code, IllegalMoveCode.
        default: RefuseRoom("not a room command");
    }
}
