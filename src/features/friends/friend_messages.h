/*
 * Pairs each friend command with the answer it brings: CWebCommand names the path and the response
 * type, REFLECT names the fields that travel, and the response's OnApply writes the result into
 * the player's state. Many answers do not repeat whom they concern, so OnApply also reads the
 * request. Answers that change friends, requests or point marks set ReloadAlso to
 * ReloadFriendLists, while collecting supporter points and registering supporters set
 * ReloadWhenUnreadable instead.
 */
#pragma once

#include "features/realtime/messages/standing_records.h"
#include "net/message.h"
#include "net/wire/friend_records.h"
#include "net/wire/world_boss_records.h"

// User ids travel as decimal text, and searched names as Base64.

/// The friends and the requests both ways, read again as the server has them: after an answer to a change of them that
/// cannot be read.
void ReloadFriendLists();

// Applying it replaces all the friends held, so a user missing from FriendList is no friend
// afterwards.
struct CWebRES_FriendInfo : CWebResponseBase {
    std::vector<WSFriendData> FriendList;
    REFLECT(CWebRES_FriendInfo, FriendList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendInfo : CWebCommand<"friend/info", CWebRES_FriendInfo> {
    REFLECT(CWebREQ_FriendInfo)
};

// Users found or recommended. The request decides whether they replace the RECOMMEND list or join
// it.
struct CWebRES_FriendRecommendList : CWebResponseBase {
    std::vector<WSFriendData> List;
    REFLECT(CWebRES_FriendRecommendList, List)

    void OnApply(const CWebRequestBase& request) override;
};

/// With one user, that user is added to the found ones; otherwise they are found afresh.
struct CWebREQ_FriendRecommendList : CWebCommand<"friend/recommendList", CWebRES_FriendRecommendList> {
    // Set by the search for one id only. Whether it is empty is what OnApply tests, so a search by
    // name must not fill it.
    std::string UserUID;
    std::string HeroName;
    REFLECT(CWebREQ_FriendRecommendList, UserUID, HeroName)
};

// Does not tell received from sent, so it makes sense only together with its request.
struct CWebRES_FriendRequestList : CWebResponseBase {
    std::vector<WSFriendData> List;
    REFLECT(CWebRES_FriendRequestList, List)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendRequestList : CWebCommand<"friend/requestList", CWebRES_FriendRequestList> {
    // Seen from the player: Received ends up in RESPONSE, the requests to be answered, and Sent
    // ends up in REQUEST.
    static constexpr int Received = 0;
    static constexpr int Sent = 1;

    int Request = Received;
    REFLECT(CWebREQ_FriendRequestList, Request)
};

/// `Result` 1: the other user had asked first.
struct CWebRES_FriendRequest : CWebResponseBase {
    // The server may have acted although its answer cannot be read, so the lists are fetched again
    // instead of being guessed. The same holds for the other answers with this member.
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    // 0 moves the user from RECOMMEND to REQUEST. Values other than 0 and 1 change nothing.
    int Result = 0;
    REFLECT(CWebRES_FriendRequest, Result)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendRequest : CWebCommand<"friend/request", CWebRES_FriendRequest> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendRequest, UserUID)
};

/// `Result` 1: the request was no longer there.
struct CWebRES_FriendRequestCancel : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    // 0 moves the user from REQUEST back to RECOMMEND. Values other than 0 and 1 change nothing.
    int Result = 0;
    REFLECT(CWebRES_FriendRequestCancel, Result)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendRequestCancel : CWebCommand<"friend/requestCancel", CWebRES_FriendRequestCancel> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendRequestCancel, UserUID)
};

struct CWebRES_FriendAccept : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    // Only 0 is applied; with any other value FriendList is ignored too.
    int Result = 0;
    // Replaces the friends held, so it has to contain all of them and not just the new one.
    std::vector<WSFriendData> FriendList;
    REFLECT(CWebRES_FriendAccept, Result, FriendList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendAccept : CWebCommand<"friend/accept", CWebRES_FriendAccept> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendAccept, UserUID)
};

// Brings no fields; the user of the request is taken out of RESPONSE.
struct CWebRES_FriendReject : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    REFLECT(CWebRES_FriendReject)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendReject : CWebCommand<"friend/reject", CWebRES_FriendReject> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendReject, UserUID)
};

// Brings no fields, so the friend to remove comes from the request, on success and on error alike.
struct CWebRES_FriendDelete : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    REFLECT(CWebRES_FriendDelete)

    void OnApply(const CWebRequestBase& request) override;
    /// A friend who was already gone is forgotten as well.
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendDelete : CWebCommand<"friend/delete", CWebRES_FriendDelete> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendDelete, UserUID)
};

