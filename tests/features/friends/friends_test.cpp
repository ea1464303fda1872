/*
 * Checks how the player's friend lists change with each answer, using canned replies in place of a
 * server. Answers reach the lists in two ways: Send hands over a request together with its reply
 * text, while Service.Answer prepares a reply for a request that a CFriends method makes, which
 * also shows what that method sent. The friends are part of the player's static state, so the
 * fixture wipes it and loads its own limits before each test.
 */
#include "features/friends/friends.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/conversions.h"
#include "net/service_test.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"

namespace {

struct FriendsTest : WithService<TableTest> {
    FriendsTest() {
        // The player's state outlives a single test, so what an earlier one left is removed first.
        // UID 1 is the owner whose supporter the recommendation test expects to be skipped.
        CPlayer::RemoveAll();
        CPlayer::SetUserUID(1);
        // The cases below count against these limits: two friends, one open request, 30 points a
        // day and 1000 points held.
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(
            <Row ID="FRIEND_MAX_LIMIT_COUNT" ValueString="2"/><Row ID="FRIEND_REQUEST_MAX_LIMIT_COUNT" ValueString="1"/>
            <Row ID="FRIEND_POINT_DAILY_LIMIT" ValueString="30"/><Row ID="FRIEND_POINT_MAX_LIMIT" ValueString="1000"/>)");
        // One fire and one water character, so that a supporter's CharID leads to an element.
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001" Element="CET_FIRE"/>
                                                    <Row ID="2000002" Element="CET_WATER"/>)");
        // Comes after the rows, so that the tables are filled by the time Init runs.
        Friends.Init();
    }

    /// A user as the server lists them.
    static std::string User(int64_t uid, std::string_view more = "") {
        // The extra text goes in before the closing brace and so has to bring its own leading
        // comma. A field that it repeats stands twice in the object, and the later one is expected
        // to count, as with the HeroName of user 6 below.
        return Format(R"({{"UserUID":{0},"HeroName":"{1}"{2}}})", uid, CExtension::EncodeBase64(Format("user{0}", uid)),
                      more);
    }

    static std::string List(std::string_view key, std::initializer_list<std::string> users) {
        std::string joined;
        for (const auto& user : users) joined += (joined.empty() ? "" : ",") + user;
        // No users give an empty array, which is an answer with nobody in it and not a missing
        // list.
        return Format(R"({{"{0}":[{1}]}})", key, joined);
    }

    // Keeps the order of the list, so the comparisons below check the order as well as the
    // members.
    static std::vector<int64_t> UIDs(const Shared<CFriendDataList>& list) {
        std::vector<int64_t> uids;
        for (const auto& entry : list->List()) uids.push_back(entry->FriendUID);
        return uids;
    }

    // Takes no step, unlike Await, so it is true only if the request was already over when the
    // call that made it returned.
    bool Refused(const auto& request) { return request.IsDone() && !request.IsSucceeded(); }

    /// Steps until the request is over, and says whether it succeeded.
    bool Await(const auto& request) {
        return RunUntil([&] { return request.IsDone(); }) && request.IsSucceeded();
    }

    // Bound before the constructor's body calls RemoveAll and used after it, so RemoveAll has to
    // clear this object in place and not put another in its stead.
    CFriends& Friends = CPlayer::Friends();
};

}  // namespace

TEST_F(FriendsTest, BeforeAnyAnswerNobodyIsKnownAndALogOutForgetsEveryone) {
    EXPECT_EQ(Friends.MyFriendCount(), 0);
    EXPECT_FALSE(Friends.IsResponseNotice());
    EXPECT_FALSE(Friends.GetFriendDataAnywhere(5));
    EXPECT_TRUE(Friends.GetRecommendSupporterUIDList().empty());
    // Goes through the whole enum, so a type that is added later also needs a list that exists
    // before any answer.
    for (const FRIEND_TYPE type : EnumValues<FRIEND_TYPE>()) EXPECT_EQ(Friends.GetFriendDataList(type)->Count(), 0);

    // With Request left at its default the answer is taken as the received requests, and its one
    // user raises the notice. The sent ones need Request set, as in the tests below.
    ASSERT_TRUE(Send(CWebREQ_FriendRequestList(), List("List", {User(5)})));
    EXPECT_TRUE(Friends.IsResponseNotice());
    CPlayer::RemoveAll();
    EXPECT_FALSE(Friends.IsResponseNotice());
    EXPECT_FALSE(Friends.GetFriendDataList(FRIEND_TYPE::RESPONSE)->IsInit);
}

