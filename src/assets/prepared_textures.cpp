/*
 * Gets pictures from bundles decoded ahead of their use, so that loading them afterwards costs
 * little. Prepare answers at once for a picture that is cached or not found in a bundle; otherwise
 * it records the wait in a shared map, starts the decoding and loads the texture when that ends.
 * DecodeAhead only starts the decoding and hands nothing back.
 */
#include "assets/prepared_textures.h"

#include "assets/bundles/bundle.h"
#include "assets/bundles/bundle_manager.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/manifest.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "engine/assets/asset_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/picture_assets.h"

#include <map>
#include <string>

namespace {

/// Those being decoded, by bundle and name.
std::map<std::string, Awaited<Shared<Texture>>, std::less<>>& Preparing() {
    static std::map<std::string, Awaited<Shared<Texture>>, std::less<>> preparing;
    return preparing;
}

Shared<Bundle> FindBundle(std::string_view bundleName) {
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    const Shared<BundleResources> bundles = resources ? resources->Resources : nullptr;
    // The manifest is asked first, so an unknown bundle name gives null without an attempt to load
    // a file.
    if (!bundles || !bundles->Manifest()->GetBundleInfo(bundleName)) return nullptr;
    return bundles->Bundles().LoadBundleFromFile(bundleName, true);
}

Shared<Texture> Load(std::string_view bundleName, std::string_view textureName) {
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    return resources ? resources->GetTexture(bundleName, textureName) : nullptr;
}

/// The path of the picture in its bundle, or null.
const std::string* FindPicture(const Shared<Bundle>& bundle, std::string_view textureName) {
    return bundle ? bundle->Find(textureName, Assets::Extensions<Texture>()) : nullptr;
}

}  // namespace

Awaited<Shared<Texture>> PreparedTextures::Prepare(std::string_view bundleName, std::string_view textureName) {
    std::string key = Format("{0}/{1}", bundleName, textureName);
    if (const auto preparing = Preparing().find(key); preparing != Preparing().end()) return preparing->second;

    const Awaited<Shared<Texture>> prepared;
    const Shared<Bundle> bundle = FindBundle(bundleName);
    const std::string* found = FindPicture(bundle, textureName);
    // A picture not found in a bundle also goes to Load, which can still find a built-in one or
    // log the miss.
    if (!found || Assets::Cached<Texture>(*bundle, *found)) {
        prepared.Set(Load(bundleName, textureName));
        return prepared;
    }

    // Entered before the decoding starts, so the callback finds its entry to erase however soon it
    // runs.
    Preparing().emplace(key, prepared);
    // Kept decoded, the picture then loads without decoding; a damaged one is loaded again on the main thread, which
    // reports it and stands its placeholder in.
    DecodePictureAhead(
        bundle.Std(), *found,
        [key, prepared, bundleName = std::string(bundleName), textureName = std::string(textureName)](bool) {
            // Erased before the waiters are woken, so one that asks again at once does not get
            // this finished wait.
            Preparing().erase(key);
            prepared.Set(Load(bundleName, textureName));
        });
    return prepared;
}

void PreparedTextures::DecodeAhead(std::string_view bundleName, std::string_view textureName) {
    const Shared<Bundle> bundle = FindBundle(bundleName);
    // Leaves no entry in Preparing, so a Prepare for the same picture makes its own request.
    if (const std::string* found = FindPicture(bundle, textureName)) DecodePictureAhead(bundle.Std(), *found);
}
