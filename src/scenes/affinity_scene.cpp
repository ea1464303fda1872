/*
 * Runs the scene in which the player touches a hero and gets an answer. CoStart loads the tables
 * and the hero, opens the window, plays the entrance and then builds one touch point for each
 * table row that the trust level unlocks. Choosing a point hides the others and runs CoTouchStart;
 * when the point reports completion, CoComplete plays the answer, brings all points back and sends
 * a gift if one was requested. These routines share the window, the list of touches and the gift
 * flag, and they look the animator up again after waits because the model may have gone meanwhile.
 * The camera shake at the end runs independently of this flow.
 */
#include "scenes/affinity_scene.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/trust_records.h"
#include "data/characters/trust_tables.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/template/clone.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/affinity_touch.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/trust/affinity_window.h"

#include <algorithm>

namespace {

using State = CUIAffinityScene::AffinityState;

/// How long a pose or an answer may take: a model whose animator never finishes must not hold the scene.
constexpr float s_AnimationLimit = 6;

Shared<CCharacterData> AffinityCharacter() {
    return CPlayer::CharacterInventory().GetCharacter(CPlayer::SelectAffinityCharacterUID);
}

/// Waits for the motion that the animator takes up now to play out, at most `s_AnimationLimit` seconds.
Routine WaitAnimatorDone(Handle<Animator> animator) {
    CExtension::AnimatorYieldInstruction done = CExtension::WaitForAnimatorCompletion(animator);
    // Unscaled time drives the limit, so it still runs out when the game's clock is slowed or
    // stopped.
    for (float waited = 0; waited < s_AnimationLimit && done.KeepWaiting(); waited += Time::UnscaledDelta())
        co_await NextFrame();
}

/// Whether the model's animator answers to that parameter: one that lacks it plays nothing for it, so there is
/// nothing to wait for.
bool Drives(const Handle<Animator>& animator, std::string_view parameter) {
    return std::ranges::any_of(animator->Parameters(),
                               [&](const AnimatorParameter& each) { return each.Name == parameter; });
}

/// The answer's line a second into the completion, on the real clock, gone a second later; a hero that already
/// stands again keeps its own line.
Routine ShowResultLine(Handle<CUIAffinityScene> window, Row<CEmotionConnectTemplet> row) {
    co_await WaitRealSeconds(1);
    // The window is checked after each wait, since it can disappear in the meantime. The state
    // check matters when CoComplete is quicker: with no motion to wait for, it shows STAND at 1.5
    // seconds, and at 2 seconds this routine must leave that line alone.
    if (window) window->InitUI(State::RESULT, row);
    co_await WaitRealSeconds(1);
    if (window && window->State() == State::RESULT) window->InitUI(State::ENTER, nullptr);
}

}  // namespace

void CAffinityScene::OnCreated() {
    s_Instance = this;
    // The template serves as a source for the clones in BuildTouches and is not itself a point to
    // touch.
    if (m_AffinityTouchTemplate) m_AffinityTouchTemplate->GetNode()->SetActive(false);
}

void CAffinityScene::LoadCharacter() {
    const int64_t uid = CPlayer::SelectAffinityCharacterUID;
    // A uid of 0 means that no hero is selected, which ends the load quietly; a uid without
    // character data is logged as an error.
    if (uid == 0 || !m_CharacterController) return;
    const Shared<CCharacterData> character = AffinityCharacter();
    if (!character) return CDebug::LogError(Format("CharacterData not found!! [{0}]", uid));
    // With the option on, a hero in a costume is loaded through the costume call but with the
    // original model's ID, passed as text. All other heroes go by uid alone.
    if (m_bUseOriginalModelIDWhenCostumeID && character->CostumeID != 0)
        m_CharacterController->LoadCharacterCostumeByUID(uid, Format("{0}", character->OriginalModelID()),
                                                         ANIMATION_TYPE::LOBBY_STAND, false);
    else
        m_CharacterController->LoadCharacterByUID(uid, ANIMATION_TYPE::LOBBY_STAND, false);
    m_CharacterController->CharacterColliderEnable(false);
}

