#pragma once

#include "base/color.h"
#include "base/event.h"
#include "base/geometry.h"
#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "battle/rules/team_type.h"
#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "data/battle/skill_records.h"
#include "data/characters/voice_enums.h"
#include "data/enums/character_enums.h"
#include "data/table.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "foundation/common_define.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CCharacterData;
class CCharacterRender;
class CFaceController;
class CJiggleBoneManager;
class CLobbyCharacterController;
class CSkillManager;
class CharacterController;
class Collider;
struct AnimatorController;
struct CStateTemplet;

/// The push of a hit: how long it lasts, and how fast it moves the character back and up.
struct CDamagePushBack {
    void Reset() {
        m_fPushBackTime = 0;
        m_vPushBackSpeed = Vec3(0);
        m_fPushUpSpeed = 0;
    }

    float m_fPushBackTime = 0;
    Vec3 m_vPushBackSpeed{0};
    float m_fPushUpSpeed = 0;
};

/// A character model anywhere in the game: in the lobby, a dialog or a battle. It plays the character's animations,
/// answers the events of its clips, and moves through its character controller. The battle unit derives from it.
class CCharacter : public Behaviour {
public:
    static constexpr float TURN_SPEED = 10;  ///< Degrees a second.
    static constexpr float STICKING_GRAVITY_PROPORTION = 0.3f;
    static constexpr int LAYER_INDEX_PLAYER = 10;
    static constexpr int LAYER_INDEX_ENEMY = 11;
    /// Loop effects that the entry animation would show out of place.
    static constexpr std::array<std::string_view, 3> k_EntryHideEffectNames = {
        "FX_Buff_Shield_Loop", "FX_Buff_Invincible_Loop", "FX_Buff_Undead_Loop"};

    CCharacter();

    // Set-up and life

    /// The controller that the next `Initialize` uses in place of loading one.
    void SetAnimatorController(Asset<AnimatorController> controller) { m_AnimatorController = std::move(controller); }
    /// The hit points are for the battle unit; the model itself ignores them.
    virtual void Initialize(Shared<CCharacterData> data, TEAM_TYPE teamType, float scale = 1, bool isBattle = false,
                            float hpRate = 1, int currentHP = -1, int maxHP = -1,
                            bool ignoreCharacterDefaultScale = false, int shieldHP = 0);
    void ResetAnimator();
    virtual void SetDie(bool bReturnEscape = false);
    virtual void SetDead();
    void PlayDeathEffect(std::function<void()> onFinish);
    virtual void SetGhost();
    virtual void SetResurrection(int hp);
    virtual void RemoveGhost();
    /// Back to the pool.
    virtual void Remove();

    // Identity and state

    int64_t UID() const;
    int ID() const;
    CSkillManager* SkillManager() const;
    bool IsAlive() const { return LiveType == CHARACTER_LIVE_TYPE::ALIVE; }
    bool IsDying() const { return LiveType == CHARACTER_LIVE_TYPE::DYING; }
    bool IsDead() const { return LiveType == CHARACTER_LIVE_TYPE::DEAD; }
    bool IsGhost() const { return LiveType == CHARACTER_LIVE_TYPE::GHOST; }
    bool IsFreeze() const { return m_fFreezeReserveTime == 0 && m_fFreezeTime > 0; }
    bool IsMirrored() const { return BasicScale.x < 0; }
    bool IsHorizontalMove() const;
    Vec3 CharacterCenter() const;
    Vec3 FaceCenter() const;
    Handle<CCharacterRender> Render() const { return m_Render; }
    Handle<::Animator> Animator() const { return m_Animator; }
    STATE_TYPE CurrentStateType() const { return m_eCurrentStateType; }
    STATE_TYPE NextStateType() const { return m_eNextStateType; }
    float VerticalSpeed() const { return m_fVerticalSpeed; }
    bool IsMyTeam() const;

    int GetLayerIndex() const;
    int GetTargetLayerIndex() const;
    bool IsEnemy(const CCharacter& other) const { return TeamType != other.TeamType; }
    /// During a blend the character already counts as being in the state it blends into.
    bool IsState(STATE_TYPE type) const {
        return (m_eCurrentStateType == type && !m_bAnimatorTransitioning) || m_eNextStateType == type;
    }
    bool IsStateCanMoving() const;
    bool IsStateCanCancel() const;
    bool IsStateAttack() const;
    static bool IsLobbyIdleState(STATE_TYPE type) {
        return type == STATE_TYPE::ST_STAND || type == STATE_TYPE::ST_STAND_BLINK;
    }
    bool HasState(std::string_view layerName, std::string_view stateName) const;
    std::vector<int> GetStatLog() const;
    Handle<CLobbyCharacterController> GetLobbyCharacterController() const;
    bool CanUseLobbyAnimationCameraEffect() const;

