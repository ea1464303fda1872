#pragma once

#include "engine/ui/canvas_behaviour.h"

#include <functional>

class CUIText;
class RectTransform;

/// A number or a word that pops near a unit, drifts and fades; it gives itself back to the pool when its fade ends.
class CHudText : public CanvasBehaviour {
public:
    /// `target` may be null: the text then stands in its parent. `onEnd` runs when it has faded.
    void Initialize(Handle<Node> target, Handle<RectTransform> parent, const std::string& text, bool showBreak,
                    std::function<void()> onEnd = {});
    /// Called by the template's fade at its end.
    void OnFadeComplete();

    Vec2 RandomOffset;
    std::function<void()> m_OnEnd;

protected:
    void LateUpdate() override;

private:
    /// Its own rectangle; the template may leave it to the object itself.
    Handle<RectTransform> m_Transform;
    /// Moves the text back inside the screen by as much as its words stand out of it: a text over a unit at an edge,
    /// or in a panel that is still sliding in.
    void KeepOnScreen();

    Handle<CUIText> m_Text;
    Handle<Node> m_BreakObject;
    /// The radius of the scatter about the target.
    float m_fPositionOffset = 0;
    Handle<Node> m_TargetTransform;

    REFLECT(CHudText, Optional(m_Transform), m_Text, Optional(m_BreakObject), m_fPositionOffset, OnFadeComplete)
};
