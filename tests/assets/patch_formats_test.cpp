/*
 * Exercises the patch and download code from its stored formats up to its screens. The format
 * tests call the download manager directly and compare the exact strings, files and preference
 * keys it leaves. The dialogue tests drive an in-game download view by hand and read the message
 * boxes it opens, and the patch screen tests do the same with an instantiated window. The record
 * tests put one-byte files on the device and ask for content by id, so that a request finishes
 * without a transfer. The manager, the resources and the preferences are shared objects reached
 * from anywhere, so a test sets the state it relies on before it acts.
 */
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/content_test.h"
#include "assets/patch/download_manager.h"
#include "assets/patch/in_game_download.h"
#include "assets/voice_manager.h"
#include "base/json.h"
#include "data/text/text_tables.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/control.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/option.h"
#include "scenes/scene_manager.h"
#include "support/engine_test.h"
#include "ui/account/login_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/patch/patch_window.h"

#include <gmock/gmock.h>

namespace {

// Dereferences the singleton without a check, so the manager has to exist by the time a test body
// or fixture calls this.
CBundleDownloadManager& Manager() { return *CBundleDownloadManager::Instance(); }

// Takes the list by value and moves it into the manifest. The version is fixed at "1", so
// manifests built here differ in their bundles alone.
Shared<BundleManifest> ManifestOf(std::vector<BundleInfo> infos) {
    return MakeShared<BundleManifest>(BundleManifestData{.bundleInfos = std::move(infos), .version = "1"});
}

// Adds nothing to the base fixture; it gives the format tests a suite name and the engine's
// set-up.
class PatchFormats : public EngineTest {};

}  // namespace

// A server may send a tag as weak, quoted or bare, and a stored tag has to match in each form.
// W/"abc" loses its prefix, in either letter case, then its quotes, leaving abc; spaces around the
// quotes go too.
TEST_F(PatchFormats, ETagsAreComparedByTheirBareValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"W/\"abc\"", "abc"}, {"w/\"abc\"", "abc"}, {"\"abc\"", "abc"}, {"abc", "abc"}, {"  \"abc\" ", "abc"}, {"", ""},
    };
    for (const auto& [etag, bare] : cases) EXPECT_EQ(CBundleDownloadManager::NormalizeETag(etag), bare) << etag;
}

TEST_F(PatchFormats, AStoredManifestIsReusedOnlyWhenItsRecordFitsExactly) {
    // SaveManifestETag is given no length, yet the record it writes ends with the length of this
    // JSON. The manifest therefore has to be on disk before the record is saved.
    const std::string json = ToJson(BundleManifestData{.version = "7"});
    Files::Write(CBundleDownloadManager::GetManifestFilePath(), json);
    const std::string address = "http://cdn/Linux/manifest_2.dat";
    CBundleDownloadManager::SaveManifestETag(address, "abc");
    EXPECT_EQ(Files::Read(CBundleDownloadManager::GetManifestETagPath()),
              address + "\nabc\n" + std::to_string(json.size()));
    // The assertion stops the test here on an empty result, because the next line dereferences
    // what the same call returns.
    ASSERT_TRUE(CBundleDownloadManager::ReadCachedManifest(address, "abc"));
    EXPECT_EQ(CBundleDownloadManager::ReadCachedManifest(address, "abc")->Version(), "7");

    // Each record departs from the good one in a single respect while the manifest file and the
    // requested tag stay the same, so a refusal can be put down to that one difference.
    const std::string records[] = {
        address + "\nabc",                                                         // two lines
        address + "\nabc\nten",                                                    // no length
        address + "\nabc\n" + std::to_string(json.size() + 1),                     // one byte off
        "http://other/Linux/manifest_2.dat\nabc\n" + std::to_string(json.size()),  // another server
    };
    for (const std::string& record : records) {
        Files::Write(CBundleDownloadManager::GetManifestETagPath(), record);
        EXPECT_FALSE(CBundleDownloadManager::ReadCachedManifest(address, "abc")) << record;
    }
    // The loop leaves a record on disk, so its absence afterwards shows that saving without a tag
    // deletes the old record instead of leaving it or writing a blank one.
    CBundleDownloadManager::SaveManifestETag(address, "");
    EXPECT_FALSE(std::filesystem::exists(CBundleDownloadManager::GetManifestETagPath()));
}

