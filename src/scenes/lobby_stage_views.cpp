/*
 * Drives what stands on the lobby's stage and when it can be seen: race symbols, boss figures, the
 * battle pass costume, the character views and the recruit's cut scene. Figures live in character
 * slots that are loaded on demand and then placed, and a slot already showing the wanted character
 * is mostly left alone. The cut scene hides the world, slots and camera, loads its own scene over
 * them and brings them back through ShowStageAfterGacha. That same method serves the clean-up
 * routine that takes over when the cut scene's routine is stopped early.
 */
#include "scenes/lobby_scene.h"

#include "assets/resource_manager.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/character_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/missions/battle_pass_records.h"
#include "data/modes/irregular_records.h"
#include "engine/particles/particle_system.h"
#include "engine/template/scenes.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/effect.h"
#include "presentation/world/world_render.h"
#include "scenes/directed/cut_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_placement.h"
#include "ui/battle/hud.h"
#include "ui/framework/ui_manager.h"

namespace {

using Mode = CLobbyCameraController::CAMERA_MODE;

constexpr int BellCharacterID = 2000095;
/// How far behind the screen rectangle the crafting character stands.
constexpr float CraftingDepth = 4.5f;

// The action is skipped when the node is unset or carries no CWorldRender, so callers can pass
// handles that may be empty, such as the background's before one is loaded.
void ForWorldRender(const Handle<Node>& node, const std::function<void(CWorldRender&)>& action) {
    if (!node) return;
    if (const Handle<CWorldRender> render = node->GetComponent<CWorldRender>()) action(*render);
}

// The stand animation is played after the node is active and only for a slot that holds a
// character. When hiding, `stand` is ignored, which is why callers pass an empty value there.
void SetSlotActive(const Handle<CLobbyCharacterController>& slot, bool active, ANIMATION_TYPE stand) {
    if (!slot) return;
    slot->GetNode()->SetActive(active);
    if (active && slot->IsCharacter()) slot->PlayAnimation(stand);
}

}  // namespace

// Race symbols

void CLobbySceneSymbolItem::StopTweens() {
    if (m_TweenRotate) m_TweenRotate.Kill();
    if (m_TweenDelay) m_TweenDelay.Kill();
}

// Can be called again while it runs: the old tweens are stopped and both angle and alpha start
// over. The turn takes 1 second from 90 degrees to 0; the fade waits 0.7 seconds and takes 0.3, so
// both end together.
void CLobbySceneSymbolItem::Show() {
    StopTweens();
    GetNode()->SetActive(true);
    GetNode()->SetLocalEulerAngles(Vec3(0, 0, 90));
    m_TweenRotate = Tweens::RotateLocal(GetNode(), Vec3(0), 1);
    // Without a renderer or material the symbol still turns, but has no fade.
    if (!m_Renderer) return;
    const Shared<Material> material = m_Renderer->OwnMaterial();
    if (!material) return;
    material->SetMainColor(Color(1, 1, 1, 0));
    // The completion callback holds a handle rather than the raw pointer, so it can tell whether
    // the item still exists.
    const Handle<CLobbySceneSymbolItem> self(this);
    m_TweenDelay = Tweens::Value(GetNode(), 0, 0.03f, 0.3f,
                                 [material](float alpha) { material->SetMainColor(Color(1, 1, 1, alpha)); })
                       .SetDelay(0.7f)
                       .OnComplete([self] {
                           if (self) self->m_TweenDelay = {};
                       });
}

// The extra turn does not add up over repeated calls, because Show starts from a fixed angle of 90
// degrees.
void CLobbySceneSymbolItem::Hide() {
    GetNode()->SetLocalEulerAngles(GetNode()->LocalEulerAngles() + Vec3(0, 0, -90));
    GetNode()->SetActive(false);
}

// A race outside the list gives an empty symbol: with four items, race 4 or -1 hides the current
// symbol and shows nothing in its place.
void CLobbyScene::ChangeRaceSymbol(int race) {
    const Handle<CLobbySceneSymbolItem> symbol =
        race >= 0 && size_t(race) < m_RaceSymbolItems.size() ? m_RaceSymbolItems[size_t(race)] : nullptr;
    // The same symbol asked for again replays its entrance without being hidden first.
    if (CurrentSymbolItem && CurrentSymbolItem == symbol) return symbol->Show();
    if (CurrentSymbolItem) CurrentSymbolItem->Hide();
    CurrentSymbolItem = symbol;
    if (symbol) symbol->Show();
}

