#pragma once

#include "assets/bundles/manifest.h"
#include "engine/scene/jobs.h"

#include <filesystem>

/// The built-in resource "BundleSetting", with lines such as "bundleRoot = bundles", can change these.
namespace BundleSetting {

inline constexpr std::string_view DefaultManifestFilename = "manifest_2.dat";

const std::string& ManifestFilename();
/// Throws `std::invalid_argument` for an empty name.
void SetManifestFilename(std::string name);

const std::string& BundleRoot();
void SetBundleRoot(std::string root);

}  // namespace BundleSetting

/// The bundles that are stored on the device.
namespace BundleUtil {

/// These end with "/".
std::string GetStorableDirectory();
std::string GetTemporaryCacheDirectory();
std::string GetReadOnlyDirectory();

std::string GetStoredPath(const BundleInfo& info);
std::string GetCRCFullPathWithStorableDirectory(const BundleInfo& info);
std::string GetCRCZeroPathWithStorableDirectory();

/// Whether the file is there with its size. One of another size is deleted.
bool ExistsInStorableDirectory(const BundleInfo& info);
/// The same in `folder`, the storage folder read once by a caller that checks many bundles.
bool ExistsInStorableDirectory(const BundleInfo& info, const std::string& folder);

/// The same, as bundles are kept nowhere else.
inline bool Exists(const BundleInfo& info) { return ExistsInStorableDirectory(info); }
inline bool Exists(const BundleInfo& info, const std::string& folder) {
    return ExistsInStorableDirectory(info, folder);
}

/// Whether the file has its checksum. A good count is remembered beside it; a file counted bad is reported and deleted.
bool CRCInStorableDirectory(const BundleInfo& info, bool forceCheck = false);

/// The lasting list of bundles that came by download, and so are to be verified.
void AddCrcZeroInfo(std::span<const BundleInfo> infos);
bool ExistCrcZeroInfo(const BundleInfo& info);

/// Deletes, in the background, the stored files that this manifest has no use for.
Job<> EvictExpiredInStorableDirectory(const BundleManifest& manifest);

}  // namespace BundleUtil

/// The temporary file that a bundle is downloaded into. Eviction leaves it alone, and it is deleted with this object.
class PartialBundleFile {
public:
    explicit PartialBundleFile(const BundleInfo& info);
    PartialBundleFile(const PartialBundleFile&) = delete;
    ~PartialBundleFile();

    const std::filesystem::path& Path() const { return m_Path; }

    /// Makes it the stored bundle. Throws if it has another size than the manifest says, or cannot be moved.
    void Complete(const BundleInfo& info);

private:
    std::filesystem::path m_Path;
};