    // Look

    void SetMirror(bool mirror);
    void SetScale(float factor);
    virtual void SetVisible(bool visible);
    void SetRenderQueue(int threshold);
    void RestoreRenderQueue();
    void PlayHitLightEffect(Color color, float duration);
    void PlaySpawnEffect(float duration, bool inverse, DISSOLVE_TYPE type);
    void SetExpression(EXPRESSION_TYPE eye, EXPRESSION_TYPE mouth, float duration);
    void SetJiggleBoneEnable(bool enable);
    void RemoveEffect();
    void HideEntryEffects();
    void RestoreEntryEffects();
    void ColliderEnable(bool enable);
    void SetActiveCollider(bool active);
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetRotation(Vec3 eulerAngles);
    void ChangeDamageReactState(DAMAGE_REACT_TYPE type, bool random);
    void ForceFinishLobbyMotion();

    // Movement

    virtual void ProcessGravity();
    virtual void ProcessMove();
    void ProcessEventState();
    void Turn(Quat target);
    void Jump();
    void SetPushBack(Vec3 attackerDirection, float time, float pushBackSpeed, float pushUpSpeed);
    void SetGravityAttenuation(float value) { m_fGravityAttenuation = value; }
    void SetNoGravity(bool value) { IsNoGravity = value; }
    void SetFreeze(float freezeTime, float reserveTime) {
        m_fFreezeTime = freezeTime;
        m_fFreezeReserveTime = reserveTime;
    }
    /// Whether the character is frozen in this physics step.
    bool ProcessFreeze();
    void AddCollisionChecked(int64_t uid) { m_CollisionCheckedList[uid] = uid; }
    bool IsCollisionChecked(int64_t uid) const { return m_CollisionCheckedList.contains(uid); }
    void ClearCollisionChecked() { m_CollisionCheckedList.clear(); }

    // Animation

    void PlayAnimation(ANIMATION_TYPE type, bool flag = true);
    /// Jumps to the state at once.
    void PlayAnimation(std::string_view stateName);
    void PlayBeatAttackNormal();
    void RefreshBeatAttackNormalHashes();
    void PlaySpecialLobbyTouchAnimation(ANIMATION_TYPE type, int triggerHash);
    bool IsLobbyTouchStateHash(int hash) const;
    bool IsSpecialLobbyTouchStateHash(int hash) const;
    bool IsPlainLobbyTouchStateHash(int hash) const;
    bool IsPlayingLobbyTouch() const;
    bool IsPlayingSpecialLobbyTouch() const;
    /// Whether the current state, or during a blend the next one, is a special-lobby touch.
    bool CheckStateNameHash() const { return IsPlayingSpecialLobbyTouch(); }
    /// "NONE" when no clip plays.
    std::string GetAnimatorClipNameForDebug() const;
    void LogSpecialLobbyTouchDebug() {}

    /// While events are postponed, records the call for a later replay and answers true.
    bool CheckHold(std::string_view handler, std::string_view argument = {});
    bool CheckHold(std::string_view handler, int argument);
    bool CheckHold(std::string_view handler, float argument);
    bool CheckHold(std::string_view handler, float argument, float argument2);

    // The events of the clips, by name. Each takes the clip's text as it stands.

    void EventStateStart(std::string id);
    void EventStateEnd(std::string id);
    virtual void EventAttackStart(std::string argument);
    virtual void EventAttackEnd();
    void EventPassStart() {
        if (!CheckHold("EventPassStart")) IsCollisionPassEnemy = true;
    }
    void EventPassEnd() {
        if (!CheckHold("EventPassEnd")) IsCollisionPassEnemy = false;
    }
    void EventEffect(std::string argument);
    void EventEffectRemove(std::string name);
    void EventEffectGroundDust(std::string type);
    void EventSound(std::string name);
    void EventVoice(std::string argument);
    void EventTimeScale(std::string argument);
    void EventTimeScale2(std::string argument);
    void EventAfterImage(std::string argument);
    void EventDissolve(std::string argument);
    void EventWeaponDissolve(std::string argument);
    void EventMaterialDissolve(std::string argument);
    void EventWeaponRendererEnable(std::string argument);
    /// One value, or a value and a duration.
    void EventBrightness(std::string argument);
    void EventShaderEffectStart(std::string argument);
    void EventShaderEffectEnd();
    void EventSolidColor(std::string argument);
    void EventOutlineExtraPower(std::string argument);
    void EventToggleObject(int index);
    void EventBuffEffectActive(int value);
    void EventCelLightStart(std::string argument);
    void EventCelLightEnd();
    void EventBoneObjectScale(std::string argument);
    void EventExpression(std::string argument);
    void EventExpressionLast(std::string argument);
    void EventSpeakingStart();
    void EventSpeakingEnd();
    void EventAnimatorSpeed(std::string argument);
    void EventSummonObject(std::string argument);
    void EventUnSummonObject(std::string name);
    void EventCameraFOV(std::string argument);
    void EventCameraFOVAdd(std::string argument);
    void EventCameraFOVReset();
    void EventCameraShake(std::string argument);
    void EventScreenColorFade(std::string argument);
    void EventScreenRadialBlurStart();
    void EventScreenRadialBlurEnd();
    void EventScreenMotionBlurStart();
    void EventScreenMotionBlurEnd();
    void EventScreenBlackNWhiteStart();
    void EventScreenBlackNWhiteEnd();
    void EventLetterboxStart();
    void EventLetterboxEnd();
    void EventDepthOfFieldStart();
    void EventDepthOfFieldEnd();
    void EventVisibleUI(int value);
    void EventLobbyEntryFinish();
    void EventLobbyTouchFinish();
    void EventLobbyLVUPFinish();

