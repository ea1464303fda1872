/*
 * Writes the server's answers about friends into the player's CFriends and assets. Where an answer
 * leaves out the user, OnApply takes the id from the request it belongs to, turns it from text
 * into a number, and then moves entries between lists, marks points or stores supporters. The two
 * point answers share FriendPointAnswer, which sets the friendship total and the daily count
 * before they mark the friends. Sent requests, sent points and registered supporters are also fed
 * to the tasks.
 */
#include "features/friends/friend_messages.h"

#include "features/friends/friends.h"
#include "features/progression/tasks/task_contents.h"
#include "net/network.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

namespace {

CFriends& Friends() { return CPlayer::Friends(); }

int64_t UserOf(const std::string& uid) { return AnswerSteps::ParseUID(uid); }

std::vector<int64_t> UsersOf(const std::vector<std::string>& uids) {
    std::vector<int64_t> users;
    for (const std::string& uid : uids) users.push_back(UserOf(uid));
    return users;
}

// Starts from a fresh CTaskContents with this one entry set, so an answer feeds no other count
// along with it.
void Count(CONTENT_TASK_TYPE type, int count) {
    CTaskContents tasks;
    tasks.CustomTask[type] = count;
    AnswerSteps::FeedTasks(tasks);
}

// Both values are the server's new totals and replace the old ones, so applying the same pair
// twice changes nothing more.
void SetFriendship(int64_t total, int daily) {
    CPlayer::SetAsset(ASSET_TYPE::AT_FRIENDSHIP, total);
    Friends().FriendPointDaily = daily;
}

// Each answer is awaited before the next request goes out: friends first, then received requests,
// then sent ones.
Routine CoReloadFriendLists() {
    co_await CNetwork::Request(CWebREQ_FriendInfo());
    for (const int list : {CWebREQ_FriendRequestList::Received, CWebREQ_FriendRequestList::Sent}) {
        CWebREQ_FriendRequestList request;
        request.Request = list;
        co_await CNetwork::Request(std::move(request));
    }
}

}  // namespace

// The caller does not wait; it goes on while the three requests run.
void ReloadFriendLists() { RunDetached(CoReloadFriendLists()); }

void CWebRES_FriendInfo::OnApply(const CWebRequestBase&) { Friends().SetFriendData(FriendList); }

void CWebRES_FriendRecommendList::OnApply(const CWebRequestBase& request) {
    // A search by id, say 42, fills UserUID, and its result joins the users already listed. A
    // search by name or a plain recommendation leaves it empty, and its result replaces them.
    if (request.As<CWebREQ_FriendRecommendList>().UserUID.empty()) {
        Friends().CreateFriend(List, FRIEND_TYPE::RECOMMEND);
    } else {
        Friends().AddFriends(List, FRIEND_TYPE::RECOMMEND);
    }
}

void CWebRES_FriendRequestList::OnApply(const CWebRequestBase& request) {
    // The answer does not say which direction it holds, so the request decides: 0 fills RESPONSE
    // and 1 fills REQUEST.
    const bool received = request.As<CWebREQ_FriendRequestList>().Request == CWebREQ_FriendRequestList::Received;
    Friends().CreateFriend(List, received ? FRIEND_TYPE::RESPONSE : FRIEND_TYPE::REQUEST);
}

void CWebRES_FriendRequest::OnApply(const CWebRequestBase& request) {
    CFriends& friends = Friends();
    const int64_t user = UserOf(request.As<CWebREQ_FriendRequest>().UserUID);
    // Looked up before the removal below, since the shared pointer keeps the entry alive while it
    // is in neither list.
    const auto found = friends.GetFriendData(user, FRIEND_TYPE::RECOMMEND);
    if (Result == 1) {
        // The other user had asked first, so the request becomes an acceptance.
        friends.RemoveFriend(user, FRIEND_TYPE::REQUEST);
        // Sends friend/accept; the friends are replaced later, when that answer is applied.
        friends.AcceptFriendRequest(user);
    } else if (Result == 0) {
        friends.RemoveFriend(user, FRIEND_TYPE::RECOMMEND);
        // A user who was not in RECOMMEND has no entry to move, but the request still counts for
        // the tasks.
        if (found) friends.AddFriend(found, FRIEND_TYPE::REQUEST);
        Count(CONTENT_TASK_TYPE::CTT_FRIEND_REQUEST, 1);
    }
}

void CWebRES_FriendRequestCancel::OnApply(const CWebRequestBase& request) {
    CFriends& friends = Friends();
    const int64_t user = UserOf(request.As<CWebREQ_FriendRequestCancel>().UserUID);
    const auto found = friends.GetFriendData(user, FRIEND_TYPE::REQUEST);
    // Any other result leaves the lists alone. 0 turns the user back into a recommendation, while
    // 1 only drops the request.
    if (Result != 0 && Result != 1) return;
    friends.RemoveFriend(user, FRIEND_TYPE::REQUEST);
    if (Result == 0 && found) friends.AddFriend(found, FRIEND_TYPE::RECOMMEND);
}

