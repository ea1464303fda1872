/*
 * Finds, loads and caches assets of every registered type, in one library shared by the whole
 * program. A name is looked for in the mounted sources, then offered to the type's provider, then
 * to the miss handler; the file found is loaded once and kept under its source's name and path.
 * Remembered places and cached objects are separate: places are dropped at each mount or unmount,
 * objects only when their source goes or nobody else uses them. A null cache entry marks a file
 * that failed to load, or one still being loaded.
 */
#include "engine/assets/assets.h"
#include "engine/assets/asset_cache.h"

#include "base/strings.h"
#include "engine/log.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace {

using AssetObject = std::shared_ptr<void>;

// `Path` points into the list held by `Source`, so the two are kept together. A null `Path` means
// that the name was not found.
struct AssetPlace {
    std::shared_ptr<AssetSource> Source;
    const std::string* Path = nullptr;
};

/// Source name and path, compared without making strings of the names asked for.
struct CacheOrder {
    using is_transparent = void;
    using Key = std::pair<std::string_view, std::string_view>;

    // Stored keys and keys asked for are both brought to views, so that one comparison serves any
    // mix of them.
    static Key View(const std::pair<std::string, std::string>& key) { return {key.first, key.second}; }
    static Key View(const Key& key) { return key; }

    bool operator()(const auto& a, const auto& b) const { return View(a) < View(b); }
};

// `is_transparent` here and in the comparison lets the map be searched by a view, without making a
// string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

struct AssetKind {
    detail::AssetLoaderEntry Loader;
    /// By source name and path; null for a damaged file. Provided assets have no source.
    std::map<std::pair<std::string, std::string>, AssetObject, CacheOrder> Cache;
    /// Where each name asked for was found, or that it was not. Sources never change their files, so this holds
    /// until one is mounted or unmounted.
    std::unordered_map<std::string, AssetPlace, NameHash, std::equal_to<>> Places;
    // Keeps a name that is asked for again and again from being logged more than once.
    std::set<std::string, std::less<>> ReportedMissing;
    AssetObject Placeholder;
};

struct AssetLibrary {
    std::map<std::string, AssetKind, std::less<>> Kinds;
    // In the order of mounting; the search goes from the back, so the latest mounted source wins.
    std::vector<std::shared_ptr<AssetSource>> Sources;
    std::function<void(std::string_view, const std::vector<std::string>&)> MissHandler;
    // Grows when the sources or the miss handler change, so that a caller can tell that an earlier
    // answer may be out of date.
    uint64_t Searches = 0;
};

/// Never destroyed: assets may hold on to devices that are gone by the time statics end.
AssetLibrary& TheAssetLibrary() {
    static AssetLibrary& library = *new AssetLibrary;
    return library;
}

AssetKind& KindOfAsset(std::string_view type) {
    const auto found = TheAssetLibrary().Kinds.find(type);
    if (found == TheAssetLibrary().Kinds.end()) throw AssetError(fmt::format("There is no loader for {}", type));
    return found->second;
}

AssetPlace SearchMounted(AssetKind& kind, std::string_view name) {
    // Loading a stage asks for the same few names thousands of times, each through every mounted bundle.
    if (const auto known = kind.Places.find(name); known != kind.Places.end()) return known->second;

    AssetPlace place;
    const auto& sources = TheAssetLibrary().Sources;
    for (auto source = sources.rbegin(); source != sources.rend() && !place.Path; ++source)
        if (const std::string* path = (*source)->Find(name, kind.Loader.Extensions)) place = {*source, path};
    // Misses are remembered too, with a null path.
    kind.Places.emplace(std::string(name), place);
    return place;
}

/// After the mounted sources change.
void ForgetPlaces() {
    for (auto& [type, kind] : TheAssetLibrary().Kinds) kind.Places.clear();
    ++TheAssetLibrary().Searches;
}

AssetPlace SearchAfterMiss(AssetKind& kind, std::string_view name) {
    // A copy, so that the handler may replace itself while it runs.
    const auto handler = TheAssetLibrary().MissHandler;
    if (!handler) return {};
    handler(name, kind.Loader.Extensions);
    // If the handler mounted something, that cleared the remembered miss and this searches anew;
    // if not, the miss is answered from `Places`.
    return SearchMounted(kind, name);
}

AssetObject PlaceholderOf(AssetKind& kind) {
    if (!kind.Placeholder && kind.Loader.Placeholder) kind.Placeholder = kind.Loader.Placeholder();
    return kind.Placeholder;
}

