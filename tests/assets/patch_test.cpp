#include "assets/built_in.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/content_test.h"
#include "assets/patch/download_manager.h"
#include "assets/patch/in_game_download.h"
#include "assets/voice_manager.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/control.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/bundle_readiness.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "server/local_server.h"
#include "ui/account/login_window.h"
#include "ui/account/option_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/patch/patch_window.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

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

std::string MessageOf(const Handle<CUIMessageBox>& box, std::string_view part = "Message") {
    return box ? box->GetNode()->FindByName(part)->GetComponentInChildren<Text>()->GetText() : "";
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

    /// The bundles that an English device keeps after the full download: its voices are those of the voice
    /// language the options name.
    std::vector<BundleInfo> Wanted() const {
        std::vector<BundleInfo> wanted;
        const std::string voices = CVoiceManager::GetCountryPath(COption::VoiceLanguageType());
        for (const BundleInfo& info : Served().bundleInfos) {
            if (info.variant.empty() || info.variant == voices || info.variant.starts_with("font"))
                wanted.push_back(info);
        }
        return wanted;
    }

    /// Every bundle of the manifest on the device with its checksum, and nothing the manifest doesn't know. Where
    /// launches were killed, their half-written files may stay until a launch that downloads something again.
    void ExpectExactlyTheServedBundles(bool halfWrittenMayStay = false) {
        std::set<std::string> known{"manifest_2.dat", "manifest_2.dat.bak", "manifest_2.dat.etag",
                                    "crc.txt",        "downloadmap_1.json", "downloadmap_1.etag"};
        std::set<std::string> bundleFiles;
        for (const BundleInfo& info : Served().bundleInfos) {
            known.insert({info.filename, info.filename + ".crc"});
            bundleFiles.insert(info.filename);
        }
        const auto isKnown = [&](std::string name) {
            if (known.contains(name)) return true;
            if (!halfWrittenMayStay) return false;
            // A companion file's copy that a killed launch was writing, cleared by the next launch that writes there.
            if (const size_t copy = name.rfind(".tmp-");
                copy != std::string::npos && known.contains(name.substr(0, copy)))
                return true;
            while (name.ends_with("_2")) name.resize(name.size() - 2);
            return name.ends_with(".dat") && bundleFiles.contains(name.substr(0, name.size() - 4));
        };
        // The half-written files of a downloading launch are deleted on a worker after the download reports completion.
        const auto allKnown = [&] { return std::ranges::all_of(StoredFiles(), isKnown); };
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !allKnown() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const BundleInfo& info : Wanted()) {
            const std::string path = BundleUtil::GetStoredPath(info);
            ASSERT_TRUE(std::filesystem::exists(path)) << info.FullName();
            EXPECT_EQ(Crypto::Crc32OfFile(path), info.packedcrc) << info.FullName();
        }
        for (const std::string& name : StoredFiles()) EXPECT_TRUE(isKnown(name)) << name;
    }

    /// A bundle stored under its own name is whole: what is still arriving has another name.
    void ExpectNoWrongBundle() {
        for (const BundleInfo& info : Served().bundleInfos) {
            const std::string path = BundleUtil::GetStoredPath(info);
            if (!std::filesystem::exists(path)) continue;
            EXPECT_EQ(int64_t(std::filesystem::file_size(path)), info.fileSize) << info.FullName();
            EXPECT_EQ(Crypto::Crc32OfFile(path), info.packedcrc) << info.FullName();
        }
    }

    TemporaryFolder ServerFolder;
    TemporaryFolder PatchRoot;
    LocalServer Local{ServerFolder.Path(), true, PatchRoot.Path()};
    Handle<CUIPatchDownload> Window;
};

}  // namespace

