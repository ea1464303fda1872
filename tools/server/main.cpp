/*
 * Runs the sample game's server as a process of its own. The command line is read into one
 * `Arguments`, from which `Serve` sets the folders, the clock and the tables and then makes a
 * `Server`. The address of the server list is printed only once that server exists. An exception
 * thrown on the way reaches `main`, which prints it to the standard error and ends with 1.
 */
#include "base/strings.h"
#include "content/packed_content.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_store.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/log.h"
#include "engine/scene/engine.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/server.h"
#include "server/states.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr std::string_view Usage = R"(Usage: telvaran-server [OPTION...]
Serves the sample game on this machine only, and prints the address to give the game as --server.

  --port N        8750, where the game looks by default; 0 for any free port
  --data-dir DIR  keep the accounts there, as the game's option does
  --with-parent   end when the program that started this one ends
  --seed N        for the same draws in every run
  --time DATE     hold the clock at that time (UTC); without it the clock runs at real speed in the
                  sample game's season, from 2025-01-01 12:00 UTC the first time DIR is used
  --test          let tests set the clock, grant things and inject faults
  --start-as NAME new accounts begin in that later state, such as "road" (the tutorial and the first
                  area behind them); --states lists the states
  --patch DIR     serve the patch files of DIR in place of the sample game's
  --fault F       fail a request, as PATH=KIND[:VALUE[:TIMES]] with a KIND of HangUp, Status, Code,
                  ExpireSession, Drop, Delay, Cut or Garbage: "dungeon/complete=Drop", "user/info=Status:500:3";
                  may be given more than once
)";

// What holds when an option is not given. The seed is taken from the system time as each
// `Arguments` is made, so runs started in different seconds get different seeds.
struct Arguments {
    ServerOptions server{.Port = 8750};
    std::filesystem::path dataDir;
    std::filesystem::path patch;
    std::optional<DateTime> time;
    uint64_t seed = std::time(nullptr);
    std::string startAs;
    bool withParent = false;
    bool help = false;
    bool states = false;
};

Arguments ReadArguments(std::span<char* const> words) {
    Arguments arguments;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string name = words[i];
        // Takes the word after the option and moves the loop's own index onto it: for `--port 0
        // --test` the index goes from 0 to 1 here, and the loop goes on at 2. A missing word and
        // one that `parse` turns down both throw.
        const auto value = [&](auto parse) {
            const auto parsed = ++i < words.size() ? parse(words[i]) : std::nullopt;
            if (!parsed) throw std::invalid_argument(name + " needs a value of its kind");
            return *parsed;
        };
        const auto number = [](const char* text) { return ParseInt(text); };

        // Names are compared whole, so `--port=80` is an unknown option and throws.
        if (name == "--port")
            arguments.server.Port = value(number);
        else if (name == "--data-dir")
            arguments.dataDir = value([](const char* text) { return std::optional(text); });
        else if (name == "--patch")
            arguments.patch = value([](const char* text) { return std::optional(text); });
        else if (name == "--seed")
            arguments.seed = value(number);
        else if (name == "--time")
            arguments.time = value([](const char* text) { return DateTime::Parse(text); });
        else if (name == "--fault")
            arguments.server.Faults.push_back(value([](const char* text) { return ParseFault(text); }));
        else if (name == "--start-as")
            arguments.startAs = value([](const char* text) { return std::optional(text); });
        else if (name == "--states")
            arguments.states = true;
        else if (name == "--with-parent")
            arguments.withParent = true;
        else if (name == "--test")
            arguments.server.TestControls = true;
        else if (name == "--help")
            arguments.help = true;
        else
            throw std::invalid_argument("there is no option " + name);
    }
    return arguments;
}

/// Reads the bundles that the client downloads, by way of a folder that no game and no other server uses.
void LoadTables(const std::filesystem::path& folder) {
    // The preferences stay where they were first opened.
    Folders::SetRoot(folder);
    Preferences();

    // The process ID in the name keeps servers that run on the same data folder from unpacking
    // into, or removing, each other's files.
    const std::filesystem::path scratch = folder / fmt::format("loading-{}", getpid());
    Folders::SetRoot(scratch);
    InstallPackedContent();
    TableLoader::Instance().SetStore(MakeBundleTableStore());
    TableLoader::Instance().Initialize();
    // A failure is only noted at first, so that the root is set back and the scratch folder
    // removed before the throw.
    const bool loaded = TableLoader::Instance().LoadAllData(true);
    // The handlers also find records by their class alone.
    if (loaded) TableLoader::Instance().SetTempletDic();
    Folders::SetRoot(folder);
    std::filesystem::remove_all(scratch);
    if (!loaded)
        throw std::runtime_error("cannot load the tables " + Join(TableLoader::Instance().FailLoadXmlNames(), ", "));
}

int Serve(Arguments arguments) {
    // A parent that has gone already is noticed below, when nobody reads the address.
    if (arguments.withParent) prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Files made from here on are open to their owner alone: a mode of 0666 becomes 0600. It has
    // to come before the folder and the database are made.
    umask(077);
    Log::SetConsoleLevel(LogLevel::Warning);

    // The address is all that goes to the standard output.
    const int output = dup(STDOUT_FILENO);
    // Whatever prints to the standard output after this lands on the standard error; `output`
    // still leads to the former stream.
    dup2(STDERR_FILENO, STDOUT_FILENO);

    Folders::SetRoot(arguments.dataDir);
    // Taken once and made absolute, because `LoadTables` later moves the root to this very folder.
    // The database path is built from it too.
    const std::filesystem::path folder = std::filesystem::absolute(Folders::Data() / "server");
    std::filesystem::create_directories(folder);

    // The game's own rules and lookups expect an engine, though it makes no frames here.
    const Engine engine({.virtualClock = true, .seed = arguments.seed});
    if (arguments.time)
        ServerClock::Hold(*arguments.time);
    else
        ServerClock::RunInSampleSeason(folder);
    LoadTables(folder);
    // An unknown state ends the run before the server is made. An empty name skips the check and
    // stands for the starter account.
    if (!arguments.startAs.empty() && !AccountState::Exists(arguments.startAs))
        throw std::invalid_argument("there is no account state " + arguments.startAs + "; --states lists them");
    AccountState::ForNewAccounts() = arguments.startAs;

    arguments.server.DatabaseFile = folder / "accounts.sqlite";
    arguments.server.Packed = BuiltIn::PackedFolder();
    arguments.server.Patch = arguments.patch.empty() ? arguments.server.Packed / "patch" : arguments.patch;
    Server server(arguments.server);
    // The address is asked of the server instead of being built from the options, since port 0
    // stands for any free port. A write that fails ends the process before it serves.
    if (dprintf(output, "%s\n", server.ServerListUrl().c_str()) < 0) return 1;
    // The standard output was redirected above, so this closes the copy that led to the reader,
    // who can then see the end of the stream while the server runs on.
    close(output);
    server.Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Arguments arguments = ReadArguments({argv + 1, argv + argc});
        if (arguments.states) {
            fmt::print("{}\n", Join(AccountState::Names(), "\n"));
        } else if (!arguments.help) {
            return Serve(arguments);
        } else {
            fmt::print("{}", Usage);
        }
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "telvaran-server: {}\n", error.what());
        return 1;
    }
}
