/*
 * Ties asset requests to the patched bundles and falls back on the built-in resources. The bundle
 * side exists while `Resources` is set: `Initialize` makes it once the patch manifest is ready,
 * and `BundleRelease` drops it. A direct lookup runs from `FindAsset` through `FindBundle` to the
 * bundle on the device, then to `FindBuiltInAsset`; `CoLoadAsset` waits for `LoadBundle` first and
 * then takes the same path. Freeing is left to `LateUpdate`, which destroys objects of emptied
 * pools, then sweeps unused assets, then drops those given back singly.
 */
#include "assets/resource_manager.h"

#include "assets/built_in.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/patch/download_manager.h"
#include "assets/voice_manager.h"
#include "base/strings.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "presentation/effects/effect_manager.h"

namespace {

std::string FontVariant(COption::LANGUAGE_TYPE language) {
    using enum COption::LANGUAGE_TYPE;
    switch (language) {
        case CHINESE_S: return "font_sc";
        case CHINESE_T: return "font_tc";
        case JAPANESE: return "font_jp";
        case SPANISH: return "font_es";
        case FRENCH: return "font_fr";
        default: return "font";
    }
}

// Read from the options at the time of the call, so a change of language has no effect on the
// manifest until this list is handed to `SetActiveVariants` again.
std::vector<std::string> CurrentVariants() {
    return {"", CVoiceManager::GetCountryPath(COption::VoiceLanguageType()), FontVariant(COption::LanguageType())};
}

bool IsPatchManifestReady() { return CBundleDownloadManager::Instance()->IsManifestReady(); }

}  // namespace

void CResourceManager::OnCreated() {
    CSingletonBehaviour::OnCreated();
    if (const Shared<CProjectBuildSettings> settings = CProjectBuildSettings::LoadData()) {
        iv = settings->BundleIv;
        key = settings->BundleKey;
    }
    m_PoolRoot = Node::Create("PoolRoot", GetNode(), false);
    CEffectManager::Instance()->Create();
}

void CResourceManager::OnEnable() {
    Assets::SetMissHandler(Guard([this](std::string_view name, const std::vector<std::string>& extensions) {
        // `Resources` is tested at each miss, as the handler can be installed before the bundle
        // resources exist and stays installed after `BundleRelease`.
        if (Resources) Resources->MountBundleOf(name, extensions);
    }));
}

// The handler captures `this`, so it must not stay installed beyond the component's active time.
void CResourceManager::OnDisable() { Assets::SetMissHandler(nullptr); }

void CResourceManager::OnAppPause(bool paused) {
    if (paused) COption::SaveAll();
}

void CResourceManager::OnAppQuit() {
    CSingletonBehaviour::OnAppQuit();
    if (!CNetwork::IsNull()) CNetwork::Instance()->DisconnectServerAll();
    COption::SaveAll();
}

bool CResourceManager::UnloadSomeUnused() {
    // Freeing a scene's pictures, sounds and templates took some 30 ms in one frame; a share of it keeps each frame
    // short.
    constexpr int AssetsPerFrame = 40;
    return Assets::UnloadSomeUnused(AssetsPerFrame);
}

/// Put off until now, when those who returned an asset have let go of it too.
void CResourceManager::LateUpdate() {
    DestroySomeReleased();
    // The sweep waits for the emptied pools, whose objects still hold their art, and takes a few frames of its own.
    if (m_Releasing.empty() && m_IsUnloadDue) m_IsUnloadDue = UnloadSomeUnused();
    // Only what was given back: a sweep of every unused asset would drop the windows' shared art between two uses.
    Assets::UnloadIfUnused(std::exchange(m_UnloadDue, {}));
}

// Null while the manifest is not ready, so it can be called again until it succeeds. Once the
// resources exist, a further call just renews the voice variant.
Shared<BundleResources> CResourceManager::Initialize() {
    if (Resources)
        CVoiceManager::SetVariant();
    else if (IsPatchManifestReady())
        CreateResources(CProjectSetting::PATCH_SERVER_URL());
    return Resources;
}

void CResourceManager::CreateResources(std::string_view patchServerUrl) {
    const Shared<BundleManifest> manifest =
        BundleManifestLoader::Load(BundleUtil::GetStorableDirectory() + BundleSetting::ManifestFilename());
    manifest->SetActiveVariants(CurrentVariants());

    // The old resources go only after the new manifest has loaded: if the loader throws, they are
    // still in place.
    if (Resources) BundleRelease();
    // Nothing is put between the two parts, so the URL has to bring its own slash: "host/" and "X"
    // give "host/X".
    Resources = MakeShared<BundleResources>(manifest, Format("{0}{1}", patchServerUrl, COption::Platform()));
}

void CResourceManager::InitActiveVariants() {
    ClearDefaultBundleOnlyVoice();
    if (!Resources) return;

    Resources->Manifest()->SetActiveVariants(CurrentVariants());
    for (const std::string& variant : Resources->Manifest()->ActiveVariants())
        CDebug::Log("ActiveVariants = " + variant);
}

