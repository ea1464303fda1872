#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "data/enums/character_enums.h"
#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "engine/ui/pointer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Animator;
class CCharacter;
class CCharacterData;
class CSpecialLobbyTouchItem;
class RectTransform;
struct AnimatorController;
struct AnimatorStateInfo;

/// Sits on a model that the lobby customisation places, and keeps the colliders that the model now overlaps, so that
/// a drop onto another model can be refused.
class CLobbyCustomCharacterTriggerChecker : public Behaviour, public TriggerListener {
public:
    void Clear() { m_TriggerObjects.clear(); }
    bool IsTiriggerOn() const { return !m_TriggerObjects.empty(); }

    void OnTriggerEnter(Handle<Collider> other) override { OnOverlap(other); }
    void OnTriggerStay(Handle<Collider> other) override { OnOverlap(other); }
    void OnTriggerExit(Handle<Collider> other) override;

    /// Called on every overlap report while it is set; an exit clears it.
    std::function<void()> m_OnEnter;
    std::vector<Handle<Collider>> m_TriggerObjects;

private:
    void OnOverlap(const Handle<Collider>& other);
};

/// Shows one animated character outside battle: in a lobby slot, the detail view, the battle pass and the other hub
/// scenes. It loads the model by owned character, by id or with a costume, places it in the world or under a point of
/// the interface, and answers a touch on it with a reaction.
class CLobbyCharacterController : public Behaviour, public ClickHandler {
public:
    REFLECT_NESTED_ENUM(MODE, int, NONE = 0, MAIN_LOBBY = 1, DETAIL_VIEW = 2, BATTLEPASS = 3)

    /// The least time between two answered taps, in unscaled seconds.
    static constexpr float TouchDelay = 0.5f;

    // Loading. Every load replaces the model; the ones that find nothing to load leave it as it is.

    /// Logs "CharacterData not found!! [{0}]" when the player has no such character.
    void LoadCharacterByUID(int64_t nUID, ANIMATION_TYPE eAnimationType = ANIMATION_TYPE::LOBBY_STAND,
                            bool bIsolate = false);
    /// Nothing for 0.
    void LoadCharacterByID(int nID, ANIMATION_TYPE eAnimationType = ANIMATION_TYPE::LOBBY_STAND, bool bIsolate = false,
                           bool bUseLobbyAnimator = true);
    void LoadCharacterByID(int nID, int nModelID, ANIMATION_TYPE eAnimationType, bool bIsolate);
    void LoadCharacterCostumeByUID(int64_t nUID, const std::string& modelID, ANIMATION_TYPE eAnimationType,
                                   bool bIsolate);
    void LoadCharacterCostumeByID(int nID, const std::string& modelID, ANIMATION_TYPE eAnimationType, bool bIsolate);
    /// Makes a character's model ready ahead of a `LoadCharacterByID` of it, which then takes it from the pool in place
    /// of making it. The animations are given back for the caller to hold until that load.
    static Asset<AnimatorController> PreloadCharacterByID(int nID, bool bUseLobbyAnimator = true);
    /// The holder stays empty while it runs.
    Routine AsyncLoadCharacterByID(int nID, ANIMATION_TYPE eAnimationType, bool bIsolate);
    Routine AsyncLoadCharacterCostumeByID(int nID, std::string modelID, ANIMATION_TYPE eAnimationType, bool bIsolate);
    /// Loads the character, with its costume, under the interface point of `rect`, facing the camera.
    void LoadCharacterOnUI(int nCharID, int nCostumeID, Handle<RectTransform> rect, bool isLeft, bool isSpawnEffect);
    Routine CoLoadCharacter(int nCharID, int nCostumeID, Handle<RectTransform> rect, bool isLeft, bool isSpawnEffect,
                            bool ignorePosition, int nFusionCharID);
    void RemoveCharacter();

    // Animation, face and voice

    Handle<Animator> PlayAnimation(ANIMATION_TYPE type);
    Handle<Animator> PlayAnimation(std::string_view stateName);
    /// The animation ends on the character's own chosen face instead of the clip's.
    void PlayAnimationLeaderExpression(ANIMATION_TYPE type, bool voiceBan);
    void SetAniAfterExpression();
    void SetCharacterExpression(EXPRESSION_TYPE type);
    void SetCharacterExpressionByUID(int64_t uid);
    void PauseLobbyIdleVoice();
    void SetNoVoice(bool noVoice);
    void SetSpeed(float speed);

    // Placement

    void SetTransformInfo(float x, float y, float z, float rx, float ry, float rz, float fSacle);
    void SetRotation(float x, float y, float z);
    /// Puts the model's centre, not its feet, at the point.
    void SetPostionWithCenter(float x, float y, float z);
    void SetPostionByScreenPos(Handle<RectTransform> rect, bool isLeft);
    /// The point that the loading screen's model camera sees at that depth under the rectangle.
    static Vec3 ConvertScreenToWorldPositionInLoading(Handle<RectTransform> rect, float distance);
    void SetDefaultTransform();
    void SetActiveAndPos(bool enabled, Handle<RectTransform> rect, float distance);
    void SetMirror(bool mirror);

