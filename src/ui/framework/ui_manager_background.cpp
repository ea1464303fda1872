// The hub scene behind the windows: its blur, its camera and its characters.

#include "foundation/debug.h"
#include "scenes/agit_scene.h"
#include "scenes/guild_agit_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/monad_gate_scene.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"

#include "features/lobby/lobby_character_controller.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"

#include <algorithm>

namespace {

using CameraMode = CLobbyCameraController::CAMERA_MODE;
using LobbyTarget = Handle<Node> (*)(const CLobbyScene&);

/// Where a hub camera goes for a background: a camera mode, and a target that one of the scenes owns. The rows of
/// the home base, the ruin island and the monad gate find their targets in those scenes and have none here.
struct HubView {
    // The key of the row. It may occur in more than one row as long as the owners differ, as
    // `BT_UI` does for the lobby and the monad gate.
    BG_TYPE Background;
    CameraMode Mode;
    // The scene that must be there for the row to count. `NONE` counts in whatever scene is
    // current, so such a row must cope without a lobby.
    SCENE_TYPE Owner;
    // Called each time the camera is turned, never stored as a handle, so the table outlives any
    // one lobby. Only lobby and `NONE` rows are read through it; `ChangeCamera` hands the other
    // owners to their own turn functions before it looks here.
    LobbyTarget Target = nullptr;
};

// Makes one plain function for each member pointer, so that a lobby field fits the `LobbyTarget`
// column. The field is read at the call, which picks up a handle that was set or replaced after
// the table was built.
template <Handle<Node> CLobbyScene::* Field>
Handle<Node> LobbyField(const CLobbyScene& lobby) {
    return lobby.*Field;
}

// Null as long as the view, its character or the face is missing. `ChangeCamera` relies on that
// twice: to decide whether a character has to be loaded, and to leave the camera alone when there
// is still nothing to look at.
Handle<Node> DetailViewFace(const CLobbyScene& lobby) {
    const Handle<CLobbyCharacterController> view = lobby.DetailViewCharacter();
    const Handle<CCharacter> character = view ? view->Character() : nullptr;
    return character ? character->m_CameraFaceTarget : nullptr;
}

/// A background that is not listed leaves the camera alone. Of several rows, the first whose scene is there counts.
const std::vector<HubView>& HubViews() {
    using enum BG_TYPE;
    using enum SCENE_TYPE;
    using C = CameraMode;
    // Built once, on first use, and holds no scene objects. Where a background has two rows, the
    // owner tells them apart: in the monad gate the lobby row of `BT_UI` does not match, so the
    // search goes on to the row with `MONADGATE_NONE`.
    static const std::vector<HubView> views = {
        {BT_LOBBY, C::MAIN_LOBBY, LOBBY, LobbyField<&CLobbyScene::m_LookAtLobby>},
        {BT_ILLUSION, C::CHARACTER_INFO, LOBBY, LobbyField<&CLobbyScene::m_LookAtDetailView>},
        {BT_ILUUSION_LEFT, C::CHARACTER_ENHANCE, LOBBY, DetailViewFace},
        {BT_WORLD_MAP, C::WORLD_MAP, LOBBY, LobbyField<&CLobbyScene::m_LookAtWorldMap>},
        {BT_WORLD_RAID, C::WORLD_RAID, LOBBY, LobbyField<&CLobbyScene::m_LookAtWorldRaid>},
        {BT_AGIT, C::AGIT, AGIT},
        {BT_PVE_REMAINS, C::PVE_REMAINS_INFO, LOBBY, LobbyField<&CLobbyScene::m_LookAtPveRemains>},
        {BT_PVE_REMAINS_MAP, C::PVE_REMAINS_MAP, NONE, [](const CLobbyScene&) { return Handle<Node>(); }},
        {BT_ILLUUSION_ARCHIVE, C::ARCHIVE_SHOW, LOBBY, LobbyField<&CLobbyScene::m_LookAtDetailView>},
        {BT_AGIT_CRAFT, C::AGIT_CRAFT, AGIT},
        {BT_AGIT_CRAFT, C::AGIT_CRAFT, LOBBY, LobbyField<&CLobbyScene::m_LookAtCraft>},
        {BT_ADVENTURE, C::ADVENTURE, LOBBY, LobbyField<&CLobbyScene::m_LookAtAdventure>},
        {BT_BATTLE_PASS, C::BATTLE_PASS, LOBBY, LobbyField<&CLobbyScene::m_LookAtBattlePass>},
        {BT_WORLD_BOSS, C::WORLD_BOSS, LOBBY, LobbyField<&CLobbyScene::m_LookAtWorldBoss>},
        {BT_RUIN_ISLAND, C::RUIN_ISLAND, RUIN_ISLAND},
        {BT_EVENT_BOSS, C::EVENT_BOSS, LOBBY, LobbyField<&CLobbyScene::m_LookAtEventBoss>},
        {BT_CHASE_BOSS, C::CHASE_BOSS, LOBBY, LobbyField<&CLobbyScene::m_LookAtChaseBoss>},
        {BT_EVENT_DRAW_LOTS, C::EVENT_DRAW_LOTS, LOBBY, LobbyField<&CLobbyScene::m_LookAtDrawLot>},
        {BT_MONADGATE, C::MONADGATE_MONAD, MONADGATE},
        {BT_MONADGATE_ILLUSION, C::MONADGATE_NONE, MONADGATE},
        {BT_MONADGATE_ROUTE_SELECT, C::MONADGATE_NONE, MONADGATE},
        {BT_UI, C::UI, LOBBY, LobbyField<&CLobbyScene::m_LookAtUI>},
        {BT_UI, C::MONADGATE_NONE, MONADGATE},
        {BT_SINGULARITY, C::SINGULARITY_MAIN, MONADGATE},
        {BT_SINGULARITY_BOSS, C::MONADGATE_NONE, MONADGATE},
    };
    return views;
}

/// The monad gate's places, by the background that its windows and the singularity's ask for.
Handle<Node> GateLookAt(const CMonadGateScene& gate, BG_TYPE background) {
    using enum BG_TYPE;
    switch (background) {
        case BT_MONADGATE: return gate.m_LookAtMonadGateLobby;
        case BT_MONADGATE_ROUTE_SELECT: return gate.m_LookAtRouteSelect;
        case BT_SINGULARITY: return gate.m_LookAtSingularityLobby;
        case BT_SINGULARITY_BOSS: return gate.m_LookAtSingularityBoss;
        // `BT_MONADGATE_ILLUSION` and the gate's row of `BT_UI` both end here.
        default: return gate.m_LookAtIllusion;
    }
}

// The last argument, `true`, is what `ChangeCamera` passes as `!glides`: the camera goes to its
// new place without gliding.
void TurnGateCamera(const Handle<CLobbyCameraController>& camera, BG_TYPE background, CameraMode mode) {
    const Handle<CMonadGateScene> gate = CMonadGateScene::Instance();
    if (gate && camera) camera->SetCameraMode(mode, GateLookAt(*gate, background), true);
}

/// The home base looks where it looked last: at its front for its own overview, else at its second place; its
/// crafting corner is its own when the scene has one, else the lobby's.
void TurnAgitCamera(const Handle<CLobbyCameraController>& camera, BG_TYPE background) {
    const Handle<CAgitScene> agit = CAgitScene::Instance();
    if (!agit || !camera) return;
    // The mode comes from the scene and not from the table row. If the base was last seen in
    // `AGIT` mode, the target is `LookAtAgit()`; any other mode is set again with `LookAtAgit2()`.
    if (background == BG_TYPE::BT_AGIT) {
        const CameraMode mode = agit->LastCameraMode();
        return camera->SetCameraMode(mode, mode == CameraMode::AGIT ? agit->LookAtAgit() : agit->LookAtAgit2(), true);
    }
    // Reached for `BT_AGIT_CRAFT`, the other background with a home base row. The lobby is asked
    // only when the base has no corner, and without either target the camera stays where it is.
    Handle<Node> target = agit->LookAtCraft();
    if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance(); !target && lobby) target = lobby->m_LookAtCraft;
    if (target) camera->SetCameraMode(CameraMode::AGIT_CRAFT, target, true);
}

