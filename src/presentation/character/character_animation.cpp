/*
 * Drives a character's animator and the reactions tied to it. Requests reach PlayAnimation, which
 * turns an animation type into a held bool or a one-shot trigger on m_Animator; special touches
 * and the normal beat attack go through helpers that refuse a restart or pick a variant.
 * OnStateChanged answers the move from one state to the next by updating blinking, lobby voice,
 * special touch progress and m_StateData. The touch state hashes serve both halves: they block a
 * repeated touch and detect the end of one. The other methods answer queries or pass look changes
 * to the renderer, summon manager and face controller.
 */
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/character/summon_manager.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"

#include <algorithm>
#include <array>

namespace {

// These are hashes of state names, to be compared with a state's NameHash. The triggers that start
// the touches are separate m_Hash members, so a touch state added to the animator has to be listed
// here as well, or the queries below will not recognise it.
constexpr std::array<int, 2> k_PlainTouchStates = {AnimatorHash("Lobby_Touch_01"), AnimatorHash("Lobby_Touch_02")};
constexpr std::array<int, 6> k_SpecialTouchStates = {
    AnimatorHash("Special_Lobby_Touch_01"),   AnimatorHash("Special_Lobby_Touch_02"),
    AnimatorHash("Special_Lobby_Touch_03"),   AnimatorHash("Special_Lobby_Touch_01_1"),
    AnimatorHash("Special_Lobby_Touch_02_1"), AnimatorHash("Special_Lobby_Touch_03_1")};

// A linear search, which is enough for lists this short. It also matches trigger parameters
// against m_HashLobbyBeatAttackNormals, so it must not assume that the hashes are state names.
bool Contains(std::span<const int> hashes, int hash) { return std::ranges::find(hashes, hash) != hashes.end(); }

bool InLobby() { return CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOBBY; }

}  // namespace

// Queries

bool CCharacter::IsPlainLobbyTouchStateHash(int hash) const { return Contains(k_PlainTouchStates, hash); }

bool CCharacter::IsSpecialLobbyTouchStateHash(int hash) const { return Contains(k_SpecialTouchStates, hash); }

// Plain and special touches are kept in separate lists because they are guarded and finished
// differently; this union serves the idle voice, which resumes after either kind.
bool CCharacter::IsLobbyTouchStateHash(int hash) const {
    return IsPlainLobbyTouchStateHash(hash) || IsSpecialLobbyTouchStateHash(hash);
}

// During a transition the state being entered is judged, not the one being left. A touch that is
// blending out to idle therefore already reads as finished, and one that is blending in already
// reads as playing.
bool CCharacter::IsPlayingLobbyTouch() const {
    if (!m_Animator) return false;
    const AnimatorStateInfo shown = m_Animator->IsInTransition() ? m_Animator->NextState() : m_Animator->CurrentState();
    return IsPlainLobbyTouchStateHash(shown.NameHash);
}

// Follows the same transition rule as IsPlayingLobbyTouch, but against the special list, so a
// plain touch gives false here.
bool CCharacter::IsPlayingSpecialLobbyTouch() const {
    if (!m_Animator) return false;
    const AnimatorStateInfo shown = m_Animator->IsInTransition() ? m_Animator->NextState() : m_Animator->CurrentState();
    return IsSpecialLobbyTouchStateHash(shown.NameHash);
}

// Looks for the full path first, so layer "Base" and state "Idle" are tried as "Base.Idle". The
// bare state name is accepted as a second try just for the layer named by AnimatorLayerName; on
// another layer it could match a state that belongs elsewhere.
bool CCharacter::HasState(std::string_view layerName, std::string_view stateName) const {
    if (!m_Animator || !m_Animator->Controller()) return false;
    return m_Animator->HasState(AnimatorId(std::string(layerName) + "." + std::string(stateName))) ||
           (layerName == AnimatorLayerName && m_Animator->HasState(AnimatorId(stateName)));
}

// "NONE" stands both for a character without an animator and for an animator whose current clip
// has no name, so the result is never empty.
std::string CCharacter::GetAnimatorClipNameForDebug() const {
    if (!m_Animator) return "NONE";
    const std::string name = m_Animator->CurrentClipName();
    return name.empty() ? "NONE" : name;
}

// Playing

