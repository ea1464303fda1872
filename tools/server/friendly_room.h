#pragma once

#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/realtime_enums.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Account;
struct SimulatedPlayer;

/// A friendly room that a player has opened. The house's own player comes in as soon as it is open, so that there
/// is always somebody to fight; it takes a battle slot when it is picked and is ready at once. The room decides who
/// may pick, edit, start and close it (its master), keeps each member's ready flag as only that member sets it, and
/// checks the password itself: the password leaves the room in no list and no notice.
class FriendlyRoom {
public:
    static constexpr int MaxMembers = 10;

    FriendlyRoom(Account& master, int64_t matchUID, std::string name, std::string password, MATCH_RULE rule);

    /// Why a room may not carry that name (as it travels, in Base64), or null when it may: a name of blanks only,
    /// or one with a forbidden word, is refused as the game refuses it.
    static const char* NameFault(const std::string& encodedName);

    /// The rooms that the house keeps open for others to enter: one waiting, one waiting behind a password, one
    /// drafting and one in battle. Lists show them without their passwords.
    static std::vector<WSPvpRoomData> HouseListings();
    /// The house's room of that match as the player finds it on entering, or nothing when there is no such room,
    /// it is not waiting, or the password (or the invitation's token) is wrong; `refusal` then says which.
    static std::optional<FriendlyRoom> EnterHouseRoom(Account& guest, int64_t matchUID, const std::string& password,
                                                      MATCH_ERROR_LOG& refusal);
    /// The room of the house, behind a password, to which the house invites a player who looks for rooms.
    static WSPvpRoomData HouseInvitingRoom();
    /// The answer to the player's entry into a room of the house.
    std::string Entered() const;
    /// Another player of the server enters this player's room: the notice of their arrival, which every member
    /// hears, or nothing when the room is full, past waiting, has them already or the password (or the invitation's
    /// token) is wrong; `refusal` then says which. Whoever is not picked to fight watches the match.
    std::optional<std::string> Join(Account& guest, const std::string& password, MATCH_ERROR_LOG& refusal);

    /// The frames to send for one room command of the player: the answer first, then the notices. A command that
    /// the room refuses is answered with its code and changes nothing. `Start` is true when the room's match is
    /// to begin.
    std::vector<std::string> Receive(Account& account, PVP_COMMAND command, std::string_view text, bool& start);

    /// The room as lists show it, without its password.
    WSPvpRoomData Listing() const;
    /// The answer to the player's creation of the room and the house's arrival after it.
    std::vector<std::string> Opened() const;
    /// Another player of the server answers the room's invitation. One who is online and takes invitations comes in
    /// as a member without a battle slot, and the notice of their arrival is given back; nothing when they decline,
    /// are in the room already, or the room is full, past waiting or the house's own.
    std::optional<std::string> InviteeAnswers(const SimulatedPlayer& invitee);
    /// The match of the room has ended: the battle users stay picked and are no longer ready.
    void MatchEnded();

    int64_t MatchUID() const { return m_MatchUID; }
    bool IsMember(int64_t uid) const;
    /// Whether both picked sides are players of the server, so that the house sits the match out.
    bool IsBetweenPlayers() const;
    bool IsClosed() const { return m_Status == ROOM_STATUS::ROOM_DESTROY; }
    bool IsPlaying() const { return m_Status == ROOM_STATUS::ROOM_GAME_ENTER; }
    const std::vector<WSPvpMatchReadyUser>& BattleUsers() const { return m_BattleUsers; }

private:
    FriendlyRoom() = default;

    std::vector<std::string> Answer(Account& account, PVP_COMMAND command, std::string_view text, bool& start);
    void HouseReadies();
    bool HouseIsMaster() const;

    int64_t m_MatchUID = 0;
    int64_t m_MasterUID = 0;
    std::string m_Name;  ///< Base64
    std::string m_Password;
    MATCH_RULE m_Rule{};
    ROOM_STATUS m_Status = ROOM_STATUS::ROOM_CREATE;
    std::string m_CreateTime;
    std::vector<WSPvpRealtimeUserData> m_Members;
    std::vector<WSPvpMatchReadyUser> m_BattleUsers;
    std::vector<std::string> m_Out;
};

/// The friendly rooms of the players who are connected to the battle server, as the chat server reaches them.
namespace FriendlyRooms {

/// The player of that session, in their room of that match, has invited one of the server's other players; the
/// invitee's answer goes to the player's room. False when there is no such room or the invitee declines.
bool AnswerInvitation(const std::string& sessionID, int64_t matchUID, const SimulatedPlayer& invitee);

}  // namespace FriendlyRooms
