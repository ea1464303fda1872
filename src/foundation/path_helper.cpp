/*
 * Joins, splits and compares paths as text, and makes or empties folders through std::filesystem.
 * Backslashes are turned into "/" before a path is used, and the comparisons go through Folded,
 * which lowers the case as well. The functions for the game's folders differ only in the folder
 * they hand to GetPathCombine.
 */
#include "foundation/path_helper.h"

#include "assets/built_in.h"
#include "assets/bundles/storage.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "engine/io/folders.h"

#include <filesystem>

namespace CPathHelper {

static std::string Slashed(std::string_view path) { return Replace(path, "\\", "/"); }

static std::string Folded(std::string_view path) { return ToLower(Slashed(path)); }

std::string GetPathCombine(std::string_view folder, std::string_view file) {
    return (std::filesystem::path(Slashed(folder)) / Slashed(file)).string();
}

std::string UrlCombine(std::string_view first, std::string_view second) {
    // The slashes at the seam are cut first, so "a/" and "/b" give "a/b". Unlike GetPathCombine, a
    // second part that starts with "/" does not replace the first.
    return Slashed(TrimEnd(first, "/")) + "/" + Slashed(TrimStart(second, "/"));
}

std::string CachePath(std::string_view file) { return GetPathCombine(Folders::Cache().string(), file); }

std::string DocumentPath(std::string_view file) { return GetPathCombine(Folders::Data().string(), file); }

std::string StreamingAssetsPath(std::string_view file) {
    return GetPathCombine(BuiltIn::PackedFolder().string(), file);
}

std::string CurrentDirectory() { return Folders::Program().string(); }

std::string RootPath(std::string_view file) { return GetPathCombine(CurrentDirectory(), file); }

bool IsExist(std::string_view path) {
    std::error_code ignored;
    // With an error code the call does not throw, and a path that cannot be examined counts as
    // missing.
    return std::filesystem::exists(Slashed(path), ignored);
}

bool IsSamePath(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

bool IsMatchedFileOnPath(std::string_view fileName, std::string_view path) {
    return Folded(path).ends_with(Folded(fileName));
}

bool IsContainsPath(std::string_view a, std::string_view b) {
    return Contains(Folded(a), Folded(b)) || Contains(Folded(b), Folded(a));
}

// Without a separator find_last_of gives npos, and substr then keeps the whole text.
std::string GetPathExceptFile(std::string_view path) { return Slashed(path.substr(0, path.find_last_of("/\\"))); }

std::string GetFileExceptPath(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    return std::string(separator == path.npos ? path : path.substr(separator + 1));
}

std::string GetPathExceptFileOutFile(std::string_view path, std::string& file) {
    const std::string folder = GetPathExceptFile(path);
    // Equal sizes mean that no separator was found, since Slashed swaps one character for one. For
    // "a/b.txt" the folder has 1 character against 7, so the file is "b.txt".
    file = folder.size() == path.size() ? "" : GetFileExceptPath(path);
    return folder;
}

void CreateDirectory(std::string_view path) {
    const std::filesystem::path given = Slashed(path);
    const std::filesystem::path folder = given.has_extension() ? given.parent_path() : given;
    // A bare "b.txt" has an empty parent, and there is no folder to make for it.
    if (!folder.empty()) std::filesystem::create_directories(folder);
}

void CreateDirectoryPathRelative(std::string_view relativePath) {
    // UrlCombine keeps a path with a leading "/" under the program's folder, where GetPathCombine
    // would take it as absolute.
    CreateDirectory(UrlCombine(CurrentDirectory(), relativePath));
}

bool DeleteDir(std::string_view folder) {
    for (const auto& entry : std::filesystem::directory_iterator(Slashed(folder))) std::filesystem::remove_all(entry);
    return true;
}

bool ClearAllCacheData() {
    std::error_code error;
    const std::filesystem::path cache = BundleUtil::GetTemporaryCacheDirectory();
    // A cache that does not exist counts as cleared; one that cannot be examined does not.
    if (!std::filesystem::exists(cache, error)) return !error;

    bool isCleared = true;
    for (const auto& entry : std::filesystem::directory_iterator(cache, error)) {
        // Each entry has its own error, so one that cannot be removed is remembered in isCleared
        // while the others are still deleted.
        std::error_code removing;
        std::filesystem::remove_all(entry.path(), removing);
        isCleared = isCleared && !removing;
    }
    return isCleared && !error;
}

}  // namespace CPathHelper
