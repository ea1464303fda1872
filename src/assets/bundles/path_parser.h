#pragma once

#include "assets/bundles/manifest.h"
#include "engine/assets/asset_source.h"

/// Finds the bundle that holds an asset. Letter case does not matter.
class AutoMappingPathInfoParser {
public:
    struct PathInfo {
        std::string BundleName;
        std::string AssetName;
    };

    explicit AutoMappingPathInfoParser(const BundleManifest& manifest);

    /// By the asset's whole path, without "Assets/".
    std::optional<PathInfo> Parse(std::string_view path) const;

    /// By a name as a template would write it: see `AssetSource::Find`. Tables and voices are not found this way.
    std::optional<PathInfo> Search(std::string_view name, const std::vector<std::string>& extensions = {}) const;

private:
    std::unordered_map<std::string, std::string> m_BundleByPath;
    /// Only names: its files are empty.
    std::shared_ptr<AssetSource> m_Names;
};
