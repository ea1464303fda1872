#pragma once

#include "base/pointers.h"
#include "engine/scene/routine.h"

#include <string_view>

class Texture;

/// Pictures decoded on a worker, away from the frame, for a window whose picture would take longer than a frame to
/// decode, such as a large one drawn from a vector source.
namespace PreparedTextures {

/// As `CResourceManager::GetTexture`, but a picture of a bundle that is not in memory yet is decoded on a worker and
/// then kept in memory as though `GetTexture` had loaded it; its pixels stay with the large pictures decoded last, so
/// that it loads without decoding even after it has been let go. The wait is over at once for one that is in memory (or
/// built in), and gives null for a missing one. Asking again while it is decoded waits for the same work.
Awaited<Shared<Texture>> Prepare(std::string_view bundleName, std::string_view textureName);

/// For a picture wanted later, such as a window's backdrop: decoded on a worker and kept decoded, but made a texture
/// only when it is loaded. Nothing for a missing one.
void DecodeAhead(std::string_view bundleName, std::string_view textureName);

}  // namespace PreparedTextures
