/*
 * Checks chat, friends, supporters, invitations, reports and the profile between accounts on one
 * local server. The game client holds one account at a time, so tests switch with SignIn, while
 * each SocialChatPeer keeps the session it logged in with and can speak for an account that the
 * client has left. Web requests go through the fixture's Send and chat frames through the peers.
 * Frames are read strictly in order of arrival, so a test must take each expected frame, such as
 * the one for a player entering, before it reads the next answer.
 */
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "engine/io/crypto.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/realtime/realtime_enums.h"
#include "net/project_setting.h"
#include "net/web_socket_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/user/report_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"
#include "support/network_test.h"

#include <deque>

namespace {

using enum CHAT_COMMAND;

// Held as Json so that it compares directly with a frame's ReturnCode.
const Json Refused = int(LocalCode::Invalid);

/// A chat connection of its own, signed in with a session.
class SocialChatPeer {
public:
    // The callback captures this, so a peer has to stay where it was built: a copied or moved one
    // would leave the callback filling the old object.
    explicit SocialChatPeer(std::string url = CProjectSetting::CHAT_SERVER_URL())
        : m_Socket({.Url = std::move(url),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {}

    // Gives an empty Json when nothing arrives in time, so a missing frame shows up as a failed
    // comparison and not as a hang.
    Json Next() {
        if (!StepUntilReally([&] { return !m_Frames.empty(); })) return {};
        const Json frame = m_Frames.front();
        m_Frames.pop_front();
        return frame;
    }

    void Send(CHAT_COMMAND command, Json::Object members) { Send(int(command), std::move(members)); }

    // Takes a plain number because the battle server's commands belong to another enum than the
    // chat's.
    void Send(int command, Json::Object members) {
        members.emplace_back("Command", command);
        m_Socket.Send(Json(members).ToString());
    }

    // Takes the next frame as the answer, which holds only while no earlier frame is waiting in
    // the queue.
    Json Ask(CHAT_COMMAND command, Json::Object members) {
        Send(command, std::move(members));
        return Next();
    }

    // Channel 2 is also the channel that Line writes to, so peers logged in this way hear each
    // other. The login's answer is read and dropped, which leaves the queue empty for the test.
    void LogIn(const std::string& session) { Ask(CT_LOGIN, {{"SessionID", session}, {"ChannelID", 2}}); }

private:
    // Declared before the socket, and so destroyed after it: the callback has a queue to write to
    // for as long as the socket exists.
    std::deque<Json> m_Frames;
    WebSocket m_Socket;
};

// Builds a line for channel 2. Members given in forged go into LogData beside the text, where the
// server's answer should replace them with the real speaker's.
Json::Object Line(const std::string& text, Json::Object forged = {}) {
    forged.emplace_back("Text", text);
    return {{"ChatType", 1}, {"ChannelID", 2}, {"LogData", Json(std::move(forged))}};
}

// Text that is not Base64 becomes "?", which fails a comparison without throwing.
std::string Decoded(const Json& text) { return Crypto::FromBase64(text.AsString()).value_or("?"); }

class SocialServerTest : public ServerTest {
protected:
    /// Sends what a real client never would, sees it refused, and claims the error that it logs.
    template <class R>
    void ExpectRefused(R request, const char* why) {
        // The reason is only a label for the failure message; unlike the error claimed below, it
        // is not compared with the server's answer.
        EXPECT_FALSE(Send(std::move(request))) << why;
        TakeError("CWebRES_");
    }

    static CWebREQ_FriendRequest AskToBeFriends(int64_t uid) {
        CWebREQ_FriendRequest request;
        request.UserUID = std::to_string(uid);
        return request;
    }

    static CWebREQ_FriendPointSend SendPoint(int64_t uid) {
        CWebREQ_FriendPointSend request;
        request.UserList = {std::to_string(uid)};
        return request;
    }

    static CWebREQ_FriendPointGet TakePoint(int64_t uid) {
        CWebREQ_FriendPointGet request;
        request.UserList = {std::to_string(uid)};
        return request;
    }

    // Asks the server anew and returns nullptr for someone who is no friend. The pointer leads
    // into m_Friends, which the next call replaces, so it must not be kept across calls.
    const WSFriendData* FriendOnServer(int64_t uid) {
        m_Friends = Send(CWebREQ_FriendInfo())->FriendList;
        const auto found = std::ranges::find(m_Friends, uid, &WSFriendData::UserUID);
        return found == m_Friends.end() ? nullptr : &*found;
    }

private:
    std::vector<WSFriendData> m_Friends;
};

}  // namespace

// Whatever a client writes into a line, the others see who really spoke; notices and channels out of range are
// refused, and the next thing that the listener hears is the next real line.
TEST_F(SocialServerTest, AForgedSpeakerOrNoticeReachesNobody) {
    // Logs in with the first account's session and stays connected while the client moves on to
    // the second.
    SocialChatPeer listener;
    listener.LogIn(CNetwork::Instance()->SessionID());
    const int64_t first = CPlayer::UserUID();

    SignIn("second guest");
    SocialChatPeer speaker;
    speaker.LogIn(CNetwork::Instance()->SessionID());
    // The speaker's arrival is the first frame that the listener gets. Left unread, it would be
    // taken for the chat line compared below.
    ASSERT_EQ(listener.Next()["Command"].AsInt64(), int(CT_CHANNEL_ENTER_USER));

    // The line claims the first player's UID, another name, a leader and a frame. The echo must
    // carry the speaker's own UID and name.
    const Json echo = speaker.Ask(CT_MESSAGE, Line("hello scoundrel", {{"UserUID", first},
                                                                       {"UserName", Crypto::ToBase64("Operator")},
                                                                       {"LeaderCharacterID", 2400039},
                                                                       {"FrameID", 8300006}}));
    EXPECT_EQ(echo["LogData"]["UserUID"].AsInt64(), CPlayer::UserUID());
    EXPECT_EQ(Decoded(echo["LogData"]["UserName"]), CPlayer::HeroName());
    EXPECT_NE(echo["LogData"]["FrameID"].AsInt64(), 8300006);
    // The nine letters of the listed word become nine asterisks, and the rest of the line stays.
    EXPECT_EQ(echo["LogData"]["Text"].AsString(), "hello *********");
    // The listener gets the same frame as the speaker, so the corrections reach others and not
    // only the sender.
    EXPECT_EQ(listener.Next(), echo);

    const Json::Object draw{
        {"ChatType", 1}, {"UserName", Crypto::ToBase64("Operator")}, {"CharIDList", Json::Array{2400039}}};
    for (const CHAT_COMMAND notice : {CT_NOTICE_GACHA, CT_GUILD_NOTICE, CT_NOTICE_GUILD_ENTER, CT_NOTICE_GUILD_LEAVE,
                                      CT_NOTICE_GUILD_LEAVE_FORCE, CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION}) {
        EXPECT_EQ(speaker.Ask(notice, draw)["ReturnCode"], Refused) << EnumName(notice);
    }
    for (const int channel : {0, -3, 1000})
        EXPECT_EQ(speaker.Ask(CT_CHANNEL_CHANGE, {{"ChatType", 1}, {"ChannelID", channel}})["ReturnCode"], Refused);
    EXPECT_EQ(speaker.Ask(CT_MESSAGE, Line(std::string(200, 'a')))["ReturnCode"], Refused);
    EXPECT_EQ(
        speaker.Ask(CT_MESSAGE, {{"ChatType", 1}, {"LogData", Json::Object{{"EmoticonNum", 12345}}}})["ReturnCode"],
        Refused);
    // The two accounts have made no friendship in this test, whereas the invitation test below
    // makes them friends first.
    EXPECT_EQ(speaker.Ask(CT_INVITE_MATCH, {{"ChatType", 3},
                                            {"WhisperUserUID", std::to_string(first)},
                                            {"MatchUID", "5"},
                                            {"Password", "1234"}})["ReturnCode"],
              Refused);

    // Sent without reading the echo. That this is the very next frame for the listener proves that
    // none of the refused messages above was passed on.
    speaker.Send(CT_MESSAGE, Line("second line"));
    EXPECT_EQ(listener.Next()["LogData"]["Text"].AsString(), "second line");

    // A report goes against the lines that the server heard; the reporter's own, and the notices and invitations that
    // no one said, come along and charge no one. Three reports a day, and then no more.
    listener.Ask(CT_MESSAGE, Line("from the first"));
    CWebREQ_ChatReport report;
    report.ChannelType = CHAT_TYPE::CT_NORMAL;
    report.ChatList = {{first, "not base64!", "2030-01-01 10:00:00"}};
    // Does not count toward the day's three reports, as three more are accepted after it.
    ExpectRefused(report, "a line that is no text");
    report.ChatList = {{CPlayer::UserUID(), Crypto::ToBase64("second line"), "2030-01-01 10:00:00"},
                       {first, Crypto::ToBase64("from the first"), "2030-01-01 10:00:00"},
                       {0, Crypto::ToBase64("A member joined the guild."), "2030-01-01 10:00:00"},
                       {first, Crypto::ToBase64("never said"), "2030-01-01 10:00:00"}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Send(report)) << i;
    ExpectRefused(report, "a fourth report of the day");
}

TEST_F(SocialServerTest, ABurstOfLinesIsCutShortAndASilencedPlayerSaysNothing) {
    SocialChatPeer speaker;
    speaker.LogIn(CNetwork::Instance()->SessionID());
    // Sent without waiting for answers, so that the six lines arrive as a burst.
    for (int i = 0; i < 6; ++i) speaker.Send(CT_MESSAGE, Line("line " + std::to_string(i)));
    int refused = 0, heard = 0;
    // Seven reads for six lines leave room for one more frame. The check of the UID keeps a frame
    // that is no line of this player, or an empty one, from being counted as heard.
    for (int i = 0; i < 7; ++i) {
        const Json frame = speaker.Next();
        if (frame["ReturnCode"] == Refused) ++refused;
        if (frame["ReturnCode"].AsInt64() == 0 && frame["LogData"]["UserUID"].AsInt64() == CPlayer::UserUID()) ++heard;
    }
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(refused, 1);

    Local.PutInState(CPlayer::UserUID(), "social-silenced");
    LoadAccount();
    EXPECT_EQ(CPlayer::ChatSanctionList.size(), 1u);
    // A new connection, logged in with the session that the client holds after the account was
    // loaded again.
    SocialChatPeer silenced;
    silenced.LogIn(CNetwork::Instance()->SessionID());
    EXPECT_EQ(silenced.Ask(CT_MESSAGE, Line("let me speak"))["ReturnCode"], Refused);
}

// Two accounts: one asks, the other's own request accepts at once; each may send one point a day, which the other
// takes once.
TEST_F(SocialServerTest, FriendsAreMadeBothWaysAndAPointGoesOnceADay) {
    const int64_t first = CPlayer::UserUID();
    ExpectRefused(AskToBeFriends(first), "oneself");
    ExpectRefused(AskToBeFriends(7777777), "nobody");

    SignIn("second guest");
    const int64_t second = CPlayer::UserUID();
    ASSERT_TRUE(Send(AskToBeFriends(first)));
    ExpectRefused(AskToBeFriends(first), "a request that waits already");
    // The request sent above is still waiting, and a waiting request does not yet make a friend.
    ExpectRefused(SendPoint(first), "a point to someone who is no friend");

    SignIn("first guest");
    CWebREQ_FriendRequestList received;
    const auto asked = Send(received);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(std::ranges::find(asked->List, second, &WSFriendData::UserUID) != asked->List.end());
    // The second player's request is already waiting, so asking back settles it with no separate
    // accept: Result is 1.
    const auto reverse = Send(AskToBeFriends(second));
    ASSERT_TRUE(reverse);
    EXPECT_EQ(reverse->Result, 1);
    // The client's own list may follow later than the answer, so it is waited for; the server's
    // list is then asked separately.
    ASSERT_TRUE(RunUntil([&] { return CPlayer::Friends().IsMyFriend(second); }));
    ASSERT_TRUE(FriendOnServer(second));

    const auto sent = Send(SendPoint(second));
    ASSERT_TRUE(sent);
    EXPECT_GT(sent->ResultPoint, 0);
    ExpectRefused(SendPoint(second), "a second point on one day");

    SignIn("second guest");
    ASSERT_TRUE(FriendOnServer(first));
    // 1 while the point waits to be taken, and 2 once it has been, as the last check shows.
    EXPECT_EQ(FriendOnServer(first)->PointRecv, 1);
    const int64_t before = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
    ASSERT_TRUE(Send(TakePoint(first)));
    EXPECT_GT(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP), before);
    ExpectRefused(TakePoint(first), "a point taken twice");
    EXPECT_EQ(FriendOnServer(first)->PointRecv, 2);
    ExpectAgreement();
}

// Answering, withdrawing or ending a friendship that does not exist changes nothing; a supporter is one of the
// player's own heroes of its slot's element, and a list with one bad entry leaves every slot as it was.
TEST_F(SocialServerTest, ForgedFriendActionsAndSupportersAreRefusedWithNothingChanged) {
    const int64_t first = CPlayer::UserUID();
    const auto heroes = Send(CWebREQ_UserCharacter());
    ASSERT_TRUE(heroes);
    ASSERT_FALSE(heroes->CharList.empty());
    // A reference into the answer held by heroes, which lives to the end of the test, so it can
    // still be compared after the sign-in below.
    const WSCharacterData& hero = heroes->CharList.front();
    const auto row = CharacterTables::Instance().GetCharacterTemplet(hero.CharID);
    ASSERT_TRUE(row);
    const int element = int(row->Element);
    const auto supporters = [](std::vector<WSMySupporterData> list) {
        CWebREQ_FriendSupporterRegister request;
        request.CharList = std::move(list);
        return request;
    };
    const std::string mine = std::to_string(hero.CharUID);
    // One valid supporter is registered first, so that the refusals after it have something that
    // they could wrongly change.
    ASSERT_TRUE(Send(supporters({{.CharUID = mine, .Type = element}})));
    // Any element but the hero's own will do: 1 if it is 0, otherwise 0.
    ExpectRefused(supporters({{.CharUID = mine, .Type = element == 0 ? 1 : 0}}), "a hero in another element's slot");
    ExpectRefused(supporters({{.CharUID = "987654321", .Type = element}}), "a hero the player does not own");
    ExpectRefused(supporters({{.CharUID = mine, .Type = 99}}), "a slot that does not exist");
    // The first entry would empty the slot if the list were applied entry by entry. The single
    // supporter found at the end shows that the whole list was turned down.
    ExpectRefused(supporters({{.CharUID = "0", .Type = element}, {.CharUID = "987654321", .Type = element}}),
                  "a slot emptied, then a forged hero");

    SignIn("second guest");
    // Fills in the one member that these request types have in common, so each refusal fits on a
    // line.
    const auto asked = [](auto request, int64_t uid) {
        request.UserUID = std::to_string(uid);
        return request;
    };
    ExpectRefused(asked(CWebREQ_FriendAccept(), first), "a request that was never sent accepted");
    ExpectRefused(asked(CWebREQ_FriendReject(), first), "a request that was never sent rejected");
    ExpectRefused(asked(CWebREQ_FriendRequestCancel(), first), "a request that was never made withdrawn");
    ExpectRefused(asked(CWebREQ_FriendDelete(), first), "a stranger unfriended");
    ExpectRefused(asked(CWebREQ_FriendSupporterInfo(), CPlayer::UserUID()), "the player's own supporters as another's");
    EXPECT_EQ(FriendOnServer(first), nullptr);

    // The two are not friends, yet the supporters can be read: this request does not depend on a
    // friendship.
    const auto lent = Send(asked(CWebREQ_FriendSupporterInfo(), first));
    ASSERT_TRUE(lent);
    ASSERT_EQ(lent->SupporterList.size(), 1u);
    EXPECT_EQ(lent->SupporterList.front().CharUID, hero.CharUID);
    ExpectAgreement();
}

// A friend's invitation carries neither the room's password nor anything that could be guessed: a fresh token that
// joins only the invitee, only to that match, and only once.
TEST_F(SocialServerTest, AnInvitationCarriesAOneTimeTokenForTheInviteeAndThatMatchOnly) {
    const int64_t first = CPlayer::UserUID();
    SignIn("second guest");
    const int64_t second = CPlayer::UserUID();
    // Each asks the other, which makes them friends before the invitation is sent.
    ASSERT_TRUE(Send(AskToBeFriends(first)));
    SignIn("first guest");
    ASSERT_TRUE(Send(AskToBeFriends(second)));
    // Logs in while the client is the first guest, and keeps that session when the client changes
    // to the second.
    SocialChatPeer invitee;
    invitee.LogIn(CNetwork::Instance()->SessionID());

    SignIn("second guest");
    SocialChatPeer inviter;
    inviter.LogIn(CNetwork::Instance()->SessionID());
    // Takes the frame for the inviter's arrival out of the queue, so that the next one is the
    // invitation.
    ASSERT_EQ(invitee.Next()["Command"].AsInt64(), int(CT_CHANNEL_ENTER_USER));
    // Sends the same invitation at each call and returns what the invitee receives, so two calls
    // can be compared for their tokens.
    const auto invite = [&] {
        inviter.Send(CT_INVITE_MATCH, {{"ChatType", 3},
                                       {"WhisperUserUID", std::to_string(first)},
                                       {"MatchUID", "9000002"},
                                       {"Password", "1234"}});
        return invitee.Next();
    };
    const Json received = invite();
    ASSERT_EQ(received["Command"].AsInt64(), int(CT_INVITE_MATCH));
    EXPECT_EQ(received["UserUID"].AsString(), std::to_string(second));
    const std::string token = received["Password"].AsString();
    EXPECT_GE(token.size(), 32u);
    EXPECT_NE(token, "1234") << "the room's password itself never goes out";
    EXPECT_NE(invite()["Password"].AsString(), token) << "each invitation has a token of its own";

    // The battle server takes it only from the invitee, for that match, once: the house's private room lets the
    // invitee in with it, and nobody with a made-up password.
    const auto enter = [](int64_t match, const std::string& password) {
        // Each try opens its own connection with the session of whoever is signed in at that
        // moment: the inviter for the first try, the invitee for the rest.
        SocialChatPeer fighter(CProjectSetting::PVP_SERVER_URL());
        fighter.Send(int(PVP_COMMAND::PVP_LOGIN), {{"SessionID", CNetwork::Instance()->SessionID()}});
        // Reads the login's answer, so that the frame read after the room command belongs to that
        // command.
        fighter.Next();
        fighter.Send(int(PVP_COMMAND::PVP_ROOM_ENTER), {{"MatchUID", match}, {"Password", password}});
        std::string refusal = fighter.Next()["message"].AsString();
        // Whoever got in leaves again, so that a closed socket does not keep them in the room for its grace.
        if (refusal.empty()) fighter.Send(int(PVP_COMMAND::PVP_ROOM_EXIT), {});
        return refusal;
    };
    const std::string notYours = "the password is wrong";
    // The inviter's try comes first and fails, yet the invitee gets in with the same token
    // afterwards: a refused try does not use it up.
    EXPECT_EQ(enter(9000002, token), notYours) << "the inviter";
    SignIn("first guest");
    EXPECT_EQ(enter(9000002, "1234"), notYours) << "the inviter's own guess at a password";
    EXPECT_EQ(enter(9000002, token), "");
    EXPECT_EQ(enter(9000002, token), notYours) << "a second time";
}

// A search name is compared as text: what would change a query finds nobody, and a part of a name finds its owners.
TEST_F(SocialServerTest, TheSearchTakesTheNameAsTextAndSimulatedPlayersAnswerRequests) {
    // If the quote ended the name inside a query, the condition behind it would match everyone; an
    // empty list shows that it was compared as text.
    CWebREQ_FriendRecommendList search;
    search.HeroName = Crypto::ToBase64("' OR 1=1 --");
    const auto nobody = Send(search);
    ASSERT_TRUE(nobody);
    EXPECT_TRUE(nobody->List.empty());

    search.HeroName = Crypto::ToBase64("ald");
    const auto found = Send(search);
    ASSERT_TRUE(found);
    // Exactly one match, so front() below is certain to be the player meant.
    ASSERT_EQ(found->List.size(), 1u);
    const int64_t aldric = found->List.front().UserUID;

    ASSERT_TRUE(Send(AskToBeFriends(aldric)));
    // The friendship stands right after the request, with no second sign-in to accept it.
    ASSERT_TRUE(FriendOnServer(aldric));
    ASSERT_TRUE(Send(SendPoint(aldric)));

    CWebREQ_FriendDetail detail;
    detail.DetailUID = std::to_string(aldric);
    const auto sheet = Send(detail);
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(sheet->SupporterList.empty());
    CWebREQ_CharacterInfo lent;
    lent.UserUID = detail.DetailUID;
    lent.CharUID = std::to_string(sheet->SupporterList.front().CharUID);
    EXPECT_TRUE(Send(lent));
    // The request differs from the accepted one in the hero alone.
    lent.CharUID = "1";
    ExpectRefused(lent, "a hero that is lent to nobody");
}

TEST_F(SocialServerTest, TheProfileRefusesAnExpiredFrameASecondBirthdayAndALongGreeting) {
    Local.PutInState(CPlayer::UserUID(), "social-profile");
    LoadAccount();
    CWebREQ_FrameUpdate frame;
    // Three frames, three outcomes: 8300004 has expired, 8300006 is not owned, and 8300003 can be
    // worn.
    frame.FrameID = 8300004;
    ExpectRefused(frame, "an expired frame");
    frame.FrameID = 8300006;
    ExpectRefused(frame, "a frame not owned");
    frame.FrameID = 8300003;
    EXPECT_TRUE(Send(frame));

    CWebREQ_UserBirthday birthday;
    birthday.Birthday = "2000-05-04";
    EXPECT_TRUE(Send(birthday));
    // An ordinary date like the first, so it is refused only because a birthday has been set
    // already.
    birthday.Birthday = "2000-06-01";
    ExpectRefused(birthday, "the birthday is set once");

    CWebREQ_UserIntroduce greeting;
    // 41 characters before encoding. The accepted greeting further down has 19, so the two
    // refusals before it do not stop a later try.
    greeting.Introduce = Crypto::ToBase64(std::string(41, 'x'));
    ExpectRefused(greeting, "too long");
    greeting.Introduce = Crypto::ToBase64("ask the moderator");
    ExpectRefused(greeting, "a listed word");
    greeting.Introduce = Crypto::ToBase64("Good luck out there");
    EXPECT_TRUE(Send(greeting));
    ExpectAgreement();
}

// A friend's supporter goes only into a stage that takes supporters, and then rests for the configured time: the
// friend list tells when it may help again, and a second battle with it before then is refused with nothing paid.
TEST_F(SocialServerTest, AFriendsSupporterHelpsOnlyWhereSupportersGoAndThenRests) {
    Local.PutInState(CPlayer::UserUID(), "social-friends");
    LoadAccount();
    const auto friends = Send(CWebREQ_FriendInfo());
    ASSERT_TRUE(friends);
    ASSERT_FALSE(friends->FriendList.empty());
    const WSFriendData& lender = friends->FriendList.front();
    // Asks the server at each call, so the time is always the current one. It is empty if the
    // request fails, the friend is gone or the time cannot be parsed.
    const auto freeAt = [&] {
        const auto list = Send(CWebREQ_FriendInfo());
        if (!list) return std::optional<DateTime>();
        const auto found = std::ranges::find(list->FriendList, lender.UserUID, &WSFriendData::UserUID);
        return found == list->FriendList.end() ? std::nullopt : DateTime::Parse(found->SupporterUse);
    };
    ASSERT_TRUE(freeAt());
    EXPECT_LE(*freeAt(), Local.Now());

    CWebREQ_FriendSupporterInfo asked;
    asked.UserUID = std::to_string(lender.UserUID);
    const auto lent = Send(asked);
    ASSERT_TRUE(lent);
    ASSERT_FALSE(lent->SupporterList.empty());
    const int64_t hero = CPlayer::CharacterInventory().Datas.begin()->first;
    const auto battle = [&](int dungeonID) {
        CWebREQ_DungeonStart start;
        start.Deck = Team();
        start.DungeonID = dungeonID;
        // Replaces Team()'s heroes with one of the player's own and three empty slots, written as
        // "0", beside the supporter.
        start.Deck.CharList = {std::to_string(hero), "0", "0", "0"};
        start.SupporterUserUID = std::to_string(lender.UserUID);
        start.SupporterCharUID = std::to_string(lent->SupporterList.front().CharUID);
        return start;
    };
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    ExpectRefused(battle(100101), "a supporter in a stage that takes none");
    // The refused start has not set the supporter resting: its free time still lies in the past.
    EXPECT_LE(*freeAt(), Local.Now());
    const auto helped = Send(battle(100201));
    ASSERT_TRUE(helped);
    ASSERT_TRUE(helped->Supporter);
    EXPECT_EQ(helped->Supporter->CharUID, lent->SupporterList.front().CharUID);
    EXPECT_GT(*freeAt(), Local.Now());
    ExpectRefused(battle(100201), "the same friend's supporter again while it rests");
    LoadAccount();
    // Three starts were sent and one was accepted, so only that one's 8 stamina are gone. The
    // account is loaded again first, to compare the server's count.
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 8);

    // Set to the exact moment at which the rest ends, which already counts as free.
    Local.SetTime(*freeAt());
    EXPECT_TRUE(Send(battle(100201)));
}
