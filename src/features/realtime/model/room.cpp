/*
 * Keeps the friendly rooms by MatchUID, the users of each, and the room that the player is in.
 * Server records come in through CPvpRealtimeRoom, which changes CurrentRoomData first and then
 * tells listeners through NotifyRoom, so that they read the new state. A room has to be created or
 * entered before users are added or removed, since those calls change nothing without one. Names
 * are base64 in the records and plain text here.
 */
#include "features/realtime/model/room.h"

#include "features/chat/chatting_manager.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "ui/framework/ui_manager.h"
#include "ui/progression/notice_popup.h"

namespace {

void NotifyRoom(IEventType type, const EventArgs& args = {}) { CPVPRealTimeManager::Notify(type, args); }

int64_t MyMatchUserUID() {
    return CPVPRealTimeManager::IsNull() ? 0 : CPVPRealTimeManager::PRMInstance().MyMatchUserUID;
}

/// The room's text is the device's local time.
DateTime ReadCreateTime(const std::string& text) {
    // Text that can't be parsed gives DateTime::Min, which puts the room first in OrderedRoomList.
    // Otherwise the time becomes UTC: 18:00 on a device at UTC+9 is stored as 09:00.
    const auto time = DateTime::Parse(text);
    return time ? time->ToUniversalTime() : DateTime::Min();
}

}  // namespace

// One user

CRoomUserData::CRoomUserData(const WSPvpRealtimeUserData& data)
    : UserName(CExtension::DecodeBase64(data.HeroName)),
      MatchUserUID(data.MatchUserUID),
      FavoriteCharID(data.FavoriteCharID),
      CostumeID(data.CostumeID),
      FusionCharID(data.FusionCharID),
      FrameID(data.FrameID) {}

void CRoomUserData::SetState(MatchUserButtonState state) {
    CDebug::LogFormat("{0} -> {1}", m_State, state);
    m_State = state;
}

bool CRoomUserData::IsMe() const { return MatchUserUID == MyMatchUserUID(); }

// Asks the room that the player is in, which need not be the one that holds this record.
bool CRoomUserData::IsMaster() const {
    if (CPVPRealTimeManager::IsNull()) return false;
    const auto room = CPVPRealTimeManager::PRMInstance().PvpRealtimeRoom().CurrentRoomData;
    return room && room->IsMaster(MatchUserUID);
}

// RemoveRoomUser calls this on a record that GetTotalRoomUser still gives out, so the fields are
// reset in place.
void CRoomUserData::Clear() {
    UserName.clear();
    MatchUserUID = 0;
    FavoriteCharID = 0;
    FusionCharID = 0;
    FrameID = 1;
    m_State = MatchUserButtonState::None;
    IsReady = false;
}

// One room

CPvpRoomData::CPvpRoomData(const WSPvpRoomData& data)
    : MatchUID(data.MatchUID),
      Status(data.Status),
      RoomName(CExtension::DecodeBase64(data.Name)),
      Password(data.Password),
      IsPrivate(data.Private),
      MatchType(data.MatchType),
      MatchRule(data.MatchRule),
      MemberCount(data.MemberCount),
      CreateTime(ReadCreateTime(data.CreateTime)) {}

WSPvpRoomData CPvpRoomData::ToWSData() const {
    WSPvpRoomData data;
    data.MatchUID = MatchUID;
    data.Status = Status;
    data.Name = CExtension::EncodeBase64(RoomName);
    data.Password = Password;
    data.Private = IsPrivate;
    data.MatchType = MatchType;
    data.MatchRule = MatchRule;
    data.MemberCount = MemberCount;
    return data;
}

void CPvpRoomData::ChangeRoomData(const WSPvpRoomData& data) {
    RoomName = CExtension::DecodeBase64(data.Name);
    Password = data.Password;
    MatchRule = data.MatchRule;
    // data.Private is not read here: the room is private exactly when it has a password.
    IsPrivate = !Password.empty();
}

void CPvpRoomData::AddRoomUser(const WSPvpRealtimeUserData& data) {
    // A user who is present keeps the same record. One who left passes this check and gets a new
    // record, which replaces the cleared one in m_TotalRoomUserDic.
    if (m_RoomUserDic.contains(data.MatchUserUID)) {
        CDebug::Log("user already exists. UserUID : " + std::to_string(data.MatchUserUID));
        return;
    }
    const auto user = MakeShared<CRoomUserData>(data);
    m_RoomUserDic.insert_or_assign(data.MatchUserUID, user);
    m_TotalRoomUserDic.insert_or_assign(data.MatchUserUID, user);
    MemberCount = int(m_RoomUserDic.size());
}

