// How a lobby character answers a touch, and how the detail view turns its model.

#include "base/format.h"
#include "battle/rules/formula.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "scenes/special_lobby.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/trust/trust_main.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// PlaySpecialTouch uses the number of these states as a range of indexes from 0, so a model's
// touch states have to be present without gaps: a count of 2 stands for the first two.
constexpr std::array<std::string_view, 3> k_TouchStates{"Special_Lobby_Touch_01", "Special_Lobby_Touch_02",
                                                        "Special_Lobby_Touch_03"};
// The place in this array is the touch index that the stand stands for, so the order has to match
// k_TouchStates.
constexpr std::array<std::string_view, 3> k_StandStates{"Special_Lobby_Stand_2_1", "Special_Lobby_Stand_2_2",
                                                        "Special_Lobby_Stand_2_3"};
constexpr std::string_view k_BaseLayer = "Base Layer";

// The ids 3 and 7 give "3,7". An empty list gives an empty text, so the caller writes "null" for
// it itself.
std::string JoinIds(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

}  // namespace

// A call that succeeds also spends the tap, so callers ask for it after their other conditions. A
// refused call does not lengthen the wait: after a tap at 10.0, one at 10.3 is refused and one at
// 10.5 passes.
bool CLobbyCharacterController::TryEnterPointerClick() {
    const double now = Time::UnscaledNow();
    if (now < m_fNextPointerClickTime) return false;
    m_fNextPointerClickTime = now + TouchDelay;
    return true;
}

void CLobbyCharacterController::OnPointerClick(const PointerEvent&) {
    if (!m_Character || CUIManager::Instance().IsBlocked()) return;
    switch (m_eMode) {
        case MODE::MAIN_LOBBY: {
            // A set callback comes before every lobby reaction, the special lobby's included.
            if (OnClickCharacter) {
                if (!TryEnterPointerClick()) return;
                // The call goes through a copy, so the function stays alive even if it replaces or
                // clears OnClickCharacter while it runs.
                const auto callback = OnClickCharacter;
                return callback(GetID());
            }
            const CLobbyCustom& custom = CPlayer::LobbyCustom();
            // A picture background shows no characters to touch.
            if (custom.HasSideStoryLobby() || custom.HasEventLobby() || custom.HasStoryLobby()) return;
            if (custom.HasSpecialLobby()) return PlaySpecialTouch();
            return PlayTouchReaction();
        }
        case MODE::DETAIL_VIEW: {
            CUIManager& ui = CUIManager::Instance();
            if (ui.IsSameCurrentTopMenuWindow("CUICharacterInfo")) {
                // As the trust button does: the trust window takes the model over from the information window.
                if (TryEnterPointerClick())
                    if (const auto info = ui.GetUI<CUICharacterInfo>()) info->OnClickTrust();
            } else if (ui.IsSameCurrentTopMenuWindow("CUITrustMain") && CLobbyScene::Instance()) {
                const Handle<CLobbyCameraController> camera = ui.GetLobbyCamera();
                // A tap during a camera drag is dropped before TryEnterPointerClick, so it does
                // not delay the next real tap.
                if (camera && camera->IsDrag) return;
                // A trust window still loading takes no tap, and the tap is not spent on it.
                if (ui.IsLoaded<CUITrustMain>() && TryEnterPointerClick())
                    if (const auto trust = ui.GetUI<CUITrustMain>()) trust->PlayRandomVoice();
            }
            return;
        }
        case MODE::BATTLEPASS: return PlayTouchReaction();
        default: return;
    }
}

void CLobbyCharacterController::PlayTouchReaction() {
    if (!TryEnterPointerClick()) return;
    PauseLobbyIdleVoice();
    // A roll of 51 or more picks the first reaction, a lower one the second.
    const bool first = CFormula::GetRandomRange(1, 100) >= 51;
    PlayAnimationLeaderExpression(first ? ANIMATION_TYPE::LOBBY_TOUCH_01 : ANIMATION_TYPE::LOBBY_TOUCH_02, false);
}