    // Visibility, colliders and effects

    void SetRenderObjectActive(bool active);
    /// Switching off also switches off the special touch regions.
    void SetTouchColliderActive(bool active);
    void CharacterColliderEnable(bool enable);
    void SetBrightness(float value, float duration);
    /// No gravity and an overlap detector: the model stays where the lobby customisation puts it.
    void SetLobbyCustomCharacter();

    // Queries

    Handle<CCharacter> Character() const { return m_Character; }
    bool IsCharacter() const { return bool(m_Character); }
    Handle<Node> LookAtBody() const;
    Handle<Node> LookAtFace() const;
    int64_t GetUID() const;
    int GetID() const;
    MODE Mode() const { return m_eMode; }
    const Handle<CLobbyCustomCharacterTriggerChecker>& TriggerChecker() const { return m_TriggerChecker; }
    /// The obstacle that the placement checks of the lobby customisation see.
    const Handle<Node>& CapsuleCollider() const { return m_CapsuleCollider; }

    // Who steers the cel light

    bool CanUseAnimationCameraEffect() const;
    bool TryBeginAnimationCelLightControl();
    bool CanEndAnimationCelLightControl() const { return m_bAnimationCelLightControlled; }
    void EndAnimationCelLightControl() { m_bAnimationCelLightControlled = false; }

    // Touch

    void OnPointerClick(const PointerEvent& event) override;
    /// True, and closed for `TouchDelay`, when the unscaled time has reached the next allowed tap.
    bool TryEnterPointerClick();
    /// How many of the three special touch states the model has; counted once a model.
    int GetSpecialLobbyTouchCount();
    static int GetSpecialLobbyStandIndex(const AnimatorStateInfo& state);
    int GetCurrentSpecialLobbyStandIndex() const;
    /// The touch index that the special stand shows, also written to the lobby; -1 for any other state.
    int SyncSpecialLobbyTouchIndexToAnimatorState();
    void SetPendingSpecialLobbyTouchState(int index, int sequenceStep);
    void ResetSpecialLobbyTouchClickDelay();
    void ResetSpecialLobbyTouchState();
    /// The model has left its special touch.
    void OnSpecialLobbyTouchFinish();
    /// Detail view only: turns the model about its own up axis.
    void Rotate(float degrees);
    /// Detail view only: turns the model back to the front.
    void ResetRotation();

    /// While set, a tap in the main lobby reports the character id instead of playing a reaction.
    std::function<void(int)> OnClickCharacter;

    MODE m_eMode = MODE::NONE;
    Handle<Node> m_CapsuleCollider;
    std::vector<Handle<CSpecialLobbyTouchItem>> m_SpecialLobbyTouchItems;

private:
    void OnCreated() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void LoadAtOnce(Shared<CCharacterData> data, const std::string& modelID, ANIMATION_TYPE type, bool isolate,
                    bool useLobbyAnimator);
    Routine AsyncLoadCharacter(Shared<CCharacterData> data, std::string modelID, ANIMATION_TYPE type, bool isolate);
    void SetLoadedModel(Handle<Node> object, const Shared<CCharacterData>& data, const std::string& modelID,
                        ANIMATION_TYPE type, Asset<AnimatorController> controller);
    /// The plain lobby's reaction, and the battle pass's.
    void PlayTouchReaction();
    void PlaySpecialTouch();
    const std::vector<Handle<Collider>>& TouchColliders();

    Handle<CCharacter> m_Character;
    Handle<Collider> m_PlaneCollider;
    std::vector<Handle<Collider>> m_TouchColliders;
    bool m_bTouchCollidersFound = false;
    Handle<CLobbyCustomCharacterTriggerChecker> m_TriggerChecker;
    Vec3 m_DefaultPosition{0};
    Quat m_DefaultRotation = IdentityRotation;
    RoutineHandle m_CoLoadCharacter;
    bool m_bAnimationCelLightControlled = false;
    int m_nSpecialLobbyTouchCount = -1;
    double m_fNextPointerClickTime = 0;
    int m_nPendingSpecialLobbyTouchIndex = -1;
    int m_nPendingSpecialLobbyTouchSequenceStep = -1;
    int m_nSpecialLobbyTouchSequenceIndex = -1;
    int m_nSpecialLobbyTouchSequenceStep = 0;

    REFLECT(CLobbyCharacterController, Optional(m_eMode), Optional(m_CapsuleCollider),
            Optional(m_SpecialLobbyTouchItems))
};

/// On the detail view's touch area of the character screens: a press held for a moment and then dragged turns the
/// character. The area lies over the model, so a tap that lands on the model is passed on to its holder.
class CDetailViewLongPressRotateHandler : public Behaviour,
                                          public PressHandler,
                                          public DragHandler,
                                          public ClickHandler {
public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    float m_fLongPressHoldTime = 0.3f;
    float m_fRotateSensitivity = 2;

private:
    float m_fPressStartTime = 0;
    bool m_bPointerDown = false;
    bool m_bRotateEnabled = false;

    REFLECT(CDetailViewLongPressRotateHandler, Optional(m_fLongPressHoldTime), Optional(m_fRotateSensitivity))
};