AssetObject LoadAssetFile(AssetKind& kind, const AssetSource& source, const std::string& path) {
    // A null entry gives the placeholder without a second try, so a damaged file is read and
    // logged once until its source is unmounted.
    if (const auto cached = kind.Cache.find(CacheOrder::Key(source.Name(), path)); cached != kind.Cache.end())
        return cached->second ? cached->second : PlaceholderOf(kind);

    // Entered as damaged first, so that a file that refers to itself ends.
    const std::pair<std::string, std::string> key{source.Name(), path};
    kind.Cache.try_emplace(key);
    AssetObject object;
    try {
        // `Recall` may return the object without the file being read; `Load` is the fallback.
        if (kind.Loader.Recall) object = kind.Loader.Recall(source, path);
        if (!object)
            object = kind.Loader.Load({std::filesystem::path(path).stem().string(), path, source.Read(path), source});
        if (!object) throw AssetError("its loader refused it");
        // Looked up again instead of keeping an iterator, as the loader ran in between and may
        // have loaded other assets or changed the cache.
        kind.Cache[key] = object;
    } catch (const std::exception& error) {
        Log::Error("Cannot load {} from {}: {}", path, source.Name(), error.what());
    }
    return object ? object : PlaceholderOf(kind);
}

AssetObject ProvideAsset(AssetKind& kind, std::string_view name) {
    if (!kind.Loader.Provide) return nullptr;

    // Provided assets are cached under an empty source name. A refusal is not cached, so the
    // provider is asked again next time.
    if (const auto cached = kind.Cache.find(CacheOrder::Key({}, name)); cached != kind.Cache.end())
        return cached->second;
    AssetObject object = kind.Loader.Provide(name);
    if (object) kind.Cache[{std::string(), std::string(name)}] = object;
    return object;
}

/// Drops the cached assets that `isGone` picks, and tells their loader.
template <class Predicate>
void ForgetCached(AssetKind& kind, Predicate isGone) {
    // Holds the objects until the cache is finished with. `Forget` thus gets pointers to live
    // objects, and may use the cache without disturbing the erasing.
    std::vector<AssetObject> gone;
    std::erase_if(kind.Cache, [&](auto& entry) {
        if (!isGone(entry)) return false;
        if (entry.second) gone.push_back(std::move(entry.second));
        return true;
    });
    if (kind.Loader.Forget)
        for (const AssetObject& object : gone) kind.Loader.Forget(object.get());
}

const AssetLoader<TextAsset> TextAssetLoader({}, [](const AssetFile& file) {
    return std::make_shared<TextAsset>(TextAsset{file.Name, file.Bytes});
});

}  // namespace

void detail::RegisterAssetLoader(std::string_view type, AssetLoaderEntry loader) {
    AssetKind& kind = TheAssetLibrary().Kinds[std::string(type)];
    kind.Loader = std::move(loader);
    // The places were found with the former loader's extensions.
    kind.Places.clear();
}

bool detail::HasAssetLoader(std::string_view type) { return TheAssetLibrary().Kinds.contains(type); }

std::shared_ptr<void> detail::FindAsset(std::string_view type, std::string_view name, const AssetSource* source) {
    AssetKind& kind = KindOfAsset(type);
    // With a source given, only that one is searched: neither the provider nor the miss handler is
    // asked. A damaged file gives the placeholder in either case, and an absent one null.
    if (source) {
        const std::string* path = source->Find(name, kind.Loader.Extensions);
        return path ? LoadAssetFile(kind, *source, *path) : nullptr;
    }

    AssetPlace place = SearchMounted(kind, name);
    if (!place.Path) {
        if (AssetObject provided = ProvideAsset(kind, name)) return provided;
        place = SearchAfterMiss(kind, name);
    }
    return place.Path ? LoadAssetFile(kind, *place.Source, *place.Path) : nullptr;
}

std::shared_ptr<void> detail::LoadAsset(std::string_view type, std::string_view name) {
    if (AssetObject object = FindAsset(type, name, nullptr)) return object;

    AssetKind& kind = KindOfAsset(type);
    // Null from `FindAsset` can also mean a damaged file whose type has no placeholder. That one
    // has a path and has been logged already, so it is not reported as missing.
    const bool isDamaged = SearchMounted(kind, name).Path != nullptr;
    if (!isDamaged && kind.ReportedMissing.emplace(name).second) Log::Error("Missing {} \"{}\"", type, name);
    return PlaceholderOf(kind);
}

bool detail::AssetExists(std::string_view type, std::string_view name) {
    AssetKind& kind = KindOfAsset(type);
    // Opens no file, so a damaged one counts as existing. The provider may make and cache the
    // asset here, and the miss handler may mount sources.
    return SearchMounted(kind, name).Path || ProvideAsset(kind, name) || SearchAfterMiss(kind, name).Path;
}

std::vector<std::string> detail::AssetPaths(std::string_view type) {
    const std::vector<std::string>& extensions = KindOfAsset(type).Loader.Extensions;
    // The set merges paths that several sources share, and sorts the result.
    std::set<std::string> paths;
    for (const auto& source : TheAssetLibrary().Sources)
        for (const std::string& path : source->Paths())
            if (source->Find(path, extensions)) paths.insert(path);
    return {paths.begin(), paths.end()};
}

const std::vector<std::string>& detail::AssetExtensions(std::string_view type) {
    return KindOfAsset(type).Loader.Extensions;
}

std::shared_ptr<void> detail::CachedAsset(std::string_view type, const AssetSource& source, const std::string& path) {
    AssetKind& kind = KindOfAsset(type);
    if (const auto found = kind.Cache.find(CacheOrder::Key(source.Name(), path)); found != kind.Cache.end())
        return found->second;
    AssetObject recalled = kind.Loader.Recall ? kind.Loader.Recall(source, path) : nullptr;
    // Only a success is entered: a null entry would mark the file as damaged and keep it from
    // being loaded later.
    if (recalled) kind.Cache[{source.Name(), path}] = recalled;
    return recalled;
}

