/*
 * Prepares the hall behind the loading screen over several frames, then turns a camera mode into a
 * target node, a flight and an action at the flight's end. MoveCamera records the mode in
 * m_LastCameraMode and leaves Arrive as the camera controller's end callback; MoveMonadGateLobby
 * reads the recorded mode to bring back a hidden character and to choose where the flight home
 * begins. The singularity's look-at nodes have to be filled in before a target is looked up, so
 * CoStart does that before its first wait. Which face is shown is asked of the player's
 * singularity data, not stored here.
 */
#include "scenes/monad_gate_scene.h"

#include "assets/sound_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/common_define.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_placement.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/monad_gate/monad_gate_enchant.h"
#include "ui/monad_gate/monad_gate_grade.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/monad_gate/monad_gate_report.h"
#include "ui/singularity/singularity_ranking.h"

namespace {

constexpr std::string_view Whoosh = "UI_Button_Normal(Whoosh)";
constexpr int GuideCharacterID = 2000099;
constexpr int SingularityCharacterID = 2000100;
constexpr float GuideCharacterScale = 1.05f;

void PlayUiSound(std::string_view name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, std::string(name));
}

bool InSingularity() { return CPlayer::Singularity().m_eMonadGateMode == MONAD_GATE_MODE::SINGULARITY; }

// Empty entries are passed over, so a list with gaps still switches the rest.
void ShowAll(const std::vector<Handle<Node>>& nodes, bool show) {
    for (const Handle<Node>& node : nodes)
        if (node) node->SetActive(show);
}

}  // namespace

void CMonadGateScene::OnCreated() { s_Instance = this; }

void CMonadGateScene::OnDestroy() {
    // A scene destroyed after its successor was created must not clear the successor's pointer.
    if (s_Instance == this) s_Instance = nullptr;
}

void CMonadGateScene::Start() { Run(CoStart()); }

Routine CMonadGateScene::CoStart() {
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);
    TempSingularityLookAt();
    ShowAll(m_LobbyEffect, true);
    // The window that opens next starts the music of the face the player came for: read behind the loading screen
    // now, it costs that window's first frame nothing.
    const bool cameForSingularity = InSingularity();
    m_HallMusic.push_back(CSoundManager::GetAudioClip(SOUND_TYPE::BGM, CUIMonadGate::MusicOf(cameForSingularity)));
    co_await NextFrame();

    // The move that brought the player here opens its window now.
    CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::MONADGATE);

    // The two who stand in the hall come in behind the loading screen.
    const std::pair<int, float> stands[] = {{GuideCharacterID, GuideCharacterScale}, {SingularityCharacterID, 1.0f}};
    // Stops at the shorter of the two lists. The order matters beyond this loop: ShowCharacter is
    // called with 0 for the guide and 1 for the singularity's character.
    for (size_t index = 0; index < std::size(stands) && index < m_LobbyCharacters.size(); ++index) {
        const Handle<CLobbyCharacterController>& stand = m_LobbyCharacters[index];
        if (!stand || !StagePlacement::CanShow(stands[index].first)) continue;
        stand->LoadCharacterByID(stands[index].first, ANIMATION_TYPE::LOBBY_STAND);
        const Handle<Node> node = stand->GetNode();
        // Multiplies the scale the stand already has: a stand at 2 with the guide's 1.05 ends at
        // 2.1. Running this twice on one stand would compound it.
        node->SetLocalScale(node->LocalScale() * stands[index].second);
    }
    // Read again rather than reusing cameForSingularity, because a frame and the after-load action
    // lie between the two readings.
    const bool singularity = InSingularity();
    // Records the lobby view without moving the camera. TargetOf has no node for either lobby
    // mode, so a return to the lobby before the first move skips the jump to a spot.
    m_LastCameraMode = singularity ? Mode::SINGULARITY_MAIN : Mode::MONADGATE_MONAD;
    ShowAll(singularity ? m_SingularityLobbyEffect : m_LobbyEffect, true);
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);

    // The other face's music, a frame later, for a switch between the two.
    co_await NextFrame();
    // Negates the first reading, not the current mode, so the list ends with one clip for each
    // face even if the mode changed in between.
    m_HallMusic.push_back(CSoundManager::GetAudioClip(SOUND_TYPE::BGM, CUIMonadGate::MusicOf(!cameForSingularity)));
}

