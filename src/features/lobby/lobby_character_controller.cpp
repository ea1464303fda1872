/*
 * Keeps one character model at a time under a holder node, for the lobby and the loading scene,
 * and poses, places, shows and hides it. A load that gets past its id or inventory check first
 * empties the holder through RemoveCharacter, then fetches the model and its animator controller,
 * either at once or across frames, and ends in SetLoadedModel, which fills m_Character. The other
 * methods work on m_Character and mostly do nothing while it is null, so after an asynchronous
 * load they must wait until it has finished. Placement measures the posed model, so it has to
 * follow the load and the mirroring. The overlap detector sits on the model itself and leaves with
 * it.
 */
#include "features/lobby/lobby_character_controller.h"

#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "battle/rules/formula.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_tables.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/special_lobby.h"
#include "ui/battle/hud.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Model "1001" gives "character/pc/1001". Preload and both load paths build the name here, so they
// all look in the same bundle.
std::string ControllerBundle(const std::string& modelID) { return "character/pc/" + modelID; }

// Null outside the loading scene; both callers test for that before using it.
Handle<Camera> LoadingModelCamera() {
    const Handle<CLoadingScene> loading = CLoadingScene::Instance();
    return loading ? loading->ModelCamera() : nullptr;
}

// Null when the model has no render part or no head node; SetPostionByScreenPos then measures from
// the model's own position instead.
Handle<Node> FindHeadBone(const CCharacter& model) {
    const Handle<CCharacterRender> render = model.Render();
    return render ? render->m_HeadToward : nullptr;
}

}  // namespace

// The overlap detector

void CLobbyCustomCharacterTriggerChecker::OnOverlap(const Handle<Collider>& other) {
    // The model's own parts do not count, nor do its holder's touch boxes, which it always stands in.
    const Handle<Node> holder = GetNode()->Parent();
    // The null test has to come first, since the rest reads the collider's node. A detector
    // without a parent has no holder, so IsChildOf is asked only when there is one.
    if (!other || other->GetNode() == holder || (holder && other->GetNode()->IsChildOf(holder))) return;
    // A collider is listed once however often it is reported, while the callback below runs on
    // each report that passes the filter.
    if (std::ranges::find(m_TriggerObjects, other) == m_TriggerObjects.end()) m_TriggerObjects.push_back(other);
    if (m_OnEnter) {
        // The call goes through a copy, so the callback may replace or clear m_OnEnter while it is
        // still running.
        const auto callback = m_OnEnter;
        callback();
    }
}

void CLobbyCustomCharacterTriggerChecker::OnTriggerExit(Handle<Collider> other) {
    std::erase(m_TriggerObjects, other);
    // A collider that is gone reads null here; it leaves no stale entry behind.
    std::erase_if(m_TriggerObjects, [](const Handle<Collider>& collider) { return !collider; });
    // One exit drops the callback even if other colliders are still listed; it must be set again
    // before a later overlap can call it.
    m_OnEnter = nullptr;
}

// Life

void CLobbyCharacterController::OnCreated() {
    // A holder without a touch plane (the detail view's) still goes back to where the scene put it, facing the same
    // way.
    m_DefaultPosition = GetNode()->LocalPosition();
    m_DefaultRotation = GetNode()->LocalRotation();
    // Without children m_PlaneCollider stays null, which is why each later use tests it first.
    if (GetNode()->ChildCount() == 0) return;
    // The plane is found by position, as the first child. It must therefore be in place before any
    // model is parented to the holder.
    const Handle<Node> plane = GetNode()->Child(0);
    m_PlaneCollider = plane->GetComponent<Collider>();
    plane->SetActive(false);
}

void CLobbyCharacterController::OnDestroy() { m_Character = nullptr; }

