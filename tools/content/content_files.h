#pragma once

#include "engine/assets/asset_source.h"

#include <filesystem>
#include <map>
#include <span>
#include <string>

struct ContentFile {
    std::filesystem::path Location;
    /// Changes whenever the file does.
    std::string Stamp;
};

/// By their path inside their folder.
using ContentFiles = std::map<std::string, ContentFile>;

/// Lays the folders over each other, the later on top. One that does not exist is empty; hidden files are left out.
ContentFiles ListContent(std::span<const std::filesystem::path> folders);

/// False for what is turned into something else: tables, texts, scripts, the recipes of art and the download map.
bool IsAssetFile(std::string_view path);

/// The bundle of an asset file, in lower case and with its variant; empty for a file that is built in.
std::string BundleOfFile(std::string_view path);

/// The file name up to its first dot.
std::string AssetNameOf(std::string_view path);

/// The asset files, to mount.
std::shared_ptr<AssetSource> OpenAssetFiles(const ContentFiles& files);
