/*
 * Runs a character model from set-up to its return to the pool, and switches its look, colliders
 * and hit reactions in between. The constructor hashes the animator names, OnCreated caches the
 * sibling components, and Initialize attaches the data and clears what an earlier use left behind.
 * Death goes through LiveType: SetDie marks the model as dying, SetDead plays the dissolve and
 * then normally calls Remove, while a ghost leaves through RemoveGhost. Many steps are skipped
 * when their component is absent, so a model may lack an animator, a render or jiggle bones.
 */
#include "presentation/character/character.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "data/battle/skill_records.h"
#include "engine/animation/animator_controller.h"
#include "engine/log.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "presentation/character/character_render.h"
#include "presentation/character/face_controller.h"
#include "presentation/character/jiggle_bone.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"

#include <algorithm>

// TELVARAN_HASH(IsAir) sets m_HashIsAir to the hash of "IsAir", so the member's suffix must equal
// the animator's parameter name. Names that differ are assigned by hand.
#define TELVARAN_HASH(name) m_Hash##name = AnimatorHash(#name)

CCharacter::CCharacter() {
    m_HashStateTypeStart = AnimatorHash("ST_START");
    m_HashStateTypeStand = AnimatorHash("ST_STAND");
    m_HashStateTypeStandBlink = AnimatorHash("ST_STAND_BLINK");
    m_HashStateTypeMove = AnimatorHash("ST_MOVE");
    m_HashStateTypeAttack = AnimatorHash("ST_ATTACK");
    m_HashStateTypeSkill = AnimatorHash("ST_SKILL");
    m_HashStateTypeDamage = AnimatorHash("ST_DAMAGE");
    m_HashStateTypeDown = AnimatorHash("ST_DOWN");
    m_HashStateTypeDie = AnimatorHash("ST_DIE");
    TELVARAN_HASH(StateTime);
    TELVARAN_HASH(VerticalSpeed);
    TELVARAN_HASH(IsTurn);
    TELVARAN_HASH(IsBackView);
    TELVARAN_HASH(IsChainReady);
    TELVARAN_HASH(IsRunning);
    TELVARAN_HASH(IsAir);
    TELVARAN_HASH(IsDown);
    TELVARAN_HASH(IsDead);
    TELVARAN_HASH(IsStun);
    TELVARAN_HASH(IsBreak);
    TELVARAN_HASH(IsLobby);
    TELVARAN_HASH(IsLobbySit);
    TELVARAN_HASH(IsDialog);
    TELVARAN_HASH(BattleEntry);
    TELVARAN_HASH(BreakEntry);
    TELVARAN_HASH(BattleResultWin);
    TELVARAN_HASH(Approach);
    TELVARAN_HASH(Return);
    TELVARAN_HASH(HitSmall1);
    TELVARAN_HASH(HitSmall2);
    TELVARAN_HASH(HitBig);
    TELVARAN_HASH(HitBreak);
    TELVARAN_HASH(HitDown);
    TELVARAN_HASH(HitUp);
    TELVARAN_HASH(HitFly);
    TELVARAN_HASH(LobbyEntry);
    TELVARAN_HASH(LobbyGachaEntry);
    TELVARAN_HASH(LobbyLVUP);
    TELVARAN_HASH(LobbyStoreLVUP);
    TELVARAN_HASH(LobbyTouch01);
    TELVARAN_HASH(LobbyTouch02);
    TELVARAN_HASH(IsSpecialLobby);
    TELVARAN_HASH(SpecialLobbyTouch01);
    TELVARAN_HASH(SpecialLobbyTouch02);
    TELVARAN_HASH(SpecialLobbyTouch03);
    TELVARAN_HASH(SpecialLobbyTouch01_1);
    TELVARAN_HASH(SpecialLobbyTouch02_1);
    TELVARAN_HASH(SpecialLobbyTouch03_1);
    TELVARAN_HASH(BeatEntry);
    TELVARAN_HASH(BeatAttackReady);
    TELVARAN_HASH(BeatAttackHold);
    TELVARAN_HASH(BeatAttackHoldRelease);
    TELVARAN_HASH(ResultFail);
    TELVARAN_HASH(ResultSuccess);
    // The controllers name these two triggers as they were first spelled.
    m_HashResultPerfect = AnimatorHash("ReusltPerfect");
    m_HashDialogLvUp = AnimatorHash("DialogLVUP");
    m_HashLobbyBeatAttackNormals = {AnimatorHash("BeatAttackNormal_1"), AnimatorHash("BeatAttackNormal_2"),
                                    AnimatorHash("BeatAttackNormal_3")};
}

