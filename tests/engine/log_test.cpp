/*
 * Two threads log 20 errors each while one sink captures them and another logs from inside its own
 * call, which must neither recurse nor reach the capture.
 */
#include "engine/log.h"

#include <gtest/gtest.h>
#include <thread>

TEST(Log, SinksGetEveryThreadsLinesButNotTheirOwn) {
    const LogCapture capture;
    const LogSink echo([](LogLevel, std::string_view) { Log::Info("echo"); });
    const int errorsBefore = Log::ErrorCount();
    const auto write = [] {
        for (int i = 0; i < 20; ++i) Log::Error("line {}", i);
    };
    std::jthread other(write);
    write();
    other.join();
    EXPECT_EQ(capture.Errors().size(), 40u);
    EXPECT_EQ(Log::ErrorCount() - errorsBefore, 40);
    EXPECT_FALSE(capture.Contains("echo"));
}
