/*
 * Feeds raw bytes to the archive reader and the manifest parser and then uses what they accept;
 * their own error types count as a proper refusal.
 */
#include "assets/bundles/path_parser.h"
#include "fuzz/fuzz_target.h"

FUZZ_TARGET(bundle) {
    try {
        const auto archive = AssetSource::FromArchiveBytes("bundle", std::string(input));
        for (const std::string& path : archive->Paths()) {
            archive->Find(path);
            archive->Read(path);
        }
    } catch (const AssetError&) {
    }
}

FUZZ_TARGET(manifest) {
    try {
        const Shared<BundleManifest> manifest = BundleManifest::Parse(input);
        const AutoMappingPathInfoParser parser(*manifest);
        for (const BundleInfo& info : manifest->BundleInfos()) {
            // A file name has to stay directly inside the store: "../x" becomes "/x", whose parent
            // is "/", and aborts.
            if (std::filesystem::path("/store/" + info.filename).lexically_normal().parent_path() != "/store")
                std::abort();
            manifest->GetBundleInfoAndDependencies(info.name);
            parser.Search(info.name);
        }
    } catch (const ManifestError&) {
    }
}