TEST_F(FriendsTest, TheFriendListIsRebuiltFromEachAnswerAndAMergedEntryKeepsTheDaysSentPoint) {
    // A letter outside ASCII and something that looks like a colour tag both have to come out of
    // the Base64 unchanged.
    const std::string name = CExtension::EncodeBase64("Åsa <color=red>");
    Service.Answer("friend/info", List("FriendList", {User(5, R"(,"PointSend":1)"),
                                                      User(6, R"(,"HeroName":")" + name + R"(","FavoriteCharID":0)")}));
    ASSERT_TRUE(Await(Friends.InfoFriendRequest()));
    EXPECT_EQ(Friends.MyFriendCount(), 2);
    const auto sixth = Friends.GetMyFriendData(6);
    EXPECT_EQ(sixth->FriendName, "Åsa <color=red>");  // typed by a player: shown as it is
    // The answer gave 0 for the favourite, and the default takes its place.
    EXPECT_EQ(sixth->FavoriteCharacterID, CFriendData::DefaultFavoriteCharacterID);
    // The five entries are there although the answer named no supporter. A stranger's dictionary
    // holds only what was sent, as the supporter test shows.
    EXPECT_EQ(sixth->SupporterDic->size(), 5u);
    EXPECT_EQ(sixth->FriendType, FRIEND_TYPE::FRIEND);

    // User 6 is missing from this answer and so stops being a friend, while the PointSend of user
    // 5 goes from 1 to 0.
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5, R"(,"PointSend":0)")})));
    EXPECT_EQ(Friends.MyFriendCount(), 1);
    EXPECT_FALSE(Friends.IsMyFriend(6));
    EXPECT_EQ(Friends.GetMyFriendData(5)->PointSend, 0);  // a new list has new entries

    // An entry that is merged keeps the point it sent today.
    ASSERT_TRUE(Send(CWebREQ_FriendRecommendList(), List("List", {User(7, R"(,"PointSend":1)")})));
    CWebREQ_FriendRecommendList again;
    // Naming one user makes the answer merge into the found list instead of replacing it, so the
    // entry for 7 survives and its 1 outlasts the 0 in the answer.
    again.UserUID = "7";
    ASSERT_TRUE(Send(again, List("List", {User(7, R"(,"PointSend":0)")})));
    EXPECT_EQ(Friends.GetFriendData(7, FRIEND_TYPE::RECOMMEND)->PointSend, 1);

    // A friend who was also found by a search is found as the friend.
    ASSERT_TRUE(Send(CWebREQ_FriendRecommendList(), List("List", {User(5)})));
    EXPECT_EQ(Friends.GetFriendDataAnywhere(5)->FriendType, FRIEND_TYPE::FRIEND);
}

TEST_F(FriendsTest, ASearchForOneUserAddsToTheFoundOnesAndAnyOtherSearchReplacesThem) {
    ASSERT_TRUE(Send(CWebREQ_FriendRecommendList(), List("List", {User(7), User(8)})));
    CWebREQ_FriendRecommendList one;
    one.UserUID = "9";
    ASSERT_TRUE(Send(one, List("List", {User(9), User(7)})));
    // User 7 is known and keeps its place, and 9 is new and goes to the end: 7, 8 followed by the
    // answer 9, 7 gives 7, 8, 9.
    EXPECT_EQ(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::RECOMMEND)), (std::vector<int64_t>{7, 8, 9}));

    Service.Answer("friend/recommendList", List("List", {User(10)}));
    ASSERT_TRUE(Await(Friends.SearchFriendRequest("Ø")));
    EXPECT_EQ(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::RECOMMEND)), std::vector<int64_t>{10});
    // One letter is too short to search by, so the name goes out empty. Ø takes two bytes in
    // UTF-8, so the length has to be counted in letters and not in bytes.
    EXPECT_EQ(Service.Last("friend/recommendList")["HeroName"].AsString(), "");

    ASSERT_TRUE(Await(Friends.SearchFriendRequest("Øy")));
    // Two letters are enough, and the name travels in Base64.
    EXPECT_EQ(CExtension::DecodeBase64(Service.Last("friend/recommendList")["HeroName"].AsString()), "Øy");
}

