#pragma once

#include "assets/bundles/manifest.h"
#include "engine/assets/assets.h"

#include <mutex>

/// A bundle on the device: a ZIP archive of files under their content paths. It holds its file open only while
/// something keeps the result of `Open`, so any number of bundles can be loaded.
class Bundle final : public AssetSource {
public:
    /// Throws `AssetError` if the stored file is missing or damaged.
    static Shared<Bundle> Load(const BundleInfo& info);

    const BundleInfo& Info() const { return m_Info; }
    std::shared_ptr<AssetSource> Open() const;

    /// Empty if the bundle has no such asset.
    template <class T>
    Asset<T> LoadAsset(std::string_view name) const {
        return Assets::Find<T>(name, this);
    }

    /// The bytes of a file, which are not cached. Throws `AssetError` if they are damaged.
    std::optional<std::string> ReadFile(std::string_view name) const;

    /// Tells what it has that comes close to a name that was not found.
    std::string Describe(std::string_view assetName) const;

private:
    Bundle(BundleInfo info, const std::shared_ptr<AssetSource>& archive);

    std::string ReadListed(const std::string& path) const override { return Open()->Read(path); }
    std::optional<FileStamp> Stamp(const std::string& path) const override;

    BundleInfo m_Info;
    /// Those of the archive, which need not stay open to tell them.
    std::unordered_map<std::string, FileStamp> m_Stamps;
    mutable std::weak_ptr<AssetSource> m_Archive;
    mutable std::mutex m_Mutex;
};
