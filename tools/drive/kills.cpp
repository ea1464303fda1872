// unity: off
#include "drive/kills.h"

#include "base/strings.h"
#include "drive/driver.h"
#include "drive/monkey.h"
#include "engine/io/folders.h"
#include "server/local_server.h"

#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <random>
#include <thread>

namespace {

/// The kills fall in this many frames after a launch unless `--kill-at` says otherwise: the launch, the way to the
/// lobby and a minute or so of play.
constexpr int FramesForKills = 60 * 90;
/// Actions enough that the kill always comes first.
constexpr int ActionsOfALife = 1'000'000;
/// Real seconds after which a life that has neither ended nor been killed counts as hung.
constexpr double MostSecondsOfALife = 1200;
/// The lines of a life's log told with what went wrong in it.
constexpr size_t LinesTold = 40;

std::string ReadAll(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

std::string LastLines(const std::string& text, size_t count) {
    // Walks back from the end until it has passed one newline more than `count`, since the text's
    // last newline ends a line and starts none. For "a\nb\nc\n" and a count of 2 it stops at the
    // newline after "a" and gives "b\nc\n". A shorter text is given whole.
    size_t from = text.size();
    for (size_t lines = 0; from > 0 && lines <= count;) {
        if (text[--from] == '\n') ++lines;
    }
    return text.substr(from == 0 ? 0 : from + 1);
}

bool HasLine(const std::string& log, std::string_view start) {
    // Matches at the start of a line alone, so the same words in the middle of one do not count.
    return log.starts_with(start) || log.find(fmt::format("\n{}", start)) != std::string::npos;
}

/// The lines that begin so.
std::vector<std::string> LinesStarting(const std::string& log, std::string_view start) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(log))
        if (line.starts_with(start)) lines.push_back(line);
    return lines;
}

}  // namespace

DriveProcess::DriveProcess(std::vector<std::string> arguments, const std::filesystem::path& log) {
    // The program's path goes first, as `argv[0]`, and is also the file that is started.
    arguments.insert(arguments.begin(), Folders::Program() / "telvaran-drive");
    // `posix_spawn` wants a null-terminated array of mutable pointers. They point into
    // `arguments`, this constructor's own copy, which must not change from here until the call.
    std::vector<char*> words;
    for (std::string& word : arguments) words.push_back(word.data());
    words.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: standard output is opened on the log first, so
    // the error stream joins it there and both share one file position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Zero stands for no process: `Started` then gives false, and `Wait` and `Kill` do nothing.
    if (posix_spawn(&m_Process, words[0], &actions, nullptr, words.data(), environ) != 0) m_Process = 0;
    posix_spawn_file_actions_destroy(&actions);
}

