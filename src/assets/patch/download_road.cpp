/*
 * Runs the patch at start-up, from the manifest to verified bundles. Initialize starts
 * StartDownload, which fetches the manifest and the download map and then runs PatchDownload; that
 * pass fetches a first set of bundles, waits for sign-in, compares the minimal with the full list,
 * waits for the player's consent, downloads and checks CRCs. A failure goes to CoAwaitRetry, which
 * starts a whole new pass. The steps share the manifest, the two downloader fields, the consent
 * flag and the download state, and Release clears the downloaders, so each step holds its own
 * reference to what it awaits.
 */
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/net/http.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "scenes/event_log_manager.h"
#include "scenes/intro_scene.h"
#include "scenes/scene_manager.h"
#include "ui/account/login_window.h"
#include "ui/framework/message_box.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/patch/patch_window.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr auto BannerBundle = "prefabs/ui/downloading";
constexpr auto TouchEffectBundle = "prefabs/effect/fx_touch";

/// The folder of this platform's bundles on the patch server.
std::string PlatformFolder() { return COption::Platform(); }

double Seconds() { return Time::RealNow(); }

void RestartGame() { CSceneManager::Instance().Restart(true); }

/// A notice of the patch screen, where no bundle has brought the tables yet: its title and button come with the
/// program too.
CUIMessageBox::Box Notify(const std::string& message) {
    return CUIMessageBox::OpenMessage(GetNetML("SYS_NET_DEFAULT_NOTIFY"), message)->SetYes(GetNetML("SYS_NET_OK"));
}

// Filled in by CoFetch through a shared pointer, since a routine's caller reads it after the wait.
// It serves GET as well as HEAD; Body matters for GET.
struct HeadAnswer {
    bool Succeeded = false;
    int Status = 0;
    std::string Error;
    std::string ETag;
    std::string Body;
};

// Waits frame by frame and reports a failure through the answer instead of ending the caller, so
// Succeeded has to be read first. The ETag is normalised here so that it can be compared directly
// with a stored one.
Routine CoFetch(std::string url, HttpMethod method, Shared<HeadAnswer> answer) {
    const HttpTransfer transfer({.Url = url, .Method = method});
    while (!transfer.IsDone()) co_await NextFrame();
    const HttpResponse& response = transfer.Response();
    answer->Succeeded = response.Succeeded();
    answer->Status = response.Status;
    answer->Error = response.Error.empty() ? response.Reason : response.Error;
    answer->ETag = CBundleDownloadManager::NormalizeETag(response.Header("ETag").value_or(""));
    answer->Body = response.Body;
}

// May be empty, and the window can be destroyed during a wait. That is why it is fetched and
// tested anew at each use instead of being kept across waits.
Handle<CUIPatchDownload> Window() { return CUIPatchDownload::Instance(); }

void ShowVersionText(bool show) {
    if (const auto window = Window()) window->ShowVersionText(show);
}

/// The title's foot line, under the banners of the download while they are shown.
void ShowLoginFooter(const Handle<CUILoginWindow>& login, bool show) {
    if (login && CUIManager::Instance().IsOpen("CUILoginWindow")) login->SetFooterTextActive(show);
}

}  // namespace

// Resets the flags of an earlier run before anything else reads them. The download itself runs as
// a routine of its own, so the end of Initialize does not mean that the patch is done.
Routine CBundleDownloadManager::Initialize() {
    m_IsPreDownloadComplete = false;
    IsDonwloadConfirm = false;
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);

    const std::string address = CProjectSetting::PATCH_SERVER_URL();
    CDebug::Log("Download URL : " + address + PlatformFolder());
    // Without a usable scheme there is nothing to try: the notice's button restarts the game and
    // no download is started.
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        const std::string why = "The patch server's address is not usable: " + address;
        Notify(GetNetML(why))->SetYes("OK")->SetButton([](bool) { RestartGame(); });
        co_return;
    }
    SeverUri = address + PlatformFolder();
    Run(StartDownload());
}