// CurrentSymbolItem is kept, so asking for the same race afterwards takes the short way in
// ChangeRaceSymbol and shows it again.
void CLobbyScene::HideRaceSymbol() {
    for (const Handle<CLobbySceneSymbolItem>& symbol : m_RaceSymbolItems)
        if (symbol) symbol->Hide();
}

// Bosses

void CLobbyScene::PlaceBoss(const Handle<CLobbyCharacterController>& slot, int bossId, Vec3 offset, Vec3 scale,
                            Vec3 rotation, bool addOffset) {
    // When the figure cannot be loaded, the slot's node keeps its place, scale and angles.
    if (!StagePlacement::LoadFigure(slot, bossId)) return;
    const Handle<Node> node = slot->GetNode();
    // With addOffset, a node at x = 10 and an offset of 2 end at 12; without it, the node is put
    // at x = 2.
    node->SetLocalPosition(addOffset ? node->LocalPosition() + offset : offset);
    node->SetLocalScale(scale);
    node->SetLocalEulerAngles(rotation);
}

// The backdrop is set before the slot is checked, so a picture released in the meantime comes back
// even when the boss figure is still in place.
void CLobbyScene::SetWorldBoss(const CWorldBossTemplet& boss) {
    SetWorldBossBG(boss.BGName);
    SetWorldBoss(boss.BossID, StagePlacement::ParseVector(boss.BossLocalPositionStr, Vec3(0)),
                 StagePlacement::ParseVector(boss.BossLocalScaleStr, Vec3(1)), boss.BossRotationY);
}

void CLobbyScene::SetWorldBoss(int bossId, Vec3 offset, Vec3 scale, float rotationY) {
    // Because the offset is added to the node's position, going on for a boss that is already
    // placed could move it a second time. It also leaves m_bShowFirstEnterUI untouched.
    if (StagePlacement::ShowsCharacter(m_WorldBossCharacter, bossId)) return;
    PlaceBoss(m_WorldBossCharacter, bossId, offset, scale, Vec3(0, rotationY, 0), true);
    CPlayer::WorldBoss().m_bShowFirstEnterUI = true;
}

// The node is switched on before loading and off again if loading fails. The position is absolute,
// so repeated calls for the same character do not shift it and a new position still takes effect.
void CLobbyScene::ShowDrawLotCharacter(int characterId, Vec3 position) {
    if (!m_DrawLotCharacter) return;
    const Handle<Node> node = m_DrawLotCharacter->GetNode();
    node->SetActive(true);
    if (!StagePlacement::ShowsCharacter(m_DrawLotCharacter, characterId) &&
        !StagePlacement::LoadFigure(m_DrawLotCharacter, characterId)) {
        node->SetActive(false);
        return;
    }
    node->SetLocalPosition(position);
}

// The figure is hidden, not removed, so showing the same character again can do without loading
// it.
void CLobbyScene::HideDrawLotCharacter() {
    if (m_DrawLotCharacter) m_DrawLotCharacter->GetNode()->SetActive(false);
}

void CLobbyScene::SetEventBoss(const CEventBossDungeonTemplet& boss) {
    SetEventBossBG(boss.TitleImage);
    SetEventBoss(boss.BossID, StagePlacement::ParseVector(boss.BossLocalPositionStr, Vec3(0)),
                 StagePlacement::ParseVector(boss.BossLocalScaleStr, Vec3(1)), boss.BossRotationY);
}

void CLobbyScene::SetEventBoss(int bossId, Vec3 offset, Vec3 scale, float rotationY) {
    if (StagePlacement::ShowsCharacter(m_EventBossCharacter, bossId)) return;
    PlaceBoss(m_EventBossCharacter, bossId, offset, scale, Vec3(0, rotationY, 0), true);
}

// The chase boss has one scale for all axes: a BossScale of 1.5 becomes (1.5, 1.5, 1.5). Its
// position replaces the slot's instead of being added to it.
void CLobbyScene::SetChaseBoss(const CIrregularChaseTemplet& boss) {
    SetChaseBossBG(boss.BGName);
    SetChaseBoss(boss.BossID, StagePlacement::ParseVector(boss.BossPos, Vec3(0)), Vec3(1) * boss.BossScale,
                 StagePlacement::ParseVector(boss.BossRot, Vec3(0)));
}

