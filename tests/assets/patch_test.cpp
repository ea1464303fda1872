#include "assets/built_in.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/content_test.h"
#include "assets/patch/download_manager.h"
#include "assets/patch/in_game_download.h"
#include "assets/patch/patch_window.h"
#include "base/json.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "server/local_server.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

CBundleDownloadManager& Road() { return *CBundleDownloadManager::Instance(); }

/// The message of the newest box that is open, or nothing.
Handle<CUIMessageBox> NewestBox() {
    const CUIManager::WindowList boxes = CUIManager::Instance().GetAllNotiWindows();
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (const Handle<CUIMessageBox> found = box->As<CUIMessageBox>(); found && found->IsOpen) return found;
    }
    return nullptr;
}

std::string MessageOf(const Handle<CUIMessageBox>& box) {
    return box ? box->GetNode()->FindByName("Message")->GetComponent<Text>()->GetText() : "";
}

std::vector<std::string> StoredFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BundleUtil::GetStorableDirectory()))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

/// The sample game's patch on a server of the test's own, and a device that has never been patched. The player is
/// signed in already, so the road does not wait for it.
class PatchRoad : public ContentTest {
protected:
    PatchRoad() {
        std::filesystem::copy(BuiltIn::PackedFolder() / "patch", PatchRoot.Path(),
                              std::filesystem::copy_options::recursive);
        using ServerList = std::map<std::string, ServerDataV2>;
        for (const auto& [key, server] : FromJson<ServerList>(Local.Fetch("ServerList.json").Body))
            CProjectSetting::AddServerData(key, server);
        CProjectSetting::SetServerData("global");
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        CNetwork::Initialize();
        CWebREQ_LoginTemp login;
        login.AccessToken = "patch guest";
        const auto sent = CNetwork::Request(NetworkServiceType::IdentityService, login);
        EXPECT_TRUE(RunUntil([&] { return sent.IsDone(); }));

        Resources->BundleRelease();
        std::filesystem::remove_all(BundleUtil::GetStorableDirectory());
        std::filesystem::create_directories(BundleUtil::GetStorableDirectory());
        Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();
    }

    std::filesystem::path ServedManifest() const { return PatchRoot / COption::Platform() / "manifest_2.dat"; }
    BundleManifestData Served() const { return FromJson<BundleManifestData>(Files::Read(ServedManifest())); }
    std::filesystem::path ServedFile(const BundleInfo& info) const {
        return PatchRoot / COption::Platform() / WebRequestDownloader::GetBundleDownloadPath(info);
    }
    int Fetches(const BundleInfo& info) {
        return Local.Count("patch/" + std::string(COption::Platform()) + "/" +
                           WebRequestDownloader::GetBundleDownloadPath(info));
    }
    /// A bundle that only the main download brings.
    BundleInfo Portrait() const {
        for (const BundleInfo& info : Served().bundleInfos) {
            if (info.folder == "portraits") return info;
        }
        throw std::logic_error("the sample has no portraits");
    }

    /// Starts the road and answers its question with the full download, if it asks.
    void StartPatch() {
        RunDetached(Road().Initialize());
        ASSERT_TRUE(RunUntil([&] { return Road().IsPreDownloadComplete(); }, 120)) << "no pre-download";
    }

    bool IsAsking() const { return Window && Window->GetNode()->FindByName("Question")->IsActive(); }

    void ChooseFull() {
        ASSERT_TRUE(RunUntil([&] { return IsAsking(); }, 120)) << "no question";
        Window->GetNode()->FindByName("DownloadFull")->GetComponent<Button>()->OnClick.Invoke();
    }

    [[nodiscard]] bool RunToCompletion() {
        return RunUntil(
            [&] { return Road().DownloadState() == BUNDLE_DOWNLOAD_STATE::COMPLETED && !Road().IsEnsureRunning(); },
            300);
    }

    /// Every bundle of the manifest on the device with its checksum, and nothing the manifest doesn't know.
    void ExpectExactlyTheServedBundles() {
        const BundleManifestData served = Served();
        std::set<std::string> known{"manifest_2.dat", "manifest_2.dat.bak", "manifest_2.dat.etag",
                                    "crc.txt",        "downloadmap_1.json", "downloadmap_1.etag"};
        for (const BundleInfo& info : served.bundleInfos) {
            known.insert({info.filename, info.filename + ".crc"});
            if (!info.variant.empty() && info.variant != "en" && !info.variant.starts_with("font")) continue;
            const std::string path = BundleUtil::GetStoredPath(info);
            ASSERT_TRUE(std::filesystem::exists(path)) << info.FullName();
            EXPECT_EQ(Crypto::Crc32OfFile(path), info.packedcrc) << info.FullName();
        }
        for (const std::string& name : StoredFiles()) EXPECT_TRUE(known.contains(name)) << name;
    }

