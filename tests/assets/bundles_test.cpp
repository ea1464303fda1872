/*
 * Drives bundle manifests, the folder of stored bundles, the web downloader and the bundle manager
 * with real files and a loopback HTTP peer. One small archive and the manifest entry describing it
 * serve most tests: a test decides what lies on disk or what the peer replies, then reads the
 * outcome and the files left behind. Downloads, lists and loads finish only as the engine is run,
 * so their results are read after RunUntil reports them done. Messages expected in the log are
 * announced before the call that causes them.
 */
#include "assets/bundle_names.h"
#include "assets/bundles/bundle_manager.h"
#include "assets/bundles/downloader.h"
#include "assets/bundles/storage.h"
#include "base/json.h"
#include "base/strings.h"
#include "content/archive_writer.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "support/engine_test.h"
#include "support/loopback_peer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <optional>

namespace {

// The constants are initialised in the order they are declared: Info takes its checksum and size
// from Archive, and Stored takes its path from Info. Moving one above what it reads would use an
// object not yet constructed.
class Bundles : public EngineTest {
protected:
    // Building the manifest also checks its names, so this call itself throws ManifestError for a
    // refused file name.
    static Shared<BundleManifest> ManifestOf(std::vector<BundleInfo> infos) {
        return MakeShared<BundleManifest>(BundleManifestData{.bundleInfos = std::move(infos), .version = "1"});
    }

    /// Answers every request with these bytes, as they are.
    static LoopbackPeer::Script Answer(std::string response) {
        // The response is captured by value because the script runs on a connection made after
        // Answer has returned.
        return [response](PeerConnection& peer) {
            peer.ReadHttpRequest();
            peer.Write(response);
        };
    }

    // Gives an empty string for success, so a test can compare against "" to demand no failure. A
    // result that isn't done in time is recorded as a test failure, but the function still goes on
    // to read its error.
    template <class Result>
    std::string ErrorOf(const Result& result) {
        EXPECT_TRUE(RunUntil([&] { return result->IsDone(); }));
        return result->Error().value_or("");
    }

    // Without a Content-Length, an HTTP/1.0 body ends where the connection closes. A body cut
    // short is then visible only by comparing it with the size or checksum in the manifest.
    const std::string Ok = "HTTP/1.0 200 OK\r\n\r\n";
    const std::string Archive = WriteArchive({{"notes/Note.txt", "hello"}});
    // Size and checksum are computed from Archive, so the entry stays right when the archive's
    // contents are changed.
    const BundleInfo Info{.folder = "notes",
                          .name = "notes",
                          .packedcrc = Crypto::Crc32(Archive),
                          .fileSize = std::ssize(Archive),
                          .filename = "abc",
                          .version = "1"};
    const std::string Stored = BundleUtil::GetStoredPath(Info);
};

}  // namespace

TEST_F(Bundles, TheLatestActiveVariantIsChosenAndUnsafeNamesAreRefused) {
    // With no active variants set, the ".kr" in the request does not decide: the jp entry is
    // returned. Once variants are active, the later one in their list wins, so kr beats jp; "font"
    // comes last but matches neither entry and has no effect.
    const auto manifest = ManifestOf(
        {{.name = "voice/1", .variant = "kr", .filename = "a"}, {.name = "voice/1", .variant = "jp", .filename = "b"}});
    EXPECT_EQ(manifest->GetBundleInfo("Voice/1.kr")->variant, "jp");
    manifest->SetActiveVariants({"jp", "kr", "font"});
    EXPECT_EQ(manifest->GetBundleInfo("voice/1")->variant, "kr");

    // The same names are tried as a file name through the constructor and as a version through
    // Parse, since both ways into a manifest must refuse them.
    for (const char* name : {"../x", "/etc/x", "a\\b", ".."}) {
        EXPECT_THROW(ManifestOf({{.filename = name}}), ManifestError) << name;
        EXPECT_THROW(BundleManifest::Parse(ToJson(BundleManifestData{.version = name})), ManifestError) << name;
    }
    // Names of the files that the client keeps beside the bundles.
    for (const char* name : {"crc.txt", "CRC.TXT", "manifest_2.dat", "manifest_2.dat.bak", "manifest_2.dat.etag",
                             "abc.crc", "downloadmap_1.2.json"}) {
        EXPECT_THROW(ManifestOf({{.filename = name}}), ManifestError) << name;
    }
    // Near misses stay allowed: one merely begins with a reserved name, the other lacks the ".dat"
    // ending. The refusal must therefore match the whole name rather than a prefix.
    EXPECT_NO_THROW(ManifestOf({{.filename = "crc.txt.bundle"}, {.filename = "manifest_2"}}));
}

