// The real-time battle server. A player who waits for a match of the master or the tactics league meets another player
// of the server who is waiting for one in the same league; a player who finds nobody meets the house's own player, who
// drafts and fights by script (server/realtime_match.h), at once or, for an account that waits for players, after its
// wait. A player may open a friendly room, which the house's player joins and fights in
// (server/friendly_room.h); the other players of the server find it in their lists and enter it, and two of them may
// fight each other in it while the rest watch. It keeps the player's standing, which starts empty, and the tactics
// teams that the player saves.

#include "base/json.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "server/chat_server.h"
#include "server/clock.h"
#include "server/friendly_room.h"
#include "server/handler.h"
#include "server/realtime_league.h"
#include "server/realtime_match.h"
#include "server/server.h"
#include "server/states.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace {

struct RealtimeTacticsRecord {
    std::vector<WSPVPReaTimeTacticsDeckData> Decks;
    std::vector<WSPVPRealTimeEquipPresetData> Presets;
    std::vector<int> Favorites;
    REFLECT(RealtimeTacticsRecord, Decks, Presets, Favorites)
};

/// How many matches the account has been in, to name the next.
struct RealtimeMatchCount {
    int64_t Matches = 0;
    /// Seconds that the account waits in the master league's queue for another player before the house takes it.
    int WaitForPlayers = 0;
    REFLECT(RealtimeMatchCount, Matches, WaitForPlayers)
};

bool IsMatchOver(const ScriptedMatch& match) { return match.CurrentPhase() == ScriptedMatch::Phase::Over; }

/// A code above 1000 refuses one request and keeps the session.
constexpr int NotHereCode = 1001;

struct Fighter {
    std::weak_ptr<HostSocket> Socket;
    std::string SessionID;  ///< Empty until it has logged in.
    int64_t UserUID = 0;    ///< The account of the session.
    /// Shared with the other player of a match between two players.
    std::shared_ptr<ScriptedMatch> Match;
    /// Shared with the other members of a player's room.
    std::shared_ptr<FriendlyRoom> Room;
    /// The match of the fighter's room that they watch without playing it.
    std::weak_ptr<ScriptedMatch> Watching;
    /// The house invites a player into its private room once a session, when they first look for rooms.
    bool HouseInvited = false;
    /// The player said goodbye before the socket closed: a match left so is lost at once.
    bool LoggedOut = false;
    /// The room that the server held for a game that came back naming none of it, started afresh: the game has not
    /// asked for the room again yet, and knows nothing of it until it does.
    bool RoomUnclaimed = false;

    std::weak_ptr<Fighter> Self;

    bool InRoom() const { return Room && !Room->IsClosed(); }

    void Send(const std::string& frame) const {
        if (const auto socket = Socket.lock()) socket->Send(frame);
    }
};

/// The fighters whose sockets are open, for the invitations that reach their rooms through the chat and the notices
/// of a match between two players.
std::vector<std::weak_ptr<Fighter>> s_Fighters;

/// Frames for the other player of a match, sent once the frame that gave them has been answered.
std::vector<std::pair<int64_t, std::string>> s_ForOthers;

/// The rooms that players have opened, which every player's list shows while they are open.
std::vector<std::weak_ptr<FriendlyRoom>> s_Rooms;

std::shared_ptr<FriendlyRoom> PlayersRoom(int64_t matchUID) {
    std::erase_if(s_Rooms, [](const auto& held) { return held.expired(); });
    for (const auto& held : s_Rooms)
        if (const auto room = held.lock(); room && !room->IsClosed() && room->MatchUID() == matchUID) return room;
    return nullptr;
}

/// A member of a room, who plays no match in it, whose connection was lost: while they watched its match, or while
/// they waited for the next. The room keeps them, and what the match and the room tell its members meanwhile waits for
/// them, as long as a client keeps trying to come back; after that they have left the room. The match goes on without
/// them either way.
struct ParkedWatcher {
    std::weak_ptr<ScriptedMatch> Match;
    int64_t MatchUID = 0;
    std::shared_ptr<FriendlyRoom> Room;
    /// The match of the room that they played, which was over as the connection went: its end may have been lost
    /// with it.
    std::shared_ptr<ScriptedMatch> Played;
    DateTime Until;
    std::vector<std::string> Missed;
};
std::map<int64_t, ParkedWatcher> s_ParkedWatchers;  ///< By account.

/// The notices of a match go to its other player too, when there is one, and to whoever watches it. The watchers
/// hear only what both players hear, so that they learn no ban before the reveal either.
void ShareWithOpponent(const ScriptedMatch& match, int64_t userUID, std::span<const std::string> notices) {
    if (const int64_t other = match.OpponentOf(userUID))
        for (const std::string& notice : notices) s_ForOthers.emplace_back(other, notice);
    for (const auto& held : s_Fighters)
        if (const auto fighter = held.lock(); fighter && fighter->Watching.lock().get() == &match)
            for (const std::string& notice : notices) s_ForOthers.emplace_back(fighter->UserUID, notice);
    for (auto& [watcher, parked] : s_ParkedWatchers)
        if (parked.Match.lock().get() == &match)
            parked.Missed.insert(parked.Missed.end(), notices.begin(), notices.end());
}

