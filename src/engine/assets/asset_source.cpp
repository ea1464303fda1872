/*
 * Gives folders, zip archives and in-memory maps one interface for listing, finding, reading and
 * stamping files. Each kind of source lists its paths once, while it is built, and the base class
 * sorts them and indexes them by file name. `Find` turns a loose name into one of those paths, and
 * `Read` accepts nothing but a listed path before it hands over to the source's own `ReadListed`.
 * The list and the index do not change afterwards, so they can be read without a lock; only
 * reading from an archive needs one.
 */
#include "engine/assets/asset_source.h"

#include "base/strings.h"

#include <fmt/format.h>
#include <zip.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

std::string_view WithoutExtension(std::string_view path) {
    // Looks for either character so that a dot in a folder name is not taken for an extension:
    // "ui.v2/shop" stops at the slash and stays whole, while "ui/shop.xml" becomes "ui/shop".
    const size_t last = path.find_last_of("./");
    return last != path.npos && path[last] == '.' ? path.substr(0, last) : path;
}

// Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, which keeps the whole path.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The tail has to start at a folder border: "CUIShop.xml" is a tail of "ui/shop/CUIShop.xml", but
// "Shop.xml" is not, as an 'I' stands before it.
bool HasPathTail(std::string_view path, std::string_view tail) {
    return path.ends_with(tail) && (path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/');
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

bool HasPathTailIgnoringCase(std::string_view path, std::string_view tail) {
    return EndsWithIgnoringCase(path, tail) &&
           (path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/');
}

// Remembers only the paths; bytes and stamps come from the disk at each call. A file added to the
// folder later is not listed.
class FolderSource final : public AssetSource {
public:
    explicit FolderSource(const std::string& folder) : AssetSource(folder, List(folder)) {}

private:
    static std::vector<std::string> List(const std::string& folder) {
        std::vector<std::string> paths;
        try {
            // Paths are made relative to the folder and written with '/' on every platform, as
            // names are compared in that form.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(folder).generic_string());
        } catch (const std::filesystem::filesystem_error& error) {
            throw AssetError(fmt::format("{}: {}", folder, error.code().message()));
        }
        return paths;
    }

    std::string ReadListed(const std::string& path) const override {
        // Opened at its end so that `tellg` gives the size. If the opening fails, the stream stays
        // failed through `seekg` and `read`, so the one check below covers a file that is absent,
        // unreadable or has become shorter; an empty file passes.
        std::ifstream file(std::filesystem::path(Name()) / path, std::ios::binary | std::ios::ate);
        std::string bytes(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
        if (!file.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            throw AssetError(fmt::format("{}: cannot read {}", Name(), path));
        return bytes;
    }

    std::optional<FileStamp> Stamp(const std::string& path) const override {
        return StampOfFile((std::filesystem::path(Name()) / path).string());
    }
};

class MemorySource final : public AssetSource {
public:
    // The base class is initialized first, so `List` sees the map before it is moved into
    // `m_Files`.
    MemorySource(std::string name, std::map<std::string, std::string> files)
        : AssetSource(std::move(name), List(files)), m_Files(std::move(files)) {}

private:
    static std::vector<std::string> List(const std::map<std::string, std::string>& files) {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : files) paths.push_back(path);
        return paths;
    }

    std::string ReadListed(const std::string& path) const override { return m_Files.at(path); }

    std::optional<FileStamp> Stamp(const std::string& path) const override {
        const auto found = m_Files.find(path);
        if (found == m_Files.end()) return std::nullopt;
        // Made from the content itself, as there is no file time or stored checksum to take.
        return FileStamp{found->second.size(), std::hash<std::string>()(found->second)};
    }

    std::map<std::string, std::string> m_Files;
};

class ArchiveSource final : public AssetSource {
public:
    /// From `bytes` if there are any, otherwise from the file called `name`.
    static std::shared_ptr<AssetSource> Open(const std::string& name, std::unique_ptr<std::string> bytes) {
        zip_error_t error;
        zip_error_init(&error);
        const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> cleanUp(&error, zip_error_fini);

        // The 0 tells libzip not to free the buffer. It does not copy it either, so the bytes have
        // to outlive the archive. For a file, 0 and -1 mean from the start to the end.
        zip_source_t* source = bytes ? zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error)
                                     : zip_source_file_create(name.c_str(), 0, -1, &error);
        // An opened archive owns `source`; after a failure it is still ours to free. The deleter
        // is `zip_discard` because nothing is ever written back.
        Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr, zip_discard);
        if (!archive) {
            zip_source_free(source);
            throw AssetError(fmt::format("{}: {}", name, zip_error_strerror(&error)));
        }
        // `make_shared` cannot reach the private constructor. Moving `bytes` moves only the
        // pointer, so the buffer that libzip reads stays at its address.
        return std::shared_ptr<AssetSource>(new ArchiveSource(name, std::move(bytes), std::move(archive)));
    }

private:
    using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

    /// Far beyond any real asset; a damaged archive must not exhaust the memory.
    static constexpr size_t MaxFileSize = size_t{1} << 30;

    ArchiveSource(const std::string& name, std::unique_ptr<std::string> bytes, Archive archive)
        : AssetSource(name, List(archive.get())), m_Bytes(std::move(bytes)), m_Archive(std::move(archive)) {
        // The directory at the end of the archive holds each file's size and checksum.
        for (zip_int64_t i = 0; i < zip_get_num_entries(m_Archive.get(), 0); ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            // `zip_stat_index` may succeed and still lack some fields, so each one used is
            // checked. An entry without them gets no stamp but can still be read.
            const bool known = zip_stat_index(m_Archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
                               (stat.valid & ZIP_STAT_NAME) && (stat.valid & ZIP_STAT_SIZE) &&
                               (stat.valid & ZIP_STAT_CRC);
            if (known) m_Stamps.emplace(stat.name, FileStamp{stat.size, stat.crc});
        }
    }

    static std::vector<std::string> List(zip_t* archive) {
        std::vector<std::string> paths;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            const char* path = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
            // Entries that end in '/' are folders.
            if (path && !std::string_view(path).ends_with('/')) paths.emplace_back(path);
        }
        return paths;
    }

    std::string ReadListed(const std::string& path) const override {
        const auto failure = [&](const char* why) { return AssetError(fmt::format("{}: {}: {}", Name(), path, why)); };
        // A `zip_t` must not be used by two threads at once, so reads of one archive take turns,
        // unpacking included. The file is declared after the lock and so is closed before it is
        // released.
        const std::lock_guard lock(m_Mutex);
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(m_Archive.get(), path.c_str(), 0),
                                                                      zip_fclose);
        if (!file) throw failure(zip_strerror(m_Archive.get()));

        // The checksum is only verified by reading past the end.
        std::string bytes;
        char buffer[16384];
        // `zip_fread` gives 0 at the end and a negative count on failure, which is not zero and so
        // is caught inside the loop.
        while (const zip_int64_t count = zip_fread(file.get(), buffer, sizeof buffer)) {
            if (count < 0) throw failure(zip_file_strerror(file.get()));
            // Counts what has really been unpacked, whatever size the archive states.
            if (bytes.size() > MaxFileSize) throw failure("too large");
            bytes.append(buffer, static_cast<size_t>(count));
        }
        return bytes;
    }

    std::optional<FileStamp> Stamp(const std::string& path) const override {
        const auto found = m_Stamps.find(path);
        return found == m_Stamps.end() ? std::nullopt : std::optional(found->second);
    }

    // Declared before `m_Archive` so that it is freed after it. Null when the archive is read from
    // a file.
    std::unique_ptr<std::string> m_Bytes;
    Archive m_Archive;
    // Filled in the constructor and only read later, so `Stamp` needs no lock.
    std::unordered_map<std::string, FileStamp> m_Stamps;
    mutable std::mutex m_Mutex;
};

}  // namespace