void CAffinityScene::OnDestroy() {
    // If another scene object has registered itself before this one is destroyed, its registration
    // is kept.
    if (s_Instance == this) s_Instance = nullptr;
}

Handle<CCharacter> CAffinityScene::CharacterModel() const {
    return m_CharacterController ? m_CharacterController->Character() : nullptr;
}

Handle<Animator> CAffinityScene::CharacterAnimator() const {
    const Handle<CCharacter> model = CharacterModel();
    return model ? model->Animator() : nullptr;
}

void CAffinityScene::Start() { Run(CoStart()); }

Routine CAffinityScene::CoStart() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
    // The tables are in before the hero is loaded.
    LoadCharacter();
    co_await NextFrame();
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);

    m_bGift = false;
    const Shared<CCharacterData> character = AffinityCharacter();
    if (!character) co_return;
    const auto rows = TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(character->ID());
    // The first row also describes the entrance: its camera size and the hero's offsets are
    // applied below. Without a row there is neither window nor touches.
    if (rows.empty() || !rows.front()) co_return;
    m_FirstEmotionConnectTemplet = rows.front();
    const CEmotionConnectTemplet& first = *m_FirstEmotionConnectTemplet;
    m_MainUI = CUIManager::Instance().GetUI<CUIAffinityScene>();
    if (!m_MainUI) co_return;
    m_MainUI->Open(character->ID());
    m_MainUI->InitUI(State::ENTER, m_FirstEmotionConnectTemplet);

    if (m_CameraAnimator) m_CameraAnimator->SetInteger("Size", first.CameraAnimtorValue);
    if (m_CharacterController) {
        const Handle<Node> node = m_CharacterController->GetNode();
        // The position offset is added to the present position, so applying it again would move
        // the hero further. Scale and rotation are set outright: a scale offset of 0.1 gives 1.1,
        // and a turn of 10 about y gives 160.
        node->SetLocalPosition(node->LocalPosition() + first.CharPositionOffsetVector);
        node->SetLocalScale(Vec3(1) + first.CharLocalScaleOffsetVector);
        node->SetEulerAngles(first.CharRotationOffsetVector + Vec3(0, 150, 0));
    }
    // A model without the entrance state goes straight on to the one-second pause.
    if (const Handle<Animator> animator = CharacterAnimator(); animator && animator->HasState("Interact_Entry")) {
        animator->Play("Interact_Entry");
        co_await WaitAnimatorDone(animator);
    }
    co_await WaitRealSeconds(1);
    m_MainUI->InitUI(State::STAND, m_FirstEmotionConnectTemplet);

    const Shared<CTrustData> trust = character->GetTrust();
    // Touches are built after the entrance and the pause, so the hero cannot be touched before
    // then. A hero without trust data counts as level 0.
    BuildTouches(trust ? trust->Level() : 0, character->ID());
}

void CAffinityScene::BuildTouches(int trustLevel, int characterID) {
    if (!m_AffinityTouchTemplate) return;
    for (const auto row : TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(characterID)) {
        if (!row) return CDebug::LogWarning(Format("emotionConnectTemplet is null. characterID : {0}", characterID));
        // At trust level 3, rows that need 1 and 3 get a touch and one that needs 5 is passed
        // over. A null row or a bone that cannot be found ends the building instead, keeping the
        // touches made so far.
        if (row->NeedTrustLevel > trustLevel) continue;
        const Handle<Node> bone = GetBoneUnderRootBone(row->BoneName);
        if (!bone) return CDebug::LogWarning("boneTransform is null. BoneName : " + row->BoneName);
        const Handle<CAffinityTouch> touch = Clone(m_AffinityTouchTemplate, bone);
        // The template met the camera of the scene before this one.
        touch->m_TargetCamera = m_MainCamera;
        // The row handed to the completion callback goes unused, because CoComplete reads it from
        // the captured touch.
        touch->Init(row, Guard([this, touch](Row<CEmotionConnectTemplet>) { Run(CoComplete(touch)); }), nullptr,
                    Guard([this](Handle<CAffinityTouch> chosen) { OnSelectAffinityTouch(chosen); }));
        m_AffinityTouchList.push_back(touch);
    }
}