/// The notices of a player's room go to its other members who are connected, or are coming back.
void ShareWithRoom(const FriendlyRoom& room, int64_t userUID, std::span<const std::string> notices) {
    for (const auto& held : s_Fighters)
        if (const auto fighter = held.lock();
            fighter && fighter->Room.get() == &room && fighter->UserUID != userUID && !fighter->SessionID.empty())
            for (const std::string& notice : notices) s_ForOthers.emplace_back(fighter->UserUID, notice);
    for (auto& [watcher, parked] : s_ParkedWatchers)
        if (parked.Room.get() == &room && watcher != userUID)
            parked.Missed.insert(parked.Missed.end(), notices.begin(), notices.end());
}

/// The player leaves the room as its exit would take them out of it, and its other members hear of it.
void LeaveRoom(Account& account, const std::shared_ptr<FriendlyRoom>& room) {
    if (!room || room->IsClosed()) return;
    bool start = false;
    const auto frames = room->Receive(account, PVP_COMMAND::PVP_ROOM_EXIT, "{}", start);
    ShareWithRoom(*room, account.UID, std::span(frames).subspan(1));
}

/// The player has lost the match of their room by leaving it: the room waits for its next match, without them, as if
/// they had left it (a master who has gone takes the room with them).
void LeaveRoomAfterForfeit(Account& account, const std::shared_ptr<FriendlyRoom>& room) {
    if (!room || room->IsClosed()) return;
    if (room->IsPlaying()) room->MatchEnded();
    LeaveRoom(account, room);
}

void SendToOthers() {
    for (const auto& [userUID, frame] : std::exchange(s_ForOthers, {}))
        for (const auto& held : s_Fighters)
            if (const auto fighter = held.lock(); fighter && fighter->UserUID == userUID) fighter->Send(frame);
}

/// A player waiting in the master league's queue. The client registers again every ten seconds while it waits; an
/// entry that has not been renewed for longer is dropped.
struct WaitingFighter {
    std::weak_ptr<Fighter> Fighter;
    int64_t UserUID = 0;
    PVP_REALTIME_LEAGUE_TYPE League{};
    DateTime Since;
    DateTime Seen;
};
std::vector<WaitingFighter> s_Waiting;
constexpr double WaitingRenewSeconds = 15;

void DropStaleWaiting() {
    const DateTime now = ServerClock::Now();
    std::erase_if(s_Waiting, [&](const WaitingFighter& entry) {
        const auto fighter = entry.Fighter.lock();
        return !fighter || fighter->Socket.expired() ||
               (fighter->Match && fighter->Match->CurrentPhase() != ScriptedMatch::Phase::Over) ||
               (now - entry.Seen).TotalSeconds() > WaitingRenewSeconds;
    });
}

/// A match whose player lost the connection while it was being played. It waits for them to log in again as long
/// as a client keeps trying to come back; after that it is lost, so that nobody gets away from a defeat by leaving.
struct ParkedMatch {
    std::shared_ptr<ScriptedMatch> Match;
    std::shared_ptr<FriendlyRoom> Room;
    DateTime Until;
};
std::map<int64_t, ParkedMatch> s_Parked;  ///< By account.
constexpr double ReconnectGraceSeconds = 60;

/// The parked matches whose time is up are lost by their players.
void ForfeitExpired(Accounts& accounts) {
    const DateTime now = ServerClock::Now();
    for (auto entry = s_Parked.begin(); entry != s_Parked.end();) {
        if (entry->second.Until > now) {
            ++entry;
            continue;
        }
        ShareWithOpponent(*entry->second.Match, entry->first, entry->second.Match->Forfeit(accounts, entry->first));
        LeaveRoomAfterForfeit(accounts.Of(entry->first), entry->second.Room);
        entry = s_Parked.erase(entry);
    }
    for (auto entry = s_ParkedWatchers.begin(); entry != s_ParkedWatchers.end();) {
        if (entry->second.Until > now) {
            ++entry;
            continue;
        }
        const std::shared_ptr<FriendlyRoom> room = std::move(entry->second.Room);
        const int64_t watcher = entry->first;
        entry = s_ParkedWatchers.erase(entry);
        LeaveRoom(accounts.Of(watcher), room);
    }
}

// The tactics league's teams and presets. The server takes nothing on the client's word: every hero must be one of the
// league's preset heroes and not banned this season, every preset one that the hero may wear, in its own kind's place.

constexpr int TacticsTeamCount = 3;
constexpr size_t TacticsTeamNameLimit = 24;

/// The tactics league's week that runs now, by the battle server's own clock.
Row<CPVPRealTimeScheduleTemplet> TacticsWeek() {
    const DateTime now = ServerClock::Now();
    return PvpTables::Instance().GetPvpRealtimeScheduleTemplets().First([&](const auto& row) {
        return row.LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE && row.WeekStartDateTime <= now &&
               now <= row.WeekEndDateTime;
    });
}

bool IsPresetHero(int characterID) {
    return bool(
        PvpTables::Instance().GetPVPPresetCharacterTemplets().First(&CPVPPresetCharacterTemplet::Char_ID, characterID));
}

