#pragma once

#include <fmt/core.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

/// The log, usable from any thread. Lines go to standard error and to every `LogSink`.
namespace Log {

void Write(LogLevel level, std::string_view message);
/// Lines below this level stay off standard error. Sinks still get them.
void SetConsoleLevel(LogLevel level);
/// How many errors this process has logged.
int ErrorCount();

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace Log

/// Receives every line while it lives, on the thread that logged it and one line at a time. What a receiver itself
/// logs goes to no sink, and it must not make or destroy one.
class LogSink {
public:
    using Receiver = std::function<void(LogLevel, std::string_view)>;

    explicit LogSink(Receiver receiver);
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    ~LogSink();

private:
    Receiver m_Receiver;
};

/// Keeps the lines logged while it lives.
class LogCapture {
public:
    LogCapture();

    std::vector<std::string> Lines(LogLevel level) const;
    std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Lines(LogLevel::Warning); }
    /// Whether any line, of any level, has this in it.
    bool Contains(std::string_view part) const;
    void Clear();

private:
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
    LogSink m_Sink;
};