void CLobbyScene::SetChaseBoss(int bossId, Vec3 position, Vec3 scale, Vec3 rotation) {
    if (StagePlacement::ShowsCharacter(m_ChaseBossCharacter, bossId)) return;
    PlaceBoss(m_ChaseBossCharacter, bossId, position, scale, rotation, false);
}

// The battle pass

void CLobbyScene::ActivateBattlePassCharacter() {
    if (m_BattlePassCharacter) m_BattlePassCharacter->GetNode()->SetActive(true);
}

// Does not switch the node on; ActivateBattlePassCharacter does that, and it is needed again after
// ReleaseBattlePassCharacter. Place, scale and angle are absolute, so changing costumes within a
// season does not move the stand.
void CLobbyScene::SetBattlePassCostume(const CBattlePassTemplet& season, const CCostumeTemplet& costume) {
    if (!m_BattlePassCharacter) return;
    m_BattlePassCharacter->LoadCharacterCostumeByID(costume.CharacterID,
                                                    std::to_string(costume.GetModelNameID(costume.CharacterID)),
                                                    ANIMATION_TYPE::LOBBY_STAND, false);
    const Handle<Node> node = m_BattlePassCharacter->GetNode();
    node->SetLocalPosition(StagePlacement::ParseVector(season.CostumeLocalPositionStr, Vec3(0)));
    node->SetLocalScale(StagePlacement::ParseVector(season.CostumeLocalScaleStr, Vec3(1)));
    node->SetLocalEulerAngles(Vec3(0, season.CostumeRotationY, 0));
}

// Switches the slot's render object and leaves its node active, unlike ActivateBattlePassCharacter
// and the release.
void CLobbyScene::SetBattlePassCostumeShown(bool shown) {
    if (m_BattlePassCharacter) m_BattlePassCharacter->SetRenderObjectActive(shown);
}

void CLobbyScene::ReleaseBattlePassCharacter() {
    if (!m_BattlePassCharacter) return;
    m_BattlePassCharacter->RemoveCharacter();
    m_BattlePassCharacter->GetNode()->SetActive(false);
}

// The character views

void CLobbyScene::SetCharTrustMode(bool open) {
    if (m_CameraController)
        m_CameraController->SetCameraMode(open ? Mode::CHARACTER_INFO_VIEW : Mode::CHARACTER_INFO, m_LookAtDetailView);
}

void CLobbyScene::SetCharTrustQuarterTurn(bool on) {
    if (m_CameraController) m_CameraController->SetQuarterZTurn(on);
}

// Undoes the view's settings: the character's voice is allowed again, the camera's quarter turn is
// taken back and the camera returns to CHARACTER_INFO.
void CLobbyScene::ReleaseCharTrustMode() {
    if (m_DetailViewCharacter) m_DetailViewCharacter->SetNoVoice(false);
    SetCharTrustQuarterTurn(false);
    SetCharTrustMode(false);
}

// A click toggles between the info mode and the full view, hiding the UI in the view and bringing
// it back on return. In other camera modes the click does nothing; which node was clicked plays no
// part.
void CLobbyScene::OnClickCharacter(Handle<Node>) {
    if (!m_CameraController) return;
    const Mode mode = m_CameraController->CameraMode();
    if (mode == Mode::CHARACTER_INFO) {
        m_CameraController->SetCameraMode(Mode::CHARACTER_INFO_VIEW, m_LookAtDetailView);
        CUIManager::SetHide(true);
    } else if (mode == Mode::CHARACTER_INFO_VIEW) {
        m_CameraController->SetCameraMode(Mode::CHARACTER_INFO, m_LookAtDetailView);
        CUIManager::SetHide(false);
    }
}

void CLobbyScene::SetCraftingCharacter(bool show, const Handle<CLobbyCharacterController>& controller,
                                       const Handle<RectTransform>& screenRect) {
    if (!controller) return;
    controller->SetRenderObjectActive(show);
    // Without a rectangle the character is shown where it already stands.
    if (!show || !screenRect) return;
    const Vec3 point = CUIHud::ConvertScreenToWorldPosition(screenRect, CraftingDepth);
    controller->SetPostionWithCenter(point.x, point.y, point.z);
}

// False outside the lobby, where there is no instance to ask.
bool CLobbyScene::IsBell() {
    const Handle<CLobbyScene> lobby = Instance();
    return lobby && StagePlacement::ShowsCharacter(lobby->m_DetailViewCharacter, BellCharacterID);
}

