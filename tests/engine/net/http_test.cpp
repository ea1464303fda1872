/*
 * Sends real requests to small peers on this machine and checks what the caller, the peer and the
 * logger see. A test gives its peer a function that plays the server, starts a transfer and steps
 * the engine until the transfer is done, since callbacks come on the main thread. The outcome
 * tells how a transfer ended, and an answer such as 404 still counts as finished though not as a
 * success. Peers are declared before the transfers that use them, so they outlive them.
 */
#include "engine/net/http.h"
#include "engine/net/http_log.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>

#include "engine/scene/main_thread.h"
#include "support/engine_test.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"
#include "support/paths.h"

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Http : public EngineTest {
protected:
    HttpResponse Fetch(HttpRequest request) {
        // The transfer ends with this call, so its response is returned as a copy. A wait that
        // fails is recorded and the test goes on.
        const HttpTransfer transfer(std::move(request));
        EXPECT_TRUE(StepUntilReally([&] { return transfer.IsDone(); }));
        return transfer.Response();
    }

    // The answer's body is the request as it arrived, which lets a test check what was really
    // sent.
    static void Echo(PeerConnection& client) {
        client.WriteHttpResponse("200 Quite Fine", client.ReadHttpRequest().value_or(""), "ETag: \"v1\"\r\n");
    }

    // Reads until the client hangs up and sends no answer, so the transfer has to be ended from
    // the client's side.
    static void Stall(PeerConnection& client) { client.ReadToEnd(); }

    TemporaryFolder m_Folder;
};

TEST_F(Http, PostsAndCallsBackOnTheMainThreadWithNoVirtualTimeLost) {
    const LoopbackPeer peer(Echo);
    // The length is given because the text holds a zero byte, where a plain literal would end
    // after a.
    const std::string body("a\0b", 3);
    int calls = 0;
    // The value of header A holds a line break followed by what looks like another header; the
    // echoed request must show no such line.
    const HttpTransfer transfer({.Url = peer.Url() + "/x?y=1",
                                 .Method = HttpMethod::Post,
                                 .Headers = {{"Content-Type", "application/json"}, {"A", "1\r\nForged: 2"}},
                                 .Body = body},
                                [&](const HttpResponse&) { calls += IsMainThread(); });

    // 0.05 virtual seconds are three frames, so waiting for the peer's real answer must not use up
    // the virtual clock.
    ASSERT_TRUE(RunUntil([&] { return transfer.IsDone(); }, 0.05));
    const HttpResponse& response = transfer.Response();
    // The callback adds 1 only on the main thread, so a missing call or one on another thread
    // leaves 0, and a second call gives 2.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(response.Reason, "Quite Fine");
    EXPECT_EQ(response.Header("etag"), "\"v1\"");
    EXPECT_THAT(response.Body, StartsWith("POST /x?y=1 "));
    EXPECT_THAT(response.Body, HasSubstr("\r\nContent-Type: application/json\r\n"));
    EXPECT_THAT(response.Body, testing::Not(HasSubstr("\nForged")));
    EXPECT_THAT(response.Body, EndsWith("\r\n\r\n" + body));
}

TEST_F(Http, HeadGivesHeadersAndNoBody) {
    const LoopbackPeer peer(Echo);
    const HttpResponse response = Fetch({.Url = peer.Url(), .Method = HttpMethod::Head});
    EXPECT_EQ(response.Header("ETag"), "\"v1\"");
    EXPECT_EQ(response.Body, "");
}

