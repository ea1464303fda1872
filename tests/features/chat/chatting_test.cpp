/*
 * Feeds the chat manager raw server frames as text and checks the logs, user lists, channels and
 * red dot that follow. A frame names its command by number and passes through ResponseMessage,
 * which updates either the public or the guild side, depending on the command and its ChatType.
 * The two sides keep separate logs and member lists, so many checks also make sure that the other
 * side stayed as it was. No connection is opened, so each frame takes effect before the next line
 * of the test.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/log.h"
#include "features/chat/chatting_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "foundation/conversions.h"
#include "player/player.h"

namespace {

// The player is user 1, named Me; other UIDs stand for other people. The difference matters
// because some frames are treated differently when they concern the player.
struct ChattingTest : TableTest {
    ChattingTest() {
        CPlayer::SetUserUID(1);
        CPlayer::SetHeroName("Me");
        LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="SYS_CHAT_ENTERCHANNEL" English="channel {0}"/>
            <Row ID="SYS_GUILD_CHAT_ENTERCHANNEL" English="guild"/>
            <Row ID="SYS_FRIENDSHIP_ARENA_ROOM_INVATE_CHAT_MES" English="join {0}"/>)");
    }

    /// A talk line of that user, as the server sends it.
    static std::string Talk(int64_t uid, std::string_view text, CHAT_TYPE type = CHAT_TYPE::CT_NORMAL) {
        // Doubled braces are literal. The user name travels in Base64 while the text goes in as it
        // is, so a text with quotes or backslashes would break the frame.
        return Format(R"({{"Command":10,"ReturnCode":0,"ChatType":{0},"LogData":{{"UserUID":{1},"UserName":"{2}",
            "Text":"{3}"}}}})",
                      int(type), uid, CExtension::EncodeBase64(Format("user{0}", uid)), text);
    }

    static std::vector<std::string> Talks(const std::vector<CChattingManager::Line>& log) {
        std::vector<std::string> talks;
        for (const auto& line : log) talks.push_back(line->Talk);
        return talks;
    }

    const bool Fresh = (CChattingManager::ResetInstance(), true);  // what earlier tests left goes
    CChattingManager& Chat = CChattingManager::Instance();
};

}  // namespace

TEST_F(ChattingTest, TheNormalLogKeepsItsLastHundredAndOneLinesAndTheGuildLogAll) {
    for (int i = 0; i < 105; ++i) {
        Chat.ResponseMessage(Talk(2, std::to_string(i)));
        Chat.ResponseMessage(Talk(2, std::to_string(i), CHAT_TYPE::CT_GUILD));
    }
    // An ASSERT, because front() on an empty log would be undefined.
    ASSERT_EQ(Chat.NormalLogList().size(), 101u);
    EXPECT_EQ(Chat.NormalLogList().front()->Talk, "4");
    EXPECT_EQ(Chat.GuildLogList().size(), 105u);
    EXPECT_EQ(Chat.NormalLogList().back()->UserName, "user2");
}

TEST_F(ChattingTest, OnlyTheLastLineOfAUsersMinuteShowsItsTime) {
    // Builds lines directly, since the sender, kind and second of each have to be controlled.
    const auto line = [](int64_t uid, CHAT_TYPE type, std::string_view at) {
        auto made = MakeShared<CChatLogData>();
        made->UserUID = uid;
        made->LogType = type;
        made->SendTime = *DateTime::Parse(at);
        return made;
    };
    const auto first = line(2, CHAT_TYPE::CT_NORMAL, "2026-03-04 10:15:05");
    const auto system = line(0, CHAT_TYPE::CT_SYSTEM, "2026-03-04 10:15:20");
    const auto second = line(2, CHAT_TYPE::CT_NORMAL, "2026-03-04 10:15:50");
    const auto other = line(3, CHAT_TYPE::CT_NORMAL, "2026-03-04 10:15:55");
    const auto third = line(2, CHAT_TYPE::CT_NORMAL, "2026-03-04 10:15:59");
    // The same line object is added twice in a row; the log must take it once, which leaves five
    // lines out of six calls.
    for (const auto& each : {first, system, second, second, other, third}) Chat.SetChatLogAddData(each);

    EXPECT_EQ(Chat.NormalLogList().size(), 5u);
    // The second line is by the same user in the same minute and takes the time over from the
    // first. The system line between them does not end the run.
    EXPECT_FALSE(first->IsShowTime);
    EXPECT_FALSE(system->IsShowTime);
    // The line of user 3 does end it, so the second keeps its time although user 2 speaks again
    // within that minute.
    EXPECT_TRUE(second->IsShowTime);
    EXPECT_TRUE(other->IsShowTime);
    EXPECT_TRUE(third->IsShowTime);

    // In the guild log a member's arrival is a line of the log's kind too, and it ends the run before it.
    const auto guildFirst = line(2, CHAT_TYPE::CT_GUILD, "2026-03-04 10:15:05");
    // UserUID 0 as in the system line above, but with the log's own kind, and that is what makes
    // it break the run.
    const auto arrival = line(0, CHAT_TYPE::CT_GUILD, "2026-03-04 10:15:10");
    arrival->ChatCommand = CHAT_COMMAND::CT_NOTICE_GUILD_ENTER;
    const auto guildSecond = line(2, CHAT_TYPE::CT_GUILD, "2026-03-04 10:15:20");
    for (const auto& each : {guildFirst, arrival, guildSecond}) Chat.SetGuildChatLogAddData(each);
    // Both lines are by user 2 in the same minute, yet the arrival between them lets each show its
    // time.
    EXPECT_TRUE(guildFirst->IsShowTime);
    EXPECT_TRUE(arrival->IsShowTime);
    EXPECT_TRUE(guildSecond->IsShowTime);
}

TEST_F(ChattingTest, TheLoginReplaysTheGuildHistoryLastToFirstWithoutLightingTheRedDot) {
    std::string history;
    // The server sends the newest line first, so the manager has to go through the list backwards
    // to get the oldest on top.
    for (const int i : {3, 2, 1}) {
        // Each history entry wraps a complete talk frame as a string. Turning it into JSON text
        // quotes and escapes it, so that it can sit inside the outer frame.
        std::string frame = Talk(2, Format("old {0}", i), CHAT_TYPE::CT_GUILD);
        history += Format(R"({0}{{"Message":{1},"Time":{2}}})", history.empty() ? "" : ",", Json(frame).ToString(),
                          1'700'000'000'000 + i);
    }
    Chat.ResponseMessage(R"({"Command":1,"ReturnCode":0,"ChannelID":4,"GuildChannelID":9,"GuildChatList":[)" + history +
                         "]}");

    EXPECT_EQ(Chat.NormalChannel, 4);
    EXPECT_EQ(Chat.GuildChannel, 9);
    // The notice of entering the guild channel follows the history, so it comes after the old
    // lines.
    EXPECT_EQ(Talks(Chat.GuildLogList()), (std::vector<std::string>{"old 1", "old 2", "old 3", "guild"}));
    // The time is taken from the history entry, in Unix milliseconds, and converted to local time;
    // otherwise old lines would appear to have been said at login.
    EXPECT_EQ(Chat.GuildLogList().front()->SendTime, DateTime::FromUnixMilliseconds(1'700'000'000'001).ToLocalTime());
    EXPECT_FALSE(Chat.IsNotiGuildChatting);
    EXPECT_EQ(Talks(Chat.NormalLogList()), std::vector<std::string>{"channel 4"});

    // Later guild lines of others light it.
    Chat.ResponseMessage(Talk(2, "new", CHAT_TYPE::CT_GUILD));
    EXPECT_TRUE(Chat.IsNotiGuildChatting);
    // A second login without a guild channel puts the red dot out.
    Chat.ResponseMessage(R"({"Command":1,"ReturnCode":0,"ChannelID":4,"GuildChannelID":0,"GuildChatList":[]})");
    EXPECT_FALSE(Chat.IsNotiGuildChatting);
    EXPECT_EQ(Chat.GuildLogList().size(), 5u);  // an empty history keeps the log
}

TEST_F(ChattingTest, AUserListWithoutThePlayerGetsThePlayerAndCallsBackOnce) {
    int calls = 0;
    // The callback waits for the next user list and is used up by it; the second, identical frame
    // must not call it again.
    Chat.RequestChatInfo(CHAT_TYPE::CT_NORMAL, [&] { ++calls; });
    // The list holds user 2 alone, so the manager has to append the player itself.
    const std::string list = R"({"Command":3,"ReturnCode":0,"ChatType":1,"ChannelID":4,
        "ChatUserData":[{"UserUID":2,"UserName":")" +
                             CExtension::EncodeBase64("Åsa <b>") + R"("}]})";
    Chat.ResponseMessage(list);
    Chat.ResponseMessage(list);
    EXPECT_EQ(calls, 1);
    // After two identical lists there are still two users: a list replaces the one before it.
    ASSERT_EQ(Chat.NormalUserList().size(), 2u);
    EXPECT_EQ(Chat.NormalUserList()[0].UserName, "Åsa <b>");
    EXPECT_EQ(Chat.NormalUserList()[1].UserUID, 1);
    EXPECT_EQ(Chat.NormalUserList()[1].UserName, "Me");

    // Command 14 adds a member and 15 removes one. Starting from 2 and 1, adding 3 and removing 2
    // leaves 1 and 3 in that order.
    Chat.ResponseMessage(R"({"Command":14,"ReturnCode":0,"ChatType":1,"UserData":{"UserUID":3,"UserName":"eA=="}})");
    Chat.ResponseMessage(R"({"Command":15,"ReturnCode":0,"ChatType":1,"UserUID":2})");
    std::vector<int64_t> uids;
    for (const auto& user : Chat.NormalUserList()) uids.push_back(user.UserUID);
    EXPECT_EQ(uids, (std::vector<int64_t>{1, 3}));
    EXPECT_TRUE(Chat.GuildUserList().empty());
}

TEST_F(ChattingTest, RefusedUnreadableAndUnknownFramesChangeNothing) {
    // Five ways to fail: a refusal by return code, a frame cut short, an unknown command number, a
    // command without its data, and a name that is not valid Base64.
    Chat.ResponseMessage(R"({"Command":10,"ReturnCode":3,"ChatType":2,"LogData":{"Text":"no"}})");
    Chat.ResponseMessage(R"({"Command":10,"ReturnCode":0,"ChatType":)");
    Chat.ResponseMessage(R"({"Command":1000,"ReturnCode":0})");
    Chat.ResponseMessage(R"({"Command":5,"ReturnCode":0})");
    Chat.ResponseMessage(R"({"Command":14,"ReturnCode":0,"ChatType":1,"UserData":{"UserUID":3,"UserName":"@@"}})");
    EXPECT_TRUE(Chat.NormalLogList().empty());
    EXPECT_TRUE(Chat.GuildLogList().empty());
    EXPECT_TRUE(Chat.NormalUserList().empty());
    EXPECT_FALSE(Chat.IsNotiGuildChatting);
    // Two of the five frames are reported as errors; the others are passed over without one.
    EXPECT_EQ(CountWarnings("Error"), 2);
}

TEST_F(ChattingTest, AnInvitationIsLoggedWhenAnotherPlayerSendsIt) {
    // Here the UIDs arrive as strings rather than numbers, and the manager still has to read them
    // as integers.
    const auto invite = [](int64_t from) {
        return Format(R"({{"Command":200,"ReturnCode":0,"ChatType":1,"UserUID":"{0}","MatchUID":"77",
            "RoomName":"{1}","Password":"pw"}})",
                      from, CExtension::EncodeBase64("Room <i>"));
    };
    // The player is user 1, and their own invitation comes back to them without being logged.
    Chat.ResponseMessage(invite(1));
    EXPECT_TRUE(Chat.NormalLogList().empty());
    Chat.ResponseMessage(invite(2));
    ASSERT_EQ(Chat.NormalLogList().size(), 1u);
    const CChatLogData& line = *Chat.NormalLogList()[0];
    EXPECT_EQ(line.Talk, "join Room <i>");
    EXPECT_EQ(line.MatchUID, 77);
    EXPECT_EQ(line.ChatCommand, CHAT_COMMAND::CT_INVITE_MATCH);
}

TEST_F(ChattingTest, GuildEventsAndRareDrawsAreLoggedWithTheirNames) {
    // A guild notice goes to the guild log even though its ChatType is 0.
    Chat.ResponseMessage(R"({"Command":16,"ReturnCode":0,"ChatType":0,"NoticeMessage":")" +
                         CExtension::EncodeBase64("Raid at 9") + R"("})");
    Chat.ResponseMessage(R"({"Command":103,"ReturnCode":0,"LeaveUserUID":"5","LeaveUserName":"eA=="})");
    // A null item list counts as empty, and each drawn character gets a line of its own, so two
    // IDs give two lines.
    Chat.ResponseMessage(R"({"Command":100,"ReturnCode":0,"ChatType":1,"UserName":"eQ==","ItemIDList":null,
        "CharIDList":[2000001,2000002]})");

    ASSERT_EQ(Chat.GuildLogList().size(), 2u);
    EXPECT_EQ(Chat.GuildLogList()[0]->Talk, "Raid at 9");
    EXPECT_EQ(Chat.GuildLogList()[1]->UserUID, 5);
    ASSERT_EQ(Chat.NormalLogList().size(), 2u);
    EXPECT_EQ(Chat.NormalLogList()[1]->CharID, 2000002);
    EXPECT_EQ(Chat.NormalLogList()[1]->UserName, "y");
}

// Checks the other direction, frames that the client writes: an unset list must be present as
// null, and the guild UID is written as a string.
TEST_F(ChattingTest, FramesCarryNullForAnUnsetListAndZeroForNoGuild) {
    CWebSREQ_ChatGachaNotice gacha;
    gacha.CharIDList = std::vector{2000001};
    const Json written = Json::Parse(ToJson(gacha));
    EXPECT_TRUE(written["ItemIDList"].IsNull());
    EXPECT_EQ(written["CharIDList"].ToString(), "[2000001]");
    EXPECT_EQ(written["Command"].AsInt64(), 100);
    EXPECT_EQ(Json::Parse(ToJson(CWebSREQ_ChatLogin()))["GuildUID"].AsString(), "0");
}

TEST_F(ChattingTest, ARoomPasswordStaysOutOfTheLog) {
    // The sink checks each line logged while it exists, so it has to be created before the frame
    // is handled.
    const LogSink sink(
        [](LogLevel, std::string_view line) { EXPECT_EQ(line.find("secret1"), std::string_view::npos); });
    Chat.ResponseMessage(R"({"Command":200,"ReturnCode":0,"ChatType":1,"UserUID":"2","Password":"secret1"})");
    ASSERT_EQ(Chat.NormalLogList().size(), 1u);
    // The password is kept in the chat line itself, where it is needed to join the room.
    EXPECT_EQ(Chat.NormalLogList()[0]->Password, "secret1");
}

TEST_F(ChattingTest, AnExpelledPlayerLeavesTheGuildWithoutALineAndOthersAreLogged) {
    // The player starts in a guild, so that losing it can be seen.
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{.GuildUID = 77});
    Chat.ResponseMessage(R"({"Command":103,"ReturnCode":0,"LeaveUserUID":"5","LeaveUserName":"eA=="})");
    EXPECT_EQ(Chat.GuildLogList().size(), 1u);
    EXPECT_TRUE(CPlayer::Guild().m_MyGuildInfo);

    // This time the leaving user is the player: the guild is dropped, and the log stays at one
    // line.
    Chat.ResponseMessage(R"({"Command":103,"ReturnCode":0,"LeaveUserUID":"1","LeaveUserName":"TWU="})");
    EXPECT_EQ(Chat.GuildLogList().size(), 1u);
    EXPECT_FALSE(CPlayer::Guild().m_MyGuildInfo);
}

TEST_F(ChattingTest, ChannelAnswersMoveThePlayerAndEmptyWhatTheyLeave) {
    // A line and a member are put in place first, so that the move has something to empty.
    Chat.ResponseMessage(Talk(2, "before"));
    Chat.ResponseMessage(R"({"Command":14,"ReturnCode":0,"ChatType":1,"UserData":{"UserUID":3,"UserName":"eA=="}})");
    // Command 11 is a change of channel: the old lines and members go, and the notice for the new
    // channel is the first line of the emptied log.
    Chat.ResponseMessage(R"({"Command":11,"ReturnCode":0,"ChatType":1,"ChannelID":3})");
    EXPECT_EQ(Chat.NormalChannel, 3);
    EXPECT_EQ(Talks(Chat.NormalLogList()), std::vector<std::string>{"channel 3"});
    EXPECT_TRUE(Chat.NormalUserList().empty());

    // Entering: the public channel is only noted; the guild's says so in the guild log, unless it is none.
    struct Case {
        int type;
        int64_t channel;
        int normal;
        int64_t guild;
        size_t guildLines;
    };
    // The cases run on the same manager, so each expects the state left by those before it. Guild
    // channel 0 adds no line, channel 9 is noted and adds one, and type 4 is neither side and
    // changes nothing.
    for (const Case& c : {Case{1, 5, 5, 0, 0}, Case{2, 0, 5, 0, 0}, Case{2, 9, 5, 9, 1}, Case{4, 7, 5, 9, 1}}) {
        Chat.ResponseMessage(
            Format(R"({{"Command":12,"ReturnCode":0,"ChatType":{0},"ChannelID":{1}}})", c.type, c.channel));
        EXPECT_EQ(Chat.NormalChannel, c.normal) << c.type << " " << c.channel;
        EXPECT_EQ(Chat.GuildChannel, c.guild) << c.type << " " << c.channel;
        EXPECT_EQ(Chat.GuildLogList().size(), c.guildLines) << c.type << " " << c.channel;
    }

    // Leaving the public channel changes nothing; leaving the guild's forgets it with its lines and members.
    Chat.ResponseMessage(Talk(2, "guild talk", CHAT_TYPE::CT_GUILD));
    // Gives the guild a member as well, so that the emptied list at the end proves something.
    Chat.ResponseMessage(R"({"Command":14,"ReturnCode":0,"ChatType":2,"UserData":{"UserUID":4,"UserName":"eA=="}})");
    Chat.ResponseMessage(R"({"Command":13,"ReturnCode":0,"ChatType":1})");
    EXPECT_EQ(Chat.GuildChannel, 9);
    // The notice of entering and the one talk line, both untouched by leaving the public channel.
    EXPECT_EQ(Chat.GuildLogList().size(), 2u);
    Chat.ResponseMessage(R"({"Command":13,"ReturnCode":0,"ChatType":2})");
    EXPECT_EQ(Chat.GuildChannel, 0);
    EXPECT_TRUE(Chat.GuildLogList().empty());
    EXPECT_TRUE(Chat.GuildUserList().empty());
    // Leaving the guild must not reach over to the public side, which stays in channel 5.
    EXPECT_EQ(Chat.NormalChannel, 5);
}
