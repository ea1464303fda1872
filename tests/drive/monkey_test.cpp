#include "drive/monkey.h"

#include "drive/driver.h"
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