void CPvpRoomData::RemoveRoomUser(int64_t uid) {
    const auto user = m_RoomUserDic.ValueOr(uid);
    if (!user) {
        CDebug::Log("not found user. UserUID : " + std::to_string(uid));
        return;
    }
    // The slots and both maps share this one record. After the steps below only m_TotalRoomUserDic
    // still holds it.
    user->Clear();
    for (auto& slot : BattleSlotUsers) {
        if (slot == user) slot = nullptr;
    }
    // Uses the argument, since the record's own MatchUserUID is 0 by now.
    m_RoomUserDic.erase(uid);
    MemberCount = int(m_RoomUserDic.size());
}

void CPvpRoomData::SetBattleUser(const std::vector<WSPvpMatchReadyUser>& users) {
    for (size_t slot = 0; slot < BattleSlotUsers.size(); ++slot) {
        // The position in the list is the slot. With one user listed, slot 1 becomes null; users
        // past the second are ignored, and one who isn't in the room leaves the slot null.
        BattleSlotUsers[slot] = slot < users.size() ? m_RoomUserDic.ValueOr(users[slot].MatchUserUID) : nullptr;
        if (BattleSlotUsers[slot]) BattleSlotUsers[slot]->SetReady(users[slot].Ready);
    }
}

int64_t CPvpRoomData::GetBattleUserUID(int index) const {
    if (index < 0 || size_t(index) >= BattleSlotUsers.size()) return 0;
    return BattleSlotUsers[size_t(index)] ? BattleSlotUsers[size_t(index)]->MatchUserUID : 0;
}

// The reverse of GetBattleUserUID, which answers 0 where this answers -1.
int CPvpRoomData::GetBattleUserIndex(int64_t uid) const {
    for (size_t slot = 0; slot < BattleSlotUsers.size(); ++slot) {
        if (BattleSlotUsers[slot] && BattleSlotUsers[slot]->MatchUserUID == uid) return int(slot);
    }
    return -1;
}

bool CPvpRoomData::CanStart() const {
    // An empty slot fails as well, so both slots need a ready user.
    return std::ranges::all_of(BattleSlotUsers, [](const auto& user) { return user && user->IsReady; });
}

// The two keep their slots, but have to be set ready again before CanStart is true.
void CPvpRoomData::MatchEnd() {
    for (const auto& user : BattleSlotUsers) {
        if (user) user->SetReady(false);
    }
}

void CPvpRoomData::Release() {
    m_RoomUserDic.clear();
    m_TotalRoomUserDic.clear();
    MemberCount = 0;
}

// The rooms

void CPvpRealtimeRoom::SetRoomList(const std::vector<WSPvpRoomData>& rooms) {
    // The rooms are built anew. CurrentRoomData keeps its old object, so it may no longer be the
    // one that GetRoom returns.
    m_RoomDic.clear();
    for (const WSPvpRoomData& room : rooms) AddRoom(room);
}

bool CPvpRealtimeRoom::AddRoom(const WSPvpRoomData& data) {
    if (m_RoomDic.contains(data.MatchUID)) return false;
    m_RoomDic.emplace(data.MatchUID, MakeShared<CPvpRoomData>(data));
    return true;
}

void CPvpRealtimeRoom::RemoveRoom(int64_t matchUID) {
    if (!m_RoomDic.contains(matchUID)) return;
    m_RoomDic.erase(matchUID);
    NotifyRoom(IEventType::PVP_REAL_TIME_ROOM_REFRESH);
}

std::vector<Shared<CPvpRoomData>> CPvpRealtimeRoom::OrderedRoomList() const {
    std::vector<Shared<CPvpRoomData>> rooms = m_RoomDic.Values();
    std::ranges::stable_sort(rooms, {}, [](const auto& room) { return room->CreateTime; });
    return rooms;
}

void CPvpRealtimeRoom::CreateRoom(const WSPvpRoomData& data, const Shared<CPvpRealtimeUserData>& master) {
    if (!AddRoom(data)) {
        CDebug::LogErrorFormat("room data error. MatchUID : {0}", data.MatchUID);
        return;
    }
    // Has to be set before AddRoomUser, which refuses to work without a current room.
    CurrentRoomData = GetRoom(data.MatchUID);
    if (!master) return;
    CurrentRoomData->SetMaster(master->MatchUserUID);
    AddRoomUser(master->ToWSData());
}