// The offset is worked out anew on each call, so it follows the face as the animation moves it: a
// face at height 1.5 with the look-at node at 1.2 gives 0.3.
void CLobbyCharacterController::LateUpdate() {
    // The detail view's camera looks at the face of whoever stands there, tall or small.
    if (m_eMode != MODE::DETAIL_VIEW || !m_Character) return;
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    if (!lobby || !lobby->LookAtDetailView() || !m_Character->m_CameraFaceTarget) return;
    if (const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera())
        camera->SetLookAtOffset(m_Character->m_CameraFaceTarget->Position().y -
                                lobby->LookAtDetailView()->Position().y);
}

// Loading

void CLobbyCharacterController::LoadCharacterByUID(int64_t nUID, ANIMATION_TYPE eAnimationType, bool bIsolate) {
    // The character must be in the player's inventory. An unknown UID is logged and returns before
    // LoadAtOnce, so a model already standing here stays.
    const Shared<CCharacterData> data = CPlayer::CharacterInventory().Datas.ValueOr(nUID);
    if (!data) return CDebug::LogError(Format("CharacterData not found!! [{0}]", nUID));
    LoadAtOnce(data, std::to_string(data->GetChracterModelID()), eAnimationType, bIsolate, true);
}

void CLobbyCharacterController::LoadCharacterByID(int nID, ANIMATION_TYPE eAnimationType, bool bIsolate,
                                                  bool bUseLobbyAnimator) {
    // Id 0 asks for nothing and leaves the present model standing; it does not empty the holder.
    // Any other id gets data made from the id alone, without what the player's own copy holds.
    if (nID == 0) return;
    const auto data = MakeShared<CCharacterData>(nID);
    LoadAtOnce(data, std::to_string(data->GetChracterModelID()), eAnimationType, bIsolate, bUseLobbyAnimator);
}

// The data comes from nID, but the model and its controller come from nModelID, so a character can
// appear with a model other than its own.
void CLobbyCharacterController::LoadCharacterByID(int nID, int nModelID, ANIMATION_TYPE eAnimationType, bool bIsolate) {
    if (nID == 0) return;
    LoadAtOnce(MakeShared<CCharacterData>(nID), std::to_string(nModelID), eAnimationType, bIsolate, true);
}

// Data comes from the inventory as in LoadCharacterByUID; only the model is the caller's choice.
void CLobbyCharacterController::LoadCharacterCostumeByUID(int64_t nUID, const std::string& modelID,
                                                          ANIMATION_TYPE eAnimationType, bool bIsolate) {
    const Shared<CCharacterData> data = CPlayer::CharacterInventory().Datas.ValueOr(nUID);
    if (!data) return CDebug::LogError(Format("CharacterData not found!! [{0}]", nUID));
    LoadAtOnce(data, modelID, eAnimationType, bIsolate, true);
}

void CLobbyCharacterController::LoadCharacterCostumeByID(int nID, const std::string& modelID,
                                                         ANIMATION_TYPE eAnimationType, bool bIsolate) {
    if (nID == 0) return;
    LoadAtOnce(MakeShared<CCharacterData>(nID), modelID, eAnimationType, bIsolate, true);
}

// Leaves the holder and m_Character alone: the model is taken from the resource manager and handed
// straight back. The result is the controller, empty for id 0 and for characters that are not
// CT_PC. For model "1001" the asset is "AC_1001_Lobby" with the lobby animator and "AC_1001"
// without.
Asset<AnimatorController> CLobbyCharacterController::PreloadCharacterByID(int nID, bool bUseLobbyAnimator) {
    if (nID == 0) return {};
    const auto data = MakeShared<CCharacterData>(nID);
    const std::string modelID = std::to_string(data->GetChracterModelID());
    CResourceManager& resources = *CResourceManager::Instance();
    if (const Handle<Node> model = resources.GetGameObject(RESOURCE_TYPE::RT_CHARACTER, modelID))
        resources.ReturnObject(model, RESOURCE_TYPE::RT_CHARACTER, false);
    if (!data->Templet || data->Templet->Type != CHARACTER_TYPE::CT_PC) return {};
    return resources.LoadAsset<AnimatorController>(ControllerBundle(modelID),
                                                   "AC_" + modelID + (bUseLobbyAnimator ? "_Lobby" : ""));
}

