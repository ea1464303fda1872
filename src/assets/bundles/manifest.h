#pragma once

#include "base/event.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "base/reflect.h"

#include <filesystem>
#include <span>
#include <unordered_map>

/// One bundle, as the manifest lists it.
struct BundleInfo {
    /// The first folder of its name.
    std::string folder;
    /// In lower case, without the variant.
    std::string name;
    std::string variant;
    std::string hash;
    uint32_t crc = 0;
    /// The CRC-32 of the stored file.
    uint32_t packedcrc = 0;
    int64_t fileSize = 0;
    /// Its name on the device and on the server. It changes with the content, since presence is judged by size.
    std::string filename;
    /// Not empty for an encrypted bundle, which this client does not read.
    std::string encoding;
    bool published = false;
    std::vector<std::string> dependencies;
    /// Each begins with "Assets/", and keeps its letter case.
    std::vector<std::string> assets;
    bool streamedScene = false;
    /// Its folder on the patch server.
    std::string version;

    std::string FullName() const { return variant.empty() ? name : name + "." + variant; }
    bool ContainsName(std::string_view text) const { return name.find(text) != name.npos; }
    bool IsTempletData() const { return folder == "templetbinary"; }
    bool IsEnableVariant(std::span<const std::string> variants) const;

    REFLECT(BundleInfo, folder, name, variant, hash, crc, packedcrc, fileSize, filename, encoding, published,
            dependencies, assets, streamedScene, version)
};

/// The manifest file, which is this as JSON.
struct BundleManifestData {
    std::vector<BundleInfo> bundleInfos;
    std::string defaultVariant;
    std::vector<std::string> preDownload;
    std::string version;

    REFLECT(BundleManifestData, bundleInfos, defaultVariant, preDownload, version)
};

/// A manifest that cannot be read, or must not be trusted.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The form in which bundle names are compared: lower case, up to the first ".".
std::string NormalizeBundleName(std::string_view name);

/// Every bundle of the game, and which variant of each is in use.
class BundleManifest {
public:
    /// Throws `ManifestError` for a file name or version that could lead out of its folder.
    explicit BundleManifest(BundleManifestData data);
    BundleManifest(const BundleManifest&) = delete;

    /// Throws `ManifestError`.
    static Shared<BundleManifest> Parse(std::string_view json);

    const std::string& Version() const { return m_Data.version; }
    const std::vector<std::string>& PreDownload() const { return m_Data.preDownload; }
    const std::vector<BundleInfo>& BundleInfos() const { return m_Data.bundleInfos; }

    /// Begins with the empty variant and the default one. Of a bundle's variants, the one latest in this list is used.
    const std::vector<std::string>& ActiveVariants() const { return m_ActiveVariants; }
    void SetActiveVariants(const std::vector<std::string>& variants);

    Row<BundleInfo> GetBundleInfo(std::string_view name) const;
    /// Leaves out unknown and repeated names.
    std::vector<BundleInfo> GetBundleInfos(std::span<const std::string> names) const;
    std::vector<BundleInfo> GetAll(bool checkVariants = false) const;

    /// The bundle first, then all that it needs, directly or not.
    OrderedMap<std::string, BundleInfo> GetBundleInfoAndDependencies(std::string_view name) const;

    /// Whether a voice bundle of any language is on the device.
    bool IsExistVoiceVariant() const;
    bool IsVoicePackAllDownload(std::string_view variant) const;

    Event<> activeVariantsChanged;

private:
    BundleManifestData m_Data;
    std::vector<std::string> m_ActiveVariants;
    std::unordered_map<std::string, const BundleInfo*> m_Bundles;
};

namespace BundleManifestLoader {

/// Throws for a missing or damaged file. A path may lead into an archive ("game.zip!/bundles/manifest_2.dat"), and
/// gives null if that has no such entry.
Shared<BundleManifest> Load(const std::string& path);

}  // namespace BundleManifestLoader