TEST_F(PatchFormats, TheDownloadMapNamesItsSectionsAndNarrowsOnlyWithInitialNames) {
    // The section is asked for by its full table path but stored under a short key:
    // character_bundle_map is found under "character". The empty initialNames list is there to
    // show that its mere presence does not narrow the manifest.
    Manager().ApplyDownloadMap(R"({"version": "3", "initialNames": [], "character": {"1": ["a"]}})");
    EXPECT_FALSE(Manager().IsUsingLocalManifest());
    EXPECT_FALSE(Manager().GetDownloadMapSection("AssetBundleTest/area_bundle_map"));
    EXPECT_FALSE(Manager().GetDownloadMapSection("AssetBundleTest/no_such_map"));
    // Asserted, not merely expected, since the following line reads through the returned section.
    ASSERT_TRUE(Manager().GetDownloadMapSection("AssetBundleTest/character_bundle_map"));
    EXPECT_EQ(Manager().GetDownloadMapSection("AssetBundleTest/character_bundle_map")->at("1").at(0), "a");

    // One name in the list is enough to switch to the local manifest. The new map replaces the
    // earlier one as a whole.
    Manager().ApplyDownloadMap(R"({"initialNames": ["a"]})");
    EXPECT_TRUE(Manager().IsUsingLocalManifest());

    // The expected error is announced before the call that raises it; its text is Korean for a
    // failed parse.
    ExpectError("파싱 실패");
    Manager().ApplyDownloadMap("{not json");
    EXPECT_FALSE(Manager().GetDownloadMapSection("AssetBundleTest/character_bundle_map"));

    // A map of null is none, without a parse error.
    Manager().ApplyDownloadMap(R"({"character": {"1": ["a"]}})");
    // The map applied just before has a character section, so finding none afterwards proves that
    // null cleared it. The spaces around the word must not matter.
    Manager().ApplyDownloadMap(" null ");
    EXPECT_FALSE(Manager().GetDownloadMapSection("AssetBundleTest/character_bundle_map"));
}

// Without the server's ETag the cached map cannot be checked next time, so its old ETag must not vouch for it.
TEST_F(PatchFormats, AMapCacheKeepsTheServersETagAndDropsAStaleOneWhenThereIsNone) {
    const std::string cache = CBundleDownloadManager::GetDownloadMapCachePath("1");
    const std::string etag = CBundleDownloadManager::GetDownloadMapETagPath("1");
    // The arguments are four strings in the order cache path, tag path, body, tag, so the compiler
    // will not notice a swap.
    CBundleDownloadManager::SaveDownloadMapCache(cache, etag, "{}", "abc");
    EXPECT_EQ(Files::Read(cache), "{}");
    EXPECT_EQ(Files::Read(etag), "abc");

    // The second save overwrites the body but has no tag to go with it. Were the tag file left
    // alone, "abc" would stand beside a body it was never sent with.
    CBundleDownloadManager::SaveDownloadMapCache(cache, etag, R"({"version": "2"})", "");
    EXPECT_EQ(Files::Read(cache), R"({"version": "2"})");
    EXPECT_FALSE(std::filesystem::exists(etag));
}

TEST_F(PatchFormats, NamesAreExpandedWithEverythingTheyNeed) {
    using testing::UnorderedElementsAre;
    // Without a manifest there are no dependencies to follow, so the names come back as given and
    // in their order.
    EXPECT_EQ(CBundleDownloadManager::ExpandWithDependencies(nullptr, {"a", "x"}),
              (CBundleDownloadManager::NameList{"a", "x"}));
    const auto manifest = ManifestOf({{.name = "a", .filename = "a", .dependencies = {"b"}},
                                      {.name = "b", .filename = "b", .dependencies = {"c"}},
                                      {.name = "c", .filename = "c"},
                                      {.name = "d", .filename = "d"}});
    // The request for a pulls in b, and b pulls in c, so the walk goes deeper than one level.
    // Although b is also asked for directly it appears once, the name missing from the manifest is
    // kept, and d stays out because nothing needs it. The order of the result is left open.
    EXPECT_THAT(CBundleDownloadManager::ExpandWithDependencies(manifest, {"a", "unknown", "b"}),
                UnorderedElementsAre("a", "b", "c", "unknown"));
}

TEST_F(PatchFormats, AServerVersionThatWouldLeadOutOfTheFolderGetsNoCacheFile) {
    // The version becomes part of the file name, which is why its characters matter. A blank
    // version is still accepted and gives a name with nothing after the underscore.
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMapCachePath("1"),
              BundleUtil::GetStorableDirectory() + "downloadmap_1.json");
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMapCachePath(""),
              BundleUtil::GetStorableDirectory() + "downloadmap_.json");
    // Both kinds of slash are refused whatever the platform, and so is a bare pair of dots. The
    // tag path follows the same rule as the map path, so neither file can be written elsewhere.
    for (const char* version : {"../1", "a/b", "a\\b", ".."}) {
        EXPECT_EQ(CBundleDownloadManager::GetDownloadMapCachePath(version), "") << version;
        EXPECT_EQ(CBundleDownloadManager::GetDownloadMapETagPath(version), "") << version;
    }
}