#undef TELVARAN_HASH

void CCharacter::OnCreated() {
    m_Animator = GetComponent<::Animator>();
    m_CharacterController = GetComponent<::CharacterController>();
    // The character controller doubles as the collider when the model has one; another collider is
    // looked up only without it.
    m_Collider = m_CharacterController ? Handle<::Collider>(m_CharacterController) : GetComponent<::Collider>();
    m_Render = GetComponent<CCharacterRender>();
    m_JiggleBoneManager = GetComponent<CJiggleBoneManager>();
    m_FaceController = GetComponent<CFaceController>();
    // Taken once, at creation, so it records where the back camera stood before later code could
    // move it.
    OriginalBackCameraLocalPosition = m_CameraBack ? m_CameraBack->LocalPosition() : Vec3(0);
}

void CCharacter::Initialize(Shared<CCharacterData> data, TEAM_TYPE teamType, float scale, bool isBattle, float, int,
                            int, bool ignoreCharacterDefaultScale, int) {
    CharacterData = std::move(data);
    // Remove leaves the state fields, the live type and the flags below as they were, so a pooled
    // model must have them reset here.
    m_nPrevStateNameHash = 0;
    m_nCurrentStateNameHash = 0;
    m_eCurrentStateType = STATE_TYPE::ST_INVALID;
    if (m_CharacterController) m_CharacterController->SetEnabled(true);
    IsGrounded = true;
    IsNoGravity = false;
    IsCollisionPassEnemy = false;
    BuffCCType = BUFF_CC_TYPE::NONE;
    m_HitColorCoroutine = nullptr;
    LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    // A speed fade left from the model's last use must not carry on into this one.
    m_AnimatorSpeedTweener.Kill();
    m_AnimatorSpeedTweener = {};
    AnimatorSpeed = 1;
    m_SummonObjectPrefabName.clear();

    if (m_Animator && m_AnimatorController) {
        // The exchange empties the member, so a controller given by SetAnimatorController serves
        // one Initialize only; the next one loads its own.
        m_Animator->SetController(std::exchange(m_AnimatorController, {}));
    } else if (m_Animator && CharacterData) {
        const int model = CharacterData->GetChracterModelID();
        const std::string bundle = Format("{0}/{1}", "character/pc", model);
        // Model 1001 asks for "AC_1001" in battle and "AC_1001_Lobby" elsewhere. When the lobby
        // controller is missing, the plain name is tried below, and if that fails too the animator
        // keeps what it had.
        std::string name = Format("AC_{0}{1}", model, isBattle ? "" : "_Lobby");
        Asset<AnimatorController> controller =
            CResourceManager::Instance()->LoadAsset<AnimatorController>(bundle, name);
        if (!controller.Share()) {
            Log::Warning("bundle not found. : {}, {}", bundle, name);
            name = Format("AC_{0}", model);
            controller = CResourceManager::Instance()->LoadAsset<AnimatorController>(bundle, name);
            if (!controller.Share()) Log::Warning("bundle not found. : {}, {}", bundle, name);
        }
        if (controller.Share()) m_Animator->SetController(controller);
    }
    // Comes after the controller is set, because the parameters it clears belong to that
    // controller.
    ResetAnimator();
    TeamType = teamType;

    if (m_Render) {
        // GetLayerIndex reads TeamType, so the team has to be assigned before this line.
        m_Render->SetLayer(*GetNode(), GetLayerIndex());
        // A scale of exactly 1 counts as "no wish of the caller": with a template value of 1.2 the
        // model gets 1.2, unless ignoreCharacterDefaultScale is set. An explicit 0.8 is kept.
        if (scale == 1 && !ignoreCharacterDefaultScale && CharacterData && CharacterData->Templet &&
            CharacterData->Templet->InitScaleValue > 0) {
            scale = CharacterData->Templet->InitScaleValue;
            CDebug::LogWarning(Format("{0}", scale));
        }
        const bool mirror = TeamType == TEAM_TYPE::ENEMY && !m_bUnUseMirror;
        // An enemy at scale 1.2 gets (-1.2, 1.2, 1.2). IsMirrored reads the sign of x from
        // BasicScale, and SetScale multiplies it, so the mirroring has to be stored here and not
        // just on the node.
        BasicScale = Vec3(mirror ? -scale : scale, scale, scale);
        GetNode()->SetLocalScale(BasicScale);
        if (m_JiggleBoneManager) m_JiggleBoneManager->SetMirror(mirror);
        m_Render->Initialize();
        if (m_FaceController) m_FaceController->Initialize();
    }
    m_bIsEnable = true;
    IsInitialized = true;
}

