/*
 * Turns requests into frames for the battle server, and its frames into answer objects. On the way
 * out, ToFrame serialises a request and passes the JSON through UIDConverter, which rewrites
 * 64-bit identifiers as text. On the way in, CheckHandler looks up the command in a static table
 * of reader functions, and the reader fills a new object of the matching class. The base OnNotify
 * and OnApply only log, and the base OnError passes the failure to the manager, so a message class
 * overrides just what it needs.
 */
#include "features/realtime/messages/protocol.h"

#include "base/json.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "net/message.h"

#include <charconv>

namespace {

// typeid on a reference to a polymorphic object gives its run-time class, so the log names the
// derived answer and not the base.
std::string AnswerClassName(const CPvpWebResponseBase& answer) { return ShortTypeName(typeid(answer)); }

}  // namespace

// Looks at the declared kind alone. Whether the value really becomes text is decided in WriteJson,
// which knows its path.
bool CPVPRealTimeManager::UIDConverter::CanConvert(const TypeInfo& type) {
    return type.Kind == TypeKind::Int64 || type.Kind == TypeKind::UInt64;
}

// Walks the value and its type description side by side and builds a converted copy. The path
// grows with each step, so a 64-bit field MatchUserUID in the first element of UserList is reached
// as "UserList[0].MatchUserUID" and the number 15 is written as "15".
Json CPVPRealTimeManager::UIDConverter::WriteJson(const TypeInfo& type, const Json& value, const std::string& path) {
    // The search covers the whole path, not just the last key, and is case-sensitive. A 64-bit
    // number below a parent whose key contains "UID" is therefore converted too, while one named
    // Value_1 at the top level stays a number.
    if (CanConvert(type))
        return value.IsInteger() && path.find("UID") != std::string::npos ? Json(std::to_string(value.AsInt64()))
                                                                          : value;
    switch (type.Kind) {
        // A nullable adds no step to the path: the element is converted under the same name, and
        // null stays null.
        case TypeKind::Nullable: return value.IsNull() ? value : WriteJson(type.Element(), value, path);
        case TypeKind::List: {
            // A value whose shape does not match its declared type passes through unchanged
            // instead of failing.
            if (!value.IsArray()) return value;
            Json::Array items;
            for (size_t i = 0; i < value.AsArray().size(); ++i)
                items.push_back(WriteJson(type.Element(), value.AsArray()[i], path + "[" + std::to_string(i) + "]"));
            return Json(std::move(items));
        }
        case TypeKind::Record: {
            if (!value.IsObject()) return value;
            Json::Object members;
            for (const auto& [key, member] : value.AsObject()) {
                // A key that the type does not describe is still copied, only without conversion,
                // so no member gets lost here.
                const Member* field = type.Find(key);
                // The root has an empty path, which keeps a leading dot off the top-level keys.
                const std::string inner = path.empty() ? key : path + "." + key;
                members.emplace_back(key, field && field->Type ? WriteJson(*field->Type, member, inner) : member);
            }
            return Json(std::move(members));
        }
        default: return value;
    }
}

// Parses a text back into a number and falls back to the existing value for anything else,
// including a token that is already a JSON number.
int64_t CPVPRealTimeManager::UIDConverter::ReadJson(const Json& token, int64_t existing) {
    if (!token.IsString()) return existing;
    const std::string& text = token.AsString();
    int64_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be checked as well. "123" gives 123, while "12a", an empty text and a number beyond the
    // 64-bit range all give the existing value.
    return failure == std::errc() && end == text.data() + text.size() && !text.empty() ? number : existing;
}

// Works in two passes: the reflected object is written as plain JSON text, then parsed again so
// that the converter can change single values. Without a reflected object it falls back to ToJson,
// and no identifier is converted.
std::string CPvpWebRequestBase::ToFrame() const {
    const ObjectRef object = ReflectObject(*this);
    if (!object) return ToJson(*this);
    using Converter = CPVPRealTimeManager::UIDConverter;
    // The leading :: selects the free WriteJson that serialises an object. The converter's
    // function of the same name takes JSON that has already been parsed.
    return Converter::WriteJson(*object.Type, Json::Parse(::WriteJson(*object.Type, object.Object)), {}).ToString();
}

// Reads the match's state at the moment of the call, so the answer can change between creating a
// request and sending it.
bool CPvpInMatchRequest::CanSend() const {
    return CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().IsMatchStarted;
}

// Reached when a notice arrives for a class that does not override this. It leaves a log line and
// changes no state.
void CPvpWebResponseBase::OnNotify() {
    CDebug::LogFormat("{0}.OnNotify() is not implemented.", AnswerClassName(*this));
}

void CPvpWebResponseBase::OnApply(const CPvpWebRequestBase& request) {
    CDebug::LogFormat("{0}.OnApply(_req) is not implemented. req : {1}", AnswerClassName(*this),
                      ShortTypeName(typeid(request)));
}

