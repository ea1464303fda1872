#pragma once

#include <filesystem>
#include <string_view>

/// Where the program keeps its files. Each folder is made when it is first asked for.
namespace Folders {

/// The name of the program's folder inside the XDG folders. Set once at start.
void SetApplicationName(std::string_view name);
/// Puts everything under one folder instead, as --data-dir does. Empty goes back to the XDG folders.
void SetRoot(const std::filesystem::path& root);
std::filesystem::path Root();

/// What must last: downloads and saved state.
std::filesystem::path Data();
std::filesystem::path Config();
/// What the user may delete at any time.
std::filesystem::path Cache();
/// The folder that the running program lies in.
std::filesystem::path Program();

}  // namespace Folders