Handle<Node> CAffinityScene::GetBoneUnderRootBone(std::string_view boneName) const {
    if (boneName.empty()) return nullptr;
    const Handle<CCharacter> model = CharacterModel();
    if (!model) {
        CDebug::LogWarning(Format("[CAffinityScene] Character is null. boneName={0}", boneName));
        return nullptr;
    }
    // The search starts below Root_Bone, so a node of the same name elsewhere in the model is not
    // picked up. An empty name returns null silently; the other failures log which step was
    // missing.
    const Handle<Node> root = model->GetNode()->FindByName("Root_Bone", true);
    if (!root) {
        CDebug::LogWarning(Format("[CAffinityScene] Root_Bone not found. boneName={0}", boneName));
        return nullptr;
    }
    const Handle<Node> bone = root->FindByName(boneName, true);
    if (!bone) {
        CDebug::LogWarning(Format("[CAffinityScene] Bone not found under Root_Bone. boneName={0}", boneName));
        return nullptr;
    }
    CDebug::Log(Format("[CAffinityScene] Bone found: {0}, path={1}", boneName, GetTransformPath(bone)));
    return bone;
}

std::string CAffinityScene::GetTransformPath(const Handle<Node>& node) {
    std::string path;
    // Climbs from the node to the top and puts each parent's name in front: "Hand" becomes
    // "Arm/Hand", then "Root_Bone/Arm/Hand".
    for (Handle<Node> each = node; each; each = each->Parent())
        path = path.empty() ? std::string(each->Name()) : std::string(each->Name()) + "/" + path;
    return path;
}

bool CAffinityScene::SelectAffinityTouch(TouchActionType type) {
    // With several touches of one type, the first in table order is taken.
    for (const Handle<CAffinityTouch>& each : m_AffinityTouchList)
        if (each && each->TargetTouchType() == type) return SelectAffinityTouch(each);
    return false;
}

// Undoes what SelectAffinityTouch did: no touch is active, and the hidden ones can be touched
// again.
void CAffinityScene::ResetToInitialState() {
    m_ActiveAffinityTouch = nullptr;
    for (const Handle<CAffinityTouch>& each : m_AffinityTouchList) {
        if (!each) continue;
        each->ResetTouchState();
        each->GetNode()->SetActive(true);
    }
}

bool CAffinityScene::SelectAffinityTouch(Handle<CAffinityTouch> touch) {
    // A touch that is not in the list is refused before anything changes, so the current selection
    // survives a false result.
    if (!touch || std::ranges::find(m_AffinityTouchList, touch) == m_AffinityTouchList.end()) return false;
    m_ActiveAffinityTouch = touch;
    // Loops over a copy, so code reached from the loop may change the list without invalidating
    // the iteration.
    for (const Handle<CAffinityTouch>& each : std::vector(m_AffinityTouchList)) {
        if (!each) continue;
        if (each == touch) {
            Run(CoTouchStart(each));
        } else {
            each->ResetTouchState();
            each->GetNode()->SetActive(false);
        }
    }
    return true;
}

Routine CAffinityScene::CoTouchStart(Handle<CAffinityTouch> touch) {
    const Row<CEmotionConnectTemplet> row = touch ? touch->Templet() : nullptr;
    if (!row) co_return;
    if (const Handle<CCharacter> model = CharacterModel(); model && !row->Expression_Ready.empty())
        model->EventExpressionLast(row->Expression_Ready);
    if (m_MainUI) m_MainUI->InitUI(State::ENTER, row);
    // The reset comes before the preparation, which would otherwise start from whatever an earlier
    // interaction left behind.
    touch->ResetTouchState();
    touch->GetNode()->SetActive(true);
    touch->PrepareForInteraction();
    if (const Handle<Animator> animator = CharacterAnimator()) {
        // The number asks the animator for the pose that belongs to this part. The window stays on
        // ENTER during the motion and turns to READY afterwards; the number then goes back to 0,
        // so the request does not stay set.
        animator->SetInteger("InteractPart", row->ReadyStateTrigger);
        if (Drives(animator, "InteractPart")) co_await WaitAnimatorDone(animator);
    }
    if (m_MainUI) m_MainUI->InitUI(State::READY, row);
    if (const Handle<Animator> animator = CharacterAnimator()) animator->SetInteger("InteractPart", 0);
}

