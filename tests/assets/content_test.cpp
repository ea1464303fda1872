/*
 * Sets up tests on packed content and checks that the ways of loading tables agree. The fixture
 * installs the packed sample, reads the tables from its bundles and resolves text keys through
 * them; the scratch folder lets a test write, pack and install content of its own. The comparison
 * prints all loaded records to one string, clears the tables and loads them again by another way.
 */
#include "assets/content_test.h"

#include "base/strings.h"
#include "content/packed_content.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "engine/io/files.h"
#include "engine/ui/text.h"
#include "foundation/text.h"

// The order matters: the table store reads from installed bundles, and text keys can be resolved
// only from loaded tables.
ContentTest::ContentTest() {
    InstallPackedContent();
    Tables.SetStore(MakeBundleTableStore());
    Tables.Initialize();
    EXPECT_TRUE(Tables.LoadAllData(true)) << Join(Tables.FailLoadXmlNames(), ", ");
    Text::SetKeyResolver([](std::string_view key) { return GetML(key); });
}

// The engine is stopped first, so that nothing still running uses the assets being reset.
ContentTest::~ContentTest() {
    StopEngine();
    Assets::Reset();
}

void ScratchContent::Put(const std::string& path, std::string_view bytes) const {
    Files::Write(m_Folder / "content" / path, bytes);
}

void ScratchContent::PutSound(const std::string& path, double seconds) const {
    constexpr uint32_t Rate = 8000;
    const auto word = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // Two seconds make 16000 samples and a RIFF size of 16036. In the header below, 0x10001 packs
    // two 16-bit fields, PCM and one channel, and 0x80001 packs one byte a frame and eight bits a
    // sample. Unsigned 8-bit sound is silent at 0x80, not at zero.
    const auto samples = uint32_t(seconds * Rate);

    // PCM, one channel, one byte a sample.
    Put(path, "RIFF" + word(36 + samples) + "WAVEfmt " + word(16) + word(0x10001) + word(Rate) + word(Rate) +
                  word(0x80001) + "data" + word(samples) + std::string(samples, '\x80'));
}

PackReport ScratchContent::Pack() const { return PackContent({.Sources = {m_Folder / "content"}, .Output = Packed()}); }

void ScratchContent::Install() const {
    EXPECT_EQ(Pack().Errors, std::vector<std::string>());
    InstallPackedContent(Packed());
}

namespace {

std::string PrintLoadedTables(TableLoader& tables) {
    std::string text;
    std::set<const TableBase*> seen;
    for (const auto& [type, file] : tables.Registry().Files()) {
        // Several record types can share a container, whose records must be printed once.
        if (!seen.insert(file.Container).second) continue;
        for (const void* record : file.Container->Records()) {
            for (const Member& member : file.Records->Class.Members())
                member.Read(record, [&](const void* value) { text += PrintValue(*member.Type, value) + "|"; });
            text += '\n';
        }
    }
    return text;
}

Routine CoLoadInParallel(TableLoader* tables) { EXPECT_TRUE(co_await tables->LoadAsyncAllDataUniTask()); }

}  // namespace

TEST_F(ContentTest, ThePackedTablesAreTheSameOnAllThreeRoads) {
    EXPECT_EQ(GetML("SYS_OK"), "OK");
    const std::string expected = PrintLoadedTables(Tables);

    ClearTables();
    // Proves that the clearing worked; otherwise the next comparison could pass on the old
    // records.
    ASSERT_NE(PrintLoadedTables(Tables), expected);
    ASSERT_TRUE(RunToEnd(Tables.LoadAllAsync([](bool succeeded) { EXPECT_TRUE(succeeded); })));
    EXPECT_TRUE(PrintLoadedTables(Tables) == expected);

    ClearTables();
    ASSERT_TRUE(RunToEnd(CoLoadInParallel(&Tables)));
    EXPECT_TRUE(PrintLoadedTables(Tables) == expected);
}
