// The title's requests, each answered once with what is not an answer: the player is told, the title starts again and
// leads to the lobby, and the lobby holds what those requests bring. One of the account's loads stands for them all.

#include "drive/driver.h"
#include "drive/monkey.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

struct TitleRequest {
    const char* name;
    const char* path;
    /// Whether the lobby holds what it brings, if that can be seen.
    bool (*loaded)() = nullptr;
};

const TitleRequest TitleRequests[] = {
    {"Pve", "dungeon/pveInfo", [] { return CDungeonDataManager::Instance().IsPveInitialized; }},
    {"Dungeons", "dungeon/info", [] { return CDungeonDataManager::Instance().IsInitialized; }},
    {"Version", "account/versionCheck"},
    {"Accounts", "account/accountList"},
    {"Maintenance", "account/maintenance"},
    {"Login", "account/login"},
    {"Tutorial", "user/tutorialInfo"},
};

class UnreadableTitleAnswer : public testing::TestWithParam<TitleRequest> {};

TEST_P(UnreadableTitleAnswer, IsToldAndTheTitleStillLeadsToTheLobby) {
    const TitleRequest& request = GetParam();
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    LocalServer& server = *driver.OwnServer();
    server.Inject({request.path, FaultKind::Garbage, 0, 1});

    std::vector<std::string> moves;
    int errors = 0;
    while (true) {
        try {
            ReachLobby(driver, 60, [&](std::string move) { moves.push_back(std::move(move)); });
            break;
        } catch (const DriveFailure& failure) {
            // The unreadable answer is logged as an error, which stops the driver where it was; it goes on from there.
            ASSERT_THAT(failure.what(), testing::HasSubstr("an error was logged")) << testing::PrintToString(moves);
            ASSERT_LE(++errors, 2) << failure.what();
        }
    }
    EXPECT_EQ(errors, 1) << "the unreadable answer went unnoticed";
    EXPECT_THAT(moves, testing::Contains(testing::HasSubstr("CUIMessageBox"))) << "the player was not told";
    EXPECT_GE(server.Count(request.path), 2) << "nothing asked again";
    if (request.loaded) EXPECT_TRUE(request.loaded());
}

// The server list, which nothing of the title can do without, unreachable more often than the automatic retries cover,
// or unreadable: the player is told, it is fetched again, and the title leads to the lobby.
struct ServerListFailure {
    const char* name;
    FaultKind kind;
    int times;
};

class FailedServerList : public testing::TestWithParam<ServerListFailure> {};

TEST_P(FailedServerList, IsToldAndFetchedAgainUntilTheLobby) {
    const ServerListFailure& failure = GetParam();
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    LocalServer& server = *driver.OwnServer();
    server.Inject({"ServerList.json", failure.kind, 0, failure.times});

    std::vector<std::string> moves;
    for (int errors = 0;;) {
        try {
            ReachLobby(driver, 60, [&](std::string move) { moves.push_back(std::move(move)); });
            break;
        } catch (const DriveFailure& failure) {
            // Each failed fetch logs its errors; the driver goes on from where it stopped.
            ASSERT_THAT(failure.what(), testing::HasSubstr("an error was logged")) << testing::PrintToString(moves);
            ASSERT_LE(++errors, 20) << failure.what();
        }
    }
    EXPECT_THAT(moves, testing::Contains(testing::HasSubstr("CUIMessageBox"))) << "the player was not told";
    EXPECT_GE(server.Count("ServerList.json"), failure.times + 1) << "the list was not fetched again";
}

INSTANTIATE_TEST_SUITE_P(SignIn, FailedServerList,
                         testing::Values(ServerListFailure{"Unreachable", FaultKind::HangUp, 5},
                                         ServerListFailure{"Unreadable", FaultKind::Garbage, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(SignIn, UnreadableTitleAnswer, testing::ValuesIn(TitleRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
