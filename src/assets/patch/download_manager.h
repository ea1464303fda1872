#pragma once

#include "assets/patch/download_view.h"
#include "assets/patch/in_game_download.h"
#include "base/ordered_set.h"
#include "foundation/option.h"
#include "foundation/singleton.h"

#include <deque>

class BundleResources;

/// "downloadmap.json": which bundles each piece of content needs.
struct CDownloadMapData {
    /// From an id, or the name of a group of dungeon modes, to bundle names.
    using Section = OrderedMap<std::string, std::vector<std::string>>;

    std::string version;
    /// If there are any, the player may download only these and what they own.
    std::vector<std::string> initialNames;
    std::vector<int> initialAreaIds;
    std::vector<int> initialCharacterIds;
    std::optional<Section> area, sidestory, character, dungeonMode, dungeonModeDungeon, eventChallenge, lobby;

    REFLECT(CDownloadMapData, version, initialNames, initialAreaIds, initialCharacterIds, area, sidestory, character,
            dungeonMode, dungeonModeDungeon, eventChallenge, lobby)
};

/// Keeps the device's bundles up to date with the patch server. The patch runs at every start: the manifest, the
/// download map, the pre-download that the start-up needs and, once the player has signed in, all the rest.
class CBundleDownloadManager : public CSingletonBehaviour<CBundleDownloadManager> {
public:
    using BundleList = std::vector<BundleInfo>;
    using NameList = std::vector<std::string>;

    static constexpr float DOWNLOAD_RETRY_TIME = 3;
    static constexpr int AutoRetryDownloadCount = 5;
    static constexpr int DOWNLOAD_MODE_NONE = 0;
    static constexpr int DOWNLOAD_MODE_MINIMAL = 1;
    static constexpr int DOWNLOAD_MODE_FULL = 2;
    static constexpr auto PrefKeyDownloadMode = "BundleDL_DownloadMode_v1";
    static constexpr float MIN_DISPLAY_SIZE_MB = 0.1f;
    static constexpr auto DownloadMapFileName = "downloadmap.json";
    static constexpr auto DownloadMapResourcePath = "AssetBundleTest/downloadmap";
    static constexpr int PV_DOWNLOAD_VER = 1;
    /// How much is verified before the screen gets another frame.
    static constexpr int64_t CrcBytesPerFrame = 2 * 1024 * 1024;

    // The patch

    /// Begins the patch and ends at once; the start-up then waits for `IsPreDownloadComplete`.
    Routine Initialize();
    /// Stops every download and destroys the patch screen. A restart calls it.
    void Release();

    bool IsManifestReady() const { return m_IsManifestReady; }
    bool IsPreDownloadComplete() const { return m_IsPreDownloadComplete; }
    BUNDLE_DOWNLOAD_STATE DownloadState() const { return m_DownloadState; }
    void SetDownloadState(BUNDLE_DOWNLOAD_STATE state);
    void SetCompleteWithoutDownload();
    void ResetDownloadProgress();

    static int GetDownloadMode();
    static void SetDownloadMode(int mode);
    void UseMinimal(bool remember);
    void UseFull(bool remember);
    /// Takes the list of the remembered download mode; true when the player is to be asked about the sizes.
    bool UseStoredMode(float fullMB, float minimalMB);
    bool IsMinimalSelected() const { return m_bMinimalSelected; }
    /// The player's yes to the selected list.
    void OnDownloadStart();
    /// Works the sizes out again for the voice language that the options now name, and asks again.
    void ChangeVoiceLanguageType(COption::VOICE_LANGUAGE_TYPE language);

    void PauseDownloading();
    void PlayDownloading();
    /// Fails the running transfer, so that it is tried again.
    void Restart();
    void MoveToIntro();
    bool SceneEndCheckDownload();
    /// Does nothing: the lists are no longer written anywhere.
    void WriteMinimalList(bool) {}

    bool IsDonwloadConfirm = false;
    /// Some voice language is on the device already, so there is no need to ask for one.
    bool IsExistVoiceVariant = false;
    bool m_bCrcSkip = false;
    /// Of the selected list, in MB.
    float m_fMaxDownloadSize = 0;
    /// The patch server's address with the platform's folder.
    std::string SeverUri;

    // The view

    /// The registered one, or else the in-game dialogue.
    IBundleDownloadView& View();
    Handle<IBundleDownloadView> NotifyView() const { return m_View; }
    void RegisterView(Handle<IBundleDownloadView> view) { m_View = view; }
    void UnregisterView(Handle<IBundleDownloadView> view);

    // The manifest and the download map

    static std::string GetManifestFilePath();
    static std::string GetManifestETagPath() { return GetManifestFilePath() + ".etag"; }
    static std::string GetManifestUrl(const std::string& address);
    static std::string NormalizeETag(std::string_view etag);
    /// The stored manifest, if it came from that address with that ETag.
    static Shared<BundleManifest> ReadCachedManifest(const std::string& address, const std::string& remoteETag);
    static void SaveManifestETag(const std::string& address, const std::string& etag);
    static std::string GetDownloadMapCachePath(const std::string& version);
    static std::string GetDownloadMapETagPath(const std::string& version);
    static void SaveDownloadMapCache(const std::string& cachePath, const std::string& etagPath, std::string_view bytes,
                                     const std::string& etag);
    static std::optional<std::string> LoadDownloadMapFromResources();
    /// Null for a file that is missing or cannot be read.
    static std::optional<std::string> ReadTextOrNull(const std::string& path);

