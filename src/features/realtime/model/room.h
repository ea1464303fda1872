#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "engine/scene/behaviour.h"
#include "features/realtime/messages/battle_server_records.h"

#include <array>

class CChatLogData;
class CPvpRealtimeUserData;

REFLECT_ENUM(MatchUserButtonState, int, None, Add, Remove, Change)

/// One user in a friendly room.
class CRoomUserData {
public:
    CRoomUserData() = default;
    explicit CRoomUserData(const WSPvpRealtimeUserData& data);

    MatchUserButtonState State() const { return m_State; }
    void SetState(MatchUserButtonState state);
    void SetReady(bool ready) { IsReady = ready; }
    bool IsMe() const;
    bool IsMaster() const;
    void Clear();
    WSPvpMatchReadyUser ToWSData() const { return {MatchUserUID, IsReady}; }

    std::string UserName;
    int64_t MatchUserUID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int FrameID = 0;
    bool IsReady = false;

private:
    MatchUserButtonState m_State{};
};

/// One friendly room. Its master picks the two who fight.
class CPvpRoomData {
public:
    CPvpRoomData() = default;
    explicit CPvpRoomData(const WSPvpRoomData& data);

    WSPvpRoomData ToWSData() const;
    void ChangeRoomData(const WSPvpRoomData& data);
    void SetMaster(int64_t uid) { MasterUID = uid; }
    void SetPassword(std::string password) { Password = std::move(password); }
    void SetPrivate(bool isPrivate) { IsPrivate = isPrivate; }
    bool IsMaster(int64_t uid) const { return uid == MasterUID; }

    void AddRoomUser(const WSPvpRealtimeUserData& data);
    void RemoveRoomUser(int64_t uid);
    Shared<CRoomUserData> GetRoomUser(int64_t uid) const { return m_RoomUserDic.ValueOr(uid); }
    /// Also the cleared record of one who has left, so that a view can drop it.
    Shared<CRoomUserData> GetTotalRoomUser(int64_t uid) const { return m_TotalRoomUserDic.ValueOr(uid); }
    std::vector<Shared<CRoomUserData>> GetRoomUserList() const { return m_RoomUserDic.Values(); }

    void SetBattleUser(const std::vector<WSPvpMatchReadyUser>& users);
    int64_t GetBattleUserUID(int index) const;
    int GetBattleUserIndex(int64_t uid) const;
    bool CanStart() const;
    void MatchEnd();
    void Release();

    int64_t MatchUID = 0;
    ROOM_STATUS Status{};
    std::string RoomName;
    std::string Password;
    bool IsPrivate = false;
    MATCH_TYPE MatchType{};
    MATCH_RULE MatchRule{};
    int MemberCount = 0;
    DateTime CreateTime;
    int64_t MasterUID = 0;
    std::array<Shared<CRoomUserData>, 2> BattleSlotUsers;

private:
    OrderedMap<int64_t, Shared<CRoomUserData>> m_TotalRoomUserDic;
    OrderedMap<int64_t, Shared<CRoomUserData>> m_RoomUserDic;
};

/// The friendly rooms that are known, the one that the player is in, and the invitations to others. It sits beside the
/// real-time manager on its object.
class CPvpRealtimeRoom : public Behaviour {
public:
    void SetRoomList(const std::vector<WSPvpRoomData>& rooms);
    /// False if it is listed already.
    bool AddRoom(const WSPvpRoomData& data);
    Shared<CPvpRoomData> GetRoom(int64_t matchUID) const { return m_RoomDic.ValueOr(matchUID); }
    void RemoveRoom(int64_t matchUID);
    /// The oldest first.
    std::vector<Shared<CPvpRoomData>> OrderedRoomList() const;

    void CreateRoom(const WSPvpRoomData& data, const Shared<CPvpRealtimeUserData>& master);
    /// The room has to be listed.
    void EnterRoom(int64_t matchUID, int64_t masterUID, const std::string& password);
    void ExitRoom(bool isDestroy);
    void ExitRoomWithoutNotify();

    void AddRoomUser(const std::vector<WSPvpRealtimeUserData>& users);
    void AddRoomUser(const WSPvpRealtimeUserData& user);
    void RemoveRoomUser(int64_t matchUserUID, int64_t masterUID);
    void SetBattleUserList(const std::vector<WSPvpMatchReadyUser>& users);
    void ChangeRoomSetting(const WSPvpRoomData& data);

    /// One from each sender is kept, until they are shown.
    void AddInvitedRoomLog(const Shared<CChatLogData>& invitation);
    void ShowInviteNoticePopup();

    void Release();

    Shared<CPvpRoomData> CurrentRoomData;

private:
    bool CheckInRoom() const;

    OrderedMap<int64_t, Shared<CPvpRoomData>> m_RoomDic;
    std::vector<Shared<CChatLogData>> m_InvitedRoomLogList;
};