void TurnRuinIslandCamera(const Handle<CLobbyCameraController>& camera) {
    const Handle<CRuinIslandScene> island = CRuinIslandScene::Instance();
    if (island && camera && island->m_LookAtRuinIslandMain)
        camera->SetCameraMode(CameraMode::RUIN_ISLAND, island->m_LookAtRuinIslandMain, true);
}

/// The ruin island is loaded on top of the lobby.
bool IsSceneThere(SCENE_TYPE owner) {
    // The ruin island rule works one way only. With `LOBBY` current, rows of both the lobby and
    // the island count; with `RUIN_ISLAND` current, the lobby's rows do not.
    const SCENE_TYPE current = CSceneManager::Instance().CurrentScene;
    return owner == SCENE_TYPE::NONE || owner == current ||
           (owner == SCENE_TYPE::RUIN_ISLAND && current == SCENE_TYPE::LOBBY);
}

// Does nothing in a scene that has no hub camera, so callers need not check for one.
void SetHubBlur(bool on, float size, int iterations, float durationFactor) {
    if (const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera())
        camera->SetBgBlurMode(on, size, iterations, durationFactor);
}

void BlurHubBehind(const CUIWindow& window) {
    const bool blur = window.m_bBgBlur;
    // Only the world map and the lobby can be blurred here. For another background the blur is
    // switched off even if the window sets `m_bBgBlur`.
    if (window.m_BgType == BG_TYPE::BT_WORLD_MAP) return SetHubBlur(blur, 0.5f, 2, 1);
    if (window.m_BgType != BG_TYPE::BT_LOBBY) return SetHubBlur(false, 1, 2, 1);

    // A blurred lobby stands still.
    if (const auto characters = CUIManager::Instance().GetLobbyCharacters()) {
        // Speed 0 freezes the characters and 1 sets them going again, so the next lobby window
        // without a blur undoes this. The list may hold null handles.
        for (const Handle<CLobbyCharacterController>& character : *characters)
            if (character) character->SetSpeed(blur ? 0 : 1);
    }
    if (const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera()) camera->SetUseAcc(blur);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetPlayWorldEffect(!blur);
    // Blurring passes a duration factor of 2 and clearing passes 1.
    SetHubBlur(blur, 1, 3, blur ? 2 : 1);
}