void CResourceManager::BundleRelease() {
    ReleasePools([](RESOURCE_TYPE, const std::string&) { return true; });
    // `ReleasePools` forgets the templates of the pools it empties. A template whose instances
    // were never returned has no pool, so the rest are dropped here.
    m_LoadList.clear();
    m_SpriteAtlasList.clear();
    m_VoiceAudioClipList.clear();
    m_SpriteList.clear();
    // Others may still share the pointer, so the resources are disposed of outright and not left
    // to the last reference.
    if (Resources) Resources->Dispose();
    Resources = nullptr;
}

bool CResourceManager::IsVoicePackAllDownload(COption::VOICE_LANGUAGE_TYPE language) const {
    return !Resources || Resources->Manifest()->IsVoicePackAllDownload(CVoiceManager::GetCountryPath(language));
}

std::vector<BundleInfo> CResourceManager::GetTempletBundleDataInfo() const {
    std::vector<BundleInfo> tables;
    if (!Resources) return tables;

    for (const BundleInfo& info : Resources->Manifest()->BundleInfos()) {
        // The single slash keeps out subfolders: "templetbinary/items" is taken,
        // "templetbinary/kr/items" is not.
        if (info.ContainsName("templetbinary/") && std::ranges::count(info.name, '/') == 1) tables.push_back(info);
    }
    return tables;
}

AsyncResult<Shared<Bundle>> CResourceManager::LoadBundle(std::string_view bundleName, bool keepInCache) {
    if (Resources) return Resources->Bundles().LoadBundle(std::string(bundleName), keepInCache);

    // A result that has already failed, not a null one, lets callers wait for it and read its
    // error as they would after a failed download.
    const auto result = MakeAsyncResult<Shared<Bundle>>();
    result->SetException("There is no manifest yet");
    return result;
}

void CResourceManager::ClearDefaultBundle() {
    if (Resources) Resources->Bundles().ClearDefaultBundle();
}

void CResourceManager::ClearDefaultBundleOnlyVoice() {
    if (Resources) Resources->Bundles().ClearDefaultBundleOnlyVoice();
}

void CResourceManager::ClearDefaultBundleOnlyUI() {
    if (Resources) Resources->Bundles().ClearDefaultBundleOnlyUI();
}

void CResourceManager::ShowBundleLRUCacheLog() {
    if (Resources) Resources->Bundles().ShowLRUCacheInfo();
}

Shared<Bundle> CResourceManager::FindBundle(std::string_view bundleName, bool keepInCache) const {
    // A name that the manifest does not list gives null before any file is opened.
    if (!Resources || !Resources->Manifest()->GetBundleInfo(bundleName)) return nullptr;
    return Resources->Bundles().LoadBundleFromFile(bundleName, keepInCache);
}

std::shared_ptr<void> CResourceManager::FindAsset(std::string_view type, std::string_view bundleName,
                                                  std::string_view fileName, bool keepInCache) {
    try {
        const Shared<Bundle> bundle = FindBundle(bundleName, keepInCache);
        const std::shared_ptr<void> asset = bundle ? detail::FindAsset(type, fileName, bundle.Get()) : nullptr;
        // The built-in resources are asked both when there is no bundle and when the bundle lacks
        // the file, but not after an exception.
        return asset ? asset : FindBuiltInAsset(type, fileName);
    } catch (const std::exception& error) {
        // A bundle that cannot be read is as good as missing to the one who asked.
        CDebug::LogErrorFormat("{0} / {1} : {2}", bundleName, fileName, error.what());
        return nullptr;
    }
}

std::shared_ptr<void> CResourceManager::FindBuiltInAsset(std::string_view type, std::string_view fileName) const {
    if (fileName.empty()) return nullptr;
    if (!Resources || !Resources->PathParser().Search(fileName)) return detail::FindAsset(type, fileName, nullptr);

    // A search everywhere would come up with that namesake in some other bundle.
    const std::shared_ptr<AssetSource> builtIn = BuiltIn::Mount();
    return builtIn ? detail::FindAsset(type, fileName, builtIn.get()) : nullptr;
}

Routine CResourceManager::CoLoadAsset(std::string_view type, std::string bundleName, std::string fileName,
                                      std::function<void(std::shared_ptr<void>)> onLoaded,
                                      std::function<void(std::string)> onFailed) {
    const AsyncResult<Shared<Bundle>> load = LoadBundle(bundleName);
    co_await load;
    // The lookup runs even if the load failed, since a built-in asset may still answer. `onFailed`
    // then gets the load's own error, or "X has no Y" if the bundle came without the file.
    if (std::shared_ptr<void> asset = FindAsset(type, bundleName, fileName, true))
        onLoaded(std::move(asset));
    else
        onFailed(load->Error().value_or(Format("{0} has no {1}", bundleName, fileName)));
}
