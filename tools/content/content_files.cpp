/*
 * Lays content folders together into one list of files and derives each asset's bundle from its
 * path alone. `BundleOfFile` goes from the special to the general: built-in files first, then
 * scenes, then the table of named folders, and last the folder itself as one bundle.
 * `OpenAssetFiles` puts the listed assets behind an `AssetSource` that reads them from disk.
 */
#include "content/content_files.h"

#include "assets/bundle_names.h"
#include "base/strings.h"
#include "engine/io/files.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <algorithm>

namespace {

std::string WholeName(std::string_view name) { return std::string(name); }

/// A folder whose files the game asks for by name alone, so that each names its own bundle.
struct NamedFolder {
    // In lower case and with its closing slash, because it is compared with a lowered folder that
    // keeps its own.
    std::string_view Path;
    // Turns a file's name into the last part of its bundle's name. Files for which it gives the
    // same text share a bundle.
    std::string (*Group)(std::string_view fileName) = WholeName;
    /// Its subfolders only keep order, and are no bundles.
    bool HasAreas = false;
    // What the bundle's name begins with: `Path` itself, unless the entry names another, as "ui/"
    // does.
    std::string_view BundleFolder = Path;
};

const NamedFolder NamedFolders[] = {
    {"ui/", WholeName, true, "prefabs/ui/"},
    {"prefabs/effect/", BundleNames::EffectGroup, true},
    {"sound/effect/", BundleNames::SoundGroup, true},
    {"sound/bgm/", WholeName, true},
    {"sound/ambient/", WholeName, true},
    {"materials/", WholeName, true},
    {"prefabs/"},
    {"prefabs/character/"},
    {"prefabs/character_low/"},
    {"prefabs/directedobject/"},
    {"prefabs/lobbybg/"},
    {"prefabs/remains/"},
    {"prefabs/ruinisland/"},
    {"prefabs/ui/"},
    {"prefabs/ui/illust/"},
    {"prefabs/ui/recruitgroup/"},
};

// Expects a path in lower case. The slash put before it lets a top folder match as well:
// base/a.xml is tested as /base/a.xml.
bool IsBuiltInFile(const std::string& path) {
    const auto endsPath = [&](std::string_view end) { return path.ends_with(end); };
    return !Contains(path, "/") || path.starts_with("sound/ui/") || path == "scenes/intro.xml" ||
           Contains("/" + path, "/base/") || Contains("/" + path, "/builtin/") ||
           std::ranges::any_of(std::array{".theme", ".icons", ".ttf", ".otf", "/cuimessagebox.xml"}, endsPath);
}

class ContentFileSource final : public AssetSource {
public:
    ContentFileSource(ContentFiles files, std::vector<std::string> paths)
        : AssetSource("content", std::move(paths)), m_Files(std::move(files)) {}

private:
    std::string ReadListed(const std::string& path) const override { return Files::Read(m_Files.at(path).Location); }

    // Asks for the file's stamp anew at each call instead of using the one noted when the folders
    // were listed.
    std::optional<FileStamp> Stamp(const std::string& path) const override {
        const auto found = m_Files.find(path);
        return found == m_Files.end() ? std::nullopt : StampOfFile(found->second.Location.string());
    }

    ContentFiles m_Files;
};

}  // namespace

ContentFiles ListContent(std::span<const std::filesystem::path> folders) {
    ContentFiles files;
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::is_directory(folder)) continue;

        // The empty part adds a closing slash if there is none, so that the cut leaves no leading
        // one: for "content" it is 8, and content/ui/a.xml becomes ui/a.xml.
        const size_t rootLength = (folder / "").native().size();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string path = entry.path().native().substr(rootLength);
            struct stat status;
            // Tests every part of the path, so a file inside a hidden folder is left out too.
            // `stat` follows links, so a link to a regular file counts as one.
            if (Contains("/" + path, "/.") || stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
                continue;
            // Replaces the entry of an earlier folder with the same path. Stamps are strung
            // together into keys, so each carries its path and ends with a mark.
            files[path] = {entry.path(), fmt::format("{} {} {}.{};", path, status.st_size, status.st_mtim.tv_sec,
                                                     status.st_mtim.tv_nsec)};
        }
    }
    return files;
}

bool IsAssetFile(std::string_view path) {
    return !path.starts_with("tables/") && !path.starts_with("text/") && !path.starts_with("scenario/") &&
           !path.starts_with("art/") && path != "downloads.json";
}

// Without a slash, `npos + 1` wraps to 0 and the whole path is the file name. ui/a.b.xml gives
// "a".
std::string AssetNameOf(std::string_view path) {
    const std::string_view fileName = path.substr(path.rfind('/') + 1);
    return std::string(fileName.substr(0, fileName.find('.')));
}

// UI/Shop/Main.xml is lowered, matches "ui/" with its areas and gives prefabs/ui/main; the area
// "shop" does not appear in the name.
std::string BundleOfFile(std::string_view originalPath) {
    const std::string path = ToLowerAscii(originalPath);
    if (IsBuiltInFile(path)) return {};

    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (folder.starts_with("scenes/")) return folder + AssetNameOf(path);

    for (const NamedFolder& named : NamedFolders) {
        if (named.HasAreas ? folder.starts_with(named.Path) : folder == named.Path)
            return std::string(named.BundleFolder) + named.Group(AssetNameOf(path));
    }
    // The folder is never empty here, since a path without a slash has already counted as built
    // in. Only the closing slash is dropped.
    return folder.substr(0, folder.size() - 1);
}

std::shared_ptr<AssetSource> OpenAssetFiles(const ContentFiles& files) {
    std::vector<std::string> paths;
    for (const auto& [path, file] : files) {
        if (IsAssetFile(path)) paths.push_back(path);
    }
    return std::make_shared<ContentFileSource>(files, std::move(paths));
}
