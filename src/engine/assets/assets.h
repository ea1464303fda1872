#pragma once

#include "base/reflect.h"
#include "engine/assets/asset_source.h"

#include <functional>

// Assets by name and type, from whatever sources are mounted. Main thread only.

/// What a loader is given.
struct AssetFile {
    /// The file name without folder or extension.
    std::string Name;
    std::string Path;
    std::string Bytes;
    /// For files that belong with this one.
    const AssetSource& Source;
};

/// An `Asset<T>` without its type.
class AssetRef {
public:
    /// The name it was asked for by; empty for one made in code.
    const std::string& Name() const { return m_Name; }

    /// False if it refers to nothing. An asset that turns out to be missing still counts: it has a placeholder.
    explicit operator bool() const { return m_Object || !m_Name.empty(); }

protected:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<void> object) : m_Name(std::move(name)), m_Object(std::move(object)) {}

    const std::shared_ptr<void>& Resolve(std::string_view type) const;
    void* Require(std::string_view type) const;

private:
    std::string m_Name;
    mutable std::shared_ptr<void> m_Object;
    mutable bool m_Resolved = false;
};

/// Keeps an asset alive. One made from a name (as a template's field is) loads at first use. `T` may be incomplete.
template <class T>
class Asset : public AssetRef {
public:
    Asset() = default;
    Asset(std::nullptr_t) {}
    explicit Asset(std::string name) : AssetRef(std::move(name), nullptr) {}
    Asset(std::shared_ptr<T> object, std::string name = {}) : AssetRef(std::move(name), std::move(object)) {}

    /// Null if empty, or missing with no placeholder; `->` and `*` throw then.
    T* Get() const { return static_cast<T*>(Resolve(TypeName<T>()).get()); }
    T* operator->() const { return static_cast<T*>(Require(TypeName<T>())); }
    T& operator*() const { return *operator->(); }
    std::shared_ptr<T> Share() const { return std::static_pointer_cast<T>(Resolve(TypeName<T>())); }

    bool operator==(const Asset& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return !*this; }
};

/// The `Extension` of an asset field's type.
struct AssetFieldType {
    std::string_view AssetType;
};

template <class T>
void DescribeType(TypeInfo& type, TypeTag<Asset<T>>) {
    static constexpr AssetFieldType field{TypeName<T>()};
    type.Kind = TypeKind::Value;
    type.Extension = &field;
    type.ExtensionType = &typeid(AssetFieldType);
    type.Parse = [](void* value, std::string_view text) {
        *static_cast<Asset<T>*>(value) = Asset<T>(std::string(text));
        return true;
    };
    type.Print = [](const void* value) { return static_cast<const Asset<T>*>(value)->Name(); };
}

namespace detail {

struct AssetLoaderEntry {
    std::vector<std::string> Extensions;
    std::function<std::shared_ptr<void>(const AssetFile&)> Load;
    std::function<std::shared_ptr<void>()> Placeholder;
    std::function<std::shared_ptr<void>(std::string_view)> Provide;
    std::function<std::shared_ptr<void>(const AssetSource&, const std::string&)> Recall;
    std::function<void(const void*)> Forget;
};

void RegisterAssetLoader(std::string_view type, AssetLoaderEntry loader);
bool HasAssetLoader(std::string_view type);
std::shared_ptr<void> LoadAsset(std::string_view type, std::string_view name);
std::shared_ptr<void> FindAsset(std::string_view type, std::string_view name, const AssetSource* source);
bool AssetExists(std::string_view type, std::string_view name);
std::vector<std::string> AssetPaths(std::string_view type);

}  // namespace detail

/// Define one at file level for each type of asset:
///
///     const AssetLoader<Sprite> SpriteLoader({".png", ".svg"}, LoadSprite, MakeBlankSprite);
///
/// `load` throws for a damaged file. `provide` is asked for names that no file has (the entries of a list or an
/// atlas, built-in ones) and gives null for those it does not know either. `recall` is asked before a file is read,
/// and may make the asset from what the loader kept of the same content (by the source's `Stamp`); null if it kept
/// nothing. `forget` is told of each asset whose source is unmounted or reset, so that a loader that holds some of its
/// assets itself lets go of those that no name reaches any more.
template <class T>
struct AssetLoader {
    AssetLoader(std::vector<std::string> extensions, std::shared_ptr<T> (*load)(const AssetFile&),
                std::shared_ptr<T> (*placeholder)() = nullptr,
                std::shared_ptr<T> (*provide)(std::string_view name) = nullptr,
                std::shared_ptr<T> (*recall)(const AssetSource& source, const std::string& path) = nullptr,
                void (*forget)(const T& asset) = nullptr) {
        std::function<void(const void*)> forgetAny;
        if (forget) forgetAny = [forget](const void* asset) { forget(*static_cast<const T*>(asset)); };
        detail::RegisterAssetLoader(TypeName<T>(),
                                    {std::move(extensions), load, placeholder, provide, recall, std::move(forgetAny)});
    }
};

/// Any file as it is.
struct TextAsset {
    std::string Name;
    std::string Bytes;
};

namespace Assets {

/// Sources are searched from the last mounted to the first. Mounting one of the same name replaces it.
void Mount(std::shared_ptr<AssetSource> source);

/// Forgets what was cached from it; assets still held stay valid.
void Unmount(std::string_view sourceName);
std::shared_ptr<AssetSource> Mounted(std::string_view sourceName);

/// Asked when no mounted source has a name, with the extensions wanted. It may mount one; the search is then repeated.
void SetMissHandler(std::function<void(std::string_view name, const std::vector<std::string>& extensions)> handler);

/// Changes whenever a name may come to find something else: a mount, an unmount, a reset, a new miss handler.
uint64_t SearchGeneration();

/// Drops the cached assets that nothing else holds.
void UnloadUnused();

/// The same, a part at a time: drops at most `most` of them and tells whether any are left to drop.
bool UnloadSomeUnused(int most);

/// Drops those of these cached assets that nothing else holds, and leaves every other one cached.
void UnloadIfUnused(const std::vector<const void*>& objects);

/// Unmounts and forgets everything but the loaders.
void Reset();

/// Cached. A missing or damaged asset logs an error that names it, once, and gives the loader's placeholder, or an
/// empty reference if there is none.
template <class T>
Asset<T> Load(std::string_view name) {
    auto object = std::static_pointer_cast<T>(detail::LoadAsset(TypeName<T>(), name));
    return object ? Asset<T>(std::move(object), std::string(name)) : Asset<T>();
}

/// As `Load`, but a missing asset quietly gives an empty reference. With `source` (which need not be mounted), looks
/// only there.
template <class T>
Asset<T> Find(std::string_view name, const AssetSource* source = nullptr) {
    auto object = std::static_pointer_cast<T>(detail::FindAsset(TypeName<T>(), name, source));
    return object ? Asset<T>(std::move(object), std::string(name)) : Asset<T>();
}

template <class T>
bool Exists(std::string_view name) {
    return detail::AssetExists(TypeName<T>(), name);
}

/// The path of every mounted file that the type's loader reads, sorted.
template <class T>
std::vector<std::string> Paths() {
    return detail::AssetPaths(TypeName<T>());
}

}  // namespace Assets