void CMonadGateScene::Release() {
    if (!m_LobbyCharacters.empty() && m_LobbyCharacters.front()) m_LobbyCharacters.front()->RemoveCharacter();
}

void CMonadGateScene::TempSingularityLookAt() {
    // The lobby node decides for the whole set. If it is present, the other five stay as they are,
    // empty ones included; if it is missing, all six are overwritten with the gate's nodes.
    if (m_LookAtSingularityLobby) return;
    m_LookAtSingularityLobby = m_LookAtMonadGateLobby;
    m_LookAtEquipment = m_LookAtGradeSettingObject;
    m_LookAtLeaderSkill = m_LookAtBuff;
    m_LookAtBossGate = m_LookAtGate;
    m_LookAtBossReport = m_LookAtReport;
    m_LookAtSingularityEnter = m_LookAtEnter;
}

// Modes without a spot give an empty handle, which MoveCamera takes as "no flight".
Handle<Node> CMonadGateScene::TargetOf(Mode mode) const {
    switch (mode) {
        case Mode::MONADGATE_LEVEL: return m_LookAtGradeSettingObject;
        case Mode::MONADGATE_BUFF: return m_LookAtBuff;
        case Mode::MONADGATE_GATE: return m_LookAtGate;
        case Mode::MONADGATE_REPORT: return m_LookAtReport;
        case Mode::MONADGATE_ENTER: return m_LookAtEnter;
        case Mode::SINGULARITY_EQUIPMENT: return m_LookAtEquipment;
        case Mode::SINGULARITY_LEADER_SKILL: return m_LookAtLeaderSkill;
        case Mode::SINGULARITY_BOSS_GATE: return m_LookAtBossGate;
        case Mode::SINGULARITY_REPORT: return m_LookAtBossReport;
        case Mode::SINGULARITY_ENTER: return m_LookAtSingularityEnter;
        default: return {};
    }
}

// Showing switches the node on and then dissolves it in; hiding dissolves it out and switches the
// node off only when the dissolve reports its end. A missing stand is ignored.
void CMonadGateScene::ShowCharacter(size_t index, bool show) {
    if (index >= m_LobbyCharacters.size() || !m_LobbyCharacters[index]) return;
    const Handle<CLobbyCharacterController> stand = m_LobbyCharacters[index];
    const Handle<CCharacter> character = stand->Character();
    const Handle<CCharacterRender> render = character ? character->Render() : nullptr;
    const Color color = CCommonDefine::GetDissolveHDRColor(DISSOLVE_TYPE::DEATH);
    if (show) {
        // Back in the hall, the stand-in comes out of the dissolve it left in.
        stand->GetNode()->SetActive(true);
        // The node has to be on before this, since hiding ended by switching it off and a dissolve
        // on an inactive node would not be seen.
        if (render) render->Dissolve(0.2f, color, DISSOLVE_TYPE::DEATH, true, nullptr);
        return;
    }
    // With nothing to dissolve there is no end to wait for, so the stand goes at once.
    if (!render) return stand->GetNode()->SetActive(false);
    // The handle is tested again inside the callback because the stand may be gone by the time the
    // dissolve ends.
    render->Dissolve(0.1f, color, DISSOLVE_TYPE::DEATH, false, Guard([stand] {
                         if (stand) stand->GetNode()->SetActive(false);
                     }));
}

void CMonadGateScene::MoveCamera(Mode mode, std::function<void()> arrived, bool immediately) {
    // Recorded before the target is checked, so even a report without a look-at node counts as the
    // last spot, and the return brings back the character hidden for it.
    m_LastCameraMode = mode;
    const Handle<Node> target = TargetOf(mode);
    // The guide who stands before the report, and the singularity's before its records, step out of the way.
    if (mode == Mode::MONADGATE_REPORT) ShowCharacter(0, false);
    if (mode == Mode::SINGULARITY_REPORT) ShowCharacter(1, false);
    if (!target) return;
    PlayUiSound(Whoosh);
    const auto arrive = Guard([this, mode, arrived = std::move(arrived)] { Arrive(mode, arrived); });
    // Without a camera there is no flight to end, so the arrival runs now and the popup still
    // opens.
    if (!m_CameraController) return arrive();
    m_CameraController->SetCameraMode(mode, target, immediately);
    // The controller has a single callback slot: a second move overwrites the first one's arrival,
    // and IsHeadingFor reads the same slot.
    m_CameraController->m_EndCallback = arrive;
}

