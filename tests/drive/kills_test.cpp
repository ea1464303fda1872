// unity: off
#include "drive/kills.h"
#include "drive/figures.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using testing::HasSubstr;
using testing::Not;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

TEST(Kills, EachLaunchAfterAKillReachesTheLobbyAndAgreesWithTheServer) {
    const TemporaryFolder data;
    DriveOptions options;
    options.app.dataDir = data.Path();
    options.app.engine.seed = 5;
    options.kills = 2;
    // Kills in the first twenty seconds: on the way from the title, and in the first actions of the play.
    options.killAt = 60 * 20;
    std::ostringstream output;

    if (const std::optional<std::string> failure = PlayKills(options, output)) FAIL() << *failure << output.str();
    EXPECT_THAT(output.str(), HasSubstr("2 kills; 2 launches after them")) << output.str();
    EXPECT_THAT(output.str(), HasSubstr("life-2 (seed 7): the last launch, reached the lobby and agreed"))
        << output.str();
}

/// The store has taken the money, and then the game is killed: the launch after it finishes the payment, and the
/// crystals are granted once, whatever became of the grant that the server was asked for.
class KilledInAPayment : public testing::TestWithParam<std::optional<FaultKind>> {};

TEST_P(KilledInAPayment, IsFinishedOnceAfterTheRelaunch) {
    const TemporaryFolder serverData;
    const TemporaryFolder data;
    LocalServer server(serverData.Path());
    // Carried out with its answer held back past the kill, or never carried out.
    if (GetParam()) server.Inject({.Path = "shop/packageBuy", .Kind = *GetParam(), .Value = 8});
    DriveOptions options;
    options.app.server = server.ServerListUrl();
    options.app.dataDir = data.Path();
    options.kills = 1;
    options.operands = {SourcePath("tests/journeys/kills/store_payment.txt"),
                        SourcePath("tests/journeys/kills/store_payment_after.txt")};
    std::ostringstream output;

    if (const std::optional<std::string> failure = PlayKills(options, output)) FAIL() << *failure << output.str();
    EXPECT_THAT(output.str(), HasSubstr("1 kills; 1 launches after them: 1 reached the lobby")) << output.str();
    // Nothing is left for the store to count as undelivered.
    const std::string preferences = ReadAll(data / "life-0" / "config" / "preferences.txt");
    ASSERT_FALSE(preferences.empty());
    EXPECT_THAT(preferences, Not(HasSubstr("7800001|"))) << preferences;
}

INSTANTIATE_TEST_SUITE_P(Grants, KilledInAPayment, testing::Values(std::nullopt, FaultKind::Delay, FaultKind::HangUp),
                         [](const testing::TestParamInfo<std::optional<FaultKind>>& kind) {
                             return kind.param ? std::string(EnumName(*kind.param)) : std::string("AsItCame");
                         });

/// The lives of a kill run share a server that none of them started: each reads its clock and moves it on.
TEST(Kills, AServerStartedElsewhereIsJoinedWithItsClock) {
    const TemporaryFolder serverData;
    LocalServer server(serverData.Path());
    const DateTime later = LocalServer::StartTime().AddDays(2);
    server.SetTime(later);

    const std::unique_ptr<LocalServer> joined = LocalServer::Join(server.ServerListUrl());
    EXPECT_EQ(joined->Now(), later);
    joined->SetTime(later.AddDays(1));
    EXPECT_EQ(LocalServer::Join(server.ServerListUrl())->Now(), later.AddDays(1));
    EXPECT_THROW(LocalServer::Join("http://127.0.0.1/ServerList.json"), std::invalid_argument);

    // A server without its test controls tells nothing of its accounts.
    const TemporaryFolder plainData;
    LocalServer plain(plainData.Path(), false);
    EXPECT_THROW(LocalServer::Join(plain.ServerListUrl()), std::runtime_error);
}

ProcessFigures Figures(int64_t nodes, int64_t resident, int64_t heap, int64_t files) {
    return {.nodes = nodes, .residentKilobytes = resident, .heapKilobytes = heap, .openFiles = files};
}

TEST(Figures, ALastThirdAboveTheFirstByMoreThanItsSlackIsGrowing) {
    struct Case {
        std::string_view name;
        std::vector<ProcessFigures> samples;
        bool judged;
        bool growing;
    };
    const ProcessFigures base = Figures(4000, 600'000, 100'000, 40);
    const std::vector<Case> cases = {
        {"too few", std::vector(5, base), false, false},
        {"flat", std::vector(9, base), true, false},
        // Up and down around one level, as pools fill and empty.
        {"noisy",
         {base, Figures(4300, 640'000, 120'000, 42), base, Figures(4200, 610'000, 90'000, 41), base, base,
          Figures(4400, 650'000, 125'000, 43), base, base},
         true,
         false},
        {"nodes leak",
         {base, base, base, base, base, base, Figures(6000, 600'000, 100'000, 40), Figures(6500, 600'000, 100'000, 40),
          Figures(7000, 600'000, 100'000, 40)},
         true,
         true},
        {"files leak",
         {base, base, base, base, base, base, Figures(4000, 600'000, 100'000, 50), Figures(4000, 600'000, 100'000, 55),
          Figures(4000, 600'000, 100'000, 60)},
         true,
         true},
        // A tenth more, but within the slack of a few descriptors.
        {"two files more",
         {base, base, base, base, base, base, base, base, Figures(4000, 600'000, 100'000, 46)},
         true,
         false},
    };
    for (const Case& each : cases) {
        const FiguresLog::Verdict verdict = FiguresLog::Judge(each.samples);
        EXPECT_EQ(verdict.judged, each.judged) << each.name;
        EXPECT_EQ(verdict.growing, each.growing) << each.name << ": " << testing::PrintToString(verdict.lines);
    }
}

TEST(Figures, EachSampleIsALineOfTheFile) {
    const TemporaryFolder folder;
    {
        FiguresLog log(folder / "figures.tsv");
        log.Sample("action 50");
        log.Sample("action 100");
        ASSERT_EQ(log.Samples().size(), 2u);
        EXPECT_GT(log.Samples()[0].residentKilobytes, 0);
        EXPECT_GT(log.Samples()[0].openFiles, 0);
    }
    const std::string text = ReadAll(folder / "figures.tsv");
    EXPECT_THAT(text, testing::StartsWith("at\tnodes\tresident KB\theap KB\topen files\naction 50\t")) << text;
    EXPECT_THAT(text, HasSubstr("\naction 100\t")) << text;
}

}  // namespace