void CCharacter::ResetAnimator() {
    // Without a controller there are no parameters to write.
    if (!m_Animator || !m_Animator->Controller()) return;
    for (const int hash :
         {m_HashIsTurn, m_HashIsBackView, m_HashIsChainReady, m_HashIsRunning, m_HashIsAir, m_HashIsDown, m_HashIsDead,
          m_HashIsBreak, m_HashIsStun, m_HashIsLobby, m_HashIsLobbySit, m_HashIsDialog}) {
        m_Animator->SetBool(hash, false);
    }
}

void CCharacter::SetDie(bool) {
    // Only starts the dying phase; the model stays in the scene until SetDead is called, which
    // requires this state.
    LiveType = CHARACTER_LIVE_TYPE::DYING;
    if (m_Animator) m_Animator->SetBool(m_HashIsDead, true);
}

void CCharacter::SetDead() {
    // A character that was revived after SetDie is no longer dying, so a late call leaves it
    // alone.
    if (!IsDying()) return;
    // The callback may run much later, when the dissolve ends. It holds a handle and tests it,
    // because the model can be gone by then.
    PlayDeathEffect([self = Handle<CCharacter>(this)] {
        if (!self) return;
        self->LiveType = CHARACTER_LIVE_TYPE::DEAD;
        // A give-up halts the units where they stand, so the dead stay in the scene.
        const CDungeonScene* battle = CDungeonScene::Instance();
        if (!battle || !battle->IsGiveUpToWin) self->Remove();
    });
}

void CCharacter::PlayDeathEffect(std::function<void()> onFinish) {
    CEffectManager::Instance()->Play("FX_Death", this);
    if (!m_Render) {
        // Nothing to fade: the model is done at once.
        if (onFinish) onFinish();
        return;
    }
    m_Render->Dissolve(1.2f, CCommonDefine::GetDissolveHDRColor(DISSOLVE_TYPE::DEATH), DISSOLVE_TYPE::DEATH, false,
                       std::move(onFinish));
}

void CCharacter::SetGhost() {
    LiveType = CHARACTER_LIVE_TYPE::GHOST;
    // Fades to a brightness of 0.05 over 0.5; SetResurrection uses the same event to bring it back
    // to 1.
    EventBrightness("0.05,0.5");
}

void CCharacter::SetResurrection(int) {
    LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    EventBrightness("1,0.5");
}

void CCharacter::RemoveGhost() {
    // A ghost has no dissolve to wait for, so it goes from here straight to the pool. In other
    // states the call does nothing.
    if (!IsGhost()) return;
    LiveType = CHARACTER_LIVE_TYPE::DEAD;
    Remove();
}