Routine CBundleDownloadManager::StartDownload() {
    co_await ManifestDownload();
    // The failure notice, with its restart button, has already been opened by ManifestDownload, so
    // the road simply ends here.
    if (!m_IsManifestReady) co_return;

    // PatchDownload takes its manifest from these resources, so they must be set up before it is
    // started.
    resources = CResourceManager::Instance()->Initialize();
    CResourceManager::Instance()->ClearDefaultBundleOnlyUI();
    CResourceManager::Instance()->ClearUIPool();
    if (const auto view = NotifyView()) view->OnManifestReady();
    patchDownloadCoroutine = Run(PatchDownload());
}

// Gets the manifest from the cache if the server's copy is unchanged, otherwise by download. The
// ready flag is lowered first and raised last, so StartDownload goes on only when both the
// manifest and the download map step are through.
Routine CBundleDownloadManager::ManifestDownload() {
    CDebug::Log("ManifestDownload : " + SeverUri + "/" + BundleSetting::ManifestFilename());
    m_IsManifestReady = false;
    const std::string address = GetManifestUrl(SeverUri);
    // Null is the signal between the two steps: LoadManifestFromCache either fills the field or
    // leaves it null, and null means download.
    manifest = nullptr;

    const std::string etag = co_await LoadManifestFromCache(address);
    if (manifest) {
        CDebug::Log("ManifestDownload : 서버 매니페스트가 그대로라 저장해둔 것을 씁니다. (ETag " + etag + ")");
    } else {
        const auto downloader = MakeShared<WebRequestDownloader>(SeverUri);
        const WebRequestDownloader::ManifestResult result =
            downloader->DownloadManifest(BundleSetting::ManifestFilename());
        co_await result;
        if (result->Error()) {
            CDebug::Log(Format("Downloads BundleManifest failure.Error:{0}", *result->Error()));
            Notify(GetNetML("NET_ERROR_PATCH_VERSION"))->SetYes(GetNetML("SYS_RESTART"))->SetButton([](bool) {
                RestartGame();
            });
            co_return;
        }
        manifest = result->Result();
        // Stored only after the download succeeded. Stored earlier, the new ETag could vouch for
        // an old cached manifest after a failed transfer.
        SaveManifestETag(address, etag);
    }

    CDebug::Log("BundleManifest OK");
    // The map's address and cache path contain the manifest's version, so it cannot be fetched
    // before this point.
    co_await LoadDownloadMap(SeverUri, manifest->Version());
    m_IsManifestReady = true;
}

// Answers with the server's ETag and, as a side effect, sets manifest if a cached copy belongs to
// that ETag. A failed check gives an empty string and leads to a full download, not to an error.
RoutineOf<std::string> CBundleDownloadManager::LoadManifestFromCache(std::string address) {
    const auto head = MakeShared<HeadAnswer>();
    co_await CoFetch(address, HttpMethod::Head, head);
    if (!head->Succeeded) {
        CDebug::LogWarning(
            Format("ManifestDownload - 갱신 확인 실패({0} {1}). 새로 받습니다.", head->Status, head->Error));
        co_return std::string();
    }
    if (!head->ETag.empty()) manifest = ReadCachedManifest(address, head->ETag);
    co_return head->ETag;
}

