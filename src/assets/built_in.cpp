/*
 * Mounts the archive of shipped resources at startup, or on first use if that comes sooner, and
 * reads texts from it.
 */
#include "assets/built_in.h"

#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/io/folders.h"

static const StartupStep s_MountBuiltIn(-100, [] { BuiltIn::Mount(); });

std::filesystem::path BuiltIn::PackedFolder() { return Folders::Program().parent_path() / "packed"; }

std::shared_ptr<AssetSource> BuiltIn::Mount() {
    // Worked out once; it also identifies the mount, which is how later calls find the archive
    // again.
    static const std::string path = PackedFolder() / ArchiveName;
    if (!Assets::Mounted(path) && std::filesystem::exists(path)) Assets::Mount(AssetSource::OpenArchive(path));
    return Assets::Mounted(path);
}

std::optional<std::string> BuiltIn::ReadText(std::string_view name) {
    const std::shared_ptr<AssetSource> source = Mount();
    // A missing archive and a missing file both give an empty result.
    const std::string* path = source ? source->Find(name) : nullptr;
    return path ? std::optional(source->Read(*path)) : std::nullopt;
}
