/*
 * Declares the messages for listing, creating, entering, running and leaving friendly rooms, along
 * with the room chat, the keep-alive and a cheat command. Each request class derives from
 * CPvpCommand, which fixes its command number and names the class of its answer. Many answers are
 * bare acknowledgements, and the actual change then arrives in a separate Noti message whose
 * OnNotify updates the room model. That way the sender and the other players go through the same
 * update.
 */
#pragma once

#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/messages/protocol.h"

// Friendly rooms.

struct CPvpWebResponse_RoomList : CPvpWebResponseBase {
    // Optional so that a missing list can be told from an empty one. Only a missing list leaves
    // the model untouched.
    std::optional<std::vector<WSPvpRoomData>> List;
    REFLECT(CPvpWebResponse_RoomList, List)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomList : CPvpCommand<PVP_COMMAND::PVP_ROOM_LIST, CPvpWebResponse_RoomList> {
    std::string Name;  ///< Base64
    int PageNo = 0;
    REFLECT(CPvpWebRequest_RoomList, Name, PageNo)
};

struct CPvpWebResponse_RoomCreate : CPvpWebResponseBase {
    // Identifies the new room and also becomes the current match's identifier when the answer is
    // applied.
    int64_t MatchUID = 0;
    REFLECT(CPvpWebResponse_RoomCreate, MatchUID)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomCreate : CPvpCommand<PVP_COMMAND::PVP_ROOM_CREATE, CPvpWebResponse_RoomCreate> {
    std::string Name;  ///< Base64
    // Left empty for an open room. The Private flag of the created room is derived from this.
    std::string Password;
    MATCH_RULE MatchRule{};
    REFLECT(CPvpWebRequest_RoomCreate, Name, Password, MatchRule)
};

// Changes nothing by itself. The new settings reach the room model through
// CPvpWebResponse_NotiRoomEdit.
struct CPvpWebResponse_RoomEdit : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomEdit)
};

struct CPvpWebRequest_RoomEdit : CPvpCommand<PVP_COMMAND::PVP_ROOM_EDIT, CPvpWebResponse_RoomEdit> {
    std::string Name;  ///< Base64
    std::string Password;
    MATCH_RULE MatchRule{};
    REFLECT(CPvpWebRequest_RoomEdit, Name, Password, MatchRule)
};

struct CPvpWebResponse_NotiRoomEdit : CPvpWebResponseBase {
    // A notice without room data is ignored.
    std::optional<WSPvpRoomData> RoomData;
    REFLECT(CPvpWebResponse_NotiRoomEdit, RoomData)

    void OnNotify() override;
};

// Does not repeat which room was entered, so OnApply reads the MatchUID and password from the
// request. Applied to any other request class, it does nothing.
struct CPvpWebResponse_RoomEnter : CPvpWebResponseBase {
    int64_t MasterUID = 0;
    std::vector<WSPvpRealtimeUserData> UserList;
    std::vector<WSPvpMatchReadyUser> BattleUserList;
    REFLECT(CPvpWebResponse_RoomEnter, MasterUID, UserList, BattleUserList)

    void OnApply(const CPvpWebRequestBase& request) override;
    void OnError(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomEnter : CPvpCommand<PVP_COMMAND::PVP_ROOM_ENTER, CPvpWebResponse_RoomEnter> {
    // Leaves as text, because it is a 64-bit number with "UID" in its path: 42 is written as "42".
    int64_t MatchUID = 0;
    std::string Password;
    REFLECT(CPvpWebRequest_RoomEnter, MatchUID, Password)
};

struct CPvpWebResponse_NotiRoomEnter : CPvpWebResponseBase {
    // May be absent, in which case nobody is added. It may also describe the player, whom OnNotify
    // leaves out.
    std::optional<WSPvpRealtimeUserData> UserData;
    REFLECT(CPvpWebResponse_NotiRoomEnter, UserData)

    void OnNotify() override;
};

// Has no fields of its own: its arrival alone makes the client leave the room and finish the
// match.
struct CPvpWebResponse_RoomExit : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_RoomExit)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomExit : CPvpCommand<PVP_COMMAND::PVP_ROOM_EXIT, CPvpWebResponse_RoomExit> {
    REFLECT(CPvpWebRequest_RoomExit)
};

struct CPvpWebResponse_NotiRoomExit : CPvpWebResponseBase {
    int64_t MatchUID = 0;
    int64_t MatchUserUID = 0;
    // Passed on together with the user who left, so the room model learns who the master is after
    // the exit.
    int64_t MasterUID = 0;
    bool RoomDestroy = false;
    REFLECT(CPvpWebResponse_NotiRoomExit, MatchUID, MatchUserUID, MasterUID, RoomDestroy)