/// A window that shows the character in detail brings the detail views back, with what the character has summoned.
void ShowDetailViews(const CLobbyScene& lobby) {
    for (const Handle<CLobbyCharacterController>& view : lobby.DetailViews())
        if (view) view->SetRenderObjectActive(true);
    const Handle<CLobbyCharacterController> view = lobby.DetailViewCharacter();
    const Handle<CCharacter> character = view ? view->Character() : nullptr;
    // The views are already visible at this point; the rest matters only for a character that has
    // summoned something.
    if (!character || !character->m_SummonedObject) return;
    if (const auto render = character->m_SummonedObject->GetComponent<CCharacterRender>()) render->SetVisible(true);
}

}  // namespace

// The rule is not symmetric. `BT_ILLUSION` to `BT_ILLUUSION_ARCHIVE` is no change, as the same
// character stays in view, but the way back from the archive is one. Equal backgrounds are never a
// change.
bool CUIManager::IsChangeBgType(BG_TYPE from, BG_TYPE to) {
    const auto showsCharacter = [](BG_TYPE type) {
        return type == BG_TYPE::BT_ILLUSION || type == BG_TYPE::BT_ILUUSION_LEFT;
    };
    return from != to && !(showsCharacter(from) && (showsCharacter(to) || to == BG_TYPE::BT_ILLUUSION_ARCHIVE));
}