void CWebRES_FriendAccept::OnApply(const CWebRequestBase& request) {
    if (Result != 0) return;
    CFriends& friends = Friends();
    const int64_t user = UserOf(request.As<CWebREQ_FriendAccept>().UserUID);
    // Users who asked each other can stand in both request lists, so the user is taken out of
    // both.
    friends.RemoveFriend(user, FRIEND_TYPE::RESPONSE);
    friends.RemoveFriend(user, FRIEND_TYPE::REQUEST);
    friends.SetFriendData(FriendList);
    // SetSupporterList treats friends and other players differently, so a change of friends makes
    // its last result stale.
    friends.RefreshRecommendSupporter = true;
}

void CWebRES_FriendReject::OnApply(const CWebRequestBase& request) {
    Friends().RemoveFriend(UserOf(request.As<CWebREQ_FriendReject>().UserUID), FRIEND_TYPE::RESPONSE);
}

void CWebRES_FriendDelete::OnApply(const CWebRequestBase& request) {
    Friends().RemoveFriend(UserOf(request.As<CWebREQ_FriendDelete>().UserUID), FRIEND_TYPE::FRIEND);
    Friends().RefreshRecommendSupporter = true;
}

bool CWebRES_FriendDelete::OnError(const CWebRequestBase& request) {
    if (ErrorCode() == SYSTEM_LOG::SL_FRIEND_DELETE)
        Friends().RemoveFriend(UserOf(request.As<CWebREQ_FriendDelete>().UserUID), FRIEND_TYPE::FRIEND);
    // The base class still handles the error after the removal, and its return value is the one
    // that counts.
    return CWebResponseBase::OnError(request);
}

void CWebRES_FriendDetail::OnApply(const CWebRequestBase&) {
    if (!DetailInfo || DetailInfo->UserUID < 1) return;
    CFriends& friends = Friends();
    auto entry = friends.GetFriendDataAnywhere(DetailInfo->UserUID);
    // The entry may be in any list. It is refreshed in place, so it keeps its list and its type.
    if (entry) {
        // The details do not know what was sent and received today.
        DetailInfo->PointSend = entry->PointSend;
        DetailInfo->PointRecv = entry->PointRecv;
        entry->SetFriend(*DetailInfo);
    } else {
        friends.AddFriends({*DetailInfo}, FRIEND_TYPE::RECOMMEND);
        // AddFriends makes the entry itself and returns nothing, so it has to be looked up.
        entry = friends.GetFriendDataAnywhere(DetailInfo->UserUID);
    }
    // Still null when there is no RECOMMEND list, as before CFriends::Init has run.
    if (!entry) return;
    entry->SetWorldBossRank(PreviousWorldBossRanking);
    entry->SetSupporterData(SupporterList);
    // Overwritten even when absent, whereas SetWorldBossRank keeps the earlier rank if none comes.
    entry->MatchRankingInfo = MatchRankingInfo;
}

void FriendPointAnswer::OnApply(const CWebRequestBase&) {
    // Must be read before SetFriendship overwrites it. With 120 held and Asset_3 at 150,
    // ResultPoint becomes 30.
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
    SetFriendship(Asset_3, FriendPointDaily);
    ResultPoint = Asset_3 - before;
}

void CWebRES_FriendPointSend::OnApply(const CWebRequestBase& request) {
    FriendPointAnswer::OnApply(request);
    const auto& users = request.As<CWebREQ_FriendPointSend>().UserList;
    Friends().SendPointFriends(UsersOf(users));
    // Counts the ids in the request, not the friends that SendPointFriends found for them.
    Count(CONTENT_TASK_TYPE::CTT_FRIENDSHIP_SEND, int(users.size()));
}

void CWebRES_FriendPointGet::OnApply(const CWebRequestBase& request) {
    FriendPointAnswer::OnApply(request);
    Friends().GetPointFriends(UsersOf(request.As<CWebREQ_FriendPointGet>().UserList));
}

void CWebRES_FriendSupporterInfo::OnApply(const CWebRequestBase& request) {
    const auto entry = Friends().GetFriendDataAnywhere(UserOf(request.As<CWebREQ_FriendSupporterInfo>().UserUID));
    if (entry) entry->SetSupporterData(SupporterList);
}

void CWebRES_FriendSupporterRecommendList::OnApply(const CWebRequestBase&) {
    Friends().SetSupporterList(List);
    // Lowered even when the answer had no list.
    Friends().RefreshRecommendSupporter = false;
}

void CWebRES_FriendSupporterPointGet::OnApply(const CWebRequestBase&) { SetFriendship(Asset_3, FriendPointDaily); }

bool CWebRES_FriendSupporterPointGet::OnError(const CWebRequestBase& request) {
    // For this code the base class is not called at all; any other error goes to it.
    return ErrorCode() == SYSTEM_LOG::SL_FRIEND_SUPPORTER_POINT_GET_1 || CWebResponseBase::OnError(request);
}

void CWebRES_FriendSupporterRegister::OnApply(const CWebRequestBase& request) {
    // The answer has no fields, so the accepted choice is copied from the request.
    CPlayer::SetSupporterDataList(request.As<CWebREQ_FriendSupporterRegister>().CharList);
    Count(CONTENT_TASK_TYPE::CTT_SUPPORTER_REGISTER, 1);
}
