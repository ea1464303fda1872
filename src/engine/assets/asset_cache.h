#pragma once

#include "engine/assets/assets.h"

// For a file that is read and decoded some other way, such as on a worker, so that `Assets::Find` and `Assets::Load`
// then give the result. Main thread only, as the rest of the library.

namespace detail {
const std::vector<std::string>& AssetExtensions(std::string_view type);
std::shared_ptr<void> CachedAsset(std::string_view type, const AssetSource& source, const std::string& path);
std::shared_ptr<void> AdoptAsset(std::string_view type, const AssetSource& source, const std::string& path,
                                 std::shared_ptr<void> object);
}  // namespace detail

namespace Assets {

/// The file extensions that the type's loader reads.
template <class T>
const std::vector<std::string>& Extensions() {
    return detail::AssetExtensions(TypeName<T>());
}

/// What has been loaded of that file of `source`, or what its loader kept of the same content (then cached as though
/// loaded): null if neither, or if it was damaged.
template <class T>
std::shared_ptr<T> Cached(const AssetSource& source, const std::string& path) {
    return std::static_pointer_cast<T>(detail::CachedAsset(TypeName<T>(), source, path));
}

/// Keeps `object` as what `source` gives for `path`, as though the type's loader had made it. An asset loaded from
/// there already stays, and is returned in place of `object`.
template <class T>
std::shared_ptr<T> Adopt(const AssetSource& source, const std::string& path, std::shared_ptr<T> object) {
    return std::static_pointer_cast<T>(detail::AdoptAsset(TypeName<T>(), source, path, std::move(object)));
}

}  // namespace Assets
