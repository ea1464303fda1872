#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer.h"

#include <cstdint>
#include <string>
#include <vector>

class Animator;
class BoxCollider;
class CSpecialLobbyTouchItem;

/// One model slot of a lobby-type scene: it holds at most one character, placed on its own node, which a tap on
/// the slot's touch box answers with a touch animation.
class CLobbyCharacterController : public Behaviour, public ClickHandler {
public:
    /// The least time between two taps that are answered, in unscaled seconds.
    static constexpr float TouchDelay = 0.5f;

    /// The owned character's model; logs "CharacterData not found!! [{0}]" when the player has no such character.
    void LoadCharacterByUID(int64_t uid, std::string_view animation = "IsLobby", bool isolate = false);
    /// Nothing for 0.
    void LoadCharacterByID(int id, std::string_view animation = "IsLobby", bool isolate = false,
                           bool useLobbyAnimator = true);
    void RemoveCharacter();

    /// No gravity: the model stays where the lobby customisation put it.
    void SetLobbyCustomCharacter();
    void SetAniAfterExpression() { m_bAniAfterExpression = true; }
    void SetCharacterExpressionByUID(int64_t uid);

    void SetRenderObjectActive(bool active);
    /// Switching off also switches off the special touch regions.
    void SetTouchColliderActive(bool active);
    /// A trigger or flag of the model's controller; a flag stays on, the other lobby flags go off.
    void PlayAnimation(std::string_view animation);

    int GetID() const { return m_nCharacterID; }
    int64_t GetUID() const { return m_nCharacterUID; }
    bool HasCharacter() const { return m_Character != nullptr; }
    Handle<Node> Character() const { return m_Character; }
    Handle<Animator> CharacterAnimator() const { return m_Animator; }

    void SetNoVoice(bool noVoice) { m_bNoVoice = noVoice; }
    void ResetSpecialLobbyTouchState();
    /// The touch index that the special stand shows (the next state during a fade), also written to the lobby; -1
    /// for any other state, which writes nothing.
    int SyncSpecialLobbyTouchIndexToAnimatorState();

    void OnPointerClick(const PointerEvent& event) override;

    std::vector<Handle<CSpecialLobbyTouchItem>> m_SpecialLobbyTouchItems;

private:
    void OnDestroy() override;
    /// Tapping the normal lobby.
    void PlayLobbyTouch();
    void OnSpecialLobbyTouch();

    Handle<BoxCollider> m_TouchCollider;
    Handle<Node> m_Character;
    Handle<Animator> m_Animator;
    int m_nCharacterID = 0;
    int64_t m_nCharacterUID = 0;
    bool m_bAniAfterExpression = false;
    bool m_bNoVoice = false;
    double m_fNextPointerClickTime = 0;

    REFLECT(CLobbyCharacterController, Optional(m_TouchCollider), Optional(m_SpecialLobbyTouchItems))
};
