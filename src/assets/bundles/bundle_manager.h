#pragma once

#include "assets/bundles/bundle.h"
#include "assets/progress_result.h"
#include "engine/scene/routine.h"
#include "foundation/debug.h"

#include <list>
#include <map>

/// Makes the loader of each bundle: its stored file, opened. A bundle that is missing is fetched from `BaseUri` by the
/// downloader first, under the name that the patch server gives it.
class WebRequestBundleLoaderBuilder {
public:
    WebRequestBundleLoaderBuilder(std::string baseUri, bool useCache)
        : m_BaseUri(std::move(baseUri)), m_UseCache(useCache) {}

    const std::string& BaseUri() const { return m_BaseUri; }
    /// Without it no loader is kept open after its use.
    bool UseCache() const { return m_UseCache; }

    /// Throws `AssetError` if the stored file is missing or damaged.
    Shared<Bundle> Create(const BundleInfo& info) const { return Bundle::Load(info); }

private:
    std::string m_BaseUri;
    bool m_UseCache;
};

/// Loads bundles by name and keeps them. Main thread only; make it with `MakeShared`.
class BundleManager : public std::enable_shared_from_this<BundleManager> {
public:
    /// `cacheCapacity` files stay open, the most recently used; below 1 none does.
    BundleManager(Shared<BundleManifest> manifest, WebRequestBundleLoaderBuilder loaderBuilder,
                  size_t cacheCapacity = 100);
    ~BundleManager();

    /// Null, with a warning, unless the bundle and all that it depends on are on the device.
    Shared<Bundle> LoadBundleFromFile(std::string_view name, bool keepInCache = true);

    /// Downloads and verifies what is missing. It ends in a later frame.
    AsyncResult<Shared<Bundle>> LoadBundle(std::string name, bool keepInCache = true);

    /// Forgets a bundle and the assets cached from it. Those still in use stay valid.
    void ClearDefaultBundle(std::string_view name);
    /// Bundles are let go one by one, so there is nothing to do for all of them or for the voices at once.
    void ClearDefaultBundle() const { CDebug::Log("ClearDefaultBundle"); }
    void ClearDefaultBundleOnlyVoice() const { CDebug::Log("ClearDefaultBundleOnlyVoice"); }
    void ClearDefaultBundleOnlyUI();
    void ShowLRUCacheInfo() const;
    /// Lets every bundle go at once.
    void Dispose();

private:
    struct OpenFile {
        std::string BundleName;
        std::shared_ptr<AssetSource> Archive;
    };

    Shared<Bundle> Load(std::string_view name, bool keepInCache);
    Shared<Bundle> GetOrCreateBundle(const BundleInfo& info);
    void KeepOpen(const Bundle& bundle);
    void Unload(std::string name);
    Routine CoLoadBundle(std::string name, bool keepInCache, AsyncResult<Shared<Bundle>> result);

    Shared<BundleManifest> m_Manifest;
    WebRequestBundleLoaderBuilder m_LoaderBuilder;
    std::map<std::string, Shared<Bundle>> m_Bundles;
    /// The least recently used first.
    std::list<OpenFile> m_Cache;
    size_t m_CacheCapacity;
};
