#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where the data manager gets its files: the asset bundles in the game, plain memory in tools and tests.
class ITableStore {
public:
    struct Bundle {
        std::string name;                 ///< In lower case: "templetbinary/areatemplet".
        std::vector<std::string> assets;  ///< With their case: "Assets/Data/TempletBinary/AreaTemplet.bytes".
    };

    /// The bytes of each file under its asset path.
    using Files = std::map<std::string, std::string>;

    /// Asked once a frame. It gives nothing until the files are there, and throws if the request has failed.
    using Request = std::function<std::optional<Files>()>;

    virtual ~ITableStore() = default;

    /// Every bundle of the manifest, in its order.
    virtual std::vector<Bundle> Bundles() = 0;

    /// Starts to load these assets, named without "Assets/". One that cannot be loaded is left out of the result.
    virtual Request RequestFiles(const std::vector<std::string>& paths) = 0;

    /// Reads one text asset at once: ("TempletBinary/TextSystem", "TextSystem").
    virtual std::optional<std::string> ReadFile(std::string_view bundleName, std::string_view assetName) = 0;

    /// Reads a text resource that ships with the application.
    virtual std::optional<std::string> ReadBuiltIn(std::string_view name) = 0;
};

/// The store of the running game, on top of the resource manager.
std::shared_ptr<ITableStore> MakeBundleTableStore();