// Takes the first source that works: the cached file, the server, then the file that comes with
// the build. Once a map is held, later calls return at once.
Routine CBundleDownloadManager::LoadDownloadMap(std::string baseAddress, std::string version) {
    if (m_DownloadMap) co_return;

    std::optional<std::string> text;
    const std::string cachePath = GetDownloadMapCachePath(version);
    if (!baseAddress.empty() && !cachePath.empty()) {
        const std::string address = Format("{0}/{1}/{2}", baseAddress, version, DownloadMapFileName);
        const std::string etagPath = GetDownloadMapETagPath(version);

        const auto head = MakeShared<HeadAnswer>();
        co_await CoFetch(address, HttpMethod::Head, head);
        // Empty both when the check failed and when the server sent no ETag. Either way the cache
        // cannot be shown to be outdated and is used.
        std::string remoteETag = head->Succeeded ? head->ETag : "";
        if (!head->Succeeded) {
            CDebug::LogWarning(Format("LoadDownloadMap - 갱신 확인 실패({0} {1}). 캐시가 있으면 그대로 씁니다.",
                                      head->Status, head->Error));
        }

        if (std::filesystem::exists(cachePath)) {
            const std::string cachedETag = NormalizeETag(ReadTextOrNull(etagPath).value_or(""));
            // With "a1" in the cache and "b2" on the server, text stays empty and the GET below
            // runs; with "a1" on both sides the cached file is read. If that read fails, text is
            // empty too and the GET follows as well.
            if (!remoteETag.empty() && remoteETag != cachedETag) {
                CDebug::Log("LoadDownloadMap : 맵이 갱신되어 다시 받습니다. (캐시 " + cachedETag + " -> 서버 " +
                            remoteETag + ")");
            } else {
                text = ReadTextOrNull(cachePath);
            }
        }

        if (!text) {
            CDebug::Log("LoadDownloadMap : " + address);
            const auto get = MakeShared<HeadAnswer>();
            co_await CoFetch(address, HttpMethod::Get, get);
            if (!get->Succeeded) {
                CDebug::LogWarning(
                    Format("LoadDownloadMap - 받지 못했습니다({0} {1}). 빌드에 포함된 파일을 씁니다: {2}", get->Status,
                           get->Error, address));
            } else {
                // When HEAD gave no ETag, the one that came with the body is stored, so the next
                // start has something to compare.
                if (remoteETag.empty()) remoteETag = get->ETag;
                // An empty body is neither used nor cached; the map from the build takes its
                // place.
                if (!get->Body.empty()) {
                    text = get->Body;
                    SaveDownloadMapCache(cachePath, etagPath, get->Body, remoteETag);
                }
            }
        }
    }
    if (!text) text = LoadDownloadMapFromResources();
    if (text) ApplyDownloadMap(*text);
}

// Builds the list fetched before sign-in and needs a manifest. Names from the window, the manifest
// and the touch effect are merged without duplicates, and the table bundles are added behind them.
// Only the touch effect brings its dependencies along here.
CBundleDownloadManager::NameList CBundleDownloadManager::PreDownloadNames(NameList windowNames) const {
    OrderedSet<std::string> names(windowNames.begin(), windowNames.end());
    for (const std::string& name : manifest->PreDownload()) {
        if (names.insert(name).second) CDebug::Log("PreDownloads In Manifest " + name);
    }
    if (manifest->GetBundleInfo(TouchEffectBundle)) {
        for (const auto& [bundle, info] : manifest->GetBundleInfoAndDependencies(TouchEffectBundle))
            names.insert(bundle);
    }
    NameList list(names.begin(), names.end());
    for (const BundleInfo& info : CResourceManager::Instance()->GetTempletBundleDataInfo()) list.push_back(info.name);
    // Put at the front because the list is handed on in this order.
    if (PV_DOWNLOAD_VER > 0) list.insert(list.begin(), "pv");
    return list;
}