void CCharacter::Remove() {
    // The running action state is closed first, while the character data is still attached.
    if (m_StateData) EventStateEnd(m_StateData->ID);
    // Must precede the clearing of CharacterData: afterwards UID answers 0 and ID falls back to
    // m_nID, so the unit could no longer be identified by them.
    if (!CBattleManager::IsNull()) CBattleManager::Instance()->RemoveCharacter(this);
    CharacterData = nullptr;
    IsInitialized = false;
    // Effects are children of the model and would otherwise travel into the pool with it.
    RemoveEffect();
    SetJiggleBoneEnable(true);
    if (m_JiggleBoneManager) m_JiggleBoneManager->SetMirror(false);
    // Undoes the mirroring and any scale, so that the next user of the pooled node starts from a
    // neutral one.
    GetNode()->SetLocalScale(Vec3(1));
    if (m_bIsSummon && !m_SummonObjectPrefabName.empty()) EventUnSummonObject(m_SummonObjectPrefabName);
    m_SummonObjectPrefabName.clear();
    if (m_SummonedObject) {
        // An object that the manager does not lend out is this model's own.
        if (!CSummonManager::Instance()->UnSummonObject(this, m_SummonedObject->Name())) m_SummonedObject->Destroy();
    }
    m_SummonedObject = nullptr;
    // Stays last, because the node belongs to the pool from here on.
    CResourceManager::Instance()->ReturnObject(GetNode(), RESOURCE_TYPE::RT_CHARACTER, true);
}

void CCharacter::SetVisible(bool visible) {
    if (!m_Render) return;
    m_Render->SetVisible(visible);
    if (visible) {
        // Visibility also drives collision: a hidden unit lets enemies pass through. These are
        // clip events, so while events are postponed the change is recorded for the replay instead
        // of taking effect now.
        EventPassEnd();
    } else {
        EventPassStart();
    }
}

void CCharacter::SetMirror(bool mirror) {
    if (mirror) {
        Vec3 scale = GetNode()->LocalScale();
        scale.x = -scale.x;
        GetNode()->SetLocalScale(scale);
    }
    if (m_JiggleBoneManager) m_JiggleBoneManager->SetMirror(mirror);
}

void CCharacter::SetScale(float factor) {
    // Works from BasicScale, not from the current scale, so calls do not add up and the mirroring
    // survives: with a basic scale of 1.2, factors 1.5 and then 2 give 1.8 and then 2.4. Zero and
    // negative factors are ignored.
    if (factor > 0) GetNode()->SetLocalScale(BasicScale * factor);
}

void CCharacter::PlayHitLightEffect(Color color, float duration) {
    if (!m_Render) return;
    // Ends the earlier flash, so that two routines do not drive the hit colour at once.
    m_HitColorCoroutine.Stop();
    m_HitColorCoroutine = Run(m_Render->SetHitColorEffect(color, duration));
}

void CCharacter::PlaySpawnEffect(float duration, bool inverse, DISSOLVE_TYPE type) {
    if (m_Render) m_Render->Dissolve(duration, CCommonDefine::GetDissolveHDRColor(type), type, inverse, nullptr);
}

void CCharacter::HideEntryEffects() {
    // The list holds the effects of one hiding only, so pair each call with RestoreEntryEffects
    // before hiding again.
    m_HiddenEntryEffects.clear();
    std::vector<Handle<Node>> pending = GetNode()->Children();
    while (!pending.empty()) {
        const Handle<Node> child = pending.back();
        pending.pop_back();
        if (!child) continue;
        // Children are queued before the checks below, so the search also goes beneath inactive
        // and hidden nodes and covers the whole tree.
        for (const Handle<Node>& grandchild : child->Children()) pending.push_back(grandchild);
        // An effect that was already off is not recorded; otherwise the restore would switch on
        // something that was not showing before.
        if (!child->IsActive()) continue;
        if (std::find(k_EntryHideEffectNames.begin(), k_EntryHideEffectNames.end(), child->Name()) !=
            k_EntryHideEffectNames.end()) {
            child->SetActive(false);
            m_HiddenEntryEffects.push_back(child);
        }
    }
}

void CCharacter::RestoreEntryEffects() {
    for (const Handle<Node>& effect : m_HiddenEntryEffects) {
        // An effect may have been destroyed while it was hidden, which leaves an empty handle.
        if (effect) effect->SetActive(true);
    }
    m_HiddenEntryEffects.clear();
}

void CCharacter::ForceFinishLobbyMotion() { OnLobbyMotionFinish(); }