std::optional<int> DriveProcess::Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_Process != 0) {
        int status = 0;
        // Polls without blocking, so that the deadline can be kept; the check comes before the
        // deadline's, so even a wait of 0 seconds notices a process that has ended.
        if (waitpid(m_Process, &status, WNOHANG) == m_Process) {
            // The process has been reaped and its number may be given to another, so it is
            // forgotten before a later `Kill` could signal it. A second `Wait` therefore gives
            // none.
            m_Process = 0;
            // A process ended by SIGKILL, signal 9, gives 128 + 9 = 137, which is `KilledStatus`.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

void DriveProcess::Kill() {
    if (m_Process == 0) return;
    kill(m_Process, SIGKILL);
    // Waits for the end, so that no zombie stays behind and nothing more is written to the log by
    // that process; an interrupted wait is taken up again.
    TEMP_FAILURE_RETRY(waitpid(m_Process, nullptr, 0));
    m_Process = 0;
}

std::optional<std::string> PlayKills(DriveOptions options, std::ostream& output) {
    const int kills = options.kills.value_or(0);
    // The first operand is the script that gets killed, the second the one that the launch after
    // it plays. `main` turns this exception into a usage error.
    if (options.operands.size() > 2) throw std::invalid_argument("--kills takes a script and what follows it at most");
    std::vector<std::string> scripts;
    for (const std::string& script : options.operands) scripts.push_back(std::filesystem::absolute(script));
    // Here `--kill-at` gives the range for the kills, while the lives below are handed the exact
    // frame drawn from it. With a span of 5400 the frames run from 0 to 5399; zero is refused,
    // since the draw divides by it.
    const int span = options.killAt.value_or(FramesForKills);
    if (span <= 0) throw std::invalid_argument("--kill-at needs frames after the launch for the kills to fall in");

    // Declared before the server, so that the server, whose folder may lie in it, is destroyed
    // first.
    const ScratchFolder scratch = ScratchFolder::Make();
    const std::filesystem::path data = options.app.dataDir.empty() ? scratch.path / "client" : options.app.dataDir;
    const std::filesystem::path logs = data / "logs";
    std::filesystem::create_directories(logs);
    std::unique_ptr<LocalServer> server;
    if (options.app.server.empty()) {
        server = std::make_unique<LocalServer>(scratch.path / "server");
        options.app.server = server->ServerListUrl();
    } else {
        server = LocalServer::Join(options.app.server);
    }
    // The hub's starting state is for the monkey's lives alone and has to be set before the first
    // of them launches. An unknown hub makes `HubState` throw.
    if (scripts.empty()) {
        const std::string state = HubState(options.hub);
        if (!state.empty()) server->StartAs(state);
    }

    // The kill frames come from the run's seed, so the same seed and span draw the same frames
    // again.
    std::mt19937_64 random(options.app.engine.seed);
    std::string told;
    int killed = 0;
    int relaunches = 0;
    int reached = 0;
    int agreed = 0;
    int killedOnTheWay = 0;
    int endedFirst = 0;

    // One life: its arguments beside the server's, and the status it must end with.
    const auto live = [&](const std::string& name, std::vector<std::string> arguments) {
        // Every life is pointed at the one server, which outlives the kills; that is what a
        // relaunch is compared with.
        arguments.insert(arguments.begin(), {"--server", options.app.server});
        const std::filesystem::path log = logs / (name + ".txt");
        DriveProcess life(arguments, log);
        if (!life.Started()) throw std::runtime_error("cannot start telvaran-drive");
        std::optional<int> status = life.Wait(MostSecondsOfALife);
        // No status means that the life still ran at the deadline. It is killed here, and the
        // callers end their loop on the empty status, so no further lives are played, but the
        // counts are still printed.
        if (!status) {
            life.Kill();
            told += fmt::format("{} hung for {:.0f} s; its last lines:\n{}\n", name, MostSecondsOfALife,
                                LastLines(ReadAll(log), LinesTold));
        }
        return std::pair(status, ReadAll(log));
    };
    const auto wrong = [&](const std::string& name, const std::string& what, const std::string& log) {
        // A failure names its cause before the screen that it shows.
        const size_t screen = log.rfind("\nOn screen:\n");
        // Cuts the log at its last screen description before taking the tail, since that
        // description could fill all the lines told and push out the cause.
        told += fmt::format("{}: {}; its last lines:\n{}\n", name, what,
                            LastLines(log.substr(0, screen == std::string::npos ? log.size() : screen), LinesTold));
    };
    // A launch that follows a kill, or the end of a script: it must reach the lobby and agree with the server.
    const auto judgeRelaunch = [&](const std::string& name, const std::optional<int>& status, const std::string& log) {
        ++relaunches;
        // These two lines are the ones `PlayMonkey` prints on reaching the lobby and after the
        // "agree" command; changing their words there breaks the judgement here.
        const bool inLobby = HasLine(log, "lobby: ");
        const bool agrees = HasLine(log, "agreed with the server");
        reached += inLobby;
        agreed += agrees;
        // A relaunch killed before the lobby had no chance to show anything, so it is counted
        // apart and not told as a failure.
        if (status == KilledStatus && !inLobby)
            ++killedOnTheWay;
        else if (!inLobby)
            wrong(name, "it did not reach the lobby", log);
        else if (!agrees)
            wrong(name, "it reached the lobby, and the game and the server disagreed", log);
        // Faults are told even for a launch that reached the lobby and agreed, so they too make
        // the run fail.
        for (const std::string& fault : LinesStarting(log, "fault: ")) told += fmt::format("{}: {}\n", name, fault);
    };

    if (scripts.empty()) {
        // One launch more than the kills: with 3 kills, life-0 to life-2 are to be killed and
        // life-3 runs to its end. Each life after the first is also the relaunch that judges the
        // kill before it, on the same data folder.
        for (int life = 0; life <= kills; ++life) {
            const std::string name = fmt::format("life-{}", life);
            // Each life gets a seed of its own, so that it does not repeat the random play of the
            // one before.
            const uint64_t seed = options.app.engine.seed + uint64_t(life);
            // With 0 actions the last life still launches, reaches the lobby, agrees and enters
            // its hub, and then ends by itself.
            std::vector<std::string> arguments{
                "--data-dir", data.string(),        "--hub",    options.hub,
                "--seed",     std::to_string(seed), "--monkey", std::to_string(life < kills ? ActionsOfALife : 0)};
            const int frame = int(random() % uint64_t(span));
            if (life < kills) arguments.insert(arguments.end(), {"--kill-at", std::to_string(frame)});
            const auto [status, log] = live(name, arguments);
            if (!status) break;
            const bool wasKilled = status == KilledStatus;
            killed += wasKilled;
            // The first life follows no kill, so it is not judged as a relaunch; its faults are
            // still told.
            if (life > 0)
                judgeRelaunch(name, status, log);
            else
                for (const std::string& fault : LinesStarting(log, "fault: ")) told += name + ": " + fault + '\n';
            // A life that ends by itself first has left its kill untested, so it counts as a
            // failure whatever its status.
            if (life < kills && !wasKilled)
                wrong(name, fmt::format("it ended with status {} before its kill at frame {}", *status, frame), log);
            if (life == kills && *status != 0) wrong(name, fmt::format("it ended with status {}", *status), log);
            output << fmt::format("{} (seed {}): {}{}{}\n", name, seed,
                                  life < kills ? fmt::format("killed at frame {}", frame) : "the last launch",
                                  HasLine(log, "lobby: ") ? ", reached the lobby" : ", killed before the lobby",
                                  HasLine(log, "agreed with the server") ? " and agreed" : "")
                   << std::flush;
        }
    } else {
        // Looks for a line of the first script whose first word is "kill"; one is enough for the
        // lives to go without `--kill-at`.
        bool killsItself = false;
        std::ifstream script(scripts[0]);
        for (std::string line; std::getline(script, line);) {
            const std::vector<std::string> words = SplitScriptLine(line);
            killsItself |= !words.empty() && words[0] == "kill";
        }
        for (int life = 0; life < kills; ++life) {
            const std::string name = fmt::format("life-{}", life);
            const uint64_t seed = options.app.engine.seed + uint64_t(life);
            // A folder for each life keeps it apart from the others, while its relaunch below
            // takes the same folder and seed and so meets what the kill left behind.
            const std::string folder = (data / name).string();
            std::filesystem::create_directories(folder);
            // A script that kills the game itself is killed where it says.
            const int frame = int(random() % uint64_t(span));
            std::vector<std::string> arguments{"--data-dir", folder, "--seed", std::to_string(seed)};
            if (!killsItself) arguments.insert(arguments.end(), {"--kill-at", std::to_string(frame)});
            arguments.push_back(scripts[0]);
            const auto [status, log] = live(name, arguments);
            if (!status) break;
            killed += status == KilledStatus;
            // A script may finish before the drawn frame. That is no failure, but it tests no
            // kill, so it is counted and reported at the end.
            endedFirst += status == 0;
            if (status != KilledStatus && status != 0) wrong(name, "the script failed before its kill", log);

            // The launch after it plays the second script, or else reaches the lobby and agrees.
            const std::string next = name + "-relaunch";
            arguments = {"--data-dir", folder, "--seed", std::to_string(seed)};
            if (scripts.size() > 1)
                arguments.push_back(scripts[1]);
            else
                arguments.insert(arguments.end(), {"--monkey", "0"});
            const auto [after, afterLog] = live(next, arguments);
            if (!after) break;
            // A second script is judged by its exit status alone: status 0 adds to both counts,
            // and the log is read just for telling a failure.
            if (scripts.size() > 1) {
                ++relaunches;
                reached += *after == 0;
                agreed += *after == 0;
                if (*after != 0) wrong(next, "the script after the kill failed", afterLog);
            } else {
                judgeRelaunch(next, after, afterLog);
                // The status is judged beside the log, as a launch may reach the lobby and agree
                // and still end badly.
                if (*after != 0) wrong(next, fmt::format("it ended with status {}", *after), afterLog);
            }
            output << fmt::format("{} (seed {}): {}; the launch after it {}\n", name, seed,
                                  status == 0              ? fmt::format("the script ended before frame {}", frame)
                                  : status != KilledStatus ? std::string("the script failed")
                                  : killsItself            ? std::string("killed where the script says")
                                                           : fmt::format("killed at frame {}", frame),
                                  *after == 0 ? "passed" : "failed")
                   << std::flush;
        }
    }

    output << fmt::format(
        "{} kills; {} launches after them: {} reached the lobby, {} agreed with the server, {} were "
        "killed again before the lobby\n",
        killed, relaunches, reached, agreed, killedOnTheWay);
    if (!scripts.empty()) output << fmt::format("{} scripts ended before their kill\n", endedFirst);
    output << std::flush;
    // `told` alone decides the outcome; the counts above are for the reader.
    if (told.empty()) return std::nullopt;
    return told;
}