// One complete pass, started by StartDownload and again by CoAwaitRetry. It must therefore set up
// everything it uses and not rely on what a failed pass left behind.
Routine CBundleDownloadManager::PatchDownload() {
    co_await WaitSeconds(1);

    IsPatched = false;
    if (!resources || !resources->Manifest()) {
        CDebug::Log("Error - BundleResources");
        co_return EndPatch();
    }
    manifest = resources->Manifest();
    IsExistVoiceVariant = manifest->IsExistVoiceVariant();
    m_WebRequestDownloader = MakeShared<WebRequestDownloader>(SeverUri);
    m_WebRequestDownloader->UseStorableDirectoryOnly = IsUsingLocalManifest();

    // A Failure with a value holds the error text; an empty one means success.
    if (const Failure failure = co_await CoPreDownload()) {
        CDebug::Log(Format("Pre Downloads AssetBundle failure.Error:{0}", *failure));
        // The ERROR state also keeps EndPatch from closing the patch while a retry is pending.
        SetDownloadState(BUNDLE_DOWNLOAD_STATE::ERROR);
        co_await WaitSeconds(DOWNLOAD_RETRY_TIME);
        co_return co_await CoAwaitRetry(*failure, false);
    }
    if (!m_WebRequestDownloader) co_return EndPatch();

    co_await CoAwaitSignIn();
    if (const auto view = NotifyView()) view->OnLocalizedTextReady();

    // There are three outcomes: no value means the list could not be made, false means that
    // nothing has to be downloaded, and true leads on to consent and download.
    const std::optional<bool> ask = co_await CoChooseList();
    if (!ask) co_return EndPatch();
    if (!*ask) {
        CDebug::Log("AssetBundle OK");
        SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
        // The initial content is recorded even if nothing had to be fetched, since its files are
        // then already in place.
        SeedDownloadedFromDownloadMap();
        co_return EndPatch();
    }
    // Tells EndPatch that this pass got as far as the main download, so expired bundles are to be
    // evicted.
    IsPatched = true;
    if (const auto window = Window()) window->EmptyDownloadGauge();
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);
    // Consent given before an automatic retry still holds, and the popup is then skipped.
    if (!IsDonwloadConfirm) {
        if (!Window()) {
            MoveToIntro();
            co_return EndPatch();
        }
        CDebug::Log(Format("ShowDownloadPopup PD t={0}", Time::Now()));
        Window()->ShowDownloadPopupMinimalFull(m_fMaxDownloadSizeFull, m_fMaxDownloadSizeMinimal);
        // OnDownloadStart raises this flag.
        co_await Until([this] { return IsDonwloadConfirm; });
    }

    if (const Failure failure = co_await CoMainDownload()) {
        SetDownloadState(BUNDLE_DOWNLOAD_STATE::ERROR);
        co_await WaitSeconds(DOWNLOAD_RETRY_TIME);
        co_return co_await CoAwaitRetry(*failure, true);
    }
    if (!m_ProgressDownloader) co_return EndPatch();

    CDebug::Log("Downloads AssetBundle OK");
    CDebug::Log(Format("[패치 시간] {0} 다운로드 완료 (CRC 제외): {1:F1}초, {2:F1}MB",
                       m_bMinimalSelected ? "최소" : "전체", m_fPatchDownloadEndTime - m_fPatchStartTime,
                       m_fMaxDownloadSize));
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
    SeedDownloadedFromDownloadMap();
    EndPatch();
}

RoutineOf<CBundleDownloadManager::Failure> CBundleDownloadManager::CoPreDownload() {
    const Handle<CUIPatchDownload> window = Window();
    const NameList windowNames = window ? window->GetPreDownLoadList() : NameList{};
    const NameList names = PreDownloadNames(windowNames);

    // Without the window's own list nothing is fetched ahead, and the start-up would have no tables.
    if (!windowNames.empty()) {
        // The field shows the latest check to others, while the local reference keeps this result
        // usable if the field is replaced during the wait.
        const WebRequestDownloader::ListResult list = checkbundlesResult =
            m_WebRequestDownloader->GetCheckDownloadList(manifest, names);
        co_await list;
        if (!list->Result().empty()) {
            // Loaded tables are let go before their bundles are replaced; FirstLoadData at the end
            // of this step reads them again.
            if (std::ranges::any_of(list->Result(), &BundleInfo::IsTempletData)) TableLoader::Instance().Release();
            // Entered before the transfer begins, so bundles of an interrupted download remain
            // marked for the CRC check in CoMainDownload.
            BundleUtil::AddCrcZeroInfo(list->Result());
            ShowVersionText(false);
            m_ProgressDownloader = m_WebRequestDownloader->DownloadBundles(list->Result());
            m_ProgressDownloader->OnProgress = Guard([this](const Progress& progress) {
                if (const auto view = NotifyView()) view->OnProgress(progress);
            });
            const WebRequestDownloader::DownloadResult download = m_ProgressDownloader;
            co_await download;
            if (download->Error()) co_return download->Error();
            // What came ahead is verified at once: the tables are read from it before anything else is checked.
            const Failure failure = co_await CoVerify(list->Result(), false);
            if (failure) co_return failure;
        }
    }

    ShowVersionText(true);
    if (const auto touch = CUITouchCanvas::Instance()) touch->EffectEnable();
    m_IsPreDownloadComplete = true;
    if (const auto window = Window()) window->OnPreDownloadEnd();
    // Comes after the download and its verification, so that the tables are read from the new
    // bundles.
    TableLoader::Instance().FirstLoadData();
    co_return std::nullopt;
}