void CMonadGateScene::Arrive(Mode mode, const std::function<void()>& arrived) {
    CUIManager& ui = CUIManager::Instance();
    switch (mode) {
        case Mode::MONADGATE_LEVEL: ui.GetUI<CUIMonadGateGradeSettingPopup>()->Open(); break;
        case Mode::MONADGATE_BUFF: ui.GetUI<CUIMonadGateEnchantPopup>()->Open(); break;
        case Mode::MONADGATE_GATE:
        case Mode::SINGULARITY_BOSS_GATE:
            if (arrived) arrived();
            break;
        case Mode::MONADGATE_REPORT: ui.GetUI<CUIMonadGateReportPopup>()->Open(); break;
        case Mode::SINGULARITY_EQUIPMENT: CUIManager::MoveWindow(MENU_STATE::INVENTORY); break;
        case Mode::SINGULARITY_REPORT: ui.GetUI<CUISingularityRanking>()->Open(); break;
        // The leader skill and both enter modes end here: the camera flies to them, but nothing
        // opens and a callback passed along is not run.
        default: break;
    }
}

// Brings back the character hidden for a report, then sends the camera home. The destination
// follows the player's current mode, not the mode of the spot being left.
void CMonadGateScene::MoveMonadGateLobby(std::function<void()> arrived) {
    if (m_LastCameraMode == Mode::MONADGATE_REPORT) ShowCharacter(0, true);
    if (m_LastCameraMode == Mode::SINGULARITY_REPORT) ShowCharacter(1, true);
    const bool singularity = InSingularity();
    const auto arrive = Guard([arrived = std::move(arrived)] {
        if (arrived) arrived();
    });
    if (!m_CameraController) return arrive();
    // Cuts to the recorded spot first so that the flight home starts there wherever the camera is
    // now. After MONADGATE_BUFF, for example, it jumps to m_LookAtBuff and then heads for the
    // lobby node.
    if (const Handle<Node> spot = TargetOf(m_LastCameraMode))
        m_CameraController->SetCameraMode(m_LastCameraMode, spot, true);
    PlayUiSound(Whoosh);
    m_CameraController->SetCameraMode(singularity ? Mode::SINGULARITY_MAIN : Mode::MONADGATE_MONAD,
                                      singularity ? m_LookAtSingularityLobby : m_LookAtMonadGateLobby);
    m_CameraController->m_EndCallback = arrive;
}

// An index outside the list, negative ones included, gives an empty handle, so callers have to
// test the result.
Handle<Node> CMonadGateScene::GetButtonTransform(int index) const {
    return index >= 0 && size_t(index) < m_ButtonObjects.size() ? m_ButtonObjects[size_t(index)] : Handle<Node>();
}

Handle<Node> CMonadGateScene::GetSingularityTransform(int index) const {
    return index >= 0 && size_t(index) < m_SingularityButtonObjects.size() ? m_SingularityButtonObjects[size_t(index)]
                                                                           : Handle<Node>();
}

void CMonadGateScene::ShowLobbyEffects(bool singularity, bool show) {
    ShowAll(singularity ? m_SingularityLobbyEffect : m_LobbyEffect, show);
}

void CMonadGateScene::ShowLobbyToNodeEffect(bool singularity, bool show) {
    if (const Handle<Node>& effect = singularity ? m_SingularityLobbyToNodeEffect : m_LobbyToNodeEffect)
        effect->SetActive(show);
}

bool CMonadGateScene::IsHeadingFor(Mode mode) const {
    // Without a camera controller this is false, which fits MoveCamera: there the arrival has
    // already run inside the call.
    return m_CameraController && m_CameraController->CameraMode() == mode && m_CameraController->m_EndCallback;
}

bool CMonadGateScene::IsLobbyToNodeEffectShown(bool singularity) const {
    const Handle<Node>& effect = singularity ? m_SingularityLobbyToNodeEffect : m_LobbyToNodeEffect;
    // Without an effect in the hall there is nothing to wait for.
    return !effect || effect->IsActive();
}