TEST_F(PatchFormats, SizesAndSignatures) {
    // Sizes are in units of 1048576 bytes with one decimal and a floor of 0.1. 52428 bytes are
    // just under 0.05 and would round to 0.0, yet show 0.1; 3670016 / 1048576 is exactly 3.5.
    EXPECT_EQ(CBundleDownloadManager::GetSizeText(0), "0.1");
    EXPECT_EQ(CBundleDownloadManager::GetSizeText(52428), "0.1");
    EXPECT_EQ(CBundleDownloadManager::GetSizeText(3670016), "3.5");

    const CBundleDownloadManager::NameList one{"a"}, two{"a", "b"}, none{"zzz"};
    // This test has installed no manifest so far, and a signature needs one to turn bundle names
    // into file names.
    EXPECT_EQ(Manager().GetBundleSetSignature(&one), "");
    // Bundle a depends on c and both have the file name abc, yet the signature of a begins with 1
    // below: the shared file does not raise the count.
    CResourceManager::Instance()->Resources =
        MakeShared<BundleResources>(ManifestOf({{.name = "a", .filename = "abc", .dependencies = {"c"}},
                                                {.name = "b", .filename = "abd"},
                                                {.name = "c", .filename = "abc"},
                                                {.name = "k", .filename = "é한.bundle"}}),
                                    "");
    // The values are written out because signatures are kept in the preferences as download
    // records. A change to the hash would make existing records stop matching, and content already
    // fetched would count as missing.
    EXPECT_EQ(Manager().GetBundleSetSignature(&one), "1-fc17d483ee077eec");
    EXPECT_EQ(Manager().GetBundleSetSignature(&two), "2-6a8cbd01b127175a");
    // A name the manifest does not know yields no signature at all, not one with a count of zero.
    EXPECT_EQ(Manager().GetBundleSetSignature(&none), "");
    const CBundleDownloadManager::NameList wide{"k"};
    // The two letters outside ASCII take one UTF-16 unit each but several bytes in UTF-8, so
    // hashing the bytes of the string would give another value.
    EXPECT_EQ(Manager().GetBundleSetSignature(&wide), "1-c439e4fbd4e0f03f") << "each UTF-16 unit is mixed in once";
    EXPECT_EQ(Manager().GetBundleSetSignature(nullptr), "");
    // The resource manager is a singleton, so the manifest is taken out again lest it outlive this
    // test.
    CResourceManager::Instance()->Resources = nullptr;
}

TEST_F(PatchFormats, DungeonModesShareTheRecordOfTheirGroup) {
    // Guild and Monad modes are reduced to a short group name, while a mode outside the groups
    // stands for itself. The match respects letter case, so the lower-case guild mode comes back
    // unchanged.
    EXPECT_EQ(CBundleDownloadManager::GetDungeonModeGroupName("DM_GUILD_RAID_MAIN_BOSS"), "GUILD");
    EXPECT_EQ(CBundleDownloadManager::GetDungeonModeGroupName("DM_MONAD_BATTLE_2"), "MONAD");
    EXPECT_EQ(CBundleDownloadManager::GetDungeonModeGroupName("DM_TOWER"), "DM_TOWER");
    EXPECT_EQ(CBundleDownloadManager::GetDungeonModeGroupName("dm_guild_dungeon"), "dm_guild_dungeon");
}

TEST_F(PatchFormats, TheDownloadModeIsKeptAtOnce) {
    // With nothing stored the mode reads 0, the value for a player who has not chosen yet.
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), 0);
    CBundleDownloadManager::SetDownloadMode(CBundleDownloadManager::DOWNLOAD_MODE_MINIMAL);
    // Key and number are spelled out since they are what a player's device holds. Reading the
    // preference directly, with no frame run in between, shows that the setter stores it itself.
    EXPECT_EQ(Preferences().GetInt("BundleDL_DownloadMode_v1"), 1);
}

// The dialogue of downloads during play.

namespace {

// Owns a view and looks at it the way a player would, through the message boxes it puts on the
// screen.
class InGameDownload : public ContentTest {
protected:
    // Searches from the back of the list, where the latest window stands, and skips both windows
    // of another type and boxes that have closed but are still listed. Gives a null handle when no
    // open box is left, so callers can use it to check that none is.
    static Handle<CUIMessageBox> Newest() {
        const CUIManager::WindowList boxes = CUIManager::Instance().GetAllNotiWindows();
        for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
            if (const Handle<CUIMessageBox> found = box->As<CUIMessageBox>(); found && found->IsOpen) return found;
        }
        return nullptr;
    }

    // With no open box the text is empty, so a comparison fails plainly instead of dereferencing a
    // null handle.
    static std::string Message() {
        return Newest() ? Newest()->GetNode()->FindByName("Message")->GetComponent<Text>()->GetText() : "";
    }

    CUIInGameDownload View;
};

}  // namespace

TEST_F(InGameDownload, ProgressAndVerificationShowWholePercentsWithinBounds) {
    // A report is the total first, then what has arrived. 999 of 1000 is 99.9 percent and shows
    // 99, so 100 appears when the last byte is in; a total of 0 shows 0 and must not be divided
    // by.
    const std::pair<Progress, int> reports[] = {{{1000, 999}, 99}, {{1000, 1000}, 100}, {{0, 5}, 0}};
    for (const auto& [progress, percent] : reports) {
        View.OnProgress(progress);
        EXPECT_EQ(Message(), Format("Downloading... {0}%", percent));
    }
    // Verification gets a percentage directly, so values outside the range are clamped: -5 becomes
    // 0 and 250 becomes 100.
    View.OnVerifying(-5);
    EXPECT_EQ(Message(), "Checking the data... 0%");
    View.OnVerifying(250);
    EXPECT_EQ(Message(), "Checking the data... 100%");
    View.Close();
    // Closing takes some frames, so the test runs a few before it looks for what is left open.
    Step(30);
    EXPECT_FALSE(Newest());
}

