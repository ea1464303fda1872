/*
 * Checks how pictures are saved, decoded, cropped and kept between loads, and how asset sources
 * stamp their files. The tests on keeping mount a source held in memory that counts its reads,
 * then load, unload and load again; a count that stays the same shows that the kept pixels served.
 * Stamps tell whether a file has changed, and so whether what is kept may still be used. Damaged
 * pictures have to end in a placeholder or a reported error rather than stop the program.
 */
#include "engine/render/texture.h"

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/ui/picture_assets.h"
#include "engine/ui/sprite.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <zip.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

TEST(Pictures, ASavedPictureReadsBackAndADamagedOneIsNamedAndReplaced) {
    const TemporaryFolder folder;
    Bitmap picture({3, 2}, {10, 20, 30, 255});
    // The last pixel differs and is partly transparent, so swapped axes, lost alpha or
    // premultiplied colours would show in the comparison.
    picture.At(2, 1) = {200, 100, 50, 128};
    picture.SavePng(folder / "picture.png");
    std::ifstream file(folder / "picture.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(Texture::Decode("picture.png", png)->Pixels().Pixels, picture.Pixels);

    // Half a PNG, nothing at all, a JPEG that breaks off after its first bytes, an SVG cut inside
    // a tag, and a well-formed SVG without size or content.
    for (const std::string& bytes : {png.substr(0, png.size() / 2), std::string(), std::string("\xFF\xD8\xFF\xE0 cut"),
                                     std::string("<svg width='8' height='8'><rect"), std::string("<svg></svg>")}) {
        // A new capture in each round, so that exactly one error is required for each damaged
        // picture.
        const LogCapture log;
        EXPECT_TRUE(Sprite::Decode("torn.png", bytes)->IsPlaceholder()) << bytes;
        EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("torn.png")));
    }
}

TEST(Pictures, APartOfAPictureStaysWithinItAndSavesAsJpeg) {
    Bitmap picture({4, 3}, {0, 0, 0, 255});
    // Red grows by 60 with x and green by 100 with y, so every pixel is unique; the largest
    // values, 180 and 200, still fit a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.At(x, y) = {uint8_t(x * 60), uint8_t(y * 100), 0, 255};

    const Bitmap inside = picture.Cropped({1, 1}, {2, 2});
    ASSERT_EQ(inside.Size, glm::ivec2(2, 2));
    EXPECT_EQ(inside.At(0, 0), picture.At(1, 1));
    EXPECT_EQ(inside.At(1, 1), picture.At(2, 2));
    // A part that runs off the picture keeps what lies on it, and one wholly off it is empty.
    EXPECT_EQ(picture.Cropped({2, -1}, {9, 9}).Size, glm::ivec2(2, 3));
    // Of the nine columns from x 2 only 2 and 3 exist, and of the rows from -1 only 0 to 2. Row -1
    // is dropped, so the part's (1, 2) is the picture's (3, 2).
    EXPECT_EQ(picture.Cropped({2, -1}, {9, 9}).At(1, 2), picture.At(3, 2));
    // No column is left, but rows 0 and 1 are, so the width is 0 and the height stays 2.
    EXPECT_EQ(picture.Cropped({5, 0}, {2, 2}).Size, glm::ivec2(0, 2));

    const TemporaryFolder folder;
    picture.Resized({32, 24}).SaveJpeg(folder / "part.jpg", 90);
    std::ifstream file(folder / "part.jpg", std::ios::binary);
    const Bitmap read = Texture::Decode("part.jpg", std::string(std::istreambuf_iterator<char>(file), {}))->Pixels();
    ASSERT_EQ(read.Size, glm::ivec2(32, 24));
    // Enlarged eightfold, the picture's pixel (3, 2) covers x 24 to 31 and y 16 to 23. This point
    // lies in the middle of it, away from blended borders, so it should be near 180 and 200; the
    // tolerance is for what JPEG loses.
    EXPECT_NEAR(read.At(28, 20).r, 180, 12);
    EXPECT_NEAR(read.At(28, 20).g, 200, 12);
}

TEST(Pictures, WithoutADesktopOpeningAWindowSaysWhatIsNeeded) {
    // SDL finds a desktop through these. The driver variable goes too, as a driver chosen there
    // could open a window without any desktop.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
        unsetenv(variable);

    EXPECT_THAT([] { Display::Open({}); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("desktop")));
    EXPECT_FALSE(Display::IsDrawing());
}

