// Every request that the local server answers is failed in the failed-request suites: its message type, or its path,
// is named in one of this folder's suites. A request added to the game and to the server without its rows fails here,
// by name, where a count kept by hand let it through.

#include "engine/io/files.h"
#include "server/handler.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::IsEmpty;

/// The names and the quoted texts of the failed-request suites: the message types that their rows send, and the paths
/// that their rows fail by name.
std::set<std::string> NamedInSuites() {
    static const std::regex word(R"([A-Za-z_]\w*|"[^"\n]*")");
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/robustness"))) {
        if (!entry.path().filename().string().ends_with("_faults_test.cpp")) continue;
        const std::string text = Files::Read(entry.path());
        for (auto found = std::sregex_iterator(text.begin(), text.end(), word); found != std::sregex_iterator();
             ++found)
            named.insert(found->str());
    }
    return named;
}

TEST(FailedRequests, EveryRequestThatTheServerAnswersHasItsRows) {
    const std::set<std::string> named = NamedInSuites();
    std::vector<std::string> missing;
    for (const auto& [path, route] : Route::All()) {
        // A route that only adds to another file's answer has no request of its own.
        if (!route.Request) continue;
        const std::string type(route.Request().Name);
        const bool failed = named.contains(type) || named.contains('"' + path + '"');
        if (!failed) missing.push_back(type + " (" + path + ")");
    }
    EXPECT_THAT(missing, IsEmpty()) << "requests that no failed-request suite fails";
    EXPECT_FALSE(Route::All().empty()) << "the server's routes were not found";
}

}  // namespace