TEST_F(PatchRoad, TheFirstLaunchDownloadsEverythingAndTheNextDownloadsNothing) {
    // Before the road has the manifest there are no bundles, and no voice is missing from them.
    EXPECT_FALSE(Resources->Initialize());
    EXPECT_FALSE(Resources->Resources);
    EXPECT_TRUE(Resources->IsVoicePackAllDownload(COption::VOICE_LANGUAGE_TYPE::KOREAN));
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ExpectExactlyTheServedBundles();
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), CBundleDownloadManager::DOWNLOAD_MODE_FULL);

    const std::string manifestPath = "patch/" + std::string(COption::Platform()) + "/manifest_2.dat";
    const int manifestFetches = Local.Count(manifestPath);
    const std::string mapPath = "patch/" + std::string(COption::Platform()) + "/1/downloadmap.json";
    const int mapFetches = Local.Count(mapPath);
    EXPECT_GT(mapFetches, 0);
    const int portraitFetches = Fetches(Portrait());
    const std::string etag = Files::Read(CBundleDownloadManager::GetManifestETagPath());
    Road().Release();
    Resources->BundleRelease();
    Window = Instantiate("CUIPatchDownload")->GetComponent<CUIPatchDownload>();
    // Files go only after a launch that asked about a download; one with nothing to fetch leaves them be.
    const std::string stale = BundleUtil::GetStorableDirectory() + "stale";
    Files::Write(stale, "x");

    StartPatch();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_FALSE(IsAsking());
    Step(30);
    EXPECT_TRUE(std::filesystem::exists(stale));
    std::filesystem::remove(stale);
    // Only the check of the manifest's ETag reached the server, and its record is as it was.
    EXPECT_EQ(Local.Count(manifestPath), manifestFetches + 1);
    EXPECT_EQ(Local.Count(mapPath), mapFetches) << "the download map is had once a run of the program";
    EXPECT_EQ(Fetches(Portrait()), portraitFetches);
    EXPECT_EQ(Files::Read(CBundleDownloadManager::GetManifestETagPath()), etag);
    ExpectExactlyTheServedBundles();
}

// The title's foot line stands where the download's banners go, and comes back once the download has ended.
TEST_F(PatchRoad, TheTitlesFootLineMakesWayForTheDownloadAndComesBack) {
    Local.Inject({.Path = "patch/" + std::string(COption::Platform()) + "/" +
                          WebRequestDownloader::GetBundleDownloadPath(Portrait()),
                  .Kind = FaultKind::Delay,
                  .Times = 1});
    StartPatch();
    // The title opens once what it needs has come ahead.
    const Handle<CUILoginWindow> login = CUIManager::Instance().GetUI<CUILoginWindow>();
    login->OpenUI();
    ASSERT_TRUE(RunUntil([] { return CUIManager::Instance().IsOpen("CUILoginWindow"); }));
    const Handle<Node> footer = login->GetNode()->FindByName("FooterText");
    ASSERT_TRUE(footer && footer->IsActive());

    ChooseFull();
    ASSERT_TRUE(RunUntil([&] { return !footer->IsActive(); }, 120)) << "shown over the banners";
    ASSERT_TRUE(RunToCompletion());
    EXPECT_TRUE(footer->IsActive());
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

TEST_F(PatchRoad, ABundleCutShortIsFetchedAgainAndOneWhoseCompanionDisagreesIsOnlyReported) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());

    // One cut short, and one of the right length whose companion disagrees with the manifest. Only a count of the file
    // itself condemns it, so the second is reported at the check after the next download, and the road ends all the
    // same.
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
    EXPECT_EQ(Fetches(portraits[1]), 1);
    EXPECT_EQ(Fetches(portraits[2]), 1);
    EXPECT_EQ(Files::Read(forged + ".crc"), "1A2B");
    EXPECT_EQ(Files::Read(forged), std::string(portraits[1].fileSize, 'x'));
    EXPECT_EQ(Crypto::Crc32OfFile(cut), portraits[0].packedcrc);
}

