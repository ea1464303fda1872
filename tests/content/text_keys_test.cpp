#include "data/table_test.h"
#include "data/text/text_tables.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using testing::IsEmpty;

namespace {

/// The whole keys that the code writes in quotes, such as "SYS_OK"; a key that the code finishes itself ends in "_",
/// and comments are left out, as is the one key that stands for the player's name.
std::set<std::string> KeysNamedInTheCode() {
    static const std::regex key(R"re("(SYS_[A-Z0-9_]*[A-Z0-9])")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("src"))) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            const auto code = line.substr(0, line.find("//"));
            for (std::sregex_iterator match(code.begin(), code.end(), key), end; match != end; ++match)
                keys.insert((*match)[1]);
        }
    }
    keys.erase("SYS_HERO_NAME");
    return keys;
}

using TextKeys = TableTest;

}  // namespace

TEST_F(TextKeys, EveryKeyThatTheCodeNamesHasAText) {
    LoadSampleTables();
    const auto& texts = TextTables::Instance();
    const auto keys = KeysNamedInTheCode();
    ASSERT_GT(keys.size(), 1000u) << "the scan found the source";
    std::vector<std::string> missing;
    for (const std::string& name : keys) {
        // The download screens read theirs from the texts that come before any bundle.
        if (texts.GetText(name) == name && texts.GetNetworkText(name) == name) missing.push_back(name);
    }
    EXPECT_THAT(missing, IsEmpty()) << "a key without a text shows itself on screen";
}
