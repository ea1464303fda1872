#pragma once

#include "engine/assets/asset_source.h"

#include <filesystem>
#include <optional>

/// The resources that ship with the program, and so are there before any patch.
namespace BuiltIn {

/// What `telvaran-content` writes: the folder "packed" beside the programs' own.
std::filesystem::path PackedFolder();
inline constexpr std::string_view ArchiveName = "builtin.zip";

/// Mounts them unless they are. Null if the program came without.
std::shared_ptr<AssetSource> Mount();

std::optional<std::string> ReadText(std::string_view name);

}  // namespace BuiltIn
