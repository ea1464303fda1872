/*
 * Passes visibility and cutscene switches on to the scene's world render, and does nothing without
 * one.
 */
#include "battle/flow/dungeon_scene.h"
#include "presentation/world/world_render.h"

void CDungeonScene::SetVisibleWorldRender(bool visible) {
    if (m_WorldRender) m_WorldRender->SetVisible(visible);
}

void CDungeonScene::SetActiveForCutScene(bool active) {
    if (m_WorldRender) m_WorldRender->SetActiveForCutscene(active);
}