TEST_F(InGameDownload, EachQuestionIsAnsweredOnce) {
    std::vector<bool> answers;
    View.ShowConfirm(3670016, true, [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(Message(), "This needs 3.5 MB of extra data. Download it now?");
    Newest()->OnClickCancel();
    // The frames let the box finish closing. The list is compared as a whole, so a second answer
    // sent by the closing after the click would show up here.
    Step(30);
    EXPECT_THAT(answers, testing::ElementsAre(false));

    // A notice that cannot be declined says yes, however it is closed.
    View.ShowRetry(false, [&](bool yes) { answers.push_back(yes); });
    Newest()->Close();
    Step(30);
    EXPECT_THAT(answers, testing::ElementsAre(false, true));

    // One counter serves both notices below; the final 2 stands for one call from each.
    int closed = 0;
    View.ShowDownloadFail("", [&] { ++closed; });
    EXPECT_EQ(Message(), GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM") + "\n\n");
    Newest()->OnClickConfirm();
    Step(30);
    View.ShowComplete([&] { ++closed; });
    EXPECT_EQ(Message(), GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"));
    Newest()->OnClickConfirm();
    Step(30);
    EXPECT_EQ(closed, 2);
}

// The box of a download is held while bytes arrive: a question takes its place, and the completion hands it back to
// the player, who ends it with its button or by closing it.
TEST_F(InGameDownload, TheProgressBoxIsHeldWhileBytesArriveAndFreedByTheCompletion) {
    // The first report opens the box and locks it, with no separate call to start.
    View.OnProgress({1000, 250});
    const Handle<CUIMessageBox> first = Newest();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsLocked());
    View.OnVerifying(40);
    EXPECT_EQ(Newest(), first) << "the check goes on in the same box";
    EXPECT_EQ(Message(), "Checking the data... 40%");

    std::vector<bool> answers;
    View.ShowRetry(true, [&](bool yes) { answers.push_back(yes); });
    Step(30);
    // The handle was valid above, so reading false now means that the box behind it is gone, not
    // just covered by the question.
    EXPECT_FALSE(first) << "no progress stays open under a question";
    Newest()->OnClickConfirm();
    Step(30);
    EXPECT_THAT(answers, testing::ElementsAre(true));

    View.OnProgress({1000, 500});
    const Handle<CUIMessageBox> second = Newest();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsLocked()) << "a fresh box after the yes, held again";

    int closed = 0;
    View.ShowComplete([&] { ++closed; });
    // The completion does not open a box of its own: it rewrites the text of the progress box and
    // unlocks it, so the same handle is still the newest.
    EXPECT_EQ(Newest(), second);
    EXPECT_FALSE(second->IsLocked());
    EXPECT_EQ(Message(), GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"));
    // Closed without its button, the box must still run the completion callback, and exactly once.
    second->Close();
    Step(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Newest());

    // The box is forgotten with the completion: the next download opens its own.
    View.OnProgress({1000, 0});
    ASSERT_TRUE(Newest());
    EXPECT_TRUE(Newest()->IsLocked());
}

// At the title no table is loaded yet, only the texts that come with the program; a download there speaks the
// player's language all the same.
class InGameDownloadAtTitle : public ContentTest {
protected:
    // The base constructor has already run by this point, so nothing it does can refill the table
    // after the clearing.
    InGameDownloadAtTitle() { TextTables::Instance().m_dicText.Clear(); }

    CUIInGameDownload View;
};

TEST_F(InGameDownloadAtTitle, BoxesShowTheirWordsBeforeTheTables) {
    // GetML hands back the key itself for a text it lacks, so getting the key proves that the
    // table is empty.
    ASSERT_EQ(GetML("SYS_OK"), "SYS_OK") << "the system texts are loaded";
    COption::SetLanguageType(COption::LANGUAGE_TYPE::FRENCH);
    View.ShowConfirm(3670016, true, [](bool) {});
    View.ShowDownloadFail("", [] {});
    const CUIManager::WindowList boxes = CUIManager::Instance().GetAllNotiWindows();
    // Neither opening waits for an answer, so both boxes are up together. The exact count makes
    // sure that the loop checks the two of them.
    ASSERT_EQ(boxes.size(), 2u);
    for (const Handle<CUIWindow>& window : boxes) {
        const Handle<CUIMessageBox> box = window.As<CUIMessageBox>();
        ASSERT_TRUE(box);
        // Gathers the texts of the whole box, so title and buttons are checked without relying on
        // the names of their nodes.
        std::vector<std::string> shown;
        for (const Handle<Text>& text : box->GetNode()->GetComponentsInChildren<Text>())
            shown.push_back(text->GetText());
        EXPECT_THAT(shown, testing::Contains("Téléchargement"));
        EXPECT_THAT(shown, testing::Contains("OK"));
        // A shown text that starts with the key prefix would mean a lookup had failed and returned
        // its key, as GetML did above.
        for (const std::string& words : shown) EXPECT_FALSE(words.starts_with("SYS_")) << words;
    }

    // The single button of a notice is the game's plain OK, which reads otherwise than the connection's in Japanese.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
    View.ShowComplete([] {});
    // The two earlier boxes are still open; the new one is last in the list.
    const Handle<CUIMessageBox> done = CUIManager::Instance().GetAllNotiWindows().back().As<CUIMessageBox>();
    ASSERT_TRUE(done);
    std::vector<std::string> shown;
    for (const Handle<Text>& text : done->GetNode()->GetComponentsInChildren<Text>()) shown.push_back(text->GetText());
    EXPECT_THAT(shown, testing::Contains("確認"));
}

// The patch screen.

namespace {

// Holds a live patch window and reads its nodes by name. The helpers use what they find without a
// check, so a renamed node or a missing component breaks the test at the helper.
class PatchWindow : public ContentTest {
protected:
    // Window is declared last but its initializer runs before this body, so the frame is run with
    // the window already in place and lets it wake.
    PatchWindow() { Step(); }

    Handle<Node> Part(std::string_view name) const { return Window->GetNode()->FindByName(name); }
    std::string TextOf(std::string_view name) const { return Part(name)->GetComponent<Text>()->GetText(); }
    // The amount lies in the gauge's child named Fill and runs from 0 to 1.
    float FillOf(std::string_view gauge) const {
        return Part(gauge)->FindByName("Fill")->GetComponent<Image>()->FillAmount();
    }

    Handle<CUIPatchDownload> Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();
};

}  // namespace

TEST_F(PatchWindow, TheQuestionOffersWhatTheRememberedModeLeavesOpen) {
    ASSERT_EQ(CUIPatchDownload::Instance(), Window);
    // The window registers itself as the manager's view when it wakes; the fixture does nothing
    // for it.
    EXPECT_EQ(Manager().NotifyView(), Handle<IBundleDownloadView>(Window));

    struct Case {
        int mode;
        bool full, minimal, recommended;
    };
    // Mode 0 leaves both downloads open and marks the recommended one; 1 leaves the minimal and 2
    // the full download, with no mark. The unknown 7 is treated like 0, so a stray stored value
    // cannot leave the player without a button.
    for (const Case& shown : {Case{0, true, true, true}, Case{1, false, true, false}, Case{2, true, false, false},
                              Case{7, true, true, true}}) {
        // The mode is stored before the popup opens, because opening it is what decides which
        // buttons appear. The same window is reopened each time, so buttons hidden by one case
        // must come back in the next.
        CBundleDownloadManager::SetDownloadMode(shown.mode);
        Window->ShowDownloadPopupMinimalFull(0.1f, 2.25f);
        EXPECT_TRUE(Part("Question")->IsActive());
        EXPECT_EQ(Part("DownloadFull")->IsActive(), shown.full) << shown.mode;
        EXPECT_EQ(Part("DownloadMinimal")->IsActive(), shown.minimal) << shown.mode;
        EXPECT_EQ(Part("Recommended")->IsActive(), shown.recommended) << shown.mode;
    }
    EXPECT_EQ(TextOf("m_DownloadSizeTextFull"), "0.1 MB");
    // 2.25 is exact in binary, so this pins a half being rounded up; printf-style formatting to
    // one decimal would give 2.2.
    EXPECT_EQ(TextOf("m_DownloadSizeTextMinimal"), "2.3 MB");

    // The loop ends on mode 7, where the minimal button is offered. One click has to hide the
    // question, confirm the download to the manager and replace the stored mode.
    Part("DownloadMinimal")->GetComponent<Button>()->OnClick.Invoke();
    EXPECT_FALSE(Part("Question")->IsActive());
    EXPECT_TRUE(Manager().IsDonwloadConfirm);
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), CBundleDownloadManager::DOWNLOAD_MODE_MINIMAL);
}

TEST_F(PatchWindow, TheDataGaugeShowsItsOwnWordsOrTheTruncatedPercent) {
    Window->SetStartDataLoading();
    Window->SetProgressDataLoading(0.079f);
    // 0.079 is 7.9 percent, cut to 7 and padded to two digits. The trailing space belongs to the
    // text.
    EXPECT_EQ(TextOf("m_DataloadingText"), "DataLoading    <size=30>07</size>% ");
    Window->SetProgressDataLoading(0.5f, "Tables");
    // Words passed in replace the whole line, percent included.
    EXPECT_EQ(TextOf("m_DataloadingText"), "Tables");
}

TEST_F(PatchWindow, BytesOutsideThisTransferCountAsDoneAndTheCheckCountsBundles) {
    Manager().SetCompleteWithoutDownload();
    Manager().SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);
    // This maximum is in megabytes, while progress reports are in bytes. With 40 of 50 MB left to
    // this transfer, the other 10 count as done, so the gauge reads 10 / 50 = 0.2 before a byte
    // has arrived.
    Manager().m_fMaxDownloadSize = 50;
    Part("DownloadSize")->SetActive(true);
    Window->OnProgress(Progress(40 << 20, 0));
    // The line goes on after the two sizes, hence the comparison of its beginning alone.
    EXPECT_THAT(TextOf("DownloadSize"), testing::StartsWith(GetNetML("SYS_PATCH_REMAIN") + " 10.0MB/50.0MB "));
    EXPECT_FLOAT_EQ(FillOf("DownloadGauge"), 0.2f);

    Manager().SetDownloadState(BUNDLE_DOWNLOAD_STATE::CHECKSUM);
    // During the check the same report counts bundles, not bytes: 1 of 4 is 25 percent, and the
    // download maximum plays no part.
    Window->OnProgress(Progress(4, 1));
    EXPECT_FLOAT_EQ(FillOf("DownloadGauge"), 0.25f);
    EXPECT_EQ(TextOf("DownloadPercent"), GetNetML("SYS_PATCH_CHECKSUM") + "    <size=30>25</size>%");

    Manager().SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
    // No report comes with the change of state, so the gauge has to fill from 0.25 to 1 on the
    // state alone.
    EXPECT_FLOAT_EQ(FillOf("DownloadGauge"), 1);
}

