/*
 * Reads a bundle's archive once for its paths and file stamps, then lets the file close. A later
 * read goes through `Open`, which shares the archive while someone still holds it and opens it
 * again otherwise.
 */
#include "assets/bundles/bundle.h"

#include "assets/bundles/storage.h"
#include "base/format.h"

Bundle::Bundle(BundleInfo info, const std::shared_ptr<AssetSource>& archive)
    : AssetSource(archive->Name(), archive->Paths()), m_Info(std::move(info)), m_Archive(archive) {
    // Copied now, so that `Stamp` can answer later without opening the file.
    for (const std::string& path : Paths())
        if (const std::optional<FileStamp> stamp = archive->Stamp(path)) m_Stamps.emplace(path, *stamp);
}

std::optional<FileStamp> Bundle::Stamp(const std::string& path) const {
    const auto found = m_Stamps.find(path);
    return found == m_Stamps.end() ? std::nullopt : std::optional(found->second);
}

Shared<Bundle> Bundle::Load(const BundleInfo& info) {
    // A bundle with any encoding is refused before its file is looked for.
    if (!info.encoding.empty()) throw AssetError(Format("{0} is encrypted", info.FullName()));
    if (!BundleUtil::Exists(info)) throw AssetError(Format("{0} is not on the device", info.FullName()));
    return Shared<Bundle>(std::shared_ptr<Bundle>(new Bundle(info, OpenArchive(BundleUtil::GetStoredPath(info)))));
}

std::shared_ptr<AssetSource> Bundle::Open() const {
    // Keeps two threads from opening the same archive twice.
    const std::lock_guard lock(m_Mutex);
    std::shared_ptr<AssetSource> archive = m_Archive.lock();
    // Only a weak reference is kept, so the file closes when the last caller lets go of the
    // result.
    if (!archive) m_Archive = archive = OpenArchive(Name());
    return archive;
}

std::optional<std::string> Bundle::ReadFile(std::string_view name) const {
    const std::string* path = Find(name);
    return path ? std::optional(Read(*path)) : std::nullopt;
}

std::string Bundle::Describe(std::string_view assetName) const {
    const std::string* path = Find(assetName);
    return path ? *path + " is of another kind" : Format("none of its {0} files has that name", Paths().size());
}