void CCharacter::PlayAnimation(ANIMATION_TYPE type, bool flag) {
    // Without an animator the whole request is dropped, including its side effects such as
    // stopping a voice or hiding entry effects.
    if (!m_Animator) return;
    ::Animator& animator = *m_Animator;
    const auto trigger = [&](int hash) { animator.SetTrigger(hash); };
    const auto entryJiggle = [&] {
        // The entry animations take their jiggle bone setting from the character's data; without
        // data the present setting is left as it is.
        if (CharacterData) SetJiggleBoneEnable(CharacterData->UseEntryJIggleBone());
    };
    // The first eight cases write a bool that stays until it is set again, so the caller has to
    // pass false to leave the state. The cases after them fire triggers or call helpers and ignore
    // flag.
    switch (type) {
        case ANIMATION_TYPE::LOBBY_STAND: animator.SetBool(m_HashIsLobby, flag); break;
        case ANIMATION_TYPE::LOBBY_SIT: animator.SetBool(m_HashIsLobbySit, flag); break;
        case ANIMATION_TYPE::BATTLE_TURN: animator.SetBool(m_HashIsTurn, flag); break;
        case ANIMATION_TYPE::BATTLE_BACK_VIEW: animator.SetBool(m_HashIsBackView, flag); break;
        case ANIMATION_TYPE::BATTLE_CHAIN_READY: animator.SetBool(m_HashIsChainReady, flag); break;
        case ANIMATION_TYPE::BATTLE_STUN: animator.SetBool(m_HashIsStun, flag); break;
        case ANIMATION_TYPE::BATTLE_BREAK: animator.SetBool(m_HashIsBreak, flag); break;
        case ANIMATION_TYPE::DIALOG_STAND: animator.SetBool(m_HashIsDialog, flag); break;
        case ANIMATION_TYPE::LOBBY_ENTRY:
            CSoundManager::Instance()->StopPrevSoundVoice();
            trigger(m_HashLobbyEntry);
            break;
        case ANIMATION_TYPE::LOBBY_GACHA_ENTRY:
            entryJiggle();
            trigger(m_HashLobbyGachaEntry);
            break;
        case ANIMATION_TYPE::LOBBY_LVUP: trigger(m_HashLobbyLVUP); break;
        case ANIMATION_TYPE::LOBBY_STORE_LVUP: trigger(m_HashLobbyStoreLVUP); break;
        case ANIMATION_TYPE::DIALOG_LVUP: trigger(m_HashDialogLvUp); break;
        case ANIMATION_TYPE::LOBBY_TOUCH_01:
        case ANIMATION_TYPE::LOBBY_TOUCH_02:
            // A repeated touch is dropped while a plain touch is the current state, before the
            // voice is stopped, so the running touch keeps its line. A state that is still being
            // blended into is not looked at here, unlike in PlaySpecialLobbyTouchAnimation.
            if (IsPlainLobbyTouchStateHash(animator.CurrentState().NameHash)) break;
            CVoiceManager::Instance()->StopLobbyPrevSoundVoice(ID());
            trigger(type == ANIMATION_TYPE::LOBBY_TOUCH_01 ? m_HashLobbyTouch01 : m_HashLobbyTouch02);
            break;
        case ANIMATION_TYPE::BATTLE_ENTRY:
            // Jiggle bones and entry effects are put in order before the trigger is set, so the
            // entry starts from the prepared model.
            entryJiggle();
            HideEntryEffects();
            trigger(m_HashBattleEntry);
            break;
        case ANIMATION_TYPE::BATTLE_RESULT_WIN: trigger(m_HashBattleResultWin); break;
        case ANIMATION_TYPE::BATTLE_APPROACH: trigger(m_HashApproach); break;
        case ANIMATION_TYPE::BATTLE_RETURN: trigger(m_HashReturn); break;
        case ANIMATION_TYPE::BATTLE_BREAK_ENTRY: trigger(m_HashBreakEntry); break;
        // Although the member's name reads like a bool, it is fired as a trigger; passing flag as
        // false does not leave the special lobby stand.
        case ANIMATION_TYPE::SPECIAL_LOBBY_STAND: trigger(m_HashIsSpecialLobby); break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_01:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch01);
            break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_02:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch02);
            break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_03:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch03);
            break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_01_1:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch01_1);
            break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_02_1:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch02_1);
            break;
        case ANIMATION_TYPE::SPECIAL_LOBBY_TOUCH_03_1:
            PlaySpecialLobbyTouchAnimation(type, m_HashSpecialLobbyTouch03_1);
            break;
        case ANIMATION_TYPE::LOBBY_BEAT_ENTRY: trigger(m_HashBeatEntry); break;
        case ANIMATION_TYPE::LOBBY_BEAT_ATTACK_READY: trigger(m_HashBeatAttackReady); break;
        case ANIMATION_TYPE::LOBBY_BEAT_ATTACK_NORMAL: PlayBeatAttackNormal(); break;
        case ANIMATION_TYPE::LOBBY_BEAT_ATTACK_HOLD:
            // Hold and release cancel each other's trigger. A trigger stays set until a transition
            // uses it, so a release left over from an earlier note could otherwise end the new
            // hold at once.
            animator.ResetTrigger(m_HashBeatAttackHoldRelease);
            trigger(m_HashBeatAttackHold);
            break;
        case ANIMATION_TYPE::LOBBY_BEAT_ATTACK_HOLD_RELEASE:
            animator.ResetTrigger(m_HashBeatAttackHold);
            trigger(m_HashBeatAttackHoldRelease);
            break;
        case ANIMATION_TYPE::LOBBY_BEAT_RESULT_FAIL: trigger(m_HashResultFail); break;
        case ANIMATION_TYPE::LOBBY_BEAT_RESULT_SUCCESS: trigger(m_HashResultSuccess); break;
        case ANIMATION_TYPE::LOBBY_BEAT_RESULT_PERFECT: trigger(m_HashResultPerfect); break;
        default: break;
    }
}

