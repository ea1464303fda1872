/*
 * Runs a real host on a loopback port and talks to it over plain sockets, checking malformed
 * requests, read timeouts, the connection limit and processor use. The host loops on its own
 * thread while the test thread acts as the client, so a test sees only what comes back over the
 * wire and that thread's processor clock. Log escaping and the store of kept answers are tested
 * without a host.
 */
#include "server/host.h"
#include "server/accounts.h"
#include "server/database.h"
#include "support/engine_test.h"
#include "support/loopback_peer.h"
#include "support/paths.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

using Clock = std::chrono::steady_clock;

/// A host on its own thread that answers every request with "fine".
class HostTest : public EngineTest {
protected:
    explicit HostTest(HostLimits limits = {.ReadSeconds = 0.3, .MostConnections = 4}) : m_Host(0, limits) {
        // Set before the thread starts, so Run never begins without a handler.
        m_Host.OnRequest = [](const HostRequest& request) { return HostReply{.Body = "fine " + request.Path}; };
        m_Thread = std::jthread([this] {
            pthread_getcpuclockid(pthread_self(), &m_HostClock);
            m_Host.Run();
        });
    }

    ~HostTest() override {
        // Stop has to come first, because the join waits until Run returns; the join in turn keeps
        // m_Host alive until its thread is done.
        m_Host.Stop();
        m_Thread.join();
    }

    PeerConnection Connect() { return PeerConnection::To(m_Host.Port()); }

    std::string Ask(std::string_view path) {
        PeerConnection client = Connect();
        // Asking for the close lets ReadToEnd finish with the reply instead of waiting on a
        // connection kept open.
        client.Write(fmt::format("GET {} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", path));
        return client.ReadToEnd();
    }

    /// Processor seconds of the host's thread.
    double HostSeconds() const {
        timespec used{};
        // This clock advances only while the host's thread is running on a processor, so time
        // spent blocked adds nothing.
        clock_gettime(m_HostClock, &used);
        return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
    }

    Host m_Host;
    clockid_t m_HostClock{};
    std::jthread m_Thread;
};

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// A connection that sends nothing, until it is closed.
class Silent {
public:
    explicit Silent(int port) : m_Socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(uint16_t(port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // A copy would close the same descriptor twice.
    Silent(const Silent&) = delete;
    ~Silent() { close(m_Socket); }

private:
    int m_Socket;
};

class KeptAnswersTest : public EngineTest {};

}  // namespace

TEST_F(HostTest, ARequestThatIsNotHttpTooBigOrWithTooLongAHeaderIsAnsweredAndClosed) {
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"not http", "HELLO THERE\r\n\r\n", "HTTP/1.1 400 "},
        {"a bad target", "GET /a b HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 "},
        {"a bad length", "POST /api/x HTTP/1.1\r\nContent-Length: many\r\n\r\n", "HTTP/1.1 400 "},
        {"too big", "POST /api/x HTTP/1.1\r\nContent-Length: 100000000\r\n\r\n", "HTTP/1.1 413 "},
        {"a long header", "GET / HTTP/1.1\r\nCookie: " + std::string(20000, 'c') + "\r\n\r\n", "HTTP/1.1 431 "},
    };
    for (const auto& [name, request, status] : cases) {
        SCOPED_TRACE(name);
        PeerConnection client = Connect();
        client.Write(request);
        const std::string answer = client.ReadToEnd();
        EXPECT_THAT(answer, StartsWith(status));
        EXPECT_THAT(answer, HasSubstr("Connection: close"));
    }
    // The five bad requests must leave the host able to serve the next client.
    EXPECT_THAT(Ask("/after"), HasSubstr("fine /after"));
}

TEST_F(HostTest, ASilentOrHalfSentRequestIsHungUpOn) {
    // The second request lacks the empty line that ends its headers, so it never becomes complete.
    // Both run into the 0.3 second read limit and are closed without a status line; 5 seconds
    // leaves room for a slow machine.
    for (const std::string sent : {"", "GET /slow HTTP/1.1\r\nHost: x\r\n"}) {
        const auto start = Clock::now();
        PeerConnection client = Connect();
        client.Write(sent);
        EXPECT_EQ(client.ReadToEnd(), "");
        EXPECT_LT(SecondsSince(start), 5);
    }
}

TEST_F(HostTest, PastTheLimitANewConnectionTakesThePlaceOfAnIdleOneWithoutSpinning) {
    std::vector<std::unique_ptr<Silent>> idle;
    // Fifty connections against a limit of four; the vector keeps the client ends open until the
    // test is over.
    for (int i = 0; i < 50; ++i) idle.push_back(std::make_unique<Silent>(m_Host.Port()));

    const double before = HostSeconds();
    // A host that spins would burn about 0.2 processor seconds here, twice the 0.1 allowed below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    EXPECT_THAT(Ask("/next"), HasSubstr("fine /next"));
    EXPECT_LT(SecondsSince(start), 1) << "it waited for the idle ones to time out";
    EXPECT_LT(HostSeconds() - before, 0.1);
}

TEST(PrintableTest, ControlCharactersCannotStartALineOfTheLog) {
    EXPECT_EQ(Printable("/api/user/info"), "/api/user/info");
    EXPECT_EQ(Printable("/x\n2026-01-01 [error] forged\r\t\x01\x7f/é"),
              "/x\\n2026-01-01 [error] forged\\r\\t\\x01\\x7f/é");
}

TEST_F(KeptAnswersTest, OnlyTheLatestAnswersOfASessionAreKept) {
    // Declared before the database, so the database is destroyed first, while its folder still
    // exists.
    const TemporaryFolder folder;
    Database database(folder / "accounts.sqlite");
    Accounts::CreateTables(database);
    database.Run("INSERT INTO users (identity, password) VALUES ('local:mira', '')");
    const int64_t uid = database.LastInsertedId();

    constexpr int Sent = 500;
    for (int nonce = 1; nonce <= Sent; ++nonce) {
        Accounts::Transact(database, [&](Accounts& accounts) {
            const Account& account = accounts.Of(uid);
            accounts.KeepAnswer(account, nonce, "user/info", "answer " + std::to_string(nonce));
            // A request that is sent again at once still finds its first answer.
            EXPECT_EQ(accounts.KeptAnswer(account, nonce, "user/info"), "answer " + std::to_string(nonce));
        });
    }
    Accounts::Transact(database, [&](Accounts& accounts) {
        const Account& account = accounts.Of(uid);
        EXPECT_EQ(accounts.KeptAnswer(account, 1, "user/info"), std::nullopt);
        // Answer 490 must survive, and 490 to 500 are 11 answers, so keeping anywhere from the
        // latest 11 up to 100 passes.
        EXPECT_EQ(accounts.KeptAnswer(account, Sent - 10, "user/info"), "answer " + std::to_string(Sent - 10));
    });
    const auto rows = database.Run("SELECT COUNT(*) FROM answers");
    EXPECT_LE(std::stoi(rows.at(0).at(0)), 100);
}