Routine CLobbyCharacterController::AsyncLoadCharacterByID(int nID, ANIMATION_TYPE eAnimationType, bool bIsolate) {
    if (nID == 0) co_return;
    const auto data = MakeShared<CCharacterData>(nID);
    co_await AsyncLoadCharacter(data, std::to_string(data->GetChracterModelID()), eAnimationType, bIsolate);
}

// The model name is taken by value because the routine outlives the call; a reference could dangle
// once it has been suspended.
Routine CLobbyCharacterController::AsyncLoadCharacterCostumeByID(int nID, std::string modelID,
                                                                 ANIMATION_TYPE eAnimationType, bool bIsolate) {
    if (nID == 0) co_return;
    co_await AsyncLoadCharacter(MakeShared<CCharacterData>(nID), std::move(modelID), eAnimationType, bIsolate);
}

// The old model goes before the new one is fetched, so a failed fetch leaves the holder empty
// rather than showing the previous character.
void CLobbyCharacterController::LoadAtOnce(Shared<CCharacterData> data, const std::string& modelID, ANIMATION_TYPE type,
                                           bool isolate, bool useLobbyAnimator) {
    RemoveCharacter();
    const Handle<Node> object =
        CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, modelID, isolate);

    // Only CT_PC characters get a controller from a bundle. For the others, and when the asset is
    // missing, it stays empty, and SetLoadedModel places the model with the animator it came with.
    Asset<AnimatorController> controller;
    if (data && data->Templet && data->Templet->Type == CHARACTER_TYPE::CT_PC) {
        const std::string bundle = ControllerBundle(modelID);
        const std::string asset = "AC_" + modelID + (useLobbyAnimator ? "_Lobby" : "");
        controller = CResourceManager::Instance()->LoadAsset<AnimatorController>(bundle, asset);
        if (!controller)
            CDebug::LogError("Not found AnimatorController. bundleName : " + bundle + ", fileName : " + asset);
    }
    SetLoadedModel(object, data, modelID, type, controller);
}

// Works in the same order as LoadAtOnce but waits for the model and then for the controller, and
// it asks for a controller whatever the character's type. The holder is emptied before the first
// wait.
Routine CLobbyCharacterController::AsyncLoadCharacter(Shared<CCharacterData> data, std::string modelID,
                                                      ANIMATION_TYPE type, bool isolate) {
    RemoveCharacter();
    Handle<Node> object;
    bool loaded = false;
    // Capturing by reference works because both locals live in the routine's frame, which lasts
    // through the wait. The flag tells a fetch that never called back from one that delivered a
    // null node; the latter is reported by SetLoadedModel.
    const auto keep = [&object, &loaded](Handle<Node> node) {
        object = node;
        loaded = true;
    };
    co_await CResourceManager::Instance()->GetAsyncGameObject(RESOURCE_TYPE::RT_CHARACTER, modelID, keep, isolate);
    // A fetch that fails never calls back; the wait ends with the fetch, and the model is then missing.
    if (!loaded) {
        CDebug::LogError(Format("Failed to Load Character : ID[{0}] ModelName[{1}]", data ? data->ID() : 0, modelID));
        co_return;
    }

    const std::string bundle = ControllerBundle(modelID);
    Asset<AnimatorController> controller;
    bool asked = false;
    // A model without a lobby controller moves with its plain one, and one with neither stands still; only a
    // controller that could not even be asked for leaves the holder empty.
    for (const std::string& asset : {"AC_" + modelID + "_Lobby", "AC_" + modelID}) {
        const auto request = CResourceManager::Instance()->LoadAssetAsync<AnimatorController>(bundle, asset);
        asked = bool(request);
        if (!request) continue;
        // The condition holds its own copy of the request, since it is tested again over later
        // frames.
        co_await Until([request] { return request->IsDone(); });
        controller = request->Result();
        // The plain controller is asked for only when the lobby one gave nothing.
        if (controller) break;
    }
    if (!asked) {
        CDebug::LogError("Not found Animator Controller. ModelName : " + modelID);
        co_return;
    }
    SetLoadedModel(object, data, modelID, type, controller);
}