TEST_F(FriendsTest, ARequestIsCheckedHereBeforeItIsSent) {
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5), User(6)})));
    EXPECT_TRUE(Refused(Friends.AddRequestFriendRequest(5)));  // a friend, even with the list full
    EXPECT_TRUE(Refused(Friends.AddRequestFriendRequest(7)));  // the list is full

    // With no friends left the first two reasons for a refusal are gone, so the next two refusals
    // can only come from the requests already sent.
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {})));
    CWebREQ_FriendRequestList sent;
    sent.Request = CWebREQ_FriendRequestList::Sent;
    ASSERT_TRUE(Send(sent, List("List", {User(8)})));
    EXPECT_TRUE(Refused(Friends.AddRequestFriendRequest(8)));  // asked already
    EXPECT_TRUE(Refused(Friends.AddRequestFriendRequest(9)));  // as many asked as may be
    // All four were turned down on the client: the service never saw one.
    EXPECT_TRUE(Service.Requests("friend/request").empty());
    TakeError("CUIMessageBox");
}

TEST_F(FriendsTest, AnAnsweredRequestMovesTheUserOrTurnsIntoAnAcceptance) {
    ASSERT_TRUE(Send(CWebREQ_FriendRecommendList(), List("List", {User(7)})));
    Service.Answer("friend/request", R"({"Result":0})");
    ASSERT_TRUE(Await(Friends.AddRequestFriendRequest(7)));
    EXPECT_EQ(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)), std::vector<int64_t>{7});
    EXPECT_TRUE(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::RECOMMEND)).empty());
    // The entry carries its own type, which has to change together with the list that holds it.
    EXPECT_EQ(Friends.GetFriendData(7, FRIEND_TYPE::REQUEST)->FriendType, FRIEND_TYPE::REQUEST);

    CWebREQ_FriendRequest fromProfile;
    fromProfile.UserUID = "12";  // in no list
    ASSERT_TRUE(Send(fromProfile, R"({"Result":0})"));
    // There is no entry for user 12 to move, so the request succeeds and the count stays at 1,
    // which is user 7.
    EXPECT_EQ(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)->Count(), 1);

    // A withdrawn request puts the user back among the found ones.
    CWebREQ_FriendRequestCancel withdraw;
    withdraw.UserUID = "7";
    ASSERT_TRUE(Send(withdraw, R"({"Result":0})"));
    EXPECT_EQ(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::RECOMMEND)), std::vector<int64_t>{7});
    EXPECT_EQ(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)->Count(), 0);
    // Puts user 7 back among the sent requests, so that the crossed request below has an entry to
    // clear away.
    ASSERT_TRUE(Await(Friends.AddRequestFriendRequest(7)));
    EXPECT_EQ(UIDs(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)), std::vector<int64_t>{7});

    CWebREQ_FriendRequest crossed;
    crossed.UserUID = "7";
    // Result 1 makes the client send friend/accept by itself. That request can still be under way
    // when Send returns, so its answer is prepared beforehand and the new friend is waited for.
    Service.Answer("friend/accept", R"({"Result":0,"FriendList":[)" + User(7) + "]}");
    ASSERT_TRUE(Send(crossed, R"({"Result":1})"));
    ASSERT_TRUE(RunUntil([&] { return Friends.IsMyFriend(7); }));
    EXPECT_EQ(Service.Requests("friend/accept").size(), 1u);
    EXPECT_EQ(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)->Count(), 0);
    // A new friend leaves the recommended supporters out of date. The flag is down again once
    // their list has been answered, as the supporter test checks.
    EXPECT_TRUE(Friends.RefreshRecommendSupporter);
}

TEST_F(FriendsTest, DetailsUpdateAKnownUserButNotWhatWasSentAndReceivedToday) {
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5, R"(,"PointSend":1,"PointRecv":1)")})));
    CWebREQ_FriendDetail detail;
    detail.DetailUID = "5";
    // The detail says 0 sent and 2 received, but both stay at the 1 that the friend list gave,
    // while BattlePower is taken over.
    ASSERT_TRUE(Send(detail, R"({"DetailInfo":)" + User(5, R"(,"PointSend":0,"PointRecv":2,"BattlePower":77)") +
                                 R"(,"SupporterList":[{"UserUID":5,"CharUID":50,"CharID":2000001}],
                                  "PreviousWorldBossRanking":{"LeagueID":0,"Ranking":3}})"));
    const auto entry = Friends.GetMyFriendData(5);
    EXPECT_EQ(entry->BattlePower, 77);
    EXPECT_EQ(entry->PointSend, 1);
    EXPECT_EQ(entry->PointRecv, 1);
    // A previous ranking with LeagueID 0 counts as none, in spite of the Ranking of 3 beside it.
    EXPECT_FALSE(entry->WorldBossPreviousMyRankingData);
    EXPECT_TRUE(entry->IsSupporterInit);
    // CharID 2000001 is the fire character of the fixture's rows, which is how the supporter comes
    // to stand under CET_FIRE.
    EXPECT_EQ(entry->SupporterDic->at(CHARACTER_ELEMENT_TYPE::CET_FIRE)->CharUID, 50);
    // The character behind the supporter is also entered in the player's inventory, under its
    // CharUID.
    EXPECT_TRUE(CPlayer::CharacterInventory().GetSupporterCharacter(50));

    detail.DetailUID = "6";
    ASSERT_TRUE(Send(detail, R"({"DetailInfo":)" + User(6) + "}"));
    // User 6 was in no list, and the detail adds them to the found ones.
    EXPECT_EQ(Friends.GetFriendDataAnywhere(6)->FriendType, FRIEND_TYPE::RECOMMEND);
}