void CUIManager::CheckLobbyBgAndCharacter(Handle<CUIWindow> window, Handle<CUIWindow>) {
    // Set before the checks below, so it also records a popup, a window without a background, or
    // null.
    BGChangeWindow = window;
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    // Popups and windows with `BT_NONE` keep the hub as the window under them left it.
    if (scene == SCENE_TYPE::DUNGEON || !window || window->m_BgType == BG_TYPE::BT_NONE ||
        window->m_eType == WINDOW_TYPE::WT_NOTIFICATION)
        return;
    // `GetLobbyCharacters` is tested for having a list at all: an empty list passes, while
    // `nullopt` means that the scene is not there or has no hub characters.
    if (!GetLobbyCamera() || !GetLobbyCharacters())
        return CDebug::LogError("Not Found LobbyCamera !! Current Scene : " + EnumName(scene));

    BlurHubBehind(*window);
    // The guild's scene follows `m_bBgBlur` whatever the background is, which overrides what
    // `BlurHubBehind` has just set. Its camera is not turned, and `m_CurBgType` keeps its value.
    if (scene == SCENE_TYPE::GUILD_AGIT) return SetHubBlur(window->m_bBgBlur, 1, 2, 1);
    // Opening a second window with the same background does not restart the camera.
    if (window->m_BgType != m_CurBgType) ChangeCamera(window->m_BgType);
    // A sub-window may change the blur and the camera, but the characters in the detail views
    // belong to the full screen under it and must stay.
    if (scene != SCENE_TYPE::LOBBY || window->m_eType == WINDOW_TYPE::WT_SUBWINDOW) return;

    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;
    if (window->m_bUseDetailCharacter) return ShowDetailViews(*lobby);
    // A screen without the detailed character empties the views, so one that needs them later has
    // to load its character again.
    lobby->HideRaceSymbol();
    for (const Handle<CLobbyCharacterController>& view : lobby->DetailViews())
        if (view) view->RemoveCharacter();
}

void CUIManager::ChangeCamera(BG_TYPE background) {
    using enum BG_TYPE;
    // The new background is recorded first and stays recorded on every early return below, even
    // when no row matches and the camera does not move.
    const BG_TYPE from = std::exchange(m_CurBgType, background);
    const bool inLobby = IsSceneThere(SCENE_TYPE::LOBBY);
    if (inLobby) {
        if (const auto lobby = CLobbyScene::Instance()) {
            if (from == BT_LOBBY && background != BT_LOBBY) lobby->ResetLobbyCharacterShaderEffect();
            lobby->RefreshSidestoryRendererInCamera(background == BT_LOBBY);
            using BossView = CLobbyScene::BossView;
            // Called on each change in the lobby, so leaving a boss background passes `None` and
            // needs no step of its own.
            lobby->LightBossView(background == BT_WORLD_BOSS   ? BossView::WorldBoss
                                 : background == BT_CHASE_BOSS ? BossView::ChaseBoss
                                                               : BossView::None);
            // The close-up needs a face to look at: without one the selected character is brought in first.
            const Handle<CLobbyCharacterController> view = lobby->DetailViewCharacter();
            // This must come before the target is looked up below, since the table's target for
            // `BT_ILUUSION_LEFT` is that same face. A UID of 0 means that no character is selected
            // and nothing is loaded.
            if (background == BT_ILUUSION_LEFT && view && !DetailViewFace(*lobby) && CPlayer::SelectedCharacterUID != 0)
                view->LoadCharacterByUID(CPlayer::SelectedCharacterUID, ANIMATION_TYPE::LOBBY_ENTRY, false);
        }
    }
    // The lobby's own changes above have been made by now; only the camera is left as it is.
    if (background == BT_AGIT && from == BT_LOBBY) return;

    // For `BT_AGIT_CRAFT` with the lobby current, the home base row is passed over and the lobby
    // row taken. `BT_AGIT` finds no row there, and the function ends.
    const auto view = std::ranges::find_if(
        HubViews(), [&](const HubView& row) { return row.Background == background && IsSceneThere(row.Owner); });
    if (view == HubViews().end()) return;

    const Handle<CLobbyCameraController> camera = GetLobbyCamera();
    // The camera may be null here; each of the three turn functions checks it along with its own
    // scene.
    if (view->Owner == SCENE_TYPE::MONADGATE) return TurnGateCamera(camera, background, view->Mode);
    if (view->Owner == SCENE_TYPE::AGIT) return TurnAgitCamera(camera, background);
    if (view->Owner == SCENE_TYPE::RUIN_ISLAND) return TurnRuinIslandCamera(camera);
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (camera && view->Target && (view->Owner == SCENE_TYPE::NONE || lobby)) {
        // Between the close-ups of one character the camera glides.
        const CameraMode mode = camera->CameraMode();
        // The first case goes by the camera's present mode, the second by the background just
        // left. From `BT_ILLUSION` to `BT_ILUUSION_LEFT` the camera glides and `false` is passed
        // below; from `BT_LOBBY` to `BT_ILUUSION_LEFT` it does not, and `true` is passed.
        const bool glides = (background == BT_ILLUSION &&
                             (mode == CameraMode::CHARACTER_ENHANCE || mode == CameraMode::CHARACTER_GIFT)) ||
                            (background == BT_ILUUSION_LEFT && from == BT_ILLUSION);
        const Handle<Node> target = lobby ? view->Target(*lobby) : nullptr;
        // A null target is accepted only from the `NONE` row, which sets its mode without one. For
        // a lobby row it means that the place is missing, and the camera stays.
        if (target || view->Owner == SCENE_TYPE::NONE) camera->SetCameraMode(view->Mode, target, !glides);
    }
    // Runs after the camera has been turned, and also when there was no camera to turn.
    if (background == BT_LOBBY && lobby) lobby->SetSpecialLobbyCharacterSetting();
}

