#include "features/friends/friend_messages.h"
#include "server/handler.h"

// The local server has nobody else to befriend yet: every list is empty and the supporters earn nothing.

HANDLE(CWebREQ_FriendInfo) {}

HANDLE(CWebREQ_FriendRequestList) {}

HANDLE(CWebREQ_FriendRecommendList) {}

HANDLE(CWebREQ_FriendSupporterInfo) {}

HANDLE(CWebREQ_FriendSupporterRecommendList) { answer.List.emplace(); }

HANDLE(CWebREQ_FriendSupporterPointGet) {
    answer.Asset_3 = account.Asset(ASSET_TYPE::AT_FRIENDSHIP).Quantity;
    answer.List.emplace();
}
