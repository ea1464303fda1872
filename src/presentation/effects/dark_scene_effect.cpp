/*
 * Runs one darkening at a time as a small state machine. FadeOut starts it, Update raises the
 * alpha over FADE_TIME, holds it while waiting and lowers it again once FadeIn is called, by the
 * timer or from outside. IsPlay guards the cycle: while it is clear, Update, FadeIn and
 * ChangeVisibleObject do nothing. The units passed in are kept in two lists, so that their render
 * queue and visibility can be put back. In transparent mode the quad stays at alpha 0 and both
 * fades are skipped, but units and world are still hidden.
 */
#include "presentation/effects/dark_scene_effect.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "ui/battle/hud.h"

void CDarkSceneEffect::OnCreated() {
    s_Instance = this;
    IsPlay = false;
    m_Renderer = GetComponent<Renderer>();
    // The node stays inactive between plays; FadeOut wakes it and EndFadeIn puts it back to sleep.
    GetNode()->SetActive(false);
}

void CDarkSceneEffect::OnDestroy() { SetDarkness(0); }

void CDarkSceneEffect::SetDarkness(float alpha) {
    if (!m_Renderer || !m_Renderer->SharedMaterial()) return;
    m_Renderer->OwnMaterial()->SetColor("_Color", Color(0, 0, 0, alpha));
}

void CDarkSceneEffect::SetVisibleWorld(bool visible) {
    // The dungeon scene comes first; the lobby is tried only when there is none.
    if (CDungeonScene* battle = CDungeonScene::Instance()) {
        battle->SetVisibleWorldRender(visible);
    } else if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) {
        lobby->SetVisibleWorldRender(visible);
    }
}

void CDarkSceneEffect::SetVisibleHud(bool visible) {
    if (CDungeonScene::Instance() && CDungeonScene::Instance()->Hud)
        CDungeonScene::Instance()->Hud->SetVisible(visible);
}

void CDarkSceneEffect::FadeOut(float targetDarkness, const std::vector<CCharacter*>& showList,
                               const std::vector<CCharacter*>& hideList, float duration) {
    if (IsPlay) return;
    GetNode()->SetActive(true);
    IsPlay = true;
    m_eFadeState = FADE_STATE::OUT;
    m_fElapsedTime = 0;
    // Transparent mode forces the target to 1, so the later tests for full darkness, such as the
    // one that hides the HUD, hold there too.
    m_fTargetDarkness = m_bTransparentDarkScene ? 1.0f : targetDarkness;
    m_fDuration = duration;
    if (m_bTransparentDarkScene) SetDarkness(0);
    ApplyLists(showList, hideList);
    // The world goes as the fade starts, not when it ends. A partial target such as 0.5 leaves it
    // drawn behind the quad.
    if (m_bTransparentDarkScene || m_fTargetDarkness == 1.0f) SetVisibleWorld(false);
    if (m_bTransparentDarkScene) EndFadeOut();
}

void CDarkSceneEffect::ApplyLists(const std::vector<CCharacter*>& showList, const std::vector<CCharacter*>& hideList) {
    // With a quad of alpha 0 there is nothing to draw the shown units over, so their queue is left
    // alone.
    if (!m_bTransparentDarkScene) {
        for (CCharacter* unit : showList) {
            if (unit) unit->SetRenderQueue(DARKNESS_RENDER_QUEUE);
            m_ShowList.emplace_back(unit);
        }
    }
    for (CCharacter* unit : hideList) {
        if (unit) unit->SetVisible(false);
        m_HideList.emplace_back(unit);
    }
}

void CDarkSceneEffect::RestoreLists() {
    for (const Handle<CCharacter>& unit : std::exchange(m_ShowList, {})) {
        if (unit) unit->RestoreRenderQueue();
    }
    for (const Handle<CCharacter>& unit : std::exchange(m_HideList, {})) {
        if (unit) unit->SetVisible(true);
    }
}

void CDarkSceneEffect::Update() {
    if (!IsPlay) return;
    if (const Handle<Camera> camera = GetComponentInParent<Camera>()) {
        Node* node = GetNode();
        node->SetLocalRotation(IdentityRotation);
        // The small distance beyond the near plane keeps the quad from being clipped.
        node->SetLocalPosition(Vec3(0, 0, camera->NearClip + 0.002f));
        node->SetLocalScale(Vec3(2, 2, 1));
    }
    const float delta = Time::Delta();
    switch (m_eFadeState) {
        case FADE_STATE::OUT:
            m_fElapsedTime += delta;
            if (m_fElapsedTime >= FADE_TIME) {
                EndFadeOut();
            } else {
                // With a target of 0.8, 0.05 s into the 0.2 s fade gives 0.8 * 0.05 / 0.2 = 0.2.
                m_fDarkness = m_fTargetDarkness * m_fElapsedTime / FADE_TIME;
            }
            break;
        case FADE_STATE::WAIT:
            // A duration that starts at 0 skips the countdown, so the state stays at WAIT until
            // FadeIn is called.
            if (m_fDuration > 0) {
                m_fDuration -= delta;
                if (m_fDuration <= 0) {
                    m_fDuration = 0;
                    FadeIn(false);
                }
            }
            break;
        case FADE_STATE::IN:
            m_fElapsedTime += delta;
            if (m_fElapsedTime >= FADE_TIME) {
                EndFadeIn();
            } else {
                m_fDarkness = m_fTargetDarkness * (1 - m_fElapsedTime / FADE_TIME);
            }
            break;
        default: break;
    }
    // This also runs after EndFadeIn in the same call, which writes the final alpha of 0 to the
    // material.
    SetDarkness(m_bTransparentDarkScene ? 0.0f : m_fDarkness);
}

void CDarkSceneEffect::EndFadeOut() {
    m_eFadeState = FADE_STATE::WAIT;
    m_fElapsedTime = 0;
    m_fDarkness = m_fTargetDarkness;
    if (m_fTargetDarkness == 1.0f && CDungeonScene::Instance()) SetVisibleHud(false);
}

void CDarkSceneEffect::FadeIn(bool immediately) {
    if (!IsPlay) return;
    const bool now = immediately || m_bTransparentDarkScene;
    m_fElapsedTime = now ? FADE_TIME : 0;
    m_eFadeState = FADE_STATE::IN;
    // Hidden units return as the fade begins, while the shown ones keep their queue until
    // EndFadeIn, so they stay in front of the quad as long as it is dark.
    for (const Handle<CCharacter>& unit : std::exchange(m_HideList, {})) {
        if (unit) unit->SetVisible(true);
    }
    SetVisibleWorld(true);
    if (m_fTargetDarkness == 1.0f && CDungeonScene::Instance()) SetVisibleHud(true);
    if (now) EndFadeIn();
}

void CDarkSceneEffect::EndFadeIn() {
    m_eFadeState = FADE_STATE::OUT;
    m_fElapsedTime = 0;
    m_fDarkness = 0;
    IsPlay = false;
    for (const Handle<CCharacter>& unit : std::exchange(m_ShowList, {})) {
        if (unit) unit->RestoreRenderQueue();
    }
    GetNode()->SetActive(false);
}

void CDarkSceneEffect::ChangeVisibleObject(const std::vector<CCharacter*>& showList,
                                           const std::vector<CCharacter*>& hideList) {
    if (!IsPlay) return;
    // Undoing the old lists first returns units that are in neither new list to normal. A unit
    // hidden before and after is shown and hidden again within this call.
    RestoreLists();
    ApplyLists(showList, hideList);
}
