/*
 * Loads bundles by name, keeps each loaded one in `m_Bundles`, and holds the files of the most
 * recently used open in `m_Cache`. `LoadBundleFromFile` needs the files to be on the device, while
 * `LoadBundle` downloads the missing ones first; both end in `Load`. `Unload` clears a bundle from
 * both containers and unmounts it, so the two stay in step.
 */
#include "assets/bundles/bundle_manager.h"

#include "assets/bundles/downloader.h"
#include "assets/bundles/storage.h"
#include "base/format.h"
#include "foundation/debug.h"

BundleManager::BundleManager(Shared<BundleManifest> manifest, WebRequestBundleLoaderBuilder loaderBuilder,
                             size_t cacheCapacity)
    : m_Manifest(std::move(manifest)), m_LoaderBuilder(std::move(loaderBuilder)), m_CacheCapacity(cacheCapacity) {}

// Harmless after an explicit `Dispose`, which leaves nothing to unmount.
BundleManager::~BundleManager() { Dispose(); }

void BundleManager::Dispose() {
    for (const auto& [name, bundle] : m_Bundles) Assets::Unmount(bundle->Name());
    m_Bundles.clear();
    m_Cache.clear();
}

// Turns an `AssetError` into a warning and a null result, so the caller has to check for null.
Shared<Bundle> BundleManager::LoadBundleFromFile(std::string_view name, bool keepInCache) {
    try {
        return Load(name, keepInCache);
    } catch (const AssetError& error) {
        CDebug::LogWarning(Format("Loads Bundle '{0}' failure! Error:{1}", name, error.what()));
        return nullptr;
    }
}

Shared<Bundle> BundleManager::Load(std::string_view name, bool keepInCache) {
    const Row<BundleInfo> info = m_Manifest->GetBundleInfo(name);
    if (!info) throw AssetError("The bundleInfo is null!");

    // What it depends on is opened only when one of its assets is asked for, but must be there by now.
    if (!m_Bundles.contains(info->name)) {
        // The check is made only for a bundle that is not loaded yet; one that is loaded comes
        // back without its files being looked for again.
        for (const auto& [neededName, needed] : m_Manifest->GetBundleInfoAndDependencies(name)) {
            if (!BundleUtil::Exists(needed)) throw AssetError(Format("{0} is not on the device", needed.FullName()));
        }
    }

    const Shared<Bundle> bundle = GetOrCreateBundle(*info);
    // Without this the bundle is loaded all the same, but its file closes as soon as nobody reads
    // from it.
    if (keepInCache && m_LoaderBuilder.UseCache() && !info->streamedScene) KeepOpen(*bundle);
    return bundle;
}

Shared<Bundle> BundleManager::GetOrCreateBundle(const BundleInfo& info) {
    if (const auto loaded = m_Bundles.find(info.name); loaded != m_Bundles.end()) {
        // Only a voice bundle follows a change of language at once; any other keeps what it was opened with.
        if (!info.name.starts_with("voice/") || loaded->second->Info().variant == info.variant) return loaded->second;
        // The old variant has to go first, since both would share one key and the old one would
        // stay mounted.
        Unload(info.name);
    }
    // Created before the map is touched, so an exception here leaves no empty entry behind.
    const Shared<Bundle> bundle = m_LoaderBuilder.Create(info);
    return m_Bundles[info.name] = bundle;
}

// Keeps the list in order of use, the oldest in front. With a capacity of 2, opening A and B,
// using A again and then opening C drops B.
void BundleManager::KeepOpen(const Bundle& bundle) {
    const auto cached = std::ranges::find(m_Cache, bundle.Info().name, &OpenFile::BundleName);
    // Moves the entry to the back without closing or reopening its file.
    if (cached != m_Cache.end()) return m_Cache.splice(m_Cache.end(), m_Cache, cached);

    m_Cache.push_back({bundle.Info().name, bundle.Open()});
    // A capacity of 0 drops the new entry at once.
    if (m_Cache.size() > m_CacheCapacity) m_Cache.pop_front();
}

// Takes the name by value, because a reference to the map's own key would not outlive the entry,
// and the name is needed again for the cache.
void BundleManager::Unload(std::string name) {
    if (const auto loaded = m_Bundles.extract(name)) Assets::Unmount(loaded.mapped()->Name());
    m_Cache.remove_if([&](const OpenFile& file) { return file.BundleName == name; });
}

AsyncResult<Shared<Bundle>> BundleManager::LoadBundle(std::string name, bool keepInCache) {
    const auto result = MakeAsyncResult<Shared<Bundle>>();
    RunDetached(CoLoadBundle(std::move(name), keepInCache, result));
    return result;
}

Routine BundleManager::CoLoadBundle(std::string name, bool keepInCache, AsyncResult<Shared<Bundle>> result) {
    // Gives the caller a frame to attach its handlers to the result before anything can complete.
    co_await NextFrame();

    std::vector<BundleInfo> missing;
    // The dependencies are included, so they are fetched together with the bundle.
    for (const auto& [neededName, needed] : m_Manifest->GetBundleInfoAndDependencies(name)) {
        if (!BundleUtil::Exists(needed)) missing.push_back(needed);
    }
    if (!missing.empty()) {
        const auto download = MakeShared<WebRequestDownloader>(m_LoaderBuilder.BaseUri())->DownloadBundles(missing);
        download->OnProgress = [result](const Progress& progress) { result->UpdateProgress(progress.Value()); };
        co_await download;

        // Even after a failure: those that did arrive count as present from now on.
        std::optional<std::string> error = download->Error();
        for (const BundleInfo& info : missing) {
            // The CRC check stands on the left so that it runs for every bundle; the other way
            // round, an error would skip it for the rest. The first error is the one reported.
            if (!BundleUtil::CRCInStorableDirectory(info) && !error) error = info.FullName() + "\nCRC mismatch";
        }
        if (error) co_return result->SetException(*error);
    }

    Shared<Bundle> bundle;
    try {
        bundle = Load(name, keepInCache);
    } catch (const AssetError& error) {
        co_return result->SetException(error.what());
    }
    result->SetResult(bundle);
}

void BundleManager::ClearDefaultBundle(std::string_view name) {
    // The map and the cache are searched by the normalized name, whatever form the caller used.
    const std::string key = NormalizeBundleName(name);
    const bool isOpen = std::ranges::find(m_Cache, key, &OpenFile::BundleName) != m_Cache.end();
    CDebug::LogWarning(
        Format("[번들진단] ClearDefaultBundle({0}) 번들등록={1} 로더등록={2}", name, m_Bundles.contains(key), isOpen));
    Unload(key);
}

void BundleManager::ClearDefaultBundleOnlyUI() {
    CDebug::Log("ClearDefaultBundleOnlyUI");
    for (auto bundle = m_Bundles.begin(); bundle != m_Bundles.end();) {
        // Copies the name and steps on before unloading, which erases the entry and would
        // invalidate an iterator still pointing at it.
        const std::string name = (bundle++)->first;
        if (name.starts_with("prefabs/ui/")) Unload(name);
    }
}

void BundleManager::ShowLRUCacheInfo() const {
    // Listed from the least recently used, which is the next to be dropped.
    for (const OpenFile& file : m_Cache) CDebug::Log("))))))))))))))) Cache Info - " + file.BundleName);
}
