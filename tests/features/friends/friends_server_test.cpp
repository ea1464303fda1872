/*
 * Runs the friend features against the server that ServerTest provides, so the answers are the
 * server's own and not canned text. Each request is stepped to its end, through Await or through
 * Send, and the checks then read what the answers left in the player's CFriends.
 */
#include "features/friends/friends.h"
#include "features/progression/unlock/content_manager.h"
#include "server/server_test.h"

namespace {

struct FriendsServerTest : ServerTest {
    template <class T>
    bool Await(const NetworkRequest<T>& request) {
        // A request that never ends fails here, before its success is read.
        return RunUntil([&] { return request.IsDone(); }) && request.IsSucceeded();
    }

    CFriends& Friends = CPlayer::Friends();
};

}  // namespace

// A new account has no friends yet; some of the server's other players ask, and others are recommended.
TEST_F(FriendsServerTest, ANewAccountHasNoFriendsButOthersAskAndAreRecommended) {
    EXPECT_TRUE(Await(Friends.InfoFriendRequest()));
    EXPECT_TRUE(Await(Friends.RequestListFriendRequest(CWebREQ_FriendRequestList::Received)));
    EXPECT_TRUE(Await(Friends.RequestListFriendRequest(CWebREQ_FriendRequestList::Sent)));
    EXPECT_TRUE(Await(Friends.SearchFriendRequest("")));
    EXPECT_TRUE(Send(CWebREQ_FriendSupporterRecommendList()));
    const auto collected = Send(CWebREQ_FriendSupporterPointGet());
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->GetPoint, 0);

    // IsInit tells an empty list that was answered from one that was never loaded, which the zero
    // counts below could not.
    for (const FRIEND_TYPE type :
         {FRIEND_TYPE::FRIEND, FRIEND_TYPE::RECOMMEND, FRIEND_TYPE::REQUEST, FRIEND_TYPE::RESPONSE})
        EXPECT_TRUE(Friends.GetFriendDataList(type)->IsInit) << int(type);
    EXPECT_EQ(Friends.GetFriendDataList(FRIEND_TYPE::FRIEND)->Count(), 0);
    EXPECT_EQ(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)->Count(), 0);
    EXPECT_GT(Friends.GetFriendDataList(FRIEND_TYPE::RECOMMEND)->Count(), 0);
    EXPECT_GT(Friends.GetFriendDataList(FRIEND_TYPE::RESPONSE)->Count(), 0);
    EXPECT_FALSE(Friends.GetSupporterList().empty());
    EXPECT_TRUE(Friends.IsResponseNotice());
}

TEST_F(FriendsServerTest, TheListsAreRefreshedAtMostEveryTenMinutesUnlessForced) {
    ASSERT_TRUE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_FRIEND));
    // The call that gives true also starts the waiting time, so asking again at once gives false.
    EXPECT_TRUE(Friends.IsRefreshData());
    EXPECT_FALSE(Friends.IsRefreshData());

    const DateTime now = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(now.AddMinutes(10));
    // Exactly ten minutes still count as waiting; one second more does not.
    EXPECT_FALSE(Friends.IsRefreshData());
    CPlayer::SetServerTime(now.AddMinutes(10).AddSeconds(1));
    EXPECT_TRUE(Friends.IsRefreshData());

    // Release forgets the last refresh, so the next call is true without the clock moving.
    Friends.Release();
    EXPECT_TRUE(Friends.IsRefreshData());
}