// Overrides that treat some codes specially call this for the rest, as the room answers do. The
// answer goes along with its code.
void CPvpWebResponseBase::OnError(const CPvpWebRequestBase&) {
    CPVPRealTimeManager::HandleMatchError(ErrorCode(), this);
}

// Called when the received answer cannot be cast to the class the sender waits for. A null answer
// ends up here too, hence the checks on ResData. The name printed after "req" is that expected
// class.
void IResult::ReportMismatch(const std::type_info& expected) const {
    CDebug::LogErrorFormat("type mismatched. Check PVPHandler.SetHandler(). [{0}] res : {1}, req : {2}",
                           ResData ? EnumName(ResData->Command) : std::string(),
                           ResData ? AnswerClassName(*ResData) : std::string("null"), ShortTypeName(expected));
}

// Fills the given object in place through its reflected type and hands the same object back. The
// caller decides the class by what it creates.
CPvpHandler::Answer CPvpHandler::Read(Answer answer, std::string_view frame) {
    const ObjectRef object = ReflectObject(*answer);
    // A frame that cannot be read is logged and becomes null. The exception does not reach the
    // caller, and a half-filled answer is dropped.
    try {
        ReadJson(*object.Type, object.Object, frame);
        return answer;
    } catch (const std::exception& failure) {
        CDebug::LogError(std::string("A battle server frame does not fit its class: ") + failure.what());
        return nullptr;
    }
}

// Stands in for commands without a class of their own. Only the base fields are read, so the
// command and any error remain available, and the frame is logged in redacted form.
CPvpHandler::Answer CPvpHandler::ResponseTemp(std::string_view frame) {
    const auto answer = Read(MakeShared<CPvpWebResponseBase>(), frame);
    // The answer is null when the frame could not be read, and the log line needs its Command.
    if (answer)
        CDebug::LogWarning(
            Format("Not implemented. type : {0}, msg : {1}", EnumName(answer->Command), Redacted(frame)));
    return answer;
}

// Null has two causes, an unknown command and an unreadable frame. Only the second has been logged
// by the time this returns.
CPvpHandler::Answer CPvpHandler::CheckHandler(PVP_COMMAND command, std::string_view frame) {
    SetHandler();
    const auto found = m_MessageHandler.find(command);
    return found == m_MessageHandler.end() ? nullptr : found->second(frame);
}

