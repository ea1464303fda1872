/*
 * Empties the device folder and fills it from the packed output, then mounts the built-in archive
 * and has the resource manager create its resources.
 */
#include "content/packed_content.h"

#include "assets/bundles/storage.h"
#include "assets/resource_manager.h"
#include "content/packer.h"

void InstallPackedContent(const std::filesystem::path& packed) {
    const std::string device = BundleUtil::GetStorableDirectory();
    std::filesystem::remove_all(device);
    std::filesystem::create_directories(device);

    // A relative link target would be resolved from the link's own folder, so the path is made
    // absolute first.
    const std::filesystem::path patch = std::filesystem::absolute(PatchFolder(packed));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(patch)) {
        const std::string_view path = entry.path().native();
        const std::string_view name = path.substr(path.rfind('/') + 1);
        // A bundle at "ui/ab12.dat" becomes the link "ab12"; its subfolder is dropped.
        if (name == BundleSetting::DefaultManifestFilename)
            std::filesystem::copy_file(entry, device + BundleSetting::ManifestFilename());
        else if (name.ends_with(".dat"))
            std::filesystem::create_symlink(entry, device + std::string(name.substr(0, name.find('.'))));
    }

    Assets::Mount(AssetSource::OpenArchive(packed / BuiltIn::ArchiveName));
    CResourceManager::Instance()->CreateResources("");
}
