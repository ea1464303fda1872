/*
 * Runs the fuzz targets over their stored seeds as an ordinary test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fuzz/fuzz_target.h"
#include "support/paths.h"

TEST(Fuzz, EveryTargetSurvivesItsSeedsWholeAndCut) {
    for (const auto& [name, target] : FuzzTargets()) {
        const auto corpus = SourcePath("tests/fuzz/corpus") / name;
        // A target without a seed folder fails and ends the test here.
        ASSERT_TRUE(std::filesystem::is_directory(corpus)) << name << " has no seeds";
        for (const auto& seed : std::filesystem::directory_iterator(corpus)) {
            std::ifstream file(seed.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(file), {});
            // Cuts at each quarter, rounded down: a seed of 10 bytes runs with 0, 2, 5, 7 and 10.
            for (size_t quarters = 0; quarters <= 4; ++quarters)
                EXPECT_NO_THROW(target(bytes.substr(0, bytes.size() * quarters / 4))) << seed.path();
        }
        EndFuzzKeepsakes();
    }
}
