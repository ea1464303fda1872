/*
 * Applies the server's answers and notices about friendly rooms to the room model and, where a
 * room begins or ends, to the match model. An answer that lacks some data takes it from the
 * request it belongs to, after a dynamic_cast to the expected request class. Notices rely on their
 * own fields. Error handlers deal with the codes they know and leave the others to the base class.
 */
#include "features/realtime/messages/room_messages.h"

#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"

namespace {

CPVPRealTimeManager& RoomManager() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeRoom& RoomModel() { return RoomManager().PvpRealtimeRoom(); }

}  // namespace

void CPvpWebResponse_RoomList::OnApply(const CPvpWebRequestBase&) {
    // An answer without a list leaves the known rooms alone, whereas an empty list is still handed
    // to the model.
    if (List) RoomModel().SetRoomList(*List);
}

// The answer brings only the new MatchUID. Name, password and rule are copied from the request
// that asked for the room.
void CPvpWebResponse_RoomCreate::OnApply(const CPvpWebRequestBase& request) {
    const auto* create = dynamic_cast<const CPvpWebRequest_RoomCreate*>(&request);
    if (!create) return;

    WSPvpRoomData room;
    room.MatchUID = MatchUID;
    room.Name = create->Name;
    room.Password = create->Password;
    room.MatchRule = create->MatchRule;
    room.MatchType = MATCH_TYPE::FRIENDLY;
    // Privacy follows from the password: with one the room is private, without one it is open.
    room.Private = !create->Password.empty();
    RoomModel().CreateRoom(room, RoomManager().GetMyUserData());
    // A room and its match share one identifier, so the match model is set to it as well.
    RoomManager().PvpRealtimeMatch().SetMatch(MatchUID);
}

void CPvpWebResponse_NotiRoomEdit::OnNotify() {
    if (RoomData) RoomModel().ChangeRoomSetting(*RoomData);
}

void CPvpWebResponse_RoomEnter::OnApply(const CPvpWebRequestBase& request) {
    const auto* enter = dynamic_cast<const CPvpWebRequest_RoomEnter*>(&request);
    if (!enter) return;

    CPvpRealtimeRoom& room = RoomModel();
    room.EnterRoom(enter->MatchUID, MasterUID, enter->Password);
    room.AddRoomUser(UserList);
    room.SetBattleUserList(BattleUserList);
    // The room asked for again after a new connection keeps its match's count of notices heard.
    CPvpRealtimeMatch& match = RoomManager().PvpRealtimeMatch();
    if (match.MatchUID != enter->MatchUID) match.SetMatch(enter->MatchUID);
}

// Corrects the local room list first, then still runs the general error handling, so the failure
// is reported in either case.
void CPvpWebResponse_RoomEnter::OnError(const CPvpWebRequestBase& request) {
    if (const auto* enter = dynamic_cast<const CPvpWebRequest_RoomEnter*>(&request)) {
        if (ErrorCode() == MATCH_ERROR_LOG::MEL_ROOM_DATA_IS_NULL) RoomModel().RemoveRoom(enter->MatchUID);
        if (ErrorCode() == MATCH_ERROR_LOG::MEL_ROOM_INVALID_PASSWORD) {
            // The server refused the password, so the listed room is marked as private. A room
            // that is no longer listed is skipped.
            if (const auto listed = RoomModel().GetRoom(enter->MatchUID)) listed->SetPrivate(true);
        }
    }
    CPvpWebResponseBase::OnError(request);
}

void CPvpWebResponse_NotiRoomEnter::OnNotify() {
    // The player's own entry is skipped, because the answer to RoomEnter already fills the user
    // list.
    if (UserData && UserData->MatchUserUID != RoomManager().MyMatchUserUID) RoomModel().AddRoomUser(*UserData);
}

void CPvpWebResponse_RoomExit::OnApply(const CPvpWebRequestBase&) {
    // The flag tells the two ways out apart: false after the player's own exit request, true when
    // the server destroys the room.
    RoomModel().ExitRoom(false);
    RoomManager().PvpRealtimeMatch().MatchFinished();
}

void CPvpWebResponse_NotiRoomExit::OnNotify() { RoomModel().RemoveRoomUser(MatchUserUID, MasterUID); }

void CPvpWebResponse_NotiRoomPickUser::OnNotify() { RoomModel().SetBattleUserList(BattleUserList); }

void CPvpWebResponse_RoomReady::OnError(const CPvpWebRequestBase& request) {
    // The room has moved on to its match: the answer came too late to matter.
    if (ErrorCode() == MATCH_ERROR_LOG::MEL_ROOM_STATUS_6) return;
    CPvpWebResponseBase::OnError(request);
}

void CPvpWebResponse_NotiRoomReady::OnNotify() { RoomModel().SetBattleUserList(BattleUserList); }

void CPvpWebResponse_NotiRoomDestroy::OnNotify() {
    RoomModel().ExitRoom(true);
    RoomManager().PvpRealtimeMatch().MatchFinished();
}

// The sender hears its own line as the answer, the others as a notice.
void CPvpWebResponse_RoomChat::OnNotify() {
    // Chat travels as Base64 and is decoded here, so listeners of the event receive readable text.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_ROOM_CHAT,
                                {MatchUserUID, CExtension::DecodeBase64(Chat), EmoticonNum, Time});
}

void CPvpWebResponse_RoomChat::OnApply(const CPvpWebRequestBase&) { OnNotify(); }