    void ApplyDownloadMap(std::string_view json);
    /// By a path such as "AssetBundleTest/area_bundle_map"; null if there is none.
    const CDownloadMapData::Section* GetDownloadMapSection(std::string_view resourcePath) const;
    /// Whether the map narrows the first download, which leaves other bundles to be fetched on demand.
    bool IsUsingLocalManifest() const { return m_bLocalManifestTestSession; }

    // Bundles

    /// What is not on the device of these and all that they need. Nothing without a manifest.
    std::optional<BundleList> GetMissingBundleInfos(const NameList& names) const;
    bool IsReady(const NameList& names) const;
    bool IsReady(std::string_view name) const { return IsReady(NameList{std::string(name)}); }

    static NameList ExpandWithDependencies(const Shared<BundleManifest>& manifest, const NameList& names);
    static std::string GetCrcFailureDetail(const BundleInfo& info);
    static int64_t TotalSize(const BundleList& bundles);
    static int GetMaxTaskCount() { return WebRequestDownloader::GetMaxTaskCount(); }
    static float GetCompletedSize(int64_t bytes, UNIT unit) { return Progress::InUnit(float(bytes), unit); }
    /// Megabytes with one decimal, and at least "0.1".
    static std::string GetSizeText(int64_t bytes);

    // On demand: features ask for bundles, which are queued, confirmed by the player, fetched and verified

    using EnsureCallback = std::function<void(bool ready)>;

    /// One request of a feature. Its callback is taken out when it is called, so that it is called once.
    struct CEnsureRequest {
        NameList BundleNameList;
        EnsureCallback Callback;
        bool Cancelable = true;
    };

    void Ensure(std::string_view name, EnsureCallback callback) { Ensure(NameList{std::string(name)}, callback); }
    void Ensure(const NameList& names, EnsureCallback callback) { Ensure(names, true, std::move(callback)); }
    /// The callback may run before this returns.
    void Ensure(const NameList& names, bool cancelable, EnsureCallback callback);
    Routine EnsureAsync(NameList names, EnsureCallback callback);
    int64_t GetDownloadSize(std::string_view name) const { return GetDownloadSize(NameList{std::string(name)}); }
    int64_t GetDownloadSize(const NameList& names) const;
    /// What a full download would still fetch, in bytes.
    Routine CheckFullDownloadRemainSize(std::function<void(int64_t bytes)> callback);
    /// Null without a patch address.
    Shared<WebRequestDownloader> GetEnsureDownloader();
    bool IsEnsureRunning() const { return m_EnsureRunning; }

    // Content: the bundles of an area, a character and so on, remembered once present

    static constexpr auto PrefKeyAreaDownloadedPrefix = "BundleDL_Area_v5_";
    static constexpr auto PrefKeySideStoryDownloadedPrefix = "BundleDL_SideStory_v3_";
    static constexpr auto PrefKeyCharacterDownloadedPrefix = "BundleDL_Char_v4_";
    static constexpr auto PrefKeyDungeonModeDownloadedPrefix = "BundleDL_DungeonMode_v3_";
    static constexpr auto PrefKeyEventChallengeDownloadedPrefix = "BundleDL_EventChallenge_v3_";
    static constexpr auto PrefKeyLobbyDownloadedPrefix = "BundleDL_Lobby_v2_";

    void EnsureByAreaId(int areaId, EnsureCallback callback);
    void EnsureBySideStoryId(int sideStoryId, EnsureCallback callback);
    void EnsureByCharacterId(int characterId, EnsureCallback callback);
    void EnsureByCharacterIds(const std::vector<int>& ids, EnsureCallback callback) {
        EnsureByCharacterIds(ids, true, std::move(callback));
    }
    void EnsureByCharacterIds(const std::vector<int>& ids, bool cancelable, EnsureCallback callback);
    void EnsureAllCharacters(EnsureCallback callback);
    void EnsureByEventChallengeDungeonId(int dungeonId, EnsureCallback callback);
    void EnsureByLobbyId(int lobbyId, EnsureCallback callback);
    /// By the name of a dungeon mode.
    void EnsureByDungeonMode(const std::string& mode, EnsureCallback callback);

