#include <atomic>

#include "net/project_setting.h"
#include "net/service_test.h"
#include "net/web_socket_manager.h"
#include "support/network_test.h"

namespace {

struct ChatSocketTest : ServiceTest {
    /// Connects to a chat server that hangs up after the first frame.
    void Connect() {
        Service.Answer("etc/ping", "{}");
        CProjectSetting::CurrentServerData()->ChatServer = ChatServer.Url("ws");
        const Awaited<bool> open;
        CWebSocketManager::Instance()->WebScocketConnect([open] { open.Set(); });
        ASSERT_TRUE(StepUntilReally([&] { return !open.KeepWaiting(); }));
    }

    void PassSeconds(int seconds) {
        for (const double end = Time::Now() + seconds; Time::Now() < end;) GetEngine().Step(0.25);
    }

    /// The connections that this server has hung up on.
    std::atomic<int> Hangups = 0;
    LoopbackPeer ChatServer{[this](PeerConnection& client) {
        if (!client.AcceptWebSocket() || !client.ReadFrame()) return;
        ++Hangups;
        client.CloseWebSocket(1000, "bye");
    }};
};

}  // namespace

TEST_F(ChatSocketTest, ALostSocketIsCheckedWithAnUnlockedPingAfterTenMinutes) {
    const auto chat = CWebSocketManager::Instance();
    EXPECT_EQ(chat->GetLatency(), 300);
    Connect();
    chat->Request(CWebSocketChatResponseBase());
    ASSERT_TRUE(StepUntilReally([&] { return !chat->IsConnect(); }));

    PassSeconds(590);
    EXPECT_TRUE(Service.Paths().empty());
    PassSeconds(20);
    EXPECT_EQ(Service.Last("etc/ping")["UseRequestLock"], Json(false));
}

TEST_F(ChatSocketTest, ASocketLostAgainAfterAReconnectionIsCheckedAgain) {
    const auto chat = CWebSocketManager::Instance();
    Connect();
    chat->Request(CWebSocketChatResponseBase());
    ASSERT_TRUE(StepUntilReally([&] { return !chat->IsConnect(); }));
    PassSeconds(610);
    ASSERT_EQ(Service.Requests("etc/ping").size(), 1u);
    // The new socket opens, logs in, and this server hangs up on that frame too. On a slow machine all that can happen
    // while the ten minutes above are still passing, so the test waits for the hang-up itself.
    ASSERT_TRUE(StepUntilReally([&] { return Hangups == 2 && !chat->IsConnect(); }));
    PassSeconds(610);
    EXPECT_EQ(Service.Requests("etc/ping").size(), 2u);
}

TEST_F(ChatSocketTest, NothingReconnectsAfterLogout) {
    Connect();
    CNetwork::Instance()->Logout();
    CWebSocketManager::Instance()->Request(CWebSocketChatResponseBase());
    PassSeconds(610);
    EXPECT_TRUE(Service.Paths().empty());
}

TEST_F(ChatSocketTest, AFrameThatCannotBeReadMakesTheConnectionAgainAtOnce) {
    // The answer to the first frame comes cut short, on every connection.
    LoopbackPeer cutShort{[](PeerConnection& client) {
        if (!client.AcceptWebSocket() || !client.ReadFrame()) return;
        client.WriteFrame(R"({"ChannelID":5,"GuildChannelID":0,"Comm)");
        while (client.ReadFrame()) {
        }
    }};
    Service.Answer("etc/ping", "{}");
    CProjectSetting::CurrentServerData()->ChatServer = cutShort.Url("ws");
    const auto chat = CWebSocketManager::Instance();
    const Awaited<bool> open;
    chat->WebScocketConnect([open] { open.Set(); });
    ASSERT_TRUE(StepUntilReally([&] { return !open.KeepWaiting(); }));

    chat->Request(CWebSocketChatResponseBase());
    EXPECT_TRUE(StepUntilReally([&] { return !Service.Requests("etc/ping").empty(); }, 10));
}

TEST_F(ChatSocketTest, AMessageWithoutASocketIsDroppedAndTheConnectionIsCheckedAtOnce) {
    Service.Answer("etc/ping", "{}");
    CProjectSetting::CurrentServerData()->ChatServer = ChatServer.Url("ws");
    const auto chat = CWebSocketManager::Instance();
    ASSERT_FALSE(chat->IsConnect());
    chat->Request(CWebSocketChatResponseBase());
    EXPECT_TRUE(StepUntilReally([&] { return !Service.Requests("etc/ping").empty(); }, 10));
}