void CLobbyCharacterController::SetLoadedModel(Handle<Node> object, const Shared<CCharacterData>& data,
                                               const std::string& modelID, ANIMATION_TYPE type,
                                               Asset<AnimatorController> controller) {
    const int id = data ? data->ID() : 0;
    // Stops before the touch plane is switched on, so an empty holder does not take touches
    // through it.
    if (!object) return CDebug::LogError(Format("Failed to Load Character : ID[{0}] ModelName[{1}]", id, modelID));

    if (m_PlaneCollider) m_PlaneCollider->GetNode()->SetActive(true);
    object->SetParent(GetNode(), false);
    // Position, turn and scale are reset so that the model stands exactly as its holder does,
    // whatever values it arrived with.
    object->SetLocalPosition(Vec3(0));
    object->SetLocalRotation(IdentityRotation);
    object->SetLocalScale(Vec3(1));
    object->SetActive(true);

    m_Character = object->GetComponent<CCharacter>();
    if (!m_Character)
        return CDebug::LogError(Format("Character Component not Found!! : ID[{0}] ModelName[{1}]", id, modelID));
    // The controller goes in before Initialize and the first PlayAnimation, so both already meet
    // the one this load chose.
    if (controller) m_Character->SetAnimatorController(std::move(controller));
    m_Character->Initialize(data, TEAM_TYPE::USER, 1, false, 1, -1, -1, false, -1);

    // The stand animation starts first in every case and another requested type follows it at
    // once; a request for LOBBY_STAND itself does not start it twice.
    m_Character->PlayAnimation(ANIMATION_TYPE::LOBBY_STAND);
    if (type != ANIMATION_TYPE::LOBBY_STAND) m_Character->PlayAnimation(type);
    // A new model starts without the leader flag. Whoever wants it sets it after the load, through
    // PlayAnimationLeaderExpression or SetAniAfterExpression.
    m_Character->IsLeaderExpression = false;
    if (m_CapsuleCollider) m_CapsuleCollider->SetActive(false);
    // The counterpart is in RemoveCharacter, which switches the effect off again when the detail
    // view loses its model.
    if (m_eMode == MODE::DETAIL_VIEW)
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetEnableDetailViewEffect(true);
}

// Only starts the routine and returns; the model may not be there yet when the caller goes on.
void CLobbyCharacterController::LoadCharacterOnUI(int nCharID, int nCostumeID, Handle<RectTransform> rect, bool isLeft,
                                                  bool isSpawnEffect) {
    Run(CoLoadCharacter(nCharID, nCostumeID, std::move(rect), isLeft, isSpawnEffect, false, 0));
}

// Loads the model, waits for it, then mirrors and places it. Without a costume row the character's
// default model is used.
Routine CLobbyCharacterController::CoLoadCharacter(int nCharID, int nCostumeID, Handle<RectTransform> rect, bool isLeft,
                                                   bool isSpawnEffect, bool, int nFusionCharID) {
    const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(nCostumeID);
    // An earlier load still under way is stopped first, so that it cannot deliver its model into
    // the holder after this one.
    if (m_CoLoadCharacter) m_CoLoadCharacter.Stop();
    Handle<CLobbyCharacterController> self(this);
    if (costume) {
        // A fusion character id, when not 0, decides which model the costume gives; the data is
        // still made from nCharID.
        const int model = costume->GetModelNameID(nFusionCharID != 0 ? nFusionCharID : nCharID);
        m_CoLoadCharacter =
            Run(AsyncLoadCharacterCostumeByID(nCharID, std::to_string(model), ANIMATION_TYPE::LOBBY_STAND, false));
    } else {
        m_CoLoadCharacter = Run(AsyncLoadCharacterByID(nCharID, ANIMATION_TYPE::LOBBY_STAND, false));
    }
    if (m_CoLoadCharacter) co_await m_CoLoadCharacter;
    // The holder may have been destroyed during the wait, so it is tested through the handle
    // before any member is touched. A load that failed leaves m_Character null and ends here too.
    if (!self || !self->m_Character) co_return;

    // Mirroring comes before the placement, which measures the face of the model as it stands at
    // that moment.
    self->SetMirror(!isLeft);
    self->CharacterColliderEnable(false);
    self->SetPostionByScreenPos(rect, isLeft);
    if (isSpawnEffect) self->m_Character->PlaySpawnEffect(1, true, DISSOLVE_TYPE::SPAWN);
}