// CoChooseList reads the player's characters and lobbies, so the connection and then the user info
// must be complete before it runs.
Routine CBundleDownloadManager::CoAwaitSignIn() {
    co_await Until([] { return CNetwork::Instance() && CNetwork::Instance()->IsConnected(); });
    // Only while there is an intro: a later download goes on at once.
    co_await Until([] { return !CIntroScene::Instance() || CIntroScene::Instance()->IsUserInfoCompleted; });
}

// Works out what is lacking on this device, once for the minimal and once for the full choice.
// Without a list of initial names both are the same. The two sizes are kept for the popup, and
// UseStoredMode gives the final answer.
RoutineOf<std::optional<bool>> CBundleDownloadManager::CoChooseList() {
    const bool narrowed = !m_LocalInitialDownloadNames.empty();
    WebRequestDownloader::ListResult list;
    if (narrowed) {
        // Kept in a field because ReDownLoadCheckPopup builds its minimal list from it later
        // without collecting again. Owned content joins the minimal set so that it is there at the
        // first download.
        m_OwnedBundleNames = CollectOwnedCharacterBundleNames();
        for (const std::string& name : CollectOwnedLobbyBundleNames()) m_OwnedBundleNames.insert(name);
        NameList names = m_LocalInitialDownloadNames;
        names.insert(names.end(), m_OwnedBundleNames.begin(), m_OwnedBundleNames.end());
        list = checkbundlesResult =
            m_WebRequestDownloader->GetCheckDownloadList(manifest, ExpandWithDependencies(manifest, names));
    } else {
        list = checkbundlesResult = m_WebRequestDownloader->GetDownloadList(manifest);
    }
    co_await list;
    if (list->Error()) {
        CDebug::Log("Please clear cache and remove StreamingAssets,try again.");
        m_Bundles.clear(), m_MinimalBundles.clear(), m_FullBundles.clear();
        co_return std::nullopt;
    }

    m_Bundles = list->Result();
    m_MinimalBundles = m_Bundles;
    m_FullBundles = m_Bundles;
    if (narrowed) {
        const WebRequestDownloader::ListResult full = m_WebRequestDownloader->GetDownloadList(manifest);
        co_await full;
        // If the second check fails, the full list stays equal to the minimal one instead of
        // stopping the patch.
        if (!full->Error()) m_FullBundles = full->Result();
    }

    const float minimalMB = Progress::InUnit(float(TotalSize(m_MinimalBundles)), UNIT::MB);
    const float fullMB = Progress::InUnit(float(TotalSize(m_FullBundles)), UNIT::MB);
    CDebug::Log(Format("----------------- Download Count minimal {0}({1}MB) / full {2}({3}MB)", m_MinimalBundles.size(),
                       minimalMB, m_FullBundles.size(), fullMB));
    m_fMaxDownloadSizeMinimal = minimalMB;
    // Only the displayed full size is raised to the minimum. UseStoredMode below gets the real
    // figure.
    m_fMaxDownloadSizeFull = std::max(fullMB, MIN_DISPLAY_SIZE_MB);

    co_return UseStoredMode(fullMB, minimalMB);
}

