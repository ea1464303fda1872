/*
 * Builds the friend commands and sends them, with user ids as decimal text. A request for
 * friendship and the sending or collecting of points are checked first, and a refusal gives back a
 * default NetworkRequest. Nothing here changes the friend lists; that happens when an answer's
 * OnApply runs. OnError turns the server's error codes into messages, some of them the same texts
 * that the checks use.
 */
#include "features/friends/friends.h"

#include "base/unicode.h"
#include "foundation/conversions.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/framework/message_box.h"

#include <map>

namespace {

// Fits any request type with a UserUID text field, and fails to compile for the others.
template <class R>
R ForUser(int64_t uid) {
    R request;
    request.UserUID = std::to_string(uid);
    return request;
}

// Keeps order and duplicates. UsersOf turns the same texts back into numbers when the answer is
// applied.
std::vector<std::string> AsTexts(const std::vector<int64_t>& uids) {
    std::vector<std::string> texts;
    for (const int64_t uid : uids) texts.push_back(std::to_string(uid));
    return texts;
}

void Notify(std::string_view key) { CUIMessageBox::NotifyMessage(GetML(key)); }

// A code that is not in this table is no friend error to OnError. The keys are string literals, so
// the views stay valid for the whole run.
const std::map<SYSTEM_LOG, std::string_view> FriendErrorTexts{
    {SYSTEM_LOG::SL_FRIEND_DELETE, "SYS_FRIEND_DELETED_MES"},
    {SYSTEM_LOG::SL_FRIEND_MAX_COUNT_OVER, "SYS_FRIEND_ACCEPT_MAX_MES"},
    {SYSTEM_LOG::SL_FRIEND_REQUEST_MAX_COUNT_OVER, "SYS_FRIEND_ACCEPT_OTHER_MAX_MES"},
    {SYSTEM_LOG::SL_FRIEND_REQUEST_1, "SYS_FRIEND_REQUEST_MAX_MES"},
    {SYSTEM_LOG::SL_FRIEND_REQUEST_3, "SYS_ALREADY_REQUEST_FRIEND"},
    {SYSTEM_LOG::SL_FRIEND_REJECT_1, "SYS_GUILD_ALREADY_REJECT_MES"},
    {SYSTEM_LOG::SL_FRIEND_REJECT_2, "SYS_GUILD_ALREADY_REJECT_MES"},
};

}  // namespace

NetworkRequest<CWebRES_FriendInfo> CFriends::InfoFriendRequest() { return CNetwork::Request(CWebREQ_FriendInfo()); }

// Sets UserUID, so the answer adds to the RECOMMEND list instead of replacing it.
NetworkRequest<CWebRES_FriendRecommendList> CFriends::SearchFriendRequest(int64_t uid) {
    return CNetwork::Request(ForUser<CWebREQ_FriendRecommendList>(uid));
}

NetworkRequest<CWebRES_FriendRecommendList> CFriends::SearchFriendRequest(const std::string& name) {
    CWebREQ_FriendRecommendList request;
    // Counted in UTF-16 units, not bytes: one Hangul syllable takes 3 bytes in UTF-8 but is 1
    // unit, so it is not searched for.
    if (Utf16Length(name) >= 2) request.HeroName = CExtension::EncodeBase64(name);
    return CNetwork::Request(request);
}

NetworkRequest<CWebRES_FriendRequestList> CFriends::RequestListFriendRequest(int type) {
    CWebREQ_FriendRequestList request;
    request.Request = type;
    return CNetwork::Request(request);
}

NetworkRequest<CWebRES_FriendRequest> CFriends::AddRequestFriendRequest(int64_t uid) {
    // The first check that fails chooses the message, so someone who is already a friend is
    // reported as such even when the list is full.
    if (GetMyFriendData(uid)) {
        Notify("SYS_FRIEND_REQUEST_ALREADY_MES");
        return {};
    }
    // One more friend has to fit: with a limit of 30, holding 30 refuses. A missing config entry
    // gives a limit of 0, which refuses everyone.
    if (MyFriendCount() >= MaxFriendCount()) {
        Notify("SYS_FRIEND_ACCEPT_MAX_MES");
        return {};
    }
    // Without a REQUEST list both checks are skipped, and the server decides.
    if (const auto sent = GetFriendDataList(FRIEND_TYPE::REQUEST)) {
        if (sent->FindFriend(uid)) {
            Notify("SYS_ALREADY_REQUEST_FRIEND");
            return {};
        }
        if (sent->Count() >= MaxFriendRequestCount()) {
            Notify("SYS_FRIEND_REQUEST_MAX_MES");
            return {};
        }
    }
    return CNetwork::Request(ForUser<CWebREQ_FriendRequest>(uid));
}

NetworkRequest<CWebRES_FriendRequestCancel> CFriends::CancelRequestFriendRequest(int64_t uid) {
    return CNetwork::Request(ForUser<CWebREQ_FriendRequestCancel>(uid));
}

NetworkRequest<CWebRES_FriendAccept> CFriends::AcceptFriendRequest(int64_t uid) {
    return CNetwork::Request(ForUser<CWebREQ_FriendAccept>(uid));
}

NetworkRequest<CWebRES_FriendReject> CFriends::RejectFriendRequest(int64_t uid) {
    return CNetwork::Request(ForUser<CWebREQ_FriendReject>(uid));
}

NetworkRequest<CWebRES_FriendDelete> CFriends::DeleteFriendRequest(int64_t uid) {
    return CNetwork::Request(ForUser<CWebREQ_FriendDelete>(uid));
}

NetworkRequest<CWebRES_FriendDetail> CFriends::DetailFriendRequest(int64_t uid) {
    CWebREQ_FriendDetail request;
    request.DetailUID = std::to_string(uid);
    return CNetwork::Request(request);
}

NetworkRequest<CWebRES_FriendPointSend> CFriends::SendFriendRequest(std::vector<int64_t> uids, bool showError) {
    // There must be room for at least one point. With showError false the refusal is silent, and
    // only the default result shows it.
    if (AvailableFriendPoint(showError) < 1) return {};
    CWebREQ_FriendPointSend request;
    request.UserList = AsTexts(uids);
    return CNetwork::Request(request);
}

NetworkRequest<CWebRES_FriendPointGet> CFriends::ReceiveFriendRequest(std::vector<int64_t> uids, bool showError) {
    if (AvailableFriendPoint(showError) < 1) return {};
    CWebREQ_FriendPointGet request;
    request.UserList = AsTexts(uids);
    return CNetwork::Request(request);
}

int64_t CFriends::AvailableFriendPoint(bool showError) {
    // Two limits apply. With a daily limit of 100 and 95 used, daily is 5; with a maximum of 1000
    // and 998 held, holding is 2, so 2 is returned.
    const int64_t daily = FriendPointDailyLimit() - CPlayer::Friends().FriendPointDaily;
    const int64_t holding = FriendPointMaxLimit() - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
    // When both limits are reached, the message is about the full holding.
    if ((holding < 1 || daily <= 0) && showError)
        Notify(holding < 1 ? "SYS_FRIENDSHIP_MAX_GET_FAIL_MES" : "SYS_FRIENDSHIP_DAILY_GET_FAIL_MES");
    // Can be negative, for instance when more is held than the maximum, so compare it with 1 and
    // not with 0.
    return std::min(daily, holding);
}

bool CFriends::OnError(int code) {
    // For an unknown code nothing is shown, and the caller has to deal with it.
    const auto text = FriendErrorTexts.find(SYSTEM_LOG(code));
    if (text == FriendErrorTexts.end()) return false;
    Notify(text->second);
    return true;
}