// Also runs at the start of each load, so it must work on an empty holder: the effects, the time
// scale and the touch state are reset whether or not a model stood here.
void CLobbyCharacterController::RemoveCharacter() {
    if (m_PlaneCollider) m_PlaneCollider->GetNode()->SetActive(false);
    // Effects go back while the model is still under the holder, since the search covers only the
    // holder's children. The null test covers a handle whose effect is gone by the time its turn
    // comes.
    for (const Handle<CEffect>& effect : GetNode()->GetComponentsInChildren<CEffect>(true))
        if (effect) effect->ReturnObject();

    if (m_Character) {
        if (const auto unit = Handle<CCharacterBattle>(m_Character.As<CCharacterBattle>())) unit->DarkSceneEnd(true);
        // The detector was attached to the model, not to the holder, so it is taken off before the
        // model is removed.
        if (m_TriggerChecker) m_TriggerChecker->DestroyComponentNow();
        m_TriggerChecker = nullptr;
        // m_Character is already null when Remove and the listeners run. A listener that asks this
        // holder finds it empty, and one that calls RemoveCharacter again does not remove the same
        // model twice.
        const Handle<CCharacter> model = std::exchange(m_Character, nullptr);
        model->Remove();
        model->OnLobbyMotionFinish.Invoke();
    }
    m_Character = nullptr;
    if (m_eMode == MODE::DETAIL_VIEW)
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetEnableDetailViewEffect(false);
    CTimeScaleManager::Instance()->ResetTimeScale(false);

    // This state belongs to the model that has left; resetting it keeps the next one from resuming
    // a touch sequence halfway.
    m_nSpecialLobbyTouchCount = -1;
    m_fNextPointerClickTime = 0;
    m_bAnimationCelLightControlled = false;
    m_nPendingSpecialLobbyTouchIndex = -1;
    m_nPendingSpecialLobbyTouchSequenceStep = -1;
    m_nSpecialLobbyTouchSequenceIndex = -1;
    m_nSpecialLobbyTouchSequenceStep = 0;
}

// Animation, face and voice

Handle<Animator> CLobbyCharacterController::PlayAnimation(ANIMATION_TYPE type) {
    // A null result means that the holder is empty; callers that go on to use the animator must
    // test for it.
    if (!m_Character) return nullptr;
    m_Character->PlayAnimation(type);
    return m_Character->Animator();
}

Handle<Animator> CLobbyCharacterController::PlayAnimation(std::string_view stateName) {
    if (!m_Character) return nullptr;
    m_Character->PlayAnimation(stateName);
    return m_Character->Animator();
}

void CLobbyCharacterController::PlayAnimationLeaderExpression(ANIMATION_TYPE type, bool voiceBan) {
    if (!m_Character) return;
    // Both flags are set before the animation starts, so that it begins under them. The voice ban
    // outlasts this animation, until SetNoVoice or another call here changes it.
    m_Character->IsLeaderExpression = true;
    m_Character->m_bIsNoVoice = voiceBan;
    m_Character->PlayAnimation(type);
}

void CLobbyCharacterController::SetAniAfterExpression() {
    if (m_Character) m_Character->IsLeaderExpression = true;
}