TEST_F(PatchRoad, AnOnDemandBundleThatArrivesDamagedIsDeletedAndTheRequestEndsFalse) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    const BundleInfo portrait = Portrait();
    std::filesystem::remove(BundleUtil::GetStoredPath(portrait));
    Files::Write(ServedFile(portrait), std::string(size_t(portrait.fileSize), 'x'));
    ExpectError("CRC ERROR");

    std::optional<bool> result;
    Road().Ensure(portrait.name, [&](bool ready) { result = ready; });
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }));
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return MessageOf(NewestBox()).find("CRC mismatch") != std::string::npos; }, 300));
    EXPECT_EQ(CountWarnings("Ensure - CRC 검증 실패로 중단: CRC mismatch: " + portrait.name), 1);
    EXPECT_FALSE(result);
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(portrait)));
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetCRCFullPathWithStorableDirectory(portrait)));
}

TEST_F(PatchRoad, WithTheServerDownThePlayerIsToldAndTheRetryWorks) {
    StartPatch();
    ASSERT_TRUE(RunUntil([&] { return IsAsking(); }, 120));
    Local.Kill();
    ChooseFull();
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 300));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr(GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM")));
    constexpr std::string_view Failed = "m_ProgressDownloader.Exception";
    EXPECT_EQ(CountWarnings(Failed), 5) << "four failures are tried again without a word";

    // At the title the player is asked again, and the download chosen anew counts its failures afresh.
    NewestBox()->OnClickConfirm();
    ChooseFull();
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 300));
    EXPECT_EQ(CountWarnings(Failed), 10);

    Local.Restart();
    NewestBox()->OnClickConfirm();
    ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    ExpectExactlyTheServedBundles();
}

// The player may cut the check of what came short: it ends after the bundle in hand, and the road completes.
TEST_F(PatchRoad, ASkippedCheckEndsAfterTheBundleInHandAndTheRoadCompletes) {
    StartPatch();
    ChooseFull();
    ASSERT_TRUE(RunUntil([&] { return Road().DownloadState() == BUNDLE_DOWNLOAD_STATE::CHECKSUM; }, 300));
    const Handle<Node> skip = Window->GetNode()->FindByName("SkipCheck");
    ASSERT_TRUE(skip->IsActive());
    skip->GetComponent<Button>()->OnClick.Invoke();
    EXPECT_FALSE(skip->IsActive());
    ASSERT_TRUE(RunToCompletion());

    const auto isCompanion = [](const std::string& name) { return name.ends_with(".crc"); };
    const auto checked = std::ranges::count_if(StoredFiles(), isCompanion);
    EXPECT_GT(checked, 0);
    EXPECT_LT(checked, std::ssize(Wanted())) << "the bundles after the skip were not counted";
}

// Away from the title the player keeps the download chosen, so that once the alert is closed it is tried again without
// asking.
TEST_F(PatchRoad, AFailureDuringPlayKeepsTheChoiceAndTheNextTryAsksNothing) {
    StartPatch();
    ASSERT_TRUE(RunUntil([&] { return IsAsking(); }, 120));
    Local.Kill();
    ChooseFull();
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 300));
    EXPECT_EQ(CountWarnings("m_ProgressDownloader.Exception"), 5);
    EXPECT_TRUE(Road().IsDonwloadConfirm);

    Local.Restart();
    NewestBox()->OnClickConfirm();
    bool asked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            asked = asked || IsAsking();
            return Road().DownloadState() == BUNDLE_DOWNLOAD_STATE::COMPLETED;
        },
        300));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(CUIPatchDownload::Instance()) << "the screen goes once the download has ended away from the title";
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::INTRO;
    ExpectExactlyTheServedBundles();
}

namespace {

/// Bytes in the folder of downloads, counting what is still arriving.
int64_t StoredBytes() {
    int64_t bytes = 0;
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator(BundleUtil::GetStorableDirectory(), gone)) {
        if (entry.is_regular_file(gone)) bytes += int64_t(entry.file_size(gone));
    }
    return bytes;
}