    TemporaryFolder ServerFolder;
    TemporaryFolder PatchRoot;
    LocalServer Local{ServerFolder.Path(), true, PatchRoot.Path()};
    Handle<CUIPatchDownload> Window;
};

}  // namespace

TEST_F(PatchRoad, TheFirstLaunchDownloadsEverythingAndTheNextDownloadsNothing) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ExpectExactlyTheServedBundles();
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), CBundleDownloadManager::DOWNLOAD_MODE_FULL);

    const std::string manifestPath = "patch/" + std::string(COption::Platform()) + "/manifest_2.dat";
    const int manifestFetches = Local.Count(manifestPath);
    const int portraitFetches = Fetches(Portrait());
    const std::string etag = Files::Read(CBundleDownloadManager::GetManifestETagPath());
    Road().Release();
    Resources->BundleRelease();
    Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();

    StartPatch();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_FALSE(IsAsking());
    // Only the check of the manifest's ETag reached the server, and its record is as it was.
    EXPECT_EQ(Local.Count(manifestPath), manifestFetches + 1);
    EXPECT_EQ(Fetches(Portrait()), portraitFetches);
    EXPECT_EQ(Files::Read(CBundleDownloadManager::GetManifestETagPath()), etag);
    ExpectExactlyTheServedBundles();
}

TEST_F(PatchRoad, AnUpdateFetchesOnlyTheChangedBundleAndDropsTheOldOne) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    const BundleInfo old = Portrait();
    const std::string oldPath = BundleUtil::GetStoredPath(old);

    // The server's new version of one bundle: other bytes under another name.
    BundleManifestData served = Served();
    const BundleInfo* other = nullptr;
    for (BundleInfo& info : served.bundleInfos) {
        if (info.name == old.name) {
            const std::string bytes = Files::Read(ServedFile(info)) + std::string(16, '\0');
            info.filename = "0123456789abcdef";
            info.hash = info.filename;
            info.fileSize = std::ssize(bytes);
            info.packedcrc = info.crc = Crypto::Crc32(bytes);
            Files::Write(ServedFile(info), bytes);
        } else if (!other && info.folder == "portraits") {
            other = &info;
        }
    }
    Files::Write(ServedManifest(), ToJson(served));
    const int otherFetches = Fetches(*other);

    Road().Release();
    Resources->BundleRelease();
    Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ASSERT_TRUE(RunUntil([&] { return !std::filesystem::exists(oldPath); })) << "the old bundle stayed";
    EXPECT_EQ(Fetches(Portrait()), 1);
    EXPECT_EQ(Fetches(*other), otherFetches);
    ExpectExactlyTheServedBundles();
}

TEST_F(PatchRoad, ABundleDamagedOnTheServerIsNeverKeptAndComesRightOnceMended) {
    const BundleInfo portrait = Portrait();
    const std::string good = Files::Read(ServedFile(portrait));
    Files::Write(ServedFile(portrait), std::string(good.size(), 'x'));
    ExpectError("CRC ERROR");

    StartPatch();
    ChooseFull();
    // Four silent tries, and then the player hears of it.
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 300));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr("CRC mismatch"));
    EXPECT_EQ(Road().DownloadState(), BUNDLE_DOWNLOAD_STATE::ERROR);
    EXPECT_EQ(Fetches(portrait), 5);
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(portrait)));

    Files::Write(ServedFile(portrait), good);
    NewestBox()->OnClickConfirm();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ExpectExactlyTheServedBundles();
}

TEST_F(PatchRoad, ABundleDamagedOnTheDeviceIsFoundAtTheNextCheckAndFetchedAgain) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());

    // One cut short, and one of the right length whose companion vouches for it no more.
    const BundleManifestData served = Served();
    std::vector<BundleInfo> portraits;
    for (const BundleInfo& info : served.bundleInfos) {
        if (info.folder == "portraits") portraits.push_back(info);
    }
    ASSERT_GE(portraits.size(), 3u);
    const std::string cut = BundleUtil::GetStoredPath(portraits[0]);
    Files::Write(cut, Files::Read(cut).substr(1));
    const std::string forged = BundleUtil::GetStoredPath(portraits[1]);
    Files::Write(forged, std::string(portraits[1].fileSize, 'x'));
    Files::Write(forged + ".crc", "1A2B");
    ExpectError("CRC ERROR");

    Road().Release();
    Resources->BundleRelease();
    Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(Fetches(portraits[0]), 2);
    EXPECT_EQ(Fetches(portraits[1]), 2);
    EXPECT_EQ(Fetches(portraits[2]), 1);
    ExpectExactlyTheServedBundles();
}

TEST_F(PatchRoad, WithTheServerDownThePlayerIsToldAndTheRetryWorks) {
    StartPatch();
    ASSERT_TRUE(RunUntil([&] { return IsAsking(); }, 120));
    Local.Kill();
    ChooseFull();
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 300));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr(GetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM")));

    Local.Restart();
    NewestBox()->OnClickConfirm();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ExpectExactlyTheServedBundles();
}

