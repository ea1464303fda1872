// The real-time battle server. It knows no other players here, so nobody is ever matched and no room is listed:
// what it answers is the player's own standing, which starts empty, and the tactics teams that the player saves.

#include "base/json.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "server/chat_server.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/server.h"

namespace {

struct RealtimeTacticsRecord {
    std::vector<WSPVPReaTimeTacticsDeckData> Decks;
    std::vector<WSPVPRealTimeEquipPresetData> Presets;
    std::vector<int> Favorites;
    REFLECT(RealtimeTacticsRecord, Decks, Presets, Favorites)
};

/// A code above 1000 refuses one request and keeps the session.
constexpr int NotHereCode = 1001;

struct Fighter {
    std::weak_ptr<HostSocket> Socket;
    std::string SessionID;  ///< Empty until it has logged in.

    void Send(const std::string& frame) const {
        if (const auto socket = Socket.lock()) socket->Send(frame);
    }
};

template <class Answer>
std::string AnswerFrame(Answer answer, PVP_COMMAND command) {
    answer.Command = command;
    return ToJson(answer);
}

WSPvpMatchUserData MatchUser(Account& account) {
    const WSUserProfileData profile = account.Profile();
    WSPvpMatchUserData user;
    user.UserData.MatchUserUID = account.UID;
    user.UserData.UserUID = account.UID;
    user.UserData.HeroName = profile.HeroName;
    user.UserData.FrameID = profile.FrameID;
    user.UserData.FavoriteCharID = profile.FavoriteCharID;
    user.UserData.CostumeID = profile.CostumeID;
    user.UserData.FusionCharID = profile.FusionCharID;
    return user;
}

/// The answer to one frame of a fighter who has logged in.
std::string AnswerSessionFrame(Account& account, PVP_COMMAND command, std::string_view text) {
    using enum PVP_COMMAND;
    auto& tactics = account.Get<RealtimeTacticsRecord>();
    switch (command) {
        case PVP_USER_INFO: {
            CPvpWebResponse_PvpUserInfo answer;
            answer.MatchUserData = MatchUser(account);
            answer.FavoriteCharList = tactics.Favorites;
            return AnswerFrame(answer, command);
        }
        case PVP_TACTICS_INFO: {
            CPvpWebResponse_TacticsInfo answer;
            answer.TacticsDeckList = tactics.Decks;
            answer.PresetEquipList = tactics.Presets;
            return AnswerFrame(answer, command);
        }
        case PVP_TACTICS_DECK_UPDATE:
            tactics.Decks = FromJson<CPvpWebRequest_TacticsDeckUpdate>(text).TacticsDeckList;
            return AnswerFrame(CPvpWebResponse_TacticsDeckUpdate(), command);
        case PVP_TACTICS_PRESET_UPDATE:
            tactics.Presets = FromJson<CPvpWebRequest_PresetUpdate>(text).PresetEquipList;
            return AnswerFrame(CPvpWebResponse_PresetUpdate(), command);
        case PVP_FAVORITE_CHARACTER_UPDATE:
            tactics.Favorites = FromJson<CPvpWebRequest_Favorite_Character_Update>(text).FavoriteCharList;
            return AnswerFrame(CPvpWebResponse_Favorite_Character_Update(), command);
        case PVP_GLOBAL_BAN_INFO: return AnswerFrame(CPvpWebResponse_GlobalBanInfo(), command);
        case PVP_MATCH_HISTORY_MASTER:
        case PVP_MATCH_HISTORY_TACTICS: return AnswerFrame(CPvpWebResponse_MatchHistory(), command);
        case PVP_RANKING_LIST: return AnswerFrame(CPvpWebResponse_RankingList(), command);
        case PVP_HONOR_LIST: return AnswerFrame(CPvpWebResponse_HonorList(), command);
        case PVP_ROOM_LIST: {
            CPvpWebResponse_RoomList answer;
            answer.List.emplace();
            return AnswerFrame(answer, command);
        }
        case PVP_ROOM_ENTER: {
            // A room entered by invitation carries the token that the chat gave the invitee: it must be this
            // account's, for this match, and unused. No room is ever open here, so even a good one finds none.
            const auto enter = FromJson<CPvpWebRequest_RoomEnter>(text);
            CPvpWebResponseBase refused;
            refused.code = NotHereCode;
            refused.message =
                !enter.Password.empty() && !ChatServer::RedeemJoinToken(account.UID, enter.MatchUID, enter.Password)
                    ? "the invitation is not this user's"
                    : "there is no such match or room here";
            return AnswerFrame(refused, command);
        }
        // Waiting for an opponent who never comes, and giving that up.
        case PVP_REGISTER_MATCH_WAIT: return AnswerFrame(CPvpWebResponse_RegisterMatchWait(), command);
        case PVP_UNREGISTER_MATCH_WAIT: return AnswerFrame(CPvpWebResponse_UnRegisterMatchWait(), command);
        default: {
            CPvpWebResponseBase refused;
            refused.code = NotHereCode;
            refused.message = "there is no such match or room here";
            return AnswerFrame(refused, command);
        }
    }
}

void ReceiveBattleFrame(Server& server, Fighter& fighter, const std::string& text) {
    CPvpWebResponseBase head;
    try {
        const Json frame = Json::Parse(text);
        head.Command = PVP_COMMAND(frame["Command"].AsInt64());
        if (head.Command == PVP_COMMAND::PVP_LOGOUT) return;  // sent without waiting, and the socket closes after it

        std::string answer;
        server.Transact([&](Accounts& accounts) {
            if (head.Command == PVP_COMMAND::PVP_LOGIN) {
                fighter.SessionID = frame["SessionID"].AsString();
                Account& account = accounts.OfSession(fighter.SessionID);
                CPvpWebResponse_PvpLogin login;
                login.MatchSessionID = "match-" + std::to_string(account.UID);
                login.MatchUserUID = std::to_string(account.UID);
                login.ServerTime = ServerClock::NowText();
                answer = AnswerFrame(login, head.Command);
                return;
            }
            Require(!fighter.SessionID.empty(), "the fighter has not logged in");
            answer = AnswerSessionFrame(accounts.OfSession(fighter.SessionID), head.Command, text);
        });
        return fighter.Send(answer);
    } catch (const Refusal&) {
        head.code = int(MATCH_ERROR_LOG::MEL_LOGIN_INVALID_SESSION);
    } catch (const std::exception&) {
        head.code = int(MATCH_ERROR_LOG::MEL_ERROR);
    }
    fighter.Send(ToJson(head));
}

const SocketRoute s_BattleRoute("/Pvp", [](Server& server, const std::shared_ptr<HostSocket>& socket) {
    const auto fighter = std::make_shared<Fighter>();
    fighter->Socket = socket;
    socket->OnMessage = [&server, fighter](const std::string& text) { ReceiveBattleFrame(server, *fighter, text); };
});

}  // namespace
