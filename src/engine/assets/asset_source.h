#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A file that is absent, unreadable or damaged. The message names it.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Tells one content of a file from another without reading it: two stamps of one path that are equal mean the same
/// bytes.
struct FileStamp {
    uint64_t Size = 0;
    /// The checksum of the bytes, or for a file in a folder the time of its last change.
    uint64_t Check = 0;

    bool operator==(const FileStamp&) const = default;
};

/// A named set of files: a folder, a bundle, or bytes in memory. Paths use '/'. May be read from any thread.
class AssetSource {
public:
    /// Each throws `AssetError` if the source cannot be opened.
    static std::shared_ptr<AssetSource> OpenFolder(const std::string& folder);
    static std::shared_ptr<AssetSource> OpenArchive(const std::string& zipFile);
    static std::shared_ptr<AssetSource> FromArchiveBytes(std::string name, std::string zipBytes);
    static std::shared_ptr<AssetSource> FromMemory(std::string name, std::map<std::string, std::string> files);

    virtual ~AssetSource() = default;

    const std::string& Name() const { return m_Name; }

    /// Sorted.
    const std::vector<std::string>& Paths() const { return m_Paths; }

    /// The path of the file that `name` means, or null. A name is a path or its tail ("ui/shop/CUIShop.xml",
    /// "shop/CUIShop", "CUIShop"), in any letter case. `extensions` (".xml") limits the search unless it is empty.
    const std::string* Find(std::string_view name, const std::vector<std::string>& extensions = {}) const;

    /// The bytes of one of `Paths`. Throws `AssetError`.
    std::string Read(const std::string& path) const;

    /// The stamp of one of `Paths`, far cheaper than reading it; none for a file that is not there.
    virtual std::optional<FileStamp> Stamp(const std::string& path) const = 0;

protected:
    AssetSource(std::string name, std::vector<std::string> paths);

    /// Of a file on the disk, by its size and the time of its last change.
    static std::optional<FileStamp> StampOfFile(const std::string& file);

private:
    virtual std::string ReadListed(const std::string& path) const = 0;

    std::string m_Name;
    std::vector<std::string> m_Paths;
    /// Indices into `m_Paths`, by lower-case file name with and without its extension.
    std::unordered_map<std::string, std::vector<size_t>> m_ByFileName;
};
