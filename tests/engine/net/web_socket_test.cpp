/*
 * Runs a web socket client against scripted peers on the local machine. A test gives the peer a
 * script, opens the socket through Connect, steps the engine until a state or a number of calls is
 * reached, and compares the logged calls in order. The callbacks and the test body share m_Calls
 * and m_Reason, so the log also shows which callbacks ran and on which thread.
 */
#include "engine/net/web_socket.h"

#include <gmock/gmock.h>

#include <atomic>

#include "engine/scene/main_thread.h"
#include "support/engine_test.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"
#include "support/paths.h"

using testing::ElementsAre;

class WebSockets : public EngineTest {
protected:
    void Connect(WebSocketOptions options) {
        // The old socket goes before the log is cleared, so none of its callbacks can write into
        // the log of the new one.
        m_Socket.reset();
        m_Calls.clear();
        // This replaces callbacks the caller has set; a test that needs its own must emplace the
        // socket itself.
        options.OnOpen = [this] { Record("open"); };
        options.OnMessage = [this](const std::string& text) { Record(text); };
        options.OnError = [this](const std::string&) { Record("error"); };
        options.OnClosed = [this](int code, const std::string& reason) {
            Record("closed " + std::to_string(code));
            m_Reason = reason;
        };
        m_Socket.emplace(std::move(options));
    }

    // A call on another thread is logged under other words, so the comparison of the log fails
    // without a separate check.
    void Record(std::string call) { m_Calls.push_back(IsMainThread() ? call : "off the main thread"); }

    bool WaitUntilClosed() {
        return StepUntilReally([&] { return m_Socket->State() == WebSocketState::Closed; });
    }

    static void EchoFrames(PeerConnection& client) {
        if (!client.AcceptWebSocket()) return;
        while (const auto text = client.ReadFrame()) client.WriteFrame(*text);
    }

    std::optional<WebSocket> m_Socket;
    std::vector<std::string> m_Calls;
    // Connect does not clear this, so read it after the present socket has closed.
    std::string m_Reason;
};

TEST_F(WebSockets, CarriesTextsInOrderMeasuresLatencyAndCloses) {
    const LoopbackPeer peer(EchoFrames);
    // More than 65,535 bytes, so the length does not fit the 16-bit field of a web socket frame.
    const std::string large(100'000, 'x');
    Connect({.Url = peer.Url("ws") + "/chat"});
    // Both texts are handed over while the socket is still connecting, so they have to be held
    // until it opens.
    m_Socket->Send("안녕");
    m_Socket->Send(large);
    EXPECT_EQ(m_Socket->State(), WebSocketState::Connecting);

    ASSERT_TRUE(StepUntilReally([&] { return m_Calls.size() == 3 && m_Socket->Latency(); }));
    m_Socket->Close();
    m_Socket->Send("too late");
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_THAT(m_Calls, ElementsAre("open", "안녕", large, "closed 1000"));
}

TEST_F(WebSockets, ReportsThePeersCodeAndReason) {
    const LoopbackPeer peer([](PeerConnection& client) {
        client.AcceptWebSocket();
        client.CloseWebSocket(4001, "bye");
    });
    Connect({.Url = peer.Url("ws")});
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_THAT(m_Calls, ElementsAre("open", "closed 4001"));
    EXPECT_EQ(m_Reason, "bye");
}

TEST_F(WebSockets, AConnectionThatCannotBeMadeIsAnErrorThenAClose) {
    const RefusingPort refusing;
    const LoopbackPeer silent([](PeerConnection& client) { client.ReadToEnd(); });
    const LoopbackPeer plainHttp([](PeerConnection& client) {
        client.ReadHttpRequest();
        client.WriteHttpResponse("200 OK", "hello");
    });
    // In order: a refused port, a peer that stays silent until ConnectTimeout ends the attempt, an
    // answer of 200 instead of an upgrade, the same peer under its default scheme, and text that
    // is no address. Code 1006 stands for a close without a close frame.
    for (const std::string& url :
         {refusing.Url("ws"), silent.Url("ws"), plainHttp.Url("ws"), plainHttp.Url(), std::string("::")}) {
        Connect({.Url = url, .ConnectTimeout = 0.3});
        ASSERT_TRUE(WaitUntilClosed()) << url;
        EXPECT_THAT(m_Calls, ElementsAre("error", "closed 1006")) << url;
    }
}

TEST_F(WebSockets, ALostConnectionIsAnErrorThenAClose) {
    const LoopbackPeer::Script endings[] = {
        [](PeerConnection& client) { client.Write("\x81\x20 cut frame"); },
        [](PeerConnection& client) { client.Write("\xFF\xFF no frame at all"); },
        [](PeerConnection& client) { client.ReadToEnd(); },
    };
    for (const auto& ending : endings) {
        const LoopbackPeer peer([&](PeerConnection& client) {
            client.AcceptWebSocket();
            ending(client);
        });
        // The last script keeps the line open but answers nothing, so unanswered pings are what
        // reveals the loss.
        Connect({.Url = peer.Url("ws"), .PingInterval = 0.1});
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_THAT(m_Calls, ElementsAre("open", "error", "closed 1006"));
    }
}

TEST_F(WebSockets, LettingGoInsideACallbackHangsUpAndCallsNothingMore) {
    // Declared before the peer, whose script writes to it and so must end first.
    std::atomic<bool> hungUp = false;
    const LoopbackPeer peer([&](PeerConnection& client) {
        client.AcceptWebSocket();
        client.WriteFrame("one");
        client.WriteFrame("two");
        hungUp = !client.ReadFrame();
    });
    m_Socket.emplace(WebSocketOptions{.Url = peer.Url("ws"), .OnMessage = [this](const std::string& text) {
                                          // The socket is destroyed while its own callback runs;
                                          // the capture and the text must still be usable in the
                                          // next line.
                                          m_Socket.reset();
                                          Record(text);
                                      }});
    ASSERT_TRUE(StepUntilReally([&] { return hungUp.load(); }));
    // One more step gives "two" a chance to arrive wrongly.
    Step();
    EXPECT_THAT(m_Calls, ElementsAre("one"));
}

TEST_F(WebSockets, ChecksTheCertificateAndItsName) {
    const TemporaryFolder folder;
    const LoopbackPeer peer(EchoFrames, folder / "peer.pem");
    const std::string otherName = "wss://localhost:" + std::to_string(peer.Port());
    // The first trusts no matching certificate; the second trusts the right one but asks for the
    // peer under another name.
    for (const WebSocketOptions& refused :
         {WebSocketOptions{.Url = peer.Url("wss")},
          WebSocketOptions{.Url = otherName, .TrustedCertificates = folder / "peer.pem"}}) {
        Connect(refused);
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_THAT(m_Reason, testing::HasSubstr("certificate"));
    }

    Connect({.Url = peer.Url("wss"), .TrustedCertificates = folder / "peer.pem"});
    m_Socket->Send("hello");
    ASSERT_TRUE(StepUntilReally([&] { return m_Calls.size() == 2; }));
    EXPECT_THAT(m_Calls, ElementsAre("open", "hello"));
}
