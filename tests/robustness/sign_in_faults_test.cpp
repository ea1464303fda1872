// The title's own reads after the sign-in, each answered once with what is not an answer: the player is told, the
// title still leads to the lobby, and the lobby holds what those reads bring.

#include "drive/driver.h"
#include "drive/monkey.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

struct TitleRead {
    const char* name;
    const char* path;
    bool (*loaded)();
};

const TitleRead TitleReads[] = {
    {"Pve", "dungeon/pveInfo", [] { return CDungeonDataManager::Instance().IsPveInitialized; }},
    {"Dungeons", "dungeon/info", [] { return CDungeonDataManager::Instance().IsInitialized; }},
};

class UnreadableTitleRead : public testing::TestWithParam<TitleRead> {};

TEST_P(UnreadableTitleRead, IsToldAndTheTitleStillLeadsToTheLobby) {
    const TitleRead& read = GetParam();
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    LocalServer& server = *driver.OwnServer();
    server.Inject({read.path, FaultKind::Garbage, 0, 1});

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
    EXPECT_GE(server.Count(read.path), 2) << "nothing asked again for what the title could not read";
    EXPECT_TRUE(read.loaded());
}

INSTANTIATE_TEST_SUITE_P(SignIn, UnreadableTitleRead, testing::ValuesIn(TitleReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
