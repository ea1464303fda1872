// Plays every script of this folder.

#include "drive/driver.h"
#include "engine/log.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {

std::vector<std::string> JourneyNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/journeys"))) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

/// Keeps a journey's log off the console, all but its last lines, which a failure prints just above its reason: a
/// whole journey's log is thousands of lines, and a report that keeps only part of a failed run's output kept the
/// log and lost the reason.
class LastLogLines {
public:
    LastLogLines() { Log::SetConsoleLevel(LogLevel::Error); }
    LastLogLines(const LastLogLines&) = delete;
    LastLogLines& operator=(const LastLogLines&) = delete;
    ~LastLogLines() { Log::SetConsoleLevel(LogLevel::Info); }

    std::string Text() const {
        const std::scoped_lock lock(m_Mutex);
        std::string text;
        for (const std::string& line : m_Lines) text += line + '\n';
        return text;
    }

private:
    static constexpr size_t Kept = 60;
    static constexpr std::string_view Labels[] = {"info", "warning", "error"};

    mutable std::mutex m_Mutex;
    std::deque<std::string> m_Lines;
    LogSink m_Sink{[this](LogLevel level, std::string_view line) {
        const std::scoped_lock lock(m_Mutex);
        m_Lines.push_back(fmt::format("{}: {}", Labels[int(level)], line.substr(0, 300)));
        if (m_Lines.size() > Kept) m_Lines.pop_front();
    }};
};

class Journey : public testing::TestWithParam<std::string> {};

TEST_P(Journey, PlaysThrough) {
    const std::filesystem::path path = SourcePath("tests/journeys") / (GetParam() + ".txt");
    std::ifstream script(path);
    const DriveOptions options{.content = SourcePath("content"), .shots = BuildFolder() / "shots"};

    const LastLogLines log;
    if (const auto failure = PlayScript(options, script, path, std::cout))
        FAIL() << "The log's last lines:\n" << log.Text() << "\n" << *failure;
}

INSTANTIATE_TEST_SUITE_P(All, Journey, testing::ValuesIn(JourneyNames()), [](const auto& info) { return info.param; });

}  // namespace