/// A new guest's first launch by script, in a process of its own on this test's data folder.
class ScriptedLaunch {
public:
    ScriptedLaunch(const std::filesystem::path& script, const std::string& server,
                   const std::filesystem::path& output) {
        std::vector<std::string> words{
            Folders::Program() / "telvaran-drive", "--server", server, "--data-dir", Folders::Root(), script};
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed = posix_spawn(&m_Process, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) throw std::runtime_error("cannot start " + words[0]);
    }
    ScriptedLaunch(const ScriptedLaunch&) = delete;
    ScriptedLaunch& operator=(const ScriptedLaunch&) = delete;
    ~ScriptedLaunch() { Kill(); }

    bool IsRunning() {
        if (m_Process != 0 && TEMP_FAILURE_RETRY(waitpid(m_Process, &m_Status, WNOHANG)) != 0) m_Process = 0;
        return m_Process != 0;
    }

    /// A launch that ended before it was killed reached the start button, or else failed.
    bool EndedBadly() const {
        return m_Process == 0 && m_Status != 0 && !(WIFSIGNALED(m_Status) && WTERMSIG(m_Status) == SIGKILL);
    }

    void Kill() {
        if (m_Process == 0) return;
        kill(m_Process, SIGKILL);
        TEMP_FAILURE_RETRY(waitpid(m_Process, &m_Status, 0));
        m_Process = 0;
    }

private:
    pid_t m_Process = 0;
    int m_Status = 0;
};

}  // namespace

/// The kills of one seed: three seeds of ten kills each, as three tests that each keep well inside a minute.
class KilledDownload : public PatchRoad, public testing::WithParamInterface<int> {};