TEST_F(PatchRoad, WithoutTheServerAtTheStartTheManifestIsNotTrustedAndARestartIsOffered) {
    Local.Kill();
    RunDetached(Road().Initialize());
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 120));
    EXPECT_EQ(MessageOf(NewestBox()), GetNetML("NET_ERROR_PATCH_VERSION"));
    EXPECT_FALSE(Road().IsManifestReady());
    EXPECT_FALSE(Road().IsPreDownloadComplete());
}

// On demand, over the installed sample with one bundle taken away.

namespace {

class OnDemand : public ContentTest {
protected:
    OnDemand() {
        Road().SeverUri = Local.Url("patch/") + COption::Platform();
        for (const BundleInfo& info : Resources->Resources->Manifest()->BundleInfos()) {
            if (info.folder == "portraits") Missing.push_back(info);
        }
        std::filesystem::remove(BundleUtil::GetStoredPath(Missing.at(0)));
    }

    /// Answers the newest question, which must be there.
    void Answer(bool yes) {
        ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); })) << "no question";
        yes ? NewestBox()->OnClickConfirm() : NewestBox()->OnClickCancel();
    }

    TemporaryFolder ServerFolder;
    LocalServer Local{ServerFolder.Path()};
    std::vector<BundleInfo> Missing;
};

}  // namespace

TEST_F(OnDemand, PresentBundlesAreReadyAtOnceAndTheQueueStaysFree) {
    std::vector<bool> results;
    const auto record = [&](bool ready) { results.push_back(ready); };
    Road().Ensure(CBundleDownloadManager::NameList{"", ""}, record);
    Road().Ensure(Missing.at(1).name, record);
    Road().Ensure("scenemap/unknown", record);
    EXPECT_THAT(results, testing::ElementsAre(true, true, true));
    EXPECT_FALSE(Road().IsEnsureRunning());
}

TEST_F(OnDemand, AMissingBundleIsAskedForFetchedAndVerified) {
    std::vector<bool> results;
    Road().Ensure(Missing.at(0).name, [&](bool ready) { results.push_back(ready); });
    Answer(false);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));

    Road().Ensure(Missing.at(0).name, [&](bool ready) { results.push_back(ready); });
    // A second request while the first is worked waits its turn, and then finds nothing to do.
    Road().Ensure(Missing.at(0).name, [&](bool ready) { results.push_back(ready); });
    Answer(true);
    ASSERT_TRUE(RunUntil([&] { return MessageOf(NewestBox()) == GetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"); }));
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_THAT(results, testing::ElementsAre(false, true, true));
    EXPECT_EQ(Crypto::Crc32OfFile(BundleUtil::GetStoredPath(Missing.at(0))), Missing.at(0).packedcrc);
}

TEST_F(OnDemand, AReleaseEndsEveryRequestOnceWithFalse) {
    std::vector<std::string> results;
    Road().Ensure(Missing.at(0).name, [&](bool ready) { results.push_back("first " + std::to_string(ready)); });
    Road().Ensure(Missing.at(0).name, [&](bool ready) { results.push_back("second " + std::to_string(ready)); });
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }));
    Road().Release();
    Step(5);
    CUIMessageBox::CloseMessages();
    Step(5);
    EXPECT_THAT(results, testing::ElementsAre("first 0", "second 0"));
    EXPECT_FALSE(Road().IsEnsureRunning());

    // The queue works again afterwards.
    Road().Ensure(Missing.at(1).name, [&](bool ready) { results.push_back("third " + std::to_string(ready)); });
    EXPECT_EQ(results.back(), "third 1");
}

TEST_F(OnDemand, ABundleDamagedOnTheServerEndsFalseAndLeavesNothing) {
    const BundleInfo& info = Missing.at(0);
    Local.Inject(
        {.Path = "patch/" + std::string(COption::Platform()) + "/" + WebRequestDownloader::GetBundleDownloadPath(info),
         .Kind = FaultKind::Garbage,
         .Times = 100});
    std::optional<bool> result;
    Road().Ensure(info.name, [&](bool ready) { result = ready; });
    Answer(true);
    // Five tries, then the retry question; no more tries, and the alert.
    ASSERT_TRUE(
        RunUntil([&] { return MessageOf(NewestBox()) == GetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_DESC_01"); }));
    EXPECT_EQ(Local.Count("patch/" + std::string(COption::Platform()) + "/" +
                          WebRequestDownloader::GetBundleDownloadPath(info)),
              5);
    Answer(false);
    ASSERT_TRUE(RunUntil(
        [&] { return MessageOf(NewestBox()).starts_with(GetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM")); }));
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(info)));
}
