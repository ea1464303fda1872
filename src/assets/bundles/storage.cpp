/*
 * Manages the folder of stored bundles: where it is, whether a file is present and intact, and
 * which files may go. Presence is judged by size and integrity by CRC-32, whose last good count is
 * kept in a ".crc" file beside the bundle. A download is written through `PartialBundleFile` and
 * takes its final name only in `Complete`. Live partial files are registered in a set that
 * eviction consults, and downloaded file names gather in a second set that is mirrored in
 * "crc.txt".
 */
#include "assets/bundles/storage.h"

#include "assets/built_in.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "foundation/debug.h"

#include <algorithm>
#include <set>

namespace {

struct BundleSettings {
    BundleSettings() {
        const auto isValueCharacter = [](char c) {
            return IsAsciiLetter(c) || IsAsciiDigit(c) || Contains("/_.", {&c, 1});
        };
        for (const std::string& line : SplitLines(BuiltIn::ReadText("BundleSetting").value_or(""))) {
            // Spaces go before the split, so "bundleRoot = bundles" gives "bundleRoot" and
            // "bundles". A line without exactly one "=", with an empty value, or with a character
            // other than a letter, digit, "/", "_" or "." is skipped, and the default stays.
            const std::vector<std::string> sides = Split(Replace(line, " ", ""), '=');
            if (sides.size() != 2 || sides[1].empty() || !std::ranges::all_of(sides[1], isValueCharacter)) continue;
            if (sides[0] == "manifestFilename") ManifestFilename = sides[1];
            if (sides[0] == "bundleRoot") Root = sides[1];
        }
    }

    std::string ManifestFilename{BundleSetting::DefaultManifestFilename};
    std::string Root = "bundles";
};

BundleSettings& TheBundleSettings() {
    // Made on first use, so the built-in resource is read before a setter stores its value; a
    // value that was set therefore wins over the resource.
    static BundleSettings settings;
    return settings;
}

// File names to verify. `ExistCrcZeroInfo` looks only here and not in "crc.txt", whose lines join
// the set when `AddCrcZeroInfo` runs.
std::set<std::string> hashsetNonCalulated;
std::set<std::filesystem::path> s_PartialBundleFiles;

void RemoveStoredFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void ReportCrcError(const std::string& message) {
    CDebug::LogError(message);
    CDebug::FirebaseLog(message);
}

// Names without folders, as eviction compares them. The map belongs to one version: for version
// "12" "downloadmap_12.json" is kept, and a map left by version "11" is not.
std::set<std::string> FilesKeptFor(const BundleManifest& manifest) {
    const std::string& manifestFile = BundleSetting::ManifestFilename();
    const std::string map = "downloadmap_" + manifest.Version();
    std::set<std::string> kept{manifestFile,  manifestFile + ".bak", manifestFile + ".etag",
                               map + ".json", map + ".etag",         "crc.txt"};
    for (const BundleInfo& info : manifest.BundleInfos()) kept.insert({info.filename, info.filename + ".crc"});
    return kept;
}

}  // namespace

const std::string& BundleSetting::ManifestFilename() { return TheBundleSettings().ManifestFilename; }

void BundleSetting::SetManifestFilename(std::string name) {
    if (name.empty()) throw std::invalid_argument("ManifestFilename");
    TheBundleSettings().ManifestFilename = std::move(name);
}

const std::string& BundleSetting::BundleRoot() { return TheBundleSettings().Root; }

void BundleSetting::SetBundleRoot(std::string root) { TheBundleSettings().Root = std::move(root); }

// Joining with "" ends the path in a separator, which `GetStoredPath` relies on when it appends
// the file name as plain text.
std::string BundleUtil::GetStorableDirectory() { return Folders::Data() / BundleSetting::BundleRoot() / ""; }

std::string BundleUtil::GetTemporaryCacheDirectory() { return Folders::Cache() / BundleSetting::BundleRoot() / ""; }

std::string BundleUtil::GetReadOnlyDirectory() { return BuiltIn::PackedFolder() / BundleSetting::BundleRoot() / ""; }

std::string BundleUtil::GetStoredPath(const BundleInfo& info) { return GetStorableDirectory() + info.filename; }

std::string BundleUtil::GetCRCFullPathWithStorableDirectory(const BundleInfo& info) {
    return GetStoredPath(info) + ".crc";
}

std::string BundleUtil::GetCRCZeroPathWithStorableDirectory() { return GetStorableDirectory() + "crc.txt"; }

bool BundleUtil::ExistsInStorableDirectory(const BundleInfo& info) {
    return ExistsInStorableDirectory(info, GetStorableDirectory());
}

bool BundleUtil::ExistsInStorableDirectory(const BundleInfo& info, const std::string& folder) {
    const std::string path = folder + info.filename;
    std::error_code missing;
    const uintmax_t size = std::filesystem::file_size(path, missing);
    // An error means that no size could be had, so nothing is deleted; only a file whose size is
    // known to differ is removed below.
    if (missing) return false;
    if (int64_t(size) == info.fileSize) return true;

    RemoveStoredFile(path);
    return false;
}