// A stored file of another length than the manifest says is no bundle; the fonts of every language are always wanted.
TEST_F(Bundles, AShortFileIsDeletedAndEveryMissingFontIsToBeDownloaded) {
    // One byte is missing, so the length differs by one. The existence check does more than
    // answer: it also deletes the file, which is why notes turns up in the download list below.
    Files::Write(Stored, Archive.substr(1));
    EXPECT_FALSE(BundleUtil::ExistsInStorableDirectory(Info));
    EXPECT_FALSE(std::filesystem::exists(Stored));

    const auto manifest = ManifestOf({Info,
                                      {.name = "font2", .filename = "f2"},
                                      {.name = "font", .variant = "kr", .filename = "f1"},
                                      {.name = "tmpfont", .variant = "jp", .filename = "f3"},
                                      {.name = "other", .variant = "jp", .filename = "o"}});
    // An empty file is enough for font2, whose entry gives no size, so it counts as stored and
    // drops out of the list. No variant is active: font.kr and tmpfont.jp are wanted because they
    // are fonts, while other.jp is passed over.
    Files::Write(BundleUtil::GetStorableDirectory() + "f2", "");
    // The list is worked out from the manifest and the stored files; no peer is started for this
    // address.
    const auto list = MakeShared<WebRequestDownloader>("http://127.0.0.1:1")->GetDownloadList(manifest);
    ASSERT_TRUE(RunUntil([&] { return list->IsDone(); }));
    std::vector<std::string> names;
    for (const BundleInfo& info : list->Result()) names.push_back(info.FullName());
    EXPECT_EQ(names, (std::vector<std::string>{"notes", "font.kr", "tmpfont.jp"}));
}

// The game's mixed-case bundle names, misspellings included, find the lower-case bundles of the patch server.
TEST_F(Bundles, MixedCaseBundleNamesFindTheirLowerCaseBundles) {
    // The spelling "recuritresult" has to stay as it is, because the constant looked up below
    // carries the same one. Correcting it here alone would make the lookup fail.
    const auto manifest = ManifestOf({{.name = "texture/characterrace", .filename = "race"},
                                      {.name = "texture/recuritresult", .filename = "slots"}});
    for (const std::string_view name : {BundleNames::Tex_CharacterRace, BundleNames::Tex_RecruitResult}) {
        ASSERT_TRUE(manifest->GetBundleInfo(std::string(name))) << name;
    }
    // A ".bundle" ending is dropped before the lookup.
    EXPECT_EQ(manifest->GetBundleInfo(std::string(BundleNames::Tex_CharacterRace) + ".bundle")->filename, "race");
}