RoutineOf<CBundleDownloadManager::Failure> CBundleDownloadManager::CoMainDownload() {
    if (const auto window = Window()) window->SetDimdActive(true);
    CEventLogManager::Event("Confirm_CDN");
    const double begun = Seconds();
    // Runs while the banners are still in the list, so that they are marked for the CRC check too.
    BundleUtil::AddCrcZeroInfo(m_Bundles);
    CDebug::Log(Format("HashSet Build Time = {0}", Seconds() - begun));

    // The banners come first, so that they can be shown while the rest arrives.
    BundleList banners;
    for (const BundleInfo& info : m_Bundles) {
        if (info.name == BannerBundle) banners.push_back(info);
    }
    if (!banners.empty()) {
        for (const BundleInfo& info : banners) {
            CDebug::Log(Format("IEnum {0} {1} CDN File Name : {2} , Size : {3} bytes", BannerBundle, info.name,
                               info.filename, info.fileSize));
        }
        // Taken out of the main list so that the banner bundle is not downloaded a second time.
        const auto first = std::ranges::find(m_Bundles, banners.front().FullName(), &BundleInfo::FullName);
        if (first != m_Bundles.end()) m_Bundles.erase(first);
        m_ProgressDownloader = m_WebRequestDownloader->DownloadBundles(banners);
        const WebRequestDownloader::DownloadResult bannerDownload = m_ProgressDownloader;
        co_await bannerDownload;
    }

    const double start = Seconds();
    m_ProgressDownloader = m_WebRequestDownloader->DownloadBundles(m_Bundles);
    CDebug::Log(Format("DownloadBundles Build Time = {0}", Seconds() - begun));
    // Attached to the main transfer only, so the banners ahead of it do not move the progress
    // display.
    m_ProgressDownloader->OnProgress = Guard([this](const Progress& progress) {
        if (const auto view = NotifyView()) view->OnProgress(progress);
    });
    if (const auto window = Window()) window->OnTransferStart();
    const Handle<CUILoginWindow> login = CUIManager::Instance().GetUI<CUILoginWindow>();
    ShowLoginFooter(login, false);
    // Holds the transfer for the error check below, even if the field is cleared meanwhile.
    const WebRequestDownloader::DownloadResult download = m_ProgressDownloader;
    co_await download;

    CDebug::Log(Format("PATCH Download Time {0}", Seconds() - start));
    // Taken before the CRC check, so the time logged at the end covers the transfer alone.
    m_fPatchDownloadEndTime = Seconds();
    CEventLogManager::Event("Finish_CDN");
    if (const auto window = Window()) window->OnTransferEnd();

    // A failed transfer skips verification, but the window and the login footer must still be put
    // back, as on the normal way out.
    if (const Failure failure = download->Error()) {
        CEventLogManager::Event("Pass_CRC");
        if (const auto window = Window()) window->OnDownloadEnd();
        ShowLoginFooter(login, true);
        CDebug::LogWarning("m_ProgressDownloader.Exception!!!!!!!!!");
        CDebug::Log("Downloads AssetBundle failure.Error:" + *failure);
        co_return failure;
    }

    // Everything that came by download since the list was last cleared, whichever variant it is.
    BundleList CrcBundles;
    for (const BundleInfo& info : manifest->GetAll(false)) {
        if (BundleUtil::ExistCrcZeroInfo(info)) CrcBundles.push_back(info);
    }
    const Failure mismatch = co_await CoVerify(std::move(CrcBundles), true);
    if (const auto window = Window()) window->OnDownloadEnd();
    ShowLoginFooter(login, true);
    if (mismatch) {
        CDebug::LogWarning("m_ProgressDownloader.Exception!!!!!!!!!");
        CDebug::Log("Downloads AssetBundle failure.Error: CRC mismatch");
    }
    co_return mismatch;
}

