#include "drive/monkey.h"

#include "drive/driver.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::HasSubstr;

TEST(Monkey, PlaysAtRandomFromTheLobbyAndAlwaysFindsItsWayBack) {
    DriveOptions options{.content = SourcePath("content")};
    options.monkey = 120;
    options.app.engine.seed = 7;
    std::ostringstream output;

    if (const std::optional<std::string> failure = PlayMonkey(options, output)) FAIL() << *failure;
    EXPECT_THAT(output.str(), HasSubstr("action 100: back in the lobby"));
    EXPECT_THAT(output.str(), HasSubstr("120 actions in"));

    // The server that it started kept time with the game, or the game would offer what the server holds is not due.
    const std::string_view clock = "the server's clock at the end: ";
    const std::string text = output.str();
    const size_t at = text.find(clock);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t from = at + clock.size();
    const std::optional<DateTime> end = DateTime::Parse(text.substr(from, text.find('\n', from) - from));
    ASSERT_TRUE(end) << text;
    EXPECT_GT(*end, LocalServer::StartTime().AddSeconds(60)) << text;
}

TEST(Monkey, AScreenWithoutAWayToTheLobbyFails) {
    DriveOptions options{
        .show = "ControlSheet", .content = SourcePath("content"), .extraContent = {SourcePath("tests/fixtures/sheet")}};
    std::ostringstream output;
    Driver driver(options, output);

    try {
        ReachLobby(driver, 5);
        ADD_FAILURE() << "the sheet has no lobby";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("out of reach after 5 backs and taps"));
    }
}

}  // namespace