void CLobbyCharacterController::SetCharacterExpression(EXPRESSION_TYPE type) {
    // In modes other than the main lobby and the detail view the request is silently ignored.
    if (!m_Character || (m_eMode != MODE::MAIN_LOBBY && m_eMode != MODE::DETAIL_VIEW)) return;
    m_Character->SetExpression(type, type, 0.1f);
}

void CLobbyCharacterController::SetCharacterExpressionByUID(int64_t uid) {
    // The UID only has to be one that the player holds; the expression itself is read from the
    // data of the character standing here.
    if (!CPlayer::CharacterInventory().Datas.ValueOr(uid))
        return CDebug::LogError(Format("CharacterData not found!! [{0}]", uid));
    if (m_Character && m_Character->CharacterData)
        SetCharacterExpression(m_Character->CharacterData->GetCharacterOption().m_eRepresentativeExpressionType);
}

void CLobbyCharacterController::PauseLobbyIdleVoice() { CVoiceManager::Instance()->PauseLobbyIdleVoice(); }

void CLobbyCharacterController::SetNoVoice(bool noVoice) {
    if (m_Character) m_Character->m_bIsNoVoice = noVoice;
}

void CLobbyCharacterController::SetSpeed(float speed) {
    // The speed travels as text in the form of an animation event's argument: 0.5 is sent as
    // "0.5,0".
    if (m_Character) m_Character->EventAnimatorSpeed(Format("{0},0", speed));
}

// Placement

void CLobbyCharacterController::SetTransformInfo(float x, float y, float z, float rx, float ry, float rz,
                                                 float fSacle) {
    // The position is in world space, while the turn and scale are relative to the parent.
    GetNode()->SetPosition(Vec3(x, y, z));
    GetNode()->SetLocalRotation(Euler(rx, ry, rz));
    GetNode()->SetLocalScale(Vec3(fSacle));
}

void CLobbyCharacterController::SetRotation(float x, float y, float z) { GetNode()->SetLocalRotation(Euler(x, y, z)); }

// Shifts the holder so that the character's centre, not its origin, meets the point: for (0, 1, 5)
// and a centre of (0, 0.9, 0) the holder goes to (0, 0.1, 5). Without a model it goes to the point
// itself.
void CLobbyCharacterController::SetPostionWithCenter(float x, float y, float z) {
    const Vec3 centre = m_Character ? m_Character->CharacterCenter() : Vec3(0);
    GetNode()->SetPosition(Vec3(x, y, z) - centre);
}

// Brings the face to the rect's place on screen and turns the character toward the camera. It
// places the holder twice: once roughly, to learn where the head will be, and again after the
// final turn.
void CLobbyCharacterController::SetPostionByScreenPos(Handle<RectTransform> rect, bool isLeft) {
    if (!rect || !m_Character) return;
    // Mirrors the sideways values for the right side: a position offset of 0.2 in x becomes -0.2
    // there.
    const float r = isLeft ? 1.0f : -1.0f;
    const auto record = m_Character->CharacterData ? m_Character->CharacterData->Templet : nullptr;
    const Vec3 P = record ? record->LobbyPositionOffset : Vec3(0);
    const Vec3 O = record ? record->LobbyRotationOffset : Vec3(0);
    const Vec3 C = record ? record->LobbyRotationCorrection : Vec3(0);
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();

    const float depth = rect->GetNode()->LocalPosition().z;
    const Vec3 target =
        lobby ? CUIHud::ConvertScreenToWorldPosition(rect, depth) : ConvertScreenToWorldPositionInLoading(rect, depth);
    // Advancing by zero applies the current animation's pose without moving time on, so the face
    // and head below are measured in that pose.
    if (const Handle<Animator> animator = m_Character->Animator()) animator->Advance(0);

    const Handle<Node> holder = GetNode();
    // The holder is reset before the model's rotation is read; otherwise a second call would build
    // on the turn left by the first.
    holder->SetLocalPosition(Vec3(0));
    holder->SetLocalRotation(IdentityRotation);
    const Quat correction = Euler(r * C.x, r * C.y, r * C.z);
    holder->SetRotation(m_Character->GetNode()->Rotation() * Euler(0, 180, 0) * correction);
    // The first, rough placement: the direction to the camera is measured from the head, which
    // must already be near its target.
    holder->SetPosition(target - m_Character->FaceCenter());

    Vec3 camera(0);
    if (lobby) {
        if (lobby->CameraController()) camera = lobby->CameraController()->GetNode()->Position();
    } else if (const Handle<Camera> model = LoadingModelCamera())
        camera = model->GetNode()->Position();
    const Handle<Node> head = FindHeadBone(*m_Character);
    const Vec3 headPosition = head ? head->Position() : m_Character->GetNode()->Position();
    // Height is left out, so the character turns toward the camera without tilting. A camera at
    // (0, 2, -5) and a head at (1, 1.5, 0) give (-1, 0, -5).
    const Vec3 look(camera.x - headPosition.x, 0, camera.z - headPosition.z);
    // With the camera straight above or below the head the direction has no length, and
    // normalizing it would divide by zero; the holder then takes no turn toward the camera.
    const Quat facing =
        glm::dot(look, look) > 0 ? glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0)) : IdentityRotation;
    // Of the rotation offset only y changes sign with the side: (5, 10, 0) becomes (5, -10, 0) on
    // the right. The correction is mirrored on all three axes.
    holder->SetRotation(facing * correction * Euler(O.x, r * O.y, O.z));
    // The face centre is read again because the turn just made has moved the face.
    holder->SetPosition(target - m_Character->FaceCenter() + Vec3(r * P.x, P.y, P.z));
}

