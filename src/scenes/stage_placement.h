#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "data/enums/character_enums.h"

#include <string_view>

class CLobbyCharacterController;

namespace StagePlacement {

/// Three numbers separated by ","; anything else, two numbers or four, gives `fallback`.
Vec3 ParseVector(std::string_view text, Vec3 fallback);

/// The game knows the character and its bundles are on the device.
bool CanShow(int characterId);
bool ShowsCharacter(const Handle<CLobbyCharacterController>& slot, int characterId);

/// Empties the slot and loads the character into it as a lobby-customised figure in `animation`; false, with the slot
/// left empty, when the character's bundles are not on the device.
bool LoadFigure(const Handle<CLobbyCharacterController>& slot, int characterId,
                ANIMATION_TYPE animation = ANIMATION_TYPE::LOBBY_STAND);

}  // namespace StagePlacement