void CCharacter::SetJiggleBoneEnable(bool enable) {
    if (m_JiggleBoneManager) m_JiggleBoneManager->SetEnabled(enable);
}

void CCharacter::RemoveEffect() {
    for (const Handle<CEffect>& effect : GetComponentsInChildren<CEffect>()) {
        // Only enabled effects are handed back; disabled ones stay where they are.
        if (effect->IsEnabled()) CEffectManager::Instance()->Return(effect);
    }
}

void CCharacter::SetActiveCollider(bool active) {
    if (!m_Collider) return;
    // A collider on the unit's own node is switched by itself: switching the node would take the unit away.
    if (m_Collider->GetNode() == GetNode())
        m_Collider->SetEnabled(active);
    else
        m_Collider->GetNode()->SetActive(active);
}

void CCharacter::ColliderEnable(bool enable) {
    // Touches the character controller alone, unlike SetActiveCollider, which also handles a plain
    // collider or one on a child node.
    if (m_CharacterController) m_CharacterController->SetEnabled(enable);
}

int CCharacter::GetLayerIndex() const {
    switch (TeamType) {
        case TEAM_TYPE::USER: return LAYER_INDEX_PLAYER;
        case TEAM_TYPE::ENEMY: return LAYER_INDEX_ENEMY;
        // Teams other than USER and ENEMY fall to layer 0, here and in GetTargetLayerIndex, which
        // swaps the two layers.
        default: return 0;
    }
}

int CCharacter::GetTargetLayerIndex() const {
    switch (TeamType) {
        case TEAM_TYPE::USER: return LAYER_INDEX_ENEMY;
        case TEAM_TYPE::ENEMY: return LAYER_INDEX_PLAYER;
        default: return 0;
    }
}

void CCharacter::ChangeDamageReactState(DAMAGE_REACT_TYPE type, bool random) {
    // Compares by the order of the enum: any crowd control listed after BLOCK_TURN suppresses the
    // reaction, so a new value's place in BUFF_CC_TYPE decides whether hits still show.
    if (type == DAMAGE_REACT_TYPE::DRT_NO_ACTION || BuffCCType > BUFF_CC_TYPE::BLOCK_TURN) return;
    // The hit interrupts the action in progress, so its state is ended even when there is no
    // animator to play the reaction.
    if (m_StateData) EventStateEnd(m_StateData->ID);
    if (!m_Animator) return;
    switch (type) {
        case DAMAGE_REACT_TYPE::DRT_SMALL:
            // With `random` false the first variant is used and no number is drawn.
            m_Animator->SetTrigger(random && Random::Presentation().Range(0, 2) == 1 ? m_HashHitSmall2
                                                                                     : m_HashHitSmall1);
            break;
        case DAMAGE_REACT_TYPE::DRT_BIG: m_Animator->SetTrigger(m_HashHitBig); break;
        case DAMAGE_REACT_TYPE::DRT_BREAK: m_Animator->SetTrigger(m_HashHitBreak); break;
        case DAMAGE_REACT_TYPE::DRT_DOWN:
        case DAMAGE_REACT_TYPE::DRT_UP:
        case DAMAGE_REACT_TYPE::DRT_FLY:
            m_Animator->SetTrigger(type == DAMAGE_REACT_TYPE::DRT_DOWN ? m_HashHitDown
                                   : type == DAMAGE_REACT_TYPE::DRT_UP ? m_HashHitUp
                                                                       : m_HashHitFly);
            // The trigger only starts the fall; the flag stays set until something clears it, as
            // ResetAnimator does.
            m_Animator->SetBool(m_HashIsDown, true);
            break;
        default: break;
    }
}

int64_t CCharacter::UID() const { return CharacterData ? CharacterData->UID : 0; }

// Remove clears the data, so a pooled model answers with m_nID.
int CCharacter::ID() const { return CharacterData ? CharacterData->ID() : m_nID; }

// The pointer leads into the character data, so it must not be kept beyond the data's life; it is
// null without data.
CSkillManager* CCharacter::SkillManager() const { return CharacterData ? &CharacterData->SkillManager() : nullptr; }