// Goes from the UI camera to screen coordinates and from there into the model camera's world at
// the given distance. Without a UI camera the rect's position is taken as screen coordinates
// already; without a rect or model camera the result is the origin.
Vec3 CLobbyCharacterController::ConvertScreenToWorldPositionInLoading(Handle<RectTransform> rect, float distance) {
    const Handle<CLoadingScene> loading = CLoadingScene::Instance();
    const Handle<Camera> ui = loading ? loading->UICamera() : nullptr;
    const Handle<Camera> model = LoadingModelCamera();
    if (!rect || !model) return Vec3(0);
    const Vec3 screen = ui ? ui->WorldToScreenPoint(rect->GetNode()->Position()) : rect->GetNode()->Position();
    return model->ScreenToWorldPoint(Vec3(screen.x, screen.y, distance));
}

// Goes back to what OnCreated stored. The scale is not part of that, so one set by
// SetTransformInfo stays.
void CLobbyCharacterController::SetDefaultTransform() {
    GetNode()->SetLocalPosition(m_DefaultPosition);
    GetNode()->SetLocalRotation(m_DefaultRotation);
}

void CLobbyCharacterController::SetActiveAndPos(bool enabled, Handle<RectTransform> rect, float distance) {
    SetRenderObjectActive(enabled);
    // Visibility has been applied by now, even without a rect; only the move needs one.
    if (!enabled || !rect) return;
    const Vec3 point = CUIHud::ConvertScreenToWorldPosition(rect, distance);
    SetPostionWithCenter(point.x, point.y, point.z);
}

void CLobbyCharacterController::SetMirror(bool mirror) {
    if (m_Character) m_Character->SetMirror(mirror);
}

// Visibility, colliders and effects

void CLobbyCharacterController::SetRenderObjectActive(bool active) {
    if (!m_Character) return;
    m_Character->m_bIsEnable = active;
    m_Character->SetVisible(active);
    // Hiding goes further than showing: it also removes the effects and hides a summoned
    // companion, and the showing path ends here without restoring either.
    if (active) return;
    m_Character->RemoveEffect();
    if (m_Character->m_SummonedObject)
        if (const auto summoned = m_Character->m_SummonedObject->GetComponentInChildren<CCharacterBattle>(true))
            summoned->SetVisible(false);
}

