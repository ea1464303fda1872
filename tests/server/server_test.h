#pragma once

#include "assets/content_test.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/wire/deck_records.h"
#include "player/player.h"
#include "server/local_server.h"
#include "server/refusal.h"

/// A server process and the folder of its accounts.
struct ServerProcess {
    TemporaryFolder Folder;
    LocalServer Server{Folder.Path()};
};

/// The real client with the sample content and no windows, and a server process of its own. Nobody is signed in.
/// A refusal that no answer class handles logs an error, which the test has to claim.
class SignedOutServerTest : public ContentTest {
protected:
    /// A suite of many short tests may share one server, whose start costs more than most of them: each then signs in
    /// as a `Guest` of its own. Its faults are mended first.
    explicit SignedOutServerTest(std::shared_ptr<ServerProcess> process = std::make_shared<ServerProcess>());

    /// Sends a request and steps until it is done.
    template <class R>
    NetworkRequest<typename R::Answer> Send(R request, NetworkServiceType service = NetworkServiceType::GameService) {
        const auto sent = CNetwork::Request(service, std::move(request));
        EXPECT_TRUE(RunUntil([&] { return sent.IsDone(); })) << R::Path << " did not end";
        return sent;
    }

    /// Signs in as the guest with that token, who is new the first time, and loads the account.
    void SignIn(const std::string& token);
    void SignIn() { SignIn(Guest); }

    /// Runs the user-information chain.
    void LoadAccount();

    /// Has the server grant something, and loads the account.
    void Grant(REWARD_ITEM_TYPE type, int id, int amount = 1);

    /// A receipt of the store, which lives with the server, for a payment of that product.
    std::string StoreReceipt(int productID);

    /// Fails unless the client's name, experience, currencies, tickets, characters, pieces and items are the server's.
    void ExpectAgreement();

    /// The first four characters that the player owns, as a battle's start names its team.
    static WSDeckData Team();

    /// A play time in which any stage of the sample game can be won.
    static constexpr int WonPlayTime = 60000;

    std::shared_ptr<ServerProcess> Process;
    TemporaryFolder& ServerFolder = Process->Folder;
    LocalServer& Local = Process->Server;
    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    /// Who `SignIn()` signs in.
    std::string Guest = "first guest";
};

/// The same, signed in, with the starter account in `CPlayer`.
class ServerTest : public SignedOutServerTest {
protected:
    ServerTest() { SignIn(); }
    ServerTest(std::shared_ptr<ServerProcess> process, std::string guest) : SignedOutServerTest(std::move(process)) {
        Guest = std::move(guest);
        SignIn();
    }

    /// Loads the lobby scene as a player lands in it after signing in: whether its start ended and its loading screen
    /// went.
    [[nodiscard]] bool EnterLobbyScene();

    /// Sends a request that the server must refuse, and answers the prompts that tell the player so.
    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(std::move(request));
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }
};