namespace {

/// Files in memory that count how often they are read.
class CountedFiles final : public AssetSource {
public:
    // The base is initialised before m_Files, so the paths are listed while the map is still
    // whole; the move comes after.
    CountedFiles(std::string name, std::map<std::string, std::string> files)
        : AssetSource(std::move(name), PathsOf(files)), m_Files(std::move(files)) {}

    int Reads() const { return m_Reads; }

private:
    static std::vector<std::string> PathsOf(const std::map<std::string, std::string>& files) {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : files) paths.push_back(path);
        return paths;
    }

    // The one place that counts. An unlisted path throws, as at() does.
    std::string ReadListed(const std::string& path) const override {
        ++m_Reads;
        return m_Files.at(path);
    }

    // Made from the size and a hash of the bytes without going through ReadListed, so asking
    // whether a file changed leaves the count alone.
    std::optional<FileStamp> Stamp(const std::string& path) const override {
        const std::string& bytes = m_Files.at(path);
        return FileStamp{bytes.size(), std::hash<std::string>()(bytes)};
    }

    std::map<std::string, std::string> m_Files;
    mutable int m_Reads = 0;
};

// Each call overwrites the same file, but the bytes are returned as a string of their own, so
// earlier results stay valid.
std::string PngOf(const Bitmap& picture, const TemporaryFolder& folder) {
    picture.SavePng(folder / "made.png");
    std::ifstream file(folder / "made.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class KeptPictures : public EngineTest {
protected:
    // Assets are shared by the whole process; without the reset, mounted sources and kept pictures
    // would reach the next test.
    ~KeptPictures() override { Assets::Reset(); }
};

TEST_F(KeptPictures, ALargePictureLoadedAgainIsNeitherReadNorDecodedAgainUnlessItsFileChanged) {
    const TemporaryFolder folder;
    // 300 by 300 counts as large enough to keep, 16 by 16 does not.
    const std::string red = PngOf(Bitmap({300, 300}, {255, 0, 0, 255}), folder);
    const std::string blue = PngOf(Bitmap({300, 300}, {0, 0, 255, 255}), folder);
    const std::string small = PngOf(Bitmap({16, 16}, {0, 255, 0, 255}), folder);
    const std::string drawing =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<rect width='400' height='300' fill='#fff'/></svg>";
    const auto files = std::make_shared<CountedFiles>(
        "kept-pictures",
        std::map<std::string, std::string>{{"ui/back.png", red}, {"ui/dot.png", small}, {"ui/shape.svg", drawing}});
    Assets::Mount(files);

    // Returns one pixel by value and holds on to no asset, so that UnloadUnused finds the texture
    // unused.
    const auto loadBack = [] { return Assets::Load<Texture>("back")->Pixels().At(7, 7); };
    EXPECT_EQ(loadBack(), glm::u8vec4(255, 0, 0, 255));
    Assets::UnloadUnused();
    EXPECT_EQ(loadBack(), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Assets::Load<Sprite>("back")->Size(), Vec2(300, 300));
    // Two texture loads with an unload between them and a sprite load have cost one read
    // altogether.
    EXPECT_EQ(files->Reads(), 1);
    // A picture decoded off the frame is not decoded there again when the one kept serves.
    Assets::UnloadUnused();
    const std::shared_ptr<Texture> recalled = Assets::Cached<Texture>(*files, "ui/back.png");
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->Pixels().At(7, 7), glm::u8vec4(255, 0, 0, 255));
    // The same object, not merely equal pixels: the load has to take up the texture that was
    // recalled.
    EXPECT_EQ(Assets::Load<Texture>("back").Get(), recalled.get());
    EXPECT_EQ(files->Reads(), 1);

    // A small one is decoded again, as it costs little.
    Assets::Load<Texture>("dot");
    Assets::UnloadUnused();
    EXPECT_FALSE(Assets::Cached<Texture>(*files, "ui/dot.png"));
    Assets::Load<Texture>("dot");
    // One read for "back" and two for "dot", which was read again after the unload.
    EXPECT_EQ(files->Reads(), 3);

    // The pixels of a drawing serve textures; its sprite stays a drawing, painted at the size at which it appears.
    EXPECT_EQ(Assets::Load<Texture>("shape")->Size(), glm::ivec2(400, 300));
    EXPECT_FALSE(Assets::Load<Sprite>("shape")->Source());

    // The same name and path with other bytes, as after a patch, is read and decoded anew.
    const auto patched =
        std::make_shared<CountedFiles>("kept-pictures", std::map<std::string, std::string>{{"ui/back.png", blue}});
    Assets::Mount(patched);
    EXPECT_EQ(loadBack(), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(patched->Reads(), 1);
}

TEST_F(KeptPictures, APictureDecodedAheadLoadsWithoutBeingReadOrDecodedAgainAndADamagedOneIsReportedWhenLoaded) {
    const std::string drawing =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<rect width='400' height='300' fill='#f00'/></svg>";
    const auto files = std::make_shared<CountedFiles>(
        "ahead", std::map<std::string, std::string>{{"ui/far.svg", drawing}, {"ui/broken.png", "not a picture"}});
    Assets::Mount(files);

    std::map<std::string, bool> kept;
    // The path is captured by value because the loop has moved on by the time the callback runs;
    // the map is captured by reference and outlives the wait below.
    for (const std::string path : {"ui/far.svg", "ui/broken.png"})
        DecodePictureAhead(files, path, [&kept, path](bool isKept) { kept[path] = isKept; });
    // For a picture not yet kept, the callback does not run inside the call.
    EXPECT_TRUE(kept.empty());
    ASSERT_TRUE(RunUntil([&] { return kept.size() == 2; }));
    EXPECT_EQ(kept, (std::map<std::string, bool>{{"ui/far.svg", true}, {"ui/broken.png", false}}));
    EXPECT_EQ(files->Reads(), 2);

    EXPECT_EQ(Assets::Load<Texture>("far")->Pixels().At(7, 7), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(files->Reads(), 2);
    // Asked ahead again, as each time the lobby loads, it is known at once.
    DecodePictureAhead(files, "ui/far.svg", [&kept](bool isKept) { kept["again"] = isKept; });
    // Nothing was stepped since the call, so the callback ran within it. Had it not, the lookup
    // would insert false and fail here.
    EXPECT_TRUE(kept["again"]);
    EXPECT_EQ(files->Reads(), 2);
    // Announced before the load that reports it.
    ExpectError("broken.png");
    Assets::Load<Texture>("broken");
    // Nothing was kept of the broken picture, so loading it reads the file once more.
    EXPECT_EQ(files->Reads(), 3);
}

TEST(Pictures, ASourceStampsAFileWithoutReadingItAndAChangedFileStampsOtherwise) {
    const TemporaryFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a stamp is taken.
    const auto write = [&](const std::string& bytes) { std::ofstream(folder / "a.txt", std::ios::binary) << bytes; };
    write("one");
    const auto disk = AssetSource::OpenFolder(folder.Path().string());
    const std::optional<FileStamp> first = disk->Stamp("a.txt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Size, 3u);
    // The size stays 3, so the time has to be part of the stamp. A whole hour is well beyond the
    // resolution of file times.
    std::filesystem::last_write_time(folder / "a.txt",
                                     std::filesystem::last_write_time(folder / "a.txt") - std::chrono::hours(1));
    EXPECT_NE(disk->Stamp("a.txt"), first);
    EXPECT_FALSE(disk->Stamp("b.txt"));

    const auto memory = AssetSource::FromMemory("stamps", {{"a.txt", "one"}, {"b.txt", "two"}});
    // Equal bytes under different source names stamp alike; below, texts of equal length but
    // different content do not.
    EXPECT_EQ(memory->Stamp("a.txt"), AssetSource::FromMemory("again", {{"a.txt", "one"}})->Stamp("a.txt"));
    EXPECT_NE(memory->Stamp("a.txt"), memory->Stamp("b.txt"));

    zip_t* archive = zip_open((folder / "pack.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    // With 0 as its last argument libzip neither copies nor frees the buffer, which must therefore
    // last until zip_close; a string literal does.
    zip_file_add(archive, "a.txt", zip_source_buffer(archive, "one", 3, 0), 0);
    zip_file_add(archive, "b.txt", zip_source_buffer(archive, "two", 3, 0), 0);
    // The archive is written to disk here, so it cannot be opened earlier.
    ASSERT_EQ(zip_close(archive), 0);
    const auto packed = AssetSource::OpenArchive((folder / "pack.zip").string());
    ASSERT_TRUE(packed->Stamp("a.txt"));
    EXPECT_EQ(packed->Stamp("a.txt")->Size, 3u);
    EXPECT_NE(packed->Stamp("a.txt"), packed->Stamp("b.txt"));
    EXPECT_FALSE(packed->Stamp("c.txt"));
}

}  // namespace