void CPvpHandler::SetHandler() {
    // The table is filled once. Later calls return here, which lets every user of the table call
    // this first.
    if (!m_MessageHandler.empty()) return;

    using enum PVP_COMMAND;
    // A new command needs an entry here, or CheckHandler returns null for its frames. Both match
    // history commands share one class.
    m_MessageHandler = {
        {PVP_AUTH, &GetData<CPvpWebResponse_PvpAuth>},
        {PVP_LOGIN, &GetData<CPvpWebResponse_PvpLogin>},
        {PVP_LOGOUT, &GetData<CPvpWebResponse_PvpLogout>},
        {PVP_DUPLICATE_LOGIN, &ResponseTemp},
        {PVP_USER_INFO, &GetData<CPvpWebResponse_PvpUserInfo>},
        {PVP_TACTICS_INFO, &GetData<CPvpWebResponse_TacticsInfo>},
        {PVP_TACTICS_DECK_UPDATE, &GetData<CPvpWebResponse_TacticsDeckUpdate>},
        {PVP_TACTICS_PRESET_UPDATE, &GetData<CPvpWebResponse_PresetUpdate>},
        {PVP_FAVORITE_CHARACTER_UPDATE, &GetData<CPvpWebResponse_Favorite_Character_Update>},
        {PVP_REGISTER_MATCH_WAIT, &GetData<CPvpWebResponse_RegisterMatchWait>},
        {PVP_UNREGISTER_MATCH_WAIT, &GetData<CPvpWebResponse_UnRegisterMatchWait>},
        {PVP_NOTI_MATCH_CATCH, &GetData<CPvpWebResponse_NotiMatchCatch>},
        {PVP_GAME_ENTER, &GetData<CPvpWebResponse_GameEnter>},
        {PVP_NOTI_GAME_ENTER, &GetData<CPvpWebResponse_NotiGameEnter>},
        {PVP_BAN_CHARACTER, &GetData<CPvpWebResponse_BanCharacter>},
        {PVP_NOTI_BAN_CHARACTER, &GetData<CPvpWebResponse_NotiBanCharacter>},
        {PVP_PICK_CHARACTER, &GetData<CPvpWebResponse_PickCharacter>},
        {PVP_NOTI_PICK_CHARACTER, &GetData<CPvpWebResponse_NotiPickCharacter>},
        {PVP_NOTI_PICK_CHARACTER_COMPLETE, &GetData<CPvpWebResponse_NotiPickCharacterComplete>},
        {PVP_LAST_BAN_CHARACTER, &GetData<CPvpWebResponse_LastBanCharacter>},
        {PVP_NOTI_LAST_BAN_CHARACTER, &GetData<CPvpWebResponse_NotiLastBanCharacter>},
        {PVP_DECK_POSITION, &GetData<CPvpWebResponse_DeckPosition>},
        {PVP_NOTI_DECK_POSITION, &GetData<CPvpWebResponse_NotiDeckPosition>},
        {PVP_GAME_READY, &GetData<CPvpWebResponse_GameReady>},
        {PVP_NOTI_GAME_READY, &GetData<CPvpWebResponse_NotiGameReady>},
        {PVP_RESULT, &GetData<CPvpWebResponse_Result>},
        {PVP_NOTI_RESULT, &GetData<CPvpWebResponse_NotiResult>},
        {PVP_NOTI_FINISH, &ResponseTemp},
        {PVP_GAME_GIVEUP, &GetData<CPvpWebResponse_GiveUp>},
        {PVP_NOTI_GAME_GIVEUP, &GetData<CPvpWebResponse_NotiGiveUp>},
        {PVP_SKILL_TURN, &GetData<CPvpWebResponse_SkillTurn>},
        {PVP_NOTI_SKILL_TURN, &GetData<CPvpWebResponse_NotiSkillTurn>},
        {PVP_USE_SKILL, &GetData<CPvpWebResponse_UseSkill>},
        {PVP_NOTI_USE_SKILL, &GetData<CPvpWebResponse_NotiUseSkill>},
        {PVP_SKILL_RESULT, &GetData<CPvpWebResponse_SkillResult>},
        {PVP_NOTI_SKILL_RESULT, &GetData<CPvpWebResponse_NotiSkillResult>},
        {PVP_ROOM_LIST, &GetData<CPvpWebResponse_RoomList>},
        {PVP_ROOM_CREATE, &GetData<CPvpWebResponse_RoomCreate>},
        {PVP_ROOM_EDIT, &GetData<CPvpWebResponse_RoomEdit>},
        {PVP_NOTI_ROOM_EDIT, &GetData<CPvpWebResponse_NotiRoomEdit>},
        {PVP_ROOM_ENTER, &GetData<CPvpWebResponse_RoomEnter>},
        {PVP_NOTI_ROOM_ENTER, &GetData<CPvpWebResponse_NotiRoomEnter>},
        {PVP_ROOM_EXIT, &GetData<CPvpWebResponse_RoomExit>},
        {PVP_NOTI_ROOM_EXIT, &GetData<CPvpWebResponse_NotiRoomExit>},
        {PVP_ROOM_PICK_USER, &GetData<CPvpWebResponse_RoomPickUser>},
        {PVP_NOTI_ROOM_PICK_USER, &GetData<CPvpWebResponse_NotiRoomPickUser>},
        {PVP_ROOM_READY, &GetData<CPvpWebResponse_RoomReady>},
        {PVP_NOTI_ROOM_READY, &GetData<CPvpWebResponse_NotiRoomReady>},
        {PVP_ROOM_START, &GetData<CPvpWebResponse_RoomStart>},
        {PVP_ROOM_DESTROY, &GetData<CPvpWebResponse_RoomDestroy>},
        {PVP_NOTI_ROOM_DESTROY, &GetData<CPvpWebResponse_NotiRoomDestroy>},
        {PVP_ROOM_CHAT, &GetData<CPvpWebResponse_RoomChat>},
        {PVP_ROOM_POLLING, &GetData<CPvpWebResponse_RoomPolling>},
        {PVP_GLOBAL_BAN_INFO, &GetData<CPvpWebResponse_GlobalBanInfo>},
        {PVP_MATCH_HISTORY_MASTER, &GetData<CPvpWebResponse_MatchHistory>},
        {PVP_MATCH_HISTORY_TACTICS, &GetData<CPvpWebResponse_MatchHistory>},
        {PVP_RANKING_LIST, &GetData<CPvpWebResponse_RankingList>},
        {PVP_HONOR_LIST, &GetData<CPvpWebResponse_HonorList>},
        {PVP_CHEAT, &GetData<CPvpWebResponse_Cheat>},
    };
}

std::vector<PVP_COMMAND> CPvpHandler::Commands() {
    // Fills the table first, so the list is complete even if no frame has been read yet.
    SetHandler();
    std::vector<PVP_COMMAND> commands;
    for (const auto& [command, read] : m_MessageHandler) commands.push_back(command);
    // An unordered_map iterates in no fixed order, so the ascending order comes from this sort
    // alone.
    std::ranges::sort(commands);
    return commands;
}
