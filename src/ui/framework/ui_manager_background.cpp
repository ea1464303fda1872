// The hub scene behind the windows: its blur, its camera and its characters.

#include "base/format.h"
#include "engine/pending.h"
#include "foundation/debug.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"

#include "features/lobby/lobby_character_controller.h"

#include <algorithm>

namespace {

/// Where a hub camera goes for a background: a camera mode, and a target that one of the scenes owns.
struct HubView {
    BG_TYPE Background;
    std::string_view Mode;
    SCENE_TYPE Owner;
    std::string_view Target;
};

/// A background that is not listed leaves the camera alone. Of several rows, the first whose scene is there counts.
const std::vector<HubView>& HubViews() {
    using enum BG_TYPE;
    using enum SCENE_TYPE;
    static const std::vector<HubView> views = {
        {BT_LOBBY, "MAIN_LOBBY", LOBBY, "m_LookAtLobby"},
        {BT_ILLUSION, "CHARACTER_INFO", LOBBY, "m_LookAtDetailView"},
        {BT_ILUUSION_LEFT, "CHARACTER_ENHANCE", LOBBY, "the face point of m_DetailViewCharacter"},
        {BT_WORLD_MAP, "WORLD_MAP", LOBBY, "m_LookAtWorldMap"},
        {BT_WORLD_RAID, "WORLD_RAID", LOBBY, "m_LookAtWorldRaid"},
        {BT_AGIT, "m_LastCameraMode", AGIT, "m_LookAtAgit in mode AGIT, else m_LookAtAgit2"},
        {BT_PVE_REMAINS, "PVE_REMAINS_INFO", LOBBY, "m_LookAtPveRemains"},
        {BT_PVE_REMAINS_MAP, "PVE_REMAINS_MAP", NONE, "nothing"},
        {BT_ILLUUSION_ARCHIVE, "ARCHIVE_SHOW", LOBBY, "m_LookAtDetailView"},
        {BT_AGIT_CRAFT, "AGIT_CRAFT", AGIT, "m_LookAtCraft"},
        {BT_AGIT_CRAFT, "AGIT_CRAFT", LOBBY, "m_LookAtCraft"},
        {BT_ADVENTURE, "ADVENTURE", LOBBY, "m_LookAtAdventure"},
        {BT_BATTLE_PASS, "BATTLE_PASS", LOBBY, "m_LookAtBattlePass"},
        {BT_WORLD_BOSS, "WORLD_BOSS", LOBBY, "m_LookAtWorldBoss"},
        {BT_RUIN_ISLAND, "RUIN_ISLAND", RUIN_ISLAND, "m_LookAtRuinIslandMain"},
        {BT_EVENT_BOSS, "EVENT_BOSS", LOBBY, "m_LookAtEventBoss"},
        {BT_CHASE_BOSS, "CHASE_BOSS", LOBBY, "m_LookAtChaseBoss"},
        {BT_EVENT_DRAW_LOTS, "EVENT_DRAW_LOTS", LOBBY, "m_LookAtDrawLot"},
        {BT_MONADGATE, "MONADGATE_MONAD", MONADGATE, "m_LookAtMonadGateLobby"},
        {BT_MONADGATE_ILLUSION, "MONADGATE_NONE", MONADGATE, "m_LookAtIllusion"},
        {BT_MONADGATE_ROUTE_SELECT, "MONADGATE_NONE", MONADGATE, "m_LookAtRouteSelect"},
        {BT_UI, "UI", LOBBY, "m_LookAtUI"},
        {BT_UI, "MONADGATE_NONE", MONADGATE, "m_LookAtIllusion"},
        {BT_SINGULARITY, "SINGULARITY_MAIN", MONADGATE, "m_LookAtSingularityLobby"},
        {BT_SINGULARITY_BOSS, "MONADGATE_NONE", MONADGATE, "m_LookAtSingularityBoss"},
    };
    return views;
}

bool IsHubScene(SCENE_TYPE scene) {
    using enum SCENE_TYPE;
    return scene == LOBBY || scene == AGIT || scene == GUILD_AGIT || scene == MONADGATE;
}

/// The ruin island is loaded on top of the lobby.
bool IsSceneThere(SCENE_TYPE owner) {
    const SCENE_TYPE current = CSceneManager::Instance().CurrentScene;
    return owner == SCENE_TYPE::NONE || owner == current ||
           (owner == SCENE_TYPE::RUIN_ISLAND && current == SCENE_TYPE::LOBBY);
}

void SetHubBlur(bool on, float size, int iterations, float durationFactor) {
    Pending(Format("CLobbyCameraController::SetBgBlurMode({0}, {1}, {2}, {3})", on, size, iterations, durationFactor));
}

void BlurHubBehind(const CUIWindow& window) {
    const bool blur = window.m_bBgBlur;
    if (window.m_BgType == BG_TYPE::BT_WORLD_MAP) return SetHubBlur(blur, 0.5f, 2, 1);
    if (window.m_BgType != BG_TYPE::BT_LOBBY) return SetHubBlur(false, 1, 2, 1);

    // A blurred lobby stands still.
    if (const auto characters = CUIManager::Instance().GetLobbyCharacters()) {
        for (const Handle<CLobbyCharacterController>& character : *characters)
            if (character) character->SetSpeed(blur ? 0 : 1);
    }
    Pending(Format("CLobbyCameraController::SetUseAcc({0})", blur));
    if (IsSceneThere(SCENE_TYPE::LOBBY)) Pending(Format("CLobbyScene::SetPlayWorldEffect({0})", !blur));
    SetHubBlur(blur, 1, 3, blur ? 2 : 1);
}

}  // namespace

