/*
 * Plays the chat through a real socket connection to a test server: login, a spoken line, and the
 * drawing of a public channel. Connecting and sending return at once, so each step waits for its
 * visible result before the next begins. Disconnecting clears the channel, which lets one test log
 * in repeatedly.
 */
#include <set>

#include "engine/scene/random.h"
#include "features/chat/chatting_manager.h"
#include "server/server_test.h"
#include "support/network_test.h"

namespace {

struct ChattingServerTest : ServerTest {
    const bool Fresh = (CChattingManager::ResetInstance(), true);  // what earlier tests left goes
    CChattingManager& Chat = CChattingManager::Instance();
};

}  // namespace

TEST_F(ChattingServerTest, ThePlayerLogsInToAPublicChannelAndHearsTheirOwnLine) {
    Chat.ConnectChatServer();
    ASSERT_TRUE(StepUntilReally([&] { return !Chat.NormalUserList().empty(); }));
    EXPECT_GE(Chat.NormalChannel, 1);
    EXPECT_LE(Chat.NormalChannel, 5);
    EXPECT_EQ(Chat.GuildChannel, 0);
    EXPECT_EQ(Chat.NormalUserList().front().UserUID, CPlayer::UserUID());
    EXPECT_EQ(Chat.NormalUserList().front().UserName, CPlayer::HeroName());

    Chat.RequestChatMessage(CHAT_TYPE::CT_NORMAL, "Ça va? <b>");
    // The first of the two lines is the notice of entering the channel, the second the player's
    // own, sent back by the server.
    ASSERT_TRUE(StepUntilReally([&] { return Chat.NormalLogList().size() == 2; }));
    const CChatLogData& line = *Chat.NormalLogList().back();
    EXPECT_EQ(line.Talk, "Ça va? <b>");
    EXPECT_EQ(line.UserUID, CPlayer::UserUID());
    EXPECT_EQ(line.UserName, CPlayer::HeroName());
    EXPECT_TRUE(line.IsShowTime);

    CWebSocketManager::Instance()->Disconnect();
    EXPECT_EQ(Chat.NormalChannel, 0);
    EXPECT_TRUE(Chat.NormalLogList().empty());
}

TEST_F(ChattingServerTest, TheLoginDrawsAnyOfTheFivePublicChannelsAndLeavesTheBattleDrawsAlone) {
    // A copy of the battle stream taken beforehand; if the login drew from that stream, the next
    // values would differ at the end.
    const RandomStream rules = Random::Rules();
    std::set<int> channels;
    // Different seeds give different channels. The loop ends once all five have come up, and 30
    // tries bound it.
    for (uint64_t seed = 1; seed <= 30 && channels.size() < 5; ++seed) {
        Random::Presentation().Seed(seed);
        Chat.ConnectChatServer();
        ASSERT_TRUE(StepUntilReally([&] { return Chat.NormalChannel != 0; }));
        channels.insert(Chat.NormalChannel);
        CWebSocketManager::Instance()->Disconnect();
    }
    EXPECT_EQ(channels, (std::set{1, 2, 3, 4, 5}));
    EXPECT_EQ(RandomStream(rules).NextBits(), Random::Rules().NextBits());
}
