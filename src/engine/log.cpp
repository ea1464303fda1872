/*
 * Passes each line to standard error and to the registered sinks under one mutex. Write() counts
 * errors, prints what reaches the console level, then calls the receivers in the order they were
 * registered. A LogSink registers a pointer to its receiver while it lives, and LogCapture is
 * built on one, taking the same mutex to read its lines. The mutex is recursive because a receiver
 * may log while Write() holds it.
 */
#include "engine/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

struct LogState {
    std::recursive_mutex mutex;
    // These point into living LogSink objects, so a sink has to stay at one address until its
    // destructor takes it out.
    std::vector<const LogSink::Receiver*> receivers;
    bool delivering = false;
    std::atomic<LogLevel> consoleLevel = LogLevel::Info;
    std::atomic<int> errorCount = 0;
};

/// Never destroyed, so that destructors of statics can still log.
LogState& TheLog() {
    static auto* state = new LogState;
    return *state;
}

void WriteToConsole(LogLevel level, std::string_view message) {
    // Indexed by the level's number, so the order must follow LogLevel.
    constexpr const char* Labels[] = {"info", "warning", "error"};
    const std::string line = fmt::format("{}: {}\n", Labels[int(level)], message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& log = TheLog();
    const std::lock_guard lock(log.mutex);
    if (level == LogLevel::Error) ++log.errorCount;
    if (level >= log.consoleLevel) WriteToConsole(level, message);
    // True only when a receiver logs from inside the loop below. Its line has been counted and
    // perhaps printed; delivering it too could recurse without end.
    if (log.delivering) return;

    log.delivering = true;
    for (const auto* receiver : log.receivers) {
        try {
            (*receiver)(level, message);
        } catch (const std::exception& error) {
            // Comes back into Write() while `delivering` is set, so it reaches no sink. The loop
            // then goes on with the next receiver.
            Error("A log sink failed: {}", error.what());
        }
    }
    log.delivering = false;
}

void Log::SetConsoleLevel(LogLevel level) { TheLog().consoleLevel = level; }

int Log::ErrorCount() { return TheLog().errorCount; }

LogSink::LogSink(Receiver receiver) : m_Receiver(std::move(receiver)) {
    const std::lock_guard lock(TheLog().mutex);
    TheLog().receivers.push_back(&m_Receiver);
}

LogSink::~LogSink() {
    // Waits for a delivery on another thread to finish, so the receiver is not destroyed while it
    // runs.
    const std::lock_guard lock(TheLog().mutex);
    std::erase(TheLog().receivers, &m_Receiver);
}

// `m_Lines` is declared before `m_Sink`: it exists before the first line can arrive and outlives
// the registration.
LogCapture::LogCapture()
    : m_Sink([this](LogLevel level, std::string_view message) { m_Lines.emplace_back(level, message); }) {}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    const std::lock_guard lock(TheLog().mutex);
    std::vector<std::string> lines;
    for (const auto& [lineLevel, text] : m_Lines) {
        if (lineLevel == level) lines.push_back(text);
    }
    return lines;
}

bool LogCapture::Contains(std::string_view part) const {
    const std::lock_guard lock(TheLog().mutex);
    return std::ranges::any_of(m_Lines, [part](const auto& line) { return line.second.find(part) != part.npos; });
}

void LogCapture::Clear() {
    const std::lock_guard lock(TheLog().mutex);
    m_Lines.clear();
}
