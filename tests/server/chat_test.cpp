/*
 * Talks to the chat server through small peers that send a JSON command and wait for the next
 * frame. Incoming frames pass from the socket's callback into a queue, and are taken out in order
 * of arrival, so the test checks the order of replies and broadcasts as well as their content. A
 * listener stays connected under the first guest's session while a speaker under a second one
 * joins, talks and leaves.
 */
#include "net/project_setting.h"
#include "net/web_socket_manager.h"
#include "server/server_test.h"
#include "support/network_test.h"

#include <deque>

namespace {

class ChatPeer {
public:
    // The callback captures this, so a peer must stay at the address where it was built.
    ChatPeer()
        : m_Socket({.Url = CProjectSetting::CHAT_SERVER_URL(),
                    .OnMessage = [this](const std::string& text) { m_Frames.push_back(Json::Parse(text)); }}) {}

    Json Next() {
        // When no frame arrives in time the result is an empty Json, and the caller's comparison
        // fails on it.
        if (!StepUntilReally([&] { return !m_Frames.empty(); })) return {};
        const Json frame = m_Frames.front();
        m_Frames.pop_front();
        return frame;
    }

    // Returns the next queued frame, whatever caused it, so earlier broadcasts must be taken out
    // first. The members come by value, which lets the caller send the same line again.
    Json Ask(CHAT_COMMAND command, Json::Object members) {
        members.emplace_back("Command", int(command));
        m_Socket.Send(Json(members).ToString());
        return Next();
    }

    Json LogIn(const std::string& session) {
        return Ask(CHAT_COMMAND::CT_LOGIN, {{"SessionID", session}, {"ChannelID", 3}, {"GuildUID", "77"}});
    }

private:
    // Declared before the socket, so the queue is built first and destroyed last, and exists
    // whenever the callback can run.
    std::deque<Json> m_Frames;
    WebSocket m_Socket;
};

}  // namespace

TEST_F(ServerTest, ChatNeedsASessionAndReachesTheChannelUnderTheSendersOwnName) {
    const Json::Object line{{"ChatType", 1}, {"LogData", Json::Object{{"UserUID", 999}, {"Text", "Ça va?"}}}};
    const Json noSession = int(SYSTEM_LOG::SL_LOGIN_INVALID_SESSION);

    ChatPeer listener;
    EXPECT_EQ(listener.Ask(CHAT_COMMAND::CT_MESSAGE, line)["ReturnCode"], noSession);
    EXPECT_EQ(listener.LogIn("made up")["ReturnCode"], noSession);
    const Json welcome = listener.LogIn(CNetwork::Instance()->SessionID());
    EXPECT_EQ(welcome["ChannelID"].AsInt64(), 3);
    // The login named guild 77, but the claim alone opens no guild channel.
    EXPECT_EQ(welcome["GuildChannelID"].AsInt64(), 0);

    // From here SessionID and UserUID are the second guest's, while the listener's socket remains
    // logged in as the first.
    SignIn("second guest");
    {
        ChatPeer speaker;
        speaker.LogIn(CNetwork::Instance()->SessionID());
        // Checks the join broadcast and also clears it from the queue, so the next frame is the
        // spoken line.
        EXPECT_EQ(listener.Next()["UserData"]["UserUID"].AsInt64(), CPlayer::UserUID());

        const Json echo = speaker.Ask(CHAT_COMMAND::CT_MESSAGE, line);
        EXPECT_EQ(echo["LogData"]["Text"].AsString(), "Ça va?");
        // The line claimed UserUID 999; the server must put the sender's real one in its place.
        EXPECT_EQ(echo["LogData"]["UserUID"].AsInt64(), CPlayer::UserUID());
        EXPECT_EQ(listener.Next(), echo);

        // Notices and rare draws are the server's own: forged by a client they are refused, and the channel hears
        // nothing of them, so the listener's next frame is the speaker's next real line.
        for (const CHAT_COMMAND notice :
             {CHAT_COMMAND::CT_GUILD_NOTICE, CHAT_COMMAND::CT_NOTICE_GACHA, CHAT_COMMAND::CT_NOTICE_GUILD_ENTER,
              CHAT_COMMAND::CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION}) {
            const Json refused =
                speaker.Ask(notice, {{"ChatType", 1}, {"UserName", "U2VydmVy"}, {"CharIDList", Json::Parse("[1]")}});
            EXPECT_NE(refused["ReturnCode"], Json(0)) << int(notice);
        }
        const Json after = speaker.Ask(CHAT_COMMAND::CT_MESSAGE,
                                       {{"ChatType", 1}, {"LogData", Json::Object{{"Text", "Still there?"}}}});
        EXPECT_EQ(after["LogData"]["Text"].AsString(), "Still there?");
        EXPECT_EQ(listener.Next(), after);
        // Beside the two players, some of the server's own idle in the channel.
        const Json users = speaker.Ask(CHAT_COMMAND::CT_INFO, {{"ChatType", 1}})["ChatUserData"];
        const auto isReal = [](const Json& user) {
            const Json& uid = user["UserUID"];
            // The UID may arrive as text or as a number, so both forms are read before the
            // comparison.
            return (uid.IsString() ? std::stoll(uid.AsString()) : uid.AsInt64()) < 8300001;
        };
        EXPECT_EQ(std::ranges::count_if(users.AsArray(), isReal), 2);
        EXPECT_GT(users.AsArray().size(), 2u);
    }
    // The speaker was destroyed at the end of the block, which closed its socket and caused this
    // frame.
    EXPECT_EQ(listener.Next()["Command"].AsInt64(), int(CHAT_COMMAND::CT_CHANNEL_LEAVE_USER));
}
