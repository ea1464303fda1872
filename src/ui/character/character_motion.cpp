/*
 * Plays a lobby motion on the model of the detail view and lets the flag m_bPlayingLobbyMotion
 * refuse another until it ends. A touch clears the flag from a coroutine that polls the model,
 * while the level-up clears it from the model's finish event, whose subscription is held until
 * then. Open stores the hero before it opens the window, because OnOpen takes no argument and
 * reads the hero back from the member.
 */
#include "ui/character/character_motion.h"

#include "assets/voice_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "ui/framework/top_menu.h"

namespace {

Handle<CLobbyCharacterController> MotionView() {
    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    return scene ? scene->DetailViewCharacter() : nullptr;
}

Handle<CCharacter> MotionModel() {
    const auto view = MotionView();
    return view ? view->Character() : nullptr;
}

}  // namespace

void CUICharacterMotion::MakeTopMenuMask() { m_maskTopMenuHashSet = {TOPMENU_MASKTYPE::TT_BACK}; }

bool CUICharacterMotion::IsDetailViewCharacterReady() { return bool(MotionModel()); }

void CUICharacterMotion::Open(const Shared<CCharacterData>& character) {
    m_TargetCharacter = character;
    OpenUI();
}

void CUICharacterMotion::OnOpen() { SetData(m_TargetCharacter); }

void CUICharacterMotion::SetData(const Shared<CCharacterData>& character) {
    m_TargetCharacter = character;
    // The button is optional in the layout, hence the null test. A null hero hides it.
    if (m_LobbyTouch02Button) m_LobbyTouch02Button->SetActive(character && !character->IsLobbyTouchClipSame());
}

void CUICharacterMotion::OnClickLobbyTouch01() { PlayLobbyTouch(ANIMATION_TYPE::LOBBY_TOUCH_01); }

void CUICharacterMotion::OnClickLobbyTouch02() { PlayLobbyTouch(ANIMATION_TYPE::LOBBY_TOUCH_02); }

void CUICharacterMotion::PlayLobbyTouch(ANIMATION_TYPE type) {
    if (m_bPlayingLobbyMotion) return;
    const auto view = MotionView();
    if (!view) return;
    m_bPlayingLobbyMotion = true;
    view->PlayAnimationLeaderExpression(type, false);
    Run(CoWaitLobbyTouchFinish());
}

Routine CUICharacterMotion::CoWaitLobbyTouchFinish() {
    // Polling starts one frame after the request, so a model that reports the touch only from the
    // next frame on is not taken for finished.
    co_await NextFrame();
    // Without a model the wait ends at once, and the flag is still cleared.
    const Handle<CCharacter> model = MotionModel();
    while (model && model->IsPlayingLobbyTouch()) co_await NextFrame();
    m_bPlayingLobbyMotion = false;
}

void CUICharacterMotion::OnClickLobbyLvUp() {
    if (m_bPlayingLobbyMotion || !IsDetailViewCharacterReady()) return;
    m_bPlayingLobbyMotion = true;
    if (const auto selected = CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectedCharacterUID)) {
        if (const auto voices = CVoiceManager::Instance())
            voices->PlaySoundVoicePrevStop(selected->VoiceCharacterID(), VOICE_TYPE::VT_LOBBY_LVUP);
    }
    // Subscribed before the animation starts, so a finish signalled early is not missed.
    m_LobbyMotionFinish = MotionModel()->OnLobbyMotionFinish.Subscribe([this] { OnLobbyLvUpFinish(); });
    MotionView()->PlayAnimationLeaderExpression(ANIMATION_TYPE::LOBBY_LVUP, false);
}

void CUICharacterMotion::OnLobbyLvUpFinish() {
    UnsubscribeLobbyMotionFinish();
    m_bPlayingLobbyMotion = false;
}

void CUICharacterMotion::UnsubscribeLobbyMotionFinish() { m_LobbyMotionFinish.Reset(); }

void CUICharacterMotion::ResetToLobbyIdle() {
    if (!IsDetailViewCharacterReady()) return;
    MotionModel()->IsLeaderExpression = false;
    MotionView()->PlayAnimation(ANIMATION_TYPE::LOBBY_STAND);
}

void CUICharacterMotion::OnClose() {
    UnsubscribeLobbyMotionFinish();
    // The flag is read before it is cleared, since it tells whether the model was left in the
    // middle of a motion.
    if (m_bPlayingLobbyMotion) ResetToLobbyIdle();
    m_bPlayingLobbyMotion = false;
}