// Goes by the current scene alone. The ruin island has no branch because it lies on top of the
// lobby, whose camera serves it. Null means a scene without a hub camera, or one whose instance is
// not there.
Handle<CLobbyCameraController> CUIManager::GetLobbyCamera() const {
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::LOBBY) {
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        return lobby ? lobby->m_CameraController : nullptr;
    }
    if (scene == SCENE_TYPE::GUILD_AGIT) {
        const Handle<CGuildAgitScene> guild = CGuildAgitScene::Instance();
        return guild ? guild->CameraController() : nullptr;
    }
    if (scene == SCENE_TYPE::MONADGATE) {
        const Handle<CMonadGateScene> gate = CMonadGateScene::Instance();
        return gate ? gate->CameraController() : nullptr;
    }
    if (scene == SCENE_TYPE::AGIT) {
        const Handle<CAgitScene> agit = CAgitScene::Instance();
        return agit ? agit->CameraController() : nullptr;
    }
    return nullptr;
}

// `nullopt` says that there is no hub scene to ask; an empty list says that there is one without
// characters. `CheckLobbyBgAndCharacter` treats only the first as an error.
std::optional<std::vector<Handle<CLobbyCharacterController>>> CUIManager::GetLobbyCharacters() const {
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::LOBBY) {
        if (const auto lobby = CLobbyScene::Instance()) return lobby->LobbyCharacters();
        return std::nullopt;
    }
    if (scene == SCENE_TYPE::GUILD_AGIT) {
        if (const auto guild = CGuildAgitScene::Instance()) return guild->GuildCharacters();
        return std::nullopt;
    }
    if (scene == SCENE_TYPE::MONADGATE) {
        if (const auto gate = CMonadGateScene::Instance()) return gate->m_LobbyCharacters;
        return std::nullopt;
    }
    // The home base's resident is the one character that its windows drive.
    if (scene == SCENE_TYPE::AGIT) {
        // The list has exactly one entry even if the handle in it is null, so callers must check
        // each handle.
        if (const auto agit = CAgitScene::Instance()) return std::vector{agit->FacilityCharacter()};
        return std::nullopt;
    }
    return std::nullopt;
}