// Each launch is killed once a random share of what it still lacks has arrived; one that finds nothing missing runs to
// the start button. TELVARAN_KILLS (10 a seed here, 50 or more by hand) and TELVARAN_SEED change how many kills and
// where.
TEST_P(KilledDownload, AClientKilledAtRandomMomentsOfTheDownloadEndsWithExactlyTheServedBundles) {
    // A device of its own, where nobody has signed in yet: the test's client reads it too from now on.
    const std::filesystem::path device = Folders::Root() / "device";
    std::filesystem::create_directories(device);
    Folders::SetRoot(device);
    const TemporaryFolder scripts;
    // A guest who got as far as signing in is signed in again at once, and a device that holds every bundle is not
    // asked about a download.
    const auto write = [&](const std::string& name, bool signIn, bool download) {
        Files::Write(scripts / name,
                     std::string("timeout 300\n") +
                         (signIn ? "tap SocialLogin/CloseButton\ntap GuestButton\ntap Yes\ntap AllAgree\n" : "") +
                         (download ? "wait DownloadFull\ntap DownloadFull\n" : "") + "wait StartButton\n");
        return scripts / name;
    };
    const std::filesystem::path launches[2][2] = {{write("0.txt", true, true), write("1.txt", true, false)},
                                                  {write("2.txt", false, true), write("3.txt", false, false)}};
    const auto isSignedIn = [] {
        const auto accounts = Files::ReadIfExists(Folders::Data() / "accounts.txt");
        return accounts && Contains(*accounts, "\tcurrent\t");
    };
    // What the wanted bundles still lack, not counting what a killed launch left half written.
    const auto missingBytes = [&] {
        int64_t missing = 0;
        for (const BundleInfo& info : Wanted()) {
            std::error_code absent;
            if (int64_t(std::filesystem::file_size(BundleUtil::GetStoredPath(info), absent)) != info.fileSize)
                missing += info.fileSize;
        }
        return missing;
    };

    const char* kills = std::getenv("TELVARAN_KILLS");
    const char* seed = std::getenv("TELVARAN_SEED");
    std::mt19937_64 random(seed ? std::stoull(seed) : uint64_t(GetParam()));
    using Clock = std::chrono::steady_clock;
    for (int kill = 0, count = kills ? std::stoi(kills) : 10; kill < count;) {
        const int64_t missing = missingBytes();
        const int64_t before = StoredBytes();
        const int64_t target = before + int64_t(random() % uint64_t(std::max<int64_t>(missing, 1)));
        ScriptedLaunch client(launches[isSignedIn()][missing == 0], Local.ServerListUrl(), scripts / "launch.log");
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (client.IsRunning() && Clock::now() < deadline && (missing == 0 || StoredBytes() < target))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool ended = !client.IsRunning();
        client.Kill();
        SCOPED_TRACE(Format("kill {0}, stopped with {1} bytes to go", kill, missingBytes()));
        const auto said = [&] {
            // The driver says which line failed, and then what was on the screen.
            const std::string log = Files::Read(scripts / "launch.log");
            return log.substr(0, log.find("On screen:"));
        };
        EXPECT_LT(Clock::now(), deadline) << "a launch that stood still: " << said();
        if (ended) EXPECT_FALSE(client.EndedBadly()) << said();
        ExpectNoWrongBundle();
        if (missing != 0) {
            ++kill;
            continue;
        }
        // A launch that had nothing left to fetch ran to the start button: the device holds exactly what is served,
        // beside what a launch killed before its clean-up left half written. Then it is wiped, for the next download
        // to be killed.
        ExpectExactlyTheServedBundles(true);
        std::filesystem::remove_all(BundleUtil::GetStorableDirectory());
    }

    // The next launch mends what the kills left, and asks again only if something is still missing.
    StartPatch();
    ASSERT_TRUE(
        RunUntil([&] { return IsAsking() || Road().DownloadState() == BUNDLE_DOWNLOAD_STATE::COMPLETED; }, 300));
    if (IsAsking()) ChooseFull();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_FALSE(NewestBox()) << MessageOf(NewestBox());
    ExpectExactlyTheServedBundles(true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledDownload, testing::Values(1, 2, 3));

TEST_F(PatchRoad, WithoutTheServerAtTheStartTheManifestIsNotTrustedAndARestartIsOffered) {
    Local.Kill();
    RunDetached(Road().Initialize());
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }, 120));
    EXPECT_EQ(MessageOf(NewestBox()), GetNetML("NET_ERROR_PATCH_VERSION"));
    // No table is there yet: the title and the button come with the program as well.
    EXPECT_EQ(MessageOf(NewestBox(), "Title"), GetNetML("SYS_NET_DEFAULT_NOTIFY"));
    EXPECT_EQ(MessageOf(NewestBox(), "Yes"), GetNetML("SYS_RESTART"));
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
    ASSERT_TRUE(RunUntil([&] { return MessageOf(NewestBox()) == GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"); }));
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
    // Five tries, then the retry question; a yes gives five more, a no gives the alert and no more tries.
    const std::string path =
        "patch/" + std::string(COption::Platform()) + "/" + WebRequestDownloader::GetBundleDownloadPath(info);
    const auto asksToRetry = [&] {
        return MessageOf(NewestBox()) == GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_DESC_01");
    };
    ASSERT_TRUE(RunUntil(asksToRetry));
    EXPECT_EQ(Local.Count(path), 5);
    Answer(true);
    ASSERT_TRUE(RunUntil([&] { return Local.Count(path) == 10 && asksToRetry(); }));
    EXPECT_EQ(Local.Count(path), 10);
    Answer(false);
    ASSERT_TRUE(RunUntil(
        [&] { return MessageOf(NewestBox()).starts_with(GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM")); }));
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(std::filesystem::exists(BundleUtil::GetStoredPath(info)));
}

TEST_F(OnDemand, WithAPartialDownloadTheReadyHelpersGoOnOnlyAfterAPauseAndAskForAMissingSceneAtOnce) {
    bool isLobbyReady = false, isDungeonReady = false;
    CUtils::EnsureDungeonTestBundles(0, [&] { isDungeonReady = true; });
    EXPECT_TRUE(isDungeonReady);  // Without a partial download nothing is asked.

    Road().ApplyDownloadMap(R"({"initialNames": ["lobby"]})");
    CUtils::EnsureLobbyTestBundles(1, [&] { isLobbyReady = true; });
    EXPECT_FALSE(isLobbyReady);  // Nothing is missing, yet the window of a download has time to close.
    Step();
    EXPECT_FALSE(isLobbyReady);
    EXPECT_TRUE(RunUntil([&] { return isLobbyReady; }));

    std::optional<bool> sceneAnswer;
    CUtils::EnsureDungeonScene(0, [&](bool isReady) { sceneAnswer = isReady; });
    EXPECT_EQ(sceneAnswer, true);  // No such dungeon, so no scene to ask for.
}

// A dungeon is fetched by the first of its area, its side story, its challenge and its mode that it has, and only
// with a partial download.
TEST_F(OnDemand, ADungeonIsFetchedByItsAreaItsSideStoryItsChallengeOrElseItsMode) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="1" AreaID="5" SideStoryID="7" DungeonMode="DM_EVENT_CHALLENGE"/>
        <Row ID="2" SideStoryID="7" DungeonMode="DM_EVENT_CHALLENGE"/> <Row ID="3" DungeonMode="DM_EVENT_CHALLENGE"/>
        <Row ID="4" DungeonMode="DM_GOLD"/>)");
    bool isReady = false;
    CUtils::EnsureDungeonTestBundles(4, [&] { isReady = true; });
    EXPECT_TRUE(isReady) << "a full install asks for nothing";
    EXPECT_EQ(CountWarnings("[EnsureByDungeonMode]"), 0);

    Road().ApplyDownloadMap(R"({"initialNames": ["lobby"]})");
    const std::pair<int, const char*> cases[] = {{1, "[EnsureByAreaId] AreaID=5 - "},
                                                 {2, "[EnsureBySideStoryId] SideStoryID=7 - "},
                                                 {3, "[EnsureByEventChallengeDungeonId] DungeonID=3 - "},
                                                 {4, "[EnsureByDungeonMode] Mode=DM_GOLD, Group"}};
    for (const auto& [dungeon, asked] : cases) {
        isReady = false;
        CUtils::EnsureDungeonTestBundles(dungeon, [&] { isReady = true; });
        EXPECT_FALSE(isReady) << dungeon << ": the window of a download has time to close first";
        EXPECT_TRUE(RunUntil([&] { return isReady; })) << dungeon;
        EXPECT_GE(CountWarnings(asked), 1) << asked;
    }
    EXPECT_EQ(CountWarnings(" - 시작"), 4) << "each dungeon is asked for one way only";
}

// Heroes are fetched by the hero that they stand for in battle, not by the model that their record draws.
TEST_F(OnDemand, ATeamAsksOnlyForItsSupporterAndForTheHeroThatItStandsFor) {
    Road().ApplyDownloadMap(R"({"initialNames": ["lobby"]})");
    const auto deck = MakeShared<CCharacterDeck>();
    deck->UseCharacterDataList[0] = MakeShared<CCharacterData>(CharacterSetup{.UID = 5, .ID = 2000001});
    deck->UseCharacterDataList[1] = MakeShared<CCharacterData>(CharacterSetup{.ID = 2000030});
    deck->UseCharacterDataList[2] = MakeShared<CCharacterData>(CharacterSetup{.UID = 7, .ID = 2000084});
    const auto asked = [&](int id) { return CountWarnings(Format("id '{0}'", id)); };

    bool isReady = false;
    CUtils::EnsureSupporterCharacterBundles(deck, [&] { isReady = true; });
    EXPECT_TRUE(isReady) << "without a supporter there is nothing to fetch";
    EXPECT_EQ(asked(2000003) + asked(2000030), 0);

    isReady = false;
    deck->SupporterCharUID = 7;
    CUtils::EnsureSupporterCharacterBundles(deck, [&] { isReady = true; });
    EXPECT_FALSE(isReady);
    EXPECT_TRUE(RunUntil([&] { return isReady; }));
    EXPECT_EQ(asked(2000084), 1);
    EXPECT_EQ(asked(2000004) + asked(2000001), 0);
}

// Against the computer, its heroes are asked for by their own ids; against a player, by the models that they fight
// with.
TEST_F(OnDemand, AnArenaMatchAsksForTheHeroesOrTheBattleModelsOfItsOpponent) {
    Road().ApplyDownloadMap(R"({"initialNames": ["lobby"]})");
    const auto asked = [&](int id) { return CountWarnings(Format("id '{0}'", id)); };
    CPVPManager::Instance().AddMatchData({.UserUID = "computer", .MatchType = uint8_t(PVP_MATCH_TYPE::PMT_NPC)});
    CPlayer::Deck().AddPVPNPCEnemyDeck("computer", {8200301, 0, 8200302});
    CPVPManager::Instance().AddMatchData(
        {.UserUID = "42", .ExCharInfo = {{.CharID = 2000003, .FusionCharID = 2000084}}});

    for (const auto& [match, heroes] : {std::pair{"computer", std::vector{2000001, 2000002}}, {"42", {2000084}}}) {
        bool isReady = false;
        CUtils::EnsurePvpMatchCharacterBundles(match, [&] { isReady = true; });
        EXPECT_FALSE(isReady) << match;
        EXPECT_TRUE(RunUntil([&] { return isReady; })) << match;
        for (const int hero : heroes) EXPECT_EQ(asked(hero), 1) << match << " " << hero;
    }
    EXPECT_EQ(asked(2000003), 0) << "a fused hero fights as its fusion";

    bool isReady = false;
    CUtils::EnsurePvpMatchCharacterBundles("nobody", [&] { isReady = true; });
    EXPECT_TRUE(isReady) << "no such match, nothing to fetch";
}

// A hero is asked for once however often it is named, and not at all once it has come.
TEST_F(OnDemand, AHeroIsAskedForOnceAndNotAgainOnceItHasCome) {
    Road().ApplyDownloadMap(
        Format(R"({{"initialNames": ["lobby"], "character": {{"2000084": ["{0}"]}}}})", Missing.at(1).name));
    // Each fetch logs its start and its result; a request that needs nothing logs why it skips.
    const auto asked = [&] { return CountWarnings("[EnsureByCharacterIds] 1명 - 결과"); };

    bool isReady = false;
    CUtils::EnsureCharacterTestBundles(std::vector{0, 2000084, 2000084}, [&] { isReady = true; });
    EXPECT_FALSE(isReady) << "the window of a download has time to close first";
    EXPECT_TRUE(RunUntil([&] { return isReady; }));
    EXPECT_EQ(asked(), 1) << "one hero, once";

    isReady = false;
    CUtils::EnsureCharacterTestBundles(2000084, [&] { isReady = true; });
    EXPECT_TRUE(isReady) << "nothing left to fetch, so at once";
    EXPECT_EQ(asked(), 1);
}

// A recruit video is asked for by its bundle, in lower case; a page without a video asks for nothing.
TEST_F(OnDemand, ARecruitVideoIsAskedForByItsBundleAndAPageWithoutOneAsksNothing) {
    Road().ApplyDownloadMap(R"({"initialNames": ["lobby"]})");
    int shown = 0;
    for (const char* none : {"", "0"}) CUtils::EnsureRecruitVideo(none, [&] { ++shown; });
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(CountWarnings("Not found in manifest : video"), 0);

    // The sample game has no videos, so the bundle is not in the manifest and there is nothing to fetch.
    CUtils::EnsureRecruitVideo("PickUp_01", [&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(CountWarnings("Not found in manifest : video/pickup_01"), 1);
}

// A hero that the player has just received cannot be declined; one asked for to be shown can.
TEST_F(OnDemand, AReceivedHeroIsFetchedWithoutTheChoiceToDecline) {
    Road().ApplyDownloadMap(
        Format(R"({{"initialNames": ["lobby"], "character": {{"2000084": ["{0}"]}}}})", Missing.at(0).name));

    std::optional<bool> shown;
    CUtils::EnsureCharacterTestBundles(std::vector{2000084}, [&](bool isReady) { shown = isReady; });
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr("Download it now?"));
    Answer(false);
    ASSERT_TRUE(RunUntil([&] { return shown.has_value(); }));
    EXPECT_FALSE(*shown);

    std::optional<bool> received;
    CUtils::EnsureAcquiredCharacterTestBundles({2000084}, [&](bool isReady) { received = isReady; });
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr("of extra data will now be downloaded."));
    Answer(true);
    ASSERT_TRUE(RunUntil([&] { return MessageOf(NewestBox()) == GetNetML("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"); }));
    NewestBox()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return received.has_value(); }));
    EXPECT_TRUE(*received);
}

// The options offer the rest of the content once the check has found some missing, and a yes starts again to fetch it
// all.
TEST_F(OnDemand, TheOptionsOfferAFullDownloadOfWhatIsMissingAndAYesRestartsForIt) {
    std::optional<int64_t> remaining;
    Road().Run(Road().CheckFullDownloadRemainSize([&](int64_t bytes) { remaining = bytes; }));
    ASSERT_TRUE(RunUntil([&] { return remaining.has_value(); }));
    EXPECT_EQ(*remaining, Missing.at(0).fileSize);

    CBundleDownloadManager::SetDownloadMode(0);
    LogCapture log;
    const auto window = CUIManager::Instance().GetUI<CUIOptionWindow>();
    window->Open(OPTION_TAB_TYPE::ACCOUNT);
    const auto button = [] { return Node::FindAnywhere("FullDownload"); };
    ASSERT_TRUE(RunUntil([&] { return button() && button()->IsActive(); }));
    button()->GetComponent<Button>()->OnClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return bool(NewestBox()); }));
    EXPECT_THAT(MessageOf(NewestBox()), HasSubstr(CBundleDownloadManager::GetSizeText(Missing.at(0).fileSize)));
    EXPECT_EQ(MessageOf(NewestBox(), "Title"), GetML("SYS_PATCH_DOWNLOAD_NOTIFY"));
    Answer(false);
    ASSERT_TRUE(RunUntil([&] { return !NewestBox(); }));
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), 0);

    button()->GetComponent<Button>()->OnClick.Invoke();
    Answer(true);
    EXPECT_TRUE(RunUntil([&] { return log.Contains("SceneLoad"); }));
    EXPECT_EQ(CBundleDownloadManager::GetDownloadMode(), CBundleDownloadManager::DOWNLOAD_MODE_FULL);
}