AssetSource::AssetSource(std::string name, std::vector<std::string> paths)
    : m_Name(std::move(name)), m_Paths(std::move(paths)) {
    // Sorted before indexing, since the index holds positions, and `Read` relies on the order for
    // its binary search.
    std::ranges::sort(m_Paths);
    for (size_t i = 0; i < m_Paths.size(); ++i) {
        const std::string fileName = ToLowerAscii(FileNameOf(m_Paths[i]));
        // "ui/shop/CUIShop.xml" is entered under "cuishop.xml" and "cuishop". A file without an
        // extension is entered twice under one key, which `Find` tolerates because it takes the
        // first match.
        m_ByFileName[fileName].push_back(i);
        m_ByFileName[std::string(WithoutExtension(fileName))].push_back(i);
    }
}

std::optional<FileStamp> AssetSource::StampOfFile(const std::string& file) {
    // The overloads with an error code do not throw, so a file that vanishes between the two calls
    // simply has no stamp.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto changed = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return FileStamp{size, uint64_t(changed.time_since_epoch().count())};
}

std::shared_ptr<AssetSource> AssetSource::OpenFolder(const std::string& folder) {
    return std::make_shared<FolderSource>(folder);
}

std::shared_ptr<AssetSource> AssetSource::OpenArchive(const std::string& zipFile) {
    return ArchiveSource::Open(zipFile, nullptr);
}

std::shared_ptr<AssetSource> AssetSource::FromArchiveBytes(std::string name, std::string zipBytes) {
    return ArchiveSource::Open(name, std::make_unique<std::string>(std::move(zipBytes)));
}

std::shared_ptr<AssetSource> AssetSource::FromMemory(std::string name, std::map<std::string, std::string> files) {
    return std::make_shared<MemorySource>(std::move(name), std::move(files));
}

// Looks up the file name alone, then checks the folders of each candidate. A match in the exact
// letter case wins at once; otherwise the first match in path order is taken. The pointer leads
// into `m_Paths` and is good for as long as the source lives.
const std::string* AssetSource::Find(std::string_view name, const std::vector<std::string>& extensions) const {
    // Asked for each name through every mounted source, so nothing is made for a name that is not here. Extensions
    // are written in lower case.
    thread_local std::string wanted;
    // Keeps its capacity between calls, one string per thread.
    wanted.assign(FileNameOf(name));
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). This has to agree with `ToLowerAscii`,
    // which made the keys.
    for (char& c : wanted) c = c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
    const auto candidates = m_ByFileName.find(wanted);
    if (candidates == m_ByFileName.end()) return nullptr;

    const std::string* found = nullptr;
    for (const size_t index : candidates->second) {
        const std::string& original = m_Paths[index];
        const auto hasExtension = [&](const std::string& extension) {
            return EndsWithIgnoringCase(original, extension);
        };
        if (!extensions.empty() && std::ranges::none_of(extensions, hasExtension)) continue;
        // The name may be given with its extension or without, so both forms of the path are
        // tried.
        if (!HasPathTailIgnoringCase(original, name) && !HasPathTailIgnoringCase(WithoutExtension(original), name))
            continue;

        if (HasPathTail(original, name) || HasPathTail(WithoutExtension(original), name)) return &original;
        if (!found) found = &original;
    }
    return found;
}

std::string AssetSource::Read(const std::string& path) const {
    // Needs the path exactly as listed, letter case included; a loose name has to go through
    // `Find` first.
    if (!std::ranges::binary_search(m_Paths, path)) throw AssetError(fmt::format("{}: no file {}", m_Name, path));
    return ReadListed(path);
}
