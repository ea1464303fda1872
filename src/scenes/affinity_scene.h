#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <string>
#include <string_view>
#include <vector>

class Animator;
class CAffinityTouch;
class CCharacter;
class CLobbyCharacterController;
class CUIAffinityScene;
class Camera;
struct CEmotionConnectTemplet;

/// The affinity scene: one owned hero before the camera, with a touch point on a bone for each interaction that its
/// trust has opened. The hero stands; a touch on a point, or the day's gift, picks an interaction; the hero takes its
/// pose; the player fills its gauge; the hero answers, and stands again. The gift's interaction is reported once.
class CAffinityScene : public Behaviour {
public:
    static Handle<CAffinityScene> Instance() { return s_Instance; }

    Handle<CCharacter> CharacterModel() const;
    /// Shakes the camera about where it stands, fading out over the duration.
    void ShakeCamera(float magnitude, float duration);
    const Handle<Camera>& MainCamera() const { return m_MainCamera; }
    const Handle<Node>& CameraDummy() const { return m_CameraDummy; }
    const std::vector<Handle<CAffinityTouch>>& Touches() const { return m_AffinityTouchList; }
    Handle<CAffinityTouch> ActiveTouch() const { return m_ActiveAffinityTouch; }
    bool IsGift() const { return m_bGift; }

    /// After the player has confirmed: the day's gift picks an interaction at random.
    void OnClickGift();
    /// Puts that point in play and puts the others away; false for a point that is not one of the scene's.
    bool SelectAffinityTouch(Handle<CAffinityTouch> touch);
    /// The first point that asks for that gesture.
    bool SelectAffinityTouch(TouchActionType type);
    /// What a point calls when it is touched while the hero stands.
    void OnSelectAffinityTouch(Handle<CAffinityTouch> touch) { SelectAffinityTouch(touch); }
    /// No point in play, and every point back, emptied, on its bone.
    void ResetToInitialState();
    /// The bone of that name under the model's "Root_Bone"; nothing for an empty name.
    Handle<Node> GetBoneUnderRootBone(std::string_view boneName) const;
    /// The names from the topmost parent down to the node, joined by "/"; empty for none.
    static std::string GetTransformPath(const Handle<Node>& node);

    Handle<CLobbyCharacterController> m_CharacterController;
    Handle<CAffinityTouch> m_AffinityTouchTemplate;
    Handle<Node> m_CameraDummy;
    Handle<Camera> m_MainCamera;
    Handle<Animator> m_CameraAnimator;
    bool m_bUseOriginalModelIDWhenCostumeID = true;
    float m_fSpeechHideDleayTime = 1;
    float m_fGaugeShakeValue = 0.01f;

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    void LoadCharacter();
    Routine CoStart();
    void BuildTouches(int trustLevel, int characterID);
    Routine CoTouchStart(Handle<CAffinityTouch> touch);
    Routine CoComplete(Handle<CAffinityTouch> touch);
    Routine CoGift();
    Routine CoShake(float magnitude, float duration);
    Handle<Animator> CharacterAnimator() const;

    static inline Handle<CAffinityScene> s_Instance;

    Handle<CUIAffinityScene> m_MainUI;
    std::vector<Handle<CAffinityTouch>> m_AffinityTouchList;
    Handle<CAffinityTouch> m_ActiveAffinityTouch;
    Row<CEmotionConnectTemplet> m_FirstEmotionConnectTemplet;
    bool m_bGift = false;
    RoutineHandle m_ShakeRoutine;
    Vec3 m_CameraRest{0};

    REFLECT(CAffinityScene, m_CharacterController, m_AffinityTouchTemplate, Optional(m_CameraDummy), m_MainCamera,
            Optional(m_CameraAnimator), m_bUseOriginalModelIDWhenCostumeID, m_fSpeechHideDleayTime, m_fGaugeShakeValue)
};