Routine CAffinityScene::CoComplete(Handle<CAffinityTouch> touch) {
    // A touch that has gone gives a null row, and the sequence still runs to its end so that the
    // scene returns to standing.
    const Row<CEmotionConnectTemplet> row = touch ? touch->Templet() : nullptr;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Affinity_Yes");
    if (m_MainUI) m_MainUI->InitUI(State::ENTER, nullptr);
    // Started without being awaited, so its two seconds run alongside the motion and not before
    // it.
    Run(ShowResultLine(m_MainUI, row));
    if (const Handle<Animator> animator = CharacterAnimator()) {
        animator->SetBool("InteractComplete", true);
        if (Drives(animator, "InteractComplete")) co_await WaitAnimatorDone(animator);
    }
    // Counts from the end of the motion: after a motion of 2 seconds, the hero stands again at
    // 3.5. Until then InteractComplete stays true and the other touches stay hidden.
    co_await WaitRealSeconds(1.5f);
    if (const Handle<Animator> animator = CharacterAnimator()) animator->SetBool("InteractComplete", false);
    if (m_MainUI) m_MainUI->InitUI(State::STAND, row);
    ResetToInitialState();
    // The gift goes out after the reset, so the touches are already usable while the server's
    // answer is awaited.
    if (m_bGift) co_await CoGift();
}

Routine CAffinityScene::CoGift() {
    CWebREQ_CharacterInteractionGift request;
    request.CharUID = Format("{0}", CPlayer::SelectAffinityCharacterUID);
    const auto answer = co_await CNetwork::Request(std::move(request));
    if (!answer) co_return;
    // The player may have closed the window during the request, so it is checked here and not
    // before sending. Without an answer nothing is shown.
    if (m_MainUI && m_MainUI->IsOpen) {
        m_MainUI->RefreshGiftState();
        m_MainUI->OpenCompletePopup(m_FirstEmotionConnectTemplet);
    }
    m_bGift = false;
}

// Sends nothing itself: it marks the gift as wanted and starts a randomly chosen touch. CoComplete
// sends the request once that interaction has been completed.
void CAffinityScene::OnClickGift() {
    m_bGift = true;
    if (m_AffinityTouchList.empty()) return;
    SelectAffinityTouch(
        m_AffinityTouchList.at(size_t(Random::Presentation().Range(0, int(m_AffinityTouchList.size())))));
}

void CAffinityScene::ShakeCamera(float magnitude, float duration) {
    // CoShake divides by the duration, so zero and negative values are turned away here.
    if (!m_MainCamera || duration <= 0) return;
    // A shake that is still running started from where the camera rests.
    if (!m_ShakeRoutine) m_CameraRest = m_MainCamera->GetNode()->LocalPosition();
    m_ShakeRoutine.Stop();
    m_ShakeRoutine = Run(CoShake(magnitude, duration));
}

Routine CAffinityScene::CoShake(float magnitude, float duration) {
    const Handle<Node> camera = m_MainCamera->GetNode();
    for (float remaining = duration; remaining > 0 && camera; remaining -= Time::UnscaledDelta()) {
        const Vec3 jolt{Random::Presentation().Range(-1.0f, 1.0f), Random::Presentation().Range(-1.0f, 1.0f), 0};
        // The jolt is measured from the rest position and fades in a straight line: with magnitude
        // 0.2 and duration 0.5, each axis moves by up to 0.2 at the start and 0.1 when 0.25
        // seconds remain. Depth is untouched.
        camera->SetLocalPosition(m_CameraRest + jolt * magnitude * remaining / duration);
        co_await NextFrame();
    }
    // The last jolt is rarely zero, so the camera is put back exactly. Emptying the routine then
    // tells ShakeCamera to read the rest position anew.
    if (camera) camera->SetLocalPosition(m_CameraRest);
    m_ShakeRoutine = {};
}
