#include "features/lobby/lobby_character_controller.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "data/templet_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/random.h"
#include "engine/world/model.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "scenes/special_lobby.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The flags that say which of the lobby's stands the model keeps.
constexpr std::array<std::string_view, 3> LobbyFlags{"IsLobby", "IsLobbySit", "IsSpecialLobby"};

int ModelIdOf(int characterId) {
    const auto record = CTempletManager::Instance().GetCharacterTemplet(characterId);
    return record && record->ModelID != 0 ? record->ModelID : characterId;
}

bool IsTouchState(const Handle<Animator>& animator) {
    if (!animator) return false;
    const std::string clip = animator->CurrentClipName();
    const AnimatorStateInfo state = animator->IsInTransition() ? animator->NextState() : animator->CurrentState();
    for (const char* name : {"Lobby_Touch_01", "Lobby_Touch_02", "Special_Lobby_Touch_01", "Special_Lobby_Touch_02",
                             "Special_Lobby_Touch_03"}) {
        if (state.IsName(AnimatorId(name))) return true;
    }
    return false;
}

}  // namespace

void CLobbyCharacterController::LoadCharacterByUID(int64_t uid, std::string_view animation, bool isolate) {
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().Datas.ValueOr(uid);
    if (!character) {
        CDebug::Log(Format("CharacterData not found!! [{0}]", uid));
        return;
    }
    LoadCharacterByID(character->ID(), animation, isolate);
    if (m_Character) m_nCharacterUID = uid;
}

void CLobbyCharacterController::LoadCharacterByID(int id, std::string_view animation, bool, bool useLobbyAnimator) {
    if (id == 0) return;
    RemoveCharacter();

    const int model = ModelIdOf(id);
    const std::string bundle = Format("{0}/{1}", BundleNames::Character_PC, model);
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    const Asset<Model> asset = resources->LoadAsset<Model>(bundle, Format("Model_{0}", model));
    if (!asset) {
        CDebug::Log(Format("The model of character {0} is not there", id));
        return;
    }

    m_Character = Node::Create(Format("Character_{0}", id), GetNode());
    asset->Instantiate(m_Character);
    m_Animator = m_Character->AddComponent<Animator>();
    Asset<AnimatorController> controller;
    if (useLobbyAnimator) controller = resources->LoadAsset<AnimatorController>(bundle, Format("AC_{0}_Lobby", model));
    if (!controller) controller = resources->LoadAsset<AnimatorController>(bundle, Format("AC_{0}", model));
    m_Animator->SetController(controller);
    m_nCharacterID = id;
    m_nCharacterUID = 0;
    PlayAnimation(animation);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetEnableDetailViewEffect(true);
}

void CLobbyCharacterController::RemoveCharacter() {
    if (m_Character) m_Character->DestroyNow();
    m_Character = nullptr;
    m_Animator = nullptr;
    m_nCharacterID = 0;
    m_nCharacterUID = 0;
    m_bAniAfterExpression = false;
    ResetSpecialLobbyTouchState();
}

void CLobbyCharacterController::SetLobbyCustomCharacter() {
    // Models here have no body of their own, so nothing pulls them down; the slot's node is where they stand.
    if (m_Character) m_Character->SetLocalPosition(Vec3{0});
}

void CLobbyCharacterController::SetCharacterExpressionByUID(int64_t uid) {
    if (!CPlayer::CharacterInventory().Datas.ValueOr(uid)) return;
    // The representative expression is the model's resting face.
    if (m_Animator) m_Animator->SetTrigger("Idle");
}

void CLobbyCharacterController::SetRenderObjectActive(bool active) {
    if (m_Character) m_Character->SetActive(active);
}

void CLobbyCharacterController::SetTouchColliderActive(bool active) {
    if (m_TouchCollider) m_TouchCollider->SetEnabled(active);
    if (active) return;
    for (const Handle<CSpecialLobbyTouchItem>& item : m_SpecialLobbyTouchItems)
        if (item) item->GetNode()->SetActive(false);
}

