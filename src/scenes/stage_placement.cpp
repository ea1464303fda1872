/*
 * Helpers for putting characters on a stage: they read positions from text, check whether a
 * character can be shown, and fill a slot.
 */
#include "scenes/stage_placement.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/bundle_readiness.h"

namespace StagePlacement {

// One bad part rejects the whole text, so values never mix with the fallback: "1, 2,3" gives (1,
// 2, 3), but "1,x,3" gives the fallback.
Vec3 ParseVector(std::string_view text, Vec3 fallback) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != 3) return fallback;
    Vec3 value{0};
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<float> number = ParseFloat(Trim(parts[size_t(axis)]));
        if (!number) return fallback;
        value[axis] = *number;
    }
    return value;
}

bool CanShow(int characterId) {
    return CharacterTables::Instance().GetCharacterTemplet(characterId) &&
           CUtils::IsCharacterTestBundlesReady(characterId);
}

bool ShowsCharacter(const Handle<CLobbyCharacterController>& slot, int characterId) {
    return slot && slot->IsCharacter() && slot->GetID() == characterId;
}

bool LoadFigure(const Handle<CLobbyCharacterController>& slot, int characterId, ANIMATION_TYPE animation) {
    if (!slot) return false;
    // Removed before the check, so a refused character does not leave the previous figure
    // standing.
    slot->RemoveCharacter();
    if (!CanShow(characterId)) return false;
    slot->LoadCharacterByID(characterId, animation);
    slot->SetLobbyCustomCharacter();
    return true;
}

}  // namespace StagePlacement