// Stops at the first slot showing the character; a second slot with the same one keeps its
// expression.
void CLobbyScene::UpdateLoabbyCharacterExpression(int characterId, EXPRESSION_TYPE expression) {
    for (const Handle<CLobbyCharacterController>& slot : m_LobbyCharacters) {
        if (!StagePlacement::ShowsCharacter(slot, characterId)) continue;
        slot->SetCharacterExpression(expression);
        return;
    }
}

// The stage's visibility

std::vector<Handle<CLobbyCharacterController>> CLobbyScene::AllSlots() const {
    std::vector<Handle<CLobbyCharacterController>> slots = m_LobbyCharacters;
    slots.insert(slots.end(), m_LobbyCharactersSpecial.begin(), m_LobbyCharactersSpecial.end());
    return slots;
}

void CLobbyScene::SetVisibleWorldRender(bool show) {
    for (const Handle<Node>& node : {m_WorldRender, m_BGPrefabWorldRender})
        ForWorldRender(node, [show](CWorldRender& render) { render.SetVisible(show); });
}

void CLobbyScene::SetActiveForCutScene(bool active) {
    for (const Handle<Node>& node : {m_WorldRender, m_BGPrefabWorldRender})
        ForWorldRender(node, [active](CWorldRender& render) { render.SetActiveForCutscene(active); });
    // On the way back the loaded background scene is made the active one again; with no background
    // loaded this is skipped.
    if (active && !m_LoadedBGScene.empty()) Scenes::SetActive(m_LoadedBGScene);
}

// Touches just the list that belongs to the current lobby type, each with its own stand animation.
void CLobbyScene::SetActiveCharacterForCutScene(bool active) {
    const bool special = IsSpecialLobby();
    for (const Handle<CLobbyCharacterController>& slot : special ? m_LobbyCharactersSpecial : m_LobbyCharacters)
        SetSlotActive(slot, active, special ? ANIMATION_TYPE::SPECIAL_LOBBY_STAND : ANIMATION_TYPE::LOBBY_STAND);
}

// Acts on a system only when its paused state differs from the wanted one, so a repeated call
// changes nothing.
void CLobbyScene::SetPlayWorldEffect(bool play) {
    if (!m_EffectRoot) return;
    for (const Handle<ParticleSystem>& particles : m_EffectRoot->GetComponentsInChildren<ParticleSystem>(true)) {
        if (play && particles->IsPaused()) particles->Play();
        if (!play && !particles->IsPaused()) particles->Pause();
    }
}

void CLobbyScene::ResetLobbyCharacterShaderEffect() {
    for (const Handle<CLobbyCharacterController>& slot : AllSlots()) {
        if (!slot || !slot->Character()) continue;
        if (const Handle<CCharacterRender> render = slot->Character()->GetComponentInChildren<CCharacterRender>())
            render->ResetColorEffect();
    }
}

// The recruit's presentation

namespace {

// Characters and equipment have separate cut scene classes, and the flag picks whose instance is
// looked at. The instance is the sign that the additive scene has arrived, and its absence that it
// is gone.
bool GachaShowExists(bool character) {
    return character ? bool(CCutSceneGacha::Instance()) : bool(CCutSceneGachaEquip::Instance());
}

// A show that no longer exists counts as finished, so the wait in PlayGachaCoroutine ends even if
// the cut scene disappears by itself.
bool GachaShowFinished(bool character) {
    return character ? !CCutSceneGacha::Instance() || CCutSceneGacha::Instance()->IsFinished
                     : !CCutSceneGachaEquip::Instance() || CCutSceneGachaEquip::Instance()->IsFinished;
}

/// Ends a show whose presentation was stopped before it: a recruit window closed under it (a changed day sends the
/// player to the lobby) would otherwise leave the cut scene over the lobby, with a skip that nobody waits for.
Routine EndAbandonedGachaShow(Handle<CLobbyScene> lobby, std::string path, bool character, bool unloading) {
    // The arguments are held by value because the Ending object that passes them is destroyed
    // while this routine lives on. The first wait moves the work out of the frame in which that
    // destructor ran.
    co_await NextFrame();
    // With `unloading` set, the stopped routine had already asked for the unload, so this one just
    // waits for the scene to go.
    if (!unloading) {
        // A cut scene still on its way in is let in, so that it can be sent away.
        for (int frame = 0; frame < 300 && !GachaShowExists(character); ++frame) co_await NextFrame();
        if (GachaShowExists(character)) {
            // As a skip ends it, which gives the lobby its music back.
            if (character && !CCutSceneGacha::Instance()->IsFinished) CCutSceneGacha::Instance()->OnClickSkip();
            if (!character && !CCutSceneGachaEquip::Instance()->IsFinished)
                CCutSceneGachaEquip::Instance()->OnClickSkip();
            co_await CSceneManager::Instance().UnloadAdditiveScene(path);
        }
    }
    // If the cut scene did not appear within the 300 frames, this passes at once and the stage is
    // restored anyway.
    co_await Until([character] { return !GachaShowExists(character); });
    // The lobby may have been left in the meantime. The black panel belongs to the UI manager and
    // is lifted either way, since the show may have been stopped after raising it.
    if (lobby) lobby->ShowStageAfterGacha();
    CUIManager::Instance().SetVisibleBlackPanel(false, 0);
}

}  // namespace