// A new player's first download shows the bar with its rewards, each lit once passed; after the first tutorial the
// plain bar comes back.
TEST_F(PatchWindow, AFirstDownloadLightsTheRewardsItHasPassedAndLaterOnesShowThePlainBar) {
    Manager().SetCompleteWithoutDownload();
    Manager().SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);
    // Reads the five rewards in order at the moment of the call, so the result can be compared as
    // a row.
    const auto lit = [&] {
        std::vector<bool> shown;
        for (const char* reward : {"Reward1", "Reward2", "Reward3", "Reward4", "Reward5"})
            shown.push_back(Part(reward)->FindByName("Lit")->IsActive());
        return shown;
    };

    Preferences().SetInt("HasPlayedFirstTutorial", 0);
    Window->OnProgress(Progress(100 << 20, 45 << 20));
    EXPECT_FALSE(Part("DownloadGauge")->IsActive());
    EXPECT_TRUE(Part("RewardLine")->IsActive());
    // 45 of 100 MB passes the second reward but not yet the third.
    EXPECT_THAT(lit(), testing::ElementsAre(true, true, false, false, false));
    Window->OnProgress(Progress(100 << 20, 100 << 20));
    EXPECT_THAT(lit(), testing::ElementsAre(true, true, true, true, true));
    // Falling back to zero bytes looks like a fresh start, but rewards already lit must not go
    // dark.
    Window->OnProgress(Progress(100 << 20, 0));
    EXPECT_TRUE(Part("RewardLine")->IsActive()) << "a transfer begun again keeps its bar";
    EXPECT_THAT(lit(), testing::ElementsAre(true, true, true, true, true)) << "and the rewards it has passed";

    Preferences().SetInt("HasPlayedFirstTutorial", 1);
    Window->OnProgress(Progress(100 << 20, 50 << 20));
    EXPECT_TRUE(Part("DownloadGauge")->IsActive());
    EXPECT_FALSE(Part("RewardLine")->IsActive());
    // A report of zero kept the reward bar above; here it must not bring that bar back.
    Window->OnProgress(Progress(100 << 20, 0));
    EXPECT_TRUE(Part("DownloadGauge")->IsActive());
}