// The limit here is the lobby's in-progress flag and not TryEnterPointerClick: the flag is set
// once a touch has started, and further taps are refused until it is cleared elsewhere.
void CLobbyCharacterController::PlaySpecialTouch() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby || lobby->m_InProgressSpecialLobbyTouch || CUIManager::Instance().IsOpen("CUILobbyCustom")) return;
    const CSpecialLobbyData::CSpecialLobbySettings* setting = lobby->GetCurrentSpecialLobbySetting();
    if (!setting) return;

    const int count = GetSpecialLobbyTouchCount();
    // Leaving here keeps a count of 0 away from the index arithmetic below, where the random range
    // would end at -1, and leaves the flag down, since no animation starts.
    if (count == 0) {
        const Handle<Animator> animator = m_Character->Animator();
        const std::string controller =
            animator && animator->Controller() ? std::string(animator->Controller().Name()) : "null";
        CDebug::LogWarning(
            Format("lobbyTouchCount is 0 : CharID={0}", GetID()) +
            Format(", ModelID={0}", m_Character->CharacterData ? m_Character->CharacterData->GetChracterModelID() : 0) +
            ", AC=" + controller + Format(", SettingIndex={0}", lobby->SpecialLobbySettingIndex()) + ", LobbyCharIDs=" +
            (lobby->SpecialLobbyCharIDs().empty() ? "null" : JoinIds(lobby->SpecialLobbyCharIDs())));
        lobby->m_InProgressSpecialLobbyTouch = false;
        return;
    }

    // A circled setting plays the touches in turn, with the position kept in the lobby; any other
    // setting draws one at random and stores no position.
    if (setting->IsCircledTouch) {
        // The stand now on the model overrides the stored index, so the touch fits the pose it
        // starts from. When no special stand is showing, the stored index is used.
        SyncSpecialLobbyTouchIndexToAnimatorState();
        const int current = lobby->m_nSpecialLobbyCurrentTouchIndex;
        // With a count of 3 the index runs 0, 1, 2 and back to 0; with a count of 1 it stays 0.
        const int next = current + 1 >= count ? 0 : current + 1;
        m_Character->SetNoGravity(true);
        if (const Handle<Animator> animator = m_Character->Animator()) {
            animator->SetBool("IsLobby", false);
            animator->SetBool("IsAir", false);
        }
        PauseLobbyIdleVoice();

        // A touch that has a second form plays it about half the time, and then the number stays.
        const auto type = ANIMATION_TYPE(current + int(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_01));
        // The second form is found by its enumerator's name: index 1 gives SPECIAL_LOBBY_TOUCH_02
        // and so looks for SPECIAL_LOBBY_TOUCH_02_1. The addition above relies on the touch
        // enumerators having consecutive values.
        const std::optional<ANIMATION_TYPE> second = ParseEnum<ANIMATION_TYPE>(EnumName(type) + "_1");
        // Both the animator state and the enumerator must exist. Index 1 asks for the state
        // "Special_Lobby_Touch_02_1", and the roll is made only when both are there.
        if (m_Character->HasState(k_BaseLayer, Format("Special_Lobby_Touch_{0:D2}_1", current + 1)) && second &&
            CFormula::GetRandomRange(1, 100) <= 50) {
            PlayAnimationLeaderExpression(*second, false);
        } else {
            PlayAnimationLeaderExpression(type, false);
            // The index moves on as the touch starts, not when it ends, so from here on it names
            // the following touch.
            lobby->m_nSpecialLobbyCurrentTouchIndex = next;
        }
    } else {
        // The upper bound is the last valid index, 2 for a count of 3.
        const int touch = CFormula::GetRandomRange(0, count - 1);
        PauseLobbyIdleVoice();
        PlayAnimationLeaderExpression(ANIMATION_TYPE(touch + int(ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_01)), false);
    }
    lobby->m_InProgressSpecialLobbyTouch = true;
}

// A stored -1 means not counted yet. Without a model the answer is 0 but is not stored, so the
// count is still made once a model is there. A new model needs the field back at -1, or it would
// answer with the old model's count.
int CLobbyCharacterController::GetSpecialLobbyTouchCount() {
    if (m_nSpecialLobbyTouchCount >= 0) return m_nSpecialLobbyTouchCount;
    if (!m_Character) return 0;
    m_nSpecialLobbyTouchCount = int(std::ranges::count_if(
        k_TouchStates, [&](std::string_view state) { return m_Character->HasState(k_BaseLayer, state); }));
    return m_nSpecialLobbyTouchCount;
}

// The result counts from 0, so "Special_Lobby_Stand_2_2" gives 1.
int CLobbyCharacterController::GetSpecialLobbyStandIndex(const AnimatorStateInfo& state) {
    for (int index = 0; index < int(k_StandStates.size()); ++index)
        if (state.IsName(AnimatorId(k_StandStates[index]))) return index;
    return -1;
}

int CLobbyCharacterController::GetCurrentSpecialLobbyStandIndex() const {
    const Handle<Animator> animator = m_Character ? m_Character->Animator() : nullptr;
    if (!animator) return -1;
    // During a transition the current state is the one being left, so the coming state is asked
    // first. If that is no special stand, the current one still counts.
    if (animator->IsInTransition()) {
        const int next = GetSpecialLobbyStandIndex(animator->NextState());
        if (next != -1) return next;
    }
    return GetSpecialLobbyStandIndex(animator->CurrentState());
}

int CLobbyCharacterController::SyncSpecialLobbyTouchIndexToAnimatorState() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return -1;
    const int index = GetCurrentSpecialLobbyStandIndex();
    // Any state other than a special stand leaves the lobby's index alone, so the turn order
    // survives idle and touch animations.
    if (index != -1) lobby->m_nSpecialLobbyCurrentTouchIndex = index;
    return index;
}