// The companion stands for the file's own count: one that agrees or disagrees with the manifest answers without a
// read, and only a file that is counted bad goes, so that the download fetches it again.
TEST_F(Bundles, TheCompanionAnswersForTheFileAndOnlyACountedBadFileGoes) {
    // The companion holds the checksum as capital hexadecimal without padding, so a count of
    // 0x0A1B would be written "A1B". Comparison is by text, which makes a padded or small-letter
    // form of the right number disagree.
    const std::string expected = fmt::format("{:X}", Info.packedcrc);
    ASSERT_NE(ToLowerAscii(expected), expected) << "the count has letters, whose case matters";
    // It has the archive's length, so the size check lets it through and only counting the bytes
    // can expose it.
    const std::string spoilt(Archive.size(), 'x');
    // An empty Companion means that no such file exists, and a null Error means that nothing may
    // be logged. FileStays tells whether the bundle is still there after the check.
    struct Case {
        const char* Name;
        std::string File;
        std::optional<std::string> Companion;
        bool Force;
        bool Matches;
        const char* Error;
        bool FileStays;
    };
    const Case cases[] = {
        {"an agreeing companion is believed", spoilt, expected, false, true, nullptr, true},
        {"a disagreeing one is too", Archive, "1A2B", false, false, "CRC ERROR Cache file", true},
        {"no leading zero is ever written", Archive, "0" + expected, false, false, "CRC ERROR Cache file", true},
        {"nor a small letter", Archive, ToLowerAscii(expected), false, false, "CRC ERROR Cache file", true},
        {"a forced check counts the file", Archive, "1A2B", true, true, nullptr, true},
        {"no companion, a good file", Archive, std::nullopt, false, true, nullptr, true},
        {"no companion, a bad file", spoilt, std::nullopt, false, false, "CRC ERROR file", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        Files::Write(Stored, each.File);
        // The previous case may have left a companion, which would answer in place of the count in
        // the cases that have none.
        std::filesystem::remove(Stored + ".crc");
        if (each.Companion) Files::Write(Stored + ".crc", *each.Companion);
        if (each.Error) ExpectError(each.Error);
        EXPECT_EQ(BundleUtil::CRCInStorableDirectory(Info, each.Force), each.Matches);
        EXPECT_EQ(BundleUtil::Exists(Info), each.FileStays);
        // Two cases come here: the forced check, where "1A2B" is replaced, and the good file
        // without a companion, where an empty optional also compares unequal. The bad file without
        // a companion enters neither branch.
        if (each.Matches && each.Companion != expected) {
            EXPECT_EQ(Files::ReadIfExists(Stored + ".crc"), expected) << "a count that agrees is remembered";
        } else if (!each.Matches && each.Companion) {
            EXPECT_EQ(Files::ReadIfExists(Stored + ".crc"), each.Companion) << "a disagreeing one is left alone";
        }
    }

    // A bundle that is gone matches nothing, though its companion remembers it.
    std::filesystem::remove(Stored);
    // The companion agrees with the manifest, so the answer can be false only if the file's
    // presence is checked as well.
    Files::Write(Stored + ".crc", expected);
    EXPECT_FALSE(BundleUtil::CRCInStorableDirectory(Info));
}

// The speed is the growth since the older of two samples a second apart, and the samples move on once a second.
TEST(DownloadProgress, TheSpeedFollowsSamplesASecondApart) {
    Progress progress(10000);
    // Sizes are running totals and times are absolute. At 2 s the older sample is still the one at
    // 0 s, giving 3500 / 2 = 1750. At 2.5 s a second has passed since the sample at 1.5 s, which
    // becomes the older one: (4500 - 3000) / 1 = 1500.
    const std::pair<int64_t, double> reports[] = {{0, 0}, {500, 0.5}, {3000, 1.5}, {3500, 2}, {4500, 2.5}};
    const float speeds[] = {0, 1000, 2000, 1750, 1500};
    for (size_t i = 0; i < std::size(reports); ++i) {
        progress.Advance(reports[i].first, reports[i].second);
        EXPECT_FLOAT_EQ(progress.speed, speeds[i]) << "at " << reports[i].second << " s";
        EXPECT_EQ(progress.completedSize, reports[i].first);
    }
    // A KB is 1024 bytes here, and the value is the completed share of the total: 4500 / 10000 =
    // 0.45.
    EXPECT_FLOAT_EQ(progress.GetSpeed(UNIT::KB), 1500.f / 1024);
    EXPECT_FLOAT_EQ(progress.Value(), 0.45f);
}

TEST_F(Bundles, EvictionSparesListedFilesAndDownloadsInFlight) {
    // Held until the end of the test, so that its path still belongs to a download in flight while
    // the eviction runs.
    const PartialBundleFile partial(Info);
    const std::string folder = BundleUtil::GetStorableDirectory();
    // The manifest's version is "1", which keeps downloadmap_1.json and lets downloadmap_0.json
    // go. A companion shares the fate of its bundle.
    const std::string kept[] = {Stored, Stored + ".crc", partial.Path(), folder + "downloadmap_1.json"};
    const std::string expired[] = {folder + "old", folder + "old.crc", folder + "downloadmap_0.json"};
    for (const std::string& path : kept) Files::Write(path, "x");
    for (const std::string& path : expired) Files::Write(path, "x");

    // The manifest is a temporary that can be gone once this statement ends, while the job may
    // still be running. The eviction has to take what it needs from it before returning.
    const Job<> eviction = BundleUtil::EvictExpiredInStorableDirectory(*ManifestOf({Info}));
    ASSERT_TRUE(RunUntil([&] { return eviction.IsDone(); }));
    for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    for (const std::string& path : expired) EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

TEST_F(Bundles, AFaultyDownloadFailsAndLeavesNothing) {
    // In turn: an error status, a body one byte shorter than the manifest says, a connection
    // closed without any reply, and a body shorter than its own Content-Length.
    for (const std::string& response :
         {std::string("HTTP/1.0 404 Not Found\r\n\r\n"), Ok + Archive.substr(1), std::string(),
          std::string("HTTP/1.0 200 OK\r\nContent-Length: 999\r\n\r\nab")}) {
        const LoopbackPeer peer(Answer(response));
        // The error starts with the bundle's name and the requested path, which is made of
        // version, folder and file name with ".dat" added; the reason follows.
        EXPECT_THAT(ErrorOf(MakeShared<WebRequestDownloader>(peer.Url())->DownloadBundles({Info})),
                    testing::StartsWith("notes\n1/notes/abc.dat\n"));
        EXPECT_FALSE(std::filesystem::exists(Stored) || std::filesystem::exists(Stored + ".dat"));
    }
}

TEST_F(Bundles, ASilentServerTimesOutAndAPausedDownloadCanBeCancelled) {
    // Reads until the client hangs up and writes nothing, so the request can end only from the
    // client's side.
    const LoopbackPeer peer([](PeerConnection& connection) { connection.ReadToEnd(); });
    GetEngine().SetWaitsForIo(false);
    const auto downloader = MakeShared<WebRequestDownloader>(peer.Url());
    EXPECT_THAT(ErrorOf(downloader->DownloadBundles({Info})), testing::EndsWith("Download timeout"));

    // Paused before the request is made, so the download is still pending after five seconds and
    // ends with the message of the cancellation.
    downloader->Pause();
    const auto paused = downloader->DownloadBundles({Info});
    StepSeconds(5);
    downloader->Cancle();
    EXPECT_EQ(ErrorOf(paused), "Logout Downloading Cancled");
}

TEST_F(Bundles, AMissingBundleIsFetchedAndVerified) {
    // The forged body has the right length, so it passes the size check and fails on the checksum
    // alone.
    const LoopbackPeer forger(Answer(Ok + std::string(Archive.size(), 'x')));
    ExpectError("CRC ERROR file");
    EXPECT_EQ(ErrorOf(MakeShared<BundleManager>(ManifestOf({Info}), WebRequestBundleLoaderBuilder(forger.Url(), true))
                          ->LoadBundle("notes")),
              "notes\nCRC mismatch");

    const LoopbackPeer server(Answer(Ok + Archive));
    const auto manager =
        MakeShared<BundleManager>(ManifestOf({Info}), WebRequestBundleLoaderBuilder(server.Url(), true), 0);
    // Loading from file does not download, so it comes back empty here. It also shows that the
    // forged bundle was not left in the store.
    EXPECT_FALSE(manager->LoadBundleFromFile("notes"));
    const auto load = manager->LoadBundle("Notes");
    ASSERT_EQ(ErrorOf(load), "");
    // The archive's entry is "notes/Note.txt": a file is found by its bare name, without folder,
    // extension or regard to case.
    EXPECT_EQ(load->Result()->ReadFile("note"), "hello");
}

TEST_F(Bundles, ADamagedManifestReplacesNothing) {
    const std::string json = ToJson(BundleManifestData{.bundleInfos = {Info}});
    const LoopbackPeer good(Answer(Ok + json));
    // The first 40 characters are not complete JSON, so the reply arrives well but cannot be
    // parsed. Both downloads go to the same file name, so storing the second before checking it
    // would destroy the good manifest.
    const LoopbackPeer bad(Answer(Ok + json.substr(0, 40)));
    EXPECT_EQ(ErrorOf(MakeShared<WebRequestDownloader>(good.Url())->DownloadManifest("m.dat")), "");
    EXPECT_NE(ErrorOf(MakeShared<WebRequestDownloader>(bad.Url())->DownloadManifest("m.dat")), "");

    const auto stored = BundleManifestLoader::Load(BundleUtil::GetStorableDirectory() + "m.dat");
    const auto list = MakeShared<WebRequestDownloader>("")->GetDownloadList(stored);
    ASSERT_EQ(ErrorOf(list), "");
    // Info's bundle was not stored in this test, so the surviving good manifest lists exactly that
    // one as missing.
    EXPECT_EQ(list->Result().size(), 1u);
}

// A change of language reopens a voice bundle in the new language at once; any other keeps the variant it was opened
// with until it is cleared.
TEST_F(Bundles, OnlyAVoiceBundleFollowsANewLanguageAtOnce) {
    std::vector<BundleInfo> infos;
    for (const char* name : {"voice/10", "texture/title"}) {
        for (const char* variant : {"kr", "jp"}) {
            // Copying Info keeps the size and checksum, which fit because all four files hold the
            // same archive.
            BundleInfo info = Info;
            info.name = name;
            info.variant = variant;
            // Five letters of the name and the variant give distinct names without a slash, such
            // as "voicekr" and "textujp".
            info.filename = std::string(name).substr(0, 5) + variant;
            Files::Write(BundleUtil::GetStoredPath(info), Archive);
            infos.push_back(info);
        }
    }
    const auto manifest = ManifestOf(infos);
    manifest->SetActiveVariants({"kr"});
    const auto manager = MakeShared<BundleManager>(manifest, WebRequestBundleLoaderBuilder("", true), 0);
    ASSERT_EQ(manager->LoadBundleFromFile("voice/10")->Info().variant, "kr");
    ASSERT_EQ(manager->LoadBundleFromFile("texture/title")->Info().variant, "kr");

    // Both bundles are already open at this point; the change reaches the manifest and not the
    // manager, which has to notice it at the next load.
    manifest->SetActiveVariants({"jp"});
    EXPECT_EQ(manager->LoadBundleFromFile("voice/10")->Info().variant, "jp");
    EXPECT_EQ(manager->LoadBundleFromFile("texture/title")->Info().variant, "kr");
    manager->ClearDefaultBundle("texture/title");
    EXPECT_EQ(manager->LoadBundleFromFile("texture/title")->Info().variant, "jp");
}