TEST_F(FriendsTest, PointsCanBeGainedOnlyWhileThereIsRoomTodayAndInTheWallet) {
    // The result is the smaller of what is left for today and what still fits in the wallet. With
    // 900 held and nothing gained today that is min(30, 100) = 30, with 990 held it is min(30, 10)
    // = 10, and once either is used up it is 0.
    const struct {
        int64_t held;
        int daily;
        int64_t available;
    } cases[] = {{900, 0, 30}, {990, 0, 10}, {900, 30, 0}, {1000, 0, 0}, {1000, 30, 0}};
    for (const auto& [held, daily, available] : cases) {
        CPlayer::SetAsset(ASSET_TYPE::AT_FRIENDSHIP, held);
        Friends.FriendPointDaily = daily;
        EXPECT_EQ(CFriends::AvailableFriendPoint(false), available) << held << " " << daily;
    }
    // The loop's last case still holds here, 1000 points and 30 gained today, so the request ends
    // before it reaches the service.
    EXPECT_TRUE(Refused(Friends.SendFriendRequest({5}, false)));
    EXPECT_TRUE(Service.Requests("friend/pointSend").empty());
}

TEST_F(FriendsTest, SendingPointsMarksTheFriendsAndCountsTheGain) {
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5), User(6)})));
    CPlayer::SetAsset(ASSET_TYPE::AT_FRIENDSHIP, 100);
    CWebREQ_FriendPointSend send;
    // User 8 is no friend, so the answer has to be handled without an entry to mark for them.
    send.UserList = {"5", "6", "8"};
    const auto sent = Send(send, R"({"Asset_3":130,"FriendPointDaily":30})");
    ASSERT_TRUE(sent);
    // The answer has no such field: the gain is the new amount less the amount held, 130 - 100 =
    // 30, so it has to be worked out before the old amount is lost.
    EXPECT_EQ(sent->ResultPoint, 30);
    EXPECT_EQ(Friends.FriendPointDaily, 30);
    EXPECT_EQ(Friends.GetMyFriendData(6)->PointSend, 1);

    CWebREQ_FriendPointGet get;
    get.UserList = {"5"};
    ASSERT_TRUE(Send(get, R"({"Asset_3":140,"FriendPointDaily":30})"));
    // The answer names nobody, so the mark of 2 is set from the UserList of the request.
    EXPECT_EQ(Friends.GetMyFriendData(5)->PointRecv, 2);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP), 140);
}

TEST_F(FriendsTest, RecommendedSupportersSkipThePlayersOwnAndKeepTheLatestOfAStranger) {
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5)})));
    ASSERT_TRUE(Send(CWebREQ_FriendSupporterRecommendList(), R"({"List":[
        {"UserUID":1,"CharUID":10,"CharID":2000001},
        {"UserUID":5,"CharUID":50,"CharID":2000002},
        {"UserUID":7,"CharUID":70,"CharID":2000001},
        {"UserUID":7,"CharUID":71,"CharID":2000002}]})"));
    // Four rows less the one of UID 1, the player's own, leave three.
    EXPECT_EQ(Friends.GetSupporterList().size(), 3u);
    // Users are counted here and not supporters, so the two rows of user 7 count once.
    EXPECT_EQ(Friends.RecommendSupporterCount(), 2);
    EXPECT_EQ(Friends.GetRecommendSupporterUIDList(), (std::vector<int64_t>{5, 7}));
    // For a friend both ways lead to the same dictionary, so a change made through one is seen
    // through the other.
    EXPECT_EQ(Friends.GetSupporterDic(5), Friends.GetMyFriendData(5)->SupporterDic);
    const auto stranger = Friends.GetSupporterDic(7);
    // Characters 70 and 71 have different elements, yet only the later one stays for a stranger.
    ASSERT_EQ(stranger->size(), 1u);
    EXPECT_EQ(stranger->begin()->second->CharUID, 71);
    EXPECT_FALSE(Friends.RefreshRecommendSupporter);

    Friends.ClearSupporter();
    EXPECT_TRUE(Friends.GetSupporterList().empty());
    // Clearing has to reach the character inventory too, even for 70, which 71 had already
    // replaced.
    EXPECT_FALSE(CPlayer::CharacterInventory().GetSupporterCharacter(70));
}

