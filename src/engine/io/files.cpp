/*
 * Reads files block by block and replaces them by writing a copy beside the target and renaming it
 * over. Both writers share Replace, differing in whether it waits for the disk, and it first
 * sweeps the folder for copies that dead processes left, once per folder and process. The rest
 * checks relative names against a folder and reads single entries from ZIP archives.
 */
#include "engine/io/files.h"

#include "base/numeric.h"
#include "base/strings.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>
#include <zip.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using OpenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

constexpr size_t FileBlockSize = 64 * 1024;

// The default takes errno as it is at the call, so call this right after the failure, or save the
// code first as Replace does.
[[noreturn]] void ThrowFileError(const std::string& what, const std::filesystem::path& path, int code = errno) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(code, std::generic_category()));
}

}  // namespace

std::string Files::Read(const std::filesystem::path& path) {
    std::string contents;
    ReadInBlocks(path, [&](std::string_view block) { contents += block; });
    return contents;
}

std::optional<std::string> Files::ReadIfExists(const std::filesystem::path& path) {
    // Throws if the file's status cannot be determined, rather than reporting it as absent.
    if (!std::filesystem::exists(path)) return std::nullopt;
    return Read(path);
}

// The view handed to receive is valid during that call alone, as the next read overwrites the
// buffer. If receive throws, the file is still closed.
void Files::ReadInBlocks(const std::filesystem::path& path, const std::function<void(std::string_view)>& receive) {
    const OpenFile file(std::fopen(path.c_str(), "rbe"), std::fclose);
    if (!file) ThrowFileError("cannot open", path);
    std::vector<char> block(FileBlockSize);
    while (const size_t size = std::fread(block.data(), 1, block.size(), file.get())) receive({block.data(), size});
    // fread returns 0 both at the end and on an error; this tells them apart.
    if (std::ferror(file.get())) ThrowFileError("cannot read", path);
}

namespace {

/// A copy being written is named after its file and the process that writes it, so that the copies a killed process
/// left half written can be told from those that a live one is writing.
constexpr std::string_view CopyMark = ".tmp-";

/// Removes the copies left in the folder by processes that are gone, once a process: a game killed while it saved
/// leaves one, and each launch after such a kill would otherwise add to them.
void RemoveCopiesOfTheDead(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> swept;
    {
        const std::lock_guard lock(mutex);
        // The folder is marked before the sweep and the lock is released, so other threads writing
        // there do not wait for it.
        if (!swept.insert(folder).second) return;
    }
    std::error_code error;
    // With an error code, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The last mark counts, since the file's own name may contain one.
        const size_t mark = name.rfind(CopyMark);
        if (mark == std::string::npos || mark == 0) continue;
        // NAME.tmp-PROCESS-XXXXXX, or NAME.tmp-XXXXXX as copies were named before they carried their process.
        const std::vector<std::string> parts = Split(std::string_view(name).substr(mark + CopyMark.size()), '-');
        // mkostemp fills in exactly six characters. "save.tmp-4312-a1B2c3" gives the parts "4312"
        // and "a1B2c3".
        if (parts.back().size() != 6) continue;
        if (parts.size() == 2) {
            const std::optional<int> process = ParseInt(parts[0]);
            // kill takes 0 and negative numbers as process groups, so they must not reach it.
            if (!process || *process <= 0 || *process == getpid()) continue;
            // Signal 0 is not delivered and tests for existence alone. Failures other than ESRCH,
            // such as a lack of permission, mean that the process is there.
            if (kill(*process, 0) == 0 || errno != ESRCH) continue;
        } else if (parts.size() != 1) {
            continue;
        }
        std::filesystem::remove(entry.path(), error);
    }
}

void Replace(const std::filesystem::path& path, std::string_view contents, bool isDurable) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    RemoveCopiesOfTheDead(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    // In the same folder as the target, because rename cannot cross file systems.
    std::string temporary = fmt::format("{}{}{}-XXXXXX", path.string(), CopyMark, getpid());
    // Creates the file readable and writable by its owner alone, and the rename keeps that.
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) ThrowFileError("cannot create", path);

    const OpenFile file(fdopen(descriptor, "wb"), std::fclose);
    const bool written =
        file && (contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file.get()) == contents.size());
    // The order matters: fflush hands the buffer to the system, fsync puts it on the disk, and
    // then the rename makes it visible. Renaming earlier could expose a partly written file under
    // the real name.
    if (written && std::fflush(file.get()) == 0 && (!isDurable || fsync(descriptor) == 0) &&
        std::rename(temporary.c_str(), path.c_str()) == 0) {
        return;
    }
    // Saved first, since close and unlink may overwrite errno.
    const int code = errno;
    // Once fdopen has succeeded, the FILE owns the descriptor and closes it.
    if (!file) close(descriptor);
    unlink(temporary.c_str());
    ThrowFileError("cannot write", path, code);
}

}  // namespace

void Files::Write(const std::filesystem::path& path, std::string_view contents) { Replace(path, contents, true); }

void Files::WriteDisposable(const std::filesystem::path& path, std::string_view contents) {
    Replace(path, contents, false);
}

std::optional<std::filesystem::path> Files::PathInside(const std::filesystem::path& folder, std::string_view relative) {
    // Works on the text alone: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
    // and is refused. A zero byte is refused because C functions would end the name there.
    const auto path = std::filesystem::path(relative).lexically_normal();
    if (path.empty() || path.is_absolute() || *path.begin() == ".." || *path.begin() == "." ||
        relative.find('\0') != relative.npos) {
        return std::nullopt;
    }
    return folder / path;
}

std::optional<std::string> Files::ReadFromZip(const std::filesystem::path& archive, const std::string& entry) {
    const std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(archive.c_str(), ZIP_RDONLY, nullptr),
                                                             zip_discard);
    // libzip has error codes of its own, so EIO is given in place of errno.
    if (!zip) ThrowFileError("cannot open the archive", archive, EIO);
    if (zip_name_locate(zip.get(), entry.c_str(), 0) < 0) return std::nullopt;

    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip.get(), entry.c_str(), 0), zip_fclose);
    std::string contents;
    std::vector<char> block(FileBlockSize);
    // An entry that cannot be opened counts as size -1 and so throws in the loop. An empty entry
    // gives an empty string, not nullopt.
    while (const zip_int64_t size = file ? zip_fread(file.get(), block.data(), block.size()) : -1) {
        if (size < 0) ThrowFileError("cannot read " + entry, archive, EIO);
        contents.append(block.data(), size_t(size));
    }
    return contents;
}
