#include "drive/monkey.h"

#include "drive/driver.h"
#include "drive/screen.h"
#include "engine/scene/engine.h"
#include "engine/services/social_sign_in.h"
#include "server/local_server.h"
#include "support/paths.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // Now and then it goes on into the remains or a tower, as a player does from the lobby.
    EXPECT_THAT(output.str(), HasSubstr("action 50: in the remains\n"));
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
    // A battle under way at the fiftieth action puts the return off (by up to 400 actions); the seed is one whose
    // first visit ends outside a battle at every hub, so that the way back to the hub is seen within the sixty.
    options.app.engine.seed = 8;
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

TEST(Monkey, AFaultIsWrittenBesideTheFiguresAsItHappens) {
    const TemporaryFolder folder;
    DriveOptions options{
        .show = "ControlSheet", .content = SourcePath("content"), .extraContent = {SourcePath("tests/fixtures/sheet")}};
    options.monkey = 10;
    options.figures = folder / "figures.tsv";
    std::ostringstream output;

    const std::optional<std::string> failure = PlayMonkey(options, output);
    ASSERT_TRUE(failure);
    EXPECT_THAT(output.str(), HasSubstr("the lobby is out of reach after 60 backs and taps (fault-1.txt)"));
    std::ifstream file(folder / "fault-1.txt");
    ASSERT_TRUE(file);
    const std::string kept{std::istreambuf_iterator<char>(file), {}};
    // The same account as at the end, with where the game stood: the windows, and each control with where a finger
    // reaches it or what is in the way.
    EXPECT_THAT(*failure, HasSubstr(kept));
    EXPECT_THAT(kept, HasSubstr("\nTop window: none\n"));
    EXPECT_THAT(kept, HasSubstr("\nHolding input: nothing\n"));
    EXPECT_THAT(kept, testing::ContainsRegex("\n  Stage/ControlSheet/[A-Za-z/]*/First reached at [0-9]+, [0-9]+\n"));
    EXPECT_THAT(kept, HasSubstr("\n  Stage/ControlSheet/Body/Footer/Box/Covered: it is covered by "
                                "Stage/ControlSheet/Body/Footer/Box/Cover\n"));
    EXPECT_THAT(kept, HasSubstr("On screen:\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "fault-2.txt"));
}

TEST(Monkey, LeavesTheScreensWhoseWayOutIsNotTheirClose) {
    struct Case {
        std::string_view name;
        std::string_view script;
    };
    const Case cases[] = {
        // A fight given up at once has dealt no damage, and the result's save only says so: the way back is its
        // discard.
        {"a world boss result with no damage", R"(start-as raids-worldboss-played
lobby 60
wait EventRollingBanner/BannerList
seconds 1
drag EventRollingBanner/BannerList -344 0
seconds 1
tap EventRollingBanner/WORLD_BOSS
tap CUIWorldBossMain/EnterBattle
tap CUIWorldBossMain/AutoSetting
seconds 1
tap CUIWorldBossMain/StartBattle
wait LoadingCanvas
gone LoadingCanvas
seconds 3
tap CHudOptionPanel/Pause
tap CUIPause/GiveUp
tap CUIMessageBox/Yes
wait CUIResultWindow/m_WorldBossSaveDataButton
expect CUIResultWindow/m_TotalDamageText "0"
lobby 40
)"},
        // The real-time draft is left only by giving the match up, which its close and the back key ask about.
        {"a real-time draft", R"(timeout 120
start-as pvp-realtime
lobby 60
tap AllMenu
wait CUIMenu/MenuPvp
seconds 1
tap CUIMenu/MenuPvp
wait CUIPvpLobby/MasterTile
seconds 1
tap CUIPvpLobby/MasterTile
tap CUIPvpRealtime/WeekConfirm
tap CUIPvpRealtime/FirstRewardOK
gone CUIPvpRealtime/FirstRewardPopup
seconds 1
tap CUIPvpRealtime/MatchStart
wait CUIPvpDraft/FreeBan/CharacterList/Hero
seconds 1
lobby 40
)"},
        // A monad gate route's end has no close and takes no back key: it is left by its choices.
        {"a monad gate route's end", R"(start-as monad-gate-ending
lobby 60
tap AllMenu
wait CUIMenu/MenuAdventurePage
seconds 1
tap CUIMenu/MenuAdventurePage
wait CUIEventRewardPopup/Later
tap CUIEventRewardPopup/Later
gone CUIEventRewardPopup
seconds 2
tap CUIAdventurePage/MonadGateButton
wait CUIMonadGateNodeMain/Map
seconds 3
tap CUIMonadGateNodeMain/Node8_5
wait CUIMonadGateNodeFinishPopup/Finish
seconds 4
lobby 40
)"},
        // A Japanese player's shop asks for the birth date, and its close asks whether to leave the shop without one.
        {"the shop's birth date", R"(options --language japanese
lobby 60
tap CUITopMenu/Crystals
wait CUIShopUserBirthDaySelectPopup/CloseButton
seconds 1
lobby 40
)"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::istringstream script{std::string(text)};
        std::ostringstream output;
        if (const std::optional<std::string> failure =
                PlayScript(DriveOptions{.content = SourcePath("content")}, script, "way_back.txt", output))
            ADD_FAILURE() << *failure;
    }
}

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

TEST(Monkey, ClosesTheAccountPickerThatALinkOpens) {
    DriveOptions options{.content = SourcePath("content")};
    std::ostringstream output;
    Driver driver(options, output);
    ReachLobby(driver, 60);

    // The device itself fails the sign-in, which the game logs as an error and the driver takes for a fault.
    ClosePickers();
    for (const char* control :
         {"AllMenu", "MenuSettings", "OptionTabs/Tab4", "ManageAccount", "AccountLink/LinkGoogle"}) {
        driver.Execute(fmt::format("wait {}", control));
        driver.Execute("seconds 1");
        driver.Execute(fmt::format("tap {}", control));
    }
    driver.Execute("seconds 3");
    const auto& picker = GetSystem<LocalSocialSignIn>();
    EXPECT_THAT(picker.Calls(), testing::Contains(testing::StartsWith("Start")));
    EXPECT_EQ(picker.Scripted("Start"), 0u);
    EXPECT_FALSE(ShownNodes::Find("CUIOptionWindow").empty());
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
