/*
 * Supplies table files from the resource manager's asset bundles, and built-in texts from BuiltIn.
 * The resources are looked up anew on each call and never kept here, so a change of them is picked
 * up by the next call.
 */
#include "assets/built_in.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/resource_manager.h"
#include "data/loader/table_store.h"
#include "foundation/debug.h"

namespace {

class BundleTableStore final : public ITableStore {
public:
    // Gives an empty list while there are no resources.
    std::vector<Bundle> Bundles() override {
        std::vector<Bundle> bundles;
        if (const Shared<BundleResources> resources = Resources()) {
            for (const BundleInfo& info : resources->Manifest()->BundleInfos())
                bundles.push_back({info.name, info.assets});
        }
        return bundles;
    }

    Request RequestFiles(const std::vector<std::string>& paths) override {
        // Loading is requested at once, and the returned function is then polled: it gives nothing
        // until the files are ready, and throws AssetError if the request failed. Resources must
        // already be set.
        return [request = Resources()->LoadAssetsToMapAsyncFromFile(paths)]() -> std::optional<Files> {
            if (request->Error()) throw AssetError(*request->Error());
            return request->IsDone() ? std::optional(request->Result()) : std::nullopt;
        };
    }

    std::optional<std::string> ReadFile(std::string_view bundleName, std::string_view assetName) override {
        const Shared<BundleResources> resources = Resources();
        const Shared<::Bundle> bundle =
            resources ? resources->Bundles().LoadBundleFromFile(bundleName, false) : nullptr;
        // Unlike in RequestFiles, a failed read is logged and gives the same empty result as a
        // missing bundle. Opening the bundle happens before the try, so an error thrown there
        // reaches the caller.
        try {
            return bundle ? bundle->ReadFile(assetName) : std::nullopt;
        } catch (const AssetError& error) {
            CDebug::LogError(error.what());
            return std::nullopt;
        }
    }

    std::optional<std::string> ReadBuiltIn(std::string_view name) override { return BuiltIn::ReadText(name); }

private:
    static Shared<BundleResources> Resources() { return CResourceManager::Instance()->Resources; }
};

}  // namespace

std::shared_ptr<ITableStore> MakeBundleTableStore() { return std::make_shared<BundleTableStore>(); }