TEST_F(PatchWindow, TheVoiceChoiceSkipsTheLanguagesThatAreNotOffered) {
    CVoiceManager& voices = *CVoiceManager::Instance();
    struct Case {
        bool korean, english, japanese;
        int index;
        COption::VOICE_LANGUAGE_TYPE chosen;
    };
    using enum COption::VOICE_LANGUAGE_TYPE;
    // The index counts the offered languages alone. With Korean and Japanese offered, entry 1 is
    // Japanese, although English comes between them in the full order.
    const Case cases[] = {
        {true, true, false, 1, ENGLISH}, {false, true, true, 1, JAPANESE}, {true, false, true, 1, JAPANESE}};
    for (const Case& offered : cases) {
        // The flags are set before the popup is shown, since the dropdown's entries are those
        // offered at that moment.
        voices.IsVoiceKorean = offered.korean, voices.IsVoiceEnglish = offered.english;
        voices.IsVoiceJapanese = offered.japanese;
        // The list opens on the entry whose place is the language's number.
        COption::SetVoiceLanguageType(KOREAN);
        Window->ShowDownloadPopupMinimalFull(1, 1);
        const Handle<Dropdown> dropdown = Part("VoiceDropdown")->GetComponent<Dropdown>();
        EXPECT_EQ(dropdown->Options().size(), 2u);
        dropdown->SetValue(offered.index);
        // No button is pressed in between: picking the entry is by itself enough to store the
        // voice language.
        EXPECT_EQ(COption::VoiceLanguageType(), offered.chosen) << offered.index;
    }
}

// What content came down, remembered by the files it took.

namespace {

// Sets up a manifest of two bundles with their files in place and a map that leads several ids to
// them, so requests can be followed down to the preferences they write.
class DownloadRecords : public EngineTest {
protected:
    DownloadRecords() {
        UseManifest("abc");
        // Area 1001 and character 7 share the harbour bundle; the guild group, lobby 5 and
        // character x share the other. The key x is not a number on purpose, and the empty initial
        // lists leave seeding without an id to record.
        Manager().ApplyDownloadMap(R"({"area": {"1001": ["maps/harbour"]},
                                       "dungeonMode": {"GUILD": ["maps/guild"]},
                                       "character": {"7": ["maps/harbour"], "x": ["maps/guild"]},
                                       "lobby": {"5": ["maps/guild"]},
                                       "initialAreaIds": [], "initialCharacterIds": []})");
    }
    // Takes the manifest out of the shared resource manager, which lives on after the fixture.
    ~DownloadRecords() override { CResourceManager::Instance()->Resources = nullptr; }

