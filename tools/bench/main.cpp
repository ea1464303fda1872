#include "bench/benchmark.h"
#include "engine/log.h"
#include "engine/scene/caught.h"

#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// Set in each copy of this program that runs one benchmark of many: it leaves the summary to the first.
constexpr const char* OneOfManyVariable = "TELVARAN_BENCH_ONE_OF_MANY";
/// Names the log file in place of the default.
constexpr const char* LogFileVariable = "TELVARAN_BENCH_LOG";

/// The output keeps to the figures and errors; warnings go to this file too. The first copy of the
/// program starts it afresh, and the copies that it runs add to it.
std::filesystem::path LogFilePath() {
    const char* named = std::getenv(LogFileVariable);
    return named && *named ? std::filesystem::path(named)
                           : std::filesystem::temp_directory_path() / "telvaran-bench.log";
}

class LogFile {
public:
    explicit LogFile(bool isFresh)
        : m_Path(LogFilePath()),
          m_File(m_Path, isFresh ? std::ios::trunc : std::ios::app),
          m_Sink([this](LogLevel level, std::string_view line) { Write(level, line); }) {}

    const std::filesystem::path& Path() const { return m_Path; }
    int Lines() const { return m_Lines; }

private:
    /// Warnings and errors: the game's own info lines would cost the figures more than they tell.
    void Write(LogLevel level, std::string_view line) {
        if (level == LogLevel::Info) return;
        constexpr const char* Labels[] = {"info", "warning", "error"};
        m_File << Labels[int(level)] << ": " << line << '\n';
        m_File.flush();
        ++m_Lines;
    }

    std::filesystem::path m_Path;
    std::ofstream m_File;
    int m_Lines = 0;
    LogSink m_Sink;
};

void PrintUsage(std::FILE* to) {
    fmt::print(to,
               "Usage: telvaran-bench [--only PART,PART...] [NAME...]\n"
               "Prints \"key: value\" lines, each bounded one with its verdict, and a summary of the verdicts.\n"
               "Several benchmarks run one after the other, each in a process of its own. --only keeps a benchmark "
               "that has parts to those named (the menus' destinations, such as RECRUIT,SHOP). Without a name, runs "
               "all of:\n");
    for (const auto& [name, run] : Benchmark::All()) fmt::print(to, "  {}\n", name);
}

struct Outcome {
    std::string Name;
    std::vector<CheckedFigure> Figures;
    bool Failed = false;  ///< It logged an error, threw or did not end.
};

/// The bounds hold for an optimised build. A build for the sanitizers or the debugger is slower by a wide margin and
/// the tests run it on a few battles, so there only what logs an error fails the run.
#if defined(NDEBUG) && !__has_feature(address_sanitizer) && !__has_feature(undefined_behavior_sanitizer)
constexpr bool BoundsBind = true;
#else
constexpr bool BoundsBind = false;
#endif

/// The bounded figures that fail, told on the error stream so that the output keeps to the figures.
int TellFailedFigures(const std::vector<Outcome>& outcomes) {
    int failed = 0;
    for (const Outcome& outcome : outcomes) {
        for (const CheckedFigure& figure : outcome.Figures) {
            if (figure.Passes()) continue;
            ++failed;
            fmt::print(stderr, "telvaran-bench: {} {} is {:.6g}, not {}{}\n", outcome.Name, figure.Key, figure.Value,
                       figure.Limit.Describe(), BoundsBind ? "" : " (bounds bind only an optimised build)");
        }
    }
    return failed;
}

void PrintSummary(const std::vector<Outcome>& outcomes, const LogFile& log) {
    int count = 0, failed = 0;
    fmt::print("summary:\n");
    for (const Outcome& outcome : outcomes) {
        for (const CheckedFigure& figure : outcome.Figures) {
            ++count;
            failed += !figure.Passes();
            fmt::print("  {} {}: {:.6g} ({}: {})\n", outcome.Name, figure.Key, figure.Value, figure.Limit.Describe(),
                       figure.Passes() ? "pass" : "FAIL");
        }
        if (outcome.Failed) fmt::print("  {}: logged an error or did not end (FAIL)\n", outcome.Name);
    }
    fmt::print("{} of {} bounded figures pass\n", count - failed, count);
    fmt::print("log: {}\n", log.Path().string());
}