// The two values belong together; -1 in both means that nothing is pending.
void CLobbyCharacterController::SetPendingSpecialLobbyTouchState(int index, int sequenceStep) {
    m_nPendingSpecialLobbyTouchIndex = index;
    m_nPendingSpecialLobbyTouchSequenceStep = sequenceStep;
}

void CLobbyCharacterController::ResetSpecialLobbyTouchClickDelay() {
    // Unscaled time has always reached 0, so the next tap passes at once.
    m_fNextPointerClickTime = 0;
    for (const Handle<CSpecialLobbyTouchItem>& item : m_SpecialLobbyTouchItems)
        if (item) item->ResetPointerClickDelay();
}

// The full reset: besides the pending pair and the delay it also forgets how far a touch sequence
// has come.
void CLobbyCharacterController::ResetSpecialLobbyTouchState() {
    m_nPendingSpecialLobbyTouchIndex = -1;
    m_nPendingSpecialLobbyTouchSequenceStep = -1;
    m_nSpecialLobbyTouchSequenceIndex = -1;
    m_nSpecialLobbyTouchSequenceStep = 0;
    ResetSpecialLobbyTouchClickDelay();
}

// Unlike ResetSpecialLobbyTouchState, this keeps the sequence index and step. It does not clear
// the lobby's in-progress flag either.
void CLobbyCharacterController::OnSpecialLobbyTouchFinish() {
    m_nPendingSpecialLobbyTouchIndex = -1;
    m_nPendingSpecialLobbyTouchSequenceStep = -1;
    ResetSpecialLobbyTouchClickDelay();
}

// The detail view's turning

void CLobbyCharacterController::Rotate(float degrees) {
    if (m_eMode != MODE::DETAIL_VIEW || !m_Character) return;
    const Handle<Node> model = m_Character->GetNode();
    // The turn is multiplied on the right, so it is about the model's own up axis; on the left it
    // would be about the world's, and a tilted model would swing.
    model->SetRotation(model->Rotation() * glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)));
}

void CLobbyCharacterController::ResetRotation() {
    if (m_eMode != MODE::DETAIL_VIEW || !m_Character) return;
    const Handle<Node> model = m_Character->GetNode();
    // Front is the rotation of the holder's node. It is read once here, so a holder that turns
    // during the half second is not followed.
    Tweens::Rotate(model, EulerAngles(GetNode()->Rotation()), 0.5f).SetEase(Ease::InOutSine);
}

void CDetailViewLongPressRotateHandler::OnPointerDown(const PointerEvent&) {
    const CUIManager& ui = CUIManager::Instance();
    // A press outside these two windows leaves m_bPointerDown false, and OnDrag then ignores its
    // movement.
    if (!ui.IsOpen("CUICharacterInfo") && !ui.IsOpen("CUICharacterMotion")) return;
    m_bPointerDown = true;
    m_bRotateEnabled = false;
    m_fPressStartTime = float(Time::Now());
}

void CDetailViewLongPressRotateHandler::OnDrag(const PointerEvent& event) {
    if (!m_bPointerDown) return;
    if (!m_bRotateEnabled) {
        // With a hold time of 0.3, a press at 5.0 ignores a drag at 5.2 and turns from one at 5.4.
        // The earlier movement is not made up for, as only each event's own delta is used. Once
        // passed, the test is not repeated until the next press.
        if (float(Time::Now()) - m_fPressStartTime < m_fLongPressHoldTime) return;
        m_bRotateEnabled = true;
    }
    // A turning drag is no tap. The event is the pointer's own state, lent to the handlers.
    const_cast<PointerEvent&>(event).EligibleForClick = false;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // A drag of 10 to the right at a sensitivity of 2 turns the model by -20 degrees.
    if (lobby && lobby->DetailViewCharacter())
        lobby->DetailViewCharacter()->Rotate(m_fRotateSensitivity * -event.Delta.x);
}

void CDetailViewLongPressRotateHandler::OnPointerUp(const PointerEvent&) {
    m_bPointerDown = false;
    m_bRotateEnabled = false;
}

void CDetailViewLongPressRotateHandler::OnPointerClick(const PointerEvent& event) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    const Handle<CLobbyCharacterController> holder = lobby ? lobby->DetailViewCharacter() : nullptr;
    if (!holder) return;
    // The area itself is among what the pointer meets, so all hits are searched for one whose
    // parents lead to this holder. The first match ends the search, so a tap is passed on once at
    // most, and the holder still applies its own mode and delay checks.
    for (const PointerHit& hit : GetSystem<PointerSystem>().RaycastAll(event.Position)) {
        if (hit.Target && hit.Target->GetComponentInParent<CLobbyCharacterController>() == holder)
            return holder->OnPointerClick(event);
    }
}
