#include "engine/assets/assets.h"

#include "engine/assets/asset_cache.h"

#include "support/engine_test.h"

#include <gmock/gmock.h>
#include <unistd.h>
#include <zip.h>
#include <filesystem>
#include <fstream>

namespace {

struct Tally {
    int Count;
};

const AssetLoader<Tally> TallyLoader(
    {".tally"}, [](const AssetFile& file) { return std::make_shared<Tally>(Tally{std::stoi(file.Bytes)}); },
    [] { return std::make_shared<Tally>(Tally{-1}); });

class AssetsTest : public EngineTest {
protected:
    ~AssetsTest() override { Assets::Reset(); }
};

TEST_F(AssetsTest, TheLastMountedSourceWinsUntilItIsUnmounted) {
    Assets::Mount(AssetSource::FromMemory("base", {{"a/Gold.tally", "1"}, {"a/Gold.txt", "text"}}));
    // Nothing is looked up until this asset is first used, after the patch is mounted, so it gives
    // 2. It then keeps that object even when the patch is unmounted, while a new Load gives 1.
    const Asset<Tally> lazy("gold");
    // Names looked up before a change of sources are looked up again after it, whether they were found or not.
    EXPECT_EQ(Assets::Load<Tally>("Gold")->Count, 1);
    EXPECT_FALSE(Assets::Exists<Tally>("Silver"));
    Assets::Mount(AssetSource::FromMemory("patch", {{"b/Gold.tally", "2"}, {"Silver.tally", "3"}}));
    EXPECT_EQ(Assets::Load<Tally>("Gold")->Count, 2);
    EXPECT_TRUE(Assets::Exists<Tally>("Silver"));
    EXPECT_EQ(lazy->Count, 2);
    EXPECT_EQ(Assets::Load<Tally>("b/Gold.tally"), lazy);
    // A name with its folder picks among files of the same name: the patch has no a/Gold, so the
    // base still answers.
    EXPECT_EQ(Assets::Load<Tally>("A/gold")->Count, 1);
    EXPECT_EQ(Assets::Load<TextAsset>("Gold.txt")->Bytes, "text");

    Assets::Unmount("patch");
    EXPECT_EQ(lazy->Count, 2);
    EXPECT_EQ(Assets::Load<Tally>("Gold")->Count, 1);
    EXPECT_FALSE(Assets::Exists<Tally>("Silver"));
}

TEST_F(AssetsTest, MissingAndDamagedAssetsAreReportedOnceAndStoodInFor) {
    Assets::Mount(AssetSource::FromMemory("base", {{"x/Bad.tally", "?"}}));
    EXPECT_FALSE(Assets::Find<Tally>("Absent"));
    for (const char* name : {"Bad", "Bad", "Absent", "Absent"}) EXPECT_EQ(Assets::Load<Tally>(name)->Count, -1);
    EXPECT_THROW(Asset<TextAsset>("Gone")->Bytes.clear(), AssetError);
    for (const char* name : {"x/Bad.tally", "Absent", "Gone"}) EXPECT_EQ(TakeError(name), 1) << name;
}

TEST_F(AssetsTest, SourcesMountOnDemandAndOnlyUnusedAssetsUnload) {
    // No source is mounted yet, so the first Load misses, the handler mounts one and the same Load
    // goes on to find the asset.
    Assets::SetMissHandler(
        [](auto, auto) { Assets::Mount(AssetSource::FromMemory("late", {{"a.tally", "1"}, {"b.tally", "2"}})); });
    const Asset<Tally> held = Assets::Load<Tally>("a");
    // The shared pointer is gone at the end of this statement, so from then on b is kept by the
    // cache alone.
    const std::weak_ptr<Tally> dropped = Assets::Load<Tally>("b").Share();
    Assets::UnloadUnused();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Assets::Load<Tally>("a"), held);
}

TEST_F(AssetsTest, ASweepInPartsDropsAtMostItsShareAndTheSameAssetsInTheEnd) {
    Assets::UnloadUnused();
    Assets::Mount(AssetSource::FromMemory("base", {{"a.tally", "1"}, {"b.tally", "2"}, {"c.tally", "3"}}));
    std::vector<std::weak_ptr<Tally>> unheld;
    for (const char* name : {"a", "b"}) unheld.push_back(Assets::Load<Tally>(name).Share());
    const Asset<Tally> held = Assets::Load<Tally>("c");
    const auto expired = [&] { return std::ranges::count_if(unheld, &std::weak_ptr<Tally>::expired); };

    EXPECT_TRUE(Assets::UnloadSomeUnused(1)) << "one more may be left";
    EXPECT_EQ(expired(), 1);
    Assets::UnloadSomeUnused(1);
    EXPECT_EQ(expired(), 2);
    EXPECT_FALSE(Assets::UnloadSomeUnused(1)) << "nothing left to drop";
    EXPECT_EQ(Assets::Load<Tally>("c"), held);
}