    bool IsAreaBundleDownloaded(int id);
    bool IsSideStoryBundleDownloaded(int id);
    bool IsCharacterBundleDownloaded(int id);
    bool IsDungeonModeBundleDownloaded(const std::string& modeOrGroup);
    void SetAreaBundleDownloaded(int id);
    void SetSideStoryBundleDownloaded(int id);
    void SetCharacterBundleDownloaded(int id);
    void SetDungeonModeBundleDownloaded(const std::string& modeOrGroup);
    bool IsDownloadRecorded(const std::string& key, const NameList* names) const;
    void SetDownloadRecorded(const std::string& key, const NameList* names) const;
    /// "N-hash": the number of distinct stored files of these bundles and all they need, and a hash of their names.
    std::string GetBundleSetSignature(const NameList* names) const;
    bool TryGetCharacterBundleNames(int characterId, NameList& names);
    static std::vector<int> GetLobbySpecialCharacterIds(int lobbyId);
    static std::string GetDungeonModeGroupName(const std::string& mode);
    /// Of the modes that share one record.
    static const OrderedMap<std::string, NameList>& DungeonModeGroups();
    /// Where each section of the download map used to ship as a resource of its own.
    static const std::map<std::string, std::string, std::less<>>& MapSectionByResourcePath();

    OrderedSet<std::string> CollectOwnedCharacterBundleNames();
    OrderedSet<std::string> CollectOwnedLobbyBundleNames();
    /// Marks what the download map says came with the first download.
    void SeedDownloadedFromDownloadMap();

private:
    using BundleMap = std::optional<CDownloadMapData::Section>;

    const CDownloadMapData::Section* LoadBundleMap(BundleMap& cache, std::string_view resourcePath);
    const NameList* GetMapBundleNames(BundleMap& cache, std::string_view resourcePath, const std::string& key);
    /// The id's list, or else a warning and null.
    const NameList* FindContentNames(BundleMap& cache, std::string_view resourcePath, const std::string& key);
    void EnsureContent(std::string operation, std::string what, std::string key, const NameList* names,
                       EnsureCallback callback);
    Shared<BundleManifest> SignatureManifest() const;
    Shared<BundleManifest> CurrentManifest() const;

    static void SafeEnsureCallback(const Shared<CEnsureRequest>& request, bool result);
    Routine EnsureQueueAsync();
    Routine EnsureRequestAsync(Shared<CEnsureRequest> request);
    Routine EnsureDownloadAsync(Shared<CEnsureRequest> request);
    void FailAllEnsureRequests();

    std::deque<Shared<CEnsureRequest>> m_EnsureQueue;
    Shared<CEnsureRequest> m_CurrentEnsureRequest;
    RoutineHandle m_EnsureCoroutine;
    /// Set before the queue routine starts and cleared by it as it ends, also when it ends in its first slice.
    bool m_EnsureRunning = false;
    BundleMap m_AreaBundleMap, m_SideStoryBundleMap, m_CharacterBundleMap, m_DungeonModeBundleMap,
        m_EventChallengeBundleMap, m_LobbyBundleMap;

    /// Why a step failed, for the alert.
    using Failure = std::optional<std::string>;

    Routine StartDownload();
    Routine ManifestDownload();
    /// Takes the stored manifest if it is still the server's, and gives the server's ETag.
    RoutineOf<std::string> LoadManifestFromCache(std::string address);
    Routine LoadDownloadMap(std::string baseAddress, std::string version);

    Routine PatchDownload();
    RoutineOf<Failure> CoPreDownload();
    Routine CoAwaitSignIn();
    RoutineOf<Failure> CoMainDownload();
    RoutineOf<Failure> CoTransfer();
    Routine CoAwaitRetry(std::string detail, bool isMain);
    void EndPatch();
    Routine ReDownLoadCheckPopup();

    NameList PreDownloadNames(NameList windowNames) const;
    /// Works out both lists and selects one; true if the player has to be asked, nothing without a list.
    RoutineOf<std::optional<bool>> CoChooseList();
    void StartTransfer(BundleList bundles, bool showProgress);
    /// Checks those that came by download and are on the device, and deletes the bad ones.
    RoutineOf<Failure> CoVerify(BundleList bundles, bool showProgress);
    void ShowSizeQuestion(std::string_view caller);
    void AskToRestart();

    Shared<BundleResources> resources;
    Shared<BundleManifest> manifest;
    std::optional<CDownloadMapData> m_DownloadMap;
    NameList m_LocalInitialDownloadNames;
    OrderedSet<std::string> m_OwnedBundleNames;
    bool m_bLocalManifestTestSession = false;

    Handle<IBundleDownloadView> m_View;
    CUIInGameDownload m_DefaultView;

    BUNDLE_DOWNLOAD_STATE m_DownloadState = BUNDLE_DOWNLOAD_STATE::DOWNLOADING;
    bool m_IsManifestReady = false;
    bool m_IsPreDownloadComplete = false;
    /// Bundles may have been replaced, so old files are to be evicted.
    bool IsPatched = false;
    int ReDownloadCount = 0;
    RoutineHandle patchDownloadCoroutine;
    Shared<WebRequestDownloader> m_WebRequestDownloader;
    WebRequestDownloader::DownloadResult m_ProgressDownloader;
    /// The list of bundles to fetch that is being worked out.
    WebRequestDownloader::ListResult checkbundlesResult;

    BundleList m_Bundles, m_MinimalBundles, m_FullBundles;
    bool m_bMinimalSelected = false;
    float m_fMaxDownloadSizeMinimal = 0;
    float m_fMaxDownloadSizeFull = MIN_DISPLAY_SIZE_MB;
    double m_fPatchStartTime = 0;
    double m_fPatchDownloadEndTime = 0;
};