    /// Raised when a lobby motion ends.
    Event<> OnLobbyMotionFinish;

    int m_nID = 0;                         ///< When no character data is attached.
    Shared<CCharacterData> CharacterData;  ///< Shared with the account; not owned.
    bool IsInitialized = false;
    float m_fMoveSpeed = 6;
    float m_fGravity = 45;
    float m_fJumpSpeed = 15;
    Handle<Node> m_CameraTransform;
    Handle<::CharacterController> m_CharacterController;
    Handle<::Collider> m_Collider;
    OrderedMap<int64_t, int64_t> m_CollisionCheckedList;  ///< Units whose collision with this one is not checked.
    bool IsGrounded = false;
    bool IsNoGravity = false;
    float m_fVerticalSpeed = 0;
    Vec3 m_vMovement{0};  ///< Gathered for the current physics step.
    bool m_bIsNoVoice = false;
    bool m_bIsEnable = false;
    bool m_bIsChangeDeck = false;
    Vec3 BasicScale{1};  ///< x is negative when mirrored.
    Handle<CCharacterRender> m_Render;
    Handle<Node> m_HeadUITarget;
    Handle<Node> m_CameraFaceTarget;
    Handle<Node> m_CameraTarget;
    Handle<Node> m_CameraTargetFront;
    Handle<Node> m_CameraBack;
    Handle<Node> m_CameraBone;
    Handle<CJiggleBoneManager> m_JiggleBoneManager;
    Handle<CFaceController> m_FaceController;
    RoutineHandle m_HitColorCoroutine;
    STATE_TYPE m_ePrevStateType = STATE_TYPE::ST_INVALID;
    STATE_TYPE m_eCurrentStateType = STATE_TYPE::ST_INVALID;
    STATE_TYPE m_eNextStateType = STATE_TYPE::ST_INVALID;
    int m_nPrevStateNameHash = 0;
    int m_nCurrentStateNameHash = 0;
    Handle<::Animator> m_Animator;
    Asset<AnimatorController> m_AnimatorController;
    float AnimatorSpeed = 1;
    AnimatorStateInfo m_CurrentStateInfo;
    AnimatorStateInfo m_NextStateInfo;
    bool m_bAnimatorTransitioning = false;
    float m_fCurrentStateTime = 0;  ///< 0 to 1.

    // Hashes of the state tags, in `STATE_TYPE` order from ST_START, and of the animation parameters.
    int m_HashStateTypeStart, m_HashStateTypeStand, m_HashStateTypeStandBlink, m_HashStateTypeMove,
        m_HashStateTypeAttack, m_HashStateTypeSkill, m_HashStateTypeDamage, m_HashStateTypeDown, m_HashStateTypeDie;
    int m_HashStateTime, m_HashVerticalSpeed, m_HashIsTurn, m_HashIsBackView, m_HashIsChainReady, m_HashIsRunning,
        m_HashIsAir, m_HashIsDown, m_HashIsDead, m_HashIsStun, m_HashIsBreak, m_HashIsLobby, m_HashIsLobbySit,
        m_HashIsDialog, m_HashBattleEntry, m_HashBreakEntry, m_HashBattleResultWin, m_HashApproach, m_HashReturn,
        m_HashHitSmall1, m_HashHitSmall2, m_HashHitBig, m_HashHitBreak, m_HashHitDown, m_HashHitUp, m_HashHitFly,
        m_HashLobbyEntry, m_HashLobbyGachaEntry, m_HashLobbyLVUP, m_HashLobbyStoreLVUP, m_HashLobbyTouch01,
        m_HashLobbyTouch02, m_HashIsSpecialLobby, m_HashSpecialLobbyTouch01, m_HashSpecialLobbyTouch02,
        m_HashSpecialLobbyTouch03, m_HashSpecialLobbyTouch01_1, m_HashSpecialLobbyTouch02_1,
        m_HashSpecialLobbyTouch03_1, m_HashBeatEntry, m_HashBeatAttackReady, m_HashBeatAttackHold,
        m_HashBeatAttackHoldRelease, m_HashResultFail, m_HashResultSuccess, m_HashResultPerfect, m_HashDialogLvUp;
    std::array<int, 3> m_HashLobbyBeatAttackNormals{};
    std::vector<int> m_AvailableBeatAttackNormalHashes;
    Asset<AnimatorController> m_BeatAttackNormalController;  ///< The one for which that list was made.

