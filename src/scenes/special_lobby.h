#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer.h"

#include <vector>

class BoxCollider;

/// The prepared stage settings of the special lobbies; a background record names one by its `SceneSettingIndex`.
class CSpecialLobbyData : public Behaviour {
public:
    /// One stage setting.
    struct CSpecialLobbySettings {
        /// The camera's target; its rotation is the camera's.
        Handle<Node> Camera;
        Handle<Node> CameraTweenStart;
        Handle<Node> CameraTweenEnd;
        /// Under 1 s counts as 1 s.
        float CameraTweenDuration = 1;
        float fieldOfView = 30;
        bool fovAxisHorizontal = false;
        /// Where special character i stands.
        std::vector<Handle<Node>> CharacterTransform;
        /// Template shapes: the touch box of character i, or in the circled form the region of touch i.
        std::vector<Handle<BoxCollider>> CharacterColider;
        /// One character whose regions answer in turn, stepping through its touch animations.
        bool IsCircledTouch = false;

        float GlideDuration() const { return std::max(CameraTweenDuration, 1.0f); }

        REFLECT(CSpecialLobbySettings, Optional(Camera), Optional(CameraTweenStart), Optional(CameraTweenEnd),
                CameraTweenDuration, fieldOfView, fovAxisHorizontal, Optional(CharacterTransform),
                Optional(CharacterColider), IsCircledTouch)
    };

    std::vector<CSpecialLobbySettings> m_SettingList;
    /// The glide of the camera's target from the setting's start to its end.
    Tween m_Tween;

    /// Switches off the template colliders of every setting.
    void DisableSourceColliders();

    REFLECT(CSpecialLobbyData, Optional(m_SettingList))
};

/// A touch region of the special character; it answers only the touch index `m_nIndex`.
class CSpecialLobbyTouchItem : public Behaviour, public ClickHandler {
public:
    static constexpr float TouchDelay = 0.5f;

    void Init(int index, const Handle<BoxCollider>& source);
    /// True at most once in each `TouchDelay` of unscaled time.
    bool TryEnterPointerClick();
    void ResetPointerClickDelay() { m_fNextPointerClickTime = 0; }
    int Index() const { return m_nIndex; }

    void OnPointerClick(const PointerEvent& event) override;

private:
    Handle<BoxCollider> m_Collider;
    int m_nIndex = 0;
    double m_fNextPointerClickTime = 0;

    REFLECT(CSpecialLobbyTouchItem, Optional(m_Collider), m_nIndex)
};