/// Reads back a line that `ReportFigure` printed with a bound: "key: 0.96 (at most 1.2: pass)".
std::optional<CheckedFigure> ParseCheckedFigure(const std::string& line) {
    const size_t colon = line.find(": ");
    const size_t open = line.find(" (", colon == std::string::npos ? 0 : colon);
    const size_t verdict = line.rfind(": ");
    if (colon == std::string::npos || open == std::string::npos || verdict <= open || !line.ends_with(")"))
        return std::nullopt;
    const std::string bound = line.substr(open + 2, verdict - open - 2);
    const bool upper = bound.starts_with("at most ");
    if (!upper && !bound.starts_with("at least ")) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(line.c_str() + colon + 2, &end);
    const double limit = std::strtod(bound.c_str() + (upper ? 8 : 9), nullptr);
    return CheckedFigure{line.substr(0, colon), value, upper ? Bound::AtMost(limit) : Bound::AtLeast(limit)};
}

/// Runs one benchmark in a copy of this program, passing on what it prints and keeping its bounded figures.
Outcome RunApart(const std::string& name) {
    Outcome outcome{name};
    int output[2];
    if (pipe(output) != 0) throw std::runtime_error("Cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    std::vector<std::string> environment{fmt::format("{}=1", OneOfManyVariable)};
    for (char** each = environ; *each; ++each) environment.emplace_back(*each);
    std::vector<char*> variables;
    for (std::string& each : environment) variables.push_back(each.data());
    variables.push_back(nullptr);
    std::string program = "/proc/self/exe", argument = name;
    char* arguments[] = {program.data(), argument.data(), nullptr};

    pid_t child = 0;
    const int started = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (started != 0) {
        close(output[0]);
        throw std::runtime_error("Cannot start the benchmark " + name);
    }

    std::FILE* lines = fdopen(output[0], "r");
    std::string line;
    for (int c; (c = std::fgetc(lines)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        fmt::print("{}\n", line);
        std::fflush(stdout);
        if (std::optional<CheckedFigure> figure = ParseCheckedFigure(line)) outcome.Figures.push_back(*figure);
        line.clear();
    }
    std::fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.Failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names(argv + 1, argv + argc);
    if (const auto only = std::ranges::find(names, "--only"); only != names.end()) {
        if (only + 1 == names.end()) {
            PrintUsage(stderr);
            return 2;
        }
        Benchmark::KeepTo(*(only + 1));
        names.erase(only, only + 2);
    }
    for (const std::string& name : names) {
        if (Benchmark::All().contains(name)) continue;
        PrintUsage(name == "--help" ? stdout : stderr);
        return name == "--help" ? 0 : 2;
    }
    if (names.empty()) {
        for (const auto& [name, run] : Benchmark::All()) names.push_back(name);
    }

    const bool isOneOfMany = std::getenv(OneOfManyVariable) != nullptr;
    const LogFile log(!isOneOfMany);
    Log::SetConsoleLevel(LogLevel::Error);

    // Each of several has a process of its own, so that none inherits another's memory, peak or state.
    std::vector<Outcome> outcomes;
    if (names.size() > 1) {
        for (const std::string& name : names) {
            fmt::print("benchmark: {}\n", name);
            std::fflush(stdout);
            CallCaught("the benchmark " + name, [&] { outcomes.push_back(RunApart(name)); });
        }
    } else {
        const int errorsBefore = Log::ErrorCount();
        CallCaught("the benchmark " + names[0], Benchmark::All().at(names[0]));
        outcomes.push_back({names[0], CheckedFigures(), Log::ErrorCount() > errorsBefore});
        if (isOneOfMany) return Log::ErrorCount() == 0 ? 0 : 1;
    }
    PrintSummary(outcomes, log);
    const bool failed = std::ranges::any_of(outcomes, &Outcome::Failed);
    const int outOfBounds = TellFailedFigures(outcomes);
    return !failed && Log::ErrorCount() == 0 && (!BoundsBind || outOfBounds == 0) ? 0 : 1;
}