// With `forceCheck` the companion is not read and the file itself is counted. Otherwise a
// companion that agrees or disagrees settles the matter, and only a missing or empty one leads to
// a count.
bool BundleUtil::CRCInStorableDirectory(const BundleInfo& info, bool forceCheck) {
    const std::string path = GetStoredPath(info);
    const std::string companion = GetCRCFullPathWithStorableDirectory(info);
    // The companion holds this same text, so comparing the two strings is enough.
    const std::string expected = FormatValue(info.packedcrc, "X");
    try {
        // A bundle that is gone never matches, whatever its companion remembers of it.
        if (!std::filesystem::exists(path)) return false;

        // The companion is the last count of this very file, so it answers without reading the file again. One that
        // disagrees fails the check but leaves both files as they are: only a count of the file itself condemns it.
        const std::string remembered = forceCheck ? "" : Files::ReadIfExists(companion).value_or("");
        if (remembered == expected) return true;
        if (!remembered.empty()) {
            ReportCrcError(Format("CRC ERROR Cache file CRC-32 = {0}, manifest packedcrc = {1} in {2}", remembered,
                                  expected, path));
            return false;
        }

        const uint32_t actual = Crypto::Crc32OfFile(path);
        if (actual == info.packedcrc) {
            // Only a hint, which the file overrules: a lost one costs a new count, not a wait for the disk per bundle.
            Files::WriteDisposable(companion, expected);
            return true;
        }
        ReportCrcError(
            Format("CRC ERROR file CRC-32 = {0:X}, manifest packedcrc = {1:X} in {2} A={0} B={1} length={3} read={4}",
                   actual, info.packedcrc, path, info.fileSize, std::filesystem::file_size(path)));
    } catch (const std::filesystem::filesystem_error& error) {
        ReportCrcError(Format("CRC ERROR {0}", error.what()));
    }
    // Reached after a counted mismatch and after a filesystem error; the returns above leave the
    // file in place.
    RemoveStoredFile(path);
    return false;
}

void BundleUtil::AddCrcZeroInfo(std::span<const BundleInfo> infos) {
    const std::string path = GetCRCZeroPathWithStorableDirectory();
    // Memory comes first, so `ExistCrcZeroInfo` knows these bundles even if the list cannot be
    // written.
    for (const BundleInfo& info : infos) hashsetNonCalulated.insert(info.filename);
    try {
        // The names on disk are merged in before the file is rewritten whole, or those of an
        // earlier run would be lost. With "b" in memory and "a" in the file, the new file holds
        // "a" and "b", each once.
        for (const std::string& name : SplitLines(Files::ReadIfExists(path).value_or(""))) {
            if (!name.empty()) hashsetNonCalulated.insert(name);
        }
        std::string lines;
        for (const std::string& name : hashsetNonCalulated) lines += name + '\n';
        Files::Write(path, lines);
    } catch (const std::filesystem::filesystem_error& error) {
        CDebug::LogError(error.what());
    }
}

bool BundleUtil::ExistCrcZeroInfo(const BundleInfo& info) { return hashsetNonCalulated.contains(info.filename); }

Job<> BundleUtil::EvictExpiredInStorableDirectory(const BundleManifest& manifest) {
    // Chosen here and now, so that nothing which is begun later can be among them.
    const std::set<std::string> kept = FilesKeptFor(manifest);
    std::vector<std::filesystem::path> expired;
    std::error_code noFolder;
    // A folder that cannot be opened gives an empty walk, and so nothing to delete. The walk does
    // not enter subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(GetStorableDirectory(), noFolder)) {
        const std::filesystem::path& path = entry.path();
        // Kept files are matched by name alone, partial files by their whole path, as the
        // constructor of `PartialBundleFile` registers them.
        if (entry.is_regular_file() && !kept.contains(path.filename()) && !s_PartialBundleFiles.contains(path))
            expired.push_back(path);
    }

    // The worker owns the finished list and touches neither the manifest nor the set of partial
    // files, so those need no lock against it.
    return RunOnWorker([expired = std::move(expired)] {
        for (const std::filesystem::path& path : expired) {
            CDebug::Log("DELETE " + path.filename().string());
            RemoveStoredFile(path);
        }
    });
}

// Picks a name that no other download has: "x" gives "x.dat", then "x.dat_2", then "x.dat_2_2".
// The set is asked as well as the disk, because a registered file may not have been created yet.
PartialBundleFile::PartialBundleFile(const BundleInfo& info) : m_Path(BundleUtil::GetStoredPath(info) + ".dat") {
    std::error_code ignored;
    while (s_PartialBundleFiles.contains(m_Path) || std::filesystem::exists(m_Path, ignored)) m_Path += "_2";
    s_PartialBundleFiles.insert(m_Path);
}

// After a successful `Complete` the file has moved away, so the removal finds nothing and only the
// registration ends.
PartialBundleFile::~PartialBundleFile() {
    RemoveStoredFile(m_Path);
    s_PartialBundleFiles.erase(m_Path);
}

void PartialBundleFile::Complete(const BundleInfo& info) {
    // The size is checked before anything is touched, so a short download throws and leaves an
    // earlier stored bundle and its companion as they were.
    const auto size = int64_t(std::filesystem::file_size(m_Path));
    if (size != info.fileSize) throw std::runtime_error(Format("Received {0} of {1} bytes", size, info.fileSize));

    const std::string path = BundleUtil::GetStoredPath(info);
    if (std::filesystem::exists(path))
        CDebug::LogWarning(" ******* Complet DownloadFileHandler Delete - fileInfo Exists, [" + info.filename + "]");

    // What was known of an earlier file of this name says nothing of this one.
    RemoveStoredFile(BundleUtil::GetCRCFullPathWithStorableDirectory(info));
    // The temporary name is the stored path with a suffix, so this is a rename within one folder,
    // and the full content appears under the final name at once. If it throws, the destructor
    // still deletes the partial file.
    std::filesystem::rename(m_Path, path);
}