// Goes to a state by name on layer 0 instead of setting a parameter, so none of the guards, voice
// stops or entry preparations of the typed overload apply.
void CCharacter::PlayAnimation(std::string_view stateName) {
    if (m_Animator) m_Animator->Play(AnimatorId(stateName), 0);
}

// The animation type is accepted but unused; triggerHash alone decides which touch starts.
void CCharacter::PlaySpecialLobbyTouchAnimation(ANIMATION_TYPE, int triggerHash) {
    if (!m_Animator) return;
    // A touch still playing, or one that a transition is leading into, is not started over.
    if (IsSpecialLobbyTouchStateHash(m_Animator->CurrentState().NameHash) ||
        (m_Animator->IsInTransition() && IsSpecialLobbyTouchStateHash(m_Animator->NextState().NameHash)))
        return;
    // Done after the guard, so a refused touch does not cut off the voice of the touch that is
    // still running.
    CVoiceManager::Instance()->StopLobbyPrevSoundVoice(ID());
    m_Animator->SetTrigger(triggerHash);
}

// Keeps a list of the beat attack triggers that the present controller really has. The list
// belongs to m_BeatAttackNormalController and is rebuilt when the animator gets another
// controller, since a different controller may offer other variants.
void CCharacter::RefreshBeatAttackNormalHashes() {
    if (!m_Animator) return;
    if (m_Animator->Controller() != m_BeatAttackNormalController) m_AvailableBeatAttackNormalHashes.clear();
    if (!m_Animator->Controller()) {
        m_BeatAttackNormalController = {};
        return;
    }
    // An empty list does not count as a finished cache: a controller without matching triggers is
    // scanned again on each call.
    if (m_Animator->Controller() == m_BeatAttackNormalController && !m_AvailableBeatAttackNormalHashes.empty()) return;
    m_BeatAttackNormalController = m_Animator->Controller();
    for (const AnimatorParameter& parameter : m_Animator->Parameters()) {
        // The type is tested as well as the hash because the chosen hash is later passed to
        // SetTrigger and ResetTrigger, which work on trigger parameters.
        if (parameter.Type == AnimatorParameterType::Trigger && Contains(m_HashLobbyBeatAttackNormals, parameter.Hash))
            m_AvailableBeatAttackNormalHashes.push_back(parameter.Hash);
    }
}

// Needs m_Animator to be set, which PlayAnimation has checked before calling. If the controller
// offers no variant, nothing is played.
void CCharacter::PlayBeatAttackNormal() {
    RefreshBeatAttackNormalHashes();
    if (m_AvailableBeatAttackNormalHashes.empty()) return;
    // The index must stay below the list's size: with three triggers the pick is 0, 1 or 2.
    const int picked = m_AvailableBeatAttackNormalHashes.at(
        size_t(Random::Presentation().Range(0, int(m_AvailableBeatAttackNormalHashes.size()))));
    // An earlier pick that no transition has used yet would still be pending, and could play a
    // second attack after this one, so the other variants are cleared first.
    for (const int hash : m_AvailableBeatAttackNormalHashes) {
        if (hash != picked) m_Animator->ResetTrigger(hash);
    }
    m_Animator->SetTrigger(picked);
}

// State changes

