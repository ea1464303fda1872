#include "engine/io/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using OpenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

constexpr size_t FileBlockSize = 64 * 1024;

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
    if (!std::filesystem::exists(path)) return std::nullopt;
    return Read(path);
}

void Files::ReadInBlocks(const std::filesystem::path& path, const std::function<void(std::string_view)>& receive) {
    const OpenFile file(std::fopen(path.c_str(), "rbe"), std::fclose);
    if (!file) ThrowFileError("cannot open", path);
    std::vector<char> block(FileBlockSize);
    while (const size_t size = std::fread(block.data(), 1, block.size(), file.get())) receive({block.data(), size});
    if (std::ferror(file.get())) ThrowFileError("cannot read", path);
}

namespace {

void Replace(const std::filesystem::path& path, std::string_view contents, bool isDurable) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::string temporary = path.string() + ".tmp-XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) ThrowFileError("cannot create", path);

    const OpenFile file(fdopen(descriptor, "wb"), std::fclose);
    const bool written =
        file && (contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file.get()) == contents.size());
    if (written && std::fflush(file.get()) == 0 && (!isDurable || fsync(descriptor) == 0) &&
        std::rename(temporary.c_str(), path.c_str()) == 0) {
        return;
    }
    const int code = errno;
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
    if (!zip) ThrowFileError("cannot open the archive", archive, EIO);
    if (zip_name_locate(zip.get(), entry.c_str(), 0) < 0) return std::nullopt;

    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip.get(), entry.c_str(), 0), zip_fclose);
    std::string contents;
    std::vector<char> block(FileBlockSize);
    while (const zip_int64_t size = file ? zip_fread(file.get(), block.data(), block.size()) : -1) {
        if (size < 0) ThrowFileError("cannot read " + entry, archive, EIO);
        contents.append(block.data(), size_t(size));
    }
    return contents;
}