// Details of one user. They go into the entry that the user already has in some list, or into a
// new one under RECOMMEND.
struct CWebRES_FriendDetail : CWebResponseBase {
    // Its UserUID ties the other fields to an entry. When it is absent or the id is below 1, the
    // whole answer is dropped.
    std::optional<WSFriendData> DetailInfo;
    std::vector<WSSupporterData> SupporterList;
    // When absent, or when its league is 0, the rank known so far stays.
    std::optional<WSWorldBossPreviousMyRankingData> PreviousWorldBossRanking;
    // Copied as it comes, so an absent one clears what was known.
    std::optional<WSMatchRankingInfo> MatchRankingInfo;
    REFLECT(CWebRES_FriendDetail, DetailInfo, SupporterList, PreviousWorldBossRanking, MatchRankingInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendDetail : CWebCommand<"friend/detail", CWebRES_FriendDetail> {
    // Not called UserUID as in the other requests for one user, so ForUser cannot build this one.
    std::string DetailUID;
    REFLECT(CWebREQ_FriendDetail, DetailUID)
};

/// What both point answers bring. `ResultPoint` is worked out here: what the new total adds.
struct FriendPointAnswer : CWebResponseBase {
    // The new friendship total, not the gain; it overwrites the asset.
    int64_t Asset_3 = 0;
    // The day's new count, which AvailableFriendPoint subtracts from the daily limit.
    int FriendPointDaily = 0;
    REFLECT(FriendPointAnswer, Asset_3, FriendPointDaily)

    void OnApply(const CWebRequestBase& request) override;

    int64_t ResultPoint = 0;
};

// After the shared part, the friends named in the request are marked as sent to, and their number
// is fed to the tasks.
struct CWebRES_FriendPointSend : FriendPointAnswer {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    REFLECT(CWebRES_FriendPointSend)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendPointSend : CWebCommand<"friend/pointSend", CWebRES_FriendPointSend> {
    // Ids as decimal text. The answer does not repeat them, so OnApply marks the friends from this
    // list.
    std::vector<std::string> UserList;
    REFLECT(CWebREQ_FriendPointSend, UserList)
};

// After the shared part, the friends named in the request are marked as received. No task is fed.
struct CWebRES_FriendPointGet : FriendPointAnswer {
    static constexpr auto ReloadAlso = &ReloadFriendLists;
    REFLECT(CWebRES_FriendPointGet)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendPointGet : CWebCommand<"friend/pointGet", CWebRES_FriendPointGet> {
    std::vector<std::string> UserList;
    REFLECT(CWebREQ_FriendPointGet, UserList)
};

struct CWebRES_FriendSupporterInfo : CWebResponseBase {
    // Each one refills the slot of its character's element; slots of elements not in the list keep
    // what they had.
    std::vector<WSSupporterData> SupporterList;
    REFLECT(CWebRES_FriendSupporterInfo, SupporterList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendSupporterInfo : CWebCommand<"friend/supporterInfo", CWebRES_FriendSupporterInfo> {
    std::string UserUID;
    REFLECT(CWebREQ_FriendSupporterInfo, UserUID)
};

struct CWebRES_FriendSupporterRecommendList : CWebResponseBase {
    // When absent, the supporters held stay unchanged.
    std::optional<std::vector<WSSupporterData>> List;
    REFLECT(CWebRES_FriendSupporterRecommendList, List)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendSupporterRecommendList
    : CWebCommand<"friend/supporterRecommendList", CWebRES_FriendSupporterRecommendList> {
    REFLECT(CWebREQ_FriendSupporterRecommendList)
};

/// `GetPoint` and `List` are for the popup that the lobby shows.
struct CWebRES_FriendSupporterPointGet : CWebResponseBase {
    static constexpr bool ReloadWhenUnreadable = true;
    // Not used to set the asset, which takes the total from Asset_3.
    int64_t GetPoint = 0;
    int64_t Asset_3 = 0;
    int FriendPointDaily = 0;
    std::optional<std::vector<WSMySupporterData>> List;
    REFLECT(CWebRES_FriendSupporterPointGet, GetPoint, Asset_3, FriendPointDaily, List)

    void OnApply(const CWebRequestBase& request) override;
    /// Nothing to collect is no fault.
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendSupporterPointGet : CWebCommand<"friend/supporterPointGet", CWebRES_FriendSupporterPointGet> {
    REFLECT(CWebREQ_FriendSupporterPointGet)
};

struct CWebRES_FriendSupporterRegister : CWebResponseBase {
    // The server keeps the choice before it answers; an answer that cannot be read has the account loaded again.
    static constexpr bool ReloadWhenUnreadable = true;
    REFLECT(CWebRES_FriendSupporterRegister)

    static constexpr bool SkipCheckDay = true;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_FriendSupporterRegister : CWebCommand<"friend/supporterRegister", CWebRES_FriendSupporterRegister> {
    // OnApply copies the choice from here into the player, because the answer does not send it
    // back.
    std::vector<WSMySupporterData> CharList;
    REFLECT(CWebREQ_FriendSupporterRegister, CharList)
};
