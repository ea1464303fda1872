#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Whole files, as strings of bytes. Failures throw `std::filesystem::filesystem_error`, which names the file.
namespace Files {

std::string Read(const std::filesystem::path& path);
/// Nothing when there is no such file.
std::optional<std::string> ReadIfExists(const std::filesystem::path& path);
/// For files too big to hold in memory.
void ReadInBlocks(const std::filesystem::path& path, const std::function<void(std::string_view)>& receive);

/// Replaces the file atomically: whenever the process dies, the old contents or the new are there. Makes missing
/// folders. Only this user can read the result.
void Write(const std::filesystem::path& path, std::string_view contents);
/// The same without waiting for the disk, for what is made again when it is lost: after a power cut the old contents,
/// the new or an empty file may be there.
void WriteDisposable(const std::filesystem::path& path, std::string_view contents);

/// Joins a name that came from outside to a folder; nothing when it would lead out of the folder.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, std::string_view relative);

/// One entry of a ZIP archive; nothing when the archive has no such entry.
std::optional<std::string> ReadFromZip(const std::filesystem::path& archive, const std::string& entry);

}  // namespace Files