// The counterpart of the hiding in PlayGachaCoroutine: camera, world, slots and visibility are all
// switched back. It is public so that the clean-up routine can call it too.
void CLobbyScene::ShowStageAfterGacha() {
    if (m_Camera) m_Camera->GetNode()->SetActive(true);
    SetActiveForCutScene(true);
    for (const Handle<CLobbyCharacterController>& slot : m_LobbyCharacters)
        SetSlotActive(slot, true, ANIMATION_TYPE::LOBBY_STAND);
    if (IsSpecialLobby())
        for (const Handle<CLobbyCharacterController>& slot : m_LobbyCharactersSpecial)
            SetSlotActive(slot, true, ANIMATION_TYPE::SPECIAL_LOBBY_STAND);
    SetVisibleWorldRender(true);
}

// NORMAL plays the character show, every other type the equipment one. The stage is hidden before
// the scene is loaded, and the routine then follows the show by polling its instance: present
// means loaded, finished means ready to unload.
Routine CLobbyScene::PlayGachaCoroutine(std::function<void()> onFinished, std::function<void()> onLoaded,
                                        RECRUIT_CUTSCENE_TYPE type) {
    const std::string path = CRecruitManager::GetRecruitCutScenePath(type);
    const bool character = type == RECRUIT_CUTSCENE_TYPE::NORMAL;
    SetVisibleWorldRender(false);
    for (const Handle<CLobbyCharacterController>& slot : m_LobbyCharacters) SetSlotActive(slot, false, {});
    if (IsSpecialLobby())
        for (const Handle<CLobbyCharacterController>& slot : m_LobbyCharactersSpecial) SetSlotActive(slot, false, {});
    SetActiveForCutScene(false);
    if (m_Camera) m_Camera->GetNode()->SetActive(false);
    CSceneManager::Instance().LoadAdditiveScene(path);

    // Stopped before its end, the show is ended on the resource manager, which outlives every window and scene.
    struct Ending {
        Handle<CLobbyScene> lobby;
        std::string path;
        bool character = false;
        bool unloading = false;
        bool done = false;
        // Runs when the routine's frame is destroyed, whether it reached its end or was stopped at
        // one of the waits. Nothing is started after a normal end or once the resource manager is
        // gone.
        ~Ending() {
            if (done || CResourceManager::IsNull()) return;
            CResourceManager::Instance()->Run(EndAbandonedGachaShow(lobby, path, character, unloading));
        }
    } ending{.lobby = this, .path = path, .character = character};

    co_await Until([character] { return GachaShowExists(character); });
    if (onLoaded) onLoaded();
    co_await Until([character] { return GachaShowFinished(character); });
    // The panel covers the change from the cut scene to the lobby, and stays until the stage is
    // back and onFinished has run.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0);
    // Set before the wait, so that a stop during the unload does not lead to a second unload
    // request.
    ending.unloading = true;
    co_await CSceneManager::Instance().UnloadAdditiveScene(path);
    co_await Until([character] { return !GachaShowExists(character); });

    // Set before the stage is restored and onFinished is called, so that nothing the callback does
    // can start the clean-up as well.
    ending.done = true;
    ShowStageAfterGacha();
    if (onFinished) onFinished();
    CUIManager::Instance().SetVisibleBlackPanel(false, 0);
}

// Lets callers that hold the lobby wait for the unload as a routine; the scene manager does the
// work.
Routine CLobbyScene::UnLoadAdditiveScene(SCENE_TYPE scene) {
    co_await CSceneManager::Instance().UnloadAdditiveScene(scene);
}
