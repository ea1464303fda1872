// unity: off
// The client killed at random moments, as a dead battery would, with the server kept running: each launch after a
// kill reaches the lobby, on the account that the server answered for before.

#include "drive/kills.h"
#include "server/local_server.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>

namespace {

/// A few in the ordinary run; TELVARAN_KILLS=50 by hand.
int Kills() {
    const char* kills = std::getenv("TELVARAN_KILLS");
    return kills ? std::max(1, std::atoi(kills)) : 3;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// The account that a finished run played, from its last line.
std::optional<std::string> PlayedAs(const std::string& log) {
    static const std::regex line("in \\d+ launches, seed \\d+, as user (\\d+)");
    std::smatch match;
    if (!std::regex_search(log, match, line)) return std::nullopt;
    return match[1];
}

/// What the account held on the last arrival in the lobby that the log shows: level, stars and tutorial steps, each of
/// which only grows (gold, which play may spend, is left out).
struct Held {
    int level = 0;
    int stars = 0;
    int tutorial = 0;
};

std::optional<Held> LastHeld(const std::string& log) {
    static const std::regex line("lobby: level (\\d+), gold \\d+, stars (\\d+), tutorial steps (\\d+)");
    std::optional<Held> held;
    for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator(); ++match)
        held = Held{std::stoi((*match)[1]), std::stoi((*match)[2]), std::stoi((*match)[3])};
    return held;
}

TEST(Kill, EveryLaunchAfterAKillReachesTheLobbyOnTheSameAccount) {
    const TemporaryFolder serverData;
    const TemporaryFolder clientData;
    const TemporaryFolder logs;
    LocalServer server(serverData.Path());
    const std::vector<std::string> common{"--server", server.ServerListUrl(), "--data-dir", clientData.Path()};
    const auto withCommon = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), common.begin(), common.end());
        return arguments;
    };

    // The kills fall anywhere in the time that a launch on a signed-in folder takes here, from the title to the end of
    // the random play, which a slower machine makes longer; the first launch, which signs in and downloads, takes
    // longer still. That is timed on a folder of its own, and so on an account of its own.
    double roadSeconds = 0;
    {
        const TemporaryFolder ownData;
        for (int launch = 0; launch < 2; ++launch) {
            const auto start = std::chrono::steady_clock::now();
            DriveProcess timed({"--server", server.ServerListUrl(), "--data-dir", ownData.Path(), "--monkey", "60"},
                               logs / "timed.txt");
            ASSERT_TRUE(timed.Started());
            ASSERT_EQ(timed.Wait(300), 0) << ReadAll(logs / "timed.txt");
            roadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }

    std::mt19937 random(20251);
    std::uniform_real_distribution<double> moment(0.05, roadSeconds);
    std::optional<std::string> account;
    // What the client last showed of the account, all of it answered by the server before the kill.
    std::optional<Held> before;
    int killed = 0;
    for (int kill = 0; kill < Kills(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        // The road from the title, and then a while of random play, which may lead into a stage.
        const double seconds = moment(random);
        {
            DriveProcess played(withCommon({"--monkey", "60", "--seed", std::to_string(kill + 1)}),
                                logs / fmt::format("played{}.txt", kill));
            ASSERT_TRUE(played.Started());
            const std::optional<int> ended = played.Wait(seconds);
            if (!ended) ++killed;
            played.Kill();
            if (const auto held = LastHeld(ReadAll(logs / fmt::format("played{}.txt", kill)))) before = held;
            if (ended) {
                const std::string log = ReadAll(logs / fmt::format("played{}.txt", kill));
                ASSERT_EQ(*ended, 0) << log;
                if (!account) account = PlayedAs(log);
                EXPECT_EQ(PlayedAs(log), account);
            }
        }

        DriveProcess relaunched(withCommon({"--monkey", "0"}), logs / fmt::format("relaunched{}.txt", kill));
        ASSERT_TRUE(relaunched.Started());
        const std::optional<int> ended = relaunched.Wait(300);
        const std::string log = ReadAll(logs / fmt::format("relaunched{}.txt", kill));
        ASSERT_EQ(ended, 0) << "after a kill at " << seconds << " s:\n" << log;
        const std::optional<std::string> relaunchedAs = PlayedAs(log);
        ASSERT_TRUE(relaunchedAs) << log;
        if (!account) account = relaunchedAs;
        EXPECT_EQ(relaunchedAs, account) << "after a kill at " << seconds << " s the game signed in anew";
        const std::optional<Held> after = LastHeld(log);
        ASSERT_TRUE(after) << log;
        if (before) {
            EXPECT_GE(after->level, before->level) << "after a kill at " << seconds << " s";
            EXPECT_GE(after->stars, before->stars) << "after a kill at " << seconds << " s";
            // A tutorial whose end the server took is not shown again.
            EXPECT_GE(after->tutorial, before->tutorial) << "after a kill at " << seconds << " s";
        }
        before = after;
    }
    // A slower machine kills more of them, never fewer.
    EXPECT_GT(killed, 0);
    std::cout << fmt::format("{} of {} runs were killed before they ended, in a road of {:.1f} s\n", killed, Kills(),
                             roadSeconds);
}

}  // namespace
