#include "drive/monkey.h"

#include "drive/driver.h"
#include "drive/screen.h"
#include "engine/scene/engine.h"
#include "server/local_server.h"
#include "support/paths.h"
#include "ui/framework/ui_manager.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using testing::HasSubstr;

TEST(Monkey, PlaysAtRandomFromTheLobbyAndAlwaysFindsItsWayBack) {
    const TemporaryFolder folder;
    DriveOptions options{.content = SourcePath("content")};
    options.monkey = 120;
    options.app.engine.seed = 7;
    options.figures = folder / "figures.tsv";
    std::ostringstream output;

    if (const std::optional<std::string> failure = PlayMonkey(options, output)) FAIL() << *failure;
    EXPECT_THAT(output.str(), HasSubstr("action 100: back in the lobby"));
    // One life: the monkey never confirms quitting.
    EXPECT_THAT(output.str(), HasSubstr("120 actions in 1 launches"));
    EXPECT_THAT(output.str(), HasSubstr("agreed with the server"));
    // What it opened, counted; the lobby, found again at each return, among them.
    EXPECT_THAT(
        output.str(),
        testing::ContainsRegex("windows opened: [0-9]+ times, [0-9]+ different\n(  C[A-Za-z]+ [0-9]+\n)*  CUILobby "));
    // A sample at each return to the lobby, too few to judge.
    std::ifstream figures(folder / "figures.tsv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(figures, line);) lines.push_back(line);
    EXPECT_THAT(lines, testing::ElementsAre(testing::StartsWith("at\t"), testing::StartsWith("action 50\t"),
                                            testing::StartsWith("action 100\t"), testing::StartsWith("action 120\t")));
    EXPECT_THAT(output.str(), HasSubstr("figures: 3 samples, too few to judge"));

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

/// A short run from each hub: the account that has it walks there from the lobby, plays at random, and comes back to
/// the hub after each return to the lobby.
class MonkeyFromHub : public testing::TestWithParam<std::string> {};

TEST_P(MonkeyFromHub, PlaysThereAndAlwaysFindsItsWayBack) {
    DriveOptions options{.content = SourcePath("content")};
    options.hub = GetParam();
    options.monkey = 60;
    options.app.engine.seed = 3;
    std::ostringstream output;

    if (const std::optional<std::string> failure = PlayMonkey(options, output)) FAIL() << *failure << output.str();
    EXPECT_THAT(output.str(), HasSubstr("action 50: back in the lobby\naction 50: in the ")) << output.str();
    EXPECT_THAT(output.str(), HasSubstr("60 actions in")) << output.str();
}

INSTANTIATE_TEST_SUITE_P(Hubs, MonkeyFromHub,
                         testing::Values("home-base", "guild", "monad-gate", "events", "remains", "towers"),
                         [](const testing::TestParamInfo<std::string>& hub) {
                             std::string name = hub.param;
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

TEST(Monkey, AnUnknownHubIsRefused) {
    DriveOptions options{.content = SourcePath("content")};
    options.hub = "harbour";
    options.monkey = 1;
    std::ostringstream output;
    EXPECT_THROW(PlayMonkey(options, output), std::invalid_argument);
}

TEST(Monkey, ALockLeftHeldInTheLobbyIsNamed) {
    DriveOptions options{.content = SourcePath("content")};
    std::ostringstream output;
    Driver driver(options, output);
    ReachLobby(driver, 60);
    EXPECT_THAT(LocksLeftHeld(driver), testing::IsEmpty());

    CUIManager::Instance().LockWindows(true);
    EXPECT_THAT(LocksLeftHeld(driver), testing::Contains(HasSubstr("CUILobby is locked 1 times")));
    CUIManager::Instance().LockWindows(false);
    EXPECT_THAT(LocksLeftHeld(driver), testing::IsEmpty());
}

TEST(Monkey, AnswersTheQuestionToQuitAsAPlayerWhoStays) {
    DriveOptions options{.content = SourcePath("content")};
    std::ostringstream output;
    Driver driver(options, output);
    ReachLobby(driver, 60);
    EXPECT_FALSE(StayInTheGame(driver));

    // The lobby's back key asks whether to quit; the answer leaves the game running, in the lobby.
    driver.Execute("back");
    driver.Step(30);
    ASSERT_TRUE(StayInTheGame(driver));
    driver.Step(30);
    EXPECT_FALSE(Engine::Current().IsQuitting());
    EXPECT_FALSE(StayInTheGame(driver));
    EXPECT_TRUE(ShownNodes::Find("CUIMessageBox/No").empty());
    EXPECT_FALSE(ShownNodes::Find("CUILobby/AdventureButton").empty());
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
