#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A file that is absent, unreadable or damaged. The message names it.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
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

protected:
    AssetSource(std::string name, std::vector<std::string> paths);

private:
    virtual std::string ReadListed(const std::string& path) const = 0;

    std::string m_Name;
    std::vector<std::string> m_Paths;
    /// Indices into `m_Paths`, by lower-case file name with and without its extension.
    std::unordered_map<std::string, std::vector<size_t>> m_ByFileName;
};
