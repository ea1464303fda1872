/*
 * Turns a manifest into two lookups, both filled by the constructor: lower-case asset path to
 * bundle name, and a source of bare paths for finding an asset by a shorter name. `Search` only
 * finds a path in the second and passes it to `Parse`, so both answers come from the same table.
 */
#include "assets/bundles/path_parser.h"

#include "base/strings.h"

AutoMappingPathInfoParser::AutoMappingPathInfoParser(const BundleManifest& manifest) {
    constexpr std::string_view Prefix = "assets/";

    std::map<std::string, std::string> names;
    for (const BundleInfo& info : manifest.BundleInfos()) {
        const bool isFoundByName = !info.folder.starts_with("templet") && info.folder != "voice";
        for (std::string_view path : info.assets) {
            if (EqualsIgnoreCase(path.substr(0, Prefix.size()), Prefix)) path.remove_prefix(Prefix.size());
            // When two bundles list the same path, the later one in the manifest wins here, while
            // `emplace` below keeps the first spelling.
            m_BundleByPath[ToLowerAscii(path)] = info.name;
            if (isFoundByName) names.emplace(path, "");
        }
    }
    m_Names = AssetSource::FromMemory("names", std::move(names));
}

std::optional<AutoMappingPathInfoParser::PathInfo> AutoMappingPathInfoParser::Parse(std::string_view path) const {
    const auto found = m_BundleByPath.find(ToLowerAscii(path));
    if (found == m_BundleByPath.end()) return std::nullopt;
    return PathInfo{found->second, std::string(path)};
}

std::optional<AutoMappingPathInfoParser::PathInfo> AutoMappingPathInfoParser::Search(
    std::string_view name, const std::vector<std::string>& extensions) const {
    const std::string* path = m_Names->Find(name, extensions);
    return path ? Parse(*path) : std::nullopt;
}