// Users aren't added here. A room that isn't listed leaves CurrentRoomData as it was.
void CPvpRealtimeRoom::EnterRoom(int64_t matchUID, int64_t masterUID, const std::string& password) {
    const auto room = GetRoom(matchUID);
    if (!room) {
        CDebug::LogError("Not found room. matchUID : " + std::to_string(matchUID));
        return;
    }
    room->SetPassword(password);
    room->SetMaster(masterUID);
    CurrentRoomData = room;
}

void CPvpRealtimeRoom::ExitRoom(bool isDestroy) {
    // Leaves first, so that listeners find CurrentRoomData null.
    ExitRoomWithoutNotify();
    NotifyRoom(IEventType::PVP_REAL_TIME_ROOM_EXIT, {isDestroy});
}

void CPvpRealtimeRoom::ExitRoomWithoutNotify() {
    // The room may still be listed in m_RoomDic, so letting go of the pointer alone would keep its
    // users.
    if (CurrentRoomData) CurrentRoomData->Release();
    CurrentRoomData = nullptr;
}

bool CPvpRealtimeRoom::CheckInRoom() const {
    if (CurrentRoomData) return true;
    CDebug::LogError("Not in the room.");
    return false;
}

void CPvpRealtimeRoom::AddRoomUser(const std::vector<WSPvpRealtimeUserData>& users) {
    if (!CheckInRoom()) return;
    for (const WSPvpRealtimeUserData& user : users) AddRoomUser(user);
}

void CPvpRealtimeRoom::AddRoomUser(const WSPvpRealtimeUserData& user) {
    if (!CheckInRoom()) return;
    CurrentRoomData->AddRoomUser(user);
    NotifyRoom(IEventType::PVP_REAL_TIME_NOTI_ROOM_ENTER, {user.MatchUserUID});
}

void CPvpRealtimeRoom::RemoveRoomUser(int64_t matchUserUID, int64_t masterUID) {
    // Listeners are told even without a room; -1 then stands for no user.
    if (!CheckInRoom()) return NotifyRoom(IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT, {int64_t(-1)});
    CurrentRoomData->RemoveRoomUser(matchUserUID);
    CurrentRoomData->SetMaster(masterUID);
    // Sent last, so a listener can look the uid up with GetTotalRoomUser and find the record
    // cleared and the new master set.
    NotifyRoom(IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT, {matchUserUID});
}

void CPvpRealtimeRoom::SetBattleUserList(const std::vector<WSPvpMatchReadyUser>& users) {
    if (CurrentRoomData) CurrentRoomData->SetBattleUser(users);
    NotifyRoom(IEventType::PVP_REAL_TIME_NOTI_ROOM_PICKUSER);
}

void CPvpRealtimeRoom::ChangeRoomSetting(const WSPvpRoomData& data) {
    if (!CurrentRoomData) {
        CDebug::LogError("not in the room.");
        return;
    }
    CurrentRoomData->ChangeRoomData(data);
    NotifyRoom(IEventType::PVP_REAL_TIME_ROOM_EDIT);
}

void CPvpRealtimeRoom::AddInvitedRoomLog(const Shared<CChatLogData>& invitation) {
    if (!invitation) return;
    const auto sameSender = [&](const auto& pending) { return pending->UserUID == invitation->UserUID; };
    // The earlier invitation of a sender stays, and the later one is dropped without an event.
    if (std::ranges::any_of(m_InvitedRoomLogList, sameSender)) return;
    m_InvitedRoomLogList.push_back(invitation);
    NotifyRoom(IEventType::PVP_REAL_TIME_NOTI_ROOM_INVITE);
}

void CPvpRealtimeRoom::ShowInviteNoticePopup() {
    if (m_InvitedRoomLogList.empty()) return;
    const Handle<CUINoticePopup> popup = CUIManager::Instance().GetUI<CUINoticePopup>();
    // Without a popup the invitations stay for the next call, as the list is emptied only below.
    if (!popup) return;
    // Each invitation is offered once; the popup takes them one after another.
    const auto invitations = std::exchange(m_InvitedRoomLogList, {});
    for (const auto& invitation : invitations)
        popup->Open(Shared<INoticeInfo>(MakeShared<CNoticePvpInvite>(*invitation)));
}

// Sends no event, unlike ExitRoom.
void CPvpRealtimeRoom::Release() {
    m_RoomDic.clear();
    m_InvitedRoomLogList.clear();
    ExitRoomWithoutNotify();
}