// Checks all bundles and returns the details of every mismatch in one text, instead of stopping at
// the first. The list is taken by value because the routine outlives the call across frames.
RoutineOf<CBundleDownloadManager::Failure> CBundleDownloadManager::CoVerify(BundleList bundles, bool showProgress) {
    const auto begun = std::chrono::steady_clock::now();
    CDebug::Log(Format("CRC start {0}", Seconds()));
    // Cleared at the start, so that a skip chosen during an earlier check does not cut this one
    // short.
    m_bCrcSkip = false;
    if (showProgress) {
        SetDownloadState(BUNDLE_DOWNLOAD_STATE::CHECKSUM);
        CEventLogManager::Event("Start_CRC");
    }

    std::vector<std::string> details;
    int verified = 0;
    int64_t CrcBytesInFrame = 0;
    for (const BundleInfo& info : bundles) {
        // A bundle that is not there has not come by download: it is fetched when it is asked for.
        if (BundleUtil::ExistsInStorableDirectory(info) && !BundleUtil::CRCInStorableDirectory(info, false))
            details.push_back(GetCrcFailureDetail(info));
        // Absent bundles count as well, so the progress reaches its full number.
        ++verified;
        if (showProgress) {
            if (const auto view = NotifyView()) view->OnProgress(Progress(int64_t(bundles.size()), verified));
        }
        // Skipping ends the loop but not the result: mismatches found up to here are still
        // reported as a failure.
        if (m_bCrcSkip) {
            CEventLogManager::Event("Skip_CRC");
            break;
        }
        CrcBytesInFrame += info.fileSize;
        // Yields by bytes rather than by bundle, so many small bundles share a frame. With a limit
        // of 100, sizes of 60, 30 and 20 add up to 110 and the frame ends after the third. One
        // large bundle is still checked in a single piece.
        if (CrcBytesInFrame >= CrcBytesPerFrame) {
            CrcBytesInFrame = 0;
            co_await NextFrame();
        }
    }
    const auto window = Window();
    if (showProgress && window) window->OnVerificationEnd();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    CDebug::Log(Format("CRC finish {0} eltime : {1}", Seconds(), elapsed));
    if (showProgress) CEventLogManager::Event("Finish_CRC");
    if (details.empty()) co_return std::nullopt;
    co_return Join(details, "\n\n");
}

// Starts the next pass, at first silently. If the limit were 3, the first two failures would retry
// by themselves and the third would show the notice. OnDownloadStart sets the count back to zero.
Routine CBundleDownloadManager::CoAwaitRetry(std::string detail, bool isMain) {
    if (++ReDownloadCount >= AutoRetryDownloadCount) {
        // Withdrawing consent makes the next pass show the download popup again. After a main
        // download outside the intro it is kept, and the pass goes straight on.
        if (!isMain || CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::INTRO)) IsDonwloadConfirm = false;
        if (isMain) m_fMaxDownloadSize = 0;

        Awaited<> closed;
        View().ShowDownloadFail(detail, [closed] { closed.Set(); });
        // The new pass waits until the player has closed the notice.
        co_await closed;
    }
    patchDownloadCoroutine = Run(PatchDownload());
}

// Closes a pass, whether or not anything was downloaded. In the ERROR state it does nothing, as
// the retry is still to come.
void CBundleDownloadManager::EndPatch() {
    if (m_DownloadState == BUNDLE_DOWNLOAD_STATE::ERROR) return;
    // Eviction goes by the manifest in use and is done once per pass that reached the main
    // download.
    if (IsPatched) {
        if (resources && resources->Manifest())
            (void)BundleUtil::EvictExpiredInStorableDirectory(*resources->Manifest());
        IsPatched = false;
    }
    IsDonwloadConfirm = false;
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
    if (const auto window = Window()) window->SetPatchEnd();
}

// Compares the device with the manifest again outside a patch pass, as after a change of voice
// language. It fetches nothing itself: it either opens the download popup or marks the patch as
// complete. Without resources or a downloader it leaves silently.
Routine CBundleDownloadManager::ReDownLoadCheckPopup() {
    if (!resources || !resources->Manifest() || !m_WebRequestDownloader) co_return;
    manifest = resources->Manifest();
    const WebRequestDownloader::ListResult full = checkbundlesResult =
        m_WebRequestDownloader->GetDownloadList(manifest);
    co_await full;
    if (full->Error()) {
        CDebug::Log("Please clear cache and remove StreamingAssets,try again.");
        co_return;
    }
    m_FullBundles = full->Result();
    // Stands as the answer if there is no initial list or if the narrower check fails.
    m_MinimalBundles = m_FullBundles;
    if (!m_LocalInitialDownloadNames.empty()) {
        NameList names = m_LocalInitialDownloadNames;
        names.insert(names.end(), m_OwnedBundleNames.begin(), m_OwnedBundleNames.end());
        const WebRequestDownloader::ListResult minimal =
            m_WebRequestDownloader->GetCheckDownloadList(manifest, ExpandWithDependencies(manifest, names));
        co_await minimal;
        if (!minimal->Error()) m_MinimalBundles = minimal->Result();
    }

    const float fullMB = GetCompletedSize(TotalSize(m_FullBundles), UNIT::MB);
    const float minimalMB = GetCompletedSize(TotalSize(m_MinimalBundles), UNIT::MB);
    m_fMaxDownloadSizeMinimal = minimalMB;
    m_fMaxDownloadSizeFull = std::max(fullMB, MIN_DISPLAY_SIZE_MB);

    if (UseStoredMode(fullMB, minimalMB)) {
        CDebug::Log(Format("ShowDownloadPopup Re t={0}", Time::Now()));
        if (const auto window = Window())
            window->ShowDownloadPopupMinimalFull(m_fMaxDownloadSizeFull, m_fMaxDownloadSizeMinimal);
    } else if (m_DownloadState != BUNDLE_DOWNLOAD_STATE::ERROR) {
        IsDonwloadConfirm = false;
        SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
        if (const auto window = Window()) window->SetPatchEnd();
    }
}