bool CUIManager::IsChangeBgType(BG_TYPE from, BG_TYPE to) {
    const auto showsCharacter = [](BG_TYPE type) {
        return type == BG_TYPE::BT_ILLUSION || type == BG_TYPE::BT_ILUUSION_LEFT;
    };
    return from != to && !(showsCharacter(from) && (showsCharacter(to) || to == BG_TYPE::BT_ILLUUSION_ARCHIVE));
}

void CUIManager::CheckLobbyBgAndCharacter(Handle<CUIWindow> window, Handle<CUIWindow>) {
    BGChangeWindow = window;
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::DUNGEON || !window || window->m_BgType == BG_TYPE::BT_NONE ||
        window->m_eType == WINDOW_TYPE::WT_NOTIFICATION)
        return;
    if (!IsHubScene(scene)) return CDebug::LogError("Not Found LobbyCamera !! Current Scene : " + EnumName(scene));

    BlurHubBehind(*window);
    if (scene == SCENE_TYPE::GUILD_AGIT) return SetHubBlur(window->m_bBgBlur, 1, 2, 1);
    if (window->m_BgType != m_CurBgType) ChangeCamera(window->m_BgType);
    if (scene != SCENE_TYPE::LOBBY || window->m_eType == WINDOW_TYPE::WT_SUBWINDOW) return;

    if (window->m_bUseDetailCharacter)
        Pending("CLobbyScene: SetRenderObjectActive on the three detail views, and showing the summoned object");
    else
        Pending("CLobbyScene::HideRaceSymbol, and RemoveCharacter on the three detail views");
}

void CUIManager::ChangeCamera(BG_TYPE background) {
    using enum BG_TYPE;
    const BG_TYPE from = std::exchange(m_CurBgType, background);
    const bool inLobby = IsSceneThere(SCENE_TYPE::LOBBY);
    if (inLobby) {
        if (from == BT_LOBBY && background != BT_LOBBY) Pending("CLobbyScene::ResetLobbyCharacterShaderEffect");
        if (const auto lobby = CLobbyScene::Instance()) lobby->RefreshSidestoryRendererInCamera(background == BT_LOBBY);
        if (background == BT_ILUUSION_LEFT)
            Pending("LoadCharacterByUID of CPlayer::SelectedCharacterUID, if the detail view has no face point");
    }
    if (background == BT_AGIT && from == BT_LOBBY) return;

    const auto view = std::ranges::find_if(
        HubViews(), [&](const HubView& row) { return row.Background == background && IsSceneThere(row.Owner); });
    if (view == HubViews().end()) return;

    // Between the close-ups of one character the camera glides.
    if (background == BT_ILLUSION)
        Pending("CLobbyCameraController's mode: from CHARACTER_ENHANCE or CHARACTER_GIFT it glides");
    const bool atOnce = !(background == BT_ILUUSION_LEFT && from == BT_ILLUSION);
    Pending(Format("CLobbyCameraController::SetCameraMode({0}, {1}, {2})", view->Mode, view->Target, atOnce));
    if (background == BT_LOBBY) {
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetSpecialLobbyCharacterSetting();
    }
}

Handle<CLobbyCameraController> CUIManager::GetLobbyCamera() const {
    if (IsHubScene(CSceneManager::Instance().CurrentScene)) Pending("m_CameraController of the hub scenes");
    return nullptr;
}

std::optional<std::vector<Handle<CLobbyCharacterController>>> CUIManager::GetLobbyCharacters() const {
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    if (scene == SCENE_TYPE::LOBBY) {
        if (const auto lobby = CLobbyScene::Instance()) return lobby->LobbyCharacters();
        return std::nullopt;
    }
    if (IsHubScene(scene)) Pending("m_FacilityCharacter and m_GuildCharacters of the home base and guild scenes");
    return std::nullopt;
}