TEST_F(Http, StreamsARedirectedDownloadToAFileAndCountsItsBytes) {
    const std::string bundle(700'000, 'z');
    const LoopbackPeer peer([&](PeerConnection& client) {
        if (client.ReadHttpRequest()->starts_with("GET /old"))
            client.WriteHttpResponse("302 Found", "moved", "Location: /new\r\n");
        else
            client.WriteHttpResponse("200 OK", bundle);
    });
    const HttpTransfer transfer({.Url = peer.Url() + "/old", .SaveTo = m_Folder / "new/bundle"});

    ASSERT_TRUE(StepUntilReally([&] { return transfer.IsDone(); }));
    EXPECT_TRUE(transfer.Response().Succeeded());
    // The 5 bytes of the redirect's own body are not counted.
    EXPECT_EQ(transfer.BytesReceived(), 700'000);
    EXPECT_EQ(transfer.BytesExpected(), 700'000);
    EXPECT_EQ(std::filesystem::file_size(m_Folder / "new/bundle"), 700'000u);
}

TEST_F(Http, TellsFailuresApartAndLeavesNoFile) {
    const RefusingPort refusing;
    // Connections are taken but not answered: over https the handshake hangs and the connect limit
    // of 0.2 applies, over http the request hangs and the whole limit of 1.5 does.
    const LoopbackPeer silent(Stall);
    const LoopbackPeer missing([](PeerConnection& client) {
        client.ReadHttpRequest();
        client.WriteHttpResponse("404 Not Found", "no");
    });
    const LoopbackPeer cutting([](PeerConnection& client) {
        client.ReadHttpRequest();
        client.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this");
    });

    const struct {
        const char* Name;
        HttpRequest Request;
        HttpOutcome Outcome;
        // Status stays 0 unless the transfer finishes, so the cut body reports 0 although its peer
        // sent 200.
        int Status = 0;
    } cases[] = {
        {"refused", {.Url = refusing.Url()}, HttpOutcome::Error},
        {"cut body", {.Url = cutting.Url()}, HttpOutcome::Error},
        {"not http", {.Url = "file:///etc/passwd"}, HttpOutcome::Error},
        {"no handshake", {.Url = silent.Url("https"), .ConnectTimeout = 0.2}, HttpOutcome::ConnectionTimedOut},
        {"no answer", {.Url = silent.Url(), .Timeout = 1.5}, HttpOutcome::TimedOut},
        {"error status", {.Url = missing.Url()}, HttpOutcome::Finished, 404},
    };
    for (auto [name, request, outcome, status] : cases) {
        SCOPED_TRACE(name);
        request.SaveTo = m_Folder / "download";
        const HttpResponse response = Fetch(request);
        EXPECT_EQ(response.Outcome, outcome);
        EXPECT_EQ(response.Status, status);
        EXPECT_FALSE(response.Succeeded());
        EXPECT_NE(response.Error, "");
        EXPECT_FALSE(std::filesystem::exists(request.SaveTo));
    }
}

TEST_F(Http, AFileThatCannotBeWrittenIsNoSuccess) {
    const LoopbackPeer peer(Echo);
    std::ofstream(m_Folder / "file") << "in the way";
    EXPECT_EQ(Fetch({.Url = peer.Url(), .SaveTo = m_Folder / "file/below"}).Outcome, HttpOutcome::Error);
}

TEST_F(Http, AbortingCallsBackOnceAndLettingGoNever) {
    const LoopbackPeer peer(Stall);
    std::vector<HttpOutcome> outcomes;
    const auto record = [&](const HttpResponse& response) { outcomes.push_back(response.Outcome); };
    // This transfer is unnamed and destroyed at once, which lets it go while its peer is still
    // silent, so it must record nothing.
    HttpTransfer({.Url = peer.Url()}, record);
    HttpTransfer aborted({.Url = peer.Url()}, record);
    aborted.Abort();
    aborted.Abort();

    // Waits for the transfer let go as well, then steps once more so that a late callback would
    // show up before the check.
    ASSERT_TRUE(StepUntilReally([&] { return aborted.IsDone() && OutstandingIo::Count() == 0; }));
    Step();
    EXPECT_EQ(outcomes, std::vector{HttpOutcome::Aborted});
}

TEST_F(Http, SendsNothingToAPeerWhoseCertificateIsNotTrusted) {
    const auto certificate = m_Folder / "peer.pem";
    std::atomic<int> requests = 0;
    const LoopbackPeer peer(
        [&](PeerConnection& client) {
            // A client that breaks off during the handshake sends no request and is not counted.
            if (!client.ReadHttpRequest()) return;
            ++requests;
            client.WriteHttpResponse("200 OK", "secret");
        },
        certificate);
    const std::string otherName = "https://localhost:" + std::to_string(peer.Port());

    EXPECT_THAT(Fetch({.Url = peer.Url("https")}).Error, HasSubstr("certificate"));
    // Trusting the certificate is not enough: it must also fit the name asked for, and this
    // address uses localhost.
    EXPECT_EQ(Fetch({.Url = otherName, .TrustedCertificates = certificate}).Outcome, HttpOutcome::Error);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(Fetch({.Url = peer.Url("https"), .TrustedCertificates = certificate}).Body, "secret");
}

TEST(PlainAddresses, PlainHttpAndWsGoOnlyToThisMachine) {
    // What counts is the host itself: the last three cases only look local, as their host ends in
    // game.example or is what follows the @.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8750/api", true},
        {"http://127.8.9.1/", true},
        {"ws://localhost:8750/Chat", true},
        {"http://LOCALHOST/", true},
        {"ws://[::1]:80/Pvp", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"https://game.example/api", true},
        {"wss://10.1.2.3/Chat", true},
        {"http://game.example/api", false},
        {"ws://game.example/Chat", false},
        {"http://10.0.0.1:8750/", false},
        {"http://0.0.0.0/", false},
        {"HTTP://192.168.1.2/", false},
        {"ws://[::2]/", false},
        {"http://127.0.0.1.game.example/", false},
        {"http://localhost.game.example/", false},
        {"http://127.0.0.1@game.example/", false},
    };
    for (const auto& [url, allowed] : cases) {
        const auto refusal = RefusePlainAddress(url);
        EXPECT_EQ(!refusal, allowed) << url;
        if (refusal) EXPECT_THAT(*refusal, testing::AnyOf(HasSubstr("use https"), HasSubstr("use wss"))) << url;
    }
}

TEST_F(Http, PlainHttpIsNotSentToAnotherAddressNorRedirectedThere) {
    std::atomic<int> asked = 0;
    const LoopbackPeer elsewhere([&](PeerConnection& client) { asked += client.ReadHttpRequest().has_value(); });
    // 0.0.0.0 reaches this machine too, but it is not a loopback address, so it stands for another machine here.
    const std::string other = fmt::format("http://0.0.0.0:{}/", elsewhere.Port());
    const LoopbackPeer redirecting([&](PeerConnection& client) {
        if (client.ReadHttpRequest()) client.WriteHttpResponse("302 Found", "", "Location: " + other + "\r\n");
    });

    // The first address is refused at once, the second when its redirect points to the first;
    // neither may reach the listening peer.
    for (const std::string& url : {other, redirecting.Url() + "/moved"}) {
        const HttpResponse response = Fetch({.Url = url});
        EXPECT_EQ(response.Outcome, HttpOutcome::Error) << url;
        EXPECT_THAT(response.Error, HasSubstr("use https")) << url;
    }
    EXPECT_EQ(asked, 0);
}

namespace {

struct RecordingHttpLogger : HttpLogger {
    std::vector<std::string> Lines;
    void Verbose(std::string_view division, std::string_view message) override { Add("V", division, message); }
    void Information(std::string_view division, std::string_view message) override { Add("I", division, message); }
    void Warning(std::string_view division, std::string_view message) override { Add("W", division, message); }
    void Error(std::string_view division, std::string_view message) override { Add("E", division, message); }
    void Exception(std::string_view division, std::string_view message, const std::exception*) override {
        Add("X", division, message);
    }
    void Add(std::string_view level, std::string_view division, std::string_view message) {
        Lines.push_back(std::string(level) + " " + std::string(division) + " " + std::string(message));
    }
};

}  // namespace

TEST_F(Http, TellsItsLoggerOfEachTransferThatEndsButOfNoneLetGo) {
    RecordingHttpLogger logger;
    // The logger is a local object and is set by address, so it must be taken back before the test
    // returns.
    SetHttpLogger(&logger);
    const LoopbackPeer peer(Echo);
    const RefusingPort refusing;
    Fetch({.Url = peer.Url()});
    Fetch({.Url = refusing.Url()});
    {
        const LoopbackPeer silent(Stall);
        // Aborted by its owner, this transfer adds no line; it is destroyed before its peer, being
        // declared later.
        HttpTransfer dropped({.Url = silent.Url()});
        dropped.Abort();
        EXPECT_TRUE(StepUntilReally([&] { return dropped.IsDone(); }));
    }
    SetHttpLogger(nullptr);
    ASSERT_EQ(logger.Lines.size(), 2);
    EXPECT_THAT(logger.Lines[0], testing::StartsWith("V HTTPRequest " + peer.Url() + " answered 200"));
    EXPECT_THAT(logger.Lines[1], testing::StartsWith("W HTTPRequest " + refusing.Url() + " found no answer: "));
}
