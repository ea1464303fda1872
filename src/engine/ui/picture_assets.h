#pragma once

#include <functional>
#include <memory>
#include <string>

class AssetSource;

/// Reads and decodes a picture file of `source` on a worker, and keeps it with the large pictures decoded last, so that
/// loading it as a texture later finds it decoded instead of decoding it in that frame: for a large drawing, which
/// takes several frames to paint. One kept already is not decoded again. `then` is told on the main thread whether it
/// was kept; a missing or damaged file is not, and loading it reports it as usual.
void DecodePictureAhead(std::shared_ptr<const AssetSource> source, std::string path,
                        std::function<void(bool kept)> then = {});