    TEAM_TYPE TeamType = TEAM_TYPE::USER;
    CDamagePushBack m_DamagePushBack;
    CHARACTER_LIVE_TYPE LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    Row<CStateTemplet> m_StateData;  ///< The action state that a clip started, or none.
    bool IsCollisionPassEnemy = false;
    BUFF_CC_TYPE BuffCCType = BUFF_CC_TYPE::NONE;
    float m_fFreezeTime = 0;
    float m_fFreezeReserveTime = 0;
    float m_fGravityAttenuation = 0;

    // While a unit waits for a skill chain, the events of its clips are kept here and replayed afterwards.
    bool PostponeEvent = false;
    std::vector<std::array<std::string, 2>> PostponedEvents;  ///< Handler and text argument.
    std::vector<std::tuple<std::string, int>> PostponedEventsInt;
    std::vector<std::tuple<std::string, float>> PostponedEventsfloat;
    std::vector<std::tuple<std::string, float, float>> PostponedEventsfloat2;

    bool m_bUnUseMirror = false;  ///< An enemy model that is never mirrored.
    Tween m_AnimatorSpeedTweener;
    bool IsLeaderExpression = false;
    bool m_bIsSummon = false;
    std::string m_SummonObjectPrefabName;
    Handle<Node> m_SummonedObject;
    Vec3 OriginalBackCameraLocalPosition{0};
    std::vector<Handle<Node>> m_HiddenEntryEffects;

protected:
    void OnCreated() override;
    void PhysicsUpdate() override;
    virtual void OnStateChanged(STATE_TYPE prevType, STATE_TYPE currentType, int prevHash, int currentHash);
    /// Takes the animation's current and next states, and reports a change of state.
    void UpdateAnimatorState();
    /// Puts this unit back at touching distance from an enemy it overlaps. `mine` holds this unit's bounds once they
    /// are found, and is emptied when the unit is moved.
    void CheckCollision(const CCharacter& other, std::optional<Bounds>& mine, Vec3 direction, Vec3 side);

    REFLECT(CCharacter, m_CameraTransform, Optional(m_HeadUITarget), Optional(m_CameraFaceTarget),
            Optional(m_CameraTarget), Optional(m_CameraTargetFront), Optional(m_CameraBack), Optional(m_CameraBone),
            m_bUnUseMirror, EventStateStart, EventStateEnd, EventAttackStart, EventAttackEnd, EventPassStart,
            EventPassEnd, EventEffect, EventEffectRemove, EventEffectGroundDust, EventSound, EventVoice, EventTimeScale,
            EventTimeScale2, EventAfterImage, EventDissolve, EventWeaponDissolve, EventMaterialDissolve,
            EventWeaponRendererEnable, EventBrightness, EventShaderEffectStart, EventShaderEffectEnd, EventSolidColor,
            EventOutlineExtraPower, EventToggleObject, EventBuffEffectActive, EventCelLightStart, EventCelLightEnd,
            EventBoneObjectScale, EventExpression, EventExpressionLast, EventSpeakingStart, EventSpeakingEnd,
            EventAnimatorSpeed, EventSummonObject, EventUnSummonObject, EventCameraFOV, EventCameraFOVAdd,
            EventCameraFOVReset, EventCameraShake, EventScreenColorFade, EventScreenRadialBlurStart,
            EventScreenRadialBlurEnd, EventScreenMotionBlurStart, EventScreenMotionBlurEnd, EventScreenBlackNWhiteStart,
            EventScreenBlackNWhiteEnd, EventLetterboxStart, EventLetterboxEnd, EventDepthOfFieldStart,
            EventDepthOfFieldEnd, EventVisibleUI, EventLobbyEntryFinish, EventLobbyTouchFinish, EventLobbyLVUPFinish)
};