    /// The bundles are on the device, so a request finds nothing to fetch.
    static void UseManifest(const std::string& harbourFile) {
        const auto manifest = ManifestOf({{.name = "maps/harbour", .fileSize = 1, .filename = harbourFile},
                                          {.name = "maps/guild", .fileSize = 1, .filename = "gld"}});
        CResourceManager::Instance()->Resources = MakeShared<BundleResources>(manifest, "");
        // Writes one byte per file to agree with the fileSize of 1 in the manifest.
        for (const BundleInfo& info : manifest->BundleInfos()) Files::Write(BundleUtil::GetStoredPath(info), "x");
    }
};

}  // namespace

TEST_F(DownloadRecords, AContentRequestRecordsItsFilesAndARebuildUndoesTheRecord) {
    std::vector<bool> results;
    const auto record = [&](bool ready) { results.push_back(ready); };
    // No bundles are listed for this area. It still answers true, as the final comparison shows,
    // but leaves no record, since there is no set of files to sign.
    Manager().EnsureByAreaId(9999, record);
    EXPECT_FALSE(Manager().IsAreaBundleDownloaded(9999));

    // The files are already on the device, yet the area counts as missing: the record decides, not
    // the presence of files.
    EXPECT_FALSE(Manager().IsAreaBundleDownloaded(1001));
    Manager().EnsureByAreaId(1001, record);
    // The answer may take some frames, so the engine is run until both requests have reported.
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(Manager().IsAreaBundleDownloaded(1001));
    const CBundleDownloadManager::NameList harbour{"maps/harbour"};
    EXPECT_EQ(Preferences().GetString("BundleDL_Area_v5_1001"), Manager().GetBundleSetSignature(&harbour));

    // Another file for the same bundle is another set.
    UseManifest("abd");
    // Nothing was deleted. The stored signature was made from the file abc, and the set now signs
    // as abd, so the two no longer agree.
    EXPECT_FALSE(Manager().IsAreaBundleDownloaded(1001));
    EXPECT_THAT(results, testing::ElementsAre(true, true));
}

TEST_F(DownloadRecords, TheModesOfAGroupShareOneRecord) {
    // The record is written under the group name GUILD. Another guild mode and the group's own
    // name therefore find it, while the tower mode stands for itself and does not.
    Manager().SetDungeonModeBundleDownloaded("DM_GUILD_DUNGEON");
    EXPECT_TRUE(Manager().IsDungeonModeBundleDownloaded("DM_GUILD_RAID_MAIN_BOSS"));
    EXPECT_TRUE(Manager().IsDungeonModeBundleDownloaded("GUILD"));
    EXPECT_FALSE(Manager().IsDungeonModeBundleDownloaded("DM_TOWER"));
}

// A lobby is recorded when it came, and asks nothing once recorded; a challenge without bundles goes on unchecked.
TEST_F(DownloadRecords, ALobbyIsRecordedOnceItCameAndAChallengeWithoutBundlesGoesOnUnrecorded) {
    std::vector<bool> results;
    const auto record = [&](bool ready) { results.push_back(ready); };
    Manager().EnsureByLobbyId(5, record);
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    const CBundleDownloadManager::NameList guild{"maps/guild"};
    EXPECT_EQ(Preferences().GetString("BundleDL_Lobby_v2_5"), Manager().GetBundleSetSignature(&guild));

    // The second request is answered inside the call, with no frame run before the count is read,
    // and starts no work.
    Manager().EnsureByLobbyId(5, record);
    EXPECT_EQ(results.size(), 2u) << "a recorded lobby answers at once";
    EXPECT_FALSE(Manager().IsEnsureRunning());

    // The map has no section for challenge dungeons, so there is nothing to fetch: the answer
    // comes at once, and no key is written.
    Manager().EnsureByEventChallengeDungeonId(77, record);
    EXPECT_EQ(results.size(), 3u);
    EXPECT_FALSE(Preferences().HasKey("BundleDL_EventChallenge_v3_77"));
    EXPECT_THAT(results, testing::ElementsAre(true, true, true));
}