void CLobbyCharacterController::PlayAnimation(std::string_view animation) {
    if (!m_Animator || animation.empty()) return;
    const bool isFlag = std::ranges::find(LobbyFlags, animation) != LobbyFlags.end();
    if (!isFlag) return m_Animator->SetTrigger(AnimatorId(animation));
    for (std::string_view flag : LobbyFlags) m_Animator->SetBool(AnimatorId(flag), flag == animation);
}

void CLobbyCharacterController::ResetSpecialLobbyTouchState() {
    m_fNextPointerClickTime = 0;
    for (const Handle<CSpecialLobbyTouchItem>& item : m_SpecialLobbyTouchItems)
        if (item) item->ResetPointerClickDelay();
}

int CLobbyCharacterController::SyncSpecialLobbyTouchIndexToAnimatorState() {
    if (!m_Animator) return -1;
    const AnimatorStateInfo state = m_Animator->IsInTransition() ? m_Animator->NextState() : m_Animator->CurrentState();
    constexpr std::array<const char*, 3> Stands{"Special_Lobby_Stand_2_1", "Special_Lobby_Stand_2_2",
                                                "Special_Lobby_Stand_2_3"};
    for (int index = 0; index < int(Stands.size()); ++index) {
        if (!state.IsName(AnimatorId(Stands[index]))) continue;
        if (const auto lobby = CLobbyScene::Instance()) lobby->m_nSpecialLobbyCurrentTouchIndex = index;
        return index;
    }
    return -1;
}

void CLobbyCharacterController::OnPointerClick(const PointerEvent&) {
    if (!m_Character || CUIManager::Instance().IsBlocked()) return;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby) return;

    const CLobbyCustom& custom = CPlayer::LobbyCustom();
    if (custom.HasSideStoryLobby() || custom.HasEventLobby() || custom.HasStoryLobby()) return;
    if (lobby->IsSpecialLobby()) return OnSpecialLobbyTouch();

    if (Time::UnscaledNow() < m_fNextPointerClickTime) return;
    m_fNextPointerClickTime = Time::UnscaledNow() + TouchDelay;
    PlayLobbyTouch();
}

void CLobbyCharacterController::PlayLobbyTouch() {
    if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->PauseLobbyIdleVoice();
    PlayAnimation(Random::Presentation().Range(0, 2) == 0 ? "LobbyTouch01" : "LobbyTouch02");
    Run([](Handle<CLobbyCharacterController> self) -> Routine {
        co_await NextFrame();
        co_await Until([self] { return !self || !IsTouchState(self->m_Animator); });
        if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->ResumeLobbyIdleVoice();
    }(Handle<CLobbyCharacterController>(this)));
}

void CLobbyCharacterController::OnSpecialLobbyTouch() {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (lobby->m_InProgressSpecialLobbyTouch) return;
    const auto setting = lobby->GetCurrentSpecialLobbySetting();
    const int touch = setting && setting->IsCircledTouch ? lobby->m_nSpecialLobbyCurrentTouchIndex
                                                         : Random::Presentation().Range(0, 3);
    if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->PauseLobbyIdleVoice();
    PlayAnimation(Format("SpecialLobbyTouch{0:D2}", touch + 1));
    if (setting && setting->IsCircledTouch) lobby->m_nSpecialLobbyCurrentTouchIndex = (touch + 1) % 3;
    lobby->m_InProgressSpecialLobbyTouch = true;

    Run([](Handle<CLobbyCharacterController> self) -> Routine {
        co_await NextFrame();
        co_await Until([self] { return !self || !IsTouchState(self->m_Animator); });
        if (const auto scene = CLobbyScene::Instance()) scene->m_InProgressSpecialLobbyTouch = false;
        if (self) self->ResetSpecialLobbyTouchState();
        if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->ResumeLobbyIdleVoice();
    }(Handle<CLobbyCharacterController>(this)));
}

void CLobbyCharacterController::OnDestroy() { m_Character = nullptr; }
