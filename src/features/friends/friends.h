#pragma once

#include "base/ordered_map.h"
#include "features/friends/friend_messages.h"
#include "net/network_request.h"
#include "player/characters/supporter_data.h"
#include "player/contents/world_boss.h"

#include <optional>

REFLECT_ENUM(FRIEND_TYPE, int, NONE = -1, FRIEND = 0, RECOMMEND = 1, REQUEST = 2, RESPONSE = 3)

/// One user as the friend lists show them.
class CFriendData {
public:
    using Supporters = OrderedMap<CHARACTER_ELEMENT_TYPE, Shared<CSupporterData>>;

    /// A character with this id stands in for a user who has chosen none.
    static constexpr int DefaultFavoriteCharacterID = 2000009;

    CFriendData() = default;
    explicit CFriendData(const WSFriendData& data) { SetFriend(data); }

    /// Whether a point was sent today is kept once it is known.
    void SetFriend(const WSFriendData& data);
    /// Refills the slot of the character's element, and lends that character. Null for none.
    Shared<CSupporterData> SetSupporterData(const std::optional<WSSupporterData>& data);
    void SetSupporterData(const std::vector<WSSupporterData>& data);
    /// Kept only for a league that the user played.
    void SetWorldBossRank(const std::optional<WSWorldBossPreviousMyRankingData>& data);

    int64_t FriendUID = 0;
    std::string FriendName;
    std::string GuildName;
    std::string FriendIntroduce;
    int FriendLevel = 0;
    DateTime LastConnectTime;
    DateTime SupporterUseEnableTime;  ///< Before this, the user's supporters are not offered.
    int PVPTierID = 0;
    int PVPBestTierID = 0;
    std::optional<WSMatchRankingInfo> MatchRankingInfo;
    int FavoriteCharacterID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int FrameID = 0;
    int BattlePower = 0;
    int PointSend = 0;  ///< 1: sent today.
    int PointRecv = 0;  ///< 1: one waits; 2: received.
    int AdventureID = 0;
    int SkywardTowerID = 0;
    std::optional<CWorldBossPreviousMyRankingData> WorldBossPreviousMyRankingData;
    int LicenceTitleID = 0;
    FRIEND_TYPE FriendType = FRIEND_TYPE::NONE;
    bool IsSupporterInit = false;
    TimeSpan LastConnectTimeSpan;
    Shared<Supporters> SupporterDic = MakeShared<Supporters>();  ///< Shared with the recommended supporters.
};

/// One of the lists, in the order in which its users came.
class CFriendDataList {
public:
    /// Not when that same entry is in it already.
    void AddFriend(Shared<CFriendData> data);
    void RemoveFriend(int64_t uid);
    Shared<CFriendData> FindFriend(int64_t uid) const;
    void Release();
    void Init() { IsInit = true; }

    const std::vector<Shared<CFriendData>>& List() const { return m_FriendDataList; }
    int Count() const { return int(m_FriendDataList.size()); }

    bool IsInit = false;  ///< It was filled from an answer since it was last released.

private:
    std::vector<Shared<CFriendData>> m_FriendDataList;
};

/// The player's friends, the users found or recommended, the requests both ways, and the supporters that others lend.
class CFriends : public EnableShared<CFriends> {
public:
    using Supporters = CFriendData::Supporters;

    // Lists and look-ups. What is not found is null or false.

    /// Makes the lists that are missing, and has the recommended supporters fetched again.
    void Init();
    /// At log-out. The next refresh check answers yes.
    void Release();
    void ClearFriendList();
    void ClearSupporter();

    Shared<CFriendDataList> GetFriendDataList(FRIEND_TYPE type) const { return m_FriendDatTypeDic.ValueOr(type); }
    Shared<CFriendData> GetFriendData(int64_t uid, FRIEND_TYPE type) const;
    Shared<CFriendData> GetMyFriendData(int64_t uid) const { return m_MyFriendDataDic.ValueOr(uid); }
    bool IsMyFriend(int64_t uid) const { return m_MyFriendDataDic.contains(uid); }
    /// A friend comes before the same user in any other list.
    Shared<CFriendData> GetFriendDataAnywhere(int64_t uid) const;
    /// Someone waits for an answer.
    bool IsResponseNotice() const;

    const std::vector<Shared<CSupporterData>>& GetSupporterList() const { return m_RecommendSupporterList; }
    Shared<Supporters> GetSupporterDic(int64_t ownerUID) const { return m_RecommendSupporterDic.ValueOr(ownerUID); }
    Shared<CSupporterData> GetSupporterData(int64_t charUID) const;
    std::vector<int64_t> GetRecommendSupporterUIDList() const;

    // What the answers write

    void SetFriendData(const std::vector<WSFriendData>& list);
    void CreateFriend(const std::vector<WSFriendData>& list, FRIEND_TYPE type);
    void AddFriends(const std::vector<WSFriendData>& list, FRIEND_TYPE type);
    void AddFriend(Shared<CFriendData> data, FRIEND_TYPE type);
    void RemoveFriend(int64_t uid, FRIEND_TYPE type);
    void SendPointFriends(const std::vector<int64_t>& uids);
    void GetPointFriends(const std::vector<int64_t>& uids);
    /// Adds to what is there: callers clear it first.
    void SetSupporterList(const std::optional<std::vector<WSSupporterData>>& list);

    // Requests. Each is sent and given back; a default one was refused here and never sent.

    NetworkRequest<CWebRES_FriendInfo> InfoFriendRequest();
    NetworkRequest<CWebRES_FriendRecommendList> SearchFriendRequest(int64_t uid);
    /// A name of fewer than two characters asks for a recommendation.
    NetworkRequest<CWebRES_FriendRecommendList> SearchFriendRequest(const std::string& name);
    NetworkRequest<CWebRES_FriendRequestList> RequestListFriendRequest(int type);
    NetworkRequest<CWebRES_FriendRequest> AddRequestFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendRequestCancel> CancelRequestFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendAccept> AcceptFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendReject> RejectFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendDelete> DeleteFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendDetail> DetailFriendRequest(int64_t uid);
    NetworkRequest<CWebRES_FriendPointSend> SendFriendRequest(std::vector<int64_t> uids, bool showError);
    NetworkRequest<CWebRES_FriendPointGet> ReceiveFriendRequest(std::vector<int64_t> uids, bool showError);

    /// How many friendship points can still be gained; 0 or less for none.
    static int64_t AvailableFriendPoint(bool showError);
    /// Tells the player of a friend error, and says whether it was one.
    static bool OnError(int code);

    // Limits, from the game constants

    static int MaxFriendCount();
    static int MaxFriendRequestCount();
    static int FriendPointDailyLimit();
    static int FriendPointMaxLimit();

    int MyFriendCount() const { return int(m_MyFriendDataDic.size()); }
    int RecommendSupporterCount() const;
    /// Yes at most once in ten minutes of server time, unless forced; never while the friends are locked.
    bool IsRefreshData();

    int FriendPointDaily = 0;
    bool RefreshRecommendSupporter = false;

private:
    OrderedMap<int64_t, Shared<CFriendData>> m_MyFriendDataDic;
    OrderedMap<FRIEND_TYPE, Shared<CFriendDataList>> m_FriendDatTypeDic;
    OrderedMap<int64_t, Shared<Supporters>> m_RecommendSupporterDic;
    std::vector<Shared<CSupporterData>> m_RecommendSupporterList;
    bool m_IsRefresh = false;
    DateTime m_ResetTime;
    int m_CheckMinutes = 10;
};