TEST_F(DownloadRecords, AllCharactersAreRecordedByTheirNumbersAndSeedingWithNothingWritesNothing) {
    Manager().SeedDownloadedFromDownloadMap();
    // Area 1001 is in the map and its file is on the device, but it is not among the initial ids,
    // so seeding must leave it alone.
    EXPECT_FALSE(Preferences().HasKey("BundleDL_Area_v5_1001"));

    // Empty until the callback runs, which tells no answer yet apart from an answer of false.
    std::optional<bool> result;
    Manager().EnsureAllCharacters([&](bool ready) { result = ready; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // Both keys are in the character section. 7 becomes a record, while x cannot be read as a
    // number and must be passed over without stopping the rest.
    EXPECT_TRUE(Manager().IsCharacterBundleDownloaded(7));
    EXPECT_FALSE(Preferences().HasKey("BundleDL_Char_v4_x"));
}

TEST_F(PatchWindow, AScreenPutAwayBeforeItWokeStillGivesItsListAndShowsTheQuestion) {
    // The fixture's own window has already woken, so it is destroyed and a frame run; otherwise
    // Instance() could return it in place of the hidden one.
    Window->GetNode()->Destroy();
    Step();
    // The parent starts inactive, which keeps the window from waking when it is instantiated. The
    // window is then switched off itself before the parent is switched on, so it never wakes on
    // the way.
    const Handle<Node> scene = Node::Create("Scene", nullptr, false);
    const Handle<Node> hidden = Instantiate("CUIPatchDownload", scene);
    hidden->SetActive(false);
    scene->SetActive(true);

    // The window must be found although it never woke, so the lookup cannot depend on something
    // done at waking.
    const Handle<CUIPatchDownload> found = CUIPatchDownload::Instance();
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->GetPreDownLoadList().empty());
    found->ShowDownloadPopupMinimalFull(1, 1);
    // Showing the popup activates the window, and these frames let it wake. Its late set-up must
    // not hide the question again, and has to fill in the label checked last.
    Step(3);
    EXPECT_TRUE(hidden->IsActiveInTree());
    EXPECT_TRUE(hidden->FindByName("Question")->IsActiveInTree());
    EXPECT_EQ(hidden->FindByName("VoiceLanguage")->FindByName("Text")->GetComponent<Text>()->GetText(),
              GetNetML("SYS_VOICE_LANGUAGE"));
}

// A change of scene holds the download back; once the new scene has come it goes on 5 s later, unless it was done.
TEST_F(PatchWindow, ADownloadLeftUnfinishedGoesOnFiveSecondsAfterTheNextScene) {
    // The test loads a scene twice and needs the same window afterwards, so it must not go down
    // with the old scene.
    Window->GetNode()->KeepAcrossScenes();
    // The interface's root stands for the one that every scene brings.
    CUIRoot::Instance()->GetNode()->KeepAcrossScenes();
    // The address is on the local machine, so the test does not lean on an outside server. It is
    // set before the downloader is asked for.
    Manager().SeverUri = "http://127.0.0.1:9/patch/";
    const Shared<WebRequestDownloader> downloader = Manager().GetEnsureDownloader();
    ASSERT_TRUE(downloader);
    for (const BUNDLE_DOWNLOAD_STATE state : {BUNDLE_DOWNLOAD_STATE::DOWNLOADING, BUNDLE_DOWNLOAD_STATE::COMPLETED}) {
        Manager().SetDownloadState(state);
        // Paused by hand, so both rounds start held, whether or not the previous one let the
        // downloader go on.
        downloader->Pause();
        CSceneManager& scenes = CSceneManager::Instance();
        scenes.LoadScene(SCENE_TYPE::LOADING);
        // The target going back to NONE marks the end of the load; the wait is timed from there.
        ASSERT_TRUE(RunUntil([&] { return scenes.LoadingTargetScene == SCENE_TYPE::NONE; }));
        EXPECT_EQ(scenes.CurrentScene, SCENE_TYPE::LOADING);
        // Half a second short of the delay the downloader is still held; one more second makes
        // 5.5, past it. A finished download stays paused even then.
        StepSeconds(4.5);
        EXPECT_TRUE(downloader->IsPaused);
        StepSeconds(1);
        EXPECT_EQ(downloader->IsPaused, state == BUNDLE_DOWNLOAD_STATE::COMPLETED) << EnumName(state);
    }
}

// The banners page round through the title's picture; without the title open the arrows do nothing.
TEST_F(PatchWindow, TheBannerArrowsPageRoundThroughTheTitlesPicture) {
    const auto click = [&](std::string_view arrow) { Part(arrow)->GetComponent<Button>()->OnClick.Invoke(); };
    // Runs a frame first, so that what the click added or removed has settled before the children
    // are counted.
    const auto shown = [&] {
        Step();
        return Part("Banners")->Children().size();
    };
    click("BannerLeft");
    EXPECT_EQ(shown(), 0u) << "no title, no banner";

    const Handle<CUILoginWindow> login = CUIManager::Instance().GetUI<CUILoginWindow>();
    // The three banners and the title's own picture form a ring of four places. Left from the
    // picture leads to the third banner, right returns to the picture, and right again reaches the
    // first.
    ASSERT_EQ(login->m_DownloadingPrefabNames.size(), 3u);
    login->OpenUI();
    // Opening takes some frames, and the arrows do nothing until the title is open, so the clicks
    // have to wait for it.
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUILoginWindow"); }));
    click("BannerLeft");
    EXPECT_EQ(shown(), 1u) << "from the picture back to the last banner";
    click("BannerRight");
    EXPECT_EQ(shown(), 0u) << "from the last banner on to the picture";
    click("BannerRight");
    EXPECT_EQ(shown(), 1u);
}