void CCharacter::OnStateChanged(STATE_TYPE from, STATE_TYPE to, int prevHash, int currentHash) {
    if (to != STATE_TYPE::ST_DAMAGE) {
        // Entering any state except damage while on the ground clears the gravity attenuation; in
        // the air it is kept.
        if (IsGrounded) m_fGravityAttenuation = 0;
        if (to == STATE_TYPE::ST_STAND_BLINK && from != STATE_TYPE::ST_STAND_BLINK && m_FaceController)
            m_FaceController->UseBlink = true;
    }
    // Stands outside the damage test above on purpose of order: going from the blinking stand into
    // ST_DAMAGE must switch blinking off too.
    if (from == STATE_TYPE::ST_STAND_BLINK && to != STATE_TYPE::ST_STAND_BLINK && m_FaceController)
        m_FaceController->UseBlink = false;

    if (InLobby()) {
        // Moving from one touch state straight to another does not count as an end. The idle voice
        // resumes when the touch list is left and the new state is an idle one.
        if (IsLobbyTouchStateHash(prevHash) && !IsLobbyTouchStateHash(currentHash) && IsLobbyIdleState(to))
            CVoiceManager::Instance()->ResumeLobbyIdleVoice();
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        if (lobby && lobby->IsSpecialLobby() && IsSpecialLobbyTouchStateHash(prevHash) &&
            !IsSpecialLobbyTouchStateHash(currentHash)) {
            // The finish is reported to the first special character, which need not be this one.
            // The progress flag below is cleared even when that list is empty, so that a touch
            // does not stay marked as running.
            if (!lobby->SpecialCharacters().empty() && lobby->SpecialCharacters().front())
                lobby->SpecialCharacters().front()->OnSpecialLobbyTouchFinish();
            lobby->m_InProgressSpecialLobbyTouch = false;
            CDebug::Log("터치빠짐(상태변경)");
        }
    }
    // Ends the action state that is still open. Its own ID is passed, so the comparison in
    // EventStateEnd matches; while events are postponed the call is queued instead and m_StateData
    // stays set.
    if (m_StateData) EventStateEnd(m_StateData->ID);
}

// Team and place

bool CCharacter::IsMyTeam() const {
    // In a realtime PvP battle that is not the player's own match, both sides give false, even the
    // one whose TeamType is USER. In all other cases the team type decides.
    const CDungeonScene* battle = CDungeonScene::Instance();
    if (!battle || !battle->IsPvpRealtime() || CPVPRealTimeManager::PRMInstance().CurrentMatchInfo().IsMyMatch())
        return TeamType == TEAM_TYPE::USER;
    return false;
}

Vec3 CCharacter::CharacterCenter() const { return m_CharacterController ? m_CharacterController->Center : Vec3(0); }

// Gives the offset from the character's node to the head, not a position. With the head at (1,
// 1.5, 0) and the node at (1, 0, 0) the result is (0, 1.5, 0); a zero vector means that no head is
// known.
Vec3 CCharacter::FaceCenter() const {
    if (!m_Render || !m_Render->m_HeadToward) return Vec3(0);
    return m_Render->m_HeadToward->Position() - GetNode()->Position();
}

std::vector<int> CCharacter::GetStatLog() const {
    return CharacterData ? CharacterData->GetALLStatLog() : std::vector<int>{};
}

// The search begins at the parent, so a controller on the character's own node is not found. Null
// means that the character is not held in a lobby slot.
Handle<CLobbyCharacterController> CCharacter::GetLobbyCharacterController() const {
    const Handle<Node> parent = GetNode()->Parent();
    return parent ? parent->GetComponentInParent<CLobbyCharacterController>(true) : nullptr;
}

// A character without a lobby holder may use camera effects; with one, the holder decides.
bool CCharacter::CanUseLobbyAnimationCameraEffect() const {
    const Handle<CLobbyCharacterController> holder = GetLobbyCharacterController();
    return !holder || holder->CanUseAnimationCameraEffect();
}

// Look

void CCharacter::SetRenderQueue(int threshold) {
    // The summon manager gets the threshold without a character, and gets it even when this
    // character has no renderer. RestoreRenderQueue undoes both parts and is the counterpart to
    // this call.
    if (m_Render) m_Render->SetRenderQueue(threshold);
    CSummonManager::Instance()->SetRenderQueueSummonObject(threshold);
}

void CCharacter::RestoreRenderQueue() {
    if (m_Render) m_Render->SetDefaultRenderQueue();
    CSummonManager::Instance()->RestoreRenderQueueSummonObject();
}

void CCharacter::SetExpression(EXPRESSION_TYPE eye, EXPRESSION_TYPE mouth, float duration) {
    if (m_FaceController) m_FaceController->SetFace(eye, mouth, duration);
}