TEST_F(FriendsTest, AFriendAlreadyGoneIsForgottenAndFriendCodesAreTheFriendsOwn) {
    ASSERT_TRUE(Send(CWebREQ_FriendInfo(), List("FriendList", {User(5)})));
    CWebREQ_FriendDelete remove;
    remove.UserUID = "5";
    // The request fails, but this code still takes the user off the friend list, and no prompt is
    // shown for it.
    EXPECT_FALSE(Send(remove, ServiceReply::Code(400)));
    EXPECT_FALSE(Friends.IsMyFriend(5));
    EXPECT_TRUE(Screen->Prompts.empty());
    EXPECT_FALSE(CFriends::OnError(3052));
    TakeError("CUIMessageBox");

    EXPECT_FALSE(Send(CWebREQ_FriendSupporterPointGet(), ServiceReply::Code(3351)));
    EXPECT_TRUE(Screen->Prompts.empty());
}

namespace {

/// Notes the value of each task type that the feed is given.
struct FriendTaskRecorder : IContentManager {
    void Initialize() override {}
    void Release() override {}
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override {
        Checked.emplace_back(type, contents.CustomTask.ValueOr(type));
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "FriendTaskRecorder"; }

    // In the order of the calls, which the test compares along with the values.
    std::vector<std::pair<CONTENT_TASK_TYPE, int>> Checked;
};

}  // namespace

// A request counts once whether or not the user was among those found, points sent count one a friend and points
// taken nothing, and the supporters that the player sent are the player's once the empty answer comes.
TEST_F(FriendsTest, FriendTasksCountWhatWasSentAndTheSentSupportersAreKept) {
    using enum CONTENT_TASK_TYPE;
    FriendTaskRecorder recorder;
    CContentTaskManager::Instance().AddContentManager(recorder);
    CWebREQ_FriendRequest request;
    request.UserUID = "12";  // in no list
    ASSERT_TRUE(Send(request, R"({"Result":0})"));
    EXPECT_TRUE(Friends.GetFriendDataList(FRIEND_TYPE::REQUEST)->List().empty());
    // An answer with Result 4 still succeeds as a request but counts for no task: only the first
    // of the two appears in the expected list.
    ASSERT_TRUE(Send(request, R"({"Result":4})"));

    CWebREQ_FriendPointSend send;
    // No friend list has been loaded in this test, so the 3 expected below comes from the UserList
    // and not from the friends that could be marked.
    send.UserList = {"5", "6", "8"};
    ASSERT_TRUE(Send(send, R"({"Asset_3":30,"FriendPointDaily":30})"));
    CWebREQ_FriendPointGet get;
    get.UserList = {"5"};
    ASSERT_TRUE(Send(get, R"({"Asset_3":40,"FriendPointDaily":30})"));

    CWebREQ_FriendSupporterRegister supporters;
    supporters.CharList = {{.CharUID = "50", .Type = int(CHARACTER_ELEMENT_TYPE::CET_WATER), .BattlePower = 900}};
    ASSERT_TRUE(Send(supporters, "{}"));
    // Taken out before the recorder goes out of scope, since the task manager is a singleton and
    // lives on.
    CContentTaskManager::Instance().RemoveContentManager(recorder);

    EXPECT_EQ(recorder.Checked, (std::vector<std::pair<CONTENT_TASK_TYPE, int>>{
                                    {CTT_FRIEND_REQUEST, 1}, {CTT_FRIENDSHIP_SEND, 3}, {CTT_SUPPORTER_REGISTER, 1}}));
    // The request names no CharID to look an element up by, so the key is its Type, and the text
    // 50 is kept as a number.
    const auto water = CPlayer::MySupporterDic.Find(CHARACTER_ELEMENT_TYPE::CET_WATER);
    // Checks both that there is an entry and that the entry holds a supporter before it is read.
    ASSERT_TRUE(water && *water);
    EXPECT_EQ((*water)->CharUID, 50);
}
