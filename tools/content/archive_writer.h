#pragma once

#include <map>
#include <string>

/// Bytes by path.
using ArchiveFiles = std::map<std::string, std::string>;

/// A ZIP archive, the same byte for byte for the same files. Throws `std::runtime_error`.
std::string WriteArchive(const ArchiveFiles& files);