    void OnNotify() override;
};

// The picked users are not taken from the request on success. They come with
// CPvpWebResponse_NotiRoomPickUser.
struct CPvpWebResponse_RoomPickUser : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomPickUser)
};

struct CPvpWebRequest_RoomPickUser : CPvpCommand<PVP_COMMAND::PVP_ROOM_PICK_USER, CPvpWebResponse_RoomPickUser> {
    std::vector<WSPvpMatchReadyUser> BattleUserList;
    REFLECT(CPvpWebRequest_RoomPickUser, BattleUserList)
};

struct CPvpWebResponse_NotiRoomPickUser : CPvpWebResponseBase {
    std::vector<WSPvpMatchReadyUser> BattleUserList;
    REFLECT(CPvpWebResponse_NotiRoomPickUser, BattleUserList)

    void OnNotify() override;
};

// Overrides the error path only: the code for a room that has already moved on is swallowed, and
// other codes go to the base handler.
struct CPvpWebResponse_RoomReady : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomReady)

    void OnError(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomReady : CPvpCommand<PVP_COMMAND::PVP_ROOM_READY, CPvpWebResponse_RoomReady> {
    // One command carries both states, so there is no separate message for no longer being ready.
    bool Ready = false;
    REFLECT(CPvpWebRequest_RoomReady, Ready)
};

struct CPvpWebResponse_NotiRoomReady : CPvpWebResponseBase {
    // Handled just like the list of a pick notice: the whole list is handed to the room model, not
    // a single user's change.
    std::vector<WSPvpMatchReadyUser> BattleUserList;
    REFLECT(CPvpWebResponse_NotiRoomReady, BattleUserList)

    void OnNotify() override;
};

// Nothing changes on this answer, so a sender must not take it as the start of the match in the
// client's state.
struct CPvpWebResponse_RoomStart : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomStart)
};

struct CPvpWebRequest_RoomStart : CPvpCommand<PVP_COMMAND::PVP_ROOM_START, CPvpWebResponse_RoomStart> {
    REFLECT(CPvpWebRequest_RoomStart)
};

// The client does not leave the room on this answer. It does so on
// CPvpWebResponse_NotiRoomDestroy.
struct CPvpWebResponse_RoomDestroy : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomDestroy)
};

struct CPvpWebRequest_RoomDestroy : CPvpCommand<PVP_COMMAND::PVP_ROOM_DESTROY, CPvpWebResponse_RoomDestroy> {
    REFLECT(CPvpWebRequest_RoomDestroy)
};

struct CPvpWebResponse_NotiRoomDestroy : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_NotiRoomDestroy)

    void OnNotify() override;
};

// Serves as both answer and notice under one command. OnApply calls OnNotify, so the player's own
// lines and those of others raise the same event.
struct CPvpWebResponse_RoomChat : CPvpWebResponseBase {
    int64_t MatchUserUID = 0;
    std::string Chat;  ///< Base64
    int EmoticonNum = 0;
    DateTime Time;
    REFLECT(CPvpWebResponse_RoomChat, MatchUserUID, Chat, EmoticonNum, Time)

    void OnNotify() override;
    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_RoomChat : CPvpCommand<PVP_COMMAND::PVP_ROOM_CHAT, CPvpWebResponse_RoomChat> {
    std::string Chat;  ///< Base64
    int EmoticonNum = 0;
    REFLECT(CPvpWebRequest_RoomChat, Chat, EmoticonNum)
};

struct CPvpWebResponse_RoomPolling : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RoomPolling)

    /// A keep-alive that fails is handled like any other failed request.
    void OnError(const CPvpWebRequestBase& request) override { CPvpAcknowledgement::OnError(request); }
};

// The third template argument swaps the base for CPvpInMatchRequest, whose CanSend holds the
// keep-alive back unless a match has started.
struct CPvpWebRequest_RoomPolling
    : CPvpCommand<PVP_COMMAND::PVP_ROOM_POLLING, CPvpWebResponse_RoomPolling, CPvpInMatchRequest> {
    REFLECT(CPvpWebRequest_RoomPolling)
};

struct CPvpWebResponse_Cheat : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_Cheat)

    void OnNotify() override {}
};

struct CPvpWebRequest_Cheat : CPvpCommand<PVP_COMMAND::PVP_CHEAT, CPvpWebResponse_Cheat> {
    CHEAT_TYPE Type{};
    // These 64-bit values have no "UID" in their path, so they are written as plain JSON numbers.
    int64_t Value_1 = 0;
    int64_t Value_2 = 0;
    int64_t Value_3 = 0;
    double Value_4 = 0;
    REFLECT(CPvpWebRequest_Cheat, Type, Value_1, Value_2, Value_3, Value_4)
};