std::shared_ptr<void> detail::AdoptAsset(std::string_view type, const AssetSource& source, const std::string& path,
                                         std::shared_ptr<void> object) {
    // `operator[]` enters null if there is nothing yet, so a new entry and one marked as damaged
    // both take `object`, while an asset already loaded stays.
    AssetObject& cached = KindOfAsset(type).Cache[{source.Name(), path}];
    if (!cached) cached = std::move(object);
    return cached;
}

const std::shared_ptr<void>& AssetRef::Resolve(std::string_view type) const {
    // Searched for at most once: `m_Resolved` makes a null result final for this reference, and an
    // empty name is not searched for at all.
    if (!m_Object && !m_Resolved && !m_Name.empty()) m_Object = detail::LoadAsset(type, m_Name);
    m_Resolved = true;
    return m_Object;
}

void* AssetRef::Require(std::string_view type) const {
    if (void* object = Resolve(type).get()) return object;
    throw AssetError(fmt::format("Used a missing {} \"{}\"", type, m_Name));
}

void Assets::Mount(std::shared_ptr<AssetSource> source) {
    // The cache goes by source name, so assets of an earlier source with this name must be dropped
    // before the new one can answer for them.
    Unmount(source->Name());
    TheAssetLibrary().Sources.push_back(std::move(source));
    ForgetPlaces();
}

void Assets::Unmount(std::string_view sourceName) {
    // A copy, because the view may point into the name of the very source that is destroyed below.
    const std::string name(sourceName);
    AssetLibrary& library = TheAssetLibrary();
    std::erase_if(library.Sources, [&](const auto& source) { return source->Name() == name; });
    ForgetPlaces();
    // Only the cache lets go here: an object that is still held elsewhere lives on, but the next
    // request loads it anew.
    for (auto& [type, kind] : library.Kinds)
        ForgetCached(kind, [&](const auto& entry) { return entry.first.first == name; });
}

std::shared_ptr<AssetSource> Assets::Mounted(std::string_view sourceName) {
    for (const auto& source : TheAssetLibrary().Sources)
        if (source->Name() == sourceName) return source;
    return nullptr;
}

void Assets::SetMissHandler(std::function<void(std::string_view, const std::vector<std::string>&)> handler) {
    TheAssetLibrary().MissHandler = std::move(handler);
    // Remembered misses may stay, as `FindAsset` asks the handler after each of them anyway.
    ++TheAssetLibrary().Searches;
}

uint64_t Assets::SearchGeneration() { return TheAssetLibrary().Searches; }

void Assets::UnloadUnused() {
    // Dropping one asset may free those that it held.
    for (size_t dropped = 1; dropped > 0;) {
        dropped = 0;
        // A count of 1 means that only the cache holds the object. If a material holds a texture
        // whose entry comes earlier, the first pass drops the material, the second the texture,
        // and the third finds nothing and ends. Null entries count 0 and stay, so damaged files
        // are not tried again.
        for (auto& [type, kind] : TheAssetLibrary().Kinds)
            dropped += std::erase_if(kind.Cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
}

bool Assets::UnloadSomeUnused(int most) {
    int dropped = 0;
    for (bool droppedAny = true; droppedAny;) {
        droppedAny = false;
        for (auto& [type, kind] : TheAssetLibrary().Kinds) {
            for (auto entry = kind.Cache.begin(); entry != kind.Cache.end();) {
                if (entry->second.use_count() != 1) {
                    ++entry;
                    continue;
                }
                // Reached only with another unused asset at hand, so true means that there is more
                // to do. With `most` at 2 and three unused assets, two go and the third gives
                // true; with just two, the result is false.
                if (dropped == most) return true;
                entry = kind.Cache.erase(entry);
                ++dropped;
                droppedAny = true;
            }
        }
    }
    return false;
}

void Assets::UnloadIfUnused(const std::vector<const void*>& objects) {
    if (objects.empty()) return;
    // The pointers are only compared, never followed, so they may belong to objects that are
    // already gone. One pass is made: what a dropped asset held stays cached unless its own turn
    // comes in that pass.
    const std::set<const void*> wanted(objects.begin(), objects.end());
    for (auto& [type, kind] : TheAssetLibrary().Kinds)
        std::erase_if(kind.Cache, [&](const auto& entry) {
            return entry.second.use_count() == 1 && wanted.contains(entry.second.get());
        });
}

void Assets::Reset() {
    AssetLibrary& library = TheAssetLibrary();
    library.Sources.clear();
    library.MissHandler = nullptr;
    for (auto& [type, kind] : library.Kinds) {
        // Has to come before the next line, which moves the loader away.
        ForgetCached(kind, [](const auto&) { return true; });
        // Keeps the loader alone; places, reported names and the placeholder start afresh.
        kind = {.Loader = std::move(kind.Loader)};
    }
    ++library.Searches;
}
