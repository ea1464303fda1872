#include "features/friends/friend_messages.h"
#include "server/handler.h"

// The local server has nobody else to befriend yet: every list is empty and the supporters earn nothing.

namespace {
struct SupporterRecord {
    std::vector<WSMySupporterData> Supporters;
    REFLECT(SupporterRecord, Supporters)
};
}  // namespace

/// The player's own characters stand ready for others; each must be the player's.
HANDLE(CWebREQ_FriendSupporterRegister) {
    for (const WSMySupporterData& supporter : request.CharList) account.Character(supporter.CharUID);
    account.Get<SupporterRecord>().Supporters = request.CharList;
}

HANDLE(CWebREQ_FriendInfo) {}

HANDLE(CWebREQ_FriendRequestList) {}

HANDLE(CWebREQ_FriendRecommendList) {}

HANDLE(CWebREQ_FriendSupporterInfo) {}

HANDLE(CWebREQ_FriendSupporterRecommendList) { answer.List.emplace(); }

HANDLE(CWebREQ_FriendSupporterPointGet) {
    answer.Asset_3 = account.Asset(ASSET_TYPE::AT_FRIENDSHIP).Quantity;
    answer.List.emplace();
}
