#include "base/json.h"
#include "base/strings.h"
#include "content/pack_job.h"
#include "content/table_source.h"
#include "data/table_test.h"
#include "data/text/text_tables.h"
#include "engine/io/files.h"
#include "features/realtime/realtime_enums.h"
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

/// The keys that the windows show, as the content packer found them when it built each template of the sample game.
std::set<std::string> KeysShownByTheTemplates() {
    const auto memory = TryFromJson<PackMemory>(Files::ReadIfExists(BuildFolder() / "packed/memory.json").value_or(""));
    if (!memory) return {};
    std::set<std::string> keys;
    for (const auto& [path, checked] : memory->Templates) {
        for (const auto& [key, where] : checked.TextKeys) keys.insert(key);
    }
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

// The real-time server's refusals that the game tells whatever the text: their keys are made from the code's number.
TEST_F(TextKeys, TheMatchRefusalsToldByTheirNumberHaveTexts) {
    LoadSampleTables();
    std::vector<std::string> missing;
    for (const MATCH_ERROR_LOG code : {MATCH_ERROR_LOG::MEL_NOT_MATCH, MATCH_ERROR_LOG::MEL_MATCH_NOT_OPEN}) {
        const std::string key = "MATCH_ERROR_MESSAGE_" + std::to_string(int(code));
        if (TextTables::Instance().GetText(key) == key) missing.push_back(key);
    }
    EXPECT_THAT(missing, IsEmpty()) << "a key without a text shows itself on screen";
}

// A text left blank in a language shows its English there: every text that a window or the code shows is written in
// all seven, those that come with the program as well as those of the bundles.
TEST_F(TextKeys, EveryTextThatAWindowOrTheCodeShowsIsInAllSevenLanguages) {
    const TableSources sources =
        ReadTableSources(SourcePath("content"), TableLoader::Instance().Registry(),
                         [](const std::filesystem::path& path) { return path.parent_path().filename() == "text"; });
    ASSERT_THAT(sources.Errors, IsEmpty());
    std::map<std::string, std::vector<std::string>> lacking;
    size_t written = 0;
    for (const auto& [table, source] : sources.Tables) {
        written += source.Rows.size();
        for (const auto& [key, languages] : source.Lacking) lacking[key] = languages;
    }
    ASSERT_GT(written, 5000u) << "the texts were read";

    std::set<std::string> shown = KeysShownByTheTemplates();
    ASSERT_GT(shown.size(), 1000u) << "the packer's record of the templates was read";
    shown.merge(KeysNamedInTheCode());
    std::vector<std::string> gaps;
    for (const std::string& key : shown) {
        if (const auto found = lacking.find(key); found != lacking.end())
            gaps.push_back(key + ": no " + Join(found->second, ", "));
    }
    EXPECT_THAT(gaps, IsEmpty()) << "of " << shown.size() << " keys shown";
}
