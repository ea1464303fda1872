#pragma once

#include <string>
#include <string_view>

/// The game's folders, and paths as texts. A backslash counts as "/", and every result has only "/".
namespace CPathHelper {

/// An absolute `file` stands alone.
std::string GetPathCombine(std::string_view folder, std::string_view file);
std::string UrlCombine(std::string_view first, std::string_view second);

std::string CachePath(std::string_view file);
std::string DocumentPath(std::string_view file);
/// Among the files that ship with the program.
std::string StreamingAssetsPath(std::string_view file);

/// The program's own folder, and a file in it.
std::string CurrentDirectory();
std::string RootPath(std::string_view file);

bool IsExist(std::string_view path);

// These three ignore letter case.

bool IsSamePath(std::string_view a, std::string_view b);
bool IsMatchedFileOnPath(std::string_view fileName, std::string_view path);
/// Whether either contains the other.
bool IsContainsPath(std::string_view a, std::string_view b);

/// What is before and after the last "/". Without one, both give the whole path, and `file` is empty.
std::string GetPathExceptFile(std::string_view path);
std::string GetFileExceptPath(std::string_view path);
std::string GetPathExceptFileOutFile(std::string_view path, std::string& file);

/// For a path with an extension, makes the folder of that file.
void CreateDirectory(std::string_view path);
void CreateDirectoryPathRelative(std::string_view relativePath);

/// Empties the folder, which itself stays. Errors of the file system are thrown.
bool DeleteDir(std::string_view folder);

/// Empties the cache of downloaded bundles; false when something in it could not be removed.
bool ClearAllCacheData();

}  // namespace CPathHelper