void CBundleDownloadManager::ChangeVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE language) {
    CDebug::Log(Format("ChangeVoiceLanguageType : {0}", EnumName(language)));
    // Must come before the check, so that the lists are made with the new voice variant in force.
    CVoiceManager::SetVariant();
    Run(ReDownLoadCheckPopup());
}

// The consent that PatchDownload waits for. It also gives the download a fresh set of automatic
// retries and the start time for the final log.
void CBundleDownloadManager::OnDownloadStart() {
    ReDownloadCount = 0;
    IsDonwloadConfirm = true;
    IsExistVoiceVariant = true;
    m_fPatchStartTime = Seconds();
}

void CBundleDownloadManager::PauseDownloading() {
    if (m_WebRequestDownloader) m_WebRequestDownloader->Pause();
}

void CBundleDownloadManager::PlayDownloading() {
    if (m_WebRequestDownloader) m_WebRequestDownloader->Play();
}

// Does not start anything itself. It puts an error on the current transfer; PatchDownload treats
// such an error as a failure and passes it to CoAwaitRetry.
void CBundleDownloadManager::Restart() {
    if (m_ProgressDownloader) m_ProgressDownloader->SetException("stop download restart");
}

// Stops everything and returns the manager to its starting state. Routines are stopped first, so
// that none goes on with fields that are being cleared.
void CBundleDownloadManager::Release() {
    StopAllRoutines();
    patchDownloadCoroutine = nullptr;
    m_EnsureCoroutine = nullptr;
    m_EnsureRunning = false;
    // Callbacks are detached before the downloader is cancelled, so the cancellation cannot report
    // back to the manager.
    if (m_ProgressDownloader) {
        m_ProgressDownloader->OnProgress = nullptr;
        m_ProgressDownloader->OnDone(nullptr);
    }
    if (m_WebRequestDownloader) m_WebRequestDownloader->Cancle();
    m_WebRequestDownloader = nullptr;
    m_ProgressDownloader = nullptr;
    // Waiting content requests are failed so that their callers get an answer; their routine was
    // stopped above and will not give one.
    FailAllEnsureRequests();
    View().Close();
    m_IsPreDownloadComplete = false;
    IsDonwloadConfirm = false;
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);
    if (const auto window = Window()) window->GetNode()->Destroy();
}

// In the intro the scene is simply loaded again after a release. Elsewhere the player gets a
// notice first, and its button releases the manager before restarting the game.
void CBundleDownloadManager::MoveToIntro() {
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::INTRO) {
        Release();
        CSceneManager::Instance().LoadScene(SCENE_TYPE::INTRO);
        return;
    }
    Notify(GetNetML("SYS_DOWNLOAD_DESC_02"))->SetButton([](bool) {
        CBundleDownloadManager::Instance()->Release();
        RestartGame();
    });
}

// Answers true in either case. An unfinished download shows itself through the notice, whose
// button leads to a restart.
bool CBundleDownloadManager::SceneEndCheckDownload() {
    if (m_DownloadState != BUNDLE_DOWNLOAD_STATE::COMPLETED) {
        Notify(GetNetML("SYS_DOWNLOAD_DESC_02"))->SetButton([](bool) {
            CBundleDownloadManager::Instance()->Release();
            RestartGame();
        });
    }
    return true;
}
