#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/tween/tween.h"

class Node;

/// The press animation that buttons and toggles share.
class PressScale {
public:
    bool m_ButtonScale = false;
    Vec2 m_ButtonScaleFrom{1, 1};
    Vec2 m_ButtonScaleTo{0.96f, 0.96f};

protected:
    void AnimatePress(Handle<Node> node, bool pressed);
    /// For a control that was hidden while it was held.
    void UndoPress(Handle<Node> node);

private:
    Tween ButtonTween;
    bool isPressed = false;

    REFLECT(PressScale, m_ButtonScale, m_ButtonScaleFrom, m_ButtonScaleTo)
};
