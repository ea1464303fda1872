#pragma once

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/units/character_battle.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

class CUIHud;

/// What the display's panels look up in the running battle; each is null outside one.
namespace HudAccess {

inline CDungeonScene* Scene() { return CDungeonScene::Instance(); }

inline CStateBattle* BattleState() {
    const auto* scene = Scene();
    return scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
}

/// The unit whose command it is.
inline CCharacterBattle* ActingUnit() {
    const auto* state = BattleState();
    return state ? state->ActiveCharacter.Get() : nullptr;
}

inline Handle<CUIHud> Hud() {
    const auto* scene = Scene();
    return scene ? scene->Hud : nullptr;
}

inline Tween SlideTo(const Handle<RectTransform>& rect, Vec2 to, float duration) {
    return Tweens::Property(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to, duration);
}

/// Keeps x, moves y.
inline Tween SlideY(const Handle<RectTransform>& rect, float y, float duration) {
    return SlideTo(rect, {rect->AnchoredPosition().x, y}, duration);
}

}  // namespace HudAccess