bool IsTacticsBanned(int characterID) {
    return ScriptedMatch::IsLeagueBanned(characterID, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
}

/// Why the teams cannot be kept, or nothing when they can; an ace outside its team is cleared.
std::optional<std::string> TacticsTeamsFault(std::vector<WSPVPReaTimeTacticsDeckData>& teams) {
    if (teams.size() != size_t(TacticsTeamCount)) return "there are three teams";
    if (std::ranges::count(teams, 1, &WSPVPReaTimeTacticsDeckData::DefaultSet) != 1) return "one team is the current";
    std::vector<int> numbers;
    for (auto& team : teams) {
        if (team.Num >= TacticsTeamCount || std::ranges::count(numbers, team.Num) > 0) return "unknown team number";
        numbers.push_back(team.Num);
        const auto name = Crypto::FromBase64(team.DeckName);
        if (!name || name->size() > TacticsTeamNameLimit) return "the team's name cannot be kept";
        if (team.CharIDList.size() != 4) return "a team has four places";
        std::vector<int> members;
        for (const int id : team.CharIDList) {
            if (id == 0) continue;
            if (!IsPresetHero(id)) return "that is no preset hero";
            if (IsTacticsBanned(id)) return "that hero is banned this season";
            if (std::ranges::count(members, id) > 0) return "a hero stands in one place";
            members.push_back(id);
        }
        // A team that lost its ace to a change of members keeps its other changes and leads with no one: the
        // client saves the ace it had, and no leader buff comes from a hero who does not fight.
        if (std::ranges::count(members, team.AceCharID) == 0) team.AceCharID = 0;
    }
    return std::nullopt;
}

/// Why the choice of presets cannot be kept, or nothing when it can.
std::optional<std::string> PresetChoiceFault(const WSPVPRealTimeEquipPresetData& choice) {
    if (!IsPresetHero(choice.CharID)) return "that is no preset hero";
    if (choice.PresetIDList.size() != 5) return "one preset for each kind";
    // The hero's shared groups, and its own default group, which it wears until it changes.
    const PvpTables& tables = PvpTables::Instance();
    auto available = tables.GetAvailableEquipPresetTempletList(choice.CharID);
    const auto hero = tables.GetPVPPresetCharacterTemplets().First(&CPVPPresetCharacterTemplet::Char_ID, choice.CharID);
    for (const auto& own :
         tables.GetPVPPresetEquipTemplets().Where(&CPVPPresetEquipTemplet::GroupID, hero->Default_Equip_Preset_G_ID))
        available.push_back(own);
    for (size_t kind = 0; kind < choice.PresetIDList.size(); ++kind) {
        const int id = choice.PresetIDList[kind];
        if (id == 0) continue;
        const auto found = std::ranges::find_if(available, [&](const auto& set) { return set->ID == id; });
        if (found == available.end()) return "the hero may not wear that preset";
        if (int((*found)->PresetType) != int(kind) + 1) return "that preset is of another kind";
    }
    return std::nullopt;
}

std::string RefusedFrame(PVP_COMMAND command, const std::string& why) {
    CPvpWebResponseBase refused;
    refused.Command = command;
    refused.code = IllegalMoveCode;
    refused.message = why;
    return ToJson(refused);
}

template <class Answer>
std::string AnswerFrame(Answer answer, PVP_COMMAND command) {
    answer.Command = command;
    return ToJson(answer);
}

/// The answer to one frame of a fighter who has logged in.
std::string AnswerSessionFrame(Fighter& fighter, Account& account, PVP_COMMAND command, std::string_view text) {
    using enum PVP_COMMAND;
    auto& tactics = account.Get<RealtimeTacticsRecord>();
    switch (command) {
        case PVP_USER_INFO: {
            CPvpWebResponse_PvpUserInfo answer;
            answer.MatchUserData = RealtimeMatchUser(account);
            answer.FavoriteCharList = tactics.Favorites;
            return AnswerFrame(answer, command);
        }
        case PVP_TACTICS_INFO: {
            CPvpWebResponse_TacticsInfo answer;
            answer.TacticsDeckList = tactics.Decks;
            answer.PresetEquipList = tactics.Presets;
            return AnswerFrame(answer, command);
        }
        case PVP_TACTICS_DECK_UPDATE: {
            auto teams = ReadFrame<CPvpWebRequest_TacticsDeckUpdate>(text).TacticsDeckList;
            if (const auto fault = TacticsTeamsFault(teams)) return RefusedFrame(command, *fault);
            tactics.Decks = std::move(teams);
            return AnswerFrame(CPvpWebResponse_TacticsDeckUpdate(), command);
        }
        case PVP_TACTICS_PRESET_UPDATE: {
            // Each choice replaces that hero's own presets; the other heroes keep theirs.
            const auto choices = ReadFrame<CPvpWebRequest_PresetUpdate>(text).PresetEquipList;
            for (const auto& choice : choices)
                if (const auto fault = PresetChoiceFault(choice)) return RefusedFrame(command, *fault);
            for (const auto& choice : choices) {
                std::erase_if(tactics.Presets, [&](const auto& kept) { return kept.CharID == choice.CharID; });
                tactics.Presets.push_back(choice);
            }
            return AnswerFrame(CPvpWebResponse_PresetUpdate(), command);
        }
        case PVP_FAVORITE_CHARACTER_UPDATE: {
            auto favorites = ReadFrame<CPvpWebRequest_Favorite_Character_Update>(text).FavoriteCharList;
            if (const std::string why = RealtimeLeague::RefuseFavorites(account, favorites); !why.empty()) {
                CPvpWebResponseBase refused;
                refused.code = NotHereCode;
                refused.message = why;
                return AnswerFrame(refused, command);
            }
            tactics.Favorites = std::move(favorites);
            return AnswerFrame(CPvpWebResponse_Favorite_Character_Update(), command);
        }
        case PVP_GLOBAL_BAN_INFO: {
            CPvpWebResponse_GlobalBanInfo answer;
            answer.GlobalBanInfoMaster = RealtimeLeague::GlobalBans(account);
            return AnswerFrame(answer, command);
        }
        case PVP_MATCH_HISTORY_MASTER:
        case PVP_MATCH_HISTORY_TACTICS: {
            CPvpWebResponse_MatchHistory answer;
            answer.MatchHistoryInfo = RealtimeLeague::History(account, command == PVP_MATCH_HISTORY_MASTER
                                                                           ? PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE
                                                                           : PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
            return AnswerFrame(answer, command);
        }
        case PVP_RANKING_LIST: {
            CPvpWebResponse_RankingList answer;
            answer.RankingInfo = RealtimeLeague::Ranking(
                account, PVP_REALTIME_LEAGUE_TYPE(ReadFrame<CPvpWebRequest_RankingList>(text).LeagueType));
            return AnswerFrame(answer, command);
        }
        case PVP_HONOR_LIST: {
            CPvpWebResponse_HonorList answer;
            answer.HonorInfo = RealtimeLeague::Honours();
            return AnswerFrame(answer, command);
        }
        case PVP_ROOM_LIST: {
            // A search looks for its words in the room's name; the list never carries a password.
            const auto search = Crypto::FromBase64(ReadFrame<CPvpWebRequest_RoomList>(text).Name).value_or("");
            CPvpWebResponse_RoomList answer;
            answer.List.emplace();
            auto rooms = FriendlyRoom::HouseListings();
            std::erase_if(s_Rooms, [](const auto& held) { return held.expired(); });
            for (const auto& held : s_Rooms)
                if (const auto room = held.lock(); room && !room->IsClosed()) rooms.push_back(room->Listing());
            for (auto& room : rooms) {
                room.Password.clear();
                if (Crypto::FromBase64(room.Name).value_or("").find(search) != std::string::npos)
                    answer.List->push_back(room);
            }
            if (!fighter.HouseInvited && !fighter.InRoom()) {
                const auto room = FriendlyRoom::HouseInvitingRoom();
                const auto house = HouseRoomUser();
                fighter.HouseInvited =
                    ChatServer::InviteToRoom(account.UID, room.MatchUID, room.Name, int(room.MatchRule), house.UserUID,
                                             house.HeroName, house.FavoriteCharID, house.FrameID, house.BattlePower);
            }
            return AnswerFrame(answer, command);
        }
        case PVP_UNREGISTER_MATCH_WAIT: return AnswerFrame(CPvpWebResponse_UnRegisterMatchWait(), command);
        default: {
            CPvpWebResponseBase refused;
            refused.code = NotHereCode;
            refused.message = "there is no such match or room here";
            return AnswerFrame(refused, command);
        }
    }
}

bool IsMatchCommand(PVP_COMMAND command) {
    using enum PVP_COMMAND;
    switch (command) {
        case PVP_GAME_ENTER:
        case PVP_BAN_CHARACTER:
        case PVP_PICK_CHARACTER:
        case PVP_LAST_BAN_CHARACTER:
        case PVP_DECK_POSITION:
        case PVP_GAME_READY:
        case PVP_SKILL_TURN:
        case PVP_USE_SKILL:
        case PVP_SKILL_RESULT:
        case PVP_RESULT:
        case PVP_GAME_GIVEUP:
        case PVP_ROOM_EXIT:
        case PVP_ROOM_POLLING: return true;
        default: return false;
    }
}

/// The team that the player has made current in the tactics league, as the server keeps it, when it can play.
const WSPVPReaTimeTacticsDeckData* CurrentTacticsTeam(Account& account) {
    const auto& kept = account.Get<RealtimeTacticsRecord>();
    const auto team = std::ranges::find(kept.Decks, 1, &WSPVPReaTimeTacticsDeckData::DefaultSet);
    if (team == kept.Decks.end() || !ScriptedMatch::TacticsTeamFault(*team).empty()) return nullptr;
    return &*team;
}

/// A ranked match of the league for the player who registers: with a player who is waiting in the same league
/// already, the one who waited longer being first; else with the house, once the account's own wait for players is
/// over. None while the player waits on. A tactics match is played with the teams that both have made current.
std::shared_ptr<ScriptedMatch> MatchWaiting(Accounts& accounts, Fighter& fighter, Account& account,
                                            PVP_REALTIME_LEAGUE_TYPE league) {
    DropStaleWaiting();
    const bool tactics = league == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    const DateTime now = ServerClock::Now();
    auto& record = account.Get<RealtimeMatchCount>();
    const auto other = std::ranges::find_if(s_Waiting, [&](const WaitingFighter& entry) {
        return entry.UserUID != account.UID && entry.League == league && !entry.Fighter.lock()->InRoom() &&
               (!tactics || CurrentTacticsTeam(accounts.Of(entry.UserUID)));
    });
    if (other != s_Waiting.end()) {
        const auto opponent = other->Fighter.lock();
        Account& first = accounts.Of(other->UserUID);
        const int64_t matchUID = account.UID * 1000 + ++record.Matches;
        auto match = tactics ? std::make_shared<ScriptedMatch>(
                                   ScriptedMatch::TacticsEntry{first, *CurrentTacticsTeam(first),
                                                               first.Get<RealtimeTacticsRecord>().Presets},
                                   ScriptedMatch::TacticsEntry{account, *CurrentTacticsTeam(account),
                                                               account.Get<RealtimeTacticsRecord>().Presets},
                                   matchUID)
                             : std::make_shared<ScriptedMatch>(first, account, matchUID);
        opponent->Match = match;
        ++first.Get<RealtimeDayRecord>().Matches;
        std::erase_if(s_Waiting, [&](const WaitingFighter& entry) {
            return entry.UserUID == account.UID || entry.UserUID == first.UID;
        });
        return match;
    }
    auto own = std::ranges::find(s_Waiting, account.UID, &WaitingFighter::UserUID);
    if (own == s_Waiting.end())
        own = s_Waiting.insert(s_Waiting.end(), {.UserUID = account.UID, .League = league, .Since = now});
    own->Fighter = fighter.Self;
    own->League = league;
    own->Seen = now;
    if ((now - own->Since).TotalSeconds() < record.WaitForPlayers) return nullptr;
    s_Waiting.erase(own);
    const int64_t matchUID = account.UID * 1000 + ++record.Matches;
    if (tactics)
        return std::make_shared<ScriptedMatch>(account, matchUID, *CurrentTacticsTeam(account),
                                               account.Get<RealtimeTacticsRecord>().Presets);
    return std::make_shared<ScriptedMatch>(account, matchUID);
}

std::vector<std::string> AnswerMatchFrame(Accounts& accounts, Fighter& fighter, Account& account, PVP_COMMAND command,
                                          std::string_view text) {
    using enum PVP_COMMAND;
    if (command == PVP_REGISTER_MATCH_WAIT) {
        const auto wait = ReadFrame<CPvpWebRequest_RegisterMatchWait>(text);
        const bool tactics = wait.LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
        // A game that came back afresh and looks for a ranked match rather than its room has left the room.
        if (fighter.InRoom() && fighter.RoomUnclaimed && (!fighter.Match || IsMatchOver(*fighter.Match))) {
            fighter.Watching.reset();
            fighter.RoomUnclaimed = false;
            LeaveRoom(account, std::exchange(fighter.Room, nullptr));
        }
        if ((!tactics && wait.LeagueType != PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) || fighter.InRoom() ||
            (fighter.Match && !IsMatchOver(*fighter.Match)))
            return {AnswerFrame(CPvpWebResponse_RegisterMatchWait(), command)};
        // A tactics match is played with the team that the player has made current, as the server keeps it, in a
        // week of the league.
        if (tactics) {
            const auto& kept = account.Get<RealtimeTacticsRecord>();
            const auto team = std::ranges::find(kept.Decks, 1, &WSPVPReaTimeTacticsDeckData::DefaultSet);
            if (!TacticsWeek()) return {RefusedFrame(command, "the tactics league is not playing")};
            if (team == kept.Decks.end()) return {RefusedFrame(command, "the player has no team")};
            if (const std::string fault = ScriptedMatch::TacticsTeamFault(*team); !fault.empty())
                return {RefusedFrame(command, fault)};
        }
        fighter.Match = MatchWaiting(accounts, fighter, account, wait.LeagueType);
        if (!fighter.Match) return {AnswerFrame(CPvpWebResponse_RegisterMatchWait(), command)};
        ++account.Get<RealtimeDayRecord>().Matches;
        const std::string caught = fighter.Match->CatchNotice();
        ShareWithOpponent(*fighter.Match, account.UID, {&caught, 1});
        return {AnswerFrame(CPvpWebResponse_RegisterMatchWait(), command), caught};
    }
    if (command == PVP_UNREGISTER_MATCH_WAIT) {
        std::erase_if(s_Waiting, [&](const WaitingFighter& entry) { return entry.UserUID == account.UID; });
        // A match with the house that has not begun is called off; one with another player, who has been told of
        // it, is not: it is lost by whoever does not enter it.
        if (fighter.Match && fighter.Match->CurrentPhase() == ScriptedMatch::Phase::Caught &&
            !fighter.Match->IsBetweenPlayers()) {
            fighter.Match.reset();
            return {AnswerFrame(CPvpWebResponse_UnRegisterMatchWait(), command)};
        }
    }
    if (!IsMatchCommand(command)) return {};
    // Whoever watches a match of their room hears its notices and keeps the connection alive, and makes no move.
    if (const auto watched = fighter.Watching.lock(); !fighter.Match && watched && !IsMatchOver(*watched)) {
        if (command == PVP_ROOM_POLLING) return {AnswerFrame(CPvpWebResponse_RoomPolling(), command)};
        return {RefusedFrame(command, "a watcher makes no move")};
    }
    if (!fighter.Match) {
        CPvpWebResponseBase refused;
        refused.code = int(MATCH_ERROR_LOG::MEL_NOT_MATCH);
        refused.message = "there is no such match here";
        return {AnswerFrame(refused, command)};
    }
    // Any frame of the player first lets the match act on a step whose time has run out.
    std::vector<std::string> frames = fighter.Match->Expire(accounts);
    std::vector<std::string> answer = fighter.Match->Receive(accounts, account, command, text);
    ShareWithOpponent(*fighter.Match, account.UID, frames);
    ShareWithOpponent(*fighter.Match, account.UID, std::span(answer).subspan(1));
    std::ranges::move(answer, std::back_inserter(frames));
    return frames;
}

bool IsRoomCommand(PVP_COMMAND command) {
    using enum PVP_COMMAND;
    switch (command) {
        case PVP_ROOM_EDIT:
        case PVP_ROOM_PICK_USER:
        case PVP_ROOM_READY:
        case PVP_ROOM_START:
        case PVP_ROOM_DESTROY:
        case PVP_ROOM_CHAT:
        case PVP_ROOM_EXIT: return true;
        default: return false;
    }
}

/// The frames of a command about the fighter's friendly room; none for any other, nor for leaving a match.
std::vector<std::string> AnswerRoomFrame(Accounts& accounts, Fighter& fighter, Account& account, PVP_COMMAND command,
                                         std::string_view text) {
    using enum PVP_COMMAND;
    const bool playing =
        fighter.Match && !IsMatchOver(*fighter.Match) && fighter.Match->CurrentPhase() != ScriptedMatch::Phase::Caught;
    if (command == PVP_ROOM_ENTER) {
        const auto enter = ReadFrame<CPvpWebRequest_RoomEnter>(text);
        CPvpWebResponseBase refused;
        refused.code = NotHereCode;
        // A member asking for their own room again (its answer was lost, or the game started afresh) is told the
        // room as it stands: the client learns where the server holds them.
        if (fighter.InRoom() && !playing && fighter.Room->MatchUID() == enter.MatchUID) {
            fighter.RoomUnclaimed = false;
            return {fighter.Room->Entered()};
        }
        if (fighter.InRoom() || playing) {
            refused.message = "the player is in a room or a match already";
            return {AnswerFrame(refused, command)};
        }
        MATCH_ERROR_LOG why{};
        const auto players = PlayersRoom(enter.MatchUID);
        if (players) {
            if (const auto arrival = players->Join(account, enter.Password, why)) {
                fighter.Room = players;
                ShareWithRoom(*players, account.UID, {&*arrival, 1});
                return {players->Entered()};
            }
        }
        auto room = players ? std::nullopt : FriendlyRoom::EnterHouseRoom(account, enter.MatchUID, enter.Password, why);
        if (!room) {
            refused.code = int(why);
            refused.message = why == MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD ? "the password is wrong"
                              : why == MATCH_ERROR_LOG::MEL_ROOM_STATUS_6       ? "the room is playing its match"
                                                                                : "there is no such room";
            return {AnswerFrame(refused, command)};
        }
        fighter.Room = std::make_shared<FriendlyRoom>(std::move(*room));
        return {fighter.Room->Entered()};
    }
    if (command == PVP_ROOM_CREATE) {
        CPvpWebResponseBase refused;
        refused.code = NotHereCode;
        const auto create = ReadFrame<CPvpWebRequest_RoomCreate>(text);
        if (fighter.InRoom() || playing) {
            refused.message = "the player is in a room or a match already";
            return {AnswerFrame(refused, command)};
        }
        if (const char* fault = FriendlyRoom::NameFault(create.Name)) {
            refused.message = fault;
            return {AnswerFrame(refused, command)};
        }
        auto& record = account.Get<RealtimeMatchCount>();
        fighter.Room = std::make_shared<FriendlyRoom>(account, account.UID * 1000 + ++record.Matches, create.Name,
                                                      create.Password, create.MatchRule);
        s_Rooms.push_back(fighter.Room);
        return fighter.Room->Opened();
    }
    if (!IsRoomCommand(command) || playing) return {};
    if (!fighter.InRoom()) {
        if (command == PVP_ROOM_EXIT) return {};
        CPvpWebResponseBase refused;
        refused.code = int(MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL);
        refused.message = "the player is in no room";
        return {AnswerFrame(refused, command)};
    }
    bool start = false;
    const std::shared_ptr<FriendlyRoom> room = fighter.Room;
    auto frames = room->Receive(account, command, text, start);
    ShareWithRoom(*room, account.UID, std::span(frames).subspan(1));
    // Who leaves hears only that they have left.
    if (command == PVP_ROOM_EXIT) {
        frames.resize(1);
        fighter.Room.reset();
        fighter.Watching.reset();
    }
    if (!start) return frames;
    // Two members fight, the first picked picking first, or the player who starts fights the house; every other
    // member of the room watches.
    const auto& sides = room->BattleUsers();
    const auto match = room->IsBetweenPlayers()
                           ? std::make_shared<ScriptedMatch>(accounts.Of(sides[0].MatchUserUID),
                                                             accounts.Of(sides[1].MatchUserUID), room->MatchUID(), true)
                           : std::make_shared<ScriptedMatch>(account, room->MatchUID(), true);
    const std::string caught = match->CatchNotice();
    for (const auto& held : s_Fighters) {
        const auto member = held.lock();
        if (!member || member->Room != room) continue;
        const bool plays =
            std::ranges::any_of(sides, [&](const auto& side) { return side.MatchUserUID == member->UserUID; });
        if (plays)
            member->Match = match;
        else
            member->Watching = match;
        if (member->UserUID != account.UID) s_ForOthers.emplace_back(member->UserUID, caught);
    }
    for (auto& [watcher, parked] : s_ParkedWatchers) {
        if (parked.Room != room) continue;
        parked.Match = match;
        parked.MatchUID = match->MatchUID();
        parked.Missed.push_back(caught);
    }
    frames.push_back(caught);
    return frames;
}

void ReceiveBattleFrame(Server& server, Fighter& fighter, const std::string& text) {
    CPvpWebResponseBase head;
    try {
        const Json frame = Json::Parse(text);
        head.Command = PVP_COMMAND(frame["Command"].AsInt64());
        if (head.Command == PVP_COMMAND::PVP_LOGOUT) {
            // Sent without waiting, and the socket closes after it.
            fighter.LoggedOut = true;
            return;
        }
        const auto hangUp = [&] {
            if (const auto socket = fighter.Socket.lock()) socket->Close();
        };
        // Refused before it is carried out: the connection closes, or the server fails.
        const std::optional<Fault> fault = server.TakeFrameFault("Pvp/" + std::to_string(int(head.Command)));
        if (fault && fault->Kind == FaultKind::HangUp) return hangUp();
        if (fault && fault->Kind == FaultKind::Status) {
            head.status = fault->Value;
            head.message = "a fault was asked for";
            return fighter.Send(ToJson(head));
        }

        std::vector<std::string> frames;
        server.Transact([&](Accounts& accounts) {
            ForfeitExpired(accounts);
            if (head.Command == PVP_COMMAND::PVP_LOGIN) {
                const bool again = !fighter.SessionID.empty() && fighter.SessionID == frame["SessionID"].AsString();
                fighter.SessionID = frame["SessionID"].AsString();
                Account& account = accounts.OfSession(fighter.SessionID);
                fighter.UserUID = account.UID;
                CPvpWebResponse_PvpLogin login;
                login.MatchSessionID = "match-" + std::to_string(account.UID);
                login.MatchUserUID = std::to_string(account.UID);
                login.ServerTime = ServerClock::NowText();
                // The same login once more on a connection that has logged in: the game sent it again because the
                // answer to an earlier one was lost with an earlier connection. It is told where the server holds it,
                // the match that the first login took up or the room that it is in, and hears nothing a second time.
                // Told no match, the game would settle the match that it is playing as ended while it was away.
                if (again) {
                    if (fighter.Match && !IsMatchOver(*fighter.Match))
                        login.MatchUID = fighter.Match->MatchUID();
                    else if (fighter.InRoom())
                        login.MatchUID = fighter.Room->MatchUID();
                    frames.push_back(AnswerFrame(login, head.Command));
                    return;
                }
                // Back in time, the player's game takes up the match that it was playing where it stands, and hears
                // the notices of it from the packet number that it asks for on: those lost with the connection, and
                // those given while it was away. A game that names no match, started again, knows nothing of it: the
                // player has left it, and lost it, and is free at once rather than held in it while the draft waits.
                std::vector<std::string> missed;
                if (const auto parked = s_Parked.find(account.UID); parked != s_Parked.end()) {
                    ParkedMatch held = std::move(parked->second);
                    s_Parked.erase(parked);
                    const auto asked = ReadFrame<CPvpWebRequest_PvpLogin>(text);
                    // One that the other player ended meanwhile is taken up as it stands too: the game hears its end.
                    if (asked.MatchUID == held.Match->MatchUID()) {
                        fighter.Match = std::move(held.Match);
                        fighter.Room = std::move(held.Room);
                        login.MatchUID = fighter.Match->MatchUID();
                        missed = fighter.Match->NoticesFrom(asked.Num);
                    } else if (!IsMatchOver(*held.Match)) {
                        ShareWithOpponent(*held.Match, account.UID, held.Match->Forfeit(accounts, account.UID));
                        LeaveRoomAfterForfeit(account, held.Room);
                    }
                }
                // A watcher comes back into their room, and to its match while it lasts, and hears what they missed,
                // its end too.
                if (const auto parked = s_ParkedWatchers.find(account.UID); parked != s_ParkedWatchers.end()) {
                    fighter.Room = std::move(parked->second.Room);
                    const auto asked = ReadFrame<CPvpWebRequest_PvpLogin>(text);
                    const int64_t named = asked.MatchUID;
                    fighter.RoomUnclaimed =
                        fighter.InRoom() &&
                        (named == 0 || (named != fighter.Room->MatchUID() && named != parked->second.MatchUID));
                    if (const auto match = parked->second.Match.lock(); match && !IsMatchOver(*match))
                        fighter.Watching = match;
                    // The room is what the server holds them in, its match or not: the room's own number.
                    login.MatchUID = fighter.InRoom() ? fighter.Room->MatchUID() : parked->second.MatchUID;
                    // A player whose own match ended as the connection went hears what they missed of it, its result
                    // too, as a connected player would have; without it the game would leave the battle with no
                    // result. The room's own notices since then follow.
                    if (const auto& played = parked->second.Played; played && named == played->MatchUID()) {
                        fighter.Match = played;
                        missed = played->NoticesFrom(asked.Num);
                    }
                    std::ranges::move(parked->second.Missed, std::back_inserter(missed));
                    s_ParkedWatchers.erase(parked);
                }
                frames.push_back(AnswerFrame(login, head.Command));
                std::ranges::move(missed, std::back_inserter(frames));
                return;
            }
            Require(!fighter.SessionID.empty(), "the fighter has not logged in");
            Account& account = accounts.OfSession(fighter.SessionID);
            frames = AnswerRoomFrame(accounts, fighter, account, head.Command, text);
            if (frames.empty()) frames = AnswerMatchFrame(accounts, fighter, account, head.Command, text);
            if (frames.empty()) frames.push_back(AnswerSessionFrame(fighter, account, head.Command, text));
            if (fighter.Room && fighter.Room->IsPlaying() && fighter.Match && IsMatchOver(*fighter.Match))
                fighter.Room->MatchEnded();
        });
        // Carried out, and then the answer is lost with the connection, or cannot be read.
        if (fault && fault->Kind == FaultKind::Drop) {
            SendToOthers();
            return hangUp();
        }
        if (fault && fault->Kind == FaultKind::Garbage && !frames.empty()) frames.front() = "<html>\xff not a frame";
        for (const std::string& frame : frames) fighter.Send(frame);
        SendToOthers();
        return;
    } catch (const Refusal&) {
        head.code = int(MATCH_ERROR_LOG::MEL_LOGIN_INVALID_SESSION);
    } catch (const std::exception& error) {
        head.code = int(MATCH_ERROR_LOG::MEL_ERROR);
        head.message = error.what();
    }
    fighter.Send(ToJson(head));
}

const SocketRoute s_BattleRoute("/Pvp", [](Server& server, const std::shared_ptr<HostSocket>& socket) {
    const auto fighter = std::make_shared<Fighter>();
    fighter->Socket = socket;
    fighter->Self = fighter;
    std::erase_if(s_Fighters, [](const auto& held) { return held.expired(); });
    s_Fighters.push_back(fighter);
    socket->OnMessage = [&server, fighter](const std::string& text) { ReceiveBattleFrame(server, *fighter, text); };
    // A match that is still being played waits a while for its player to come back, and is lost after that.
    socket->OnClosed = [&server, fighter] {
        // Callbacks run one at a time, so a test that reads this count hears of the close after it has been handled.
        server.CountEvent("Pvp/closed");
        if (fighter->SessionID.empty()) return;
        // A member of a room who plays no match in it, watching its match or waiting for the next, is kept in the
        // room while they come back; one who says goodbye is taken out of it at once.
        const auto watched = fighter->Watching.lock();
        const bool watching = watched && !IsMatchOver(*watched);
        if ((!fighter->Match || IsMatchOver(*fighter->Match)) && fighter->InRoom()) {
            server.Transact([&](Accounts& accounts) {
                Account& account = accounts.OfSession(fighter->SessionID);
                if (fighter->LoggedOut) return LeaveRoom(account, std::exchange(fighter->Room, nullptr));
                s_ParkedWatchers.insert_or_assign(
                    account.UID, ParkedWatcher{.Match = watching ? watched : nullptr,
                                               .MatchUID = watching ? watched->MatchUID() : 0,
                                               .Room = std::exchange(fighter->Room, nullptr),
                                               .Played = fighter->Match,
                                               .Until = ServerClock::Now().AddSeconds(ReconnectGraceSeconds)});
                fighter->Watching.reset();
            });
            SendToOthers();
            return;
        }
        if (!fighter->Match || IsMatchOver(*fighter->Match)) return;
        server.Transact([&](Accounts& accounts) {
            Account& account = accounts.OfSession(fighter->SessionID);
            if (fighter->LoggedOut) {
                ShareWithOpponent(*fighter->Match, account.UID, fighter->Match->Forfeit(accounts, account.UID));
                LeaveRoomAfterForfeit(account, std::exchange(fighter->Room, nullptr));
                return;
            }
            s_Parked.insert_or_assign(account.UID, ParkedMatch{std::move(fighter->Match), std::move(fighter->Room),
                                                               ServerClock::Now().AddSeconds(ReconnectGraceSeconds)});
            fighter->Match.reset();
            fighter->Room.reset();
        });
        SendToOthers();
    };
});

}  // namespace

bool FriendlyRooms::AnswerInvitation(const std::string& sessionID, int64_t matchUID, const SimulatedPlayer& invitee) {
    for (const auto& held : s_Fighters) {
        const auto fighter = held.lock();
        if (!fighter || sessionID.empty() || fighter->SessionID != sessionID || !fighter->InRoom() ||
            fighter->Room->MatchUID() != matchUID)
            continue;
        const auto arrival = fighter->Room->InviteeAnswers(invitee);
        if (arrival) fighter->Send(*arrival);
        return arrival.has_value();
    }
    return false;
}

namespace {

// A player ready for the master league: past the road, with every hero of two stars and more to draft from.
const AccountState s_RealtimeMaster("pvp-realtime", "road", [](Account& account) {
    for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
        if (hero->BasicStar >= 2) account.GrantCharacter(hero->ID);
    // Past the placement games, a few points short of the next tier.
    account.Get<RealtimeStandingRecord>().Master = {.Rank = 1, .Tier = 3, .TierPoint = 280, .Win = 6, .Lose = 3};
    // The free bans of its last matches, which the next draft shows.
    std::vector<int>& bans = account.Get<RealtimeStandingRecord>().FreeBans;
    for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
        if (hero->BasicStar >= 2 && bans.size() < 2) bans.push_back(hero->ID);
});

// The same player, who waits 45 seconds in the master league's queue for another player before the house takes them
// (within the search's minute): two games on one server meet each other.
const AccountState s_RealtimeRival("pvp-realtime-players", "pvp-realtime",
                                   [](Account& account) { account.Get<RealtimeMatchCount>().WaitForPlayers = 45; });

}  // namespace
