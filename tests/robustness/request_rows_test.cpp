// Every request that the local server answers is failed in the failed-request suites: its message type, or its path,
// is named in one of this folder's suites, or it is listed below among those that have no rows yet. A request added
// to the game and to the server without its rows fails here, by name, where a count kept by hand let it through.

#include "engine/io/files.h"
#include "server/handler.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing::IsEmpty;

/// Requests whose failures no suite makes yet. A row for one takes it off this list.
constexpr std::string_view WithoutRows[] = {
    "CWebREQ_ArchiveOpenEventStoryByGold",
    "CWebREQ_DailyReset",
    "CWebREQ_EventSupportDemiurgeInfo",
    "CWebREQ_EventSupportDemiurgeReward",
    "CWebREQ_EventSupportDemiurgeSelect",
    "CWebREQ_ItemSingularityOptionChange",
    "CWebREQ_ItemSingularityOptionConfirm",
    "CWebREQ_RureziSupportFactionSelect",
    "CWebREQ_StorePay",
    "CWebREQ_WorldBossLastLeagueReward",
};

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
    std::vector<std::string> missing, listedButFailed;
    for (const auto& [path, route] : Route::All()) {
        // A route that only adds to another file's answer has no request of its own.
        if (!route.Request) continue;
        const std::string type(route.Request().Name);
        const bool failed = named.contains(type) || named.contains('"' + path + '"');
        const bool listed = std::ranges::find(WithoutRows, type) != std::end(WithoutRows);
        if (!failed && !listed) missing.push_back(type + " (" + path + ")");
        if (failed && listed) listedButFailed.push_back(type);
    }
    EXPECT_THAT(missing, IsEmpty()) << "requests that no failed-request suite fails";
    EXPECT_THAT(listedButFailed, IsEmpty()) << "requests listed as without rows that a suite fails now";
    EXPECT_GT(Route::All().size(), std::size(WithoutRows)) << "the server's routes were not found";
}

}  // namespace
