// Plays every script of this folder.

#include "drive/driver.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {

std::vector<std::string> JourneyNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/journeys"))) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

class Journey : public testing::TestWithParam<std::string> {};

TEST_P(Journey, PlaysThrough) {
    const std::filesystem::path path = SourcePath("tests/journeys") / (GetParam() + ".txt");
    std::ifstream script(path);
    const DriveOptions options{.content = SourcePath("content"), .shots = BuildFolder() / "shots"};

    if (const auto failure = PlayScript(options, script, path, std::cout)) FAIL() << *failure;
}

INSTANTIATE_TEST_SUITE_P(All, Journey, testing::ValuesIn(JourneyNames()), [](const auto& info) { return info.param; });

}  // namespace