TEST_F(ContentTest, TheRememberedDownloadModeDecidesWhetherThePlayerIsAskedAboutTheSizes) {
    using Manager = CBundleDownloadManager;
    struct Case {
        int mode;
        float fullMB, minimalMB;
        bool asks, minimal;
    };
    for (const Case& c : {
             Case{Manager::DOWNLOAD_MODE_MINIMAL, 3.f, 0.f, false, true},
             Case{Manager::DOWNLOAD_MODE_NONE, 3.f, 0.f, true, true},
             Case{Manager::DOWNLOAD_MODE_MINIMAL, 3.f, 1.f, true, true},
             Case{Manager::DOWNLOAD_MODE_FULL, 0.f, 2.f, false, false},
             Case{Manager::DOWNLOAD_MODE_FULL, 0.5f, 0.f, true, false},
             Case{Manager::DOWNLOAD_MODE_NONE, 0.f, 0.f, false, true},
         }) {
        Manager::SetDownloadMode(c.mode);
        EXPECT_EQ(Road().UseStoredMode(c.fullMB, c.minimalMB), c.asks)
            << c.mode << " " << c.fullMB << " " << c.minimalMB;
        EXPECT_EQ(Road().IsMinimalSelected(), c.minimal) << c.mode;
    }
    Manager::SetDownloadMode(Manager::DOWNLOAD_MODE_NONE);
}