const std::vector<Handle<Collider>>& CLobbyCharacterController::TouchColliders() {
    // A flag marks the search as done, rather than a filled list, so a holder without colliders is
    // not searched again. Colliders added to the holder after the first call are not picked up.
    if (!m_bTouchCollidersFound) {
        m_TouchColliders = GetNode()->GetComponents<Collider>();
        m_bTouchCollidersFound = true;
    }
    return m_TouchColliders;
}

void CLobbyCharacterController::SetTouchColliderActive(bool active) {
    // The plane comes on only with a model present, so an empty holder stays untouchable there
    // even when active is true.
    if (m_PlaneCollider) m_PlaneCollider->GetNode()->SetActive(active && m_Character);
    if (m_Character) m_Character->ColliderEnable(active);
    for (const Handle<Collider>& collider : TouchColliders())
        if (collider) collider->SetEnabled(active);
    if (active) return;
    // Touch items are only switched off here; turning touch on again does not bring them back.
    for (const Handle<CSpecialLobbyTouchItem>& item : m_SpecialLobbyTouchItems)
        if (item) item->GetNode()->SetActive(false);
}

void CLobbyCharacterController::CharacterColliderEnable(bool enable) {
    // The plane's collider goes off whatever is asked; only the model's own colliders follow the
    // argument.
    if (m_PlaneCollider) m_PlaneCollider->SetEnabled(false);
    if (m_Character) m_Character->ColliderEnable(enable);
}

void CLobbyCharacterController::SetBrightness(float value, float duration) {
    if (!m_Character || !m_Character->Render()) return;
    // The fade runs on the character, not on the holder, so it belongs to the model it changes.
    m_Character->Run(m_Character->Render()->SetBrightnessEffect(value, duration));
}

void CLobbyCharacterController::SetLobbyCustomCharacter() {
    if (!m_Character) return;
    m_Character->SetNoGravity(true);
    // An existing detector is reused, so calling this twice on one model does not attach a second.
    m_TriggerChecker = m_Character->GetComponent<CLobbyCustomCharacterTriggerChecker>();
    if (!m_TriggerChecker)
        m_TriggerChecker = m_Character->GetNode()->AddComponent<CLobbyCustomCharacterTriggerChecker>();
}

// Queries

Handle<Node> CLobbyCharacterController::LookAtBody() const {
    return m_Character ? m_Character->m_CameraTarget : nullptr;
}

Handle<Node> CLobbyCharacterController::LookAtFace() const {
    return m_Character ? m_Character->m_CameraFaceTarget : nullptr;
}

// 0 stands for an empty holder, here and in GetID.
int64_t CLobbyCharacterController::GetUID() const { return m_Character ? m_Character->UID() : 0; }

int CLobbyCharacterController::GetID() const { return m_Character ? m_Character->ID() : 0; }

// The cel light

bool CLobbyCharacterController::CanUseAnimationCameraEffect() const {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    // The limits below concern the lobby scene alone; anywhere else the effect is allowed.
    if (CSceneManager::Instance().CurrentScene != SCENE_TYPE::LOBBY || !lobby) return true;
    const auto& special = lobby->SpecialCharacters();
    // The cast serves only to build a handle for the comparison; nothing is changed through it.
    if (std::ranges::find(special, Handle<CLobbyCharacterController>(const_cast<CLobbyCharacterController*>(this))) ==
        special.end())
        return true;
    // A special lobby's character may light itself only while the lobby window itself is in front.
    if (lobby->LatestLobbyType() != LobbyCustomResourceType::LRT_SPECIAL) return false;
    const Handle<CUIWindow> top = CUIManager::Instance().GetCurrentUsedTopMenuWindow(0);
    // The window is recognized by its name, so renaming it means changing this text as well.
    return top && top->Name() == "CUILobby";
}

bool CLobbyCharacterController::TryBeginAnimationCelLightControl() {
    // The answer is kept as well as returned, and a refusal also clears an earlier grant.
    // RemoveCharacter clears it when the model leaves.
    m_bAnimationCelLightControlled = CanUseAnimationCameraEffect();
    return m_bAnimationCelLightControlled;
}