TEST_F(AssetsTest, AnAssetGivenBackUnloadsAloneAndOnlyOnceUnheld) {
    Assets::Mount(AssetSource::FromMemory("base", {{"a.tally", "1"}, {"b.tally", "2"}, {"c.tally", "3"}}));
    const std::weak_ptr<Tally> other = Assets::Load<Tally>("a").Share();
    Asset<Tally> returned = Assets::Load<Tally>("b");
    const std::weak_ptr<Tally> watched = returned.Share();
    // The plain address says which asset is given back without holding it, so it can still be
    // passed after returned is cleared.
    const Tally* address = returned.Get();
    const Asset<Tally> held = Assets::Load<Tally>("c");

    Assets::UnloadIfUnused({address, held.Get()});
    EXPECT_FALSE(watched.expired()) << "still held by its caller";
    returned = nullptr;
    Assets::UnloadIfUnused({address, held.Get()});
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(other.expired()) << "unused, but not given back";
    EXPECT_EQ(Assets::Load<Tally>("c"), held);
}

TEST_F(AssetsTest, AnAssetMadeElsewhereIsFoundAsItsFilesOwnAndNeverReplacesALoadedOne) {
    const auto base = AssetSource::FromMemory("base", {{"a.tally", "1"}, {"b.tally", "2"}, {"c.tally", "?"}});
    Assets::Mount(base);
    EXPECT_EQ(Assets::Extensions<Tally>(), std::vector<std::string>{".tally"});
    EXPECT_FALSE(Assets::Cached<Tally>(*base, "a.tally"));

    // Adopted, it is what the file gives: its own bytes are never read.
    const auto made = std::make_shared<Tally>(Tally{10});
    // Adopt returns the object now in use for the file, which is the given one just when none was
    // in memory before.
    EXPECT_EQ(Assets::Adopt(*base, "a.tally", made), made);
    EXPECT_EQ(Assets::Cached<Tally>(*base, "a.tally"), made);
    EXPECT_EQ(Assets::Load<Tally>("a").Get(), made.get());
    EXPECT_EQ(Assets::Find<Tally>("a", base.get()).Get(), made.get());

    // One loaded first stays; so does one adopted first.
    const Asset<Tally> loaded = Assets::Load<Tally>("b");
    EXPECT_EQ(Assets::Adopt(*base, "b.tally", std::make_shared<Tally>(Tally{20})).get(), loaded.Get());
    EXPECT_EQ(Assets::Adopt(*base, "a.tally", std::make_shared<Tally>(Tally{30})), made);
    EXPECT_EQ(Assets::Load<Tally>("b")->Count, 2);

    // A damaged file is not in memory, and what is made of it elsewhere takes its place.
    EXPECT_EQ(Assets::Load<Tally>("c")->Count, -1);
    EXPECT_EQ(TakeError("c.tally"), 1);
    EXPECT_FALSE(Assets::Cached<Tally>(*base, "c.tally"));
    Assets::Adopt(*base, "c.tally", std::make_shared<Tally>(Tally{3}));
    EXPECT_EQ(Assets::Load<Tally>("c")->Count, 3);
}

TEST_F(AssetsTest, FoldersAndArchivesAreReadAndDamageIsNoticed) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::string root = testing::TempDir() + "assets-" + std::to_string(getpid());
    std::filesystem::create_directories(root + "/packs");
    zip_t* archive = zip_open((root + "/packs/one.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    zip_file_add(archive, "ui/n.tally", zip_source_buffer(archive, "12345", 5, 0), 0);
    // Stored without compression, the text 12345 stands as it is in the archive's bytes, where a
    // later step finds and changes it.
    zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(archive), 0);

    EXPECT_EQ(Assets::Find<Tally>("n", AssetSource::OpenArchive(root + "/packs/one.zip").get())->Count, 12345);
    const auto folder = AssetSource::OpenFolder(root);
    std::string bytes = folder->Read("packs/one.zip");
    EXPECT_THROW(folder->Read("packs/../packs/one.zip"), AssetError);
    std::filesystem::remove_all(root);
    EXPECT_THROW(folder->Read("packs/one.zip"), AssetError);
    EXPECT_THROW(AssetSource::OpenFolder(root), AssetError);

    // A zip archive keeps its directory at the end, so the first 60 bytes lack a whole one.
    EXPECT_THROW(AssetSource::FromArchiveBytes("cut", bytes.substr(0, 60)), AssetError);
    // The text becomes 92345 while the checksum stored with it stays that of 12345, which reading
    // the entry notices.
    bytes[bytes.find("12345")] = '9';
    EXPECT_THAT([&] { AssetSource::FromArchiveBytes("flipped", bytes)->Read("ui/n.tally"); },
                testing::ThrowsMessage<AssetError>(testing::HasSubstr("flipped: ui/n.tally")));
}

}  // namespace
